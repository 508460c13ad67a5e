#pragma once

// Steps the region mappings and the light-map charts share: a region's boundary edges, the test that
// a boundary edge supports the whole boundary, and the rectangle of the boundary in a frame.

#include <cstdint>
#include <vector>

#include "foundation/lists/pair_list.h"
#include "foundation/maths/vec.h"

struct MeshObject;

// Faces whose tag is value, in index order.
std::vector<int32_t> regionFaces(const MeshObject* mesh, int32_t value);
// The seed's normal, replaced by each region face's normal longer than 0.5 (the last one wins).
Vec3 regionNormal(const MeshObject* mesh, int32_t seed, const std::vector<int32_t>& faces);
// Directed boundary edges of the faces (capacity 3e + 3), in the order first met.
void regionBoundary(const MeshObject* mesh, const std::vector<int32_t>& faces, PairList& boundary);

// Whether boundary edge i (a -> b) has every boundary vertex other than a, b and c on or behind
// the plane through a with normal normalise(n x (b - a)); c is the end of the first unflagged edge
// leaving b (-1 when none: only a and b are excluded).
bool boundaryEdgeSupports(const MeshObject* mesh, PairList& boundary, int32_t i, const Vec3& n, int32_t& c);

struct BoundaryRectangle {
    Vec3 origin;
    float width, height;
};
// The rectangle of all boundary vertices in the frame (u, v) anchored at corner b.
BoundaryRectangle boundaryRectangle(const MeshObject* mesh, const PairList& boundary, const Vec3& b, const Vec3& u,
                                    const Vec3& v);

// q / d, 0 when d is 0 (a region flat along an axis).
inline float chartQuotient(float q, float d) { return d != 0.0f ? q / d : 0.0f; }

inline Vec3 vecSub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 vecAdd(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 vecScale(const Vec3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vec3 vecUnitCross(const Vec3& a, const Vec3& b)
{
    Vec3 r;
    vec3Cross(r, a, b);
    vec3Normalize(r);
    return r;
}
