#include "host/builtin_text.h"

#include "script/current_function.h"
#include "script/script_records.h"

#include <algorithm>
#include <cstdio>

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

