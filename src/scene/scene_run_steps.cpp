/*
 * Carries a scene through a script run: flags and bounds at the start, a small step each frame,
 * then restart or teardown. sceneRunStart comes before sceneRunStartProgram, which uses the nav
 * links it sets and saves the world placements that a restart puts back. Objects opened by the
 * program itself are caught up by sceneRunStartAfterOpen. The player reaches all this through
 * sceneRunHooks, whose entries are bound to mainScene.
 */
#include "scene/scene_run_steps.h"

#include "device/device_log.h"
#include "device/device_utils.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_object.h"
#include "player/frame/keyframe_store.h"
#include "player/frame/scene_run_hooks.h"
#include "scene/bones/bone_tree.h"
#include "scene/objects/clone_slots.h"
#include "scene/textures/detail_streaming.h"
#include "scene/lighting/light_assignment.h"
#include "scene/lighting/merged_geometry.h"
#include "scene/objects/object_tables.h"
#include "scene/objects/object_buffers.h"
#include "scene/render_hooks.h"
#include "scene/objects/property_text.h"
#include "scene/scene_context.h"
#include "scene/scene_hooks.h"
#include "scene/scene_housekeeping.h"
#include "scene/scene_run_state.h"
#include "scene/secondary/secondary_build.h"
#include "scene/secondary/secondary_scene.h"
#include "scene/textures/slot_uploads.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <iterator>

namespace {

constexpr int32_t NO_PHYSICS_ENVIRONMENT = -666;
constexpr auto UPLOAD_WAIT_LIMIT = std::chrono::seconds(60);

// The shared MULTI vector's y as the run started; the frames scale it, the teardown puts it back.
float savedMultiY = 10.0f;

bool named(const MeshObject* o, const char* name) { return std::strcmp(o->name, name) == 0; }

// Clamped so that a count outside the table can't lead a loop past it: -3 becomes 0, and anything
// above SCENE_OBJECTS becomes SCENE_OBJECTS.
int32_t worldObjects(const SceneContext* s) { return std::clamp(s->worldCount, 0, SCENE_OBJECTS); }
int32_t addedObjects(const SceneContext* s) { return std::clamp(s->addedCount, 0, SCENE_OBJECTS); }

// Passes the index and a non-null object to fn, skipping empty slots. The count is read again on
// each turn, so a change made inside fn takes effect at once.
template <class Fn>
void eachWorld(SceneContext* s, Fn fn)
{
    for (int32_t i = 0; i < worldObjects(s); ++i)
        if (MeshObject* o = s->worldObjects[i])
            fn(i, o);
}

template <class Fn>
void eachAdded(SceneContext* s, Fn fn)
{
    for (int32_t i = 0; i < addedObjects(s); ++i)
        if (MeshObject* o = s->addedObjects[i])
            fn(i, o);
}

// Covers all SCENE_OBJECTS entries, so slots filled later in the run already hold the value.
void fillSlots(uint8_t* table, uint8_t value) { std::fill(table, table + SCENE_OBJECTS, value); }

// The placement matrix from the object's own rotation and position.
void placeFromOwnPlacement(MeshObject* o)
{
    // The reset comes first because the next two calls build on what the matrix holds; without it
    // the old placement would be mixed in.
    mat4Identity(o->worldMatrix);
    mat4RotateEulerDeg(o->worldMatrix, o->rotation.x, o->rotation.y, o->rotation.z);
    mat4AddTranslation(o->worldMatrix, o->position.x, o->position.y, o->position.z);
}

// The object's vertex bounds around its position, from its world coordinates.
void localBounds(MeshObject* o)
{
    // The world positions must be fresh before they are measured. World x values from 4 to 6 on an
    // object at x = 5 give bounds of -1 to 1. Rotation stays included, as only the position is
    // taken off.
    meshUpdateWorldCoords(o);
    Vec3 low{1000000, 1000000, 1000000}, high{-1000000, -1000000, -1000000};
    for (int32_t v = 0; v < o->vertexCount; ++v) {
        const Vec3& w = o->vertices[v].worldPosition;
        low = {std::fmin(low.x, w.x), std::fmin(low.y, w.y), std::fmin(low.z, w.z)};
        high = {std::fmax(high.x, w.x), std::fmax(high.y, w.y), std::fmax(high.z, w.z)};
    }
    o->boundsMin = {low.x - o->position.x, low.y - o->position.y, low.z - o->position.z};
    o->boundsMax = {high.x - o->position.x, high.y - o->position.y, high.z - o->position.z};
}

void computeRadiusWhenMissing(MeshObject* o)
{
    // A negative radius means it isn't known yet; 0 counts as known and is kept.
    if (o->boundingRadius < 0.0f)
        o->boundingRadius = meshGetRadius(o);
}

void updateVisibility(SceneContext* s)
{
    if (secondarySceneHooks.renderUpdateVisibility)
        secondarySceneHooks.renderUpdateVisibility(s);
}

// Bounded: a decode thread that never reports back is logged and the start goes on.
void uploadPendingTextures(SceneContext* s)
{
    // A steady clock is used so that a change of the system time can't shorten or stretch the
    // wait.
    const auto until = std::chrono::steady_clock::now() + UPLOAD_WAIT_LIMIT;
    while (sceneUploadPendingTextures(s)) {
        if (std::chrono::steady_clock::now() > until) {
            devLog("Texture uploads were still pending 60 seconds into the run start.");
            return;
        }
        devSleep(1);
    }
}

} // namespace

