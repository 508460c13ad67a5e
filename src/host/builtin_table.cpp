#include "host/builtin_table.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "host/builtin_table_data.h"

const HostValueRow mainHostValueTable[1] = {{-1, nullptr}};
const HostValueRow secondaryHostValueTable[1] = {{-1, nullptr}};

namespace {

const BuiltinPendingRow* findPendingRow(int32_t row) {
    const BuiltinPendingRow* end = builtinPendingRows + builtinPendingRowCount;
    const BuiltinPendingRow* it = std::lower_bound(
        builtinPendingRows, end, row, [](const BuiltinPendingRow& p, int32_t r) { return p.row < r; });
    return (it != end && it->row == row) ? it : nullptr;
}

// Pending handlers may run on script threads, so the once-only flag is claimed atomically.
void reportPending(int32_t group) {
    std::atomic_ref<uint8_t> logged(builtinPendingLogged[group]);
    if (logged.exchange(1, std::memory_order_relaxed) == 0) {
        std::fprintf(stderr, "built-in \"%s\" is not available yet\n", builtinPendingGroups[group].name);
    }
}

BuiltinRow* functionRow(int32_t row) {
    if (row < 0 || row >= BUILTIN_FUNCTION_ROWS) return nullptr;
    return &builtinTable[BUILTIN_FIRST_FUNCTION_ROW + row];
}

bool rejectRegistration(int32_t row, const char* why) {
    std::fprintf(stderr, "built-in row %d: handler not registered (%s)\n", static_cast<int>(row), why);
    return false;
}

// Checks that `row` still waits for a handler of the kind selected by `field`.
template <typename Handler>
BuiltinRow* pendingRowOfKind(int32_t row, Handler BuiltinRow::*field, const char** why) {
    BuiltinRow* r = functionRow(row);
    if (r == nullptr) {
        *why = "no such row";
        return nullptr;
    }
    if (r->*field == nullptr) {
        *why = "handler kind differs";
        return nullptr;
    }
    if (!builtinRowPending(row)) {
        *why = "row already has its handler";
        return nullptr;
    }
    return r;
}

template <typename Handler>
bool registerHandler(int32_t row, Handler BuiltinRow::*field, Handler handler) {
    if (handler == nullptr) return rejectRegistration(row, "null handler");
    const char* why = nullptr;
    BuiltinRow* r = pendingRowOfKind(row, field, &why);
    if (r == nullptr) return rejectRegistration(row, why);
    r->*field = handler;
    return true;
}

// Rows of one kind that point at `oldCell` move to `cell`, so shared cells stay shared.
template <typename Cell>
bool bindCell(int32_t constantRow, BuiltinRowKind kind, Cell* BuiltinRow::*field, Cell* cell) {
    if (cell == nullptr || constantRow <= 0 || constantRow >= BUILTIN_CONSTANT_ROWS) return false;
    if (builtinTable[constantRow].kind != kind) return false;
    Cell* oldCell = builtinTable[constantRow].*field;
    for (int32_t i = 1; i < BUILTIN_CONSTANT_ROWS; ++i) {
        if (builtinTable[i].*field == oldCell) builtinTable[i].*field = cell;
    }
    return true;
}

}  // namespace

int32_t builtinPendingInt(int32_t group) {
    reportPending(group);
    return -1;
}

float builtinPendingFloat(int32_t group) {
    reportPending(group);
    return 0.0f;
}

int32_t YUB_MSABI returnZeroStub(ScriptVariable*, int32_t*, const char*) { return 0; }

const BuiltinRow* builtinTableRows() { return builtinTable; }

std::vector<BuiltinRow> builtinTableWithRows(const BuiltinRow* rows, size_t count) {
    std::vector<BuiltinRow> table(builtinTable, builtinTable + BUILTIN_TABLE_ROWS - 1);
    table.insert(table.end(), rows, rows + count);
    table.push_back(builtinTable[BUILTIN_TABLE_ROWS - 1]);
    return table;
}

const BuiltinRow* builtinFunctionRow(int32_t row) { return functionRow(row); }

int32_t* builtinIntCell(int32_t constantRow) {
    if (constantRow < 0 || constantRow >= BUILTIN_CONSTANT_ROWS) return nullptr;
    const BuiltinRow& r = builtinTable[constantRow];
    return r.kind == BUILTIN_INT ? r.intVar : nullptr;
}

float* builtinFloatCell(int32_t constantRow) {
    if (constantRow < 0 || constantRow >= BUILTIN_CONSTANT_ROWS) return nullptr;
    const BuiltinRow& r = builtinTable[constantRow];
    return r.kind == BUILTIN_FLOAT ? r.floatVar : nullptr;
}

bool bindBuiltinIntCell(int32_t constantRow, int32_t* cell) {
    return bindCell(constantRow, BUILTIN_INT, &BuiltinRow::intVar, cell);
}

bool bindBuiltinFloatCell(int32_t constantRow, float* cell) {
    return bindCell(constantRow, BUILTIN_FLOAT, &BuiltinRow::floatVar, cell);
}

bool builtinRowPending(int32_t row) {
    const BuiltinPendingRow* p = findPendingRow(row);
    if (p == nullptr) return false;
    const BuiltinRow& r = builtinTable[BUILTIN_FIRST_FUNCTION_ROW + row];
    const BuiltinPendingGroup& g = builtinPendingGroups[p->group];
    if (g.intHandler != nullptr) return r.intHandler == g.intHandler;
    if (g.floatHandler != nullptr) return r.floatHandler == g.floatHandler;
    return r.contextHandler == g.contextHandler;
}

int32_t builtinPendingCount() {
    int32_t count = 0;
    for (int32_t i = 0; i < builtinPendingRowCount; ++i) {
        if (builtinRowPending(builtinPendingRows[i].row)) ++count;
    }
    return count;
}

bool registerBuiltinHandler(int32_t row, IntHandler handler) {
    return registerHandler(row, &BuiltinRow::intHandler, handler);
}

bool registerBuiltinHandler(int32_t row, FloatHandler handler) {
    return registerHandler(row, &BuiltinRow::floatHandler, handler);
}

bool registerBuiltinHandler(int32_t row, ContextHandler handler) {
    return registerHandler(row, &BuiltinRow::contextHandler, handler);
}
