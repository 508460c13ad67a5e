// The text console's record and its operations: printing through the cursor, the scrolls of the
// whole console and of its window, and drawing the grid as quads and glyphs.

#include "builtins/runtime/gui/text_console.h"
#include "builtins/runtime/text/text_routines.h"

#include "device/draw/quad_batches.h"
#include "device/textures/texture_slots.h"
#include "gui/fonts/bitmap_font.h"
#include "player/run/run_control.h"
#include "render/drawing/draw_device.h"
#include "render/drawing/render_states.h"

#include <algorithm>
#include <climits>
#include <cstring>

// Keeps a grid of characters with two packed colours per cell, prints into it at a cursor, scrolls
// it and draws it. width is also the row stride of the cell arrays and a divisor, so consoleInit
// has to run before the other operations. viewOffset selects the mode: when negative, vertical
// scrolls move cells; from 0 up it is a row offset into the grid, and they change that offset
// instead. Colours are packed when a cell is written, so a later colour change leaves printed
// cells alone.
TextConsole textConsole;

namespace {

constexpr int32_t TEXT_CONSOLE_WHITE_TEXTURE = 1023;

// The mask keeps the low 8 bits, so values above 1 wrap and do not saturate: 1.0 gives 255, but
// 2.0 gives 510 & 255 = 254.
int32_t packByte(float c) { return int32_t(c * 255.0f) & 255; }

struct Packed {
    uint32_t fg, bg;
};

Packed packedColours(const TextConsole& con) { return {consolePack(con.foreground, false), consolePack(con.background, true)}; }

void copyCell(TextConsole& con, int32_t to, int32_t from) {
    con.chars[to] = con.chars[from];
    con.fgCells[to] = con.fgCells[from];
    con.bgCells[to] = con.bgCells[from];
}

// An emptied cell takes the console's current colours, not those it had, so a scroll uncovers
// cells in the present background.
void clearCell(TextConsole& con, int32_t i, Packed p) {
    con.chars[i] = 0;
    con.fgCells[i] = p.fg;
    con.bgCells[i] = p.bg;
}

// The window clamped to the grid: columns x1..x2-1 within the width, rows y1..y2-1 (after the
// shift) within the grid's rows. Empty when nothing of it lies inside.
struct Window {
    int32_t x1, y1, x2, y2;
    bool empty() const { return x1 >= x2 || y1 >= y2; }
};

Window clampedWindow(const TextConsole& con, int32_t rowShift) {
    const int32_t rows = consoleGridRows(con);
    // Added in 64 bits, so a window edge near the int limit can't overflow before it is clamped.
    const int64_t y1 = int64_t(con.windowY1) + rowShift, y2 = int64_t(con.windowY2) + rowShift;
    return {std::max(con.windowX1, 0), int32_t(std::clamp<int64_t>(y1, 0, rows)), std::min(con.windowX2, con.width),
            int32_t(std::clamp<int64_t>(y2, 0, rows))};
}

// Scroll-back on: the view follows the newest line; off: the whole console moves up a row.
void scrollWholeUp(TextConsole& con) {
    if (con.viewOffset >= 0) {
        if (con.viewOffset < INT_MAX) ++con.viewOffset;
        return;
    }
    const int32_t w = con.width;
    // All rows but the first move: 80 columns by 25 rows give 80 * 24 = 1920 cells. Source and
    // target overlap, hence memmove, and the colour arrays need the count in bytes.
    const size_t moved = size_t(w) * size_t(con.height - 1);
    std::memmove(con.chars, con.chars + w, moved);
    std::memmove(con.fgCells, con.fgCells + w, moved * sizeof(uint32_t));
    std::memmove(con.bgCells, con.bgCells + w, moved * sizeof(uint32_t));
    const Packed p = packedColours(con);
    for (int32_t c = 0; c < w; ++c) clearCell(con, c + w * (con.height - 1), p);
}

float unpack(uint32_t v, int shift) { return float((v >> shift) & 255u) / 255.0f; }

}  // namespace

// The first component goes into the lowest byte, the order in which consoleDraw unpacks it. Four
// components of 1.0 give 0xFFFFFFFF with alpha and 0x00FFFFFF without; c[3] is read only with
// alpha.
uint32_t consolePack(const float c[4], bool withAlpha) {
    uint32_t v = uint32_t(packByte(c[0])) | uint32_t(packByte(c[1])) << 8 | uint32_t(packByte(c[2])) << 16;
    if (withAlpha) v |= uint32_t(packByte(c[3])) << 24;
    return v;
}

