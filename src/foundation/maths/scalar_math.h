#pragma once

// Scalar helpers of the maths code. absFloat is also the absolute-value operator of the expression
// evaluators, which take its address, so it stays an out-of-line function.

#include <cstdint>

float absFloat(float x);

// The engine's tolerance for approximate float comparisons (searches by approximate value).
inline float floatCompareTolerance = 0.001f;

// |i|, wrapping: absInt(INT32_MIN) is INT32_MIN, as the machine's own negation gives.
int32_t absInt(int32_t i);

// Parabola sine without refinement: the angle is folded into (-pi, pi) by whole half turns and
// y = sineB*c + sineC*c*|c| evaluated there (error below 0.06). For per-vertex and per-contact loops.
float quickSin(float x);
// The parabola cosine: t = (x + pi/2) / pi folded by whole half turns as quickSin folds, the same
// parabola there; the particle pulses and the script's quickCos.
float quickCos(float x);

// Bit-trick estimate of 1/sqrt(x) with two Newton steps.
float fastInvSqrt(float x);

