#include "player/player_run.h"

#include "platform/timer/startup_trace.h"

#include "device/device_log.h"
#include "host/main_program.h"
#include "device/lights/light_map_atlas.h"
#include "device/render_device.h"
#include "device/textures/texture_slots.h"
#include "mesh/mesh_swap.h"
#include "player/startup/builtin_textures.h"
#include "player/data_folders.h"
#include "player/frame/frame_hooks.h"
#include "player/frame/frame_refresh.h"
#include "player/frame/selection_state.h"
#include "player/startup/startup_device.h"
#include "player/window/display_state.h"
#include "player/frame/frame_drive.h"
#include "player/frame/frame_timer.h"
#include "player/window/input_state.h"
#include "player/frame/keyframe_store.h"
#include "player/startup/loading_screen.h"
#include "player/run/main_program.h"
#include "player/window/message_pump.h"
#include "player/player_config.h"
#include "player/load/project_load.h"
#include "player/load/project_texts.h"
#include "player/run/run_control.h"
#include "player/run/run_start.h"
#include "player/run/run_stop_watch.h"
#include "player/frame/scene_objects.h"
#include "player/frame/scene_run_hooks.h"
#include "player/run/script_host_ops.h"
#include "player/run/script_restart.h"
#include "player/startup/startup_meshes.h"
#include "player/window/view_camera.h"
#include "player/window/view_input.h"
#include "script/run/run_stop.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

constexpr int32_t KEY_ESCAPE = 27;
constexpr int32_t KEY_F5 = 116;
constexpr int32_t LOADER_WAIT_MS = 5000;

void report(const char* text) {
    devLog(text);
    std::fprintf(stderr, "%s\n", text);
}

// Playback 0, run off, objects back at key `key`: the stop shared by the loop's stop paths.
void stopAtKey(int32_t key) {
    playbackTime = 0.0f;
    runControl.running = 0;
    runControl.steppedMarker = 0;
    mainKeyframeStore.currentKey = 0;
    keyframeApplyKey(key);
}

// Error code 666: CLOSE() and the teardown (while EXECUTESCRIPT is on), then the stop.
bool stopRequested() {
    runControl.errorCode = 0;
    sceneRunHooks.showAllSlots();
    bool stopped = true;
    if (playerParam(PARAM_EXECUTESCRIPT)) stopped = scriptRestart(1);
    stopAtKey(0);
    return stopped;
}

// Error code 1: the file in reloadPath read and checked, then the run torn down, the program
// dropped and the file loaded as the project. A file that is refused leaves the running project
// going (the refusal is reported). False when the reload cannot go on (the reason is reported).
bool reloadRequested(bool* threadsStopped) {
    runControl.errorCode = 0;
    *threadsStopped = true;
    char path[RUN_RELOAD_PATH_SIZE];
    std::snprintf(path, sizeof(path), "%s", runControl.reloadPath);
    MainSceneTexts texts;
    std::string error;
    if (!projectFileReader(path, &texts, &error)) {
        report(error.c_str());
        return true;
    }
    *threadsStopped = restartForReload();
    // Code that a script thread may still run is never freed.
    if (!*threadsStopped) return false;
    playerCompileMain(0);
    devAtlasFree(renderDevice());
    sceneRunHooks.reloadFreeBuffers();
    // The messages about the new program's lines name its file, not the first program's.
    mainProgramName = path;
    if (!projectLoadTexts(path, 1, &texts)) return false;
    sceneRunHooks.prepareRunFlags(RUN_FLAGS_ADDED);
    *sceneObjects.currentObject = 0;
    *sceneObjects.currentObjectSecond = 0;
    runControl.running = 1;
    playbackTime = 0.0f;
    timeDt() = 1.0f;
    if (playerParam(PARAM_EXECUTESCRIPT)) runStart();
    frameTimerReset();
    return true;
}

// The loader's two buffers, once its thread has finished; a thread still running after the bound
// keeps them to the end of the process.
void releaseLoaderBuffers() {
    if (!imageLoaderWait(LOADER_WAIT_MS)) return;
    std::free(loaderImagePixels);
    std::free(loaderDarkPixels);
    loaderImagePixels = loaderDarkPixels = nullptr;
}

}  // namespace

bool playerStartup() {
    RenderDevice& device = renderDevice();
    // Swap files go into the private temporary folder.
    userFoldersFromEnvironment();
    if (dataFolders.tempFolder[0] != '\0') swapDirectorySet(dataFolders.tempFolder);
    baseProgram = 1;
    mainSceneTexts = MainSceneTexts{};
    folderTextSet(dataFolders.savedCurrentFolder, dataFolders.currentFolder);
    dataFolders.programName[0] = '\0';
    dataFolders.previousProgramName[0] = '\0';
    folderTextSet(dataFolders.programFilesFolder, dataFolders.executableFolder);
    frameHooks.soundStartup();
    frameHooks.clonesResetAll();
    if (!startupGraphicsDevice(device)) return false;
    startupTraceStep("graphics device");
    frameHooks.sceneStartup();
    frameHooks.particleReset();
    builtinTexturesAndFonts(device);
    startupTraceStep("built-in textures and fonts");
    devSetTextureOwner(device, nullptr);
    startupEnvironmentDome();
    viewCamera.yaw = 512;
    viewCamera.pitch = -128;
    startupArrow();
    frameHooks.metaballsPrepareGrid();
    lightningStripInit(device);
    frameHooks.sceneFarDistanceReset(device.farPlane);
    scriptRestart(1);
    playerCompileMain(0);
    runControl.steppedMarker = 0;
    playbackTime = 0.0f;
    keyframeStoreRelease();
    frameHooks.sceneClearAll();
    startupReplicateSource();
    devAtlasFree(device);
    frameHooks.textureSlotMakeWhite(0, 128);
    *sceneObjects.currentObject = -1;
    *sceneObjects.currentObjectSecond = -1;
    previousCurrentObject.first = -1;
    previousCurrentObject.second = -1;
    objectBufferReadMode = 0;
    snapshotsReset();
    currentObjectKind = 0;
    selectionHighlight = 0;
    startupTraceStep("static set-up");
    frameHooks.effectsCreateBuiltIns();
    startupRecordSurfaceSizes(device);
    startupTraceStep("built-in effects");
    return true;
}

