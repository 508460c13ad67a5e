/*
 * Turns window events and termination signals into one stop request for the running script, and
 * reports a run that was cut short.
 */
#include "player/run/run_stop_watch.h"

#include "platform/window/window_system.h"
#include "device/device_log.h"
#include "script/run/run_stop.h"

#include <csignal>
#include <cstdio>
#include <thread>

namespace {

// SDL's event queue is read on the window's thread only.
std::thread::id windowThread;

void watchWindow() {
    if (std::this_thread::get_id() == windowThread && winTakeStopEvents()) scriptRequestStop(STOP_USER_QUIT);
}

extern "C" void onStopSignal(int) { scriptRequestStop(STOP_USER_QUIT); }

}  // namespace

void runStopWatchInstall() {
    // Stored before the hook below, because watchWindow compares the calling thread with it.
    windowThread = std::this_thread::get_id();
    scriptStopRequest.store(0);
    scriptRunStopped.store(0);
    scriptRunWatchHook.store(watchWindow);
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void runStopWatchLook() { watchWindow(); }

bool runStopReportCut() {
    // The exchange reads and clears the flag in one step, so one stopped run is reported by one
    // caller only.
    if (scriptRunStopped.exchange(0) == 0) return false;
    devLog(SCRIPT_STOPPED_MESSAGE);
    std::fprintf(stderr, "%s\n", SCRIPT_STOPPED_MESSAGE);
    return true;
}
