// The frame pass with a compiled script whose functions log what they are called with: which dialog
// takes the mouse, suppressed passes, id 0 and doubly bound ids, the dialogs' clip below the menu-bar
// row, the context menu closed from outside, and bound functions that free or add what the pass is
// walking.

#include <gtest/gtest.h>

#include <vector>

#include "gui/menu_draw.h"
#include "gui/windows_frame.h"
#include "gui_script_kit.h"
#include "host/builtin_constant_rows.h"
#include "player/frame/frame_drive.h"
#include "widget_test_kit.h"

namespace {

constexpr const char* FUNCTIONS =
    "void logId()\n{\nguiLog(MESSAGE_ID);\n}\n"
    "void logTwice()\n{\nguiLog(MESSAGE_ID + 1000);\n}\n"
    "void logOption()\n{\nguiLog(MESSAGE_OPTION);\n}\n"
    "void act()\n{\nguiAct(MESSAGE_ID);\nguiLog(MESSAGE_ID);\n}\n";

class FramePass : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        ASSERT_TRUE(script.compile(FUNCTIONS));
        menuBarHasMouse = 0;
    }
    void TearDown() override {
        guiTablesReset();
        WidgetTest::TearDown();
    }
    void pass(int32_t suppress = 0) { bwManageWindowsFrame(suppress); }
    // A press on one pass, its release on the next.
    void clickPass(int32_t x, int32_t y, int32_t suppress = 0) {
        press(x, y);
        pass(suppress);
        release();
        pass(suppress);
    }
    int32_t button(bwDialog* d, int32_t id, int32_t x, int32_t y) {
        return bwNewButtonItem(d->root, id, "B", x, y, 80, 24);
    }
    void bind(int32_t slot, int32_t id, const char* name) {
        ASSERT_TRUE(bwBindingAppend(dialogBindings, slot, id, script.function(name)));
    }
    // A menu bar in slot 0: "File" opening a drop-down of "Open" (id 21) and "Quit" (id 22).
    MenuList* fileMenuBar() {
        MenuList* bar = menuBarTable[menuBarNew()];
        MenuList* drop = menuTable[menuNew()];
        menuListAppend(drop, 21, "Open");
        menuListAppend(drop, 22, "Quit");
        menuListAppendSubmenu(bar, drop, "File");
        return bar;
    }

    GuiScript script;
};

TEST_F(FramePass, OnlyTheHighestSlotTakesClicks) {
    button(dialog, 5, 10, 10);  // screen (110, 116)
    bwDialog* top = bwDialogAt(bwNewDialog("Top", 300, 100, 300, 200));
    button(top, 6, 10, 10);  // screen (310, 116)
    bind(0, 5, "logId");
    bind(1, 6, "logId");
    clickPass(120, 126);  // over the lower dialog only
    EXPECT_TRUE(guiScriptLog.empty());
    clickPass(320, 126);
    EXPECT_EQ(guiScriptLog, std::vector<int32_t>{6});
}

TEST_F(FramePass, SuppressedPassesRunNothingButStillCloseMenusAndMoveFocus) {
    auto* field = addItem<TextCtrlItem>(BW_TYPE_TEXTCTRL, 7, 10, 50, 120, 20);
    button(dialog, 5, 10, 10);
    bind(0, 5, "logId");
    bind(0, 7, "logId");
    MenuList* bar = fileMenuBar();
    clickPass(5, 5, 1);  // the title opens its drop-down
    EXPECT_EQ(bar->entries[0].submenu->open, 1);
    clickPass(DX + 20, BODY + 55, 1);  // outside the menus: the bar closes, the field takes the keyboard
    EXPECT_EQ(bar->entries[0].submenu->open, 0);
    EXPECT_EQ(windowManager.editedItem, field);
    clickPass(DX + 20, BODY + 15, 1);
    EXPECT_TRUE(guiScriptLog.empty());
}

TEST_F(FramePass, IdZeroNeverRunsAndEveryRowOfAnIdRunsInOrder) {
    button(dialog, 0, 10, 10);
    button(dialog, 5, 10, 60);
    bind(0, 0, "logId");
    bind(0, 5, "logId");
    bind(0, 9, "logId");
    bind(0, 5, "logTwice");
    clickPass(DX + 20, BODY + 15);
    EXPECT_TRUE(guiScriptLog.empty());
    clickPass(DX + 20, BODY + 65);
    EXPECT_EQ(guiScriptLog, (std::vector<int32_t>{5, 1005}));
    // MESSAGE_OPTION holds the manager's option after each dialog.
    EXPECT_EQ(*builtinIntCell(BUILTIN_CONST_MESSAGE_OPTION), windowManager.option);
}

