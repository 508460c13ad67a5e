#pragma once

// Stores of scalar values into the place an expression names: through a prepared target tree or
// through a coded variable reference. Every element, character and struct word is checked against
// its variable's storage: a read outside gives 0, a store outside is skipped and records the
// run-time error "Indices are overpassing array boundary.".

#include <cstdint>

#include "script/expressions/expr_operands.h"

struct CompiledFunction;
struct ExprNode;
struct ScriptVariable;
struct StructType;

// Script conversions (scriptFloatToInt: truncation toward zero, NaN and values outside the int
// range give -2147483648).
inline int32_t scriptWrapAdd(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
// An int place plus a float delta, in int arithmetic: a whole delta is added with 32-bit wrap
// (no precision lost to a float), a fractional one truncates the exact sum.
int32_t scriptIntAddFloat(int32_t value, float delta);

// Cells of an array variable: count x count2 (count2 0 or less counts as 1), none when count is 0
// or less.
inline int64_t arrayCells(const ScriptVariable* v)
{
    if (v->count <= 0) {
        return 0;
    }
    return static_cast<int64_t>(v->count) * (v->count2 > 0 ? v->count2 : 1);
}

// Addresses inside a variable's storage, null outside it (or for a variable of another kind).
// Arrays hold count x count2 cells; a text holds `count` bytes (a borrowed text of count -1 its
// characters, plus the terminator when reading); a struct value holds `count` bytes.
int32_t* scriptIntElement(ScriptVariable* variable, int32_t element);
float* scriptFloatElement(ScriptVariable* variable, int32_t element);
uint8_t* scriptTextChar(ScriptVariable* variable, int32_t element, bool forWriting);
const StructType* scriptStructTypeOf(const CompiledFunction* function, const ScriptVariable* variable);
// Word element x W + O(member) + sub of a struct variable.
int32_t* scriptStructWord(const CompiledFunction* function, ScriptVariable* variable, int32_t element,
                          int32_t member, int32_t sub);
// Byte (element x W + O(member)) x 4 + sub of a struct variable.
uint8_t* scriptStructByte(const CompiledFunction* function, ScriptVariable* variable, int32_t element,
                          int32_t member, int32_t sub);
// The char field a coded reference names (struct variable, optional element index, member, no
// sub-index) as a text buffer: its first byte, with the field's size in `capacity`. Null for any
// other reference; null with capacity -1 for a char field of an element outside the variable.
char* scriptCharFieldText(CompiledFunction* function, const char* reference, int32_t* capacity);
// Field kind of a member of the variable's struct type, or -1.
int32_t scriptStructFieldKind(const CompiledFunction* function, const ScriptVariable* variable, int32_t member);

// The variable a tree node of a local / global / parameter kind group names, or null.
ScriptVariable* scriptNodeVariable(CompiledFunction* function, const ExprNode* node);

// One resolved place: an int cell, a float cell or a byte; `outside` when an index fell outside
// the storage.
struct ScriptPlace {
    int32_t* intCell = nullptr;
    float* floatCell = nullptr;
    uint8_t* byte = nullptr;
    bool outside = false;
};

// Element `element` of the array, character or struct-member target a node names (kinds 20 to 23,
// 25, 26, 28, 38 to 41, and the int and float members 44, 45, 48, 49, 52, 53 of struct element
// `element`). The node's own index expression is not evaluated.
ScriptPlace scriptElementPlace(CompiledFunction* function, ExprNode* node, int32_t element);

// Tree targets.
void storeFloatToTarget(CompiledFunction* function, float value, ExprNode* node);
void storeIntToTarget(CompiledFunction* function, int32_t value, ExprNode* node);
void addFloatToTarget(CompiledFunction* function, float delta, ExprNode* node);
// The same with an int delta: int places add with 32-bit wrap.
void addIntToTarget(CompiledFunction* function, int32_t delta, ExprNode* node);
// Subtracts an int: an int target wraps; a float target takes cell - (float)value, so that
// subtracting INT_MIN adds 2^31 (its wrapped negation would subtract it again).
void subtractIntFromTarget(CompiledFunction* function, int32_t value, ExprNode* node);
// `=`, `+` or `-` (the first character of the operator text) applied to a character target as a
// byte operation, to any other target as a store or a sum; any other operator changes nothing.
void applyByteOpToTarget(CompiledFunction* function, float value, const char* operatorText, ExprNode* node);
// The same with an int value: int places take it exactly, sums wrap at 32 bits.
void applyIntByteOpToTarget(CompiledFunction* function, int32_t value, const char* operatorText, ExprNode* node);

// Coded references: one zero-terminated variable code.
void storeFloatToCodedRef(CompiledFunction* function, const char* code, float value);
void storeIntToCodedRef(CompiledFunction* function, const char* code, int32_t value);
void copyWordsToCodedRef(CompiledFunction* function, const char* code, const void* words, int32_t count);
// Gives a global, parameter or local text variable the buffer and its size. An owned buffer the
// global or local held before is released.
void setStringBufferOfCode(CompiledFunction* function, const char* code, char* buffer, int32_t size);
// The text of a global, parameter or local; for a struct variable without text the address of
// the field the code names; null otherwise.
char* textOfCodedRef(CompiledFunction* function, const char* code);
