#pragma once

// Script threads: 128 slots in one table, each running a script function once or repeatedly with a
// pause. The running and loop flags are the only hand-over between the thread that claims a slot,
// the slot's own thread and whoever stops or awaits it; no lock guards the table.

#include <atomic>
#include <cstdint>

struct CompiledFunction;

inline constexpr int32_t SCRIPT_THREAD_SLOTS = 128;
inline constexpr int32_t SCRIPT_THREAD_ONCE = -1;  // periodMs of a thread that runs once

// Bound of the waits scripts ask for (threadJoin, waitParallels) and of the stop before the main
// program is freed.
inline constexpr int32_t SCRIPT_WAIT_BOUND_MS = 10000;
inline constexpr int32_t SCRIPT_THREAD_DROP_BOUND_MS = 5000;

struct ScriptThreadSlot {
    int32_t id;                     // the slot's index: the handle scripts hold
    CompiledFunction* function;     // what the thread runs; null: nothing. Written only by whoever
                                    // holds the slot's running flag, before its thread starts
    std::atomic<uint8_t> running;   // 1 from the claim until the thread has finished: 0 is free
    std::atomic<uint8_t> loop;      // 1 while a repeating thread is to go on
    int32_t periodMs;               // SCRIPT_THREAD_ONCE, or the pause between two runs
};

extern ScriptThreadSlot scriptThreadSlots[SCRIPT_THREAD_SLOTS];

// The bound of threadJoin and waitParallels; tests shorten it.
extern std::atomic<int32_t> scriptWaitBoundMs;

// Thread procedures: run the slot's function once, or while its loop flag stays 1 with a pause of
// periodMs between runs (at least 1 ms, and cut short by a stop); then free the slot.
void scriptThreadOnce(ScriptThreadSlot* slot);
void scriptThreadRepeat(ScriptThreadSlot* slot);

// Claims the lowest free slot for `function` and starts its thread: once when `repeat` is false,
// otherwise every periodMs. The slot's handle, or -1 when every slot runs, a stop is under way or
// the system gave no thread.
int32_t scriptThreadStart(CompiledFunction* function, bool repeat, int32_t periodMs);

// Asks the thread of `handle` to stop after its current run (a once thread is not affected).
// 0, or -1 for a handle outside the table.
int32_t scriptThreadStop(int32_t handle);

// Waits, yielding between looks, until slot `handle` is free. 0 once it is; -1 for a handle outside
// the table, for a thread awaiting itself, when boundMs ran out first (logged) and as soon as
// `giveUp` (when given) answers true.
int32_t scriptThreadJoin(int32_t handle, int32_t boundMs, bool (*giveUp)() = nullptr);

// Some slot's thread is still running.
bool scriptThreadsBusy();
// The calling thread is a script thread's.
bool onScriptThread();

// Run start: every slot free, numbered and emptied. A slot whose thread still runs (a stop that ran
// out) is left to it and logged.
void scriptThreadSlotsReset();

// Restart and teardown: asks every thread to stop and waits, sleeping 1 ms between looks, until
// every slot is free, run-once threads included, since their code is about to be freed. No thread
// starts meanwhile. False when one still ran after boundMs; its slot stays claimed.
bool scriptThreadSlotsStop(int32_t boundMs);
