#pragma once

// The player window's procedure: window messages into inputState.

#include "platform/window/win_types.h"

#include <cstdint>

// Set on WM_SIZE; the per-frame driver resizes its surfaces and clears it.
extern int32_t resizePending;

intptr_t windowProc(WinWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// A pump begins: the releases of keys and buttons pressed in the previous pump, held back so that
// its frame saw the press, are applied now. pumpMessages calls it before taking any message.
void windowInputPumpStart();

// 1 shows the arrow cursor; any other value hides the cursor.
void cursorShow(int32_t show);
