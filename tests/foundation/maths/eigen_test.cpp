#include "foundation/maths/eigen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "../maths_test_helpers.h"

namespace {

Mat4 symmetric(float a00, float a11, float a22, float a01, float a02, float a12)
{
    return mat4Of({a00, a01, a02, 0, a01, a11, a12, 0, a02, a12, a22, 0, 0, 0, 0, 1});
}

// Rows 0-2 of v are orthonormal and each is an eigenvector of the upper 3x3 of a.
void expectEigenvectors(const Mat4& a, const Mat4& v, float tolerance)
{
    EXPECT_TRUE(isRotation(v, 1e-5f) || [&] {
        Mat4 flipped = v; // a left-handed set is as good
        for (int c = 0; c < 3; ++c)
            flipped.m[8 + c] = -flipped.m[8 + c];
        return isRotation(flipped, 1e-5f);
    }());
    float scale = 0.0f;
    for (int i = 0; i < 12; ++i)
        scale = std::fmax(scale, std::fabs(a.m[i]));
    for (int r = 0; r < 3; ++r) {
        const Vec3 e = row3(v, r);
        // a is symmetric, so row times a is a times the column.
        const Vec3 ae{e.x * a.m[0] + e.y * a.m[4] + e.z * a.m[8], e.x * a.m[1] + e.y * a.m[5] + e.z * a.m[9],
                      e.x * a.m[2] + e.y * a.m[6] + e.z * a.m[10]};
        const float lambda = vec3Dot(e, ae);
        EXPECT_TRUE(vec3Near(ae, {lambda * e.x, lambda * e.y, lambda * e.z}, tolerance * std::fmax(scale, 1.0f)))
            << "row " << r;
    }
    EXPECT_EQ(v.m[3], 0.0f);
    EXPECT_EQ(v.m[12], 0.0f);
    EXPECT_EQ(v.m[15], 1.0f);
}

} // namespace

TEST(Mat3JacobiEigen, GenericSymmetricMatrices)
{
    const Mat4 cases[] = {
        symmetric(4, 1, -2, 2, 0.5f, -1),
        symmetric(10, 3, 1, 0.1f, 0.2f, 0.3f),
        symmetric(1, 2, 3, 0, 0, 1e-3f),
        symmetric(2500, 900, 100, 1200, -300, 50), // spread of a point set, large magnitudes
    };
    for (const Mat4& a : cases) {
        Mat4 v;
        mat3JacobiEigen(v, a);
        expectEigenvectors(a, v, 1e-5f);
    }

    std::mt19937 rng(7);
    std::uniform_real_distribution<float> value(-5.0f, 5.0f);
    for (int i = 0; i < 50; ++i) {
        const Mat4 a = symmetric(value(rng), value(rng), value(rng), value(rng), value(rng), value(rng));
        Mat4 v;
        mat3JacobiEigen(v, a);
        expectEigenvectors(a, v, 1e-5f);
    }
}

TEST(Mat3JacobiEigen, EqualDiagonalElementsStillRotate)
{
    // A00 = A11 with A01 set: the pair needs a quarter turn, which a zero angle would never give.
    Mat4 v;
    const Mat4 pair = symmetric(2, 2, 5, 1, 0, 0);
    mat3JacobiEigen(v, pair);
    expectEigenvectors(pair, v, 1e-6f);
    const float h = std::sqrt(0.5f);
    EXPECT_NEAR(std::fabs(v.m[0]), h, 1e-6f);
    EXPECT_NEAR(std::fabs(v.m[1]), h, 1e-6f);

    const Mat4 cases[] = {
        symmetric(3, 3, 3, 1, 1, 1),
        symmetric(1, 1, 1, 1, 1, 1), // rank one
        symmetric(0, 0, 0, 1, 0, 0),
        symmetric(2, 7, 2, 0, 1.5f, 0),
        symmetric(-1, -1, 4, -2, 0.5f, 0.5f),
    };
    for (const Mat4& a : cases) {
        mat3JacobiEigen(v, a);
        expectEigenvectors(a, v, 1e-5f);
    }
}

TEST(Mat3JacobiEigen, DiagonalInputGivesTheIdentity)
{
    Mat4 v;
    mat3JacobiEigen(v, symmetric(3, -1, 2, 0, 0, 0));
    EXPECT_TRUE(mat4Near(v, identityMat4(), 0.0f));
    // Elements outside the upper 3x3 are ignored.
    Mat4 a = symmetric(3, 1, 2, 0, 0, 0);
    a.m[3] = a.m[12] = 9;
    mat3JacobiEigen(v, a);
    EXPECT_TRUE(mat4Near(v, identityMat4(), 0.0f));
}
