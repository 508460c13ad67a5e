#pragma once

// The system cursor's position: moved and read in screen coordinates, and screen points taken into a
// window's client area. A recording stand-in replaces the system cursor for tests, which have no
// desktop to warp on.

#include <cstdint>

struct WinWindow;

struct WinPoint {
    int32_t x, y;
};

// Moves the cursor to (x, y) in screen coordinates; false when no cursor can be moved.
bool winSetCursorPos(int32_t x, int32_t y);
// The cursor in screen coordinates; false, with the point untouched, when it cannot be read.
bool winGetCursorPos(WinPoint* point);
// point, in screen coordinates, becomes the same point relative to the window's client area;
// false, with the point untouched, for a closed window.
bool winScreenToClient(WinWindow* window, WinPoint* point);

// While recording, the cursor calls touch no system cursor: a move is recorded and places a cursor
// of the recorder's own, which winGetCursorPos reads. Starting clears the record and places that
// cursor at (x, y).
void winCursorRecordStart(int32_t x, int32_t y);
void winCursorRecordStop();
// The moves recorded since the start, in order; false past the last.
int32_t winCursorRecordedMoves();
bool winCursorRecordedMove(int32_t index, WinPoint* point);