TEST_F(FramePass, DialogsAreClippedBelowTheMenuBarRowWhileABarShows) {
    button(dialog, 5, 10, 10);
    bind(0, 5, "act");
    std::vector<int32_t> clipTops;
    guiScriptAction = [&](int32_t) { clipTops.push_back(dev->clipRect[1]); };
    clickPass(DX + 20, BODY + 15);
    fileMenuBar();
    clickPass(DX + 20, BODY + 15);
    EXPECT_EQ(clipTops, (std::vector<int32_t>{0, WIDGET_GLYPH_HEIGHT}));
    EXPECT_EQ(dev->clipRect[1], 0);  // the whole screen again after the pass
}

TEST_F(FramePass, MenusReportTheirEntriesAndAnOutsideClickClosesTheContextMenuSilently) {
    MenuList* bar = fileMenuBar();
    ASSERT_TRUE(bwBindingAppend(menuBarBindings, 0, 22, script.function("logId")));
    const int32_t context = menuNew();
    menuListAppend(menuTable[context], 31, "Copy");
    ASSERT_TRUE(bwBindingAppend(contextMenuBindings, context, 31, script.function("logId")));

    clickPass(5, 5);
    EXPECT_EQ(menuBarHasMouse, 1);
    const MenuEntry& quit = bar->entries[0].submenu->entries[1];
    clickPass(quit.x + 10, quit.y + 5);
    EXPECT_EQ(guiScriptLog, std::vector<int32_t>{22});

    mouse(300, 300);
    bwPlaceContextMenu(windowManager, menuTable[context]);
    openContextMenu = context;
    pass();
    const MenuEntry& copy = menuTable[context]->entries[0];
    clickPass(copy.x + 10, copy.y + 5);
    EXPECT_EQ(guiScriptLog, (std::vector<int32_t>{22, 31}));
    clickPass(10, 400);  // outside it
    EXPECT_EQ(openContextMenu, -1);
    EXPECT_EQ(menuTable[context]->open, 0);
    EXPECT_EQ(guiScriptLog, (std::vector<int32_t>{22, 31}));
}

// Bound functions that free what the pass walks or add to its tables; ASan holds the pass to reading
// nothing freed.
TEST_F(FramePass, FunctionsFreeingOrAddingElementsAreSafe) {
    enum Action { FREE_OWN = 1, FREE_OTHER, FREE_BAR, FREE_CONTEXT, ADD_BINDINGS };
    const struct {
        Action action;
        int32_t runs;  // rows of the clicked element that ran
    } cases[] = {{FREE_OWN, 1}, {FREE_OTHER, 2}, {FREE_BAR, 1}, {FREE_CONTEXT, 1}, {ADD_BINDINGS, 4}};
    for (const auto& c : cases) {
        guiTablesReset();
        windowManager.editedItem = nullptr;
        dialog = bwDialogAt(bwNewDialog("Low", DX, DY, DW, DH));
        bwDialog* top = bwDialogAt(bwNewDialog("Top", 300, 200, 300, 200));
        addItem<TextCtrlItem>(BW_TYPE_TEXTCTRL, 8, 10, 50, 120, 20);  // in the lower dialog
        button(top, c.action, 10, 10);  // screen (310, 216)
        MenuList* bar = fileMenuBar();
        const int32_t context = menuNew();
        menuListAppend(menuTable[context], c.action, "Entry");
        guiScriptAction = [&](int32_t) {
            switch (c.action) {
            case FREE_OWN: bwFreeDialog(1); break;
            case FREE_OTHER: bwFreeDialog(0); break;
            case FREE_BAR: menuListDestroy(bar); break;
            case FREE_CONTEXT: menuListDestroy(menuTable[context]); break;
            case ADD_BINDINGS:
                if (guiScriptLog.size() < 2) bwBindingAppend(dialogBindings, 1, c.action, script.function("logId"));
                break;
            }
        };
        // Rows of another dialog first, then two rows for the clicked element.
        bind(0, 8, "logId");
        EventBindingTable& table = c.action == FREE_BAR ? menuBarBindings : c.action == FREE_CONTEXT ? contextMenuBindings : dialogBindings;
        const int32_t index = c.action == FREE_BAR ? 0 : c.action == FREE_CONTEXT ? context : 1;
        const int32_t id = c.action == FREE_BAR ? 22 : c.action;
        bwBindingAppend(table, index, id, script.function("act"));
        bwBindingAppend(table, index, id, script.function("act"));
        guiScriptLog.clear();
        if (c.action == FREE_BAR) {
            clickPass(5, 5);
            const MenuEntry& quit = bar->entries[0].submenu->entries[1];
            clickPass(quit.x + 10, quit.y + 5);
        } else if (c.action == FREE_CONTEXT) {
            mouse(100, 300);
            bwPlaceContextMenu(windowManager, menuTable[context]);
            openContextMenu = context;
            pass();
            const MenuEntry& entry = menuTable[context]->entries[0];
            clickPass(entry.x + 10, entry.y + 5);
        } else {
            clickPass(320, 226);
        }
        EXPECT_EQ(int32_t(guiScriptLog.size()), c.runs) << c.action;
        for (int32_t i = 0; i < 3; ++i) pass();  // nothing freed is drawn or read again
    }
}

}  // namespace