void sceneRunShowAllSlots(SceneContext* scene)
{
    fillSlots(scene->objectFlagsA, 1);
    fillSlots(scene->addedAnimMode, 1);
    fillSlots(scene->objectFlagsB, 1);
}

// RUN_FLAGS_ADDED leaves the world objects' flags alone. RUN_FLAGS_RESTORED also hides NAV
// objects, sets the world animation modes and keeps the physics environments. Any other value sets
// the world objects' flag and clears the environments.
void sceneRunPrepareFlags(SceneContext* scene, int32_t how)
{
    SceneContext* s = scene;
    eachAdded(s, [&](int32_t i, MeshObject* o) {
        // Whole names are compared: after a restore an object named NAV is hidden, while one named
        // NAV2 is shown.
        const bool hidden = named(o, "TAG") || (how == RUN_FLAGS_RESTORED && named(o, "NAV"));
        s->objectFlagsA[i] = hidden ? 0 : 1;
        s->addedAnimMode[i] = 1;
    });
    if (how != RUN_FLAGS_ADDED)
        eachWorld(s, [&](int32_t i, MeshObject*) {
            s->objectFlagsB[i] = 1;
            if (how == RUN_FLAGS_RESTORED)
                s->worldAnimMode[i] = 1;
        });
    if (how != RUN_FLAGS_RESTORED)
        sceneRunClearPhysicsEnvironments(s);
}

void sceneRunClearPhysicsEnvironments(SceneContext* scene)
{
    std::fill(std::begin(scene->addedPhysicsEnv), std::end(scene->addedPhysicsEnv), NO_PHYSICS_ENVIRONMENT);
}

void sceneRunHideTagObjects(SceneContext* scene)
{
    // Only ever turns flags off, so it has to follow whatever step shows the slots.
    eachAdded(scene, [&](int32_t i, MeshObject* o) {
        if (named(o, "TAG"))
            scene->objectFlagsA[i] = 0;
    });
}

void sceneRunProjectLoadFlags(SceneContext* scene)
{
    sceneRunShowAllSlots(scene);
    fillSlots(scene->worldAnimMode, 1);
}

// Reading the mark also clears it, so a second call returns false until the mark is set again.
bool sceneRunTakePlacementRestoreMark(SceneContext* scene)
{
    const bool set = scene->placementRestoreMark != 0;
    scene->placementRestoreMark = 0;
    return set;
}

void sceneRunFrameStepBegin(SceneContext* scene)
{
    updateVisibility(scene);
    // Only the slots in use are cleared; marks beyond the added count keep their values.
    std::fill(scene->addedMorphedThisFrame, scene->addedMorphedThisFrame + addedObjects(scene), uint8_t(0));
}

void sceneRunStart(SceneContext* scene)
{
    SceneContext* s = scene;
    sceneResetOwnMulti(s);
    eachAdded(s, [](int32_t, MeshObject* o) { o->lodFactor = 1.0f; });
    sceneApplyModeCommand(s, 31);
    // Taken after sceneResetOwnMulti, whose hook may have recomputed the shared vector, so that
    // the teardown restores the value this run really began with.
    savedMultiY = multiVector.y;
    std::fill(std::begin(s->physicsStepA), std::end(s->physicsStepA), 0);
    sceneRunClearPhysicsEnvironments(s);
    std::fill(std::begin(s->objectCollides), std::end(s->objectCollides), 1);
    updateVisibility(s);
    fillSlots(s->objectFlagsC, 0);
    fillSlots(s->objectFlagsD, 0);
    eachWorld(s, [&](int32_t i, MeshObject* o) {
        o->navObject = sceneFindNavObject(i);
        o->shadowMode = 1;  // every object casts shadows again at each run start
        s->objectFlagsB[i] = 1;
        o->boundingRadius = meshGetRadius(o);
    });
    eachAdded(s, [&](int32_t i, MeshObject* o) {
        o->navObject = sceneFindNavAddedObject(i);
        o->shadowMode = 1;
        parseAddedObjectProperties(s, i);
        s->objectFlagsA[i] = 1;
        o->boundingRadius = meshGetRadius(o);
    });
    // A second pass, after every added object has been parsed and shown. Here NAV anywhere in the
    // name hides the object, so NAV2 is hidden too, unlike in sceneRunPrepareFlags; TAG must still
    // be the whole name.
    eachAdded(s, [&](int32_t i, MeshObject* o) {
        s->objectFlagsA[i] = named(o, "TAG") || std::strstr(o->name, "NAV") != nullptr ? 0 : 1;
        localBounds(o);
    });
    sceneAssignAllLights(s);
    sceneClearObjectEffects(s, true);
    // Records how many added objects the run began with, before the program can add its own.
    s->savedAddedCount = s->addedCount;
    s->lightingLevelCopyA = s->lightingLevelCopyB = s->lightingLevel;
    sceneSetEnvPrecalcTexture(s, s->enviroTexture);
}

