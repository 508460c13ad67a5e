/*
 * Builds secondary scenes in a table of numbered slots, fills them from packs, and takes them down
 * again without freeing what they borrow. A build makes the record, selects its texture stores and
 * constructs the scene; a pack load then fills that scene or undoes the whole build; the finishing
 * step assigns lights, resets the object tables and starts the program. Duplicates point at the
 * same scene, program and stores, and duplicateOf tells which record has to free them (-1 for the
 * owner). Work on own stores runs with them selected, and the main stores are selected again when
 * the load or release ends.
 */
#include "scene/secondary/secondary_build.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "device/lights/atlas_grid.h"
#include "device/device_log.h"
#include "device/render_device.h"
#include "device/textures/texture_store.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_record.h"
#include "player/data_folders.h"
#include "player/frame/frame_timer.h"
#include "player/frame/keyframe_store.h"
#include "player/window/view_input.h"
#include "scene/bones/bone_tree.h"
#include "scene/objects/clone_slots.h"
#include "scene/pack/embedded_files.h"
#include "scene/lighting/light_assignment.h"
#include "scene/objects/object_effects.h"
#include "scene/objects/object_tables.h"
#include "scene/objects/property_text.h"
#include "scene/scene_context.h"
#include "scene/scene_hooks.h"
#include "scene/scene_housekeeping.h"
#include "scene/pack/scene_pack_parse.h"
#include "scene/lighting/merged_geometry.h"
#include "scene/pack/scene_pack_load.h"
#include "scene/scene_run_state.h"
#include "scene/secondary/secondary_program.h"
#include "scene/secondary/secondary_scene.h"
#include "scene/textures/slot_uploads.h"
#include "script/script_program.h"

int32_t textureLoadOptions = 0;
int32_t startupQualitySetting = 2;
int32_t deferredTextureLoading = 0;
int32_t deferredUploadStart = 0;

