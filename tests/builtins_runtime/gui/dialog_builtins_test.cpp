// Dialog, message-box and windowing rows: handles checked against the tables, the item creators'
// records, binding rows kept in order, one dialog drawn and dispatched on the recording device with
// a compiled program, the message box's Ok, and the window manager's settings.

#include "../gui_rows_fixture.h"

#include "gui/virtual_keyboard.h"
#include "host/builtin_constant_rows.h"
#include "player/window/display_state.h"
#include "scene/secondary/secondary_scene.h"
#include "script/progress_hooks.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// A handle is the slot's index in dialogTable, so dialog i is created with x = i and the text of
// i. That lets each slot be recognised after the failed creation.
TEST_F(GuiRows, FiveHundredTwelveDialogsThenMinusOneWithTheTableIntact) {
    for (int32_t i = 0; i < GUI_TABLE_SIZE; ++i) ASSERT_EQ(newDialog(std::to_string(i).c_str(), i, 0, 10, 10), i);
    EXPECT_EQ(newDialog("extra", 0, 0, 10, 10), -1);
    for (int32_t i = 0; i < GUI_TABLE_SIZE; ++i) {
        ASSERT_NE(dialogTable[i], nullptr);
        EXPECT_EQ(std::string(dialogTable[i]->text), std::to_string(i));
        EXPECT_EQ(dialogTable[i]->x, i);
    }
    EXPECT_EQ(call("int isADialogDrawn()"), 1);
    // Slot 7 is emptied in the middle of a full table, so the next dialog can go nowhere else.
    BuiltinArgs free7;
    free7.i(0, 7);
    EXPECT_EQ(call("int freeDialog(int dlg)", free7), 0);
    EXPECT_EQ(newDialog("again", 0, 0, 1, 1), 7);  // the lowest free slot
    EXPECT_EQ(call("int freeAllDialog()"), 0);
    EXPECT_EQ(call("int isADialogDrawn()"), 0);
}

// An empty slot, a slot outside the table and an item at or past the count: -1 and nothing touched,
// except drawSingleDialog and freeDialog (0).
TEST_F(GuiRows, EmptySlotsAndItemsPastTheCountAnswerTheirFailure) {
    const int32_t dlg = newDialog("d", 10, 20, 100, 50);
    // The only item has index 0, so index 1 is already at the count.
    ASSERT_EQ(newButton(dlg, 5, 1, 2, 3, 4), 0);
    struct Case {
        const char* declaration;
        std::vector<int32_t> ints;
        int32_t expected;
    };
    // Dialog handles cover an empty slot, -1, 512 just past the last slot and a far larger number.
    // The bitmap rows name a valid dialog and fail on their size alone: width 0, width 8193 and
    // height -1.
    const Case cases[] = {
        {"int getDialogX(int dlg)", {1}, -1},
        {"int getDialogW(int dlg)", {-1}, -1},
        {"int getDialogH(int dlg)", {512}, -1},
        {"int setDialogXY(int dlg,int x,int y)", {9, 1, 1}, -1},
        {"int setDialogWH(int dlg,int w,int h)", {100000, 1, 1}, -1},
        {"int centerDialog(int dlg)", {3}, -1},
        {"int scaleDialog(int dlg,float scale)", {2}, -1},
        {"int drawSingleDialog(int dlg,int active)", {600, 1}, 0},
        {"int freeDialog(int dlg)", {-5}, 0},
        {"int getItemX(int dlg,int item)", {dlg, 1}, -1},
        {"int getItemY(int dlg,int item)", {dlg, -1}, -1},
        {"int getItemW(int dlg,int item)", {1, 0}, -1},
        {"int setItemXY(int dlg,int item,int x,int y)", {dlg, 1, 7, 7}, -1},
        {"int setItemWH(int dlg,int item,int w,int h)", {dlg, 128, 7, 7}, -1},
        {"int newGauge(int dlg,int id,int range,int x,int y,int w,int h)", {4, 1, 1, 0, 0, 1, 1}, -1},
        {"int newBitmap(int dlg,int x,int y,int w,int h)", {dlg, 0, 0, 0, 5}, -1},
        {"int newBitmap(int dlg,int x,int y,int w,int h)", {dlg, 0, 0, 8193, 5}, -1},
        {"int newBitmap(int dlg,int x,int y,int w,int h)", {dlg, 0, 0, 5, -1}, -1},
    };
    for (const Case& c : cases) {
        BuiltinArgs a;
        for (size_t k = 0; k < c.ints.size(); ++k) a.i(int(k), c.ints[k]);
        // The scale is a float parameter and cannot come from the list of ints, so it is added at
        // its own position.
        if (std::string(c.declaration).find("float scale") != std::string::npos) a.f(1, 2.0f);
        EXPECT_EQ(call(c.declaration, a), c.expected) << c.declaration;
    }
    // The failed calls with a valid dialog must have left it alone: one item, still at x 1 with
    // width 3, although setItemXY asked for 7 on the index after it.
    const bwDialog* d = bwDialogAt(dlg);
    EXPECT_EQ(d->root->childCount, 1);
    EXPECT_EQ(d->x, 10);
    EXPECT_EQ(d->root->children[0]->x, 1);
    EXPECT_EQ(d->root->children[0]->w, 3);
    // A label on an item past the count writes nothing.
    char label[] = "new";
    BuiltinArgs a;
    // The length of 4 counts the terminator of "new".
    a.i(0, dlg).i(1, 1).text(2, label, 4);
    EXPECT_EQ(call("int setLabel(int dlg,int item,char * txt)", a), -1);
    // Only the item index changes, so the same label now lands, and the item is marked dirty.
    a.i(1, 0);
    EXPECT_EQ(call("int setLabel(int dlg,int item,char * txt)", a), 0);
    EXPECT_STREQ(d->root->children[0]->text, "new");
    EXPECT_EQ(d->root->children[0]->dirty, 1);
}

