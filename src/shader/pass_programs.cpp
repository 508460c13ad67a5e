/*
 * Turns the statements of one pass into the line lists of its vertex and pixel functions. Each
 * function starts as its translated body; declarations, input copies, the opening brace and the
 * head are then put in front one by one, so code that prepends runs in the reverse of the final
 * order. Register declarations depend on usedRegisters and on a scan of the body, so they come
 * after the body and before anything that clears those marks. A pass's vertex main is built before
 * its vertex functions, because it resets the program state they share. lineBuffer is scratch
 * space, overwritten by each formatted line.
 */
#include "shader/pass_programs.h"

#include "shader/statements/fsr_library.h"
#include "shader/render_states.h"
#include "shader/statements/statements.h"
#include "shader/translator_lists.h"
#include "shader/statements/operands.h"

#include <cstdio>

namespace {

// The interpolants a pass can write, in the order of its output structure.
struct Interpolant {
    // Bit of the interpolant in passOutputMask. The bits are not consecutive (t4 is 0x400, t5 is
    // 0x100000), so code walks this table instead of shifting by an index.
    int32_t bit;
    const char* name;
    const char* semantic;
};
constexpr Interpolant INTERPOLANTS[] = {
    {0x10, "v0", "COLOR0"},        {0x20, "v1", "COLOR1"},        {0x40, "t0", "TEXCOORD0"},
    {0x80, "t1", "TEXCOORD1"},     {0x100, "t2", "TEXCOORD2"},    {0x200, "t3", "TEXCOORD3"},
    {0x400, "t4", "TEXCOORD4"},    {0x100000, "t5", "TEXCOORD5"}, {0x200000, "t6", "TEXCOORD6"},
    {0x400000, "t7", "TEXCOORD7"},
};
constexpr int32_t INTERPOLANT_COUNT = int32_t(sizeof INTERPOLANTS / sizeof INTERPOLANTS[0]);

// Each component of i.v1 packs an index and a weight as 2 * index + weight, with the weight below
// 2. For 6.75, int(3.375) gives index 3 and 6.75 - 6 leaves weight 0.75. An index has to be
// computed before its weight, which subtracts it.
constexpr const char* SKINNING_LINES[] = {
    "float4 IWeights = i.v1;",
    "WInd.w  = int(IWeights.w/2.0);",
    "Weights.w = IWeights.w - (float(WInd.w)*2.0);",
    "WInd.z  = int(IWeights.z/2.0);",
    "Weights.z = IWeights.z - (float(WInd.z)*2.0);",
    "WInd.y  = int(IWeights.y/2.0);",
    "Weights.y = IWeights.y - (float(WInd.y)*2.0);",
    "WInd.x  = int(IWeights.x/2.0);",
    "Weights.x = IWeights.x - (float(WInd.x)*2.0);",
};

constexpr int32_t RS_TRUE = 508;
// A cell that was given no value. As a COLOROP it makes the combiner skip the stage; as an
// ALPHAREF it selects the default reference of 16/255.
constexpr int32_t RS_UNDEFINED = 500;
// ALPHAREF value for a reference read at run time from REFALPHA.x instead of being printed as a
// number.
constexpr int32_t RS_VARIABLE = -666;
constexpr int32_t RS_LESS = 558;
constexpr int32_t RS_LEQUAL = 560;
constexpr int32_t RS_GREATER = 561;

// Combiner value codes.
enum CombinerCode : int32_t {
    CB_MODULATE = 501,
    CB_ADD = 502,
    CB_DOT3 = 503,
    CB_DISABLE = 504,
    CB_ADDSIGNED = 505,
    CB_MODULATE2X = 506,
    CB_SUBTRACT = 507,
    CB_TEXTURE = 510,
    CB_DIFFUSE = 511,
    CB_SPECULAR = 512,
    CB_CURRENT = 513,
    CB_SELECTARG1 = 564,
    CB_SELECTARG2 = 565,
    CB_ADDSIGNED2X = 570,
};
// Texts handed to shtEmitLine, like these and the operation tables below, have no semicolon; lines
// appended or prepended directly bring their own. The last component subtracts 0.0, so r3.w keeps
// the alpha of r1.
constexpr const char* HALF_R3 = "r3 = r1 - float4(0.5f,0.5f,0.5f,0.0)";
constexpr const char* HALF_R4 = "r4 = r2 - float4(0.5f,0.5f,0.5f,0.0)";

// The colour lines of an operation (up to the first null).
struct ColourOperation {
    int32_t code;
    // The longest operation has four lines, so at least one entry stays null and ends the list.
    const char* lines[5];
};
constexpr ColourOperation COLOUR_OPERATIONS[] = {
    {CB_MODULATE, {"r0.xyz = r1.xyz * r2.xyz"}},
    {CB_ADD, {"r0.xyz = r1.xyz + r2.xyz"}},
    {CB_DOT3, {HALF_R3, HALF_R4, "r0.x = 2.0 * dot(r3.xyz,r4.xyz)", "r0.xyz = r0.xxx"}},
    {CB_ADDSIGNED, {HALF_R3, HALF_R4, "r0.xyz = r3.xyz + r4.xyz"}},
    {CB_MODULATE2X, {"r0.xyz = 2.0 * r1.xyz * r2.xyz"}},
    {CB_SUBTRACT, {"r0.xyz = r1.xyz - r2.xyz"}},
    {CB_SELECTARG1, {"r0.xyz = r1.xyz"}},
    {CB_SELECTARG2, {"r0.xyz = r2.xyz"}},
    {CB_ADDSIGNED2X, {HALF_R3, HALF_R4, "r0.xyz = 2.0 * (r3.xyz + r4.xyz)"}},
};

// Alpha counterpart of the colour table. An operation code without an entry here adds no line, so
// r0.w keeps what the stage before left in it.
struct AlphaOperation {
    int32_t code;
    const char* line;
};
constexpr AlphaOperation ALPHA_OPERATIONS[] = {
    {CB_MODULATE, "r0.w = r1.w * r2.w"}, {CB_ADD, "r0.w = r1.w + r2.w"}, {CB_SUBTRACT, "r0.w = r1.w - r2.w"},
    {CB_SELECTARG1, "r0.w = r1.w"},      {CB_SELECTARG2, "r0.w = r2.w"},
};

void clearMarks(int32_t (&marks)[SHT_TEMP_REGISTERS]) {
    for (int32_t& mark : marks)
        mark = 0;
}

// "float4 r%d;" at the head of lines for every register used and assigned there; they end up in
// increasing order.
void prependRegisterDeclarations(ShaderTranslator& translator, LineList& lines) {
    // Counts down because each declaration goes to the very top: with r0 and r2 in use, r2 is put
    // in first and r0 then lands above it. A register that is marked used but has no assignment in
    // lines gets no declaration.
    for (int32_t r = SHT_TEMP_REGISTERS - 1; r >= 0; --r)
        if (translator.usedRegisters[r] != 0 && shtIsRegisterAssigned(translator, r, lines)) {
            std::snprintf(translator.lineBuffer, sizeof translator.lineBuffer, "float4 r%d;", r);
            shtPrependLine(lines, translator.lineBuffer);
        }
}

// Every record of the bank so far as a function (head, "{", declarations, body, "}", empty line) into
// lines, with its name and the line where it begins; row f + 1 of marks follows function f.
void emitFunctionBank(ShaderTranslator& translator, int32_t pass, UserFunction* bank, int32_t count,
                      LineList& lines, char (*names)[SHT_MAX_PASSES][64],
                      int32_t (*marks)[SHT_MAX_PASSES], bool pixel) {
    // Row 0 is the start of the first function, relative to this pass's list; shtBuildEffectText
    // later shifts the starts to positions in the whole effect text.
    marks[0][pass] = 0;
    LineList& scratch = translator.functionScratchLines;
    for (int32_t f = 0; f < count; ++f) {
        // The marks are cleared for each function, so that its declarations name its own registers
        // and not those of the function before. Whatever the caller still needs from usedRegisters
        // has to be read before this call.
        clearMarks(translator.usedRegisters);
        clearMarks(translator.heldRegisters);
        clearMarks(translator.statementRegisters);
        if (pixel)
            translator.outsidePixelFunctions = 0;
        const char* name = shtEmitUserFunctions(translator, bank[f], scratch);
        translator.outsidePixelFunctions = 1;
        shtCopyText(names[f][pass], name);
        shtCheckPassEnd(translator);
        prependRegisterDeclarations(translator, scratch);
        shtPrependLine(scratch, "{");
        shtAppendLine(scratch, "}");
        // The head goes in last, which places it above the brace and the declarations.
        shtPrependLine(scratch, translator.functionHeadText);
        for (const LineListNode* node = scratch.first; node != nullptr; node = node->next)
            shtAppendLine(lines, node->value.text);
        // scratch.count covers head, braces, declarations and body, and the 1 is the empty line
        // appended below. A function of 5 lines starting at 0 puts the next one at 6. This relies
        // on scratch being empty when the function starts.
        marks[f + 1][pass] = marks[f][pass] + scratch.count + 1;
        shtClearLineList(scratch);
        shtAppendLine(lines, "");
    }
}

// Pass 0's input statics for the effect text: those of the interpolants when the pass copies its
// inputs, and the position copy with depth output.
void appendEffectInputStatics(ShaderTranslator& translator, int32_t mask) {
    if (translator.pixelInputStatics == 1)
        shtAppendInputStatics(translator.effectDeclarationLines, mask);
    if (translator.writesDepth == 1)
        shtAppendLine(translator.effectDeclarationLines, "static float4 ip0;");
}

// The input copies and the frame around a pixel main function; records whether the pass copies.
void framePixelMain(ShaderTranslator& translator, int32_t pass, int32_t mask, LineList& lines) {
    char* const buffer = translator.lineBuffer;
    const size_t size = sizeof translator.lineBuffer;
    // Gives lines such as "it0 = i.t0;". The parameter i is visible in the main function alone,
    // while the file-scope static can also be read by the user functions.
    if (translator.pixelInputStatics == 1)
        for (int32_t i = INTERPOLANT_COUNT - 1; i >= 0; --i)
            if ((mask & INTERPOLANTS[i].bit) != 0) {
                std::snprintf(buffer, size, "i%s = i.%s;", INTERPOLANTS[i].name, INTERPOLANTS[i].name);
                shtPrependLine(lines, buffer);
            }
    if (translator.writesDepth == 1)
        shtPrependLine(lines, "ip0 = i.p0;");
    // Kept per pass because pixelInputStatics is reset for other programs;
    // shtBuildPixelProgramText reads this copy to decide whether to declare the statics.
    translator.passInputStatics[pass] = translator.pixelInputStatics;
    shtAppendLine(lines, "return o;");
    shtAppendLine(lines, "}");
    shtPrependLine(lines, "PS_OUTPUT o;");
    shtPrependLine(lines, "{");
    // The pass number appears in the entry name and in the input type, since the effect text holds
    // the functions and structures of all passes together. shtBuildEffectText finds the entry by
    // searching for "RenderPassPS".
    std::snprintf(buffer, size, "PS_OUTPUT RenderPassPS%d(VS_OUTPUT%d i)", pass, pass);
    shtPrependLine(lines, buffer);
}

} // namespace

