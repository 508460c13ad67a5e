// The toolkit's records and tables: full tables refuse and keep what they hold, appending and
// scaling items, bindings in order, bitmap texture flags, menus (flags through submenus, each list
// destroyed once) and the run-start reset.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gui/dialog_model.h"
#include "gui/gui_install.h"
#include "player/run/run_start.h"
#include "script/progress_hooks.h"

namespace {

// The tables under test are globals shared by the whole program, so they are reset both before and
// after a test. Many expectations below lean on this: in an empty table the first dialog or menu
// gets handle 0, the next 1, and so on.
class DialogModel : public ::testing::Test {
protected:
    void SetUp() override { guiTablesReset(); }
    void TearDown() override { guiTablesReset(); }

    // Dereferences the slot without a check, so dlg must be the handle of a live dialog;
    // bwDialogAt answers null for a freed slot or an index outside the table.
    static DialogRoot* rootOf(int32_t dlg) { return bwDialogAt(dlg)->root; }
    // A fake function pointer: the tables only store it.
    static CompiledFunction* fn(uintptr_t n) { return reinterpret_cast<CompiledFunction*>(n * 16); }
};

TEST_F(DialogModel, DialogTableHolds512AndRefusesThe513th) {
    // Handle i comes back for call i only because the table starts empty and slots are handed out
    // from the lowest. ASSERT stops at the first mismatch, since the later loop uses i as the
    // handle.
    for (int32_t i = 0; i < GUI_TABLE_SIZE; ++i)
        ASSERT_EQ(bwNewDialog(("d" + std::to_string(i)).c_str(), i, 2 * i, 100, 50), i);
    EXPECT_EQ(bwNewDialog("extra", 0, 0, 1, 1), -1);
    for (int32_t i = 0; i < GUI_TABLE_SIZE; ++i) {
        const bwDialog* d = bwDialogAt(i);
        ASSERT_NE(d, nullptr);
        // The string passed at creation was a temporary that is long gone, so this holds only if
        // the dialog keeps its own copy of the characters.
        EXPECT_STREQ(d->text, ("d" + std::to_string(i)).c_str());
        EXPECT_EQ(d->x, i);
        EXPECT_EQ(d->root->dialog, d);
    }
    // A freed slot is the lowest free one again.
    bwFreeDialog(7);
    EXPECT_EQ(bwDialogAt(7), nullptr);
    EXPECT_EQ(bwNewDialog("again", 0, 0, 1, 1), 7);
    // An index just outside either end answers null instead of reading past the table.
    EXPECT_EQ(bwDialogAt(-1), nullptr);
    EXPECT_EQ(bwDialogAt(GUI_TABLE_SIZE), nullptr);
}

TEST_F(DialogModel, AFreshDialogAndItsItems) {
    const int32_t dlg = bwNewDialog("title", 10, 20, 300, 200);
    const bwDialog* d = bwDialogAt(dlg);
    EXPECT_EQ(d->parent, nullptr);
    EXPECT_EQ(d->id, 0);
    EXPECT_FLOAT_EQ(d->scale, 1.0f);
    EXPECT_FLOAT_EQ(d->textScale, 1.0f);
    EXPECT_EQ(d->cursor, -1);
    EXPECT_EQ(d->savedWinW, 300);
    EXPECT_FALSE(d->handlesItsOwnEvents());
    // The return value is the position in root->children, not the id: the text with id -1 is item
    // 0 and the button with id 42 is item 1.
    EXPECT_EQ(bwNewStaticTextItem(d->root, -1, "label", 1, 2, 3, 4), 0);
    EXPECT_EQ(bwNewButtonItem(d->root, 42, "Ok", 5, 6, 7, 8), 1);
    const auto* text = static_cast<const StaticTextItem*>(d->root->children[0]);
    EXPECT_EQ(text->kind, BW_TYPE_STATICTEXT);
    EXPECT_EQ(text->centred, 0);
    // A static text starts out marked dirty, while the button below starts with the mark clear.
    EXPECT_EQ(text->dirty, 1);
    EXPECT_STREQ(text->text, "label");
    EXPECT_EQ(text->parent, d->root);
    const DialogItem* button = d->root->children[1];
    EXPECT_EQ(button->kind, BW_TYPE_BUTTON);
    EXPECT_EQ(button->id, 42);
    EXPECT_EQ(button->dirty, 0);
    // The creator also stores the rectangle it was given as the saved one; bwScaleDialog computes
    // from that copy.
    EXPECT_EQ(button->savedX, 5);
    EXPECT_EQ(button->savedH, 8);
}

TEST_F(DialogModel, AContainerRefusesThe129thItemAndKeepsTheOthers) {
    const int32_t dlg = bwNewDialog("full", 0, 0, 100, 100);
    DialogRoot* root = rootOf(dlg);
    // Even numbers make static texts and odd ones buttons, so both creators are shown to count
    // against one limit. The id and the x both carry i, which lets the loop at the end spot an
    // item that was replaced or moved.
    for (int32_t i = 0; i < DIALOG_MAX_ITEMS; ++i)
        ASSERT_EQ(i % 2 ? bwNewButtonItem(root, i, "b", i, 0, 1, 1) : bwNewStaticTextItem(root, i, "t", i, 0, 1, 1), i);
    // Had a refused item taken the place of an old one, its id of 1000 would show up in the loop
    // below.
    EXPECT_EQ(bwNewStaticTextItem(root, 1000, "x", 0, 0, 1, 1), -1);
    EXPECT_EQ(bwNewButtonItem(root, 1000, "x", 0, 0, 1, 1), -1);
    EXPECT_EQ(bwNewBitmapItem(root, 0, 0, 4, 4), -1);
    EXPECT_EQ(bitmapTextureUsed[0], 0);  // the refused bitmap took no texture
    // A null container gets the same answer as a full one, -1, and is not dereferenced.
    EXPECT_EQ(bwNewStaticTextItem(nullptr, 1, "x", 0, 0, 1, 1), -1);
    ASSERT_EQ(root->childCount, DIALOG_MAX_ITEMS);
    for (int32_t i = 0; i < DIALOG_MAX_ITEMS; ++i) {
        EXPECT_EQ(root->children[i]->id, i);
        EXPECT_EQ(root->children[i]->x, i);
    }
}

TEST_F(DialogModel, ScalingStartsFromTheSavedRectangles) {
    const int32_t dlg = bwNewDialog("scaled", 30, 40, 300, 150);
    bwDialog* d = bwDialogAt(dlg);
    bwNewButtonItem(d->root, 1, "b", 15, 25, 100, 30);
    struct Case {
        float scale, stored;
        int32_t x, y, w, h, dw, dh;
    };
    // The rows run one after another on the same dialog, so an error that builds up would show.
    // After the 0.1 rows the button's x is 1, yet 0.55 must give 15 * 0.55 = 8.25, stored as 8,
    // which cannot be had from 1. Requests under 0.1, negative ones included, are stored as 0.1: y
    // becomes 25 * 0.1 = 2.5, stored as 2.
    const Case cases[] = {{2.0f, 2.0f, 30, 50, 200, 60, 600, 300},
                          {0.05f, 0.1f, 1, 2, 10, 3, 30, 15},
                          {-3.0f, 0.1f, 1, 2, 10, 3, 30, 15},
                          {0.55f, 0.55f, 8, 13, 55, 16, 165, 82},  // truncated toward zero
                          {1.0f, 1.0f, 15, 25, 100, 30, 300, 150}};
    for (const Case& c : cases) {
        // The rows share the same expectation lines, so the trace puts the requested scale into a
        // failure message.
        SCOPED_TRACE(c.scale);
        bwScaleDialog(d, c.scale);
        const DialogItem* item = d->root->children[0];
        EXPECT_FLOAT_EQ(d->scale, c.stored);
        EXPECT_EQ(item->x, c.x);
        EXPECT_EQ(item->y, c.y);
        EXPECT_EQ(item->w, c.w);
        EXPECT_EQ(item->h, c.h);
        EXPECT_EQ(d->w, c.dw);
        EXPECT_EQ(d->h, c.dh);
        EXPECT_EQ(d->x, 30);  // the position stays
        EXPECT_EQ(d->y, 40);
    }
}

TEST_F(DialogModel, BindingsKeepTheirOrderAndAFullTableRefuses) {
    // Rows go in before any dialog exists, so appending asks for no live dialog. The rows of 2 and
    // 3 alternate, which means removing those of 3 has to close gaps in the middle while fn(1),
    // fn(3) and fn(5) keep their order.
    EXPECT_TRUE(bwBindingAppend(dialogBindings, 2, 5, fn(1)));
    EXPECT_TRUE(bwBindingAppend(dialogBindings, 3, 5, fn(2)));
    EXPECT_TRUE(bwBindingAppend(dialogBindings, 2, 5, fn(3)));  // a second row for the same dialog and id
    EXPECT_TRUE(bwBindingAppend(dialogBindings, 3, 6, fn(4)));
    EXPECT_TRUE(bwBindingAppend(dialogBindings, 2, 7, fn(5)));
    // Four dialogs fill slots 0 to 3, so the handles 2 and 3 used in the rows above now name live
    // dialogs.
    bwNewDialog("a", 0, 0, 1, 1);
    bwNewDialog("b", 0, 0, 1, 1);
    bwNewDialog("c", 0, 0, 1, 1);
    bwNewDialog("d", 0, 0, 1, 1);
    bwFreeDialog(3);
    EXPECT_EQ(bwDialogAt(3), nullptr);
    EXPECT_NE(bwDialogAt(2), nullptr);
    ASSERT_EQ(dialogBindings.count, 3);
    const CompiledFunction* expected[] = {fn(1), fn(3), fn(5)};
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(dialogBindings.rows[i].index, 2);
        EXPECT_EQ(dialogBindings.rows[i].function, expected[i]);
    }
    // Freeing an empty slot still removes its rows.
    bwFreeDialog(2);
    bwFreeDialog(2);
    EXPECT_EQ(dialogBindings.count, 0);

