// Arithmetic, comparison and blend statements: the pixel-assembler vocabulary of the effect language
// (`mul_x2`, `dot_sat`, `bx2`, `cmp`, ...) written as high-level sentences.

#include "shader/statements/statement_support.h"

#include "shader/statements/operands.h"
#include "shader/text/text_routines.h"

#include <cstring>

namespace stmt {

// Peels count - 1 arguments off the front and leaves whatever follows in the last slot, so a
// surplus comma is not an error here but stays inside the last text. A missing comma raises the
// syntax flag and gives false, with the slots before it already filled.
bool cutArguments(ShaderTranslator& translator, const char* expression, int32_t count, Text* arguments) {
    Text rest = argumentsOf(expression);
    for (int32_t i = 0; i < count - 1; ++i) {
        Text first;
        // rest is both the source and the receiver, so each round starts behind the argument just
        // removed.
        if (!cutAtComma(rest, first, rest)) {
            translator.errorFlags[errorSyntax] = 1;
            return false;
        }
        arguments[i] = first;
    }
    // With count 1 the loop does not run: the whole argument text lands here and the cut cannot
    // fail.
    arguments[count - 1] = rest;
    return true;
}

// A simple operand costs no line and no register. Anything else is translated into a temporary,
// and its lines enter out before the line the caller then builds from the returned text.
Text argumentOf(ShaderTranslator& translator, const Text& argument, const char* dest, bool widened, LineList& out) {
    if (shtIsSimpleOperand(argument.c_str()))
        return shtOperandText(translator, argument.c_str());
    char* temp = widened ? newTempOfWidth(translator, dest) : newTemp(translator, "");
    return translateInto(translator, argument, temp, out);
}

// All arguments are cut before the first is translated, so a missing comma leaves out untouched
// and no temporary taken. After that they are translated left to right, which fixes the order of
// their lines and registers.
bool translateArguments(ShaderTranslator& translator, const char* expression, const char* dest, int32_t count,
                        bool widened, LineList& out, Text* texts) {
    // Three slots, so count must lie between 1 and 3; texts needs room for count entries.
    Text arguments[3];
    if (!cutArguments(translator, expression, count, arguments))
        return false;
    for (int32_t i = 0; i < count; ++i)
        texts[i] = argumentOf(translator, arguments[i], dest, widened, out);
    return true;
}

namespace {

bool hasDot(const Text& text) { return text.find('.') != Text::npos; }

// Two widened arguments into one line built by form.
template <typename Form>
const char* twoArguments(ShaderTranslator& translator, const char* expression, char* dest, LineList& out, Form form) {
    Text a[2];
    // cutArguments has already raised the syntax flag when this fails, so only the empty result is
    // left to give.
    if (!translateArguments(translator, expression, dest, 2, true, out, a))
        return poolText("");
    // form emits its own lines, because dotSat needs two of them; in threeArguments form only
    // returns the text of a single line.
    form(Text(dest), a[0], a[1]);
    return dest;
}

template <typename Form>
const char* threeArguments(ShaderTranslator& translator, const char* expression, char* dest, LineList& out,
                           Form form) {
    Text a[3];
    if (!translateArguments(translator, expression, dest, 3, true, out, a))
        return poolText("");
    emit(translator, out, form(Text(dest), a[0], a[1], a[2]));
    return dest;
}

// The arguments are not widened: a complex one goes into a plain temporary, whatever the width of
// the destination.
const char* dotProduct(ShaderTranslator& translator, const char* expression, char* dest, LineList& out,
                       bool threeComponents) {
    Text a[2];
    if (!translateArguments(translator, expression, dest, 2, false, out, a))
        return poolText("");
    // Only operands without a dot are narrowed: r1 becomes r1.xyz, while r1.xyw keeps the
    // components the script chose.
    if (threeComponents)
        for (Text& text : a)
            if (!hasDot(text))
                text += ".xyz";
    const Text d = dest;
    // The dot product is one number. A destination with a swizzle takes it directly; a bare r0
    // gets it in r0.x and then spreads it with r0 = r0.xxxx, so that all four components hold it.
    if (hasDot(d)) {
        emit(translator, out, d + " = dot( " + a[0] + " , " + a[1] + " )");
    } else {
        emit(translator, out, d + ".x = dot( " + a[0] + " , " + a[1] + " )");
        emit(translator, out, d + " = " + d + ".xxxx");
    }
    return dest;
}

// `frc` and `frac`: a plain temporary taken before the argument is looked at.
Text fractionArgument(ShaderTranslator& translator, const char* expression, LineList& out) {
    char* temp = newTemp(translator, "");
    const Text argument = argumentsOf(expression);
    if (shtIsSimpleOperand(argument.c_str()))
        return shtOperandText(translator, argument.c_str());
    return translateInto(translator, argument, temp, out);
}

} // namespace

// With r0 as D and r1, r2 as operands the line reads r0 = 2.0 * r1 * r2; the result is not
// clamped.
const char* mulX2(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    return twoArguments(t, e, d, o, [&](const Text& D, const Text& A, const Text& B) {
        emit(t, o, D + " = 2.0 * " + A + " * " + B);
    });
}
const char* mulX4(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    return twoArguments(t, e, d, o, [&](const Text& D, const Text& A, const Text& B) {
        emit(t, o, D + " = 4.0 * " + A + " * " + B);
    });
}
// Clamps the product, not the factors: 0.5 * 3 gives 1, and a negative product gives 0.
const char* mulSat(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    return twoArguments(t, e, d, o, [&](const Text& D, const Text& A, const Text& B) {
        emit(t, o, D + " = clamp( " + A + " * " + B + " , 0.0f, 1.0f)");
    });
}
const char* mulPlain(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    return twoArguments(t, e, d, o, [&](const Text& D, const Text& A, const Text& B) {
        emit(t, o, D + " = " + A + " * " + B);
    });
}
// Uses three components whatever the operands hold in w. The saturated number is written to x
// first because the second line reads it from there.
const char* dotSat(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    return twoArguments(t, e, d, o, [&](const Text& D, const Text& A, const Text& B) {
        emit(t, o, D + ".x = saturate( dot( " + A + ".xyz , " + B + ".xyz ) )");
        emit(t, o, D + " = " + D + ".xxxx");
    });
}

// Divides by the argument's w, so a w of 4 gives 0.25. The result of translateArguments is not
// looked at because a single argument needs no comma and cannot fail to be cut.
const char* reciprocal(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    Text a[1];
    translateArguments(t, e, d, 1, true, o, a);
    emit(t, o, Text(d) + " = 1.0f / " + a[0] + ".w");
    return d;
}

// Each operand stands for 2 * (v - 0.5), and the two factors of 2 are taken out of the dot product
// as the 4.0f of the last line. With both operands (1, 0.5, 0.5) the temporaries hold (0.5, 0, 0),
// the dot product is 0.25 and the result 1.
const char* dotBx2(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    Text a[2];
    if (!translateArguments(t, e, d, 2, true, o, a))
        return poolText("");
    // The halves are subtracted in temporaries, so the operands' own registers keep their values
    // for later statements.
    const Text p = newTemp(t, ""), q = newTemp(t, ""), D = d;
    emit(t, o, p + ".xyz = " + a[0] + ".xyz - float3( 0.5f, 0.5f, 0.5f)");
    emit(t, o, q + ".xyz = " + a[1] + ".xyz - float3( 0.5f, 0.5f, 0.5f)");
    emit(t, o, D + ".x = dot( " + p + ".xyz , " + q + ".xyz )");
    emit(t, o, D + " = 4.0f * " + D + ".xxxx");
    return d;
}

// dot4 passes its operands on unchanged, so their own widths decide how many components take part.
const char* dot4(ShaderTranslator& t, const char* e, char* d, LineList& o) { return dotProduct(t, e, d, o, false); }
const char* dot3(ShaderTranslator& t, const char* e, char* d, LineList& o) { return dotProduct(t, e, d, o, true); }

// `scale` and `load` write x, y and z of a whole register and set w. A complex first argument goes into
// a temporary of its own; a destination with a swizzle is written from a temporary that holds the whole
// value, read through the destination's letters (the frame moves it).
namespace {

// Returning d itself is the sign that no temporary was needed; readThroughDestination compares the
// pointers, so callers must hand the result on as it is.
char* wholeTarget(ShaderTranslator& t, char* d) { return std::strchr(d, '.') != nullptr ? newTemp(t, "") : d; }

// For a destination r0.xy and a temporary r5 the result is r5.xy.
const char* readThroughDestination(char* target, const char* d) {
    return target == d ? d : poolText(Text(target) + swizzleText(d));
}

} // namespace

// The first argument is read through .xyz, but the second is multiplied as written. A missing
// comma fails before any register is taken.
const char* scale(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    Text first, second;
    if (!cutAtComma(argumentsOf(e), first, second))
        return failSyntax(t);
    const Text a = argumentOf(t, first, d, false, o);
    const Text b = argumentOf(t, second, d, false, o);
    // Chosen only after both arguments are translated, so their temporaries come before this one.
    char* target = wholeTarget(t, d);
    emit(t, o, Text(target) + ".xyz = " + a + ".xyz * " + b);
    emit(t, o, Text(target) + ".w = 1.0f");
    return readThroughDestination(target, d);
}

// The same steps as scale without the factor; the whole argument text counts as one operand and is
// not cut at commas.
const char* load(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    const Text a = argumentOf(t, argumentsOf(e), d, false, o);
    char* target = wholeTarget(t, d);
    emit(t, o, Text(target) + ".xyz = " + a + ".xyz");
    emit(t, o, Text(target) + ".w = 1.0f");
    return readThroughDestination(target, d);
}

// Shader model 3 has no fraction instruction to mimic: a copy.
const char* frc(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    const Text a = fractionArgument(t, e, o);
    emit(t, o, Text(d) + " = " + a);
    return d;
}

const char* frac(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    const Text a = fractionArgument(t, e, o);
    // The target text is built from d and the argument in a pool slot. That text, not d, is
    // assigned and returned, so the caller has to go on with the returned one.
    char* w = shtPoolString();
    shtFormatWithSwizzle(t, w, SHT_POOL_SLOT_SIZE, d, a.c_str());
    emit(t, o, Text(w) + " = frac( " + a + " )");
    return w;
}

// Zero counts as passing: A = 0 selects B, A = -0.1 selects C.
const char* compare(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    return threeArguments(t, e, d, o, [](const Text& D, const Text& A, const Text& B, const Text& C) {
        return D + " = ( " + A + " >= 0.0f ) ? " + B + " : " + C;
    });
}
// The arguments keep the script's order, which is that of the HLSL intrinsic: incident direction,
// normal, ratio of refraction indices.
const char* refract(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    return threeArguments(t, e, d, o, [](const Text& D, const Text& A, const Text& B, const Text& C) {
        return D + " = refract( " + A + " , " + B + " , " + C + ")";
    });
}
const char* mixSat(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    return threeArguments(t, e, d, o, [](const Text& D, const Text& A, const Text& B, const Text& C) {
        return D + " = saturate( lerp( " + A + " , " + B + " , " + C + ") )";
    });
}
// C is the weight of B: A = 0, B = 2, C = 0.25 gives 0.5. Nothing is clamped, so a weight outside
// 0 to 1 extrapolates.
const char* mix(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    return threeArguments(t, e, d, o, [](const Text& D, const Text& A, const Text& B, const Text& C) {
        return D + " = lerp( " + A + " , " + B + " , " + C + ")";
    });
}
// A and B are the edges and C the value tested: edges 0 and 1 with 0.25 give 0.15625.
const char* smoothstep(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    return threeArguments(t, e, d, o, [](const Text& D, const Text& A, const Text& B, const Text& C) {
        return D + " = smoothstep( " + A + " , " + B + " , " + C + " )";
    });
}

// The argument goes to shtOperandText without the simple-operand test, so no nested expression is
// translated here.
const char* coord(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    emit(t, o, Text(d) + " = " + shtOperandText(t, argumentsOf(e).c_str()));
    return d;
}

// Writes a plain copy, with no lighting terms computed; a complex argument first passes through a
// temporary of the destination's width.
const char* lit(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    Text a[1];
    translateArguments(t, e, d, 1, true, o, a);
    emit(t, o, Text(d) + " = " + a[0]);
    return d;
}

// 2 (A - 0.5) with the half of D's width; the temporary of D's width is taken first.
const char* bx2(ShaderTranslator& t, const char* e, char* d, LineList& o) {
    // Indexed directly by the component count; the empty entry 0 only keeps the index aligned.
    static constexpr const char* HALVES[] = {"", "0.5f", "float2(0.5f,0.5f)", "float3(0.5f,0.5f,0.5f)",
                                             "float4(0.5f,0.5f,0.5f,0.5f)"};
    const Text a = singleArgument(t, e, d, o);
    const int32_t n = shtSwizzleLength(t, d);
    // Any other width writes no line, yet d is still returned. With n = 2 the half is
    // float2(0.5f,0.5f), and a component of 0.75 becomes 0.5.
    if (n >= 1 && n <= 4)
        emit(t, o, Text(d) + " = 2.0f * (" + a + " - " + HALVES[n] + ")");
    return d;
}

} // namespace stmt
