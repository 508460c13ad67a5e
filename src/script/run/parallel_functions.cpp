#include "script/run/parallel_functions.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <system_error>
#include <thread>

#include "script/run/executor.h"
#include "script/script_program.h"
#include "script/script_records.h"
#include "script/text_scratch.h"

namespace {

using Clock = std::chrono::steady_clock;

thread_local CompiledFunction* parallelRunHere = nullptr;

std::atomic_ref<uint8_t> runFlag(CompiledFunction* function)
{
    return std::atomic_ref<uint8_t>(function->parallelRunning);
}

void logLine(const std::string& line)
{
    const ParallelLogHook hook = parallelLogHook.load();
    if (hook != nullptr) {
        hook(line.c_str());
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

const char* parallelFunctionName(const CompiledFunction* function)
{
    return function->name != nullptr ? function->name : "";
}

// Logs once when the wait that began at its construction has run past the bound. The line is
// "<head><function name><tail>"; it is put together only when it is written.
class WaitReport {
public:
    WaitReport(const char* head, const CompiledFunction* function, const char* tail)
        : head_(head), function_(function), tail_(tail), start_(Clock::now())
    {
    }
    void check()
    {
        if (!logged_ && Clock::now() - start_ >= std::chrono::milliseconds(PARALLEL_WAIT_LOG_MS)) {
            logged_ = true;
            logLine(std::string(head_) + (function_ != nullptr ? parallelFunctionName(function_) : "") + tail_);
        }
    }

private:
    const char* head_;
    const CompiledFunction* function_;
    const char* tail_;
    Clock::time_point start_;
    bool logged_ = false;
};

// The highest-numbered idle slot, or -1.
int32_t highestIdleSlot(const ScriptProgram* program)
{
    int32_t chosen = -1;
    for (int32_t k = 0; k < SCRIPT_PARALLEL_SLOTS; ++k) {
        if (program->parallelSlots[k].load() == 0) {
            chosen = k;
        }
    }
    return chosen;
}


bool startDetachedThread(ParallelStart* start)
{
    try {
        std::thread(runParallelThread, start).detach();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

}  // namespace

std::atomic<ParallelLogHook> parallelLogHook{nullptr};
std::atomic<ParallelThreadStarter> parallelThreadStarter{startDetachedThread};

bool parallelSlotsIdle(const ScriptProgram* program)
{
    if (program == nullptr) {
        return true;
    }
    for (const std::atomic<int32_t>& slot : program->parallelSlots) {
        if (slot.load() != 0) {
            return false;
        }
    }
    return true;
}

CompiledFunction* parallelRunOfThisThread()
{
    return parallelRunHere;
}

int32_t runParallel(CompiledFunction* function)
{
    if (function == nullptr || function->program == nullptr) {
        return 0;
    }
    if (function == parallelRunHere) {
        logLine(std::string("The parallel function ") + parallelFunctionName(function) +
                " started itself while running: that start was skipped.");
        return 0;
    }
    // One run at a time: claim the function first, so two starters never both take it.
    {
        WaitReport report("A start of the parallel function ", function,
                          " has waited 5 seconds for its earlier run to end.");
        uint8_t idle = 0;
        while (!runFlag(function).compare_exchange_weak(idle, 1)) {
            idle = 0;
            std::this_thread::yield();
            report.check();
        }
    }
    ScriptProgram* program = function->program;
    auto* start = new ParallelStart{function, program, -1};
    WaitReport report("A start of the parallel function ", function, " has waited 5 seconds for a free slot.");
    while (true) {
        int32_t slot = highestIdleSlot(program);
        int32_t idle = 0;
        if (slot >= 0 && program->parallelSlots[slot].compare_exchange_strong(idle, 1)) {
            start->slot = slot;
            break;
        }
        std::this_thread::yield();
        report.check();
    }
    const int32_t slot = start->slot;
    if (!parallelThreadStarter.load()(start)) {
        logLine(std::string("No thread could be started for the parallel function ") + parallelFunctionName(function) + ".");
        delete start;
        runFlag(function).store(0);
        program->parallelSlots[slot].store(0);
    }
    return 0;
}

void runParallelThread(ParallelStart* start)
{
    CompiledFunction* function = start->function;
    ScriptProgram* program = start->program;
    const int32_t slot = start->slot;
    delete start;
    program->parallelSlots[slot].store(1);

    // The program's scratch buffers serve the thread that runs beside this one.
    TextScratch own;
    initTextScratch(&own);
    allocProgramScratch(&own);
    setThreadScratchBuffers(&own);
    parallelRunHere = function;
    runScriptFunctionFloat(function, nullptr, nullptr);
    parallelRunHere = nullptr;
    setThreadScratchBuffers(nullptr);
    freeProgramScratch(&own);

    // Nothing of the function or the program is touched after the slot goes idle: a waiter may
    // free them at once.
    runFlag(function).store(0);
    program->parallelSlots[slot].store(0);
}

bool waitParallelIdleFor(ScriptProgram* program, int32_t boundMs, bool (*giveUp)())
{
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(boundMs);
    while (!parallelSlotsIdle(program)) {
        if (Clock::now() >= deadline || (giveUp != nullptr && giveUp())) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void waitParallelIdle(ScriptProgram* program)
{
    WaitReport report("Parallel functions are still running after 5 seconds of waiting for them to end.", nullptr,
                      "");
    while (!parallelSlotsIdle(program)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        report.check();
    }
}
