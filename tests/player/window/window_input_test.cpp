/*
 * Puts synthetic SDL input into a headless window, pumps messages and checks the input record that
 * results. In the table test each case starts its own window, injects its steps in order, pumps
 * once more and compares the listed fields; a Pump step in between splits the events over several
 * pumps. The later tests check what the table does not: what a pump leaves for the next one after
 * a quit or F12, the joystick flag, the cursor and the lookup of key cells.
 */
#include "../headless_player.h"

#include "platform/window/event_inject.h"
#include "player/window/message_pump.h"

#include <vector>

namespace {

enum class Act { KeyDown, KeyUp, Text, Wheel, Motion, ButtonDown, ButtonUp, Quit, Close, Resize, Pump };

// The meaning of a depends on the act: wheel notches, mouse x or button number. The mouse y is the
// one use of b.
struct Step {
    Act act;
    const char* name = nullptr;  // SDL key name (position) or text
    const char* keyName = nullptr;  // what the layout prints on the key
    int a = 0;
    int b = 0;
};

enum class Field {
    Key, LeftButton, RightButton, MouseX, MouseY, Scroll, CharCode, CharPending,
    KeyW, KeyS, KeyA, KeyD, ResizePending, PumpResult,
};

struct Expect {
    Field field;
    int index;  // key code for Field::Key
    int32_t value;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<Expect> expected;
};

// Position and printed letter go to different places: down("W", "Z") sets keyW and the table cell
// for Z, and leaves the cell for W at 0.
Step down(const char* key, const char* printed = nullptr) { return {Act::KeyDown, key, printed}; }
// Most release rows pump between press and release, so that the last pump handles the release by
// itself.
Step up(const char* key) { return {Act::KeyUp, key}; }
// The bytes are UTF-8 but the record holds one character code, so C3 A9 arrives as E9. A function
// key pressed after the text clears the pending flag and leaves the code in place.
Step text(const char* utf8) { return {Act::Text, utf8}; }
// The sign is turned round: 1 notch ends as scroll -1, the same as the Up key. A mouse motion
// later in the same pump, or another pump, sets the scroll back to 0.
Step wheel(int notches) { return {Act::Wheel, nullptr, nullptr, notches}; }
Step motion(int x, int y) { return {Act::Motion, nullptr, nullptr, x, y}; }
// Button 1 ends in the left cell and 3 in the right; 2 changes neither.
Step button(int which, bool pressed) { return {pressed ? Act::ButtonDown : Act::ButtonUp, nullptr, nullptr, which}; }
Step act(Act what) { return {what}; }
Expect key(int code, int32_t value) { return {Field::Key, code, value}; }
Expect field(Field which, int32_t value) { return {which, 0, value}; }

// The result tells whether the event was accepted. A Pump step counts as accepted whatever the
// pump returned, so a case can check the result of its last pump only.
bool inject(const Step& step) {
    switch (step.act) {
    case Act::KeyDown: return winInjectKey(step.name, true, step.keyName);
    case Act::KeyUp: return winInjectKey(step.name, false, step.keyName);
    case Act::Text: return winInjectText(step.name);
    case Act::Wheel: return winInjectWheel(step.a);
    case Act::Motion: return winInjectMouseMotion(step.a, step.b);
    case Act::ButtonDown: return winInjectMouseButton(step.a, true);
    case Act::ButtonUp: return winInjectMouseButton(step.a, false);
    case Act::Quit: return winInjectQuit();
    case Act::Close: return winInjectClose();
    case Act::Resize: return winInjectResize(320, 240);
    case Act::Pump: pumpMessages(); return true;
    }
    return false;
}

int32_t read(const Expect& expect, bool pumpResult) {
    const InputState& in = inputState;
    switch (expect.field) {
    case Field::Key: return in.keys[expect.index];
    // Going through the cell lookup instead of the member tests that path as well.
    case Field::LeftButton: return *inputKeyCell(INPUT_KEY_LEFT_BUTTON);
    case Field::RightButton: return *inputKeyCell(INPUT_KEY_RIGHT_BUTTON);
    case Field::MouseX: return in.mouseX;
    case Field::MouseY: return in.mouseY;
    case Field::Scroll: return in.scroll;
    // A key press can set this without a Text step: Return gives 13, and Ctrl+C gives 3, the
    // letter's place in the alphabet.
    case Field::CharCode: return in.charCode;
    case Field::CharPending: return in.charPending;
    case Field::KeyW: return in.keyW;
    case Field::KeyS: return in.keyS;
    case Field::KeyA: return in.keyA;
    case Field::KeyD: return in.keyD;
    case Field::ResizePending: return resizePending;
    case Field::PumpResult: return pumpResult ? 1 : 0;
    }
    return -1;
}

}  // namespace

