/*
 * Builds RGBA normal maps from 8-bit height maps, doubles byte maps, and reads single texels from
 * the current scene's texture slots. For a normal map, heightRunSlopes() turns each row and then
 * each column into slopes, neighbouring slopes are added into a gradient per pixel, and the
 * gradient is normalised into bytes. Lines are treated as repeating, so the last height meets the
 * first. The maps returned are malloc'd and pass to the caller.
 */
#include "gui/images/normal_map.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "scene/scene_context.h"
#include "scene/textures/texture_slot.h"

namespace {

constexpr int64_t NORMAL_MAP_MAX_PIXELS = int64_t{1} << 28;
// A level step of one byte per sample: 25 / 255.
constexpr float SLOPE_FACTOR = 0.09803922f;

// 1 / sqrt(x) by the bit trick and two Newton steps.
float fastInverseSqrt(float x)
{
    // Valid for positive x only; the caller adds 0.64 to a sum of squares, so zero does not occur.
    const float half = 0.5f * x;
    int32_t i;
    std::memcpy(&i, &x, 4);
    i = 0x5F3759DF - (i >> 1);
    float y;
    std::memcpy(&y, &i, 4);
    y = y * (1.5f - half * y * y);
    y = y * (1.5f - half * y * y);
    return y;
}

// One repeating coordinate to a column or row of a side of n texels.
int32_t wrapTexel(float c, int32_t n)
{
    // Shifts a negative coordinate to its place in the repeat: -0.25 becomes 0.75, and -1.25 does
    // too. An exact -1 becomes 1, which the remainder below turns into column 0.
    if (c < 0.0f)
        c = c - (std::trunc(c) - 1.0f);
    double t = double(n) * double(c);
    if (!std::isfinite(t))
        return 0;
    // Past the int range the fraction alone gives the same column.
    if (t >= 1073741824.0)
        t = double(n) * (double(c) - std::floor(double(c)));
    const int32_t x = int32_t(t) % n;
    return x < 0 ? x + n : x;
}

}  // namespace

// Lists where each run starts and, before a step of more than one level, also where it ends, then
// gives each stretch between breakpoints one slope. Heights 10, 10, 10, 20 give breakpoints (0,
// 10), (2, 10), (3, 20), (4, 10) and slopes 0, 0, 0.98, -0.98.
void heightRunSlopes(HeightBreakpoint* bp, const uint8_t* d, int32_t n, float* slopes)
{
    if (n <= 0)
        return;
    int32_t count = 0;
    bp[count++] = {0, d[0]};
    int32_t a = d[0], p = 0;
    for (int32_t j = 1; j < n; ++j) {
        if (d[j] == a)
            continue;
        // The extra breakpoint confines a larger step to the last texel of the run. A step of one
        // level gets none and is spread: a later run of 4 texels rising by 1 has a slope of about
        // 0.0245 on each.
        if (p + 1 < j && std::abs(a - d[j]) > 1)
            bp[count++] = {j - 1, a};
        bp[count++] = {j, d[j]};
        a = d[j];
        p = j;
    }
    if (p + 1 < n && std::abs(a - d[0]) > 1)
        bp[count++] = {n - 1, a};
    // The closing breakpoint carries the first height, which makes the line repeat.
    bp[count++] = {n, d[0]};

    int32_t written = 0;
    for (int32_t k = 0; k + 1 < count && written < n; ++k) {
        const int32_t m = bp[k + 1].position - bp[k].position;
        const int32_t take = std::min(m, n - written);
        // Positions strictly increase, so m is at least 1 and the division is defined.
        const float slope = (k == 0 && m > 1) ? 0.0f : float(bp[k + 1].level - bp[k].level) * SLOPE_FACTOR / float(m);
        for (int32_t i = 0; i < take; ++i)
            slopes[written++] = slope;
    }
}

