// The plain collide probes: a segment from a point along a direction through the faces of one added
// or world object, every tagged object, a clone, the scene's voxel object or a box. A hit goes into
// the shared collision record; object and clone numbers are checked, and a number naming nothing
// answers 0 and records nothing.

#include "builtins/simulation/simulation_handlers.h"

#include "builtins/scene/collision_results.h"
#include "builtins/scene/scene_access.h"
#include "builtins/simulation/collision/probe_filters.h"
#include "mesh/collision/segment_hits.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_record.h"
#include "mesh/mesh_swap.h"
#include "physics/physics_probes.h"
#include "physics/physics_settings.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

using Args = ScriptVariable*;

// Recorded in the added-object field for voxel hits. Being negative it matches no table index, and
// it also differs from the -1 that means no object.
constexpr int32_t VOXEL_NUMBER = -666;
// Values of a clone slot's sourceKind: 1 takes its source from the world table, 2 and 3 from the
// added table, and 1 and 3 blend morph keys.
constexpr int32_t CLONE_WORLD_MORPH = 1;
constexpr int32_t COLLIDE_CLONE_ADDED = 2;
constexpr int32_t CLONE_ADDED_MORPH = 3;

// Which recorded hits stay: every one, or (with a running height) only hits strictly below it,
// each lowering it.
struct Keep {
    // A pointer, because Keep is passed by value: the copies handed to successive objects all
    // lower the caller's one height.
    float* lowest = nullptr;
    bool accepts(const MeshObject* tested) const {
        if (lowest == nullptr) return true;
        // An equal height is refused, so the earlier face wins a tie, and the negated test refuses
        // NaN as well. From 100000, hits at y 5, 8 and 2 leave 5 and then 2 accepted.
        if (!(tested->lastHitPoint.y < *lowest)) return false;
        *lowest = tested->lastHitPoint.y;
        return true;
    }
};

// Reach of the proximity test around a face centre: the script-set margin plus the face's own
// radius.
float margin(const MeshFace& face) { return collisionSettings.collideMargin + face.radius; }

// World object w's own faces: facing (reversed for an object wound the other way), texture,
// proximity on its world centre, then the world-corner segment test.
int32_t worldFaces(SceneContext* s, MeshObject* w, int32_t number, const Vec3& v, const ProbeSegment& seg, Keep keep) {
    const bool inverted = w->meshFlags != 0;
    int32_t hits = 0;
    const int32_t faces = probeFaceCount(w);
    for (int32_t f = 0; f < faces; ++f) {
        const MeshFace& face = w->faces[f];
        // The order matters: the segment test sets the mesh's last hit point, which accepts()
        // reads. As accepts() also lowers the running height, it must come last, after every other
        // filter has passed.
        if (!probeFacing(seg.dir, face.worldNormal, inverted) || !probeTextureOn(s, face) ||
            !probeNearXYZ(faceCentre(face), v, margin(face)) || !faceSegmentIntersect(w, seg.start, seg.end, f) ||
            !keep.accepts(w))
            continue;
        // Every accepted face writes the record again. Without a running height the record
        // therefore ends on the last hit in face order, not the nearest one.
        probeRecord(w, f, -1, number);
        ++hits;
    }
    return hits;
}

