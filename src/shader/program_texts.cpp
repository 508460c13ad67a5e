/*
 * Assembles the finished line lists and name tables of a translator into shader source: one vertex
 * and one pixel program text per pass, with registers given explicitly, or one technique10 effect
 * holding every pass. The lists must have been filled by the pass builders first. All three text
 * builders clear and refill effectLines and share lineBuffer, so they cannot run at the same time
 * on one translator. The returned string is independent of both. Declarations are placed before
 * the functions that use them, and shtJoinLines adds the indentation at the end.
 */
#include "shader/program_texts.h"

#include "shader/effect_script.h"
#include "shader/pass_programs.h"
#include "shader/translator_lists.h"

#include <cstdio>
#include <cstring>

namespace {

// Low half of a vertex constant's code. The pixel table counts differently: there kind 1 is a
// float4 and other kinds are matrices.
constexpr int32_t KIND_MATRIX = 1;
// Built-in vertex constants declared only in passes that used them, by their passConstantUse flag.
constexpr const char* PASS_VERTEX_CONSTANTS[] = {"trigo_mod", "trigo_cst", "trigo_cst2", "trigo_cst3", "trigo_cst4"};
// Flag of the pixel constant "zerocinq", the next one after the five vertex flags above.
constexpr int32_t ZEROCINQ_USE = 5;

// The source list is left as it is, so the same function lines can go into a program text and into
// the effect text.
void appendAll(LineList& to, const LineList& from) {
    for (const LineListNode* node = from.first; node != nullptr; node = node->next)
        shtAppendLine(to, node->value.text);
}

// "Texture2D %s : register(t%d);" for each set slot; how many were written.
int32_t appendTextures(LineList& lines, char* const (&names)[SHT_MAX_TEXTURES]) {
    char line[SHT_LINE_SIZE];
    int32_t written = 0;
    for (int32_t slot = 0; slot < SHT_MAX_TEXTURES; ++slot)
        if (names[slot] != nullptr) {
            // The slot is the register number, so gaps remain: names in slots 0 and 3 are declared
            // at t0 and t3.
            std::snprintf(line, sizeof line, "Texture2D %s : register(t%d);", names[slot], slot);
            shtAppendLine(lines, line);
            ++written;
        }
    return written;
}

bool skippedVertexConstant(const ShaderTranslator& translator, int32_t pass, const char* name) {
    for (int32_t flag = 0; flag < 5; ++flag)
        if (std::strcmp(name, PASS_VERTEX_CONSTANTS[flag]) == 0)
            return translator.passConstantUse[pass][flag] == 0;
    // A name outside the table has no use flag and is declared in every pass.
    return false;
}

} // namespace

int32_t shtPassCount(const ShaderTranslator& translator) { return translator.passCount; }

std::string shtJoinLines(const LineList& list) {
    // Measured first, written into one block.
    size_t size = 0;
    int32_t level = 0;
    // A closing brace lowers the level before its own line is indented, and an opening one raises
    // it afterwards, so both align with the head above. The first character alone counts: "};"
    // closes a block, while "float4 x = { 1 };" changes nothing. A surplus closing brace gives no
    // indent.
    auto indentOf = [&level](const char* line) {
        if (line[0] == '}')
            --level;
        const size_t indent = level > 0 ? size_t(level) * 2 : 0;
        if (line[0] == '{')
            ++level;
        return indent;
    };
    // The measuring pass moves level as well, which is why it is reset before writing. The lines
    // "{", "a;" and "}" measure 2 + 5 + 2 = 9 characters, newlines included.
    for (const LineListNode* node = list.first; node != nullptr; node = node->next)
        size += indentOf(node->value.text) + std::strlen(node->value.text) + 1;
    std::string text;
    text.reserve(size);
    level = 0;
    for (const LineListNode* node = list.first; node != nullptr; node = node->next) {
        text.append(indentOf(node->value.text), ' ');
        text.append(node->value.text);
        text.push_back('\n');
    }
    return text;
}

