#pragma once

// The handlers of the runtime library, by family, and their rows' declaration texts.

#include "script/builtin_row.h"

#include <cstdint>

struct RuntimeIntRow {
    const char* declaration;
    IntHandler handler;
};
struct RuntimeFloatRow {
    const char* declaration;
    FloatHandler handler;
};

struct RuntimeContextRow {
    const char* declaration;
    ContextHandler handler;
};

struct RuntimeRowList {
    const RuntimeIntRow* intRows;
    int32_t intCount;
    const RuntimeFloatRow* floatRows;
    int32_t floatCount;
    const RuntimeContextRow* contextRows = nullptr;
    int32_t contextCount = 0;
};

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
