#pragma once

// The text console: one character grid for the whole program that scripts print into like a
// terminal and draw over the picture. Each cell holds a byte, a packed text colour (0x00BBGGRR) and a
// packed background (0xAABBGGRR). The grid is fixed; nothing is allocated at run time.

#include <cstdint>

inline constexpr int32_t CONSOLE_CELLS = 262144;
inline constexpr int32_t CONSOLE_MAX_SIDE = 512;

struct TextConsole {
    int32_t width = 100, height = 75;
    int32_t cursorX = 0, cursorY = 0;
    int32_t viewOffset = -1;  // -1: scroll-back off; else the first shown grid row
    int32_t windowX1 = 0, windowY1 = 0, windowX2 = 0, windowY2 = 0;
    float foreground[4] = {1, 1, 1, 1};
    float background[4] = {0, 0, 0, 0};
    uint8_t chars[CONSOLE_CELLS] = {};
    uint32_t fgCells[CONSOLE_CELLS] = {};
    uint32_t bgCells[CONSOLE_CELLS] = {};
    float caretClock = 0;
};

extern TextConsole textConsole;

// Colours 0..1 packed by int(c x 255): red in bits 0-7; alpha (background only) in 24-31.
uint32_t consolePack(const float c[4], bool withAlpha);

void consoleInit(TextConsole& con, int32_t w, int32_t h);
// Grid rows of the current width.
int32_t consoleGridRows(const TextConsole& con);
// Writes the bytes through the cursor, advancing, wrapping and scrolling; colours packed once.
void consolePrint(TextConsole& con, const char* bytes, int32_t count);
void consoleScrollUp(TextConsole& con);     // scroll, scrollup
void consoleScrollDown(TextConsole& con);
void consoleScrollLeft(TextConsole& con);
void consoleScrollRight(TextConsole& con);
void consoleClampCursor(TextConsole& con);

// Draws the console in the rectangle (x0, y0, w, h) of target pixels, grid row r + rowShift in
// screen row r; show draws the blinking cursor.
void consoleDraw(TextConsole& con, float x0, float y0, float w, float h, int32_t rowShift, bool show);
