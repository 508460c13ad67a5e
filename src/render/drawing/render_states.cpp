/*
 * Passes state changes and batch flushes on to the device; an observer, when set, hears of each
 * one just before the device does.
 */
#include "render/drawing/render_states.h"

#include "device/render_device.h"
#include "device/state_switcher.h"

RenderStateObserver renderStateObserver = nullptr;

void renderState(RenderDevice& device, int32_t kind, int32_t value) {
    if (renderStateObserver) renderStateObserver(kind, value);
    devSetState(device, kind, value);
}

void renderFlush(RenderDevice& device) {
    if (renderStateObserver) renderStateObserver(RENDER_FLUSHED, 0);
    devFlushBatches(device);
}
