// Single objects of a secondary scene used by the current one: chosen for the immediate draw, given
// a draw matrix against a scene matrix, or copied into a physics environment as a static mesh; and
// the secondary render surfaces: read back into a script array or a tile of the probe's cross image,
// the realtime panorama probes drawn through them, or a surface selected by quality bank.

#include "builtins/scene/camera/camera_view.h"
#include "builtins/scene/effects/script_effects.h"
#include "builtins/scene/scene_access.h"
#include "builtins/scene/scene_handlers.h"
#include "builtins/scene/secondary/secondary_rows.h"
#include "builtins/scene/textures/image_slots.h"

#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/render_targets.h"
#include "device/view_matrices.h"
#include "foundation/maths/mat4.h"
#include "mesh/collision/collision_prep.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "physics/collision/physics_static.h"
#include "physics/physics_environment.h"
#include "physics/physics_settings.h"
#include "physics/physics_threaded_step.h"
#include "physics/physics_world.h"
#include "player/frame/frame_drive.h"
#include "render/drawing/draw_device.h"
#include "render/drawing/render_states.h"
#include "render/probes/probe_capture.h"
#include "render/probes/realtime_probe.h"
#include "scene/objects/clone_slots.h"
#include "scene/scene_context.h"
#include "scene/secondary/secondary_scene.h"
#include "script/compile/name_lookups.h"
#include "script/current_function.h"
#include "script/script_records.h"

#include <cstdlib>
#include <iterator>

