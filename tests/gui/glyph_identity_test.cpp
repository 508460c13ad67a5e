// Every printable character of a font made from an outline font, drawn on llvmpipe, is that
// character: its ink matches FreeType's own rendering of the same character at the same size in
// extent (each edge within a pixel) and in amount (within a tenth). Fonts: createFont's at sizes 12
// and 24, and the text font start-up makes (the default font of the text built-ins). A glyph one
// code point off fails nearly every character.

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "device/quad_batches.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/texture_slots.h"
#include "device_test_support.h"
#include "gui/fonts/bitmap_font.h"
#include "gui/fonts/font_atlas_builder.h"
#include "gui/fonts/glyph_strip.h"
#include "gui/fonts/outline_fonts.h"
#include "gui/fonts/startup_fonts.h"
#include "platform/fonts/system_fonts.h"
#include "player/image_record.h"

namespace {

constexpr int32_t FONT_SLOTS = 1600;  // script font 0

struct Ink {
    int32_t left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;  // inclusive; right < left: none
    double sum = 0;
    bool any() const { return right >= left; }
    void add(int32_t x, int32_t y, double v) {
        sum += v;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
};

// FreeType's rendering of one character, made as a font's glyph is made and drawn: rendered by
// FreeType at twice the size with its own hinting and antialiasing, smeared right for bold, its
// coverage above 120 taken as ink, each 2 x 2 block averaged (white with transparent black: colour
// and alpha c), the alpha doubled as the font's pages double it, blended over black: c x min(1, 2c).
// Rows count from the face's box top, where a strip starts; the glyph's first column lands on an
// even or an odd column of the double canvas (where the strip's pen stood), as `odd` says.
class FreeTypeGlyphs {
public:
    FreeTypeGlyphs(const std::string& path, int32_t size, int32_t bold) {
        ok = FT_Init_FreeType(&library) == 0 && FT_New_Face(library, path.c_str(), 0, &face) == 0 &&
             FT_Set_Char_Size(face, FT_F26Dot6(size) * 128, 0, 0, 0) == 0;
        if (!ok) return;
        boxTop = int32_t(std::ceil(double(FT_MulFix(face->bbox.yMax, face->size->metrics.y_scale)) / 64.0));
        smears = bold != 0 ? int32_t(double(face->size->metrics.y_ppem) * 0.64 * double(bold)) / 64 : 0;
    }
    ~FreeTypeGlyphs() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
    bool printable(uint32_t ch) const { return FT_Get_Char_Index(face, ch) != 0; }
    Ink ink(uint32_t ch, int32_t odd) const {
        Ink out;
        if (FT_Load_Char(face, ch, FT_LOAD_RENDER) != 0) return out;
        const FT_Bitmap& bm = face->glyph->bitmap;
        const int32_t top = boxTop - int32_t(face->glyph->metrics.horiBearingY / 64);
        const int32_t w = odd + int32_t(bm.width) + smears, h = std::max(0, top) + int32_t(bm.rows);
        std::vector<int32_t> canvas(size_t(w) * size_t(h), 0);
        for (uint32_t y = 0; y < bm.rows; ++y)
            for (uint32_t x = 0; x < bm.width; ++x)
                if (top + int32_t(y) >= 0)
                    canvas[size_t(top + int32_t(y)) * size_t(w) + size_t(odd) + x] = bm.buffer[int32_t(y) * bm.pitch + int32_t(x)];
        for (int32_t y = 0; y < h; ++y)
            for (int32_t t = 0; t < smears; ++t)
                for (int32_t x = w - 1; x > 0; --x) {
                    int32_t& p = canvas[size_t(y) * size_t(w) + size_t(x)];
                    p = std::min(255, p + canvas[size_t(y) * size_t(w) + size_t(x) - 1]);
                }
        std::vector<int32_t> blocks(size_t((w + 1) / 2) * size_t((h + 1) / 2), 0);  // inked pixels of each
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                if (canvas[size_t(y) * size_t(w) + size_t(x)] > 120) ++blocks[size_t(y / 2) * size_t((w + 1) / 2) + size_t(x / 2)];
        for (int32_t y = 0; y < (h + 1) / 2; ++y)
            for (int32_t x = 0; x < (w + 1) / 2; ++x) {
                const int32_t c = (blocks[size_t(y) * size_t((w + 1) / 2) + size_t(x)] * 255) >> 2;
                if (c != 0) out.add(x, y, c / 255.0 * (std::min(255, 2 * c) / 255.0));
            }
        return out;
    }
    bool ok = false;

private:
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int32_t boxTop = 0;  // on the double canvas
    int32_t smears = 0;
};

// The ink of each character 33..255 drawn white at size 1 over black, one glyph a cell.
std::vector<Ink> drawnInk(RenderDevice& dev, BitmapFont& font) {
    std::vector<Ink> drawn(256);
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
    const std::vector<Ink> drawn = drawnInk(*dev, font);
    fontFreeTextures(font);
    fontSetDevice(textFont, kept[0]);
    fontSetDevice(interfaceFont, kept[1]);

    int32_t compared = 0;
    for (uint32_t ch = 33; ch <= 255; ++ch) {
        if (!reference.printable(ch)) continue;
        const Ink even = reference.ink(ch, 0), odd = reference.ink(ch, 1), &got = drawn[ch];
        const Ink& want = std::fabs(odd.sum - got.sum) < std::fabs(even.sum - got.sum) ? odd : even;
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
