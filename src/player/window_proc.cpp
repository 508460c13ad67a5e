/*
 * Turns window messages into changes of the shared inputState and of the resizePending flag; no
 * drawing or resizing happens here. windowProc clears the scroll step, then passes key messages to
 * keyDown and keyUp and handles the mouse and character messages itself. A movement key is
 * recorded twice, by virtual key in keys and by physical position in keyW to keyD. Messages that
 * break out of the switch still go on to winDefWindowProc, while those that return a value end
 * here.
 */
#include "player/window_proc.h"

#include "platform/window/window_system.h"
#include "player/display_state.h"
#include "player/input_state.h"

int32_t resizePending = 0;

namespace {

// Scan codes of the W, S, A and D positions of a US keyboard.
constexpr int SCAN_W = 0x11;
constexpr int SCAN_S = 0x1F;
constexpr int SCAN_A = 0x1E;
constexpr int SCAN_D = 0x20;

// Works on scan codes, so the movement fields follow the physical position of a key and stay put
// on a layout such as AZERTY, where the virtual keys differ.
void setPositionKey(int scanCode, int32_t value) {
    InputState& in = inputState;
    switch (scanCode) {
    case SCAN_W: in.keyW = value; break;
    case SCAN_S: in.keyS = value; break;
    case SCAN_A: in.keyA = value; break;
    case SCAN_D: in.keyD = value; break;
    default: break;
    }
}

// Both sides of Shift or Ctrl from the key state at the time of the message. On a press a side
// that is down is set; on a release a side that is up is cleared.
void updateSides(int leftKey, int rightKey, bool press) {
    InputState& in = inputState;
    // A negative key state has its top bit set, which means the key is down. WM_KEYDOWN brings the
    // common VK_SHIFT or VK_CONTROL, so the sides have to be asked for here.
    const bool leftDown = winGetKeyState(leftKey) < 0;
    const bool rightDown = winGetKeyState(rightKey) < 0;
    if (press) {
        if (leftDown) in.keys[leftKey] = 1;
        if (rightDown) in.keys[rightKey] = 1;
    } else {
        if (!leftDown) in.keys[leftKey] = 0;
        if (!rightDown) in.keys[rightKey] = 0;
    }
}

void keyDown(WinWindow* window, uintptr_t virtualKey, intptr_t lParam) {
    InputState& in = inputState;
    in.joystickArrows = 0;
    // The virtual key is the index, so a code past the end of the table is dropped; the position
    // keys below are still updated.
    if (virtualKey < uintptr_t(INPUT_KEY_COUNT)) in.keys[virtualKey] = 1;
    // Bits 16 to 23 of lParam hold the scan code: 0x00110001 gives 0x11, the W position.
    setPositionKey(int((lParam >> 16) & 0xFF), 1);
    switch (virtualKey) {
    case VK_SHIFT: updateSides(VK_LSHIFT, VK_RSHIFT, true); break;
    case VK_CONTROL: updateSides(VK_LCONTROL, VK_RCONTROL, true); break;
    case VK_UP: in.scroll = -1; break;
    case VK_DOWN: in.scroll = 1; break;
    case VK_F12:
        winPostMessage(window, WM_QUIT, 0, 0);
        in.charPending = 0;
        break;
    default:
        // Keypad operators and function keys type nothing.
        if (virtualKey >= 106 && virtualKey <= 134) in.charPending = 0;
        break;
    }
}

void keyUp(uintptr_t virtualKey, intptr_t lParam) {
    InputState& in = inputState;
    if (virtualKey < uintptr_t(INPUT_KEY_COUNT)) in.keys[virtualKey] = 0;
    setPositionKey(int((lParam >> 16) & 0xFF), 0);
    if (virtualKey == VK_SHIFT) updateSides(VK_LSHIFT, VK_RSHIFT, false);
    if (virtualKey == VK_CONTROL) updateSides(VK_LCONTROL, VK_RCONTROL, false);
}

}  // namespace

intptr_t windowProc(WinWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    InputState& in = inputState;
    // A scroll step from an arrow key or the wheel lasts until the next message, whatever that
    // message is.
    in.scroll = 0;
    switch (message) {
    case WM_DESTROY: winPostQuitMessage(0); return 0;
    case WM_SIZE: resizePending = 1; break;
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP: return 0;
    case WM_SETCURSOR: return 1;  // keep the cursor the program set
    case WM_KEYDOWN: keyDown(window, wParam, lParam); break;
    case WM_KEYUP: keyUp(wParam, lParam); break;
    case WM_CHAR:
        in.charPending = 1;
        in.charCode = int32_t(wParam);
        return 0;
    case WM_MOUSEMOVE:
        // Going through int16_t keeps the sign of each half: 0xFFFF becomes -1, not 65535, for a
        // position just left of the client area.
        in.mouseX = int16_t(uint16_t(lParam & 0xFFFF));
        in.mouseY = int16_t(uint16_t((lParam >> 16) & 0xFFFF));
        break;
    case WM_LBUTTONDOWN: in.leftButton = 1; break;
    case WM_LBUTTONUP: in.leftButton = 0; break;
    case WM_RBUTTONDOWN: in.rightButton = 1; break;
    case WM_RBUTTONUP: in.rightButton = 0; break;
    case WM_MOUSEWHEEL: {
        // The signed high word of wParam is the wheel's turn. Its size is ignored: a positive turn
        // of any amount gives -1, the same step as the Up key.
        const int16_t delta = int16_t(uint16_t((wParam >> 16) & 0xFFFF));
        if (delta > 0) in.scroll = -1;
        if (delta < 0) in.scroll = 1;
        break;
    }
    default: break;
    }
    return winDefWindowProc(window, message, wParam, lParam);
}

void cursorShow(int32_t show) { winSetCursor(show == 1 ? displayState.arrowCursor : nullptr); }
