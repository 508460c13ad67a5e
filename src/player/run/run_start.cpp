/*
 * Prepares a script run and keeps the callbacks that other libraries add for it. Three fixed
 * tables, for run start, restart and teardown, fill through addOnce and are walked in the order
 * added. runStart first resets state that applies with or without a program, and saves the current
 * object and folder for scriptRestart and runTeardown to put back. With a compiled program it then
 * resets the script state, runs OPEN() inside one presented frame and finishes what OPEN() added.
 */
#include "player/run/run_start.h"

#include "device/device_utils.h"
#include "device/draw/draw_selection.h"
#include "device/render_device.h"
#include "mesh/mesh_swap.h"
#include "platform/timer/perf_counter.h"
#include "player/frame/frame_hooks.h"
#include "player/frame/frame_present.h"
#include "player/data_folders.h"
#include "player/frame/frame_timer.h"
#include "player/window/input_state.h"
#include "player/frame/keyframe_store.h"
#include "player/run/main_program.h"
#include "player/run/run_control.h"
#include "player/frame/scene_objects.h"
#include "player/frame/scene_run_hooks.h"
#include "player/run/script_host_ops.h"

#include <cstdint>

int32_t savedCurrentObject = 0;

namespace {

constexpr int32_t RUN_START_RESET_LIMIT = 64;  // every library adds its own; a full table would drop one silently
RunStartReset runStartResets[RUN_START_RESET_LIMIT];
int32_t runStartResetCount = 0;
RunStartReset teardownReleases[RUN_START_RESET_LIMIT];
int32_t teardownReleaseCount = 0;
RunStartReset restartResets[RUN_START_RESET_LIMIT];
int32_t restartResetCount = 0;

// The table stays unchanged whenever this returns false: for a null entry, for one already listed,
// and for a 65th entry after 64 are held.
bool addOnce(RunStartReset* list, int32_t& count, RunStartReset entry) {
    if (!entry || count >= RUN_START_RESET_LIMIT) return false;
    for (int32_t i = 0; i < count; ++i) {
        if (list[i] == entry) return false;
    }
    list[count++] = entry;
    return true;
}

void restartElapsedTimer() {
    elapsedTimer.frequency = perfCounterFrequency();
    elapsedTimer.lastCount = perfCounterRead();
}

void runStartResetNothing() {}

}  // namespace

bool runStartAddReset(RunStartReset reset) { return addOnce(runStartResets, runStartResetCount, reset); }

bool runTeardownAddRelease(RunStartReset release) {
    return addOnce(teardownReleases, teardownReleaseCount, release);
}

void runTeardownReleases() {
    for (int32_t i = 0; i < teardownReleaseCount; ++i) teardownReleases[i]();
}

bool runRestartAddReset(RunStartReset reset) { return addOnce(restartResets, restartResetCount, reset); }

void runRestartResets() {
    for (int32_t i = 0; i < restartResetCount; ++i) restartResets[i]();
}

RunStartResetFn runStartShaderLiteralsReset = runStartResetNothing;

void threadSlotsInit() {
    // Only a negative count is replaced, so a value already set survives later runs. A processor
    // count of 0 gives 1 worker.
    if (threadWorkerCount < 0) {
        const int32_t processors = devProcessorCount();
        threadWorkerCount = processors > 0 ? processors : 1;
    }
    scriptHostOps.initThreads();
}

void runStart() {
    inputState.virtualMouseX = 0.0f;
    inputState.virtualMouseY = 0.0f;
    RenderDevice& device = renderDevice();
    devEnableLod(device, 0);
    frameHooks.sound3DListClear();
    sceneRunHooks.runStartScene();
    // Read before OPEN() can change the selection, so a restart returns to the object from before
    // the script ran.
    savedCurrentObject = *sceneObjects.currentObject;
    folderTextSet(executingProgramName, dataFolders.programName);
    mainKeyframeStore.loopCount = 0;
    programSwitchFunction = nullptr;
    threadSlotsInit();
    // runTeardown copies this back, which undoes a folder change made during the run.
    folderTextSet(dataFolders.savedCurrentFolder, dataFolders.currentFolder);
    for (int32_t i = 0; i < runStartResetCount; ++i) runStartResets[i]();
    if (mainProgramCompiled) {
        playerParamSet(PARAM_CAMERA, 0);
        playerParamSet(PARAM_DRAWENV, 1);
        scriptHostOps.resetRunState();
        sceneRunHooks.runStartProgram();
        // What OPEN() adds gets its bounds and buffers afterwards.
        const int32_t rememberedAddedCount = sceneRunHooks.addedCount();
        swapFilesEnable();
        restartElapsedTimer();
        runStartShaderLiteralsReset();
        // Must come before OPEN(): afterwards it would wipe the values OPEN() gives the globals.
        scriptHostOps.resetGlobals();
        inputState.padUsed = 0;
        inputState.mouseRecentred = 0;
        // OPEN() draws into a frame of its own, which is presented.
        devFrameBegin(device);
        if (scriptHostOps.hasEntry(SCRIPT_ENTRY_OPEN)) scriptHostOps.runEntry(SCRIPT_ENTRY_OPEN);
        devFrameEndFlush(device);
        playerPresent();
        sceneRunHooks.runStartAfterOpen(rememberedAddedCount);
        frameHooks.applyPendingTextureSlots();
        timeDt() = 1.0f;
        frameTimerReset();
    }
    syncClock = 0.0f;
    // The second restart of the timer keeps the time spent in OPEN() and presenting out of the
    // next elapsed reading.
    restartElapsedTimer();
}
