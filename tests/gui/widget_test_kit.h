#pragma once

// A dialog on the recording device with a text font of known metrics (every glyph 6 x 16 pixels,
// advancing 7; a space advances 4), and the mouse and keys driven through InputState one frame at a
// time.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "device/device_log.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device_test_support.h"
#include "gui/dialog_draw.h"
#include "gui/dialog_model.h"
#include "gui/fonts/bitmap_font.h"
#include "gui/windowing.h"
#include "player/window/input_state.h"

inline constexpr int32_t WIDGET_GLYPH_HEIGHT = 16;

// White glyphs for the characters 33..255, 6 wide with 2 columns between them, with their pages on
// the device.
inline void widgetTestFont(BitmapFont& font, RenderDevice* device) {
    constexpr int32_t count = 223, width = count * 8;
    auto* strip = static_cast<uint8_t*>(std::calloc(size_t(width) * WIDGET_GLYPH_HEIGHT, 4));
    for (int32_t g = 0; g < count; ++g)
        for (int32_t y = 0; y < WIDGET_GLYPH_HEIGHT; ++y)
            std::memset(strip + (size_t(y) * width + size_t(g) * 8) * 4, 255, 6 * 4);
    fontSetDevice(font, device);
    fontBuildFromStripSimple(font, strip, width, WIDGET_GLYPH_HEIGHT, nullptr, windowTextFontSlot(0));
}

// The same font's metrics, built once without pages: the recording device's tests draw with it but
// never look at the glyphs.
inline void widgetTestMetrics(BitmapFont& font, RenderDevice* device) {
    static const BitmapFont* metrics = [] {
        auto* built = new BitmapFont;
        widgetTestFont(*built, nullptr);
        return built;
    }();
    font = *metrics;
    fontSetDevice(font, device);
}

class WidgetTest : public RecordedDevice {
protected:
    // The dialog's window: its body starts 16 rows (one glyph) below its top.
    static constexpr int32_t DX = 100, DY = 100, DW = 300, DH = 200, BODY = DY + WIDGET_GLYPH_HEIGHT;

    void SetUp() override {
        RecordedDevice::SetUp();
        deviceLogEnabled = false;
        ASSERT_EQ(devCreateOrResize(*dev, 640, 480), 1);
        devViewportFull(*dev);
        guiDevice = dev.get();
        guiTablesReset();
        bwInitWindowManager(windowManager);
        windowManager.screenWidth = 640;
        windowManager.screenHeight = 480;
        widgetTestMetrics(windowManager.textFont, dev.get());
        inputState = InputState{};
        dialog = bwDialogAt(bwNewDialog("Tools", DX, DY, DW, DH));
    }
    void TearDown() override {
        guiTablesReset();
        bwInitWindowManager(windowManager);
        guiDevice = nullptr;
        inputState = InputState{};
        deviceLogEnabled = true;
        RecordedDevice::TearDown();
    }

    // One frame of the dialog as the front layer (or behind it); the caret clock runs as the frame
    // pass runs it.
    int32_t frame(bool front = true) {
        if (front)
            bwDrawAsFocused(windowManager);
        else
            bwDrawAsUnfocused(windowManager);
        const int32_t answer = bwDrawDialog(windowManager, dialog);
        windowManager.caretClock += 0.1f;
        return answer;
    }
    void idle(int32_t frames) {
        for (int32_t i = 0; i < frames; ++i) frame();
    }
    static void mouse(int32_t x, int32_t y) {
        inputState.mouseX = x;
        inputState.mouseY = y;
    }
    static void press(int32_t x, int32_t y) {
        mouse(x, y);
        inputState.leftButton = 1;
    }
    static void release() { inputState.leftButton = 0; }
    static void type(int32_t ch) {
        inputState.charCode = ch;
        inputState.charPending = 1;
    }
    // A press and its release (two frames); answers the press frame's answer.
    int32_t clickAt(int32_t x, int32_t y) {
        press(x, y);
        const int32_t answer = frame();
        release();
        frame();
        return answer;
    }

    // An item of the kind appended to the dialog (rectangle relative to the body).
    template <typename T = DialogItem>
    T* addItem(int32_t kind, int32_t id, int32_t x, int32_t y, int32_t w, int32_t h, const char* text = "") {
        auto* item = new T;
        item->kind = kind;
        item->id = id;
        item->x = x;
        item->y = y;
        item->w = w;
        item->h = h;
        bwSetItemText(item, text);
        EXPECT_GE(bwAppendItem(dialog->root, item), 0);
        return item;
    }

    bwDialog* dialog = nullptr;
};
