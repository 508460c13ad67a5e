#include "gui/dialog_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "device/draw/line_batches.h"
#include "device/draw/quad_batches.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "gui/dialog_model.h"
#include "gui/dialog_pass.h"
#include "gui/windowing.h"
#include "player/window/input_state.h"

uint8_t guiResendPictures = 0;

namespace {

constexpr int32_t KEY_SPACE = 32;
constexpr int32_t DIALOG_DRAW_KEY_UP = 38;
constexpr int32_t DIALOG_DRAW_KEY_DOWN = 40;
constexpr float TITLE_ZONE = 24.0f;

RenderDevice* dialogDrawDrawDevice() { return guiDevice != nullptr && guiDevice->created ? guiDevice : nullptr; }

// Dragging, clamped to the screen and below the bars.
void dragStep(WindowManager& m, bwDialog* d) {
    const InputState& in = inputState;
    if (in.leftButton != 0 && m.dragging != 0) {
        d->x += in.mouseX - m.anchorX;
        d->y += in.mouseY - m.anchorY;
        m.anchorX = in.mouseX;
        m.anchorY = in.mouseY;
        if (d->x < 0) d->x = 0;
        const int32_t top = (m.menuBarShown + m.toolbarShown) * 24;
        if (d->y < top) d->y = top;
        if (d->x + d->w > m.screenWidth - 1) d->x = m.screenWidth - d->w - 1;
        if (d->y + d->h + 24 > m.screenHeight - 1) d->y = m.screenHeight - d->h - 25;
    }
    if (in.leftButton != 0 && in.mouseX > d->x && in.mouseX < d->x + d->w && in.mouseY > d->y &&
        in.mouseY < d->y + TITLE_ZONE) {
        m.dragging = 1;
        m.anchorX = in.mouseX;
        m.anchorY = in.mouseY;
    }
    if (in.leftButton == 0) m.dragging = 0;
}

// clickArmed marks a press within 21 frames of the previous release.
void doubleClickStep(WindowManager& m) {
    const bool down = inputState.leftButton != 0;
    if (m.clickCounter == 0) {
        if (down) {
            m.clickCounter = m.clickWindow;
            m.clickArmed = 0;
        }
    } else if (m.clickCounter > 0) {
        if (down)
            --m.clickCounter;
        else
            m.clickCounter = -21;
    } else {
        ++m.clickCounter;
        if (down) {
            m.clickArmed = 1;
            m.clickCounter = 1;
        }
    }
}

float keyboardAvoidance(WindowManager& m, const bwDialog* d) {
    const float Y = float(d->y);
    if (m.editedItem == nullptr || m.keyboardEnabled == 0) return Y;
    const int32_t P = m.panelHeight;
    const float o = m.keyboardOffset;
    const int32_t bars = m.menuBarShown + m.toolbarShown;
    if (float(m.screenHeight - P) < float(bars * 24) + o + float(P / 2)) {
        const int32_t Q = int32_t(float(m.screenHeight) - float(P) * m.slidePosition - float(P / 2) -
                                  float(m.menuBarShown * 24) - o + Y - float(m.toolbarShown * 24));
        return Y + (std::min(Y, float(Q)) - Y) * m.slideFade;
    }
    m.keyboardOffset = 0.0f;
    return Y;
}

void drawStaticBox(DialogPass& p, const DialogItem* item) {
    WindowManager& m = p.manager;
    const float x = p.X + float(item->x), y = p.B + float(item->y), w = float(item->w), h = float(item->h);
    passPanelQuad(p, x, y, w, h, passScaledU(p, w), passScaledV(p, h), 0.3f, 0.3f, 0.3f, 0.5f);
    const float ts = p.ts, size = ts * p.dts;
    const float captionEnd = x + 40 * ts + 0.8f * fontTextWidth(m.textFont, item->text) * size;
    if (p.device != nullptr) {
        RenderDevice& dev = *p.device;
        devLine2d(dev, x, y + h, x + w, y + h, 0.75f, 0.75f, 0.75f);
        devLine2d(dev, x, y, x, y + h, 0.75f, 0.75f, 0.75f);
        devLine2d(dev, x + w, y, x + w, y + h, 0.75f, 0.75f, 0.75f);
        devLine2d(dev, x, y, x + 24 * ts, y, 0.75f, 0.75f, 0.75f);
        devLine2d(dev, captionEnd, y, x + w, y, 0.75f, 0.75f, 0.75f);
    }
    const float c = float(int32_t(p.fh * 0.8f * size + 1));
    const float top = y - p.fh * size / 3 - 1;
    const float left = x + 32 * ts, right = captionEnd - 16 * ts;
    passWhiteQuad(p, left, top, right - left, c, 0, 0.3f, 0.3f, 1);
    if (p.device != nullptr) {
        devTriangle2d(*p.device, left, top, left, top + c, left - 16 * ts, y, 0, 0, 0, 1, 1, 1, 0, 0.3f, 0.3f, 1);
        devTriangle2d(*p.device, right, top, right + 16 * ts, y, right, top + c, 0, 0, 1, 1, 0, 1, 0, 0.3f, 0.3f,
                      1);
    }
    passText(p, x + 30 * ts, top + (c - p.fh * 0.8f * size) / 2, item->text, 0.8f * size, 1, 1, 1);
}

void drawBackground(DialogPass& p, DialogItem* item) {
    const float x = p.X + float(item->x), y = p.B + float(item->y), w = float(item->w), h = float(item->h);
    const float u = passScaledU(p, w), v = passScaledV(p, h);
    WindowManager& m = p.manager;
    switch (item->kind) {
    case BW_TYPE_TEXTCTRL: {
        if (p.device != nullptr) devSetState(*p.device, 6, 104);
        float bright = 0.3f;
        if (m.editedItem == item) bright = 0.4f + 0.1f * std::sin(m.caretClock * 0.94247705f);
        const float span = static_cast<TextCtrlItem*>(item)->multiLine != 0 ? w - 16 : w;
        passPanelQuad(p, x, y, span, h, u, v, bright, bright, bright, 1);
        break;
    }
    case BW_TYPE_BUTTON:
        if (p.device != nullptr) {
            devBindStage0(*p.device, m.buttonTexture);
            devQuad(*p.device, x, y, w, h, 0, 0, u, v, m.colours[3][0], m.colours[3][1], m.colours[3][2], 0.5f);
        }
        break;
    case BW_TYPE_LISTBOX:
    case BW_TYPE_BITMAPBUTTON:
    case BW_TYPE_BITMAP:
    case BW_TYPE_PANEL: passPanelQuad(p, x, y, w, h, u, v, 0, 0, 0, 0.4f); break;
    default: break;
    }
}

bool drawCheckBox(DialogPass& p, DialogItem* item, bool isCursor) {
    const InputState& in = inputState;
    const float x = p.X + float(item->x), y = p.B + float(item->y), h = float(item->h);
    const float k = 18 * p.s;
    const float boxY = y + (h - k) / 2;
    bool report = false;
    if (passClick(p) && passMouseIn(x, y, h, h)) {
        passConsumeClick(p);
        report = true;
    } else if (isCursor && (passTakeSpace(p) || passClick(p))) {
        if (in.leftButton != 0) passConsumeClick(p);
        report = true;
    }
    if (report) item->value ^= 1;
    passWhiteQuad(p, x, boxY, k, k, 0, 0.5f, 0, 0.5f);
    const float mark = (item->value & 1) != 0 ? 1.0f : 0.0f;
    passWhiteQuad(p, x + 2 * p.s, boxY + 2 * p.s, 14 * p.s, 14 * p.s, mark, 0, 0, 0.5f);
    passText(p, x + 24 * p.s, y, item->text, 0.9f * p.ts * p.dts, 1, 1, 1);
    return report;
}

bool drawButton(DialogPass& p, DialogItem* item, bool isCursor) {
    WindowManager& m = p.manager;
    const float x = p.X + float(item->x), y = p.B + float(item->y), w = float(item->w), h = float(item->h);
    const bool over = passMouseIn(x, y, w, h);
    bool report = false;
    if (passClick(p) && over) {
        passConsumeClick(p);
        if (m.scriptOpened == 0) passCloseKeyboard(m);
        report = true;
    } else if (isCursor && (passTakeSpace(p) || passClick(p))) {
        if (inputState.leftButton != 0) passConsumeClick(p);
        report = true;
    }
    const float size = p.dts * p.ts;
    passTextCentred(p, x + w / 2, y + (h - p.fh * size) / 2, item->text, size, 1, 1, over ? 0.5f : 1.0f);
    const float* c = m.colours[3];
    bwDrawFrame(m, x, y, w, h, 0.5f + 0.3f * c[0], 0.5f + 0.3f * c[1], 0.5f + 0.3f * c[2]);
    return report;
}

void drawBitmap(DialogPass& p, BitmapItem* item) {
    const float x = p.X + float(item->x), y = p.B + float(item->y), w = float(item->w), h = float(item->h);
    PixelHolder* image = item->image;
    if (item->texture >= 0 && (item->dirty != 0 || guiResendPictures != 0)) {
        item->dirty = 0;
        if (p.device != nullptr && image != nullptr && image->pixels != nullptr) {
            if (devTextureExists(*p.device, item->texture)) devTextureRelease(*p.device, item->texture);
            devTextureSet(*p.device, item->texture, image->w, image->h, image->pixels, image->w, image->h, 0);
        }
    }
    // An item whose picture was never given has no texture yet: binding that slot would leave the
    // texture bound before it (the white of the last quad) showing, so only the background shows.
    // A negative texture is a secondary surface, which always exists.
    if (p.device != nullptr && (item->texture < 0 || devTextureExists(*p.device, item->texture))) {
        devBindStage0(*p.device, item->texture);
        devQuad(*p.device, x, y, w, h, 0, 0, 1, 1, 1, 1, 1, 1);
    }
    bwDrawFrame(p.manager, x, y, w, h, 1, 1, 1);
}

void drawGauge(DialogPass& p, const GaugeItem* item) {
    const float x = p.X + float(item->x), y = p.B + float(item->y), w = float(item->w), h = float(item->h);
    passWhiteQuad(p, x, y, w, h, 0, 0, 0, 0.3f);
    const int64_t range = item->range;
    const float bar = range == 0 ? w - 6 : float(int64_t(item->position) * item->w / range) - 6;
    passWhiteQuad(p, x + 3, y + 3, bar, h - 6, 0, 1, 0, 0.5f);
    char text[32];
    std::snprintf(text, sizeof text, "%lld%%", static_cast<long long>(range == 0 ? 100 : item->position * 100LL / range));
    const float size = p.ts * p.dts;
    passTextCentred(p, x + w / 2, y + (h - p.fh * size) / 2, text, size, 1, 1, 1);
}

bool drawListBox(DialogPass& p, ListBoxItem* item) {
    WindowManager& m = p.manager;
    const InputState& in = inputState;
    const float x = p.X + float(item->x), y = p.B + float(item->y), w = float(item->w), h = float(item->h);
    const float rh = std::max(1.0f, p.fh * p.dts * p.s);
    const int32_t visible = int32_t(h / rh);
    const int32_t count = std::clamp(item->entryCount, 0, LIST_BOX_MAX_ENTRIES);
    passPanelQuad(p, x, y, w, h, passScaledU(p, w), passScaledV(p, h), 0, 1, 1, 0.25f);
    const float strip = 16 * p.s;
    passPanelQuad(p, x + w - strip, y, strip, h, 0.25f * passScaledU(p, strip), passScaledV(p, h), 0, 1, 1, 0.4f);
    bwDrawFrame(m, x, y, w, h, 1, 1, 1);
    if (item->firstVisible < 0) item->firstVisible = 0;
    bool report = false;
    const float size = p.ts * p.dts;
    for (int32_t row = 0, i = item->firstVisible; row < visible && i < count; ++row, ++i) {
        const float rowY = y + float(row) * rh;
        const bool over = in.mouseX >= p.X + float(item->x) + rh && in.mouseX < p.X + float(item->x) + w - 16 &&
                          float(in.mouseY) >= rowY && float(in.mouseY) < rowY + rh;
        const bool lit = item->multiSelect != 0 ? item->selected[i] != 0 : item->selection == i;
        if (lit) passWhiteQuad(p, x + 1, rowY, w, rh, 1, 0.1f, 0, 0.35f);
        const std::string shown = bwFitTextLeft(m.textFont, item->entries[i], size, w - 16);
        passText(p, x + 1, rowY, shown.c_str(), size, 1, over ? 0 : 1, over ? 0 : 1);
        if (!over || !passClick(p)) continue;
        if (m.clickArmed != 0) {
            m.clickArmed = 0;
            item->selection = i;
            passConsumeClick(p);
            report = true;
        } else if (item->multiSelect != 0) {
            item->selected[i] ^= 1;
            passConsumeClick(p);
        }
    }
    const int32_t hidden = std::max(1, count - visible);
    if (passClick(p) && passMouseIn(x + w - strip, y, strip, h)) {
        const int32_t step = std::max(1, int32_t(h / float(hidden + 1)));
        item->firstVisible = std::min(std::max(0, count - visible), (in.mouseY - int32_t(p.B) - item->y) / step);
        item->firstVisible = std::max(0, item->firstVisible);
        passConsumeClick(p);
    }
    const float thumb = float(int32_t((h - 1) / float(hidden)));
    const float at = y + 1 + std::max(0.0f, (h - thumb - 1) / float(hidden) * float(item->firstVisible));
    passWhiteQuad(p, x + w - strip, at, 15 * p.s, thumb, 0, 0, 0, 0.6f);
    return report;
}

bool isControl(int32_t kind) { return kind == BW_TYPE_CHECKBOX || kind == BW_TYPE_BUTTON || kind == BW_TYPE_SLIDER; }

}  // namespace

