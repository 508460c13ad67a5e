#pragma once

// Bitmap fonts: a glyph strip (one RGBA image a glyph high, glyphs side by side with empty columns
// between them) split into glyphs, packed into 2048 x 2048 texture pages and drawn as textured 2D
// quads, one per character.
//
// A font only ever makes pages inside the texture slots reserved for it (a script font 16, the
// built-in fonts up to the next slot with another use); glyphs that would need a further page get
// width 0, so they draw nothing.

#include <cstdint>

#include "gui/fonts/glyph_span.h"

struct RenderDevice;

inline constexpr int32_t FONT_PAGE_SIZE = 2048;
inline constexpr int32_t FONT_LIST_LIMIT = 256;
inline constexpr int32_t SCRIPT_FONT_COUNT = 16;
inline constexpr int32_t TEXT_FONT_FIRST_TEXTURE = 1014;
inline constexpr int32_t INTERFACE_FONT_FIRST_TEXTURE = 2013;
inline constexpr int32_t INTERFACE_FONT_LIGHT_FIRST_TEXTURE = 2023;

struct GlyphCell {
    int32_t stripX;   // first column of the glyph in the strip
    int32_t width;    // in pixels; 0 draws nothing visible
    int32_t pageX;    // top-left corner in its page
    int32_t pageY;
    int32_t texture;  // device texture slot of its page
};
static_assert(sizeof(GlyphCell) == 20);

struct BitmapFont {
    RenderDevice* device = nullptr;
    uint8_t* stripPixels = nullptr;  // only while a build runs (malloc'd, freed by the build)
    int32_t stripWidth = 0;
    int32_t stripHeight = 0;         // the glyph height
    int32_t firstTexture = 0;        // page p is slot firstTexture + p
    int32_t lastPage = -1;           // pages 0 .. lastPage exist; -1 before a build made one
    float charSpacing = 1.0f;        // extra advance after each glyph, in units of the draw size
    float spaceWidth = 4.0f;         // advance of a space, in units of the draw size
    char charList[512] = {};         // zero-terminated
    GlyphCell glyphs[FONT_LIST_LIMIT] = {};
    float alpha = 1.0f;
    int32_t maxGlyphWidth = 0;
    int32_t glyphIndex[256] = {};    // list position of each character code
};

// The two builders. The strip (malloc'd RGBA) passes to the font, which frees it. A null list means
// the characters 33 to 255; a longer list than 256 characters is cut.
// Full: counts the runs first; with fewer runs than characters list position 128 stays empty.
// Simple: list position 160 stays empty, runs are taken in order.
// With spans (a strip whose maker knows where each character lies: the atlas builder's), list
// position m takes span m, so glyph m of the strip is the list's character m whatever its runs;
// positions past the spans get width 0 at the strip's right end. Both builders then agree.
void fontBuildFromStrip(BitmapFont& font, uint8_t* pixels, int32_t width, int32_t height, const char* list,
                        int32_t firstTexture, const GlyphSpan* spans = nullptr, int32_t spanCount = 0);
void fontBuildFromStripSimple(BitmapFont& font, uint8_t* pixels, int32_t width, int32_t height, const char* list,
                              int32_t firstTexture, const GlyphSpan* spans = nullptr, int32_t spanCount = 0);

void fontSetDevice(BitmapFont& font, RenderDevice* device);
void fontSetSpaceWidth(BitmapFont& font, float width);
void fontSetCharSpacing(BitmapFont& font, float spacing);
void fontSetAlpha(BitmapFont& font, float alpha);
int32_t fontGlyphIndex(const BitmapFont& font, int32_t ch);

// Queue quads on the font's device (nothing without one); x and y in target pixels.
float fontDrawChar(BitmapFont& font, float x, float y, int32_t ch, float size, float r, float g, float b);
void fontDrawString(BitmapFont& font, float x, float y, const char* text, float size, float r, float g, float b);
void fontDrawStringCentered(BitmapFont& font, float x, float y, const char* text, float size, float r, float g,
                            float b);
// Both count the spacing after the last glyph.
float fontTextWidth(const BitmapFont& font, const char* text);
float fontTextWidthScaled(const BitmapFont& font, const char* text, float size);
void fontFreeTextures(BitmapFont& font);

// How many pages a font whose pages start at firstTexture may make.
int32_t fontPageReservation(int32_t firstTexture);

// The fonts the program keeps: the 16 script fonts (font n's pages from (n + 100) x 16), the current
// script font (-1: the text font), and the four built-in fonts.
extern BitmapFont scriptFonts[SCRIPT_FONT_COUNT];
extern int32_t currentFontSlot;
extern BitmapFont interfaceFont;       // pages from 2013
extern BitmapFont interfaceFontLight;  // pages from 2023
extern BitmapFont textFont;            // pages from 1014
extern BitmapFont spareFont;           // only receives the device
// The script font the slot selects; the text font for -1 and for any slot outside 0..15.
BitmapFont& currentFont();
// The current font's character draw, space width and spacing (the scene built-ins' drawCar).
float currentFontDrawChar(float x, float y, int32_t ch, float size, float r, float g, float b);
float currentFontSpaceWidth();
float currentFontCharSpacing();
