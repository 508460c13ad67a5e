#pragma once

// The handlers of the runtime library, by family, and their rows' declaration texts.

#include "host/builtin_registration.h"

#include <cstdint>

using RuntimeIntRow = BuiltinIntRow;
using RuntimeFloatRow = BuiltinFloatRow;
using RuntimeContextRow = BuiltinContextRow;
using RuntimeRowList = BuiltinRowList;

RuntimeRowList runBuiltinRows();    // run control, player parameters, program files
RuntimeRowList timeBuiltinRows();   // clocks and waiting
RuntimeRowList inputBuiltinRows();  // keyboard, mouse, pads
RuntimeRowList logBuiltinRows();    // log lines
RuntimeRowList codeBuiltinRows();   // run-time code, calls by name or handle, searches
RuntimeRowList threadBuiltinRows(); // script threads and waits for parallel functions

// Copies text into a script text argument, cut to its capacity (runtimeTextCapacity, the NUL
// included); nothing when the argument has no storage or no known capacity.
void runtimeWriteText(ScriptVariable* arg, const char* text);

// Bytes a handler may write at a text argument: its count when the record has one; otherwise, for a
// text shared with a variable of the calling function (local, parameter or global), the bytes of
// that variable's buffer from the shared position on. 0 when unknown (a literal, or no storage).
int32_t runtimeTextCapacity(const ScriptVariable* arg);
