#pragma once

// Bitmap fonts made from outline fonts: the atlas builder renders the strip and the bitmap-font
// builder takes its glyphs from the builder's spans, so each character 33..255 gets its own glyph.

#include <cstddef>
#include <cstdint>

struct BitmapFont;
struct FontAtlasBuilder;
struct RenderDevice;

// Renders the strip of a builder whose styles are set and whose face is open (or not: the empty
// strip), then builds the font from it with the full or the simple builder at firstTexture.
void fontBuildFromAtlas(BitmapFont& font, FontAtlasBuilder& builder, int32_t firstTexture, bool full);

// The outline font of a script font: bytes held in memory (a file of the loaded pack) when data is
// set, else the file at path (none when null or empty).
struct OutlineFontSource {
    const uint8_t* data = nullptr;
    size_t size = 0;
    const char* path = nullptr;
};

// createFont's arguments after the font number and the file name.
struct ScriptFontLook {
    int32_t r, g, b;     // body colour
    int32_t ro, go, bo;  // outline colour
    int32_t size, bold, outline, force;
};

// A script font as createFont makes it: body and outline colours, pixel size min(size, 64), bold
// min(bold, 16), outline passes, a shadow of force x size / 255 on both axes with alpha force; the
// full builder; space width size / 2 and spacing size / 10. The caller switches the texture option.
// False when no face opened (the font is then made from the empty strip).
bool fontCreateScriptFont(BitmapFont& font, RenderDevice* device, const OutlineFontSource& source,
                          const ScriptFontLook& look, int32_t firstTexture);
