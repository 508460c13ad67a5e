#pragma once

// Plain float vectors. Vec3 is the script language's `vector`; generated code addresses its
// components by offset, so the layouts are fixed.

#include <cstdint>

struct Vec2 {
    float x, y;
};

struct Vec3 {
    float x, y, z;
};

// Homogeneous point (w = 1) or light position.
struct Vec4 {
    float x, y, z, w;
};

static_assert(sizeof(Vec2) == 8);
static_assert(sizeof(Vec3) == 12);
static_assert(sizeof(Vec4) == 16);

inline void vec2Set(Vec2& v, float x, float y) { v.x = x; v.y = y; }
inline void vec3Set(Vec3& v, float x, float y, float z) { v.x = x; v.y = y; v.z = z; }
inline void vec3Assign(Vec3& v, float x, float y, float z) { vec3Set(v, x, y, z); }
inline void vec4Set(Vec4& v, float x, float y, float z, float w) { v.x = x; v.y = y; v.z = z; v.w = w; }
inline void vec4SetPoint(Vec4& v, float x, float y, float z) { vec4Set(v, x, y, z, 1.0f); }
inline void vec4FromPoint(Vec4& out, const Vec3& p) { vec4Set(out, p.x, p.y, p.z, 1.0f); }

inline float vec3LengthSq(const Vec3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
inline float vec3Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// out may be a or b.
inline void vec3Cross(Vec3& out, const Vec3& a, const Vec3& b)
{
    const float x = a.y * b.z - a.z * b.y;
    const float y = a.z * b.x - a.x * b.z;
    const float z = a.x * b.y - a.y * b.x;
    out.x = x;
    out.y = y;
    out.z = z;
}

inline void vec3Negate(Vec3& v) { v.x = -v.x; v.y = -v.y; v.z = -v.z; }

float vec2Length(const Vec2& v);
float vec3Length(const Vec3& v);

// Divides v by its length and returns 1/length; a zero vector is left as it is and 0 returned.
float vec2Normalize(Vec2& v);
float vec3Normalize(Vec3& v);

// "xyz: %3.5f %3.5f %3.5f" of v in a buffer of the calling thread that the next call overwrites.
const char* vec3FormatXYZ(const Vec3& v);

// An axis perpendicular to dir built from the fixed (0, -1, 0) (the global up vector is not read):
// flag 0 gives that axis, flag 1 the side axis dir x axis. Both are unit length for a non-zero dir.
void vec3OrthoAxisFromDir(Vec3& out, const Vec3& dir, int32_t flag);