TEST_F(GuiRows, CreatorsFillTheirKindsRecords) {
    // Creators answer the new item's index, so `h` must end up holding 0 to 10 in the order of the
    // calls.
    runOpen("int d;\nint h[12];\n", "",
            "    d = newDialog(\"Tools\", 5, 6, 300, 200);\n"
            "    h[0] = newStaticText(d, \"label\", 1, 2, 3, 4);\n"
            "    h[1] = newStaticBox(d, \"frame\", 1, 2, -3, 0);\n"
            "    h[2] = newButton(d, 11, \"Go\", 1, 2, 3, 4);\n"
            "    h[3] = newCheckBox(d, 12, \"Tick\", 1, 2, 3, 4);\n"
            "    h[4] = newSlider(d, 13, 50, 100, 0, 1, 2, 3, 4);\n"
            "    h[5] = newGauge(d, 14, 250, 1, 2, 3, 4);\n"
            "    h[6] = newTextCtrl(d, 15, \"abc\", 7, 1, 2, 3, 4);\n"
            "    h[7] = newListBox(d, 16, 3, 1, 2, 3, 4);\n"
            "    h[8] = newFileCtrl(d, 17, 513, 1, 2, 3, 4);\n"
            "    h[9] = newBitmap(d, 1, 2, 2, 3);\n"
            "    h[10] = newTextCtrl(d, 18, \"x\", 0, 1, 2, 3, 4);\n");
    const bwDialog* d = bwDialogAt(globalInt("d"));
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->text, "Tools");
    EXPECT_EQ(d->savedWinX, 5);
    EXPECT_EQ(d->cursor, -1);
    EXPECT_EQ(d->scale, 1.0f);
    EXPECT_EQ(d->root->childCount, 11);
    const int32_t kinds[] = {BW_TYPE_STATICTEXT, BW_TYPE_STATICBOX, BW_TYPE_BUTTON, BW_TYPE_CHECKBOX,
                             BW_TYPE_SLIDER, BW_TYPE_GAUGE, BW_TYPE_TEXTCTRL, BW_TYPE_LISTBOX,
                             BW_TYPE_FILECTRL, BW_TYPE_BITMAPBUTTON, BW_TYPE_TEXTCTRL};
    // Static texts, static boxes and bitmaps take no id parameter and get -1.
    const int32_t ids[] = {-1, -1, 11, 12, 13, 14, 15, 16, 17, -1, 18};
    // This pointer is kept across the newTextCtrl call below and then read at index 11, so it
    // relies on `children` staying in place when an item is added.
    DialogItem* const* items = d->root->children;
    for (int32_t i = 0; i < 11; ++i) {
        EXPECT_EQ(mainProgram->globals[findGlobalIndex(mainProgram->openFn, "h")].intData[i], i);
        EXPECT_EQ(items[i]->kind, kinds[i]) << i;
        EXPECT_EQ(items[i]->id, ids[i]) << i;
        // The position is also stored as a saved rectangle, which scaleDialog works from later.
        EXPECT_EQ(items[i]->savedX, 1) << i;
    }
    EXPECT_STREQ(items[1]->text, "frame");
    EXPECT_EQ(items[1]->w, -3);  // sizes stored as given
    EXPECT_EQ(items[4]->value, 50);
    // The script passed 50, 100 and 0, and they are kept as value, minimum and maximum even though
    // the minimum is the larger.
    EXPECT_EQ(items[4]->minimum, 100);  // not ordered
    EXPECT_EQ(items[4]->maximum, 0);
    EXPECT_EQ(static_cast<GaugeItem*>(items[5])->range, 250);
    // The script's 7 is stored as 1, and the control created with 0 keeps 0.
    EXPECT_EQ(static_cast<TextCtrlItem*>(items[6])->multiLine, 1);
    // Every carriage return dropped, the cursor at the end.
    char crText[] = "a\r\nb\rc";
    BuiltinArgs a;
    // Six characters lose two carriage returns, which leaves "a", a line feed, "b" and "c", so the
    // cursor stands at 4. The answer is 11 because 11 items were there before.
    a.i(0, globalInt("d")).i(1, 15).text(2, crText, int32_t(sizeof crText)).i(3, 0).i(4, 1).i(5, 2).i(6, 3).i(7, 4);
    ASSERT_EQ(call("int newTextCtrl(int dlg,int id,char * txt,int multi,int x,int y,int w,int h)", a), 11);
    const auto* text = static_cast<TextCtrlItem*>(items[11]);
    EXPECT_STREQ(text->edit, "a\nbc");
    EXPECT_STREQ(text->text, "a\nbc");
    EXPECT_EQ(text->cursor, 4);
    EXPECT_EQ(text->dirty, 1);
    EXPECT_EQ(static_cast<TextCtrlItem*>(items[10])->multiLine, 0);
    const auto* list = static_cast<ListBoxItem*>(items[7]);
    // Nothing is selected in a new list box.
    EXPECT_EQ(list->selection, -1);
    EXPECT_EQ(list->multiSelect, 1);
    // 513 is 2 x 256 + 1, so its low byte is 1.
    EXPECT_EQ(static_cast<FileCtrlItem*>(items[8])->multi, 1);  // the low byte of 513
    const auto* bitmap = static_cast<BitmapItem*>(items[9]);
    EXPECT_EQ(bitmap->texture, BITMAP_TEXTURE_FIRST);
    ASSERT_NE(bitmap->image, nullptr);
    EXPECT_NE(bitmap->image->pixels, nullptr);
}