// ---- shared steps --------------------------------------------------------------------------------

bool passMouseIn(float x, float y, float w, float h) {
    const float mx = float(inputState.mouseX), my = float(inputState.mouseY);
    return mx >= x && mx < x + w && my >= y && my < y + h;
}

bool passClick(const DialogPass& pass) { return pass.front && inputState.leftButton != 0; }

void passConsumeClick(DialogPass& pass) {
    inputState.leftButton = 0;
    pass.manager.keyRepeat = GUI_KEY_REPEAT_FRAMES;
    pass.manager.clickConsumed = 1;
}

bool passTakeSpace(DialogPass& pass) {
    if (pass.manager.keyRepeat != 0 || inputState.keys[KEY_SPACE] == 0) return false;
    inputState.keys[KEY_SPACE] = 0;
    pass.manager.keyRepeat = GUI_KEY_REPEAT_FRAMES;
    return true;
}

bool passTakeKey(int32_t code) {
    if (inputState.keys[code] == 0) return false;
    inputState.keys[code] = 0;
    inputState.charPending = 0;
    return true;
}

void passOpenKeyboard(WindowManager& m, DialogItem* item) {
    m.editedItem = item;
    m.slideFade = 0.0f;
    m.slidePosition = 0.0f;
    m.keyboardShown = 1;
    if (m.keyboardEnabled != 0) m.slideSpeed = 0.05f;
}

