/*
 * Resizes, recolours, blurs and derives maps from images held in plain byte buffers, four bytes
 * per texel for colour and normals, one for heights. Results are newly malloc'd, except that
 * imageReduce swaps the caller's buffer and imgSmooth3x3 writes in place. The height-based maps
 * both start from a private blurred copy, so the caller's heights stay untouched. The only shared
 * state is the table of remap curves, filled once and read-only afterwards.
 */
#include "scene/textures/texture_images.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "foundation/maths/vec.h"

namespace {

uint8_t remapCurves[3][256];
std::once_flag remapCurvesOnce;

// Callers widen to 64 bits before multiplying, so large dimensions don't overflow on the way here.
// A size of zero gives null, which callers handle like a failed allocation.
uint8_t* allocBytes(int64_t n) { return n > 0 ? static_cast<uint8_t*>(std::malloc(size_t(n))) : nullptr; }

uint8_t* blurredCopy(const uint8_t* heights, int32_t w, int32_t h)
{
    uint8_t* copy = allocBytes(int64_t(w) * h);
    if (copy == nullptr)
        return nullptr;
    std::memcpy(copy, heights, size_t(w) * size_t(h));
    for (int k = 0; k < 4; ++k)
        imgSmooth3x3(copy, w, h);
    return copy;
}

} // namespace

// The pixels must come from malloc, because a successful shrink frees them here. True also covers
// the case where nothing needed shrinking, so callers must reread the pointer and both dimensions.
bool imageReduce(uint8_t*& pixels, int32_t& width, int32_t& height, int32_t bpp, int32_t options)
{
    const int32_t w = width, h = height;
    if (pixels == nullptr || w <= 0 || h <= 0)
        return true;
    // Caps double only when both sides exceed 2048: a 4096 x 4096 image capped at 256 becomes 512
    // x 512, a 4096 x 2048 one 256 x 256.
    const int32_t s = (w >= 2049 && h >= 2049) ? 2 : 1;
    int32_t u = 0;
    auto candidate = [&](int32_t bit, int32_t size) {
        if ((options & bit) != 0 && size < w && size < h)
            u = size;
    };
    // Ascending order matters: the largest enabled cap below both sides wins. With the 256 and 512
    // caps set, a 1024 x 1024 image goes to 512, but a 400 x 400 one to 256.
    candidate(TEXTURE_OPTION_CAP128, 128 * s);
    candidate(TEXTURE_OPTION_CAP256, 256 * s);
    candidate(TEXTURE_OPTION_CAP512, 512 * s);
    // A cap yields a square whatever the source's proportions; halving keeps them and overrides
    // any cap.
    int32_t W = u, H = u;
    if ((options & TEXTURE_OPTION_HALVE) != 0 && w > 256 && h > 256) {
        W = w / 2;
        H = h / 2;
    }
    // Catches the case where no option applied (both still 0) and keeps the divisions by H - 1 and
    // W - 1 below from dividing by zero.
    if (W <= 1 || H <= 1)
        return true;
    uint8_t* out = allocBytes(int64_t(W) * H * bpp);
    if (out == nullptr)
        return false;
    for (int32_t y = 0; y < H; ++y) {
        // Maps the first and last output rows exactly onto the first and last source rows. The
        // last row has no successor, so r1 repeats it rather than reading past the image.
        const int64_t r = int64_t(y) * (h - 1) / (H - 1);
        const int64_t r1 = r + 1 < h ? r + 1 : r;
        for (int32_t x = 0; x < W; ++x) {
            const int64_t c = int64_t(x) * (w - 1) / (W - 1);
            const int64_t c1 = c + 1 < w ? c + 1 : c;
            for (int32_t k = 0; k < bpp; ++k) {
                const int32_t sum = pixels[(r * w + c) * bpp + k] + pixels[(r * w + c1) * bpp + k] +
                                    pixels[(r1 * w + c) * bpp + k] + pixels[(r1 * w + c1) * bpp + k];
                out[(int64_t(y) * W + x) * bpp + k] = uint8_t(sum >> 2);
            }
        }
    }
    std::free(pixels);
    pixels = out;
    width = W;
    height = H;
    return true;
}

void imageRemapCurvesInit()
{
    // Concurrent first callers wait here until the tables are complete, so none reads a
    // half-filled curve.
    std::call_once(remapCurvesOnce, [] {
        for (int j = 0; j < 256; ++j) {
            const double v = j;
            remapCurves[0][j] = uint8_t(v * v * v * v * 6.030864e-08);
            remapCurves[1][j] = uint8_t(v * v * v / 65536.0);
            remapCurves[2][j] = uint8_t(v * v / 256.0);
        }
    });
}

