#pragma once

// Render-state changes and batch flushes made by the 2D drawing code and the script's drawing
// built-ins, in one place so a test can watch their order.

#include <cstdint>

struct RenderDevice;

// Called with each (kind, value) handed to the device, and with kind RENDER_FLUSHED for each draw of
// the pending batches. Null: nobody watches.
inline constexpr int32_t RENDER_FLUSHED = -1;
using RenderStateObserver = void (*)(int32_t kind, int32_t value);
extern RenderStateObserver renderStateObserver;

void renderState(RenderDevice& device, int32_t kind, int32_t value);
void renderFlush(RenderDevice& device);