// Added object a by the geometry that stands for it: its proxy on the proxy's own world data, else
// its clone source (or that source's proxy) placed by a's matrix, else a's own faces.
int32_t addedFaces(SceneContext* s, int32_t a, const Vec3& v, const ProbeSegment& seg, Keep keep) {
    MeshObject* A = addedAt(s, a);
    if (A == nullptr) return 0;
    int32_t hits = 0;
    if (A->navObject >= 0) {
        // The index may name nothing; the face count is then 0 and the loop does not run.
        MeshObject* P = addedAt(s, A->navObject);
        const int32_t faces = probeFaceCount(P);
        for (int32_t f = 0; f < faces; ++f) {
            // Proxy faces get neither the texture filter nor the proximity test, unlike an
            // object's own faces.
            if (!probeFacing(seg.dir, P->faces[f].worldNormal, false) || !faceSegmentIntersect(P, seg.start, seg.end, f) ||
                !keep.accepts(P))
                continue;
            // The mesh is the proxy's, but the number is a, so the script sees the object it asked
            // about.
            probeRecord(P, f, a, -1);
            ++hits;
        }
        return hits;
    }
    if (A->cloneSource >= 0) {
        MeshObject* G = addedAt(s, A->cloneSource);
        if (G == nullptr) return 0;
        // The texture filter applies only to the source's own faces; a proxy standing in for the
        // source is tested whatever its textures.
        const bool textured = G->navObject < 0;
        if (!textured) G = addedAt(s, G->navObject);
        const int32_t faces = probeFaceCount(G);
        // Leaves before any vertex is placed, which also covers a proxy index that names nothing.
        if (faces == 0) return 0;
        const Mat4 world = probePlacementOf(A);
        Mat4 rotation;
        mat4CopyNoTranslation(world, rotation);
        // Placement goes into the source mesh's second vertex positions, which all clones of that
        // source share. It must be redone for each clone, and the face tests below must follow it
        // directly.
        probePlaceVertices(G, world);
        for (int32_t f = 0; f < faces; ++f) {
            const MeshFace& face = G->faces[f];
            if (textured && !probeTextureOn(s, face)) continue;
            // Local normals are turned by the matrix without its translation, since a translation
            // would shift a direction. The stored world normals belong to the source's own pose
            // and do not fit this clone.
            const Vec3 n = probePointTimes(face.normal, rotation);
            if (!probeFacing(seg.dir, n, false) || !probeNearXYZ(probePlacedCentre(face, 0.33333334f), v, margin(face)) ||
                !faceSegmentHitWithNormal(G, seg.start, seg.end, f, n) || !keep.accepts(G))
                continue;
            // Reports the clone's number a together with the source's mesh and face.
            probeRecord(G, f, a, -1);
            ++hits;
        }
        return hits;
    }
    const int32_t faces = probeFaceCount(A);
    for (int32_t f = 0; f < faces; ++f) {
        const MeshFace& face = A->faces[f];
        if (!probeTextureOn(s, face) || !probeFacing(seg.dir, face.worldNormal, false) ||
            !probeNearXYZ(faceCentre(face), v, margin(face)) || !faceSegmentIntersect(A, seg.start, seg.end, f) ||
            !keep.accepts(A))
            continue;
        probeRecord(A, f, a, -1);
        ++hits;
    }
    return hits;
}

// Reads two consecutive vector arguments starting at k; false as soon as one cannot be read, and
// the callers then answer 0.
bool pointAndDir(Args a, int k, Vec3& v, Vec3& dir) { return argVec3(a[k], v) && argVec3(a[k + 1], dir); }

int32_t YUB_MSABI collideAdded(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    Vec3 v, dir;
    MeshObject* o = addedAt(s, a[0].intValue);
    if (o == nullptr || !pointAndDir(a, 1, v, dir)) return 0;
    // Comes before the face walk, which reads the object's mesh data.
    meshWakeIfSwapped(o);
    return addedFaces(s, a[0].intValue, v, probeSegment(v, dir), Keep{}) > 0 ? 1 : 0;
}

int32_t YUB_MSABI collideAddedUp(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    Vec3 v, dir;
    MeshObject* o = addedAt(s, a[0].intValue);
    if (o == nullptr || !pointAndDir(a, 1, v, dir)) return 0;
    meshWakeIfSwapped(o);
    const ProbeSegment seg = probeSegment(v, dir);
    // Written before the walk, so after a miss the script reads a height of 10000.0. Only hits
    // with a smaller y count, and the last one accepted has the smallest y. A refused call returns
    // earlier and leaves the record alone.
    collisionResults.point.y = 10000.0f;
    float lowest = collisionResults.point.y;
    return addedFaces(s, a[0].intValue, v, seg, Keep{&lowest}) > 0 ? 1 : 0;
}

