/*
 * Polls a program's parallel slots, where non-zero means busy, either once or until a deadline.
 */
#include "host/parallel_wait.h"

#include "script/script_program.h"

#include <chrono>
#include <thread>

bool parallelSlotsIdle(const ScriptProgram* program) {
    if (program == nullptr) return true;
    for (const std::atomic<int32_t>& slot : program->parallelSlots) {
        if (slot.load() != 0) return false;
    }
    return true;
}

bool parallelSlotsWait(const ScriptProgram* program, int32_t boundMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    // The slots are read before the clock, so an idle program gives true even with a bound of 0.
    while (!parallelSlotsIdle(program)) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
