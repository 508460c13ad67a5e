#pragma once

// `parallel` functions: a call statement starts the function on a worker thread of its own in one
// of its program's four slots and the caller goes on at once. Nothing is locked: the slots and
// each function's run flag are atomic, and the player waits for idle slots before it changes or
// frees a program.

#include <atomic>
#include <cstdint>

struct CompiledFunction;
struct ScriptProgram;

// After this long a wait (for a free slot, for an earlier run of the same function, for idle
// slots) logs once and goes on waiting: code a worker may still run is never freed.
inline constexpr int32_t PARALLEL_WAIT_LOG_MS = 5000;

// What a worker thread starts with; the worker owns and deletes it.
struct ParallelStart {
    CompiledFunction* function;
    ScriptProgram* program;
    int32_t slot;  // -1 until a slot is chosen
};

// Starts `function` on a worker thread in the highest-numbered idle slot of its program, yielding
// while all four are busy and while an earlier run of the same function has not ended (its
// records serve one run at a time). A function that starts itself from its own run would wait
// for ever: that start is skipped and logged. Returns 0.
int32_t runParallel(CompiledFunction* function);

// The worker thread's body: runs the function with its own scratch buffers, then frees the slot.
void runParallelThread(ParallelStart* start);

// Every parallel slot of the program is idle (a null program has none busy).
bool parallelSlotsIdle(const ScriptProgram* program);

// Returns when all four slots of the program are idle.
void waitParallelIdle(ScriptProgram* program);

// The same wait with a bound: false when a slot was still busy after `boundMs`, or as soon as `giveUp`
// (when given) answers true.
bool waitParallelIdleFor(ScriptProgram* program, int32_t boundMs, bool (*giveUp)() = nullptr);

// The function this thread runs as a parallel run; null on any other thread.
CompiledFunction* parallelRunOfThisThread();

// Where the waits' log lines go; null writes them to standard error.
using ParallelLogHook = void (*)(const char* line);
extern std::atomic<ParallelLogHook> parallelLogHook;

// Starts a worker thread on `start`; false when no thread could be made. Tests put a failing
// stand-in here.
using ParallelThreadStarter = bool (*)(ParallelStart* start);
extern std::atomic<ParallelThreadStarter> parallelThreadStarter;
