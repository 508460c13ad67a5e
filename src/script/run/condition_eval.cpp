/*
 * Decides conditions for the script runner, either by walking an expression tree or by comparing
 * two variables directly through their leaf pointers. A comparison first has both sides classified
 * by a recursive check of their node kinds, which selects int or float evaluation; "and" and "or"
 * recurse until they reach comparisons. The quick variants skip classification and evaluation
 * entirely. Separately, a text helper trims enclosing parentheses from a span by adjusting its
 * start and length, leaving the text itself untouched.
 */
#include "script/run/condition_eval.h"

#include "script/compile/text_scanners.h"
#include "script/expressions/expr_node.h"
#include "script/expressions/expr_tree.h"
#include "script/run/tree_eval.h"

namespace {

template <typename T>
bool compare(uint8_t kind, T a, T b)
{
    switch (kind) {
    case EXPR_EQUAL:
        return a == b;
    case EXPR_NOT_EQUAL:
        return a != b;
    case EXPR_GREATER_EQUAL:
        return a >= b;
    case EXPR_LESS_EQUAL:
        return a <= b;
    case EXPR_GREATER:
        return a > b;
    case EXPR_LESS:
        return a < b;
    default:
        return true;
    }
}

bool isComparison(uint8_t kind)
{
    // Relies on the six comparison kinds being contiguous in the enumeration, with EXPR_EQUAL
    // first and EXPR_NOT_EQUAL last; reordering them breaks every caller.
    return kind >= EXPR_EQUAL && kind <= EXPR_NOT_EQUAL;
}

// Int leaves (calls of int functions among them) joined by "+", "-", "*", "#" and, when
// `withDivision`, "/".
bool intValued(const ExprNode* node, bool withDivision)
{
    if (node == nullptr) {
        return false;
    }
    switch (node->kind) {
    case EXPR_DIV:
        if (!withDivision) {
            return false;
        }
        [[fallthrough]];
    case EXPR_ADD:
    case EXPR_MUL:
    case EXPR_REM:
        return intValued(node->left, withDivision) && intValued(node->right, withDivision);
    case EXPR_SUB: {
        const ExprNode* last = node;
        // Subtractions are chained through `next`: each link holds one operand on its left, and
        // only the last link's right side is checked as the final operand.
        for (const ExprNode* link = node; link != nullptr; link = link->next) {
            // A leading minus leaves an empty left side: the constant 0.
            if (!intValued(link->left, withDivision)) {
                return false;
            }
            last = link;
        }
        return intValued(last->right, withDivision);
    }
    case EXPR_INT_LOCAL:
    case EXPR_INT_GLOBAL:
    case EXPR_INT_CONST_ROW:
    case EXPR_INT_PARAM:
    case EXPR_HOST_INT:
    case EXPR_INT_CONST:
    case EXPR_INT_ELEMENT_LOCAL:
    case EXPR_INT_ELEMENT_GLOBAL:
    case EXPR_INT_ELEMENT_ROW:
    case EXPR_INT_ELEMENT_PARAM:
    case EXPR_CHAR_LOCAL:
    case EXPR_CHAR_GLOBAL:
    case EXPR_CHAR_PARAM:
    case EXPR_SHIFT_LEFT:
    case EXPR_SHIFT_RIGHT:
    case EXPR_INT_FIELD_GLOBAL:
    case EXPR_INT_ARRAY_FIELD_GLOBAL:
    case EXPR_INT_FIELD_LOCAL:
    case EXPR_INT_ARRAY_FIELD_LOCAL:
    case EXPR_INT_FIELD_PARAM:
    case EXPR_INT_ARRAY_FIELD_PARAM:
    case EXPR_STRING_FUNCTION:
    case EXPR_CHARS_FIELD_GLOBAL:
    case EXPR_CHARS_FIELD_LOCAL:
    case EXPR_CHARS_FIELD_PARAM:
        return true;
    case EXPR_CALL:
    case EXPR_SELF_CALL:
        // Preparation marks calls of int functions and int built-ins: their value is an int.
        return node->valueKind == EXPR_VALUE_INT;
    // An int kind missing from the list above ends up here, and its comparisons then go through
    // floats.
    default:
        return false;
    }
}

}  // namespace

bool treeIsIntValued(const ExprNode* node)
{
    return intValued(node, false);
}

bool treeIsIntArithmetic(const ExprNode* node)
{
    return intValued(node, true);
}

bool evalCondition(CompiledFunction* function, const ExprNode* node)
{
    if (node == nullptr) {
        return false;
    }
    switch (node->kind) {
    case EXPR_AND:
        return evalCondition(function, node->left) && evalCondition(function, node->right);
    case EXPR_OR:
        return evalCondition(function, node->left) || evalCondition(function, node->right);
    default:
        break;
    }
    // A bare value is no condition: as a side of "and" or "or" it counts as false, even when it is
    // nonzero.
    if (!isComparison(node->kind)) {
        return false;
    }
    // Large ints lose digits as floats: two int sides compare as ints.
    if (treeIsIntValued(node->left) && treeIsIntValued(node->right)) {
        // For example, 16777217 == 16777216 is false here, while as floats both sides would round
        // to 16777216 and match. The left value goes into a local first because C++ leaves the
        // evaluation order of call arguments open, and either side may contain calls.
        const int32_t a = evalTreeInt(function, node->left);
        return compare(node->kind, a, evalTreeInt(function, node->right));
    }
    // One side that is not int-valued is enough to get here, a "/" at any depth included. With a
    // NaN operand only "!=" passes.
    const float a = evalTreeFloat(function, node->left);
    return compare(node->kind, a, evalTreeFloat(function, node->right));
}

bool quickIntCondition(CompiledFunction*, const ExprNode* node)
{
    // Unlike evalCondition, which gives false for a null or non-comparison node, the quick forms
    // give true, so the two are not interchangeable.
    if (node == nullptr || !isComparison(node->kind) || node->left == nullptr || node->right == nullptr ||
        node->left->intLeaf == nullptr || node->right->intLeaf == nullptr) {
        return true;
    }
    return compare(node->kind, *node->left->intLeaf, *node->right->intLeaf);
}

bool quickFloatCondition(CompiledFunction*, const ExprNode* node)
{
    if (node == nullptr || !isComparison(node->kind) || node->left == nullptr || node->right == nullptr ||
        node->left->floatLeaf == nullptr || node->right->floatLeaf == nullptr) {
        return true;
    }
    return compare(node->kind, *node->left->floatLeaf, *node->right->floatLeaf);
}

bool stripAllSpanParens(const char* text, int32_t* start, int32_t* length)
{
    if (!stripSpanParens(text, start, length)) {
        return false;
    }
    while (*length >= 2 && text[*start] == '(') {
        // Stop when the "(" at the start closes before the span's last character.
        int32_t depth = 0;
        // Stays -1 when nothing closes the parenthesis, which never equals the last position, so
        // the loop ends.
        int32_t close = -1;
        for (int32_t i = *start; i < *start + *length; ++i) {
            const char c = text[i];
            if (srcIsTokenMarker(c)) {
                // The byte after a marker is data and could equal a parenthesis, so it must not be
                // counted.
                ++i;
            } else if (c == '(') {
                ++depth;
            } else if (c == ')' && --depth == 0) {
                close = i;
                break;
            }
        }
        // With "(a)+(b)" the first parenthesis closes at offset 2 while the last character is at
        // offset 6, so nothing more is stripped; "(a)" closes at its last offset, 2, and becomes
        // "a".
        if (close != *start + *length - 1) {
            break;
        }
        ++*start;
        *length -= 2;
    }
    return true;
}
