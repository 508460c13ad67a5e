#pragma once

// The 24 secondary render surfaces (colour texture with views, depth texture and view, viewport) and
// the size of the current target.

#include <cstdint>

#include "device/device_backend.h"  // the surfaces' set-up, release and read-back

struct RenderDevice;

// ~i for code 50038 + i (so -1 for surface 0), -1 for every other code: the negative texture slot.
int32_t devSecondaryIndex(int32_t code);
// Sizes for code 50038 + i, kept through device creation; other codes are ignored.
void devSetSecondarySquare(RenderDevice& device, int32_t code, int32_t size);
void devSetSecondarySize(RenderDevice& device, int32_t code, int32_t width, int32_t height);
void devSetScreenTarget(RenderDevice& device, int32_t code);
int32_t devTargetWidth(const RenderDevice& device);
int32_t devTargetHeight(const RenderDevice& device);
bool devIsBackBufferTarget(const RenderDevice& device);
