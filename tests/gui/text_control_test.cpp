// The text control's editing keys, single and multi-line, as a table; the full buffer; caret
// placement by click; the scroll strip; and the keys on line 600 of a long text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/text_control.h"
#include "widget_test_kit.h"

namespace {

constexpr int32_t KEY_BACK = 8, KEY_RETURN = 13, KEY_END_LINE = 35, KEY_HOME_LINE = 36, KEY_ARROW_LEFT = 37,
                  KEY_ARROW_UP = 38, KEY_ARROW_RIGHT = 39, KEY_ARROW_DOWN = 40, KEY_DEL = 46;

class TextEditing : public WidgetTest {
protected:
    // A control at body (10, 20), 200 x h, edited.
    TextCtrlItem* editedControl(const char* text, int32_t cursor, bool multi, int32_t h = 60) {
        auto* t = addItem<TextCtrlItem>(BW_TYPE_TEXTCTRL, 9, 10, 20, 200, h);
        t->multiLine = multi ? 1 : 0;
        bwTextCtrlAppend(t, text);
        windowManager.editedItem = t;
        t->cursor = cursor;
        return t;
    }
    static void key(int32_t code) {
        inputState.keys[code] = 1;
        inputState.charPending = 1;  // a key message also leaves a typed character behind
        inputState.charCode = 1;
    }
};

TEST_F(TextEditing, KeysMoveTheCaretAndEditTheText) {
    const struct {
        bool multi;
        const char* text;
        int32_t cursor, key;
        const char* after;
        int32_t caret;
    } cases[] = {
        {false, "abc", 1, KEY_ARROW_LEFT, "abc", 0},
        {false, "abc", 0, KEY_ARROW_LEFT, "abc", 0},
        {false, "abc", 3, KEY_ARROW_RIGHT, "abc", 3},
        {false, "abc", 1, KEY_ARROW_RIGHT, "abc", 2},
        {false, "abc", 2, KEY_HOME_LINE, "abc", 0},
        {false, "abc", 0, KEY_END_LINE, "abc", 3},
        {false, "abc", 2, KEY_BACK, "ac", 1},
        {false, "abc", 0, KEY_BACK, "abc", 0},
        {false, "abc", 1, KEY_DEL, "ac", 1},
        {false, "abc", 3, KEY_DEL, "abc", 3},
        {false, "abc", 1, KEY_ARROW_UP, "abc", 1},
        {false, "abc", 1, KEY_ARROW_DOWN, "abc", 1},
        {true, "ab\ncdef\ng", 5, KEY_HOME_LINE, "ab\ncdef\ng", 3},
        {true, "ab\ncdef\ng", 5, KEY_END_LINE, "ab\ncdef\ng", 7},
        {true, "ab\ncdef\ng", 6, KEY_ARROW_UP, "ab\ncdef\ng", 2},  // column 3 clamped to the line's 2
        {true, "ab\ncdef\ng", 1, KEY_ARROW_DOWN, "ab\ncdef\ng", 4},
        {true, "ab\ncdef\ng", 6, KEY_ARROW_DOWN, "ab\ncdef\ng", 9},
        {true, "ab\ncdef\ng", 9, KEY_ARROW_DOWN, "ab\ncdef\ng", 9},  // the last line: the end of the text
        {true, "ab\ncdef\ng", 1, KEY_ARROW_UP, "ab\ncdef\ng", 1},
        {true, "ab\ncd", 3, KEY_BACK, "abcd", 2},
        {true, "ab", 1, KEY_RETURN, "a\nb", 2},
    };
    for (const auto& c : cases) {
        TextCtrlItem* t = editedControl(c.text, c.cursor, c.multi);
        // Up and Down reach the control only while the dialog's key-repeat counter runs.
        windowManager.keyRepeat = 10;
        key(c.key);
        frame();
        EXPECT_STREQ(t->edit, c.after) << c.text << " key " << c.key;
        EXPECT_EQ(t->cursor, c.caret) << c.text << " key " << c.key;
        EXPECT_EQ(inputState.keys[c.key], 0);
        EXPECT_EQ(inputState.charPending, 0);
        guiTablesReset();
        dialog = bwDialogAt(bwNewDialog("Tools", DX, DY, DW, DH));
        windowManager.editedItem = nullptr;
    }
}

TEST_F(TextEditing, AFullBufferRefusesThe4096thCharacter) {
    TextCtrlItem* t = editedControl(std::string(4094, 'x').c_str(), 0, false);
    type('y');
    frame();
    EXPECT_EQ(t->edit[0], 'y');
    type('z');
    frame();
    EXPECT_EQ(std::string(t->edit).size(), 4095u);
    EXPECT_EQ(t->edit[1], 'x');
    EXPECT_EQ(inputState.charPending, 0);
}

TEST_F(TextEditing, AClickPlacesTheCaretOnACharacterOrAtTheLineEnd) {
    // Text origin (DX + 14, BODY + 22); each glyph 7 wide, lines 16 high.
    TextCtrlItem* t = editedControl("abcdef\nxy", 0, true);
    clickAt(DX + 14 + 2 * 7 + 3, BODY + 22 + 4);
    EXPECT_EQ(t->cursor, 2);
    clickAt(DX + 14 + 150, BODY + 22 + 16 + 4);
    EXPECT_EQ(t->cursor, 9);
    EXPECT_EQ(windowManager.editedItem, t);
}

TEST_F(TextEditing, UpAndDownWorkOnLine600AndScrollTheView) {
    std::string text;
    for (int32_t i = 0; i < 700; ++i) text += "l" + std::to_string(i) + "\n";
    // Line 600 is "l600", starting after 10 x 3 + 90 x 4 + 500 x 5 = 2890 characters.
    TextCtrlItem* t = editedControl(text.c_str(), 2890 + 2, true);
    t->firstLine = 598;
    windowManager.keyRepeat = 10;
    key(KEY_ARROW_DOWN);
    frame();
    EXPECT_EQ(t->cursor, 2895 + 2);
    EXPECT_EQ(t->firstLine, 599);  // three rows show: line 601 left the view
    key(KEY_ARROW_UP);
    frame();
    key(KEY_ARROW_UP);
    frame();
    EXPECT_EQ(t->cursor, 2885 + 2);  // line 599 is still in view
    EXPECT_EQ(t->firstLine, 599);
    key(KEY_ARROW_UP);
    frame();
    EXPECT_EQ(t->cursor, 2880 + 2);
    EXPECT_EQ(t->firstLine, 598);
    key(KEY_END_LINE);
    frame();
    EXPECT_EQ(t->cursor, 2880 + 4);
    key(KEY_HOME_LINE);
    frame();
    EXPECT_EQ(t->cursor, 2880);
}

TEST_F(TextEditing, TheStripScrollsAMultiLineText) {
    std::string text;
    for (int32_t i = 0; i < 20; ++i) text += "line\n";
    TextCtrlItem* t = editedControl(text.c_str(), 0, true, 64);  // 4 rows of 21 show
    // n = 17: a click 30 rows down the strip goes to 30 / int(64 / 19) = 10.
    clickAt(DX + 14 + 200 - 12, BODY + 22 + 30);
    EXPECT_EQ(t->firstLine, 10);
    clickAt(DX + 14 + 200 - 12, BODY + 22 + 61);
    EXPECT_EQ(t->firstLine, 18);  // lines - visible + 1
}

TEST(TextAccepts, TheControlsCharacters) {
    for (char ch : {'a', 'Z', '0', '"', '\'', '#', '$', ' ', '\\'}) EXPECT_TRUE(bwTextAccepts(ch)) << ch;
    for (int32_t ch : {0, int32_t('\t'), int32_t('\n'), int32_t('@'), int32_t('~'), int32_t('`'), 0xE9, 300, -5}) EXPECT_FALSE(bwTextAccepts(ch)) << ch;
}

}  // namespace
