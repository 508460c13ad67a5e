/*
 * Resolves the letters and numbers of coded operands to the records of a function: variables,
 * struct types, constant rows and other functions. Lookups that return a pointer give null for a
 * bad number, and the name searches give -1, so callers test the result before use. The pointers
 * lead into tables reached through the function and are not for the caller to free.
 */
#include "script/expressions/expr_operands.h"

#include <cstring>

ScriptVariable* operandVariable(CompiledFunction* function, char letter, int32_t i)
{
    if (function == nullptr || i < 0) {
        return nullptr;
    }
    switch (letter) {
    case 'V':
        return function->locals != nullptr && i < function->localCount && i < SCRIPT_VARIABLE_LIMIT
                   ? &function->locals[i]
                   : nullptr;
    case 'G':
        return function->globals != nullptr && i < function->globalCount && i < SCRIPT_GLOBAL_LIMIT
                   ? &function->globals[i]
                   : nullptr;
    case 'P':
        // Bounded by the size of the parameter array, not by paramCount, so a position beyond the
        // declared parameters still gives a record.
        return i < SCRIPT_PARAM_COUNT ? &function->params[i] : nullptr;
    default:
        return nullptr;
    }
}

const StructType* structTypeAt(CompiledFunction* function, int32_t t)
{
    // A negative type number, as on variables that are no structs, ends here as null. The count is
    // read through a pointer, so types added since the last call are seen.
    if (function == nullptr || function->structTypes == nullptr || function->structTypeCount == nullptr || t < 0 ||
        t >= *function->structTypeCount || t >= SCRIPT_STRUCT_TYPE_LIMIT) {
        return nullptr;
    }
    return &function->structTypes[t];
}

const StructType* operandStructType(CompiledFunction* function, const ScriptVariable* variable)
{
    return variable != nullptr ? structTypeAt(function, variable->structType) : nullptr;
}

const BuiltinRow* builtinConstantRow(CompiledFunction* function, int32_t row)
{
    if (function == nullptr || function->builtinRows == nullptr || row < 0) {
        return nullptr;
    }
    // The table has no stored length, just an end row. Walking up to the wanted row keeps a number
    // beyond the end from reading past it.
    for (int32_t i = 0; i <= row; ++i) {
        if (function->builtinRows[i].kind == BUILTIN_END) {
            return nullptr;
        }
    }
    return &function->builtinRows[row];
}

int32_t findBuiltinConstant(CompiledFunction* function, const char* name)
{
    if (function == nullptr || function->builtinRows == nullptr || name == nullptr || name[0] == '\0') {
        return -1;
    }
    for (int32_t i = 0; function->builtinRows[i].kind != BUILTIN_END; ++i) {
        const char* text = function->builtinRows[i].text;
        if (text != nullptr && std::strcmp(text, name) == 0) {
            return i;
        }
    }
    return -1;
}

CompiledFunction* functionAt(CompiledFunction* function, int32_t n)
{
    if (function == nullptr || n < 0) {
        return nullptr;
    }
    // With a table the number is a direct index and may hit an empty slot; without one it counts
    // links from chainHead, where 0 is the head itself.
    if (function->functionTable != nullptr) {
        return n < SCRIPT_FUNCTION_LIMIT ? function->functionTable[n] : nullptr;
    }
    CompiledFunction* f = function->chainHead;
    for (int32_t i = 0; f != nullptr && i < n; ++i) {
        f = f->next;
    }
    return f;
}

int32_t findParameterIndex(CompiledFunction* function, const char* name)
{
    if (function == nullptr || name == nullptr) {
        return -1;
    }
    for (int32_t i = 0; i < function->paramCount && i < SCRIPT_PARAM_COUNT; ++i) {
        const char* p = function->params[i].name;
        if (p != nullptr && std::strcmp(p, name) == 0) {
            return i;
        }
    }
    return -1;
}