    // A null function is accepted as a row. The item number equals the row number, so the last row
    // shows afterwards whether the refused 9999 overwrote it.
    for (int32_t i = 0; i < GUI_TABLE_SIZE; ++i) ASSERT_TRUE(bwBindingAppend(toolbarBindings, TOOLBAR_BINDING_INDEX, i, nullptr));
    EXPECT_FALSE(bwBindingAppend(toolbarBindings, TOOLBAR_BINDING_INDEX, 9999, nullptr));
    EXPECT_EQ(toolbarBindings.count, GUI_TABLE_SIZE);
    EXPECT_EQ(toolbarBindings.rows[GUI_TABLE_SIZE - 1].item, GUI_TABLE_SIZE - 1);
}

TEST_F(DialogModel, BitmapItemsTakeTheFiftyTexturesThenShareOne) {
    const int32_t a = bwNewDialog("a", 0, 0, 1, 1);
    const int32_t b = bwNewDialog("b", 0, 0, 1, 1);
    // The cast is unchecked, so item must be the index of a bitmap item in that dialog.
    const auto texture = [](int32_t dlg, int32_t item) {
        return static_cast<const BitmapItem*>(bwDialogAt(dlg)->root->children[item])->texture;
    };
    ASSERT_EQ(bwNewBitmapItem(rootOf(a), 1, 2, 3, 2), 0);
    const auto* first = static_cast<const BitmapItem*>(rootOf(a)->children[0]);
    EXPECT_EQ(first->kind, BW_TYPE_BITMAPBUTTON);
    EXPECT_EQ(first->id, -1);
    ASSERT_NE(first->image, nullptr);
    EXPECT_EQ(first->image->w, 3);
    EXPECT_EQ(first->image->h, 2);
    // The 24 bytes are 3 * 2 pixels of 4 bytes each; a new picture starts with all of them zero.
    const uint8_t zero[24] = {};
    EXPECT_EQ(std::memcmp(first->image->pixels, zero, sizeof zero), 0);
    // Dialog a ends up with 1 + 29 = 30 bitmaps and takes textures 0 to 29. Of b's 22, the first
    // 20 take 30 to 49 and the last two find none free.
    for (int32_t i = 1; i < 30; ++i) bwNewBitmapItem(rootOf(a), 0, 0, 2, 2);
    for (int32_t i = 0; i < 22; ++i) bwNewBitmapItem(rootOf(b), 0, 0, 2, 2);
    EXPECT_EQ(texture(a, 0), BITMAP_TEXTURE_FIRST);
    EXPECT_EQ(texture(a, 29), BITMAP_TEXTURE_FIRST + 29);
    EXPECT_EQ(texture(b, 19), BITMAP_TEXTURE_FIRST + 49);
    EXPECT_EQ(texture(b, 20), BITMAP_TEXTURE_SHARED);  // the 51st
    EXPECT_EQ(texture(b, 21), BITMAP_TEXTURE_SHARED);
    // Freeing a dialog gives its textures back; the shared one was never marked.
    bwFreeDialog(a);
    for (int32_t i = 0; i < 30; ++i) EXPECT_EQ(bitmapTextureUsed[i], 0);
    // Texture 30 belongs to b's first bitmap, so freeing a must leave its mark alone.
    EXPECT_EQ(bitmapTextureUsed[30], 1);
    bwNewBitmapItem(rootOf(b), 0, 0, 0, 0);  // an empty picture has no pixels
    // The new item is number 22 in b and gets the lowest texture that a gave back, so even a 0 x 0
    // picture occupies one.
    EXPECT_EQ(texture(b, 22), BITMAP_TEXTURE_FIRST);
}

