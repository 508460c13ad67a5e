// The one-button message box: a dialog sized to its text, scaled for the screen and centred, whose
// Ok button runs MessageBoxHandlingEvents through an ordinary binding row.

#include "builtins/runtime/gui/gui_row_lookups.h"
#include "builtins/runtime/runtime_args.h"
#include "builtins/runtime/runtime_handlers.h"

#include "gui/dialog_model.h"
#include "host/builtin_constant_rows.h"
#include "host/builtin_table.h"
#include "player/window/display_state.h"
#include "script/script_records.h"

#include <iterator>

// Opens one message box for a script and keeps its handle here until Ok closes it. newMessageBox
// finds the handler, builds the dialog, stores the handle and binds the button;
// messageBoxHandlingEvents later compares the current message id with that button, frees the
// dialog and sets the handle back to -1. A negative handle means that no box is open, and
// messageBoxActive reports just that.
int32_t messageBoxDialog = -1;

namespace {

using Args = ScriptVariable*;

constexpr int32_t OK_BUTTON_ID = 6666667;

int32_t* messageIdCell() { return builtinIntCell(BUILTIN_CONST_MESSAGE_ID); }

int32_t YUB_MSABI newMessageBox(Args a, ScriptProgram* program, const char*) {
    // Looked up before anything is created, so a program without this function gets -1 and no
    // dialog.
    CompiledFunction* handler = guiRowFunction(runtimeProgramFunction(program), "MessageBoxHandlingEvents");
    if (handler == nullptr) return -1;
    const char* message = guiRowText(a[1]);
    const BitmapFont& font = windowManager.textFont;
    const float size = windowManager.dialogTextScale;
    const int32_t w = int32_t(fontTextWidth(font, message) * size * 0.9f);
    const int32_t lineH = int32_t(float(font.stripHeight) * size);
    int32_t screenW = 0, screenH = 0;
    guiRowScreenSize(&screenW, &screenH);
    // A text wider than half the screen is given two lines. On a 1920 screen with lineH 20, w =
    // 960 gives 20 and w = 961 gives 40.
    const int32_t textH = w > screenW / 2 ? 2 * lineH : lineH;

    const int32_t handle = bwNewDialog(guiRowText(a[0]), 0, 0, w, textH + 80);
    bwDialog* dialog = bwDialogAt(handle);
    if (dialog == nullptr) return -1;
    bwNewStaticTextItem(dialog->root, -1, message, 20, 10, w - 40, textH);
    bwNewButtonItem(dialog->root, OK_BUTTON_ID, "Ok", 25, textH + 40, w - 50, 20);
    bwScaleDialog(dialog, displayState.uiScale * 1.2f);
    // Must follow bwScaleDialog, because it centres with the w and h found after scaling: screen
    // 1920 and w 400 give x = 760.
    dialog->x = dialog->savedX = dialog->savedWinX = int32_t((int64_t(screenW) - dialog->w) / 2);
    dialog->y = dialog->savedY = dialog->savedWinY = int32_t((int64_t(screenH) - dialog->h) / 2);

    messageBoxDialog = handle;
    // Clears the id left by an earlier event, so that it can't pass for a press of this Ok button.
    if (int32_t* id = messageIdCell()) *id = -1;
    bwBindingAppend(dialogBindings, handle, OK_BUTTON_ID, handler);
    return handle;
}

int32_t YUB_MSABI messageBoxHandlingEvents(Args, int32_t*, const char*) {
    const int32_t* id = messageIdCell();
    if (id == nullptr || *id != OK_BUTTON_ID || messageBoxDialog < 0) return 0;
    bwFreeDialog(messageBoxDialog);
    messageBoxDialog = -1;
    return 1;
}

int32_t YUB_MSABI messageBoxActive(Args, int32_t*, const char*) { return messageBoxDialog >= 0 ? 1 : 0; }

const RuntimeIntRow messageBoxIntRows[] = {
    {"int MessageBoxHandlingEvents()", messageBoxHandlingEvents},
    {"int MessageBoxActive()", messageBoxActive},
};

const RuntimeContextRow messageBoxContextRows[] = {
    {"int newMessageBox(char * title,char * message)", newMessageBox},
};

}  // namespace

void messageBoxRunStart() { messageBoxDialog = -1; }

RuntimeRowList messageBoxBuiltinRows() {
    return {messageBoxIntRows, int32_t(std::size(messageBoxIntRows)), nullptr, 0, messageBoxContextRows, int32_t(std::size(messageBoxContextRows))};
}
