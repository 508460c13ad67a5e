// Local frame, reflection and displacement statements: a vector expressed in a tangent frame built from
// a normal, a reflected direction, and parallax offsets from a height in an alpha channel.

#include "shader/statements/call_statements.h"

namespace stmt {

// D = (A.t, A.b, A.N, 0) with t the longer of (N.z, 0, -N.x) and (N.y, -N.x, 0), normalised, and
// b = N x t.
const char* relativeToNormal(ShaderTranslator& translator, const char* expression, char* dest, LineList& out) {
    Text a[2];
    if (!plainArguments(translator, expression, 2, a))
        return failParameters(translator);
    const Text& v = a[0];
    const Text& n = a[1];
    const Text q1 = newTemp(translator, "");
    const Text q2 = newTemp(translator, "");
    const Text d = dest;
    emit(translator, out, q2 + ".xyz = float3( " + n + ".z, 0.0f, -" + n + ".x)");
    emit(translator, out, q1 + ".xyz = float3( " + n + ".y, -" + n + ".x, 0.0f)");
    emit(translator, out, "if ( length(" + q2 + ".xyz) < length(" + q1 + ".xyz) ) " + q2 + ".xyz=" + q1 + ".xyz");
    emit(translator, out, q2 + ".w = 0.0f");
    emit(translator, out, q2 + " = normalize( " + q2 + " )");
    emit(translator, out, d + ".x = dot(" + v + "," + q2 + ")");
    emit(translator, out, q1 + ".xyz = cross( " + n + ".xyz , " + q2 + ".xyz )");
    emit(translator, out, q1 + ".w = 0.0f");
    emit(translator, out, d + ".y = dot(" + v + "," + q1 + ")");
    emit(translator, out, d + ".z = dot(" + v + "," + n + ")");
    emit(translator, out, d + ".w = 0.0f");
    return dest;
}

// D = normalize(2 C - normalize(B - A)).
const char* normalReflection(ShaderTranslator& translator, const char* expression, char* dest, LineList& out) {
    Text a[3];
    if (!plainArguments(translator, expression, 3, a))
        return failParameters(translator);
    const Text d = dest;
    emit(translator, out, d + " = normalize( " + a[1] + " - " + a[0] + " )");
    emit(translator, out, d + " = normalize( 2.0f * " + a[2] + " - " + d + " )");
    return dest;
}

// The direction from E to P in the frame of N with an unnormalised tangent: (-N.z, 0, N.x), or
// (N.y, -N.x, 0) within 0.025 of the y axis.
const char* eyePositionRelative(ShaderTranslator& translator, const char* expression, char* dest, LineList& out) {
    Text a[3];
    if (!plainArguments(translator, expression, 3, a))
        return failParameters(translator);
    const Text& p = a[0];
    const Text& e = a[1];
    const Text& n = a[2];
    const Text q1 = newTemp(translator, "");
    const Text q2 = newTemp(translator, "");
    const Text q3 = newTemp(translator, "");
    const Text d = dest;
    emit(translator, out, q1 + " = float4(-" + n + ".z,0.0f," + n + ".x,0.0f)");
    emit(translator, out, q2 + " = float4(" + n + ".y,-" + n + ".x,0.0f,0.0f)");
    emit(translator, out, q3 + ".xy = float2(-" + n + ".y," + n + ".y)");
    emit(translator, out, "if ( " + q3 + ".x < 0.0f ) " + q3 + ".x = " + q3 + ".y");
    emit(translator, out, q3 + ".x = 1.0f - " + q3 + ".x");
    emit(translator, out, "if ( " + q3 + ".x < 0.025f ) " + q1 + " = " + q2);
    emit(translator, out, q2 + ".xyz = cross( " + n + ".xyz , " + q1 + ".xyz )");
    emit(translator, out, q3 + " = normalize( " + p + " - " + e + " )");
    emit(translator, out, d + ".z = dot(" + q3 + ".xyz , " + n + ".xyz)");
    emit(translator, out, d + ".x = dot(" + q3 + ".xyz , " + q1 + ".xyz)");
    emit(translator, out, d + ".y = dot(" + q3 + ".xyz , " + q2 + ".xyz)");
    emit(translator, out, d + ".w = 0.0f");
    return dest;
}

namespace {

// The offset scale 0.08 (H.a - 0.5) into Q.a; Q is taken after the arguments.
bool displacement(ShaderTranslator& translator, const char* expression, LineList& out, Text& q, Text& v) {
    Text a[2];
    if (!plainArguments(translator, expression, 2, a))
        return false;
    q = newTemp(translator, "");
    v = a[1];
    emit(translator, out, q + ".a = 0.08f * (" + a[0] + ".a - 0.5f)");
    return true;
}

} // namespace

const char* displacementOffset(ShaderTranslator& translator, const char* expression, char* dest, LineList& out) {
    Text q, v;
    if (!displacement(translator, expression, out, q, v))
        return failParameters(translator);
    emit(translator, out, Text(dest) + ".xy = " + q + ".aa * " + v + ".xy");
    return dest;
}

const char* addDisplacementOffset(ShaderTranslator& translator, const char* expression, char* dest, LineList& out) {
    Text q, v;
    if (!displacement(translator, expression, out, q, v))
        return failParameters(translator);
    emit(translator, out, Text(dest) + ".x += " + q + ".a * " + v + ".x");
    emit(translator, out, Text(dest) + ".y -= " + q + ".a * " + v + ".y");
    return dest;
}

} // namespace stmt
