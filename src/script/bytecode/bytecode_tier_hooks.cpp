/*
 * Decides for each line whether its trees can become bytecode, then hands it to the matching
 * generator. The hooks are reached through the table that installBytecodeTierHooks fills, and a
 * false result leaves the line to another way of running. They expect lines in ascending order,
 * because the open run is tracked by line number, and the finish hook after all of them.
 */
#include "script/bytecode/bytecode_tier_hooks.h"

#include "script/bytecode/bytecode_builder.h"
#include "script/bytecode/bytecode_lines.h"
#include "script/bytecode/bytecode_optimiser.h"
#include "script/compile/code_generation.h"
#include "script/compile/handler_select.h"
#include "script/expressions/expr_node.h"
#include "script/expressions/expr_tree.h"
#include "script/run/executor.h"
#include "script/script_records.h"

namespace {

// Bounds the recursion on the native stack: a node at depth 513 makes the whole line unqualified
// instead of being walked.
constexpr int32_t WALK_DEPTH_LIMIT = 512;

// Every call inside the tree is one the builder can make: an int or float built-in whose
// arguments pass the fast-call test (no text, context or copied-back arguments). Self calls and
// string functions stay with the trees.
bool callsQualify(CompiledFunction* function, ExprNode* node, int32_t depth)
{
    if (node == nullptr) {
        return true;
    }
    if (depth > WALK_DEPTH_LIMIT) {
        return false;
    }
    switch (node->kind) {
    case EXPR_SELF_CALL:
    case EXPR_STRING_FUNCTION:
        return false;
    case EXPR_CALL: {
        CompiledFunction* callee = bytecodeCallee(function, node->index);
        if (callee == nullptr || (callee->nativeMode != NATIVE_INT && callee->nativeMode != NATIVE_FLOAT) ||
            !argumentsAllowFastCall(function, callee, node->next)) {
            return false;
        }
        // An accepted call is still walked below, so calls nested in its arguments have to qualify
        // too.
        break;
    }
    default:
        break;
    }
    // Argument lists hang on `next`, so each further argument also uses up one level of the depth
    // limit.
    return callsQualify(function, node->left, depth + 1) && callsQualify(function, node->right, depth + 1) &&
           callsQualify(function, node->next, depth + 1) && callsQualify(function, node->secondIndex, depth + 1);
}

bool bytecodeAssignmentHook(CompiledFunction* function, int32_t lineIndex, SourceLine* line, int32_t targetMode,
                    int32_t /*targetShallow*/)
{
    // The target tree is tested as well, since an index inside it may hold a call. A refusal need
    // not end the run: the next line is then no longer lastCodeLine + 1, so joinBytecodeRun starts
    // a new one.
    if (function == nullptr || line == nullptr || function->fastMode < 1 ||
        !callsQualify(function, line->tree, 0) || !callsQualify(function, line->tree3, 0)) {
        return false;
    }
    return generateBytecodeAssignment(function, lineIndex, line, targetMode) != BYTECODE_LINE_NONE;
}

bool bytecodeConditionHook(CompiledFunction* function, int32_t /*lineIndex*/, SourceLine* line)
{
    if (function == nullptr || line == nullptr || !callsQualify(function, line->tree, 0)) {
        return false;
    }
    return generateBytecodeCondition(function, line);
}

// A refused call ends the open run here or inside generateBytecodeCall, so later lines cannot join
// code from before the call.
bool bytecodeCallHook(CompiledFunction* function, int32_t lineIndex, SourceLine* line)
{
    ExprNode* call = line != nullptr ? line->tree : nullptr;
    if (function == nullptr || call == nullptr || call->kind != EXPR_CALL) {
        if (function != nullptr) {
            endBytecodeRun(function);
        }
        return false;
    }
    line->jumpTarget = lineIndex + 1;
    CompiledFunction* callee = functionTableEntry(function, call->index);
    if (callee == nullptr) {
        endBytecodeRun(function);
        return false;
    }
    if (call->next == nullptr) {
        if (callee->variadic) {
            endBytecodeRun(function);
            return false;
        }
        // No arguments to store: the executor calls the function directly.
        line->type = TYPE_ACTIONCODEVOID;
        endBytecodeRun(function);
        return true;
    }
    // The first test covers this call's own arguments, the second the calls nested inside them.
    if (!argumentsAllowFastCall(function, callee, call->next) || !callsQualify(function, call->next, 0)) {
        endBytecodeRun(function);
        return false;
    }
    return generateBytecodeCall(function, lineIndex, line, callee, call->next) != BYTECODE_LINE_NONE;
}

void bytecodeFinishHook(CompiledFunction* function)
{
    finishFunctionBytecode(function);
}

}  // namespace

void installBytecodeTierHooks(CodeTierHooks* hooks)
{
    if (hooks == nullptr) {
        return;
    }
    hooks->assignment = bytecodeAssignmentHook;
    hooks->condition = bytecodeConditionHook;
    hooks->call = bytecodeCallHook;
    hooks->finish = bytecodeFinishHook;
}
