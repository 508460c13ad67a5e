// Objects between the current scene and the main scene, which scene is current and whose texture
// containers the device uses, the one snapshot of a scene's objects and lights, the added objects a
// run made after its scene was set up, and the selective scene reset. Objects that go leave their
// environments, buffers and the selection behind them (added_objects.h).

#include "builtins/scene/objects/added_objects.h"
#include "builtins/scene/scene_access.h"
#include "builtins/scene/scene_handlers.h"

#include "device/lights/light_map_atlas.h"
#include "mesh/mesh_object.h"
#include "player/frame/frame_hooks.h"
#include "player/frame/frame_refresh.h"
#include "player/frame/keyframe_store.h"
#include "player/frame/selection_state.h"
#include "scene/lighting/merged_geometry.h"
#include "scene/objects/object_buffers.h"
#include "scene/scene_backup.h"
#include "scene/scene_context.h"
#include "scene/scene_hooks.h"
#include "scene/secondary/secondary_scene.h"
#include "script/script_records.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

using Args = ScriptVariable*;

constexpr int32_t TRANSFER_MAIN_SCENE = -1;
constexpr int32_t MAIN_SCENE_ALIAS = -666;
constexpr int32_t NO_SCENE_SLOT = 111111;

// The status words a copy between scenes starts from: plain kind, drawn as an added object or as a
// world object, no environment mapping, its buffers due.
MeshObject* transferCopy(const MeshObject* source, bool toAdded) {
    MeshObject* copy = meshClone(source);
    copy->renderFlags0 = 0;
    copy->renderFlags1 = toAdded ? 2 : 0;
    copy->envMapped = 0;
    copy->changed = 1;
    return copy;
}

const MeshObject* sourceObject(SceneContext* s, bool added, int32_t n) { return added ? addedAt(s, n) : worldAt(s, n); }

// Upload (current scene to the main scene) or download (the other way); Placed also places the copy
// and writes the main store's base placement at the new index.
template <bool Upload, bool FromAdded, bool ToAdded, bool Placed>
int32_t YUB_MSABI copyBetweenScenes(Args a, int32_t*, const char*) {
    SceneContext* from = Upload ? currentScene : &mainScene;
    SceneContext* to = Upload ? &mainScene : currentScene;
    const MeshObject* source = sourceObject(from, FromAdded, a[0].intValue);
    Vec3 p{}, r{};
    if (source == nullptr || (Placed && (!argVec3(a[1], p) || !argVec3(a[2], r)))) return -1;
    if (ToAdded ? !addedRoomFor(to, 1) : !worldRoomFor(to, 1)) return -1;
    MeshObject* copy = transferCopy(source, ToAdded);
    if (Placed) {
        copy->position = p;
        copy->rotation = r;
    }
    const int32_t n = ToAdded ? sceneAppendAdded(to, copy) : sceneAppendWorld(to, copy);
    if (Placed) {
        (ToAdded ? mainKeyframeStore.addedBasePosition : mainKeyframeStore.worldBasePosition)[n] = p;
        (ToAdded ? mainKeyframeStore.addedBaseRotation : mainKeyframeStore.worldBaseRotation)[n] = r;
    }
    return n;
}

// 1 when done, 0 when either number names no object.
template <bool ToAdded>
int32_t YUB_MSABI replaceInMainScene(Args a, int32_t*, const char*) {
    SceneContext* main = &mainScene;
    const int32_t dest = a[1].intValue;
    const MeshObject* source = addedAt(currentScene, a[0].intValue);
    const MeshObject* old = ToAdded ? addedAt(main, dest) : worldAt(main, dest);
    if (source == nullptr || old == nullptr) return 0;
    MeshObject* copy = transferCopy(source, ToAdded);
    if (ToAdded) {
        sceneDropAdded(main, dest);
        main->addedObjects[dest] = copy;
    } else {
        sceneDropWorld(main, dest);
        main->worldObjects[dest] = copy;
    }
    return 1;
}

// --- scene selection

int32_t YUB_MSABI sceneGet(Args, int32_t*, const char*) {
    if (currentScene == &mainScene) return TRANSFER_MAIN_SCENE;
    for (int32_t i = 0; i < SECONDARY_SCENE_SLOTS; ++i) {
        const SecondaryScene* r = secondarySceneTable[i];
        if (r != nullptr && r->scene == currentScene) return i;
    }
    return NO_SCENE_SLOT;
}