// Texture numbers are shared out over all dialogs: 30 bitmaps in the first and 20 in the second
// use up the 50 that bitmaps can have for themselves.
TEST_F(GuiRows, The51stBitmapGetsTheSharedTextureAndFreeingReleasesTheFlags) {
    const int32_t a = newDialog("a", 0, 0, 10, 10), b = newDialog("b", 0, 0, 10, 10);
    BuiltinArgs args;
    args.i(0, a).i(1, 0).i(2, 0).i(3, 1).i(4, 1);
    for (int32_t i = 0; i < 30; ++i) ASSERT_EQ(call("int newBitmap(int dlg,int x,int y,int w,int h)", args), i);
    args.i(0, b);
    for (int32_t i = 0; i < 20; ++i) ASSERT_EQ(call("int newBitmap(int dlg,int x,int y,int w,int h)", args), i);
    ASSERT_EQ(call("int newBitmap(int dlg,int x,int y,int w,int h)", args), 20);
    // Item 19 of the second dialog is the fiftieth bitmap and has the last number of its own. The
    // one after it is still created, but with the shared texture.
    EXPECT_EQ(static_cast<BitmapItem*>(bwDialogAt(b)->root->children[19])->texture, 1849);
    EXPECT_EQ(static_cast<BitmapItem*>(bwDialogAt(b)->root->children[20])->texture, BITMAP_TEXTURE_SHARED);
    BuiltinArgs freeA;
    freeA.i(0, a);
    // Freeing the first dialog gives back its 30 numbers, and the next bitmap takes the lowest
    // again.
    call("int freeDialog(int dlg)", freeA);
    args.i(0, b);
    ASSERT_EQ(call("int newBitmap(int dlg,int x,int y,int w,int h)", args), 21);
    EXPECT_EQ(static_cast<BitmapItem*>(bwDialogAt(b)->root->children[21])->texture, BITMAP_TEXTURE_FIRST);
    // 128 items, then -1.
    for (int32_t i = 22; i < DIALOG_MAX_ITEMS; ++i) ASSERT_EQ(newButton(b, 1, 0, 0, 1, 1), i);
    EXPECT_EQ(newButton(b, 1, 0, 0, 1, 1), -1);
    EXPECT_EQ(call("int newBitmap(int dlg,int x,int y,int w,int h)", args), -1);
}

