#include "builtins/runtime/builtins_runtime.h"

#include "builtins/runtime/runtime_handlers.h"
#include "host/builtin_table.h"
#include "script/current_function.h"
#include "script/script_records.h"

#include <algorithm>
#include <cstdint>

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

int32_t runtimeTextCapacity(const ScriptVariable* arg) {
    if (!arg || !arg->text) return 0;
    if (arg->count > 0) return arg->count;
    const CompiledFunction* f = currentFunction();
    if (!f) return 0;
    // Text arguments are bound by reference without their size: find the buffer they point into.
    const auto at = reinterpret_cast<uintptr_t>(arg->text);
    auto within = [at](const ScriptVariable* table, int32_t count) -> int32_t {
        for (int32_t i = 0; table && i < count; ++i) {
            const ScriptVariable& v = table[i];
            if (v.kind != VAR_TEXT || !v.text || v.count <= 0) continue;
            const auto start = reinterpret_cast<uintptr_t>(v.text);
            if (at >= start && at - start < uintptr_t(v.count)) return v.count - int32_t(at - start);
        }
        return 0;
    };
    if (int32_t room = within(f->locals, std::min(f->localCount, SCRIPT_VARIABLE_LIMIT))) return room;
    if (int32_t room = within(f->params, std::min(f->paramCount, SCRIPT_PARAM_COUNT))) return room;
    return within(f->globals, std::min(f->globalCount, SCRIPT_GLOBAL_LIMIT));
}

void runtimeWriteText(ScriptVariable* arg, const char* text) {
    if (!arg || arg->textBorrow == TEXT_READ_ONLY) return;
    const int32_t capacity = runtimeTextCapacity(arg);
    if (capacity <= 0) return;
    std::snprintf(arg->text, size_t(capacity), "%s", text);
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
                                codeBuiltinRows(), threadBuiltinRows()}) {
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
