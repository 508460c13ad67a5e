/*
 * Picks the statement-handler row for an assignment line and decides whether a call's arguments
 * may take the fast call path. For a line, the operator text and the target node are reduced to
 * two small enums, then one of two row tables, chosen by bytecodeTier, turns them into a number
 * that binding maps to a routine. Both tables start from the line's present row and hand it back
 * when no case fits, so expression, trees and generated code must be in place before selection.
 * For a call, the trees of int and float arguments are walked with the function's inlinable flag
 * as the shared result.
 */
#include "script/compile/handler_select.h"

#include <cstring>

#include "script/expressions/expr_node.h"
#include "script/expressions/expr_tree.h"
#include "script/run/assign_handlers.h"
#include "script/run/executor.h"
#include "script/script_records.h"

namespace {

enum class AssignOp { None, Set, Add, Sub, Increment, Decrement };

enum class TargetClass { IntVar, FloatVar, Char, IntElement, FloatElement, IntMember, FloatMember, Other };

// The text starts at the operator. The second character separates the compound forms: "+=x" is
// Add, while a plus followed by anything else, the end of the text included, is Increment. Null or
// empty text gives None.
AssignOp operatorOf(const char* expression)
{
    if (expression == nullptr) {
        return AssignOp::None;
    }
    switch (expression[0]) {
    case '=':
        return AssignOp::Set;
    case '+':
        return expression[1] == '=' ? AssignOp::Add : AssignOp::Increment;
    case '-':
        return expression[1] == '=' ? AssignOp::Sub : AssignOp::Decrement;
    default:
        return AssignOp::None;
    }
}

// Leaf pointers are tested before the kind, so a node with an int or float leaf counts as a plain
// variable whatever its kind says.
TargetClass classOf(const ExprNode* target)
{
    if (target == nullptr) {
        return TargetClass::Other;
    }
    if (target->intLeaf != nullptr) {
        return TargetClass::IntVar;
    }
    if (target->floatLeaf != nullptr) {
        return TargetClass::FloatVar;
    }
    switch (target->kind) {
    case 25:
    case 26:
    case 28:
        return TargetClass::Char;
    case 20:
    case 21:
    case 22:
    case 23:
        return TargetClass::IntElement;
    case 38:
    case 39:
    case 40:
    case 41:
        return TargetClass::FloatElement;
    case 44:
    case 48:
        return TargetClass::IntMember;
    case 45:
    case 49:
        return TargetClass::FloatMember;
    default:
        return TargetClass::Other;
    }
}

// The plain row of a column: int variable, float variable, any other target.
int32_t plainRow(int32_t base, TargetClass c)
{
    return base + (c == TargetClass::IntVar ? 0 : c == TargetClass::FloatVar ? 1 : 2);
}

// Offset of a string character, int element or float element within a row group; -1 otherwise.
int32_t elementColumn(TargetClass c)
{
    switch (c) {
    case TargetClass::Char: return 0;
    case TargetClass::IntElement: return 1;
    case TargetClass::FloatElement: return 2;
    default: return -1;
    }
}

int32_t selectBytecodeRow(const SourceLine* line, AssignOp op, TargetClass c, int32_t row)
{
    switch (op) {
    case AssignOp::Set:
        // codeFlag outranks the tree: row 9 with the flag, 0 to 2 with a tree, 10 when the line
        // has neither.
        row = line->codeFlag ? 9 : line->tree != nullptr ? plainRow(0, c) : 10;
        break;
    case AssignOp::Add: row = plainRow(3, c); break;
    case AssignOp::Sub: row = plainRow(6, c); break;
    case AssignOp::Increment: row = plainRow(11, c); break;
    case AssignOp::Decrement: row = plainRow(14, c); break;
    case AssignOp::None: break;
    }
    // The nine Set, Add and Sub rows 0 to 8 have a bytecode twin 17 higher: Add to a float
    // variable moves from 4 to 21. Rows from 9 up stay as they are even when bytecode is present.
    if (line->bytecode != nullptr && row < 9) {
        row += 17;
    }
    return row;
}

// A row that counts on jitCode or jitCode2 may be chosen only when that pointer is set. Numbers
// overlap with the bytecode table: 20 is Add to an int variable there and Set of a string
// character here, so a row means something only together with the tier it was chosen for.
int32_t selectCodeRow(const SourceLine* line, AssignOp op, TargetClass c, int32_t row)
{
    const ExprNode* value = line->tree;
    const ExprNode* target = line->tree3;
    const bool hasCode = line->jitCode != nullptr;
    const bool hasIndexCode = line->jitCode2 != nullptr;
    const bool intLeaf = value != nullptr && value->intLeaf != nullptr;
    const bool floatLeaf = value != nullptr && value->floatLeaf != nullptr;
    const bool plainIndex = target != nullptr && target->next != nullptr && target->next->intLeaf != nullptr;
    const int32_t setRow = line->codeFlag ? 9 : plainRow(0, c);

    // Struct-member targets with generated index code.
    if (target != nullptr && value != nullptr && (c == TargetClass::IntMember || c == TargetClass::FloatMember) &&
        hasIndexCode) {
        const int32_t m = c == TargetClass::IntMember ? 0 : 1;
        if (op == AssignOp::Set || op == AssignOp::Add || op == AssignOp::Sub) {
            // The operator gives 0, 2 or 4 and a float member adds 1. Subtracting an int leaf from
            // an int member without value code gives 68 + 4 + 0 = 72.
            const int32_t group = op == AssignOp::Set ? 0 : op == AssignOp::Add ? 2 : 4;
            if (hasCode) {
                return 62 + group + m;
            }
            if (floatLeaf) {
                return 74 + group + m;
            }
            if (intLeaf) {
                return 68 + group + m;
            }
            return row;
        }
        row = setRow;
    } else if (c == TargetClass::IntMember || c == TargetClass::FloatMember) {
        row = setRow;
    }

    // Stays -1 for targets that have no element rows, so each use below tests it before adding it
    // to a base.
    const int32_t column = elementColumn(c);
    switch (op) {
    case AssignOp::Set:
        if (!hasCode || value == nullptr) {
            return line->codeFlag ? 9 : value != nullptr ? plainRow(0, c) : 10;
        }
        if (c == TargetClass::IntVar) {
            return 17;
        }
        if (c == TargetClass::FloatVar) {
            return 18;
        }
        if (!hasIndexCode) {
            return plainIndex && column >= 0 ? 23 + column : 19;
        }
        if (column < 0) {
            return row;
        }
        // Leaf values have rows of their own ahead of the general 20 + column. A float element set
        // from an int leaf gets 32 + 2 = 34 with a plain index and 26 + 2 = 28 otherwise.
        if (floatLeaf) {
            return (plainIndex ? 35 : 29) + column;
        }
        if (intLeaf) {
            return (plainIndex ? 32 : 26) + column;
        }
        return 20 + column;
    case AssignOp::Add:
    case AssignOp::Sub: {
        const bool add = op == AssignOp::Add;
        if (hasCode) {
            if (c == TargetClass::IntVar) {
                return add ? 38 : 41;
            }
            if (c == TargetClass::FloatVar) {
                return add ? 39 : 42;
            }
            if (!hasIndexCode) {
                return add ? 40 : 43;
            }
            return column >= 0 ? (add ? 44 : 47) + column : row;
        }
        // Without value code the value has to be a leaf: subtracting an int leaf from an int
        // element gives 53 + 1 = 54. Any other value keeps the earlier row.
        if (hasIndexCode) {
            if (column < 0) {
                return row;
            }
            if (floatLeaf) {
                return (add ? 56 : 59) + column;
            }
            if (intLeaf) {
                return (add ? 50 : 53) + column;
            }
            return row;
        }
        return plainRow(add ? 3 : 6, c);
    }
    case AssignOp::Increment:
        return plainRow(11, c);
    case AssignOp::Decrement:
        return plainRow(14, c);
    case AssignOp::None:
        break;
    }
    return row;
}

bool isFastMathsLetter(char c)
{
    // strchr also matches the terminator, so an empty text would pass without the first test. Case
    // matters in both lists: 'Z' is here, 'z' in the slow one.
    return c != '\0' && std::strchr("QRUWYZqr", c) != nullptr;
}

bool isSlowMathsLetter(char c)
{
    return c != '\0' && std::strchr("HSswz", c) != nullptr;
}

// Bounds the recursion of scanArgumentTree, so a very deep tree is refused instead of using up the
// stack.
constexpr int32_t SCAN_DEPTH_LIMIT = 512;

// Tree preparation asks this test for the calls it may put on the fast path.
[[maybe_unused]] const bool handlerSelectInstalled = [] {
    // Runs during static initialisation; the bool exists to give the assignment a place to run.
    exprFastCallTest = argumentsAllowFastCall;
    return true;
}();

}  // namespace

