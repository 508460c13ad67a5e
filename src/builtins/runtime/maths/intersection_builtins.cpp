// Geometric questions a script asks of the scene and of simple volumes: the stored planes of a world
// object, where a ray from a point first meets the world or added objects (the physics segment test
// on the faces' world coordinates as they stand), which world object's box holds a point, inside
// tests of a cube, sphere and cylinder, a line against a sphere, the share of an added object's
// vertices inside a box, and the crossing of two 2D segments. Object and plane numbers are checked.

#include "builtins/runtime/maths/script_matrix.h"
#include "builtins/runtime/runtime_handlers.h"

#include "builtins/scene/collision_results.h"
#include "builtins/scene/scene_access.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_record.h"
#include "physics/physics_probes.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

using Args = ScriptVariable*;

constexpr int32_t PLANE_COUNT = 6;
constexpr int32_t PLANE_OBJECT_KIND = 2;
constexpr float NO_HIT_DISTANCE = 100000.0f;

Vec3 intersectionSub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// ---- Planes ----

const Plane* planeOf(int32_t wo, int32_t np) {
    const MeshObject* o = worldAt(currentScene, wo);
    return o && np >= 0 && np < PLANE_COUNT ? &o->planes[np] : nullptr;
}

// Coefficient a, b, c or d of the plane; 0 when either number names nothing.
template <float Plane::*Coefficient>
float YUB_MSABI planeCoefficient(Args a, int32_t*, const char*) {
    const Plane* p = planeOf(a[0].intValue, a[1].intValue);
    return p ? p->*Coefficient : 0.0f;
}

// P is the plane's point on the z axis; c = 0 gives the float division's infinity or NaN.
int32_t YUB_MSABI getNormalPositionPlane(Args a, int32_t*, const char*) {
    const Plane* p = planeOf(a[0].intValue, a[1].intValue);
    if (!p) return 0;
    scriptWriteVec3(a[2], {0.0f, 0.0f, -p->d / p->c});
    scriptWriteVec3(a[3], {p->a, p->b, p->c});
    return 0;
}

// ---- Rays against objects ----

// The ray from p through p + d against one object: its hit point, or false.
bool rayHit(MeshObject* o, const Vec3& p, const Vec3& d, Vec3& hit) {
    if (!physicsIntersectSegmentMesh(o, p, {p.x + d.x, p.y + d.y, p.z + d.z})) return false;
    hit = o->lastHitPoint;
    return true;
}

// The object whose hit lies nearest p (ties to the lower index; none at 100,000 or more), or -1.
int32_t nearestHit(MeshObject* const* objects, int32_t count, Args a) {
    Vec3 p, d;
    if (!scriptReadVec3(a[0], p) || !scriptReadVec3(a[1], d)) return -1;
    float best = NO_HIT_DISTANCE;
    int32_t result = -1;
    Vec3 h{0.0f, 0.0f, 0.0f};
    for (int32_t k = 0; k < std::min(count, SCENE_OBJECTS); ++k) {
        Vec3 hit;
        if (!objects[k] || !rayHit(objects[k], p, d, hit)) continue;
        const float s = std::sqrt(vec3LengthSq(intersectionSub(hit, p)));
        if (s < best) {
            best = s;
            result = k;
            h = hit;
        }
    }
    scriptWriteVec3(a[2], h);
    return result;
}

int32_t YUB_MSABI intersection(Args a, int32_t*, const char*) {
    return nearestHit(currentScene->worldObjects, currentScene->worldCount, a);
}

int32_t YUB_MSABI intersectionAdditionnals(Args a, int32_t*, const char*) {
    return nearestHit(currentScene->addedObjects, currentScene->addedCount, a);
}

// A number that names no object leaves i as it was.
int32_t singleHit(MeshObject* o, Args a) {
    Vec3 p, d, hit;
    if (!o || !scriptReadVec3(a[1], p) || !scriptReadVec3(a[2], d)) return 0;
    if (rayHit(o, p, d, hit)) {
        scriptWriteVec3(a[3], hit);
        return 1;
    }
    scriptWriteVec3(a[3], {0.0f, 0.0f, 0.0f});
    return 0;
}

int32_t YUB_MSABI intersectionWO(Args a, int32_t*, const char*) {
    return singleHit(worldAt(currentScene, a[0].intValue), a);
}

int32_t YUB_MSABI intersectionWOADD(Args a, int32_t*, const char*) {
    return singleHit(addedAt(currentScene, a[0].intValue), a);
}

// ---- Points in volumes ----

bool strictlyBetween(float v, float lo, float hi) { return lo < v && v < hi; }