TEST_F(GuiRows, PlacementScalingAndCentring) {
    // setItemXY and setItemWH change the current rectangle only. scaleDialog computes from the
    // saved one, so a scale of 1.0 undoes them and brings back 10, 20 and 30.
    runOpen("int d;\nint i;\nint r[8];\n", "",
            "    d = newDialog(\"d\", 0, 0, 101, 51);\n"
            "    i = newButton(d, 1, \"b\", 10, 20, 30, 40);\n"
            "    setItemXY(d, i, 70, 80);\n    setItemWH(d, i, 5, 6);\n"
            "    r[0] = getItemX(d, i);\n    r[1] = getItemH(d, i);\n"
            "    scaleDialog(d, 1.0);\n"
            "    r[2] = getItemX(d, i);\n    r[3] = getItemY(d, i);\n    r[4] = getItemW(d, i);\n"
            "    centerDialog(d);\n    r[5] = getDialogX(d);\n    r[6] = getDialogY(d);\n"
            "    scaleDialog(d, 2.0);\n    r[7] = getDialogW(d);\n");
    const int32_t* r = mainProgram->globals[findGlobalIndex(mainProgram->openFn, "r")].intData;
    EXPECT_EQ(r[0], 70);
    EXPECT_EQ(r[1], 6);
    EXPECT_EQ(r[2], 10);  // back from the saved rectangle
    EXPECT_EQ(r[3], 20);
    EXPECT_EQ(r[4], 30);
    // The screen is 640 x 480, and the division drops the half: 539 / 2 gives 269 and 429 / 2
    // gives 214.
    EXPECT_EQ(r[5], (640 - 101) / 2);
    EXPECT_EQ(r[6], (480 - 51) / 2);
    EXPECT_EQ(r[7], 202);
    const bwDialog* d = bwDialogAt(globalInt("d"));
    // Centring writes the saved position too, so the dialog stays centred when a later scaleDialog
    // starts from the saved values.
    EXPECT_EQ(d->savedWinX, (640 - 101) / 2);
    EXPECT_EQ(d->savedX, (640 - 101) / 2);

    // While a secondary scene's program runs, scaleDialog does nothing, not even the look-up.
    secondarySceneStack.depth = 1;
    BuiltinArgs a;
    a.i(0, globalInt("d")).f(1, 3.0f);
    EXPECT_EQ(call("int scaleDialog(int dlg,float scale)", a), 0);
    // Slot 77 is empty and would answer -1 after a look-up. The 0 shows that the depth is tested
    // first.
    a.i(0, 77);
    EXPECT_EQ(call("int scaleDialog(int dlg,float scale)", a), 0);
    // The stack is shared state, so the depth goes back to 0 by hand. The width is still 2 x 101 =
    // 202, and not the 303 that a scale of 3 would give.
    secondarySceneStack.depth = 0;
    EXPECT_EQ(d->w, 202);
}

TEST_F(GuiRows, FreeingDialog3KeepsDialog2sRowsInOrder) {
    // Of the six setEvent calls the one naming "nothing" adds no row, because no such function
    // exists. That leaves five, and freeDialog(3) removes two.
    runOpen("", "void a()\n{\n}\nvoid b()\n{\n}\nvoid c()\n{\n}\n",
            "    newDialog(\"0\", 0, 0, 1, 1);\n    newDialog(\"1\", 0, 0, 1, 1);\n"
            "    newDialog(\"2\", 0, 0, 1, 1);\n    newDialog(\"3\", 0, 0, 1, 1);\n"
            "    setEvent(2, 5, \"a\");\n    setEvent(3, 5, \"b\");\n    setEvent(2, 6, \"c\");\n"
            "    setEvent(3, 7, \"a\");\n    setEvent(2, 8, \"nothing\");\n    setEvent(400, 9, \"b\");\n"
            "    freeDialog(3);\n");
    ASSERT_EQ(dialogBindings.count, 3);
    CompiledFunction* fa = guiRowFunction(mainProgram->openFn, "a");
    CompiledFunction* fc = guiRowFunction(mainProgram->openFn, "c");
    // The remaining rows close up without changing their order, which matters because a dialog's
    // rows are run in the order they were bound.
    EXPECT_EQ(dialogBindings.rows[0].index, 2);
    EXPECT_EQ(dialogBindings.rows[0].item, 5);
    EXPECT_EQ(dialogBindings.rows[0].function, fa);
    EXPECT_EQ(dialogBindings.rows[1].item, 6);
    EXPECT_EQ(dialogBindings.rows[1].function, fc);
    EXPECT_EQ(dialogBindings.rows[2].index, 400);  // a row for a dialog that does not exist
    EXPECT_EQ(bwDialogAt(3), nullptr);
    EXPECT_NE(bwDialogAt(2), nullptr);
    EXPECT_EQ(call("int resetEvents()"), 0);
    EXPECT_EQ(dialogBindings.count, 0);
}

