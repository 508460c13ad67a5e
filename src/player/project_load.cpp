/*
 * Replaces whatever project is live with the one at a path. The running script and key-frame state
 * are taken down first, then the pack is read, and only a successful read replaces mainSceneTexts
 * and leads to a compile. Both entry points share one path: projectLoad reads the file itself,
 * while projectLoadTexts can be given texts already read. The script host reaches back into this
 * code through the hooks installed before it is reset.
 */
#include "player/project_load.h"

#include "player/data_folders.h"
#include "device/d3d11/device_log.h"
#include "device/d3d11/render_device.h"
#include "player/startup_device.h"
#include "player/frame_timer.h"
#include "player/keyframe_store.h"
#include "player/main_program.h"
#include "player/project_texts.h"
#include "player/run_control.h"
#include "player/script_host_ops.h"
#include "player/script_restart.h"
#include "player/script_frame.h"
#include "player/view_camera.h"

#include <cstdio>
#include <utility>

namespace {

void stopRunState() {
    playbackTime = 0.0f;
    runControl.running = 0;
    runControl.steppedMarker = 0;
}

const char* packProgramText() { return mainSceneTexts.scriptTexts[0].c_str(); }

// The scene as it stands becomes the base placement, and every key starts from it.
void restoreScenePlacement() {
    // The base is taken from the live camera before keyframeTakeBasePlacement runs, and the key
    // loops below copy from that base, so this order matters.
    KeyframeStore& s = mainKeyframeStore;
    s.baseEye = viewCamera.eye;
    s.baseTarget = viewCamera.target;
    s.baseTargetOffset = viewCamera.targetOffset;
    s.baseZoom = viewCamera.zoom;
    keyframeTakeBasePlacement();
    if (s.hasAnimation) {
        // The zoom keys set the count for all four camera arrays, so the other three must be at
        // least as long.
        for (size_t k = 0; k < s.cameraZoomKeys.size(); ++k) {
            s.cameraEyeKeys[k] = s.baseEye;
            s.cameraTargetKeys[k] = s.baseTarget;
            s.cameraTargetOffsetKeys[k] = s.baseTargetOffset;
            s.cameraZoomKeys[k] = s.baseZoom;
        }
        Quat identity;
        quatIdentity(identity);
        for (int32_t slot = 0; slot < KEYFRAME_SLOTS; ++slot) {
            KeyframeWorldKeys& w = s.world[slot];
            // The position array's length bounds the rotation and bone keys too; a slot without
            // keys is passed over.
            for (size_t k = 0; k < w.position.size(); ++k) {
                w.position[k] = s.worldBasePosition[slot];
                w.rotation[k] = s.worldBaseRotation[slot];
                w.boneKey[k] = 0.0f;
            }
            KeyframeAddedKeys& a = s.added[slot];
            for (size_t k = 0; k < a.position.size(); ++k) {
                a.position[k] = s.addedBasePosition[slot];
                a.rotation[k] = s.addedBaseRotation[slot];
                // Orientation is reset to the identity, not to a stored base as position and
                // rotation are.
                a.orientation[k] = identity;
                a.morphKey[k] = 0.0f;
            }
        }
    }
}

}  // namespace

void projectLoadInstallHostHooks() {
    scriptHostHooks.startupProgramText = packProgramText;
    scriptHostHooks.restoreScenePlacement = restoreScenePlacement;
    scriptHostHooks.resetFrameTimer = frameTimerReset;
}

bool projectLoad(const char* path, int32_t mode) { return projectLoadTexts(path, mode, nullptr); }

bool projectLoadTexts(const char* path, int32_t mode, MainSceneTexts* read) {
    const bool firstLoad = mode == 0;
    projectLoadRestoreSurfaces(renderDevice());
    mainProgramCompiled = 0;
    if (firstLoad) {
        mainKeyframeStore.hasAnimation = 0;
        baseProgram = 1;
    } else {
        baseProgram = 0;
    }
    dataFoldersForProjectLoad(path, firstLoad);
    // Must come before stopRunState, which clears the running flag tested here; afterwards the
    // script would never be restarted.
    if (playerParam(PARAM_EXECUTESCRIPT) && runControl.running == 1) scriptRestart(1);
    stopRunState();
    mainKeyframeStore.currentKey = 0;
    keyframeApplyKey(-1);
    // Drops the old program while its text is still in place, since playerCompileMain returns
    // before the drop when the text is empty.
    playerCompileMain(0);
    stopRunState();
    keyframeStoreReleaseAndRestore();

    MainSceneTexts texts;
    std::string error;
    bool readable;
    if (read) {
        // The caller's texts are moved from, so it must not use them afterwards. The scene loader
        // then gets a null texts pointer and reads only the scene; with no loader installed the
        // load counts as readable.
        texts = std::move(*read);
        readable = !projectSceneLoader || projectSceneLoader(path, mode, nullptr, &error);
    } else if (projectSceneLoader) {
        // One read of the pack gives the scene and the texts.
        readable = projectSceneLoader(path, mode, &texts, &error);
    } else {
        readable = projectFileReader(path, &texts, &error);
    }
    // On this return mainSceneTexts still holds the earlier project's texts, but the run is
    // already stopped.
    if (!readable) {
        devLog(error.c_str());
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    mainSceneTexts = std::move(texts);
    if (projectFilesTaker) projectFilesTaker(&mainSceneTexts.embeddedFiles);
    mainSceneTexts.embeddedFiles.clear();
    // Dropped rather than forgotten, so a program left from an earlier load is not leaked.
    scriptHostOps.dropMain();
    projectLoadInstallHostHooks();
    resetScriptHost();
    programSwitchFunction = nullptr;
    // An empty text counts as compiled, so a project without a script loads. playerCompileMain
    // only tests its mode against zero, so 666 simply asks for a compile.
    const bool compiled = mainProgramText.empty() || playerCompileMain(666);
    // Runs after a failed compile as well; the failure is reported only by the return value.
    if (projectSceneFinish) projectSceneFinish();
    machineState = 1;
    frameTimerReset();
    return compiled;
}
