#pragma once

// Renders the characters 33 to 255 of an outline font (through FreeType) into one RGBA glyph strip
// for the bitmap-font builders: body colour, outline, drop shadow and bold smear on a canvas of twice
// the wanted size, then halved with a 2 x 2 box filter. Each builder has its own FreeType library.
//
// Calling order: fontInitFreeType, the styles (size and bold before opening: the face's metrics
// depend on them), fontOpenFace or fontOpenMemoryFace, fontRenderAtlas, fontCloseFace.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gui/fonts/glyph_span.h"

struct FT_FaceRec_;
struct FT_LibraryRec_;

inline constexpr int32_t ATLAS_MAX_PIXEL_SIZE = 512;
inline constexpr int32_t ATLAS_MAX_EFFECT = 64;  // outline passes, bold factor, shadow offsets
inline constexpr int64_t ATLAS_MAX_CANVAS_BYTES = int64_t{1} << 26;
inline constexpr int32_t ATLAS_MAX_CANVAS_ROWS = 4094;

struct FontAtlasBuilder {
    FontAtlasBuilder() = default;
    ~FontAtlasBuilder();  // closes the face and the library
    FontAtlasBuilder(const FontAtlasBuilder&) = delete;
    FontAtlasBuilder& operator=(const FontAtlasBuilder&) = delete;

    FT_FaceRec_* face = nullptr;        // the open font; null when none
    FT_LibraryRec_* library = nullptr;  // this builder's own
    uint8_t initFailed = 0;
    int32_t ascender = 0;    // pixels above the baseline (bounding-box top), rounded up
    int32_t descender = 0;   // bounding-box bottom, rounded up
    int32_t boldWidth = 0;   // bold smear in 1/64 pixel
    int32_t yScale = 0;      // 16.16
    int32_t atlasWidth = 0;  // of the strip being made; after rendering, of the result
    int32_t atlasHeight = 0;
    int32_t bodyTop[3] = {255, 255, 255};
    int32_t bodyBottom[3] = {255, 255, 255};
    int32_t outlineTop[3] = {0, 0, 0};
    int32_t outlineBottom[3] = {0, 0, 0};
    int32_t shadowX = 0;     // in pixels of the double-size canvas
    int32_t shadowY = 0;
    int32_t shadowOn = 0;
    int32_t pixelSize = 32;
    int32_t outlinePasses = 0;
    int32_t shadowAlpha = 128;
    int32_t boldFactor = 0;
    std::vector<uint8_t> fontData;  // a memory face's own copy of the font bytes
    // After rendering: where each character 33..255 lies in the strip, in order. A glyph of parts
    // apart ('"') is one span, and a character without pixels (the no-break space) has width 0.
    std::vector<GlyphSpan> glyphSpans;
};

void fontInitFreeType(FontAtlasBuilder& builder);
// Codes: 1 body colour (R + G x 256 + B x 65536, both ends), 2 pixel size, 3 body top, 4 body bottom,
// 5 outline passes, 6 shadow offset (x low 16 bits, y high 16 bits; switches the shadow on), 8 outline
// colour, 9 outline top, 10 outline bottom, 11 bold factor, 13 shadow alpha. Other codes do nothing.
void fontSetAtlasStyle(FontAtlasBuilder& builder, int32_t code, int32_t value);
// Face 0 of the file or of the bytes (copied); false when FreeType cannot open it.
bool fontOpenFace(FontAtlasBuilder& builder, const char* path);
bool fontOpenMemoryFace(FontAtlasBuilder& builder, const uint8_t* data, size_t length);
// A new malloc'd RGBA block of atlasWidth x atlasHeight pixels, the caller's, and glyphSpans. Without
// a face, or when the canvas would be too large, a 2 x 2 transparent strip whose spans are all empty.
uint8_t* fontRenderAtlas(FontAtlasBuilder& builder);
void fontCloseFace(FontAtlasBuilder& builder);
