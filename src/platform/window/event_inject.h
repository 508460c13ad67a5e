#pragma once

// Puts real SDL events into SDL's queue, so the whole translation runs headless (tests). Keys are
// named as SDL names them ("W", "Left Shift", "Return", "F12", "Keypad 8"). All return false when
// the name is unknown or SDL's event queue is not running (no window layer started).

// The key at the position scancodeName; keyName gives what the layout prints on it (the layout's
// keycode), else the current layout's.
bool winInjectKey(const char* scancodeName, bool down, const char* keyName = nullptr, bool repeat = false);
bool winInjectText(const char* utf8);  // up to 31 bytes
bool winInjectMouseMotion(int x, int y);
bool winInjectMouseButton(int button, bool down);  // 1 left, 2 middle, 3 right
bool winInjectWheel(int notches, bool flipped = false);  // positive: away from the user
bool winInjectResize(int width, int height);
bool winInjectFocus(bool gained);
bool winInjectClose();  // the window's close button
bool winInjectQuit();   // a quit request (as from a signal)
