/*
 * Turns script-supplied numbers, names and arguments into a dialog item, a compiled function, a
 * text or the screen size. A lookup that finds nothing gives null, an empty string or the window
 * manager's size instead.
 */
#include "builtins/runtime/gui_row_lookups.h"

#include "builtins/runtime/runtime_args.h"
#include "device/d3d11/render_device.h"
#include "gui/windowing.h"
#include "script/executor.h"
#include "script/name_lookups.h"

DialogItem* guiRowItem(int32_t dlg, int32_t item) {
    bwDialog* dialog = bwDialogAt(dlg);
    // item must be below both the root's child count and DIALOG_MAX_ITEMS before it may index
    // children.
    if (dialog == nullptr || dialog->root == nullptr || item < 0 || item >= dialog->root->childCount ||
        item >= DIALOG_MAX_ITEMS)
        return nullptr;
    return dialog->root->children[item];
}

CompiledFunction* guiRowFunction(CompiledFunction* from, const char* name) {
    if (from == nullptr || name == nullptr) return nullptr;
    return functionTableEntry(from, findFunctionIndex(from, name));
}

const char* guiRowText(ScriptVariable& arg) {
    const char* text = runtimeTextArgument(arg);
    return text != nullptr ? text : "";
}

void guiRowScreenSize(int32_t* width, int32_t* height) {
    if (guiDevice != nullptr && guiDevice->created) {
        *width = guiDevice->width;
        *height = guiDevice->height;
        return;
    }
    *width = windowManager.screenWidth;
    *height = windowManager.screenHeight;
}
