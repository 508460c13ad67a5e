/*
 * Turns the raw numbers and texts of a script call into what the GUI rows work with: an item, a
 * function, a text, a screen size or an RGBA image. A failed lookup comes back as null, "" or
 * false, and the calling row decides what the script sees. No state is kept here; the helpers read
 * the toolkit's dialogs, device and window manager afresh on each call.
 */
#include "builtins/runtime/gui/gui_row_lookups.h"

#include "builtins/runtime/runtime_args.h"
#include "device/render_device.h"
#include "gui/windowing.h"
#include "player/image_record.h"
#include "script/compile/name_lookups.h"
#include "script/run/executor.h"

#include <cstdlib>

DialogItem* guiRowItem(int32_t dlg, int32_t item) {
    bwDialog* dialog = bwDialogAt(dlg);
    // The position is held against both the live count and the array's capacity before it indexes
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
    // A device object that exists but is not yet created is passed over, and the window manager's
    // size is used.
    if (guiDevice != nullptr && guiDevice->created) {
        *width = guiDevice->width;
        *height = guiDevice->height;
        return;
    }
    *width = windowManager.screenWidth;
    *height = windowManager.screenHeight;
}

bool guiRowRgba(ImageRecord& image) {
    if (image.pixels == nullptr || image.width <= 0 || image.height <= 0) {
        std::free(image.pixels);
        image = ImageRecord{};
        return false;
    }
    if (image.isGrey == 0) return true;
    const size_t n = size_t(image.width) * size_t(image.height);
    auto* rgba = static_cast<uint8_t*>(std::malloc(n * 4));
    // If the allocation fails, the grey pixels are still freed below and the image is left with
    // null pixels, so the caller has nothing to release.
    if (rgba != nullptr)
        for (size_t i = 0; i < n; ++i) {
            // Grey pixel 3 with value 80 fills bytes 12 to 15 with 80, 80, 80, 255.
            rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = image.pixels[i];
            rgba[i * 4 + 3] = 255;
        }
    std::free(image.pixels);
    image.pixels = rgba;
    image.isGrey = 0;
    return rgba != nullptr;
}
