#include "device/effects/effect_compile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "device/buffers/effect_storage.h"
#include "device/buffers/mesh_buffers.h"
#include "device/buffers/vertex_formats.h"
#include "device/device_log.h"
#include "device/effects/device_effect_table.h"
#include "device/effects/effect_error_lines.h"
#include "device/effects/effect_params.h"
#include "device/render_device.h"
#include "shader/effect_script.h"
#include "shader/program_texts.h"
#include "shader/statements/operands.h"
#include "shader/text/text_routines.h"
#include "shader/translator.h"
#include "shader/translator_lists.h"

namespace {

char* copyOf(const std::string& text) {
    char* out = static_cast<char*>(std::malloc(text.size() + 1));
    if (out) std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
}

int32_t lineCount(const std::string& text) {
    int32_t n = 0;
    for (const char c : text) n += c == '\n';
    return n;
}

// A program ends with its functions, an empty line, its main function and an empty line.
int32_t blockLength(const LineList& functions, const LineList& main) { return functions.count + 1 + main.count + 1; }

// The lines of the effect text (0-based) where each pass's vertex and pixel functions begin, as
// shtBuildEffectText lays them out: the three declaration blocks each with an empty line, then per
// pass the vertex functions, main, pixel functions and main, each list followed by an empty line.
void effectBlockStarts(const ShaderTranslator& t, int32_t (&starts)[FX_MAX_PASSES][2]) {
    int32_t line = t.effectDeclarationLines.count + t.effectPixelConstantLines.count + t.effectInputLines.count + 3;
    for (int32_t p = 0; p < t.passCount && p < FX_MAX_PASSES; ++p) {
        starts[p][0] = line;
        line += blockLength(t.vertexFunctionLines[p], t.vertexMainLines[p]);
        starts[p][1] = line;
        line += blockLength(t.pixelFunctionLines[p], t.pixelMainLines[p]);
    }
}

// The compiler's "(line,col)" places moved from the refused program text to the effect text (counted
// from 1): a line of the pass's functions or main function to the same line there, any other line (the
// program's declarations) to the program's entry line.
std::string carriedOver(const std::string& message, const ShaderTranslator& t, const FxCompileFailure& failure,
                        const FxProgramBlocks& blocks, const int32_t (&starts)[FX_MAX_PASSES][2]) {
    const int32_t p = failure.pass, s = failure.stage;
    const int32_t entry = (s == 0 ? t.vertexEntryLine[p] : t.pixelEntryLine[p]) + 1;
    std::string out;
    size_t at = 0;
    while (at < message.size()) {
        const size_t open = message.find('(', at);
        if (open == std::string::npos) break;
        size_t digits = open + 1;
        while (digits < message.size() && message[digits] >= '0' && message[digits] <= '9') ++digits;
        size_t column = digits + 1;
        while (column < message.size() && message[column] >= '0' && message[column] <= '9') ++column;
        const bool place = digits > open + 1 && digits < message.size() && message[digits] == ',' &&
                           column > digits + 1 && column < message.size() && message[column] == ')';
        out.append(message, at, open + 1 - at);
        at = open + 1;
        if (!place) continue;
        const int32_t index = std::atoi(message.substr(open + 1, digits - open - 1).c_str()) - 1;
        const int32_t offset = index - blocks.start[p][s];
        const int32_t line = offset >= 0 && offset < blocks.length[p][s] ? starts[p][s] + offset + 1 : entry;
        out += std::to_string(line);
        at = digits;
    }
    out.append(message, at, std::string::npos);
    return out;
}

// The effect-text cache: each entry a text that compiled and the buffer that compiled it. One list for
// every thread, behind one lock.
struct EffectTextEntry {
    std::string text;
    EffectBuffer* owner;
};
std::mutex effectTextLock;
std::vector<EffectTextEntry>& effectTexts() {
    static auto* entries = new std::vector<EffectTextEntry>();
    return *entries;
}

bool effectTextCacheOn(const EffectBuffer& buffer) {
    return buffer.device && buffer.device->autoCloneShaders && devEffectTextCacheUsed();
}

// The buffer that compiled this very text (same length, same characters), other than buffer.
EffectBuffer* effectTextOwner(const EffectBuffer& buffer, const char* text) {
    const std::string_view wanted(text);
    std::lock_guard<std::mutex> hold(effectTextLock);
    for (const EffectTextEntry& e : effectTexts())
        if (e.owner != &buffer && e.text.size() == wanted.size() && e.text == wanted) return e.owner;
    return nullptr;
}

bool translationFailed(const ShaderTranslator& t) {
    for (int32_t flag = 0; flag < SHT_ERROR_COUNT; ++flag)
        if (flag != errorUnusedVariable && t.errorFlags[flag]) return true;
    return false;
}

}  // namespace

int32_t devFxCompile(ShaderTranslator& t, const EffectBuffer& buffer, CompiledEffect** effect, HlslBlobPtr* errors,
                     FxCompileFailure* failure, FxProgramBlocks* blocks) {
    char* vertexTexts[FX_MAX_PASSES] = {};
    char* pixelTexts[FX_MAX_PASSES] = {};
    const int32_t passes = t.passCount < 0 ? 0 : t.passCount > FX_MAX_PASSES ? FX_MAX_PASSES : t.passCount;
    for (int32_t p = 0; p < passes; ++p) {
        const std::string vertex = shtBuildVertexProgramText(t, p);
        const std::string pixel = shtBuildPixelProgramText(t, p);
        if (blocks) {
            blocks->length[p][0] = blockLength(t.vertexFunctionLines[p], t.vertexMainLines[p]);
            blocks->length[p][1] = blockLength(t.pixelFunctionLines[p], t.pixelMainLines[p]);
            blocks->start[p][0] = lineCount(vertex) - blocks->length[p][0];
            blocks->start[p][1] = lineCount(pixel) - blocks->length[p][1];
        }
        vertexTexts[p] = copyOf(vertex);
        pixelTexts[p] = copyOf(pixel);
    }
    return devFxCompileTexts(buffer, t, vertexTexts, pixelTexts, effect, errors, failure);
}

