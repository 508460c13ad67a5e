// Dialog drawing and widget behaviour driven through InputState: dragging and its clamps, double
// clicks, text fields, check boxes, buttons, sliders, list boxes, the keyboard cursor; the fitting of
// texts and bitmap sampling; and a dialog drawn on llvmpipe and read back.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "device/effects/device_effect_table.h"
#include "device/effects/effect_compile.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "widget_test_kit.h"

namespace {

class DialogDrawing : public WidgetTest {};

TEST_F(DialogDrawing, DraggingStopsInsideTheScreenAndBelowTheMenuRow) {
    press(150, 110);  // in the title zone
    frame();
    mouse(150 + 550, 110);
    frame();
    EXPECT_EQ(dialog->x + dialog->w, 640 - 1);
    mouse(150 + 550, -300);
    frame();
    EXPECT_EQ(dialog->y, 24);  // the menu-bar row
    mouse(-900, 1000);
    frame();
    EXPECT_EQ(dialog->x, 0);
    EXPECT_EQ(dialog->y + dialog->h + 24, 480 - 1);
    release();
    frame();

    // Behind the front dialog nothing drags.
    const int32_t x = dialog->x, y = dialog->y;
    press(x + 50, y + 10);
    frame(false);
    mouse(x + 80, y + 40);
    frame(false);
    EXPECT_EQ(dialog->x, x);
    EXPECT_EQ(dialog->y, y);
}

TEST_F(DialogDrawing, APressWithin21FramesOfTheReleaseIsADoubleClick) {
    for (const auto& [idleFrames, armed] : {std::pair{0, 1}, {20, 1}, {21, 0}}) {
        release();
        idle(30);
        clickAt(10, 400);  // outside the dialog
        idle(idleFrames);
        press(10, 400);
        frame();
        EXPECT_EQ(windowManager.clickArmed, armed) << idleFrames;
    }
}

TEST_F(DialogDrawing, ADoubleClickOnTheTitleCentresTheDialog) {
    clickAt(150, 110);
    press(150, 110);
    frame();
    EXPECT_EQ(dialog->x, (640 - DW) / 2);
    EXPECT_EQ(dialog->y, (480 - DH) / 2);
    EXPECT_EQ(dialog->savedWinX, dialog->x);
    EXPECT_EQ(dialog->savedWinY, dialog->y);
    EXPECT_EQ(windowManager.clickArmed, 0);
}

TEST_F(DialogDrawing, AFocusedTextFieldReportsEveryFrameAndOnceMoreWhenReleased) {
    auto* field = addItem<TextCtrlItem>(BW_TYPE_TEXTCTRL, 7, 10, 20, 120, 20);
    EXPECT_EQ(frame(), -1);
    EXPECT_EQ(clickAt(DX + 20, BODY + 25), 7);
    EXPECT_EQ(windowManager.editedItem, field);
    EXPECT_EQ(frame(), 7);
    EXPECT_EQ(frame(), 7);

    type('a');
    frame();
    type(0xE9);  // an accented letter
    frame();
    type('"');
    frame();
    EXPECT_STREQ(field->edit, "a\"");
    EXPECT_EQ(inputState.charPending, 0);

    press(DX + 200, BODY + 150);  // elsewhere in the body
    EXPECT_EQ(frame(), 7);
    EXPECT_EQ(windowManager.editedItem, nullptr);
    release();
    EXPECT_EQ(frame(), -1);
}

TEST_F(DialogDrawing, EnterEndsASingleLineEditAndReports) {
    auto* field = addItem<TextCtrlItem>(BW_TYPE_TEXTCTRL, 7, 10, 20, 120, 20);
    clickAt(DX + 20, BODY + 25);
    inputState.keys[13] = 1;
    EXPECT_EQ(frame(), 7);
    EXPECT_EQ(inputState.keys[13], 0);
    EXPECT_EQ(windowManager.editedItem, nullptr);
    EXPECT_EQ(frame(), -1);
    EXPECT_EQ(field->edit[0], 0);
}

TEST_F(DialogDrawing, AnEditedFieldUnderTheKeyboardDrawsTheDialogHigher) {
    // Body-relative field bottom o = 170; with a 200-row panel fully shown on 480 rows the dialog at
    // y 300 draws at Q = 480 - 200 - 100 - 24 - 170 + 300 = 286 once the fade reached 1.
    dialog->y = 300;
    windowManager.keyboardEnabled = 1;
    addItem<TextCtrlItem>(BW_TYPE_TEXTCTRL, 7, 10, 150, 100, 20);
    auto* box = addItem(BW_TYPE_CHECKBOX, 5, 150, 100, 100, 20);
    clickAt(DX + 20, 300 + WIDGET_GLYPH_HEIGHT + 155);
    EXPECT_EQ(windowManager.slideSpeed, 0.05f);
    windowManager.slidePosition = 1;
    idle(20);
    // The check box answers where it is drawn, 14 rows up; the dialog itself stays.
    press(DX + 155, 300 + WIDGET_GLYPH_HEIGHT + 100 - 14 + 2);
    frame();
    EXPECT_EQ(box->value & 1, 1);
    EXPECT_EQ(dialog->y, 300);
}

TEST_F(DialogDrawing, AButtonClosesTheKeyboardUnlessTheScriptOpenedIt) {
    addItem(BW_TYPE_BUTTON, 11, 10, 120, 80, 24, "OK");
    windowManager.keyboardEnabled = 1;
    for (const auto& [scriptOpened, speed] : {std::pair{0, -0.05f}, {1, 0.05f}}) {
        windowManager.scriptOpened = uint8_t(scriptOpened);
        windowManager.slideSpeed = 0.05f;
        EXPECT_EQ(clickAt(DX + 30, BODY + 130), 11);
        EXPECT_EQ(windowManager.slideSpeed, speed) << scriptOpened;
        idle(30);
    }
}

TEST_F(DialogDrawing, CheckBoxFlipsOnItsSquareAndAsKeyboardCursorOnSpace) {
    auto* box = addItem(BW_TYPE_CHECKBOX, 5, 10, 100, 120, 20, "Wire");
    EXPECT_EQ(clickAt(DX + 10 + 5, BODY + 105), 5);
    EXPECT_EQ(box->value & 1, 1);
    EXPECT_EQ(clickAt(DX + 10 + 60, BODY + 105), -1);  // on the label, beyond the h x h square
    EXPECT_EQ(box->value & 1, 1);

    idle(GUI_KEY_REPEAT_FRAMES);  // the accepted clicks started the key-repeat counter
    inputState.keys[40] = 1;      // Down: the cursor moves to the first item
    frame();
    EXPECT_EQ(dialog->cursor, 0);
    EXPECT_EQ(inputState.keys[40], 0);
    // Space waits for the key-repeat counter started by the accepted key.
    inputState.keys[32] = 1;
    EXPECT_EQ(frame(), -1);
    idle(GUI_KEY_REPEAT_FRAMES);
    EXPECT_EQ(box->value & 1, 0);
    EXPECT_EQ(inputState.keys[32], 0);
}

TEST_F(DialogDrawing, OfTwoOverlappingButtonsOnlyTheFirstCreatedReacts) {
    addItem(BW_TYPE_BUTTON, 11, 10, 120, 80, 24, "OK");
    addItem(BW_TYPE_BUTTON, 12, 10, 120, 80, 24, "Also");
    press(DX + 30, BODY + 130);
    EXPECT_EQ(frame(), 11);
    EXPECT_EQ(inputState.leftButton, 0);
    EXPECT_EQ(windowManager.keyRepeat, GUI_KEY_REPEAT_FRAMES);
}

TEST_F(DialogDrawing, SliderClicksByZoneAndReportsWhileHovered) {
    auto* slider = addItem(BW_TYPE_SLIDER, 3, 20, 60, 110, 20);
    slider->maximum = 10;
    const int32_t left = DX + 20, y = BODY + 70;
    const float trackStart = float(left) + 0.70710677f * 20, trackEnd = float(left) + 110 - 0.70710677f * 20;
    const struct {
        int32_t x, value;
    } cases[] = {{left + 55, 5}, {int32_t(trackStart) - 3, 0}, {int32_t(trackEnd) + 3, 10}, {left + 29, 2}};
    for (const auto& c : cases) {
        slider->value = 7;
        EXPECT_EQ(clickAt(c.x, y), 3) << c.x;
        EXPECT_EQ(slider->value, c.value) << c.x;
    }
    EXPECT_EQ(bwSliderValueAt(0, 10, 0, 110, 55), 5);

    // Behind the front dialog: still reports while hovered, but takes no click.
    slider->value = 7;
    press(left + 55, y);
    EXPECT_EQ(frame(false), 3);
    EXPECT_EQ(slider->value, 7);
    release();
    mouse(10, 10);
    EXPECT_EQ(frame(), -1);
}

TEST_F(DialogDrawing, ListBoxDoubleClickSelectsAndMultiClicksMark) {
    auto* list = addItem<ListBoxItem>(BW_TYPE_LISTBOX, 20, 150, 10, 140, 100);
    for (int32_t i = 0; i < 40; ++i) list->entries[list->entryCount++] = strdup(("entry " + std::to_string(i)).c_str());
    const int32_t rowX = DX + 150 + 40, row2 = BODY + 10 + 2 * 16 + 4;

    EXPECT_EQ(clickAt(rowX, row2), -1);
    press(rowX, row2);
    EXPECT_EQ(frame(), 20);
    EXPECT_EQ(list->selection, 2);
    release();
    idle(30);

    list->multiSelect = 1;
    EXPECT_EQ(clickAt(rowX, row2 + 16), -1);
    EXPECT_EQ(list->selected[3], 1);
    idle(30);
    clickAt(rowX, row2 + 16);
    EXPECT_EQ(list->selected[3], 0);
    idle(30);

    // The strip: 6 rows show, 34 hide; a click 50 rows down the strip goes to 50 / int(100 / 35).
    clickAt(DX + 150 + 140 - 8, BODY + 10 + 50);
    EXPECT_EQ(list->firstVisible, 25);
    clickAt(DX + 150 + 140 - 8, BODY + 10 + 99);
    EXPECT_EQ(list->firstVisible, 34);
}

TEST_F(DialogDrawing, TextsAreCutFromTheLeftToFit) {
    // Every character advances 7 at size 1.
    const struct {
        const char* text;
        float width;
        const char* shown;
    } cases[] = {{"abcdefghij", 70, "abcdefghij"},
                 {"abcdefghij", 69, "...efghij"},
                 {"abcdefghij", 22, "..."},
                 {"", 0, ""}};
    for (const auto& c : cases) EXPECT_EQ(bwFitTextLeft(windowManager.textFont, c.text, 1, c.width), c.shown) << c.width;
    EXPECT_EQ(bwFitTextLeft(windowManager.textFont, "abcdefghij", 2, 90), "...hij");
}

TEST_F(DialogDrawing, BitmapPixelsAreSampledNearestAndMarkTheItemDirty) {
    ASSERT_GE(bwNewBitmapItem(dialog->root, 0, 0, 4, 2), 0);
    auto* bitmap = static_cast<BitmapItem*>(dialog->root->children[0]);
    bitmap->dirty = 0;
    // A 2 x 2 picture: pixel values 1, 2 / 3, 4 in every channel.
    std::vector<uint8_t> picture;
    for (uint8_t v : {1, 2, 3, 4}) picture.insert(picture.end(), 4, v);
    bwBitmapSetPixels(bitmap, picture.data(), 2, 2);
    const uint8_t expected[] = {1, 1, 2, 2, 3, 3, 4, 4};
    for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(bitmap->image->pixels[i * 4], expected[i]) << i;
    EXPECT_EQ(bitmap->dirty, 1);
    frame();
    EXPECT_EQ(bitmap->dirty, 0);
    EXPECT_TRUE(devTextureExists(*dev, bitmap->texture));
}

// The same dialog on llvmpipe: a gauge of range 0 and a checked box, read back.
class DialogDrawingGl : public GlDevice {
protected:
    void SetUp() override {
        GlDevice::SetUp();
        if (!dev->effectTable.rows[0].name) devConstructEffectTable(*dev);
        devSetState(*dev, 9, 13);
        for (int32_t row : {ROW_QUADS, ROW_QUADS_SECOND, ROW_QUADSBLEND, ROW_DIFFUSEONLY})
            devEnsureBuiltinEffect(*dev, dev->effectTable.buffers[row]);
        std::vector<uint8_t> white(16 * 4, 255);
        devTextureSet(*dev, GUI_WHITE_TEXTURE, 4, 4, white.data(), 4, 4, 0);
        guiDevice = dev;
        guiTablesReset();
        bwInitWindowManager(windowManager);
        windowManager.screenWidth = 320;
        windowManager.screenHeight = 240;
        windowManager.drawFrames = 0;
        widgetTestFont(windowManager.textFont, dev);
        inputState = InputState{};
    }
    void TearDown() override {
        fontFreeTextures(windowManager.textFont);
        devTextureRelease(*dev, GUI_WHITE_TEXTURE);
        guiTablesReset();
        bwInitWindowManager(windowManager);
        guiDevice = nullptr;
    }
};

TEST_F(DialogDrawingGl, AGaugeOfRangeZeroIsFullAndAMarkedBoxIsRed) {
    bwDialog* d = bwDialogAt(bwNewDialog("G", 10, 30, 300, 150));
    auto* gauge = new GaugeItem;
    gauge->kind = BW_TYPE_GAUGE;
    gauge->x = 10, gauge->y = 10, gauge->w = 200, gauge->h = 30;
    gauge->position = 3;
    bwAppendItem(d->root, gauge);
    auto* box = new DialogItem;
    box->kind = BW_TYPE_CHECKBOX;
    box->x = 10, box->y = 60, box->w = 100, box->h = 18;
    box->value = 1;
    bwAppendItem(d->root, box);

    devViewportFull(*dev);
    devClearRgba(*dev, 0, 0, 0, 1);
    bwDrawAsFocused(windowManager);
    bwDrawDialog(windowManager, d);
    devSetState(*dev, 6, 0);
    int32_t w = 0, h = 0;
    uint8_t* pixels = devReadBackBuffer(*dev, &w, &h);
    ASSERT_NE(pixels, nullptr);
    auto at = [&](int32_t x, int32_t y) { return pixels + (size_t(y) * size_t(w) + size_t(x)) * 4; };
    // Body top 46: the gauge spans x 20..220, y 56..86; its bar x 23..217, y 59..83.
    EXPECT_GT(at(214, 62)[1], 100);
    EXPECT_LT(at(214, 62)[0], 40);
    EXPECT_LT(at(219, 62)[1], 40);  // beside the bar, inside the gauge
    // "100%": four glyphs from 120 - 14 on rows 63..78, white.
    for (int32_t x : {108, 116, 122, 130}) EXPECT_GT(at(x, 70)[0], 200) << x;
    EXPECT_LT(at(140, 70)[0], 60);
    // The mark: 14 x 14 from (22, 108) over the green box, red at half over it.
    const uint8_t* mark = at(29, 115);
    EXPECT_GT(mark[0], 110);
    EXPECT_GT(mark[0], mark[1]);
    std::free(pixels);
}

}  // namespace
