/*
 * Runs one frame of the GUI and turns its answers into script calls. bwManageWindowsFrame draws
 * the toolbar, menu bars, dialogs and context menu in that order; each drawing call also reads the
 * mouse and answers what was chosen. dispatch looks the choice up in a binding table and runs the
 * bound functions, which may delete the element being handled, so its table entry is checked again
 * after each run. bwEndFrame then advances the caret and keyboard clocks for the next frame.
 */
#include "gui/windows_frame.h"

#include "device/draw/quad_batches.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "gui/dialog_draw.h"
#include "gui/dialog_model.h"
#include "gui/menu_draw.h"
#include "gui/toolbar.h"
#include "gui/virtual_keyboard.h"
#include "gui/windowing.h"
#include "host/builtin_constant_rows.h"
#include "host/builtin_table.h"
#include "player/frame/frame_drive.h"
#include "script/run/executor.h"

namespace {

RenderDevice* windowsFrameDrawDevice() { return guiDevice != nullptr && guiDevice->created ? guiDevice : nullptr; }

// A row without a cell is skipped, so callers need not check for one.
void setCell(int32_t row, int32_t value) {
    if (int32_t* cell = builtinIntCell(row)) *cell = value;
}

// Runs every row of the table matching (index, item) in table order, MESSAGE_ID set first. A bound
// function may change the tables: after each run the next matching row is looked up afresh (rows of
// other elements may have gone, new ones come at the end), and the scan stops once still() says the
// element it dispatches for is gone.
template <typename Still>
void dispatch(EventBindingTable& table, int32_t index, int32_t item, Still still) {
    // done counts the matching rows already handled, and seen recounts them from the top. With
    // matches in rows 0 and 2, the first round stops at row 0 and the second passes it and stops
    // at row 2.
    for (int32_t done = 0;; ++done) {
        CompiledFunction* function = nullptr;
        bool found = false;
        for (int32_t i = 0, seen = 0; i < table.count && i < GUI_TABLE_SIZE; ++i) {
            const EventBinding& row = table.rows[i];
            if (row.index != index || row.item != item) continue;
            if (seen++ == done) {
                function = row.function;
                found = true;
                break;
            }
        }
        if (!found) return;
        // A row without a function still counts as handled. Nothing has run, so still() need not
        // be asked.
        if (function == nullptr) continue;
        setCell(BUILTIN_CONST_MESSAGE_ID, item);
        runScriptFunction(function, nullptr, nullptr);
        if (!still()) return;
    }
}

}  // namespace

void bwDispatchDialog(int32_t slot, int32_t item) {
    const bwDialog* d = bwDialogAt(slot);
    if (d == nullptr) return;
    // The pointer is only compared, not followed, so this works after the dialog is deleted. A
    // different dialog put in the same slot ends the scan as well.
    dispatch(dialogBindings, slot, item, [&] { return dialogTable[slot] == d; });
}

void bwEndFrame(WindowManager& m) {
    m.caretClock += 0.1f;
    m.slidePosition += m.slideSpeed;
    if (m.slidePosition > 1.0f) m.slidePosition = 1.0f;
    // The limit lies below 0 so that a panel starting its rise at 0 is not taken for one that has
    // gone. At -0.05 a frame the step past 0 crosses it, which also ends any text editing.
    if (m.slidePosition < -0.01f) {
        m.slidePosition = 0;
        m.slideSpeed = 0;
        m.editedItem = nullptr;
        m.keyboardShown = 0;
        m.clickConsumed = 0;
    }
}

