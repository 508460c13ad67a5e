// Prints the width and height of one character's cell in the player's text font (built as start-up
// builds it, without a device): "text_font_cell H" gives "WIDTH HEIGHT".

#include <cstdio>

#include "gui/fonts/bitmap_font.h"
#include "gui/fonts/startup_fonts.h"
#include "tool_args.h"

int main(int argc, char** argv) {
    ToolArgs args("text_font_cell",
                  "usage: text_font_cell CHARACTER\nPrints the width of the character's cell in the text font and "
                  "the font's strip height.\n",
                  {});
    if (!args.read(argc, argv, 1, 1)) return args.status();
    if (!args.file(0)[0]) return args.usageError("no character");
    textFontBuild();
    const GlyphCell& cell = textFont.glyphs[fontGlyphIndex(textFont, static_cast<unsigned char>(args.file(0)[0]))];
    std::printf("%d %d\n", cell.width, textFont.stripHeight);
    return cell.width > 0 ? 0 : 1;
}
