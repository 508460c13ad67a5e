#pragma once

// The editing state the renders read and the editing commands write: whether the commands act on
// every marked object (the marks are the player's selectionMarks) and whether they address the added
// objects instead of the world objects. Both 0 at start.

#include <cstdint>

extern int32_t selectionMode;       // 1: every marked object of the addressed table; 0: the focus alone
extern int32_t addedSelectionMode;  // 1: the added objects are addressed; 0: the world objects