bool namesMainScene(int32_t scn) { return scn == TRANSFER_MAIN_SCENE || scn == MAIN_SCENE_ALIAS; }

// The record of slot scn with a scene in it; null for a number outside or an empty slot.
SecondaryScene* sceneRecord(int32_t scn) {
    SecondaryScene* r = secondarySceneNumberValid(scn) ? secondarySceneAt(scn) : nullptr;
    return r != nullptr && r->scene != nullptr ? r : nullptr;
}

int32_t YUB_MSABI sceneSet(Args a, int32_t*, const char*) {
    const int32_t scn = a[0].intValue;
    if (namesMainScene(scn)) {
        sceneMakeCurrent(&mainScene);
        return 0;
    }
    SecondaryScene* r = sceneRecord(scn);
    if (r == nullptr) return -1;
    sceneMakeCurrent(r->scene);
    return 0;
}

int32_t YUB_MSABI sceneSetContainers(Args a, int32_t*, const char*) {
    const int32_t scn = a[0].intValue;
    if (namesMainScene(scn)) {
        mainSceneStoresSelect();
        return 0;
    }
    SecondaryScene* r = sceneRecord(scn);
    if (r == nullptr) return -1;
    secondarySceneSelectStores(r);
    return 0;
}

// --- backups

void freeBackup() {
    for (MeshObject*& o : sceneBackup.world) sceneReleaseMesh(o);
    for (MeshObject*& o : sceneBackup.added) sceneReleaseMesh(o);
    sceneBackup.worldCount = sceneBackup.addedCount = sceneBackup.lightCount = 0;
    sceneBackup.valid = 0;
}

int32_t clampedCount(int32_t count, int32_t limit) { return std::clamp(count, 0, limit); }

MeshObject* copyOrNull(const MeshObject* o) { return o != nullptr ? meshClone(o) : nullptr; }

int32_t YUB_MSABI backupSceneData(Args, int32_t*, const char*) {
    SceneContext* s = currentScene;
    if (sceneBackup.valid) freeBackup();
    sceneBackup.worldCount = clampedCount(s->worldCount, SCENE_OBJECTS);
    sceneBackup.addedCount = clampedCount(s->addedCount, SCENE_OBJECTS);
    sceneBackup.lightCount = clampedCount(s->lightCount, SCENE_LIGHTS);
    for (int32_t i = 0; i < sceneBackup.worldCount; ++i) sceneBackup.world[i] = copyOrNull(s->worldObjects[i]);
    for (int32_t i = 0; i < sceneBackup.addedCount; ++i) sceneBackup.added[i] = copyOrNull(s->addedObjects[i]);
    std::copy(std::begin(s->sceneLights), std::end(s->sceneLights), std::begin(sceneBackup.lights));
    sceneBackup.valid = 1;
    return 0;
}

// Without a backup the scene ends empty. The copies are due for buffers: where the scene's buffers
// exist they are built at once, so no restored object draws from a freed one.
int32_t YUB_MSABI restoreSceneData(Args, int32_t*, const char*) {
    SceneContext* s = currentScene;
    for (int32_t i = 0; i < clampedCount(s->worldCount, SCENE_OBJECTS); ++i) sceneDropWorld(s, i);
    for (int32_t i = 0; i < clampedCount(s->addedCount, SCENE_OBJECTS); ++i) sceneDropAdded(s, i);
    s->worldCount = sceneBackup.worldCount;
    s->addedCount = sceneBackup.addedCount;
    s->lightCount = sceneBackup.lightCount;
    const bool build = s->buffersActive != 0 && s->device != nullptr;
    for (int32_t i = 0; i < s->worldCount; ++i) {
        s->worldObjects[i] = copyOrNull(sceneBackup.world[i]);
        if (s->worldObjects[i] != nullptr && build) sceneBuildWorldObjectBuffers(s, i);
    }
    for (int32_t i = 0; i < s->addedCount; ++i) {
        s->addedObjects[i] = copyOrNull(sceneBackup.added[i]);
        if (s->addedObjects[i] != nullptr && build) sceneBuildAddedBuffers(s, i);
    }
    std::copy(std::begin(sceneBackup.lights), std::end(sceneBackup.lights), std::begin(s->sceneLights));
    return 0;
}