TEST_F(GuiRows, SetEventStopsAt512Rows) {
    // The loop binds 600 times, and the last 88 calls are dropped. The last row holds item 511, so
    // the newest rows are refused and the oldest are not overwritten.
    runOpen("", "void a()\n{\n}\n", "    int k;\n    for (k = 0; k < 600; k++)\n    {\n        setEvent(1, k, \"a\");\n    }\n");
    EXPECT_EQ(dialogBindings.count, GUI_TABLE_SIZE);
    EXPECT_EQ(dialogBindings.rows[GUI_TABLE_SIZE - 1].item, GUI_TABLE_SIZE - 1);
}

// The dialog at (100, 100) has its body one glyph (16 rows) below its top; the button lies at
// (10, 20) in it.
class SingleDialog : public GuiRows {
protected:
    // `binds` runs after the dialog and its button exist, so it can use the global `d`.
    void build(const std::string& functions, const std::string& binds) {
        runOpen("int clicks;\nint nothing;\nint lastId;\nint d;\n", functions,
                "    d = newDialog(\"d\", 100, 100, 200, 100);\n"
                "    newButton(d, 42, \"Go\", 10, 20, 60, 20);\n" +
                    binds);
        dlg = globalInt("d");
    }
    void pressButton() {
        // This is the middle of the 60 x 20 button: x is 100 + 10 + 30 = 140, and y is 100 + 16 +
        // 20 + 10 = 146.
        inputState.mouseX = 100 + 10 + 30;
        inputState.mouseY = 100 + WIDGET_GLYPH_HEIGHT + 20 + 10;
        inputState.leftButton = 1;
    }
    int32_t dlg = -1;
};

TEST_F(SingleDialog, TheButtonsRowRunsWithItsIdAndMinusOneRowsWhenNothingIsReported) {
    // The third binding has the right item but the next dialog's handle. It must not run, or
    // `clicks` would reach 2.
    build("void onClick()\n{\n    clicks = clicks + 1;\n    lastId = MESSAGE_ID;\n}\n"
          "void idle()\n{\n    nothing = nothing + 1;\n}\n",
          "    setEvent(d, 42, \"onClick\");\n    setEvent(d, -1, \"idle\");\n    setEvent(d + 1, 42, \"onClick\");\n");
    // No mouse press has been set yet, so nothing is reported and the row bound to -1 runs.
    EXPECT_EQ(drawSingle(dlg, 1), 0);
    EXPECT_EQ(globalInt("nothing"), 1);
    EXPECT_EQ(globalInt("clicks"), 0);
    pressButton();
    EXPECT_EQ(drawSingle(dlg, 1), 0);
    EXPECT_EQ(globalInt("clicks"), 1);
    EXPECT_EQ(globalInt("lastId"), 42);
    EXPECT_EQ(globalInt("nothing"), 1);
    EXPECT_EQ(*builtinIntCell(BUILTIN_CONST_MESSAGE_OPTION), windowManager.option);
    // Behind the front layer the press is not taken: the button reports nothing.
    for (int32_t i = 0; i < GUI_KEY_REPEAT_FRAMES + 2; ++i) {
        inputState.leftButton = 0;
        drawSingle(dlg, 1);
    }
    // Each released frame also ran the idle function, so its count is taken only now.
    const int32_t idleBefore = globalInt("nothing");
    pressButton();
    EXPECT_EQ(drawSingle(dlg, 0), 0);
    EXPECT_EQ(globalInt("clicks"), 1);
    EXPECT_EQ(globalInt("nothing"), idleBefore + 1);
    // The press is left in the input state when the dialog is not active, so something in front
    // can still take it.
    EXPECT_EQ(inputState.leftButton, 1);
}

TEST_F(SingleDialog, AFunctionFreeingItsOwnDialogEndsTheWalk) {
    // Three rows match the click. The first frees the dialog and with it all three rows, so the
    // walk has to stop there; going on would run "after" and raise `nothing`.
    build("void closeIt()\n{\n    clicks = clicks + 1;\n    freeDialog(d);\n}\n"
          "void after()\n{\n    nothing = nothing + 1;\n}\n",
          "    setEvent(d, 42, \"closeIt\");\n    setEvent(d, 42, \"after\");\n    setEvent(d, 42, \"closeIt\");\n");
    pressButton();
    EXPECT_EQ(drawSingle(dlg, 1), 0);
    EXPECT_EQ(globalInt("clicks"), 1);
    EXPECT_EQ(globalInt("nothing"), 0);
    EXPECT_EQ(bwDialogAt(dlg), nullptr);
    EXPECT_EQ(dialogBindings.count, 0);
    // Drawing the freed handle again does nothing and answers 0.
    EXPECT_EQ(drawSingle(dlg, 1), 0);
}

