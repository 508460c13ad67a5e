#pragma once

// Tree emitters of the code generator: prepared expression trees become template sequences.
//
// Four forms: the float memory form (values in float slots), the register-stack form (values on the
// x87 stack), the integer form (values in int slots) and conditions (bytes of conditionTemps, the
// whole condition in eax). Every emitter appends at `pos` and returns the new position. An emitter
// that meets a tree it has no code for, a full buffer or an exhausted slot array marks the emission
// failed; the line then stays on the tree tier. The same emitters serve as the qualification test.
//
// Results match the tree evaluator: int-valued work is done in wrapping int arithmetic, element and
// member reads test their index (outside reads 0), floats compare as floats, sines, cosines and the
// tangent call the tree evaluator's routines. The line must run under the single-precision line
// wrapper so that partial results round as float arithmetic does.

#include <cstdint>

struct CompiledFunction;
struct ExprNode;
struct ScriptVariable;
struct SourceLine;

enum ElementFamily { ELEMENT_NONE, ELEMENT_INT, ELEMENT_FLOAT, ELEMENT_CHAR, ELEMENT_MEMBER };

// What an element node reads: the variable record and the cells the checked templates need.
struct ElementAccess {
    ElementFamily family;
    bool parameter;          // data pointer read through its cell when the code runs
    ScriptVariable* variable;
    const int32_t* count;    // the int32 the index is tested against
    uint64_t base;           // data address (locals, globals) or pointer cell (parameters, texts)
    bool floatMember;        // members: float field
    int32_t recordBytes;     // members: bytes per record
    uint64_t memberAddress;  // members: the field in record 0
};

// Element access of a node, or family ELEMENT_NONE when generated code has no checked form for it:
// built-in rows and two-dimensional arrays have no count cell, borrowed texts (count -1) end at their
// terminator, parameter structs and nested fields have no fixed layout here.
ElementAccess jitElementAccess(CompiledFunction* function, const ExprNode* node);

// Where code goes while one line is generated.
struct JitEmitter {
    CompiledFunction* function;
    uint8_t* out;
    int32_t capacity;     // bytes available at out
    bool failed;          // set by any emitter that cannot produce code
    int32_t stackDepth;   // x87 registers in use by the register-stack form
    bool allowCalls;      // built-in calls may be emitted (not inside conditions)
};

// A fresh emitter writing into out[0, capacity).
JitEmitter jitMakeEmitter(CompiledFunction* function, uint8_t* out, int32_t capacity);

// Float memory form. The value lands in `destination` when given (the line's float variable or
// a cell), else in the float slot at floatTop, which is taken. `where` (optional) receives the cell.
int32_t emitFloatTree(JitEmitter& e, int32_t pos, const ExprNode* node, float* destination, float** where);

// Register-stack form: the value ends in st0.
int32_t emitStackTree(JitEmitter& e, int32_t pos, const ExprNode* node);

// Integer form: the value lands in the int slot at intTop (taken), or in `destination` when given.
int32_t emitIntTree(JitEmitter& e, int32_t pos, const ExprNode* node, int32_t* destination, int32_t** where);

// The int value an int target receives, in the int slot at intTop (taken): an int-valued tree
// (int leaves joined by +, -, *, %) in wrapping int arithmetic, any other tree computed as a float
// and truncated toward zero (NaN and out-of-range values give INT_MIN).
int32_t emitIntValue(JitEmitter& e, int32_t pos, const ExprNode* node, int32_t** where);

// Condition: writes the byte at conditionTop; with `top`, ends with the load of byte 0 into eax.
int32_t emitCondition(JitEmitter& e, int32_t pos, const ExprNode* node, bool top);

// Stores of a built-in call's arguments (argument nodes linked by next) into the callee's records.
int32_t emitCallArguments(JitEmitter& e, int32_t pos, CompiledFunction* callee, const ExprNode* arguments);

// The handler calls: int result in eax; float result on st0.
int32_t emitIntHandlerCall(JitEmitter& e, int32_t pos, const void* handler, const void* records);
int32_t emitFloatHandlerCall(JitEmitter& e, int32_t pos, const void* handler, const void* records);

// Plain assignment of `source` to an int (intCell) or float (floatCell) variable; exactly one is
// set. The stack variant computes a float value in the register-stack form. Int targets receive
// emitIntValue's value.
int32_t emitAssignment(JitEmitter& e, int32_t pos, int32_t* intCell, float* floatCell, const ExprNode* source);
int32_t emitStackAssignment(JitEmitter& e, int32_t pos, int32_t* intCell, float* floatCell, const ExprNode* source);

// True when node is an int leaf (a bound int cell), a float leaf, or the node's own constant.
bool jitIsIntLeaf(const ExprNode* node);
bool jitIsFloatLeaf(const ExprNode* node);

// An int constant divisor the multiply form takes (magnitude 1 .. 2^31-1; 0, -1 and INT_MIN keep
// the guarded division): q = (n * multiplier >> shift) + (sign bit of n) is n / magnitude
// truncated for every int n (multiplier = floor(2^shift / magnitude) + 1, shift = 31 +
// ceil(log2 magnitude), so the 64-bit product never overflows); n - q * magnitude is n % R.
struct JitConstantDivisor {
    bool taken;
    bool negative;
    uint32_t magnitude;
    uint64_t multiplier;
    uint32_t shift;
};
JitConstantDivisor jitConstantDivisor(const ExprNode* divisor);

// The variable letter of an element or char node: 'V' for its local kind, 'G' for its global kind,
// 'P' (a parameter) otherwise.
inline char jitVariableLetter(uint8_t kind, uint8_t local, uint8_t global)
{
    return kind == local ? 'V' : kind == global ? 'G' : 'P';
}

// Qualification: whether the form has code for the whole tree (emits into a scratch buffer).
bool jitFloatTreeQualifies(CompiledFunction* function, const ExprNode* node);
bool jitStackTreeQualifies(CompiledFunction* function, const ExprNode* node);
bool jitIntTreeQualifies(CompiledFunction* function, const ExprNode* node);
bool jitConditionQualifies(CompiledFunction* function, const ExprNode* node);

// Allocates the function's scratch areas (temporaries, condition bytes, spare cells) when missing;
// they live until the function is released. False when memory runs out.
bool jitAllocateTemps(CompiledFunction* function);
