#pragma once

// The toolbar: a strip of icon buttons across the screen under the menu-bar row, drawn and
// hit-tested once per frame.

#include <cstdint>

struct Toolbar;
struct WindowManager;

inline constexpr int32_t TOOLBAR_ICON_TEXTURE = 2035;
inline constexpr int32_t TOOLBAR_GREY_TEXTURE = 2036;  // the disabled buttons' copy
inline constexpr int32_t TOOLBAR_BACKGROUND_TEXTURE = 959;

struct ToolbarGeometry {
    float top;     // under the menu-bar row
    float d;       // screen width / ((int(scale x 20) + 10) x count)
    float icon;    // f
    float bar;     // f + 8
    float pitch;   // d x 10 + f
    float hover;   // f + int(d x 8): the side of a button's hover box
};
// A toolbar without buttons is measured as one of a single button (its background still draws).
ToolbarGeometry bwToolbarGeometry(const WindowManager& manager, const Toolbar& bar, float scale);

// Draws the toolbar and answers the id of the button clicked this frame (the last one), or -1.
int32_t bwDrawToolbar(WindowManager& manager, Toolbar& bar, float scale);