namespace {

// The default packLoad hook. A failed load leaves here with a non-empty reason whenever the caller
// passed a string, so the log line and the caller's refusal say something.
bool loadThroughLoader(SceneContext* scene, const char* path, int32_t options, std::string* refusal)
{
    if (scenePackLoad(scene, path, options, refusal))
        return true;
    // The loader's false without a reason is a pack it read but that is no precalculated scene
    // (project load precalculates such a pack; a secondary scene refuses it).
    if (refusal && refusal->empty())
        *refusal = "the pack holds no precalculated geometry, or its light-map block no light maps "
                   "(a pack of a program alone is no scene)";
    return false;
}

constexpr auto SECONDARY_UPLOAD_WAIT_LIMIT = std::chrono::seconds(60);

// The pixel blocks are reached through the nodes alone, so they go first, by free, and the nodes
// after them.
void freeAtlasEntries(LinkedList<AtlasEntry>& list)
{
    for (ListNode<AtlasEntry>* n = list.first; n; n = n->next) {
        std::free(n->value.pixels);
        std::free(n->value.pixelsB);
    }
    listFreeAllNodes(list);
    // An emptied header makes a second call on the same list do nothing.
    list = LinkedList<AtlasEntry>{};
}

// Precondition: the stores are the record's own (sharedTextures is 0). With borrowed ones this
// would delete the main scene's stores. Both callers select the main stores first, so the pair
// being deleted is not the selected one.
void deleteStores(SecondaryScene* r)
{
    for (TextureStore* store : {r->textureStore, r->atlasStore}) {
        if (!store)
            continue;
        devTextureStoreClear(*store);
        delete store;
    }
    r->textureStore = r->atlasStore = nullptr;
}

// The shared table entries forgotten, so that emptying the scene frees none of the other scene's objects.
void forgetSharedObjects(SceneContext* s)
{
    // Every slot is cleared, not just those below the counts, because the frees that follow may
    // look at slots past them.
    for (int32_t i = 0; i < SCENE_OBJECTS; ++i) {
        s->worldObjects[i] = s->worldObjectsAltA[i] = s->worldObjectsAltB[i] = nullptr;
        s->worldBuffers[i] = s->worldShadowBuffers[i] = s->worldEdgeBuffers[i] = nullptr;
        s->worldBoneTrees[i] = s->savedBoneTrees[i] = nullptr;
        s->worldBoneTreeBorrowed[i] = 0;
        s->addedObjects[i] = nullptr;
        s->addedBuffers[i] = nullptr;
    }
    s->worldCount = s->addedCount = 0;
}

// Frees the scene but not its key-frame store, which belongs to the record and goes through
// deleteKeyframes. keepTextures is set for records with borrowed stores: their objects are freed
// without the full sceneClear.
void deleteScene(SecondaryScene* r, bool keepTextures)
{
    SceneContext* s = r->scene;
    if (!s)
        return;
    // Has to come before either free below, which would otherwise reach objects that belong to the
    // scene they were borrowed from.
    if (r->sharedObjects)
        forgetSharedObjects(s);
    if (keepTextures)
        sceneFreeObjects(s, 0);
    else
        sceneClear(s);
    sceneDestroyExtras(s);
    s->keyframes = nullptr;
    delete s;
    r->scene = nullptr;
}

// Safe to repeat, since the pointer is nulled; the arrays go before the store that holds their
// pointers.
void deleteKeyframes(SecondaryScene* r)
{
    if (!r->keyframes)
        return;
    keyframeFreeKeyArrays(*r->keyframes);
    delete r->keyframes;
    r->keyframes = nullptr;
}

// Last step of a release and of a refused load. The record must not be used after it.
void emptySlot(SecondaryScene* r)
{
    // Read before the destroy, since the record can no longer be asked for its number afterwards.
    const int32_t number = r->slotNumber;
    secondarySceneDestroy(r, 1);
    if (secondarySceneNumberValid(number))
        secondarySceneTable[number] = nullptr;
    mainSceneStoresSelect();
}

// A record can be listed more than once, so the removal repeats until the count stops falling.
// With three entries, two of them this record, and one removed per call, the count goes 3, 2, 1,
// and a last pass that leaves it at 1 ends the loop.
void unregisterEverywhere(SceneContext* s, SecondaryScene* r)
{
    for (int32_t before = -1; before != s->secondaryScenes.count;) {
        before = s->secondaryScenes.count;
        sceneUnregisterSecondary(s, r);
    }
}

// A freed record must not stay in any registered list: the renders walk them every frame.
void forgetRegistrations(SecondaryScene* r)
{
    unregisterEverywhere(&mainScene, r);
    if (currentScene)
        unregisterEverywhere(currentScene, r);
    for (SecondaryScene* other : secondarySceneTable)
        if (other && other->scene)
            unregisterEverywhere(other->scene, r);
}

// Starts from the identity, so nothing of an earlier matrix survives: the rotation in degrees is
// applied first, then the position is added.
void placeMatrix(MeshObject* o)
{
    mat4Identity(o->worldMatrix);
    mat4RotateEulerDeg(o->worldMatrix, o->rotation.x, o->rotation.y, o->rotation.z);
    mat4AddTranslation(o->worldMatrix, o->position.x, o->position.y, o->position.z);
}

} // namespace

// Entries not set here stay null, and the callers test each one before using it.
SecondarySceneHooks secondarySceneHooks = [] {
    SecondarySceneHooks hooks{};
    hooks.packLoad = loadThroughLoader;
    hooks.copySettings = sceneCopySettings;
    return hooks;
}();

// The parts are added, not or-ed, so textureLoadOptions must not hold a bit that is already in the
// sum: it would carry into the next one. With textureLoadOptions 0 and quality 1 the result is
// 0x6404, and 0x86404 when the load is deferred as well.
int32_t secondarySceneLoadOptions(bool deferred)
{
    int32_t options = 0x2404 + textureLoadOptions;
    if (startupQualitySetting == 1)
        options += 0x4000;
    if (deferred && deferredTextureLoading)
        options += 0x80000;
    return options;
}

