/*
 * Runs the window layer on SDL's dummy video driver, with no real display or input. A case injects
 * keys, text, mouse or window events, then takes the resulting messages with winPeekMessage and
 * compares their kind, order and parameters. Messages reach the window procedure only when a case
 * dispatches them or the layer sends them directly; the procedure records what it gets and passes
 * it on to default processing. The fixture builds a window for each case and shuts the whole
 * platform layer down afterwards.
 */
#include "platform/window/display_metrics.h"
#include "platform/window/event_inject.h"
#include "platform/window/sdl_session.h"
#include "platform/window/window_system.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Shared by the window procedure and the cases. The fixture empties it after creating the window,
// so a case sees only what arrived since.
std::vector<WinMessage> dispatched;

intptr_t recordingProc(WinWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    dispatched.push_back({window, message, wParam, lParam});
    // Default processing still has to run: it is what destroys the window on WM_CLOSE, which
    // several cases rely on.
    return winDefWindowProc(window, message, wParam, lParam);
}

// These messages can come from creating or showing the window rather than from a case's own input,
// and would upset the exact counts.
bool isNoise(uint32_t message) {
    return message == WM_ACTIVATE || message == WM_ACTIVATEAPP || message == WM_PAINT || message == WM_SIZE;
}

class WindowLayer : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL picks its video driver when video starts, so this has to be set before the first
        // window is made. The last argument replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        WinWindowClass windowClass{0, recordingProc, nullptr, BLACK_BRUSH, "TestClass"};
        ASSERT_TRUE(winRegisterClass(windowClass));
        window = winCreateWindow("TestClass", "test", WS_OVERLAPPEDWINDOW, 0, 0, 320, 200);
        ASSERT_NE(window, nullptr);
        // Creation leaves messages in the queue and may also call the procedure directly, so both
        // the queue and the record are emptied.
        takeAll();
        dispatched.clear();
    }
    // The shutdown also forgets the registered classes, which lets the next SetUp register the
    // same name again; a second registration without it is refused.
    void TearDown() override { winPlatformShutdown(); }

    // Takes every queued message, leaving out the window's own activation, paint and size news.
    std::vector<WinMessage> takeAll() {
        std::vector<WinMessage> taken;
        WinMessage message;
        // Messages are taken but not dispatched, so the window procedure does not see them and a
        // WM_CLOSE taken here leaves the window standing.
        while (winPeekMessage(&message)) {
            if (!isNoise(message.message)) taken.push_back(message);
        }
        return taken;
    }

    WinWindow* window = nullptr;
};

// One key going down or up. The scancode name gives the position on the keyboard, the key name
// what the layout prints there.
struct KeyStep {
    const char* scancodeName;
    bool down;
    const char* keyName = nullptr;  // null: the layout's own
};

struct MessageExpect {
    uint32_t message;
    uintptr_t wParam;
};

}  // namespace

