#pragma once

// Window, screen and DPI state of the player, and the screen metrics scripts read.

#include "platform/window/win_types.h"

#include <cstdint>

struct DisplayState {
    int32_t width = 1024;        // desktop client size at start; later the window's
    int32_t height = 768;
    int32_t joystickState = -1;  // -1 not probed, 0 no joystick driver, 1 joystick 1 probed
    float frameDt = 1.0f;        // last time step, 1.0 per sixtieth of a second
    int32_t fullscreen = 0;
    int32_t lowResolution = 0;
    uint32_t dpiX = 100;         // effective horizontal DPI of the monitor
    float desktopScale = 1.0f;
    float screenInches = 15.6f;
    float pixelsPerInchX = 1.0f;
    float pixelsPerInchY = 1.0f;
    float uiScale = 1.0f;        // the GUI's scale: the larger DPI / 110 x the desktop factor
    void* instanceHandle = nullptr;
    WinWindow* windowHandle = nullptr;
    WinWindow* renderWindow = nullptr;  // the handle start-up and the frame driver use
    WinCursor* arrowCursor = nullptr;
    WinCursor* waitCursor = nullptr;
};

extern DisplayState displayState;

struct ScreenMetrics {
    int32_t scaledWidth;   // desktop size scaled by logical pixels and DPI
    int32_t scaledHeight;
    float desktopScale;
    float screenInches;
    float pixelsPerInchX;  // infinite when the screen reports 0 mm on that axis
    float pixelsPerInchY;
};

// The metrics from the screen's logical pixels per inch, the monitor's effective DPI, the
// desktop size in pixels and the screen size in millimetres; 32-bit float arithmetic throughout.
ScreenMetrics screenMetricsCompute(int32_t logPixelsX, int32_t logPixelsY, uint32_t dpiX, int32_t desktopWidth,
                                   int32_t desktopHeight, int32_t widthMm, int32_t heightMm);

// The GUI scale of the metrics: max(pixelsPerInchX, pixelsPerInchY) / 110 x desktopScale; 1.0 when
// the display reports no physical size (the densities are then infinite).
float screenMetricsUiScale(const ScreenMetrics& metrics);

// Fills desktopScale, screenInches, pixelsPerInchX/Y and uiScale of displayState from the display;
// dpiX must be set first.
void screenMetricsInit();
