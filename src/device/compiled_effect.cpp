/*
 * Holds the shared side of a compiled effect: its pass and technique records, the look-up of
 * parameters by name, and the float images that stand in for the vertex and pixel constant
 * registers. devFxFindParam hands out an EffectParam that points back to its effect and its
 * descriptor, and the devEngineFxSet functions follow those two pointers to copy floats into an
 * image. A write that lands raises vertexDirty or pixelDirty; nothing here uploads an image or
 * lowers a flag.
 */
#include "device/compiled_effect.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>

#include "shader/effect_script.h"
#include "shader/translator.h"

namespace {

// Lengths in floats, four to a register; descriptor offsets and sizes are compared with them in
// the same unit.
constexpr int32_t VERTEX_FLOATS = FX_VERTEX_REGISTERS * 4;
constexpr int32_t PIXEL_FLOATS = FX_PIXEL_REGISTERS * 4;

// Writes up to count floats at offset, stopping at the end of the image; true when anything was written.
bool writeImage(float* image, int32_t floats, int64_t offset, const float* source, int32_t count) {
    if (offset < 0 || offset >= floats || count <= 0) return false;
    // With 2 floats left before the end and a count of 4, only 2 are copied, and the result is
    // still true.
    const int64_t n = std::min<int64_t>(count, floats - offset);
    std::memcpy(image + offset, source, size_t(n) * sizeof(float));
    return true;
}

// Fails for a handle that devFxReleaseRecords has reset, so setters called with it do nothing.
bool usable(const EffectParam* param) { return param && param->effect && param->desc; }

// Elements [first, first + count) of elementFloats each into the vertex image; an element that starts
// beyond the parameter's declared size writes nothing.
void writeVertexElements(EffectParam* param, const float* source, int32_t first, int32_t count,
                         int32_t elementFloats) {
    if (!usable(param) || !source || param->desc->pixelSide) return;
    CompiledEffect& fx = *param->effect;
    const EffectParamDesc& d = *param->desc;
    for (int32_t e = 0; e < count; ++e) {
        // The source advances with e even when an element is skipped: with first = -1, source
        // element 0 is dropped and source element 1 goes to element 0. 64-bit arithmetic keeps a
        // large first from overflowing.
        const int64_t element = int64_t(first) + e;
        // For size 32 and 16 floats an element, first = 1 and count = 3 write element 1 (at 16)
        // and drop elements 2 and 3 (at 32 and 48).
        if (element < 0 || element * elementFloats >= d.size) continue;
        if (writeImage(fx.vertexConstants, VERTEX_FLOATS, d.offset + element * elementFloats,
                       source + int64_t(e) * elementFloats, elementFloats))
            fx.vertexDirty = 1;
    }
}

}  // namespace

// Frees the back end only; passes, technique and texts are freed by devFxReleaseRecords, which has
// to run before the delete.
CompiledEffect::~CompiledEffect() { devFxReleaseBackend(*this); }

void devFxTakePassStates(CompiledEffect& fx, const ShaderTranslator& translator) {
    // The copy below takes its byte count from the destination, so both tables need the same
    // number of cells.
    static_assert(PASS_STATE_CELLS == SHT_RENDER_STATE_CELLS);
    for (int32_t p = 0; p < fx.passCount && p < FX_MAX_PASSES; ++p) {
        const int32_t table = translator.chosenTechnique * SHT_PASSES_PER_TECHNIQUE + p;
        // Without the check of p against the passes per technique, a high pass would read the next
        // technique's table.
        if (translator.chosenTechnique >= 0 && p < SHT_PASSES_PER_TECHNIQUE && table < SHT_RENDER_STATE_TABLES)
            std::memcpy(fx.passStates[p], translator.passRenderStates[table].cells, sizeof fx.passStates[p]);
        else
            std::fill(std::begin(fx.passStates[p]), std::end(fx.passStates[p]), int32_t(CODE_UNDEFINED));
    }
}

// The translator is only let go, not freed. Pointers are nulled as they are released, so a second
// call finds nothing to free.
void devFxReleaseRecords(CompiledEffect& effect) {
    effect.translator = nullptr;
    effect.passCount = 0;
    for (int32_t p = 0; p < FX_MAX_PASSES; ++p) {
        std::free(effect.vertexTexts[p]);
        std::free(effect.pixelTexts[p]);
        effect.vertexTexts[p] = effect.pixelTexts[p] = nullptr;
        delete effect.passes[p];
        effect.passes[p] = nullptr;
    }
    delete effect.technique;
    effect.technique = nullptr;
    for (EffectParam& handle : effect.handles) handle = EffectParam{};
    effect.handleCount = 0;
    std::fill(std::begin(effect.pixelTextureParams), std::end(effect.pixelTextureParams), nullptr);
    std::fill(std::begin(effect.vertexTextureParams), std::end(effect.vertexTextureParams), nullptr);
}

// The length sits in the upper 16 bits: kind | 4 << 16 gives 4.
int32_t devFxArrayLength(int32_t code) {
    // A single declaration has code kind | 0 << 16.
    const uint32_t length = uint32_t(code) >> 16;
    return length == 0 ? 1 : int32_t(length);
}

