#pragma once

// Image services on height maps and texture slots: the RGBA normal map of an 8-bit height map, the
// slopes of one line of heights, a height map doubled in both directions, and the colour of a texture
// slot of the current scene at a texture coordinate.

#include <cstdint>

// A breakpoint of a line of heights: where a run of one level starts (or ends before a step).
struct HeightBreakpoint {
    int32_t position;
    int32_t level;
};

// Fills slopes[0 .. n-1] of the line's n heights (never more than n). breakpoints has room for
// 2n + 2 entries. A level change is spread over the run before it; a flat first run gives zeros.
void heightRunSlopes(HeightBreakpoint* breakpoints, const uint8_t* line, int32_t n, float* slopes);

// A new malloc'd block of width x height RGBA bytes (the caller frees it): direction in bytes 0-2,
// the height less 32 (0 below 32) in byte 3. Null for a side below 1 or more than 2^28 pixels.
uint8_t* imgNormalMapFromHeights(const uint8_t* heights, int32_t width, int32_t height);

// A new malloc'd 2w x 2h map, each byte a 2 x 2 block; null for a side below 1.
uint8_t* imgUpscaleByteMap2x(const uint8_t* map, int32_t width, int32_t height);

// out[0..3] = R, G, B, A in 0..1 of the current scene's slot at the repeating coordinate (u, v);
// (0, 0, 0, 0) for a slot outside 0..447, not in use, without pixels or of zero size. Returns out.
float* sampleImageTexel(float out[4], int32_t slot, float u, float v);
