// Script threads and the waits for a program's parallel functions.

#include "builtins/runtime/runtime_handlers.h"

#include "host/script_host_log.h"
#include "host/script_threads.h"
#include "script/compile/name_lookups.h"
#include "script/current_function.h"
#include "script/run/executor.h"
#include "script/run/parallel_functions.h"
#include "script/run/run_stop.h"
#include "script/script_records.h"

#include <iterator>

namespace {

// The script function `name` of the program whose function runs on this thread; null when it has
// none. Built-in rows are not run on threads: their records hold whatever the last call left.
CompiledFunction* threadFunction(const char* name) {
    CompiledFunction* running = currentFunction();
    if (running == nullptr || name == nullptr) return nullptr;
    CompiledFunction* found = functionTableEntry(running, findFunctionIndex(running, name));
    return found != nullptr && found->nativeMode == NATIVE_SCRIPT ? found : nullptr;
}

int32_t YUB_MSABI createThread(ScriptVariable* args, int32_t*, const char*) {
    CompiledFunction* function = threadFunction(args[0].text);
    return function ? scriptThreadStart(function, false, SCRIPT_THREAD_ONCE) : -1;
}

int32_t YUB_MSABI createThreadMS(ScriptVariable* args, int32_t*, const char*) {
    CompiledFunction* function = threadFunction(args[0].text);
    return function ? scriptThreadStart(function, true, args[1].intValue) : -1;
}

int32_t YUB_MSABI stopThread(ScriptVariable* args, int32_t*, const char*) { return scriptThreadStop(args[0].intValue); }

// The waits end early on a stop request (the user's quit, a restart): the run is ending.
int32_t YUB_MSABI threadJoin(ScriptVariable* args, int32_t*, const char*) {
    return scriptThreadJoin(args[0].intValue, scriptWaitBoundMs.load(), scriptStopRequested);
}

// A parallel run asking this would wait for its own slot for ever: it goes on at once.
int32_t YUB_MSABI waitParallels(ScriptVariable*, int32_t*, const char*) {
    const CompiledFunction* running = currentFunction();
    if (running == nullptr || running->program == nullptr) return 0;
    if (parallelRunOfThisThread() != nullptr) {
        scriptHostLog("waitParallels: a parallel function cannot wait for itself; it goes on.");
        return 0;
    }
    if (waitParallelIdleFor(running->program, scriptWaitBoundMs.load(), scriptStopRequested)) return 0;
    if (scriptStopRequested()) return -1;
    scriptHostLog("Parallel functions were still running when waitParallels gave up.");
    return -1;
}

int32_t YUB_MSABI join(ScriptVariable*, ScriptProgram* program, const char*) {
    return parallelSlotsIdle(program) ? 1 : 0;
}

const RuntimeIntRow threadIntRows[] = {
    {"int createThread(char *_fn)", createThread},
    {"int createThreadMS(char *_fn,int ms)", createThreadMS},
    {"int stopThread(int th)", stopThread},
    {"int threadJoin(int n)", threadJoin},
    {"int waitParallels()", waitParallels},
};

const RuntimeContextRow threadContextRows[] = {
    {"int join()", join},
};

}  // namespace

RuntimeRowList threadBuiltinRows() {
    return {threadIntRows, int32_t(std::size(threadIntRows)), nullptr, 0, threadContextRows, int32_t(std::size(threadContextRows))};
}