TEST_F(WindowLayer, KeysBecomeKeyAndSystemKeyMessages) {
    struct Case {
        const char* name;
        std::vector<KeyStep> steps;
        std::vector<MessageExpect> expected;
    };
    // Letters follow the layout, so the W position printing Z gives 'Z', while punctuation goes by
    // position. With Alt held, keys send the system kind of message, and so does Alt's own
    // release. A release takes the kind of its press: X pressed before Alt still ends with
    // WM_KEYUP while Alt is down.
    const Case cases[] = {
        {"letter", {{"A", true}, {"A", false}}, {{WM_KEYDOWN, 'A'}, {WM_KEYUP, 'A'}}},
        {"azerty W position prints Z", {{"W", true, "Z"}}, {{WM_KEYDOWN, 'Z'}}},
        {"digit row", {{"1", true}, {"0", true}}, {{WM_KEYDOWN, '1'}, {WM_KEYDOWN, '0'}}},
        {"shift sides", {{"Left Shift", true}, {"Right Shift", true}}, {{WM_KEYDOWN, VK_SHIFT}, {WM_KEYDOWN, VK_SHIFT}}},
        {"ctrl sides", {{"Left Ctrl", true}, {"Right Ctrl", true}}, {{WM_KEYDOWN, VK_CONTROL}, {WM_KEYDOWN, VK_CONTROL}}},
        {"function keys", {{"F1", true}, {"F10", true}, {"F12", true}},
         {{WM_KEYDOWN, VK_F1}, {WM_KEYDOWN, VK_F10}, {WM_KEYDOWN, VK_F12}}},
        {"arrows and escape", {{"Up", true}, {"Down", true}, {"Escape", true}},
         {{WM_KEYDOWN, VK_UP}, {WM_KEYDOWN, VK_DOWN}, {WM_KEYDOWN, VK_ESCAPE}}},
        {"alt combination",
         {{"Left Alt", true}, {"X", true}, {"X", false}, {"F10", true}, {"Left Alt", false}},
         {{WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYDOWN, 'X'}, {WM_SYSKEYUP, 'X'}, {WM_SYSKEYDOWN, VK_F10},
          {WM_SYSKEYUP, VK_MENU}}},
        {"right alt", {{"Right Alt", true}, {"Right Alt", false}}, {{WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYUP, VK_MENU}}},
        {"release matches press across alt",
         {{"X", true}, {"Left Alt", true}, {"X", false}, {"Left Alt", false}},
         {{WM_KEYDOWN, 'X'}, {WM_SYSKEYDOWN, VK_MENU}, {WM_KEYUP, 'X'}, {WM_SYSKEYUP, VK_MENU}}},
        {"keypad without numlock", {{"Keypad 8", true}, {"Keypad *", true}},
         {{WM_KEYDOWN, VK_UP}, {WM_KEYDOWN, VK_MULTIPLY}}},
        {"punctuation by position", {{";", true}, {"[", true}}, {{WM_KEYDOWN, VK_OEM_1}, {WM_KEYDOWN, VK_OEM_4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const KeyStep& step : c.steps) ASSERT_TRUE(winInjectKey(step.scancodeName, step.down, step.keyName));
        const std::vector<WinMessage> taken = takeAll();
        // This has to stop the case on a mismatch, because the loop below indexes the expected
        // list by the number of messages taken.
        ASSERT_EQ(taken.size(), c.expected.size());
        for (size_t i = 0; i < taken.size(); ++i) {
            EXPECT_EQ(taken[i].message, c.expected[i].message) << i;
            EXPECT_EQ(taken[i].wParam, c.expected[i].wParam) << i;
            EXPECT_EQ(taken[i].window, window);
        }
        // Leave every key up for the next case.
        for (const KeyStep& step : c.steps) winInjectKey(step.scancodeName, false, step.keyName);
        // The releases just injected queue messages too, which the next case would otherwise count
        // as its own.
        takeAll();
    }
}

TEST_F(WindowLayer, KeyParamCarriesScanCodeAndFlags) {
    struct Case {
        const char* scancodeName;
        const char* keyName;
        intptr_t scanCode;
        bool extended;
    };
    // The scan code belongs to the position: W gives 0x11 whether it prints W or Z. The two Ctrl
    // keys share 0x1D, and only the extended flag tells them apart.
    const Case cases[] = {
        {"W", nullptr, 0x11, false}, {"W", "Z", 0x11, false}, {"S", nullptr, 0x1F, false},
        {"A", nullptr, 0x1E, false}, {"D", nullptr, 0x20, false}, {"Q", "A", 0x10, false},
        {"Up", nullptr, 0x48, true}, {"Right Ctrl", nullptr, 0x1D, true}, {"Left Ctrl", nullptr, 0x1D, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scancodeName);
        ASSERT_TRUE(winInjectKey(c.scancodeName, true, c.keyName));
        ASSERT_TRUE(winInjectKey(c.scancodeName, false, c.keyName));
        const std::vector<WinMessage> taken = takeAll();
        ASSERT_EQ(taken.size(), 2u);
        for (const WinMessage& message : taken) {
            // Bits 16 to 23 of lParam hold the scan code, in the press and the release alike.
            EXPECT_EQ((message.lParam >> 16) & 0xFF, c.scanCode);
            EXPECT_EQ((message.lParam & KEY_EXTENDED_BIT) != 0, c.extended);
        }
        EXPECT_EQ(taken[0].lParam & KEY_RELEASED_BIT, 0);
        EXPECT_NE(taken[1].lParam & KEY_RELEASED_BIT, 0);
    }
}

// All three events are queued before the first message is taken, yet the key state moves on by one
// event per message taken. A negative state means the key is down.
TEST_F(WindowLayer, KeyStateChangesWhenTheMessageIsTaken) {
    ASSERT_TRUE(winInjectKey("Left Shift", true));
    ASSERT_TRUE(winInjectKey("Right Shift", true));
    ASSERT_TRUE(winInjectKey("Left Shift", false));
    WinMessage message;
    ASSERT_TRUE(winPeekMessage(&message));
    EXPECT_LT(winGetKeyState(VK_LSHIFT), 0);
    // The right Shift press is already queued but not yet taken, so the key still reads as up.
    EXPECT_EQ(winGetKeyState(VK_RSHIFT), 0);
    EXPECT_LT(winGetKeyState(VK_SHIFT), 0);
    ASSERT_TRUE(winPeekMessage(&message));
    EXPECT_LT(winGetKeyState(VK_RSHIFT), 0);
    ASSERT_TRUE(winPeekMessage(&message));
    EXPECT_EQ(winGetKeyState(VK_LSHIFT), 0);
    // The left key is up by now, but the right one still holds the side-neutral VK_SHIFT down.
    EXPECT_LT(winGetKeyState(VK_SHIFT), 0);
    EXPECT_EQ(winGetKeyState(VK_CONTROL), 0);
}

TEST_F(WindowLayer, TextAndControlKeysGiveCharacters) {
    // Nine bytes make four characters and so four messages. The euro sign becomes 0x80, and the
    // CJK character, which has no Windows-1252 byte, becomes '?'.
    ASSERT_TRUE(winInjectText("a\xC3\xA9\xE2\x82\xAC\xE4\xB8\xAD"));  // a, e acute, euro, a CJK character
    std::vector<WinMessage> taken = takeAll();
    ASSERT_EQ(taken.size(), 4u);
    const uintptr_t expected[] = {'a', 0xE9, 0x80, '?'};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(taken[i].message, WM_CHAR);
        EXPECT_EQ(taken[i].wParam, expected[i]);
    }

    struct Case {
        const char* key;
        bool ctrl;
        uintptr_t character;  // 0: none
    };
    // Ctrl with a letter gives its place in the alphabet, so C is 3 and Z is 26. A plain A gives
    // nothing here, since printable characters come from text input and not from the key press.
    const Case cases[] = {
        {"Return", false, 13}, {"Keypad Enter", false, 13}, {"Tab", false, 9}, {"Backspace", false, 8},
        {"Escape", false, 27}, {"A", false, 0}, {"F1", false, 0}, {"A", true, 1}, {"C", true, 3},
        {"Z", true, 26}, {"Return", true, 10}, {"Backspace", true, 127}, {"Tab", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.ctrl ? " with Ctrl" : ""));
        if (c.ctrl) winInjectKey("Left Ctrl", true);
        winInjectKey(c.key, true);
        winInjectKey("Space", true);  // a later key: the character must come before it
        WinMessage message;
        uintptr_t character = 0;
        bool sawSpace = false;
        while (winPeekMessage(&message)) {
            // Translating is what produces the character of a control key. It has to be placed
            // ahead of the Space press, which is already waiting in the queue.
            const bool translated = winTranslateMessage(&message);
            if (message.message == WM_KEYDOWN && message.wParam == VK_SPACE) sawSpace = true;
            if (message.message == WM_CHAR) {
                EXPECT_FALSE(sawSpace);
                character = message.wParam;
            }
            if (message.message == WM_KEYDOWN && message.wParam == VK_SPACE) {
                // Space is printable, so its key press yields no character of its own.
                EXPECT_FALSE(translated);
            }
        }
        EXPECT_EQ(character, c.character);
        // Keys are released and the queue drained, so that a held Ctrl does not change the next
        // case.
        winInjectKey(c.key, false);
        winInjectKey("Space", false);
        if (c.ctrl) winInjectKey("Left Ctrl", false);
        takeAll();
    }
}

