#include "scene/scene_player_hooks.h"

#include <chrono>
#include <thread>

#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/texture_store.h"
#include "player/frame/frame_hooks.h"
#include "scene/objects/clone_slots.h"
#include "scene/frame/daylight.h"
#include "scene/textures/detail_streaming.h"
#include "scene/objects/object_jobs.h"
#include "scene/objects/property_text.h"
#include "scene/scene_housekeeping.h"
#include "scene/scene_run_steps.h"
#include "scene/keyframe_anim.h"
#include "scene/objects/object_tables.h"
#include "scene/scene_context.h"
#include "scene/pack/scene_pack_parse.h"
#include "scene/lighting/merged_geometry.h"
#include "scene/secondary/secondary_build.h"
#include "scene/secondary/secondary_scene.h"
#include "scene/textures/slot_uploads.h"

float shadowLengthSetting = 15.0f;

namespace {

void fillEntry(const SecondaryScene* r, SecondaryTextureScene* out)
{
    *out = SecondaryTextureScene{};
    out->scene = r->scene;
    out->textureStore = r->textureStore;
    out->atlasStore = r->atlasStore;
    out->keepLoadCopies = deferredTextureLoading ? 1 : 0;
}

// Table entry index, or with -1 the secondary scene that is current (none while the main one is).
bool secondaryTextureScene(int32_t index, SecondaryTextureScene* out)
{
    if (index == -1) {
        if (currentScene == &mainScene)
            return false;
        for (const SecondaryScene* r : secondarySceneTable)
            if (r && r->scene == currentScene && !r->sharedTextures) {
                fillEntry(r, out);
                return true;
            }
        return false;
    }
    const SecondaryScene* r = secondarySceneAt(index);
    // Shared stores are the main scene's and duplicates share their original's: each is visited once.
    if (!r || !r->scene || r->sharedTextures || r->duplicateOf >= 0)
        return false;
    fillEntry(r, out);
    return true;
}

void resetMainClones() { clonesResetAll(&mainScene); }

void wakeMainObjects()
{
    SceneContext* s = &mainScene;
    for (int32_t i = 0; i < s->worldCount && i < SCENE_OBJECTS; ++i)
        sceneStartObjectJob(s, i, OBJECT_JOB_AWAKE_WORLD);
    for (int32_t i = 0; i < s->addedCount && i < SCENE_OBJECTS; ++i)
        sceneStartObjectJob(s, i, OBJECT_JOB_AWAKE_ADDED);
    waitObjectWorkers();
}

// The property texts, the saved placements, the key extents and the texture use of the main scene,
// then every object woken: project load's scene steps.
void mainObjectSteps()
{
    SceneContext* s = &mainScene;
    for (int32_t i = 0; i < s->addedCount && i < SCENE_OBJECTS; ++i)
        if (s->addedObjects[i])
            parseAddedObjectProperties(s, i);
    sceneClearEffectRegistry(s);
    sceneSaveWorldPlacements(s);
    sceneComputeBoneKeyExtents(s);
    sceneCollectAddedTextureUse(s);
    wakeMainObjects();
}

void projectLoadSteps(int32_t mode)
{
    // A reload (executeYUB) keeps what the program before it loaded.
    if (mode == 0)
        for (int32_t i = 0; i < SECONDARY_SCENE_SLOTS; ++i)
            secondarySceneRelease(i);
    mainObjectSteps();
}

void restartObjects()
{
    waitObjectWorkers();
    wakeMainObjects();
}

} // namespace

void sceneStartupMainScene()
{
    SceneContext* s = &mainScene;
    // The render-quality values and the deferred loading switch.
    s->lightingLevel = s->lightingLevelCopyA = s->lightingLevelCopyB = 2;
    deferredTextureLoading = 0;
    deferredUploadStart = 0;
    s->pointCloudTexture = 1029;
    // A start after an earlier run of the same process (the whole-player tests) finds that run's
    // objects still here: they are released before the tables are emptied. A new process has none.
    if (s->worldCount > 0 || s->addedCount > 0)
        sceneReleaseObjectTables(s);
    s->worldCount = s->addedCount = 0;
    for (int32_t i = 0; i < SCENE_TEXTURE_SLOTS; ++i) {
        s->textureSlots[i].inUse = 0;
        s->bumpSlots[i].inUse = 0;
    }
    s->device = &sceneOperationsDevice();
    sceneResetTables(s);
    sceneCreateDefaultLightmaps(s);
    sceneSetEnvPrecalcTexture(s, s->enviroTexture);
    sceneClearEffectRegistry(s);
    sceneApplyModeCommand(s, 18);
    sceneApplyModeCommand(s, 16);
    s->cameraZoom = 10.0f;
    sceneApplyModeCommand(s, 3);
    sceneApplyModeCommand(s, 6);
    sceneSetLightMargin(s, shadowLengthSetting);
}

