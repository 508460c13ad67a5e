/*
 * Maps target codes to secondary surfaces, keeps the surfaces' sizes in the device, and answers
 * size queries for the current target from those arrays, or from the device's own size when the
 * target is no secondary surface.
 */
#include "device/textures/render_targets.h"

#include "device/render_device.h"

namespace {

int32_t codeSurface(int32_t code) {
    return code >= TARGET_SECONDARY_FIRST && code <= TARGET_SECONDARY_LAST ? code - TARGET_SECONDARY_FIRST : -1;
}

}  // namespace

// The complement keeps surfaces apart from texture slots, which start at 0: code 50040 is surface
// 2 and gives ~2 = -3.
int32_t devSecondaryIndex(int32_t code) {
    int32_t i = codeSurface(code);
    return i < 0 ? -1 : ~i;
}

void devSetSecondarySquare(RenderDevice& device, int32_t code, int32_t size) {
    devSetSecondarySize(device, code, size, size);
}

void devSetSecondarySize(RenderDevice& device, int32_t code, int32_t width, int32_t height) {
    int32_t i = codeSurface(code);
    if (i < 0) return;
    device.secondarySize[i] = width;
    device.secondaryWidth[i] = width;
    device.secondaryHeight[i] = height;
    device.secondarySizesSet = 1;
}

void devSetScreenTarget(RenderDevice& device, int32_t code) { device.screenTargetCode = code; }

int32_t devTargetWidth(const RenderDevice& device) {
    int32_t i = targetSurface(device.currentTarget);
    return i < 0 ? device.width : device.secondaryWidth[i];
}

int32_t devTargetHeight(const RenderDevice& device) {
    int32_t i = targetSurface(device.currentTarget);
    return i < 0 ? device.height : device.secondaryHeight[i];
}

bool devIsBackBufferTarget(const RenderDevice& device) { return device.currentTarget == TARGET_BACK_BUFFER; }
