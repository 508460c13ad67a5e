#pragma once

// The function executor: runs one compiled function to its end or its `return`. A function that
// stands for a built-in row calls the row's handler with its parameter records; a script function
// walks its statement lines by statement code.

#include <atomic>
#include <cstdint>

#include "foundation/abi.h"

struct BytecodeBlock;
struct CompiledFunction;
struct ExprNode;
struct ScriptVariable;
struct SourceLine;

// Statement codes of a line (1 to 14 from the statement compiler, 15 to 36 from code generation)
// are the statement compiler's; until it is linked in they are spelled out here.
#if __has_include("script/function_body.h")
#include "script/function_body.h"
#else
enum StatementCode : uint8_t {
    TYPE_OPERATION = 1,
    TYPE_CONDITION = 2,
    TYPE_RETOUR = 3,
    TYPE_ACTION = 4,
    TYPE_FINCONDITION = 5,
    TYPE_FOR = 6,
    TYPE_NEXT = 7,
    TYPE_SWITCH = 8,
    TYPE_BREAK = 9,
    TYPE_CASE = 10,
    TYPE_ENDSWITCH = 11,
    TYPE_ELSE = 12,
    TYPE_WHILE = 13,
    TYPE_ENDWHILE = 14,
    TYPE_NEXTFAST = 15,
    TYPE_OPGENERATED = 16,
    TYPE_CONDITIONQ = 17,
    TYPE_CONDITIONQF = 18,
    TYPE_ENDWHILEQ = 19,
    TYPE_ENDWHILEQF = 20,
    TYPE_WHILEQ = 21,
    TYPE_WHILEQF = 22,
    TYPE_FORFAST = 23,
    TYPE_MERGED = 24,
    TYPE_CONDITIONCODE = 25,
    TYPE_ACTIONREC = 26,
    TYPE_ACTIONCODE = 27,
    TYPE_ACTIONCODEVOID = 28,
    TYPE_ACTIONCODELINK = 29,
    TYPE_OPERATIONOLD = 30,
    TYPE_FORFASTFIXED = 31,
    TYPE_NEXTFASTFIXED = 32,
    TYPE_RUNNABLE = 33,
    TYPE_VECINIT = 34,
    TYPE_OPERATIONCHST = 35,
    TYPE_OPERATIONTABST = 36,
};
#endif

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
#include "script/bytecode.h"

// Generated line code: entered with no arguments; condition code returns 0 or 1.
using LineCode = int32_t(YUB_MSABI*)();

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
