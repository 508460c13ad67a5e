#pragma once

// Puts the player into the state a script run begins in and runs OPEN(); the counterpart of the
// restart and teardown.

void runStart();
// The thread slots free again; the worker count is taken once.
void threadSlotsInit();
