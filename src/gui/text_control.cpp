// The text control: taking and releasing the keyboard, the editing keys, typed characters and the
// drawing of its lines, caret and scroll strip.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "gui/dialog_draw.h"
#include "gui/dialog_model.h"
#include "gui/dialog_pass.h"
#include "gui/text_control.h"
#include "player/window/input_state.h"

namespace {

constexpr int32_t TEXT_CONTROL_KEY_BACKSPACE = 8;
constexpr int32_t TEXT_CONTROL_KEY_ENTER = 13;
constexpr int32_t TEXT_CONTROL_KEY_END = 35;
constexpr int32_t TEXT_CONTROL_KEY_HOME = 36;
constexpr int32_t TEXT_CONTROL_KEY_LEFT = 37;
constexpr int32_t TEXT_CONTROL_KEY_UP = 38;
constexpr int32_t TEXT_CONTROL_KEY_RIGHT = 39;
constexpr int32_t TEXT_CONTROL_KEY_DOWN = 40;
constexpr int32_t TEXT_CONTROL_KEY_DELETE = 46;
// One byte of the edit buffer stays reserved for the terminator, so this is the longest text the
// control will hold.
constexpr int32_t TEXT_MAX = DIALOG_ITEM_TEXT - 1;

constexpr const char* ACCEPTED =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789:;,.!? $*%^|&+-/\\()[]{}_=$<>#\"'";

// The line table every text control shares, rebuilt on each use: one row per line of the buffer.
struct LineSpan {
    int32_t start, end;
};
// Text made only of newlines still fits: TEXT_MAX of them give TEXT_MAX + 1 rows. The rows
// describe the text last passed to buildLines, so they must be rebuilt before another control or a
// changed text is looked up.
LineSpan lineTable[DIALOG_ITEM_TEXT + 1];
int32_t lineCount = 0;

int32_t editLength(const TextCtrlItem* t) { return int32_t(strnlen(t->edit, TEXT_MAX)); }

// A row's end is exclusive and leaves out the newline. The pass at i == n closes the last line, so
// even empty text has one row. "ab\ncd" gives 0-2 and 3-5; "ab\n" gives 0-2 and the empty row 3-3.
void buildLines(const TextCtrlItem* t) {
    const int32_t n = editLength(t);
    lineCount = 0;
    int32_t start = 0;
    for (int32_t i = 0; i <= n; ++i)
        if (i == n || t->edit[i] == '\n') {
            lineTable[lineCount++] = {start, i};
            start = i + 1;
        }
}

int32_t lineOf(int32_t cursor) {
    for (int32_t i = 0; i < lineCount; ++i)
        if (cursor >= lineTable[i].start && cursor <= lineTable[i].end) return i;
    return lineCount - 1;
}

// Refuses the character when the text is full. The line table is not touched, so the caller
// rebuilds it after inserting.
bool insertAt(TextCtrlItem* t, char c) {
    const int32_t n = editLength(t);
    if (n >= TEXT_MAX) return false;
    const int32_t at = std::clamp(t->cursor, 0, n);
    // The extra byte carries the terminator along: inserting at 1 in a text of 3 moves two
    // characters and the zero.
    std::memmove(t->edit + at + 1, t->edit + at, size_t(n - at) + 1);
    t->edit[at] = c;
    t->cursor = at + 1;
    return true;
}

float spanWidth(const WindowManager& m, const char* text, int32_t from, int32_t to, float size) {
    float w = 0;
    for (int32_t i = from; i < to; ++i) w += passAdvance(m, uint8_t(text[i]), size);
    return w;
}

// Needs buildLines to have run on the current text, since Up, Down, Home and End read the line
// table. The movement keys come before the deleting ones, so n still holds the true length
// wherever it is used.
void editingKeys(TextCtrlItem* t, int32_t visible) {
    const bool multi = t->multiLine != 0;
    const int32_t n = editLength(t);
    t->cursor = std::clamp(t->cursor, 0, n);
    if (passTakeKey(TEXT_CONTROL_KEY_LEFT)) t->cursor = std::max(0, t->cursor - 1);
    if (passTakeKey(TEXT_CONTROL_KEY_RIGHT)) t->cursor = std::min(n, t->cursor + 1);
    if (passTakeKey(TEXT_CONTROL_KEY_UP) && multi) {
        const int32_t line = lineOf(t->cursor);
        if (line > 0) {
            // The column is kept unless the line above is shorter: from column 7 to a line of 4
            // characters the caret lands at its end, column 4.
            const int32_t col = std::min(t->cursor - lineTable[line].start, lineTable[line - 1].end - lineTable[line - 1].start);
            t->cursor = lineTable[line - 1].start + col;
            if (line - 1 < t->firstLine) t->firstLine = line - 1;
        }
    }
    if (passTakeKey(TEXT_CONTROL_KEY_DOWN) && multi) {
        const int32_t line = lineOf(t->cursor);
        if (line + 1 < lineCount) {
            const int32_t col = std::min(t->cursor - lineTable[line].start, lineTable[line + 1].end - lineTable[line + 1].start);
            t->cursor = lineTable[line + 1].start + col;
            if (line + 1 >= t->firstLine + visible) t->firstLine = line + 2 - visible;
        } else {
            t->cursor = n;
        }
    }
    if (passTakeKey(TEXT_CONTROL_KEY_BACKSPACE) && t->cursor > 0) {
        // Closes the gap by moving the tail and its terminator one place left. The table is
        // rebuilt at once because Delete, End and Home may be handled in the same call.
        std::memmove(t->edit + t->cursor - 1, t->edit + t->cursor, size_t(editLength(t) - t->cursor) + 1);
        --t->cursor;
        buildLines(t);
    }
    if (passTakeKey(TEXT_CONTROL_KEY_DELETE) && t->cursor < editLength(t)) {
        // The count has no + 1 here: the tail after the removed character is one shorter, and the
        // terminator makes up the difference.
        std::memmove(t->edit + t->cursor, t->edit + t->cursor + 1, size_t(editLength(t) - t->cursor));
        buildLines(t);
    }
    if (passTakeKey(TEXT_CONTROL_KEY_END)) t->cursor = multi ? lineTable[lineOf(t->cursor)].end : editLength(t);
    if (passTakeKey(TEXT_CONTROL_KEY_HOME)) t->cursor = multi ? lineTable[lineOf(t->cursor)].start : 0;
}

}  // namespace

