#pragma once

// Builds the bytecode of one statement line from its prepared expression trees: values,
// conditions, built-in calls and assignments. One typed instruction per operation; variables and
// constants are used in place through their addresses, constants ride in the instruction's
// literal, the top-level result goes straight into a plain target, and intermediate values use
// the owner's temporaries in stack order (a whole value lands in float slot 0, a condition in
// condition slot 0, when the counters were 0 at the start).
//
// A tree node the builder has no rule for (or a temporary count beyond the owner's arrays) marks
// the block incomplete: such a block never runs and the line belongs to the tree tier.

#include <cstdint>

#include "script/bytecode/bytecode.h"

struct CompiledFunction;
struct ExprNode;
struct SourceLine;

inline constexpr const char* BYTECODE_MISSING_TREE_MESSAGE = "missspelling of definitions";

// Instructions leaving the value of `tree` in the next float temporary or, with a line whose target
// is a plain float variable, in that variable. Returns -1 when the value went straight into the
// line's plain int target ("+" and "*" of the mixed int forms), otherwise 1.
int32_t buildFloatValue(BytecodeBlock* block, SourceLine* line, ExprNode* tree);

// Instructions leaving the value of `tree` in the next int temporary.
void buildIntValue(BytecodeBlock* block, ExprNode* tree);

// Instructions leaving the result byte of a condition tree in the next condition slot.
void buildCondition(BytecodeBlock* block, ExprNode* tree);

// Stores the arguments (nodes linked through next, value tree in right) into the callee's
// parameter records. Every computed argument is evaluated before the first record is written, so
// an argument that calls the same callee cannot overwrite an earlier argument.
void buildCallArguments(BytecodeBlock* block, CompiledFunction* callee, ExprNode* arguments);

// buildCallArguments, then the handler call whose result is dropped. An int or float built-in only.
void buildCall(BytecodeBlock* block, CompiledFunction* callee, ExprNode* arguments);

// "=" to a plain int or float variable.
void buildPlainAssignment(BytecodeBlock* block, SourceLine* line, ExprNode* value);

// The store of an array or text element: operator kind 0 "=", 1 "+=", 2 "-="; a computed value is
// already in the first int temporary (an int-valued tree) or the first float temporary; the index
// code is in `spare` and leaves the index in int slot `indexSlot`. Returns 1, or 0 when the target
// has no store form.
int32_t buildElementStore(BytecodeBlock* block, BytecodeBlock* spare, SourceLine* line, int32_t operatorKind,
                          ScriptVariable* target, int32_t indexSlot = 0);

enum BytecodeLineResult : int32_t {
    BYTECODE_LINE_NONE = 0,   // nothing usable was built: the line stays with the tree tier
    BYTECODE_LINE_VALUE = 1,  // the block leaves the value in float slot 0; the handler completes
    BYTECODE_LINE_PLAIN = 2,  // the block does the whole line; joined to the run or its head
};

// The entry for an assignment line (operator "=", "+=", "-=", or "~k" declaring offset register k):
// builds into `block` (and the index code into `spare`), sets the line's jump target and type and
// the run state. `targetMode` is what preparing the target left in fastMode (2 text character,
// 3 int element, 4 float element, 66 struct member element, below 2 a plain target).
BytecodeLineResult buildAssignment(BytecodeBlock* block, BytecodeBlock* spare, int32_t lineIndex, SourceLine* line,
                                   int32_t targetMode);

// The callee of a call node (index in the program's function table), or null.
CompiledFunction* bytecodeCallee(CompiledFunction* function, int32_t index);
