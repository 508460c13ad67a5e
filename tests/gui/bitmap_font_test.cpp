// Bitmap fonts on the recording device (glyph cells, pages as the device received them, the quads a
// text queues, released slots) and on llvmpipe (a page read back, a text drawn and read back).

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "device/effects/device_effect_table.h"
#include "device/effects/effect_compile.h"
#include "device/buffers/effect_storage.h"
#include "device/draw/quad_batches.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "device/textures/texture_store.h"
#include "device/d3d11/device_d3d11.h"
#include "device_test_support.h"
#include "gui/fonts/bitmap_font.h"

namespace {

struct Glyph {
    int32_t x, width;
    uint8_t alpha = 255;
};

// A malloc'd RGBA strip with the glyphs' columns filled (R = column & 255, G = 7, B = row).
uint8_t* makeStrip(int32_t width, int32_t height, const std::vector<Glyph>& glyphs) {
    auto* p = static_cast<uint8_t*>(std::calloc(size_t(width) * size_t(height), 4));
    for (const Glyph& g : glyphs)
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = g.x; x < g.x + g.width; ++x) {
                uint8_t* px = p + (size_t(y) * size_t(width) + size_t(x)) * 4;
                px[0] = uint8_t(x);
                px[1] = 7;
                px[2] = uint8_t(y);
                px[3] = g.alpha;
            }
    return p;
}

// n glyphs of width w, each followed by a gap of gap columns.
std::vector<Glyph> evenGlyphs(int32_t n, int32_t w, int32_t gap) {
    std::vector<Glyph> out;
    for (int32_t i = 0; i < n; ++i) out.push_back({i * (w + gap), w});
    return out;
}

constexpr int32_t SCRIPT_FONT_0 = 1600;

class BitmapFonts : public RecordedDevice {
protected:
    void SetUp() override {
        RecordedDevice::SetUp();
        font = std::make_unique<BitmapFont>();
        fontSetDevice(*font, dev.get());
        devViewportFull(*dev);
    }
    const DeviceTexture* page(int32_t slot) const { return devTextureGet(*dev->currentStore, slot); }
    const uint8_t* pagePixel(int32_t slot, int32_t x, int32_t y) const {
        return page(slot)->pixels.get() + (size_t(y) * FONT_PAGE_SIZE + size_t(x)) * 4;
    }
    struct Quad {
        float x, y, w, h, u1, v1, u2, v2;
        uint32_t colour;
    };
    // Quad i of the batch, back in target pixels.
    Quad quad(int32_t i) const {
        const uint8_t* v = dev->quadCursor + size_t(i) * 96;
        const float ox = dev->screenMap.m[12], oy = dev->screenMap.m[13];
        const float x0 = floatAt(v, 0) + ox, y0 = floatAt(v, 4) + oy;
        const float x2 = floatAt(v, 48) + ox, y2 = floatAt(v, 52) + oy;
        return {x0, y0, x2 - x0, y2 - y0, floatAt(v, 16), floatAt(v, 20), floatAt(v, 64), floatAt(v, 68),
                wordAt(v, 12)};
    }
    std::unique_ptr<BitmapFont> font;
};

