// The placed probes: an object's world data are recomputed for a trial pose (position, rotation and,
// for the Scale members, a scale), the probe segment is tested against that placement with the
// facing filter alone, and the world data are then rebuilt from the object's own pose. The Closest
// members keep the hit nearest the segment's base along its direction, the others the last hit in
// face order. Every hit is reported through `world` with `added` -1, for added objects too.

#include "builtins/simulation/simulation_handlers.h"

#include "builtins/scene/collision_results.h"
#include "builtins/scene/scene_access.h"
#include "builtins/simulation/collision/probe_filters.h"
#include "mesh/collision/segment_hits.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_record.h"
#include "mesh/mesh_swap.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

#include <iterator>

namespace {

using Args = ScriptVariable*;

enum PlacedForm : unsigned {
    WORLD = 1,         // world table (else added); the facing rule follows the inverted-normals flag
    CLOSEST = 2,       // keeps the hit nearest base along dir
    VECTOR_SCALE = 4,  // (wo, p, r, s, base, dir): scaled by s before the rotation
    UNIFORM_SCALE = 8, // (wo, p, r, base, dir, scale): scaled uniformly after the rotation
    PLACED_LOD = 16,          // the object's level-of-detail mesh when it has one
};

// Keys at or beyond this never win a Closest member.
constexpr float FIRST_KEY = 1000000.0f;

template <unsigned F>
int32_t YUB_MSABI placedProbe(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    const int32_t wo = a[0].intValue;
    MeshObject* o = (F & WORLD) != 0 ? worldAt(s, wo) : addedAt(s, wo);
    constexpr int k = (F & VECTOR_SCALE) != 0 ? 4 : 3;  // where base stands
    Vec3 p, r, scale{1.0f, 1.0f, 1.0f}, base, dir;
    if (o == nullptr || !argVec3(a[1], p) || !argVec3(a[2], r) || !argVec3(a[k], base) || !argVec3(a[k + 1], dir) ||
        ((F & VECTOR_SCALE) != 0 && !argVec3(a[3], scale)))
        return 0;
    if ((F & UNIFORM_SCALE) != 0) {
        const float u = a[5].floatValue;
        scale = {u, u, u};
    }
    meshWakeIfSwapped(o);
    MeshObject* mesh = (F & PLACED_LOD) != 0 && o->lodMesh != nullptr ? o->lodMesh : o;

    Mat4 m, n;
    mat4Identity(m);
    if ((F & VECTOR_SCALE) != 0) mat4ScaleVec(m, scale);
    mat4RotateEulerVecDeg(m, r);
    if ((F & UNIFORM_SCALE) != 0) mat4ScaleVec(m, scale);
    mat4AddTranslationVec(m, p);
    mat4Identity(n);
    mat4RotateEulerVecDeg(n, r);
    meshUpdateWorldCoordsFromMatrix(mesh, m, n);

    const ProbeSegment seg = probeSegment(base, dir);
    const bool inverted = (F & WORLD) != 0 && o->meshFlags != 0;
    float best = FIRST_KEY;
    int32_t hits = 0;
    const int32_t faces = probeFaceCount(mesh);
    for (int32_t f = 0; f < faces; ++f) {
        if (!probeFacing(seg.dir, mesh->faces[f].worldNormal, inverted) || !faceSegmentIntersect(mesh, seg.start, seg.end, f))
            continue;
        if ((F & CLOSEST) != 0) {
            const Vec3& h = mesh->lastHitPoint;
            const float key = vec3Dot(Vec3{h.x - base.x, h.y - base.y, h.z - base.z}, seg.dir);
            if (!(key < best)) continue;
            best = key;
        }
        probeRecord(mesh, f, -1, wo);
        ++hits;
    }
    meshUpdateWorldCoords(mesh);
    return hits > 0 ? 1 : 0;
}

const BuiltinIntRow placedIntRows[] = {
    {"int collideAddedPlaced(int wo,vector p,vector r,vector base,vector dir)", placedProbe<0>},
    {"int collideAddedPlacedClosest(int wo,vector p,vector r,vector base,vector dir)", placedProbe<CLOSEST>},
    {"int collideAddedPlacedScale(int wo,vector p,vector r,vector s,vector base,vector dir)", placedProbe<VECTOR_SCALE>},
    {"int collideAddedLODPlaced(int wo,vector p,vector r,vector base,vector dir)", placedProbe<PLACED_LOD>},
    {"int collideAddedLODPlacedScale(int wo,vector p,vector r,vector s,vector base,vector dir)",
     placedProbe<PLACED_LOD | VECTOR_SCALE>},
    {"int collideWorldPlaced(int wo,vector p,vector r,vector base,vector dir)", placedProbe<WORLD>},
    {"int collideWorldPlacedClosest(int wo,vector p,vector r,vector base,vector dir)", placedProbe<WORLD | CLOSEST>},
    {"int collideWorldPlacedScale(int wo,vector p,vector r,vector base,vector dir,float scale)",
     placedProbe<WORLD | UNIFORM_SCALE>},
    {"int collideWorldPlacedScaleClosest(int wo,vector p,vector r,vector base,vector dir,float scale)",
     placedProbe<WORLD | UNIFORM_SCALE | CLOSEST>},
};

}  // namespace

BuiltinRowList placedBuiltinRows() { return {placedIntRows, int32_t(std::size(placedIntRows)), nullptr, 0}; }
