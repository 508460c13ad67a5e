// The voxel-object built-ins: height fields built from bytes or a script function, appended to the
// static geometry and kept as the scene's voxel object, their heights updated in place (optionally
// inside a region), copied to the physics water surface, and selected for the drawAdded family.
// Grids need 2 x 2 points (bytes) or 1 x 1 cells (function) and at most 16,777,216 points; a byte
// variable shorter than its grid is refused, and an update needs the object built with its grid.

#include "builtins/simulation/volumes/voxel_objects.h"

#include "builtins/scene/effects/script_effects.h"
#include "builtins/scene/scene_access.h"
#include "builtins/scene/textures/image_slots.h"
#include "builtins/simulation/physics/sim_environments.h"
#include "builtins/simulation/simulation_handlers.h"
#include "host/runtime_code.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_builder.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "physics/bodies/physics_fixed_objects.h"
#include "physics/physics_environment.h"
#include "scene/scene_context.h"
#include "scene/scene_hooks.h"
#include "script/script_program.h"
#include "script/script_records.h"

#include <iterator>

uint8_t voxelKeepFlag = 0;
VoxelPartialRegion voxelPartialRegion;

namespace {

using Args = ScriptVariable*;

constexpr int32_t VOXEL_OBJECTS_REFUSED = -1;
constexpr int64_t MAX_POINTS = 16777216;
constexpr float BYTE_STEP = 0.003921569f;
constexpr int32_t SCENE_VOXEL_OBJECT = 123456;
constexpr int32_t CURRENT_SCENE = -1, MAIN_SCENE = -666;

// The grid a voxel object was built on, so that an update can tell it has the same one.
struct VoxelGrid {
    const MeshObject* mesh = nullptr;
    int32_t dimx = 0, dimz = 0;
    bool function = false;
};
VoxelGrid lastGrid;

// The heights' source: a byte array or a script function of (x, z).
struct Source {
    const uint8_t* bytes = nullptr;
    CompiledFunction* function = nullptr;
};

// Points per axis: dimx x dimz for bytes, (dimx + 1) x (dimz + 1) for a function.
bool gridFits(bool function, int32_t dimx, int32_t dimz) {
    const int32_t least = function ? 1 : 2;
    if (dimx < least || dimz < least) return false;
    const int64_t points = (int64_t(dimx) + (function ? 1 : 0)) * (int64_t(dimz) + (function ? 1 : 0));
    return points <= MAX_POINTS;
}

// The named source, checked against the grid; false when it is missing or unusable.
bool sourceOf(const ScriptVariable& name, bool function, int32_t dimx, int32_t dimz, Source& out) {
    if (function) {
        const char* text = scriptTextOf(name);
        CompiledFunction* f = text != nullptr ? simMainFunction(simMainFunctionIndex(text)) : nullptr;
        if (f == nullptr || f->paramCount < 2 || f->params[0].kind != VAR_FLOAT || f->params[1].kind != VAR_FLOAT)
            return false;
        out.function = f;
        return true;
    }
    const ScriptBytes bytes = scriptBytesOfVariable(scriptVariableNamed(name));
    if (!bytes.present() || bytes.size < int64_t(dimx) * int64_t(dimz)) return false;
    out.bytes = bytes.data;
    return true;
}

float heightAt(const Source& source, int64_t point, float x, float z, const Vec3& mini, const Vec3& maxi) {
    if (source.bytes != nullptr) return mini.y + float(source.bytes[point]) * (maxi.y - mini.y) * BYTE_STEP;
    ScriptVariable args[2];
    for (ScriptVariable& a : args) initScriptVariable(&a), a.kind = VAR_FLOAT;
    args[0].floatValue = x;
    args[1].floatValue = z;
    return runWithArgumentsFloat(source.function, args, 2);
}

bool inRegion(float x, float z) {
    const VoxelPartialRegion& r = voxelPartialRegion;
    return r.on == 0 || (x >= r.xMin && x <= r.xMax && z >= r.zMin && z <= r.zMax);
}

// Grid point (a, b) of the build: bytes walk j over x and i over z with v = Z j + i; a function
// walks i over x and j over z with v = (Z + 1) i + j. Both visit x major, z minor.
template <typename Visit>
void forEachPoint(bool function, int32_t dimx, int32_t dimz, const Vec3& mini, const Vec3& maxi, Visit visit) {
    const int32_t nx = function ? dimx + 1 : dimx, nz = function ? dimz + 1 : dimz;
    const float dx = float(function ? dimx : dimx - 1), dz = float(function ? dimz : dimz - 1);
    for (int32_t a = 0; a < nx; ++a)
        for (int32_t b = 0; b < nz; ++b) {
            const float x = mini.x + (maxi.x - mini.x) * float(a) / dx;
            const float z = mini.z + float(b) * (maxi.z - mini.z) / dz;
            visit(int64_t(nz) * a + b, x, z);
        }
}

void faceCentresAndRadii(MeshObject* o) {
    meshComputeWorldFaceCentres(o);
    meshComputeFaceRadii(o);
}

MeshObject* build(const Source& source, bool function, int32_t dimx, int32_t dimz, const Vec3& mini, const Vec3& maxi) {
    const int32_t nx = function ? dimx + 1 : dimx, nz = function ? dimz + 1 : dimz;
    MeshObject* o = meshObjectInit(new MeshObject);
    meshAllocArrays(o, nx * nz, (nx - 1) * (nz - 1) * 2);
    forEachPoint(function, dimx, dimz, mini, maxi, [&](int64_t v, float x, float z) {
        o->vertices[v].position = {x, heightAt(source, v, x, z, mini, maxi), z};
    });
    for (int32_t j = 0; j < nx - 1; ++j)
        for (int32_t i = 0; i < nz - 1; ++i) {
            const int32_t a = nz * j + i, f = 2 * ((nz - 1) * j + i);
            MeshFace& f0 = o->faces[f];
            MeshFace& f1 = o->faces[f + 1];
            f0.v0 = a, f0.v1 = a + 1, f0.v2 = a + nz + 1;
            f1.v0 = a, f1.v1 = a + nz + 1, f1.v2 = a + nz;
        }
    meshRelinkFaceVertices(o);
    meshCalculateNormals(o, -1);
    meshUpdateWorldCoords(o);
    return o;
}

// The scene lets go of its voxel object and buffer; an environment that holds the object as its
// water keeps it among its retired meshes.
void releaseVoxelObject(SceneContext* s) {
    sceneReleaseBuffer(s->voxelBuffer);
    if (s->voxelMesh == nullptr) return;
    if (s->waterVoxelPhysics == s->voxelMesh) s->waterVoxelPhysics = nullptr;
    if (physicsEnvironmentListing(s, s->voxelMesh) >= 0)
        physicsReleaseStaticEntry(s, s->voxelMesh);
    else
        sceneReleaseMesh(s->voxelMesh);
}

template <bool Setup, bool Function>
int32_t YUB_MSABI buildVoxel(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    const int32_t dimx = a[1].intValue, dimz = a[2].intValue;
    Vec3 mini, maxi;
    Source source;
    if (s == nullptr || !gridFits(Function, dimx, dimz) || !argVec3(a[3], mini) || !argVec3(a[4], maxi) ||
        !sourceOf(a[0], Function, dimx, dimz, source))
        return VOXEL_OBJECTS_REFUSED;
    MeshObject* o = build(source, Function, dimx, dimz, mini, maxi);
    if (!Setup) meshBuilderAppendWorld(&fixedObjectsBuilder, o);
    if (Setup || voxelKeepFlag == 1) {
        releaseVoxelObject(s);
        s->voxelMesh = o;
        lastGrid = {o, dimx, dimz, Function};
        faceCentresAndRadii(o);
    } else {
        sceneReleaseMesh(o);  // appended to the static geometry, not kept
    }
    return 0;
}

template <bool Function>
int32_t YUB_MSABI updateVoxel(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    const int32_t dimx = a[1].intValue, dimz = a[2].intValue;
    Vec3 mini, maxi;
    Source source;
    MeshObject* o = s != nullptr ? s->voxelMesh : nullptr;
    if (o == nullptr || lastGrid.mesh != o || lastGrid.dimx != dimx || lastGrid.dimz != dimz ||
        lastGrid.function != Function || !argVec3(a[3], mini) || !argVec3(a[4], maxi) ||
        !sourceOf(a[0], Function, dimx, dimz, source))
        return VOXEL_OBJECTS_REFUSED;
    forEachPoint(Function, dimx, dimz, mini, maxi, [&](int64_t v, float x, float z) {
        if (inRegion(x, z)) o->vertices[v].position.y = heightAt(source, v, x, z, mini, maxi);
    });
    meshCalculateNormals(o, -1);
    faceCentresAndRadii(o);
    return 0;
}

int32_t YUB_MSABI partial(Args a, int32_t*, const char*) {
    voxelPartialRegion = a[0].intValue == 1
                             ? VoxelPartialRegion{1, a[1].floatValue, a[3].floatValue, a[2].floatValue, a[4].floatValue}
                             : VoxelPartialRegion{};
    return 0;
}

int32_t YUB_MSABI physic(Args, int32_t*, const char*) {
    SceneContext* s = currentScene;
    const MeshObject* o = s != nullptr ? s->voxelMesh : nullptr;
    MeshObject* w = s != nullptr ? s->waterVoxelPhysics : nullptr;
    if (o == nullptr || w == nullptr || w == o) return o == nullptr ? VOXEL_OBJECTS_REFUSED : 0;
    if (w->vertexCount != o->vertexCount || w->faceCount != o->faceCount) return 0;
    for (int32_t i = 0; i < o->vertexCount; ++i) {
        w->vertices[i].position = o->vertices[i].position;
        w->vertices[i].normal = o->vertices[i].normal;
    }
    for (int32_t i = 0; i < o->faceCount; ++i) {
        faceSetCentre(w->faces[i], faceCentre(o->faces[i]));
        w->faces[i].normal = o->faces[i].normal;
        w->faces[i].radius = o->faces[i].radius;
    }
    return 0;
}

int32_t YUB_MSABI keep(Args a, int32_t*, const char*) {
    voxelKeepFlag = a[0].intValue != 0 ? 1 : 0;
    return 0;
}

int32_t YUB_MSABI addVoxel(Args, int32_t*, const char*) {
    SceneContext* s = currentScene;
    if (s != nullptr && s->voxelMesh != nullptr) meshBuilderAppendWorld(&fixedObjectsBuilder, s->voxelMesh);
    return 0;
}

template <int32_t Selector>
int32_t YUB_MSABI voxelObjectsDrawSet(Args, int32_t*, const char*) {
    immediateDrawSelectShape(SCENE_VOXEL_OBJECT, Selector);
    return 0;
}

const BuiltinIntRow voxelObjectsIntRows[] = {
    {"int addVoxelObjectFromCharPtr(char *sptr,int dimx,int dimz,vector mini,vector maxi)", buildVoxel<false, false>},
    {"int addVoxelObjectFromFunction(char *sfn,int dimx,int dimz,vector mini,vector maxi)", buildVoxel<false, true>},
    {"int setupVoxelObjectFromCharPtr(char *sptr,int dimx,int dimz,vector mini,vector maxi)", buildVoxel<true, false>},
    {"int setupVoxelObjectFromFunction(char *sfn,int dimx,int dimz,vector mini,vector maxi)", buildVoxel<true, true>},
    {"int updateVoxelObjectFromCharPtr(char *sptr,int dimx,int dimz,vector mini,vector maxi)", updateVoxel<false>},
    {"int updateVoxelObjectFromFunction(char *sfn,int dimx,int dimz,vector mini,vector maxi)", updateVoxel<true>},
    {"int updateVoxelObjectPartial(int onoff,float x1,float z1,float x2,float z2)", partial},
    {"int updateVoxelObjectPhysic()", physic},
    {"int keepVoxelObject(int onoff)", keep},
    {"int addVoxel()", addVoxel},
    {"int drawAddedSetVoxel()", voxelObjectsDrawSet<CURRENT_SCENE>},
    {"int drawMainSceneAddedSetVoxel()", voxelObjectsDrawSet<MAIN_SCENE>},
};

}  // namespace

BuiltinRowList voxelObjectBuiltinRows() { return {voxelObjectsIntRows, int32_t(std::size(voxelObjectsIntRows)), nullptr, 0}; }
