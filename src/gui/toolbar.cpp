/*
 * Lays out, draws and hit-tests the toolbar in one pass. bwToolbarGeometry turns the screen width
 * and button count into pixel measures, and bwDrawToolbar uses them for the pictures and the hover
 * boxes alike, so the two agree. Without a created device the quads are skipped but hovering and
 * clicking still work. A click changes the button's checked or press state, which later calls read
 * to draw it, and its id goes back to the caller.
 */
#include "gui/toolbar.h"

#include <algorithm>
#include <cmath>

#include "device/draw/quad_batches.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "gui/dialog_draw.h"
#include "gui/dialog_model.h"
#include "gui/windowing.h"
#include "player/window/input_state.h"

namespace {

constexpr float PI = 3.14159265f;

RenderDevice* toolbarDrawDevice() { return guiDevice != nullptr && guiDevice->created ? guiDevice : nullptr; }

void quad(RenderDevice* dev, int32_t texture, float x, float y, float w, float h, float u1, float v1, float u2,
          float v2, float r, float g, float b) {
    if (dev == nullptr) return;
    devBindStage0(*dev, texture);
    devQuad(*dev, x, y, w, h, u1, v1, u2, v2, r, g, b, 1);
}

}  // namespace

// The buttons share the full width. At width 1920, scale 1 and 10 buttons, unit is 20 and d is
// 6.4, so an icon is 128 wide and the pitch 192, ten of which make 1920. The hover side is 128 +
// 51 = 179, less than the pitch, so neighbouring boxes do not overlap.
ToolbarGeometry bwToolbarGeometry(const WindowManager& m, const Toolbar& bar, float scale) {
    ToolbarGeometry g{};
    const int32_t count = std::max(1, std::clamp(bar.count, 0, TOOLBAR_MAX_BUTTONS));
    const int32_t unit = int32_t(scale * 20);
    // menuBarShown acts as a factor: at 0 the toolbar starts at the top of the screen.
    g.top = float(m.menuBarShown) * float(m.textFont.stripHeight) * m.menuTextScale;
    g.d = float(m.screenWidth) / float(std::max(1, (unit + 10) * count));
    g.icon = float(int32_t(float(unit) * g.d));
    g.bar = g.icon + 8;
    g.pitch = g.d * 10 + g.icon;
    g.hover = g.icon + float(int32_t(g.d * 8));
    return g;
}

int32_t bwDrawToolbar(WindowManager& m, Toolbar& bar, float scale) {
    RenderDevice* dev = toolbarDrawDevice();
    const ToolbarGeometry g = bwToolbarGeometry(m, bar, scale);
    const float W = float(m.screenWidth), top = g.top;
    if (dev != nullptr) {
        devSetState(*dev, 9, 20);
        devViewportFull(*dev);
        devSetState(*dev, 6, 1);
    }
    // Three pieces, so that the 8-pixel ends keep their shape and only the middle of the picture
    // stretches.
    quad(dev, TOOLBAR_BACKGROUND_TEXTURE, 0, top, 8, g.bar, 0, 0, 0.2f, 1, 1, 1, 1);
    quad(dev, TOOLBAR_BACKGROUND_TEXTURE, 8, top, W - 16, g.bar, 0.2f, 0, 0.8f, 1, 1, 1, 1);
    quad(dev, TOOLBAR_BACKGROUND_TEXTURE, W - 8, top, 8, g.bar, 0.8f, 0, 1, 1, 1, 1, 1);

    int32_t answer = -1;
    const int32_t count = std::clamp(bar.count, 0, TOOLBAR_MAX_BUTTONS);
    for (int32_t i = 0; i < count; ++i) {
        ToolbarButton& b = bar.buttons[i];
        const float x = float(i) * g.pitch;
        // Counts down from 1 by 0.1 a call. Ten subtractions may leave a tiny rounding remainder,
        // which is why the tests below compare with 0.001 and not with 0.
        if (b.press > 0) b.press = std::max(0.0f, b.press - 0.1f);
        const float mx = float(inputState.mouseX), my = float(inputState.mouseY);
        const bool hovered = mx >= x && mx < x + g.hover && my >= top && my < top + g.hover;
        const float h = hovered ? 0.15f : 0.0f;
        if (b.enabled != 0 && b.press <= 0.001f) {
            if (b.checked != 0)
                quad(dev, TOOLBAR_BACKGROUND_TEXTURE, x, top, g.hover, g.hover, 0, 0, 1, 1, 0.8f, 0.9f - h, 1 - h);
            else if (hovered)
                quad(dev, TOOLBAR_BACKGROUND_TEXTURE, x, top, g.hover, g.hover, 1, 1, 0, 0, 1, 1 - h, 1 - h);
        }
        const int32_t icon = b.enabled != 0 ? TOOLBAR_ICON_TEXTURE : TOOLBAR_GREY_TEXTURE;
        if (b.press > 0.001f) {
            // The icon swells and shrinks around its centre: at press 0.5 the sine is 1 and it
            // grows 5 pixels on each side.
            const float e = std::sin(b.press * PI) * 5;
            quad(dev, icon, x + 3 - e, top - e, g.icon + 2 * e, g.icon + 2 * e, b.u0, b.v0, b.u1, b.v1, 1, 1, 1);
        } else {
            const float c = b.checked != 0 ? 1.0f : 0.9f;
            quad(dev, icon, x + 3 + (b.checked != 0 ? 2.0f : 0.0f), top + 3, g.icon, g.icon, b.u0, b.v0, b.u1, b.v1,
                 c, c, c);
        }
        // Clearing leftButton keeps the same press from being read again by later code. As the
        // icon is already drawn, the effect of the click shows from the next call.
        if (b.enabled != 0 && hovered && bwMouseDownFront(m) && m.menuTookClick == 0) {
            inputState.leftButton = 0;
            m.keyRepeat = GUI_KEY_REPEAT_FRAMES;
            answer = b.id;
            if (b.toggle != 0)
                b.checked = b.checked != 0 ? 0 : 1;
            else
                b.press = 1;
        }
    }
    if (dev != nullptr) devSetState(*dev, 6, 0);
    return answer;
}
