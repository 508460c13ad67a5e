/*
 * Turns an outline font and its look into a finished bitmap font: the styles go into a short-lived
 * atlas builder, the face is opened, and the rendered strip and its spans go to the font builder,
 * even when no face opened.
 */
#include "gui/fonts/outline_fonts.h"

#include <algorithm>

#include "gui/fonts/bitmap_font.h"
#include "gui/fonts/font_atlas_builder.h"

void fontBuildFromAtlas(BitmapFont& font, FontAtlasBuilder& builder, int32_t firstTexture, bool full) {
    uint8_t* strip = fontRenderAtlas(builder);
    (full ? fontBuildFromStrip : fontBuildFromStripSimple)(font, strip, builder.atlasWidth, builder.atlasHeight,
                                                           nullptr, firstTexture, builder.glyphSpans.data(),
                                                           int32_t(builder.glyphSpans.size()));
}

bool fontCreateScriptFont(BitmapFont& font, RenderDevice* device, const OutlineFontSource& source,
                          const ScriptFontLook& look, int32_t firstTexture) {
    FontAtlasBuilder builder;
    fontInitFreeType(builder);
    fontSetAtlasStyle(builder, 1, look.r + look.g * 256 + look.b * 65536);
    fontSetAtlasStyle(builder, 8, look.ro + look.go * 256 + look.bo * 65536);
    fontSetAtlasStyle(builder, 2, std::min(look.size, 64));
    fontSetAtlasStyle(builder, 11, std::min(look.bold, 16));
    fontSetAtlasStyle(builder, 5, look.outline);
    // Force 128 and size 32 give 16; times 65537 that puts 16 in both 16-bit halves, one for x and
    // one for y.
    const int64_t offset = int64_t(look.force) * look.size / 255;
    fontSetAtlasStyle(builder, 6, int32_t(uint32_t(uint64_t(offset) * 65537u)));
    fontSetAtlasStyle(builder, 13, look.force);
    bool opened = false;
    // Data takes precedence: if its bytes fail to open, the path is not tried.
    if (source.data != nullptr)
        opened = fontOpenMemoryFace(builder, source.data, source.size);
    else if (source.path != nullptr && source.path[0] != 0)
        opened = fontOpenFace(builder, source.path);
    fontSetDevice(font, device);
    fontBuildFromAtlas(font, builder, firstTexture, true);
    // Integer division: size 25 gives a space of 12 and a spacing of 2.
    fontSetSpaceWidth(font, float(look.size / 2));
    fontSetCharSpacing(font, float(look.size / 10));
    return opened;
}
