#pragma once

// The statement handlers of assignment lines: one small routine per way of computing the value
// (tree, bytecode, generated code, a leaf read directly) and per target (int or float variable,
// element, struct member, any other place). Code generation stores a row's routine in the line;
// the executor calls it with the line.
//
// Int targets compute in 32-bit int arithmetic that wraps; a fractional float value added to an
// int place truncates the exact sum. Element and member indices are checked: a store outside the
// storage is skipped and records the run-time index error.

#include <cstdint>

#include "script/script_records.h"

inline constexpr int32_t CODE_HANDLER_ROWS = 80;
inline constexpr int32_t BYTECODE_HANDLER_ROWS = 26;

// The code table (80 rows) followed directly by the bytecode table (26 rows); rows 0 to 16 of
// both are the same routines.
extern const StatementHandler statementHandlerTable[CODE_HANDLER_ROWS + BYTECODE_HANDLER_ROWS];

// Row `row` of the table the tier switch selects; null for a row outside that table.
StatementHandler statementHandlerForRow(int32_t row);

// Largest text buffer an assignment of "malloc" may make; larger sizes give no buffer.
inline constexpr int32_t TEXT_ASSIGN_SIZE_LIMIT = 64 * 1024 * 1024;