// Counts the whole rows that fit into the cell arrays at this width; a partial last row is
// dropped. This is the limit for scroll-back, while height is only the part in view.
int32_t consoleGridRows(const TextConsole& con) { return CONSOLE_CELLS / con.width; }

void consoleInit(TextConsole& con, int32_t w, int32_t h) {
    // The lower bound of 1 keeps consoleGridRows from dividing by zero.
    con.width = std::clamp(w, 1, CONSOLE_MAX_SIDE);
    con.height = std::clamp(h, 1, CONSOLE_MAX_SIDE);
    std::memset(con.chars, 0, sizeof con.chars);
    std::memset(con.fgCells, 0, sizeof con.fgCells);
    std::memset(con.bgCells, 0, sizeof con.bgCells);
    con.cursorX = con.cursorY = 0;
    std::fill(std::begin(con.foreground), std::end(con.foreground), 1.0f);
    std::fill(std::begin(con.background), std::end(con.background), 0.0f);
    con.windowX1 = con.windowY1 = 0;
    con.windowX2 = con.width;
    con.windowY2 = con.height;
    con.viewOffset = -1;
}

void consolePrint(TextConsole& con, const char* bytes, int32_t count) {
    const Packed p = packedColours(con);
    const int32_t rows = consoleGridRows(con);
    for (int32_t i = 0; i < count; ++i) {
        // Worked out again for each character, because scrollWholeUp may raise viewOffset within
        // the loop.
        const int64_t row = int64_t(con.cursorY) + std::max(con.viewOffset, 0);
        // Left of, above, right of the console or past the grid's last row: advance without writing.
        if (con.cursorX >= 0 && con.cursorY >= 0 && con.cursorX < con.width && row < rows) {
            const int32_t cell = con.cursorX + con.width * int32_t(row);
            con.chars[cell] = uint8_t(bytes[i]);
            con.fgCells[cell] = p.fg;
            con.bgCells[cell] = p.bg;
        }
        if (con.cursorX < INT_MAX) ++con.cursorX;
        // Tested for equality, so a cursor placed beyond the width keeps advancing without a wrap;
        // the same holds for cursorY and the height below.
        if (con.cursorX == con.width) {
            con.cursorX = 0;
            if (con.cursorY < INT_MAX) ++con.cursorY;
            if (con.cursorY == con.height) {
                scrollWholeUp(con);
                // The cursor stays on the bottom line in both modes. With height 25 and viewOffset
                // 3 it was on grid row 27; after the scroll the offset is 4 and printing goes on
                // in row 28.
                con.cursorY = con.height - 1;
            }
        }
    }
}

void consoleScrollUp(TextConsole& con) {
    if (con.viewOffset >= 0) {
        // Stops with the grid's last row at the top of the view.
        con.viewOffset = std::min(con.viewOffset + 1, consoleGridRows(con) - 1);
        return;
    }
    const Window win = clampedWindow(con, 0);
    if (win.empty()) return;
    // Goes from the top down so that each row is read before it is overwritten; the other order
    // would spread the bottom row over the window.
    for (int32_t r = win.y1; r < win.y2 - 1; ++r)
        for (int32_t c = win.x1; c < win.x2; ++c) copyCell(con, c + con.width * r, c + con.width * (r + 1));
    const Packed p = packedColours(con);
    for (int32_t c = win.x1; c < win.x2; ++c) clearCell(con, c + con.width * (win.y2 - 1), p);
}

void consoleScrollDown(TextConsole& con) {
    if (con.viewOffset >= 0) {
        con.viewOffset = std::max(con.viewOffset - 1, 0);
        return;
    }
    const Window win = clampedWindow(con, 0);
    if (win.empty()) return;
    // Goes from the bottom up for the same reason, as each row is copied from the one above it.
    for (int32_t r = win.y2 - 1; r > win.y1; --r)
        for (int32_t c = win.x1; c < win.x2; ++c) copyCell(con, c + con.width * r, c + con.width * (r - 1));
    const Packed p = packedColours(con);
    for (int32_t c = win.x1; c < win.x2; ++c) clearCell(con, c + con.width * win.y1, p);
}

