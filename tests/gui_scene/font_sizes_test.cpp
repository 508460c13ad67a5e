// Text of three createFont fonts (DejaVu Sans 12, 24 and 48) and of the default text font drawn by a
// script with drawString, read back from the player's frame: each byte of a text is drawn where the
// font's advance rule puts it, as FreeType draws that character (its width and its rows within a
// pixel and a half), and nothing is drawn elsewhere. A UTF-8 "é" is two bytes and so two characters,
// "Ã" and "©"; the byte 233 alone is "é".

#include "gui_scene_fixture.h"

#include <string>

#include "freetype_glyphs.h"
#include "gui/fonts/bitmap_font.h"
#include "platform/fonts/system_fonts.h"

namespace {

const char* const FONTS_SCRIPT = R"(char single[16];
void OPEN()
{
    createFont(0, "DejaVuSans.ttf", 255, 255, 255, 0, 0, 0, 12, 0, 0, 0);
    createFont(1, "DejaVuSans.ttf", 255, 255, 255, 0, 0, 0, 24, 0, 0, 0);
    createFont(2, "DejaVuSans.ttf", 255, 255, 255, 0, 0, 0, 48, 0, 0, 0);
    stradd(single, 67);
    stradd(single, 97);
    stradd(single, 102);
    stradd(single, 233);
}
void LOOP()
{
    renderBEGIN();
    clearRenderRGBA(0.0, 0.0, 0.0, 1.0);
    setFont(0);
    drawString(20.0, 20.0, "ABC abc 123", 1.0, 1.0, 1.0, 1.0);
    setFont(1);
    drawString(20.0, 60.0, "ABC abc 123", 1.0, 1.0, 1.0, 1.0);
    setFont(2);
    drawString(20.0, 120.0, "ABC abc 123", 1.0, 1.0, 1.0, 1.0);
    setFont(-1);
    drawString(20.0, 260.0, "Café", 0.5, 1.0, 1.0, 1.0);
    drawString(20.0, 360.0, single, 0.5, 1.0, 1.0, 1.0);
    renderEND();
}
void CLOSE()
{
}
)";

struct Line {
    const char* name;
    const BitmapFont* font;
    std::string bytes;
    float x, y, size;
    const char* file;  // the outline font the reference renders
    int32_t pixelSize, bold;
};

TEST_F(GuiScene, EachByteOfATextDrawsItsOwnCharacterInEveryFontAndSize) {
    writePack(FONTS_SCRIPT);
    constexpr int32_t SHOT = 6;
    captureAt(SHOT);
    ASSERT_EQ(run([](int32_t frame) { return frame < SHOT; }), 0);
    const Picture p = captured(SHOT);
    ASSERT_GT(p.width, 0);

    const Line lines[] = {
        {"createFont 12", &scriptFonts[0], "ABC abc 123", 20, 20, 1, "DejaVuSans.ttf", 12, 0},
        {"createFont 24", &scriptFonts[1], "ABC abc 123", 20, 60, 1, "DejaVuSans.ttf", 24, 0},
        {"createFont 48", &scriptFonts[2], "ABC abc 123", 20, 120, 1, "DejaVuSans.ttf", 48, 0},
        // The start-up text font: 48 pixels, bold 12, its shadow black (unseen over black).
        {"text font, UTF-8", &textFont, "Caf\xC3\xA9", 20, 260, 0.5f, "tahoma.ttf", 48, 12},
        {"text font, one byte", &textFont, "Caf\xE9", 20, 360, 0.5f, "tahoma.ttf", 48, 12},
    };
    std::vector<Box> drawnBoxes;
    for (const Line& line : lines) {
        SCOPED_TRACE(line.name);
        const BitmapFont& f = *line.font;
        ASSERT_GT(f.stripHeight, 0);
        const FreeTypeGlyphs reference(platformFontPath(line.file), line.pixelSize, line.bold);
        ASSERT_TRUE(reference.ok);
        const float height = float(f.stripHeight) * line.size;
        // fontDrawString: a space advances size x spaceWidth, any other byte its width x size plus
        // size x charSpacing.
        float x = line.x;
        for (const char c : line.bytes) {
            const uint8_t ch = uint8_t(c);
            if (ch == ' ') {
                x += line.size * f.spaceWidth;
                continue;
            }
            const float w = float(f.glyphs[fontGlyphIndex(f, ch)].width) * line.size;
            const Box cell{x, line.y, w, height};
            drawnBoxes.push_back(cell);
            x += w + line.size * f.charSpacing;
            // Faint edges of a neighbour sampled between texels do not count.
            const Ink ink = inkIn(p, {cell.x - 1, cell.y - 1, cell.w + 2, cell.h + 2},
                                  [](const std::array<int32_t, 3>& v) { return v[0] > 100; });
            const GlyphInk even = reference.ink(ch, 0), odd = reference.ink(ch, 1);
            ASSERT_TRUE(ink.any()) << "byte " << int(ch);
            ASSERT_TRUE(even.any()) << "byte " << int(ch);
            const float wantWidth = float(std::max(even.right - even.left, odd.right - odd.left) + 1) * line.size;
            EXPECT_NEAR(float(ink.right - ink.left + 1), wantWidth, 1.5f + line.size) << "width of byte " << int(ch);
            EXPECT_NEAR(float(ink.top) - line.y, float(even.top) * line.size, 1.5f + line.size) << "top of byte " << int(ch);
            EXPECT_NEAR(float(ink.bottom) - line.y, float(even.bottom) * line.size, 1.5f + line.size)
                << "bottom of byte " << int(ch);
        }
    }
    // Nothing lit outside the characters' cells.
    const Ink stray = inkIn(p, {0, 0, float(p.width), float(p.height)}, [&](const std::array<int32_t, 3>& v) { return v[0] > 40; });
    for (int32_t y = 0; y < p.height; ++y)
        for (int32_t x = 0; x < p.width; ++x) {
            if (p.at(x, y)[0] <= 40) continue;
            bool inside = false;
            for (const Box& b : drawnBoxes) inside |= b.holds(float(x), float(y), 2);
            ASSERT_TRUE(inside) << "lit pixel " << x << "," << y;
        }
    EXPECT_TRUE(stray.any());
}

}  // namespace
