#pragma once

// CPU side of device textures: the level count of a mip chain, the nearest-neighbour resample to the
// requested size and the engine's own half-size filter. Shared by every back end: no graphics objects.
// Every buffer is the caller's (nothing process-wide), so textures can be made on any one thread.

#include <cstdint>
#include <memory>
#include <vector>

// Levels of a mip chain for w x h: the smallest L >= 1 with (min(w, h) >> L) <= 1, so the chain stops
// at 2 pixels on the smaller side.
int32_t devTexLevelCount(int32_t w, int32_t h);

// Level 0 of a w x h RGBA texture from srcW x srcH RGBA pixels: a copy at the same size, else the
// nearest source pixel (row y x srcH / h, column (x x step) >> 8 with step = srcW x 256 / w). Null when
// a size is below 1, the pixels are missing or the memory cannot be had.
std::unique_ptr<uint8_t[]> devTexLevelZero(const uint8_t* pixels, int32_t srcW, int32_t srcH, int32_t w, int32_t h);

// The (w/2) x (h/2) level below src (w x h pixels of `channels` bytes), each channel weighted around
// the source pixel (2i, 2j) with weights summing to 8; integer sums, truncated. Needs w, h >= 2.
std::vector<uint8_t> devTexHalfMip(const uint8_t* src, int32_t w, int32_t h, int32_t channels);
