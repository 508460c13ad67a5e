#pragma once

// Small vector steps of the transform commands: sums, differences, scaling, a component by axis and
// points or directions taken through a matrix as row vectors (p x M).

#include "foundation/maths/mat4.h"
#include "foundation/maths/vec.h"

#include <cstdint>

inline Vec3 rzAdd(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 rzSub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 rzScale(const Vec3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vec3 rzMul(const Vec3& a, const Vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline Vec3 rzUnit(Vec3 v)
{
    vec3Normalize(v);
    return v;
}
// Axis 0 x, 1 y, anything else z.
inline float& rzComponent(Vec3& v, int32_t axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
inline float rzComponent(const Vec3& v, int32_t axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

inline Mat4 rzIdentity()
{
    Mat4 m;
    mat4Identity(m);
    return m;
}

inline Vec3 rzPointTimes(const Vec3& p, const Mat4& m)
{
    const float* M = m.m;
    return {p.x * M[0] + p.y * M[4] + p.z * M[8] + M[12], p.x * M[1] + p.y * M[5] + p.z * M[9] + M[13],
            p.x * M[2] + p.y * M[6] + p.z * M[10] + M[14]};
}

inline Vec3 rzDirectionTimes(const Vec3& p, const Mat4& m)
{
    const float* M = m.m;
    return {p.x * M[0] + p.y * M[4] + p.z * M[8], p.x * M[1] + p.y * M[5] + p.z * M[9],
            p.x * M[2] + p.y * M[6] + p.z * M[10]};
}