void shtBuildVertexMain(ShaderTranslator& translator, int32_t pass, const char* const* sectionTexts) {
    // The translator is reused from pass to pass, so everything the last program left behind is
    // reset before the first section is translated.
    translator.pixelInputStatics = 0;
    translator.countInstructions = 0;
    translator.terminateLines = 1;
    translator.outsidePixelFunctions = 1;
    clearMarks(translator.usedRegisters);
    translator.assignmentTargetCount = 0;
    translator.programFlowCount = 0; // the vertex functions that follow belong to this program too

    LineList& lines = translator.vertexMainLines[pass];
    // Eleven entries: position, diffuse, specular and the eight mappings. A null entry is a
    // section the pass lacks and adds nothing.
    for (int32_t section = 0; section < 11; ++section)
        if (sectionTexts[section] != nullptr)
            shtTranslateSection(translator, sectionTexts[section], lines);
    shtCheckPassEnd(translator);

    shtPrependLine(lines, "");
    if (translator.hasBlend != 0) {
        // The two statics are file-scope in the effect text, so pass 0 declares them once and
        // later passes put empty lines in their place.
        if (pass == 0) {
            shtAppendLine(translator.effectDeclarationLines, "static int4 WInd;");
            shtAppendLine(translator.effectDeclarationLines, "static float4 Weights;");
        } else {
            shtAppendLine(translator.effectDeclarationLines, "");
            shtAppendLine(translator.effectDeclarationLines, "");
        }
        // The unpacking goes in front of the translated sections, so WInd and Weights are filled
        // before any statement can use them.
        for (int32_t i = int32_t(sizeof SKINNING_LINES / sizeof SKINNING_LINES[0]) - 1; i >= 0; --i)
            shtPrependLine(lines, SKINNING_LINES[i]);
        shtPrependLine(lines, "");
        shtPrependLine(lines, "");
    }
    shtPrependLine(lines, "");
    // Every interpolant in the mask starts at zero, so an output that the statements write in part
    // or not at all still has a value when o is returned.
    const int32_t mask = translator.passOutputMask[pass];
    for (int32_t i = INTERPOLANT_COUNT - 1; i >= 0; --i)
        if ((mask & INTERPOLANTS[i].bit) != 0) {
            std::snprintf(translator.lineBuffer, sizeof translator.lineBuffer,
                          "o.%s = float4(0.0f,0.0f,0.0f,0.0f);", INTERPOLANTS[i].name);
            shtPrependLine(lines, translator.lineBuffer);
        }
    // Comes after the prepends above so that the declarations stand before the zeroing, the
    // skinning lines and the body. It must also run before the vertex functions are emitted, since
    // they clear usedRegisters.
    prependRegisterDeclarations(translator, lines);
    shtPrependLine(lines, "");
    std::snprintf(translator.lineBuffer, sizeof translator.lineBuffer, "VS_OUTPUT%d o;", pass);
    shtPrependLine(lines, translator.lineBuffer);
    shtPrependLine(lines, "{");
    std::snprintf(translator.lineBuffer, sizeof translator.lineBuffer, "VS_OUTPUT%d RenderPassVS%d(VS_INPUT i)",
                  pass, pass);
    shtPrependLine(lines, translator.lineBuffer);

    shtAppendLine(lines, "");
    // Brings the first colour into 0 to 1 before it is interpolated, so 1.3 leaves as 1.0. The
    // second colour, v1, gets no such line.
    if ((mask & 0x10) != 0)
        shtAppendLine(lines, "o.v0 = clamp( o.v0, 0.0f, 1.0f);");
    shtAppendLine(lines, "return o;");
    shtAppendLine(lines, "}");
}