// The message box: the text font is 7 pixels a glyph at scale 1, so 60 glyphs make 378 x 0.9.
TEST_F(GuiRows, MessageBoxSizesItsTextAndOkClosesIt) {
    runOpen("int narrow;\nint wide;\nint active;\n", "",
            "    narrow = newMessageBox(\"Note\", \"Short\");\n"
            "    wide = newMessageBox(\"Note\", \"" + std::string(60, 'x') + "\");\n"
            "    active = MessageBoxActive();\n");
    const bwDialog* narrow = bwDialogAt(globalInt("narrow"));
    const bwDialog* wide = bwDialogAt(globalInt("wide"));
    ASSERT_NE(narrow, nullptr);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(globalInt("active"), 1);
    // The second box takes over as the current one, while the first stays in the table.
    EXPECT_EQ(messageBoxDialog, globalInt("wide"));
    EXPECT_EQ(messageId(), -1);
    // The conversion drops the fraction: 5 glyphs of 7 pixels are 35, and 35 x 0.9 = 31.5 becomes
    // 31.
    const int32_t narrowW = int32_t(fontTextWidth(windowManager.textFont, "Short") * 0.9f);
    EXPECT_EQ(narrow->savedWinW, narrowW);
    EXPECT_EQ(narrow->root->children[0]->savedH, WIDGET_GLYPH_HEIGHT);
    EXPECT_EQ(narrow->savedWinH, WIDGET_GLYPH_HEIGHT + 80);
    const int32_t wideW = int32_t(fontTextWidth(windowManager.textFont, std::string(60, 'x').c_str()) * 0.9f);
    // The long text is wider than 320, and its label gets two glyph rows where the short one has a
    // single row.
    ASSERT_GT(wideW, 320);
    EXPECT_EQ(wide->root->children[0]->savedH, 2 * WIDGET_GLYPH_HEIGHT);
    const DialogItem* ok = wide->root->children[1];
    EXPECT_EQ(ok->id, 6666667);
    EXPECT_STREQ(ok->text, "Ok");
    // The Ok button lies 40 below the text: 2 x 16 + 40 = 72. It is 50 narrower than the box, 378
    // - 50 = 328.
    EXPECT_EQ(ok->savedY, 2 * WIDGET_GLYPH_HEIGHT + 40);
    EXPECT_EQ(ok->savedW, wideW - 50);
    // Scaled by uiScale x 1.2 and centred by the scaled size.
    EXPECT_EQ(wide->w, int32_t(float(wideW) * 1.2f));
    EXPECT_EQ(wide->x, (640 - wide->w) / 2);
    EXPECT_EQ(wide->y, (480 - wide->h) / 2);
    EXPECT_EQ(ok->x, int32_t(25 * 1.2f));

    // Ok on the front box: the row runs MessageBoxHandlingEvents, which closes it.
    const int32_t box = globalInt("wide");
    inputState.mouseX = wide->x + ok->x + 5;
    // The body begins one glyph height below the top, and that height is scaled too: 16 x 1.2
    // gives 19. The 5 pixels put the mouse inside the button.
    inputState.mouseY = wide->y + int32_t(WIDGET_GLYPH_HEIGHT * wide->scale) + ok->y + 5;
    inputState.leftButton = 1;
    drawSingle(box, 1);
    EXPECT_EQ(bwDialogAt(box), nullptr);
    EXPECT_EQ(messageBoxDialog, -1);
    EXPECT_EQ(call("int MessageBoxActive()"), 0);
    EXPECT_EQ(call("int MessageBoxHandlingEvents()"), 0);  // MESSAGE_ID is still Ok's, but no box is open
    // Closing the current box leaves the earlier one open, and only the closed box's binding rows
    // are gone.
    EXPECT_NE(bwDialogAt(globalInt("narrow")), nullptr);
    for (int32_t i = 0; i < dialogBindings.count; ++i) EXPECT_NE(dialogBindings.rows[i].index, box);
}

TEST_F(GuiRows, MessageBoxNeedsAFreeSlot) {
    // With each slot taken, the box must fail as a whole: no current message box and no binding
    // left for a dialog that was not made.
    for (int32_t i = 0; i < GUI_TABLE_SIZE; ++i) ASSERT_EQ(newDialog("x", 0, 0, 1, 1), i);
    runOpen("int r;\n", "", "    r = newMessageBox(\"t\", \"m\");\n");
    EXPECT_EQ(globalInt("r"), -1);
    EXPECT_EQ(messageBoxDialog, -1);
    EXPECT_EQ(dialogBindings.count, 0);
}