std::string shtBuildVertexProgramText(ShaderTranslator& translator, int32_t pass) {
    LineList& lines = translator.effectLines;
    shtClearLineList(lines);
    char* const buffer = translator.lineBuffer;
    const size_t size = sizeof translator.lineBuffer;
    shtAppendLine(lines, "cbuffer vs_constants : register(b0)");
    shtAppendLine(lines, "{");
    for (int32_t r = 0; r < SHT_MAX_TABLE_NAMES; ++r) {
        const char* name = translator.vertexConstantNames[r];
        // A constant without a default is supplied from outside and goes into the buffer; one with
        // a default becomes a static const further down. Members keep the table's order, which
        // determines their offsets in the buffer.
        if (name == nullptr || translator.vertexConstantDefaults[r] != nullptr)
            continue;
        const int32_t code = translator.vertexConstantCodes[r];
        // The upper 16 bits hold the array length, 0 for a single value, and the lower 16 the
        // kind. Code 0x00100001 declares a float4x4 array of 16.
        const int32_t length = (code >> 16) & 0xffff;
        const char* type = (code & 0xffff) == KIND_MATRIX ? "float4x4" : "float4";
        if (length == 0)
            std::snprintf(buffer, size, "%s %s;", type, name);
        else
            std::snprintf(buffer, size, "%s %s[%d];", type, name, length);
        shtAppendLine(lines, buffer);
    }
    shtAppendLine(lines, "};");
    shtAppendLine(lines, "");
    bool statics = false;
    for (int32_t r = 0; r < SHT_MAX_TABLE_NAMES; ++r) {
        const char* name = translator.vertexConstantNames[r];
        // Built-in constants this pass did not use are left out, so passConstantUse must be
        // complete by now.
        if (name == nullptr || translator.vertexConstantDefaults[r] == nullptr ||
            skippedVertexConstant(translator, pass, name))
            continue;
        std::snprintf(buffer, size, "static const float4 %s = { %s };", name, translator.vertexConstantDefaults[r]);
        shtAppendLine(lines, buffer);
        statics = true;
    }
    if (statics)
        shtAppendLine(lines, "");
    const int32_t textures = appendTextures(lines, translator.vertexTextureNames);
    shtAppendLine(lines, "");
    if (textures > 0) {
        shtAppendLine(lines, "SamplerState smpvs : register(s0);");
        shtAppendLine(lines, "");
    }
    shtAppendLine(lines, "");
    // shtBuildVertexMain declares these for the effect text alone, so a separate program needs its
    // own declarations ahead of the functions.
    if (translator.hasBlend != 0) {
        shtAppendLine(lines, "static int4 WInd;");
        shtAppendLine(lines, "static float4 Weights;");
        shtAppendLine(lines, "");
    }
    shtAppendVertexInputBlock(lines, translator.vertexFormat);
    shtAppendLine(lines, "");
    shtAppendOutputStructure(lines, pass, translator.passOutputMask[pass]);
    // User functions precede the main function, because HLSL wants a function declared before it
    // is called.
    appendAll(lines, translator.vertexFunctionLines[pass]);
    shtAppendLine(lines, "");
    appendAll(lines, translator.vertexMainLines[pass]);
    shtAppendLine(lines, "");
    return shtJoinLines(lines);
}

std::string shtBuildPixelProgramText(ShaderTranslator& translator, int32_t pass) {
    LineList& lines = translator.effectLines;
    shtClearLineList(lines);
    char* const buffer = translator.lineBuffer;
    const size_t size = sizeof translator.lineBuffer;
    // No buffer is written when it would have no members.
    if (translator.pixelVectorCount > 0) {
        shtAppendLine(lines, "cbuffer ps_constants : register(b0)");
        shtAppendLine(lines, "{");
        for (int32_t i = 0; i < translator.pixelVectorCount; ++i) {
            std::snprintf(buffer, size, "float4 %s;", translator.pixelVectorNames[i]);
            shtAppendLine(lines, buffer);
        }
        shtAppendLine(lines, "};");
        shtAppendLine(lines, "");
    }
    const int32_t textures = appendTextures(lines, translator.textureNames);
    shtAppendLine(lines, "");
    shtAppendLine(lines, "struct PS_OUTPUT");
    shtAppendLine(lines, "{");
    shtAppendLine(lines, "float4 Out : SV_Target;");
    if (translator.writesDepth != 0)
        shtAppendLine(lines, "float Depth : SV_Depth;");
    shtAppendLine(lines, "};");
    shtAppendLine(lines, "");
    const int32_t mask = translator.passOutputMask[pass];
    shtAppendOutputStructure(lines, pass, mask);
    if (textures > 0) {
        shtAppendLine(lines, "SamplerState smp : register(s0);");
        shtAppendLine(lines, "");
    }
    bool constants = false;
    for (int32_t k = 0; k < SHT_MAX_TABLE_NAMES; ++k) {
        const char* name = translator.pixelConstantNames[k];
        const char* value = translator.pixelConstantDefaults[k];
        if (name == nullptr || value == nullptr ||
            (std::strcmp(name, "zerocinq") == 0 && translator.passConstantUse[pass][ZEROCINQ_USE] == 0))
            continue;
        std::snprintf(buffer, size,
                      translator.pixelConstantKinds[k] == 1 ? "static const float4  %s = { %s };"
                                                            : "static const float4x4  %s = { %s };",
                      name, value);
        shtAppendLine(lines, buffer);
        constants = true;
    }
    if (constants)
        shtAppendLine(lines, "");
    // Declared when framePixelMain recorded that this pass copies its inputs, using the same mask,
    // so each copy has its static. They stand before the user functions, which may read them.
    const int32_t statics = translator.passInputStatics[pass] == 1 ? shtAppendInputStatics(lines, mask) : 0;
    if (translator.writesDepth != 0)
        shtAppendLine(lines, "static float4 ip0;");
    if (statics > 0 || translator.writesDepth != 0)
        shtAppendLine(lines, "");
    appendAll(lines, translator.pixelFunctionLines[pass]);
    shtAppendLine(lines, "");
    appendAll(lines, translator.pixelMainLines[pass]);
    shtAppendLine(lines, "");
    return shtJoinLines(lines);
}

