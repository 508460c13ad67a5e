// Where objects are relative to a point or to each other: the nearest added object by several rules,
// the world object at a point, inside tests, distances, the nearest vertex, and the collision results
// handed to scripts. A nearest search keeps the first of equal distances and never finds anything at
// or beyond its starting distance; a NaN point or distance compares false and so finds nothing.

#include "builtins/scene/collision_results.h"
#include "builtins/scene/objects/vertex_octants.h"
#include "builtins/scene/scene_access.h"
#include "builtins/scene/scene_handlers.h"

#include "mesh/collision/segment_hits.h"
#include "mesh/mesh_record.h"
#include "mesh/mesh_swap.h"
#include "physics/physics_settings.h"
#include "scene/frame/visibility.h"
#include "scene/objects/location_queries.h"
#include "scene/scene_context.h"
#include "scene/vec_ops.h"
#include "script/script_records.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

using Args = ScriptVariable*;

constexpr float NEAR_START = 100000.0f;
constexpr float FAR_START = 1000000.0f;
constexpr float INSIDE_MARGIN = 1.0f;

float distance(const Vec3& a, const Vec3& b) { return vec3Length(sv::sub(a, b)); }

// The point an object is measured from when it may be placed by its stored matrix.
Vec3 referencePoint(const MeshObject* o) {
    if (o->transformMode == EXPLICIT_MATRIX) return {o->worldMatrix.m[12], o->worldMatrix.m[13], o->worldMatrix.m[14]};
    return o->position;
}

bool isTag(const MeshObject* o) { return std::strcmp(o->name, "TAG") == 0; }

