/*
 * Ends a frame through a replaceable hook, which starts out as the version working on the
 * program's device.
 */
#include "player/script_frame.h"

#include "device/d3d11/render_device.h"

int32_t machineState = 1;
FrameEndFn frameEndHook = frameEndOnProgramDevice;
PendingTextureSlotsFn pendingTextureSlotsHook = nullptr;
SceneTextureShiftFn sceneTextureShiftHook = nullptr;

void frameEndOnProgramDevice() {
    RenderDevice& device = renderDevice();
    if (!device.context) return;
    devFrameEndFlush(device);
    if (pendingTextureSlotsHook) pendingTextureSlotsHook();
    devPresent(device);
}

void frameEndPresent() {
    // With a null hook the frame is neither flushed nor presented here.
    if (frameEndHook) frameEndHook();
}
