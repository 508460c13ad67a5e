#include "script/runtime_error.h"

#include <atomic>
#include <mutex>

#include "script/current_function.h"
#include "script/script_records.h"


namespace {

std::mutex recordMutex;
std::atomic<const char*> message{nullptr};
std::string functionName;  // guarded by recordMutex
bool errorFlag = false;    // guarded by recordMutex

}  // namespace

void reportIndexOutOfBounds()
{
    // Reports from two threads must not mix their fields: the whole update is one guarded step.
    std::lock_guard<std::mutex> lock(recordMutex);
    if (message.load() == nullptr) {
        message.store(INDEX_OUT_OF_BOUNDS_MESSAGE);
    }
    const CompiledFunction* running = currentFunction();
    functionName = running != nullptr && running->name != nullptr ? running->name : "";
    errorFlag = true;
}

const char* runtimeErrorMessage()
{
    return message.load();
}

std::string runtimeErrorFunction()
{
    std::lock_guard<std::mutex> lock(recordMutex);
    return functionName;
}

bool runtimeErrorFlag()
{
    std::lock_guard<std::mutex> lock(recordMutex);
    return errorFlag;
}

void clearRuntimeError()
{
    std::lock_guard<std::mutex> lock(recordMutex);
    message.store(nullptr);
    functionName.clear();
    errorFlag = false;
}