void passCloseKeyboard(WindowManager& m) {
    if (m.keyboardEnabled != 0) m.slideSpeed = -0.05f;
}

void passPanelQuad(DialogPass& p, float x, float y, float w, float h, float u2, float v2, float r, float g, float b,
                   float a) {
    if (p.device == nullptr) return;
    devBindStage0(*p.device, p.manager.panelTexture);
    devQuad(*p.device, x, y, w, h, 0, 0, u2, v2, r, g, b, a);
}

void passWhiteQuad(DialogPass& p, float x, float y, float w, float h, float r, float g, float b, float a) {
    if (p.device == nullptr) return;
    devBindStage0(*p.device, GUI_WHITE_TEXTURE);
    devQuad(*p.device, x, y, w, h, 0, 0, 1, 1, r, g, b, a);
}

float passScaledU(const DialogPass& p, float w) { return p.dialog->w > 0 ? w / float(p.dialog->w) : 1.0f; }
float passScaledV(const DialogPass& p, float h) { return p.dialog->h > 0 ? h / float(p.dialog->h) : 1.0f; }

void passText(DialogPass& p, float x, float y, const char* text, float size, float r, float g, float b) {
    if (p.device == nullptr || p.manager.textFont.device == nullptr) return;
    fontDrawString(p.manager.textFont, x, y, text, size, r, g, b);
}