void sceneRunStartProgram(SceneContext* scene)
{
    SceneContext* s = scene;
    s->zonesOff = 0;
    s->zoneDepth = 2;
    eachWorld(s, [](int32_t, MeshObject* o) {
        meshComputeFaceCentres(o);
        // sceneRunStart has already measured the radii, so only objects whose radius is still
        // negative are measured here.
        computeRadiusWhenMissing(o);
    });
    eachAdded(s, [](int32_t, MeshObject* o) {
        computeRadiusWhenMissing(o);
        // Added objects linked to a nav object or marked noCollide get no face centres. The link
        // is the one sceneRunStart stored, so that step must have run.
        if (o->navObject != -1 || o->noCollide != 0)
            return;
        meshComputeFaceCentres(o);
        if (MeshObject* lod = o->lodMesh) {
            // The detail mesh takes over its owner's placement first, so that its face centres are
            // worked out where the owner stands.
            lod->position = o->position;
            lod->rotation = o->rotation;
            meshComputeFaceCentres(lod);
        }
    });
    sceneClearEffectRegistry(s);
    sceneResetRunSettings(s);
    s->zfarDistance = s->zfarShadowDistance = 10000.0f;
    s->visibleLightCount = 0;
    sceneReleaseMaterialContexts(s);
    for (int32_t i = 0; i < SCENE_OBJECTS; ++i)
        s->occlusionRecordsA[i].state = s->occlusionRecordsB[i].state = 0;
    sceneRunMethodsReset(s);
    sceneCollectAddedTextureUse(s);
    for (int32_t i = 0; i < worldObjects(s); ++i)
        if (BoneTree* tree = s->worldBoneTrees[i])
            boneTreeResetMotion(tree);
    // These are the placements sceneRunRestart brings back, so they must be saved before the
    // program moves anything.
    sceneSaveWorldPlacements(s);
    s->clipping = 1.0f;
    s->sameShaderForLod = 1;
    eachWorld(s, [](int32_t, MeshObject* o) { meshComputeBoundingSphere(o); });
    eachAdded(s, [](int32_t, MeshObject* o) { meshComputeBoundingSphere(o); });
    // May hold the start for up to UPLOAD_WAIT_LIMIT; after that the remaining steps go on with
    // uploads still pending.
    uploadPendingTextures(s);
    sceneComputeBoneKeyExtents(s);
}

void sceneRunStartAfterOpen(SceneContext* scene, int32_t from)
{
    SceneContext* s = scene;
    // from is the added count before the program opened its objects. With from 3 and a count of 5,
    // objects 3 and 4 get their spheres and the refresh starts at 3; an unchanged count does
    // nothing.
    if (s->addedCount == from)
        return;
    for (int32_t i = std::max(from, 0); i < addedObjects(s); ++i)
        if (MeshObject* o = s->addedObjects[i])
            meshComputeBoundingSphere(o);
    sceneRefreshAddedFrom(s, from);
}

void sceneRunMethodsReset(SceneContext* scene)
{
    std::fill(std::begin(scene->worldMethods), std::end(scene->worldMethods), nullptr);
    std::fill(std::begin(scene->addedMethods), std::end(scene->addedMethods), nullptr);
    scene->worldMethodsSwitch = scene->addedMethodsSwitch = 0;
    // Clone methods are cleared in the current scene, which may differ from the one passed in;
    // that one serves only when no scene is current. The made() test keeps the loop off slots that
    // were not created.
    SceneContext* current = currentScene ? currentScene : scene;
    for (int32_t n = 0; current->cloneSlots.made() && n < SCENE_CLONE_SLOTS; ++n)
        current->cloneSlots[n].registeredMethod = nullptr;
    current->cloneMethodsOn = 0;
}

void sceneReleaseMaterialContexts(SceneContext* scene)
{
    for (MeshObject*& context : scene->materialContexts)
        sceneReleaseMesh(context);
}

