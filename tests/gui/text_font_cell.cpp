// Prints the width and height of one character's cell in the player's text font (built as start-up
// builds it, without a device): "text_font_cell H" gives "WIDTH HEIGHT".

#include <cstdio>

#include "gui/fonts/bitmap_font.h"
#include "gui/fonts/startup_fonts.h"

int main(int argc, char** argv) {
    if (argc != 2 || !argv[1][0]) {
        std::fprintf(stderr, "usage: text_font_cell CHARACTER\n");
        return 2;
    }
    textFontBuild();
    const GlyphCell& cell = textFont.glyphs[fontGlyphIndex(textFont, static_cast<unsigned char>(argv[1][0]))];
    std::printf("%d %d\n", cell.width, textFont.stripHeight);
    return cell.width > 0 ? 0 : 1;
}