// Leaves a record with an empty, configured scene and its stores still selected; the later load or
// finish step selects the main ones again.
SecondaryScene* secondarySceneBuild(int32_t number, bool ownTextures, bool sharedObjects)
{
    if (!secondarySceneNumberValid(number))
        return nullptr;
    if (secondarySceneTable[number])
        secondarySceneRelease(number);
    RenderDevice& device = sceneOperationsDevice();
    // Taken at the first build, while the device still holds the main scene's stores. Taken later,
    // it could record a secondary scene's pair as the main one.
    if (!mainSceneStores.textureStore)
        mainSceneStores = {device.mainStore, device.atlasStore, &device.atlasEntries};
    auto* r = new SecondaryScene{};
    secondarySceneInit(r);
    secondarySceneTable[number] = r;
    r->slotNumber = number;

    if (ownTextures) {
        r->textureStore = new TextureStore;
        r->atlasStore = new TextureStore;
        // Selected before the built-in textures are made, so that they land in this record's
        // store.
        secondarySceneSelectStores(r);
        sceneCreateBuiltinTextures(device);
    } else {
        r->textureStore = mainSceneStores.textureStore;
        r->atlasStore = mainSceneStores.atlasStore;
        // The mark that keeps release and a refused load from deleting these stores.
        r->sharedTextures = 1;
        secondarySceneSelectStores(r);
    }

    SceneContext* s = sceneConstruct(sceneAllocate());
    r->scene = s;
    s->device = &device;
    // Owned by the record; the scene only points at it, and deleteScene drops that pointer without
    // freeing.
    r->keyframes = &keyframeStoreInit(*new KeyframeStore());
    s->keyframes = r->keyframes;

    // The settings come from the scene that is current at the time of the build, and must be
    // copied before the snapshot below is taken.
    if (secondarySceneHooks.copySettings)
        secondarySceneHooks.copySettings(s, currentScene);
    // A close before any open puts back the settings the scene was made with.
    std::memcpy(r->settingsSnapshot, s->settingsBlock, sizeof r->settingsSnapshot);
    sceneBorrowProbeResources(s, &mainScene);
    if (secondarySceneHooks.effectsBuildSlotRefs)
        secondarySceneHooks.effectsBuildSlotRefs(s);
    // A scene made from a text has no pack load to mark it secondary; unmarked, its table reset and
    // its release would take the device's lights, which are the current scene's.
    s->isSecondary = 1;
    sceneResetTables(s);
    sceneSetEnvPrecalcTexture(s, s->enviroTexture);
    for (int32_t command : {18, 16, 3, 6, 27})
        sceneApplyModeCommand(s, command);
    sceneSetLightMargin(s, 15.0f);
    s->lightingLevel = s->lightingLevelCopyA = s->lightingLevelCopyB = startupQualitySetting;
    clonesResetAll(s);
    secondarySceneResetObjectFlags(s);
    // Only marks the record. The pointers are copied by secondarySceneShareObjects, and the mark
    // is what makes a release forget them instead of freeing them.
    if (sharedObjects)
        r->sharedObjects = 1;
    return r;
}

void secondarySceneResetObjectFlags(SceneContext* s)
{
    for (int32_t i = 0; i < SCENE_OBJECTS; ++i) {
        s->objectFlagsA[i] = s->objectFlagsB[i] = 1;  // visible
        // Non-zero lets the key-frame step move the object; at 0 it leaves a world object alone
        // and rebuilds an added one from its position and rotation.
        s->addedAnimMode[i] = s->worldAnimMode[i] = 1;
        s->objectFlagsC[i] = s->objectFlagsD[i] = 0;  // only shadows
    }
}

// Copies pointers, not objects, so the current scene must keep them alive for as long as this one
// is used. Does nothing when the record's scene is itself the current one.
void secondarySceneShareObjects(SecondaryScene* r)
{
    SceneContext* s = r->scene;
    const SceneContext* from = currentScene;
    if (!s || s == from)
        return;
    s->worldCount = from->worldCount;
    s->addedCount = from->addedCount;
    for (int32_t i = 0; i < SCENE_OBJECTS; ++i) {
        s->worldObjects[i] = from->worldObjects[i];
        s->worldObjectsAltA[i] = from->worldObjectsAltA[i];
        s->worldObjectsAltB[i] = from->worldObjectsAltB[i];
        s->worldBuffers[i] = from->worldBuffers[i];
        s->worldShadowBuffers[i] = from->worldShadowBuffers[i];
        s->worldEdgeBuffers[i] = from->worldEdgeBuffers[i];
        s->worldBoneTrees[i] = from->worldBoneTrees[i];
        s->addedObjects[i] = from->addedObjects[i];
        s->addedBuffers[i] = from->addedBuffers[i];
    }
    s->savedAddedCount = s->addedCount;
}