// Zero has to be ruled out first, because strchr also finds the terminator. Newline is not in the
// accepted set, so a line break enters through the Enter key in bwDrawTextCtrl instead.
bool bwTextAccepts(int32_t ch) { return ch > 0 && ch < 128 && std::strchr(ACCEPTED, ch) != nullptr; }

// Works in a fixed order: focus, keys, scrolling, caret by mouse, then drawing, so the picture
// shows this frame's changes. Answers true on each frame the control is edited, including the one
// where Enter ends it, and on the frame an outside click ends it.
bool bwDrawTextCtrl(DialogPass& p, TextCtrlItem* t, bool isCursor) {
    WindowManager& m = p.manager;
    InputState& in = inputState;
    const float x = p.X + float(t->x), y = p.B + float(t->y), w = float(t->w), h = float(t->h);
    const bool over = passMouseIn(x, y, w, h);
    const bool multi = t->multiLine != 0;
    bool report = false;

    bool edited = m.editedItem == t;
    if (!edited) {
        bool take = passClick(p) && over && m.clickConsumed == 0;
        if (!take && isCursor) take = passTakeSpace(p) || (passClick(p) && m.clickConsumed == 0);
        if (take) {
            if (in.leftButton != 0) passConsumeClick(p);
            m.clickConsumed = 1;
            passOpenKeyboard(m, t);
            edited = true;
        }
    } else if (passClick(p) && !over) {
        m.editedItem = nullptr;
        if (m.clickConsumed == 0) passCloseKeyboard(m);
        edited = false;
        report = true;
    }

    const float sz = p.ts * p.dts;
    // The floors of one pixel here and one row below keep the later divisions and the scroll range
    // valid for tiny fonts or boxes.
    const float lineHeight = std::max(1.0f, p.fh * sz);
    const int32_t visible = std::max(1, int32_t(h / lineHeight));
    const float tx = x + float(m.reliefSize) + 4, ty = y + float(m.reliefSize) + 2;
    // Rebuilt even when the control is not edited: the table may hold another control's lines, and
    // the drawing below reads it.
    buildLines(t);

    if (edited) {
        report = true;
        m.keyboardOffset = float(t->y + t->h);
        editingKeys(t, visible);
        if (passTakeKey(TEXT_CONTROL_KEY_ENTER)) {
            if (multi) {
                insertAt(t, '\n');
            } else {
                in.leftButton = 0;
                m.keyRepeat = GUI_KEY_REPEAT_FRAMES;
                m.editedItem = nullptr;
                if (m.scriptOpened == 0) passCloseKeyboard(m);
                edited = false;
            }
        }
        // The pending character is cleared whether or not it was inserted, so one that is refused,
        // or that arrives as Enter ends the editing, does not turn up in a later frame.
        if (in.charPending != 0) {
            if (edited && bwTextAccepts(in.charCode)) insertAt(t, char(in.charCode));
            in.charPending = 0;
        }
        buildLines(t);
    }

    // Scrolling keeps the first line inside the text; the strip takes clicks only when lines are hidden.
    if (!multi || lineCount <= visible) {
        t->firstLine = 0;
    } else {
        const int32_t n = std::max(1, lineCount - visible);
        // The limit lets the text scroll one line past a full page: 10 lines with 4 visible allow
        // a first line from 0 to 7.
        t->firstLine = std::clamp(t->firstLine, 0, lineCount - visible + 1);
        if (passClick(p) && passMouseIn(tx + w - 20, ty - 2, 16, h)) {
            passConsumeClick(p);
            const int32_t step = std::max(1, int32_t(h / float(n + 2)));
            t->firstLine = std::clamp(int32_t((float(in.mouseY) - ty) / float(step)), 0, lineCount - visible + 1);
        }
    }
    const int32_t caretLine = lineOf(t->cursor);
    const float caretX = spanWidth(m, t->edit, lineTable[caretLine].start, t->cursor, sz);
    // Moves the text left once the caret nears the right edge. With w 200 and the caret at 250 the
    // shift is 66. It applies to all lines alike, and the click test below must use the same
    // value.
    const float shift = std::max(0.0f, caretX - (w - 16));

    // A click on the text puts the caret on the character under it, or at the end of the line.
    if (edited && passClick(p) && passMouseIn(x, y, multi ? w - 20 : w, h)) {
        const int32_t line = std::clamp(t->firstLine + int32_t((float(in.mouseY) - ty) / lineHeight), 0, lineCount - 1);
        const LineSpan span = lineTable[line];
        float penX = tx - shift;
        int32_t at = span.end;
        for (int32_t i = span.start; i < span.end; ++i) {
            const float adv = passAdvance(m, uint8_t(t->edit[i]), sz);
            // The first character whose right edge lies beyond the mouse wins. With advances of
            // 10, a click 25 pixels into the line gives its index 2.
            if (float(in.mouseX) < penX + adv) {
                at = i;
                break;
            }
            penX += adv;
        }
        t->cursor = at;
        passConsumeClick(p);
    }

    // Without a device the keys and clicks above have still been handled; only the drawing is left
    // out.
    if (p.device == nullptr) return report;
    passClip(p, tx, ty, w - 20, h);
    std::string line;
    // Draws one row more than fits whole, so a partly visible last line appears, cut by the clip
    // rectangle.
    for (int32_t row = 0; row <= visible && t->firstLine + row < lineCount; ++row) {
        const LineSpan span = lineTable[t->firstLine + row];
        line.assign(t->edit + span.start, size_t(span.end - span.start));
        passText(p, tx - shift, ty + float(row) * lineHeight, line.c_str(), sz, 1, 1, 1);
    }
    // Looked up again because the click above may have moved the cursor since caretLine was found.
    const int32_t caretRow = lineOf(t->cursor) - t->firstLine;
    const float caretShownX = spanWidth(m, t->edit, lineTable[lineOf(t->cursor)].start, t->cursor, sz);
    // The test comes down to the sine being positive. bwEndFrame adds 0.1 to the clock, so the
    // caret is on for about 33 frames and off for about 33.
    if (edited && 0.4f + 0.1f * std::sin(m.caretClock * 0.94247705f) > 0.4f && caretRow >= 0 && caretRow <= visible)
        passWhiteQuad(p, tx - shift + caretShownX, ty + float(caretRow) * lineHeight + 0.2f * lineHeight, 1,
                      0.7f * lineHeight, 1, 1, 1, 1);
    passUnclip(p);
    if (multi) {
        const int32_t n = std::max(1, lineCount - visible);
        const int32_t thumb = int32_t((h - 1) / float(n + 1));
        passWhiteQuad(p, tx + w - 20, ty - 2, 16, h, 0, 1, 1, 0.4f);
        // The thumb's travel is shared out per hidden line. With h 101 and n 4 the thumb is 20 and
        // each line moves it 15 pixels.
        const float at = ty - 1 + std::max(0.0f, (h - 1 - 2 * float(thumb)) / float(n) * float(t->firstLine));
        passWhiteQuad(p, tx + w - 20, at, 16, float(thumb + 1), 0, 0, 0, 0.6f);
    }
    return report;
}
