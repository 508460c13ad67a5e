/*
 * Brings the process from nothing to one shown window and then hands control to playerRunHook,
 * whose status becomes the exit status. The configuration is read before the window exists because
 * its third line decides the window's style. Display mode, screen size and window handle travel to
 * the run function through displayState, and key presses through inputState. playerRunUntilQuit
 * has the hook's signature, so it can be put there to hold the window open without running a
 * project.
 */
#include "player/program_entry.h"

#include "platform/timer/startup_trace.h"

#include "platform/window/display_metrics.h"
#include "platform/window/window_system.h"
#include "player/frame/frame_hooks.h"
#include "player/player_config.h"
#include "player/player_run.h"
#include "player/window/display_state.h"
#include "player/window/input_state.h"
#include "player/window/message_pump.h"
#include "player/window/window_proc.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

PlayerRunFn playerRunHook = playerRun;

namespace {

constexpr const char* WINDOW_CLASS_NAME = "RADAzezer";

}  // namespace

int playerRunUntilQuit() {
    if (!winIsWindow(displayState.windowHandle)) return 0;
    // Key 27 is Escape. The 1 ms sleep keeps the idle loop from taking a whole processor core.
    while (pumpMessages() && inputState.keys[27] == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 0;
}

int WinMain(void* instance, void*, char*, int) {
    displayState.instanceHandle = instance;

    WinWindowClass windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.procedure = windowProc;
    windowClass.instance = instance;
    windowClass.background = BLACK_BRUSH;
    windowClass.className = WINDOW_CLASS_NAME;
    winRegisterClass(windowClass);

    // Without its configuration the player has no program to run.
    char displayMode[PLAYER_CONF_LINE_SIZE] = {};
    std::string error;
    if (!playerConfigRead(PLAYER_CONF_PATH, &playerConfig, displayMode, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // The text font's strip is drawn while the window and the device are made.
    frameHooks.textFontPrepare();

    displayState.lowResolution = 0;
    // Any other text, an empty line included, leaves fullscreen as it was and gives low resolution
    // 0.
    if (std::strcmp(displayMode, "fullscreen") == 0) {
        displayState.fullscreen = 1;
    } else if (std::strcmp(displayMode, "fullscreenlowres") == 0) {
        displayState.fullscreen = 1;
        displayState.lowResolution = 1;
    }

    displayState.arrowCursor = winLoadCursor(IDC_ARROW);
    displayState.waitCursor = winLoadCursor(IDC_WAIT);
    winSetCursor(nullptr);

    winSetProcessDpiAwareness(PROCESS_PER_MONITOR_DPI_AWARE);
    uint32_t dpiX = 0;
    uint32_t dpiY = 0;
    // Only the horizontal value is kept; when the query fails, displayState.dpiX keeps what it
    // had.
    if (winGetDpiForMonitor(winMonitorFromPoint(1, 1), MDT_EFFECTIVE_DPI, &dpiX, &dpiY)) displayState.dpiX = dpiX;

    screenMetricsInit();

    WinRect desktop{0, 0, displayState.width, displayState.height};
    winGetDesktopClientRect(&desktop);
    displayState.width = desktop.right - desktop.left;
    displayState.height = desktop.bottom - desktop.top;

    const uint32_t style = displayState.fullscreen ? WS_POPUP : WS_OVERLAPPEDWINDOW;
    displayState.windowHandle = winCreateWindow(WINDOW_CLASS_NAME, WINDOW_CLASS_NAME, style, 0, 0,
                                                displayState.width, displayState.height);
    winShowWindow(displayState.windowHandle, SW_SHOWNORMAL);
    winUpdateWindow(displayState.windowHandle);
    startupTraceStep("window");

    // A key recorded while the window was being made must not count: a leftover Escape would end
    // the run on its first pass.
    std::memset(inputState.keys, 0, sizeof(inputState.keys));

    const int status = playerRunHook();

    // Posted rather than sent, so the return does not wait for the window to handle it.
    winPostMessage(displayState.windowHandle, WM_CLOSE, 0, 0);
    return status;
}
