/*
 * Computes the player's built-in textures in memory and uploads them to fixed slots, then has the
 * fonts built through frameHooks. The pixel functions each return one colour for a coordinate;
 * WorkBuffer runs them over a square and hands the result to the device. noiseTextureBuild has to
 * run before builtinTexturesAndFonts, which uploads the noise pixels as they stand. The image
 * helpers at the end work on plain four-byte pixels and need no device.
 */
#include "player/startup/builtin_textures.h"

#include "device/device_log.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "mesh/tolerances.h"
#include "player/frame/frame_hooks.h"
#include "player/image_record.h"
#include "player/noise_table.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

uint8_t noisePixels[NOISE_BYTES];
uint8_t noisePixelsPristine[NOISE_BYTES];

namespace {

// The owner names stamp the records made under them, so they live as long as the program.
constexpr const char* OWNER_BUILTIN = "USEFULL";
constexpr const char* OWNER_COLOURS = "USEFULL2";
constexpr const char* OWNER_FONTS = "RFONTS";

// The largest side the work buffer can hold; a larger size passed to set would write past its end.
constexpr int32_t WORK_SIDE = 256;

struct Rgba {
    uint8_t r, g, b, a;
};

// One work buffer serves every computed texture, as each is made before the next is computed.
class WorkBuffer {
public:
    WorkBuffer() : pixels_(size_t(WORK_SIDE) * WORK_SIDE * 4) {}
    // Rows are packed by the texture's own size, not by WORK_SIDE: at size 128, x 3 and y 2 land
    // at byte (2 * 128 + 3) * 4 = 1036. make passes the same size as the row length, so both must
    // agree.
    void set(int32_t size, int32_t x, int32_t y, Rgba c) {
        uint8_t* p = &pixels_[(size_t(y) * size + x) * 4];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
    }
    void fill(int32_t size, Rgba c) {
        for (int32_t y = 0; y < size; ++y)
            for (int32_t x = 0; x < size; ++x) set(size, x, y, c);
    }
    template <class F>
    void compute(int32_t size, F f) {
        for (int32_t y = 0; y < size; ++y)
            for (int32_t x = 0; x < size; ++x) set(size, x, y, f(x, y));
    }
    void make(RenderDevice& device, int32_t slot, int32_t size, uint8_t flag) {
        devTextureSetSquare(device, slot, size, pixels_.data(), size, flag);
    }

private:
    std::vector<uint8_t> pixels_;
};

// Truncates instead of rounding, so 0.5 gives 127. The input has to lie in 0 to 1 to fit the byte.
uint8_t trunc255(float v) { return uint8_t(int32_t(255.0f * v)); }

float centreDistance(int32_t x, int32_t y, int32_t centre) {
    const float dx = float(x - centre), dy = float(y - centre);
    return std::sqrt(dx * dx + dy * dy);
}

float clamp01(float v) { return std::min(std::max(v, 0.0f), 1.0f); }

// The factor is 1/64, so the spot reaches zero 64 pixels from the centre. Alpha falls faster than
// colour: at 32 pixels v is 0.5, giving colour 127 and alpha 63.
Rgba softSpot(int32_t x, int32_t y) {
    const float v = 1.0f - clamp01(centreDistance(x, y, 64) * 0.015625f);
    const uint8_t c = trunc255(v);
    return {c, c, c, trunc255(v * v)};
}

Rgba softDisc(int32_t x, int32_t y) {
    return {255, 255, 255, uint8_t(centreDistance(x, y, 32) * 0.03125f <= 0.6f ? 178 : 0)};
}

float bigDistance(int32_t x, int32_t y) { return clamp01(centreDistance(x, y, 128) * 0.0078125f); }

// The comparison is strict: distance 63 is inside, while 64 gives exactly 0.5 and is outside.
Rgba hardDisc(int32_t x, int32_t y) {
    const uint8_t c = bigDistance(x, y) < 0.5f ? 255 : 0;
    return {c, c, c, c};
}

// Colour has a hard edge but alpha fades on past it. At distance 32, e is 0.75, giving white with
// alpha 143; at 64, e is 0.5, giving black with alpha 63.
Rgba glow(int32_t x, int32_t y) {
    const float e = 1.0f - bigDistance(x, y);
    const uint8_t c = e > 0.5f ? 255 : 0;
    return {c, c, c, trunc255(e * e)};
}

// The shift by 5 makes squares of 32 pixels, whose grey is 100 or 170: (0, 0) gives 100, (32, 0)
// gives 170 and (32, 32) gives 100 again.
Rgba checker(int32_t x, int32_t y) {
    const uint8_t c = uint8_t(100 + 70 * (((x >> 5) + (y >> 5)) & 1));
    return {c, c, c, 255};
}

// Row r, column c: the normal (128 - c, 128 - r, 128) normalised.
Rgba flatNormal(int32_t c, int32_t r) {
    const float x = float(128 - c), y = float(128 - r), z = 128.0f;
    const float inv = 1.0f / std::sqrt(x * x + y * y + z * z);
    // Maps -1..1 to 1..255 with zero at 128, so the centre pixel becomes (128, 128, 255).
    auto channel = [](float n) { return uint8_t(int32_t(127.0f * n + 128.0f)); };
    return {channel(x * inv), channel(y * inv), channel(z * inv), 255};
}

void makeSolid(RenderDevice& device, WorkBuffer& work, int32_t slot, int32_t size, Rgba c) {
    work.fill(size, c);
    work.make(device, slot, size, 0);
}

// The three values are independent and publish no other data, so relaxed stores are enough.
void geometryEpsilonsReset() {
    toleranceFine.store(0.00001f, std::memory_order_relaxed);
    toleranceMedium.store(0.001f, std::memory_order_relaxed);
    toleranceCoarse.store(0.01f, std::memory_order_relaxed);
}

bool interfaceFontsMissingLogged = false;

}  // namespace