void passTextCentred(DialogPass& p, float x, float y, const char* text, float size, float r, float g, float b) {
    if (p.device == nullptr || p.manager.textFont.device == nullptr) return;
    fontDrawStringCentered(p.manager.textFont, x, y, text, size, r, g, b);
}

float passAdvance(const WindowManager& m, uint8_t ch, float size) {
    const BitmapFont& f = m.textFont;
    if (ch == ' ') return size * f.spaceWidth;
    return float(f.glyphs[fontGlyphIndex(f, ch)].width) * size + size * f.charSpacing;
}

void passClip(DialogPass& p, float x, float y, float w, float h) {
    if (p.device == nullptr) return;
    devFlushBatches(*p.device);
    devSetScissor(*p.device, int32_t(x), int32_t(y), int32_t(x + w), int32_t(y + h));
}

void passUnclip(DialogPass& p) {
    if (p.device == nullptr) return;
    devFlushBatches(*p.device);
    const int32_t* c = p.device->clipRect;
    devSetScissor(*p.device, c[0], c[1], c[2], c[3]);
}

// ---- the routines ------------------------------------------------------------------------------

void bwDrawAsFocused(WindowManager& m) { m.activeLayer = 0; }
void bwDrawAsUnfocused(WindowManager& m) { m.activeLayer = 1; }
bool bwMouseDownFront(const WindowManager& m) { return inputState.leftButton != 0 && m.activeLayer == 0; }