// The last world object whose box holds the point strictly; plane objects (tested in x and z only)
// when no ordinary box does; -1 for none.
int32_t YUB_MSABI insideOf(Args a, int32_t*, const char*) {
    const float x = a[0].floatValue, y = a[1].floatValue, z = a[2].floatValue;
    const SceneContext* s = currentScene;
    const int32_t count = std::min(s->worldCount, SCENE_OBJECTS);
    int32_t found = -1;
    for (int32_t k = 0; k < count; ++k) {
        const MeshObject* o = s->worldObjects[k];
        if (!o || o->renderFlags0 == PLANE_OBJECT_KIND) continue;
        const float* b = o->worldBounds;
        if (strictlyBetween(x, b[0], b[1]) && strictlyBetween(y, b[2], b[3]) && strictlyBetween(z, b[4], b[5])) found = k;
    }
    if (found >= 0) return found;
    for (int32_t k = 0; k < count; ++k) {
        const MeshObject* o = s->worldObjects[k];
        if (!o || o->renderFlags0 != PLANE_OBJECT_KIND) continue;
        const float* b = o->worldBounds;
        if (strictlyBetween(x, b[0], b[1]) && strictlyBetween(z, b[4], b[5])) found = k;
    }
    return found;
}

// Half extents; the faces count as inside.
int32_t YUB_MSABI insideCube(Args a, int32_t*, const char*) {
    Vec3 p, o;
    if (!scriptReadVec3(a[0], p) || !scriptReadVec3(a[1], o)) return 0;
    return std::fabs(p.x - o.x) <= a[2].floatValue && std::fabs(p.y - o.y) <= a[3].floatValue &&
                   std::fabs(p.z - o.z) <= a[4].floatValue
               ? 1
               : 0;
}

int32_t YUB_MSABI insideSphere(Args a, int32_t*, const char*) {
    Vec3 p, o;
    if (!scriptReadVec3(a[0], p) || !scriptReadVec3(a[1], o)) return 0;
    return std::sqrt(vec3LengthSq(intersectionSub(p, o))) < a[2].floatValue ? 1 : 0;
}

// An infinite vertical cylinder: y is not looked at.
int32_t YUB_MSABI insideCylinder(Args a, int32_t*, const char*) {
    Vec3 p, o;
    if (!scriptReadVec3(a[0], p) || !scriptReadVec3(a[1], o)) return 0;
    const float dz = o.z - p.z, dx = o.x - p.x;
    return std::sqrt(dz * dz + dx * dx) < a[2].floatValue ? 1 : 0;
}

// How far p lies behind O along the axis, not its distance from the axis. A zero axis makes the
// measure NaN, which counts as inside.
int32_t YUB_MSABI insideCylinderAxe(Args a, int32_t*, const char*) {
    Vec3 p, o, axis;
    if (!scriptReadVec3(a[0], p) || !scriptReadVec3(a[1], o) || !scriptReadVec3(a[2], axis)) return 0;
    const float length = std::sqrt(vec3LengthSq(axis));
    const Vec3 n{axis.x / length, axis.y / length, axis.z / length};
    return !(vec3Dot(intersectionSub(o, p), n) >= a[3].floatValue) ? 1 : 0;
}

// The whole line through A and B, both ways; A = B meets every sphere.
int32_t YUB_MSABI testSphereVectorIntersect(Args a, int32_t*, const char*) {
    Vec3 pa, pb, o;
    if (!scriptReadVec3(a[0], pa) || !scriptReadVec3(a[1], pb) || !scriptReadVec3(a[2], o)) return 0;
    return testLineHitsSphere(pa, pb, o.x, o.y, o.z, a[3].floatValue) ? 1 : 0;
}

// The object's own vertices placed by rot and pos (not by its own placement); 1 as soon as more
// than pc of them lie strictly inside the box.
int32_t YUB_MSABI isInABox(Args a, int32_t*, const char*) {
    const MeshObject* o = addedAt(currentScene, a[0].intValue);
    Vec3 rot, pos, mini, maxi;
    if (!o || !o->vertices || !scriptReadVec3(a[1], rot) || !scriptReadVec3(a[2], pos) ||
        !scriptReadVec3(a[3], mini) || !scriptReadVec3(a[4], maxi))
        return 0;
    Mat4 m;
    mat4Identity(m);
    mat4RotateEulerVecDeg(m, rot);
    mat4AddTranslationVec(m, pos);
    const float* e = m.m;
    const float needed = float(o->vertexCount) * a[5].floatValue;
    int32_t n = 0;
    for (int32_t k = 0; k < o->vertexCount; ++k) {
        const Vec3& v = o->vertices[k].position;
        const Vec3 q{v.x * e[0] + v.y * e[4] + v.z * e[8] + e[12], v.x * e[1] + v.y * e[5] + v.z * e[9] + e[13],
                     v.x * e[2] + v.y * e[6] + v.z * e[10] + e[14]};
        if (strictlyBetween(q.x, mini.x, maxi.x) && strictlyBetween(q.y, mini.y, maxi.y) &&
            strictlyBetween(q.z, mini.z, maxi.z))
            ++n;
        if (float(n) > needed) return 1;
    }
    return 0;
}

