#pragma once

// The call plan of a script function compiled for a generated tier (bytecode or machine code): its
// lines with their trees flattened into typed int and float steps, so a call of a function with
// int and float parameters binds and runs without the general line loop, the tree walk and the
// call hooks. Only functions whose loops and switches all run as generated loop code get one (their
// lines need no block bookkeeping: each loop is one plan line that runs the loop's routine, see
// jit_plan.h); the executor runs a plan line by line with the same checks as the line loop, and
// every node the plan does not take is evaluated by the tree evaluators, so results are the tree
// tier's. The tree tier keeps no plans: it stays the reference the other tiers are compared with.

#include <atomic>
#include <cstdint>

#include "script/run/executor.h"
#include "script/expressions/expr_node.h"
#include "script/expressions/expr_tree.h"
#include "script/script_records.h"
#include "script/run/tree_eval.h"

struct CompiledFunction;
struct ExprNode;
struct SourceLine;

// Steps of a flattened tree. The I_ steps give an int, the F_ steps a float.
enum PlanOp : uint8_t {
    PLAN_I_LEAF,        // *intLeaf
    PLAN_I_ADD_LEAVES,  // *intLeaf + *rightLeaf, wrapping: the commonest argument and index shapes
    PLAN_I_SUB_LEAVES,
    PLAN_I_FLOAT_LEAF,  // a float leaf truncated
    PLAN_I_ADD,         // wrapping int arithmetic on int steps
    PLAN_I_SUB,
    PLAN_I_MUL,
    PLAN_I_DIV,
    PLAN_I_REM,
    PLAN_I_OF_FLOAT,    // a float step truncated once (arithmetic with float parts)
    PLAN_I_CALL,        // the int entry of a call node
    PLAN_I_TREE,        // any other node: the int tree evaluator
    PLAN_F_LEAF,
    PLAN_F_INT_LEAF,
    PLAN_F_ADD,
    PLAN_F_SUB,
    PLAN_F_MUL,
    PLAN_F_DIV,
    PLAN_F_OF_INT,      // an int step as a float (an int function's result)
    PLAN_F_CALL,        // the float entry of a call node
    PLAN_F_TREE,
};

struct CallPlan;

struct PlanStep {
    uint8_t op;
    int32_t argCount;                      // calls: arguments in the call node's list
    const int32_t* intLeaf;
    const int32_t* rightLeaf;
    const float* floatLeaf;
    const PlanStep* left;
    const PlanStep* right;
    ExprNode* node;                        // the call node or the tree of a _TREE step
    const PlanStep* const* intArguments;   // calls: each argument as an int and as a float step;
    const PlanStep* const* floatArguments; // the callee's parameter kind picks one at the call
    const CallPlan* ownerPlan;             // the plan holding the step: a self call runs it again
    // Self calls: each argument's step for its parameter's kind as the function was compiled (null
    // when a parameter is not an int or a float), bit k of floatParameters set for a float one.
    const PlanStep* const* kindArguments;
    uint32_t floatParameters;
    // Self calls: whether the short self call takes this step (PLAN_SELF_*), found at its first run.
    mutable uint8_t selfCall;
};

inline constexpr uint8_t PLAN_SELF_UNKNOWN = 0;
inline constexpr uint8_t PLAN_SELF_SHORT = 1;    // value frame, parameters as compiled
inline constexpr uint8_t PLAN_SELF_GENERAL = 2;  // the general planned call

// Which of less, equal and greater (bits 0, 1, 2) pass an int comparison (COND_*); a kind that is
// not a comparison passes always. A quick test passes when the mask holds intOutcome's bit.
inline uint8_t intCompareMask(uint8_t kind)
{
    switch (kind) {
    case COND_LESS: return 1;
    case COND_LESS_EQUAL: return 3;
    case COND_EQUAL: return 2;
    case COND_GREATER_EQUAL: return 6;
    case COND_GREATER: return 4;
    case COND_NOT_EQUAL: return 5;
    default: return 7;
    }
}

// The outcome of comparing two ints: 1 less, 2 equal, 4 greater.
inline uint32_t intOutcome(int32_t l, int32_t r)
{
    return 1u << (static_cast<uint32_t>(l > r) + static_cast<uint32_t>(l >= r));
}

