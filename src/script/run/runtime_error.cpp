#include "script/run/runtime_error.h"

#include <atomic>
#include <mutex>
#include <set>

#include "script/current_function.h"
#include "script/script_records.h"


namespace {

std::mutex recordMutex;
std::atomic<const char*> message{nullptr};
std::string functionName;  // guarded by recordMutex
bool errorFlag = false;    // guarded by recordMutex
std::set<std::string> written;  // guarded by recordMutex: "message|function|line" already written

// Distinct errors written at most; a script reporting more is not let grow the record for ever.
constexpr size_t WRITTEN_LIMIT = 1000;

}  // namespace

std::atomic<RuntimeErrorHook> runtimeErrorHook{nullptr};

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
    const RuntimeErrorHook hook = runtimeErrorHook.load();
    if (hook == nullptr || written.size() >= WRITTEN_LIMIT) {
        return;
    }
    const int32_t line = currentSourceLine();
    if (written.insert(std::string(INDEX_OUT_OF_BOUNDS_MESSAGE) + "|" + functionName + "|" + std::to_string(line)).second) {
        const std::string detail = "In function " + functionName + ": " + INDEX_OUT_OF_BOUNDS_MESSAGE;
        hook(line, detail.c_str());
    }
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
    written.clear();
}
