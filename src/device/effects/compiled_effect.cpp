/*
 * Turns a shader translation into an effect record with named parameters, and takes parameter
 * values into two float images, one for vertex constants and one for pixel constants. Descriptors
 * say where a parameter lies in its image; handles, which callers hold, point to a descriptor and
 * to the record. The setters write through a handle and raise the dirty flag of the image they
 * changed. devFxCapacityProblem must be asked before devFxMakeParameters, which fills the tables
 * without checking their size.
 */
#include "device/effects/compiled_effect.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "shader/effect_script.h"
#include "shader/translator.h"

namespace {

constexpr int32_t VERTEX_FLOATS = FX_VERTEX_REGISTERS * 4;
constexpr int32_t PIXEL_FLOATS = FX_PIXEL_REGISTERS * 4;

// Writes up to count floats at offset, stopping at the end of the image; true when anything was written.
bool writeImage(float* image, int32_t floats, int64_t offset, const float* source, int32_t count) {
    // Offsets and counts are in floats. A write that runs over the end is cut: a matrix of 16
    // floats placed 4 floats before the end stores its first 4 and still returns true.
    if (offset < 0 || offset >= floats || count <= 0) return false;
    const int64_t n = std::min<int64_t>(count, floats - offset);
    std::memcpy(image + offset, source, size_t(n) * sizeof(float));
    return true;
}

// The setters pass every handle through here, so a null handle or one emptied by
// devFxReleaseRecords is ignored.
bool usable(const EffectParam* param) { return param && param->effect && param->desc; }

// Elements [first, first + count) of elementFloats each into the vertex image; an element that starts
// beyond the parameter's declared size writes nothing.
void writeVertexElements(EffectParam* param, const float* source, int32_t first, int32_t count,
                         int32_t elementFloats) {
    if (!usable(param) || !source || param->desc->pixelSide) return;
    CompiledEffect& fx = *param->effect;
    const EffectParamDesc& d = *param->desc;
    for (int32_t e = 0; e < count; ++e) {
        // Computed in 64 bits so that a large first index cannot overflow. Skipped elements still
        // use up their source: first = -1 with count = 3 drops source element 0 and writes
        // elements 1 and 2 to places 0 and 1.
        const int64_t element = int64_t(first) + e;
        if (element < 0 || element * elementFloats >= d.size) continue;
        if (writeImage(fx.vertexConstants, VERTEX_FLOATS, d.offset + element * elementFloats,
                       source + int64_t(e) * elementFloats, elementFloats))
            fx.vertexDirty = 1;
    }
}

// Floats a vertex constant takes in the image; 0 for kinds the image does not hold.
int64_t vertexConstantFloats(int32_t code) {
    // The low 16 bits are the kind and the high 16 the array length. 0x00030001 is an array of
    // three of kind 1, which takes 48 floats or 12 registers.
    switch (code & 0xFFFF) {
    case 1: return 16LL * devFxArrayLength(code);
    case 2: case 3: return 4LL * devFxArrayLength(code);
    default: return 0;
    }
}

// Kind 3 is left out: it takes room in the image but gets no descriptor or handle, so it cannot be
// found by name.
bool isParameterKind(int32_t code) { return (code & 0xFFFF) == 1 || (code & 0xFFFF) == 2; }

// The first capacity the translation exceeds, as a message line; empty when it fits.
std::string capacityOf(const ShaderTranslator& t) {
    char line[160];
    auto longName = [&](const char* name) {
        // The limit includes the closing zero, so a name of exactly FX_NAME_SIZE characters is
        // already too long. setDescriptor would cut it, and devFxFindParam could no longer match
        // the full name.
        if (!name || std::strlen(name) < size_t(FX_NAME_SIZE)) return false;
        std::snprintf(line, sizeof line, "The parameter name \"%.39s...\" has %d characters or more.", name,
                      FX_NAME_SIZE);
        return true;
    };
    if (t.passCount > FX_MAX_PASSES) {
        std::snprintf(line, sizeof line, "The effect has more than %d passes.", FX_MAX_PASSES);
        return line;
    }
    // A single array of kind 1 can reach 16 x 65535 = 1048560 floats, so the sum is kept in 64
    // bits.
    int64_t floats = 0;
    int32_t vertexParams = 0, handles = 0;
    for (int32_t reg = 0; reg < SHT_MAX_TABLE_NAMES; ++reg) {
        // The same tests as in devFxMakeParameters, in the same order; if one side changes, the
        // counts checked here no longer describe what is built there.
        if (!devFxImageConstant(t, reg)) continue;
        floats += vertexConstantFloats(t.vertexConstantCodes[reg]);
        if (!isParameterKind(t.vertexConstantCodes[reg])) continue;
        ++vertexParams;
        if (longName(t.vertexConstantNames[reg])) return line;
    }
    if (floats > VERTEX_FLOATS) {
        std::snprintf(line, sizeof line, "The vertex constants take more than %d registers.", FX_VERTEX_REGISTERS);
        return line;
    }
    if (vertexParams > FX_VERTEX_DESCRIPTORS) {
        std::snprintf(line, sizeof line, "The effect has more than %d vertex constants.", FX_VERTEX_DESCRIPTORS);
        return line;
    }
    const int32_t pixelVectors = std::max(0, t.pixelVectorCount);
    if (pixelVectors > FX_PIXEL_REGISTERS) {
        std::snprintf(line, sizeof line, "The effect has more than %d pixel vectors.", FX_PIXEL_REGISTERS);
        return line;
    }
    for (int32_t i = 0; i < pixelVectors && i < SHT_MAX_TABLE_NAMES; ++i)
        if (longName(t.pixelVectorNames[i])) return line;
    // One handle for each vertex parameter, pixel vector and named texture slot. A texture name
    // used in both stages counts twice, as it gets two handles.
    handles = vertexParams + pixelVectors;
    for (char* const* names : {t.textureNames, t.vertexTextureNames})
        for (int32_t i = 0; i < FX_TEXTURES; ++i) {
            if (!names[i]) continue;
            ++handles;
            if (longName(names[i])) return line;
        }
    if (handles > FX_MAX_HANDLES) {
        std::snprintf(line, sizeof line, "The effect has more than %d parameters.", FX_MAX_HANDLES);
        return line;
    }
    return {};
}

// Links descriptor and handle both ways. The handle keeps the address of the record, so the record
// must not be moved or copied once handles exist.
EffectParam* addHandle(CompiledEffect& fx, int32_t descriptor) {
    EffectParamDesc& d = fx.descriptors[descriptor];
    d.handleIndex = fx.handleCount;
    EffectParam& h = fx.handles[fx.handleCount++];
    h.effect = &fx;
    h.desc = &d;
    return &h;
}

void setDescriptor(EffectParamDesc& d, const char* name, int32_t offset, int32_t size, int16_t pixelSide) {
    std::snprintf(d.name, sizeof d.name, "%s", name);
    d.offset = offset;
    d.size = int16_t(size);
    d.pixelSide = pixelSide;
}

}  // namespace

