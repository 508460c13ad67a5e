#pragma once

// The one built-in table shared by every script program: 200 constant rows (row 0 a nameless
// placeholder), an end row, 2,955 function rows, an end row. The rows are constant-initialised data,
// complete before any dynamic initialiser runs, so the libraries that implement the built-ins can
// register their handlers from their own static set-up in any order; until then a row answers
// through a pending handler (-1, or 0.0 for a float row, and one line on stderr).

#include <cstdint>
#include <vector>

#include "script/builtin_row.h"

constexpr int32_t BUILTIN_CONSTANT_ROWS = 200;
constexpr int32_t BUILTIN_FUNCTION_ROWS = 2955;
constexpr int32_t BUILTIN_FIRST_FUNCTION_ROW = BUILTIN_CONSTANT_ROWS + 1;  // after the constants' end row
constexpr int32_t BUILTIN_TABLE_ROWS = BUILTIN_CONSTANT_ROWS + 1 + BUILTIN_FUNCTION_ROWS + 1;

// First row of the table; the compiler finds both lists and both end rows from it.
const BuiltinRow* builtinTableRows();

// A copy of the table with the given function rows added before its last end row (tools and tests
// that give a program functions of their own). Every built-in keeps its number and finds its cells;
// a built-in of the same name as an added row is found first.
std::vector<BuiltinRow> builtinTableWithRows(const BuiltinRow* rows, size_t count);

// Function row by its index in the function list (0 to 2,954); null outside.
const BuiltinRow* builtinFunctionRow(int32_t row);

// Cell of constant row `constantRow` (see builtin_constant_rows.h); null when the row is outside the
// list or not of that kind. Scripts and engine share these cells.
int32_t* builtinIntCell(int32_t constantRow);
float* builtinFloatCell(int32_t constantRow);

// Moves a constant row onto a cell its owning subsystem keeps in its own records (the key-frame
// store, the main scene's glow field). Every row that shared the old cell follows. Static set-up
// only: programs compiled before keep the old cell. False for a row outside the list or of the
// other kind, or a null cell.
bool bindBuiltinIntCell(int32_t constantRow, int32_t* cell);
bool bindBuiltinFloatCell(int32_t constantRow, float* cell);

// Replaces the pending handler of function row `row` with the real one. Called by the built-in
// libraries at static set-up (the table lives below them in the build order). False, with a line on
// stderr, when the row is outside the list, its handler kind differs, or it has no pending handler
// left (a second registration for one row).
bool registerBuiltinHandler(int32_t row, IntHandler handler);
bool registerBuiltinHandler(int32_t row, FloatHandler handler);
bool registerBuiltinHandler(int32_t row, ContextHandler handler);

// True while function row `row` still answers through its pending handler.
bool builtinRowPending(int32_t row);

// Function rows still answering through a pending handler.
int32_t builtinPendingCount();

// The shared handler of the built-ins of other platforms and editors: ignores its arguments, returns 0.
int32_t YUB_MSABI returnZeroStub(ScriptVariable* args, int32_t* hostValues, const char* callText);

// The host value tables handed to the compiler beside the built-in table: both hold only their end
// row, so no script name resolves to a host value.
extern const HostValueRow mainHostValueTable[1];
extern const HostValueRow secondaryHostValueTable[1];