TEST_F(WindowLayer, TextWithAltHeldIsASystemCharacter) {
    winInjectKey("Left Alt", true);
    winInjectText("x");
    const std::vector<WinMessage> taken = takeAll();
    // The first message is the Alt press itself, the second the character.
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[1].message, WM_SYSCHAR);
}

TEST_F(WindowLayer, MouseMessages) {
    ASSERT_TRUE(winInjectMouseMotion(-5, 300));
    ASSERT_TRUE(winInjectMouseButton(1, true));
    // SDL numbers the buttons 1 left, 2 middle, 3 right, so button 3 has to come out as the right
    // one.
    ASSERT_TRUE(winInjectMouseButton(3, false));
    ASSERT_TRUE(winInjectMouseButton(2, true));
    ASSERT_TRUE(winInjectWheel(1));
    ASSERT_TRUE(winInjectWheel(-2));
    ASSERT_TRUE(winInjectWheel(1, true));  // reported reversed, still one notch away from the user
    ASSERT_TRUE(winInjectWheel(0));
    const std::vector<WinMessage> taken = takeAll();
    // Eight events give seven messages, because a wheel movement of 0 sends none.
    ASSERT_EQ(taken.size(), 7u);
    EXPECT_EQ(taken[0].message, WM_MOUSEMOVE);
    // Each coordinate is packed into 16 bits, so -5 is stored as 0xFFFB; the cast to int16_t
    // brings the sign back.
    EXPECT_EQ(int16_t(taken[0].lParam & 0xFFFF), -5);
    EXPECT_EQ(int16_t((taken[0].lParam >> 16) & 0xFFFF), 300);
    EXPECT_EQ(taken[1].message, WM_LBUTTONDOWN);
    EXPECT_EQ(taken[2].message, WM_RBUTTONUP);
    EXPECT_EQ(taken[3].message, WM_MBUTTONDOWN);
    // One notch is 120, so two notches the other way are -240.
    const int16_t deltas[] = {120, -240, 120};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(taken[4 + i].message, WM_MOUSEWHEEL);
        EXPECT_EQ(int16_t((taken[4 + i].wParam >> 16) & 0xFFFF), deltas[i]);
    }
}

