// The atlas builder on DejaVu Sans: shadow, outline, colours, the missing face, the memory face and
// the clamped sizes; and the fonts folder's look-up that finds the font.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gui/fonts/font_atlas_builder.h"
#include "platform/fonts/system_fonts.h"

namespace {

struct Strip {
    std::vector<uint8_t> pixels;
    int32_t width = 0, height = 0;
    const uint8_t* at(int32_t x, int32_t y) const { return &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
};

std::string dejaVu() { return platformFontPath("DejaVuSans.ttf"); }

struct Style {
    int32_t code, value;
};

Strip render(int32_t size, const std::vector<Style>& styles, const std::string& path = dejaVu()) {
    FontAtlasBuilder b;
    fontInitFreeType(b);
    fontSetAtlasStyle(b, 2, size);
    for (const Style& s : styles) fontSetAtlasStyle(b, s.code, s.value);
    fontOpenFace(b, path.c_str());
    uint8_t* p = fontRenderAtlas(b);
    Strip out;
    out.width = b.atlasWidth;
    out.height = b.atlasHeight;
    out.pixels.assign(p, p + size_t(b.atlasWidth) * size_t(b.atlasHeight) * 4);
    std::free(p);
    fontCloseFace(b);
    return out;
}

struct ColumnRun {
    int32_t start, width;
};

std::vector<ColumnRun> runsOf(const Strip& s) {
    std::vector<ColumnRun> runs;
    for (int32_t x = 0; x < s.width;) {
        auto used = [&](int32_t c) {
            for (int32_t y = 0; y < s.height; ++y)
                if (s.at(c, y)[3]) return true;
            return false;
        };
        if (!used(x)) {
            ++x;
            continue;
        }
        const int32_t start = x;
        while (x < s.width && used(x)) ++x;
        runs.push_back({start, x - start});
    }
    return runs;
}

TEST(FontsFolder, FindsFilesByNameAndOthersByFamily) {
    const std::string path = dejaVu();
    ASSERT_FALSE(path.empty());
    EXPECT_NE(path.find("DejaVuSans.ttf"), std::string::npos);
    EXPECT_EQ(platformFontPath("dejavusans.TTF"), path);  // names compare without case
    // A file no folder holds resolves through its family: a real font file.
    const std::string tahoma = platformFontPath("tahoma.ttf");
    ASSERT_FALSE(tahoma.empty());
    EXPECT_TRUE(std::ifstream(tahoma).good());
    EXPECT_EQ(platformFontPath(""), "");
    bool listed = false;
    for (const FontDirectory& dir : platformFontDirectories())
        for (const std::string& file : dir.files) listed |= dir.path + "/" + file == path;
    EXPECT_TRUE(listed);
}

TEST(FontAtlas, ShadowIsAHalfTransparentCopyFivePixelsOff) {
    const Strip s = render(16, {{1, 0xFFFFFF}, {6, 0xA000A}, {13, 150}});
    ASSERT_GT(s.width, 100);
    int32_t checked = 0;
    for (int32_t y = 0; y + 5 < s.height; ++y)
        for (int32_t x = 0; x + 5 < s.width; ++x) {
            const uint8_t* p = s.at(x, y);
            const uint8_t* q = s.at(x + 5, y + 5);
            if (p[3] != 255 || p[0] != 255 || q[0] != 0) continue;  // a body pixel whose copy shows
            EXPECT_EQ(q[3], 150) << x << "," << y;
            EXPECT_EQ(q[1] | q[2], 0) << x << "," << y;
            ++checked;
        }
    EXPECT_GT(checked, 200);
    // Without the shadow no pixel is black.
    const Strip plain = render(16, {{1, 0xFFFFFF}});
    for (size_t i = 0; i < plain.pixels.size(); i += 4)
        if (plain.pixels[i + 3] == 255) {
            ASSERT_EQ(plain.pixels[i], 255) << i / 4;
        }
}

TEST(FontAtlas, OutlinePassesWidenEachGlyphOnTheDoubleCanvas) {
    const Strip none = render(16, {{1, 0xFFFFFF}, {8, 0x0000FF}, {5, 0}});
    const Strip two = render(16, {{1, 0xFFFFFF}, {8, 0x0000FF}, {5, 2}});
    for (size_t i = 0; i < none.pixels.size(); i += 4)
        if (none.pixels[i + 3] == 255) {
            ASSERT_EQ(none.pixels[i + 2], 255) << "outline colour at " << i / 4;
        }
    int32_t red = 0;
    for (size_t i = 0; i < two.pixels.size(); i += 4)
        red += two.pixels[i + 3] == 255 && two.pixels[i] == 255 && two.pixels[i + 1] == 0;
    EXPECT_GT(red, 100);
    // Two canvas pixels each side are exactly one halved column each side. (The outline may join the
    // two runs of a glyph whose strokes are apart.)
    const std::vector<ColumnRun> a = runsOf(none), b = runsOf(two);
    ASSERT_GT(b.size(), 200u);
    size_t k = 0;
    for (const ColumnRun& wide : b) {
        ASSERT_LT(k, a.size());
        EXPECT_EQ(a[k].start, wide.start + 1) << wide.start;
        while (k + 1 < a.size() && a[k + 1].start < wide.start + wide.width) ++k;
        EXPECT_EQ(a[k].start + a[k].width, wide.start + wide.width - 1) << wide.start;
        ++k;
    }
    EXPECT_EQ(k, a.size());
}

TEST(FontAtlas, ColoursByRow) {
    const struct {
        const char* name;
        std::vector<Style> styles;
        bool uniform;
    } cases[] = {
        {"codes 1 and 8", {{1, 0x3366CC}, {8, 0x102030}, {5, 2}}, true},
        {"codes 3 and 4", {{3, 0x0000FF}, {4, 0xFF0000}}, false},
    };
    for (const auto& c : cases) {
        const Strip s = render(16, c.styles);
        int32_t topBlue = -1, bottomBlue = -1;  // blue of the first and last rows holding a body pixel
        for (int32_t y = 0; y < s.height; ++y)
            for (int32_t x = 0; x < s.width; ++x) {
                const uint8_t* p = s.at(x, y);
                if (p[3] != 255) continue;
                if (c.uniform) {
                    const bool body = p[0] == 0xCC && p[1] == 0x66 && p[2] == 0x33;
                    const bool line = p[0] == 0x30 && p[1] == 0x20 && p[2] == 0x10;
                    const bool between = p[0] >= 0x30 && p[0] <= 0xCC && p[2] >= 0x10 && p[2] <= 0x33;
                    ASSERT_TRUE(body || line || between) << c.name << " " << x << "," << y;
                } else if (p[1] == 0) {
                    if (topBlue < 0) topBlue = p[2];
                    bottomBlue = p[2];
                }
            }
        if (!c.uniform) {
            EXPECT_LT(topBlue, bottomBlue) << c.name;  // red at the top, blue at the bottom (R + 65536 B)
        }
    }
}

TEST(FontAtlas, MissingFaceGivesATransparentTwoByTwoStrip) {
    FontAtlasBuilder b;
    fontInitFreeType(b);
    EXPECT_FALSE(fontOpenFace(b, "/nonexistent/font.ttf"));
    EXPECT_FALSE(fontOpenMemoryFace(b, reinterpret_cast<const uint8_t*>("not a font"), 10));
    uint8_t* p = fontRenderAtlas(b);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(b.atlasWidth, 2);
    EXPECT_EQ(b.atlasHeight, 2);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(p[i], 0);
    std::free(p);
}

TEST(FontAtlas, AMemoryFaceKeepsItsOwnCopy) {
    std::ifstream in(dejaVu(), std::ios::binary);
    auto* bytes = new std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    FontAtlasBuilder b;
    fontInitFreeType(b);
    fontSetAtlasStyle(b, 2, 12);
    ASSERT_TRUE(fontOpenMemoryFace(b, bytes->data(), bytes->size()));
    delete bytes;  // the caller's bytes go; the face still reads
    uint8_t* p = fontRenderAtlas(b);
    const Strip file = render(12, {});
    ASSERT_EQ(b.atlasWidth, file.width);
    ASSERT_EQ(b.atlasHeight, file.height);
    EXPECT_EQ(std::vector<uint8_t>(p, p + file.pixels.size()), file.pixels);
    std::free(p);
}

TEST(FontAtlas, SizesAndEffectsAreClamped) {
    FontAtlasBuilder b;
    fontSetAtlasStyle(b, 2, 100000);
    EXPECT_EQ(b.pixelSize, ATLAS_MAX_PIXEL_SIZE);
    fontSetAtlasStyle(b, 2, -5);
    EXPECT_EQ(b.pixelSize, 1);
    fontSetAtlasStyle(b, 5, 1000);
    fontSetAtlasStyle(b, 11, -3);
    fontSetAtlasStyle(b, 6, 0x7FFF0003);
    EXPECT_EQ(b.outlinePasses, 64);
    EXPECT_EQ(b.boldFactor, 0);
    EXPECT_EQ(b.shadowX, 3);
    EXPECT_EQ(b.shadowY, 64);
    EXPECT_EQ(b.shadowOn, 1);
    fontSetAtlasStyle(b, 12, 77);  // no such code
    // A pixel size of 100,000 renders at 512, a canvas too large: the empty strip.
    const Strip huge = render(100000, {});
    EXPECT_EQ(huge.width, 2);
    EXPECT_EQ(huge.height, 2);
}

TEST(FontAtlas, TheStripIsHalfTheEvenCanvasWithRunsPerVisibleGlyph) {
    FontAtlasBuilder b;
    fontInitFreeType(b);
    fontSetAtlasStyle(b, 2, 20);
    ASSERT_TRUE(fontOpenFace(b, dejaVu().c_str()));
    const int32_t ascender = b.ascender, descender = b.descender;
    uint8_t* p = fontRenderAtlas(b);
    std::free(p);
    // The lowest glyph bottom lies between the box's bottom and the baseline.
    EXPECT_GE(b.atlasHeight * 2, ascender + 1);
    EXPECT_LE(b.atlasHeight * 2, ascender - descender + 2);
    // In the player's text-font style (bold 12 joins the strokes of each glyph) every character with
    // pixels is one run: all of 33..255 but the no-break space.
    const Strip s = render(48, {{1, 0xFFFFFF}, {8, 0}, {11, 12}, {5, 0}, {6, 0xA000A}, {13, 150}});
    EXPECT_EQ(runsOf(s).size(), 222u);
}

}  // namespace
