/*
 * Compares the fast sine, inverse square root and absolute value functions with library or exact
 * results, and feeds them extreme input that merely has to return.
 */
#include "foundation/maths/scalar_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

TEST(QuickSin, ParabolaWithinItsErrorOverManyTurns)
{
    EXPECT_EQ(quickSin(0.0f), 0.0f);
    EXPECT_NEAR(quickSin(1.5707964f), 1.0f, 1e-6f);
    EXPECT_NEAR(quickSin(-1.5707964f), -1.0f, 1e-6f);
    for (float x = -20.0f; x <= 20.0f; x += 0.01f) {
        // The parabola meets the sine at multiples of a quarter turn and strays by up to about
        // 0.056 in between, hence 0.06.
        EXPECT_NEAR(quickSin(x), std::sin(x), 0.06f) << x;
        EXPECT_FLOAT_EQ(quickSin(-x), -quickSin(x)) << x;
    }
}

TEST(QuickSin, HalfTurnLaterIsNegated)
{
    const float pi = 3.14159274f;
    for (float x = 0.0f; x < pi; x += 0.05f)
        EXPECT_NEAR(quickSin(x + pi), -quickSin(x), 2e-6f) << x;
}

TEST(QuickSin, HugeAndNaNAnglesDoNotTrap)
{
    EXPECT_TRUE(std::isnan(quickSin(std::nanf(""))));
    // Past 2^31 half turns the fold has no meaning; the call only has to come back.
    (void)quickSin(1e30f);
    (void)quickSin(-INFINITY);
}

TEST(FastInvSqrt, CloseToTheLibraryOverMagnitudes)
{
    for (float x : {1e-30f, 1e-6f, 0.01f, 0.5f, 1.0f, 2.0f, 3.0f, 100.0f, 12345.0f, 1e20f}) {
        const float exact = 1.0f / std::sqrt(x);
        // Dividing by the exact value makes the tolerance relative, as results run from 1e15 down
        // to 1e-10.
        EXPECT_NEAR(fastInvSqrt(x) / exact, 1.0f, 1e-5f) << x;
    }
    // Nonsense in, no trap.
    (void)fastInvSqrt(-4.0f);
    (void)fastInvSqrt(0.0f);
}

TEST(Abs, FloatAndIntIncludingMostNegative)
{
    EXPECT_EQ(absFloat(-2.5f), 2.5f);
    EXPECT_EQ(absFloat(-0.0f), 0.0f);
    EXPECT_EQ(absInt(-7), 7);
    EXPECT_EQ(absInt(7), 7);
    // 2^31 does not fit in an int32_t, so the most negative value comes back unchanged and still
    // negative.
    EXPECT_EQ(absInt(INT32_MIN), INT32_MIN);
}
