#include "foundation/maths/scalar_math.h"

#include <bit>
#include <cmath>

#include "foundation/maths/sine_constants.h"

float absFloat(float x) { return std::fabs(x); }

int32_t absInt(int32_t i)
{
    const uint32_t u = static_cast<uint32_t>(i);
    return static_cast<int32_t>(i < 0 ? 0u - u : u);
}

namespace {

// Truncation toward zero as the processor converts: NaN and values outside the int32 range give
// INT32_MIN. 2^31 is exact in float; anything outside [-2^31, 2^31) or NaN fails this test.
int32_t floatToIntTrunc(float x)
{
    if (!(x >= -2147483648.0f && x < 2147483648.0f))
        return INT32_MIN;
    return static_cast<int32_t>(x);
}

} // namespace

float quickSin(float x)
{
    const float turns = x / kFloatPi;
    const int32_t n = floatToIntTrunc(turns);
    const float c = (turns - static_cast<float>(n)) * kFloatPi;
    const float y = (sineB + sineC * std::fabs(c)) * c;
    return (n & 1) ? -y : y;
}

float quickCos(float x)
{
    return quickSin(x + kFloatPi * 0.5f);
}

float fastInvSqrt(float x)
{
    const int32_t i = std::bit_cast<int32_t>(x);
    // Unsigned so a negative input wraps instead of overflowing.
    const uint32_t bits = 0x5f3759dfu - static_cast<uint32_t>(i >> 1);
    float y = std::bit_cast<float>(bits);
    y = y * (1.5f - 0.5f * x * y * y);
    y = y * (1.5f - 0.5f * x * y * y);
    return y;
}