void sceneRunRestart(SceneContext* scene)
{
    SceneContext* s = scene;
    for (SecondaryScene* r : secondarySceneTable)
        if (r && r->scene) {
            // The clones are reset while the secondary scene is still registered, then it is taken
            // out. Table entries without a scene are passed over.
            clonesResetAll(r->scene);
            sceneUnregisterSecondary(s, r);
        }
    s->clipping = 1.0f;
    sceneRestoreWorldPlacements(s);
    sceneReleaseMaterialContexts(s);
    sceneReleaseMesh(s->voxelMesh);
    sceneResetReflectionDetails(s);
    s->deformableCount = 0;
    sceneClearObjectEffects(s);
}

void sceneRunTeardown(SceneContext* scene)
{
    SceneContext* s = scene;
    sceneResetRunSettings(s);
    sceneClearObjectEffects(s);
    sceneReleaseMaterialContexts(s);
    // Undoes the scaling the frames applied to the shared vector. Without a run start before it,
    // this writes the initial 10.
    multiVector.y = savedMultiY;
    // Rebuilds each added object's matrix from its stored rotation and position, dropping whatever
    // the run wrote into the matrix alone.
    eachAdded(s, [](int32_t, MeshObject* o) { placeFromOwnPlacement(o); });
    sceneApplyModeCommand(s, 33);
    sceneApplyModeCommand(s, 31);
    sceneReleasePhysics(s);
    for (int32_t i = 0; i < worldObjects(s); ++i)
        if (BoneTree* tree = s->worldBoneTrees[i]; tree && tree->lastKeyA >= 0)
            tree->lastKeyA = -1;
    // The tables are filled whole, so slots of objects the run added or removed don't pass their
    // flags on to the next run.
    fillSlots(s->objectFlagsA, 1);
    fillSlots(s->objectFlagsB, 1);
    fillSlots(s->objectFlagsC, 0);
    fillSlots(s->objectFlagsD, 0);
    fillSlots(s->addedAnimMode, 1);
    fillSlots(s->worldAnimMode, 1);
    clonesResetAll(s);
    sceneRunClearPhysicsEnvironments(s);
    std::fill(std::begin(s->physicsLink), std::end(s->physicsLink), -1);
    std::fill(std::begin(s->physicsStepA), std::end(s->physicsStepA), 0);
    std::fill(std::begin(s->objectCollides), std::end(s->objectCollides), 1);
    eachAdded(s, [](int32_t, MeshObject* o) { o->transformMode = 0; });
    s->deformableCount = 0;
}

void sceneInstallRunHooks()
{
    // Built in a local table and assigned at the end, so sceneRunHooks doesn't pass through a
    // half-filled state on this thread.
    SceneRunHooks h = sceneRunHooksNone();
    h.attachKeyframeStore = [] { mainScene.keyframes = &mainKeyframeStore; };
    h.showAllSlots = [] { sceneRunShowAllSlots(&mainScene); };
    h.prepareRunFlags = [](int32_t how) { sceneRunPrepareFlags(&mainScene, how); };
    h.clearPhysicsEnvironments = [] { sceneRunClearPhysicsEnvironments(&mainScene); };
    h.hideTagObjects = [] { sceneRunHideTagObjects(&mainScene); };
    h.projectLoadFlags = [] { sceneRunProjectLoadFlags(&mainScene); };
    h.takePlacementRestoreMark = [] { return sceneRunTakePlacementRestoreMark(&mainScene); };
    h.frameStepBegin = [] { sceneRunFrameStepBegin(&mainScene); };
    h.reloadFreeBuffers = [] {
        // Secondary scenes that share the main scene's buffers let go first; freeing the main
        // buffers before that would leave them pointing at freed memory.
        secondaryScenesReleaseSharingMain();
        sceneFreeVegetationBuffers(&mainScene);
        sceneFreeMergedBuffers(&mainScene);
    };
    h.cleanup = [] {
        // The scene's contents are cleared before the renderer they were made with is released.
        sceneClear(&mainScene);
        sceneReleaseRenderer(&mainScene);
    };
    h.runStartScene = [] { sceneRunStart(&mainScene); };
    h.runStartProgram = [] { sceneRunStartProgram(&mainScene); };
    h.runStartAfterOpen = [](int32_t from) { sceneRunStartAfterOpen(&mainScene, from); };
    h.restartMethodsReset = [] { sceneRunMethodsReset(&mainScene); };
    h.restartScene = [] { sceneRunRestart(&mainScene); };
    h.teardownScene = [] { sceneRunTeardown(&mainScene); };
    h.addedCount = [] { return mainScene.addedCount; };
    sceneRunHooks = h;
}