void consoleScrollLeft(TextConsole& con) {
    // Sideways scrolls move cells in both modes, so the window is shifted to the rows in view. The
    // vertical ones pass 0 because they get that far only with scroll-back off.
    const Window win = clampedWindow(con, std::max(con.viewOffset, 0));
    if (win.empty()) return;
    const Packed p = packedColours(con);
    for (int32_t r = win.y1; r < win.y2; ++r) {
        const int32_t base = con.width * r;
        for (int32_t c = win.x1; c < win.x2 - 1; ++c) copyCell(con, base + c, base + c + 1);
        clearCell(con, base + win.x2 - 1, p);
    }
}

void consoleScrollRight(TextConsole& con) {
    const Window win = clampedWindow(con, std::max(con.viewOffset, 0));
    if (win.empty()) return;
    const Packed p = packedColours(con);
    for (int32_t r = win.y1; r < win.y2; ++r) {
        const int32_t base = con.width * r;
        // Runs from right to left, since each cell takes its left neighbour's value, which must
        // not have been replaced yet.
        for (int32_t c = win.x2 - 1; c > win.x1; --c) copyCell(con, base + c, base + c - 1);
        clearCell(con, base + win.x1, p);
    }
}

void consoleClampCursor(TextConsole& con) {
    con.cursorX = std::clamp(con.cursorX, 0, con.width - 1);
    con.cursorY = std::clamp(con.cursorY, 0, con.height - 1);
}

void consoleDraw(TextConsole& con, float x0, float y0, float w, float h, int32_t rowShift, bool show) {
    RenderDevice& device = drawDevice();
    const float cellW = w / float(con.width), cellH = h / float(con.height);
    const int32_t rows = consoleGridRows(con);
    // Leaves out rows beyond the grid: with 100 grid rows, height 25 and rowShift 90, only 10 are
    // drawn. rowShift must not be negative, as it is added to the row in the cell index.
    const int32_t shown = int32_t(std::clamp<int64_t>(int64_t(rows) - rowShift, 0, con.height));
    renderState(device, 1, 0);
    renderState(device, 6, 1);
    devBindStage0(device, TEXT_CONSOLE_WHITE_TEXTURE);
    // All backgrounds are drawn before the first glyph, so no cell's background can cover a
    // neighbour's glyph.
    for (int32_t r = 0; r < shown; ++r)
        for (int32_t c = 0; c < con.width; ++c) {
            const uint32_t bg = con.bgCells[c + con.width * (r + rowShift)];
            devQuad(device, x0 + float(c) * cellW, y0 + float(r) * cellH, cellW, cellH, 0, 0, 1, 1, unpack(bg, 0),
                    unpack(bg, 8), unpack(bg, 16), unpack(bg, 24));
        }
    // Glyphs are sized by the text font's height whichever font draws them.
    BitmapFont& font = currentFont();
    // The strip height divides the glyph size below; at 0 the glyphs are skipped, while
    // backgrounds and caret are still drawn.
    if (textFont.stripHeight > 0) {
        const float size = cellH * 0.83f / float(textFont.stripHeight);
        char one[2] = {0, 0};
        for (int32_t r = 0; r < shown; ++r)
            for (int32_t c = 0; c < con.width; ++c) {
                const int32_t cell = c + con.width * (r + rowShift);
                const uint8_t ch = con.chars[cell];
                if (textIsBlank(ch)) continue;
                one[0] = char(ch);
                const uint32_t fg = con.fgCells[cell];
                fontDrawStringCentered(font, x0 + (float(c) + 0.5f) * cellW, y0 + float(r) * cellH, one, size,
                                       unpack(fg, 0), unpack(fg, 8), unpack(fg, 16));
            }
    }
    // The caret shows in the second half of a 50-unit cycle: hidden at 20, shown at 30, and at 51
    // the clock falls back to 1. It advances even when show is false, so hiding the caret doesn't
    // stop the blinking.
    con.caretClock += timeDt();
    if (con.caretClock > 50.0f) con.caretClock -= 50.0f;
    if (con.caretClock > 25.0f && show) {
        devBindStage0(device, TEXT_CONSOLE_WHITE_TEXTURE);
        // Drawn last and half transparent, so the character under the caret remains visible.
        devQuad(device, x0 + float(con.cursorX) * cellW, y0 + float(con.cursorY) * cellH, cellW, cellH, 0, 0, 1, 1, 1, 1,
                1, 0.5f);
    }
    renderState(device, 1, 1);
    renderState(device, 6, 0);
}
