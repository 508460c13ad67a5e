#pragma once

// The window layer: window classes, one message queue for the main thread, the key state, cursors.
// SDL events are turned into the messages and virtual-key codes a window procedure expects, when
// winPeekMessage finds the queue empty. Call from the main thread only.

#include "platform/window/win_types.h"

struct WinWindowClass {
    uint32_t style;
    WinProc procedure;
    void* instance;
    int background;         // a stock brush number; the layer clears to black
    const char* className;  // copied
};

// Records the class; false when the name is empty or already registered.
bool winRegisterClass(const WinWindowClass& windowClass);

// Creates a top-level window of a registered class and sends it WM_CREATE. A WS_POPUP window
// covers its display as a full-screen window; other styles give a resizable window with a frame,
// whose outer size (frame and caption included) becomes width x height when it is first shown
// and the desktop reports its frame.
// Null when the class is unknown or no video driver can be started. The window starts hidden.
WinWindow* winCreateWindow(const char* className, const char* title, uint32_t style, int x, int y,
                           int width, int height);
void winShowWindow(WinWindow* window, int showCommand);
void winUpdateWindow(WinWindow* window);  // sends WM_PAINT
// Sends WM_DESTROY, then closes the window; later messages to it are dropped.
bool winDestroyWindow(WinWindow* window);
bool winIsWindow(const WinWindow* window);

// Takes the next message without waiting (any window, all messages): posted messages first, then
// input translated from SDL events, then WM_QUIT after winPostQuitMessage. False when none.
bool winPeekMessage(WinMessage* message);
// For a WM_KEYDOWN of a key that produces a control character (Return, Tab, Backspace, Escape,
// Ctrl with a letter), posts the WM_CHAR the key gives. True when a character was posted.
bool winTranslateMessage(const WinMessage* message);
// Calls the procedure of the message's window; 0 for thread messages and closed windows.
intptr_t winDispatchMessage(const WinMessage* message);
intptr_t winSendMessage(WinWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Queues a message; false for a closed window.
bool winPostMessage(WinWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
void winPostQuitMessage(int exitCode);
// For a thread busy for a long time without taking messages: looks at SDL's queue (and the
// messages already translated) for a quit request, a window's close, or a press of F12 or Escape.
// Takes only those SDL events; every other event and every message stays queued. True when one
// was there.
bool winTakeStopEvents();
// Default processing: WM_CLOSE destroys the window, Alt+F4 sends WM_CLOSE; the rest returns 0.
intptr_t winDefWindowProc(WinWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// Key state as of the last message taken from the queue: high bit set (negative) while down.
// VK_SHIFT, VK_CONTROL and VK_MENU are down while either side is.
int16_t winGetKeyState(int virtualKey);

// The SDL window a graphics device can draw into: non-null only when the window was made with
// OpenGL (with SDL's dummy driver it was not, and the device draws off screen). Null when closed.
void* winGraphicsWindow(WinWindow* window);
// Windows made from now on carry Vulkan instead of OpenGL, for a device that presents through Vulkan
// (a plain window where the video driver offers no Vulkan, as SDL's dummy and offscreen drivers).
// False, changing nothing, once a window was made.
bool winUseVulkanWindows();
// The SDL window a Vulkan device can present to: non-null only when the window was made with Vulkan.
// Null when closed.
void* winVulkanWindow(WinWindow* window);
// The window is minimised; false for a closed window.
bool winIsIconic(WinWindow* window);
// The client area as (0, 0, width, height); false, with the rectangle untouched, for a closed window.
bool winGetClientRect(WinWindow* window, WinRect* rect);
// The outer rectangle, frame included, in screen coordinates (a frame the driver does not report
// counts as none); false, with the rectangle untouched, for a closed window.
bool winGetWindowRect(WinWindow* window, WinRect* rect);

WinCursor* winLoadCursor(int cursorId);  // IDC_ARROW or IDC_WAIT; null for others
// Shows the cursor, or hides it for null; returns the previous one.
WinCursor* winSetCursor(WinCursor* cursor);

// Drops all windows, queued messages and key state and stops SDL (end of process, test teardown).
void winPlatformShutdown();
