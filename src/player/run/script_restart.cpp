#include "player/run/script_restart.h"

#include "device/device_log.h"
#include "device/device_utils.h"
#include "device/draw/draw_selection.h"
#include "device/render_device.h"
#include "mesh/mesh_swap.h"
#include "player/data_folders.h"
#include "player/frame/frame_hooks.h"
#include "player/frame/frame_present.h"
#include "player/frame/keyframe_store.h"
#include "player/frame/scene_objects.h"
#include "player/frame/scene_run_hooks.h"
#include "player/run/main_program.h"
#include "player/run/run_control.h"
#include "player/run/run_start.h"
#include "player/run/script_host_ops.h"
#include "script/run/run_stop.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

void reportStuck(const char* what) {
    devLog(what);
    std::fprintf(stderr, "%s\n", what);
}

// Deferred texture uploads run to the end before the run is torn down, within a bound.
void waitTextureUploads() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (frameHooks.stepDeferredTextureUploads()) {
        if (std::chrono::steady_clock::now() > deadline) {
            reportStuck("Texture uploads were still pending 10 seconds into the restart.");
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool stopThreadsReporting() {
    if (scriptHostOps.stopThreads(SCRIPT_THREAD_STOP_BOUND_MS)) return true;
    reportStuck("Script threads were still running 5 seconds after they were asked to stop.");
    return false;
}

}  // namespace

RestartPauseFn restartPauseHook = devSleep;

bool threadSlotsStopAll() {
    // The threads' runs are asked to stop too, so one in an endless loop ends with the others.
    const ScriptStopForWait stopping;
    return stopThreadsReporting();
}

bool scriptRestart(int32_t teardown) {
    if (mainProgramCompiled) restartPauseHook(250);
    bool stopped = true;
    {
        // Parallel functions and threads are asked to stop before the bounded waits for them;
        // CLOSE() runs after, with the request withdrawn.
        const ScriptStopForWait stopping;
        if (playerParam(PARAM_EXECUTESCRIPT) && mainProgramCompiled &&
            !scriptHostOps.waitParallelIdle(SCRIPT_PARALLEL_WAIT_BOUND_MS)) {
            reportStuck("Parallel functions were still running 5 seconds into the restart.");
            stopped = false;
        }
        frameHooks.sound3DListClear();
        stopped = stopThreadsReporting() && stopped;
    }
    waitTextureUploads();
    RenderDevice& device = renderDevice();
    // CLOSE() draws into one cleared frame, presented at the end.
    if (runControl.running && playerParam(PARAM_EXECUTESCRIPT) && mainProgramCompiled) {
        sceneRunHooks.restartMethodsReset();
        devFrameBegin(device);
        devClearAll(device);
        if (scriptHostOps.hasEntry(SCRIPT_ENTRY_CLOSE)) scriptHostOps.runEntry(SCRIPT_ENTRY_CLOSE);
        devFrameEndFlush(device);
    }
    sceneRunHooks.restartScene();
    runRestartResets();
    *sceneObjects.currentObject = savedCurrentObject;
    frameHooks.sceneRestartObjects();
    swapFilesDisable();
    if (teardown) stopped = runTeardown() && stopped;
    playerPresent();
    return stopped;
}

bool restartForReload() { return scriptRestart(1); }

bool runTeardown() {
    const bool stopped = threadSlotsStopAll();
    devEnableLod(renderDevice(), 0);
    keyframeRestoreBasePlacement();
    sceneRunHooks.teardownScene();
    runTeardownReleases();
    folderTextSet(dataFolders.currentFolder, dataFolders.savedCurrentFolder);
    programSwitchFunction = nullptr;
    return stopped;
}

void playerCleanup() {}
