#include "host/builtin_registration.h"

#include "host/builtin_table.h"
#include "host/main_thread_rows.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// The function rows ordered by declaration text, made once for all the libraries' registrations
// (each of them hashing the 2,955 texts anew was a quarter of an empty program's start).
class RowsByText {
public:
    RowsByText() {
        for (int32_t i = 0; i < BUILTIN_FUNCTION_ROWS; ++i) {
            const BuiltinRow* row = builtinFunctionRow(i);
            if (row && row->text) rows_.push_back(i);
        }
        // Stable: the rows of a text that stands more than once keep table order.
        std::stable_sort(rows_.begin(), rows_.end(),
                         [](int32_t a, int32_t b) { return std::strcmp(text(a), text(b)) < 0; });
    }
    // The rows whose declaration is `declaration`, as a range of row numbers (empty when none).
    std::pair<const int32_t*, const int32_t*> find(const char* declaration) const {
        const auto range = std::equal_range(rows_.begin(), rows_.end(), declaration, Less{});
        return {rows_.data() + (range.first - rows_.begin()), rows_.data() + (range.second - rows_.begin())};
    }

private:
    static const char* text(int32_t row) { return builtinFunctionRow(row)->text; }
    struct Less {
        bool operator()(int32_t row, const char* t) const { return std::strcmp(text(row), t) < 0; }
        bool operator()(const char* t, int32_t row) const { return std::strcmp(t, text(row)) < 0; }
    };
    std::vector<int32_t> rows_;
};

const RowsByText& rowsByText() {
    static const RowsByText rows;
    return rows;
}

// A declaration that stands more than once in the table gets the handler on every one of its rows.
template <class Row>
bool registerRows(const RowsByText& rows, const Row* list, int32_t count, bool mainThreadOnly) {
    bool ok = true;
    for (int32_t i = 0; i < count; ++i) {
        const auto found = rows.find(list[i].declaration);
        if (found.first == found.second) {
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
        for (const int32_t* row = found.first; row != found.second; ++row) ok = registerBuiltinHandler(*row, handler) && ok;
    }
    return ok;
}

bool registerLists(std::initializer_list<BuiltinRowList> lists, bool mainThreadOnly) {
    const RowsByText& rows = rowsByText();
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
