/*
 * Measures triangles and intersects segments with them. The segment test first finds where the
 * segment crosses the triangle's plane, then checks that point against the three edges.
 */
#include "foundation/maths/triangle.h"

namespace {

Vec3 sub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// ((p - from) x (to - from)) . n >= 0: p lies on the inner side of the edge from -> to.
bool insideEdge(const Vec3& p, const Vec3& from, const Vec3& to, const Vec3& n)
{
    Vec3 side;
    vec3Cross(side, sub(p, from), sub(to, from));
    return vec3Dot(side, n) >= 0.0f;
}

} // namespace

float triangleArea(const Vec3& a, const Vec3& b, const Vec3& c)
{
    Vec3 n;
    vec3Cross(n, sub(b, a), sub(c, a));
    return 0.5f * vec3Length(n);
}

bool segmentHitsTriangle(const Vec3& start, const Vec3& end, const Vec3& a, const Vec3& b,
                         const Vec3& c, const Vec3& normal, Vec3& hit)
{
    const float k = vec3Dot(normal, a);
    // Both distances are scaled by the normal's length, which cancels in t: da = 2 and db = -6
    // give t = 0.25. A zero normal makes both 0, so nothing is hit.
    const float da = vec3Dot(normal, start) - k;
    const float db = vec3Dot(normal, end) - k;
    // Also refuses NaN distances.
    if (!(da * db < 0.0f))
        return false;
    const float t = da / (da - db);
    const Vec3 h{start.x + t * (end.x - start.x), start.y + t * (end.y - start.y),
                 start.z + t * (end.z - start.z)};
    // A point exactly on an edge counts as inside, so neighbouring triangles can both report it.
    if (!insideEdge(h, a, b, normal) || !insideEdge(h, b, c, normal) || !insideEdge(h, c, a, normal))
        return false;
    hit = h;
    return true;
}
