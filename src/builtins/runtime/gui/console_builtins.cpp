// The text console's rows: set-up, cursor and colours, printing and scrolling, reading cells and
// lines back into text variables, and drawing over the screen or inside a rectangle.

#include "builtins/runtime/gui/text_console.h"
#include "builtins/runtime/runtime_args.h"
#include "builtins/runtime/runtime_handlers.h"
#include "builtins/runtime/text/text_routines.h"

#include "player/frame/frame_drive.h"
#include "script/script_records.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

using Args = ScriptVariable*;
// Every handler below works on this one console, so the cursor, colours, window and viewOffset set
// by one script call are what the next call sees. A viewOffset of -1 means scroll-back is off; 0
// or more is the number of rows the view is shifted by.
TextConsole& con = textConsole;

int32_t YUB_MSABI initConsole(Args a, int32_t*, const char*) {
    consoleInit(con, a[0].intValue, a[1].intValue);
    return 0;
}

int32_t YUB_MSABI console(Args a, int32_t*, const char*) {
    // Only -1 is replaced when switching on, so a second console(1) keeps the row already scrolled
    // to, while console(0) forgets it.
    if (a[0].intValue == 0) con.viewOffset = -1;
    else if (con.viewOffset == -1) con.viewOffset = 0;
    return 0;
}

int32_t YUB_MSABI cls(Args, int32_t*, const char*) {
    // The whole arrays are reset, not just the cells of the current width and height. Character 0
    // marks an empty cell, and the cells take the colours current at this moment.
    const uint32_t fg = consolePack(con.foreground, false), bg = consolePack(con.background, true);
    std::memset(con.chars, 0, sizeof con.chars);
    std::fill(std::begin(con.fgCells), std::end(con.fgCells), fg);
    std::fill(std::begin(con.bgCells), std::end(con.bgCells), bg);
    con.cursorX = con.cursorY = 0;
    // Scroll-back that is on goes back to offset 0; scroll-back that is off stays at -1.
    if (con.viewOffset >= 0) con.viewOffset = 0;
    return 0;
}

int32_t YUB_MSABI locate(Args a, int32_t*, const char*) {
    // The position is stored unchecked and may lie outside the grid. Handlers that index cells
    // with it must test it, as getcolor does, or clamp it first, as the text readers do.
    con.cursorX = a[0].intValue;
    con.cursorY = a[1].intValue;
    return 0;
}

int32_t YUB_MSABI locationx(Args, int32_t*, const char*) { return con.cursorX; }
int32_t YUB_MSABI locationy(Args, int32_t*, const char*) { return con.cursorY; }
// The division is done in double and truncated only at the end: a view 1000 wide with 64 columns
// and the cursor at 3 gives 46, where whole-number cells of 15 would give 45.
int32_t YUB_MSABI coordx(Args, int32_t*, const char*) { return int32_t(double(viewWidth) / con.width * con.cursorX); }
int32_t YUB_MSABI coordy(Args, int32_t*, const char*) { return int32_t(double(viewHeight) / con.height * con.cursorY); }

int32_t YUB_MSABI color(Args a, int32_t*, const char*) {
    for (int i = 0; i < 3; ++i) con.foreground[i] = float(a[i].intValue) / 255.0f;
    return 0;
}

int32_t YUB_MSABI bgcolor(Args a, int32_t*, const char*) {
    // Only the three colour parts change; the alpha in background[3] belongs to bgalpha and
    // survives a bgcolor call.
    for (int i = 0; i < 3; ++i) con.background[i] = float(a[i].intValue) / 255.0f;
    return 0;
}

int32_t YUB_MSABI bgalpha(Args a, int32_t*, const char*) {
    con.background[3] = float(a[0].intValue) / 255.0f;
    return 0;
}

// The cursor cell's colours become the current ones; a cursor outside the grid changes nothing.
int32_t YUB_MSABI getcolor(Args, int32_t*, const char*) {
    if (con.cursorX < 0 || con.cursorY < 0 || con.cursorX >= con.width || con.cursorY >= consoleGridRows(con)) return 0;
    const int32_t cell = con.cursorX + con.width * con.cursorY;
    // Part i sits in byte i of the packed cell, lowest first: a background cell of 0x80402010
    // gives 16, 32, 64 and 128, each over 255. The foreground takes three parts only, so its top
    // byte is ignored.
    for (int i = 0; i < 3; ++i) con.foreground[i] = float((con.fgCells[cell] >> (8 * i)) & 255u) / 255.0f;
    for (int i = 0; i < 4; ++i) con.background[i] = float((con.bgCells[cell] >> (8 * i)) & 255u) / 255.0f;
    return 0;
}

