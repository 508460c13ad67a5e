// Vector length, normal unpacking and light falloff statements. The falloff range R holds the outer
// range in x, the inner range in y and the slope of the linear part in z.

#include "shader/statements/statement_support.h"

#include "shader/statements/call_statements.h"
#include "shader/statements/operands.h"
#include "shader/text/text_routines.h"
#include "shader/translator_lists.h"

#include <cstring>

namespace stmt {
namespace {

// A simple argument as its text, any other into a plain temporary taken here.
Text plainArgument(ShaderTranslator& translator, const Text& argument, char* temp, LineList& out) {
    if (shtIsSimpleOperand(argument.c_str()))
        return shtOperandText(translator, argument.c_str());
    return translateInto(translator, argument, temp, out);
}

// Exactly count arguments, each by its operand text; false without them.
bool operandArguments(ShaderTranslator& translator, const char* expression, int32_t count, Text* texts) {
    char* pieces[4];
    const Text inside = argumentsOf(expression);
    if (inside.empty() || shtSplitArguments(inside.c_str(), pieces, 4) != count)
        return false;
    for (int32_t i = 0; i < count; ++i)
        texts[i] = shtOperandText(translator, pieces[i]);
    return true;
}

// D.z: 1 below the inner range, 0 beyond the outer range, linear between; distance is read as given.
void fallOffCascade(ShaderTranslator& t, LineList& o, const Text& d, const Text& distance, const Text& range) {
    raw(t, o, "if (" + distance + " < " + range + ".y)");
    raw(t, o, "{");
    emit(t, o, d + ".z = 1.0f");
    raw(t, o, "}");
    raw(t, o, "else");
    raw(t, o, "{");
    raw(t, o, "if (" + distance + " > " + range + ".x)");
    raw(t, o, "{");
    emit(t, o, d + ".z = 0.0f");
    raw(t, o, "}");
    raw(t, o, "else");
    raw(t, o, "{");
    emit(t, o, d + ".z = ( " + range + ".x - " + distance + " ) * " + range + ".z");
    raw(t, o, "}");
    raw(t, o, "}");
}

// The value keeps itself within the inner range, becomes 0 beyond the outer range, is scaled between.
void completeCascade(ShaderTranslator& t, LineList& o, const Text& distance, const Text& range, const Text& value) {
    raw(t, o, "if (" + distance + " > " + range + ".y)");
    raw(t, o, "{");
    raw(t, o, "if (" + distance + " > " + range + ".x)");
    raw(t, o, "{");
    emit(t, o, value + " = 0.0f");
    raw(t, o, "}");
    raw(t, o, "else");
    raw(t, o, "{");
    emit(t, o, value + " *= ( " + range + ".x - " + distance + " ) * " + range + ".z");
    raw(t, o, "}");
    raw(t, o, "}");
}

const char* fallOffRange(ShaderTranslator& t, const char* e, char* d, LineList& o, bool measure) {
    const Text argument = argumentsOf(e);
    if (argument.empty())
        return failParameters(t);
    const Text range = plainArgument(t, argument, newTemp(t, ""), o);
    const Text D = d;
    if (measure)
        emit(t, o, D + ".w = length( " + D + ".xyz )");
    fallOffCascade(t, o, D, D + ".w", range);
    return d;
}

} // namespace

const char* halfScale(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    char* temp = newTemp(t, "");
    const Text a = plainArgument(t, argumentsOf(e), temp, o), D = d;
    emit(t, o, D + ".xyz = " + a + ".xyz * 2.0f - float3(1.0f,1.0f,1.0f)");
    emit(t, o, D + ".w = 0.0f");
    return d;
}

const char* halfScaleNorm(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    const Text argument = argumentsOf(e);
    if (argument.empty())
        return failParameters(t);
    const Text a = plainArgument(t, argument, newTemp(t, ""), o), D = d;
    emit(t, o, D + ".xyz = " + a + ".xyz - float3(0.5f,0.5f,0.5f)");
    emit(t, o, D + ".xyz = normalize( " + D + ".xyz )");
    emit(t, o, D + ".w = 0.0f");
    return d;
}

const char* fallOffRangeNorm(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    return fallOffRange(t, e, d, o, true);
}
const char* fallOffRangePlain(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    return fallOffRange(t, e, d, o, false);
}

const char* fallOffRangeValue(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    Text a[2];
    if (!operandArguments(t, e, 2, a))
        return failParameters(t);
    fallOffCascade(t, o, d, a[0], a[1]);
    return d;
}

// Scales the value in place; the destination is only read.
const char* completeFallOffRangeValue(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    Text a[3];
    if (!operandArguments(t, e, 3, a) || a[2].find('.') == Text::npos)
        return failParameters(t);
    completeCascade(t, o, a[0], a[1], a[2]);
    return d;
}

const char* completeFallOffRange(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    Text a[2];
    if (!operandArguments(t, e, 2, a) || a[1].find('.') == Text::npos)
        return failParameters(t);
    completeCascade(t, o, Text(d) + ".w", a[0], a[1]);
    return d;
}

const char* normalise(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    const Text a = argumentOf(t, argumentsOf(e), d, true, o), D = d;
    emit(t, o, D + ".xyz = normalize( " + a + ".xyz )");
    emit(t, o, D + ".w = 0.0f");
    return poolText(D);
}

const char* norm(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    const Text a = argumentOf(t, argumentsOf(e), d, true, o);
    emit(t, o, Text(d) + " = length( " + a + " )");
    return poolText(d);
}

// The squared length of A.xyz.
const char* normecarree(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    const Text a = argumentOf(t, argumentsOf(e), d, false, o);
    emit(t, o, Text(d) + " = " + a + ".x*" + a + ".x + " + a + ".y*" + a + ".y + " + a + ".z*" + a + ".z ");
    return d;
}

const char* inv(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    char* temp = newTemp(t, "");
    const Text a = plainArgument(t, argumentsOf(e), temp, o);
    emit(t, o, Text(d) + " = 1.0f / length(" + a + ".xyz)");
    return poolText(d);
}

} // namespace stmt
