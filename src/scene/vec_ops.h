#pragma once

// Small vector helpers of the scene passes (row vectors: p' = p x M).

#include "foundation/maths/mat4.h"
#include "foundation/maths/vec.h"

namespace sv {

inline Vec3 add(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 sub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 scale(const Vec3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vec3 lerp(const Vec3& a, const Vec3& b, float t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}
inline float distance(const Vec3& a, const Vec3& b) { return vec3Length(sub(a, b)); }
// p within the box {min x, max x, min y, max y, min z, max z}, not on its faces.
inline bool strictlyInside(const float* b, const Vec3& p)
{
    return b[0] < p.x && p.x < b[1] && b[2] < p.y && p.y < b[3] && b[4] < p.z && p.z < b[5];
}
inline Vec3 unit(Vec3 v)
{
    vec3Normalize(v);
    return v;
}
inline Vec3 point(const Mat4& m, const Vec3& p)
{
    const float* e = m.m;
    return {p.x * e[0] + p.y * e[4] + p.z * e[8] + e[12], p.x * e[1] + p.y * e[5] + p.z * e[9] + e[13],
            p.x * e[2] + p.y * e[6] + p.z * e[10] + e[14]};
}
inline Vec3 translation(const Mat4& m) { return {m.m[12], m.m[13], m.m[14]}; }
inline Mat4 identity()
{
    Mat4 m;
    mat4Identity(m);
    return m;
}
inline Mat4 multiply(const Mat4& a, const Mat4& b)
{
    Mat4 out;
    mat4Multiply(out, a, b);
    return out;
}

}  // namespace sv
