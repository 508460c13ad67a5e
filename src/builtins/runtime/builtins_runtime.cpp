#include "builtins/runtime/builtins_runtime.h"

#include "builtins/runtime/runtime_handlers.h"
#include "host/builtin_table.h"
#include "script/script_records.h"

#include <cstdint>

#include <cstdio>
#include <cstring>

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
    const bool ok = registerBuiltinRowLists({runBuiltinRows(), timeBuiltinRows(), inputBuiltinRows(),
                                             logBuiltinRows(), codeBuiltinRows(), threadBuiltinRows()});
    result = ok;
    return ok;
}
