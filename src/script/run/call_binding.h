#pragma once

// Argument binding of calls: tree calls, self calls and "F" codes of coded text write the values
// of their arguments into the callee's parameter records; string arguments come back afterwards.
// String copies made for a parameter belong to that parameter until the call ends: a caller's
// variable without a buffer adopts it, otherwise it is released.

#include <cstdint>

struct CompiledFunction;
struct ExprNode;

inline constexpr int32_t STRING_ARGUMENT_SIZE = 8192;

void bindCallArguments(CompiledFunction* caller, CompiledFunction* callee, ExprNode* arguments);
void bindSelfCallArguments(CompiledFunction* caller, CompiledFunction* callee, ExprNode* arguments);
void adoptStringArguments(CompiledFunction* caller, CompiledFunction* callee, ExprNode* arguments);
void bindCallArgumentsFromText(CompiledFunction* caller, CompiledFunction* callee, const char* text);
void returnStringArgumentsFromText(CompiledFunction* caller, CompiledFunction* callee, const char* text);