std::string shtBuildEffectText(ShaderTranslator& translator) {
    LineList& lines = translator.effectLines;
    shtClearLineList(lines);
    char* const buffer = translator.lineBuffer;
    const size_t size = sizeof translator.lineBuffer;
    // Shared declarations come first, since the functions of all passes below refer to them.
    for (const LineList* list :
         {&translator.effectDeclarationLines, &translator.effectPixelConstantLines, &translator.effectInputLines}) {
        appendAll(lines, *list);
        shtAppendLine(lines, "");
    }
    // Appends a pass's list; entry (when given) takes the index of the last line naming the entry point.
    auto appendMarked = [&](const LineList& list, const char* entryName, int32_t* entry) {
        for (const LineListNode* node = list.first; node != nullptr; node = node->next) {
            if (entry != nullptr && std::strstr(node->value.text, entryName) != nullptr)
                *entry = lines.count;
            shtAppendLine(lines, node->value.text);
        }
        shtAppendLine(lines, "");
    };
    for (int32_t p = 0; p < translator.passCount; ++p) {
        // Turns function starts from positions in the pass's list into positions in the effect
        // text, so it must happen just before that list is appended: with 40 lines present, a
        // start of 6 becomes 46. The marks are changed in place, so build the effect text once per
        // translation.
        for (int32_t c = 0; c < translator.vertexFunctionCount; ++c)
            translator.vertexFunctionMarks[c][p] += lines.count;
        appendMarked(translator.vertexFunctionLines[p], nullptr, nullptr);
        appendMarked(translator.vertexMainLines[p], "RenderPassVS", &translator.vertexEntryLine[p]);
        for (int32_t c = 0; c < translator.pixelFunctionCount; ++c)
            translator.pixelFunctionMarks[c][p] += lines.count;
        appendMarked(translator.pixelFunctionLines[p], nullptr, nullptr);
        appendMarked(translator.pixelMainLines[p], "RenderPassPS", &translator.pixelEntryLine[p]);
    }
    shtAppendLine(lines, "");
    shtAppendLine(lines, "technique10 T0");
    shtAppendLine(lines, "{");
    for (int32_t p = 0; p < translator.passCount; ++p) {
        shtAppendLine(lines, "");
        std::snprintf(buffer, size, "pass P%d", p);
        shtAppendLine(lines, buffer);
        shtAppendLine(lines, "{");
        shtAppendLine(lines, "");
        std::snprintf(buffer, size, "SetVertexShader(CompileShader(vs_4_0, RenderPassVS%d()));", p);
        shtAppendLine(lines, buffer);
        shtAppendLine(lines, "");
        // A pass without pixel lines has no RenderPassPS function, so naming it here would not
        // compile.
        if (translator.pixelMainLines[p].count > 0) {
            std::snprintf(buffer, size, "SetPixelShader(CompileShader(ps_4_0, RenderPassPS%d()));", p);
            shtAppendLine(lines, buffer);
            shtAppendLine(lines, "");
        }
        shtAppendLine(lines, "SetGeometryShader(NULL);");
        shtAppendLine(lines, "");
        shtAppendLine(lines, "");
        shtAppendLine(lines, "}");
    }
    shtAppendLine(lines, "}");
    shtAppendLine(lines, "");
    return shtJoinLines(lines);
}