void shtBuildVertexFunctions(ShaderTranslator& translator, int32_t pass, bool passHasFunctions) {
    // Recorded even when the pass has no section of its own and returns without writing function
    // lines.
    translator.passVertexFunctionCount[pass] = translator.vertexFunctionCount;
    if (!passHasFunctions)
        return;
    emitFunctionBank(translator, pass, translator.vertexFunctions.records(), translator.vertexFunctionCount,
                     translator.vertexFunctionLines[pass], translator.vertexFunctionNames,
                     translator.vertexFunctionMarks, false);
}

// The vertex and pixel texts of a pass both take this structure from the same mask, which keeps
// the two stages' signatures in step. Mask 0x50 gives p0, then v0 as COLOR0 and t0 as TEXCOORD0;
// the position is there for any mask.
void shtAppendOutputStructure(LineList& lines, int32_t pass, int32_t outputMask) {
    char line[SHT_LINE_SIZE];
    std::snprintf(line, sizeof line, "struct VS_OUTPUT%d", pass);
    shtAppendLine(lines, line);
    shtAppendLine(lines, "{");
    shtAppendLine(lines, "float4 p0 : SV_POSITION;");
    for (const Interpolant& interpolant : INTERPOLANTS)
        if ((outputMask & interpolant.bit) != 0) {
            std::snprintf(line, sizeof line, "float4 %s : %s;", interpolant.name, interpolant.semantic);
            shtAppendLine(lines, line);
        }
    shtAppendLine(lines, "};");
    shtAppendLine(lines, "");
}