// An embedded file wins over a file of the same name on disk. A null name gives the project folder
// with a slash after it.
std::string secondaryScenePackPath(const char* name)
{
    if (name && sceneFindEmbeddedFile(&mainScene, name))
        return name;
    return std::string(dataFolders.projectFolder) + "/" + (name ? name : "");
}

// On false the record has been destroyed and its slot is empty, so the caller must drop its
// pointer. The steps between the load and the result check also run for a refused pack.
bool secondarySceneLoadPack(SecondaryScene* r, const char* name, bool deferredLoader, std::string* refusal)
{
    SceneContext* s = r->scene;
    const bool deferred = deferredLoader && deferredTextureLoading;
    const std::string path = secondaryScenePackPath(name);
    if (EmbeddedFile* file = name ? sceneFindEmbeddedFile(&mainScene, name) : nullptr)
        scenePackSetMemorySource(file->data, size_t(file->size));
    std::string why;
    const bool loaded = secondarySceneHooks.packLoad &&
                        secondarySceneHooks.packLoad(s, path.c_str(), secondarySceneLoadOptions(deferredLoader), &why);
    // Reset whatever the result, so that the next load reads from its own path and not from this
    // memory.
    scenePackSetMemorySource(nullptr, 0);

    if (deferred) {
        // The decode threads finish the textures; the wait is bounded.
        const auto until = std::chrono::steady_clock::now() + SECONDARY_UPLOAD_WAIT_LIMIT;
        // Each pass uploads what is ready, until nothing is pending. Running out of time only ends
        // the wait: the load still counts as successful.
        while (sceneUploadPendingTextures(s)) {
            if (std::chrono::steady_clock::now() > until) {
                devLog("secondary scene: texture uploads still pending after a minute; no longer waiting");
                break;
            }
            std::this_thread::yield();
        }
    }
    sceneRefreshFaceCentres(s);
    s->savedAddedCount = s->addedCount;
    s->runByte = 0;
    s->runWord = 2;
    // Skipped for a deferred load, whose wait above can end with textures still pending.
    if (!deferred)
        sceneFreeEncodedTextures(s);
    if (loaded)
        return true;

    if (refusal)
        *refusal = why;
    char line[1200];
    std::snprintf(line, sizeof line, "secondary scene %d: %s: %s", r->slotNumber, path.c_str(), why.c_str());
    devLog(line);
    // Undoes the build from the inside out: scene, keys and atlas pixels while the record's stores
    // are still selected, then the main stores selected, then the own stores deleted, and the
    // record last.
    deleteScene(r, r->sharedTextures != 0);
    deleteKeyframes(r);
    freeAtlasEntries(r->atlasEntries);
    mainSceneStoresSelect();
    if (!r->sharedTextures)
        deleteStores(r);
    emptySlot(r);
    return false;
}

void secondarySceneFinishLoad(SecondaryScene* r, const SecondaryProgramSource& source)
{
    SceneContext* s = r->scene;
    // The backup, the assignment and the restore belong together in this order;
    // secondarySceneRunOpen uses the same three calls.
    sceneLightTableToBackup(s);
    sceneAssignAllLights(s);
    sceneLightTableFromBackup();
    for (int32_t i = 0; i < s->addedCount && i < SCENE_OBJECTS; ++i)
        if (s->addedObjects[i])
            parseAddedObjectProperties(s, i);
    // Comes after the property parse, so for the tables it covers these defaults replace whatever
    // the parse wrote.
    secondarySceneResetObjectTables(s);
    secondarySceneFinishProgram(r, source);
}