// The added object of the lowest index among those `measure` accepts (it writes their distance) whose
// distance lies strictly below `start` and below every earlier one; -1 when none.
template <class Measure>
int32_t nearestAdded(float start, Measure measure) {
    SceneContext* s = currentScene;
    int32_t best = -1;
    float bestDistance = start;
    for (int32_t i = 0; i < std::min(s->addedCount, SCENE_OBJECTS); ++i) {
        const MeshObject* o = s->addedObjects[i];
        float d = 0.0f;
        if (!o || !measure(i, o, d)) continue;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

bool shown(int32_t i) { return currentScene->objectFlagsA[i] == 1; }
bool hidden(int32_t i) { return currentScene->objectFlagsA[i] == 0; }

int32_t YUB_MSABI addedCloserCoo(Args a, int32_t*, const char*) {
    const Vec3 p{a[0].floatValue, a[1].floatValue, a[2].floatValue};
    return nearestAdded(NEAR_START, [&](int32_t i, const MeshObject* o, float& d) {
        d = distance(o->position, p);
        return shown(i);
    });
}

// The box holds v in x and z and reaches below it (y points down): no lower bound on y.
int32_t YUB_MSABI addedCloser(Args a, int32_t*, const char*) {
    Vec3 v;
    if (!argVec3(a[0], v)) return -1;
    return nearestAdded(FAR_START, [&](int32_t i, const MeshObject* o, float& d) {
        const float* b = o->worldBounds;
        d = distance(referencePoint(o), v);
        return shown(i) && b[0] < v.x && v.x < b[1] && b[4] < v.z && v.z < b[5] && v.y < b[3];
    });
}

int32_t YUB_MSABI addedTAGCloser(Args a, int32_t*, const char*) {
    Vec3 v;
    if (!argVec3(a[0], v)) return -1;
    return nearestAdded(FAR_START, [&](int32_t, const MeshObject* o, float& d) {
        d = distance(o->position, v);
        return isTag(o);
    });
}

// Markers other than start and the one or two previous ones, measured from start's position.
template <int Excluded>
int32_t YUB_MSABI addedTAGCloserFind(Args a, int32_t*, const char*) {
    const MeshObject* from = addedAt(currentScene, a[0].intValue);
    if (!from) return -1;
    const Vec3 p = from->position;
    return nearestAdded(FAR_START, [&](int32_t i, const MeshObject* o, float& d) {
        for (int k = 0; k <= Excluded; ++k)
            if (i == a[k].intValue) return false;
        d = distance(o->position, p);
        return isTag(o);
    });
}

int32_t YUB_MSABI nonVisibleAddedCloser(Args a, int32_t*, const char*) {
    Vec3 v;
    if (!argVec3(a[0], v)) return -1;
    return nearestAdded(FAR_START, [&](int32_t i, const MeshObject* o, float& d) {
        d = distance(referencePoint(o), v);
        return hidden(i);
    });
}

int32_t YUB_MSABI nonVisibleAddedCloserFind(Args a, int32_t*, const char*) {
    const MeshObject* from = addedAt(currentScene, a[0].intValue);
    if (!from) return -1;
    const Vec3 p = referencePoint(from);
    return nearestAdded(FAR_START, [&](int32_t i, const MeshObject* o, float& d) {
        if (i == a[0].intValue || i == a[1].intValue) return false;
        d = distance(referencePoint(o), p);
        return hidden(i);
    });
}

template <int32_t (*Query)(SceneContext*, const Vec3&)>
int32_t YUB_MSABI worldAtPoint(Args a, int32_t*, const char*) {
    Vec3 v;
    if (!argVec3(a[0], v)) return -1;
    return Query(currentScene, v);
}

// 1 when the first object's position lies strictly inside the second's box widened by 1; 0 otherwise,
// for the same object twice, and for a number that names no object (so a script's test stays false).
template <bool FirstAdded, bool SecondAdded>
int32_t YUB_MSABI isInside(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    const MeshObject* o = FirstAdded ? addedAt(s, a[0].intValue) : worldAt(s, a[0].intValue);
    const MeshObject* box = SecondAdded ? addedAt(s, a[1].intValue) : worldAt(s, a[1].intValue);
    if (!o || !box) return 0;
    return sceneIsInsideObjectBox(s, o, box, INSIDE_MARGIN) ? 1 : 0;
}

float YUB_MSABI distanceToAddedVec(Args a, int32_t*, const char*) {
    const MeshObject* o = addedAt(currentScene, a[0].intValue);
    Vec3 v;
    if (!o || !argVec3(a[1], v)) return -1.0f;
    return distance(o->position, v);
}

float YUB_MSABI distanceToAddedXYZ(Args a, int32_t*, const char*) {
    const MeshObject* o = addedAt(currentScene, a[0].intValue);
    if (!o) return -1.0f;
    return distance(o->position, {a[1].floatValue, a[2].floatValue, a[3].floatValue});
}

float YUB_MSABI distanceAddedToAdded(Args a, int32_t*, const char*) {
    const MeshObject* o = addedAt(currentScene, a[0].intValue);
    const MeshObject* other = addedAt(currentScene, a[1].intValue);
    if (!o || !other) return -1.0f;
    return distance(o->position, other->position);
}

// The first face in array order (not the nearest) whose hit lies beyond P, on the faces' world
// positions as they stand; the object's last-hit fields keep that hit.
float YUB_MSABI distanceTo(Args a, int32_t*, const char*) {
    MeshObject* o = worldAt(currentScene, a[0].intValue);
    if (!o) return -1.0f;
    meshWakeIfSwapped(o);
    const Vec3 p{a[1].floatValue, a[2].floatValue, a[3].floatValue};
    const Vec3 end{p.x + a[4].floatValue, p.y + a[5].floatValue, p.z + a[6].floatValue};
    if (!meshSegmentHitBeyond(o, p, end, p)) return -1.0f;
    return distance(o->lastHitPoint, p);
}

template <bool Added, bool Calc>
int32_t YUB_MSABI closerVertex(Args a, int32_t*, const char*) {
    MeshObject* o = Added ? addedAt(currentScene, a[0].intValue) : worldAt(currentScene, a[0].intValue);
    Vec3 p;
    if (!o || !argVec3(a[1], p)) return -1;
    meshWakeIfSwapped(o);
    return nearestVertex(o, p, Calc);
}

int32_t YUB_MSABI addedI(Args, int32_t*, const char*) { return collisionResults.added; }
int32_t YUB_MSABI worldI(Args, int32_t*, const char*) { return collisionResults.world; }

int32_t YUB_MSABI reflexion(Args a, int32_t*, const char*) {
    Vec3 v;
    if (!argVec3(a[0], v)) return -1;
    const Vec3& p = collisionResults.point;
    const Vec3& n = collisionResults.normal;
    const Vec3 d = sv::sub(p, v);
    const float k = 2.0f * vec3Dot(d, n);
    collisionResults.result = {p.x + d.x + k * n.x, p.y + d.y + k * n.y, p.z + d.z + k * n.z};
    return 0;
}

int32_t YUB_MSABI setDepthEnv(Args a, int32_t*, const char*) {
    physicsSetDepthEnv(a[0].intValue);
    return 0;
}

const BuiltinIntRow queryIntRows[] = {
    {"int addedCloserCoo(float x,float y,float z)", addedCloserCoo},
    {"int addedCloser(vector v)", addedCloser},
    {"int addedTAGCloser(vector v)", addedTAGCloser},
    {"int addedTAGCloserFind(int start,int prev)", addedTAGCloserFind<1>},
    {"int addedTAGCloserFind2(int start,int prev,int prev2)", addedTAGCloserFind<2>},
    {"int nonVisibleAddedCloser(vector v)", nonVisibleAddedCloser},
    {"int nonVisibleAddedCloserFind(int start,int prev)", nonVisibleAddedCloserFind},
    {"int worldCloser(vector v)", worldAtPoint<sceneFindClosestWorldObject>},
    {"int getWOInsider(vector v)", worldAtPoint<sceneFindWorldObjectAt>},
    {"int isAddedInsideAdded(int add1,int add2)", isInside<true, true>},
    {"int isAddedInsideWorld(int add,int wld)", isInside<true, false>},
    {"int isWorldInsideAdded(int wld,int add)", isInside<false, true>},
    {"int isWorldInsideWorld(int wld1,int wld2)", isInside<false, false>},
    {"int getCloserVertex(int wo,vector p)", closerVertex<false, false>},
    {"int getCloserVertexAdded(int wo,vector p)", closerVertex<true, false>},
    {"int getCloserVertexCalc(int wo,vector p)", closerVertex<false, true>},
    {"int getCloserVertexAddedCalc(int wo,vector p)", closerVertex<true, true>},
    {"int addedI()", addedI},
    {"int worldI()", worldI},
    {"int reflexion(vector v)", reflexion},
    {"int setDepthEnv(int n)", setDepthEnv},
};

const BuiltinFloatRow queryFloatRows[] = {
    {"float distanceToAdded(int add,vector v)", distanceToAddedVec},
    {"float distanceToAdded(int wo,float x,float y,float z)", distanceToAddedXYZ},
    {"float distanceAddedToAdded(int ad1,int ad2)", distanceAddedToAdded},
    {"float distanceTo(int wo,float x,float y,float z,float dx,float dy,float dz)", distanceTo},
};

}  // namespace

BuiltinRowList queryBuiltinRows() {
    return {queryIntRows, int32_t(std::size(queryIntRows)), queryFloatRows, int32_t(std::size(queryFloatRows))};
}
