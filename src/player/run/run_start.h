#pragma once

#include <cstdint>

// Puts the player into the state a script run begins in and runs OPEN(); the counterpart of the
// restart and teardown.

void runStart();

// The scene's current object when the run started; the restart puts it back.
extern int32_t savedCurrentObject;

// Resets of the libraries above the player (the simulation built-ins empty their field slots),
// added at their set-up; runStart calls them in the order added, before OPEN(). False for a null
// or already added reset, or when the list is full.
using RunStartReset = void (*)();
bool runStartAddReset(RunStartReset reset);
// Releases of the same libraries run by every run teardown, in the order added (same refusals).
bool runTeardownAddRelease(RunStartReset release);
void runTeardownReleases();
// Resets of the same libraries run by every restart, before its teardown (same refusals).
bool runRestartAddReset(RunStartReset reset);
void runRestartResets();
// The thread slots free again; the worker count is taken once.
void threadSlotsInit();

// Puts the two shader literals back to their defaults at every run start of a compiled program. The
// shader library fills it from main; until then it does nothing.
using RunStartResetFn = void (*)();
extern RunStartResetFn runStartShaderLiteralsReset;
