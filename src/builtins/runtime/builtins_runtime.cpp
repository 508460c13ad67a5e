#include "builtins/runtime/builtins_runtime.h"

#include "builtins/runtime/runtime_handlers.h"
#include "host/builtin_table.h"
#include "script/script_records.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>

namespace {

int32_t rowOf(const std::unordered_map<std::string, int32_t>& rows, const char* declaration) {
    const auto found = rows.find(declaration);
    if (found != rows.end()) return found->second;
    std::fprintf(stderr, "No built-in row \"%s\".\n", declaration);
    return -1;
}

}  // namespace

void runtimeWriteText(ScriptVariable* arg, const char* text) {
    if (!arg->text || arg->count <= 0) return;
    std::snprintf(arg->text, size_t(arg->count), "%s", text);
}

bool builtinsRuntimeRegister() {
    static bool done = false;
    static bool result = false;
    if (done) return result;
    done = true;
    std::unordered_map<std::string, int32_t> rows;
    for (int32_t i = 0; i < BUILTIN_FUNCTION_ROWS; ++i) {
        const BuiltinRow* row = builtinFunctionRow(i);
        if (row && row->text) rows.emplace(row->text, i);  // the first row of a text wins
    }
    bool ok = true;
    for (RuntimeRowList list : {runBuiltinRows(), timeBuiltinRows(), inputBuiltinRows(), logBuiltinRows(),
                                threadBuiltinRows()}) {
        for (int32_t i = 0; i < list.intCount; ++i) {
            const int32_t row = rowOf(rows, list.intRows[i].declaration);
            ok = row >= 0 && registerBuiltinHandler(row, list.intRows[i].handler) && ok;
        }
        for (int32_t i = 0; i < list.floatCount; ++i) {
            const int32_t row = rowOf(rows, list.floatRows[i].declaration);
            ok = row >= 0 && registerBuiltinHandler(row, list.floatRows[i].handler) && ok;
        }
        for (int32_t i = 0; i < list.contextCount; ++i) {
            const int32_t row = rowOf(rows, list.contextRows[i].declaration);
            ok = row >= 0 && registerBuiltinHandler(row, list.contextRows[i].handler) && ok;
        }
    }
    result = ok;
    return ok;
}