uint8_t* imageRemapColours(const uint8_t* image, int32_t width, int32_t height, int32_t gains, int32_t mode)
{
    if (image == nullptr || width <= 0 || height <= 0 || mode < 1 || mode > 3)
        return nullptr;
    uint8_t table[3][256];
    if (mode == 3) {
        for (int ch = 0; ch < 3; ++ch) {
            // Each channel's gain is four bits, red lowest, and 4 means unchanged. With gain 6 a
            // value of 100 becomes 600 >> 2 = 150; with gain 15 it reaches 375 and is held at 255.
            const int32_t g = (gains >> (4 * ch)) & 15;
            for (int v = 0; v < 256; ++v) {
                const int32_t value = (v * g) >> 2;
                table[ch][v] = uint8_t(value > 255 ? 255 : value);
            }
        }
    } else {
        imageRemapCurvesInit();
        for (int ch = 0; ch < 3; ++ch)
            std::memcpy(table[ch], remapCurves[mode], 256);
    }
    const int64_t n = int64_t(width) * height;
    uint8_t* out = allocBytes(n * 4);
    if (out == nullptr)
        return nullptr;
    for (int64_t i = 0; i < n; ++i) {
        for (int ch = 0; ch < 3; ++ch)
            out[i * 4 + ch] = table[ch][image[i * 4 + ch]];
        out[i * 4 + 3] = image[i * 4 + 3];
    }
    return out;
}

// Also enlarges: a 256-wide source has each texel repeated twice across. Proportions are not kept.
// The largest index, 511 * w / 512, stays below w, so no clamp is needed.
static uint8_t* reduceTo512(const uint8_t* src, int32_t w, int32_t h, int32_t bpp)
{
    if (src == nullptr || w <= 0 || h <= 0)
        return nullptr;
    uint8_t* out = allocBytes(int64_t(512) * 512 * bpp);
    if (out == nullptr)
        return nullptr;
    for (int32_t y = 0; y < 512; ++y) {
        const int64_t sy = int64_t(y) * h / 512;
        for (int32_t x = 0; x < 512; ++x) {
            const int64_t sx = int64_t(x) * w / 512;
            std::memcpy(out + (int64_t(y) * 512 + x) * bpp, src + (sy * w + sx) * bpp, size_t(bpp));
        }
    }
    return out;
}

uint8_t* imgReduceTo512(const uint8_t* rgba, int32_t width, int32_t height)
{
    return reduceTo512(rgba, width, height, 4);
}

uint8_t* imgReduceTo512Gray(const uint8_t* bytes, int32_t width, int32_t height)
{
    return reduceTo512(bytes, width, height, 1);
}

// Needs a scratch image because every sum must read unblurred neighbours. If that allocation
// fails, the bytes are left as they were and the caller isn't told.
void imgSmooth3x3(uint8_t* bytes, int32_t w, int32_t h)
{
    if (bytes == nullptr || w <= 0 || h <= 0)
        return;
    uint8_t* out = allocBytes(int64_t(w) * h);
    if (out == nullptr)
        return;
    // The weights total 16, hence the shift by 4. Neighbours outside add nothing and the divisor
    // stays 16, so borders darken: a uniform 160 stays 160 inside but gives 120 on an edge and 90
    // in a corner.
    static const int32_t weight[3][3] = {{1, 2, 1}, {2, 4, 2}, {1, 2, 1}};
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            int32_t sum = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int32_t sx = x + dx, sy = y + dy;
                    if (sx >= 0 && sx < w && sy >= 0 && sy < h)
                        sum += weight[dy + 1][dx + 1] * bytes[int64_t(sy) * w + sx];
                }
            out[int64_t(y) * w + x] = uint8_t(sum >> 4);
        }
    std::memcpy(bytes, out, size_t(w) * size_t(h));
    std::free(out);
}

uint8_t* bumpBlurredHeightMap(const uint8_t* heights, int32_t w, int32_t h)
{
    uint8_t* blurred = heights != nullptr ? blurredCopy(heights, w, h) : nullptr;
    if (blurred == nullptr)
        return nullptr;
    const int64_t n = int64_t(w) * h;
    uint8_t* out = allocBytes(n * 4);
    if (out != nullptr)
        for (int64_t i = 0; i < n; ++i) {
            // Decoded as in bumpEmittanceMap, these three bytes are the normal (0, 0, 1), a flat
            // surface.
            out[i * 4 + 0] = 128;
            out[i * 4 + 1] = 128;
            out[i * 4 + 2] = 255;
            out[i * 4 + 3] = blurred[i];
        }
    std::free(blurred);
    return out;
}

