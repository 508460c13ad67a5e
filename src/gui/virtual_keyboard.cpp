/*
 * Draws the on-screen keyboard and starts its slides in and out. bwDoVirtualKeyboard only sets the
 * slide's speed and flags in the WindowManager; bwEndFrame then moves slidePosition once a frame
 * and clears the state when the panel is gone. bwVirtualKeyboardGeometry derives each measure from
 * that position, and bwDrawVirtualKeyboard lays the key table out with them.
 */
#include "gui/virtual_keyboard.h"

#include <cctype>
#include <cmath>

#include "device/draw/quad_batches.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "gui/dialog_model.h"
#include "gui/windowing.h"

// Codes below 128 are drawn as their character. The higher ones are private marks for symbol keys
// and Tab, not letters of a character set. A row given fewer entries than its width would be
// filled up with zeros.
const uint8_t VIRTUAL_KEY_ROWS[4][VIRTUAL_KEYS_PER_ROW] = {
    {'1', '2', '3', '4', '5', '6', '7', '8', '9', '0', '_', '$', '[', ']', '(', ')', '{', '}'},
    {'A', 'Z', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', '+', '-', '"', '\'', '^', '#', 0xA3, 0xB5},
    {'Q', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L', 'M', '/', '*', '|', '&', '<', '>', 0xF4, 0xEF},
    {0xE0, 'W', 'X', 'C', 'V', 'B', 'N', ' ', '.', ',', ';', ':', '\\', '!', '?', 0xE9, 0xF9, 0xE8},
};

namespace {

// Tested before the symbol codes, because symbol() would draw it as the wide bar of its default
// case.
constexpr uint8_t KEY_TAB = 0xB5;

RenderDevice* virtualKeyboardDrawDevice() { return guiDevice != nullptr && guiDevice->created ? guiDevice : nullptr; }

// The seven symbol keys, drawn in black inside the key (x, y) of side f: arrows of a triangle head and
// a bar shaft, and bars.
void symbol(RenderDevice& dev, uint8_t code, float x, float y, float f) {
    const float c = 0.0f, a = 1.0f;
    // Shapes are built around the key's centre: s is the reach of an arrow and t half the
    // thickness of a shaft. On a key of 96 the up arrow is 48 high, with a shaft 11.52 wide. The
    // caller binds the plain white texture first.
    const float mx = x + f / 2, my = y + f / 2, s = f * 0.25f, t = f * 0.06f;
    auto bar = [&](float bx, float by, float bw, float bh) { devQuad(dev, bx, by, bw, bh, 0, 0, 1, 1, c, c, c, a); };
    auto tri = [&](float x0, float y0, float x1, float y1, float x2, float y2) {
        devTriangle2d(dev, x0, y0, x1, y1, x2, y2, 0, 0, 1, 0, 0, 1, c, c, c, a);
    };
    switch (code) {
    case 0xE0:  // up
        tri(mx, my - s, mx + s, my, mx - s, my);
        bar(mx - t, my, 2 * t, s);
        break;
    case 0xE9:  // down
        tri(mx - s, my, mx + s, my, mx, my + s);
        bar(mx - t, my - s, 2 * t, s);
        break;
    case 0xF9:  // left
        tri(mx - s, my, mx, my - s, mx, my + s);
        bar(mx, my - t, s, 2 * t);
        break;
    case 0xE8:  // right
        tri(mx + s, my, mx, my + s, mx, my - s);
        bar(mx - s, my - t, s, 2 * t);
        break;
    case 0xA3:  // rub out: a left head on a long shaft
        tri(mx - 1.5f * s, my, mx - 0.5f * s, my - s, mx - 0.5f * s, my + s);
        bar(mx - 0.5f * s, my - t, 2 * s, 2 * t);
        break;
    case 0xF4:  // enter: down the right side, then left to the head
        // The extra t in the height takes the upright down to the lower edge of the horizontal
        // bar, which fills the corner.
        bar(mx + s - t, my - s, 2 * t, s + t);
        bar(mx - 0.5f * s, my - t, 1.5f * s, 2 * t);
        tri(mx - 1.2f * s, my, mx - 0.5f * s, my - 0.6f * s, mx - 0.5f * s, my + 0.6f * s);
        break;
    default:  // 0xEF: a wide bar
        bar(mx - 1.4f * s, my - 2 * t, 2.8f * s, 4 * t);
        break;
    }
}

}  // namespace

// 384 is four rows of 96, so the rows fill the panel's current height exactly and the keys grow as
// it rises. With panelHeight 384 at half slide, d is 192 and a key 48; on a 1920 x 1080 screen top
// is 888 and left 528.
VirtualKeyboardGeometry bwVirtualKeyboardGeometry(const WindowManager& m) {
    VirtualKeyboardGeometry g{};
    const float d = float(m.panelHeight) * m.slidePosition;
    g.e = d / 384;
    g.key = 96 * g.e;
    g.pad = g.key - float(m.iconFont.stripHeight) * g.e;
    g.top = float(m.screenHeight) - d;
    g.left = (float(m.screenWidth) - VIRTUAL_KEYS_PER_ROW * g.key) / 2;
    return g;
}

void bwDrawVirtualKeyboard(WindowManager& m, int32_t draw) {
    // The speed stays at 0.05 after the panel has fully risen, since bwEndFrame caps only the
    // position. A resting panel therefore passes this test too.
    if (m.keyboardEnabled == 0 || draw == 0 || m.keyboardShown == 0 || std::fabs(m.slideSpeed) < 0.01f) return;
    RenderDevice* dev = virtualKeyboardDrawDevice();
    if (dev == nullptr) return;
    const VirtualKeyboardGeometry g = bwVirtualKeyboardGeometry(m);
    const bool labels = m.iconFont.device != nullptr;
    devSetState(*dev, 6, 1);
    for (int32_t j = 0; j < 4; ++j) {
        const float y = g.top + float(j) * g.key;
        for (int32_t k = 0; k < VIRTUAL_KEYS_PER_ROW; ++k) {
            const float x = g.left + float(k) * g.key;
            const uint8_t code = VIRTUAL_KEY_ROWS[j][k];
            // Bound again for each key, because the symbol branch below switches to the white
            // texture.
            devBindStage0(*dev, VIRTUAL_KEY_FACE_TEXTURE);
            devQuad(*dev, x, y, g.key, g.key, 0, 0, 1, 1, 1, 1, 1, 1);
            if (code == KEY_TAB) {
                if (labels) fontDrawStringCentered(m.iconFont, x + g.key / 2, y + g.pad / 2, "Tab", 0.35f * g.e, 1, 0, 1);
            } else if (code >= 128) {
                devBindStage0(*dev, GUI_WHITE_TEXTURE);
                symbol(*dev, code, x, y, g.key);
            } else if (labels) {
                // The dollar key shows an equals sign. The code is below 128 here, so tolower gets
                // a value in its range.
                const char shown[2] = {code == '$' ? '=' : char(std::tolower(code)), 0};
                fontDrawStringCentered(m.iconFont, x + g.key / 2, y + g.pad / 2, shown, g.e, 0, 0, 0);
            }
        }
    }
    devSetState(*dev, 6, 0);
}

void bwDoVirtualKeyboard(WindowManager& m, int32_t value) {
    if (m.keyboardEnabled == 0) return;
    if (value == 1) {
        // Opening restarts the slide from the bottom even if the panel is already up; at 0.05 a
        // frame it takes about 20 frames.
        m.slidePosition = 0;
        m.slideSpeed = 0.05f;
        m.keyboardShown = 1;
        m.scriptOpened = 1;
        m.clickConsumed = 1;
    } else {
        // keyboardShown stays set so the panel is still drawn on its way down. bwEndFrame clears
        // it, along with editedItem and clickConsumed, once the position falls below -0.01.
        m.slideSpeed = -0.05f;
        m.scriptOpened = 0;
    }
}

// Changes the flag alone: a slide under way keeps its position and speed, and bwEndFrame goes on
// moving it.
void bwToggleVirtualKeyboard(WindowManager& m, int32_t n) { m.keyboardEnabled = n == 1 ? 1 : 0; }
