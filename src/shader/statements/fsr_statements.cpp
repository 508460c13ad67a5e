// FSR upscaling and sharpening statements, and the channel gathers the upscaler's user functions read
// the source texture with.

#include "shader/statements/call_statements.h"

#include "shader/effect_script.h"
#include "shader/statements/operands.h"
#include "shader/translator_lists.h"

namespace stmt {
namespace {

// The coordinates as the sampling statements take them: a simple operand read twice (the first reading
// set aside), a complex one into a temporary of D's width. Coordinates of another width than two or
// four components set the modifiers flag.
Text fsrStatementsCoordinatesOf(ShaderTranslator& translator, const Text& text, const char* dest, LineList& out) {
    Text c;
    if (shtIsSimpleOperand(text.c_str())) {
        shtOperandText(translator, text.c_str());
        c = shtOperandText(translator, text.c_str());
    } else {
        c = translateInto(translator, text, newTempOfWidth(translator, dest), out);
    }
    if (!shtIsTwoComponentOrFull(translator, c.c_str()))
        translator.errorFlags[errorModifiers] = 1;
    return c;
}

// "AU2 gxy" and "AF3 col" are declared by the first statement of a block that needs them.
Text local(const LineList& out, const char* type, const char* name) {
    const Text declaration = Text(type) + " " + name;
    return declaredInOpenBlock(out, (declaration + " ").c_str()) ? Text(name) : declaration;
}

void emitFsrLines(ShaderTranslator& translator, LineList& out, const char* dest, const Text& constants,
                  const Text& coordinates, const char* filter) {
    emit(translator, out, constants);
    emit(translator, out, local(out, "AU2", "gxy") + " = AU2(" + coordinates + ".xy * SIZEDEST.xy)");
    emit(translator, out, local(out, "AF3", "col") + " = " + filter + "(gxy)");
    emit(translator, out, Text(dest) + " = float4(col.xyz,1.0f)");
}

// The texel centres around C in texel units, in the order x, y, z, w of the result.
constexpr const char* GATHER_OFFSETS[4] = {"-0.5,0.5", "0.5,0.5", "0.5,-0.5", "-0.5,-0.5"};
constexpr char COMPONENTS[4] = {'x', 'y', 'z', 'w'};

const char* gather(ShaderTranslator& translator, const char* expression, char* dest, LineList& out,
                   const char* channel) {
    Text stage, coordinates;
    if (!cutAtComma(argumentsOf(expression), stage, coordinates))
        return failSyntax(translator);
    const Text c = fsrStatementsCoordinatesOf(translator, coordinates, dest, out);
    const int32_t n = readStage(translator, stage);
    const RenderStateTable& table =
        translator.passRenderStates[translator.chosenTechnique * SHT_PASSES_PER_TECHNIQUE + translator.currentPass];
    const char* texture = table.pixelStageTexture[n];
    if (texture == nullptr) {
        if (translator.errorText[0] == '\0')
            shtCopyText(translator.errorText, translator.statementText);
        return failSyntax(translator);
    }
    if (!declaredInOpenBlock(out, "float4 gth"))
        emit(translator, out, "float4 gth");
    for (int32_t i = 0; i < 4; ++i) {
        emit(translator, out, "gth.xy = floor(" + c + ".xy * SIZETEX.xy) +float2(" + GATHER_OFFSETS[i] + ")");
        emit(translator, out, Text(dest) + "." + COMPONENTS[i] + " = " + texture +
                                  ".Sample(smp, gth.xy * SIZETEX.zw)" + channel);
    }
    return dest;
}

} // namespace

const char* fsrEasu(ShaderTranslator& translator, const char* expression, char* dest, LineList& out) {
    translator.fsrStatementMode = 1;
    const Text c = shtOperandText(translator, argumentsOf(expression).c_str());
    if (!shtIsTwoComponentOrFull(translator, c.c_str()))
        translator.errorFlags[errorModifiers] = 1;
    emitFsrLines(translator, out, dest, "FsrEasuCon(SIZETEX.x,SIZETEX.y,SIZETEX.x,SIZETEX.y,SIZEDEST.x,SIZEDEST.y)",
                 c, "FsrEasuF");
    return dest;
}

const char* fsrRcas(ShaderTranslator& translator, const char* expression, char* dest, LineList& out) {
    translator.fsrStatementMode = 2;
    Text sharpness, coordinates;
    if (!cutAtComma(argumentsOf(expression), sharpness, coordinates))
        return failSyntax(translator);
    const Text c = fsrStatementsCoordinatesOf(translator, coordinates, dest, out);
    const Text a = operandOf(translator, sharpness, "", out);
    emitFsrLines(translator, out, dest, "FsrRcasCon(" + a + ")", c, "FsrRcasF");
    return dest;
}

const char* gatherRed(ShaderTranslator& t, const char* e, char* d, LineList& o) { return gather(t, e, d, o, ".r"); }
const char* gatherGreen(ShaderTranslator& t, const char* e, char* d, LineList& o) { return gather(t, e, d, o, ".g"); }
const char* gatherBlue(ShaderTranslator& t, const char* e, char* d, LineList& o) { return gather(t, e, d, o, ".b"); }

} // namespace stmt
