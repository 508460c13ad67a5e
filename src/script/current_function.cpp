/*
 * Keeps a function pointer and a source line number for each thread, and hands them out by value
 * or as the address of the calling thread's slot.
 */
#include "script/current_function.h"

namespace {

thread_local CompiledFunction* runningOnThisThread = nullptr;
thread_local int32_t lineOnThisThread = 0;

}  // namespace

CompiledFunction* currentFunction()
{
    return runningOnThisThread;
}

void setCurrentFunction(CompiledFunction* function)
{
    runningOnThisThread = function;
}

CompiledFunction** currentFunctionSlot()
{
    return &runningOnThisThread;
}

int32_t currentSourceLine()
{
    return lineOnThisThread;
}

int32_t* currentSourceLineSlot()
{
    return &lineOnThisThread;
}