void secondarySceneResetObjectTables(SceneContext* s)
{
    for (int32_t i = 0; i < SCENE_OBJECTS; ++i) {
        // Any negative tag leaves an added object to the key-frame step, which skips those tagged
        // 0 or higher.
        s->worldTags[i] = s->addedTags[i] = -666;
        s->physicsLink[i] = -1;
        s->envKeyTime[i] = 0.0f;
        s->textureCollides[i] = 1;
    }
}

// The compile may still be running on its own thread when this returns; the run state is reset
// without waiting for it.
void secondarySceneFinishProgram(SecondaryScene* r, const SecondaryProgramSource& source)
{
    SceneContext* s = r->scene;
    const char* text = source.text ? source.text : s->scriptTexts[0];
    r->scriptNumber = source.scriptNumber;
    r->scriptFromText = source.text ? 1 : 0;
    secondarySceneCompileScript(r, text, 0, source.synchronous ? 1 : 0);
    s->runByte = 1;
    sceneResetRunState(s);
    s->animationPause = 0;
    mainSceneStoresSelect();
    frameTimerReset();
}

// The new record holds the same pointers as the original, and its atlas list has the same nodes,
// so just one of the two may free them. duplicateOf marks this one as the borrower.
bool secondarySceneDuplicate(int32_t number, int32_t of)
{
    SecondaryScene* original = secondarySceneAt(of);
    if (!original || !secondarySceneNumberValid(number) || secondarySceneTable[number])
        return false;
    auto* r = new SecondaryScene{};
    secondarySceneInit(r);
    r->textureStore = original->textureStore;
    r->atlasStore = original->atlasStore;
    r->atlasEntries = original->atlasEntries;
    r->scene = original->scene;
    r->program = original->program;
    r->keyframes = original->keyframes;
    r->sharedTextures = original->sharedTextures;
    std::memcpy(r->settingsSnapshot, original->settingsSnapshot, sizeof r->settingsSnapshot);
    r->duplicateOf = of;
    r->slotNumber = number;
    // Set on the original as well, since from now on two records show one scene.
    r->perInstanceClones = original->perInstanceClones = 1;
    secondarySceneTable[number] = r;
    return true;
}

// A duplicate frees nothing shared and simply leaves. An owner with duplicates hands everything to
// the first one found: with slot 2 owning and slots 5 and 7 duplicating it, releasing 2 makes 5
// the owner (-1) and points 7 at 5. Only an owner without duplicates frees the scene.
void secondarySceneRelease(int32_t number)
{
    SecondaryScene* r = secondarySceneAt(number);
    if (!r)
        return;
    SceneContext* s = r->scene;
    if (r->duplicateOf < 0) {
        int32_t owner = -1;
        for (int32_t i = 0; i < SECONDARY_SCENE_SLOTS; ++i) {
            SecondaryScene* d = secondarySceneTable[i];
            if (!d || i == number || d->duplicateOf != number)
                continue;
            if (owner < 0) {
                owner = i;
                d->duplicateOf = -1;
                d->atlasEntries = r->atlasEntries;  // the nodes go with the scene
                // Duplicating does not copy this mark, so the new owner gets it here; without it,
                // its own release would free borrowed objects.
                d->sharedObjects = r->sharedObjects;
            } else {
                d->duplicateOf = owner;
            }
        }
        if (owner < 0) {
            // The textures must be released from the store that holds them, so the own stores are
            // selected before the frees.
            if (!r->sharedTextures)
                secondarySceneSelectStores(r);
            if (s) {
                // Shared objects are forgotten first: nothing below may touch the other scene's.
                if (r->sharedObjects)
                    forgetSharedObjects(s);
                sceneReleasePhysics(s);
                sceneClearObjectEffects(s);
                std::free(s->scriptTexts[0]);
                s->scriptTexts[0] = nullptr;
            }
            deleteKeyframes(r);
            // Waits for a compile that is still running, for a bounded time.
            secondarySceneDropProgram(r);
            deleteScene(r, r->sharedTextures != 0);
            freeAtlasEntries(r->atlasEntries);
            mainSceneStoresSelect();
            if (!r->sharedTextures)
                deleteStores(r);
        }
    }
    // Needed after a hand-over too: the scene lives on, but this record does not.
    forgetRegistrations(r);
    emptySlot(r);
}

