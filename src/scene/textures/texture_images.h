#pragma once

// CPU image work of the texture slots: the option-driven reduction, the colour remaps and their
// curve tables, the 512 x 512 reducers, the height blur, and the maps a bump slot derives from its
// heights (flat normal with blurred height, horizon map, emittance). Every buffer these return is
// malloc'd and the caller's.

#include <cstdint>

struct Vec3;

// Texture option bits shared by slot option words, the decode option and the pool options.
inline constexpr int32_t TEXTURE_OPTION_STREAM = 0x1;
inline constexpr int32_t TEXTURE_OPTION_RELEASE = 0x2;
inline constexpr int32_t TEXTURE_OPTION_CAP256 = 0x100;
inline constexpr int32_t TEXTURE_OPTION_CAP512 = 0x800;
inline constexpr int32_t TEXTURE_OPTION_CAP128 = 0x1000;
inline constexpr int32_t TEXTURE_OPTION_NO_COMPANION = 0x8000;
inline constexpr int32_t TEXTURE_OPTION_HALVE = 0x40000;

// Shrinks width x height texels of bytesPerTexel bytes by the option bits; pixels is replaced (the
// old buffer freed) when the image shrinks. False when the allocation failed (image unchanged).
bool imageReduce(uint8_t*& pixels, int32_t& width, int32_t& height, int32_t bytesPerTexel, int32_t options);

// The three remap curves (v^4 / 255^3, v^3 / 65536, v^2 / 256); filled once, by the loader or on first
// use.
void imageRemapCurvesInit();
// A new RGBA image with R, G, B remapped (mode 1 cubic curve, 2 square curve, 3 per-channel gains of
// a quarter step each); null for mode 0, modes above 3, or no image.
uint8_t* imageRemapColours(const uint8_t* image, int32_t width, int32_t height, int32_t gains, int32_t mode);

// Nearest sampling to 512 x 512: source (x w / 512, y h / 512).
uint8_t* imgReduceTo512(const uint8_t* rgba, int32_t width, int32_t height);
uint8_t* imgReduceTo512Gray(const uint8_t* bytes, int32_t width, int32_t height);
// 1 2 1 / 2 4 2 / 1 2 1, outside neighbours 0, sum >> 4, in place.
void imgSmooth3x3(uint8_t* bytes, int32_t width, int32_t height);

// (128, 128, 255, h) per texel with h the heights blurred four times.
uint8_t* bumpBlurredHeightMap(const uint8_t* heights, int32_t width, int32_t height);
// One channel per direction (+x, +y, -x, -y) of the lowest elevation ratio over seven wrapping steps
// of the blurred heights.
uint8_t* bumpHorizonMap(const uint8_t* heights, int32_t width, int32_t height);
// The slot's colours shaded by the sun through the normal map: k = clamp(1.1 N.L, 0, 1) x 2.
uint8_t* bumpEmittanceMap(const uint8_t* colour, int32_t width, int32_t height, const uint8_t* normals,
                          int32_t normalWidth, int32_t normalHeight, const Vec3& sunDirection,
                          const float sceneColour[3]);
