// Value packing statements: a value in 0..1 over four 8-bit channels in base 256, 16-bit values over
// two channels in base 255, signed values stored as 0.5 + 0.5 s, and two small colour conversions.

#include "shader/statements/call_statements.h"

#include "shader/statements/operands.h"

#include <cstring>

namespace stmt {
namespace {

// Turns each packing call of the effect language into shader lines appended to out that leave the
// result in dest. A public function first reduces its argument to a simple operand, which may emit
// lines of its own, then chains small emitters for splitting, joining, signing and replicating.
// The emitters build on values left in dest by earlier lines, so their call order is part of the
// arithmetic. Success returns dest, and a two-value call that cannot be cut at a comma returns
// failSyntax.
constexpr const char* BASE256 = "float4(256.0f*256.0f*256.0f, 256.0f*256.0f, 256.0f, 1.0f)";
// Component by component the reciprocals of BASE256. Both must keep the same order, x finest and w
// coarsest, or unpacking no longer undoes packing.
constexpr const char* PACKING_STATEMENTS_INVERSE256 =
    "float4(1.0f/(256.0f*256.0f*256.0f), 1.0f/(256.0f*256.0f), 1.0f/256.0f, 1.0f)";

// A simple argument as its text; any other into its own temporary, of D's width unless plain.
Text argument(ShaderTranslator& translator, const Text& text, const char* dest, bool plain, LineList& out) {
    if (shtIsSimpleOperand(text.c_str()))
        return shtOperandText(translator, text.c_str());
    char* temp = plain ? newTemp(translator, "") : newTempOfWidth(translator, dest);
    return translateInto(translator, text, temp, out);
}

// Takes everything argumentsOf returns as one argument, with no cut at commas.
Text single(ShaderTranslator& translator, const char* expression, const char* dest, LineList& out,
            bool plain = false) {
    return argument(translator, argumentsOf(expression), dest, plain, out);
}

// A scalar input: the operand with its component, ".x" when it has none.
Text scalar(const Text& operand) { return hasSwizzle(operand.c_str()) ? operand : operand + ".x"; }

// The signed value moved into 0..1, in its own temporary H.
Text unsignedOf(ShaderTranslator& translator, const Text& v, LineList& out) {
    // H is separate from the destination because split16 writes one channel before it reads the
    // value a second time. A v of -1 gives 0, 0 gives 0.5 and 1 gives 1.
    const Text h = newTemp(translator, ".x");
    emit(translator, out, h + " =  0.5f * (1.0f + " + v + ")");
    return h;
}

// The high channel holds whole 255ths and the low channel the remaining fraction. For v = 0.5, 255
// * v is 127.5, so low is 0.5 and high is 127/255.
void split16(ShaderTranslator& translator, LineList& out, const Text& d, char low, char high, const Text& v) {
    emit(translator, out, d + "." + low + " = frac( 255.0f * " + v + " )");
    emit(translator, out, d + "." + high + " = floor( 255.0f * " + v + ") / 255.0f");
}

void clearZw(ShaderTranslator& translator, LineList& out, const Text& d) {
    emit(translator, out, d + ".zw = float2(0.0f,0.0f)");
}

// Inverse of split16, but the letters come high first here and low first there. With high =
// 127/255 and low = 0.5 it gives 127.5/255 = 0.5.
void join16(ShaderTranslator& translator, LineList& out, const Text& d, char component, const Text& c, char high,
            char low) {
    emit(translator, out,
         d + "." + component + " = (255.0f * " + c + "." + high + " + " + c + "." + low + ")/255.0f");
}

// Works in place, so the component must already hold the joined 0..1 value: 0.5 becomes 0.
void toSigned(ShaderTranslator& translator, LineList& out, const Text& d, char component) {
    const Text x = d + "." + component;
    emit(translator, out, x + " = 2.0f * " + x + " - 1.0f");
}

void replicate(ShaderTranslator& translator, LineList& out, const Text& d) {
    emit(translator, out, d + " = " + d + ".xxxx");
}

// frac keeps the part below 1 at each scale, so the range is 0 up to but not including 1; exactly
// 1 gives four zeros.
void pack256(ShaderTranslator& translator, LineList& out, const Text& d, const Text& v) {
    emit(translator, out, d + " = frac(" + v + " * " + BASE256 + ")");
    // Takes out of each coarser channel what the next finer one already holds. For v = 1/512, z is
    // 0.5 and w drops from 1/512 to 0; unpack256 then gives 0.5/256 = 1/512 again.
    emit(translator, out, d + ".yzw -= " + d + ".xyz * float3(1.0f/256.0f, 1.0f/256.0f, 1.0f/256.0f)");
}

// Fills x alone; callers apply the sign step, if there is one, and then replicate.
void unpack256(ShaderTranslator& translator, LineList& out, const Text& d, const Text& c) {
    emit(translator, out, d + ".x = dot(" + c + " , " + PACKING_STATEMENTS_INVERSE256 + ")");
}

// The channel letters of a prefix form: the two characters after the first '.' before the '('.
bool channels(const char* expression, char& low, char& high) {
    const char* dot = std::strchr(expression, '.');
    const char* paren = std::strchr(expression, '(');
    // Demands two characters between dot and parenthesis. A dot inside the arguments comes after
    // the parenthesis and fails too, so an argument's swizzle is not taken for channel letters. On
    // failure low and high keep the caller's defaults.
    if (dot == nullptr || paren == nullptr || paren < dot + 3)
        return false;
    low = dot[1];
    high = dot[2];
    return true;
}

// The first and second arguments of a two-value statement, each into its own temporary when complex.
bool pair(ShaderTranslator& translator, const char* expression, const char* dest, LineList& out, Text& a, Text& b) {
    Text first, second;
    // The cut comes before either argument is translated, so a failed cut adds no lines for them.
    if (!cutAtComma(argumentsOf(expression), first, second))
        return false;
    a = argument(translator, first, dest, false, out);
    b = argument(translator, second, dest, false, out);
    return true;
}

} // namespace

// The colour is requested plain because r, g and b are all read even when dest is narrower. The
// weights add up to 1, so white gives 1. A swizzle on dest is kept.
const char* rgbToIntensity(ShaderTranslator& translator, const char* expression, char* dest, LineList& out) {
    const Text c = single(translator, expression, dest, out, true);
    const Text target = hasSwizzle(dest) ? Text(dest) : Text(dest) + ".x";
    emit(translator, out, target + " = 0.3f * " + c + ".r + 0.6f * " + c + ".g + 0.1f * " + c + ".b");
    return dest;
}

const char* signedValue16ToRgb(ShaderTranslator& translator, const char* expression, char* dest, LineList& out) {
    const Text v = scalar(single(translator, expression, dest, out));
    const Text h = unsignedOf(translator, v, out);
    split16(translator, out, dest, 'x', 'y', h);
    clearZw(translator, out, dest);
    return dest;
}

const char* rgbToSignedValue16(ShaderTranslator& translator, const char* expression, char* dest, LineList& out) {
    const Text c = single(translator, expression, dest, out);
    join16(translator, out, dest, 'x', c, 'g', 'r');
    toSigned(translator, out, dest, 'x');
    replicate(translator, out, dest);
    return dest;
}

// The first value sits in r (low) and g (high), the second in b (low) and a (high), as
// twoValue16ToRgb lays them out.
const char* rgbToTwoValue16(ShaderTranslator& translator, const char* expression, char* dest, LineList& out) {
    const Text c = single(translator, expression, dest, out);
    join16(translator, out, dest, 'x', c, 'g', 'r');
    toSigned(translator, out, dest, 'x');
    join16(translator, out, dest, 'y', c, 'a', 'b');
    toSigned(translator, out, dest, 'y');
    // Must stay last: if the source is dest itself, clearing z and w earlier would wipe the b and
    // a that the second join reads.
    clearZw(translator, out, dest);
    return dest;
}

const char* twoValue16ToRgb(ShaderTranslator& translator, const char* expression, char* dest, LineList& out) {
    Text a, b;
    if (!pair(translator, expression, dest, out, a, b))
        return failSyntax(translator);
    const Text d = dest;
    emit(translator, out, d + ".x = 0.5f + 0.5f * (" + a + ")");
    emit(translator, out, d + ".w = 0.5f + 0.5f * (" + b + ")");
    // x and w hold the full values until their other halves are taken, so y is computed before x
    // is overwritten, and z before w. For a = 0, x starts at 0.5, y becomes 127/255 and x ends at
    // 0.5.
    emit(translator, out, d + ".y = floor( 255.0f * " + d + ".x ) / 255.0f");
    emit(translator, out, d + ".x = frac( 255.0f * " + d + ".x )");
    emit(translator, out, d + ".z = frac( 255.0f * " + d + ".w )");
    emit(translator, out, d + ".w = floor( 255.0f * " + d + ".w ) / 255.0f");
    return dest;
}

// The first value stays whole in x; only the second is split, low part in y and high part in z.
const char* halfValue16ToRgb(ShaderTranslator& translator, const char* expression, char* dest, LineList& out) {
    Text a, b;
    if (!pair(translator, expression, dest, out, a, b))
        return failSyntax(translator);
    const Text d = dest;
    emit(translator, out, d + ".x = 0.5f + 0.5f * (" + a + ")");
    emit(translator, out, d + ".w = 0.5f + 0.5f * (" + b + ")");
    emit(translator, out, d + ".y = frac( 255.0f * " + d + ".w )");
    emit(translator, out, d + ".z = floor( 255.0f * " + d + ".w ) / 255.0f");
    // w carried the second value for the two lines above, so it can be set to 1 only now.
    emit(translator, out, d + ".w = 1.0f");
    return dest;
}

// Without its two channel letters the prefix form is the plain one.
const char* value16ToRgbChannels(ShaderTranslator& translator, const char* expression, char* dest, LineList& out) {
    char low = 'x', high = 'y';
    if (!channels(expression, low, high))
        return value16ToRgb(translator, expression, dest, out);
    // Writes just the two named channels and leaves the others untouched, unlike the plain form,
    // which zeroes z and w.
    split16(translator, out, dest, low, high, scalar(single(translator, expression, dest, out)));
    return dest;
}

const char* value16ToRgb(ShaderTranslator& translator, const char* expression, char* dest, LineList& out) {
    split16(translator, out, dest, 'x', 'y', scalar(single(translator, expression, dest, out)));
    clearZw(translator, out, dest);
    return dest;
}

const char* rgbToValue16Channels(ShaderTranslator& translator, const char* expression, char* dest, LineList& out) {
    char low = 'r', high = 'g';
    // The result can be ignored: without channel letters r and g stay in force, which matches
    // rgbToValue16.
    channels(expression, low, high);
    const Text c = single(translator, expression, dest, out);
    join16(translator, out, dest, 'x', c, high, low);
    replicate(translator, out, dest);
    return dest;
}

const char* rgbToValue16(ShaderTranslator& translator, const char* expression, char* dest, LineList& out) {
    const Text c = single(translator, expression, dest, out);
    join16(translator, out, dest, 'x', c, 'g', 'r');
    replicate(translator, out, dest);
    return dest;
}

const char* signedValueToRgb(ShaderTranslator& translator, const char* expression, char* dest, LineList& out) {
    const Text v = scalar(single(translator, expression, dest, out));
    // unsignedOf emits its line while the arguments are evaluated, so H is set before the pack
    // lines use it.
    pack256(translator, out, dest, unsignedOf(translator, v, out));
    return dest;
}

const char* rgbToSignedValue(ShaderTranslator& translator, const char* expression, char* dest, LineList& out) {
    unpack256(translator, out, dest, single(translator, expression, dest, out));
    // The sign step changes x only, so it has to precede replicate, which copies x to all four
    // components.
    toSigned(translator, out, dest, 'x');
    replicate(translator, out, dest);
    return dest;
}

const char* valueToRgb(ShaderTranslator& translator, const char* expression, char* dest, LineList& out) {
    pack256(translator, out, dest, scalar(single(translator, expression, dest, out)));
    return dest;
}

const char* rgbToValue(ShaderTranslator& translator, const char* expression, char* dest, LineList& out) {
    unpack256(translator, out, dest, single(translator, expression, dest, out));
    replicate(translator, out, dest);
    return dest;
}

// No arithmetic is applied: the argument is copied to dest unchanged.
const char* convertClipZ(ShaderTranslator& translator, const char* expression, char* dest, LineList& out) {
    emit(translator, out, Text(dest) + " = " + single(translator, expression, dest, out));
    return dest;
}

} // namespace stmt
