#pragma once

// Render state: devSetState (kind, value) with the engine's literal codes and the render states of an
// effect pass, decided here for every back end; the scissor and viewport, whose work depends on the
// graphics interface, are declared with the back end's other operations.

#include <cstdint>

#include "device/device_backend.h"

// One (kind, value) pair: the option cell of the kind, the flushes it needs, and what it changes on
// the device.
void devSetState(RenderDevice& device, int32_t kind, int32_t value);

// What devSetViewport decides in every back end: the line batches drawn, the clip rectangle, the
// viewport (depth 0 to 1), the screen map and the 2D projection of the rectangle.
void devViewportDecide(RenderDevice& device, int32_t left, int32_t top, int32_t right, int32_t bottom);

// A pass's blend-factor code when it is one of the ten factors (517..526), else otherwise: a factor the
// pass does not give (or an unknown code) stays opaque, ONE for the source and ZERO for the
// destination, in every back end.
int32_t devBlendFactorCode(int32_t code, int32_t otherwise);

// The blend a factor code of 517..526 stands for, as Direct3D numbers its blends (the same in every
// version): ZERO, ONE, SRC_ALPHA, INV_SRC_ALPHA, SRC_COLOR, INV_SRC_COLOR, DEST_ALPHA, INV_DEST_ALPHA,
// DEST_COLOR, INV_DEST_COLOR.
uint32_t devBlendNumber(int32_t factorCode);

// states: the 124 state cells of a pass's render-state table (PassStateCell indexes the ones used).
// Only codes that differ from the last applied ones change anything.
void devApplyPassStates(RenderDevice& device, const int32_t* states);
