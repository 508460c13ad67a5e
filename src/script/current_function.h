#pragma once

// The function the executor is running on this thread. Built-in handlers and the run-time error
// record find the running function here; each thread that runs script code has its own.

#include <cstdint>

struct CompiledFunction;

CompiledFunction* currentFunction();
void setCurrentFunction(CompiledFunction* function);
// This thread's slot of the running function, for a run that marks it often and caches the address.
CompiledFunction** currentFunctionSlot();

// The source line of the statement this thread runs (0 before any), for the run-time error record.
int32_t currentSourceLine();
// This thread's slot of it, for the executor, which marks every line.
int32_t* currentSourceLineSlot();