// ---- 2D segments ----

float crossingX = 0.0f, crossingY = 0.0f;

struct Normal2 {
    float x, y;
};

// The unit normal of the line through (x1, y1) and (x2, y2); zero for a point.
Normal2 lineNormal(float x1, float y1, float x2, float y2) {
    Normal2 n{y1 - y2, x2 - x1};
    const float length = std::sqrt(n.x * n.x + n.y * n.y);
    if (length > 0.0f) n = {n.x / length, n.y / length};
    return n;
}

// Where the segment (x1, y1)-(x2, y2) crosses the line of normal n and offset g, as a fraction of it.
// Parallel lines give 0 / 0 or x / 0.
float crossingFraction(const Normal2& n, float g, float x1, float y1, float x2, float y2) {
    const float s1 = n.x * x1 + n.y * y1 - g;
    const float s2 = n.x * x2 + n.y * y2 - g;
    return s1 / (s1 - s2);
}

bool inUnit(float t) { return t >= 0.0f && t <= 1.0f; }  // false for NaN

int32_t YUB_MSABI intersectionSegment(Args a, int32_t*, const char*) {
    const float ax1 = a[0].floatValue, ay1 = a[1].floatValue, ax2 = a[2].floatValue, ay2 = a[3].floatValue;
    const float bx1 = a[4].floatValue, by1 = a[5].floatValue, bx2 = a[6].floatValue, by2 = a[7].floatValue;
    const Normal2 nA = lineNormal(ax1, ay1, ax2, ay2);
    const float g = nA.x * ax1 + nA.y * ay1;
    if (!inUnit(crossingFraction(nA, g, bx1, by1, bx2, by2))) return 0;
    const Normal2 nB = lineNormal(bx1, by1, bx2, by2);
    const float m = nB.x * bx1 + nB.y * by1;
    const float tA = crossingFraction(nB, m, ax1, ay1, ax2, ay2);
    if (!inUnit(tA)) return 0;
    crossingX = ax1 + (ax2 - ax1) * tA;
    crossingY = ay1 + (ay2 - ay1) * tA;
    return 1;
}

float YUB_MSABI intersectionSegmentGetPointX(Args, int32_t*, const char*) { return crossingX; }
float YUB_MSABI intersectionSegmentGetPointY(Args, int32_t*, const char*) { return crossingY; }

const RuntimeIntRow intersectionIntRows[] = {
    {"int getNormalPositionPlane(int wo,int np,vector P,vector N)", getNormalPositionPlane},
    {"int intersection(vector p,vector d,vector i)", intersection},
    {"int intersectionAdditionnals(vector p,vector d,vector i)", intersectionAdditionnals},
    {"int intersectionWO(int wo,vector p,vector d,vector i)", intersectionWO},
    {"int intersectionWOADD(int woadd,vector p,vector d,vector i)", intersectionWOADD},
    {"int insideOf(float x,float y,float z)", insideOf},
    {"int insideCube(vector p,vector O,float lx,float ly,float lz)", insideCube},
    {"int insideSphere(vector p,vector O,float R)", insideSphere},
    {"int insideCylinder(vector p,vector O,float R)", insideCylinder},
    {"int insideCylinderAxe(vector p,vector O,vector axe,float R)", insideCylinderAxe},
    {"int testSphereVectorIntersect(vector A,vector B,vector O,float R)", testSphereVectorIntersect},
    {"int isInABox(int wo,vector rot,vector pos,vector mini,vector maxi,float pc)", isInABox},
    {"int intersectionSegment(float ax1,float ay1,float ax2,float ay2,float bx1,float by1,float bx2,float by2)",
     intersectionSegment},
};

// The plane coefficients are float rows declared int.
const RuntimeFloatRow intersectionFloatRows[] = {
    {"int getAPlane(int wo,int np)", planeCoefficient<&Plane::a>},
    {"int getBPlane(int wo,int np)", planeCoefficient<&Plane::b>},
    {"int getCPlane(int wo,int np)", planeCoefficient<&Plane::c>},
    {"int getDPlane(int wo,int np)", planeCoefficient<&Plane::d>},
    {"float intersectionSegmentGetPointX()", intersectionSegmentGetPointX},
    {"float intersectionSegmentGetPointY()", intersectionSegmentGetPointY},
};

}  // namespace

RuntimeRowList intersectionBuiltinRows() {
    return {intersectionIntRows, int32_t(std::size(intersectionIntRows)), intersectionFloatRows, int32_t(std::size(intersectionFloatRows))};
}
