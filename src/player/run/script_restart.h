#pragma once

// Ending a run: CLOSE() (while the run is active), the script threads stopped and awaited, and with
// the teardown the run's state put back for the next run start.

#include <cstdint>

// False when the script threads or parallel functions were still running when the bound ran out
// (logged); the caller must then not free the program they run.
bool scriptRestart(int32_t teardown);
bool restartForReload();
bool runTeardown();
// Stops the script threads through the host, bounded; false (and logged) when one still runs.
bool threadSlotsStopAll();
// The last clean-up after the main loop.
void playerCleanup();

// The pause at the start of a restart (250 ms with a program); tests replace it.
using RestartPauseFn = void (*)(int32_t ms);
extern RestartPauseFn restartPauseHook;
