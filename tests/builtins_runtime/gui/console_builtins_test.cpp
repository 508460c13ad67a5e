// The text console: printing, wrapping and scrolling with and without scroll-back, the window
// scrolls, reading cells back into script texts, and the quads drawConsole queues on the recording
// device.

#include "../runtime_scene_fixture.h"
#include "../runtime_test_support.h"

#include "builtins/runtime/gui/text_console.h"
#include "device/draw/quad_batches.h"
#include "device/state_switcher.h"
#include "device/textures/render_targets.h"
#include "gui/fonts/bitmap_font.h"
#include "gui/fonts/startup_fonts.h"
#include "player/frame/frame_drive.h"
#include "render/drawing/render_states.h"

#include <string>
#include <vector>

namespace {

// The console is one global object. The tests drive it through the script rows and then read its
// cells, cursor and view directly.
TextConsole& con = textConsole;

// `row` counts rows of the grid, not of the screen, so with scroll-back it may lie below the
// console's height. Cells holding 0 show as '.', which keeps them apart from printed spaces, and a
// negative `to` means the full width.
std::string gridRow(int32_t row, int32_t from = 0, int32_t to = -1) {
    if (to < 0) to = con.width;
    std::string s;
    for (int32_t c = from; c < to; ++c) {
        const uint8_t ch = con.chars[c + con.width * row];
        s += ch ? char(ch) : '.';
    }
    return s;
}

void printText(const std::string& text) {
    TextBuffer t(text, text.size() + 1);
    callRuntimeInt("int print(char *_s)", BuiltinArgs().text(0, t.data(), t.size()));
}

int32_t call(const char* row) {
    BuiltinArgs a;
    return callRuntimeInt(row, a);
}

void init(int32_t w, int32_t h) { callRuntimeInt("int initConsole(int w,int h)", BuiltinArgs().i(0, w).i(1, h)); }

// These 25 letters fill two rows of a console 10 wide and leave 5 on a third.
const char* const LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXY";

using ConsoleRows = RuntimeScript;

TEST_F(ConsoleRows, SizesWrapsAndScrollBack) {
    // Sizes are brought into range instead of refused: 800 columns become 512, and 0 or a negative
    // number becomes 1.
    init(800, 20);
    EXPECT_EQ(con.width, 512);
    EXPECT_EQ(con.height, 20);
    init(0, -3);
    EXPECT_EQ(con.width, 1);
    EXPECT_EQ(con.height, 1);

    // Three lines go into a console two rows high. Without scroll-back the first line is lost and
    // grid row 2 stays empty. With it all three lines stay in the grid and the view starts at 3 -
    // 2 = 1.
    struct Case {
        bool scrollBack;
        const char* rows[3];
        int32_t viewOffset;
    } cases[] = {
        {false, {"KLMNOPQRST", "UVWXY.....", ".........."}, -1},
        {true, {"ABCDEFGHIJ", "KLMNOPQRST", "UVWXY....."}, 1},
    };
    for (const Case& c : cases) {
        init(10, 2);
        // Scroll-back has to be on before printing, because a line scrolled off without it is
        // gone. The cursor stays in screen rows in both modes and ends in column 5 of row 1.
        if (c.scrollBack) callRuntimeInt("int console(int edit)", BuiltinArgs().i(0, 1));
        printText(LETTERS);
        for (int r = 0; r < 3; ++r) EXPECT_EQ(gridRow(r), c.rows[r]) << c.scrollBack << " row " << r;
        EXPECT_EQ(con.cursorX, 5);
        EXPECT_EQ(con.cursorY, 1);
        EXPECT_EQ(con.viewOffset, c.viewOffset);
    }
}

TEST_F(ConsoleRows, BorderThenScrollMovesOnlyTheWindow) {
    init(6, 3);
    // The 17 letters lie as "abcdef", "ghijkl" and "mnopq.".
    printText("abcdefghijklmnopq");
    // A far edge of -1 stands for the console's own edge. Far edges are exclusive, so this window
    // covers columns 2 to 5 of rows 1 and 2.
    callRuntimeInt("int border(int x1,int y1,int x2,int y2)", BuiltinArgs().i(0, 2).i(1, 1).i(2, -1).i(3, -1));
    EXPECT_EQ(con.windowX2, 6);
    EXPECT_EQ(con.windowY2, 3);
    // Row 2's "opq." moves up over "ijkl" and leaves blanks behind it, while "gh" and "mn" to the
    // left of the window stay.
    call("int scroll()");
    EXPECT_EQ(gridRow(0), "abcdef");
    EXPECT_EQ(gridRow(1), "ghopq.");
    EXPECT_EQ(gridRow(2), "mn....");
    call("int scrollright()");
    EXPECT_EQ(gridRow(1), "gh.opq");
    call("int scrollleft()");
    EXPECT_EQ(gridRow(1), "ghopq.");
    call("int scrolldown()");
    EXPECT_EQ(gridRow(1), "gh....");
    EXPECT_EQ(gridRow(2), "mnopq.");
    // A window past the console's edges is cut to them.
    callRuntimeInt("int border(int x1,int y1,int x2,int y2)", BuiltinArgs().i(0, 0).i(1, 0).i(2, 900).i(3, 900000));
    call("int scrollleft()");
    EXPECT_EQ(gridRow(0), "bcdef.");
}

TEST_F(ConsoleRows, ColoursPackAndCursorsOutsideWriteNothing) {
    init(10, 2);
    callRuntimeInt("int color(int r,int g,int b)", BuiltinArgs().i(0, 255).i(1, 0).i(2, 0));
    callRuntimeInt("int bgcolor(int r,int g,int b)", BuiltinArgs().i(0, 0).i(1, 128).i(2, 255));
    callRuntimeInt("int bgalpha(int alpha)", BuiltinArgs().i(0, 255));
    printText("A");
    EXPECT_EQ(con.fgCells[0], 255u);
    // Colours are packed with red in the lowest byte, then green, blue and alpha: 0, 128, 255 and
    // 255 give 0xFFFF8000.
    EXPECT_EQ(con.bgCells[0], 0xFFFF8000u);
    callRuntimeInt("int locate(int x,int y)", BuiltinArgs().i(0, -2).i(1, 0));
    printText("xyz");
    EXPECT_EQ(gridRow(0), "z.........");  // -2 and -1 advance without writing
    // Column 40 lies past the 10 columns, and the character is dropped without changing row 0.
    callRuntimeInt("int locate(int x,int y)", BuiltinArgs().i(0, 40).i(1, 0));
    printText("q");
    EXPECT_EQ(gridRow(0), "z.........");
    EXPECT_EQ(callRuntimeInt("int charfeed(int x,int y)", BuiltinArgs().i(0, 0).i(1, 0)), 'z');
    EXPECT_EQ(callRuntimeInt("int charfeed(int x,int y)", BuiltinArgs().i(0, 10).i(1, 0)), 0);
    EXPECT_EQ(callRuntimeInt("int charfeed(int x,int y)", BuiltinArgs().i(0, 0).i(1, -1)), 0);
}

TEST_F(ConsoleRows, ScrollBackStopsWritingAtTheGridsEnd) {
    init(100, 75);
    callRuntimeInt("int console(int edit)", BuiltinArgs().i(0, 1));
    const std::string many(300000, 'x');
    printText(many);
    // The number of whole rows that the grid can store at 100 columns.
    const int32_t rows = CONSOLE_CELLS / 100;
    EXPECT_EQ(gridRow(rows - 1), std::string(100, 'x'));
    EXPECT_EQ(con.viewOffset, 300000 / 100 - 74);
    EXPECT_EQ(con.cursorY, 74);
    call("int fullscrollup()");
    EXPECT_EQ(con.viewOffset, rows - 1);
    callRuntimeInt("int console(int edit)", BuiltinArgs().i(0, 0));
    // An offset of -1 marks scroll-back as off, yet fullscrolldown still sets it to 0.
    EXPECT_EQ(con.viewOffset, -1);
    call("int fullscrolldown()");
    EXPECT_EQ(con.viewOffset, 0);
}

TEST_F(ConsoleRows, ReadingBackIntoTexts) {
    init(10, 3);
    // Ten characters fill row 0 exactly, with "abc" in columns 2 to 4.
    printText("  abc     ");
    // A failing linefeed answers 0: for a blank row, which leaves "keep" in place, for row 3 of a
    // console with 3 rows, and for a name that belongs to an int. From column 3, inside the word,
    // leftspace gives its first column, 2, and rightspace the column after it, 5.
    runOpen("char line[16];\nchar blank[16];\nchar got[8];\nchar word[16];\nint l1;\nint l2;\nint l3;\nint g;\n"
            "int cx;\nint left;\nint right;\nint gs;\nint missing;\n",
            "",
            "strcpy(blank, \"keep\");\n"
            "l1 = linefeed(0, \"line\");\n"
            "l2 = linefeed(1, \"blank\");\n"
            "l3 = linefeed(3, \"line\");\n"
            "missing = linefeed(0, \"l1\");\n"
            "locate(-4, 0);\n"
            "g = gettext(\"got\", 100);\n"
            "cx = locationx();\n"
            "locate(3, 0);\n"
            "left = leftspace();\n"
            "right = rightspace();\n"
            "locate(2, 0);\n"
            "gs = gettextspace(\"word\");\n");
    EXPECT_EQ(globalInt("l1"), 1);
    EXPECT_EQ(globalText("line"), "abc");
    EXPECT_EQ(globalInt("l2"), 0);
    EXPECT_EQ(globalText("blank"), "keep");
    EXPECT_EQ(globalInt("l3"), 0);
    EXPECT_EQ(globalInt("missing"), 0);
    EXPECT_EQ(globalInt("g"), 1);
    EXPECT_EQ(globalInt("cx"), 0);
    // Seven characters and the terminator fit. The text starts at column 0 although locate asked
    // for -4.
    EXPECT_EQ(globalText("got"), "  abc  ");  // cut to the variable's 8 bytes
    EXPECT_EQ(globalInt("left"), 2);
    EXPECT_EQ(globalInt("right"), 5);
    EXPECT_EQ(globalInt("gs"), 1);
    EXPECT_EQ(globalText("word"), "abc");
}

// Quads still queued when the device is told depth goes back on.
std::vector<uint32_t> consoleQuadColours;
// Filled by consoleWatch and added to with each draw, so a test that draws twice has to clear them
// in between.
std::vector<float> consoleQuadXs, consoleQuadYs;
RenderDevice* consoleDevice = nullptr;

void consoleWatch(int32_t kind, int32_t value) {
    if (kind != 1 || value != 1 || !consoleDevice) return;
    const RenderDevice& d = *consoleDevice;
    for (int32_t i = 0; i < d.quadCount; ++i) {
        // Quads are 96 bytes apart. Only the first vertex is read, with x at byte 0, y at 4 and
        // the colour at 12.
        const uint8_t* v = d.quadCursor + size_t(i) * 96;
        consoleQuadColours.push_back(wordAt(v, 12));
        // The stored positions lack the screen map's translation, so it is added to get the
        // position on the screen.
        consoleQuadXs.push_back(floatAt(v, 0) + d.screenMap.m[12]);
        consoleQuadYs.push_back(floatAt(v, 4) + d.screenMap.m[13]);
    }
}

class ConsoleDrawing : public RuntimeSceneOnDevice {
protected:
    void SetUp() override {
        // The base class comes first because it supplies `dev`, which the steps after it use.
        RuntimeSceneOnDevice::SetUp();
        devViewportFull(*dev);
        fontsAttachDevice(dev.get());
        textFontBuild();
        savedW = viewWidth;
        savedH = viewHeight;
        // With 320 x 240 a console of 4 x 2 gets cells of 80 x 120, the numbers the drawing tests
        // expect. Both values are globals, hence the copies restored in TearDown.
        viewWidth = 320;
        viewHeight = 240;
        consoleDevice = dev.get();
        renderStateObserver = consoleWatch;
    }
    void TearDown() override {
        // The observer goes first, so that no later state change can reach consoleWatch during the
        // teardown. The font's textures are released while the device is still attached.
        renderStateObserver = nullptr;
        consoleDevice = nullptr;
        consoleQuadColours.clear();
        consoleQuadXs.clear();
        consoleQuadYs.clear();
        viewWidth = savedW;
        viewHeight = savedH;
        fontFreeTextures(textFont);
        fontsAttachDevice(nullptr);
        RuntimeSceneOnDevice::TearDown();
    }
    int32_t savedW = 0, savedH = 0;
};

TEST_F(ConsoleDrawing, BackgroundsForEveryShownCell) {
    init(4, 2);
    callRuntimeInt("int bgcolor(int r,int g,int b)", BuiltinArgs().i(0, 255).i(1, 0).i(2, 255));
    callRuntimeInt("int bgalpha(int alpha)", BuiltinArgs().i(0, 255));
    // Spaces bring no glyph quads, so the 8 quads counted below are backgrounds alone, one for
    // each of the 4 x 2 cells and stored row by row.
    printText("    ");
    callRuntimeInt("int drawConsole(int show)", BuiltinArgs().i(0, 0));
    ASSERT_EQ(consoleQuadColours.size(), 8u);
    EXPECT_EQ(consoleQuadColours[0], 0xFFFF00FFu);
    EXPECT_EQ(consoleQuadColours[4], 0u);  // row 1 never printed
    EXPECT_FLOAT_EQ(consoleQuadXs[1], 80.0f);
    EXPECT_FLOAT_EQ(consoleQuadYs[4], 120.0f);
}

TEST_F(ConsoleDrawing, ScrollBackShowsTheNewestRowsAsGlyphs) {
    init(10, 2);
    callRuntimeInt("int console(int edit)", BuiltinArgs().i(0, 1));
    callRuntimeInt("int color(int r,int g,int b)", BuiltinArgs().i(0, 255).i(1, 0).i(2, 0));
    printText(LETTERS);
    callRuntimeInt("int drawConsole(int show)", BuiltinArgs().i(0, 0));
    // Grid rows 1 and 2 hold 15 letters: one red glyph each, in the two screen rows.
    ASSERT_EQ(consoleQuadColours.size(), 15u);
    // The mask removes the alpha byte, leaving red in the lowest byte.
    for (uint32_t c : consoleQuadColours) EXPECT_EQ(c & 0xFFFFFFu, 0x0000FFu);
    for (float y : consoleQuadYs) EXPECT_LT(y, 240.0f);
    consoleQuadColours.clear();
    // Grid rows 0 and 1 hold A to T, which makes the 20 glyphs.
    callRuntimeInt("int drawConsoleBorder(int show,int x1,int y1,int x2,int y2)",
                   BuiltinArgs().i(0, 0).i(1, 0).i(2, 0).i(3, 160).i(4, 120));
    EXPECT_EQ(consoleQuadColours.size(), 20u);  // grid rows 0 and 1, viewOffset ignored
}

}  // namespace