TEST_F(WindowLayer, WindowEvents) {
    ASSERT_TRUE(winInjectResize(800, 600));
    ASSERT_TRUE(winInjectFocus(false));
    ASSERT_TRUE(winInjectClose());
    ASSERT_TRUE(winInjectQuit());
    std::vector<uint32_t> messages;
    WinMessage message;
    intptr_t sizeParam = 0;
    // The queue is read directly here, because takeAll would drop the size and activation messages
    // this case is about.
    while (winPeekMessage(&message)) {
        messages.push_back(message.message);
        if (message.message == WM_SIZE) sizeParam = message.lParam;
    }
    // Losing focus gives two messages, and a quit event arrives as a second WM_CLOSE rather than
    // WM_QUIT. Nothing is dispatched, so the first WM_CLOSE does not destroy the window before the
    // second arrives.
    const std::vector<uint32_t> expected = {WM_SIZE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_CLOSE, WM_CLOSE};
    EXPECT_EQ(messages, expected);
    EXPECT_EQ(sizeParam & 0xFFFF, 800);
    EXPECT_EQ((sizeParam >> 16) & 0xFFFF, 600);
}

TEST_F(WindowLayer, PostedMessagesComeFirstAndQuitComesLast) {
    // The three are queued in the opposite order to the one they must arrive in, so plain
    // first-in, first-out handling would fail.
    winInjectKey("A", true);
    winPostQuitMessage(3);
    ASSERT_TRUE(winPostMessage(window, WM_CLOSE, 0, 0));
    std::vector<WinMessage> taken = takeAll();
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0].message, WM_CLOSE);
    EXPECT_EQ(taken[1].message, WM_KEYDOWN);
    EXPECT_EQ(taken[2].message, WM_QUIT);
    EXPECT_EQ(taken[2].wParam, 3u);
    // WM_QUIT belongs to no window, and its wParam carries the exit code, 3.
    EXPECT_EQ(taken[2].window, nullptr);
}