int32_t YUB_MSABI collideWorld(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    Vec3 v, dir;
    MeshObject* w = worldAt(s, a[0].intValue);
    if (w == nullptr || !pointAndDir(a, 1, v, dir)) return 0;
    return worldFaces(s, w, a[0].intValue, v, probeSegment(v, dir), Keep{}) > 0 ? 1 : 0;
}

int32_t YUB_MSABI collideTagged(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    Vec3 v, dir;
    if (!pointAndDir(a, 0, v, dir)) return 0;
    const ProbeSegment seg = probeSegment(v, dir);
    // One height runs through both loops, so the record ends on the smallest y over world and
    // added objects together. World objects go first and keep a tie. The hit count is the number
    // of improvements, not of faces crossed.
    float best = 100000.0f;
    int32_t hits = 0;
    for (int32_t n = 0; n < s->worldCount && n < SCENE_OBJECTS; ++n)
        if (MeshObject* w = s->worldObjects[n]; w != nullptr && s->worldTags[n] != 0)
            hits += worldFaces(s, w, n, v, seg, Keep{&best});
    // Objects flagged noCollide are left out here, although collideAdded still tests one that is
    // named directly.
    for (int32_t n = 0; n < s->addedCount && n < SCENE_OBJECTS; ++n)
        if (MeshObject* o = s->addedObjects[n]; o != nullptr && s->addedTags[n] != 0 && o->noCollide == 0)
            hits += addedFaces(s, n, v, seg, Keep{&best});
    return hits > 0 ? 1 : 0;
}

// The clone's source with its vertices placed (blended between two morph keys for the morph
// types); null for a type that is not tested or a source or key that does not exist.
MeshObject* placedCloneSource(SceneContext* s, const CloneSlot& c, const Mat4& m) {
    const int32_t type = c.sourceKind;
    MeshObject* src = nullptr;
    if (type == COLLIDE_CLONE_ADDED || type == CLONE_ADDED_MORPH) src = addedAt(s, c.source);
    else if (type == CLONE_WORLD_MORPH) src = worldAt(s, c.source);
    // Any other kind leaves src null and ends here too; the vertex array is needed because
    // placement writes into it.
    if (src == nullptr || src->vertices == nullptr) return nullptr;
    if (type == COLLIDE_CLONE_ADDED) {
        probePlaceVertices(src, m);
        return src;
    }
    // A key index must lie below both the mesh's key count and the array's capacity; otherwise the
    // lookup gives null and the clone is not tested.
    const auto key = [&](int32_t k) -> const MorphKeyEntry* {
        return k >= 0 && k < src->morphKeyCount && k < MESH_MAX_MORPH_KEYS ? src->morphKeys[k] : nullptr;
    };
    const MorphKeyEntry* ka = key(c.keyA);
    const MorphKeyEntry* kb = key(c.keyB);
    if (ka == nullptr || kb == nullptr) return nullptr;
    const float t = c.tPair;
    // Each key must hold at least vertexCount entries. The blend is linear and t is not clamped: x
    // going from 2 to 6 at t = 0.25 gives 3. The result is placed by m into the second positions.
    for (int32_t i = 0; i < src->vertexCount; ++i) {
        const Vec3 &p = ka[i].position, &q = kb[i].position;
        src->vertices[i].position2 = probePointTimes({p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.z + (q.z - p.z) * t}, m);
    }
    return src;
}

