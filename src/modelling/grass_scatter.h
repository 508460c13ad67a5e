#pragma once

// Vegetation over the focused world object of a scene: textured crossed grass cards, or randomly
// turned copies of a mesh (merged, or one real copy and boxes naming it). Points come from
// area-weighted sampling of the object's faces with the shared random table, rewound first, so a
// line always gives the same result. Merged results are cut into a quadtree of added objects.

#include <cmath>
#include <cstdint>

struct MeshObject;
struct SceneContext;

#include "foundation/maths/vec.h"

// A point of the focused object's surface and its unit normal.
struct SurfacePoint {
    Vec3 position;
    Vec3 normal;
};

// Walks the faces of a mesh whose world coordinates are current with the running fraction of the
// samplers: face f's doubled area times k is added, and fn(f, count) gets the number of whole units
// taken off (counted arithmetically). A false answer from fn, or a non-finite sum, ends the walk.
template <class Fn>
void genForEachFaceCandidates(const MeshObject* mesh, double k, Fn&& fn);
// The point at (r1 mod 10000) x 1e-4 and (r2 mod 10000) x 1e-4 x (1 - B) of face f, its normal the
// same mix of the corners' world normals, normalised, and negated when asked.
SurfacePoint genFacePoint(const MeshObject* mesh, int32_t f, int32_t r1, int32_t r2, bool negate);

// worldBounds of every added object: its own world box, or a clone's source box under the clone's
// placement; from +-10000000.
void genRefreshAddedBounds(SceneContext* scene);

void genGrassCards(SceneContext* scene, int32_t textureSlot, int32_t size, int32_t height, int32_t density,
                   int32_t splitDepth, int32_t crossA, int32_t crossB, int32_t skip, int32_t noUnder);
// mode 666: one copy "BASEIMP%d" and boxes "IMP%d" naming it; 0: merged copies oriented to the
// surface; other values: merged copies kept upright. underMode 1 accepts every point under an object.
void genScatterCopies(SceneContext* scene, MeshObject* source, int32_t density, int32_t splitDepth, int32_t skip,
                      int32_t underMode, int32_t mode);

// Quadrant splits: a piece at maxDepth (or one that no longer divides) becomes an added "GRASS"
// object; groups of 4 faces (grass) or of one copy's faces (scatter) stay together. Both return 0.
int32_t genGrassSplit(SceneContext* scene, int32_t depth, int32_t maxDepth, MeshObject* mesh);
int32_t genScatterSplit(SceneContext* scene, int32_t depth, int32_t maxDepth, MeshObject* mesh, const MeshObject* copied);

#include "mesh/mesh_record.h"

template <class Fn>
void genForEachFaceCandidates(const MeshObject* mesh, double k, Fn&& fn) {
    double w = 0.0;
    for (int32_t f = 0; f < mesh->faceCount; ++f) {
        const MeshFace& face = mesh->faces[f];
        const Vec3 p0 = mesh->vertices[face.v0].worldPosition, p1 = mesh->vertices[face.v1].worldPosition,
                   p2 = mesh->vertices[face.v2].worldPosition;
        const Vec3 a{p1.x - p0.x, p1.y - p0.y, p1.z - p0.z}, b{p2.x - p0.x, p2.y - p0.y, p2.z - p0.z};
        Vec3 c;
        vec3Cross(c, a, b);
        w += std::sqrt(double(vec3LengthSq(c))) * k;
        if (!std::isfinite(w)) return;
        int64_t count = 0;
        if (w > 1.0) {
            // As many as 1 can be taken off while the fraction stays above 1.
            const double whole = std::ceil(w) - 1.0;
            if (whole > 9e15) return;
            count = int64_t(whole);
            w -= whole;
        }
        if (!fn(f, count)) return;
    }
}
