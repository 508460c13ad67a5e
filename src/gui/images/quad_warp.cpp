/*
 * Draws an image into a four-cornered area by reducing the outline to one horizontal span per
 * destination row. imgWarpToQuad hands the four edges to warpScanEdge, which widens the spans and
 * stores the source position at both ends as fractions from 0 to 1. It then walks the spans in
 * fixed-point steps, mixing four neighbouring source pixels through lerpProductTable and blending
 * the result over the destination.
 */
#include "gui/images/quad_warp.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

int32_t lerpProductTable[256][256];

void lerpProductTableFill()
{
    static std::once_flag once;
    // Threads that arrive during the first fill wait here until it ends, so none goes on with a
    // half-filled table.
    std::call_once(once, [] {
        for (int32_t t = 0; t < 256; ++t)
            for (int32_t d = 0; d < 256; ++d)
                lerpProductTable[t][d] = (t * d) >> 8;
    });
}

void warpScanEdge(std::vector<WarpSpanRow>& rows, int32_t xA, int32_t yA, int32_t xB, int32_t yB, float uA, float vA,
                  float uB, float vB, int32_t, int32_t destHeight)
{
    if (yB < yA) {
        std::swap(xA, xB);
        std::swap(yA, yB);
        std::swap(uA, uB);
        std::swap(vA, vB);
    }
    const int64_t count = int64_t(yB) - yA;
    if (count == 0)
        return;
    // Bounds k so that yA + k stays a valid row: yA = -3, yB = 5 and destHeight = 4 give k = 3 to
    // 6, rows 0 to 3.
    const int64_t first = std::max<int64_t>(0, -int64_t(yA));
    const int64_t last = std::min<int64_t>(count - 1, int64_t(destHeight) - 1 - yA);
    const int64_t dx = int64_t(xB) - xA;
    for (int64_t k = first; k <= last; ++k) {
        WarpSpanRow& row = rows[size_t(yA + k)];
        const int64_t x64 = xA + dx * k / count;
        const int32_t x = int32_t(std::clamp<int64_t>(x64, INT32_MIN / 2, INT32_MAX / 2));
        const float f = float(k) / float(count);
        const float u = uA + (uB - uA) * f, v = vA + (vB - vA) * f;
        // Strict comparisons keep the first edge's coordinates when two edges meet at the same x.
        if (x < row.minX) {
            row.minX = x;
            row.uAtMin = u;
            row.vAtMin = v;
        }
        if (x > row.maxX) {
            row.maxX = x;
            row.uAtMax = u;
            row.vAtMax = v;
        }
    }
}

void imgWarpToQuad(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4,
                   uint8_t* dest, int32_t destWidth, int32_t destHeight, const ImageRecord& source, bool dark)
{
    if (dest == nullptr || destWidth <= 0 || destHeight <= 0 || source.pixels == nullptr || source.isGrey ||
        source.width <= 0 || source.height <= 0)
        return;
    lerpProductTableFill();
    // An untouched row keeps minX = destWidth and maxX = 0, which the minX >= maxX test below
    // skips.
    std::vector<WarpSpanRow> rows(size_t(destHeight), WarpSpanRow{destWidth, 0, 0, 0, 0, 0});
    warpScanEdge(rows, x1, y1, x2, y2, 0, 0, 1, 0, destWidth, destHeight);
    warpScanEdge(rows, x2, y2, x3, y3, 1, 0, 1, 1, destWidth, destHeight);
    warpScanEdge(rows, x3, y3, x4, y4, 1, 1, 0, 1, destWidth, destHeight);
    warpScanEdge(rows, x4, y4, x1, y1, 0, 1, 0, 0, destWidth, destHeight);

    const int32_t sw = source.width, sh = source.height;
    const uint8_t* src = source.pixels;
    for (int32_t y = 0; y < destHeight; ++y) {
        const WarpSpanRow& row = rows[size_t(y)];
        if (row.minX >= row.maxX)
            continue;
        const int64_t u0 = int64_t(float(sw - 1) * row.uAtMin), u1 = int64_t(float(sw - 1) * row.uAtMax);
        const int64_t v0 = int64_t(float(sh - 1) * row.vAtMin), v1 = int64_t(float(sh - 1) * row.vAtMax);
        const int64_t span = int64_t(row.maxX) - row.minX;
        // Source positions carry 10 fractional bits: going from column 0 to 100 over a span of 50
        // gives du = 2048, two source pixels per step.
        const int64_t du = (u1 - u0) * 1024 / span, dv = (v1 - v0) * 1024 / span;
        int64_t u = u0 * 1024, v = v0 * 1024;
        int64_t minX = row.minX, maxX = row.maxX;
        // Moves the source position along with the cut, so clipping at the left edge doesn't shift
        // the picture.
        if (minX < 0) {
            u += du * -minX;
            v += dv * -minX;
            minX = 0;
        }
        maxX = std::min<int64_t>(maxX, destWidth - 1);
        uint8_t* out = dest + size_t(y) * size_t(destWidth) * 4;
        for (int64_t x = minX; x < maxX; ++x, u += du, v += dv) {
            const int32_t ui = int32_t(std::clamp<int64_t>(u >> 10, 0, sw - 1));
            const int32_t vi = int32_t(std::clamp<int64_t>(v >> 10, 0, sh - 1));
            // The top 8 of the 10 fractional bits index the table: u = 1536 is column 1 with fu =
            // 128, halfway to column 2.
            const int32_t fu = int32_t((u >> 2) & 255), fv = int32_t((v >> 2) & 255);
            // The last column and row serve as their own neighbour, which keeps the four reads
            // inside the source.
            const int32_t right = ui >= sw - 1 ? ui : ui + 1;
            const int32_t below = vi >= sh - 1 ? vi : vi + 1;
            const uint8_t* p00 = src + (size_t(vi) * sw + ui) * 4;
            const uint8_t* p10 = src + (size_t(vi) * sw + right) * 4;
            const uint8_t* p01 = src + (size_t(below) * sw + ui) * 4;
            const uint8_t* p11 = src + (size_t(below) * sw + right) * 4;
            int32_t c[4];
            for (int k = 0; k < 4; ++k) {
                const int32_t left = lerpProductBlend(p00[k], p01[k], fv);
                const int32_t rightC = lerpProductBlend(p10[k], p11[k], fv);
                c[k] = lerpProductBlend(left, rightC, fu);
            }
            // The weights add up to 10, so s stays within 0..255: (100, 200, 50) gives 1550 / 10 =
            // 155.
            const int32_t s = dark ? (3 * c[0] + 6 * c[1] + c[2]) / 10 : c[3];
            uint8_t* d = out + size_t(x) * 4;
            for (int k = 0; k < 3; ++k)
                d[k] = uint8_t((s * c[k] + (255 - s) * d[k]) >> 8);
            d[3] = uint8_t((s * s + (255 - s) * d[3]) >> 8);
        }
    }
}
