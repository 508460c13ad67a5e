#pragma once

// The GUI pass of a frame: the keyboard panel, the toolbar, the menu bars, the dialogs in slot order
// and the context menu are drawn and hit-tested in a fixed order, and each activation runs the script
// functions bound to it.

#include <cstdint>

struct WindowManager;

// One pass; with suppress above 0 everything is drawn and hit-tested but no function runs.
void bwManageWindowsFrame(int32_t suppress);
// Runs the dialog's binding rows for the item id in table order (MESSAGE_ID set before each), looked
// up afresh after every run; stops once the dialog in the slot is freed.
void bwDispatchDialog(int32_t slot, int32_t item);

// The per-frame clock step: caret clock, keyboard slide and the end of a close.
void bwEndFrame(WindowManager& manager);
