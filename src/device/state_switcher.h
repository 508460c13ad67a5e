#pragma once

// Render state: devSetState (kind, value) with the engine's literal codes, the render states of an
// effect pass, and the scissor and viewport.

#include <cstdint>

struct RenderDevice;

void devSetState(RenderDevice& device, int32_t kind, int32_t value);

// states: the 124 state cells of a pass's render-state table (PassStateCell indexes the ones used).
// Only codes that differ from the last applied ones change anything.
void devApplyPassStates(RenderDevice& device, const int32_t* states);

// The states of a two-sided stencil volume: depth test on (LESS_EQUAL) without writes, stencil on with
// masks 0xFF and reference 1, front faces INCR and back faces DECR on depth pass (on depth failure
// when option 70 is 1), colour left alone (blend ZERO, ONE), no culling.
void devStencilVolumeStates(RenderDevice& device);

// On the back buffer: scissor to the rectangle; elsewhere scissor off.
void devSetScissor(RenderDevice& device, int32_t left, int32_t top, int32_t right, int32_t bottom);
// Viewport, clip rectangle, screen map, 2D projection and scissor for the rectangle.
void devSetViewport(RenderDevice& device, int32_t left, int32_t top, int32_t right, int32_t bottom);
void devViewportFull(RenderDevice& device);
