#pragma once

// The private built-in table formulas compile against: the constant `PI` (after the nameless row 0
// every constant list starts with, since coded text cannot name row 0), an end row, the 40 natives
// of the formula language in their fixed order, an end row; and its empty host value table.

#include <cstdint>

#include "script/builtin_row.h"

inline constexpr int32_t FORMULA_FUNCTION_ROWS = 40;
inline constexpr int32_t FORMULA_PI_ROW = 1;
inline constexpr int32_t FORMULA_FIRST_FUNCTION_ROW = 3; // after PI and its end row
inline constexpr int32_t FORMULA_TABLE_ROWS = FORMULA_FIRST_FUNCTION_ROW + FORMULA_FUNCTION_ROWS + 1;

extern BuiltinRow formulaBuiltinTable[FORMULA_TABLE_ROWS];
extern HostValueRow formulaHostValueTable[1];