// SDL events through the layer, the pump and the window procedure into the input record.
TEST(WindowInput, SdlEventsToKeyTableCharactersAndInputState) {
    // Shift sets 16 and one of 160 (left) or 161 (right); Ctrl does the same with 17, 162 and 163.
    // The shared cell drops to 0 on a release even while the other side is held. Alt itself is not
    // stored, and a key pressed while it is held leaves its cell at 0, yet a release still gets
    // through, so an X pressed before Alt does not stay at 1.
    const Case cases[] = {
        {"left shift", {down("Left Shift")}, {key(16, 1), key(160, 1), key(161, 0)}},
        {"right shift", {down("Right Shift")}, {key(16, 1), key(160, 0), key(161, 1)}},
        {"shift pressed and released", {down("Left Shift"), act(Act::Pump), up("Left Shift")}, {key(16, 0), key(160, 0)}},
        {"both shifts, left released", {down("Left Shift"), down("Right Shift"), act(Act::Pump), up("Left Shift")},
         {key(16, 0), key(160, 0), key(161, 1)}},
        {"left ctrl", {down("Left Ctrl")}, {key(17, 1), key(162, 1), key(163, 0)}},
        {"both ctrls, right released", {down("Left Ctrl"), down("Right Ctrl"), act(Act::Pump), up("Right Ctrl")},
         {key(17, 0), key(162, 1), key(163, 0)}},
        {"letter", {down("G")}, {key('G', 1), field(Field::PumpResult, 1)}},
        {"letter released", {down("G"), act(Act::Pump), up("G")}, {key('G', 0)}},
        {"wheel away", {wheel(1)}, {field(Field::Scroll, -1)}},
        {"wheel toward", {wheel(-1)}, {field(Field::Scroll, 1)}},
        {"wheel then motion", {wheel(1), motion(10, -20)},
         {field(Field::Scroll, 0), field(Field::MouseX, 10), field(Field::MouseY, -20)}},
        {"wheel in an earlier pump", {wheel(1), act(Act::Pump)}, {field(Field::Scroll, 0)}},
        {"up key", {down("Up")}, {field(Field::Scroll, -1), key(38, 1)}},
        {"down key", {down("Down")}, {field(Field::Scroll, 1), key(40, 1)}},
        {"F12 ends the pump", {down("F12")}, {field(Field::PumpResult, 0), key(123, 1)}},
        {"F10 down sets its key", {down("F10")}, {key(121, 1), field(Field::PumpResult, 1)}},
        {"F10 released", {down("F10"), act(Act::Pump), up("F10")}, {key(121, 0)}},
        {"Alt ignored", {down("Left Alt")}, {key(18, 0), key(164, 0), field(Field::PumpResult, 1)}},
        {"right Alt ignored", {down("Right Alt")}, {key(18, 0), key(165, 0)}},
        {"Alt combination ignored", {down("Left Alt"), down("X"), down("F10")}, {key('X', 0), key(121, 0)}},
        {"Alt+F4 ends the pump", {down("Left Alt"), down("F4")}, {field(Field::PumpResult, 0), key(115, 0)}},
        {"key released while Alt is held", {down("X"), down("Left Alt"), act(Act::Pump), up("X")}, {key('X', 0)}},
        {"typed character", {text("a")}, {field(Field::CharCode, 'a'), field(Field::CharPending, 1)}},
        {"e acute", {text("\xC3\xA9")}, {field(Field::CharCode, 0xE9)}},
        {"Return", {down("Return")}, {field(Field::CharCode, 13), field(Field::CharPending, 1), key(13, 1)}},
        {"Tab", {down("Tab")}, {field(Field::CharCode, 9), key(9, 1)}},
        {"Backspace", {down("Backspace")}, {field(Field::CharCode, 8), key(8, 1)}},
        {"Escape", {down("Escape")}, {field(Field::CharCode, 27), key(27, 1)}},
        {"Ctrl+C", {down("Left Ctrl"), down("C")}, {field(Field::CharCode, 3), key('C', 1)}},
        {"Ctrl+Shift+Z", {down("Right Ctrl"), down("Left Shift"), down("Z")}, {field(Field::CharCode, 26)}},
        {"Alt with a letter types nothing", {down("Left Alt"), text("x")}, {field(Field::CharPending, 0)}},
        {"function key takes the character back", {text("a"), down("F1")},
         {field(Field::CharPending, 0), field(Field::CharCode, 'a')}},
        {"keypad operator takes it back", {text("a"), down("Keypad *")}, {field(Field::CharPending, 0), key(106, 1)}},
        {"F12 takes it back", {text("a"), down("F12")}, {field(Field::CharPending, 0)}},
        {"letter keeps it", {text("a"), down("B")}, {field(Field::CharPending, 1)}},
        {"W S A D by position", {down("W"), down("S"), down("A"), down("D")},
         {field(Field::KeyW, 1), field(Field::KeyS, 1), field(Field::KeyA, 1), field(Field::KeyD, 1)}},
        {"W released", {down("W"), down("D"), act(Act::Pump), up("W")}, {field(Field::KeyW, 0), field(Field::KeyD, 1)}},
        {"AZERTY Z on the W position", {down("W", "Z")}, {field(Field::KeyW, 1), key('Z', 1), key('W', 0)}},
        {"AZERTY Q on the A position", {down("A", "Q")}, {field(Field::KeyA, 1), key('Q', 1), key('A', 0)}},
        {"AZERTY A on the Q position", {down("Q", "A")}, {field(Field::KeyA, 0), key('A', 1)}},
        {"mouse buttons", {button(1, true), button(3, true)},
         {field(Field::LeftButton, 1), field(Field::RightButton, 1)}},
        {"mouse buttons released", {button(1, true), button(3, true), act(Act::Pump), button(1, false), button(3, false)},
         {field(Field::LeftButton, 0), field(Field::RightButton, 0)}},
        {"middle button changes nothing", {button(2, true)}, {field(Field::LeftButton, 0), field(Field::RightButton, 0)}},
        {"resize", {act(Act::Resize)}, {field(Field::ResizePending, 1), field(Field::PumpResult, 1)}},
        {"quit request ends the pump", {act(Act::Quit)}, {field(Field::PumpResult, 0)}},
        {"close button ends the pump", {act(Act::Close)}, {field(Field::PumpResult, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A quit or close case loses its window, so the next case cannot go on with the same one.
        ASSERT_NE(startHeadlessWindow(), nullptr);
        for (const Step& step : c.steps) ASSERT_TRUE(inject(step));
        // This pump handles the steps since the last Pump step, and its result is what PumpResult
        // compares.
        const bool result = pumpMessages();
        for (const Expect& expect : c.expected)
            EXPECT_EQ(read(expect, result), expect.value) << "field " << int(expect.field) << " index " << expect.index;
        stopHeadless();
    }
}

TEST_F(HeadlessPlayer, PumpReturnsFalseAfterAQuitEvent) {
    EXPECT_TRUE(pumpMessages());
    EXPECT_TRUE(pumpMessages());
    ASSERT_TRUE(winInjectQuit());
    // The key queued behind the quit must not turn the result back to true.
    ASSERT_TRUE(winInjectKey("B", true));
    EXPECT_FALSE(pumpMessages());
    // The close went through default processing: the window is gone and the quit message follows.
    EXPECT_FALSE(winIsWindow(displayState.windowHandle));
    EXPECT_FALSE(pumpMessages());
}

// The pump returns as soon as it meets F12 and leaves B in the queue, so B reads 0 after the first
// call and 1 after the second.
TEST_F(HeadlessPlayer, F12StopsThePumpBeforeLaterInput) {
    ASSERT_TRUE(winInjectKey("F12", true));
    ASSERT_TRUE(winInjectKey("B", true));
    EXPECT_FALSE(pumpMessages());
    EXPECT_EQ(inputState.keys['B'], 0);
    EXPECT_TRUE(pumpMessages());  // the window stays; the later key is still there
    EXPECT_EQ(inputState.keys['B'], 1);
}

TEST_F(HeadlessPlayer, KeyDownClearsJoystickArrows) {
    displayState.joystickState = 0;  // no joystick driver: the poll would clear the flag itself
    inputState.joystickArrows = 1;
    winInjectKey("Left Alt", true);  // a system key leaves it
    pumpMessages();
    EXPECT_EQ(inputState.joystickArrows, 1);
    // Alt has to be up before Space goes down, since a press made while Alt is held is a system
    // key and would leave the flag at 1.
    winInjectKey("Left Alt", false);
    winInjectKey("Space", true);
    pumpMessages();
    EXPECT_EQ(inputState.joystickArrows, 0);
}

TEST_F(HeadlessPlayer, CursorShowOnlyShowsForOne) {
    displayState.arrowCursor = winLoadCursor(IDC_ARROW);
    cursorShow(1);
    // winSetCursor returns the cursor that was set before, so this call both reads the result and
    // clears the cursor.
    EXPECT_EQ(winSetCursor(nullptr), displayState.arrowCursor);
    // The arrow is put back first; without it the cursor would already be null and the check after
    // cursorShow(2) would pass even if that call did nothing.
    cursorShow(1);
    cursorShow(2);
    EXPECT_EQ(winSetCursor(nullptr), nullptr);
}

// Codes 0 to 1023 are table cells and the next two are the mouse buttons; a code outside that
// range gives null. Comparing addresses proves that the caller gets the record's own cell and not
// a copy.
TEST(InputKeyCell, MouseButtonsFollowTheKeyTable) {
    EXPECT_EQ(inputKeyCell(0), &inputState.keys[0]);
    EXPECT_EQ(inputKeyCell(1023), &inputState.keys[1023]);
    EXPECT_EQ(inputKeyCell(1024), &inputState.leftButton);
    EXPECT_EQ(inputKeyCell(1025), &inputState.rightButton);
    EXPECT_EQ(inputKeyCell(1026), nullptr);
    EXPECT_EQ(inputKeyCell(-1), nullptr);
}
