/*
 * Names the node numbers found in expression trees, so code that walks a tree can compare a node's
 * kind with a constant instead of a bare number. The numbers are shared with the tree builder, so
 * a value changed here alone would make nodes match the wrong kind.
 */
#pragma once

// The expression tree node kinds the bytecode builder walks (the numbers of the tree builder).

#include <cstdint>

inline constexpr uint8_t TREE_KIND_ADD = 1;
inline constexpr uint8_t TREE_KIND_SUB = 2;  // subtraction chain: left, then next links, last right
inline constexpr uint8_t TREE_KIND_MUL = 3;
inline constexpr uint8_t TREE_KIND_DIV = 4;
inline constexpr uint8_t TREE_KIND_REM = 5;
inline constexpr uint8_t TREE_KIND_INT_LOCAL = 6;
inline constexpr uint8_t TREE_KIND_INT_GLOBAL = 7;
inline constexpr uint8_t TREE_KIND_CALL = 11;
inline constexpr uint8_t TREE_KIND_INT_CONST = 12;
inline constexpr uint8_t TREE_KIND_FLOAT_CONST = 13;
inline constexpr uint8_t TREE_KIND_MATHS = 14;
inline constexpr uint8_t TREE_KIND_FLOAT_LOCAL = 15;
// Element kinds come in the order local, global, row, parameter: 20 to 23 for ints and 38 to 41
// for floats. Characters follow the same spacing at 25, 26 and 28, with no row kind at 27.
inline constexpr uint8_t TREE_KIND_INT_ELEMENT_LOCAL = 20;
inline constexpr uint8_t TREE_KIND_INT_ELEMENT_GLOBAL = 21;
inline constexpr uint8_t TREE_KIND_INT_ELEMENT_ROW = 22;
inline constexpr uint8_t TREE_KIND_INT_ELEMENT_PARAM = 23;
inline constexpr uint8_t TREE_KIND_CHAR_LOCAL = 25;
inline constexpr uint8_t TREE_KIND_CHAR_GLOBAL = 26;
inline constexpr uint8_t TREE_KIND_CHAR_PARAM = 28;
inline constexpr uint8_t TREE_KIND_AND = 30;
inline constexpr uint8_t TREE_KIND_OR = 31;
inline constexpr uint8_t TREE_KIND_EQUAL = 32;
inline constexpr uint8_t TREE_KIND_GREATER_EQUAL = 33;
inline constexpr uint8_t TREE_KIND_LESS_EQUAL = 34;
inline constexpr uint8_t TREE_KIND_GREATER = 35;
inline constexpr uint8_t TREE_KIND_LESS = 36;
inline constexpr uint8_t TREE_KIND_NOT_EQUAL = 37;
inline constexpr uint8_t TREE_KIND_FLOAT_ELEMENT_LOCAL = 38;
inline constexpr uint8_t TREE_KIND_FLOAT_ELEMENT_GLOBAL = 39;
inline constexpr uint8_t TREE_KIND_FLOAT_ELEMENT_ROW = 40;
inline constexpr uint8_t TREE_KIND_FLOAT_ELEMENT_PARAM = 41;
inline constexpr uint8_t TREE_KIND_SHIFT_LEFT = 42;
inline constexpr uint8_t TREE_KIND_SHIFT_RIGHT = 43;
// Field kinds come in pairs, the float kind one above the int kind: 44 and 45 global, 48 and 49
// local, 52 and 53 parameter.
inline constexpr uint8_t TREE_KIND_INT_FIELD_GLOBAL = 44;
inline constexpr uint8_t TREE_KIND_FLOAT_FIELD_GLOBAL = 45;
inline constexpr uint8_t TREE_KIND_INT_FIELD_LOCAL = 48;
inline constexpr uint8_t TREE_KIND_FLOAT_FIELD_LOCAL = 49;
inline constexpr uint8_t TREE_KIND_INT_FIELD_PARAM = 52;
inline constexpr uint8_t TREE_KIND_FLOAT_FIELD_PARAM = 53;