TEST_F(DialogModel, TextControlAppendStopsAt4095Characters) {
    // The item is built by hand and handed over with bwAppendItem; from then on it belongs to the
    // container, and the test must not delete it.
    auto* item = new TextCtrlItem;
    item->kind = BW_TYPE_TEXTCTRL;
    std::strcpy(item->edit, "abc");
    const int32_t dlg = bwNewDialog("t", 0, 0, 1, 1);
    ASSERT_EQ(bwAppendItem(rootOf(dlg), item), 0);
    bwTextCtrlAppend(item, "de");
    EXPECT_STREQ(item->edit, "abcde");
    // The cursor was never set here, so the append itself must move it to the end of the text: 3 +
    // 2 = 5.
    EXPECT_EQ(item->cursor, 5);
    EXPECT_EQ(item->dirty, 1);
    const std::string long_(5000, 'x');
    // Five characters are already held, so 4090 of the 5000 fit and the rest is cut off. The next
    // append finds no room and changes nothing.
    bwTextCtrlAppend(item, long_.c_str());
    EXPECT_EQ(std::strlen(item->edit), 4095u);
    EXPECT_EQ(item->cursor, 4095);
    bwTextCtrlAppend(item, "more");
    EXPECT_EQ(std::strlen(item->edit), 4095u);
}