void noiseTextureBuild() {
    std::memset(noisePixels, 0, sizeof noisePixels);
    // Red must be complete before the next loop, which copies it into green at a shifted, wrapped
    // position. Blue and alpha stay zero from the memset.
    for (int32_t i = 0; i < NOISE_SIDE * NOISE_SIDE; ++i) noisePixels[size_t(i) * 4] = noiseTable[i];
    for (int32_t r = 0; r < NOISE_SIDE; ++r)
        for (int32_t c = 0; c < NOISE_SIDE; ++c) {
            const int32_t to = ((r + NOISE_SHIFT_ROWS) % NOISE_SIDE) * NOISE_SIDE + (c + NOISE_SHIFT_COLUMNS) % NOISE_SIDE;
            noisePixels[size_t(to) * 4 + 1] = noisePixels[(size_t(r) * NOISE_SIDE + c) * 4];
        }
    std::memcpy(noisePixelsPristine, noisePixels, sizeof noisePixels);
}

void builtinTexturesAndFonts(RenderDevice& device) {
    WorkBuffer work;
    devSetTextureOwner(device, OWNER_BUILTIN);
    // The state changes are interleaved with the uploads, so moving an upload across one changes
    // the state it is made under.
    devSetState(device, 7, 15);
    makeSolid(device, work, TEXTURE_WHITE, 32, {255, 255, 255, 255});
    devSetState(device, 7, 16);
    devTextureSetSquare(device, TEXTURE_NOISE, NOISE_SIDE, noisePixels, NOISE_SIDE, 0);
    makeSolid(device, work, 1024, 32, {0, 0, 0, 0});
    work.compute(128, softSpot);
    work.make(device, 1022, 128, 1);
    work.compute(64, softDisc);
    devSetState(device, 7, 8);
    work.make(device, 1029, 64, 1);
    work.compute(256, hardDisc);
    work.make(device, 1026, 256, 1);
    devSetState(device, 7, 9);
    work.compute(256, glow);
    devSetState(device, 7, 8);
    work.make(device, 1027, 256, 1);
    devSetState(device, 7, 9);
    work.compute(128, checker);
    work.make(device, TEXTURE_CHECKER, 128, 0);
    makeSolid(device, work, 1021, 8, {155, 40, 155, 255});
    makeSolid(device, work, 1020, 8, {128, 128, 128, 128});
    work.compute(256, flatNormal);
    work.make(device, TEXTURE_FLAT_NORMAL, 256, 0);

    // Cleared so that the hook calls below do not run under the built-in owner name.
    devSetTextureOwner(device, nullptr);
    devSetState(device, 7, 9);
    frameHooks.sceneSetLightingColour(1.0f, 0.85f, 0.3f, 0.0f);
    frameHooks.textureSlotMakeWhite(0, 128);
    geometryEpsilonsReset();

    devSetTextureOwner(device, OWNER_COLOURS);
    static constexpr Rgba COLOURS[6] = {{255, 0, 0, 255},     {0, 255, 0, 255},     {0, 0, 255, 255},
                                        {255, 0, 255, 255},   {255, 128, 255, 255}, {255, 255, 255, 255}};
    // The array order fixes the slots: entry 3, magenta, goes to TEXTURE_SOLID_RED + 3.
    for (int32_t i = 0; i < 6; ++i) makeSolid(device, work, TEXTURE_SOLID_RED + i, 16, COLOURS[i]);

    devSetTextureOwner(device, OWNER_FONTS);
    devSetState(device, 7, 16);
    frameHooks.textFontBuild();
    devSetState(device, 7, 15);
}

