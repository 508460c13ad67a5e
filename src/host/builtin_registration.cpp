#include "host/builtin_registration.h"

#include "host/builtin_table.h"
#include "host/main_thread_rows.h"

#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using RowsByText = std::unordered_map<std::string, std::vector<int32_t>>;

// A declaration that stands more than once in the table gets the handler on every one of its rows.
template <class Row>
bool registerRows(const RowsByText& rows, const Row* list, int32_t count, bool mainThreadOnly) {
    bool ok = true;
    for (int32_t i = 0; i < count; ++i) {
        const auto found = rows.find(list[i].declaration);
        if (found == rows.end()) {
            std::fprintf(stderr, "No built-in row \"%s\".\n", list[i].declaration);
            ok = false;
            continue;
        }
        const auto handler = mainThreadOnly ? builtinMainThreadGuard(list[i].handler) : list[i].handler;
        if (handler == nullptr) {
            std::fprintf(stderr, "No main-thread guard is left for \"%s\".\n", list[i].declaration);
            ok = false;
            continue;
        }
        for (const int32_t row : found->second) ok = registerBuiltinHandler(row, handler) && ok;
    }
    return ok;
}

bool registerLists(std::initializer_list<BuiltinRowList> lists, bool mainThreadOnly) {
    RowsByText rows;
    for (int32_t i = 0; i < BUILTIN_FUNCTION_ROWS; ++i) {
        const BuiltinRow* row = builtinFunctionRow(i);
        if (row && row->text) rows[row->text].push_back(i);
    }
    bool ok = true;
    for (const BuiltinRowList& list : lists) {
        ok = registerRows(rows, list.intRows, list.intCount, mainThreadOnly) && ok;
        ok = registerRows(rows, list.floatRows, list.floatCount, mainThreadOnly) && ok;
        ok = registerRows(rows, list.contextRows, list.contextCount, mainThreadOnly) && ok;
    }
    return ok;
}

}  // namespace

bool registerBuiltinRowLists(std::initializer_list<BuiltinRowList> lists) { return registerLists(lists, false); }

bool registerMainThreadRowLists(std::initializer_list<BuiltinRowList> lists) { return registerLists(lists, true); }