TEST_F(BitmapFonts, GlyphsFoundInTheStrip) {
    std::string defaultList;
    for (int c = 33; c <= 255; ++c) defaultList += char(c);
    constexpr int32_t EMPTY = -2, END = -1;  // width 0 where the scan stands; width 0 at the right end
    const struct {
        const char* name;
        bool full;
        std::string list;
        int32_t runs;
        std::vector<std::pair<int32_t, int32_t>> probes;  // list position, run it gets (or EMPTY, END)
    } cases[] = {
        {"as many runs as characters", true, "abc", 3, {{0, 0}, {1, 1}, {2, 2}}},
        {"default list, 222 runs", true, defaultList, 222, {{127, 127}, {128, EMPTY}, {129, 128}, {222, 221}}},
        {"default list, 223 runs", true, defaultList, 223, {{128, 128}, {222, 222}}},
        {"fewer runs than characters", true, "abcdef", 4, {{3, 3}, {4, END}, {5, END}}},
        {"simple, 223 runs", false, defaultList, 223, {{159, 159}, {160, EMPTY}, {161, 160}, {222, 221}}},
        {"simple, 100 runs", false, defaultList, 100, {{99, 99}, {100, END}, {222, END}}},
    };
    for (const auto& c : cases) {
        const int32_t width = c.runs * 4 + 3;
        if (c.full)
            fontBuildFromStrip(*font, makeStrip(width, 5, evenGlyphs(c.runs, 2, 2)), width, 5, c.list.c_str(),
                               SCRIPT_FONT_0);
        else
            fontBuildFromStripSimple(*font, makeStrip(width, 5, evenGlyphs(c.runs, 2, 2)), width, 5, c.list.c_str(),
                                     SCRIPT_FONT_0);
        for (const auto& [m, run] : c.probes) {
            const GlyphCell& g = font->glyphs[m];
            EXPECT_EQ(g.width, run >= 0 ? 2 : 0) << c.name << " " << m;
            const int32_t stripX = run >= 0 ? run * 4 : width;
            if (run != EMPTY) {
                EXPECT_EQ(g.stripX, stripX) << c.name << " " << m;
            }
        }
        EXPECT_EQ(font->maxGlyphWidth, 2) << c.name;
    }
    // A character outside the list draws the first listed character's glyph; a listed twice keeps its
    // last position.
    fontBuildFromStrip(*font, makeStrip(20, 5, evenGlyphs(4, 2, 2)), 20, 5, "abca", SCRIPT_FONT_0);
    EXPECT_EQ(fontGlyphIndex(*font, 'z'), 0);
    EXPECT_EQ(fontGlyphIndex(*font, 'b'), 1);
    EXPECT_EQ(fontGlyphIndex(*font, 'a'), 3);
    EXPECT_EQ(fontGlyphIndex(*font, 'c' + 256), 2);  // the low 8 bits
}

TEST_F(BitmapFonts, RowsAndPages) {
    // 40 rows high, one 1,000-column glyph a row: rows at 0, 41, 82 ..., the 50th row on page 1.
    const int32_t n = 50, width = n * 1100;
    fontBuildFromStripSimple(*font, makeStrip(width, 40, evenGlyphs(n, 1000, 100)), width, 40, std::string(n, 'x').c_str(),
                             SCRIPT_FONT_0);
    for (int32_t m = 0; m < 49; ++m) {
        EXPECT_EQ(font->glyphs[m].pageY, 41 * m) << m;
        EXPECT_EQ(font->glyphs[m].pageX, 0) << m;
        EXPECT_EQ(font->glyphs[m].texture, SCRIPT_FONT_0) << m;
    }
    EXPECT_EQ(font->glyphs[49].pageY, 0);
    EXPECT_EQ(font->glyphs[49].texture, SCRIPT_FONT_0 + 1);
    EXPECT_EQ(font->lastPage, 1);
    EXPECT_EQ(font->stripPixels, nullptr);
    ASSERT_NE(page(SCRIPT_FONT_0 + 1), nullptr);
    EXPECT_EQ(page(SCRIPT_FONT_0 + 1)->width, FONT_PAGE_SIZE);
    EXPECT_EQ(page(SCRIPT_FONT_0 + 1)->mipmapped, 0);  // made with the option at 16
    EXPECT_EQ(page(SCRIPT_FONT_0 + 2), nullptr);

    // Two glyphs share a row while their columns span less than 2,048.
    const struct {
        int32_t secondX, secondWidth;
        int32_t rowOfSecond, pageXOfSecond;
    } spans[] = {{1000, 1047, 0, 1000}, {1000, 1048, 41, 0}, {2047, 1, 41, 0}, {2046, 1, 0, 2046}};
    for (const auto& s : spans) {
        const int32_t w = s.secondX + s.secondWidth;
        fontBuildFromStripSimple(*font, makeStrip(w, 40, {{0, 990}, {s.secondX, s.secondWidth}}), w, 40, "ab",
                                 SCRIPT_FONT_0);
        EXPECT_EQ(font->glyphs[1].pageY, s.rowOfSecond) << s.secondX << "+" << s.secondWidth;
        EXPECT_EQ(font->glyphs[1].pageX, s.pageXOfSecond) << s.secondX << "+" << s.secondWidth;
    }
}