// How a plan line runs.
enum PlanLineKind : uint8_t {
    PLAN_LINE_QUICK_INT,    // comparison of two int leaves, jump when false
    PLAN_LINE_QUICK_FLOAT,  // the same with float leaves
    PLAN_LINE_CONDITION,    // any other condition tree, through the condition evaluator
    PLAN_LINE_CODE,         // generated code, continues at its jump target
    PLAN_LINE_CODE_CONDITION,
    PLAN_LINE_ELSE,
    PLAN_LINE_RETURN,
    PLAN_LINE_CALL,         // call statement: the float entry, result dropped
    PLAN_LINE_SELF_CALL,    // self-call statement: the entry of the running call
    PLAN_LINE_LOOP,         // a loop's head: the loop's generated routine, then on at jumpTarget
    PLAN_LINE_OTHER,        // every other statement, as the line loop runs it
};

// 64 bytes, so a line is found by a shift of its index.
struct alignas(64) PlanLine {
    uint8_t kind;
    uint8_t compare;        // quick test: the int outcomes that pass (bit 0 less, 1 equal, 2 greater),
                            // or the comparison kind of floats
    int32_t jumpTarget;
    int32_t sourceLine;
    const void* left;       // leaves of a quick test
    const void* right;
    const PlanStep* intValue;    // return value, or the call of a call statement
    const PlanStep* floatValue;
    SourceLine* line;
};

struct PlanMachineCode;
struct LoopMachineCode;

struct CallPlan {
    const PlanLine* planLines;
    int32_t lineCount;
    bool runsCode;  // a line may run generated code (which wants the precision scope)
    const PlanMachineCode* machineCode = nullptr;  // the whole plan as machine code (jit_plan.h), or null
    // The code of the function's loops: a planned function's PLAN_LINE_LOOP routines (which its
    // plan's machine code calls), or a function without a plan's loops; or null.
    const LoopMachineCode* loopCode = nullptr;
};

// Builds the plan of a function whose code generation has ended (replacing one it had), when its
// lines allow one; otherwise it has none. The function keeps its plan's number in `callPlan`.
// `withLoops` (the machine-code tier): a function whose loops all get generated code is planned too.
void buildCallPlan(CompiledFunction* function, bool withLoops = false);
// Frees the plan of a function whose trees are released; nothing when it has none.
void releaseCallPlan(CompiledFunction* function);
// Plans are kept by number (0: none) in chunks that never move, so a run on any thread finds a
// plan in three loads while another function's plan is built or freed.
inline constexpr int32_t CALL_PLAN_CHUNK_BITS = 10;
inline constexpr int32_t CALL_PLAN_CHUNK = 1 << CALL_PLAN_CHUNK_BITS;
inline constexpr int32_t CALL_PLAN_CHUNKS = 4096;
extern std::atomic<std::atomic<const CallPlan*>*> callPlanChunks[CALL_PLAN_CHUNKS];

// The record kept under a number, or null.
inline const CallPlan* callPlanSlot(int32_t number)
{
    const std::atomic<const CallPlan*>* chunk =
        callPlanChunks[number >> CALL_PLAN_CHUNK_BITS].load(std::memory_order_acquire);
    return chunk[number & (CALL_PLAN_CHUNK - 1)].load(std::memory_order_acquire);
}

// The plan of a function, or null.
inline const CallPlan* callPlanOf(const CompiledFunction* function)
{
    const int32_t number = function->callPlan;
    if (number <= 0) {
        return nullptr;
    }
    return callPlanSlot(number);
}

// A function without a plan keeps the generated code of its loops under the negative of its number
// (so no plan is found for it): the record holds only `loopCode`. Takes the code (freed with the
// record); nothing when the function has a plan or no number is free (the code is freed).
void attachLoopCode(CompiledFunction* function, const LoopMachineCode* code);

// The loop code of a function (planned or not), or null.
inline const LoopMachineCode* loopCodeOf(const CompiledFunction* function)
{
    const int32_t number = function->callPlan < 0 ? -function->callPlan : function->callPlan;
    if (number <= 0) {
        return nullptr;
    }
    const CallPlan* record = callPlanSlot(number);
    return record != nullptr ? record->loopCode : nullptr;
}

