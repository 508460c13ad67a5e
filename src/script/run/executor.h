#pragma once

// The function executor: runs one compiled function to its end or its `return`. A function that
// stands for a built-in row calls the row's handler with its parameter records; a script function
// walks its statement lines by statement code.

#include <atomic>
#include <cstdint>

#include "foundation/abi.h"
#include "script/compile/function_body.h"  // the statement codes the executor dispatches on
#include "script/machine/jit_code_block.h"

struct BytecodeBlock;
struct CompiledFunction;
struct ExprNode;
struct ScriptVariable;
struct SourceLine;

// Kinds of comparison nodes in condition trees.
enum ConditionKind : uint8_t {
    COND_AND = 30,
    COND_OR = 31,
    COND_EQUAL = 32,
    COND_GREATER_EQUAL = 33,
    COND_LESS_EQUAL = 34,
    COND_GREATER = 35,
    COND_LESS = 36,
    COND_NOT_EQUAL = 37,
};

// Open for, while and matched switch blocks one run keeps track of; the statement compiler allows
// 31 nested blocks, so a run never needs more.
inline constexpr int32_t EXECUTOR_BLOCK_LIMIT = 32;

// Runs nested on one thread (calls, self calls, handlers calling back). A run past this depth
// returns 0 at once, so a script cannot overflow the thread's stack.
inline constexpr int32_t EXECUTOR_NESTING_LIMIT = 400;

// Services the executor and the assignment handlers reach through pointers: the tree and
// condition evaluators, the locals frames of self calls and the bytecode runners (installed here),
// and what the layers built after them install at static set-up: call binding, parallel functions
// and struct values. An entry left null makes the step it serves do nothing (values read 0). Tests put
// stand-ins here. String functions (installed here) and the host's texture pixels are reached
// through the tree layer's treeStringFunctionHook and treePixelHook, for trees, coded text and
// member lines alike.
struct ExecutorHooks {
    int32_t (*evalTreeInt)(CompiledFunction* function, ExprNode* node) = nullptr;
    float (*evalTreeFloat)(CompiledFunction* function, ExprNode* node) = nullptr;
    bool (*evalCondition)(CompiledFunction* function, ExprNode* node) = nullptr;
    void (*bindCallArguments)(CompiledFunction* caller, CompiledFunction* callee, ExprNode* arguments) = nullptr;
    void (*bindSelfCallArguments)(CompiledFunction* caller, CompiledFunction* callee, ExprNode* arguments) = nullptr;
    void (*adoptStringArguments)(CompiledFunction* caller, CompiledFunction* callee, ExprNode* arguments) = nullptr;
    void (*bindCallArgumentsFromText)(CompiledFunction* caller, CompiledFunction* callee, const char* text) = nullptr;
    void (*returnStringArgumentsFromText)(CompiledFunction* caller, CompiledFunction* callee, const char* text) = nullptr;
    ExprNode* (*buildVariadicArguments)(CompiledFunction* function, CompiledFunction* caller,
                                        CompiledFunction* callee, const char* text) = nullptr;
    // Save and restore the locals and parameters around a self call; false when no level is free
    // (push) or none is saved (pop).
    bool (*pushLocalsFrame)(CompiledFunction* function) = nullptr;
    bool (*popLocalsFrame)(CompiledFunction* function) = nullptr;
    float (*runBytecode)(BytecodeBlock* block) = nullptr;
    uint8_t (*runBytecodeCondition)(BytecodeBlock* block) = nullptr;
    int32_t (*runParallel)(CompiledFunction* function) = nullptr;
    // Struct value assignment of a line (handler row 9).
    void (*assignStructValue)(SourceLine* line) = nullptr;
};
extern ExecutorHooks executorHooks;

// bytecodeTier (the bytecode layer's switch) selects, for lines that have generated code, the
// bytecode (non-zero) over the machine code (0).
#include "script/bytecode/bytecode.h"

// Generated line code: entered with no arguments; condition code returns 0 or 1.
using LineCode = int32_t(YUB_MSABI*)();

// Every call into generated line code. Where single precision is not kept for a whole function
// (x86), it is set for this call only.
[[gnu::always_inline]] inline int32_t jitRunCode(LineCode code)
{
    const JitSinglePrecisionScope precision(!JIT_PRECISION_PER_FUNCTION);
    return code();
}

int32_t runScriptFunction(CompiledFunction* function, int32_t* hostValues, const char* callText);
float runScriptFunctionFloat(CompiledFunction* function, int32_t* hostValues, const char* callText);
int32_t callScriptFunction(CompiledFunction* function, int32_t* hostValues, const char* callText);
void runVectorInitLine(CompiledFunction* function, SourceLine* line);

// Runs a line's generated code (machine code or, in the bytecode tier, its bytecode block).
int32_t runLineCode(SourceLine* line);
// The value of generated value code: run it, then read the function's result cell.
float runLineValueCode(SourceLine* line);

// The function table entry `index` of `function`'s program, or null when out of range or removed.
CompiledFunction* functionTableEntry(const CompiledFunction* function, int32_t index);

// The run side of a call node inside an expression (kinds 11 and 56): binds the arguments through
// the binding services, runs the callee once with the entry of the wanted result and adopts string
// arguments. Installed as the tree layer's call hooks.
int32_t runTreeCallInt(CompiledFunction* function, const ExprNode* node);
float runTreeCallFloat(CompiledFunction* function, const ExprNode* node);

// Tree values through the installed evaluators; 0 for a null node or a missing evaluator.
int32_t executorTreeInt(CompiledFunction* function, ExprNode* node);
float executorTreeFloat(CompiledFunction* function, ExprNode* node);
bool executorCondition(CompiledFunction* function, ExprNode* node);

// The quick tests of one comparison node: both children are int (float) leaves. Ints compare as
// ints, floats as floats; a kind other than the six comparisons is true.
bool quickIntTest(const ExprNode* node);
bool quickFloatTest(const ExprNode* node);