void selectAssignmentHandler(CompiledFunction* function, SourceLine* line)
{
    if (line == nullptr) {
        return;
    }
    line->ownerFunction = function;
    const AssignOp op = operatorOf(line->expression);
    const TargetClass c = classOf(line->tree3);
    const int32_t row = bytecodeTier.load(std::memory_order_relaxed) != 0
                            ? selectBytecodeRow(line, op, c, line->handlerRow)
                            : selectCodeRow(line, op, c, line->handlerRow);
    // The highest row the tables produce is 74 + 4 + 1 = 79, so the narrowing loses nothing.
    line->handlerRow = static_cast<uint8_t>(row);
}

void bindAssignmentHandler(CompiledFunction* function, SourceLine* line)
{
    selectAssignmentHandler(function, line);
    if (line != nullptr) {
        line->handler = statementHandlerForRow(line->handlerRow);
    }
}

bool argumentsAllowFastCall(CompiledFunction* function, CompiledFunction* callee, ExprNode* arguments)
{
    if (function == nullptr || callee == nullptr) {
        return false;
    }
    if (callee->copyBackStrings || callee->nativeMode == NATIVE_CONTEXT || callee->parallel || callee->variadic) {
        return false;
    }
    int32_t k = 0;
    // Arguments pair with parameters by position, and the second bound keeps k inside params. An
    // empty argument list passes.
    for (ExprNode* argument = arguments; argument != nullptr && k < SCRIPT_PARAM_COUNT; argument = argument->next, ++k) {
        switch (callee->params[k].kind) {
        case VAR_INT:
        case VAR_FLOAT:
            // The flag carries the scan's answer, so it is set before each scan and its former
            // value is lost. Two scans for the same function must not overlap.
            function->inlinable = 1;
            scanArgumentTree(function, 0, argument->right);
            if (function->inlinable == 0) {
                return false;
            }
            break;
        case VAR_TEXT:
            return false;
        case VAR_STRUCT:
            // Two characters are a letter and an index byte, a whole variable. Longer text has an
            // index or member, and 'P' names a parameter; both are refused.
            if (argument->text == nullptr || std::strlen(argument->text) > 2 || argument->text[0] == 'P') {
                return false;
            }
            break;
        default:
            break;
        }
    }
    return true;
}