int32_t YUB_MSABI collideClone(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    const int32_t clone = a[0].intValue;
    Vec3 v, dir;
    // The range check comes first, because the slot array is indexed directly below.
    if (clone < 0 || clone >= SCENE_CLONE_SLOTS || !pointAndDir(a, 1, v, dir)) return 0;
    const CloneSlot& c = s->cloneSlots[clone];
    Mat4 m;
    std::copy(std::begin(c.worldMatrix), std::end(c.worldMatrix), m.m);
    MeshObject* src = placedCloneSource(s, c, m);
    if (src == nullptr) return 0;
    Vec3 at;
    mat4GetTranslation(m, at);
    // Culls on the start point v against the clone's position, using the source's radius, before
    // any face is tested.
    if (!probeInSquare(v, at, probeObjectRadius(src))) return 0;
    // Clones of added objects report their source's index, not the clone number. For a world morph
    // both numbers are -1, so the answer 1 is the sign of a hit.
    const int32_t added = c.sourceKind == CLONE_WORLD_MORPH ? -1 : c.source;
    PlacedPass pass;
    pass.facing = true;
    return probePlacedFaces(s, src, v, probeSegment(v, dir), pass, added, -1) > 0 ? 1 : 0;
}

int32_t YUB_MSABI collideVoxel(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    MeshObject* voxel = s->voxelMesh;
    Vec3 v, dir;
    if (voxel == nullptr || !pointAndDir(a, 0, v, dir)) return 0;
    const ProbeSegment seg = probeSegment(v, dir);
    int32_t hits = 0;
    const int32_t faces = probeFaceCount(voxel);
    for (int32_t f = 0; f < faces; ++f) {
        const MeshFace& face = voxel->faces[f];
        // No texture filter and no running height here, so the last face hit stays in the record.
        if (!probeFacing(seg.dir, face.worldNormal, false) || !probeNearXYZ(faceCentre(face), v, margin(face)) ||
            !faceSegmentIntersect(voxel, seg.start, seg.end, f))
            continue;
        probeRecord(voxel, f, VOXEL_NUMBER, -1);
        ++hits;
    }
    return hits > 0 ? 1 : 0;
}

int32_t YUB_MSABI collideBounds(Args a, int32_t*, const char*) {
    Vec3 v, dir, mini, maxi;
    if (!pointAndDir(a, 0, v, dir) || !argVec3(a[2], mini) || !argVec3(a[3], maxi)) return 0;
    const ProbeSegment seg = probeSegment(v, dir);
    // The box corners go in as given, and any nonzero answer becomes 1.
    return physicsCollideSegmentBox(mini, maxi, seg.start, seg.end) != 0 ? 1 : 0;
}

// A value that is not finite is refused (the envelope widens every contact test of the next step).
int32_t YUB_MSABI setCollisionEnveloppe(Args a, int32_t*, const char*) {
    const float coef = a[0].floatValue;
    // Relaxed order is enough, as the value stands alone and publishes no other data. A refused
    // value leaves the previous envelope in force, and the script gets 0 either way.
    if (std::isfinite(coef)) collisionEnvelope.store(coef, std::memory_order_relaxed);
    return 0;
}

// Rows are found by their declaration text, so it must match the built-in table exactly. The
// parameter order there fixes the a[] indexes used in the handlers.
const BuiltinIntRow collideIntRows[] = {
    {"int collideAdded(int n,vector v,vector dir)", collideAdded},
    {"int collideAddedUp(int n,vector v,vector dir)", collideAddedUp},
    {"int collideWorld(int n,vector v,vector dir)", collideWorld},
    {"int collideTagged(vector v,vector dir)", collideTagged},
    {"int collideClone(int clone,vector v,vector dir)", collideClone},
    {"int collideVoxel(vector v,vector dir)", collideVoxel},
    {"int collideBounds(vector v,vector dir,vector mini,vector maxi)", collideBounds},
    {"int setCollisionEnveloppe(float coef)", setCollisionEnveloppe},
};

}  // namespace

// The null and 0 stand for the float rows, of which this group has none.
BuiltinRowList collideBuiltinRows() { return {collideIntRows, int32_t(std::size(collideIntRows)), nullptr, 0}; }
