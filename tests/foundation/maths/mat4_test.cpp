/*
 * Checks 4x4 matrices that transform row vectors: a point multiplies from the left, the
 * translation sits in elements 12 to 14, and in a product the left factor acts first. The tests
 * build matrices with the scale, rotate and translate calls, which change a matrix in place, and
 * compare elements or transformed points with hand-worked values. Harder results, such as inverses
 * and Euler angles, are checked by multiplying or rebuilding and comparing with the start. The
 * direction frames and the view matrix also depend on a global up vector, which their fixture
 * resets after each test.
 */
#include "foundation/maths/mat4.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../maths_test_helpers.h"
#include "foundation/maths/math_constants.h"

namespace {

// A translated, turned and scaled object matrix.
Mat4 affineSample()
{
    // The calls act on a point in the order written, so the scale and the turn leave the
    // translation (5, -6, 7) as it is. Translating first would have it scaled and turned too.
    Mat4 m = identityMat4();
    mat4Scale(m, 2.0f, 0.5f, 3.0f);
    mat4RotateEulerDeg(m, 30.0f, -40.0f, 75.0f);
    mat4AddTranslation(m, 5.0f, -6.0f, 7.0f);
    return m;
}

// Tells apart usable results from those of a singular matrix, where infinities or NaNs appear
// among the elements.
bool allFinite(const Mat4& m)
{
    for (float v : m.m)
        if (!std::isfinite(v))
            return false;
    return true;
}

// Restores the default up vector after tests that change it.
class UpVectorTest : public ::testing::Test {
protected:
    // The up vector outlives a single test. GoogleTest runs this even after a fatal assertion, so
    // a failed test can't pass its up vector on to the next one.
    void TearDown() override { setOrientUpVector(0.0f, -1.0f, 0.0f); }
};

} // namespace

TEST(Mat4, IdentityEntryPoints)
{
    // Left unset on purpose of the check: the call has to write all sixteen elements, not just the
    // diagonal.
    Mat4 m;
    EXPECT_EQ(mat4Identity(m), 0);
    EXPECT_TRUE(mat4Near(m, mat4Of({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}), 0.0f));
    Mat4 n{};
    EXPECT_EQ(&mat4InitIdentity(n), &n);
    EXPECT_TRUE(mat4Near(n, m, 0.0f));
}

TEST(Mat4, ProductAppliesLeftFirstAndOutputMayAlias)
{
    Mat4 scale = identityMat4();
    mat4Scale(scale, 2.0f, 2.0f, 2.0f);
    Mat4 move = identityMat4();
    mat4AddTranslation(move, 1.0f, 0.0f, 0.0f);
    Mat4 out;
    // Scaling first takes (1,1,1) to (2,2,2) and then to (3,2,2). With the move first it goes to
    // (2,1,1) and then to (4,2,2), so the two orders can't be confused.
    mat4Multiply(out, scale, move);
    EXPECT_TRUE(vec3Near(transformPoint({1, 1, 1}, out), {3, 2, 2}, 0.0f));
    mat4Multiply(out, move, scale);
    EXPECT_TRUE(vec3Near(transformPoint({1, 1, 1}, out), {4, 2, 2}, 0.0f));

    Mat4 a = affineSample(), b = eulerDeg(10, 20, 30), expected;
    mat4Multiply(expected, a, b);
    // The output is the left operand here and the right one below. Zero tolerance demands the same
    // floats as with a separate output, so no operand element may be overwritten while it is still
    // needed.
    Mat4 aliased = a;
    mat4Multiply(aliased, aliased, b);
    EXPECT_TRUE(mat4Near(aliased, expected, 0.0f));
    aliased = b;
    mat4Multiply(aliased, a, aliased);
    EXPECT_TRUE(mat4Near(aliased, expected, 0.0f));
    aliased = a;
    mat4PostMultiply(aliased, b);
    EXPECT_TRUE(mat4Near(aliased, expected, 0.0f));
}