// Inverts the colour and squeezes it into the bright quarter, in place: 0 becomes 255 and 255
// becomes 192. Alpha is kept.
void glyphStripLighten(uint8_t* pixels, int32_t pixelCount) {
    for (int32_t i = 0; i < pixelCount; ++i)
        for (int32_t k = 0; k < 3; ++k) {
            uint8_t& c = pixels[size_t(i) * 4 + k];
            c = uint8_t(255 - (c >> 2));
        }
}

void interfaceFontsBuild(RenderDevice& device) {
    // Decoded once: each font takes its own copy, the light one after the strip is lightened.
    ImageRecord strip;
    if (!frameHooks.glyphStripDecode(&strip)) {
        // Decoding is tried again on each call, but its failure is logged once per process.
        if (!interfaceFontsMissingLogged) devLog("The glyph strip is not available: the interface fonts are not made.");
        interfaceFontsMissingLogged = true;
        return;
    }
    for (int32_t light = 0; light < 2; ++light) {
        devSetState(device, 7, 16);
        if (light) glyphStripLighten(strip.pixels, strip.width * strip.height);
        frameHooks.interfaceFontBuild(light, &strip);
        devSetState(device, 7, 15);
    }
    // The decoder must supply memory that std::free accepts.
    std::free(strip.pixels);
}

// Picks the nearest source pixel by truncation: from width 4 to 2, columns 0 and 2 are kept. On
// success the old buffer is freed and replaced, so earlier copies of image.pixels become invalid;
// on refusal or failed allocation the image is unchanged.
void imageResample(ImageRecord& image, int32_t width, int32_t height) {
    if (width == image.width && height == image.height) return;
    // An empty source has no pixel to copy, and srcW - 1 would wrap round.
    if (width < 0 || height < 0 || image.width <= 0 || image.height <= 0) return;
    auto* out = static_cast<uint8_t*>(std::malloc(std::max<size_t>(size_t(width) * size_t(height) * 4, 1)));
    if (!out) return;
    const uint32_t srcW = uint32_t(image.width), srcH = uint32_t(image.height);
    for (int32_t y = 0; y < height; ++y) {
        // 32-bit products as the capture has always used; a wrapped product stays inside the image.
        const uint32_t sy = std::min((srcH * uint32_t(y)) / uint32_t(height), srcH - 1);
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t sx = std::min((srcW * uint32_t(x)) / uint32_t(width), srcW - 1);
            std::memcpy(out + (size_t(y) * width + x) * 4, image.pixels + (size_t(sy) * srcW + sx) * 4, 4);
        }
    }
    std::free(image.pixels);
    image.pixels = out;
    image.width = width;
    image.height = height;
}

// Makes pixels of exactly (192, 192, 192) transparent in the caller's buffer and the others
// opaque, and returns a flat grey image with the same alpha. On a null result the input is
// untouched.
uint8_t* toolbarImageMask(uint8_t* pixels, int32_t width, int32_t height) {
    constexpr int64_t LIMIT = int64_t(1) << 29;
    // The product is taken in 64 bits, so 65536 by 65536 is refused instead of wrapping to 0. The
    // limit keeps the byte size below 2^31.
    if (width < 0 || height < 0 || int64_t(width) * height >= LIMIT) return nullptr;
    const int32_t count = width * height;
    // Never a null buffer: an empty image still gives one the caller frees.
    auto* grey = static_cast<uint8_t*>(std::malloc(std::max<size_t>(size_t(count) * 4, 1)));
    if (!grey) return nullptr;
    for (int32_t i = 0; i < count; ++i) {
        uint8_t* p = pixels + size_t(i) * 4;
        const bool key = p[0] == 192 && p[1] == 192 && p[2] == 192;
        p[3] = key ? 0 : 255;
        uint8_t* g = grey + size_t(i) * 4;
        g[0] = g[1] = g[2] = 128;
        g[3] = p[3];
    }
    return grey;
}
