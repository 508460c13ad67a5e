// 3D quads and surface decals: quads drawn at once in the scene, and squares laid on the nearest face a
// ray hits among one, all or the tagged objects of a table, turned about the face normal. The best
// squared distance and the hit face are the physics ray cast's shared ones.

#include "builtins/scene/scene_access.h"
#include "builtins/scene/scene_handlers.h"

#include "device/draw/quad_batches.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_record.h"
#include "physics/physics_probes.h"
#include "render/drawing/draw_device.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

#include <iterator>

namespace {

using Args = ScriptVariable*;

// Returned for bad arguments as well as for a miss. A real result is a squared distance and so
// cannot be negative.
constexpr float NO_HIT = -666.0f;
// A squared distance, so the search starts with a reach of 100 units and farther faces are not
// taken.
constexpr float BEST_AT_START = 10000.0f;

// The last accepted hit: point, negated face normal, tangent and cotangent.
struct QuadHitState {
    Vec3 point{}, normal{}, tangent{}, cotangent{};
};
// Written on an accepted hit and kept between calls. After a miss, the point3DQuad readers still
// give the values of the earlier hit, or zeros if there was none.
QuadHitState quadHit;

int32_t YUB_MSABI draw3DQuadUV(Args a, int32_t*, const char*) {
    MeshVertex c[4] = {};
    // All four corners are read before anything is drawn, so one bad vector means no quad at all.
    for (int32_t k = 0; k < 4; ++k)
        if (!argVec3(a[k], c[k].position)) return -1;
    const float u1 = a[4].floatValue, v1 = a[5].floatValue, u2 = a[6].floatValue, v2 = a[7].floatValue;
    // The corners go round the quad: A gets (u1, v1), B (u2, v1), C (u2, v2) and D (u1, v2).
    c[0].uv = {u1, v1}, c[1].uv = {u2, v1}, c[2].uv = {u2, v2}, c[3].uv = {u1, v2};
    devQuad3d(drawDevice(), &c[0], &c[1], &c[2], &c[3], a[8].floatValue, a[9].floatValue, a[10].floatValue,
              a[11].floatValue);
    return 0;
}

// The same quad with the texture range fixed at 0 to 1. With no texture arguments, the colour
// starts at a[4] instead of a[8].
int32_t YUB_MSABI draw3DQuadPlain(Args a, int32_t*, const char*) {
    MeshVertex c[4] = {};
    for (int32_t k = 0; k < 4; ++k)
        if (!argVec3(a[k], c[k].position)) return -1;
    c[0].uv = {0, 0}, c[1].uv = {1, 0}, c[2].uv = {1, 1}, c[3].uv = {0, 1};
    devQuad3d(drawDevice(), &c[0], &c[1], &c[2], &c[3], a[4].floatValue, a[5].floatValue, a[6].floatValue,
              a[7].floatValue);
    return 0;
}

// Row vector v times the 3 x 3 part of m.
Vec3 rowTimes(const Vec3& v, const Mat4& m) {
    // Entries 12 to 14 are left out, so the vector is turned but not moved.
    return {v.x * m.m[0] + v.y * m.m[4] + v.z * m.m[8], v.x * m.m[1] + v.y * m.m[5] + v.z * m.m[9],
            v.x * m.m[2] + v.y * m.m[6] + v.z * m.m[10]};
}

// Arguments from `first`: R, ang, base, dir, then the corners A to D.
struct DecalCall {
    float R, ang;
    Vec3 base, dir;
    ScriptVariable* corners;
};

// `first` is 1 when an object number leads the arguments and 0 when it does not. With 1, R is
// a[1], ang a[2], base a[3], dir a[4] and corner A a[5]. The corners are outputs, so just their
// place is kept here.
bool readCall(Args a, int32_t first, DecalCall& call) {
    call.R = a[first].floatValue;
    call.ang = a[first + 1].floatValue;
    call.corners = a + first + 4;
    return argVec3(a[first + 2], call.base) && argVec3(a[first + 3], call.dir);
}

// One object against the ray; on a nearer hit the corners and the state are written.
bool castOne(SceneContext* s, MeshObject* o, int32_t side, const DecalCall& call) {
    // The cast compares against the shared faceCast.castNearest and leaves its face and point in
    // faceCast, so callers must set castNearest before the first cast of a search.
    if (o == nullptr || physicsCastRayOnMeshFaces(s, o, call.base, call.dir, side) == 0) return false;
    const Vec3 n = o->faces[faceCast.castFace].worldNormal;
    const Vec3 P = faceCast.castPoint;
    // Side 1 gives the negated face normal and side -1 the normal itself: for n = (0, 1, 0), m is
    // (0, -1, 0) or (0, 1, 0).
    const Vec3 m{-float(side) * n.x, -float(side) * n.y, -float(side) * n.z};
    Vec3 U, S;
    vec3OrthoAxisFromDir(U, m, 0);
    vec3OrthoAxisFromDir(S, m, 1);
    Mat4 Q;
    mat4InitIdentity(Q);
    // Turning about the face normal keeps both axes in the plane of the face, so the square stays
    // flat on it at any angle.
    mat4RotateAxisDeg(Q, n, call.ang);
    const Vec3 T = rowTimes(U, Q), K = rowTimes(S, Q);
    const float R = call.R;
    const Vec3 rt{R * T.x, R * T.y, R * T.z}, rk{R * K.x, R * K.y, R * K.z};
    // R is half the side of the square. With P at the origin, R 2, T (1, 0, 0) and K (0, 0, 1),
    // the corners are A (2, 0, -2), B (2, 0, 2), C (-2, 0, 2) and D (-2, 0, -2), an order that
    // goes round the square as draw3DQuad expects.
    setArgVec3(call.corners[0], {P.x + rt.x - rk.x, P.y + rt.y - rk.y, P.z + rt.z - rk.z});
    setArgVec3(call.corners[1], {P.x + rt.x + rk.x, P.y + rt.y + rk.y, P.z + rt.z + rk.z});
    setArgVec3(call.corners[2], {P.x - rt.x + rk.x, P.y - rt.y + rk.y, P.z - rt.z + rk.z});
    setArgVec3(call.corners[3], {P.x - rt.x - rk.x, P.y - rt.y - rk.y, P.z - rt.z - rk.z});
    quadHit = {P, m, T, K};
    return true;
}

// World objects with any flag set are cast with side -1; added objects use 1 whatever their flags.
int32_t sideOf(const MeshObject* o, bool world) { return world && o->flags != 0 ? -1 : 1; }

template <bool World>
float YUB_MSABI calcOne(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    MeshObject* o = World ? worldAt(s, a[0].intValue) : addedAt(s, a[0].intValue);
    DecalCall call;
    if (o == nullptr || !readCall(a, 1, call)) return NO_HIT;
    // castNearest is shared with other ray casts, so a value left by an earlier one would hide
    // hits if it were not reset.
    faceCast.castNearest = BEST_AT_START;
    return castOne(s, o, sideOf(o, World), call) ? faceCast.castNearest : NO_HIT;
}

// One castNearest runs through the whole loop, so each object has to beat the best so far. Squared
// distances 400, 900 and 100 in that order accept the first and third, and since each accepted hit
// rewrites the corners and quadHit, the nearest one is left at the end.
template <bool World, bool Tagged>
float YUB_MSABI calcMany(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    DecalCall call;
    if (!readCall(a, 0, call)) return NO_HIT;
    faceCast.castNearest = BEST_AT_START;
    const int32_t count = World ? s->worldCount : s->addedCount;
    bool hit = false;
    for (int32_t i = 0; i < count && i < SCENE_OBJECTS; ++i) {
        // A tag of 0 skips the object before its slot is even looked up.
        if (Tagged && (World ? s->worldTags[i] : s->addedTags[i]) == 0) continue;
        MeshObject* o = World ? worldAt(s, i) : addedAt(s, i);
        if (o != nullptr && castOne(s, o, sideOf(o, World), call)) hit = true;
    }
    return hit ? faceCast.castNearest : NO_HIT;
}

// Copies out one part of the last accepted hit; -1 means the argument could not take a vector.
template <Vec3 QuadHitState::*Field>
int32_t YUB_MSABI point3DQuad(Args a, int32_t*, const char*) {
    return setArgVec3(a[0], quadHit.*Field) ? 0 : -1;
}

const BuiltinIntRow decalIntRows[] = {
    {"int draw3DQuad(vector A,vector B,vector C,vector D,float r,float g,float b,float a)", draw3DQuadPlain},
    {"int draw3DQuadUV(vector A,vector B,vector C,vector D,float u1,float v1,float u2,float v2,float r,float g,float b,float a)", draw3DQuadUV},
    {"int point3DQuadPoint(vector res)", point3DQuad<&QuadHitState::point>},
    {"int point3DQuadNorm(vector res)", point3DQuad<&QuadHitState::normal>},
    {"int point3DQuadTangent(vector res)", point3DQuad<&QuadHitState::tangent>},
    {"int point3DQuadCotangent(vector res)", point3DQuad<&QuadHitState::cotangent>},
};

// The single-object rows carry the object number first, which shifts all later arguments by one;
// calcOne and calcMany allow for that through readCall.
const BuiltinFloatRow decalFloatRows[] = {
    {"float calcWorld3DQuad(int wo,float R,float ang,vector base,vector dir,vector A,vector B,vector C,vector D)", calcOne<true>},
    {"float calcAdded3DQuad(int wo,float R,float ang,vector base,vector dir,vector A,vector B,vector C,vector D)", calcOne<false>},
    {"float calcAllWorld3DQuad(float R,float ang,vector base,vector dir,vector A,vector B,vector C,vector D)", calcMany<true, false>},
    {"float calcAllAdded3DQuad(float R,float ang,vector base,vector dir,vector A,vector B,vector C,vector D)", calcMany<false, false>},
    {"float calcTaggedWorld3DQuad(float R,float ang,vector base,vector dir,vector A,vector B,vector C,vector D)", calcMany<true, true>},
    {"float calcTaggedAdded3DQuad(float R,float ang,vector base,vector dir,vector A,vector B,vector C,vector D)", calcMany<false, true>},
};

}  // namespace

BuiltinRowList decalBuiltinRows() { return {decalIntRows, int32_t(std::size(decalIntRows)), decalFloatRows, int32_t(std::size(decalFloatRows))}; }
