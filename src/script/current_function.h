#pragma once

// The function the executor is running on this thread. Built-in handlers and the run-time error
// record find the running function here; each thread that runs script code has its own.

struct CompiledFunction;

CompiledFunction* currentFunction();
void setCurrentFunction(CompiledFunction* function);
// This thread's slot of the running function, for a run that marks it often and caches the address.
CompiledFunction** currentFunctionSlot();