// Clears the flag but never sets it, so the caller must set it to 1 first. One child is followed
// by recursion and the other by the loop; depth grows on both paths, so long chains meet the limit
// too.
void scanArgumentTree(CompiledFunction* function, int32_t depth, ExprNode* node)
{
    if (function == nullptr) {
        return;
    }
    while (node != nullptr) {
        if (depth > SCAN_DEPTH_LIMIT) {
            function->inlinable = 0;  // deeper than any translated argument: not for the fast path
            return;
        }
        switch (node->kind) {
        case 1:
        case 3:
        case 4:
        case 5:
        case 30:
        case 31:
        case 32:
        case 33:
        case 34:
        case 35:
        case 36:
        case 37:
            scanArgumentTree(function, depth + 1, node->left);
            node = node->right;
            break;
        case 2: {
            ExprNode* term = node;
            // Terms are linked through next. Each one's left side is scanned, and the right side
            // only where the chain ends, at a term without next or of kind 1.
            for (; term != nullptr && (term->kind == 2 || term->kind == 1); term = term->next) {
                scanArgumentTree(function, depth + 1, term->left);
                if (term->next == nullptr || term->kind == 1) {
                    scanArgumentTree(function, depth + 1, term->right);
                    break;
                }
            }
            return;
        }
        case 20:
        case 21:
        case 22:
        case 38:
        case 39:
        case 40:
        case 44:
        case 45:
        case 48:
        case 49:
        case 52:
        case 53:
            node = node->next;
            break;
        case 46:
        case 47:
        case 50:
        case 51:
            scanArgumentTree(function, depth + 1, node->next);
            node = node->secondIndex;
            break;
        case 14: {
            // A fast letter goes on to its operand, a slow one refuses the tree, and any other
            // letter or a null text ends this branch with the flag untouched.
            const char letter = node->text != nullptr ? node->text[0] : '\0';
            if (isFastMathsLetter(letter)) {
                node = node->next;
                break;
            }
            if (isSlowMathsLetter(letter)) {
                function->inlinable = 0;
            }
            return;
        }
        case 11:
        case 23:
        case 41:
        case 25:
        case 26:
        case 28:
        case 54:
        case 55:
        case 56:
            function->inlinable = 0;
            return;
        default:
            return;
        }
        ++depth;
    }
}