CompiledEffect::~CompiledEffect() { devFxReleaseBackend(*this); }

std::string devFxCapacityProblem(const ShaderTranslator& translator) { return capacityOf(translator); }

// Needs a new record, since it counts on from the parameter and handle counts it finds. Returns
// the floats used in the vertex image.
int64_t devFxMakeParameters(CompiledEffect& fx, const ShaderTranslator& t) {
    int64_t total = 0;
    for (int32_t reg = 0; reg < SHT_MAX_TABLE_NAMES; ++reg) {
        if (!devFxImageConstant(t, reg)) continue;
        const int32_t code = t.vertexConstantCodes[reg];
        const int64_t size = vertexConstantFloats(code);
        if (isParameterKind(code)) {
            setDescriptor(fx.descriptors[fx.vertexParamCount], t.vertexConstantNames[reg], int32_t(total),
                          int32_t(size), 0);
            addHandle(fx, fx.vertexParamCount++);
        }
        // Advances for kind 3 as well, so later offsets stay right. A matrix, a kind 2 array of
        // three and a single kind 3 lie at 0, 16 and 28, and the total is 32 floats or 8
        // registers.
        total += size;
    }
    for (int32_t i = 0; i < t.pixelVectorCount; ++i) {
        const int32_t at = FX_FIRST_PIXEL_DESCRIPTOR + fx.pixelParamCount;
        // Pixel offsets follow the vector's index: vector 5 starts at float 20 of the pixel image.
        setDescriptor(fx.descriptors[at], t.pixelVectorNames[i] ? t.pixelVectorNames[i] : "", 4 * i, 4, 1);
        addHandle(fx, at);
        ++fx.pixelParamCount;
    }
    for (int32_t i = 0; i < FX_TEXTURES; ++i) {
        const struct {
            char* const* names;
            int32_t first;
            EffectParam** table;
        } stages[2] = {{t.textureNames, FX_FIRST_PIXEL_TEXTURE, fx.pixelTextureParams},
                       {t.vertexTextureNames, FX_FIRST_VERTEX_TEXTURE, fx.vertexTextureParams}};
        for (const auto& stage : stages) {
            EffectParamDesc& d = fx.descriptors[stage.first + i];
            if (stage.names[i]) {
                setDescriptor(d, stage.names[i], 0, 0, 0);
                stage.table[i] = addHandle(fx, stage.first + i);
            } else {
                // Texture descriptors are addressed by slot, so gaps remain in the table. The -1
                // marks a gap, and devFxFindParam passes over it before it compares names or uses
                // the index.
                d.handleIndex = -1;
            }
        }
    }
    return total;
}