namespace {

using Args = ScriptVariable*;

constexpr int32_t SURFACE_FIRST = 50038;
constexpr int32_t SURFACE_LAST = 50061;

// --- objects of a secondary scene in the immediate draw

enum class Pick { Added, AddedEdges, Clone, CloneEdges };

// The state names the scene and object whatever the slot holds; a scene in the slot then gives the
// transform (its placement applied first, the scene not made current).
template <Pick P>
int32_t YUB_MSABI drawSecondarySet(Args a, int32_t*, const char*) {
    const int32_t scn = a[0].intValue, wo = a[1].intValue;
    ImmediateDrawState& st = immediateDrawState;
    st.sceneSelector = scn;
    st.objectIndex = wo;
    st.effectIndex = -1;
    st.worldMode = st.treeMode = st.diffuseMode = st.edgesSimpleMode = 0;
    st.edgesMode = P == Pick::AddedEdges ? 1 : 0;
    st.cloneMode = P == Pick::Clone ? 1 : 0;
    st.cloneEdgesMode = P == Pick::CloneEdges ? 1 : 0;
    SecondaryScene* r = secondarySceneRecordAt(scn);
    if (r == nullptr) return 0;
    SceneContext* s = r->scene;
    if (P == Pick::Added || P == Pick::AddedEdges) {
        const MeshObject* o = addedAt(s, wo);
        if (o == nullptr) return -1;
        secondarySceneApplyView(r);
        st.position = o->position;
        st.rotation = o->rotation;
        st.scale = Vec3{1, 1, 1};
    } else {
        if (wo < 0 || wo >= SCENE_CLONE_SLOTS) return -1;
        secondarySceneApplyView(r);
        const CloneSlot& c = s->cloneSlots[wo];
        st.position = {c.position[0], c.position[1], c.position[2]};
        st.rotation = {c.rotation[0], c.rotation[1], c.rotation[2]};
        st.scale = {c.scale[0], c.scale[1], c.scale[2]};
    }
    return 0;
}

// (scale, then rotation in degrees, then the position as translation) x the engine form of m.
int32_t YUB_MSABI drawAddedCalculateMatrixSecondary(Args a, int32_t*, const char*) {
    Mat4 m;
    if (!argScriptMatrix(a[0], m)) return -1;
    ImmediateDrawState& st = immediateDrawState;
    Mat4 own;
    mat4Identity(own);
    mat4Scale(own, st.scale.x, st.scale.y, st.scale.z);
    mat4RotateEulerDeg(own, st.rotation.x, st.rotation.y, st.rotation.z);
    mat4AddTranslation(own, st.position.x, st.position.y, st.position.z);
    mat4Multiply(st.matrix, own, m);
    return 0;
}

// --- a secondary scene's added object as a static mesh of the current scene's environment

// The environment whose world lists the mesh as a static mesh; -1 for none.
int32_t environmentListing(SceneContext* s, const MeshObject* mesh) {
    for (int32_t env = 0; env < SCENE_OBJECTS; ++env) {
        const PhysicsWorld* w = s->physicsWorlds[env];
        if (w == nullptr) continue;
        for (int32_t j = 0; j < w->staticMeshCount; ++j)
            if (w->staticMeshes[j].mesh == mesh) return env;
    }
    return -1;
}

int32_t YUB_MSABI addSecondaryAddedToEnvPhysic(Args a, int32_t*, const char*) {
    const int32_t env = a[0].intValue, scn = a[1].intValue, slot = a[2].intValue, add = a[3].intValue;
    SceneContext* s = currentScene;
    if (env < 0 || env >= SCENE_OBJECTS || slot < 0 || slot >= SCENE_OBJECTS) return -1;
    PhysicsWorld* world = s->physicsWorlds[env];
    if (world == nullptr) return 0;
    SecondaryScene* r = secondarySceneRecordAt(scn);
    const MeshObject* source = r != nullptr ? addedAt(r->scene, add) : nullptr;
    if (source == nullptr) return -1;
    // A world full of static meshes, or one still stepping on its thread, is left alone.
    if (world->staticMeshCount >= PHYSICS_MAX_STATIC_MESHES || !physicsAwaitStepDone(world)) return -1;
    // The slot's old copy goes, unless a world still lists it: that world frees it when cleared.
    if (MeshObject*& old = s->addedEnvPhysics[slot]) {
        const int32_t holder = environmentListing(s, old);
        if (holder >= 0)
            physicsRetireEnvironmentMesh(s, holder, old);
        else
            meshDelete(old);
        old = nullptr;
    }
    MeshObject* copy = meshClone(source);
    if (source->transformMode == 512) {
        copy->position = {source->worldMatrix.m[12], source->worldMatrix.m[13], source->worldMatrix.m[14]};
        copy->rotation = Vec3{};
    } else {
        copy->position = source->position;
        copy->rotation = source->rotation;
    }
    meshPrepareCollision(copy);
    copy->renderFlags0 = 0;
    s->addedCollisionSlot[slot] = world->staticMeshCount;
    s->addedEnvPhysics[slot] = copy;
    const int32_t depth = copy->faceCount > 3 ? envDepth.load(std::memory_order_relaxed) : 1;
    physicsAddStaticMesh(world, copy, envResponse.load(std::memory_order_relaxed),
                         envFriction.load(std::memory_order_relaxed), depth);
    return 0;
}

// --- secondary surfaces

bool surfaceCode(int32_t code) { return code >= SURFACE_FIRST && code <= SURFACE_LAST; }

// The surface's RGBA bytes into the running program's char array of that name, at most its size.
int32_t YUB_MSABI getDataSecondary(Args a, int32_t*, const char*) {
    if (!surfaceCode(a[0].intValue) || a[1].kind != VAR_TEXT || a[1].text == nullptr) return 0;
    CompiledFunction* f = currentFunction();
    const ScriptBytes target = scriptBytesOfVariable(f != nullptr ? findScriptVariable(f, a[1].text) : nullptr);
    if (!target.present()) return 0;
    uint8_t* pixels = nullptr;
    int32_t w = 0, h = 0;
    devReadSecondary(drawDevice(), a[0].intValue, &pixels, &w, &h);
    const int64_t bytes = int64_t(w) * int64_t(h) * 4;
    copyBoundedBytes(target.data, target.size, pixels, bytes, bytes < target.size ? bytes : target.size);
    std::free(pixels);
    return 1;
}

// The surface as tile (x, y) of the probe's cross image, turned by the flips; only a surface of the
// probe's face size, and only while there is a cross image.
int32_t YUB_MSABI setDataSecondaryToProbe(Args a, int32_t*, const char*) {
    const int32_t code = a[0].intValue, x = a[1].intValue, y = a[2].intValue;
    if (!surfaceCode(code)) return 0;
    if (x < 0 || x > 2 || y < 0 || y > 3) return -1;
    if (probeCross.pixels == nullptr) return 0;
    uint8_t* pixels = nullptr;
    int32_t w = 0, h = 0;
    devReadSecondary(drawDevice(), code, &pixels, &w, &h);
    const int32_t b = probeTileSize;
    const bool fits = pixels != nullptr && w == b && h == b;
    if (fits) probeCrossPlaceTile(x, y, a[3].intValue, a[4].intValue, pixels, w, h);
    std::free(pixels);
    return fits ? 1 : 0;
}

// The realtime panoramas of the surroundings of pos; the owner forms draw each view with the running
// program's function of that name (the scene itself when there is none).
template <bool Tetra, bool Owner>
int32_t YUB_MSABI realtimeSecondaryProbe(Args a, int32_t*, const char*) {
    Vec3 pos;
    if (!argVec3(a[2], pos)) return -1;
    CompiledFunction* owner = Owner ? scriptFunctionNamed(a[3]) : nullptr;
    if (Tetra)
        realtimeTetraProbe(a[0].intValue, a[1].intValue, pos, owner);
    else
        realtimeCubeProbe(a[0].intValue, a[1].intValue, pos, owner);
    return 0;
}

// Surface NS (0 .. 3) of the quality's bank as the render target: 2 high, 1 medium, else low.
int32_t YUB_MSABI setSecondaryFourty(Args a, int32_t*, const char*) {
    const int32_t ns = a[0].intValue, quality = a[1].intValue, scale = a[2].intValue;
    if (ns < 0 || ns > 3) return -1;
    const int32_t code = ns + (quality == 2 ? 50047 : quality == 1 ? 50051 : 50055);
    RenderDevice& d = drawDevice();
    secondaryTargetActive = scale > 0 ? 1 : 0;
    currentTargetCode = code;
    renderState(d, 9, code);
    renderState(d, 8, scale != 0 ? 36 : 37);
    renderState(d, 1, 1);
    devClearAll(d);
    devResetProjection(d);
    devSetViewport(d, 0, 0, devTargetWidth(d), devTargetHeight(d));
    cameraSendView();
    return 0;
}

const BuiltinIntRow secondaryObjectsIntRows[] = {
    {"int drawSecondaryAddedSetWO(int scn,int wo)", drawSecondarySet<Pick::Added>},
    {"int drawSecondaryAddedEdgesSetWO(int scn,int wo)", drawSecondarySet<Pick::AddedEdges>},
    {"int drawSecondaryCloneSetWO(int scn,int wo)", drawSecondarySet<Pick::Clone>},
    {"int drawSecondaryCloneEdgesSetWO(int scn,int wo)", drawSecondarySet<Pick::CloneEdges>},
    {"int drawAddedCalculateMatrixSecondary(matrix m)", drawAddedCalculateMatrixSecondary},
    {"int addSecondaryAddedToEnvPhysic(int wo,int scn,int as,int add)", addSecondaryAddedToEnvPhysic},
    {"int getDataSecondary(int ns,char * _buffer)", getDataSecondary},
    {"int setSecondaryFourty(int NS,int quality,int scale)", setSecondaryFourty},
    {"int setDataSecondaryToProbe(int ns,int x,int y,int flipx,int flipy)", setDataSecondaryToProbe},
    {"int realtimeSecondaryProbe(int surfto,int surf,vector pos)", realtimeSecondaryProbe<false, false>},
    {"int realtimeSecondaryProbeOwner(int surfto,int surf,vector pos,char * _sfn)", realtimeSecondaryProbe<false, true>},
    {"int realtimeSecondaryTetraProbe(int surfto,int surf,vector pos)", realtimeSecondaryProbe<true, false>},
    {"int realtimeSecondaryTetraProbeOwner(int surfto,int surf,vector pos,char * _sfn)",
     realtimeSecondaryProbe<true, true>},
};

}  // namespace

BuiltinRowList secondaryObjectBuiltinRows() { return {secondaryObjectsIntRows, int32_t(std::size(secondaryObjectsIntRows)), nullptr, 0}; }
