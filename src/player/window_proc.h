#pragma once

// The player window's procedure: window messages into inputState.

#include "platform/window/win_types.h"

#include <cstdint>

// Set on WM_SIZE; the per-frame driver resizes its surfaces and clears it.
extern int32_t resizePending;

intptr_t windowProc(WinWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// 1 shows the arrow cursor; any other value hides the cursor.
void cursorShow(int32_t show);