int32_t shtAppendInputStatics(LineList& lines, int32_t outputMask) {
    char line[SHT_LINE_SIZE];
    int32_t written = 0;
    // Runs from t7 down to v0 while appending, so mask 0x50 writes "static float4 it0;", then
    // "static float4 iv0;", and returns 2.
    for (int32_t i = INTERPOLANT_COUNT - 1; i >= 0; --i)
        if ((outputMask & INTERPOLANTS[i].bit) != 0) {
            std::snprintf(line, sizeof line, "static float4 i%s;", INTERPOLANTS[i].name);
            shtAppendLine(lines, line);
            ++written;
        }
    return written;
}

void shtWritePixelDeclarations(ShaderTranslator& translator, int32_t pass, int32_t outputMask) {
    translator.temporaryRegisterCount = 0;
    shtClearParameterAliases(translator);
    shtResetPool();
    shtTranslateOperand(translator, "Out", 1);
    // r0 carries the pixel's result to "o.Out = r0;". A caller that clears usedRegisters has to do
    // so before this function, or the mark is lost.
    translator.usedRegisters[0] = 1;
    translator.statementRegisterBase = translator.savedStatementRegisterBase;
    // Lets statements write the name Depth for the output member o.Depth. With a full rename table
    // no entry is added.
    if (translator.writesDepth == 1 && translator.inputRenameCount < SHT_MAX_RENAMES)
        translator.inputRenames[translator.inputRenameCount++] = RegisterRename{"Depth", "o.Depth"};

    LineList& lines = translator.effectPixelConstantLines;
    char* const buffer = translator.lineBuffer;
    const size_t size = sizeof translator.lineBuffer;
    // The default values, PS_OUTPUT and the samplers serve the whole effect, so they are written
    // with pass 0; each pass adds an output structure under its own number. Kind 1 is a float4
    // here, any other kind a float4x4.
    if (pass == 0)
        for (int32_t i = 0; i < SHT_MAX_TABLE_NAMES; ++i)
            if (translator.pixelConstantNames[i] != nullptr && translator.pixelConstantDefaults[i] != nullptr) {
                std::snprintf(buffer, size, translator.pixelConstantKinds[i] == 1 ? "float4  %s = { %s };"
                                                                                  : "float4x4  %s = { %s };",
                              translator.pixelConstantNames[i], translator.pixelConstantDefaults[i]);
                shtAppendLine(lines, buffer);
            }
    shtAppendLine(lines, "");
    for (int32_t i = 0; i < translator.pixelVectorCount; ++i) {
        std::snprintf(buffer, size, "float4 %s;", translator.pixelVectorNames[i]);
        shtAppendLine(lines, buffer);
    }
    shtAppendLine(lines, "");
    if (pass == 0) {
        shtAppendLine(lines, "struct PS_OUTPUT");
        shtAppendLine(lines, "{");
        shtAppendLine(lines, "float4 Out : SV_Target;");
        if (translator.writesDepth == 1)
            shtAppendLine(lines, "float Depth : SV_Depth;");
        shtAppendLine(lines, "};");
        shtAppendLine(lines, "");
    }
    shtAppendOutputStructure(lines, pass, outputMask);
    if (pass != 0)
        return;
    for (const char* line : {"SamplerState smp", "{", "Filter = MIN_MAG_MIP_LINEAR;", "AddressU = Wrap;",
                             "AddressV = Wrap;", "};", "", "SamplerState smpvs", "{",
                             "Filter = MIN_MAG_LINEAR_MIP_POINT;", "AddressU = Wrap;", "AddressV = Wrap;", "};", ""})
        shtAppendLine(lines, line);
}

