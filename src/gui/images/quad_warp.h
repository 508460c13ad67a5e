#pragma once

// The blend table of the frame-video and GIF pixel work, and the warp of an RGBA image into any
// four-corner area of a destination's pixels.

#include <cstdint>
#include <vector>

#include "player/image_record.h"

// Entry [t][d] = (t * d) >> 8. Filled by lerpProductTableFill (videos and GIF animations at load).
extern int32_t lerpProductTable[256][256];
// Fills the table once per process; later calls find it filled.
void lerpProductTableFill();

// a + (b - a) * t / 256, rounded toward a.
inline int32_t lerpProductBlend(int32_t a, int32_t b, int32_t t)
{
    return b >= a ? a + lerpProductTable[t][b - a] : a - lerpProductTable[t][a - b];
}

// One destination row of the warp: the leftmost and rightmost x its edges cross, with the source
// coordinates there.
struct WarpSpanRow {
    int32_t minX, maxX;
    float uAtMin, vAtMin, uAtMax, vAtMax;
};

// Records the edge A-B into rows (one per destination row, destHeight of them): count = |yB - yA|
// rows from the upper end, the lower end's own row left out, rows outside the destination skipped.
void warpScanEdge(std::vector<WarpSpanRow>& rows, int32_t xA, int32_t yA, int32_t xB, int32_t yB, float uA, float vA,
                  float uB, float vB, int32_t destWidth, int32_t destHeight);

// Draws source (RGBA) into the quadrilateral of the corners (x1, y1) top-left, (x2, y2) top-right,
// (x3, y3) bottom-right, (x4, y4) bottom-left of dest (RGBA, destWidth x destHeight), blending by the
// source's alpha, or with dark by its brightness (3R + 6G + B) / 10. Corners outside the destination
// are clipped; a source without pixels, grey or of zero size draws nothing.
void imgWarpToQuad(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4,
                   uint8_t* dest, int32_t destWidth, int32_t destHeight, const ImageRecord& source, bool dark);
