// Shadow-map coordinate and test statements, view-square bounds, and the mapping into secondary
// surfaces.

#include "shader/statements/call_statements.h"

#include "shader/statements/operands.h"
#include "shader/translator_lists.h"

#include <cstdlib>
#include <cstring>

namespace stmt {
namespace {

constexpr const char* SHADOW_STATEMENTS_INVERSE256 =
    "float4(1.0f/(256.0f*256.0f*256.0f), 1.0f/(256.0f*256.0f), 1.0f/256.0f, 1.0f)";

// The view square: x and y in 0.001..0.999, z at least 0.001; a value outside sets target to value.
void boundsTests(ShaderTranslator& translator, LineList& out, const Text& s, const Text& target, const char* value) {
    static constexpr const char* TESTS[5][2] = {
        {".x < ", "0.001"}, {".y < ", "0.001"}, {".x > ", "0.999"}, {".y > ", "0.999"}, {".z < ", "0.001"}};
    for (const auto& test : TESTS)
        emit(translator, out, "if (" + s + test[0] + test[1] + "f) " + target + " = " + value);
}

// The single operand of a bounds or scaling statement: a compound one is computed into its own
// temporary first. False for an empty argument text.
bool boundsOperand(ShaderTranslator& translator, const char* expression, const char* widthOfDest, LineList& out,
                   Text& s) {
    const Text text = argumentsOf(expression);
    if (text.empty())
        return false;
    if (shtIsSimpleOperand(text.c_str())) {
        s = shtOperandText(translator, text.c_str());
        return true;
    }
    char* q = widthOfDest != nullptr ? newTempOfWidth(translator, widthOfDest) : newTemp(translator, "");
    s = translateInto(translator, text, q, out);
    return true;
}

const char* boundsOverride(ShaderTranslator& translator, const char* expression, char* dest, LineList& out,
                           const char* value) {
    Text s;
    if (!boundsOperand(translator, expression, nullptr, out, s))
        return failParameters(translator);
    if (!namesComponent(translator, dest)) {
        translator.errorFlags[errorModifiers] = 1;
        return dest;
    }
    boundsTests(translator, out, s, dest, value);
    return dest;
}

// Samples the depth stored in texture k at S, compares it with Z and leaves 1 or 0 in Q.x; outside the
// view square the bounds statement decides. Nested statements release their temporaries, Q stays.
const char* shadowTest(ShaderTranslator& translator, const char* expression, char* dest, LineList& out,
                       bool integrate) {
    Text written[3];
    if (!splitExactly(expression, 3, written) || !shtIsSimpleOperand(written[0].c_str()) ||
        !shtIsSimpleOperand(written[1].c_str()))
        return failParameters(translator);
    shtOperandText(translator, written[0].c_str());
    const Text z = shtOperandText(translator, written[1].c_str());
    const int32_t savedBase = translator.statementRegisterBase;
    const Text q = newTemp(translator, "");
    const int32_t base = std::atoi(q.c_str() + 1) + 1;

    translateNested(translator, "sample(" + written[2] + "," + written[0] + ".xy)", q, out);
    shtReleaseTempsFrom(translator, base);
    emit(translator, out, q + ".x = dot(" + q + " , " + SHADOW_STATEMENTS_INVERSE256 + ")");
    emit(translator, out, q + ".x = ( " + z + " >= " + q + ".x ) ? " + (integrate ? "0.0f : 1.0f" : "1.0f : 0.0f"));
    translateNested(translator, Text(integrate ? "BoundsViewIntegrate(" : "BoundsViewAffect(") + written[0] + ")",
                    q + ".x", out);
    shtReleaseTempsFrom(translator, base);
    translator.statementRegisterBase = savedBase;
    emit(translator, out, Text(dest) + (hasSwizzle(dest) ? "" : ".x") + " = " + q + ".x");
    return dest;
}

} // namespace

// D.xy = (0.5 + 0.5 S.x / S.w, 0.5 - 0.5 S.y / S.w).
const char* processShadowCoord(ShaderTranslator& translator, const char* expression, char* dest, LineList& out) {
    Text s;
    if (!plainArguments(translator, expression, 1, &s))
        return failParameters(translator);
    const Text q = newTemp(translator, "");
    const Text d = dest;
    emit(translator, out, q + ".w = 1.0f / " + s + ".w");
    emit(translator, out, d + ".xy = " + s + ".xy * " + q + ".ww");
    emit(translator, out, d + ".xy = float2(0.5f,0.5f) + float2(0.5f,-0.5f) * " + d + ".xy");
    return dest;
}

const char* shadowMappingIntegrate(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    return shadowTest(t, e, d, o, true);
}
const char* shadowMapping(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    return shadowTest(t, e, d, o, false);
}
const char* boundsViewIntegrate(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    return boundsOverride(t, e, d, o, "1.0f");
}
const char* boundsViewAffect(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    return boundsOverride(t, e, d, o, "0.0f");
}

// A visibility factor: 1 inside the view square, 0 outside; a whole register gets it in w.
const char* boundsView(ShaderTranslator& translator, const char* expression, char* dest, LineList& out) {
    Text s;
    if (!boundsOperand(translator, expression, nullptr, out, s))
        return failParameters(translator);
    const Text target = namesComponent(translator, dest) ? Text(dest) : Text(dest) + ".w";
    emit(translator, out, target + " = 1.0f");
    boundsTests(translator, out, s, target, "0.0f");
    return dest;
}

// From -1..1 to the 0..1 texture space of a secondary surface, y flipped.
const char* scaleToSecondary(ShaderTranslator& translator, const char* expression, char* dest, LineList& out) {
    Text s;
    if (!boundsOperand(translator, expression, dest, out, s))
        return failParameters(translator);
    const Text scale = " = float2(0.5f,0.5f) + float2(0.5f,-0.5f) * ";
    if (hasSwizzle(s.c_str()))
        emit(translator, out, Text(dest) + scale + s);
    else
        emit(translator, out, Text(dest) + ".xy" + scale + s + ".xy");
    return dest;
}

// The sign of y in the secondary mapping, as wide as D's component suffix.
const char* secondarySign(ShaderTranslator& translator, const char*, char* dest, LineList& out) {
    static constexpr const char* VALUES[4] = {"-1.0", "float2(-1.0,-1.0)", "float3(-1.0,-1.0,-1.0)",
                                              "float4(-1.0,-1.0,-1.0,-1.0)"};
    const int32_t dot = shtOperandIndexOf(dest, '.');
    const int32_t letters = dot >= 0 ? int32_t(std::strlen(dest + dot + 1))
                                     : (shtIsScalarVariable(translator, dest) ? 1 : 4);
    if (letters < 1 || letters > 4) {
        translator.errorFlags[errorModifiers] = 1;
        return dest;
    }
    emit(translator, out, Text(dest) + " = " + VALUES[letters - 1]);
    return dest;
}

} // namespace stmt