void shtAppendAlphaTestAndOutput(ShaderTranslator& translator, const RenderStateTable& states, LineList& lines,
                                 bool variableReference) {
    if (states.cells[RS_ALPHATEST] == RS_TRUE) {
        const int32_t reference = states.cells[RS_ALPHAREF];
        const int32_t function = states.cells[RS_ALPHAFUNC];
        // The line says when the pixel is dropped: the inverse of the pass condition.
        const char* comparison = function == RS_LESS      ? ">="
                                 : function == RS_LEQUAL  ? ">"
                                 : function == RS_GREATER ? "<="
                                                          : "<";
        char* const buffer = translator.lineBuffer;
        const size_t size = sizeof translator.lineBuffer;
        if (variableReference && reference == RS_VARIABLE) {
            std::snprintf(buffer, size, "if (r0.a%sREFALPHA.x)", comparison);
        } else {
            // ALPHAREF counts from 0 to 255 and is scaled to 0 to 1: 128 prints as 0.502f, and an
            // unset reference, 16/255, as 0.063f.
            const float value =
                reference == RS_UNDEFINED ? 16.0f / 255.0f : float(reference) * (1.0f / 255.0f);
            std::snprintf(buffer, size, "if (r0.a%s%3.3ff)", comparison, double(value));
        }
        shtAppendLine(lines, buffer);
        shtAppendLine(lines, "{");
        std::snprintf(buffer, size, "%s;", translator.discardText != nullptr ? translator.discardText : "discard");
        shtAppendLine(lines, buffer);
        shtAppendLine(lines, "}");
    }
    // Written with or without a test, and after it, so a dropped pixel does not get this far.
    shtAppendLine(lines, "o.Out = r0;");
}