TEST_F(DialogModel, SetFlagReachesAnyDepthButNotBelowAMatchingEntry) {
    // The lists form a chain from top through mid to deep, while under hangs below top's own entry
    // 7. Id 7 occurs in top, deep and under, so one call shows both how far the search goes and
    // where it stops.
    const int32_t top = menuNew(), mid = menuNew(), deep = menuNew(), under = menuNew();
    menuListAppend(menuTable[deep], 7, "deep seven");
    menuListAppend(menuTable[deep], 8, "deep eight");
    menuListAppendSubmenu(menuTable[mid], menuTable[deep], "to deep");
    menuListAppend(menuTable[under], 7, "hidden seven");
    menuListAppendSubmenu(menuTable[top], menuTable[mid], "to mid");
    menuListAppend(menuTable[top], 7, "top seven");
    // Index 1 is "top seven", because "to mid" was appended first. The submenu is set directly
    // since menuListAppend takes none.
    menuTable[top]->entries[1].submenu = menuTable[under];  // a matching entry that also has a submenu
    menuListSetFlag(menuTable[top], 7, 0);
    EXPECT_EQ(menuTable[top]->entries[1].enabled, 0);
    EXPECT_EQ(menuTable[deep]->entries[0].enabled, 0);
    EXPECT_EQ(menuTable[deep]->entries[1].enabled, 1);
    EXPECT_EQ(menuTable[under]->entries[0].enabled, 1);  // not searched
    // An entry made by menuListAppendSubmenu has the id -1, as the call takes no id from its
    // caller.
    EXPECT_EQ(menuTable[top]->entries[0].id, -1);
    EXPECT_STREQ(menuTable[top]->entries[0].text, "to mid");
    // A cycle of submenus ends.
    menuListAppendSubmenu(menuTable[deep], menuTable[top], "back to top");
    menuListSetFlag(menuTable[top], 8, 0);
    EXPECT_EQ(menuTable[deep]->entries[1].enabled, 0);
}