int32_t YUB_MSABI cleanSceneData(Args, int32_t*, const char*) {
    if (sceneBackup.valid) freeBackup();
    return 0;
}

int32_t YUB_MSABI restoreBaseAdded(Args, int32_t*, const char*) {
    SceneContext* s = currentScene;
    const int32_t count = clampedCount(s->addedCount, SCENE_OBJECTS);
    const int32_t base = clampedCount(s->savedAddedCount, count);
    for (int32_t i = base; i < count; ++i) sceneDropAdded(s, i);
    s->addedCount = base;
    return 0;
}

// --- the selective reset

bool inTable(MeshObject* const* table, int32_t count, const MeshObject* o) {
    return std::find(table, table + clampedCount(count, SCENE_OBJECTS), o) != table + clampedCount(count, SCENE_OBJECTS);
}

int32_t YUB_MSABI SceneClean(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    sceneCleanKeep = {a[0].intValue, a[1].intValue, a[2].intValue, a[3].intValue, a[4].intValue};
    sceneApplyModeCommand(s, 18);
    s->highQualityMode = 0;
    // The selection must not outlive the objects the reset frees.
    if (selectedObject != nullptr && ((sceneCleanKeep.world != 1 && inTable(s->worldObjects, s->worldCount, selectedObject)) ||
                                      (sceneCleanKeep.added != 1 && inTable(s->addedObjects, s->addedCount, selectedObject)))) {
        selectedObject = nullptr;
        selectedAddedIndex = selectedWorldIndex = -1;
    }
    // Clears the scene's loaded byte too (the lighting-mode byte the per-object precalculation reads).
    sceneCleanKeeping(s, sceneCleanKeep.world, sceneCleanKeep.added, sceneCleanKeep.vegetation, sceneCleanKeep.textures,
                      sceneCleanKeep.lights);
    if (s->device != nullptr) devAtlasFree(*s->device);
    frameHooks.textureSlotMakeWhite(0, 128);
    s->selectedObject = s->selectedObject2 = -1;
    previousCurrentObject.first = previousCurrentObject.second = -1;
    refreshLastAddedCount = refreshLastWorldCount = -1;
    s->buffersActive = 0;
    return 0;
}

const BuiltinIntRow sceneTransferIntRows[] = {
    {"int uploadAddedToScene(int wo)", copyBetweenScenes<true, true, false, false>},
    {"int uploadAddedToSceneAdditionnals(int wo)", copyBetweenScenes<true, true, true, false>},
    {"int uploadAddedToScenePlaced(int wo,vector p,vector r)", copyBetweenScenes<true, true, false, true>},
    {"int uploadAddedToSceneAdditionnalsPlaced(int wo,vector p,vector r)", copyBetweenScenes<true, true, true, true>},
    {"int downloadAddedToScene(int wo)", copyBetweenScenes<false, true, false, false>},
    {"int downloadAddedToSceneAdditionnals(int wo)", copyBetweenScenes<false, true, true, false>},
    {"int downloadWorldToScene(int wo)", copyBetweenScenes<false, false, false, false>},
    {"int downloadWorldToSceneAdditionnals(int wo)", copyBetweenScenes<false, false, true, false>},
    {"int replaceAddedToScene(int wo,int dest)", replaceInMainScene<false>},
    {"int replaceAddedToSceneAdditionnals(int wo,int dest)", replaceInMainScene<true>},
    {"int sceneGet()", sceneGet},
    {"int sceneSet(int scn)", sceneSet},
    {"int sceneSetContainers(int scn)", sceneSetContainers},
    {"int backupSceneData()", backupSceneData},
    {"int restoreSceneData()", restoreSceneData},
    {"int cleanSceneData()", cleanSceneData},
    {"int restoreBaseAdded()", restoreBaseAdded},
    {"int SceneClean(int wo,int woadd,int veg,int textures,int light)", SceneClean},
};

}  // namespace

BuiltinRowList sceneTransferBuiltinRows() { return {sceneTransferIntRows, int32_t(std::size(sceneTransferIntRows)), nullptr, 0}; }
