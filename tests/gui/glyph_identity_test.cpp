// Every printable character of a font made from an outline font, drawn on llvmpipe, is that
// character: its ink matches FreeType's own rendering of the same character at the same size in
// extent (each edge within a pixel) and in amount (within a tenth). Fonts: createFont's at sizes 12
// and 24, and the text font start-up makes (the default font of the text built-ins). A glyph one
// code point off fails nearly every character.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "device/draw/quad_batches.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "device_test_support.h"
#include "freetype_glyphs.h"
#include "gui/fonts/bitmap_font.h"
#include "gui/fonts/font_atlas_builder.h"
#include "gui/fonts/glyph_strip.h"
#include "gui/fonts/outline_fonts.h"
#include "gui/fonts/startup_fonts.h"
#include "platform/fonts/system_fonts.h"
#include "player/image_record.h"

namespace {

constexpr int32_t FONT_SLOTS = 1600;  // script font 0

// The ink of each character 33..255 drawn white at size 1 over black, one glyph a cell.
std::vector<GlyphInk> drawnInk(RenderDevice& dev, BitmapFont& font) {
    std::vector<GlyphInk> drawn(256);
    const int32_t cellW = font.maxGlyphWidth + 4, cellH = font.stripHeight + 4;
    const int32_t columns = dev.width / cellW, perFrame = columns * (dev.height / cellH);
    if (perFrame <= 0) return drawn;
    for (int32_t first = 33; first <= 255; first += perFrame) {
        const int32_t last = std::min(255, first + perFrame - 1);
        devSetState(dev, 9, 13);
        devViewportFull(dev);
        devClearRgba(dev, 0, 0, 0, 1);
        devSetState(dev, 1, 0);
        devSetState(dev, 6, 1);
        for (int32_t ch = first; ch <= last; ++ch)
            fontDrawChar(font, float((ch - first) % columns * cellW), float((ch - first) / columns * cellH), ch, 1, 1, 1, 1);
        devFlushBatches(dev);
        devSetState(dev, 6, 0);
        devSetState(dev, 1, 1);
        int32_t w = 0, h = 0;
        uint8_t* pixels = devReadBackBuffer(dev, &w, &h);
        if (pixels == nullptr) return drawn;
        for (int32_t ch = first; ch <= last; ++ch) {
            const int32_t x0 = (ch - first) % columns * cellW, y0 = (ch - first) / columns * cellH;
            for (int32_t y = 0; y < cellH; ++y)
                for (int32_t x = 0; x < cellW; ++x)
                    if (const uint8_t v = pixels[(size_t(y0 + y) * size_t(w) + size_t(x0 + x)) * 4])
                        drawn[size_t(ch)].add(x, y, v / 255.0);
        }
        std::free(pixels);
    }
    return drawn;
}

struct FontCase {
    const char* name;
    const char* file;  // as the font's maker names it
    int32_t size, bold;  // size 0: the program's glyph strip's, found as its generator finds it
    std::function<BitmapFont&(RenderDevice*, const std::string& path)> build;
};

void PrintTo(const FontCase& c, std::ostream* out) { *out << c.name; }

BitmapFont scriptFont;

BitmapFont& createFontAt(RenderDevice* dev, const std::string& path, int32_t size) {
    // createFont(0, file, 255, 255, 255, 0, 0, 0, size, 0, 0, 0)
    OutlineFontSource source;
    source.path = path.c_str();
    fontCreateScriptFont(scriptFont, dev, source, {255, 255, 255, 0, 0, 0, size, 0, 0, 0}, FONT_SLOTS);
    return scriptFont;
}

// The pixel size whose atlas strip is as high as the program's glyph strip.
int32_t glyphStripPixelSize(const std::string& path) {
    for (int32_t size = 4; size <= 64; ++size) {
        FontAtlasBuilder builder;
        fontInitFreeType(builder);
        fontSetAtlasStyle(builder, 2, size);
        if (!fontOpenFace(builder, path.c_str())) return 0;
        std::free(fontRenderAtlas(builder));
        if (builder.atlasHeight == glyphStripHeight) return size;
    }
    return 0;
}

const FontCase FONT_CASES[] = {
    {"createFont12", "DejaVuSans.ttf", 12, 0, [](RenderDevice* d, const std::string& p) -> BitmapFont& { return createFontAt(d, p, 12); }},
    {"createFont24", "DejaVuSans.ttf", 24, 0, [](RenderDevice* d, const std::string& p) -> BitmapFont& { return createFontAt(d, p, 24); }},
    // Size 48, bold 12, a shadow that is black, so invisible over black.
    {"textFont", "tahoma.ttf", 48, 12, [](RenderDevice* d, const std::string&) -> BitmapFont& {
         fontSetDevice(textFont, d);
         textFontBuild();
         return textFont;
     }},
    // The interface panels' font, from the strip kept with the program.
    {"interfaceFont", "DejaVuSans.ttf", 0, 0, [](RenderDevice* d, const std::string&) -> BitmapFont& {
         ImageRecord strip;
         glyphStripDecode(&strip);
         fontSetDevice(interfaceFont, d);
         interfaceFontBuild(0, &strip);
         std::free(strip.pixels);
         return interfaceFont;
     }},
};

class GlyphIdentity : public GlDevice, public ::testing::WithParamInterface<FontCase> {};

TEST_P(GlyphIdentity, EachCharacterDrawsFreeTypesGlyphOfIt) {
    const FontCase& c = GetParam();
    const std::string path = platformFontPath(c.file);
    ASSERT_FALSE(path.empty());
    const FreeTypeGlyphs reference(path, c.size != 0 ? c.size : glyphStripPixelSize(path), c.bold);
    ASSERT_TRUE(reference.ok);
    if (!dev->effectTable.rows[0].name) devConstructEffectTable(*dev);
    devEnsureBuiltinEffect(*dev, dev->effectTable.buffers[ROW_QUADS]);
    devEnsureBuiltinEffect(*dev, dev->effectTable.buffers[ROW_QUADSBLEND]);
    RenderDevice* const kept[2] = {textFont.device, interfaceFont.device};  // the program's fonts as found
    BitmapFont& font = c.build(dev, path);
    ASSERT_GE(font.lastPage, 0);
    const std::vector<GlyphInk> drawn = drawnInk(*dev, font);
    fontFreeTextures(font);
    fontSetDevice(textFont, kept[0]);
    fontSetDevice(interfaceFont, kept[1]);

    int32_t compared = 0;
    for (uint32_t ch = 33; ch <= 255; ++ch) {
        if (!reference.printable(ch)) continue;
        const GlyphInk even = reference.ink(ch, 0), odd = reference.ink(ch, 1), &got = drawn[ch];
        const GlyphInk& want = std::fabs(odd.sum - got.sum) < std::fabs(even.sum - got.sum) ? odd : even;
        EXPECT_EQ(got.any(), want.any()) << "character " << ch;  // the no-break space draws nothing
        if (!want.any() || !got.any()) continue;
        ++compared;
        EXPECT_EQ(got.left, 0) << "character " << ch;  // a glyph starts at its first inked column
        EXPECT_NEAR(got.right - got.left, want.right - want.left, 1) << "width of character " << ch;
        EXPECT_NEAR(got.top, want.top, 1) << "top of character " << ch;
        EXPECT_NEAR(got.bottom, want.bottom, 1) << "bottom of character " << ch;
        EXPECT_NEAR(got.sum, want.sum, 0.1 * want.sum) << "ink of character " << ch;
    }
    EXPECT_GE(compared, 180);
}

INSTANTIATE_TEST_SUITE_P(Fonts, GlyphIdentity, ::testing::ValuesIn(FONT_CASES),
                         [](const ::testing::TestParamInfo<FontCase>& info) { return std::string(info.param.name); });

}  // namespace
