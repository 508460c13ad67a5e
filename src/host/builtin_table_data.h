#pragma once

// The generated table and the bookkeeping of the function rows whose handler is not built yet
// (builtin_table_rows.cpp, kept as data). Internal to the host library. A pending handler returns
// its family's failure value and says once on stderr that the built-in is not available yet. Rows
// that share one handler share one pending handler.

#include <cstdint>

#include "host/builtin_table.h"

extern BuiltinRow builtinTable[BUILTIN_TABLE_ROWS];

struct BuiltinPendingRow {
    uint16_t row;    // function row index
    uint16_t group;  // index into builtinPendingGroups
};

struct BuiltinPendingGroup {
    IntHandler intHandler;  // exactly one of the three is set, matching the rows' kind
    FloatHandler floatHandler;
    ContextHandler contextHandler;
    const char* name;  // name of the group's first row, for the log line
};

// Sorted by row: the rows that the generated table binds to a pending handler.
extern const BuiltinPendingRow builtinPendingRows[];
extern const int32_t builtinPendingRowCount;
extern const BuiltinPendingGroup builtinPendingGroups[];
extern const int32_t builtinPendingGroupCount;
extern uint8_t builtinPendingLogged[];  // one flag per group, set through std::atomic_ref

// The pending handlers' bodies.
int32_t builtinPendingInt(int32_t group);
float builtinPendingFloat(int32_t group);
