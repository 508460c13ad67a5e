#pragma once

// The object draw: the current geometry buffer drawn with the draw-effect override, else its own
// effect. In line mode (set while the line batches draw) the buffer is drawn as a line list.

#include <cstdint>

#include "device/device_backend.h"

struct RenderDevice;
struct EffectBuffer;
struct DrawHookTable;

// Draws the pending lines first (unless a line batch is drawing); with level of detail on, a
// buffer's alternate is drawn instead.
void devSetGeometry(RenderDevice& device, EffectBuffer* buffer);
void devSetHookTable(RenderDevice& device, DrawHookTable* table);  // null removes it
// The entry tests, the draw counters, the choice of the effect buffer, the draw itself (the back end's)
// and the blend and cull put back.
void devDrawBuffer(RenderDevice& device);
// The end of every draw that passed devDrawBuffer's entry tests, whether or not it recorded anything.
// Back ends that submit their work by draw count define it; the shared form does nothing.
void devDrawDone(RenderDevice& device);
