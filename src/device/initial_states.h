#pragma once

// What every back end's devInitialStates does after device creation: the frame timer, the initial
// culling, the device effect table, the embedded batch buffers with their index patterns, the default
// secondary-surface sizes, the dynamic buffers and the 2D projection. The back ends differ only in
// the size of the two line batches.

#include <cstdint>

struct RenderDevice;

void devInitialStatesWith(RenderDevice& device, int32_t lineBatchVertices);