void shtBuildShaderPixelProgram(ShaderTranslator& translator, int32_t pass, const char* shaderText,
                                bool passHasFunctions, const RenderStateTable& states) {
    // Cleared before translation and read by framePixelMain at the end, after both the main text
    // and the user functions have been through the translator.
    translator.pixelInputStatics = 0;
    translator.assignmentTargetCount = 0;
    translator.countInstructions = 1;
    translator.programFlowCount = 0;
    shtClearParameterAliases(translator);
    // Has to precede shtWritePixelDeclarations, which marks r0 as used.
    clearMarks(translator.usedRegisters);
    const int32_t mask = translator.passOutputMask[pass];
    shtWritePixelDeclarations(translator, pass, mask);

    LineList& lines = translator.pixelMainLines[pass];
    shtTranslateSection(translator, shaderText, lines);
    shtCheckPassEnd(translator);
    // Added before the declarations are made, so that the scan for assigned registers sees the
    // finished body.
    shtAppendAlphaTestAndOutput(translator, states, lines, true);
    shtPrependLine(lines, "");
    // Must stay ahead of emitFunctionBank, which clears usedRegisters for each function and would
    // lose the registers of the main function.
    prependRegisterDeclarations(translator, lines);
    shtPrependLine(lines, "");

    translator.passPixelFunctionCount[pass] = translator.pixelFunctionCount;
    if (passHasFunctions && translator.pixelFunctionCount > 0)
        emitFunctionBank(translator, pass, translator.pixelFunctions.records(), translator.pixelFunctionCount,
                         translator.pixelFunctionLines[pass], translator.pixelFunctionNames,
                         translator.pixelFunctionMarks, true);
    shtEmitFsrLibrary(translator, pass);
    translator.countInstructions = 0;

    if (pass == 0)
        appendEffectInputStatics(translator, mask);
    framePixelMain(translator, pass, mask, lines);
}

