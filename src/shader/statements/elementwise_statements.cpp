// Elementwise function statements: one-argument functions applied per component, `tangent`, `reflect`,
// `mod` and the loop counter `iter`.

#include "shader/statements/statement_support.h"

#include "shader/statements/operands.h"
#include "shader/text/text_routines.h"

#include <cstdio>
#include <cstring>

namespace stmt {

// Picks the temporary by the number of letters in the destination's swizzle: "r0.xy" has two, so
// the temporary gets ".xy". No swizzle and four letters both give a whole register. More than four
// letters give nullptr, which singleArgument answers by taking a whole temporary.
char* destinationWidthTemp(ShaderTranslator& translator, const char* dest) {
    static constexpr const char* SUFFIXES[] = {"", ".x", ".xy", ".xyz", ""};
    const int32_t letters = hasSwizzle(dest) ? swizzleLetters(dest) : 0;
    return letters <= 4 ? newTemp(translator, SUFFIXES[letters]) : nullptr;
}

// Gives the text the caller can place inside a function call. Any lines needed to compute a
// compound argument go to `out` first, so they stand before the line the caller then writes.
Text singleArgument(ShaderTranslator& translator, const char* expression, const char* dest, LineList& out) {
    char* temp = destinationWidthTemp(translator, dest);
    const Text argument = argumentsOf(expression);
    Text a;
    // A simple operand is used where it stands and costs no line; only an expression is computed
    // into the temporary.
    if (shtIsSimpleOperand(argument.c_str()))
        a = shtOperandText(translator, argument.c_str());
    else
        a = translateInto(translator, argument, temp != nullptr ? temp : newTemp(translator, ""), out);
    // An argument wider than its destination, such as three components for a one-component target,
    // sets the modifiers error. The text is still returned and the caller still writes its line.
    if (shtOperandComponentCount(translator, dest) < shtOperandComponentCount(translator, a.c_str()))
        translator.errorFlags[errorModifiers] = 1;
    return a;
}

Text writtenDestination(ShaderTranslator& translator, const char* dest, const Text& argument) {
    char* w = shtPoolString();
    shtFormatWithSwizzle(translator, w, SHT_POOL_SLOT_SIZE, dest, argument.c_str());
    return w;
}

// On false the syntax error is already set and `a` and `b` are left empty, so a caller has only to
// return an empty text, for which emitMove writes nothing.
bool translatePair(ShaderTranslator& translator, const char* expression, const char* dest, LineList& out, Text& a,
                   Text& b) {
    Text first, second;
    if (!cutAtComma(argumentsOf(expression), first, second)) {
        translator.errorFlags[errorSyntax] = 1;
        return false;
    }
    if (shtIsSimpleOperand(first.c_str())) {
        b = argumentOf(translator, second, dest, true, out);
        a = shtOperandText(translator, first.c_str());
    } else {
        a = argumentOf(translator, first, dest, true, out);
        b = argumentOf(translator, second, dest, true, out);
    }
    return true;
}

namespace {

// The returned text is the destination as it was written, possibly with a swizzle added. When it
// equals the destination the statement asked for, emitMove has nothing left to do.
const char* applyFunction(ShaderTranslator& t, const char* e, char* d, LineList& o, const char* function) {
    const Text a = singleArgument(t, e, d, o);
    const Text w = writtenDestination(t, d, a);
    emit(t, o, w + " = " + function + "( " + a + " )");
    return poolText(w);
}

} // namespace

// The wrappers from here to sqrtOf differ only in the HLSL intrinsic they name; argument handling,
// width check and destination are those of applyFunction.
const char* log2Of(ShaderTranslator& t, const char* e, char* d, LineList& o) { return applyFunction(t, e, d, o, "log2"); }
const char* logOf(ShaderTranslator& t, const char* e, char* d, LineList& o) { return applyFunction(t, e, d, o, "log"); }
const char* exp2Of(ShaderTranslator& t, const char* e, char* d, LineList& o) { return applyFunction(t, e, d, o, "exp2"); }
const char* expOf(ShaderTranslator& t, const char* e, char* d, LineList& o) { return applyFunction(t, e, d, o, "exp"); }
const char* absOf(ShaderTranslator& t, const char* e, char* d, LineList& o) { return applyFunction(t, e, d, o, "abs"); }
const char* floorOf(ShaderTranslator& t, const char* e, char* d, LineList& o) { return applyFunction(t, e, d, o, "floor"); }
const char* truncOf(ShaderTranslator& t, const char* e, char* d, LineList& o) { return applyFunction(t, e, d, o, "trunc"); }
const char* roundOf(ShaderTranslator& t, const char* e, char* d, LineList& o) { return applyFunction(t, e, d, o, "round"); }
const char* degreesOf(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    return applyFunction(t, e, d, o, "degrees");
}
const char* radiansOf(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    return applyFunction(t, e, d, o, "radians");
}
// Uses the HLSL intrinsic and writes straight into the destination, unlike rsqOf, which spells out
// the division and leaves the move to the caller.
const char* rsqrtOf(ShaderTranslator& t, const char* e, char* d, LineList& o) { return applyFunction(t, e, d, o, "rsqrt"); }
const char* sqrtOf(ShaderTranslator& t, const char* e, char* d, LineList& o) { return applyFunction(t, e, d, o, "sqrt"); }

// The value goes into a temporary of its own, not into the destination.
const char* rsqOf(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    const Text a = singleArgument(t, e, d, o);
    const Text wr = writtenDestination(t, newTemp(t, ""), a);
    emit(t, o, wr + " = 1.0f / sqrt( " + a + " )");
    return poolText(wr);
}

// A triangle wave of period 2: rises from 0 to 1 over [0, 1], falls back over [1, 2].
const char* mirror(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    // For 1.5 the first line gives frac(0.75) * 2 = 1.5 and the second 1 - |1.5 - 1| = 0.5. For
    // -0.5, frac(-0.25) is 0.75, which gives 1.5 and again 0.5, so negative input mirrors too.
    const Text a = singleArgument(t, e, d, o);
    const Text w = writtenDestination(t, d, a);
    static constexpr const char* ONES[] = {"1.0f", "float2(1.0f,1.0f)", "float3(1.0f,1.0f,1.0f)",
                                           "float4(1.0f,1.0f,1.0f,1.0f)"};
    const int32_t count = shtOperandComponentCount(t, a.c_str());
    // The ones match the argument's width: three components take index 2, the float3. A count
    // outside 2 to 4 falls back to the scalar.
    const Text u = count >= 2 && count <= 4 ? ONES[count - 1] : ONES[0];
    emit(t, o, w + " = frac( " + a + " * 0.5f ) * 2.0f");
    // Reads what the line before wrote, so the two must stay in this order. The argument is not
    // read again here, so it may be the destination itself.
    emit(t, o, w + " = " + u + " - abs( " + w + " - " + u + " )");
    return poolText(w);
}

const char* reflect(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    Text a, b;
    if (!translatePair(t, e, d, o, a, b))
        return poolText("");
    // In HLSL the first argument is the incident vector and the second the normal, which is
    // expected to have unit length. Returning `d` itself tells emitMove that the value is already
    // in place.
    emit(t, o, Text(d) + " = reflect( " + a + " , " + b + " )");
    return d;
}

// HLSL's fmod keeps the sign of the dividend.
const char* mod(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    Text a, b;
    if (!translatePair(t, e, d, o, a, b))
        return poolText("");
    // For example, fmod(-5.5, 3) is -2.5, not 0.5.
    emit(t, o, Text(d) + " = fmod( " + a + " , " + b + " )");
    return d;
}

// A vector perpendicular to B: the longer of two cross products, w = 0.
const char* tangent(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    Text a, b;
    if (!translatePair(t, e, d, o, a, b))
        return poolText("");
    const Text r = newTemp(t, ""), D = d;
    emit(t, o, D + ".xyz = cross( -" + a + ".xyz, " + b + ".xyz )");
    // Covers the case where A and B are parallel and the first product vanishes. With both
    // (0,1,0), this one is cross((0,0,1), (0,1,0)) = (-1,0,0), which is longer and replaces the
    // zero vector.
    emit(t, o, r + ".xyz = cross( float3(0.0f," + a + ".z," + a + ".y), " + b + ".xyz )");
    emit(t, o, "if ( length(" + D + ".xyz) < length(" + r + ".xyz) ) " + D + ".xyz=" + r + ".xyz");
    emit(t, o, D + ".w = 0.0f");
    return d;
}

// The counter of the loop at depth n: a0, b1, c2, d3. A depth past the fourth names no counter.
const char* iter(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    int32_t n = 0;
    // Text that does not start with a number, or a negative depth, yields a null pointer, while a
    // depth above 3 goes through failSyntax.
    if (std::sscanf(argumentsOf(e).c_str(), "%d", &n) != 1 || n < 0)
        return nullptr;
    if (n > 3)
        return failSyntax(t);
    // The counter is a scalar, so a whole destination receives it in .x only. When "r0.x" then
    // reaches emitMove for the destination "r0", the move "r0 = r0.x" spreads it over all
    // components.
    const Text w = std::strchr(d, '.') == nullptr ? Text(d) + ".x" : Text(d);
    // Builds the same name emitRep declares: depth 1 gives "b1", written as "(float) b1". A change
    // to the naming has to be made in both places.
    emit(t, o, w + " = (float) " + "abcd"[n] + std::to_string(n));
    return poolText(w);
}

} // namespace stmt