TEST_F(BitmapFonts, PagesKeepColourAndDoubleAlpha) {
    const std::vector<Glyph> glyphs = {{2, 3, 100}, {8, 2, 128}, {12, 1, 127}, {15, 1, 200}};
    fontBuildFromStrip(*font, makeStrip(17, 6, glyphs), 17, 6, "abcd", SCRIPT_FONT_0);
    ASSERT_NE(page(SCRIPT_FONT_0), nullptr);
    // The row is copied from the first glyph's column: strip column x lands at x - 2.
    const struct {
        int32_t stripX, y;
        uint8_t alpha;
    } cases[] = {{2, 0, 200}, {4, 5, 200}, {8, 3, 255}, {12, 1, 254}, {15, 2, 255}, {6, 2, 0}};
    for (const auto& c : cases) {
        const uint8_t* p = pagePixel(SCRIPT_FONT_0, c.stripX - 2, c.y);
        EXPECT_EQ(p[3], c.alpha) << c.stripX;
        if (c.alpha) {
            EXPECT_EQ(p[0], c.stripX) << c.stripX;
            EXPECT_EQ(p[1], 7) << c.stripX;
            EXPECT_EQ(p[2], c.y) << c.stripX;
        }
    }
    EXPECT_EQ(pagePixel(SCRIPT_FONT_0, 0, 6)[3], 0);  // below the row
}

TEST_F(BitmapFonts, Bounds) {
    // A list of 300 characters is cut to 256.
    std::string list;
    for (int i = 0; i < 300; ++i) list += char(1 + i % 255);
    fontBuildFromStrip(*font, makeStrip(12, 4, evenGlyphs(3, 2, 2)), 12, 4, list.c_str(), SCRIPT_FONT_0);
    EXPECT_EQ(std::strlen(font->charList), 256u);
    EXPECT_EQ(fontGlyphIndex(*font, 1), 255);  // character 1 again at 255, not at 255 + 45

    // A glyph of 2,100 columns fits no row: width 0; its neighbours are placed.
    fontBuildFromStripSimple(*font, makeStrip(2110, 4, {{0, 2}, {4, 2100}, {2106, 3}}), 2110, 4, "abc", SCRIPT_FONT_0);
    EXPECT_EQ(font->glyphs[1].width, 0);
    EXPECT_EQ(font->glyphs[2].width, 3);
    EXPECT_EQ(font->glyphs[2].pageY, 5);

    // A strip of 2,100 rows builds no page.
    devTextureRelease(*dev, SCRIPT_FONT_0);
    fontBuildFromStrip(*font, makeStrip(4, 2100, {{0, 2}}), 4, 2100, "a", SCRIPT_FONT_0);
    EXPECT_EQ(font->lastPage, -1);
    EXPECT_EQ(font->glyphs[0].width, 0);
    EXPECT_EQ(page(SCRIPT_FONT_0), nullptr);
    EXPECT_EQ(fontDrawChar(*font, 0, 0, 'a', 1, 1, 1, 1), 0.0f);
    EXPECT_EQ(dev->quadCount, 0);

    // Pages stop at the reservation: seven rows of 1,100 pixels need seven pages, the text font has six
    // (1014-1019; 1020 is the grey texture).
    std::vector<uint8_t> grey(8 * 8 * 4, 128);
    devTextureSetSquare(*dev, 1020, 8, grey.data(), 8, 0);
    fontBuildFromStripSimple(*font, makeStrip(7 * 2050, 1100, evenGlyphs(7, 2, 2048)), 7 * 2050, 1100, "abcdefg",
                             TEXT_FONT_FIRST_TEXTURE);
    EXPECT_EQ(font->lastPage, 5);
    EXPECT_EQ(font->glyphs[5].texture, 1019);
    EXPECT_EQ(font->glyphs[5].width, 2);
    EXPECT_EQ(font->glyphs[6].width, 0);
    EXPECT_EQ(page(1020)->width, 8);
    fontFreeTextures(*font);

    const int32_t reservations[][2] = {{1600, 16}, {1616, 16}, {1840, 16}, {1014, 6}, {2013, 10}, {2023, 10}};
    for (const auto& r : reservations) EXPECT_EQ(fontPageReservation(r[0]), r[1]) << r[0];
}

