#pragma once

// Checked access to the operands that coded expressions name: variables by number, their struct
// types, built-in constant rows and functions of the program. Every accessor returns null (or -1)
// for a number outside its table, so coded text that names nothing never reads past a table.

#include <cstdint>

#include "script/builtin_row.h"
#include "script/compile/struct_type.h"
#include "script/script_records.h"

// The variable of code letter 'V', 'G' or 'P' and number i; null when there is none.
ScriptVariable* operandVariable(CompiledFunction* function, char letter, int32_t i);

// The struct type of a kind-7 variable (or of any record with a struct type); null without one.
const StructType* operandStructType(CompiledFunction* function, const ScriptVariable* variable);

// The struct type with number t of the function's program; null when out of range.
const StructType* structTypeAt(CompiledFunction* function, int32_t t);

// The built-in constant row `row` (rows before the first end row); null when out of range.
const BuiltinRow* builtinConstantRow(CompiledFunction* function, int32_t row);

// Row of the built-in constant named exactly `name`, scanning up to the end row; -1 when absent.
int32_t findBuiltinConstant(CompiledFunction* function, const char* name);

// Function number n of the program: its slot in the function index once that is built, otherwise
// its position in the chain. Null when there is none.
CompiledFunction* functionAt(CompiledFunction* function, int32_t n);

// Index of the parameter named exactly `name` among the function's parameters, or -1.
int32_t findParameterIndex(CompiledFunction* function, const char* name);

// Float to int as every script evaluator converts: truncation toward zero; NaN and values outside
// the int range give INT32_MIN.
inline int32_t scriptFloatToInt(float x)
{
    if (!(x >= -2147483648.0f && x < 2147483648.0f)) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(x);
}