TEST_F(WindowLayer, CloseDestroysTheWindowAndDropsItsMessages) {
    ASSERT_TRUE(winPostMessage(window, WM_CLOSE, 0, 0));
    ASSERT_TRUE(winPostMessage(window, 0x0400, 0, 0));
    WinMessage message;
    ASSERT_TRUE(winPeekMessage(&message));
    winDispatchMessage(&message);  // default processing destroys the window
    EXPECT_FALSE(winIsWindow(window));
    // Only one message was dispatched. WM_DESTROY reached the procedure directly while the window
    // was being destroyed, not by way of the queue.
    ASSERT_EQ(dispatched.size(), 2u);
    EXPECT_EQ(dispatched[0].message, WM_CLOSE);
    EXPECT_EQ(dispatched[1].message, WM_DESTROY);
    EXPECT_FALSE(winPeekMessage(&message));  // the second posted message went with the window
    // The pointer now names a destroyed window. The calls must still accept it and answer false, 0
    // or null.
    EXPECT_FALSE(winPostMessage(window, WM_CLOSE, 0, 0));
    EXPECT_EQ(winSendMessage(window, WM_CLOSE, 0, 0), 0);
    EXPECT_EQ(winSdlWindow(window), nullptr);
}

TEST_F(WindowLayer, AltF4SendsClose) {
    winInjectKey("Left Alt", true);
    winInjectKey("F4", true);
    WinMessage message;
    while (winPeekMessage(&message)) winDispatchMessage(&message);
    EXPECT_FALSE(winIsWindow(window));
    bool sawDestroy = false;
    // Every message is dispatched, key presses included, so WM_DESTROY is searched for rather than
    // expected at a fixed place.
    for (const WinMessage& seen : dispatched) sawDestroy = sawDestroy || seen.message == WM_DESTROY;
    EXPECT_TRUE(sawDestroy);
}

TEST_F(WindowLayer, CursorsAndClasses) {
    WinCursor* arrow = winLoadCursor(IDC_ARROW);
    ASSERT_NE(arrow, nullptr);
    // Loading the same cursor again gives the same pointer, not a new cursor.
    EXPECT_EQ(winLoadCursor(IDC_ARROW), arrow);
    EXPECT_NE(winLoadCursor(IDC_WAIT), nullptr);
    EXPECT_EQ(winLoadCursor(1), nullptr);
    // The return value is the cursor set before, which is null the first time.
    EXPECT_EQ(winSetCursor(arrow), nullptr);
    EXPECT_EQ(winSetCursor(nullptr), arrow);

    WinWindowClass again{0, recordingProc, nullptr, 0, "TestClass"};
    // The name was already taken in SetUp, and a repeat is refused even with the same procedure.
    EXPECT_FALSE(winRegisterClass(again));
    EXPECT_EQ(winCreateWindow("NoSuchClass", "x", 0, 0, 0, 10, 10), nullptr);
}

