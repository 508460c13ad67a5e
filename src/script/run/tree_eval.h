#pragma once

// Evaluators of prepared expression trees inside one running function, as a 32-bit int or a
// 32-bit float. Leaves with a bound pointer are read through it; every other read is checked: an
// element, character or member outside its variable's storage reads 0. Int division and remainder
// by zero give 999999 and INT_MIN / -1 gives INT_MIN; float division follows IEEE.

#include <cstdint>

struct CompiledFunction;
struct ExprNode;
struct ScriptVariable;
struct BuiltinRow;

inline constexpr int32_t TREE_DIVISION_BY_ZERO = 999999;

// The int arithmetic of the evaluators: 32-bit wrap, and the division rules above.
inline int32_t treeWrapAdd(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t treeWrapSub(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
inline int32_t treeWrapMul(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
inline int32_t treeDivideInts(int32_t a, int32_t b)
{
    if (b == 0) {
        return TREE_DIVISION_BY_ZERO;
    }
    if (a == INT32_MIN && b == -1) {
        return INT32_MIN;
    }
    return a / b;
}
inline int32_t treeRemainderInts(int32_t a, int32_t b)
{
    if (b == 0) {
        return TREE_DIVISION_BY_ZERO;
    }
    if (b == -1) {
        return 0;
    }
    return a % b;
}

int32_t evalTreeInt(CompiledFunction* function, const ExprNode* node);
float evalTreeFloat(CompiledFunction* function, const ExprNode* node);

// Hooks the executor fills. A call node (kinds 11 and 56) is run by the call hooks, a string
// function node (57) by the string-function hook, and a pixel read by the pixel hook. While a
// call or string-function hook is null, evaluating such a node gives 0 and records the failure
// below, so a missing link is never taken for a value.
using TreeCallIntHook = int32_t (*)(CompiledFunction* function, const ExprNode* node);
using TreeCallFloatHook = float (*)(CompiledFunction* function, const ExprNode* node);
using TreeStringFunctionHook = int32_t (*)(CompiledFunction* function, int32_t code, const char* arguments);
// Reads one byte of the texture or bump image of a pixel record (operation 1): 0 to 255, -1 when the
// image is absent. Without the hook a pixel read gives -1.
using TreePixelHook = int32_t (*)(ScriptVariable* pixel, const int32_t* values, int32_t operation);

extern TreeCallIntHook treeCallIntHook;
extern TreeCallFloatHook treeCallFloatHook;
extern TreeStringFunctionHook treeStringFunctionHook;
extern TreePixelHook treePixelHook;

// Elements behind a built-in constant row's cell pointer. Rows carry no length: while this is null
// every row counts as one element, so an indexed read past element 0 gives 0.
using BuiltinRowElements = int32_t (*)(const BuiltinRow* row);
extern BuiltinRowElements builtinRowElements;

inline constexpr const char* UNLINKED_CALL_MESSAGE = "call evaluated before calls are linked";
inline constexpr const char* UNLINKED_STRING_FUNCTION_MESSAGE = "string function evaluated before it is linked";

// The first failure of an unlinked hook on this thread, or null; cleared by clearTreeEvalFailure.
const char* treeEvalFailure();
void clearTreeEvalFailure();
