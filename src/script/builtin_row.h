#pragma once

// One row of the built-in tables and the host value table handed to the compiler beside it.
// The compiler reads the rows; the script host fills them.

#include <cstddef>
#include <cstdint>

#include "foundation/abi.h"

struct ScriptVariable;
struct ScriptProgram;

// Handlers receive the callee's parameter records (argument i in record i). Generated machine code
// and bytecode call int and float handlers with the first argument only, so no handler reads its
// second or third argument unless it is a context handler, which only the executor calls.
using IntHandler = int32_t(YUB_MSABI*)(ScriptVariable* args, int32_t* hostValues, const char* callText);
using FloatHandler = float(YUB_MSABI*)(ScriptVariable* args, int32_t* hostValues, const char* callText);
using ContextHandler = int32_t(YUB_MSABI*)(ScriptVariable* args, ScriptProgram* program, const char* callText);

enum BuiltinRowKind : int32_t {
    BUILTIN_END = -1,
    BUILTIN_INT = 1,
    BUILTIN_FLOAT = 2,
    BUILTIN_INT_ARRAY = 4,
    BUILTIN_FUNCTION = 5,
};

// 56 bytes. Constant rows come first (row 0 is a nameless placeholder), then an end row, then the
// function rows, then another end row.
struct BuiltinRow {
    int32_t kind;                   // BuiltinRowKind
    const char* text;               // constant name, or a function's declaration text
    int32_t* intVar;                // cell of an int row (data of an int array row); null otherwise
    float* floatVar;                // cell of a float row; null otherwise
    IntHandler intHandler;          // exactly one handler is set in a function row
    FloatHandler floatHandler;
    ContextHandler contextHandler;  // taken when the other two are null
};
#if defined(__x86_64__)
static_assert(sizeof(BuiltinRow) == 56);
static_assert(offsetof(BuiltinRow, text) == 8);
static_assert(offsetof(BuiltinRow, intHandler) == 32);
#elif defined(__i386__)
static_assert(sizeof(BuiltinRow) == 28);
static_assert(offsetof(BuiltinRow, text) == 4);
static_assert(offsetof(BuiltinRow, intHandler) == 16);
#endif

// Host value rows: kind 1 int, any other float, -1 ends the table. Row i names the running
// function's host value cell i.
struct HostValueRow {
    int32_t kind;
    const char* name;
};