TEST(Mat4, CopiesAndTranslation)
{
    const Mat4 m = mat4Of({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    Mat4 out;
    EXPECT_EQ(&mat4CopyNoTranslation(m, out), &out);
    // Elements 12 to 14 are cleared, while the last column, with its 16 in the corner, is copied
    // unchanged.
    EXPECT_TRUE(mat4Near(out, mat4Of({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 0, 0, 16}), 0.0f));
    // Columns 1 and 2 change sign in all four rows, translation included, so a transformed point
    // comes out with y and z negated.
    mat4CopyFlipYZ(out, m);
    EXPECT_TRUE(mat4Near(out, mat4Of({1, -2, -3, 4, 5, -6, -7, 8, 9, -10, -11, 12, 13, -14, -15, 16}), 0.0f));
    mat4Transpose(out, m);
    EXPECT_TRUE(mat4Near(out, mat4Of({1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16}), 0.0f));

    Mat4 t = m;
    // The offsets are added straight to elements 12 to 14, without regard to the rest of the
    // matrix: 13 + 1 + 10 = 24, 14 + 2 + 20 = 36 and 15 + 3 + 30 = 48.
    mat4AddTranslation(t, 1, 2, 3);
    mat4AddTranslationVec(t, {10, 20, 30});
    Vec3 v;
    EXPECT_EQ(&mat4GetTranslation(t, v), &v);
    EXPECT_TRUE(vec3Near(v, {24, 36, 48}, 0.0f));

    // The sum covers the first three rows with their fourth column: 1² + 2² + ... + 12² = 650. The
    // translation row is left out.
    EXPECT_FLOAT_EQ(mat4RowsSquaredSum(m), 650.0f);
    // The upper 3x3 gives 2 * 3 * 4 = 24. The nines around it would change the result if they were
    // read.
    EXPECT_FLOAT_EQ(mat4Determinant3x3(mat4Of({2, 0, 0, 9, 0, 3, 0, 9, 1, 0, 4, 9, 9, 9, 9, 9})), 24.0f);
}

TEST(Mat4RotateEuler, QuarterTurnAboutZ)
{
    const Mat4 m = eulerDeg(0, 0, 90);
    EXPECT_TRUE(mat4Near(m, mat4Of({0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}), 1e-6f));
    EXPECT_TRUE(vec3Near(transformPoint({1, 0, 0}, m), {0, -1, 0}, 1e-6f));

    Mat4 v = identityMat4();
    mat4RotateEulerVecRad(v, {0, 0, HALF_PI});
    EXPECT_TRUE(mat4Near(v, m, 1e-6f));
    v = identityMat4();
    mat4RotateEulerVecDeg(v, {0, 0, 90});
    EXPECT_TRUE(mat4Near(v, m, 0.0f));
}

TEST(Mat4RotateEuler, PostMultipliesCarryingThePosition)
{
    Mat4 m = identityMat4();
    mat4AddTranslation(m, 1, 0, 0);
    // The turn is multiplied on the right, so the position (1,0,0) already in the matrix swings to
    // (0,-1,0) instead of staying put.
    mat4RotateEulerDeg(m, 0, 0, 90);
    Vec3 t;
    EXPECT_TRUE(vec3Near(mat4GetTranslation(m, t), {0, -1, 0}, 1e-6f));

    Mat4 s = identityMat4();
    mat4AddTranslation(s, 1, 2, 3);
    mat4ScaleVec(s, {2, 3, 4});
    EXPECT_TRUE(vec3Near(mat4GetTranslation(s, t), {2, 6, 12}, 0.0f));
}

TEST(Mat4RotateAxis, TurnsAboutTheAxis)
{
    // About +Z, the axis form turns the other way from the Euler form.
    Mat4 m = identityMat4();
    mat4RotateAxisDeg(m, {0, 0, 1}, 90);
    EXPECT_TRUE(mat4Near(m, eulerDeg(0, 0, -90), 1e-6f));

    // The axis has unit length. Turning by 2.0943952 radians, 120 degrees, about this diagonal
    // carries X to Y and leaves the axis itself where it is.
    const Vec3 axis{1.0f / std::sqrt(3.0f), 1.0f / std::sqrt(3.0f), 1.0f / std::sqrt(3.0f)};
    Mat4 r = identityMat4();
    mat4RotateAxisRad(r, axis, 2.0943952f); // a third of a turn cycles the axes
    EXPECT_TRUE(isRotation(r, 1e-6f));
    EXPECT_TRUE(vec3Near(transformPoint(axis, r), axis, 1e-6f));
    EXPECT_TRUE(vec3Near(transformPoint({1, 0, 0}, r), {0, 1, 0}, 1e-6f));
}

TEST(Mat4ToEuler, RoundTripsAwayFromTheGimbal)
{
    // Middle angles reach 88 degrees, whose sine 0.99939 is still under the 0.9995 threshold, so
    // the three angles come back unsnapped. The outer angles stay within 180 degrees, as the
    // conversion could not return larger ones unchanged.
    const Vec3 cases[] = {{10, 20, 30},  {0, 0, 0},     {-45, 60, 120},  {170, -80, -170},
                          {90, 45, -90}, {-120, 88, 5}, {33, -88, -150}, {0, 0.01f, 179}};
    for (const Vec3& a : cases) {
        SCOPED_TRACE(testing::Message() << a.x << " " << a.y << " " << a.z);
        float x, y, z;
        mat4ToEulerDeg(eulerDeg(a.x, a.y, a.z), x, y, z);
        EXPECT_TRUE(vec3Near({x, y, z}, a, 2e-3f));
    }
}

TEST(Mat4ToEuler, GimbalSnapsTheMiddleAngleAndKeepsTheRotation)
{
    struct Case {
        Vec3 angles;
        float middle;    // expected middle angle
        float tolerance; // of the rebuilt matrix
    };
    // At the gimbal the outer two angles turn about the same line, so different pairs give one
    // rotation. The test therefore compares the middle angle and the rebuilt matrix, not x and z
    // with the input. Snapping 89 to 90 degrees moves elements by up to about 0.0175, the radians
    // in one degree, hence the 0.02.
    const Case cases[] = {
        {{0, 90, 0}, 90.0f, 1e-6f},     {{20, 90, 30}, 90.0f, 1e-6f},   {{-70, 90, 100}, 90.0f, 1e-6f},
        {{20, -90, 30}, -90.0f, 1e-6f}, {{150, -90, -40}, -90.0f, 1e-6f},
        // sin(89 degrees) = 0.99985 is past the 0.9995 threshold: snapped, one degree off at most.
        {{20, 89, 30}, 90.0f, 0.02f},   {{20, -89, 30}, -90.0f, 0.02f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angles.x << " " << c.angles.y << " " << c.angles.z);
        const Mat4 m = eulerDeg(c.angles.x, c.angles.y, c.angles.z);
        float x, y, z;
        mat4ToEulerDeg(m, x, y, z);
        EXPECT_FLOAT_EQ(y, c.middle);
        EXPECT_TRUE(mat4Near(eulerDeg(x, y, z), m, c.tolerance));

        // The outer pair is read from the matrix turned back by 90 degrees about Y.
        Mat4 turned = m;
        // The turn is +90 degrees for both gimbal signs, and the expected angles are then read
        // from the same elements in either case.
        mat4RotateEulerDeg(turned, 0, 90, 0);
        float xr, yr, zr;
        mat4ToEulerRad(m, xr, yr, zr);
        EXPECT_FLOAT_EQ(xr, std::atan2(-turned.m[6], turned.m[10]));
        EXPECT_FLOAT_EQ(zr, std::atan2(-turned.m[1], turned.m[0]));
    }
}

TEST(Mat4ToEuler, NotANumberTakesTheNegativeGimbal)
{
    Mat4 m = identityMat4();
    // Element 2 decides the middle angle. Ordered comparisons with NaN are false, so the result
    // depends on how the branches are arranged; this pins it to exactly -HALF_PI.
    m.m[2] = std::nanf("");
    float x, y, z;
    mat4ToEulerRad(m, x, y, z);
    EXPECT_EQ(y, -HALF_PI);
}

TEST(Mat4Inverse3x3, NormalMatrix)
{
    Mat4 out;
    const Mat4 r = eulerDeg(10, -50, 100);
    // The result is the inverse already transposed, as normals need it. For a pure rotation the
    // inverse is the transpose, so the two cancel and the rotation itself comes back.
    EXPECT_EQ(&mat4GetInverse3x3(r, out), &out);
    EXPECT_TRUE(mat4Near(out, r, 1e-6f));

    Mat4 d = identityMat4();
    // Powers of two have exact reciprocals, 0.5, 0.25 and 0.125, so the comparison can use zero
    // tolerance.
    mat4Scale(d, 2, 4, 8);
    d.m[12] = 5; // translation is not part of it
    mat4Inverse3x3(out, d);
    Mat4 expected = identityMat4();
    mat4Scale(expected, 0.5f, 0.25f, 0.125f);
    EXPECT_TRUE(mat4Near(out, expected, 0.0f));

    // Generic: the upper 3x3 times the transpose of the result is the identity.
    const Mat4 a = affineSample();
    mat4Inverse3x3(out, a);
    // Transposing the result back yields the plain inverse, which multiplied by a must give the
    // identity. The comparison stops at the upper 3x3 because a still carries its translation.
    Mat4 outT, product;
    mat4Transpose(outT, out);
    mat4Multiply(product, a, outT);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(product.m[4 * r + c], r == c ? 1.0f : 0.0f, 1e-5f);
}

TEST(Mat4Inverse, InvertsWithRowExchanges)
{
    const Mat4 cases[] = {
        affineSample(),
        // Column 0 reads 1, 5, 2, 0: rows 0 and 2 are exchanged first.
        mat4Of({1, 2, 0, 1, 5, 1, 3, 0, 2, 0, 1, 4, 0, 3, 1, 1}),
        // Zero diagonal: usable only through exchanges.
        mat4Of({0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0}),
        mat4Of({4, -2, 1, 3, 3, 6, -4, 2, 2, 1, 8, -5, 1, 3, 2, 7}),
    };
    for (const Mat4& m : cases) {
        Mat4 inv, product;
        EXPECT_EQ(&mat4GetInverse(m, inv), &inv);
        // Both orders are checked, since rounding may leave one product less exact than the other.
        mat4Multiply(product, m, inv);
        EXPECT_TRUE(mat4Near(product, identityMat4(), 2e-6f));
        mat4Multiply(product, inv, m);
        EXPECT_TRUE(mat4Near(product, identityMat4(), 2e-6f));
        // Inverting in place has to give the very same floats, so the source must not be read
        // after its elements are overwritten.
        Mat4 inPlace = m;
        mat4Inverse(inPlace, inPlace);
        EXPECT_TRUE(mat4Near(inPlace, inv, 0.0f));
    }
}

TEST(Mat4Inverse, SingularGivesNonFiniteElements)
{
    const Mat4 singular[] = {
        mat4Of({1, 2, 3, 0, 2, 4, 6, 0, 0, 0, 1, 0, 0, 0, 0, 1}), // two proportional rows
        mat4Of({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
    };
    for (const Mat4& m : singular) {
        Mat4 inv;
        mat4Inverse(inv, m);
        // A caller can recognise a singular input by testing the elements for infinities or NaNs,
        // as is done here. The first matrix is singular in its upper 3x3 as well, so the 3x3
        // inverse fails with it.
        EXPECT_FALSE(allFinite(inv));
        mat4Inverse3x3(inv, m);
        EXPECT_FALSE(allFinite(inv));
    }
}

TEST_F(UpVectorTest, StartsDownAndIsSettable)
{
    const Vec3 g = getOrientUpVector();
    EXPECT_TRUE(vec3Near(g, {0, -1, 0}, 0.0f));
    setOrientUpVector(0, 0, 1);
    EXPECT_TRUE(vec3Near(getOrientUpVector(), {0, 0, 1}, 0.0f));
}

TEST_F(UpVectorTest, DirectionFramesAroundTheParallelThreshold)
{
    using Builder = void (*)(Mat4&, const Vec3&, const Vec3&);
    struct Frame {
        Builder build;
        int axisRow; // row that holds the direction
        int upRow;   // row that holds the up-derived axis
    };
    // The up-derived axis lies in the row that follows the direction's row in the cycle 0, 1, 2,
    // 0.
    const Frame frames[] = {{mat4OrientXToDir, 0, 1}, {mat4OrientYToDir, 1, 2}, {mat4OrientZToDir, 2, 0}};
    struct Case {
        Vec3 up;
        Vec3 dir;
        bool rotatedReference; // |dot(up, dir)| > 0.9999
    };
    // cos(0.5 degree) = 0.999962 is past 0.9999, cos(1 degree) = 0.99985 is not.
    const float s05 = std::sin(0.5f * DEG_TO_RAD), c05 = std::cos(0.5f * DEG_TO_RAD);
    const float s1 = std::sin(1.0f * DEG_TO_RAD), c1 = std::cos(1.0f * DEG_TO_RAD);
    // The directions run along and against the up vector and lie on both sides of the threshold.
    // (0,5,0) also shows that the length is taken out before the test, and the sign does not
    // matter because the absolute value of the dot product decides.
    const Case cases[] = {
        {{0, -1, 0}, {1, 0, 0}, false},       {{0, -1, 0}, {0.3f, 0.4f, -2}, false},
        {{0, -1, 0}, {0, -1, 0}, true},       {{0, -1, 0}, {0, 5, 0}, true},
        {{0, -1, 0}, {s05, -c05, 0}, true},   {{0, -1, 0}, {0, -c1, s1}, false},
        {{0, 0, 1}, {0, 0, 1}, true},         {{0, 0, 1}, {s05, 0, -c05}, true},
        {{0, 0, 1}, {1, 1, 1}, false},
    };
    const Vec3 position{3, -4, 5};
    for (const Case& c : cases) {
        setOrientUpVector(c.up.x, c.up.y, c.up.z);
        const Vec3 g = c.up;
        // When up and direction are nearly parallel their cross product is close to zero and gives
        // no usable axis. Cycling the components gives another reference: (0,-1,0) becomes
        // (0,0,-1), and (0,0,1) becomes (1,0,0).
        const Vec3 r = c.rotatedReference ? Vec3{g.z, g.x, g.y} : g;
        Vec3 d = c.dir;
        vec3Normalize(d);
        for (const Frame& f : frames) {
            SCOPED_TRACE(testing::Message() << "up " << g.x << " " << g.y << " " << g.z << " dir " << d.x << " "
                                            << d.y << " " << d.z << " axis row " << f.axisRow);
            Mat4 m = identityMat4();
            f.build(m, position, c.dir);
            EXPECT_TRUE(isRotation(m, 2e-6f));
            EXPECT_TRUE(vec3Near(row3(m, f.axisRow), d, 1e-6f));
            // The up-derived axis lies in the plane of the reference and the direction, on the
            // reference's side.
            const Vec3 u = row3(m, f.upRow);
            Vec3 planeNormal;
            vec3Cross(planeNormal, r, d);
            // A dot product of zero with the plane's normal puts u in the plane of r and d. That
            // leaves two opposite choices perpendicular to d, and the positive dot product with r
            // picks one.
            EXPECT_NEAR(vec3Dot(u, planeNormal), 0.0f, 1e-5f);
            EXPECT_GT(vec3Dot(u, r), 0.0f);
            EXPECT_TRUE(vec3Near(transformPoint({0, 0, 0}, m), position, 0.0f));
            EXPECT_EQ(m.m[3], 0.0f);
            EXPECT_EQ(m.m[15], 1.0f);

            // Post-multiplied onto what m held.
            Mat4 start = affineSample(), frame = identityMat4(), expected;
            // The frame built from the identity serves as the right-hand factor, so the expected
            // matrix applies the old content of start first and the frame after it.
            f.build(frame, position, c.dir);
            mat4Multiply(expected, start, frame);
            f.build(start, position, c.dir);
            EXPECT_TRUE(mat4Near(start, expected, 0.0f));
        }
    }
}

TEST_F(UpVectorTest, UpVectorsThatGiveNoReferenceStillGiveFrames)
{
    struct Case {
        Vec3 up, dir;
    };
    const Case cases[] = {
        {{1, 1, 1}, {2, 2, 2}},       // rotating the components of a diagonal changes nothing
        {{0, -0.5f, 0}, {0, -1, 0}},  // short: below the parallel test, yet along the direction
        {{0, 0, 0}, {1, 2, 3}},       // no up vector at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "up " << c.up.x << " " << c.up.y << " " << c.up.z);
        setOrientUpVector(c.up.x, c.up.y, c.up.z);
        Vec3 d = c.dir;
        vec3Normalize(d);
        Mat4 m = identityMat4();
        mat4OrientYToDir(m, {0, 0, 0}, c.dir);
        // Which way the other two axes point is left open. The test asks for a proper rotation
        // with the direction in row 1, where a plain cross product with the up vector would give
        // zero.
        EXPECT_TRUE(isRotation(m, 2e-6f));
        EXPECT_TRUE(vec3Near(row3(m, 1), d, 1e-6f));
    }
}

TEST_F(UpVectorTest, DirectionAlongTheDefaultUpUsesTheRotatedReference)
{
    Mat4 m = identityMat4();
    mat4OrientZToDir(m, {0, 0, 0}, {0, -1, 0});
    // Reference (g.z, g.x, g.y) = (0, 0, -1).
    EXPECT_TRUE(vec3Near(row3(m, 0), {0, 0, -1}, 0.0f));
    // Row 1 completes the right-handed set as row 2 cross row 0: (0,-1,0) x (0,0,-1) = (1,0,0).
    EXPECT_TRUE(vec3Near(row3(m, 1), {1, 0, 0}, 0.0f));
    EXPECT_TRUE(vec3Near(row3(m, 2), {0, -1, 0}, 0.0f));
}

TEST_F(UpVectorTest, ViewMatrixLooksAlongTheDirection)
{
    struct Case {
        Vec3 up, dir;
        Vec3 expectedU; // column 0 before the roll; NaN x when derived from the up vector
    };
    // NaN marks a case without a fixed expected axis; the loop then skips that comparison but
    // still checks the direction and the rotation.
    const float nan = std::nanf("");
    const Case cases[] = {
        {{0, -1, 0}, {0, -1, 0}, {0, 0, -1}}, // parallel: fixed fallback by the sign
        {{0, -1, 0}, {0, 2, 0}, {0, 0, 1}},
        {{0, -1, 0}, {0.000001f, -1, 0}, {0, 0, -1}},
        // The fixed fallback would lie along the direction: the least aligned world axis serves.
        {{0, 0, 1}, {0, 0, 3}, {1, 0, 0}},
        {{0, 0, -0.5f}, {0, 0, 1}, {1, 0, 0}},   // short up vector along the direction
        {{0, -1, 0}, {1, 0, 0}, {0, -1, 0}},
        {{0, -1, 0}, {1, 2, 3}, {nan, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dir " << c.dir.x << " " << c.dir.y << " " << c.dir.z);
        setOrientUpVector(c.up.x, c.up.y, c.up.z);
        Vec3 d = c.dir;
        vec3Normalize(d);
        const Vec3 eye{1, 2, 3};
        Mat4 out;
        // A roll of -90 cancels the final turn and leaves the basis in the columns.
        mat4ViewFromDir(out, {0, 0, 0}, c.dir, -90.0f);
        // A view matrix holds its axes in columns, unlike the direction frames with their rows, so
        // u is elements 0, 4 and 8, and the direction is 2, 6 and 10.
        const Vec3 u{out.m[0], out.m[4], out.m[8]};
        if (!std::isnan(c.expectedU.x)) {
            EXPECT_TRUE(vec3Near(u, c.expectedU, 1e-6f));
        }
        EXPECT_TRUE(vec3Near({out.m[2], out.m[6], out.m[10]}, d, 1e-6f));
        Mat4 basis;
        mat4Transpose(basis, out);
        EXPECT_TRUE(isRotation(basis, 2e-6f));

        // The roll turns about the viewing axis, so neither value may move these points: the eye
        // lands on the origin, and a point 5 units ahead lands at (0,0,5).
        for (float roll : {0.0f, 30.0f}) {
            mat4ViewFromDir(out, eye, c.dir, roll);
            EXPECT_TRUE(vec3Near(transformPoint(eye, out), {0, 0, 0}, 1e-6f));
            const Vec3 ahead{eye.x + 5 * d.x, eye.y + 5 * d.y, eye.z + 5 * d.z};
            EXPECT_TRUE(vec3Near(transformPoint(ahead, out), {0, 0, 5}, 5e-6f));
        }
    }
}

TEST(Mat4SetReflection, MirrorsAboutThePlane)
{
    Mat4 m;
    // The four numbers are the plane's normal and offset, with y - 2 = 0 here. The point's height
    // 5 is mirrored to 2 * 2 - 5 = -1, and x and z stay.
    mat4SetReflection(m, 0, 1, 0, -2); // the plane y = 2
    EXPECT_TRUE(vec3Near(transformPoint({1, 5, 3}, m), {1, -1, 3}, 0.0f));
    EXPECT_EQ(m.m[3], 0.0f);
    EXPECT_EQ(m.m[15], 1.0f);

    const float k = 1.0f / std::sqrt(3.0f);
    // A reflection undoes itself, so applying it twice gives the identity. The slanted unit normal
    // and the nonzero offset bring the off-diagonal and translation elements into the check.
    mat4SetReflection(m, k, k, k, 1.5f);
    Mat4 twice;
    mat4Multiply(twice, m, m);
    EXPECT_TRUE(mat4Near(twice, identityMat4(), 1e-6f));
}

TEST(Mat4PlanarShadow, ProjectsOntoThePlaneFromTheLight)
{
    const Plane ground{0, 1, 0, 0};
    Mat4 out;
    std::fill(std::begin(out.m), std::end(out.m), 99.0f); // every element is written
    mat4PlanarShadow(out, {0, 10, 0, 1}, ground);
    // The ray from the light at height 10 through (1,5,0) drops 5 units for each unit of x, so it
    // meets the ground at (2,0,0).
    const float p[4] = {1, 5, 0, 1};
    float q[4];
    for (int c = 0; c < 4; ++c)
        q[c] = p[0] * out.m[c] + p[1] * out.m[4 + c] + p[2] * out.m[8 + c] + p[3] * out.m[12 + c];
    // The projection leaves a weight other than 1 in q[3], so the point is correct only after the
    // division.
    EXPECT_TRUE(vec3Near({q[0] / q[3], q[1] / q[3], q[2] / q[3]}, {2, 0, 0}, 1e-6f));

    // A directional light (w = 0) shifts along its direction.
    mat4PlanarShadow(out, {1, -1, 0, 0}, ground);
    const Vec3 s = transformPoint({0, 3, 0}, out);
    // The weight is worked out by hand from the last column; x and z are zero, so just the terms
    // for y = 3 and the constant remain. Falling 3 units along (1,-1,0) moves the shadow to x = 3.
    const float w = 3 * out.m[7] + out.m[15];
    EXPECT_TRUE(vec3Near({s.x / w, s.y / w, s.z / w}, {3, 0, 0}, 1e-6f));
}
