#pragma once

// The function the executor is running on this thread. Built-in handlers and the run-time error
// record find the running function here; each thread that runs script code has its own.

#include <cstdint>

struct CompiledFunction;

// The slots themselves, for the inline accessors (every script call reaches them).
inline thread_local CompiledFunction* runningFunctionOnThisThread = nullptr;
inline thread_local int32_t sourceLineOnThisThread = 0;

inline CompiledFunction* currentFunction()
{
    return runningFunctionOnThisThread;
}
inline void setCurrentFunction(CompiledFunction* function)
{
    runningFunctionOnThisThread = function;
}
// This thread's slot of the running function, for a run that marks it often and caches the address.
inline CompiledFunction** currentFunctionSlot()
{
    return &runningFunctionOnThisThread;
}

// The source line of the statement this thread runs (0 before any), for the run-time error record.
inline int32_t currentSourceLine()
{
    return sourceLineOnThisThread;
}
// This thread's slot of it, for the executor, which marks every line.
inline int32_t* currentSourceLineSlot()
{
    return &sourceLineOnThisThread;
}