void bwDrawFrame(WindowManager& m, float x, float y, float w, float h, float r, float g, float b) {
    RenderDevice* dev = dialogDrawDrawDevice();
    if (m.drawFrames == 0 || dev == nullptr) return;
    if (m.blackFrames != 0) r = g = b = 0;
    if (m.reliefSize <= 0) {
        devLine2d(*dev, x, y, x + w, y, r, g, b);
        devLine2d(*dev, x + w, y, x + w, y + h, r, g, b);
        devLine2d(*dev, x + w, y + h, x, y + h, r, g, b);
        devLine2d(*dev, x, y + h, x, y, r, g, b);
        return;
    }
    for (int32_t i = 0; i < m.reliefSize; ++i) {
        const float k = float(i);
        const float l = x + k, t = y + k, rr = x + w - k, bb = y + h - k;
        devLine2d(*dev, l, t, rr, t, r, g, b);
        devLine2d(*dev, l, t, l, bb, r, g, b);
        devLine2d(*dev, rr, t, rr, bb, 0.35f * r, 0.35f * g, 0.35f * b);
        devLine2d(*dev, l, bb, rr, bb, 0.35f * r, 0.35f * g, 0.35f * b);
    }
}

void bwDrawWrappedText(WindowManager& m, float x, float y, float w, float h, const char* text, float size) {
    if (text == nullptr) return;
    std::string s;
    for (const char* c = text; *c != 0; ++c)
        if (*c != '\r') s += *c;
    const float glyph = 0.9f * size;
    const float lineHeight = std::max(1.0f, m.textFont.stripHeight * glyph);
    const bool drawing = dialogDrawDrawDevice() != nullptr && m.textFont.device != nullptr;
    auto advance = [&](char c) { return c == '\t' ? 8 * passAdvance(m, ' ', glyph) : passAdvance(m, uint8_t(c), glyph); };
    size_t at = 0;
    float lineY = y;
    while (at < s.size()) {
        // The line runs to a line break, or is cut at the last space or tab before the width is passed.
        size_t end = at, lastBlank = std::string::npos;
        float width = 0;
        while (end < s.size() && s[end] != '\n') {
            width += advance(s[end]);
            if (width > w && end > at) break;
            if (s[end] == ' ' || s[end] == '\t') lastBlank = end;
            ++end;
        }
        size_t next = end;
        if (end < s.size() && s[end] != '\n' && lastBlank != std::string::npos) end = lastBlank, next = lastBlank + 1;
        else if (end < s.size() && s[end] == '\n') next = end + 1;
        float penX = x;
        for (size_t i = at; i < end; ++i) {
            if (s[i] == '\t' || s[i] == ' ') {
                penX += advance(s[i]);
                continue;
            }
            if (drawing) fontDrawChar(m.textFont, penX, lineY, uint8_t(s[i]), glyph, 1, 1, 1);
            penX += advance(s[i]);
        }
        at = next;
        lineY += lineHeight;
        if (lineY > y + h) break;
    }
}

