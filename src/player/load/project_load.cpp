/*
 * Replaces the running project with another one in a strict order. The old run is stopped and its
 * keys released, the new pack is read, the script host is reset, and only then is the new program
 * compiled. Texts are read into a local and moved into the global once the read succeeds. The
 * host's reset calls back into this code through installed hooks, which supply the program text,
 * settle the object placement and restart the frame timer.
 */
#include "player/load/project_load.h"

#include "platform/timer/startup_trace.h"

#include "player/data_folders.h"
#include "device/device_log.h"
#include "device/render_device.h"
#include "player/startup/startup_device.h"
#include "player/frame/frame_refresh.h"

#include "player/frame/frame_hooks.h"
#include "player/frame/frame_timer.h"
#include "player/load/high_quality_steps.h"
#include "player/frame/keyframe_store.h"
#include "player/run/main_program.h"
#include "player/load/project_texts.h"
#include "player/run/run_control.h"
#include "player/frame/scene_objects.h"
#include "player/frame/scene_run_hooks.h"
#include "player/run/script_host_ops.h"
#include "player/run/script_restart.h"
#include "player/frame/script_frame.h"
#include "player/frame/selection_state.h"
#include "player/window/view_camera.h"

#include <cstdio>
#include <utility>

int32_t projectLoading = 0;

namespace {

// Clears the flag in its destructor, so each way out of the load, the early failure return
// included, ends the loading state.
struct LoadingMark {
    LoadingMark() { projectLoading = 1; }
    ~LoadingMark() { projectLoading = 0; }
};

void stopRunState() {
    playbackTime = 0.0f;
    runControl.running = 0;
    runControl.steppedMarker = 0;
}

// The pointer refers into mainSceneTexts and is valid only until that text is changed or replaced.
const char* packProgramText() { return mainSceneTexts.scriptTexts[0].c_str(); }

void takeReferenceCamera(KeyframeStore& s) {
    s.referenceCamera.eye = viewCamera.eye;
    s.referenceCamera.target = viewCamera.target;
    s.referenceCamera.targetOffset = viewCamera.targetOffset;
    s.referenceCamera.zoom = viewCamera.zoom;
}

// The zoom array's size bounds the loop, so the other camera arrays must be at least as long.
void cameraKeysFromReference(KeyframeStore& s) {
    for (size_t k = 0; k < s.zoomKeys.size(); ++k) {
        s.cameraKeys[k] = s.referenceCamera.eye;
        s.targetKeys[k] = s.referenceCamera.target;
        s.targetOffsetKeys[k] = s.referenceCamera.targetOffset;
        s.zoomKeys[k] = s.referenceCamera.zoom;
    }
}

// A pack that brought an animation keeps its keys: only an animation of the first format takes the
// present camera into every camera key, and objects a run had moved go back to their base placement.
void keepLoadedPlacement() {
    KeyframeStore& s = mainKeyframeStore;
    if (mainSceneTexts.animationFormat == 1) {
        takeReferenceCamera(s);
        cameraKeysFromReference(s);
    }
    // Marker 0 means there is nothing to put back, and the time step and playback time stay as
    // they are.
    if (runControl.steppedMarker == 0) return;
    keyframeRestoreBasePlacement();
    sceneRunHooks.prepareRunFlags(RUN_FLAGS_RESTORED);
    timeDt() = 1.0f;
    playbackTime = 0.0f;
}

// The scene as it stands becomes the base placement, and every key starts from it; after a load
// that brought its own placement, that placement is kept instead.
void restoreScenePlacement() {
    // This call decides between the two cases: true keeps the placement that came with the pack,
    // false takes the scene as it stands.
    if (sceneRunHooks.takePlacementRestoreMark()) {
        keepLoadedPlacement();
        return;
    }
    KeyframeStore& s = mainKeyframeStore;
    takeReferenceCamera(s);
    keyframeTakeBasePlacement();
    // Without an active animation only the reference camera and the base placement are taken.
    if (s.active) {
        cameraKeysFromReference(s);
        Quat identity;
        quatIdentity(identity);
        for (int32_t slot = 0; slot < KEYFRAME_SLOTS; ++slot) {
            KeyframeKeyArrays& a = s.keyArrays;
            for (size_t k = 0; k < a.worldPosition[slot].size(); ++k) {
                a.worldPosition[slot][k] = s.worldBasePosition[slot];
                a.worldRotation[slot][k] = s.worldBaseRotation[slot];
                a.worldBoneKey[slot][k] = 0.0f;
            }
            for (size_t k = 0; k < a.addedPosition[slot].size(); ++k) {
                a.addedPosition[slot][k] = s.addedBasePosition[slot];
                // Here the Euler key carries the base rotation and the orientation key is the
                // identity.
                a.addedRotation[slot][k] = s.addedBaseRotation[slot];
                a.addedOrientation[slot][k] = identity;
                a.addedMorphKey[slot][k] = 0.0f;
            }
        }
    }
}

}  // namespace

