/*
 * Pins both parabola coefficients to the exact floats that single-precision arithmetic on pi
 * gives.
 */
#include "foundation/maths/sine_constants.h"

#include <gtest/gtest.h>

TEST(SineConstants, AreSinglePrecisionFromFloatPi)
{
    const float pi = 3.14159274f;
    EXPECT_EQ(sineB, 4.0f / pi);
    EXPECT_EQ(sineC, -4.0f / (pi * pi));
    EXPECT_NEAR(sineB, 1.2732395f, 1e-6f);
    EXPECT_NEAR(sineC, -0.40528473f, 1e-6f);
}