int32_t bwSliderValueAt(int32_t minimum, int32_t maximum, float x, float w, float mouseX) {
    if (w <= 0) return minimum;
    const double span = double(maximum) - double(minimum) + 1.0;
    const double v = double(minimum) + span * (double(mouseX) - double(x)) / double(w);
    return int32_t(std::clamp(std::trunc(v), double(std::min(minimum, maximum)), double(std::max(minimum, maximum))));
}

bool bwDrawSlider(WindowManager& m, float x, float y, DialogItem* item) {
    RenderDevice* dev = dialogDrawDrawDevice();
    const float w = float(item->w);
    const int32_t h = item->h;
    const float trackX = x + 0.70710677f * float(h), trackW = w - 1.41421354f * float(h);
    if (dev != nullptr) {
        devBindStage0(*dev, GUI_WHITE_TEXTURE);
        devQuad(*dev, trackX, y + float(h / 3), trackW, float(h / 3), 0, 0, 1, 1, 1, 0, 0, 0.5f);
        const double range = 2.0 * (double(item->maximum) - double(item->minimum) + 1.0);
        const float knobX = x + float((2.0 * (double(item->value) - double(item->minimum)) + 1.0) * w / range);
        const float half = float(h / 2) / 2;
        devQuadRotated(*dev, knobX, y + float(h / 2), half, half, 45.0f, 0, 0, 1, 1, 0, 1, 0, 0.5f);
    }
    const InputState& in = inputState;
    if (m.activeLayer != 0 || in.leftButton == 0) return false;
    const float mx = float(in.mouseX), my = float(in.mouseY);
    if (my < y || my >= y + float(h)) return false;
    int32_t value;
    if (mx >= trackX - 5 && mx < trackX)
        value = item->minimum;
    else if (mx > trackX + trackW && mx <= trackX + trackW + 5)
        value = item->maximum;
    else if (mx >= trackX && mx <= trackX + trackW)
        value = bwSliderValueAt(item->minimum, item->maximum, x, w, mx);
    else
        return false;
    item->value = value;
    inputState.leftButton = 0;
    m.keyRepeat = GUI_KEY_REPEAT_FRAMES;
    m.clickConsumed = 1;
    return true;
}

