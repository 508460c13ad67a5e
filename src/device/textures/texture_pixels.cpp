/*
 * Prepares texture pixels in plain memory: how many mip levels a size gets, level 0 at the
 * requested size, and each smaller level from the one above it. The functions share no state and
 * hand back buffers the caller owns. Bad sizes give a null or empty result.
 */
#include "device/textures/texture_pixels.h"

#include <algorithm>
#include <cstring>
#include <new>

int32_t devTexLevelCount(int32_t w, int32_t h) {
    int32_t smaller = std::min(w, h);
    // For 256 x 64 the smaller side is 64, and 64 >> 6 is the first shift to reach 1, so there are
    // 6 levels. The bound of 31 keeps the shift within the width of the integer.
    int32_t levels = 1;
    while (levels < 31 && (smaller >> levels) > 1) ++levels;
    return levels;
}

std::unique_ptr<uint8_t[]> devTexLevelZero(const uint8_t* pixels, int32_t srcW, int32_t srcH, int32_t w, int32_t h) {
    if (!pixels || w < 1 || h < 1 || srcW < 1 || srcH < 1) return nullptr;
    size_t bytes = size_t(w) * size_t(h) * 4;
    std::unique_ptr<uint8_t[]> level(new (std::nothrow) uint8_t[bytes]);
    if (!level) return nullptr;
    if (w == srcW && h == srcH) {
        std::memcpy(level.get(), pixels, bytes);
        return level;
    }
    // The step is 24.8 fixed point and truncated, so a column can fall one source pixel short of
    // the exact ratio that rows use: from 3 to 9 pixels the step is 85, and column 3 reads source
    // 0 where row 3 reads source 1. Rounding down also keeps the last column inside the source.
    int64_t step = int64_t(srcW) * 256 / w;
    std::vector<int32_t> column(static_cast<size_t>(w));
    for (int32_t x = 0; x < w; ++x) column[size_t(x)] = int32_t((int64_t(x) * step) >> 8);
    auto* out = reinterpret_cast<uint32_t*>(level.get());
    for (int32_t y = 0; y < h; ++y) {
        int64_t row = int64_t(y) * srcH / h;
        const uint8_t* source = pixels + size_t(row) * size_t(srcW) * 4;
        for (int32_t x = 0; x < w; ++x) std::memcpy(out++, source + size_t(column[size_t(x)]) * 4, 4);
    }
    return level;
}

std::vector<uint8_t> devTexHalfMip(const uint8_t* src, int32_t w, int32_t h, int32_t channels) {
    int32_t outW = w / 2, outH = h / 2;
    std::vector<uint8_t> out(size_t(std::max(outW, 0)) * size_t(std::max(outH, 0)) * size_t(std::max(channels, 0)));
    if (outW < 1 || outH < 1 || channels < 1) return out;
    // Row pointers in place of per-texel index arithmetic: the first row and column have their own
    // weights, every other output texel reads (x, y), its left and right neighbours and the texels
    // above and below its right neighbour.
    const size_t ch = size_t(channels), rowBytes = size_t(w) * ch;
    uint8_t* o = out.data();
    for (int32_t j = 0; j < outH; ++j) {
        const uint8_t* row = src + size_t(2 * j) * rowBytes;
        // This row exists even for the last j, since 2j + 1 is below h whenever j < h / 2.
        const uint8_t* down = row + rowBytes;
        const uint8_t* up = j > 0 ? row - rowBytes : nullptr;
        for (size_t c = 0; c < ch; ++c) {
            const int32_t sum = up ? 5 * row[c] + up[c] + down[c] + row[ch + c] : 6 * row[c] + row[ch + c] + down[c];
            *o++ = uint8_t(sum >> 3);
        }
        for (int32_t i = 1; i < outW; ++i) {
            const size_t p = size_t(2 * i) * ch;
            for (size_t c = 0; c < ch; ++c) {
                const size_t q = p + c;
                const int32_t sum = up ? 4 * row[q] + row[q - ch] + row[q + ch] + up[q + ch] + down[q + ch]
                                       : 5 * row[q] + row[q - ch] + row[q + ch] + down[q];
                *o++ = uint8_t(sum >> 3);
            }
        }
    }
    return out;
}
