#pragma once

// Pieces shared by the statement families: operand and swizzle tests, temporaries, argument cutting and
// line emission. Internal to the statement translator.

#include "shader/statements/statements.h"

#include <cstdint>
#include <string>

namespace stmt {

using Text = std::string;

void emit(ShaderTranslator& translator, LineList& out, const Text& line);
bool hasSwizzle(const char* operand);
// Letters after the swizzle dot; 0 without one.
int32_t swizzleLetters(const char* operand);
// The swizzle text of an operand, dot included; "" without one.
Text swizzleText(const char* operand);
// ".x", ".xy", ".xyz" for 1 to 3 letters, nothing otherwise.
Text swizzleForm(int32_t letters);
// The suffix of a temporary that must match the destination's width.
Text widthOf(const char* dest);
// A fresh statement temporary "r%d" + suffix in the pool. All 32 taken fails the statement.
char* newTemp(ShaderTranslator& translator, const Text& suffix);
// A fresh temporary "r%d" given the width of dest's swizzle (shtAppendSwizzleOf).
char* newTempOfWidth(ShaderTranslator& translator, const char* dest);
char* poolText(const Text& text);
// Translates text into dest (a pool text the callee may widen) and gives the operand holding the value.
Text translateInto(ShaderTranslator& translator, const Text& text, char* dest, LineList& out);
// A simple operand directly, any other through a new temporary with suffix.
Text operandOf(ShaderTranslator& translator, const Text& text, const Text& suffix, LineList& out);
int32_t width(const ShaderTranslator& translator, const Text& operand);
// The text inside the expression's first parentheses, held whole.
Text argumentsOf(const char* expression);
// Cuts text at its first comma outside parentheses; false (nothing changed) without one.
bool cutAtComma(const Text& text, Text& first, Text& rest);
// A decimal stage 0 to 15; anything else gives stage 0 with the syntax flag.
int32_t readStage(ShaderTranslator& translator, const Text& text);
// Cuts a call's argument text into count arguments (the last takes the rest); a missing comma sets the
// syntax flag.
bool cutArguments(ShaderTranslator& translator, const char* expression, int32_t count, Text* arguments);
// A simple argument as its operand text, any other translated into its own temporary: widened (dest's
// swizzle width) or plain.
Text argumentOf(ShaderTranslator& translator, const Text& argument, const char* dest, bool widened, LineList& out);
// cutArguments, then each argument by argumentOf in order; false (nothing taken) on a missing comma.
bool translateArguments(ShaderTranslator& translator, const char* expression, const char* dest, int32_t count,
                        bool widened, LineList& out, Text* texts);
// The temporary of the destination's width ("r%d" and D's swizzle form, whole for four letters or
// none); null for a swizzle of more than four letters.
char* destinationWidthTemp(ShaderTranslator& translator, const char* dest);
// The argument of a one-argument function: the temporary of D's width is taken first; a destination
// narrower than the argument sets the modifiers flag.
Text singleArgument(ShaderTranslator& translator, const char* expression, const char* dest, LineList& out);
// dest completed by the argument's width (shtFormatWithSwizzle).
Text writtenDestination(ShaderTranslator& translator, const char* dest, const Text& argument);
// Two arguments in widened temporaries; a complex second argument alone takes its temporary first. A
// missing comma sets the syntax flag (false, nothing taken).
bool translatePair(ShaderTranslator& translator, const char* expression, const char* dest, LineList& out, Text& a,
                   Text& b);
// The two operands of a comparison: a complex one goes into the destination when the other is simple and
// the destination is not read, otherwise into a temporary of its own. False without a comma.
bool comparisonOperands(ShaderTranslator& translator, const char* expression, char* dest, LineList& out, Text& a,
                        Text& b);
// Sets the syntax flag; the empty result (no move is written).
const char* failSyntax(ShaderTranslator& translator);

} // namespace stmt

