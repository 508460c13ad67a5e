#pragma once

// Calling built-in handlers the way the executor does, for the tests of the built-in libraries.

#include "host/builtin_table.h"
#include "script/script_records.h"

#include <cstring>

// The function row of a declaration text; null when there is none.
inline const BuiltinRow* builtinRowOf(const char* declaration) {
    for (int32_t i = 0; i < BUILTIN_FUNCTION_ROWS; ++i) {
        const BuiltinRow* row = builtinFunctionRow(i);
        if (row->text && std::strcmp(row->text, declaration) == 0) return row;
    }
    return nullptr;
}

// Arguments as the executor hands them over: one record per parameter.
struct BuiltinArgs {
    ScriptVariable v[16];
    BuiltinArgs() {
        for (ScriptVariable& r : v) initScriptVariable(&r);
    }
    BuiltinArgs& i(int k, int32_t value) {
        v[k].kind = VAR_INT;
        v[k].intValue = value;
        return *this;
    }
    BuiltinArgs& f(int k, float value) {
        v[k].kind = VAR_FLOAT;
        v[k].floatValue = value;
        return *this;
    }
    BuiltinArgs& text(int k, char* storage, int32_t capacity) {
        v[k].kind = VAR_TEXT;
        v[k].text = storage;
        v[k].count = capacity;
        return *this;
    }
    // A `vector` argument: the handler reads and writes the three floats behind it.
    BuiltinArgs& vec(int k, float* storage) {
        v[k].kind = VAR_STRUCT;
        v[k].floatData = storage;
        return *this;
    }
};
