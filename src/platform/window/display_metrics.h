#pragma once

// Screen measures from SDL's display queries: the desktop size, the DPI (96 when the display does
// not tell) and the size in millimetres (0 when the DPI is unknown).

#include "platform/window/win_types.h"

void winSetProcessDpiAwareness(int awareness);
bool winProcessDpiAware();

// Index of the display that holds the point, else of the nearest one; 0 when unknown.
int winMonitorFromPoint(int x, int y);
// The display's DPI, 96 on both axes when unknown; false for a bad index or DPI kind.
bool winGetDpiForMonitor(int monitor, int dpiType, uint32_t* dpiX, uint32_t* dpiY);
// LOGPIXELSX/Y, HORZSIZE/VERTSIZE (mm) and HORZRES/VERTRES (pixels) of the primary display.
int winGetDeviceCaps(int index);
// The primary display's area; false (rectangle untouched) when no display can be queried.
bool winGetDesktopClientRect(WinRect* rect);

// The name the video driver gives display `index`; "" when it has none or no display exists.
const char* winDisplayName(int index);

// True when windows are shown on a screen someone sees: false before the video layer starts and
// under SDL's dummy and offscreen drivers.
bool winDisplayVisible();

// pixels / dpi x 25.4, rounded; 0 when the DPI is 0 or below (unknown).
int displayMillimetres(int pixels, float dpi);