TEST_F(GuiRows, MessageBoxHandlingAnswersOnlyForOk) {
    runOpen("int box;\n", "", "    box = newMessageBox(\"t\", \"m\");\n");
    const int32_t box = globalInt("box");
    // 6666666 is one less than Ok's id, so a near miss is covered along with -1 and 0.
    for (const int32_t id : {-1, 0, 6666666}) {
        *builtinIntCell(BUILTIN_CONST_MESSAGE_ID) = id;
        EXPECT_EQ(call("int MessageBoxHandlingEvents()"), 0) << id;
    }
    EXPECT_NE(bwDialogAt(box), nullptr);
    *builtinIntCell(BUILTIN_CONST_MESSAGE_ID) = 6666667;
    // Ok's id closes the box and answers 1. The second call sees the same id but finds no open
    // box.
    EXPECT_EQ(call("int MessageBoxHandlingEvents()"), 1);
    EXPECT_EQ(bwDialogAt(box), nullptr);
    EXPECT_EQ(call("int MessageBoxHandlingEvents()"), 0);
}

TEST_F(GuiRows, WindowingSettings) {
    char font[] = "DejaVuSans.ttf";
    BuiltinArgs init;
    // A negative texture number falls back to 998 for panels and buttons alike.
    init.i(0, -5).f(1, 1.0f).text(2, font, int32_t(sizeof font));
    EXPECT_EQ(call("int initWindowing(int nt,float scale,char *namefont)", init), 0);
    EXPECT_EQ(windowManager.panelTexture, 998);
    EXPECT_EQ(windowManager.buttonTexture, 998);
    EXPECT_STREQ(windowManager.textureName, "GI0");
    EXPECT_STREQ(windowManager.fontName, "DejaVuSans.ttf");
    EXPECT_GT(windowManager.textFont.stripHeight, 0);

    // `read` is a function so that the field is looked up after the row has run, not while the
    // table is being built.
    struct Setting {
        const char* declaration;
        int32_t value;
        std::function<int32_t()> read;
        int32_t expected;
    };
    // The frame switches turn any value other than 0 into 1, as 5 and -3 show, while the pad rows
    // store the number as given. A 2 for the virtual keyboard leaves it disabled.
    const Setting settings[] = {
        {"int textureWindowing(int nt)", -1, [] { return windowManager.panelTexture; }, 998},
        {"int textureWindowing(int nt)", 0, [] { return windowManager.panelTexture; }, 0},
        {"int textureWindowingButton(int nt)", 1023, [] { return windowManager.buttonTexture; }, 1023},
        {"int textureWindowingButton(int nt)", -2, [] { return windowManager.buttonTexture; }, 998},
        {"int quadLinesWindowing(int onoff)", 5, [] { return int32_t(windowManager.drawFrames); }, 1},
        {"int quadLinesWindowing(int onoff)", 0, [] { return int32_t(windowManager.drawFrames); }, 0},
        {"int quadLinesBlackWindowing(int onoff)", -3, [] { return int32_t(windowManager.blackFrames); }, 1},
        {"int quadLinesReliefWindowing(int size)", 4, [] { return windowManager.reliefSize; }, 4},
        {"int splitViewPad(int onoff)", 3, [] { return guiPadSettings[0]; }, 3},
        {"int specialPad(int onoff)", 4, [] { return guiPadSettings[1]; }, 4},
        {"int drawVirtualPad(int onoff)", 5, [] { return guiPadSettings[2]; }, 5},
        {"int toggleVirtualKeyboard(int onoff)", 2, [] { return int32_t(windowManager.keyboardEnabled); }, 0},
    };
    for (const Setting& s : settings) {
        BuiltinArgs a;
        a.i(0, s.value);
        EXPECT_EQ(call(s.declaration, a), 0) << s.declaration;
        EXPECT_EQ(s.read(), s.expected) << s.declaration << " " << s.value;
    }

    float before[4][3];
    std::memcpy(before, windowManager.colours, sizeof before);
    // The colour table has four rows, 0 to 3, so these tags lie outside it. The comparison of the
    // whole table shows that none of them wrote anything.
    for (const int32_t tag : {4, -1, 100}) {
        BuiltinArgs a;
        a.i(0, tag).f(1, 1).f(2, 0).f(3, 0);
        EXPECT_EQ(call("int colorWindowing(int tag,float r,float g,float b)", a), 0);
    }
    EXPECT_EQ(std::memcmp(before, windowManager.colours, sizeof before), 0);
    BuiltinArgs body;
    body.i(0, 2).f(1, 0).f(2, 0.5f).f(3, 0);
    call("int colorWindowing(int tag,float r,float g,float b)", body);
    EXPECT_EQ(windowManager.colours[2][1], 0.5f);
    EXPECT_EQ(windowManager.colours[2][0], 0.0f);
    // The row before the one just changed is untouched, so the tag picks exactly one colour.
    EXPECT_EQ(windowManager.colours[1][0], before[1][0]);
    EXPECT_EQ(call("int killWindowing()"), 0);
    EXPECT_STREQ(windowManager.textureName, "");
}