TEST_F(BitmapFonts, TextQueuesOneQuadPerGlyph) {
    // Glyphs: A 3 wide at strip column 0, B 5 wide at 5; strip 4 rows high.
    fontBuildFromStripSimple(*font, makeStrip(12, 4, {{0, 3}, {5, 5}}), 12, 4, "AB", SCRIPT_FONT_0);
    EXPECT_EQ(font->spaceWidth, 4.0f);
    EXPECT_EQ(font->charSpacing, 1.0f);
    EXPECT_EQ(font->alpha, 1.0f);
    fontSetAlpha(*font, 0.5f);
    devFlushBatches(*dev);
    fontDrawString(*font, 10, 20, " AB", 2, 1, 0, 1);
    ASSERT_EQ(dev->quadCount, 2);
    const Quad a = quad(0), b = quad(1);
    // The space advances 4 x 2; A is 3 x 2 wide and 4 x 2 high, then 1 x 2 of spacing.
    EXPECT_FLOAT_EQ(a.x, 18);
    EXPECT_FLOAT_EQ(a.y, 20);
    EXPECT_FLOAT_EQ(a.w, 6);
    EXPECT_FLOAT_EQ(a.h, 8);
    EXPECT_FLOAT_EQ(a.u1, 0);
    EXPECT_FLOAT_EQ(a.v1, 0);
    EXPECT_FLOAT_EQ(a.u2, 3.0f / 2048);
    EXPECT_FLOAT_EQ(a.v2, 4.0f / 2048);
    EXPECT_EQ(a.colour, 0x7FFF00FFu);
    EXPECT_FLOAT_EQ(b.x, 26);
    EXPECT_FLOAT_EQ(b.w, 10);
    EXPECT_FLOAT_EQ(b.u1, 5.0f / 2048);
    EXPECT_FLOAT_EQ(b.u2, 10.0f / 2048);
    EXPECT_EQ(dev->stageSlots[0], SCRIPT_FONT_0);

    // Widths count the trailing spacing.
    EXPECT_FLOAT_EQ(fontTextWidth(*font, " AB"), 4 + 3 + 1 + 5 + 1);
    EXPECT_FLOAT_EQ(fontTextWidthScaled(*font, " AB", 2), 2 * (4 + 3 + 1 + 5 + 1));
    EXPECT_FLOAT_EQ(fontTextWidth(*font, ""), 0);

    // Centred: starts at trunc(x - width / 2) = trunc(100.9 - 5) = 95.
    devFlushBatches(*dev);
    fontDrawStringCentered(*font, 100.9f, 0, "AB", 1, 1, 1, 1);
    ASSERT_EQ(dev->quadCount, 2);
    EXPECT_FLOAT_EQ(quad(0).x, 95);
    devFlushBatches(*dev);
    fontDrawString(*font, 0, 0, "", 1, 1, 1, 1);
    EXPECT_EQ(dev->quadCount, 0);
}

TEST_F(BitmapFonts, FreeingAOnePageFontReleasesOnlyItsSlot) {
    std::vector<uint8_t> white(8 * 8 * 4, 255);
    devTextureSetSquare(*dev, SCRIPT_FONT_0 - 1, 8, white.data(), 8, 0);
    devTextureSetSquare(*dev, SCRIPT_FONT_0 + 1, 8, white.data(), 8, 0);
    fontBuildFromStrip(*font, makeStrip(4, 4, {{0, 2}}), 4, 4, "a", SCRIPT_FONT_0);
    ASSERT_TRUE(devTextureExists(*dev, SCRIPT_FONT_0));
    fontFreeTextures(*font);
    EXPECT_FALSE(devTextureExists(*dev, SCRIPT_FONT_0));
    EXPECT_TRUE(devTextureExists(*dev, SCRIPT_FONT_0 - 1));
    EXPECT_TRUE(devTextureExists(*dev, SCRIPT_FONT_0 + 1));
}

