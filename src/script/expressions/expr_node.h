#pragma once

// One node of a prepared expression tree: scalar trees, condition trees, struct-value trees and
// store targets all use this record, each with its own kind numbers.

#include <cstdint>

struct ScriptVariable;

inline constexpr uint8_t EXPR_KIND_UNSET = 255;
inline constexpr int32_t EXPR_MEMBER_POS_UNSET = 100000;

// What preparation found about a node's value: an int value of a node with float parts is its
// float value truncated once; an int-valued node keeps exact int arithmetic, and a call to an int
// function gives its int result in float evaluation too.
inline constexpr uint8_t EXPR_VALUE_UNPREPARED = 0;
inline constexpr uint8_t EXPR_VALUE_INT = 1;
inline constexpr uint8_t EXPR_VALUE_FLOAT_PARTS = 2;

// How the arguments of a call node bind, as the callee's declaration allows: not looked at yet, the
// general way, the short way of int and float parameters, or that way with a self call's frame of
// values only (a callee without locals whose parameters are all ints or floats).
inline constexpr uint8_t CALL_SHAPE_UNKNOWN = 0;
inline constexpr uint8_t CALL_SHAPE_GENERAL = 1;
inline constexpr uint8_t CALL_SHAPE_SCALAR = 2;
inline constexpr uint8_t CALL_SHAPE_VALUE_FRAME = 3;

using MathsRoutine = float (*)(float);

struct ExprNode {
    char* text;                 // owned (malloc); argument text, maths letter, string-function text
    uint8_t kind;               // EXPR_KIND_UNSET until set
    uint8_t valueKind;          // EXPR_VALUE_*: set by preparation
    uint8_t callShape;          // CALL_SHAPE_*: a call node's binding, found at its first run
    ExprNode* left;             // owned
    ExprNode* right;            // owned
    ExprNode* next;             // owned; element index, argument list, chain link, maths argument
    ExprNode* secondIndex;      // owned; element index inside an array member
    int32_t member;             // field number of a struct member
    int32_t index;              // variable, row or function number; value of an int constant
    float floatConst;           // value of a float constant
    int32_t* intLeaf;           // after preparation: where the int value lives
    float* floatLeaf;           // after preparation: where the float value lives
    MathsRoutine mathsRoutine;  // after preparation: routine of a maths node
    ScriptVariable* argRecords; // owned (new[]) array of SCRIPT_PARAM_COUNT records, variadic calls only
    int32_t memberPos;          // cached member position in text; EXPR_MEMBER_POS_UNSET until computed
};

// A zeroed node (new) with kind EXPR_KIND_UNSET and memberPos EXPR_MEMBER_POS_UNSET.
ExprNode* createExprNode();

// Frees the whole tree: second index, next link, left, right, text, argument records, node.
void freeExprTree(ExprNode* node);