int32_t YUB_MSABI print(Args a, int32_t*, const char*) {
    const RuntimeText t = runtimeText(&a[0]);
    if (t.present()) consolePrint(con, t.text, t.length());
    return 0;
}

int32_t YUB_MSABI printchar(Args a, int32_t*, const char*) {
    // Only the low 8 bits count, so 321 prints the same character as 65.
    const char c = char(a[0].intValue & 255);
    consolePrint(con, &c, 1);
    return 0;
}

int32_t YUB_MSABI border(Args a, int32_t*, const char*) {
    // A negative left or top becomes 0 and a negative right or bottom the console's full size, so
    // four times -1 selects the whole console.
    con.windowX1 = std::max(a[0].intValue, 0);
    con.windowY1 = std::max(a[1].intValue, 0);
    con.windowX2 = a[2].intValue < 0 ? con.width : a[2].intValue;
    con.windowY2 = a[3].intValue < 0 ? con.height : a[3].intValue;
    return 0;
}

int32_t YUB_MSABI scroll(Args, int32_t*, const char*) {
    consoleScrollUp(con);
    return 0;
}
int32_t YUB_MSABI scrolldown(Args, int32_t*, const char*) {
    consoleScrollDown(con);
    return 0;
}
int32_t YUB_MSABI scrollleft(Args, int32_t*, const char*) {
    consoleScrollLeft(con);
    return 0;
}
int32_t YUB_MSABI scrollright(Args, int32_t*, const char*) {
    consoleScrollRight(con);
    return 0;
}
// From -1 both give 0 and so turn scroll-back on.
int32_t YUB_MSABI fullscrollup(Args, int32_t*, const char*) {
    // Only the view moves, no cell is shifted. The cap keeps the offset on an existing grid row.
    con.viewOffset = std::min(con.viewOffset + 1, consoleGridRows(con) - 1);
    return 0;
}
int32_t YUB_MSABI fullscrolldown(Args, int32_t*, const char*) {
    con.viewOffset = std::max(con.viewOffset - 1, 0);
    return 0;
}

int32_t YUB_MSABI charfeed(Args a, int32_t*, const char*) {
    const int32_t x = a[0].intValue, y = a[1].intValue;
    // The row is counted from the top of the grid and viewOffset is ignored, unlike in linefeed.
    // Outside gives 0, the same as a cleared cell.
    if (x < 0 || y < 0 || x >= con.width || y >= con.height) return 0;
    return con.chars[x + con.width * y];
}

int32_t YUB_MSABI linefeed(Args a, ScriptProgram* program, const char*) {
    const int32_t ln = a[0].intValue;
    if (ln < 0 || ln >= con.height) return 0;
    const int64_t row = int64_t(ln) + std::max(con.viewOffset, 0);
    if (row >= consoleGridRows(con)) return 0;
    const RuntimeText dest = runtimeNamedText(a[1], program);
    if (!dest.writable) return 0;
    const char* text = reinterpret_cast<const char*>(con.chars) + con.width * int32_t(row);
    // Blanks are trimmed at both ends and kept inside. A row of blanks only returns 0 and leaves
    // the variable as it was.
    int32_t first = 0, end = con.width;
    while (first < end && textIsBlank(static_cast<unsigned char>(text[first]))) ++first;
    while (end > first && textIsBlank(static_cast<unsigned char>(text[end - 1]))) --end;
    if (first == end) return 0;
    runtimeTextPut(dest, 0, text + first, end - first);
    return 1;
}

// The cursor cell's index once the cursor is clamped into the console (it stays clamped).
int32_t clampedCursorCell() {
    consoleClampCursor(con);
    return con.cursorX + con.width * con.cursorY;
}

// Reads stop at the grid's end and at the variable's capacity.
int32_t YUB_MSABI gettext(Args a, ScriptProgram* program, const char*) {
    // The clamp comes before the destination check, so the cursor can move even when the call
    // returns 0.
    const int32_t cell = clampedCursorCell();
    const RuntimeText dest = runtimeNamedText(a[0], program);
    if (!dest.writable) return 0;
    // Rows lie one after another, so a long read runs on into the next row: at width 80, cell 238
    // with a length of 5 takes two cells of row 2 and three of row 3. A negative length reads
    // nothing.
    const int32_t count = std::clamp(a[1].intValue, 0, CONSOLE_CELLS - cell);
    runtimeTextPut(dest, 0, reinterpret_cast<const char*>(con.chars) + cell, count);
    return 1;
}