bool devFxImageConstant(const ShaderTranslator& translator, int32_t reg) {
    return reg >= 0 && reg < SHT_MAX_TABLE_NAMES && translator.vertexConstantNames[reg] &&
           !translator.vertexConstantDefaults[reg];
}

// Turns "[loop] while (i < n)" into "[loop] while ((i < n) && yubLoopGuard < 1024)" and a lone "{"
// on the next line into "{ yubLoopGuard += 1;". The one counter is shared, so the limit covers the
// iterations of all rewritten loops together. Lines are neither added nor removed, which keeps
// compiler line numbers matching the input.
std::string devFxBoundLoops(const char* text) {
    static constexpr std::string_view LOOP = "[loop] while (";
    std::string out = "static int yubLoopGuard = 0; ";
    std::string_view rest = text ? text : "";
    bool loopHead = false;
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // A blank line gives npos, on which substr would throw; the clamp makes it an empty body
        // instead.
        const size_t lead = std::min(line.find_first_not_of(" \t"), line.size());
        std::string_view body = line.substr(lead);
        const bool braceAfterLoop = loopHead && body == "{";
        loopHead = false;
        out.append(line.substr(0, lead));
        if (braceAfterLoop) {
            out += "{ yubLoopGuard += 1;";
        } else if (body.substr(0, LOOP.size()) == LOOP && body.size() > LOOP.size() && body.back() == ')') {
            out += "[loop] while ((";
            // Drops the head and the closing parenthesis. The inner pair added around the
            // condition keeps an || in it from binding more loosely than the added &&.
            out += body.substr(LOOP.size(), body.size() - LOOP.size() - 1);
            out += ") && yubLoopGuard < 1024)";
            loopHead = true;
        } else {
            out += body;
        }
        if (end != std::string_view::npos) out += '\n';
    }
    return out;
}

void devFxPassCount(const EffectTechnique* technique, int32_t* count) {
    if (count) *count = technique && technique->effect ? technique->effect->passCount : 0;
}

// The pointer leads into the effect's own storage and is valid only while the effect lives.
const int32_t* devFxPassStates(const EffectPass* pass) {
    if (!pass || !pass->effect || pass->index < 0 || pass->index >= FX_MAX_PASSES) return nullptr;
    return pass->effect->passStates[pass->index];
}

EffectPass* devFxGetPass(const EffectTechnique* technique, int32_t n) {
    if (!technique || !technique->effect || n < 0 || n >= technique->effect->passCount) return nullptr;
    return technique->effect->passes[n];
}

// The name is ignored, as an effect holds a single technique.
EffectTechnique* devFxTechnique(CompiledEffect* effect, const char*) { return effect ? effect->technique : nullptr; }

// Textures are searched before values and pixel before vertex textures, so the first match in that
// order wins when a name occurs twice.
EffectParam* devFxFindParam(CompiledEffect* effect, const char* name) {
    if (!effect || !name) return nullptr;
    auto handleOf = [&](const EffectParamDesc& d) { return &effect->handles[d.handleIndex]; };
    for (int32_t first : {FX_FIRST_PIXEL_TEXTURE, FX_FIRST_VERTEX_TEXTURE})
        for (int32_t i = 0; i < FX_TEXTURES; ++i) {
            const EffectParamDesc& d = effect->descriptors[first + i];
            // Texture slots have no count, so all are visited and a negative handleIndex marks one
            // to pass over.
            if (d.handleIndex >= 0 && std::strcmp(d.name, name) == 0) return handleOf(d);
        }
    const struct {
        int32_t first, count;
    } ranges[2] = {{0, effect->vertexParamCount}, {FX_FIRST_PIXEL_DESCRIPTOR, effect->pixelParamCount}};
    for (const auto& range : ranges)
        for (int32_t i = 0; i < range.count; ++i) {
            const EffectParamDesc& d = effect->descriptors[range.first + i];
            if (d.name[0] == name[0] && std::strcmp(d.name, name) == 0) return handleOf(d);
        }
    return nullptr;
}

// Reads four floats from value whatever the parameter's declared size.
void devEngineFxSetVector(EffectParam* param, const float* value) {
    if (!usable(param) || !value) return;
    CompiledEffect& fx = *param->effect;
    const EffectParamDesc& d = *param->desc;
    if (d.pixelSide) {
        if (writeImage(fx.pixelConstants, PIXEL_FLOATS, d.offset, value, 4)) fx.pixelDirty = 1;
    } else if (writeImage(fx.vertexConstants, VERTEX_FLOATS, d.offset, value, 4)) {
        fx.vertexDirty = 1;
    }
}

// Copies 16 floats in the order given, without transposing; pixel-side parameters are ignored.
void devEngineFxSetMatrix(EffectParam* param, const float* matrix) {
    if (!usable(param) || !matrix || param->desc->pixelSide) return;
    if (writeImage(param->effect->vertexConstants, VERTEX_FLOATS, param->desc->offset, matrix, 16))
        param->effect->vertexDirty = 1;
}

void devEngineFxSetMatrixArray(EffectParam* param, const float* source, int32_t first, int32_t count) {
    writeVertexElements(param, source, first, count, 16);
}

void devEngineFxSetVectorArray(EffectParam* param, const float* source, int32_t first, int32_t count) {
    writeVertexElements(param, source, first, count, 4);
}