TEST_F(GuiRows, TheKeyboardOpensOnlyOnceEnabled) {
    BuiltinArgs one;
    one.i(0, 1);
    // The answer is 0 whether or not the keyboard opens, so the fields have to show that it stayed
    // closed.
    EXPECT_EQ(call("int doVirtualKeyboard(int onoff)", one), 0);
    EXPECT_EQ(windowManager.keyboardShown, 0);
    EXPECT_EQ(windowManager.slideSpeed, 0.0f);
    EXPECT_EQ(call("int toggleVirtualKeyboard(int onoff)", one), 0);
    // A position left part of the way open shows that opening starts the slide again from 0.
    windowManager.slidePosition = 0.7f;
    call("int doVirtualKeyboard(int onoff)", one);
    EXPECT_EQ(windowManager.slidePosition, 0.0f);
    EXPECT_EQ(windowManager.slideSpeed, 0.05f);
    EXPECT_EQ(windowManager.keyboardShown, 1);
    EXPECT_EQ(windowManager.scriptOpened, 1);
    EXPECT_EQ(windowManager.clickConsumed, 1);
    int32_t frames = 0;
    // A slide of 0.05 a frame covers the distance from 0 to 1 in 20 frames. The limit of 100 ends
    // the loop if the position stops moving.
    while (windowManager.slidePosition < 1.0f && frames < 100) {
        call("int drawAndManageWindowing()");
        ++frames;
    }
    EXPECT_EQ(frames, 20);
    BuiltinArgs zero;
    zero.i(0, 0);
    call("int doVirtualKeyboard(int onoff)", zero);
    // Closing turns the speed around and clears `scriptOpened` at once.
    EXPECT_EQ(windowManager.slideSpeed, -0.05f);
    EXPECT_EQ(windowManager.scriptOpened, 0);
    EXPECT_EQ(windowManager.keyboardShown, 1);  // until the closing slide ends
}

// drawAndManageWindowing: depth test off, cull state 1 then 5, the pass, the flush, depth test on.
TEST_F(GuiRows, TheFramePassRowLeavesTheDepthTestOnAndBackFacesCulled) {
    newDialog("d", 10, 10, 100, 50);
    // Depth test and culling start at values other than those expected at the end, so the pass has
    // to set them itself.
    devSetState(*dev, 1, 0);
    devSetState(*dev, 4, 4);
    // Clearing the log makes the count of draws below cover this call only.
    log.clear();
    call("int drawAndManageWindowing()");
    EXPECT_EQ(dev->options[OPTION_DEPTH].value, 1);
    EXPECT_EQ(dev->options[OPTION_CULL].value, 1);
    EXPECT_EQ(boundDepthStencil().DepthEnable, 1);
    EXPECT_GT(count("Draw"), 0);  // the dialog was drawn
}

// The display hook is a plain function without state of its own, so the count lives in a global.
int32_t barShows = 0;
void countBar(float, bool) { ++barShows; }

TEST_F(GuiRows, TheCustomProgressFunctionRunsAtMost11Times) {
    std::string lines;
    // 60 calls give the running function enough statements for the progress to advance in small
    // steps.
    for (int32_t i = 0; i < 60; ++i) lines += "    step();\n";
    const std::string step = "void step()\n{\n    filler = filler + 1;\n}\n";
    runOpen("int runs;\nint filler;\n", step + "void shown(float f)\n{\n    runs = runs + 1;\n}\n",
            "    DrawCustomProgress(\"shown\");\n" + lines);
    EXPECT_GE(globalInt("runs"), 9);
    EXPECT_LE(globalInt("runs"), 11);
    EXPECT_EQ(mainProgram->openFn->progressHook, nullptr);  // the callback ends with its function

    // Without a function of that name the default bar shows instead.
    const ProgressBarDisplay saved = progressBarDisplay.load();
    const CustomProgressFrame* savedFrame = customProgressFrame.load();
    progressBarDisplay.store(countBar);
    customProgressFrame.store(nullptr);
    barShows = 0;
    runOpen("int filler;\n", step, "    DrawCustomProgress(\"none\");\n" + lines);
    EXPECT_GE(barShows, 9);
    EXPECT_LE(barShows, 11);
    barShows = 0;
    runOpen("int filler;\n", step, "    DrawProgress();\n" + lines);
    // DrawProgress is not limited in the same way: it shows the bar at least once for each of the
    // 60 lines, against at most 11 times above.
    EXPECT_GE(barShows, 60);
    progressBarDisplay.store(saved);
    customProgressFrame.store(savedFrame);
}

}  // namespace