std::string bwFitTextLeft(const BitmapFont& font, const char* text, float size, float width) {
    if (text == nullptr) return {};
    const size_t n = std::strlen(text);
    // Widths add up per character, so the tails' widths come from one pass from the end.
    std::vector<float> tail(n + 1, 0.0f);
    for (size_t i = n; i-- > 0;) tail[i] = tail[i + 1] + fontTextWidthScaled(font, std::string(1, text[i]).c_str(), size);
    if (tail[0] <= width) return text;
    const float dots = fontTextWidthScaled(font, "...", size);
    size_t cut = 1;
    while (cut < n && dots + tail[cut] > width) ++cut;
    return "..." + std::string(text + cut);
}

void bwBitmapSetPixels(BitmapItem* item, const uint8_t* rgba, int32_t width, int32_t height) {
    if (item == nullptr || item->image == nullptr || rgba == nullptr || width <= 0 || height <= 0) return;
    PixelHolder* holder = item->image;
    if (holder->pixels == nullptr || holder->w <= 0 || holder->h <= 0) return;
    for (int32_t j = 0; j < holder->h; ++j) {
        const int64_t sy = int64_t(j) * height / holder->h;
        for (int32_t i = 0; i < holder->w; ++i) {
            const int64_t sx = int64_t(i) * width / holder->w;
            std::memcpy(holder->pixels + (size_t(j) * size_t(holder->w) + size_t(i)) * 4,
                        rgba + (size_t(sy) * size_t(width) + size_t(sx)) * 4, 4);
        }
    }
    item->dirty = 1;
}

