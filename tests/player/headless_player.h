#pragma once

// A fixture with the player's window on SDL's dummy video driver and fresh shell records.

#include "platform/window/joystick_virtual.h"
#include "platform/window/window_system.h"
#include "player/window/display_state.h"
#include "player/window/input_state.h"
#include "player/window/window_proc.h"

#include <gtest/gtest.h>

#include <cstdlib>

inline void resetPlayerRecords() {
    inputState = InputState{};
    displayState = DisplayState{};
    resizePending = 0;
    windowInputPumpStart();  // no release of an earlier case still waits
}

// Starts the layer on SDL's dummy video driver with the player's window class and one window;
// fresh records, displayState.windowHandle the window.
inline WinWindow* startHeadlessWindow() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    WinWindowClass windowClass{CS_HREDRAW | CS_VREDRAW, windowProc, nullptr, BLACK_BRUSH, "RADAzezer"};
    winRegisterClass(windowClass);
    WinWindow* window = winCreateWindow("RADAzezer", "RADAzezer", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480);
    // What the driver reports about the new window is not under test.
    WinMessage message;
    while (winPeekMessage(&message)) winDispatchMessage(&message);
    resetPlayerRecords();
    displayState.windowHandle = window;
    return window;
}

inline void stopHeadless() {
    joyVirtualDetach();
    winPlatformShutdown();
    resetPlayerRecords();
}

class HeadlessPlayer : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(startHeadlessWindow(), nullptr); }
    void TearDown() override { stopHeadless(); }
};