uint8_t* imgNormalMapFromHeights(const uint8_t* heights, int32_t width, int32_t height)
{
    if (heights == nullptr || width < 1 || height < 1 || int64_t(width) * height > NORMAL_MAP_MAX_PIXELS)
        return nullptr;
    const size_t w = size_t(width), h = size_t(height);
    auto* out = static_cast<uint8_t*>(std::malloc(w * h * 4));
    if (out == nullptr)
        return nullptr;
    // Line scratch sized for the longer side; the breakpoints and slopes for twice it.
    const size_t longer = std::max(w, h);
    std::vector<uint8_t> line(longer);
    std::vector<HeightBreakpoint> breakpoints(2 * longer + 2);
    std::vector<float> slopes(2 * longer);
    std::vector<float> gradient(w * h * 2);  // gx, gy per pixel

    for (size_t y = 0; y < h; ++y) {
        const uint8_t* row = heights + y * w;
        heightRunSlopes(breakpoints.data(), row, width, slopes.data());
        for (size_t x = 0; x < w; ++x)
            gradient[(y * w + x) * 2] = slopes[x] + slopes[(x + 1) % w];
    }
    for (size_t x = 0; x < w; ++x) {
        for (size_t y = 0; y < h; ++y)
            line[y] = heights[y * w + x];
        heightRunSlopes(breakpoints.data(), line.data(), height, slopes.data());
        for (size_t y = 0; y < h; ++y)
            gradient[(y * w + x) * 2 + 1] = slopes[y] + slopes[(y + 1) % h];
    }
    for (size_t i = 0; i < w * h; ++i) {
        const float gx = gradient[i * 2], gy = gradient[i * 2 + 1];
        // 0.64 is the square of the constant 0.8 used for the third byte. On flat ground r is
        // about 127 / 0.8 = 158.75, which gives 128, 128 and a third byte close to 255.
        const float r = 127.0f * fastInverseSqrt(gx * gx + gy * gy + 0.64f);
        uint8_t* p = out + i * 4;
        p[0] = uint8_t(std::clamp(int32_t(gx * r + 128.0f), 0, 255));
        p[1] = uint8_t(std::clamp(int32_t(128.0f - gy * r), 0, 255));
        p[2] = uint8_t(std::clamp(int32_t(0.8f * r + 128.0f), 0, 255));
        p[3] = heights[i] < 32 ? 0 : uint8_t(heights[i] - 32);
    }
    return out;
}

uint8_t* imgUpscaleByteMap2x(const uint8_t* map, int32_t width, int32_t height)
{
    // The limit applies to the doubled map, hence the factor 4.
    if (map == nullptr || width < 1 || height < 1 || int64_t(width) * height * 4 > NORMAL_MAP_MAX_PIXELS)
        return nullptr;
    const size_t w = size_t(width), h = size_t(height);
    auto* out = static_cast<uint8_t*>(std::malloc(w * h * 4));
    if (out == nullptr)
        return nullptr;
    for (size_t y = 0; y < h; ++y) {
        uint8_t* top = out + (2 * y) * (2 * w);
        for (size_t x = 0; x < w; ++x)
            top[2 * x] = top[2 * x + 1] = map[y * w + x];
        // The second row of each pair is a copy of the finished first one.
        std::memcpy(top + 2 * w, top, 2 * w);
    }
    return out;
}

float* sampleImageTexel(float out[4], int32_t slot, float u, float v)
{
    out[0] = out[1] = out[2] = out[3] = 0.0f;
    const SceneContext* scene = currentScene;
    if (scene == nullptr || slot < 0 || slot >= SCENE_TEXTURE_SLOTS)
        return out;
    const TextureSlot& t = scene->textureSlots[slot];
    if (t.inUse == 0 || t.pixels == nullptr || t.width <= 0 || t.height <= 0)
        return out;
    const int32_t x = wrapTexel(u, t.width), y = wrapTexel(v, t.height);
    const uint8_t* p = t.pixels + (size_t(y) * size_t(t.width) + size_t(x)) * 4;
    for (int k = 0; k < 4; ++k)
        out[k] = float(p[k]) * 0.003921569f;
    return out;
}
