#include "script/current_function.h"

namespace {

thread_local CompiledFunction* runningOnThisThread = nullptr;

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