// The keyword handlers of the statement families, one file per family.
namespace stmt {
// Texture sampling.
const char* sampleHalfSwizzleVS(ShaderTranslator&, const char*, char*, LineList&);
const char* sampleSecondaryVSHalf16(ShaderTranslator&, const char*, char*, LineList&);
const char* sampleVSHalf16(ShaderTranslator&, const char*, char*, LineList&);
const char* sampleHalf16(ShaderTranslator&, const char*, char*, LineList&);
const char* sampleHalfSwizzle(ShaderTranslator&, const char*, char*, LineList&);
const char* sampleSwizzle(ShaderTranslator&, const char*, char*, LineList&);
const char* sampleLod(ShaderTranslator&, const char*, char*, LineList&);
const char* sampleHalf(ShaderTranslator&, const char*, char*, LineList&);
const char* sampleVSOffsetClamp(ShaderTranslator&, const char*, char*, LineList&);
const char* sampleVSOffset(ShaderTranslator&, const char*, char*, LineList&);
const char* sampleVSHalf(ShaderTranslator&, const char*, char*, LineList&);
const char* sampleVS(ShaderTranslator&, const char*, char*, LineList&);
const char* sampleSecondaryHalf(ShaderTranslator&, const char*, char*, LineList&);
const char* sampleSecondary(ShaderTranslator&, const char*, char*, LineList&);
const char* samplePlain(ShaderTranslator&, const char*, char*, LineList&);
// Arithmetic, comparison and blend.
const char* mulX2(ShaderTranslator&, const char*, char*, LineList&);
const char* mulX4(ShaderTranslator&, const char*, char*, LineList&);
const char* mulSat(ShaderTranslator&, const char*, char*, LineList&);
const char* mulPlain(ShaderTranslator&, const char*, char*, LineList&);
const char* dotSat(ShaderTranslator&, const char*, char*, LineList&);
const char* reciprocal(ShaderTranslator&, const char*, char*, LineList&);
const char* dotBx2(ShaderTranslator&, const char*, char*, LineList&);
const char* dot4(ShaderTranslator&, const char*, char*, LineList&);
const char* dot3(ShaderTranslator&, const char*, char*, LineList&);
const char* scale(ShaderTranslator&, const char*, char*, LineList&);
const char* load(ShaderTranslator&, const char*, char*, LineList&);
const char* frc(ShaderTranslator&, const char*, char*, LineList&);
const char* frac(ShaderTranslator&, const char*, char*, LineList&);
const char* compare(ShaderTranslator&, const char*, char*, LineList&);
const char* refract(ShaderTranslator&, const char*, char*, LineList&);
const char* mixSat(ShaderTranslator&, const char*, char*, LineList&);
const char* mix(ShaderTranslator&, const char*, char*, LineList&);
const char* smoothstep(ShaderTranslator&, const char*, char*, LineList&);
const char* coord(ShaderTranslator&, const char*, char*, LineList&);
const char* lit(ShaderTranslator&, const char*, char*, LineList&);
const char* bx2(ShaderTranslator&, const char*, char*, LineList&);
// Elementwise functions.
const char* log2Of(ShaderTranslator&, const char*, char*, LineList&);
const char* logOf(ShaderTranslator&, const char*, char*, LineList&);
const char* exp2Of(ShaderTranslator&, const char*, char*, LineList&);
const char* expOf(ShaderTranslator&, const char*, char*, LineList&);
const char* absOf(ShaderTranslator&, const char*, char*, LineList&);
const char* tangent(ShaderTranslator&, const char*, char*, LineList&);
const char* reflect(ShaderTranslator&, const char*, char*, LineList&);
const char* mod(ShaderTranslator&, const char*, char*, LineList&);
const char* iter(ShaderTranslator&, const char*, char*, LineList&);
const char* floorOf(ShaderTranslator&, const char*, char*, LineList&);
const char* mirror(ShaderTranslator&, const char*, char*, LineList&);
const char* truncOf(ShaderTranslator&, const char*, char*, LineList&);
const char* roundOf(ShaderTranslator&, const char*, char*, LineList&);
const char* degreesOf(ShaderTranslator&, const char*, char*, LineList&);
const char* radiansOf(ShaderTranslator&, const char*, char*, LineList&);
const char* rsqOf(ShaderTranslator&, const char*, char*, LineList&);
const char* rsqrtOf(ShaderTranslator&, const char*, char*, LineList&);
const char* sqrtOf(ShaderTranslator&, const char*, char*, LineList&);
// Trigonometry.
const char* atan2Of(ShaderTranslator&, const char*, char*, LineList&);
const char* atanOf(ShaderTranslator&, const char*, char*, LineList&);
const char* tanOf(ShaderTranslator&, const char*, char*, LineList&);
const char* asinOf(ShaderTranslator&, const char*, char*, LineList&);
const char* sinOf(ShaderTranslator&, const char*, char*, LineList&);
const char* acosOf(ShaderTranslator&, const char*, char*, LineList&);
const char* cosOf(ShaderTranslator&, const char*, char*, LineList&);
// Lengths, normal unpacking, light falloff.
const char* halfScale(ShaderTranslator&, const char*, char*, LineList&);
const char* halfScaleNorm(ShaderTranslator&, const char*, char*, LineList&);
const char* fallOffRangeNorm(ShaderTranslator&, const char*, char*, LineList&);
const char* fallOffRangeValue(ShaderTranslator&, const char*, char*, LineList&);
const char* fallOffRangePlain(ShaderTranslator&, const char*, char*, LineList&);
const char* completeFallOffRangeValue(ShaderTranslator&, const char*, char*, LineList&);
const char* completeFallOffRange(ShaderTranslator&, const char*, char*, LineList&);
const char* normalise(ShaderTranslator&, const char*, char*, LineList&);
const char* norm(ShaderTranslator&, const char*, char*, LineList&);
const char* normecarree(ShaderTranslator&, const char*, char*, LineList&);
const char* inv(ShaderTranslator&, const char*, char*, LineList&);
// Ranges, comparison, planes.
const char* clampOf(ShaderTranslator&, const char*, char*, LineList&);
const char* borderize(ShaderTranslator&, const char*, char*, LineList&);
const char* saturateOf(ShaderTranslator&, const char*, char*, LineList&);
const char* maxOf(ShaderTranslator&, const char*, char*, LineList&);
const char* equation(ShaderTranslator&, const char*, char*, LineList&);
const char* plane(ShaderTranslator&, const char*, char*, LineList&);
const char* minOf(ShaderTranslator&, const char*, char*, LineList&);
const char* powOf(ShaderTranslator&, const char*, char*, LineList&);
const char* greaterOrEqual(ShaderTranslator&, const char*, char*, LineList&);
// Bump sampling.
const char* sampleBumpy(ShaderTranslator&, const char*, char*, LineList&);
const char* sampleBump(ShaderTranslator&, const char*, char*, LineList&);
} // namespace stmt

namespace stmt {
// A line beginning with declaration stands in out in a block that is still open (a generated local
// declared there may not be declared again).
bool declaredInOpenBlock(const LineList& out, const char* declaration);
} // namespace stmt