namespace {

// One shared object is enough. The null tests matter, because two empty slots would otherwise
// compare equal.
bool sharesMainObjects(const SecondaryScene* r)
{
    if (!r || !r->scene || r->scene == &mainScene)
        return false;
    const SceneContext* s = r->scene;
    for (int32_t i = 0; i < SCENE_OBJECTS; ++i)
        if ((s->worldObjects[i] && s->worldObjects[i] == mainScene.worldObjects[i]) ||
            (s->addedObjects[i] && s->addedObjects[i] == mainScene.addedObjects[i]))
            return true;
    return false;
}

} // namespace

void secondaryScenesReleaseSharingMain()
{
    // Releasing a scene can hand it to a duplicate in a lower slot: look again until none is left.
    for (bool released = true; released;) {
        released = false;
        for (int32_t i = 0; i < SECONDARY_SCENE_SLOTS; ++i)
            if (sharesMainObjects(secondarySceneTable[i])) {
                secondarySceneRelease(i);
                released = true;
            }
    }
}

void sceneResetRunState(SceneContext* s)
{
    if (!s)
        return;
    for (int32_t i = 0; i < SCENE_OBJECTS; ++i) {
        s->objectFlagsA[i] = s->objectFlagsB[i] = 1;
        s->objectFlagsC[i] = s->objectFlagsD[i] = 0;
    }
    s->staticLightingLevel = s->lightingLevelOverride = -1;
    // The loops stop at the table size as well as at the count, so a count beyond the tables
    // cannot read past them.
    for (int32_t i = 0; i < s->worldCount && i < SCENE_OBJECTS; ++i)
        if (MeshObject* o = s->worldObjects[i])
            placeMatrix(o);
    for (int32_t i = 0; i < s->addedCount && i < SCENE_OBJECTS; ++i)
        if (MeshObject* o = s->addedObjects[i])
            placeMatrix(o);
    sceneApplyModeCommand(s, 33);
    sceneApplyModeCommand(s, 31);
    for (int32_t i = 0; i < s->worldCount && i < SCENE_OBJECTS; ++i)
        if (BoneTree* tree = s->worldBoneTrees[i]; tree && tree->lastKeyA >= 0)
            tree->lastKeyA = -1;
    if (secondarySceneHooks.lightningClearCurrent)
        secondarySceneHooks.lightningClearCurrent();
    // A secondary load leaves the camera upright, as a run start does.
    cameraPlacement.cameraRoll = 0.0f;
    if (secondarySceneHooks.backgroundNone)
        secondarySceneHooks.backgroundNone();
    // Daylight and light drawing on again (renderDrawDaylight, renderDrawLights), as project load
    // leaves them.
    s->dayLightEnabled = s->lightPassEnabled = 1;
    if (secondarySceneHooks.interactionsOn)
        secondarySceneHooks.interactionsOn();
    // No world object is placed by another owner any more, and every added object is placed from
    // its position and rotation again (its matrix was just rebuilt from them).
    for (int32_t i = 0; i < s->worldCount && i < SCENE_OBJECTS; ++i)
        s->worldSlotKindMark[i] = 0;
    for (int32_t i = 0; i < s->addedCount && i < SCENE_OBJECTS; ++i)
        if (MeshObject* o = s->addedObjects[i])
            o->transformMode = 0;
}

// Pointers are dropped and nothing is deleted here. Light number and context are cleared as a
// pair, so no object keeps a light without its context.
void sceneClearObjectEffects(SceneContext* s, bool keepSpotMapping)
{
    if (!s)
        return;
    auto clear = [keepSpotMapping](MeshObject* o) {
        if (!o)
            return;
        for (int32_t k = 0; k < 9; ++k) {
            if (keepSpotMapping && k == OBJECT_EFFECT_LIGHT_SPOT_MAPPING)
                continue;
            o->shaderContexts[k] = nullptr;
            o->shaderContextLights[k] = -1;
        }
    };
    for (int32_t i = 0; i < SCENE_OBJECTS; ++i) {
        clear(s->worldObjects[i]);
        clear(s->addedObjects[i]);
    }
}
