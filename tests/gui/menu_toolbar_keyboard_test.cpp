// Menus (leftward context menus, scrolling drop-downs, bar titles toggling, disabled entries), the
// toolbar (geometry, disabled and toggle buttons, the menu flag) and the on-screen keyboard (disabled,
// its slide, its rows).

#include <gtest/gtest.h>

#include <string>

#include "gui/menu_draw.h"
#include "gui/toolbar.h"
#include "gui/virtual_keyboard.h"
#include "gui/windows_frame.h"
#include "widget_test_kit.h"

namespace {

// Plays clicks on menus as whole frames: one draw with the button down, one after it is up. Entry
// positions are filled in by drawing, so a list has to be drawn before its entries can be clicked.
class Menus : public WidgetTest {
protected:
    // One frame of the list as the frame pass draws a context menu.
    int32_t draw(MenuList* list) {
        windowManager.option = -1;
        return bwDrawMenuBar(windowManager, windowManager.contextX, windowManager.contextY, list);
    }
    int32_t clickEntry(MenuList* list, const MenuEntry& e) {
        press(e.x + 10, e.y + 5);
        draw(list);
        // Saved before the second draw, which sets option back to -1.
        const int32_t option = windowManager.option;
        release();
        draw(list);
        return option;
    }
    MenuList* newList(int32_t entries, const char* prefix = "Entry ") {
        MenuList* list = menuTable[menuNew()];
        for (int32_t i = 0; i < entries; ++i) menuListAppend(list, 100 + i, (prefix + std::to_string(i)).c_str());
        return list;
    }
    // Finds the first queued text that begins with the given one, so a label padded with
    // underscores still matches, but "Entry 1" would also match "Entry 10". The result points into
    // the queue and is good until the queue is refilled.
    const DeferredText* queued(const char* text) const {
        for (int32_t i = 0; i < windowManager.deferredCount; ++i)
            if (std::string(windowManager.deferred[i].text).rfind(text, 0) == 0) return &windowManager.deferred[i];
        return nullptr;
    }
};

TEST_F(Menus, AContextMenuNearTheRightEdgeOpensLeftwardAndSoDoItsSubmenus) {
    MenuList* menu = newList(2);
    MenuList* sub = newList(2, "Sub ");
    MenuList* subsub = newList(1, "Deep ");
    menuListAppendSubmenu(menu, sub, "More");
    menuListAppendSubmenu(sub, subsub, "Deeper");
    const int32_t w = bwMenuWidth(windowManager, menu);
    EXPECT_EQ(w, 640 / 8);  // the labels are narrower than an eighth of the screen
    mouse(630, 100);
    // 80 pixels from x 630 would end at 710, past the 640 screen, so the list is set against the
    // right edge at 560 and marked leftward; each submenu then takes its place to the left of its
    // parent.
    bwPlaceContextMenu(windowManager, menu);
    EXPECT_EQ(menu->leftward, 1);
    EXPECT_EQ(windowManager.contextX, 640 - w);
    EXPECT_EQ(windowManager.contextY, 100);
    draw(menu);
    clickEntry(menu, menu->entries[2]);
    ASSERT_EQ(sub->open, 1);
    EXPECT_EQ(sub->leftward, 1);
    EXPECT_EQ(sub->entries[0].x, 640 - w - bwMenuWidth(windowManager, sub));
    clickEntry(menu, sub->entries[2]);
    ASSERT_EQ(subsub->open, 1);
    EXPECT_EQ(subsub->leftward, 1);
    EXPECT_EQ(subsub->entries[0].x, sub->entries[0].x - bwMenuWidth(windowManager, subsub));

    // Opened at the left, the same menu and its submenus open to the right.
    mouse(10, 100);
    // Placing again resets the direction and closes the submenu, so the same lists can be reused;
    // sub now starts at 10 + 80 = 90.
    bwPlaceContextMenu(windowManager, menu);
    EXPECT_EQ(menu->leftward, 0);
    EXPECT_EQ(sub->open, 0);
    draw(menu);
    clickEntry(menu, menu->entries[2]);
    EXPECT_EQ(sub->leftward, 0);
    EXPECT_EQ(sub->entries[0].x, 10 + w);
}

TEST_F(Menus, ATallDropDownScrollsOneRowPerClickOrNotchWithinItsEnds) {
    // 40 rows of 20 from y 0 pass the bottom of 480: the list moves up to y 8 and K = 472 / 20 = 23.
    MenuList* menu = newList(40);
    mouse(100, 0);
    bwPlaceContextMenu(windowManager, menu);
    windowManager.contextY = 0;
    draw(menu);
    EXPECT_EQ(menu->entries[0].y, 8);
    EXPECT_EQ(queued("<<<"), nullptr);
    ASSERT_NE(queued(">>>"), nullptr);
    EXPECT_EQ(menu->entries[21].y, 8 + 21 * 20);  // 22 entries, then ">>>" in the 23rd place
    const int32_t x = menu->entries[0].x + 10, downY = 8 + 22 * 20 + 5;

    press(x, downY);
    draw(menu);
    release();
    EXPECT_EQ(menu->scroll, 1);
    draw(menu);
    ASSERT_NE(queued("<<<"), nullptr);
    EXPECT_EQ(menu->entries[1].y, 8 + 20);  // under the "<<<" row

    mouse(x, 200);
    inputState.scroll = 1;  // a notch toward the user scrolls down
    draw(menu);
    EXPECT_EQ(menu->scroll, 2);
    EXPECT_EQ(inputState.scroll, 0);
    // More notches than needed: scrolling must stop where "<<<" and 22 entries fill the 23 rows,
    // which is at 18, with entries 18 to 39 in view.
    for (int32_t i = 0; i < 40; ++i) {
        inputState.scroll = 1;
        draw(menu);
    }
    // The last scroll index still shows the last entry under "<<<", with no ">>>".
    EXPECT_EQ(menu->scroll, 40 - 23 + 1);
    draw(menu);
    EXPECT_EQ(queued(">>>"), nullptr);
    EXPECT_EQ(menu->entries[39].y, 8 + 22 * 20);
    for (int32_t i = 0; i < 60; ++i) {
        inputState.scroll = -1;
        draw(menu);
    }
    EXPECT_EQ(menu->scroll, 0);
    press(x, 8 + 5);  // the first row is an entry again, not "<<<"
    draw(menu);
    release();
    EXPECT_EQ(menu->scroll, 0);
    // Read without another draw after the release, because draw clears option.
    EXPECT_EQ(windowManager.option, 100);
}

TEST_F(Menus, ABarTitleClosesItsOpenDropDownAndOpensItAgain) {
    MenuList* bar = menuBarTable[menuBarNew()];
    MenuList* drop = newList(2);
    menuListAppendSubmenu(bar, drop, "File");
    menuListAppend(bar, 7, "Help");
    // Presses at x in the bar row and draws one frame; the release at the end lets the next press
    // count as a new click.
    auto clickBar = [&](int32_t x) {
        press(x, 5);
        windowManager.option = -1;
        const int32_t r = bwDrawMenuBar(windowManager, 0, 0, bar);
        release();
        return r;
    };
    EXPECT_EQ(clickBar(5), 1);
    EXPECT_EQ(drop->open, 1);
    EXPECT_EQ(bar->open, 1);
    EXPECT_EQ(inputState.leftButton, 0);  // consumed
    clickBar(5);
    EXPECT_EQ(drop->open, 0);
    clickBar(5);
    EXPECT_EQ(drop->open, 1);
    // A title with an id reports it; the drop-down hangs under the first title's zone.
    const MenuEntry& help = bar->entries[1];
    clickBar(help.x + help.w / 2 + 8);
    EXPECT_EQ(windowManager.option, 7);
    EXPECT_EQ(drop->entries[0].x, 0);
    EXPECT_EQ(drop->entries[0].y, WIDGET_GLYPH_HEIGHT);
}

TEST_F(Menus, ADisabledEntryIsDimmedPaddedAndStillReports) {
    MenuList* menu = newList(2);
    menuListSetFlag(menu, 101, 0);
    mouse(50, 50);
    bwPlaceContextMenu(windowManager, menu);
    draw(menu);
    const DeferredText* plain = queued("Entry 0");
    const DeferredText* dim = queued("Entry 1");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(dim, nullptr);
    EXPECT_STREQ(plain->text, "Entry 0");
    // "Entry 1" is 7 characters long, so from position 7 on the text may hold nothing but
    // underscores.
    const std::string padded = dim->text;
    EXPECT_GT(padded.size(), std::string("Entry 1").size());
    EXPECT_EQ(padded.find_first_not_of('_', 7), std::string::npos);
    EXPECT_LE(fontTextWidth(windowManager.textFont, dim->text) + 16, float(bwMenuWidth(windowManager, menu)));
    EXPECT_FLOAT_EQ(dim->r, 0.4f);
    EXPECT_FLOAT_EQ(plain->r, 1.0f);
    // The click comes last because its draws refill the queue that plain and dim point into. The
    // disabled entry still returns its id.
    EXPECT_EQ(clickEntry(menu, menu->entries[1]), 101);
    EXPECT_EQ(menu->open, 1);  // the script closes it
}

TEST_F(Menus, A257thQueuedTextIsDroppedAndLongLabelsAreCut) {
    windowManager.deferredCount = 0;
    const std::string longLabel(400, 'a');
    for (int32_t i = 0; i < 256; ++i) EXPECT_TRUE(wmQueueText(windowManager, 0, 0, longLabel.c_str(), 1, 1, 1));
    EXPECT_FALSE(wmQueueText(windowManager, 0, 0, "x", 1, 1, 1));
    EXPECT_EQ(std::string(windowManager.deferred[0].text).size(), 255u);
}

TEST_F(Menus, AListHungBelowItselfIsDrawnAndClosedWithoutEndlessRecursion) {
    MenuList* a = newList(1);
    MenuList* b = newList(1);
    menuListAppendSubmenu(a, b, "B");
    menuListAppendSubmenu(b, a, "A");
    a->open = b->open = 1;
    mouse(10, 10);
    bwPlaceContextMenu(windowManager, a);
    // Placing closes the submenus, so both lists are opened again; each then leads to the other,
    // and drawing and closing have to stop by themselves.
    a->open = b->open = 1;
    draw(a);
    bwCloseMenuTree(windowManager, a);
    EXPECT_EQ(a->open + b->open, 0);
}

class Toolbars : public WidgetTest {
protected:
    // Init comes before the buttons because they are appended through toolbar.count. The four get
    // ids 50 to 53, and each shows the icon texture from 0 to 1.
    void SetUp() override {
        WidgetTest::SetUp();
        bwToolbarInit(toolbar);
        toolbar.texture = TOOLBAR_ICON_TEXTURE;
        for (int32_t i = 0; i < 4; ++i) {
            ToolbarButton& b = toolbar.buttons[toolbar.count++];
            b.id = 50 + i;
            b.enabled = 1;
            b.u1 = b.v1 = 1;
        }
    }
    void TearDown() override {
        bwToolbarInit(toolbar);
        WidgetTest::TearDown();
    }
    // Button i's centre on the 640-wide screen: d = 640 / 120, f = int(20 d) = 106.
    static int32_t centreX(int32_t i) { return int32_t(float(i) * (640.0f / 120 * 10 + 106) + 40); }
    // The first draw sees the press and returns the button's id or -1; the second, after the
    // release, lets a press fade by one frame. On the 640 screen the buttons are about 159 apart,
    // so button 3 is clicked at x 518.
    int32_t clickButton(int32_t i) {
        press(centreX(i), WIDGET_GLYPH_HEIGHT + 40);
        const int32_t hit = bwDrawToolbar(windowManager, toolbar, 1.0f);
        release();
        bwDrawToolbar(windowManager, toolbar, 1.0f);
        return hit;
    }
};

TEST_F(Toolbars, GeometryOfFourButtonsOn1200Pixels) {
    windowManager.screenWidth = 1200;
    // With 4 buttons d = 1200 / (4 * 30) = 10, the icon is 20 d = 200 and the pitch 10 d + 200 =
    // 300, so four pitches fill the width. Counting no buttons as one gives 1200 / 30 = 40 below.
    const ToolbarGeometry g = bwToolbarGeometry(windowManager, toolbar, 1.0f);
    EXPECT_FLOAT_EQ(g.d, 10);
    EXPECT_FLOAT_EQ(g.icon, 200);
    EXPECT_FLOAT_EQ(g.bar, 208);
    EXPECT_FLOAT_EQ(g.pitch, 300);
    EXPECT_FLOAT_EQ(g.top, WIDGET_GLYPH_HEIGHT);  // under the menu-bar row
    toolbar.count = 0;  // no buttons: measured as one, the background alone draws
    EXPECT_FLOAT_EQ(bwToolbarGeometry(windowManager, toolbar, 1.0f).d, 40);
    EXPECT_EQ(bwDrawToolbar(windowManager, toolbar, 1.0f), -1);
}

TEST_F(Toolbars, ADisabledButtonDrawsGreyAndIgnoresClicks) {
    // Button 3 is drawn last, and stage 0 keeps the texture of the latest draw, so the slot shows
    // how this button was drawn.
    toolbar.buttons[3].enabled = 0;
    EXPECT_EQ(clickButton(3), -1);
    EXPECT_EQ(dev->stageSlots[0], TOOLBAR_GREY_TEXTURE);  // the last icon drawn
    EXPECT_EQ(clickButton(1), 51);
    EXPECT_FLOAT_EQ(toolbar.buttons[1].press, 0.9f);  // pressed, then one frame of decay
    toolbar.buttons[3].enabled = 1;
    bwDrawToolbar(windowManager, toolbar, 1.0f);
    EXPECT_EQ(dev->stageSlots[0], TOOLBAR_ICON_TEXTURE);
}

TEST_F(Toolbars, AToggleFlipsAndReportsOnEachClick) {
    toolbar.buttons[2].toggle = 1;
    // Each click flips checked and returns the id, while press stays 0, so a toggle shows its
    // state and has no fading press.
    for (int32_t checked : {1, 0, 1}) {
        EXPECT_EQ(clickButton(2), 52);
        EXPECT_EQ(toolbar.buttons[2].checked, checked);
        EXPECT_EQ(toolbar.buttons[2].press, 0.0f);
    }
}

TEST_F(Toolbars, AnOpenDropDownLeavesTheMenuFlagSetAndTheToolbarIgnoresClicks) {
    MenuList* bar = menuBarTable[menuBarNew()];
    MenuList* drop = menuTable[menuNew()];
    menuListAppend(drop, 9, "Open");
    menuListAppendSubmenu(bar, drop, "File");
    menuListAppend(bar, 10, "Help");
    mouse(600, 400);
    bwDrawMenuBar(windowManager, 0, 0, bar);
    EXPECT_EQ(windowManager.menuTookClick, 0);  // closed: the toolbar takes clicks
    EXPECT_EQ(clickButton(0), 50);
    drop->open = 1;
    bwDrawMenuBar(windowManager, 0, 0, bar);
    EXPECT_EQ(windowManager.menuTookClick, 1);
    EXPECT_EQ(clickButton(0), -1);  // under the drop-down the menu has the click
    bwCloseMenuTree(windowManager, bar);
    // Drawing the bar renews menuTookClick and the toolbar goes by it, so the bar has to be drawn
    // before the toolbar; without this draw the toolbar would still see the flag of the open
    // drop-down.
    bwDrawMenuBar(windowManager, 0, 0, bar);
    EXPECT_EQ(clickButton(0), 50);
}

class Keyboard : public WidgetTest {};

TEST_F(Keyboard, DisabledItDrawsNothingAndDialogsStay) {
    auto* field = addItem<TextCtrlItem>(BW_TYPE_TEXTCTRL, 7, 10, 150, 100, 20);
    dialog->y = 300;
    // The press lands 10 pixels right of and 5 below the field's corner at (10, 150), counted from
    // one glyph row under the dialog's top.
    press(DX + 20, 300 + WIDGET_GLYPH_HEIGHT + 155);
    bwManageWindowsFrame(0);
    release();
    ASSERT_EQ(windowManager.editedItem, field);
    // Forces the slide values of an open keyboard, so the 30 frames below would move the dialog if
    // they counted while the keyboard is disabled.
    windowManager.slidePosition = 1;
    windowManager.slideSpeed = 0.05f;
    bwDoVirtualKeyboard(windowManager, 1);  // refused while disabled
    EXPECT_EQ(windowManager.scriptOpened, 0);
    for (int32_t i = 0; i < 30; ++i) bwManageWindowsFrame(0);
    EXPECT_EQ(dialog->y, 300);
    // Clicks answer where the dialog lies: the field keeps the keyboard.
    press(DX + 20, 300 + WIDGET_GLYPH_HEIGHT + 155);
    bwManageWindowsFrame(0);
    EXPECT_EQ(windowManager.editedItem, field);
    // The 0 serves as a marker: a draw that sets a texture on stage 0 replaces it, so 0 afterwards
    // means nothing textured was drawn. The same call after enabling shows that the marker works.
    dev->stageSlots[0] = 0;
    bwDrawVirtualKeyboard(windowManager, 1);
    EXPECT_EQ(dev->stageSlots[0], 0);
    windowManager.keyboardEnabled = 1;
    bwDrawVirtualKeyboard(windowManager, 1);
    EXPECT_NE(dev->stageSlots[0], 0);  // the key faces and symbols
}

TEST_F(Keyboard, OpensIn20FramesAndClosesIn21ReleasingTheField) {
    bwToggleVirtualKeyboard(windowManager, 1);
    EXPECT_EQ(windowManager.keyboardEnabled, 1);
    bwDoVirtualKeyboard(windowManager, 1);
    EXPECT_EQ(windowManager.scriptOpened, 1);
    EXPECT_EQ(windowManager.clickConsumed, 1);
    for (int32_t i = 0; i < 19; ++i) bwEndFrame(windowManager);
    EXPECT_LT(windowManager.slidePosition, 1.0f);
    bwEndFrame(windowManager);
    EXPECT_FLOAT_EQ(windowManager.slidePosition, 1.0f);

    auto* field = addItem<TextCtrlItem>(BW_TYPE_TEXTCTRL, 7, 10, 150, 100, 20);
    windowManager.editedItem = field;
    bwDoVirtualKeyboard(windowManager, 0);
    EXPECT_EQ(windowManager.scriptOpened, 0);
    // The first 20 closing frames leave the field and keyboardShown as they are; the 21st clears
    // both, and the position and speed are then exactly 0.
    for (int32_t i = 0; i < 20; ++i) bwEndFrame(windowManager);
    EXPECT_EQ(windowManager.editedItem, field);
    EXPECT_EQ(windowManager.keyboardShown, 1);
    bwEndFrame(windowManager);
    EXPECT_EQ(windowManager.editedItem, nullptr);
    EXPECT_EQ(windowManager.keyboardShown, 0);
    EXPECT_EQ(windowManager.slidePosition, 0.0f);
    EXPECT_EQ(windowManager.slideSpeed, 0.0f);
    bwToggleVirtualKeyboard(windowManager, 2);
    EXPECT_EQ(windowManager.keyboardEnabled, 0);
}

TEST_F(Keyboard, FourRowsOf18KeysAcrossTheScreenCentre) {
    for (const auto& row : VIRTUAL_KEY_ROWS)
        for (uint8_t code : row) EXPECT_NE(code, 0);
    EXPECT_EQ(VIRTUAL_KEY_ROWS[3][7], ' ');
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(VIRTUAL_KEY_ROWS[0]), 18), "1234567890_$[](){}");
    EXPECT_EQ(VIRTUAL_KEY_ROWS[1][17], 0xB5);
    EXPECT_EQ(VIRTUAL_KEY_ROWS[3][0], 0xE0);
    windowManager.slidePosition = 1;  // d = 200: e = 200 / 384, keys 50 wide
    const VirtualKeyboardGeometry g = bwVirtualKeyboardGeometry(windowManager);
    EXPECT_FLOAT_EQ(g.key, 96 * 200.0f / 384);
    EXPECT_FLOAT_EQ(g.top, 480 - 200);
    // Half of 18 keys of 50 is 450, so the rows start at x -130 and run past both sides of the 640
    // screen; four rows of 50 from y 280 end at the bottom, 480.
    EXPECT_FLOAT_EQ(g.left + 18 * g.key / 2, 320);
    EXPECT_FLOAT_EQ(g.top + 4 * g.key, 480 - 200 + 200);
}

}  // namespace
