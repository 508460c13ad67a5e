#pragma once

// Waits for a program's parallel functions: their slots are polled flags, never locked.

#include <cstdint>

struct ScriptProgram;

// Every parallel slot of the program is idle (a null program has none busy).
bool parallelSlotsIdle(const ScriptProgram* program);

// Sleeps 1 ms between looks until the program's parallel slots are idle. False when boundMs ran
// out first.
bool parallelSlotsWait(const ScriptProgram* program, int32_t boundMs);
