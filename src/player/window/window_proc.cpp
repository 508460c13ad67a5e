#include "player/window/window_proc.h"

#include "platform/window/window_system.h"
#include "player/window/display_state.h"
#include "player/window/input_state.h"

int32_t resizePending = 0;

namespace {

// Scan codes of the W, S, A and D positions of a US keyboard.
constexpr int SCAN_W = 0x11;
constexpr int SCAN_S = 0x1F;
constexpr int SCAN_A = 0x1E;
constexpr int SCAN_D = 0x20;

// A press and its release that arrive in one pump must still be seen by the frame that follows,
// or a quick tap (Escape, a letter, a click) is lost: a cell pressed in this pump keeps its 1 until
// the next pump begins. The cells: the key table, the two mouse buttons after it, then the W, S, A
// and D positions.
constexpr int CELL_KEY_W = INPUT_KEY_COUNT + 2;
constexpr int TAP_CELL_COUNT = CELL_KEY_W + 4;
bool pressedThisPump[TAP_CELL_COUNT];
bool releaseWaiting[TAP_CELL_COUNT];

int32_t* tapCell(int index) {
    InputState& in = inputState;
    switch (index - CELL_KEY_W) {
    case 0: return &in.keyW;
    case 1: return &in.keyS;
    case 2: return &in.keyA;
    case 3: return &in.keyD;
    default: return inputKeyCell(index);
    }
}

void press(int index) {
    *tapCell(index) = 1;
    pressedThisPump[index] = true;
    releaseWaiting[index] = false;
}

void release(int index) {
    if (pressedThisPump[index])
        releaseWaiting[index] = true;
    else
        *tapCell(index) = 0;
}

// The position cell of a scan code; -1 for the others.
int positionCell(int scanCode) {
    switch (scanCode) {
    case SCAN_W: return CELL_KEY_W;
    case SCAN_S: return CELL_KEY_W + 1;
    case SCAN_A: return CELL_KEY_W + 2;
    case SCAN_D: return CELL_KEY_W + 3;
    default: return -1;
    }
}

void setPositionKey(int scanCode, bool down) {
    const int cell = positionCell(scanCode);
    if (cell < 0) return;
    if (down)
        press(cell);
    else
        release(cell);
}

// Both sides of Shift or Ctrl from the key state at the time of the message. On a press a side
// that is down is set; on a release a side that is up is cleared.
void updateSides(int leftKey, int rightKey, bool down) {
    const bool leftDown = winGetKeyState(leftKey) < 0;
    const bool rightDown = winGetKeyState(rightKey) < 0;
    if (down) {
        if (leftDown) press(leftKey);
        if (rightDown) press(rightKey);
    } else {
        if (!leftDown) release(leftKey);
        if (!rightDown) release(rightKey);
    }
}

void keyDown(WinWindow* window, uintptr_t virtualKey, intptr_t lParam) {
    InputState& in = inputState;
    in.joystickArrows = 0;
    if (virtualKey < uintptr_t(INPUT_KEY_COUNT)) press(int(virtualKey));
    setPositionKey(int((lParam >> 16) & 0xFF), true);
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
    if (virtualKey < uintptr_t(INPUT_KEY_COUNT)) release(int(virtualKey));
    setPositionKey(int((lParam >> 16) & 0xFF), false);
    if (virtualKey == VK_SHIFT) updateSides(VK_LSHIFT, VK_RSHIFT, false);
    if (virtualKey == VK_CONTROL) updateSides(VK_LCONTROL, VK_RCONTROL, false);
}

}  // namespace

intptr_t windowProc(WinWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    InputState& in = inputState;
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
        in.mouseX = int16_t(uint16_t(lParam & 0xFFFF));
        in.mouseY = int16_t(uint16_t((lParam >> 16) & 0xFFFF));
        break;
    case WM_LBUTTONDOWN: press(INPUT_KEY_LEFT_BUTTON); break;
    case WM_LBUTTONUP: release(INPUT_KEY_LEFT_BUTTON); break;
    case WM_RBUTTONDOWN: press(INPUT_KEY_RIGHT_BUTTON); break;
    case WM_RBUTTONUP: release(INPUT_KEY_RIGHT_BUTTON); break;
    case WM_MOUSEWHEEL: {
        const int16_t delta = int16_t(uint16_t((wParam >> 16) & 0xFFFF));
        if (delta > 0) in.scroll = -1;
        if (delta < 0) in.scroll = 1;
        break;
    }
    default: break;
    }
    return winDefWindowProc(window, message, wParam, lParam);
}

void windowInputPumpStart() {
    for (int i = 0; i < TAP_CELL_COUNT; ++i) {
        if (releaseWaiting[i]) *tapCell(i) = 0;
        releaseWaiting[i] = false;
        pressedThisPump[i] = false;
    }
}

void cursorShow(int32_t show) { winSetCursor(show == 1 ? displayState.arrowCursor : nullptr); }
