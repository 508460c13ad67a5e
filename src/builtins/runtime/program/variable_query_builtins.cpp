// Questions about script variables by name: their size in bytes, their handle and their bare
// local or global index.

#include "builtins/runtime/runtime_args.h"
#include "builtins/runtime/runtime_handlers.h"

#include "script/compile/name_lookups.h"
#include "script/current_function.h"
#include "script/script_records.h"

#include <cstring>
#include <iterator>

namespace {

using Args = ScriptVariable*;

// The name a name argument carries, or null when it is not a text ended inside its storage.
const char* nameText(ScriptVariable& arg) {
    const RuntimeText t = runtimeText(&arg);
    return t.readable() ? t.text : nullptr;
}

// Measures the variable whose name the argument carries, not the argument record. An unknown name
// gives -1, while a known variable without storage or with an unlisted kind gives 0.
int32_t YUB_MSABI sizeOfVariable(Args a, int32_t*, const char*) {
    const ScriptVariable* v = runtimeNamedVariable(a[0]);
    if (!v) return -1;
    switch (v->kind) {
    case VAR_INT:
    case VAR_FLOAT:
        return 4;
    case VAR_TEXT:
        if (!v->text) return 0;
        // A positive count is the size of the text's storage. Without one the current content is
        // measured with its terminator, so "abc" gives 4.
        return v->count > 0 ? v->count : int32_t(std::strlen(v->text)) + 1;
    case VAR_INT_ARRAY:
    case VAR_FLOAT_ARRAY:
        // Array counts are in elements of 4 bytes, so 10 elements give 40; a struct's count below
        // is already in bytes.
        return v->count > 0 ? 4 * v->count : 0;
    case VAR_STRUCT:
        return v->count > 0 ? v->count : 0;
    default:
        return 0;
    }
}

// Locals are searched first, so a local hides a global of the same name. A local at index 3 gives
// 3 and a global at index 3 gives RUNTIME_GLOBAL_HANDLE + 3, the form runtimeVariableByHandle
// takes apart.
int32_t YUB_MSABI getPtr(Args a, int32_t*, const char*) {
    const char* name = nameText(a[0]);
    CompiledFunction* f = currentFunction();
    if (!name || !f) return -1;
    const int32_t local = findLocalIndex(f, name);
    if (local >= 0) return local;
    const int32_t global = findGlobalIndex(f, name);
    return global >= 0 ? RUNTIME_GLOBAL_HANDLE + global : -1;
}

// One body serves both index rows, with the lookup fixed at compile time so that the result has
// the plain row signature. The index carries no mark of its table: 3 may be a local or a global.
template <int32_t (*Find)(CompiledFunction*, const char*)>
int32_t YUB_MSABI indexOf(Args a, int32_t*, const char*) {
    const char* name = nameText(a[0]);
    CompiledFunction* f = currentFunction();
    return name && f ? Find(f, name) : -1;
}

const RuntimeIntRow variableQueryIntRows[] = {
    {"int sizeof(char *svar)", sizeOfVariable},
    {"int getPtr(char *_name)", getPtr},
    {"int getVariableIndex(char *_name)", indexOf<findLocalIndex>},
    {"int getVariableGlobaleIndex(char *_name)", indexOf<findGlobalIndex>},
};

}  // namespace

RuntimeRowList variableQueryBuiltinRows() {
    return {variableQueryIntRows, int32_t(std::size(variableQueryIntRows)), nullptr, 0};
}
