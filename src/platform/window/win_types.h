/*
 * Supplies the Win32-style vocabulary that the window layer and a window procedure share: the
 * message record, the procedure type, and the numbers for messages, keys and styles. A message
 * travels either as a WinMessage or as the four arguments of a WinProc, with wParam and lParam
 * packed differently for each kind of message. Windows and cursors are declared without a
 * definition, so code that includes just this header can hold them by pointer only.
 */
#pragma once

// Message numbers, virtual-key codes and styles of the window layer. The values are the ones the
// player's window procedure was written against, so its tables read unchanged.

#include <cstdint>

struct WinWindow;  // a top-level window of the layer; opaque
struct WinCursor;  // a system cursor; opaque

using WinProc = intptr_t (*)(WinWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam);

struct WinMessage {
    WinWindow* window;  // null for a thread message (WM_QUIT of winPostQuitMessage)
    uint32_t message;
    // The virtual-key code for key messages, the 8-bit character for WM_CHAR, the button flags for
    // WM_MOUSEMOVE, the signed wheel delta in bits 16 to 31 for WM_MOUSEWHEEL.
    uintptr_t wParam;
    // Mouse button and move messages and WM_SIZE pack x or width in the low 16 bits and y or
    // height in the next 16. Key messages hold a repeat count, the scan code and the KEY_ bits
    // below.
    intptr_t lParam;
};

// Right and bottom lie just outside: a 640 by 480 client area is {0, 0, 640, 480}, so the width is
// right - left.
struct WinRect {
    int32_t left, top, right, bottom;
};

// Messages.
constexpr uint32_t WM_CREATE = 0x0001;
constexpr uint32_t WM_DESTROY = 0x0002;
constexpr uint32_t WM_SIZE = 0x0005;
constexpr uint32_t WM_ACTIVATE = 0x0006;
constexpr uint32_t WM_PAINT = 0x000F;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_QUIT = 0x0012;
constexpr uint32_t WM_ACTIVATEAPP = 0x001C;
constexpr uint32_t WM_SETCURSOR = 0x0020;
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_CHAR = 0x0102;
// Takes the place of WM_KEYDOWN for Alt itself and for keys pressed while Alt is held.
constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr uint32_t WM_SYSKEYUP = 0x0105;
constexpr uint32_t WM_SYSCHAR = 0x0106;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_RBUTTONUP = 0x0205;
constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr uint32_t WM_MBUTTONUP = 0x0208;
constexpr uint32_t WM_MOUSEWHEEL = 0x020A;

constexpr uint32_t WA_INACTIVE = 0;
constexpr uint32_t WA_ACTIVE = 1;
constexpr uint32_t SIZE_RESTORED = 0;
// One notch of the wheel; two notches towards the user give -240.
constexpr int32_t WHEEL_DELTA = 120;

// Key-message lParam bits.
constexpr intptr_t KEY_EXTENDED_BIT = intptr_t(1) << 24;
constexpr intptr_t KEY_ALT_CONTEXT_BIT = intptr_t(1) << 29;
// Set on the auto-repeat of a held key and on a release.
constexpr intptr_t KEY_PREVIOUS_DOWN_BIT = intptr_t(1) << 30;
// Shifted as intptr_t, so where that has 64 bits the value is positive. Test the bit, not the sign
// of lParam.
constexpr intptr_t KEY_RELEASED_BIT = intptr_t(1) << 31;

// Virtual-key codes.
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_CLEAR = 0x0C;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_PAUSE = 0x13;
constexpr int VK_CAPITAL = 0x14;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
// Page Up; VK_NEXT is Page Down.
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_SNAPSHOT = 0x2C;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_LWIN = 0x5B;
constexpr int VK_RWIN = 0x5C;
constexpr int VK_APPS = 0x5D;
constexpr int VK_NUMPAD0 = 0x60;
constexpr int VK_MULTIPLY = 0x6A;
constexpr int VK_ADD = 0x6B;
constexpr int VK_SEPARATOR = 0x6C;
constexpr int VK_SUBTRACT = 0x6D;
constexpr int VK_DECIMAL = 0x6E;
constexpr int VK_DIVIDE = 0x6F;
constexpr int VK_F1 = 0x70;
constexpr int VK_F4 = 0x73;
constexpr int VK_F5 = 0x74;
constexpr int VK_F10 = 0x79;
constexpr int VK_F12 = 0x7B;
constexpr int VK_F24 = 0x87;
constexpr int VK_NUMLOCK = 0x90;
constexpr int VK_SCROLL = 0x91;
// The side-specific codes index the layer's key state. Key messages carry VK_SHIFT, VK_CONTROL and
// VK_MENU instead.
constexpr int VK_LSHIFT = 0xA0;
constexpr int VK_RSHIFT = 0xA1;
constexpr int VK_LCONTROL = 0xA2;
constexpr int VK_RCONTROL = 0xA3;
constexpr int VK_LMENU = 0xA4;
constexpr int VK_RMENU = 0xA5;
constexpr int VK_OEM_1 = 0xBA;       // ;:
constexpr int VK_OEM_PLUS = 0xBB;    // =+
constexpr int VK_OEM_COMMA = 0xBC;
constexpr int VK_OEM_MINUS = 0xBD;
constexpr int VK_OEM_PERIOD = 0xBE;
constexpr int VK_OEM_2 = 0xBF;       // /?
constexpr int VK_OEM_3 = 0xC0;       // `~
constexpr int VK_OEM_4 = 0xDB;       // [{
constexpr int VK_OEM_5 = 0xDC;       // \|
constexpr int VK_OEM_6 = 0xDD;       // ]}
constexpr int VK_OEM_7 = 0xDE;       // '"
constexpr int VK_OEM_102 = 0xE2;     // the extra key beside left Shift

// Window class and window styles.
constexpr uint32_t CS_VREDRAW = 0x0001;
constexpr uint32_t CS_HREDRAW = 0x0002;
constexpr uint32_t WS_OVERLAPPEDWINDOW = 0x00CF0000;
// Gives a full-desktop window in winCreateWindow; a style without this bit gives a framed,
// resizable one.
constexpr uint32_t WS_POPUP = 0x80000000;
constexpr int SW_SHOWNORMAL = 1;
constexpr int BLACK_BRUSH = 4;

// System cursors.
constexpr int IDC_ARROW = 32512;
constexpr int IDC_WAIT = 32514;

// Per-monitor DPI awareness and the DPI kinds of winGetDpiForMonitor.
constexpr int PROCESS_PER_MONITOR_DPI_AWARE = 2;
constexpr int MDT_EFFECTIVE_DPI = 0;

// Device capabilities of the screen.
constexpr int HORZSIZE = 4;   // millimetres
constexpr int VERTSIZE = 6;
constexpr int HORZRES = 8;    // pixels
constexpr int VERTRES = 10;
// Pixels per logical inch, across and down.
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