TEST(FontSlots, TheCurrentFontIsTheTextFontOutsideTheScriptFonts) {
    const int32_t kept = currentFontSlot;
    for (int32_t slot : {-1, 16, -7, 1000}) {
        currentFontSlot = slot;
        EXPECT_EQ(&currentFont(), &textFont) << slot;
    }
    currentFontSlot = 3;
    EXPECT_EQ(&currentFont(), &scriptFonts[3]);
    scriptFonts[3].spaceWidth = 9.0f;
    EXPECT_EQ(currentFontSpaceWidth(), 9.0f);
    scriptFonts[3].spaceWidth = 4.0f;
    currentFontSlot = kept;
}

// On llvmpipe: the page as the GPU holds it, and a text drawn in white read back.
class BitmapFontsGl : public GlDevice {};

TEST_F(BitmapFontsGl, APageReadsBackAndATextDrawsInsideItsCells) {
    if (!dev->effectTable.rows[0].name) devConstructEffectTable(*dev);
    devEnsureBuiltinEffect(*dev, dev->effectTable.buffers[ROW_QUADS]);
    devEnsureBuiltinEffect(*dev, dev->effectTable.buffers[ROW_QUADSBLEND]);
    BitmapFont font;
    fontSetDevice(font, dev);
    // "I" a solid 2 x 6 bar, "L" a bar with a foot; white glyphs at alpha 128 (255 in the page).
    uint8_t* strip = static_cast<uint8_t*>(std::calloc(12 * 6, 4));
    auto set = [&](int32_t x, int32_t y) { std::memset(strip + (size_t(y) * 12 + size_t(x)) * 4, 255, 3), strip[(size_t(y) * 12 + size_t(x)) * 4 + 3] = 128; };
    for (int32_t y = 0; y < 6; ++y) set(0, y), set(1, y), set(4, y);
    for (int32_t x = 4; x < 8; ++x) set(x, 5);
    fontBuildFromStripSimple(font, strip, 12, 6, "IL", SCRIPT_FONT_0);
    const DeviceTexture* page = devTextureGet(*dev->currentStore, SCRIPT_FONT_0);
    ASSERT_NE(page, nullptr);
    const std::vector<uint8_t> level = readLevel(textureD3D11(*page).texture.get(), 0);
    ASSERT_EQ(level.size(), size_t(FONT_PAGE_SIZE) * FONT_PAGE_SIZE * 4);
    EXPECT_EQ(level[3], 255);                                      // (0, 0) of "I"
    EXPECT_EQ(level[(size_t(5) * FONT_PAGE_SIZE + 7) * 4 + 3], 255);  // the foot of "L"
    EXPECT_EQ(level[(size_t(2) * FONT_PAGE_SIZE + 2) * 4 + 3], 0);

    devSetState(*dev, 9, 13);
    devViewportFull(*dev);
    devClearRgba(*dev, 0, 0, 0, 1);
    devSetState(*dev, 1, 0);
    devSetState(*dev, 6, 1);
    fontDrawString(font, 20, 30, "IL", 4, 1, 1, 1);  // I: 8 x 24 at (20, 30); L from 20 + 8 + 4 = 32
    devFlushBatches(*dev);
    devSetState(*dev, 6, 0);
    devSetState(*dev, 1, 1);
    int32_t w = 0, h = 0;
    uint8_t* pixels = devReadBackBuffer(*dev, &w, &h);
    ASSERT_NE(pixels, nullptr);
    // Pages are sampled linearly: edges blend, so lit means brighter than 100 and the cells' outer
    // texels are not fully white.
    auto red = [&](int32_t x, int32_t y) { return int32_t(pixels[(size_t(y) * size_t(w) + size_t(x)) * 4]); };
    int32_t lit = 0;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            if (red(x, y) > 0) {
                ++lit;
                const bool inI = x >= 20 && x < 28 && y >= 30 && y < 54;
                const bool inL = x >= 32 && x < 48 && y >= 30 && y < 54;
                EXPECT_TRUE(inI || inL) << x << "," << y;
            }
    EXPECT_GT(lit, 200);
    EXPECT_GT(red(24, 42), 250);  // the middle of I
    EXPECT_GT(red(34, 40), 100);  // the stem of L
    EXPECT_GT(red(45, 52), 100);  // its foot
    EXPECT_EQ(red(45, 40), 0);    // above the foot
    EXPECT_EQ(red(30, 40), 0);    // the spacing between the two
    std::free(pixels);
    fontFreeTextures(font);
}

}  // namespace