void sceneStartupClear()
{
    SceneContext* s = &mainScene;
    s->highQualityMode = 0;
    s->cleanWorld = s->cleanAdded = s->cleanLights = s->cleanVegetation = s->cleanTextures = 1;
    sceneClear(s);
}

namespace {

// The player's loading screen: the load's stages show as 0.2 to 1, the reading of the pack before
// them as 0 to 0.2; the watch of the load's long parts draws at most every 50 ms, and only on the
// thread that installed the screen (secondary scenes load on threads of their own).
LoadProgressFn loadingScreen = nullptr;
std::thread::id loadingScreenThread;
float loadingShown = 0.0f;
bool loadingStaged = false;
std::chrono::steady_clock::time_point loadingDrawn;

// A load that ends within 50 ms draws nothing.
void drawLoading(const char* stage)
{
    if (loadingScreen == nullptr || std::this_thread::get_id() != loadingScreenThread)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now - loadingDrawn < std::chrono::milliseconds(50))
        return;
    loadingDrawn = now;
    loadingScreen(stage, loadingShown);
}

void showLoadStage(const char* stage, float progress)
{
    loadingStaged = true;
    loadingShown = 0.2f + 0.8f * progress;
    drawLoading(stage);
    if (progress >= 1.0f)
        loadingStaged = false;  // the next load starts with its reading again
}

void watchLoad(float fraction)
{
    if (!loadingStaged)
        loadingShown = 0.2f * fraction;
    drawLoading("...");
}

} // namespace

void sceneSetLoadingScreen(SceneLoadingScreen callback)
{
    loadingScreen = callback;
    loadingScreenThread = std::this_thread::get_id();
    loadingDrawn = std::chrono::steady_clock::now();
    loadingStaged = false;
    loadingShown = 0.0f;
    mainScene.loadProgress = callback != nullptr ? showLoadStage : nullptr;
    scenePackLoadWatch = callback != nullptr ? watchLoad : nullptr;
}

void sceneInstallPlayerHooks()
{
    frameHooks.sceneSetLoadProgress = sceneSetLoadingScreen;
    frameHooks.sceneStartup = sceneStartupMainScene;
    frameHooks.clonesResetAll = resetMainClones;
    frameHooks.sceneClearAll = sceneStartupClear;
    frameHooks.sceneProjectLoad = projectLoadSteps;
    frameHooks.sceneRestartObjects = restartObjects;
    frameHooks.textureSlotMakeWhite = [](int32_t slot, int32_t size) { sceneMakeWhiteSlot(currentScene, slot, size); };
    // The frame's own steps on the main scene: object radii kept before the refresh, the sun disc
    // after the scene while the daylight spot is on, the default glow, the bump-slot setting whose
    // change rebinds the samplers, and start-up's far distance with mode command 18.
    frameHooks.sceneSaveObjectRadii = [] { sceneSaveObjectRadii(&mainScene); };
    frameHooks.sceneDrawDaylight = [] {
        if (mainScene.dayLightSpot == 0 || mainScene.device == nullptr)
            return;
        sceneDrawDaylight(&mainScene);
        // The disc blends additively; what the script draws next starts unblended.
        devSetState(*mainScene.device, 6, 0);
    };
    frameHooks.sceneDefaultGlow = [] { return mainScene.glow; };
    frameHooks.sceneBumpSlotSetting = [] { return mainScene.bumpSamplerMode; };
    frameHooks.sceneFarDistanceReset = [](float farDistance) {
        mainScene.zfarDistance = farDistance;
        sceneApplyModeCommand(&mainScene, 18);
    };
    sceneInstallRunHooks();
    sceneTextureHooks.secondaryScene = secondaryTextureScene;
    sceneInstallKeyframeObjects();
}