// The record takes over the texts of the passes it keeps, and devFxFreeTexts later gives them to
// std::free, so they must come from malloc or its kin. The translator is only pointed to and must
// outlive that use. The caller owns the record returned.
CompiledEffect* devFxNewRecord(ShaderTranslator& translator, char* const* vertexTexts, char* const* pixelTexts) {
    auto* fx = new CompiledEffect();
    fx->translator = &translator;
    fx->passCount = std::clamp(translator.passCount, 0, FX_MAX_PASSES);
    for (int32_t p = 0; p < fx->passCount; ++p) {
        fx->vertexTexts[p] = vertexTexts ? vertexTexts[p] : nullptr;
        fx->pixelTexts[p] = pixelTexts ? pixelTexts[p] : nullptr;
    }
    return fx;
}

void devFxFreeTexts(CompiledEffect& effect) {
    for (int32_t p = 0; p < FX_MAX_PASSES; ++p) {
        std::free(effect.vertexTexts[p]);
        std::free(effect.pixelTexts[p]);
        // Nulled so that a second call does no harm: std::free accepts null.
        effect.vertexTexts[p] = effect.pixelTexts[p] = nullptr;
    }
}

void devFxTakePassStates(CompiledEffect& fx, const ShaderTranslator& translator) {
    // The copy below takes its size from the record's row, so both sides must have the same number
    // of cells.
    static_assert(PASS_STATE_CELLS == SHT_RENDER_STATE_CELLS);
    for (int32_t p = 0; p < fx.passCount && p < FX_MAX_PASSES; ++p) {
        // Tables lie technique after technique: pass 2 of technique 1 is table
        // SHT_PASSES_PER_TECHNIQUE + 2. The test on p keeps a high pass number from reading the
        // next technique's tables; a pass without a table gets undefined cells.
        const int32_t table = translator.chosenTechnique * SHT_PASSES_PER_TECHNIQUE + p;
        if (translator.chosenTechnique >= 0 && p < SHT_PASSES_PER_TECHNIQUE && table < SHT_RENDER_STATE_TABLES)
            std::memcpy(fx.passStates[p], translator.passRenderStates[table].cells, sizeof fx.passStates[p]);
        else
            std::fill(std::begin(fx.passStates[p]), std::end(fx.passStates[p]), int32_t(CODE_UNDEFINED));
    }
}