TEST_F(DialogModel, MenuTablesAndListsRefuseWhenFull) {
    for (int32_t i = 0; i < GUI_TABLE_SIZE; ++i) ASSERT_EQ(menuNew(), i);
    EXPECT_EQ(menuNew(), -1);
    // Bars live in a table of their own, so one can be made, and gets slot 0, although the menu
    // table is full.
    ASSERT_EQ(menuBarNew(), 0);
    EXPECT_EQ(menuBarTable[0]->isBar, 1);
    EXPECT_EQ(menuTable[0]->isBar, 0);
    MenuList* list = menuTable[5];
    for (int32_t i = 0; i < MENU_MAX_ENTRIES; ++i) menuListAppend(list, i, "e");
    // The refusal of these two appends is read from the list: the count stays at the limit and the
    // last entry keeps its id.
    menuListAppend(list, 9999, "over");
    menuListAppendSubmenu(list, menuTable[6], "over");
    EXPECT_EQ(list->count, MENU_MAX_ENTRIES);
    EXPECT_EQ(list->entries[MENU_MAX_ENTRIES - 1].id, MENU_MAX_ENTRIES - 1);

    EXPECT_TRUE(wmQueueText(windowManager, 1, 2, "first", 1, 1, 1));
    // Starts at 1 because "first" already occupies one place of the queue.
    for (int32_t i = 1; i < DEFERRED_TEXT_COUNT; ++i) ASSERT_TRUE(wmQueueText(windowManager, 0, 0, "t", 0, 0, 0));
    EXPECT_FALSE(wmQueueText(windowManager, 0, 0, "dropped", 0, 0, 0));
    EXPECT_STREQ(windowManager.deferred[0].text, "first");
    // Emptied by hand so that the queued texts do not reach a later test.
    windowManager.deferredCount = 0;
}

TEST_F(DialogModel, AListIsDestroyedOnceHoweverManyNameIt) {
    // Four entries will name shared: two in a, one in b and one in the bar. Destroying a must free
    // it once and clear the pointers in b and the bar, which would otherwise dangle.
    const int32_t shared = menuNew(), a = menuNew(), b = menuNew();
    const int32_t bar = menuBarNew();
    menuListAppend(menuTable[shared], 1, "one");
    menuListAppendSubmenu(menuTable[a], menuTable[shared], "s");
    menuListAppendSubmenu(menuTable[a], menuTable[shared], "s again");
    menuListAppendSubmenu(menuTable[b], menuTable[shared], "s");
    menuListAppendSubmenu(menuBarTable[bar], menuTable[shared], "s");
    // Destroying a takes its submenu along; the slot and the other entries let go of it.
    menuListDestroy(menuTable[a]);
    EXPECT_EQ(menuTable[a], nullptr);
    EXPECT_EQ(menuTable[shared], nullptr);
    EXPECT_EQ(menuTable[b]->entries[0].submenu, nullptr);
    EXPECT_EQ(menuBarTable[bar]->entries[0].submenu, nullptr);
    // Shared was made first and had slot 0, the lowest of the two just released, so the next menu
    // gets it.
    EXPECT_EQ(menuNew(), shared);
    // The rest goes with the tables, each list once (the sanitizer sees a second free).
    menuListAppendSubmenu(menuTable[b], menuTable[b], "itself");
    menuListAppendSubmenu(menuBarTable[bar], menuTable[b], "b");
    menuTablesDestroyAll();
    for (int32_t i = 0; i < GUI_TABLE_SIZE; ++i) {
        EXPECT_EQ(menuTable[i], nullptr);
        EXPECT_EQ(menuBarTable[i], nullptr);
    }
}