bool shtEmitMultitextureCombiner(ShaderTranslator& translator, const RenderStateTable& states, LineList& lines) {
    char line[SHT_LINE_SIZE];
    bool stageZero = false;
    for (int32_t s = 0; s < 4; ++s) {
        const int32_t colour = states.cells[RS_COLOROP + s];
        // Without a stage 0 the later stages are ignored. Once stage 0 is set, an unset stage is a
        // gap and not an end: with stages 0 and 2 set, both write lines.
        if (colour == RS_UNDEFINED || (s > 0 && !stageZero))
            continue;
        stageZero = true;
        const int32_t arguments[2] = {states.cells[RS_COLORARG1 + s], states.cells[RS_COLORARG2 + s]};
        // The first argument goes to r1 and the second to r2. A texture argument is sampled with
        // the coordinates of the stage's own number, so stage 1 reads i.t1.
        for (int32_t a = 0; a < 2; ++a)
            if (arguments[a] == CB_TEXTURE) {
                const char* texture = states.pixelStageTexture[s];
                if (texture == nullptr) { // nothing to sample: refused, and no line names it
                    std::snprintf(line, sizeof line, "COLORARG%d[%d]", a + 1, s);
                    shtFailSyntax(translator, line);
                    continue;
                }
                std::snprintf(line, sizeof line, "r%d = %s.Sample(smp, i.t%d.xy)", a + 1, texture, s);
                shtEmitLine(translator, lines, line);
            }
        struct Source {
            int32_t code;
            const char* text;
        };
        // CURRENT is the result of the earlier stages in r0, so stage 0, which has none, writes no
        // line for it. Both arguments are loaded before the operation overwrites r0.
        for (const Source& source : {Source{CB_DIFFUSE, "i.v0"}, Source{CB_SPECULAR, "i.v1"}, Source{CB_CURRENT, "r0"}})
            for (int32_t a = 0; a < 2; ++a)
                if (arguments[a] == source.code && (source.code != CB_CURRENT || s > 0)) {
                    std::snprintf(line, sizeof line, "r%d = %s", a + 1, source.text);
                    shtEmitLine(translator, lines, line);
                }
        for (const ColourOperation& operation : COLOUR_OPERATIONS)
            if (operation.code == colour)
                for (const char* text : operation.lines)
                    if (text != nullptr)
                        shtEmitLine(translator, lines, text);
        // Alpha can follow colour because no colour line changes r1.w or r2.w.
        const int32_t alpha = states.cells[RS_ALPHAOP + s];
        for (const AlphaOperation& operation : ALPHA_OPERATIONS)
            if (operation.code == alpha)
                shtEmitLine(translator, lines, operation.line);
        // Stage 0 has no earlier alpha to keep, so a disabled alpha operation makes the pixel
        // opaque. In later stages DISABLE leaves r0.w alone.
        if (s == 0 && alpha == CB_DISABLE)
            shtEmitLine(translator, lines, "r0.w = 1.0");
    }
    // With no stage in use the result is opaque white, so r0 has a value for the alpha test and
    // the output.
    if (!stageZero)
        shtEmitLine(translator, lines, "r0 = float4(1.0f,1.0f,1.0f,1.0f)");
    return true;
}

void shtBuildCombinerPixelProgram(ShaderTranslator& translator, int32_t pass, const RenderStateTable& states) {
    translator.assignmentTargetCount = 0;
    translator.countInstructions = 1;
    shtClearParameterAliases(translator);
    LineList& lines = translator.pixelMainLines[pass];
    // The combiner lines can precede the declarations because the two go to different lists.
    shtEmitMultitextureCombiner(translator, states, lines);
    const int32_t mask = translator.passOutputMask[pass];
    shtWritePixelDeclarations(translator, pass, mask);
    if (pass == 0)
        appendEffectInputStatics(translator, mask);
    shtAppendAlphaTestAndOutput(translator, states, lines, false);
    // Only r0 to r4 are ever written here.
    shtPrependLine(lines, "");
    // Goes by assignment alone and not by usedRegisters, again counting down so that r0 ends up on
    // top.
    for (int32_t r = 4; r >= 0; --r)
        if (shtIsRegisterAssigned(translator, r, lines)) {
            std::snprintf(translator.lineBuffer, sizeof translator.lineBuffer, "float4 r%d;", r);
            shtPrependLine(lines, translator.lineBuffer);
        }
    shtPrependLine(lines, "");
    framePixelMain(translator, pass, mask, lines);
    // Reset after framePixelMain has recorded the value for this pass.
    translator.pixelInputStatics = 0;
    translator.countInstructions = 0;
}
