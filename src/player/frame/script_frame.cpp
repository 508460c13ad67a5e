#include "player/frame/script_frame.h"

#include "device/render_device.h"
#include "player/frame/frame_hooks.h"
#include "player/frame/frame_present.h"

int32_t machineState = 1;
FrameEndFn frameEndHook = frameEndOnProgramDevice;

void frameEndOnProgramDevice() {
    RenderDevice& device = renderDevice();
    devFrameEndFlush(device);
    frameHooks.applyPendingTextureSlots();
    playerPresent();
}

void frameEndPresent() {
    if (frameEndHook) frameEndHook();
}
