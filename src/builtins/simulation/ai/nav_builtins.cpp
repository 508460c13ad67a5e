// The nav-mesh built-ins: face queries and route queries on a world or added object's faces. An
// object number naming nothing, or a face number outside the mesh, answers -1 (face queries) or 0
// (the others) and writes nothing.

#include "builtins/simulation/simulation_handlers.h"

#include "builtins/scene/scene_access.h"
#include "builtins/simulation/ai/nav_routes.h"
#include "host/main_program.h"
#include "mesh/collision/segment_hits.h"
#include "mesh/mesh_record.h"
#include "mesh/topology/face_adjacency.h"
#include "scene/scene_context.h"
#include "script/compile/name_lookups.h"
#include "script/current_function.h"
#include "script/script_program.h"
#include "script/script_records.h"

#include <atomic>
#include <cstring>
#include <iterator>

namespace {

using Args = ScriptVariable*;
using ObjectAt = MeshObject* (*)(SceneContext*, int32_t);

constexpr int32_t NO_FACE = -1;
constexpr const char* NAV_PREFIX = "NAVADD";
constexpr size_t NAV_PREFIX_LENGTH = 6;

uint8_t navFaceHit = 0;

// The object's mesh when it has faces to query, else null.
MeshObject* navMesh(ObjectAt at, int32_t n) {
    MeshObject* mesh = at(currentScene, n);
    return navFaceCount(mesh) > 0 ? mesh : nullptr;
}

bool validFace(const MeshObject* mesh, int32_t face) { return face >= 0 && face < navFaceCount(mesh); }

// The first face in face order that passes the test, else the face with the nearest centre.
template <class Passes>
int32_t faceQuery(ObjectAt at, Args a, Passes passes) {
    navFaceHit = 0;
    MeshObject* mesh = navMesh(at, a[0].intValue);
    Vec3 pos;
    if (mesh == nullptr || !argVec3(a[1], pos)) return NO_FACE;
    const int32_t faces = navFaceCount(mesh);
    for (int32_t f = 0; f < faces; ++f) {
        if (passes(mesh, pos, f)) {
            navFaceHit = 1;
            return f;
        }
    }
    return navNearestFaceByCentre(mesh, pos);
}

template <ObjectAt At>
int32_t YUB_MSABI navFace(Args a, int32_t*, const char*) {
    return faceQuery(At, a, [](MeshObject* mesh, const Vec3& pos, int32_t f) { return navFaceContainsPoint(mesh, f, pos); });
}

template <ObjectAt At>
int32_t YUB_MSABI navFace3D(Args a, int32_t*, const char*) {
    const float h = a[2].floatValue;
    return faceQuery(At, a, [h](MeshObject* mesh, const Vec3& pos, int32_t f) {
        return faceSegmentHitTolerant(mesh, pos, Vec3{pos.x, pos.y + h, pos.z}, f);
    });
}

template <ObjectAt At>
int32_t YUB_MSABI navFace3DVector(Args a, int32_t*, const char*) {
    Vec3 n;
    if (!argVec3(a[2], n)) {
        navFaceHit = 0;
        return NO_FACE;
    }
    return faceQuery(At, a, [n](MeshObject* mesh, const Vec3& pos, int32_t f) {
        return faceSegmentHitTolerant(mesh, pos, Vec3{pos.x + n.x, pos.y + n.y, pos.z + n.z}, f);
    });
}

int32_t YUB_MSABI intersectedNavMeshFace(Args, int32_t*, const char*) { return navFaceHit; }

int32_t YUB_MSABI isNavMesh(Args a, int32_t*, const char*) {
    const MeshObject* mesh = addedAt(currentScene, a[0].intValue);
    if (mesh == nullptr) return 0;
    // The name cut after six characters equals the prefix: a shorter name never does.
    const size_t length = strnlen(mesh->name, MESH_NAME_SIZE);
    return length >= NAV_PREFIX_LENGTH && std::memcmp(mesh->name, NAV_PREFIX, NAV_PREFIX_LENGTH) == 0 ? 1 : 0;
}

template <ObjectAt At>
int32_t YUB_MSABI navNextFromVector(Args a, int32_t*, const char*) {
    MeshObject* mesh = navMesh(At, a[0].intValue);
    const int32_t face = a[1].intValue;
    Vec3 pos, dest;
    if (mesh == nullptr || !validFace(mesh, face) || !argVec3(a[2], pos) || !argVec3(a[3], dest)) return 0;
    // The edges are told apart by their neighbours, which the corner block holds only once computed.
    if (!mesh->navReady) meshComputeFaceNeighbours(mesh);
    setArgVec3(a[4], navNextEdgeMidpoint(mesh, face, pos, dest));
    return 0;
}

// A variable of the main program by name: the running function's locals, the globals, its
// parameters; the globals only while none of its functions runs.
ScriptVariable* mainProgramVariable(const char* name) {
    ScriptProgram* program = mainProgram;
    if (program == nullptr || name == nullptr) return nullptr;
    CompiledFunction* running = currentFunction();
    if (running == nullptr || running->program != program)
        running = std::atomic_ref<CompiledFunction*>(program->runningFn).load(std::memory_order_relaxed);
    if (running != nullptr) return findScriptVariable(running, name);
    for (CompiledFunction* f : {program->functions, program->loopFn, program->openFn, program->closeFn}) {
        if (f == nullptr) continue;
        const int32_t global = findGlobalIndex(f, name);
        return global >= 0 ? &f->globals[global] : nullptr;
    }
    return nullptr;
}

// Arguments wo, start, end, pos, dest, max, then (Avoid forms) evict, then res.
template <ObjectAt At, bool Avoid>
int32_t YUB_MSABI navRouteQuery(Args a, int32_t*, const char*) {
    MeshObject* mesh = navMesh(At, a[0].intValue);
    const int32_t start = a[1].intValue;
    const int32_t end = a[2].intValue;
    Vec3 pos, dest;
    ScriptVariable& res = a[Avoid ? 7 : 6];
    if (mesh == nullptr || !validFace(mesh, start) || !validFace(mesh, end) || !argVec3(a[3], pos) ||
        !argVec3(a[4], dest))
        return 0;
    NavAvoid avoid{nullptr, 0};
    if (Avoid) {
        const ScriptVariable* evict = mainProgramVariable(a[6].text);
        if (evict == nullptr || evict->kind != VAR_INT_ARRAY) return 1;
        avoid.values = evict->intData;
        avoid.count = evict->intData != nullptr ? int64_t(evict->count) * (evict->count2 > 0 ? evict->count2 : 1) : 0;
    }
    NavRouteState state;
    const Vec3 next = navRoute(mesh, start, end, pos, dest, a[5].intValue, Avoid ? &avoid : nullptr, state);
    if (state.stopped) return 0;  // the run is ending: res is left as it was
    setArgVec3(res, next);
    return state.startIsTarget ? 1 : 0;
}

const BuiltinIntRow navIntRows[] = {
    {"int intersectedNavMeshFace()", intersectedNavMeshFace},
    {"int isNavMesh(int n)", isNavMesh},
    {"int getWorldNavMeshFace(int wo,vector pos)", navFace<worldAt>},
    {"int getAddedNavMeshFace(int wo,vector pos)", navFace<addedAt>},
    {"int getWorldNavMeshFace3D(int wo,vector pos,float h)", navFace3D<worldAt>},
    {"int getAddedNavMeshFace3D(int wo,vector pos,float h)", navFace3D<addedAt>},
    {"int getWorldNavMeshFace3DVector(int wo,vector pos,vector N)", navFace3DVector<worldAt>},
    {"int getAddedNavMeshFace3DVector(int wo,vector pos,vector N)", navFace3DVector<addedAt>},
    {"int getWorldNavMeshNextFromVector(int wo,int nf,vector pos,vector dest,vector res)", navNextFromVector<worldAt>},
    {"int getAddedNavMeshNextFromVector(int wo,int nf,vector pos,vector dest,vector res)", navNextFromVector<addedAt>},
    {"int getWorldRecNavMeshNextFromVector(int wo,int start,int end,vector pos,vector dest,int max,vector res)",
     navRouteQuery<worldAt, false>},
    {"int getAddedRecNavMeshNextFromVector(int wo,int start,int end,vector pos,vector dest,int max,vector res)",
     navRouteQuery<addedAt, false>},
    {"int getWorldRecNavMeshNextFromVectorAvoid(int wo,int start,int end,vector pos,vector dest,int max,char * "
     "evict,vector res)",
     navRouteQuery<worldAt, true>},
    {"int getAddedRecNavMeshNextFromVectorAvoid(int wo,int start,int end,vector pos,vector dest,int max,char * "
     "evict,vector res)",
     navRouteQuery<addedAt, true>},
};

}  // namespace

BuiltinRowList navBuiltinRows() { return {navIntRows, int32_t(std::size(navIntRows)), nullptr, 0}; }