TEST_F(WindowLayer, HeadlessDisplayHasUnknownDpi) {
    uint32_t dpiX = 0;
    uint32_t dpiY = 0;
    EXPECT_EQ(winMonitorFromPoint(1, 1), 0);
    // The display has no DPI of its own to report, so the call succeeds with 96 instead of
    // failing. Display 5 does not exist and does fail.
    ASSERT_TRUE(winGetDpiForMonitor(0, MDT_EFFECTIVE_DPI, &dpiX, &dpiY));
    EXPECT_EQ(dpiX, 96u);
    EXPECT_EQ(dpiY, 96u);
    EXPECT_FALSE(winGetDpiForMonitor(5, MDT_EFFECTIVE_DPI, &dpiX, &dpiY));
    EXPECT_EQ(winGetDeviceCaps(LOGPIXELSX), 96);
    WinRect desktop{};
    ASSERT_TRUE(winGetDesktopClientRect(&desktop));
    EXPECT_GT(desktop.right, 0);
    EXPECT_EQ(winGetDeviceCaps(HORZRES), desktop.right);
    // Its size is that of its pixels at the 96 DPI it is taken at.
    EXPECT_EQ(winGetDeviceCaps(HORZSIZE), displayMillimetres(desktop.right, 96.0f));
    EXPECT_EQ(winGetDeviceCaps(VERTSIZE), displayMillimetres(desktop.bottom, 96.0f));
    // The checks above compare two results with each other and would also pass if both were 0.
    EXPECT_GT(winGetDeviceCaps(VERTSIZE), 0);
}

TEST(DisplayMillimetres, PixelsOverDpi) {
    EXPECT_EQ(displayMillimetres(1920, 96.0f), 508);
    // 1080 / 96 is 11.25 inches, times 25.4 is 285.75, which rounds to 286. Twice the pixels at
    // twice the DPI gives the same size, as the 3840 line shows.
    EXPECT_EQ(displayMillimetres(1080, 96.0f), 286);
    EXPECT_EQ(displayMillimetres(3840, 192.0f), 508);
    // A DPI of zero or less gives 0 instead of a division by it.
    EXPECT_EQ(displayMillimetres(1920, 0.0f), 0);
    EXPECT_EQ(displayMillimetres(1920, -1.0f), 0);
}

TEST_F(WindowLayer, DummyWindowCarriesNoGraphicsAndIsNotMinimised) {
    // The dummy driver makes windows without GL: a graphics device must draw off screen for them.
    EXPECT_NE(winSdlWindow(window), nullptr);
    EXPECT_EQ(winGraphicsWindow(window), nullptr);
    EXPECT_FALSE(winIsIconic(window));
    winDestroyWindow(window);
    // Both queries must also cope with the pointer of a destroyed window.
    EXPECT_EQ(winGraphicsWindow(window), nullptr);
    EXPECT_FALSE(winIsIconic(window));
    EXPECT_FALSE(winIsIconic(nullptr));
}

TEST_F(WindowLayer, VulkanWindowsAreAskedForBeforeTheFirstWindow) {
    // Too late once a window exists, and that window carries no Vulkan.
    EXPECT_FALSE(winUseVulkanWindows());
    EXPECT_EQ(winVulkanWindow(window), nullptr);
    // Shutting down removes the fixture's window and class, so Vulkan can be asked for again and a
    // class has to be registered anew. The fixture's window pointer must not be relied on after
    // this.
    winPlatformShutdown();

    // Asked first: the dummy driver has no Vulkan, and the window is a plain one for input.
    EXPECT_TRUE(winUseVulkanWindows());
    WinWindowClass windowClass{0, recordingProc, nullptr, BLACK_BRUSH, "VulkanClass"};
    ASSERT_TRUE(winRegisterClass(windowClass));
    WinWindow* plain = winCreateWindow("VulkanClass", "test", WS_OVERLAPPEDWINDOW, 0, 0, 320, 200);
    ASSERT_NE(plain, nullptr);
    EXPECT_NE(winSdlWindow(plain), nullptr);
    EXPECT_EQ(winVulkanWindow(plain), nullptr);
    EXPECT_EQ(winGraphicsWindow(plain), nullptr);
    // With a window in place the request is refused again, even though the same request was
    // granted earlier.
    EXPECT_FALSE(winUseVulkanWindows());
}
