#pragma once

// The handlers of the runtime library, by family, and their rows' declaration texts.

#include "host/builtin_registration.h"
#include "host/builtin_text.h"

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
