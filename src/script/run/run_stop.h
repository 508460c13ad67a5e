#pragma once

// The stop request every script run checks at each line and call: a run that finds it set returns
// at once, and so does every run it was called from, in every tier (loops and calls all pass
// through the executor's line loop). Setting it is one atomic store, safe in a signal handler.

#include <atomic>
#include <cstdint>

enum ScriptStopReason : uint8_t {
    STOP_USER_QUIT = 1,  // a signal, or the window's quit, F12 or Escape: stays set
    STOP_FOR_WAIT = 2,   // the player is about to wait for parallel functions and script threads
};

extern std::atomic<uint8_t> scriptStopRequest;
static_assert(std::atomic<uint8_t>::is_always_lock_free, "set from signal handlers");

inline void scriptRequestStop(uint8_t reason) { scriptStopRequest.fetch_or(reason, std::memory_order_relaxed); }
inline void scriptClearStop(uint8_t reason)
{
    scriptStopRequest.fetch_and(static_cast<uint8_t>(~reason), std::memory_order_relaxed);
}
inline bool scriptStopRequested() { return scriptStopRequest.load(std::memory_order_relaxed) != 0; }
inline bool scriptQuitRequested() { return (scriptStopRequest.load(std::memory_order_relaxed) & STOP_USER_QUIT) != 0; }

// The check of a built-in whose work grows with script-chosen counts, made once per round of its
// outer loops: true when the request is set or the watch over long runs (below) just set it. The
// built-in then returns its failure value and the run unwinds as from a script's own loop.
bool scriptWorkMustStop();
// The same for a built-in that waits in slices of tens of milliseconds: each call looks at the watch
// (rounds that slow would take minutes to count down to it).
bool scriptWaitMustStop();

// Set when the user's quit cut a run short; the player reports it and clears it.
extern std::atomic<uint8_t> scriptRunStopped;

// The watch over long runs: while a thread's outermost run has gone on for more than
// scriptWatchAfterMs without returning, the hook is called from that thread about every
// scriptWatchEveryMs (the player looks at its window's quit, F12 and Escape there).
using ScriptRunWatchHook = void (*)();
extern std::atomic<ScriptRunWatchHook> scriptRunWatchHook;
extern std::atomic<int32_t> scriptWatchAfterMs;
extern std::atomic<int32_t> scriptWatchEveryMs;

// Holds STOP_FOR_WAIT while the waits of a teardown run.
class ScriptStopForWait {
public:
    ScriptStopForWait() { scriptRequestStop(STOP_FOR_WAIT); }
    ~ScriptStopForWait() { scriptClearStop(STOP_FOR_WAIT); }
    ScriptStopForWait(const ScriptStopForWait&) = delete;
    ScriptStopForWait& operator=(const ScriptStopForWait&) = delete;
};
