#pragma once

#include "foundation/maths/scalar_math.h"  // quickSin, quickCos

// Evaluators that compute a value straight from a constant text span, the operator masks, the
// numeric text tests and parsers, and the sine and cosine approximations.
// A span is (text, start, length); nothing here writes a text. `*` and `/` group from the left,
// `&&` binds tighter than `||`, comparisons compare floats as floats, an int division by zero
// gives 999999 and float division follows IEEE.

#include <cstdint>

struct TextScratch;

inline constexpr int32_t INT_DIVISION_BY_ZERO = 999999;

// The context gives only the angle factor; null means 1.
int32_t evalConstIntExpr(const TextScratch* ctx, const char* text, int32_t start, int32_t length);
float evalConstFloatExpr(const TextScratch* ctx, const char* text, int32_t start, int32_t length);
bool evalConstCondition(const TextScratch* ctx, const char* text, int32_t start, int32_t length);
bool evalConstConditionBasic(const TextScratch* ctx, const char* text, int32_t start, int32_t length);

// Strip enclosing parentheses (moving start and length) and set a bit per operator at the top
// level; bit 0 when a pair was stripped. A mask of 0 or 1 means no top-level operator.
int32_t arithmeticOperatorMask(const TextScratch* ctx, const char* text, int32_t* start, int32_t* length);
int32_t conditionOperatorMask(const TextScratch* ctx, const char* text, int32_t* start, int32_t* length);
int32_t codedOperatorMask(const TextScratch* ctx, const char* text, int32_t* start, int32_t* length);

bool parenBalanced(const TextScratch* ctx, const char* text, int32_t start, int32_t length);
bool isSignedNumberText(const char* text, int32_t start, int32_t length);
bool isIntExprText(const char* text);
// Number literal spans: digits, at most one `.`, and `-` signs (any `-` makes the value negative).
// parseFloatRange gives the correctly rounded float of the text; parseIntRange the int of the
// digits, wrapping. numberLiteralFitsInt is false for digits beyond the int range (2147483648
// only fits with a minus sign, in the span or given as `negated`).
int32_t parseIntRange(const char* text, int32_t start, int32_t length);
float parseFloatRange(const char* text, int32_t start, int32_t length);
bool numberLiteralFitsInt(const char* text, int32_t start, int32_t length, bool negated);

// False when a plain text (a declaration's value) holds an int literal beyond the int range:
// digits outside quotes and names, not part of a literal with a `.`.
bool intLiteralsFit(const char* text);

inline constexpr const char* INT_LITERAL_RANGE_MESSAGE = "int constant beyond the int range...";

float fastSin(float x);
float fastCos(float x);
