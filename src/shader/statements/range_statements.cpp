// Range, comparison and plane statements: clamps, maxima, minima, powers, the greater-or-equal test and
// plane constants and distances.

#include "shader/statements/statement_support.h"

#include "shader/statements/operands.h"
#include "shader/text/text_routines.h"

namespace stmt {
namespace {

Text writtenOfTwo(ShaderTranslator& translator, const char* dest, const Text& a, const Text& b) {
    char* w = shtPoolString();
    shtFormatWithSwizzleOfTwo(translator, w, SHT_POOL_SLOT_SIZE, dest, a.c_str(), b.c_str());
    return w;
}

const char* twoOperandFunction(ShaderTranslator& t, const char* e, char* d, LineList& o, const char* function) {
    Text a, b;
    if (!translatePair(t, e, d, o, a, b))
        return poolText("");
    const Text w = writtenOfTwo(t, d, a, b);
    emit(t, o, w + " = " + function + "( " + a + " , " + b + " )");
    return poolText(w);
}

// equation and plane: plain temporaries; the value goes to D when both arguments are simple, otherwise
// to the first complex argument's temporary.
const char* planeProduct(ShaderTranslator& t, const char* e, char* d, LineList& o, const char* sign, bool plane) {
    Text arguments[2];
    if (!cutArguments(t, e, 2, arguments))
        return poolText("");
    Text texts[2], place;
    for (int32_t i = 0; i < 2; ++i) {
        texts[i] = argumentOf(t, arguments[i], d, false, o);
        if (place.empty() && !shtIsSimpleOperand(arguments[i].c_str()))
            place = texts[i];
    }
    if (place.empty())
        place = d;
    if (plane)
        newTemp(t, ""); // the point with w = 1 of the assembler forms
    emit(t, o, place + " = " + sign + "dot( " + texts[0] + " , " + texts[1] + " )");
    return poolText(place);
}

Text baseOf(const Text& operand) {
    const int32_t dot = shtOperandIndexOf(operand.c_str(), '.');
    return dot < 0 ? operand : operand.substr(0, size_t(dot));
}

} // namespace

const char* clampOf(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    Text a[3];
    if (!translateArguments(t, e, d, 3, true, o, a))
        return poolText("");
    const Text w = writtenDestination(t, d, a[0]);
    emit(t, o, w + " = clamp( " + a[0] + " , " + a[1] + " , " + a[2] + " )");
    return poolText(w);
}

// Keeps the destination itself inside 0.0001..0.9999, whatever the argument.
const char* borderize(ShaderTranslator& t, const char*, char* d, LineList& o) {
    emit(t, o, Text(d) + " = clamp( " + d + " , 0.0001f, 0.9999f )");
    return d;
}

const char* saturateOf(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    const Text a = argumentOf(t, argumentsOf(e), d, true, o);
    const Text w = writtenDestination(t, d, a);
    emit(t, o, w + " = saturate( " + a + " )");
    return poolText(w);
}

const char* maxOf(ShaderTranslator& t, const char* e, char* d, LineList& o) { return twoOperandFunction(t, e, d, o, "max"); }
const char* minOf(ShaderTranslator& t, const char* e, char* d, LineList& o) { return twoOperandFunction(t, e, d, o, "min"); }

// A swizzled base raised to a number goes component by component: each destination letter takes the
// power of the source letter in the same position. Otherwise the power of the absolute value.
const char* powOf(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    Text a, b;
    if (!translatePair(t, e, d, o, a, b))
        return poolText("");
    const int32_t lengthA = shtExplicitSwizzleLength(t, a.c_str());
    const int32_t lengthB = shtExplicitSwizzleLength(t, b.c_str());
    if (lengthA > 4 || lengthB > 4)
        t.errorFlags[errorModifiers] = 1;
    if (lengthA >= 2 && shtIsNumericLiteral(b.c_str())) {
        const Text swizzleA = swizzleText(a.c_str()).substr(1);
        const Text baseD = baseOf(d), baseA = baseOf(a);
        Text swizzleD = hasSwizzle(d) ? swizzleText(d).substr(1) : swizzleA;
        if (swizzleD.size() != swizzleA.size()) {
            t.errorFlags[errorModifiers] = 1;
            return d;
        }
        for (size_t i = 0; i < swizzleA.size(); ++i)
            emit(t, o, baseD + "." + swizzleD[i] + " = pow( " + baseA + "." + swizzleA[i] + " , " + b + " )");
        return d;
    }
    const Text w = writtenOfTwo(t, d, a, b);
    emit(t, o, w + " = pow( abs(" + a + ") , " + b + " )");
    return poolText(w);
}

const char* greaterOrEqual(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    Text a, b;
    if (!comparisonOperands(t, e, d, o, a, b))
        return failSyntax(t);
    emit(t, o, Text(d) + " = ( " + a + " >= " + b + " ) ? 1.0f : 0.0f");
    return d;
}

const char* equation(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    return planeProduct(t, e, d, o, "-", false);
}
const char* plane(ShaderTranslator& t, const char* e, char* d, LineList& o) { return planeProduct(t, e, d, o, "", true); }

} // namespace stmt
