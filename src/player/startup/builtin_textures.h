#pragma once

// What the player makes before any project exists: the noise pixels, the device textures that
// scripts, effects and the renderer use by number, the text font and the white scene slot 0; the two
// interface fonts made after the project load; and two image helpers (the nearest-neighbour resize
// of the reflection capture and the toolbar's colour-key mask).

#include <cstdint>

struct ImageRecord;
struct RenderDevice;

inline constexpr int32_t NOISE_SIDE = 256;
inline constexpr int32_t NOISE_BYTES = NOISE_SIDE * NOISE_SIDE * 4;
// The second channel's shift: G at (row, column) is R at (row - 19, column - 41), wrapping.
inline constexpr int32_t NOISE_SHIFT_COLUMNS = 41;
inline constexpr int32_t NOISE_SHIFT_ROWS = 19;

// RGBA, rows top to bottom. The random-texture built-ins change noisePixels; randomReset copies the
// pristine pixels back.
extern uint8_t noisePixels[NOISE_BYTES];
extern uint8_t noisePixelsPristine[NOISE_BYTES];

// Device texture numbers others read.
inline constexpr int32_t TEXTURE_NOISE = 999;
inline constexpr int32_t TEXTURE_FLAT_NORMAL = 998;
inline constexpr int32_t TEXTURE_WHITE = 1023;
inline constexpr int32_t TEXTURE_CHECKER = 1025;
inline constexpr int32_t TEXTURE_SOLID_RED = 1090;  // to 1095: red, green, blue, magenta, pink, white

void noiseTextureBuild();

// Needs the created device. The fonts and the scene's white slot go through their hooks.
void builtinTexturesAndFonts(RenderDevice& device);

// The two interface fonts from the glyph strip (through the font hooks); logged once while the strip
// is not available.
void interfaceFontsBuild(RenderDevice& device);
// The light interface font's colours: R, G and B become 255 - (c >> 2), alpha stays.
void glyphStripLighten(uint8_t* pixels, int32_t pixelCount);

// Nearest-neighbour resize of an RGBA image in place; an unchanged size leaves it as it is.
void imageResample(ImageRecord& image, int32_t width, int32_t height);

// Alpha 0 on every pixel exactly (192, 192, 192), 255 on every other, in place; returns a malloc'd
// copy of (128, 128, 128, that alpha) the caller frees. Null, the image untouched, for a negative
// size or 2^29 pixels or more, which the 32-bit byte count cannot hold.
uint8_t* toolbarImageMask(uint8_t* pixels, int32_t width, int32_t height);