void bwManageWindowsFrame(int32_t suppress) {
    WindowManager& m = windowManager;
    RenderDevice* dev = windowsFrameDrawDevice();
    // Suppression stops only the bound functions; drawing, mouse handling and the closing of menus
    // go on.
    const bool run = suppress <= 0;

    // 1-3.
    m.submenuLabel[0] = m.submenuLabel[1] = m.submenuLabel[2] = 1.0f;
    if (dev != nullptr) {
        m.screenWidth = dev->width;
        m.screenHeight = dev->height;
    }
    // Fixed before anything is drawn, so the two keyboard calls exclude each other: with a menu
    // open the panel lies beneath everything, otherwise it is drawn last. A menu opened or closed
    // during this frame does not draw it twice or drop it.
    bool menuOpen = openContextMenu >= 0;
    for (const MenuList* bar : menuBarTable)
        if (bar != nullptr && bar->open != 0) menuOpen = true;
    if (menuOpen) bwDrawVirtualKeyboard(m, 1);

    // 4. Toolbar: every row of the clicked button runs the one toolbar function.
    m.toolbarShown = 0;
    if (toolbar.texture != -1) {
        m.toolbarShown = 1;
        const int32_t hit = bwDrawToolbar(m, toolbar, 1.0f);
        if (hit > 0 && run)
            for (int32_t i = 0; i < toolbarBindings.count && i < GUI_TABLE_SIZE; ++i) {
                // toolbarFunction is read again for each row, because the function just run may
                // have replaced or cleared it.
                if (toolbarBindings.rows[i].item != hit || toolbarFunction == nullptr) continue;
                setCell(BUILTIN_CONST_MESSAGE_ID, hit);
                runScriptFunction(toolbarFunction, nullptr, nullptr);
                if (toolbar.texture == -1) break;
            }
    }

    // 5. Menu bars.
    m.menuBarShown = 0;
    for (int32_t slot = 0; slot < GUI_TABLE_SIZE; ++slot) {
        MenuList* bar = menuBarTable[slot];
        if (bar == nullptr) continue;
        m.menuBarShown = 1;
        // Cleared for each bar so that a choice made in one is not dispatched again for the next.
        m.option = -1;
        const int32_t r = bwDrawMenuBar(m, 0, 0, bar);
        if (r != 0) menuBarHasMouse = 1;
        if (r == 0 && bwMouseDownFront(m)) bwCloseMenuTree(m, bar);
        if (m.option > 0 && run) dispatch(menuBarBindings, slot, m.option, [&] { return menuBarTable[slot] == bar; });
    }

    // 6-8. Dialogs in slot order below the menu-bar row; only the highest slot takes the mouse.
    int32_t front = 0;
    for (int32_t slot = GUI_TABLE_SIZE - 1; slot >= 0; --slot)
        if (dialogTable[slot] != nullptr) {
            front = slot;
            break;
        }
    if (dev != nullptr) {
        devSetState(*dev, 9, 20);
        const int32_t top = int32_t(float(m.textFont.stripHeight) * m.dialogTextScale * float(m.menuBarShown));
        devSetViewport(*dev, 0, top, m.screenWidth, m.screenHeight);
    }
    for (int32_t slot = 0; slot < GUI_TABLE_SIZE; ++slot) {
        // Read from the table at its turn, since a function run for a lower slot may have deleted
        // this dialog.
        bwDialog* d = dialogTable[slot];
        if (d == nullptr) continue;
        if (slot == front)
            bwDrawAsFocused(m);
        else
            bwDrawAsUnfocused(m);
        const int32_t answer = bwDrawDialog(m, d);
        // Set before the dispatch so that the bound functions can read the option, and also on
        // frames where they are suppressed.
        setCell(BUILTIN_CONST_MESSAGE_OPTION, m.option);
        if (answer > 0 && run) bwDispatchDialog(slot, answer);
    }
    if (dev != nullptr) devViewportFull(*dev);

    // 10. The context menu: an outside press closes it, and nothing is reported then.
    const int32_t menu = openContextMenu;
    if (menu >= 0 && menu < GUI_TABLE_SIZE && menuTable[menu] != nullptr) {
        MenuList* list = menuTable[menu];
        m.option = -1;
        const int32_t r = bwDrawMenuBar(m, m.contextX, m.contextY, list);
        if (r != 0) menuBarHasMouse = 1;
        if (r == 0 && bwMouseDownFront(m)) {
            bwCloseMenuTree(m, list);
            openContextMenu = -1;
        }
        // Read again after the possible close: an outside press has made it -1, which blocks the
        // dispatch below.
        const int32_t index = openContextMenu;
        if (m.option > 0 && run && index >= 0)
            dispatch(contextMenuBindings, index, m.option, [&] { return menuTable[index] == list; });
    }

    // 11-13.
    if (!menuOpen) bwDrawVirtualKeyboard(m, 1);
    // Comes after the drawing, so this frame shows the slide and caret as the last one left them.
    bwEndFrame(m);
    if (dev != nullptr) devFlushBatches(*dev);
}