// Only assigns pointers, so repeating it for every load is harmless.
void projectLoadInstallHostHooks() {
    scriptHostHooks.startupProgramText = packProgramText;
    scriptHostHooks.restoreScenePlacement = restoreScenePlacement;
    scriptHostHooks.resetFrameTimer = frameTimerReset;
}

bool projectLoad(const char* path, int32_t mode) { return projectLoadTexts(path, mode, nullptr); }

// Mode 0 marks a first load, and any other value takes the reload path. When texts are passed in,
// their contents are moved out and the caller's object must not be read afterwards. The old run is
// already gone when the file is read, so a failed read does not bring it back.
bool projectLoadTexts(const char* path, int32_t mode, MainSceneTexts* read) {
    const LoadingMark loading;
    const bool firstLoad = mode == 0;
    devReleasePipelineCaches(renderDevice());
    projectLoadRestoreSurfaces(renderDevice());
    // While this is 0 the frame step does not call the script's loop entry.
    mainProgramCompiled = 0;
    if (firstLoad) {
        mainKeyframeStore.active = 0;
        baseProgram = 1;
    } else {
        baseProgram = 0;
    }
    dataFoldersForProjectLoad(path, firstLoad);
    sceneRunHooks.projectLoadFlags();
    // Has to come before stopRunState, which clears the running flag tested here.
    if (playerParam(PARAM_EXECUTESCRIPT) && runControl.running == 1) scriptRestart(1);
    stopRunState();
    mainKeyframeStore.currentKey = 0;
    // Works only with the running flag cleared; it returns the objects to their base while the old
    // keys still exist.
    keyframeApplyKey(-1);
    playerCompileMain(0);
    // Repeated so that no run state set during the call above carries over into the new project.
    stopRunState();
    keyframeStoreReleaseAndRestore();

    MainSceneTexts texts;
    std::string error;
    bool readable;
    if (read) {
        texts = std::move(*read);
        // The texts are already at hand, so the loader gets no place to put them; without a loader
        // they count as readable.
        readable = !projectSceneLoader || projectSceneLoader(path, mode, nullptr, &error);
    } else if (projectSceneLoader) {
        // One read of the pack gives the scene and the texts.
        readable = projectSceneLoader(path, mode, &texts, &error);
    } else {
        readable = projectFileReader(path, &texts, &error);
    }
    if (!readable) {
        devLog(error.c_str());
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    // Replaced only after a successful read, so after a failure the earlier texts are still here.
    mainSceneTexts = std::move(texts);
    frameHooks.sceneProjectLoad(mode);
    if (projectFilesTaker) projectFilesTaker(&mainSceneTexts.embeddedFiles);
    // Empties the list whether or not a taker was installed.
    mainSceneTexts.embeddedFiles.clear();
    // Dropped rather than forgotten, so a program left from an earlier load is not leaked.
    scriptHostOps.dropMain();
    // Must precede the reset, which calls these hooks.
    projectLoadInstallHostHooks();
    resetScriptHost();
    projectLoadHighQualitySteps();
    programSwitchFunction = nullptr;
    // The refresh starts from the pair the pack left and the world kind.
    previousCurrentObject.first = *sceneObjects.currentObject;
    previousCurrentObject.second = *sceneObjects.currentObjectSecond;
    previousCurrentObject.kind = 0;
    currentObjectKind = 0;
    startupTraceStep("project read");
    // An empty program counts as success without a compile. After a failed one the remaining steps
    // still run, and the caller learns of it from the result.
    const bool compiled = mainProgramText.empty() || playerCompileMain(666);
    startupTraceStep("script compiled");
    sceneObjectNamesCheck();
    if (projectSceneFinish) projectSceneFinish();
    machineState = 1;
    // Reset once more at the end, so that the timer starts after the compile and the scene's
    // finishing step.
    frameTimerReset();
    return compiled;
}