uint8_t* bumpHorizonMap(const uint8_t* heights, int32_t w, int32_t h)
{
    uint8_t* blurred = heights != nullptr ? blurredCopy(heights, w, h) : nullptr;
    if (blurred == nullptr)
        return nullptr;
    uint8_t* out = allocBytes(int64_t(w) * h * 4);
    static const int32_t dirs[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    static const float factor[4] = {1.0f, 1.0f, 1.0f, -1.0f};
    for (int32_t y = 0; out != nullptr && y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const float centre = blurred[int64_t(y) * w + x];
            for (int k = 0; k < 4; ++k) {
                // 1 means nothing rises above this texel in the direction looked at; smaller
                // values mean a higher horizon.
                float value = 1.0f;
                for (int32_t m = 1; m <= 7; ++m) {
                    // The second modulo is needed because % keeps the sign: at x = 0, three steps
                    // left on a 16-wide map give -3, then 13.
                    const int32_t sx = ((x + m * dirs[k][0]) % w + w) % w;
                    const int32_t sy = ((y + m * dirs[k][1]) % h + h) % h;
                    const float d = (blurred[int64_t(sy) * w + sx] - centre) / 255.0f * factor[k];
                    if (d > 0.0f) {
                        // One texel of distance counts as much as one height level, so the ratio
                        // is the cosine of the elevation angle. A rise of 4 levels at 3 texels
                        // gives 3 / 5 = 0.6.
                        const float step = float(m) / 255.0f;
                        const float ratio = step / std::sqrt(step * step + d * d);
                        if (ratio < value)
                            value = ratio;
                    }
                }
                out[(int64_t(y) * w + x) * 4 + k] = uint8_t(int32_t(value * 255.0f));
            }
        }
    std::free(blurred);
    return out;
}

// The output has the colour image's size; the normal map may differ, since its texels are looked
// up by proportion.
uint8_t* bumpEmittanceMap(const uint8_t* colour, int32_t W, int32_t H, const uint8_t* normals, int32_t w, int32_t h,
                          const Vec3& sun, const float sceneColour[3])
{
    if (colour == nullptr || normals == nullptr || W <= 0 || H <= 0 || w <= 0 || h <= 0)
        return nullptr;
    uint8_t* out = allocBytes(int64_t(W) * H * 4);
    if (out == nullptr)
        return nullptr;
    auto normalised = [](float x, float y, float z) {
        const float length = std::sqrt(x * x + y * y + z * z);
        Vec3 v{0.0f, 0.0f, 0.0f};
        if (length > 0.0f)
            vec3Set(v, x / length, y / length, z / length);
        return v;
    };
    // A sun straight down gives no direction here, so nothing is lit.
    const Vec3 light = normalised(-sun.x, -sun.z, 1.0f + sun.y);
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) {
            int64_t col = int64_t(x) * (w - 1) / W, row = int64_t(y) * (h - 1) / H;
            col = col < 0 ? 0 : (col >= w ? w - 1 : col);
            row = row < 0 ? 0 : (row >= h ? h - 1 : row);
            const uint8_t* n = normals + (row * w + col) * 4;
            // Bytes centre on 128, and x and y are negated while z is not. A texel of (128, 128,
            // 128) has no length, stays zero and comes out black.
            const Vec3 N = normalised((128.0f - n[0]) / 127.0f, (128.0f - n[1]) / 127.0f, (n[2] - 128.0f) / 127.0f);
            // The gain saturates slightly before the normal faces the light, and the doubling lets
            // lit texels exceed their own colour: a dot product of 0.5 gives 0.55, then 1.1.
            float k = 1.1f * vec3Dot(N, light);
            k = (k < 0.0f ? 0.0f : (k > 1.0f ? 1.0f : k)) * 2.0f;
            const uint8_t* c = colour + (int64_t(y) * W + x) * 4;
            uint8_t* o = out + (int64_t(y) * W + x) * 4;
            for (int ch = 0; ch < 3; ++ch) {
                float v = c[ch] / 255.0f * k;
                // Clamped before the scene colour is applied, so scene colour components from 0 to
                // 1 keep the result within a byte.
                v = v > 1.0f ? 1.0f : v;
                o[ch] = uint8_t(int32_t(v * sceneColour[ch] * 255.0f));
            }
            o[3] = c[3];
        }
    return out;
}
