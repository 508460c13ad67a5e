#pragma once

// Evaluation of condition trees ("and", "or" and the six comparisons) and the quick comparison of
// two plain int or two plain float variables. Comparisons of two int-valued sides compare ints;
// any other comparison compares floats, "==" and "!=" included (2.5 != 2.0).

#include <cstdint>

struct CompiledFunction;
struct ExprNode;

// "and" and "or" evaluate their right side only when the left one does not decide.
bool evalCondition(CompiledFunction* function, const ExprNode* node);

// Both children are int leaves (quickIntCondition) or float leaves (quickFloatCondition); a node
// of another kind gives true.
bool quickIntCondition(CompiledFunction* function, const ExprNode* node);
bool quickFloatCondition(CompiledFunction* function, const ExprNode* node);

// Strips every pair of parentheses that encloses the whole span; false, changing nothing, when the
// span is not enclosed in one.
bool stripAllSpanParens(const char* text, int32_t* start, int32_t* length);

// True when the tree's value is an int in every evaluator: int leaves (prepared calls of int
// functions too) joined by "+", "-", "*" and "#" (an int quotient has a float value in float
// evaluation, so "/" is not int-valued).
bool treeIsIntValued(const ExprNode* node);

// True when the tree is int-valued or also holds int quotients: an int target computes such a
// tree in int arithmetic (quotients truncated toward zero), never through a float.
bool treeIsIntArithmetic(const ExprNode* node);
