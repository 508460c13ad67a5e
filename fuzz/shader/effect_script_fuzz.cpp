// Effect-script text as scripts hand it to the translator: translated whole as an effect for several
// kinds and upscaling sources, its statements and functions translated on their own, prepared for
// every effect kind, cut with every cursor reader and the section passes, and its first line read as a
// user-function head. The texts of every successful translation are built and compiled.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/hlsl/hlsl_compiler.h"
#include "shader/effect_script.h"
#include "shader/effect_source.h"
#include "shader/statements/operands.h"
#include "shader/program_texts.h"
#include "shader/render_states.h"
#include "shader/sections.h"
#include "shader/statements/statements.h"
#include "shader/translator_lists.h"
#include "shader/text/text_routines.h"

namespace {

// What reaches the compiler's front end is translator output: every text of a successful translation is
// built, and each program compiled as the device layer does (hlslCompile runs the libraries on its own
// large-stack thread, as for the device).
void buildAndCompile(ShaderTranslator& translator) {
    const std::string effect = shtBuildEffectText(translator);
    for (int32_t pass = 0; pass < shtPassCount(translator); ++pass)
        for (bool vertex : {true, false}) {
            const std::string program =
                vertex ? shtBuildVertexProgramText(translator, pass) : shtBuildPixelProgramText(translator, pass);
            char entry[32];
            std::snprintf(entry, sizeof entry, vertex ? "RenderPassVS%d" : "RenderPassPS%d", pass);
            HlslBlobPtr code;
            HlslBlobPtr errors;
            hlslCompile(program.data(), program.size(), nullptr, entry, vertex ? "vs_5_0" : "ps_5_0",
                        vertex ? HLSL_COMPILE_PACK_MATRIX_ROW_MAJOR
                               : HLSL_COMPILE_PACK_MATRIX_ROW_MAJOR | HLSL_COMPILE_SKIP_OPTIMIZATION,
                        0, &code, &errors);
        }
}


using Reader = const char* (*)(const char*, int32_t&);

const char* nextField(const char* text, int32_t& cursor) { return txtNextField(text, cursor, ','); }
const char* nextArgument(const char* text, int32_t& cursor) { return txtNextArgument(text, cursor, ','); }

// Every piece also goes through the searches and extractors the translator applies to pieces.
void examine(const char* piece) {
    std::string copy = piece;
    txtStripBlanks(copy.data());
    txtToUpper(copy.data());
    txtIsBalanced(piece);
    txtIsParenthesized(piece);
    txtIndexOfCharOutsideParens(piece, ',');
    txtInsideBrackets(piece);
    txtInsideParentheses(piece);
    txtInsideQuotes(piece);
    txtAbbreviateCall(piece);
    float a = 0, b = 0, c = 0;
    txtScanThreeFloats(piece, a, b, c);
}

void readAll(const char* text, Reader reader) {
    int32_t cursor = 0;
    while (const char* piece = reader(text, cursor))
        examine(piece);
}

}  // namespace

// The text as a whole effect, and as the body of each kind of section.
void translate(const char* text) {
    ShaderTranslator* translator = new ShaderTranslator();
    for (int32_t kind : {EFFECT_BUILT_IN, EFFECT_SKINNED}) {
        shtInitTranslator(*translator, kind);
        translator->fsrSource0 = translator->fsrSource1 = kind == EFFECT_SKINNED ? 1 : 0;
        if (shtTranslateEffectScript(*translator, text))
            buildAndCompile(*translator);
    }
    shtInitTranslator(*translator, EFFECT_RIGID);
    shtBuildRegisterNameTables(*translator, 2);
    translator->terminateLines = 1;
    int32_t cursor = 0;
    // The collected statements translated as a vertex and as a pixel section.
    char* statements = shtCollectSectionStatements(*translator, text, cursor);
    for (uint8_t pixel : {0, 1}) {
        translator->countInstructions = pixel;
        shtTranslateSection(*translator, statements, translator->vertexMainLines[pixel]);
        shtCheckPassEnd(*translator);
    }
    std::free(statements);
    cursor = 0;
    char* functions = shtCollectFunctionBodies(*translator, text, cursor);
    shtParsePixelFunctions(*translator, functions);
    std::free(functions);
    for (int32_t i = 0; i < translator->pixelFunctionCount; ++i)
        shtEmitUserFunctions(*translator, translator->pixelFunctions[i], translator->pixelFunctionLines[0]);
    std::free(shtLowerConditionals(*translator, text));
    LabelList labels;
    shtRewriteJumpLabels(text, labels, 1);
    shtClearLabelList(labels);
    RenderStateTable table;
    shtResetSlotTable(table);
    cursor = 0;
    shtParseRenderState(*translator, text, cursor, table);
    shtFreeTranslator(*translator);
    delete translator;
}

// Operand routines over each argument-like piece.
void operands(const char* text) {
    shtResetPool();
    char* pieces[8];
    const int32_t count = shtSplitArguments(text, pieces, 8);
    for (int32_t i = 0; i < count && i < 8; ++i) {
        shtOperandIndexOf(pieces[i], '.');
        shtIsSimpleOperand(pieces[i]);
        char* left = nullptr;
        char* right = nullptr;
        shtSplitAtAdditive(pieces[i], &left, &right);
        char out[64];
        int32_t index = 0;
        shtSplitArrayOperand(pieces[i], out, sizeof out, index);
    }
    shtFunctionNameOfHead(text, int32_t(std::string(text).size()));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const char* text = input.c_str();
    translate(text);
    operands(text);
    for (int32_t kind : {EFFECT_BUILT_IN, EFFECT_RIGID, EFFECT_MORPHED, EFFECT_SKINNED, EFFECT_COLOURED})
        std::free(shtPrepareEffectSource(text, kind));

    for (Reader reader : {nextField, nextArgument, txtNextLine, txtNextLineQuiet, txtNextStatement,
                          txtNextStatementInLine, txtNextWord})
        readAll(text, reader);
    examine(text);

    int32_t cursor = 0;
    if (const char* line = txtNextLineQuiet(text, cursor)) {
        std::string head = line;
        std::string parameters = txtInsideParentheses(line);
        UserFunction* record = new UserFunction{};
        shtParseReturnType(*record, head.data());
        shtParseParameterTypes(*record, parameters.data());
        delete record;
    }
    return 0;
}