int32_t YUB_MSABI gettextspace(Args a, ScriptProgram* program, const char*) {
    const int32_t cell = clampedCursorCell();
    const RuntimeText dest = runtimeNamedText(a[0], program);
    if (!dest.writable) return 0;
    // The scan also crosses row ends. Starting on a blank it puts zero characters and still
    // returns 1; the cursor is not advanced.
    int32_t end = cell;
    while (end < CONSOLE_CELLS && !textIsBlank(con.chars[end])) ++end;
    runtimeTextPut(dest, 0, reinterpret_cast<const char*>(con.chars) + cell, end - cell);
    return 1;
}

// The word rules on the cursor's row: width bytes, the row's end as the text's end.
const char* cursorRow() {
    consoleClampCursor(con);
    return reinterpret_cast<const char*>(con.chars) + con.width * con.cursorY;
}

int32_t YUB_MSABI leftspace(Args, int32_t*, const char*) {
    // This must run before cursorX is used, because it also clamps the column that the word search
    // starts from.
    const char* row = cursorRow();
    con.cursorX = textWordStart(row, con.width, con.cursorX);
    return con.cursorX;
}

int32_t YUB_MSABI rightspace(Args, int32_t*, const char*) {
    const char* row = cursorRow();
    con.cursorX = textWordEnd(row, con.width, con.cursorX);
    return con.cursorX;
}

int32_t YUB_MSABI drawConsole(Args a, int32_t*, const char*) {
    consoleDraw(con, 0, 0, float(viewWidth), float(viewHeight), std::max(con.viewOffset, 0), a[0].intValue != 0);
    return 0;
}

int32_t YUB_MSABI drawConsoleBorder(Args a, int32_t*, const char*) {
    const float x1 = float(a[1].intValue), y1 = float(a[2].intValue);
    // The script gives two corners but consoleDraw takes a size, so x from 100 to 500 becomes a
    // width of 400. The offset is fixed at 0: scroll-back does not affect this form.
    consoleDraw(con, x1, y1, float(a[3].intValue) - x1, float(a[4].intValue) - y1, 0, a[0].intValue != 0);
    return 0;
}

const RuntimeIntRow consoleIntRows[] = {
    {"int initConsole(int w,int h)", initConsole},
    {"int console(int edit)", console},
    {"int cls()", cls},
    {"int locate(int x,int y)", locate},
    {"int locationx()", locationx},
    {"int locationy()", locationy},
    {"int coordx()", coordx},
    {"int coordy()", coordy},
    {"int color(int r,int g,int b)", color},
    {"int bgcolor(int r,int g,int b)", bgcolor},
    {"int bgalpha(int alpha)", bgalpha},
    {"int getcolor()", getcolor},
    {"int print(char *_s)", print},
    {"int printchar(int c)", printchar},
    {"int border(int x1,int y1,int x2,int y2)", border},
    {"int scroll()", scroll},
    {"int scrollup()", scroll},
    {"int scrolldown()", scrolldown},
    {"int scrollleft()", scrollleft},
    {"int scrollright()", scrollright},
    {"int fullscrollup()", fullscrollup},
    {"int fullscrolldown()", fullscrolldown},
    {"int charfeed(int x,int y)", charfeed},
    {"int leftspace()", leftspace},
    {"int rightspace()", rightspace},
    {"int drawConsole(int show)", drawConsole},
    {"int drawConsoleBorder(int show,int x1,int y1,int x2,int y2)", drawConsoleBorder},
};

// These handlers take the ScriptProgram as second argument to reach the variable they write, so
// they need a table of their own.
const RuntimeContextRow consoleContextRows[] = {
    {"int linefeed(int ln,char *var)", linefeed},
    {"int gettext(char *_var,int len)", gettext},
    {"int gettextspace(char *_var)", gettextspace},
};

}  // namespace

RuntimeRowList consoleBuiltinRows() { return {consoleIntRows, int32_t(std::size(consoleIntRows)), nullptr, 0, consoleContextRows, int32_t(std::size(consoleContextRows))}; }
