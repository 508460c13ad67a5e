#pragma once

// The end-of-frame merge of texture slots that hold the same picture: the slot that has just received
// pixels takes over every other used slot of equal size and identical pixels, whose faces move to it.

#include <cstdint>

struct SceneContext;

// For every other slot i (increasing) in use with equal width, height and pixels: texture and bump
// slot i freed; every world object changed, a boned one's object-wide second texture and every face's
// texture moved from i to n; every added object changed, its faces' texture and texture2 moved. The
// device textures are then loaded again (only when a slot was merged). A slot n out of range or out of
// use, or without pixels, does nothing.
void sceneMergeDuplicateTexture(SceneContext* scene, int32_t n);
