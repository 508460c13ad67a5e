#pragma once

// Expression trees: scalar trees from coded expression text, condition trees from coded condition
// text, and their preparation (constant folding, leaf pointers, maths routines, code-generation
// hints in the function record).
//
// Grouping: "-" and "+" bind loosest ("a-b-c+d" is ((a-b)-c)+d); "*", "/" and "#" group from the
// left ("8/4/2" is 1); a "-" or "+" right after another operator is a sign ("a*-b" is a*(-b)).
// In conditions "&" binds tighter than "|".

#include <cstdint>

#include "script/expressions/expr_node.h"

struct CompiledFunction;
struct ScriptVariable;

// Scalar node kinds.
enum ExprKind : uint8_t {
    EXPR_NONE = 0,
    EXPR_ADD = 1,
    EXPR_SUB = 2,
    EXPR_MUL = 3,
    EXPR_DIV = 4,
    EXPR_REM = 5,
    EXPR_INT_LOCAL = 6,
    EXPR_INT_GLOBAL = 7,
    EXPR_INT_CONST_ROW = 8,
    EXPR_INT_PARAM = 9,
    EXPR_HOST_INT = 10,
    EXPR_CALL = 11,
    EXPR_INT_CONST = 12,
    EXPR_FLOAT_CONST = 13,
    EXPR_MATHS = 14,
    EXPR_FLOAT_LOCAL = 15,
    EXPR_FLOAT_GLOBAL = 16,
    EXPR_FLOAT_CONST_ROW = 17,
    EXPR_FLOAT_PARAM = 18,
    EXPR_HOST_FLOAT = 19,
    EXPR_INT_ELEMENT_LOCAL = 20,
    EXPR_INT_ELEMENT_GLOBAL = 21,
    EXPR_INT_ELEMENT_ROW = 22,
    EXPR_INT_ELEMENT_PARAM = 23,
    EXPR_CHAR_LOCAL = 25,
    EXPR_CHAR_GLOBAL = 26,
    EXPR_CHAR_PARAM = 28,
    EXPR_AND = 30,
    EXPR_OR = 31,
    EXPR_EQUAL = 32,
    EXPR_GREATER_EQUAL = 33,
    EXPR_LESS_EQUAL = 34,
    EXPR_GREATER = 35,
    EXPR_LESS = 36,
    EXPR_NOT_EQUAL = 37,
    EXPR_FLOAT_ELEMENT_LOCAL = 38,
    EXPR_FLOAT_ELEMENT_GLOBAL = 39,
    EXPR_FLOAT_ELEMENT_ROW = 40,
    EXPR_FLOAT_ELEMENT_PARAM = 41,
    EXPR_SHIFT_LEFT = 42,
    EXPR_SHIFT_RIGHT = 43,
    EXPR_INT_FIELD_GLOBAL = 44,
    EXPR_FLOAT_FIELD_GLOBAL = 45,
    EXPR_INT_ARRAY_FIELD_GLOBAL = 46,
    EXPR_FLOAT_ARRAY_FIELD_GLOBAL = 47,
    EXPR_INT_FIELD_LOCAL = 48,
    EXPR_FLOAT_FIELD_LOCAL = 49,
    EXPR_INT_ARRAY_FIELD_LOCAL = 50,
    EXPR_FLOAT_ARRAY_FIELD_LOCAL = 51,
    EXPR_INT_FIELD_PARAM = 52,
    EXPR_FLOAT_FIELD_PARAM = 53,
    EXPR_INT_ARRAY_FIELD_PARAM = 54,
    EXPR_FLOAT_ARRAY_FIELD_PARAM = 55,
    EXPR_SELF_CALL = 56,
    EXPR_STRING_FUNCTION = 57,
    EXPR_CHARS_FIELD_GLOBAL = 58,
    EXPR_CHARS_FIELD_LOCAL = 59,
    EXPR_CHARS_FIELD_PARAM = 60,
};

// The scalar tree of [start, start + length) of a coded expression text, or null after an error.
ExprNode* buildExprTree(CompiledFunction* function, const char* text, int32_t start, int32_t length);

// The condition tree of a span of coded condition text, or null.
ExprNode* buildConditionTree(CompiledFunction* function, const char* text, int32_t start, int32_t length);

// Prepares a tree in place; depth 0 for a root. A null node is ignored.
void prepareExprTree(CompiledFunction* function, int32_t depth, ExprNode* node);

// First comparison letter "a" to "f" of the span outside quotes, parentheses and brackets, or -1.
int32_t findComparisonLetter(const char* text, int32_t start, int32_t length);

// Removes one pair of parentheses enclosing the whole span; false, changing nothing, otherwise.
bool stripSpanParens(const char* text, int32_t* start, int32_t* length);

// Evaluates a comma-separated list of coded expressions into consecutive elements, at most
// `capacity` of them; returns how many were stored. An empty text stores nothing.
int32_t evalIntArgumentList(CompiledFunction* function, const char* text, int32_t* ints, int32_t capacity);
int32_t evalFloatArgumentList(CompiledFunction* function, const char* text, float* floats, int32_t capacity);

// The maths routine of a maths letter, or null ("H" and unknown letters).
MathsRoutine mathsRoutineOfLetter(char letter);

// Fast-call test of a call's argument list (filled by the code that decides fast calls); while it
// is null every argument list counts as failing it, which only keeps the call off the fast path.
using FastCallTest = bool (*)(CompiledFunction* function, CompiledFunction* callee, ExprNode* arguments);
extern FastCallTest exprFastCallTest;

// Float evaluator of a coded-text span, used by evalFloatArgumentList (filled by the coded-text
// evaluators; until then spans are read as constant float expressions).
using CodedFloatEvaluator = float (*)(CompiledFunction* function, const char* text, int32_t start, int32_t length);
extern CodedFloatEvaluator codedFloatEvaluator;
