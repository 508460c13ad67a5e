// The placement and ball probes: an added object set down on the ground of a world object, another
// added object or a clone at a trial pose; balls against the faces of one object or of every tagged
// one; the ray over the tagged scene with a tangent frame at the impact; vertical drops onto a
// world object; and the texture met along a segment. Object and clone numbers are checked, and a
// number naming nothing answers 0 (-1 for the texture) with nothing touched.

#include "builtins/simulation/simulation_handlers.h"

#include "builtins/scene/collision_results.h"
#include "builtins/scene/scene_access.h"
#include "builtins/simulation/collision/probe_filters.h"
#include "mesh/collision/segment_hits.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_record.h"
#include "physics/physics_probes.h"
#include "scene/objects/clone_slots.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

#include <iterator>

namespace {

using Args = ScriptVariable*;

constexpr int32_t PLACEMENT_PROBE_CLONE_ADDED = 2;
constexpr float THIRD = 0.33333334f;

Vec3 placementProbeSub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// ---- ground placement ----

enum class Ground { World, Added, Clone };

// Rotation then translation, and the rotation alone.
struct Pose {
    Mat4 points;
    Mat4 rotation;
};
Pose poseOf(const Vec3& rotation, const Vec3& position) {
    Pose p;
    mat4Identity(p.rotation);
    mat4RotateEulerVecDeg(p.rotation, rotation);
    p.points = p.rotation;
    mat4AddTranslationVec(p.points, position);
    return p;
}

// The moving object's trial pose into its world positions; its top point is the first vertex with
// the strictly greatest world y (y grows downwards: the point that rests on the ground). False when
// no vertex qualifies.
bool trialTop(MeshObject* add, const Mat4& pose, Vec3& top) {
    float best = -1000000.0f;
    bool found = false;
    for (int32_t i = 0; i < add->vertexCount; ++i) {
        MeshVertex& v = add->vertices[i];
        v.worldPosition = probePointTimes(v.position, pose);
        if (v.worldPosition.y > best) {
            best = v.worldPosition.y;
            top = v.worldPosition;
            found = true;
        }
    }
    return found;
}

// The vertical segment through the top point, as long as the ground's radius on either side, over
// the ground faces that look up (the lowest y wins; on a tie the earlier face stays).
int32_t groundFaces(MeshObject* ground, int32_t number, bool inverted, const Vec3& top, float reach) {
    const float r = probeObjectRadius(ground);
    const Vec3 start = {top.x, top.y - r, top.z}, end = {top.x, top.y + r, top.z};
    collisionResults.point.y = 1000000.0f;
    int32_t hits = 0;
    const int32_t faces = probeFaceCount(ground);
    for (int32_t f = 0; f < faces; ++f) {
        const MeshFace& face = ground->faces[f];
        const float ny = inverted ? -face.worldNormal.y : face.worldNormal.y;
        if (!(ny < -0.3f)) continue;
        const Vec3 &a = face.p0->worldPosition, &b = face.p1->worldPosition, &c = face.p2->worldPosition;
        const Vec3 centre = {(a.x + b.x + c.x) / 3.0f, (a.y + b.y + c.y) / 3.0f, (a.z + b.z + c.z) / 3.0f};
        if (!probeNearXZ(centre, top, face.radius + reach) || !faceSegmentIntersect(ground, start, end, f) ||
            !(ground->lastHitPoint.y < collisionResults.point.y))
            continue;
        probeRecord(ground, f, -1, number);
        collisionResults.result = placementProbeSub(ground->lastHitPoint, top);
        ++hits;
    }
    return hits;
}

// (add, wld, coo, rot), (add, addon, coo, rot, cooto, rotto) or (add, clone, coo, rot).
template <Ground K>
int32_t YUB_MSABI placementGround(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    MeshObject* add = addedAt(s, a[0].intValue);
    Vec3 coo, rot;
    if (add == nullptr || !argVec3(a[2], coo) || !argVec3(a[3], rot)) return 0;
    int32_t number = a[1].intValue;
    MeshObject* ground = nullptr;
    Pose groundPose{};
    if constexpr (K == Ground::World) {
        ground = worldAt(s, number);
    } else if constexpr (K == Ground::Added) {
        Vec3 cooto, rotto;
        if (!argVec3(a[4], cooto) || !argVec3(a[5], rotto)) return 0;
        ground = addedAt(s, number);
        groundPose = poseOf(rotto, cooto);
    } else {
        if (number < 0 || number >= SCENE_CLONE_SLOTS) return 0;
        const CloneSlot& c = s->cloneSlots[number];
        if (c.sourceKind != PLACEMENT_PROBE_CLONE_ADDED) return 0;
        number = c.source;
        ground = addedAt(s, number);
        groundPose = poseOf({c.rotation[0], c.rotation[1], c.rotation[2]}, {c.position[0], c.position[1], c.position[2]});
    }
    // Without vertices the moving object has no top point: nothing to set down.
    if (ground == nullptr || add->vertices == nullptr || add->vertexCount <= 0) return 0;

    Vec3 top{};
    int32_t hits = 0;
    if (trialTop(add, poseOf(rot, coo).points, top)) {
        if constexpr (K != Ground::World) meshUpdateWorldCoordsFromMatrix(ground, groundPose.points, groundPose.rotation);
        const bool inverted = K == Ground::World && ground->meshFlags != 0;
        hits = groundFaces(ground, number, inverted, top, probeObjectRadius(add));
    }
    meshUpdateWorldCoords(add);
    if constexpr (K != Ground::World) meshUpdateWorldCoords(ground);
    return hits > 0 ? 1 : 0;
}

// ---- balls ----

struct Ball {
    Vec3 c;
    float r;
};

// The segment along n through the centre, from TEST_UP behind it to TEST_DOWN ahead; a hit counts
// when it lies inside the ball and past the segment's start.
bool ballMeets(MeshObject* m, int32_t f, const Ball& b, const Vec3& n, bool secondSlots) {
    const float up = collisionSettings.testUp, down = collisionSettings.testDown;
    const Vec3 start = {b.c.x - n.x * up, b.c.y - n.y * up, b.c.z - n.z * up};
    const Vec3 end = {b.c.x + n.x * down, b.c.y + n.y * down, b.c.z + n.z * down};
    if (!(secondSlots ? faceSegmentHitWithNormal(m, start, end, f, n) : faceSegmentIntersect(m, start, end, f)))
        return false;
    return vec3Length(placementProbeSub(m->lastHitPoint, b.c)) < b.r && m->lastHitDistance > 0.0f;
}

// An object's own faces: texture flag and box cull on the stored world centre, world normals. The
// last accepted face stays in the record.
int32_t ballOwnFaces(const SceneContext* s, MeshObject* m, int32_t number, const Ball& b) {
    int32_t hits = 0;
    const int32_t faces = probeFaceCount(m);
    for (int32_t f = 0; f < faces; ++f) {
        const MeshFace& face = m->faces[f];
        if (!probeTextureOn(s, face) || !probeNearXYZ(faceCentre(face), b.c, b.r + face.radius) ||
            !ballMeets(m, f, b, face.worldNormal, false))
            continue;
        probeRecord(m, f, -1, number);
        ++hits;
    }
    return hits;
}

// A proxy's faces: every one, with no texture flag and no cull.
int32_t ballProxyFaces(MeshObject* proxy, int32_t number, const Ball& b) {
    int32_t hits = 0;
    const int32_t faces = probeFaceCount(proxy);
    for (int32_t f = 0; f < faces; ++f) {
        if (!ballMeets(proxy, f, b, proxy->faces[f].worldNormal, false)) continue;
        probeRecord(proxy, f, -1, number);
        ++hits;
    }
    return hits;
}

// A clone instance: its source's proxy, or the source itself, placed into the second slots by the
// instance's rotation and position, the local normals turned by the rotation alone; the source's own
// faces are culled around their placed centres and texture-filtered, a proxy's are not.
int32_t ballCloneFaces(SceneContext* s, const MeshObject* instance, int32_t number, const Ball& b) {
    MeshObject* g = addedAt(s, instance->cloneSource);
    if (g == nullptr) return 0;
    const bool proxy = g->navObject >= 0;
    if (proxy) g = addedAt(s, g->navObject);
    const int32_t faces = probeFaceCount(g);
    if (faces == 0) return 0;
    const Pose pose = poseOf(instance->rotation, instance->position);
    probePlaceVertices(g, pose.points);
    int32_t hits = 0;
    for (int32_t f = 0; f < faces; ++f) {
        const MeshFace& face = g->faces[f];
        if (!proxy && (!probeTextureOn(s, face) || !probeNearXYZ(probePlacedCentre(face, THIRD), b.c, b.r + face.radius)))
            continue;
        if (!ballMeets(g, f, b, probePointTimes(face.normal, pose.rotation), true)) continue;
        probeRecord(g, f, -1, number);
        ++hits;
    }
    return hits;
}

// Added object n through its proxy when it has one (the proxy's index may name nothing: no faces).
int32_t ballAddedOrProxy(SceneContext* s, MeshObject* o, int32_t n, const Ball& b) {
    if (o->navObject >= 0) return ballProxyFaces(addedAt(s, o->navObject), n, b);
    return ballOwnFaces(s, o, n, b);
}

Ball ballOf(Args a, int k) { return {{a[k].floatValue, a[k + 1].floatValue, a[k + 2].floatValue}, a[k + 3].floatValue}; }

int32_t YUB_MSABI ballWorld(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    MeshObject* w = worldAt(s, a[0].intValue);
    if (w == nullptr) return 0;
    return ballOwnFaces(s, w, a[0].intValue, ballOf(a, 1)) > 0 ? 1 : 0;
}

int32_t YUB_MSABI ballAdded(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    MeshObject* o = addedAt(s, a[0].intValue);
    if (o == nullptr) return 0;
    return ballAddedOrProxy(s, o, a[0].intValue, ballOf(a, 1)) > 0 ? 1 : 0;
}

int32_t YUB_MSABI ballTaggedWorld(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    const Ball b = ballOf(a, 0);
    int32_t hits = 0;
    for (int32_t n = 0; n < s->worldCount && n < SCENE_OBJECTS; ++n)
        if (MeshObject* w = s->worldObjects[n]; w != nullptr && s->worldTags[n] != 0) hits += ballOwnFaces(s, w, n, b);
    return hits > 0 ? 1 : 0;
}

int32_t YUB_MSABI ballTaggedAdded(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    const Ball b = ballOf(a, 0);
    int32_t hits = 0;
    for (int32_t n = 0; n < s->addedCount && n < SCENE_OBJECTS; ++n) {
        MeshObject* o = s->addedObjects[n];
        if (o == nullptr || s->addedTags[n] == 0 || o->noCollide != 0) continue;
        if (o->navObject < 0 && o->cloneSource >= 0) hits += ballCloneFaces(s, o, n, b);
        else hits += ballAddedOrProxy(s, o, n, b);
    }
    return hits > 0 ? 1 : 0;
}

// ---- the ray over the tagged scene ----

// The nearest hit so far by squared distance from the ray's start.
struct Nearest {
    Vec3 from;
    float best = 1000000.0f;
    bool closer(const MeshObject* m) {
        const Vec3 d = placementProbeSub(m->lastHitPoint, from);
        const float d2 = vec3Dot(d, d);
        if (!(d2 < best)) return false;
        best = d2;
        return true;
    }
};

int32_t YUB_MSABI calcImpact(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    Vec3 p, dir;
    if (!argVec3(a[0], p) || !argVec3(a[1], dir)) return 0;
    const Vec3 end = {p.x + 1000.0f * dir.x, p.y + 1000.0f * dir.y, p.z + 1000.0f * dir.z};
    Nearest nearest{p};
    int32_t hits = 0;
    for (int32_t n = 0; n < s->worldCount && n < SCENE_OBJECTS; ++n) {
        MeshObject* w = s->worldObjects[n];
        if (w == nullptr || s->worldTags[n] == 0) continue;
        const int32_t faces = probeFaceCount(w);
        for (int32_t f = 0; f < faces; ++f) {
            const MeshFace& face = w->faces[f];
            if (!probeFacing(dir, face.worldNormal, w->meshFlags != 0) || !probeTextureOn(s, face) ||
                !faceSegmentIntersect(w, p, end, f) || !nearest.closer(w))
                continue;
            probeRecord(w, f, -1, n);
            ++hits;
        }
    }
    for (int32_t n = 0; n < s->addedCount && n < SCENE_OBJECTS; ++n) {
        MeshObject* o = s->addedObjects[n];
        if (o == nullptr || s->addedTags[n] == 0) continue;
        if (o->cloneSource >= 0) {
            MeshObject* g = addedAt(s, o->cloneSource);
            const int32_t faces = probeFaceCount(g);
            if (faces == 0) continue;
            const Mat4 world = probePlacementOf(o);
            Mat4 rotation;
            mat4CopyNoTranslation(world, rotation);
            probePlaceVertices(g, world);
            for (int32_t f = 0; f < faces; ++f) {
                const MeshFace& face = g->faces[f];
                if (!probeTextureOn(s, face)) continue;
                const Vec3 nrm = probePointTimes(face.normal, rotation);
                if (!probeFacing(dir, nrm, false) || !faceSegmentHitWithNormal(g, p, end, f, nrm) || !nearest.closer(g))
                    continue;
                probeRecord(g, f, n, -1);
                ++hits;
            }
            continue;
        }
        const int32_t faces = probeFaceCount(o);
        for (int32_t f = 0; f < faces; ++f) {
            const MeshFace& face = o->faces[f];
            if (!probeFacing(dir, face.worldNormal, false) || !probeTextureOn(s, face) ||
                !faceSegmentIntersect(o, p, end, f) || !nearest.closer(o))
                continue;
            probeRecord(o, f, n, -1);
            ++hits;
        }
    }
    // Written after a miss too: they then describe the record an earlier probe left.
    Vec3 t, bin;
    vec3OrthoAxisFromDir(t, collisionResults.normal, 0);
    vec3OrthoAxisFromDir(bin, collisionResults.normal, 1);
    setArgVec3(a[2], collisionResults.point);
    setArgVec3(a[3], t);
    setArgVec3(a[4], bin);
    return hits > 0 ? 1 : 0;
}

// ---- drops and the texture along a segment ----

// (wo, object, dist): the object's position y set so that its largest local y rests on the first
// face of world object wo met along the vertical segment of half-length dist through it.
template <bool World>
int32_t YUB_MSABI placeOn(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    MeshObject* w = worldAt(s, a[0].intValue);
    MeshObject* o = World ? worldAt(s, a[1].intValue) : addedAt(s, a[1].intValue);
    // Without vertices the object has no lowest point to set down.
    if (w == nullptr || o == nullptr || o->vertices == nullptr || o->vertexCount <= 0) return 0;
    const float dist = a[2].floatValue;
    const Vec3 at = o->position;
    const Vec3 start = {at.x, at.y - dist, at.z}, end = {at.x, at.y + dist, at.z};
    if (!meshSegmentHitBeyond(w, start, end, start)) return 0;
    o->position.y = w->lastHitPoint.y - physicsFindMeshTop(o);
    return 1;
}

int32_t YUB_MSABI textureBetween(Args a, int32_t*, const char*) {
    MeshObject* w = worldAt(currentScene, a[0].intValue);
    if (w == nullptr) return -1;
    const Vec3 p = {a[1].floatValue, a[2].floatValue, a[3].floatValue};
    const Vec3 q = {p.x + a[4].floatValue, p.y + a[5].floatValue, p.z + a[6].floatValue};
    if (physicsIntersectSegmentMesh(w, p, q) == 0) return -1;
    return w->faces[w->lastHitFace].texture;
}

const BuiltinIntRow placementProbeIntRows[] = {
    {"int addedOnWorldPlacementGround(int add,int wld,vector coo,vector rot)", placementGround<Ground::World>},
    {"int addedOnAddedPlacementGround(int add,int addon,vector coo,vector rot,vector cooto,vector rotto)",
     placementGround<Ground::Added>},
    {"int addedOnClonePlacementGround(int add,int clone,vector coo,vector rot)", placementGround<Ground::Clone>},
    {"int ballWorld(int n,float x,float y,float z,float r)", ballWorld},
    {"int ballAdded(int n,float x,float y,float z,float r)", ballAdded},
    {"int ballTaggedWorld(float x,float y,float z,float r)", ballTaggedWorld},
    {"int ballTaggedAdded(float x,float y,float z,float r)", ballTaggedAdded},
    {"int calcImpact(vector p,vector dir,vector imp,vector T,vector B)", calcImpact},
    {"int calcIntersection(vector p,vector dir,vector imp,vector T,vector B)", calcImpact},
    {"int placeAddedOn(int wo,int object,float dist)", placeOn<false>},
    {"int placeObjectOn(int wo,int object,float dist)", placeOn<true>},
    {"int textureBetween(int wo,float x,float y,float z,float dx,float dy,float dz)", textureBetween},
    {"int isColliding(int wo,float x,float y,float z,float dx,float dy,float dz)", textureBetween},
};

}  // namespace

BuiltinRowList placementProbeBuiltinRows() { return {placementProbeIntRows, int32_t(std::size(placementProbeIntRows)), nullptr, 0}; }
