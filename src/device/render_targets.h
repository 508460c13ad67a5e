#pragma once

// The 24 secondary render surfaces (colour texture with views, depth texture and view, viewport) and
// the size of the current target.

#include <cstdint>

struct RenderDevice;

// Records the size and creates the surface's objects; false at the first failing creation (what was
// made stays). Objects of an earlier set-up are not released: release first.
bool devSetupSecondary(RenderDevice& device, int32_t surface, int32_t width, int32_t height);
void devReleaseSecondary(RenderDevice& device, int32_t surface);
// The surface's colour as RGBA rows, top row first (malloc: the caller frees). Null and 0 x 0 for a
// code outside 50038..50061, a surface never set up, or a failed copy.
void devReadSecondary(RenderDevice& device, int32_t code, uint8_t** pixels, int32_t* width, int32_t* height);
// ~i for code 50038 + i (so -1 for surface 0), -1 for every other code: the negative texture slot.
int32_t devSecondaryIndex(int32_t code);
// Sizes for code 50038 + i, kept through device creation; other codes are ignored.
void devSetSecondarySquare(RenderDevice& device, int32_t code, int32_t size);
void devSetSecondarySize(RenderDevice& device, int32_t code, int32_t width, int32_t height);
void devSetScreenTarget(RenderDevice& device, int32_t code);
int32_t devTargetWidth(const RenderDevice& device);
int32_t devTargetHeight(const RenderDevice& device);
bool devIsBackBufferTarget(const RenderDevice& device);
