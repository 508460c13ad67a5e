/*
 * Holds the vector operations that need square roots or text formatting, and builds axes
 * perpendicular to a direction on top of the normalisation here.
 */
#include "foundation/maths/vec.h"

#include <cmath>
#include <cstdio>

#include "foundation/maths/math_constants.h"

float vec2Length(const Vec2& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

float vec3Length(const Vec3& v) { return std::sqrt(vec3LengthSq(v)); }

float vec2Normalize(Vec2& v)
{
    const float length = vec2Length(v);
    if (!(length > 0.0f))
        return 0.0f;
    const float inv = 1.0f / length;
    v.x *= inv;
    v.y *= inv;
    return inv;
}

float vec3Normalize(Vec3& v)
{
    const float length = vec3Length(v);
    if (!(length > 0.0f))
        return 0.0f;
    const float inv = 1.0f / length;
    v.x *= inv;
    v.y *= inv;
    v.z *= inv;
    return inv;
}

const char* vec3FormatXYZ(const Vec3& v)
{
    // Per thread, so a log line built on a worker cannot be torn by another thread.
    static thread_local char text[192];
    // The largest finite float prints as at most 46 characters, so a line needs no more than 145
    // and fits.
    std::snprintf(text, sizeof text, "xyz: %3.5f %3.5f %3.5f", double(v.x), double(v.y), double(v.z));
    return text;
}

void vec3OrthoAxisFromDir(Vec3& out, const Vec3& dir, int32_t flag)
{
    // Working on a copy lets out be the same object as dir.
    Vec3 d = dir;
    vec3Normalize(d);
    const float f = -d.y; // dot(d, (0, -1, 0))
    Vec3 u;
    // Near the vertical the projection below would shrink to almost nothing, so a fixed x axis is
    // taken instead.
    if (std::fabs(f) > 1.0f - NEAR_PARALLEL_EPSILON) {
        vec3Set(u, f > 0.0f ? 1.0f : -1.0f, 0.0f, 0.0f);
    } else {
        // Removes from (0, -1, 0) its part along d: d = (0.6, -0.8, 0) gives f = 0.8 and u =
        // (-0.48, -0.36, 0), normalised to (-0.8, -0.6, 0).
        vec3Set(u, -f * d.x, -1.0f - f * d.y, -f * d.z);
        vec3Normalize(u);
    }
    if (flag == 0) {
        out = u;
        return;
    }
    vec3Cross(out, d, u);
    vec3Normalize(out);
}