int playerRun() {
    noiseTextureBuild();
    std::srand(unsigned(std::time(nullptr)));
    runStopWatchInstall();
    char displayMode[PLAYER_CONF_LINE_SIZE] = {};
    std::string error;
    if (!playerConfigRead(PLAYER_CONF_PATH, &playerConfig, displayMode, &error)) {
        report(error.c_str());
        return 1;
    }
    if (std::strcmp(displayMode, "fullscreen") == 0) displayState.fullscreen = 1;
    displayState.renderWindow = displayState.windowHandle;
    char exePath[FOLDER_TEXT_SIZE];
    executablePath(exePath);
    char programPath[PLAYER_CONF_LINE_SIZE];
    std::snprintf(programPath, sizeof(programPath), "%s", playerConfig.programPath);
    // The project's folders are the pack's own, however line 1 names it; a path that gives none is
    // refused before anything is made.
    char absoluteProgramPath[FOLDER_TEXT_SIZE];
    if (!programPathAbsolute(programPath, absoluteProgramPath, &error)) {
        report((error + " (line 1 of \"" + PLAYER_CONF_PATH + "\")").c_str());
        return 1;
    }
    dataFoldersFromProgramPath(absoluteProgramPath, exePath);
    // The pack keeps the script's text without its file's name: messages name the program file.
    mainProgramName = programPath;
    startImageLoaderThread(1024, 128, &loaderImagePixels, &loaderDarkPixels);
    startupTraceStep("configuration");
    // A device that cannot be made has been reported; nothing else was made.
    if (!playerStartup()) {
        releaseLoaderBuffers();
        swapDirectoryRelease();
        return 1;
    }

    sceneRunHooks.attachKeyframeStore();
    snapshotsReset();
    keyframeStoreReset();
    frameHooks.clonesResetAll();
    viewWidth = renderDevice().width;
    viewHeight = renderDevice().height;

    frameHooks.sceneSetLoadProgress(drawLoadingScreen);
    int status = 0;
    if (!projectLoad(programPath, 0)) {
        // A load the user ended (a signal, the window's quit, F12 or Escape) ends the player as F12 does.
        if (!scriptQuitRequested()) {
            report("The project could not be started.");
            status = 1;
        }
    } else {
        playbackTime = 0.0f;
        runControl.running = 1;
        timeDt() = 1.0f;
        sceneRunHooks.prepareRunFlags(RUN_FLAGS_ADDED);
        interfaceFontsBuild(renderDevice());
        startupTraceStep("interface fonts");
        runStart();
        startupTraceStep("OPEN()");
        frameTimerReset();

        bool stop = false;
        do {
            if (!pumpMessages()) stop = true;
            if (inputState.keys[KEY_ESCAPE]) stop = true;
            // A signal, or the window's quit, F12 or Escape seen while a script run was busy.
            if (scriptQuitRequested()) stop = true;
            // The frames' end, before CLOSE() and the teardown.
            if (stop || runControl.errorCode == RUN_ERROR_STOP) startupTraceStep("frames ended");
            if (runControl.errorCode == RUN_ERROR_STOP) {
                if (!stopRequested()) status = 1;
                stop = true;
            }
            if (runControl.errorCode == RUN_ERROR_RELOAD) {
                bool threadsStopped = true;
                if (!reloadRequested(&threadsStopped)) {
                    sceneRunHooks.showAllSlots();
                    if (threadsStopped) stopAtKey(0);
                    runControl.running = 0;
                    status = 1;
                    stop = true;
                }
            }
            if (!stop) {
                frameInputBookkeeping();
                frameDrive();
            }
            // The GPU stopped answering (logged by the device): the run cannot go on.
            if (renderDevice().deviceLost) {
                report("The graphics device stopped responding.");
                status = 1;
                stop = true;
            }
            if (inputState.keys[KEY_F5]) {
                inputState.keys[KEY_F5] = 0;
                shadowMode = (shadowMode + 1) % 3;
                sceneObjectsShadowedAll();
            }
        } while (runControl.running && !stop);
    }

    runStopReportCut();
    playerCleanup();
    sceneRunHooks.cleanup();
    keyframeStoreReleaseAndRestore();
    releaseLoaderBuffers();
    devTextureReleaseAll(renderDevice());
    // Quitting by the window, F12 or Escape leaves CLOSE() unrun, as the loop's stop paths do not
    // restart the script; the threads are still stopped before their program is dropped.
    if (threadSlotsStopAll())
        playerCompileMain(0);
    else
        status = 1;
    swapDirectoryRelease();
    return status;
}
