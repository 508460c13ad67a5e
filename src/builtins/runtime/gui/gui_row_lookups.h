#pragma once

// What the GUI rows share: dialogs and items by the numbers a script gives (a number outside the
// tables names nothing), functions by name in the calling program, and the screen size the toolkit
// centres on.

#include "gui/dialog_model.h"

#include <cstdint>

struct CompiledFunction;
struct ImageRecord;
struct ScriptVariable;

// The item at position `item` of the dialog's root; null for an empty slot or a position at or past
// the item count.
DialogItem* guiRowItem(int32_t dlg, int32_t item);

// The same, only when the item is of `kind` (another kind counts as no item).
template <typename T>
T* guiRowItemOfKind(int32_t dlg, int32_t item, int32_t kind) {
    DialogItem* found = guiRowItem(dlg, item);
    return found != nullptr && found->kind == kind ? static_cast<T*>(found) : nullptr;
}

// The compiled function (script function or built-in row) named `name` in the program of `from`;
// null when nothing has that name.
CompiledFunction* guiRowFunction(CompiledFunction* from, const char* name);

// A text argument as a C text; "" for a missing or unended one.
const char* guiRowText(ScriptVariable& arg);

// The screen the toolkit draws on: the GUI device's size once it exists, else the last size the
// window manager copied.
void guiRowScreenSize(int32_t* width, int32_t* height);

// The dialog of the open message box, -1 when none; a run starts without one.
extern int32_t messageBoxDialog;
void messageBoxRunStart();

// The split-view pad, special pad and virtual-pad drawing settings: stored, read by nothing else.
extern int32_t guiPadSettings[3];

// A decoded image as RGBA: a grey one widened in place (alpha 255). False, the pixels freed, when it
// has none or cannot be widened.
bool guiRowRgba(ImageRecord& image);
