#pragma once

// The on-screen keyboard panel: a picture of four rows of keys that slides up from the bottom while a
// text field has the keyboard. It types nothing; characters come from the physical keyboard.

#include <cstdint>

struct WindowManager;

inline constexpr int32_t VIRTUAL_KEY_FACE_TEXTURE = 960;
inline constexpr int32_t VIRTUAL_KEYS_PER_ROW = 18;
extern const uint8_t VIRTUAL_KEY_ROWS[4][VIRTUAL_KEYS_PER_ROW];

struct VirtualKeyboardGeometry {
    float e;     // panelHeight x slide / 384
    float key;   // f = 96 e
    float pad;   // g = f - icon-label font height x e
    float top;   // screen height - panelHeight x slide
    float left;  // (screen width - 18 f) / 2
};
VirtualKeyboardGeometry bwVirtualKeyboardGeometry(const WindowManager& manager);

// Draws the panel when enabled, draw is non-zero, it is shown and it moves (|speed| >= 0.01).
void bwDrawVirtualKeyboard(WindowManager& manager, int32_t draw);
// doVirtualKeyboard: 1 slides it in from 0 as the script's own; anything else slides it out. Nothing
// while disabled.
void bwDoVirtualKeyboard(WindowManager& manager, int32_t value);
// toggleVirtualKeyboard: enabled exactly when n is 1.
void bwToggleVirtualKeyboard(WindowManager& manager, int32_t n);
