// Interpolation statements (two positions or normals blended, optionally through a matrix) and the
// impostor statements that read an impostor's centre and radius from the texture coordinate inputs.

#include "shader/statements/call_statements.h"

#include "shader/statements/operands.h"

namespace stmt {
namespace {

// The arguments a[0..count) and the one temporary T.
struct Interpolation {
    // Five slots match the largest count requested, by weighted; blended fills three or four and
    // leaves the rest empty. A larger count would write past the array.
    Text a[5];
    Text t;
};

bool interpolationStatementsPrepare(ShaderTranslator& translator, const char* expression, int32_t count, Interpolation& s) {
    return plainArguments(translator, expression, count, s.a, &s.t);
}

// T.xyz = A0.xyz * A2.xyz + A1.xyz * A3.xyz, T.w = w, D = T x A4.
const char* weighted(ShaderTranslator& translator, const char* expression, char* dest, LineList& out,
                     const char* w, const char* separator) {
    Interpolation s;
    if (!interpolationStatementsPrepare(translator, expression, 5, s))
        return failParameters(translator);
    const Text& t = s.t;
    // The products are summed without dividing by the weights: 2 and 6 weighted 0.25 and 0.75 give
    // 0.5 + 4.5 = 5, while weights that do not add up to 1 scale the result.
    emit(translator, out, t + ".xyz = " + s.a[0] + ".xyz * " + s.a[2] + ".xyz");
    emit(translator, out, t + ".xyz = " + s.a[1] + ".xyz * " + s.a[3] + ".xyz + " + t + ".xyz");
    // In mul(vector, matrix) w multiplies the matrix's fourth row, so 1 applies a translation held
    // there to a position and 0 keeps it away from a normal.
    emit(translator, out, t + ".w = " + w);
    emit(translator, out, Text(dest) + " = mul( " + t + separator + s.a[4] + " )");
    return dest;
}

// The blend A0 + (A1 - A0) * A2 with w, into D directly or through the matrix A3.
const char* blended(ShaderTranslator& translator, const char* expression, char* dest, LineList& out,
                    const char* w, bool normal, bool matrix) {
    Interpolation s;
    // The matrix is the fourth argument, so the count depends on the form and s.a[3] is filled
    // only when matrix is true.
    if (!interpolationStatementsPrepare(translator, expression, matrix ? 4 : 3, s))
        return failParameters(translator);
    const Text& t = s.t;
    const Text d = dest;
    // The difference goes to T, not D, so that D may also be one of the arguments: A0 is still
    // needed by the next line. With A0 = 2, A1 = 6 and A2 = 0.25 the blend is 4 * 0.25 + 2 = 3; a
    // factor of 0 gives A0 and 1 gives A1.
    emit(translator, out, t + ".xyz = " + s.a[1] + ".xyz - " + s.a[0] + ".xyz");
    if (!matrix) {
        // The product is left without a swizzle on its last operand, because the line that uses it
        // appends ".xyz". The two forms differ only in operand order.
        const Text product = normal ? t + ".xyz * " + s.a[2] : s.a[2] + ".xyz * " + t;
        emit(translator, out, d + ".xyz = " + product + ".xyz + " + s.a[0] + ".xyz");
        emit(translator, out, d + ".w = " + w);
        return dest;
    }
    const Text product = normal ? t + ".xyz * " + s.a[2] : s.a[2] + ".xyz * " + t;
    emit(translator, out, t + ".xyz = " + product + ".xyz + " + s.a[0] + ".xyz");
    emit(translator, out, t + ".w = " + w);
    emit(translator, out, d + " = mul( " + t + " , " + s.a[3] + (normal ? ")" : " )"));
    return dest;
}

} // namespace

const char* normalInterpolation(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    return weighted(t, e, d, o, "0.0f", " , ");
}
const char* interpolation(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    return weighted(t, e, d, o, "1.0f", " ,  ");
}
const char* normalInterpolateBase(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    return blended(t, e, d, o, "0.0f", true, false);
}
const char* normalInterpolate(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    return blended(t, e, d, o, "0.0f", true, true);
}
const char* interpolateBase(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    return blended(t, e, d, o, "1.0f", false, false);
}
const char* interpolate(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    return blended(t, e, d, o, "1.0f", false, true);
}

// The statement's arguments are ignored. The centre is split over two inputs, with z in
// iTexture2.x beside the radius in iTexture2.y.
const char* impostorPosition(ShaderTranslator& translator, const char*, char* dest, LineList& out) {
    const Text d = dest;
    emit(translator, out, d + ".xy = " + shtOperandText(translator, "iTexture1.xy"));
    emit(translator, out, d + ".z = " + shtOperandText(translator, "iTexture2.x"));
    emit(translator, out, d + ".w = 1.0f");
    return dest;
}

const char* impostorRadius(ShaderTranslator& translator, const char*, char* dest, LineList& out) {
    // A whole float4 is assigned below, so a destination with a swizzle is refused before any line
    // is emitted.
    if (hasSwizzle(dest))
        return failSyntax(translator);
    emit(translator, out, Text(dest) + " = float4(" + shtOperandText(translator, "iTexture2.y") + ",0.0f,0.0f,0.0f)");
    return dest;
}

} // namespace stmt
