#pragma once

// Registration of a built-in library's handlers by the declaration texts of their rows, so a
// library lists its handlers beside the texts and never depends on row numbers.

#include <cstdint>
#include <initializer_list>

#include "script/builtin_row.h"

struct BuiltinIntRow {
    const char* declaration;
    IntHandler handler;
};
struct BuiltinFloatRow {
    const char* declaration;
    FloatHandler handler;
};
struct BuiltinContextRow {
    const char* declaration;
    ContextHandler handler;
};

struct BuiltinRowList {
    const BuiltinIntRow* intRows;
    int32_t intCount;
    const BuiltinFloatRow* floatRows;
    int32_t floatCount;
    const BuiltinContextRow* contextRows = nullptr;
    int32_t contextCount = 0;
};

// Puts every handler of the lists into the function rows whose declaration text it names (every row
// of a text that stands more than once). False when a row was missing or already had its handler; each is reported on
// standard error and the other rows are still registered.
bool registerBuiltinRowLists(std::initializer_list<BuiltinRowList> lists);
// The same for rows that create, free or resize engine objects: each handler is registered behind a
// guard that refuses the call off the main thread (host/main_thread_rows.h).
bool registerMainThreadRowLists(std::initializer_list<BuiltinRowList> lists);