int32_t bwDrawDialog(WindowManager& m, bwDialog* d) {
    if (d == nullptr) return -1;
    InputState& in = inputState;
    DialogPass p{m, d, dialogDrawDrawDevice()};
    p.front = m.activeLayer == 0;

    // 1. Start of the dialog.
    if (m.keyRepeat > 0) --m.keyRepeat;
    m.clickConsumed = 0;
    if (p.front) dragStep(m, d);
    if (p.device != nullptr) devSetState(*p.device, 6, 1);
    m.slideFade = std::min(1.0f, m.slideFade + 0.05f);
    const float Yd = keyboardAvoidance(m, d);
    if (p.front) {
        doubleClickStep(m);
        if (m.clickArmed != 0 && in.leftButton != 0 && in.mouseX > d->x && in.mouseX < d->x + d->w &&
            in.mouseY > d->y && in.mouseY < d->y + TITLE_ZONE) {
            m.clickArmed = 0;
            d->x = (m.screenWidth - d->w) / 2;
            d->y = (m.screenHeight - d->h) / 2;
            d->savedX = d->savedWinX = d->x;
            d->savedY = d->savedWinY = d->y;
        }
    }
    DialogRoot* root = d->root;
    if (root == nullptr) return -1;

    // 2. Window.
    p.s = d->scale;
    p.ts = d->textScale;
    p.dts = m.dialogTextScale;
    p.fh = float(m.textFont.stripHeight);
    const float X = float(d->x), w = float(d->w), h = float(d->h);
    const float th = p.fh * p.s * p.dts;
    const float* title = m.colours[1];
    const float* body = m.colours[2];
    passPanelQuad(p, X, Yd, w, th, 1, 0.2f, title[0], title[1], title[2], 0.65f);
    passPanelQuad(p, X, Yd + th, w, h, 1, 1, body[0], body[1], body[2], 0.9f);
    bwDrawFrame(m, X, Yd, w, th + h, 0.75f, 0.75f, 0.75f);
    passTextCentred(p, X + (w - 16) / 2 + 8, Yd + (th - p.fh * p.dts * p.ts) / 2, d->text, p.ts * p.dts, 1, 1, 1);
    p.X = X;
    p.B = float(int32_t(Yd + th));

    // 3. Static boxes first, noting a press over a control while an item is edited.
    const int32_t count = std::clamp(root->childCount, 0, DIALOG_MAX_ITEMS);
    for (int32_t i = 0; i < count; ++i) {
        DialogItem* item = root->children[i];
        if (item == nullptr) continue;
        if (item->kind == BW_TYPE_STATICBOX) drawStaticBox(p, item);
        if (m.editedItem != nullptr && isControl(item->kind) && in.leftButton != 0 &&
            passMouseIn(p.X + float(item->x), p.B + float(item->y), float(item->w), float(item->h)))
            p.pressOverControl = true;
    }

    // 4. Keyboard cursor.
    if (m.keyRepeat == 0 && (in.keys[DIALOG_DRAW_KEY_UP] != 0 || in.keys[DIALOG_DRAW_KEY_DOWN] != 0)) {
        if (in.keys[DIALOG_DRAW_KEY_UP] != 0) d->cursor = std::max(0, d->cursor - 1);
        if (in.keys[DIALOG_DRAW_KEY_DOWN] != 0) d->cursor = std::min(count - 1, d->cursor + 1);
        in.keys[DIALOG_DRAW_KEY_UP] = in.keys[DIALOG_DRAW_KEY_DOWN] = 0;
        m.editedItem = nullptr;
        m.keyRepeat = GUI_KEY_REPEAT_FRAMES;
    }

    // 5. Items in creation order.
    int32_t answer = -1;
    for (int32_t i = 0; i < count; ++i) {
        DialogItem* item = root->children[i];
        if (item == nullptr) continue;
        drawBackground(p, item);
        const float x = p.X + float(item->x), y = p.B + float(item->y);
        const bool isCursor = d->cursor == i;
        if (isCursor) {
            passWhiteQuad(p, x - 2, y - 2, float(item->w) + 4, float(item->h) + 4, 1, 0, 0, 0.25f);
            if (p.device != nullptr) devFlushBatches(*p.device);
        }
        bool report = false;
        switch (item->kind) {
        case BW_TYPE_STATICTEXT:
            if (static_cast<StaticTextItem*>(item)->centred != 0)
                passTextCentred(p, x + float(item->w) / 2, y, item->text, 0.9f * p.ts * p.dts, 1, 1, 1);
            else
                bwDrawWrappedText(m, x, y, float(item->w), float(item->h), item->text, p.ts * p.dts);
            break;
        case BW_TYPE_TEXTCTRL:
            report = bwDrawTextCtrl(p, static_cast<TextCtrlItem*>(item), isCursor);
            if (p.device != nullptr) devSetState(*p.device, 6, 1);
            break;
        case BW_TYPE_CHECKBOX: report = drawCheckBox(p, item, isCursor); break;
        case BW_TYPE_BITMAPBUTTON: drawBitmap(p, static_cast<BitmapItem*>(item)); break;
        case BW_TYPE_BUTTON: report = drawButton(p, item, isCursor); break;
        case BW_TYPE_SLIDER:
            report = passMouseIn(x, y, float(item->w), float(item->h));
            bwDrawSlider(m, x, y, item);
            break;
        case BW_TYPE_FILECTRL: report = bwDrawFileCtrl(p, static_cast<FileCtrlItem*>(item)); break;
        case BW_TYPE_LISTBOX: report = drawListBox(p, static_cast<ListBoxItem*>(item)); break;
        case BW_TYPE_GAUGE: drawGauge(p, static_cast<GaugeItem*>(item)); break;
        default: break;
        }
        if (report) answer = item->id;
    }
    if (p.device != nullptr) devFlushBatches(*p.device);
    guiResendPictures = 0;
    return answer;
}