// A line assigning an int or float local of `function` from a call of another script function of
// fixed parameters, the call's value stored (`v = f(..)`), added (`v = v + f(..)`, `v += f(..)`) or
// taken away (`v = v - f(..)`, `v -= f(..)`): a callee that may run as a planned call. Only the
// caller's own locals are targets; a callee that reaches the caller again still changes them, so
// the tree form reads the target before the call and the compound form after it.
// The tree evaluates such a line by the callee's return type: an int function's call by its int
// entry, a float function's by its float entry. Then:
// - a float target takes the value as a float, in single precision;
// - an int target takes an int value in wrapping int arithmetic;
// - an int target takes a float value as the assignment handler does: truncated when stored, the
//   tree form (`n = n + f(..)`) in single precision, then truncated, and the compound form
//   (`n += f(..)`) through scriptIntAddFloat.
struct PlannedCallAssignment {
    const ExprNode* call = nullptr;
    CompiledFunction* callee = nullptr;
    float* floatTarget = nullptr;  // one of the two targets is set
    int32_t* intTarget = nullptr;
    int8_t sign = 0;               // 0: the value stored, 1 added, -1 taken away
    bool intCall = false;          // the call runs with its int entry
    bool compound = false;         // `+=` or `-=`
    // A call inside an int tree (plannedCallInIntTree): the tree's nodes from its top down to the
    // call's parent, and the one whose left operand is read before the call (-1 for none).
    static constexpr int32_t TREE_DEPTH = 4;
    const ExprNode* path[TREE_DEPTH] = {};
    // Each path node's operation and the cell of its operand beside the call when that operand is
    // a leaf (a variable or a constant), else null (its tree is walked).
    uint8_t kinds[TREE_DEPTH] = {};
    const int32_t* operands[TREE_DEPTH] = {};
    int32_t depth = 0;
    int32_t readBefore = -1;
};

// Whether line k of `function` is such an assignment (`out` set when it is); its arguments are for
// the caller to judge.
bool plannedCallAssignment(const CompiledFunction* function, const SourceLine& line, int32_t k,
                           PlannedCallAssignment& out);

// Whether line k of `function` stores (`=`) into an int local an int tree of + - * / % nodes with
// one call of another script function's int entry below its top, each node's other operand free
// of calls (`d = (d + f(..)) % 1009`); `out` then holds the call, the callee, the target and the
// path. The tree reads its operands from the left: at most one operand stands on the call's left,
// read before the call, the others after it.
bool plannedCallInIntTree(const CompiledFunction* function, const SourceLine& line, int32_t k,
                          PlannedCallAssignment& out);

// The operand beside the call of path node `i` of such a tree, read as the tree reads it.
inline int32_t plannedTreeOperand(CompiledFunction* function, const PlannedCallAssignment& a, int32_t i)
{
    if (a.operands[i] != nullptr) {
        return *a.operands[i];
    }
    const ExprNode* n = a.path[i];
    return evalTreeInt(function, i == a.readBefore ? n->left : n->right);
}

// The int value of such a tree from the call's value, its operands read as the tree reads them
// (`before` the value of the operand read before the call).
inline int32_t plannedCallTreeValue(CompiledFunction* function, const PlannedCallAssignment& a, int32_t callValue,
                                    int32_t before)
{
    int32_t value = callValue;
    for (int32_t i = a.depth - 1; i >= 0; --i) {
        const bool left = i == a.readBefore;
        const int32_t l = left ? before : value;
        const int32_t r = left ? value : plannedTreeOperand(function, a, i);
        switch (a.kinds[i]) {
        case EXPR_ADD: value = treeWrapAdd(l, r); break;
        case EXPR_SUB: value = treeWrapSub(l, r); break;
        case EXPR_MUL: value = treeWrapMul(l, r); break;
        case EXPR_DIV: value = treeDivideInts(l, r); break;
        default: value = treeRemainderInts(l, r); break;
        }
    }
    return value;
}
