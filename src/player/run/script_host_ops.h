#pragma once

// What the player needs of the script host: compile the main program, run its OPEN, LOOP and CLOSE,
// reset its globals and stop its threads. The host fills scriptHostOps when it is linked in; until
// then every call answers "no program" and compiling fails with a message, so the player ends
// clearly instead of running nothing.

#include <cstdint>
#include <string>
#include <vector>

struct CompiledFunction;

enum ScriptEntry : int32_t {
    SCRIPT_ENTRY_OPEN = 0,
    SCRIPT_ENTRY_LOOP = 1,
    SCRIPT_ENTRY_CLOSE = 2,
};

struct ScriptHostOps {
    // Compiles `text` (the pack's program text, not yet wrapped) into a new main program. False when
    // it did not compile: the messages go to *errors and no program is left behind.
    bool (*compileMain)(const char* text, std::vector<std::string>* errors);
    // Clears and destroys the main program; nothing when there is none.
    void (*dropMain)();
    // The main program exists and has that function.
    bool (*hasEntry)(ScriptEntry entry);
    // Runs OPEN(), LOOP() or CLOSE() with no arguments, the thread's current function set to it;
    // nothing when the program lacks it.
    void (*runEntry)(ScriptEntry entry);
    // Runs a function of the main program with no arguments (the program-switch function).
    void (*runFunction)(CompiledFunction* function);
    // Every global int and float back to its declared initial value.
    void (*resetGlobals)();
    // Run start's reset of the program: no running function, the current function its OPEN. Parallel
    // slots are freed by their runs only.
    void (*resetRunState)();
    // Waits until the program's parallel slots are idle; false when the bound ran out first.
    bool (*waitParallelIdle)(int32_t boundMs);
    // Asks every script thread to stop and waits for them; false when one still ran at the bound.
    bool (*stopThreads)(int32_t boundMs);
    // The thread slots free and numbered again (run start).
    void (*initThreads)();
};

extern ScriptHostOps scriptHostOps;

// The operations of a player built without a script host.
ScriptHostOps scriptHostOpsUnavailable();

inline constexpr const char* SCRIPT_HOST_UNAVAILABLE_MESSAGE =
    "This player was built without the script compiler: the program cannot run.";

// Bounds of the waits before code is freed.
inline constexpr int32_t SCRIPT_THREAD_STOP_BOUND_MS = 5000;
inline constexpr int32_t SCRIPT_PARALLEL_WAIT_BOUND_MS = 5000;