TEST_F(DialogModel, ConstructedManagerAndToolbar) {
    // Two fields are spoiled first, so the checks below prove that the initialiser writes them and
    // does not rely on zeroed globals.
    windowManager.panelHeight = 1;
    windowManager.colours[1][0] = 0.5f;
    bwInitWindowManager(windowManager);
    const WindowManager& m = windowManager;
    EXPECT_EQ(m.panelHeight, 200);
    EXPECT_EQ(m.clickWindow, 20);
    EXPECT_EQ(m.anchorX, -1);
    EXPECT_EQ(m.anchorY, -1);
    EXPECT_EQ(m.deferredCount, 0);
    EXPECT_FLOAT_EQ(m.dialogTextScale, 1.0f);
    EXPECT_FLOAT_EQ(m.menuTextScale, 1.0f);
    EXPECT_FLOAT_EQ(m.userScale, 1.0f);
    EXPECT_EQ(m.panelTexture, 1023);
    EXPECT_EQ(m.buttonTexture, 1023);
    EXPECT_EQ(m.menuBarShown, 1);
    EXPECT_EQ(m.toolbarShown, 0);
    EXPECT_EQ(m.drawFrames, 1);
    const float colours[4][3] = {{0.13f, 0.13f, 0.13f}, {1, 0.13f, 0.13f}, {0.13f, 0.13f, 0.13f}, {0, 1, 0}};
    // This compares bytes, so the colours must be the exact same floats, laid out as four rows of
    // three.
    EXPECT_EQ(std::memcmp(m.colours, colours, sizeof colours), 0);
    EXPECT_EQ(m.editedItem, nullptr);

    toolbar.count = 3;
    toolbar.texture = 2035;
    toolbar.buttons[2].id = 9;
    bwToolbarInit(toolbar);
    EXPECT_EQ(toolbar.count, 0);
    EXPECT_EQ(toolbar.texture, -1);
    // Button 2 lies beyond the new count of 0, yet its id is reset too.
    EXPECT_EQ(toolbar.buttons[2].id, -1);
}

TEST_F(DialogModel, RunStartEmptiesTheTables) {
    guiInstall();
    EXPECT_FALSE(runStartAddReset(guiTablesReset));  // guiInstall added it
    // The handles are 0, 1 and 2, and in each dialog child 0 is the bitmap and child 1 the button.
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t dlg = bwNewDialog("d", 0, 0, 10, 10);
        bwNewBitmapItem(rootOf(dlg), 0, 0, 8, 8);
        bwNewButtonItem(rootOf(dlg), 1, "b", 0, 0, 1, 1);
        bwBindingAppend(dialogBindings, dlg, 1, fn(1));
    }
    const int32_t m0 = menuNew(), m1 = menuNew(), bar = menuBarNew();
    menuListAppend(menuTable[m1], 3, "leaf");
    menuListAppendSubmenu(menuTable[m0], menuTable[m1], "sub");
    // The list m1 hangs under both a menu and a bar, so the reset meets it by several ways and may
    // free it just once.
    menuListAppendSubmenu(menuBarTable[bar], menuTable[m1], "sub");
    for (EventBindingTable* t : {&toolbarBindings, &menuBarBindings, &contextMenuBindings}) bwBindingAppend(*t, 0, 1, fn(2));
    toolbarFunction = fn(3);
    openContextMenu = m0;
    setCustomProgressFunction(fn(4));
    // This points into an item that the reset frees; left as it is, it would dangle.
    windowManager.editedItem = rootOf(2)->children[1];  // the focus goes with its dialog

    guiTablesReset();
    for (int32_t i = 0; i < GUI_TABLE_SIZE; ++i) {
        ASSERT_EQ(dialogTable[i], nullptr);
        ASSERT_EQ(menuTable[i], nullptr);
        ASSERT_EQ(menuBarTable[i], nullptr);
    }
    for (const EventBindingTable* t : {&dialogBindings, &toolbarBindings, &menuBarBindings, &contextMenuBindings})
        EXPECT_EQ(t->count, 0);
    for (int32_t used : bitmapTextureUsed) EXPECT_EQ(used, 0);
    EXPECT_EQ(toolbarFunction, nullptr);
    // No open menu is -1, not 0, because 0 is a valid handle: m0, set above, is exactly that.
    EXPECT_EQ(openContextMenu, -1);
    EXPECT_EQ(customProgressFunction(), nullptr);
    EXPECT_EQ(windowManager.editedItem, nullptr);
}

}  // namespace
