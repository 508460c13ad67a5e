/*
 * Exercises the quaternion functions with hand-worked values and with the matrix functions as a
 * second opinion. A Quat lists w first, then x, y, z. Comparison goes component by component, so q
 * and -q count as different there; the tests that read a quaternion back from a matrix therefore
 * accept both signs. The slerp tests first work out which of b and -b is nearer to a and expect
 * the path to end there.
 */
#include "foundation/maths/quat.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../maths_test_helpers.h"
#include "foundation/maths/math_constants.h"

namespace {

::testing::AssertionResult quatNear(const Quat& a, const Quat& b, float tolerance)
{
    // The bounds are inclusive, so a tolerance of 0 asks for equal values. A NaN component fails
    // its comparison and ends up in the failure branch.
    if (std::fabs(a.w - b.w) <= tolerance && std::fabs(a.x - b.x) <= tolerance &&
        std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.w << ", " << a.x << ", " << a.y << ", " << a.z
                                         << ") differs from (" << b.w << ", " << b.x << ", " << b.y << ", "
                                         << b.z << ")";
}

// Minus q is the same rotation as q, because the signs cancel in each product of two components
// that makes up the matrix.
Quat negated(const Quat& q) { return {-q.w, -q.x, -q.y, -q.z}; }

// Takes a copy because quatNormalize works in place; this lets the case tables hold rounded,
// non-unit numbers.
Quat unit(Quat q)
{
    quatNormalize(q);
    return q;
}

// The angle between two unit quaternions as 4-vectors.
float arc(const Quat& a, const Quat& b) { return std::acos(std::fmin(1.0f, std::fabs(quatDot(a, b)))); }

} // namespace

TEST(Quat, BasicOperations)
{
    // The nines would show up if quatIdentity left a component unwritten.
    Quat q{9, 9, 9, 9};
    quatIdentity(q);
    EXPECT_TRUE(quatNear(q, {1, 0, 0, 0}, 0.0f));

    const Quat a{1, 2, 3, 4};
    Quat out;
    EXPECT_EQ(&quatConjugate(a, out), &out);
    EXPECT_TRUE(quatNear(out, {1, -2, -3, -4}, 0.0f));
    // 1*2 + 2*0 + 3*1 + 4*(-1) = 1.
    EXPECT_FLOAT_EQ(quatDot(a, {2, 0, 1, -1}), 1.0f);
    EXPECT_FLOAT_EQ(quatLength({2, 0, 0, 0}), 2.0f);

    // The conjugate over the norm, not over its square.
    quatInverse({2, 0, 0, 0}, out);
    EXPECT_TRUE(quatNear(out, {1, 0, 0, 0}, 0.0f));
    // The norm is 5, so the conjugate (0, 0, -3, -4) becomes (0, 0, -0.6, -0.8); dividing by the
    // square, 25, would give -0.12 and -0.16.
    quatInverse({0, 0, 3, 4}, out);
    EXPECT_TRUE(quatNear(out, {0, 0, -0.6f, -0.8f}, 1e-7f));

    Quat n{0, 3, 0, 4};
    // The return value is the length before scaling: sqrt(9 + 16) = 5.
    EXPECT_FLOAT_EQ(quatNormalize(n), 5.0f);
    EXPECT_TRUE(quatNear(n, {0, 0.6f, 0, 0.8f}, 1e-7f));
}

TEST(QuatFromAxisAngle, MatchesTheAxisRotation)
{
    Quat q;
    // The axis has length 2, yet z must come out as sin(45 degrees) and not twice that, so the
    // function scales the axis itself.
    quatFromAxisAngle(q, {0, 0, 2}, HALF_PI);
    EXPECT_TRUE(quatNear(q, {std::cos(HALF_PI / 2), 0, 0, std::sin(HALF_PI / 2)}, 1e-7f));
    // A zero axis has no direction: the vector part stays 0 while w is still cos(0.5), about
    // 0.878, so this result is not a unit quaternion.
    quatFromAxisAngle(q, {0, 0, 0}, 1.0f);
    EXPECT_TRUE(quatNear(q, {std::cos(0.5f), 0, 0, 0}, 0.0f));

    const Vec3 axes[] = {{1, 0, 0}, {0, -3, 0}, {1, 2, 3}, {-0.2f, 0.5f, -1}};
    for (const Vec3& axis : axes) {
        for (float angle : {0.3f, -2.0f, 3.0f}) {
            quatFromAxisAngle(q, axis, angle);
            // The matrix function is handed a unit axis and the quaternion function the raw one,
            // so the length of the axis has to drop out inside quatFromAxisAngle.
            Vec3 n = axis;
            vec3Normalize(n);
            Mat4 expected = identityMat4(), actual;
            mat4RotateAxisRad(expected, n, angle);
            EXPECT_TRUE(mat4Near(quatToMat4(q, actual), expected, 1e-6f));
        }
    }
}

TEST(QuatFromEulerDeg, SameRotationAsTheEulerMatrix)
{
    Quat q;
    quatFromEulerDeg(q, 0, 0, 0);
    EXPECT_TRUE(quatNear(q, {1, 0, 0, 0}, 0.0f));
    // A positive Euler angle gives a negative vector part: 90 degrees about X is (cos 45, -sin 45,
    // 0, 0). quatFromAxisAngle has the other sign, as its quarter turn about Z gives a positive z.
    quatFromEulerDeg(q, 90, 0, 0);
    EXPECT_TRUE(quatNear(q, {0.7071068f, -0.7071068f, 0, 0}, 2e-7f));

    const Vec3 cases[] = {{10, 20, 30}, {-45, 60, 120}, {0, 90, 0}, {170, -85, -30}, {0, 0, 180}};
    for (const Vec3& a : cases) {
        quatFromEulerDeg(q, a.x, a.y, a.z);
        EXPECT_NEAR(quatLength(q), 1.0f, 1e-6f);
        Mat4 m;
        EXPECT_TRUE(mat4Near(quatToMat4(q, m), eulerDeg(a.x, a.y, a.z), 1e-6f));
    }
}

TEST(QuatToEulerDeg, OppositeSenseAndTheGimbalClamp)
{
    // Each y lies strictly between -90 and 90, where the three angles can be recovered uniquely.
    const Vec3 cases[] = {{10, 20, 30}, {-45, 60, 120}, {0, 0, 0}, {100, -70, -170}};
    for (const Vec3& a : cases) {
        Quat q;
        quatFromEulerDeg(q, a.x, a.y, a.z);
        float x, y, z;
        // The macro takes z by reference, so z is read after the call has written it.
        EXPECT_EQ(quatToEulerDeg(q, x, y, z), z);
        EXPECT_TRUE(vec3Near({x, y, z}, {-a.x, -a.y, -a.z}, 1e-3f));
    }
    // 2(wy - xz) = 1.2 and -1.2 (not normalised): clamped to exactly +-90.
    float x, y, z;
    // No angle has a sine of 1.2, so the value must be limited to 1 before it is turned into an
    // angle.
    quatToEulerDeg({1, 0, 0.6f, 0}, x, y, z);
    EXPECT_FLOAT_EQ(y, 90.0f);
    quatToEulerDeg({1, 0, -0.6f, 0}, x, y, z);
    EXPECT_FLOAT_EQ(y, -90.0f);
}

TEST(QuatFromMat4, RoundTripsThroughAllFourBranches)
{
    const float h = std::sqrt(0.5f);
    struct Case {
        const char* name;
        Quat q;
    };
    // For a unit quaternion the trace of the 3x3 block is 4w^2 - 1: 3 for the identity, 0 for the
    // negative w case and -1 for a half turn. With w at or near 0 the other components cannot be
    // found by dividing by w, so the largest of x, y and z has to lead. On the XY diagonal x and y
    // tie for largest.
    const Case cases[] = {
        {"identity (trace)", {1, 0, 0, 0}},
        {"generic (trace)", unit({0.8f, -0.3f, 0.4f, 0.2f})},
        {"half turn about X", {0, 1, 0, 0}},
        {"half turn about Y", {0, 0, 1, 0}},
        {"half turn about Z", {0, 0, 0, 1}},
        {"near half turn, X largest", unit({0.01f, 0.9f, 0.3f, -0.2f})},
        {"near half turn, Y largest", unit({0.001f, -0.2f, 0.95f, 0.1f})},
        {"near half turn, Z largest", unit({0.0f, 0.3f, -0.3f, -0.9f})},
        {"half turn about XY diagonal", {0, h, h, 0}},
        {"negative w", unit({-0.5f, 0.5f, -0.5f, 0.5f})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mat4 m;
        quatToMat4(c.q, m);
        // Checked first, so that a wrong matrix is not mistaken for a failure of quatFromMat4.
        EXPECT_TRUE(isRotation(m, 1e-6f));
        Quat back;
        EXPECT_NEAR(quatFromMat4(back, m), 1.0f, 1e-5f);
        EXPECT_TRUE(quatNear(back, c.q, 1e-5f) || quatNear(back, negated(c.q), 1e-5f));
    }
}

TEST(QuatFromMat4, ReadsOnlyTheUpperBlockAndNormalises)
{
    Mat4 m = eulerDeg(20, -30, 40);
    // Elements 12 and 13 belong to the translation row; the result must still match the quaternion
    // made from the angles alone.
    m.m[12] = 5;
    m.m[13] = 6;
    Quat fromMatrix, fromAngles;
    quatFromMat4(fromMatrix, m);
    quatFromEulerDeg(fromAngles, 20, -30, 40);
    EXPECT_TRUE(quatNear(fromMatrix, fromAngles, 1e-6f) || quatNear(fromMatrix, negated(fromAngles), 1e-6f));

    // A uniformly scaled rotation gives the unit quaternion and reports the larger norm.
    Mat4 scaled = eulerDeg(0, 0, 60);
    mat4Scale(scaled, 3, 3, 3);
    Quat q;
    EXPECT_GT(quatFromMat4(q, scaled), 1.0f);
    EXPECT_NEAR(quatLength(q), 1.0f, 1e-6f);
}

TEST(Mat4MulQuat, PostMultipliesTheRotation)
{
    Quat q;
    quatFromEulerDeg(q, 0, 0, 90);
    // The translation makes the order of multiplication visible: one order keeps it along X, the
    // other turns it by 90 degrees. Starting from the identity, both orders would give the same
    // matrix.
    Mat4 m = identityMat4();
    mat4AddTranslation(m, 1, 0, 0);
    Mat4 expected = m;
    mat4RotateEulerDeg(expected, 0, 0, 90);
    Mat4 a = m, b = m;
    mat4MulQuat(a, q);
    mat4RotateByQuat(b, q);
    EXPECT_TRUE(mat4Near(a, expected, 1e-6f));
    EXPECT_TRUE(mat4Near(b, a, 0.0f));
}

TEST(QuatSlerp, EndsMiddleAndConstantSpeed)
{
    struct Case {
        const char* name;
        Quat a, b;
    };
    Quat turned;
    quatFromEulerDeg(turned, 10, 120, -30);
    const Case cases[] = {
        {"positive dot", unit({0.9f, 0.1f, -0.3f, 0.2f}), unit({0.5f, 0.5f, 0.5f, -0.5f})},
        {"negative dot", {1, 0, 0, 0}, unit({-0.5f, 0.5f, -0.5f, 0.5f})},
        {"quarter turn apart", {1, 0, 0, 0}, {std::sqrt(0.5f), 0, std::sqrt(0.5f), 0}},
        {"nearly equal", {1, 0, 0, 0}, unit({1, 1e-4f, 0, 0})},
        {"nearly opposite", {1, 0, 0, 0}, unit({-1, 1e-3f, 0, 0})},
        {"from euler", {1, 0, 0, 0}, turned},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Slerp takes the shorter way, so with a negative dot it ends at -b. In the "negative dot"
        // case the dot is -0.5 and the end point is (0.5, -0.5, 0.5, -0.5).
        const bool flip = quatDot(c.a, c.b) < 0;
        const Quat target = flip ? negated(c.b) : c.b;
        Quat out;
        EXPECT_NEAR(quatSlerp(out, c.a, c.b, 0.0f), 1.0f, 1e-6f);
        EXPECT_TRUE(quatNear(out, c.a, 1e-6f));
        EXPECT_NEAR(quatSlerp(out, c.a, c.b, 1.0f), 1.0f, 1e-6f);
        EXPECT_TRUE(quatNear(out, target, 1e-6f));

        // Equal steps of t give equal arcs along the shorter way.
        const float total = arc(c.a, target);
        for (float t : {0.25f, 0.5f, 0.75f}) {
            quatSlerp(out, c.a, c.b, t);
            EXPECT_NEAR(quatLength(out), 1.0f, 1e-6f);
            // In the "quarter turn apart" case the 4-vector arc is 45 degrees, half the rotation
            // angle, so t = 0.25 lies 11.25 degrees from a. The tolerance is wide because acos is
            // steep near 1: a dot short by 6e-8 already reads as an arc of about 3.5e-4.
            EXPECT_NEAR(arc(c.a, out), t * total, 2e-3f) << t;
            EXPECT_NEAR(arc(out, target), (1 - t) * total, 2e-3f) << t;
        }
    }
}

TEST(QuatSlerp, SameAndOppositeQuaternionsStayPut)
{
    // q and -q are one rotation: every t gives a.
    const Quat samples[] = {{1, 0, 0, 0}, unit({0.3f, -0.4f, 0.5f, 0.6f}), {0, 0, 0, 1}};
    for (const Quat& a : samples) {
        for (float t : {0.0f, 0.3f, 0.5f, 1.0f}) {
            Quat out;
            // The angle between a and itself is 0, where the spherical formula would divide by a
            // sine of 0.
            quatSlerp(out, a, a, t);
            EXPECT_TRUE(quatNear(out, a, 1e-6f)) << t;
            // Here the dot is -1, and choosing the nearer sign turns -a back into a.
            EXPECT_NEAR(quatSlerp(out, a, negated(a), t), 1.0f, 1e-6f);
            EXPECT_TRUE(quatNear(out, a, 1e-6f)) << t;
        }
    }
}
