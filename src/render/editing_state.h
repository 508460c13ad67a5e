#pragma once

// The editing state the overlays and the camera read and the editing built-ins write.

#include <cstdint>

extern int32_t selectionMode;
// 0: a scene's selectedObject names a world object; 1: an added object.
extern int32_t addedSelectionMode;
