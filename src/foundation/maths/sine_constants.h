#pragma once

// Constants of the parabola sine approximation y = B*x + C*x*|x| on [-pi, pi]. They are computed in
// single precision from the float pi, as the generated code and the constant evaluator expect, and
// are constant-initialised, so they hold their values before any script is compiled.
inline constexpr float kFloatPi = 3.14159274f;
inline constexpr float sineB = 4.0f / kFloatPi;
inline constexpr float sineC = -4.0f / (kFloatPi * kFloatPi);
