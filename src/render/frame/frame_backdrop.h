#pragma once

// The two layers the frame driver draws under the scene: the backdrop (the background texture, or a
// dark blue-grey) and the editor grid (a 256 x 256 ground grid with coloured axes and tick markers at
// the height of the highest world object), with the small services beside them.

#include "foundation/maths/vec.h"

#include <cstdint>

struct EffectBuffer;

inline constexpr int32_t EDITOR_GRID_VERTICES = 3072;
inline constexpr uint32_t EDITOR_GRID_FLAGS = 0x4000003;  // position and colour, rewritten between draws

// The texture setBackground gave; -1: none.
extern int32_t backgroundTexture;

void drawFrameBackdrop();
// Skipped while setParam cell 4 is 0.
void drawEditorGrid();
// The grid's marker buffer (made on the first grid draw; null before), and its release with the
// device's other buffers.
const EffectBuffer* editorGridBuffer();
void editorGridRelease();

// The first added object of the main scene named exactly "NAVADD<n>", or -1.
int32_t mainSceneFindNavAddedObject(int32_t n);
// The angle in radians, within [-pi, pi], of the horizontal direction from `from` to `to`.
float directionYaw(const Vec3& from, const Vec3& to);
