/*
 * Gives Vec3 value-style arithmetic and applies Mat4 transforms to points and directions. Matrices
 * are read row by row from a flat array, with the translation in elements 12 to 14.
 */
#pragma once

// Small vector helpers of the rigid-body code (row vectors, as Mat4 uses them).

#include "foundation/maths/mat4.h"
#include "foundation/maths/vec.h"

inline Vec3 v3(float x, float y, float z) { return Vec3{x, y, z}; }
inline Vec3 operator+(const Vec3& a, const Vec3& b) { return Vec3{a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(const Vec3& a, const Vec3& b) { return Vec3{a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator-(const Vec3& a) { return Vec3{-a.x, -a.y, -a.z}; }
inline Vec3 operator*(const Vec3& a, float s) { return Vec3{a.x * s, a.y * s, a.z * s}; }
inline Vec3 operator*(float s, const Vec3& a) { return Vec3{a.x * s, a.y * s, a.z * s}; }
inline Vec3& operator+=(Vec3& a, const Vec3& b)
{
    a.x += b.x;
    a.y += b.y;
    a.z += b.z;
    return a;
}
inline Vec3 cross(const Vec3& a, const Vec3& b)
{
    Vec3 out;
    vec3Cross(out, a, b);
    return out;
}

// p x M with the translation row added.
inline Vec3 transformPoint(const Vec3& p, const Mat4& m)
{
    // The fourth column is not read, so there is no perspective divide. With a pure translation of
    // (5, 0, 0), (1, 2, 3) becomes (6, 2, 3).
    const float* e = m.m;
    return Vec3{p.x * e[0] + p.y * e[4] + p.z * e[8] + e[12], p.x * e[1] + p.y * e[5] + p.z * e[9] + e[13],
                p.x * e[2] + p.y * e[6] + p.z * e[10] + e[14]};
}

// v x (upper 3x3 of M).
inline Vec3 transformDirection(const Vec3& v, const Mat4& m)
{
    // Elements 12 to 14 are left out, so moving the frame does not alter a velocity or an axis.
    const float* e = m.m;
    return Vec3{v.x * e[0] + v.y * e[4] + v.z * e[8], v.x * e[1] + v.y * e[5] + v.z * e[9],
                v.x * e[2] + v.y * e[6] + v.z * e[10]};
}

// Works on a copy; the caller's vector keeps its length.
inline Vec3 normalized(Vec3 v)
{
    vec3Normalize(v);
    return v;
}
