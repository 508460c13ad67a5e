#pragma once

// Puts the player into the state a script run begins in and runs OPEN(); the counterpart of the
// restart and teardown.

void runStart();
// The thread slots free again; the worker count is taken once.
void threadSlotsInit();

// Puts the two shader literals back to their defaults at every run start of a compiled program. The
// shader library fills it from main; until then it does nothing.
using RunStartResetFn = void (*)();
extern RunStartResetFn runStartShaderLiteralsReset;
