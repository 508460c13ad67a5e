/*
 * Checks the vector and plane functions on small hand-worked values, with attention to zero-length
 * input, outputs that are also inputs, and state kept between calls. The orientation test changes
 * a global up vector and sets it again at its end.
 */
#include "foundation/maths/vec.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "../maths_test_helpers.h"
#include "foundation/maths/mat4.h"
#include "foundation/maths/plane.h"

TEST(Vec, SettersAndPoints)
{
    Vec4 p{9, 9, 9, 9};
    vec4SetPoint(p, 1, 2, 3);
    EXPECT_EQ(p.w, 1.0f);
    // Clears w so that vec4FromPoint has to write the 1 itself.
    vec4Set(p, 1, 2, 3, 0);
    vec4FromPoint(p, {4, 5, 6});
    EXPECT_TRUE(p.x == 4 && p.y == 5 && p.z == 6 && p.w == 1);
    Vec3 v;
    vec3Assign(v, 1, -2, 3);
    vec3Negate(v);
    EXPECT_TRUE(vec3Near(v, {-1, 2, -3}, 0.0f));
    EXPECT_EQ(vec3LengthSq(v), 14.0f);
    EXPECT_EQ(vec3Dot(v, {1, 1, 1}), -2.0f);
}

TEST(Vec3Normalize, ZeroIsLeftAndUnitScaled)
{
    Vec3 zero{0.0f, 0.0f, 0.0f};
    EXPECT_EQ(vec3Normalize(zero), 0.0f);
    EXPECT_TRUE(vec3Near(zero, {0.0f, 0.0f, 0.0f}, 0.0f));

    Vec3 v{3.0f, 0.0f, 4.0f};
    // Returns the factor applied, 1 / 5, and not the length as quatNormalize does; a zero vector
    // gives 0.
    EXPECT_FLOAT_EQ(vec3Normalize(v), 0.2f);
    EXPECT_TRUE(vec3Near(v, {0.6f, 0.0f, 0.8f}, 1e-7f));

    Vec2 z2{0.0f, 0.0f};
    EXPECT_EQ(vec2Normalize(z2), 0.0f);
    EXPECT_EQ(z2.x, 0.0f);
    Vec2 w{0.0f, -5.0f};
    EXPECT_FLOAT_EQ(vec2Normalize(w), 0.2f);
    EXPECT_FLOAT_EQ(w.y, -1.0f);
    EXPECT_FLOAT_EQ(vec2Length({3.0f, 4.0f}), 5.0f);
}

TEST(Vec3Cross, RightHandedAndOutputMayBeAnInput)
{
    Vec3 out;
    vec3Cross(out, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    EXPECT_TRUE(vec3Near(out, {0.0f, 0.0f, 1.0f}, 0.0f));

    Vec3 a{1.0f, 2.0f, 3.0f};
    // The inputs must be read before the output is written: y is 3*4 - 1*6 = 6, but with x already
    // overwritten by -3 it would be 3*4 + 3*6 = 30.
    vec3Cross(a, a, {4.0f, 5.0f, 6.0f});
    EXPECT_TRUE(vec3Near(a, {-3.0f, 6.0f, -3.0f}, 0.0f));
}

TEST(Vec3FormatXYZ, FormatsIntoOneReusedBuffer)
{
    const char* first = vec3FormatXYZ({1.0f, -2.5f, 0.0f});
    EXPECT_STREQ(first, "xyz: 1.00000 -2.50000 0.00000");
    // This call overwrites the text behind first, which is why that text was compared beforehand.
    const char* second = vec3FormatXYZ({123.25f, 0.125f, -0.5f});
    EXPECT_EQ(first, second);
    EXPECT_STREQ(second, "xyz: 123.25000 0.12500 -0.50000");
    // The largest floats still fit.
    char expected[512];
    // Each number takes 46 characters: a sign, 39 digits, the point and 5 decimals. With the label
    // and spaces the text is 145 characters long.
    std::snprintf(expected, sizeof expected, "xyz: %3.5f %3.5f %3.5f", double(-3.4e38f), double(-3.4e38f),
                  double(-3.4e38f));
    EXPECT_STREQ(vec3FormatXYZ({-3.4e38f, -3.4e38f, -3.4e38f}), expected);
}

TEST(Vec3OrthoAxisFromDir, PerpendicularUnitAxesFromFixedDown)
{
    struct Case {
        Vec3 dir;
        Vec3 expectedAxis; // flag 0; NaN x when only checked for perpendicularity
    };
    const float nan = std::nanf("");
    const Case cases[] = {
        {{0.0f, -1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},       // along (0, -1, 0)
        {{0.0f, 3.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}},       // against it, not normalised
        {{1e-6f, -1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},      // within the tolerance
        {{1.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}},       // already perpendicular
        {{0.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}},       // zero direction: the down axis itself
        {{1.0f, 1.0f, 0.0f}, {nan, 0.0f, 0.0f}},
        {{0.3f, -0.2f, 2.0f}, {nan, 0.0f, 0.0f}},
    };
    // The global up vector is not read.
    setOrientUpVector(1.0f, 0.0f, 0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dir " << c.dir.x << " " << c.dir.y << " " << c.dir.z);
        Vec3 u, s;
        vec3OrthoAxisFromDir(u, c.dir, 0);
        // Flag 1 asks for the side axis, the normalised cross product of the direction and the
        // flag 0 axis.
        vec3OrthoAxisFromDir(s, c.dir, 1);
        Vec3 d = c.dir;
        // The zero direction stays zero here, so its expected side vector is zero as well.
        vec3Normalize(d);
        if (!std::isnan(c.expectedAxis.x)) {
            EXPECT_TRUE(vec3Near(u, c.expectedAxis, 1e-6f));
        }
        EXPECT_NEAR(vec3Length(u), 1.0f, 1e-6f);
        EXPECT_NEAR(vec3Dot(u, d), 0.0f, 1e-5f);
        Vec3 expectedSide;
        vec3Cross(expectedSide, d, u);
        vec3Normalize(expectedSide);
        EXPECT_TRUE(vec3Near(s, expectedSide, 1e-6f));
    }
    // Later tests in the same process would otherwise inherit the X axis as up.
    setOrientUpVector(0.0f, -1.0f, 0.0f);
}

TEST(Plane, DistanceAndNormalize)
{
    Plane p{0.0f, 3.0f, 4.0f, 10.0f};
    EXPECT_FLOAT_EQ(planeDistance(p, {1.0f, 1.0f, 1.0f}), 17.0f);
    // The normal (0, 3, 4) has length 5, and d must be divided with it, 10 / 5 = 2, or the plane
    // would move.
    planeNormalize(p);
    EXPECT_FLOAT_EQ(p.b, 0.6f);
    EXPECT_FLOAT_EQ(p.c, 0.8f);
    EXPECT_FLOAT_EQ(p.d, 2.0f);
    EXPECT_FLOAT_EQ(planeDistance(p, {0.0f, 0.0f, 0.0f}), 2.0f);

    Plane flat{0.0f, 0.0f, 0.0f, 7.0f};
    // A zero normal cannot be scaled, so d keeps its 7.
    planeNormalize(flat);
    EXPECT_EQ(flat.d, 7.0f);
}