// Pass and technique pointers handed out earlier are dead after this call. Parameter handles live
// inside the record and are emptied instead, so the setters ignore them while the record exists.
void devFxReleaseRecords(CompiledEffect& effect) {
    effect.translator = nullptr;
    effect.passCount = 0;
    devFxFreeTexts(effect);
    for (int32_t p = 0; p < FX_MAX_PASSES; ++p) {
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

HlslBlobPtr devFxMessageBlob(const std::string& text) {
    auto blob = std::make_unique<HlslBlob>();
    blob->bytes.assign(text.begin(), text.end());
    // The closing zero lets the bytes be read as a C string and counts in the size: a text of 3
    // characters makes 4 bytes.
    blob->bytes.push_back(0);
    return blob;
}

int32_t devFxArrayLength(int32_t code) {
    // A single declaration has code kind | 0 << 16.
    const uint32_t length = uint32_t(code) >> 16;
    return length == 0 ? 1 : int32_t(length);
}

// A constant with a default value takes no room in the image and gets no handle, just like an
// unnamed register.
bool devFxImageConstant(const ShaderTranslator& translator, int32_t reg) {
    return reg >= 0 && reg < SHT_MAX_TABLE_NAMES && translator.vertexConstantNames[reg] &&
           !translator.vertexConstantDefaults[reg];
}

// Rewrites shader text so that its loops end. One counter serves all the loops of a shader run and
// is not set back between them, so 1024 is the limit for their turns together, nested loops
// included.
std::string devFxBoundLoops(const char* text) {
    static constexpr std::string_view LOOP = "[loop] while (";
    // Added without a line break, so the lines of the text keep their numbers in compiler
    // messages.
    std::string out = "static int yubLoopGuard = 0; ";
    std::string_view rest = text ? text : "";
    bool loopHead = false;
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // A line of blanks alone gives npos, which the minimum turns into the line's length,
        // leaving an empty body.
        const size_t lead = std::min(line.find_first_not_of(" \t"), line.size());
        std::string_view body = line.substr(lead);
        // The counting step goes in only when the brace stands alone on the line right after the
        // loop head, so the translator's line layout matters here.
        const bool braceAfterLoop = loopHead && body == "{";
        loopHead = false;
        out.append(line.substr(0, lead));
        if (braceAfterLoop) {
            out += "{ yubLoopGuard += 1;";
        } else if (body.substr(0, LOOP.size()) == LOOP && body.size() > LOOP.size() && body.back() == ')') {
            // "[loop] while (a || b)" becomes "[loop] while ((a || b) && yubLoopGuard < 1024)".
            // Without the inner brackets && would bind to b alone, and a could keep the loop going
            // past the limit.
            out += "[loop] while ((";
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

const int32_t* devFxPassStates(const EffectPass* pass) {
    // The pointer returned leads into the record itself and lasts no longer than the record.
    if (!pass || !pass->effect || pass->index < 0 || pass->index >= FX_MAX_PASSES) return nullptr;
    return pass->effect->passStates[pass->index];
}

EffectPass* devFxGetPass(const EffectTechnique* technique, int32_t n) {
    if (!technique || !technique->effect || n < 0 || n >= technique->effect->passCount) return nullptr;
    return technique->effect->passes[n];
}

// The name is not looked at: a record has one technique, and any name gives it.
EffectTechnique* devFxTechnique(CompiledEffect* effect, const char*) { return effect ? effect->technique : nullptr; }

EffectParam* devFxFindParam(CompiledEffect* effect, const char* name) {
    if (!effect || !name) return nullptr;
    auto handleOf = [&](const EffectParamDesc& d) { return &effect->handles[d.handleIndex]; };
    auto texture = [&]() -> EffectParam* {
        for (int32_t first : {FX_FIRST_PIXEL_TEXTURE, FX_FIRST_VERTEX_TEXTURE})
            for (int32_t i = 0; i < FX_TEXTURES; ++i) {
                const EffectParamDesc& d = effect->descriptors[first + i];
                if (d.handleIndex >= 0 && std::strcmp(d.name, name) == 0) return handleOf(d);
            }
        return nullptr;
    };
    auto constant = [&]() -> EffectParam* {
        const struct {
            int32_t first, count;
        } ranges[2] = {{0, effect->vertexParamCount}, {FX_FIRST_PIXEL_DESCRIPTOR, effect->pixelParamCount}};
        for (const auto& range : ranges)
            for (int32_t i = 0; i < range.count; ++i) {
                const EffectParamDesc& d = effect->descriptors[range.first + i];
                if (d.name[0] == name[0] && std::strcmp(d.name, name) == 0) return handleOf(d);
            }
        return nullptr;
    };
    // The order matters when a texture and a constant share a name. Textures win unless
    // constantsFirst is set; within each group, pixel textures come before vertex textures and
    // vertex constants before pixel ones.
    if (effect->constantsFirst) {
        if (EffectParam* found = constant()) return found;
        return texture();
    }
    if (EffectParam* found = texture()) return found;
    return constant();
}

void devEngineFxSetVector(EffectParam* param, const float* value) {
    if (!usable(param) || !value) return;
    CompiledEffect& fx = *param->effect;
    const EffectParamDesc& d = *param->desc;
    // The two images have separate offsets and dirty flags, so a write to one leaves the other
    // unmarked.
    if (d.pixelSide) {
        if (writeImage(fx.pixelConstants, PIXEL_FLOATS, d.offset, value, 4)) fx.pixelDirty = 1;
    } else if (writeImage(fx.vertexConstants, VERTEX_FLOATS, d.offset, value, 4)) {
        fx.vertexDirty = 1;
    }
}

void devEngineFxSetMatrix(EffectParam* param, const float* matrix) {
    // Matrices go to the vertex image only; a pixel parameter is left unchanged. The 16 floats are
    // stored in the order given, without a transpose.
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