char* devBufferSetEffect(EffectBuffer& buffer, const char* text) { return devBufferCompileEffect(buffer, text, -1); }

char* devBufferCompileEffect(EffectBuffer& buffer, const char* text, int32_t effectKind) {
    if (text && effectTextCacheOn(buffer)) {
        if (EffectBuffer* owner = effectTextOwner(buffer, text)) {
            devBufferShareEffect(buffer, *owner);
            return nullptr;
        }
    }
    if (!buffer.translator) {
        ShaderTranslator* t = shtNewTranslator(effectKind);
        t->fsrSource0 = buffer.translatorOptions[0];
        t->fsrSource1 = buffer.translatorOptions[1];
        buffer.translator = t;
        buffer.compiledEffect = nullptr;
        if (!shtTranslateEffectScript(*t, text ? text : "")) return copyOf(devEffectErrorText(*t, text));
        if (buffer.device && buffer.device->deferEffectCompile) return nullptr;
    }
    if (buffer.compiledEffect) {
        buffer.formatFlags |= FORMAT_EFFECT_READY;
        return nullptr;
    }
    ShaderTranslator& t = *buffer.translator;
    // A failed translation is never compiled: its programs are incomplete.
    if (translationFailed(t)) return copyOf(devEffectErrorText(t, text));
    // A text with no technique or pass would make an effect that can draw nothing: refuse it.
    if (shtPassCount(t) <= 0) {
        t.errorLine = -1;
        return copyOf("Error in line (owner script) : -1\nno technique or pass\n");
    }

    int32_t starts[FX_MAX_PASSES][2] = {};
    effectBlockStarts(t, starts);
    const std::string effectText = shtBuildEffectText(t);
    CompiledEffect* effect = nullptr;
    HlslBlobPtr errors;
    FxCompileFailure failure;
    FxProgramBlocks blocks;
    if (devFxCompile(t, buffer, &effect, &errors, &failure, &blocks) != 0) {
        const std::string message = errors ? hlslBlobText(errors.get()) : "";
        if (failure.stage < 0) {
            // Over a capacity, or a shader object that could not be made: no line of the script is to blame.
            t.errorLine = -1;
            return copyOf("Error in line (owner script) : -1\n" + devNumberedText(message.c_str(), false) + "\n");
        }
        const std::string shown = failure.effectLines ? message : carriedOver(message, t, failure, blocks, starts);
        const int32_t mapped = devErrorScriptLine(text, t, devErrorLine(shown.c_str()), effectText.c_str());
        int32_t line = mapped;
        if (shown.find("subscript") != std::string::npos) {
            const char* name = txtInsideQuotes(shown.c_str());
            const size_t first = shown.find('\'');
            if (name && shown.find('\'', first + 1) != std::string::npos) line = devFindLineAfter(text, name, mapped);
        }
        t.errorLine = line;
        return copyOf("Error in line (owner script) : " + std::to_string(line) + "\n" +
                      devNumberedText(shown.c_str(), false) + "\n" + devNumberedText(effectText.c_str(), true) + "\n");
    }
    if (!effect) return copyOf("ERROR");
    devBufferTakeEffect(buffer, effect);
    buffer.usesValueCoef = shtUsesValueCoef(t);
    if (text && effectTextCacheOn(buffer)) {
        std::lock_guard<std::mutex> hold(effectTextLock);
        effectTexts().push_back({text, &buffer});
    }
    return nullptr;
}

void devEffectTextForget(const EffectBuffer& buffer) {
    std::lock_guard<std::mutex> hold(effectTextLock);
    std::vector<EffectTextEntry>& entries = effectTexts();
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const EffectTextEntry& e) { return e.owner == &buffer; }),
                  entries.end());
}

// Weak: a back end that makes its pipeline states at the draw defines its own.
__attribute__((weak)) bool devFxPrepareDraw(RenderDevice&, EffectBuffer& buffer) {
    return buffer.compiledEffect != nullptr;
}

void devEnsureBuiltinEffect(RenderDevice& device, EffectBuffer& buffer) {
    if (buffer.formatFlags & FORMAT_EFFECT_READY) return;
    for (const DeviceEffectRow* row = device.effectTable.rows; row->buffer; ++row) {
        if (row->buffer != &buffer) continue;
        if (!buffer.device) devBufferAttach(buffer, device);
        std::free(devBufferSetEffect(buffer, row->script));
        return;
    }
}

void devLoadEffectTable(RenderDevice& device) {
    if (!device.effectTable.rows[0].buffer) devConstructEffectTable(device);
    for (const DeviceEffectRow* row = device.effectTable.rows; row->buffer; ++row) {
        devBufferAttach(*row->buffer, device);
        devBufferUnitMesh(*row->buffer);
        if (!row->compileAtStart) continue;
        // Only a row that fails is worth a line: a run's log starts with what its program writes.
        if (char* error = devBufferSetEffect(*row->buffer, row->script)) {
            devLog((std::string("device effect ") + row->name + " did not compile").c_str());
            std::free(error);
        }
    }
}
