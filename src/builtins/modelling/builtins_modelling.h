#pragma once

// The scene built-ins that call the modelling tools, kept apart so the scene library never depends
// on them.

#include <cstdint>

// Puts one object of the main scene on the clipboard: kind 1 an added object, 0 a world object; an
// index outside its table does nothing. Null until the modelling tools' clipboard copy is linked in
// (the rows then copy nothing).
using MeshCopyToClipboardFn = void (*)(int32_t kind, int32_t index);
extern MeshCopyToClipboardFn meshCopyToClipboard;

// Registers the handlers of this library by their declaration texts. Called once after the other
// built-in libraries; a later call does nothing. False when a row was missing or already taken.
bool builtinsModellingRegister();
