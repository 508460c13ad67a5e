#pragma once

// Small helpers shared by the maths tests.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "foundation/maths/mat4.h"
#include "foundation/maths/vec.h"

inline Mat4 identityMat4()
{
    Mat4 m;
    mat4Identity(m);
    return m;
}

// The matrix of a rotation by Euler angles in degrees.
inline Mat4 eulerDeg(float x, float y, float z)
{
    Mat4 m = identityMat4();
    mat4RotateEulerDeg(m, x, y, z);
    return m;
}

// A matrix from its 16 elements in row-major order.
inline Mat4 mat4Of(std::initializer_list<float> values)
{
    Mat4 m{};
    int i = 0;
    for (float v : values)
        m.m[i++] = v;
    return m;
}

// p x M for the row vector (p, 1), without the divide by w.
inline Vec3 transformPoint(const Vec3& p, const Mat4& m)
{
    return {p.x * m.m[0] + p.y * m.m[4] + p.z * m.m[8] + m.m[12],
            p.x * m.m[1] + p.y * m.m[5] + p.z * m.m[9] + m.m[13],
            p.x * m.m[2] + p.y * m.m[6] + p.z * m.m[10] + m.m[14]};
}

inline Vec3 row3(const Mat4& m, int r) { return {m.m[4 * r], m.m[4 * r + 1], m.m[4 * r + 2]}; }

inline ::testing::AssertionResult vec3Near(const Vec3& actual, const Vec3& expected, float tolerance)
{
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z
                                         << ") differs from (" << expected.x << ", " << expected.y << ", "
                                         << expected.z << ") by more than " << tolerance;
}

inline ::testing::AssertionResult mat4Near(const Mat4& actual, const Mat4& expected, float tolerance)
{
    for (int i = 0; i < 16; ++i) {
        if (!(std::fabs(actual.m[i] - expected.m[i]) <= tolerance))
            return ::testing::AssertionFailure() << "element " << i << " is " << actual.m[i] << ", expected "
                                                 << expected.m[i] << " within " << tolerance;
    }
    return ::testing::AssertionSuccess();
}

// Rows 0-2 of the upper 3x3 are unit length, pairwise orthogonal and right-handed.
inline ::testing::AssertionResult isRotation(const Mat4& m, float tolerance)
{
    const Vec3 r0 = row3(m, 0), r1 = row3(m, 1), r2 = row3(m, 2);
    Vec3 c;
    vec3Cross(c, r0, r1);
    const float checks[] = {vec3Length(r0) - 1.0f, vec3Length(r1) - 1.0f, vec3Length(r2) - 1.0f,
                            vec3Dot(r0, r1), vec3Dot(r1, r2), vec3Dot(r0, r2), vec3Dot(c, r2) - 1.0f};
    for (float e : checks)
        if (!(std::fabs(e) <= tolerance))
            return ::testing::AssertionFailure() << "not a rotation: deviation " << e;
    return ::testing::AssertionSuccess();
}
