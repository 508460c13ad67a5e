// Dialogs and their widgets as a script builds them: slots, item creators, placement and scaling,
// binding rows, and one dialog drawn by itself. The records, drawing and dispatch are the toolkit's;
// these rows check the script's numbers and fill the records.

#include "builtins/runtime/gui/gui_row_lookups.h"
#include "builtins/runtime/runtime_args.h"
#include "builtins/runtime/runtime_handlers.h"

#include "gui/dialog_draw.h"
#include "gui/dialog_model.h"
#include "gui/windows_frame.h"
#include "host/builtin_constant_rows.h"
#include "host/builtin_table.h"
#include "scene/secondary/secondary_scene.h"
#include "script/current_function.h"
#include "script/script_records.h"

#include <cstring>
#include <iterator>

namespace {

using Args = ScriptVariable*;

// Bitmap sides beyond this get no pixel holder: 8192 x 8192 RGBA is already 256 MiB.
constexpr int32_t BITMAP_MAX_SIDE = 8192;

// Null covers both an empty slot and a dialog that has no root, so creators needn't tell the two
// apart; appendNew turns either into -1.
DialogRoot* rootOf(int32_t dlg) {
    bwDialog* dialog = bwDialogAt(dlg);
    return dialog != nullptr ? dialog->root : nullptr;
}

// Reads four neighbouring arguments as x, y, w, h, so `first` must be the index of x in the row's
// parameter list. Nothing is clamped: zero or negative sizes are stored as the script gave them.
void setRect(DialogItem* item, Args a, int first) {
    item->x = a[first].intValue;
    item->y = a[first + 1].intValue;
    item->w = a[first + 2].intValue;
    item->h = a[first + 3].intValue;
}

// A new record of the kind with its id and text, appended with the rectangle of arguments
// first..first + 3; -1 (nothing made) for an empty slot or a full dialog.
template <typename T>
int32_t appendNew(int32_t dlg, int32_t kind, int32_t id, const char* text, Args a, int first, T** made = nullptr) {
    // The test comes before the allocation, so a refused call creates no record and leaves *made
    // as the caller set it. A dialog already holding DIALOG_MAX_ITEMS children is refused here.
    DialogRoot* root = rootOf(dlg);
    if (root == nullptr || root->childCount >= DIALOG_MAX_ITEMS) return -1;
    auto* item = new T;
    item->kind = kind;
    item->id = id;
    bwSetItemText(item, text);
    setRect(item, a, first);
    // Handed out before the append so the caller can fill the fields of its own kind afterwards.
    // Callers start with a null pointer and follow it only when the returned handle is not
    // negative.
    if (made != nullptr) *made = item;
    return bwAppendItem(root, item);
}

int32_t YUB_MSABI newDialog(Args a, int32_t*, const char*) {
    return bwNewDialog(guiRowText(a[0]), a[1].intValue, a[2].intValue, a[3].intValue, a[4].intValue);
}

int32_t YUB_MSABI freeDialog(Args a, int32_t*, const char*) {
    bwFreeDialog(a[0].intValue);
    return 0;
}

int32_t YUB_MSABI freeAllDialog(Args, int32_t*, const char*) {
    // Iterates by reference because each slot has to be nulled in the table itself; isADialogDrawn
    // counts non-null slots, so a pointer left behind would still be reported as a live dialog.
    for (bwDialog*& slot : dialogTable) {
        bwDeleteDialog(slot);
        slot = nullptr;
    }
    return 0;
}

// Answers from slot occupancy alone: a dialog that has been created but not drawn yet already
// gives 1.
int32_t YUB_MSABI isADialogDrawn(Args, int32_t*, const char*) {
    for (const bwDialog* slot : dialogTable)
        if (slot != nullptr) return 1;
    return 0;
}

// The field is a template argument, so each use in the row table becomes a separate function with
// the plain handler signature. A script can't tell the -1 of an empty slot from a dialog whose x
// or y really is -1.
template <int32_t DialogItem::*Field>
int32_t YUB_MSABI getDialogField(Args a, int32_t*, const char*) {
    const bwDialog* dialog = bwDialogAt(a[0].intValue);
    return dialog != nullptr ? dialog->*Field : -1;
}

// Serves both the position and the size row. Only the two named fields change; the saved positions
// that centerDialog also writes stay as they were.
template <int32_t DialogItem::*First, int32_t DialogItem::*Second>
int32_t YUB_MSABI setDialogPair(Args a, int32_t*, const char*) {
    bwDialog* dialog = bwDialogAt(a[0].intValue);
    if (dialog == nullptr) return -1;
    dialog->*First = a[1].intValue;
    dialog->*Second = a[2].intValue;
    return 0;
}

// Centres on the size from guiRowScreenSize, read at the time of the call; a later change of
// screen size does not move the dialog until the script centres it again.
int32_t YUB_MSABI centerDialog(Args a, int32_t*, const char*) {
    bwDialog* dialog = bwDialogAt(a[0].intValue);
    if (dialog == nullptr) return -1;
    int32_t width = 0, height = 0;
    guiRowScreenSize(&width, &height);
    // The subtraction is done in 64 bits because w comes from the script and an extreme value
    // could overflow 32. A 300 wide dialog on a 1920 screen lands at (1920 - 300) / 2 = 810; one
    // 1000 wide on an 800 screen lands at -100, overhanging both sides equally. The saved pairs
    // are written too, so all three positions agree after centring.
    dialog->x = dialog->savedX = dialog->savedWinX = int32_t((int64_t(width) - dialog->w) / 2);
    dialog->y = dialog->savedY = dialog->savedWinY = int32_t((int64_t(height) - dialog->h) / 2);
    return 0;
}

// The refusal inside a secondary scene answers 0, the same as success, so the script sees no
// error; -1 is kept for an empty slot.
int32_t YUB_MSABI scaleDialog(Args a, int32_t*, const char*) {
    // A secondary scene's program may not rescale the main program's dialogs.
    if (secondarySceneStack.depth > 0) return 0;
    bwDialog* dialog = bwDialogAt(a[0].intValue);
    if (dialog == nullptr) return -1;
    bwScaleDialog(dialog, a[1].floatValue);
    return 0;
}

// A row without an integer cell is skipped silently.
void setCell(int32_t row, int32_t value) {
    if (int32_t* cell = builtinIntCell(row)) *cell = value;
}

// Draws and dispatches one dialog within the call, so a function bound to it can run before this
// row returns. The answer is 0 in every case, also for an empty slot; results reach the script
// through the option cell and the bindings.
int32_t YUB_MSABI drawSingleDialog(Args a, int32_t*, const char*) {
    const int32_t dlg = a[0].intValue;
    bwDialog* dialog = bwDialogAt(dlg);
    if (dialog == nullptr) return 0;
    // The focused or unfocused look is set on the shared window manager, not on the dialog, so it
    // has to be chosen before the draw that uses it.
    if (a[1].intValue != 0)
        bwDrawAsFocused(windowManager);
    else
        bwDrawAsUnfocused(windowManager);
    const int32_t answer = bwDrawDialog(windowManager, dialog);
    // Published before the dispatch, so that a bound function reading the cell finds the option of
    // this draw and not of an earlier one.
    setCell(BUILTIN_CONST_MESSAGE_OPTION, windowManager.option);
    // Unlike the frame pass, -1 dispatches too: a row bound to -1 runs while the dialog reports nothing.
    bwDispatchDialog(dlg, answer);
    return 0;
}

// ---- Items ----

int32_t YUB_MSABI newStaticText(Args a, int32_t*, const char*) {
    // Static texts and static boxes have no id parameter in their rows; both are created with id
    // -1.
    return bwNewStaticTextItem(rootOf(a[0].intValue), -1, guiRowText(a[1]), a[2].intValue, a[3].intValue,
                               a[4].intValue, a[5].intValue);
}

// With no id parameter the rectangle starts at argument 2, one earlier than for a check box.
int32_t YUB_MSABI newStaticBox(Args a, int32_t*, const char*) {
    return appendNew<DialogItem>(a[0].intValue, BW_TYPE_STATICBOX, -1, guiRowText(a[1]), a, 2);
}

int32_t YUB_MSABI newButton(Args a, int32_t*, const char*) {
    return bwNewButtonItem(rootOf(a[0].intValue), a[1].intValue, guiRowText(a[2]), a[3].intValue, a[4].intValue,
                           a[5].intValue, a[6].intValue);
}

int32_t YUB_MSABI newCheckBox(Args a, int32_t*, const char*) {
    return appendNew<DialogItem>(a[0].intValue, BW_TYPE_CHECKBOX, a[1].intValue, guiRowText(a[2]), a, 3);
}

// The value and its two bounds sit between the id and the rectangle, which therefore starts at
// argument 5.
int32_t YUB_MSABI newSlider(Args a, int32_t*, const char*) {
    DialogItem* item = nullptr;
    const int32_t handle = appendNew(a[0].intValue, BW_TYPE_SLIDER, a[1].intValue, "", a, 5, &item);
    if (handle >= 0) {
        // The numbers are stored as given, without ordering the bounds or clamping the value:
        // value 150 with bounds 0 and 100 stays 150 here.
        item->value = a[2].intValue;
        item->minimum = a[3].intValue;
        item->maximum = a[4].intValue;
    }
    return handle;
}

// The record is a GaugeItem, deduced by appendNew from the type of `item`; the range field exists
// only on that type, so it is filled through the typed pointer after the append.
int32_t YUB_MSABI newGauge(Args a, int32_t*, const char*) {
    GaugeItem* item = nullptr;
    const int32_t handle = appendNew(a[0].intValue, BW_TYPE_GAUGE, a[1].intValue, "", a, 3, &item);
    if (handle >= 0) item->range = a[2].intValue;
    return handle;
}

int32_t YUB_MSABI newTextCtrl(Args a, int32_t*, const char*) {
    TextCtrlItem* item = nullptr;
    const int32_t handle = appendNew(a[0].intValue, BW_TYPE_TEXTCTRL, a[1].intValue, "", a, 4, &item);
    // On refusal `item` is still null, so everything below must stay behind this return.
    if (handle < 0) return handle;
    // The edit buffer never holds a carriage return.
    int32_t n = 0;
    // The limit leaves one byte for the terminator, and longer text is cut. Dropped carriage
    // returns don't use up room because only n is compared: "a\r\nb" is stored as "a\nb" with n =
    // 3.
    for (const char* c = guiRowText(a[2]); *c != 0 && n < DIALOG_ITEM_TEXT - 1; ++c)
        if (*c != '\r') item->edit[n++] = *c;
    item->edit[n] = 0;
    // Set from the filtered buffer rather than the argument, so the item text is built from the
    // same characters as the edit buffer. The cursor then starts behind the last one.
    bwSetItemText(item, item->edit);
    item->cursor = n;
    item->multiLine = a[3].intValue != 0 ? 1 : 0;
    item->dirty = 1;
    return handle;
}

// Any non-zero argument is stored as 1, whereas newFileCtrl passes its multi argument on
// unchanged.
int32_t YUB_MSABI newListBox(Args a, int32_t*, const char*) {
    ListBoxItem* item = nullptr;
    const int32_t handle = appendNew(a[0].intValue, BW_TYPE_LISTBOX, a[1].intValue, "", a, 3, &item);
    if (handle >= 0) item->multiSelect = a[2].intValue != 0 ? 1 : 0;
    return handle;
}

int32_t YUB_MSABI newFileCtrl(Args a, int32_t*, const char*) {
    return bwNewFileCtrlItem(rootOf(a[0].intValue), a[1].intValue, a[2].intValue, a[3].intValue, a[4].intValue,
                             a[5].intValue, a[6].intValue);
}

int32_t YUB_MSABI newBitmap(Args a, int32_t*, const char*) {
    const int32_t w = a[3].intValue, h = a[4].intValue;
    // Checked before the toolkit is called, so a refused size creates no item: 8192 is accepted, 0
    // and 8193 give -1.
    if (w < 1 || h < 1 || w > BITMAP_MAX_SIDE || h > BITMAP_MAX_SIDE) return -1;
    return bwNewBitmapItem(rootOf(a[0].intValue), a[1].intValue, a[2].intValue, w, h);
}

// `item` is the position in the dialog's child list, the number the creators return, and not the
// id that setEvent binds to.
template <int32_t DialogItem::*Field>
int32_t YUB_MSABI getItemField(Args a, int32_t*, const char*) {
    const DialogItem* item = guiRowItem(a[0].intValue, a[1].intValue);
    return item != nullptr ? item->*Field : -1;
}

// The values start at argument 2 because dialog and position come first. Unlike setLabel, this
// leaves the item's dirty flag alone.
template <int32_t DialogItem::*First, int32_t DialogItem::*Second>
int32_t YUB_MSABI setItemPair(Args a, int32_t*, const char*) {
    DialogItem* item = guiRowItem(a[0].intValue, a[1].intValue);
    if (item == nullptr) return -1;
    item->*First = a[2].intValue;
    item->*Second = a[3].intValue;
    return 0;
}

int32_t YUB_MSABI setLabel(Args a, int32_t*, const char*) {
    DialogItem* item = guiRowItem(a[0].intValue, a[1].intValue);
    if (item == nullptr) return -1;
    // A missing text arrives as "", so it clears the label instead of failing.
    bwSetItemText(item, guiRowText(a[2]));
    item->dirty = 1;
    return 0;
}

// ---- Events ----

int32_t YUB_MSABI setEvent(Args a, int32_t*, const char*) {
    // The name is resolved now, in the program of the calling function, and the binding keeps the
    // function rather than the name. The raw text argument is used instead of guiRowText so that a
    // missing text stays null and is rejected by guiRowFunction. An unknown name binds nothing,
    // yet the row still answers 0.
    if (CompiledFunction* function = guiRowFunction(currentFunction(), runtimeTextArgument(a[2])))
        bwBindingAppend(dialogBindings, a[0].intValue, a[1].intValue, function);
    return 0;
}

// Forgets the bindings of every dialog at once; the dialogs themselves stay.
int32_t YUB_MSABI resetEvents(Args, int32_t*, const char*) {
    dialogBindings.count = 0;
    return 0;
}

// Handlers read their arguments by position, so a parameter list and the indices in its handler
// must change together. In newSlider, for example, x is the sixth parameter and is read as a[5].
const RuntimeIntRow dialogIntRows[] = {
    {"int newDialog(char * name,int x,int y,int w,int h)", newDialog},
    {"int freeDialog(int dlg)", freeDialog},
    {"int freeAllDialog()", freeAllDialog},
    {"int isADialogDrawn()", isADialogDrawn},
    {"int getDialogX(int dlg)", getDialogField<&DialogItem::x>},
    {"int getDialogY(int dlg)", getDialogField<&DialogItem::y>},
    {"int getDialogW(int dlg)", getDialogField<&DialogItem::w>},
    {"int getDialogH(int dlg)", getDialogField<&DialogItem::h>},
    {"int setDialogXY(int dlg,int x,int y)", setDialogPair<&DialogItem::x, &DialogItem::y>},
    {"int setDialogWH(int dlg,int w,int h)", setDialogPair<&DialogItem::w, &DialogItem::h>},
    {"int centerDialog(int dlg)", centerDialog},
    {"int scaleDialog(int dlg,float scale)", scaleDialog},
    {"int drawSingleDialog(int dlg,int active)", drawSingleDialog},
    {"int newStaticText(int dlg,char * txt,int x,int y,int w,int h)", newStaticText},
    {"int newStaticBox(int dlg,char * txt,int x,int y,int w,int h)", newStaticBox},
    {"int newButton(int dlg,int id,char * txt,int x,int y,int w,int h)", newButton},
    {"int newCheckBox(int dlg,int id,char * txt,int x,int y,int w,int h)", newCheckBox},
    {"int newSlider(int dlg,int id,int value,int a,int b,int x,int y,int w,int h)", newSlider},
    {"int newGauge(int dlg,int id,int range,int x,int y,int w,int h)", newGauge},
    {"int newTextCtrl(int dlg,int id,char * txt,int multi,int x,int y,int w,int h)", newTextCtrl},
    {"int newListBox(int dlg,int id,int multi,int x,int y,int w,int h)", newListBox},
    {"int newFileCtrl(int dlg,int id,int multi,int x,int y,int w,int h)", newFileCtrl},
    {"int newBitmap(int dlg,int x,int y,int w,int h)", newBitmap},
    {"int getItemX(int dlg,int item)", getItemField<&DialogItem::x>},
    {"int getItemY(int dlg,int item)", getItemField<&DialogItem::y>},
    {"int getItemW(int dlg,int item)", getItemField<&DialogItem::w>},
    {"int getItemH(int dlg,int item)", getItemField<&DialogItem::h>},
    {"int setItemXY(int dlg,int item,int x,int y)", setItemPair<&DialogItem::x, &DialogItem::y>},
    {"int setItemWH(int dlg,int item,int w,int h)", setItemPair<&DialogItem::w, &DialogItem::h>},
    {"int setLabel(int dlg,int item,char * txt)", setLabel},
    {"int setEvent(int dlg,int id,char * func)", setEvent},
    {"int resetEvents()", resetEvents},
};

}  // namespace

// The list points into the static table, so nothing is copied or owned by the receiver. This group
// has no float rows, hence the null and 0.
RuntimeRowList dialogBuiltinRows() { return {dialogIntRows, int32_t(std::size(dialogIntRows)), nullptr, 0}; }
