#include "host/builtin_registration.h"

#include "host/builtin_table.h"

#include <cstdio>
#include <string>
#include <unordered_map>

namespace {

int32_t rowOf(const std::unordered_map<std::string, int32_t>& rows, const char* declaration) {
    const auto found = rows.find(declaration);
    if (found != rows.end()) return found->second;
    std::fprintf(stderr, "No built-in row \"%s\".\n", declaration);
    return -1;
}

template <class Row>
bool registerRows(const std::unordered_map<std::string, int32_t>& rows, const Row* list, int32_t count) {
    bool ok = true;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t row = rowOf(rows, list[i].declaration);
        ok = row >= 0 && registerBuiltinHandler(row, list[i].handler) && ok;
    }
    return ok;
}

}  // namespace

bool registerBuiltinRowLists(std::initializer_list<BuiltinRowList> lists) {
    std::unordered_map<std::string, int32_t> rows;
    for (int32_t i = 0; i < BUILTIN_FUNCTION_ROWS; ++i) {
        const BuiltinRow* row = builtinFunctionRow(i);
        if (row && row->text) rows.emplace(row->text, i);  // the first row of a text wins
    }
    bool ok = true;
    for (const BuiltinRowList& list : lists) {
        ok = registerRows(rows, list.intRows, list.intCount) && ok;
        ok = registerRows(rows, list.floatRows, list.floatCount) && ok;
        ok = registerRows(rows, list.contextRows, list.contextCount) && ok;
    }
    return ok;
}
