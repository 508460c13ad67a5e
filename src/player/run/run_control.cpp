/*
 * Holds the run's shared switches and clocks with their start values, plus bounds-checked access
 * to the numbered parameters.
 */
#include "player/run/run_control.h"

#include "host/builtin_constant_rows.h"
#include "host/builtin_table.h"

RunControl runControl{};
// Cell 0 is padding, so the second value belongs to parameter 1: PARAM_DRAWENV starts at 1 and
// PARAM_CAMERA at 0.
PlayerParams playerParams{{0, 1, 0, 1, 1, 1, 1, 1, 1}};
int32_t restartEnabled = 1;
int32_t shadowMode = 0;
float playbackTime = 0.0f;
float syncClock = 0.0f;
int32_t threadWorkerCount = -1;
int32_t renderEndPresented = 0;
float effectClock = 0.0f;
std::atomic<CompiledFunction*> programSwitchFunction{nullptr};

int32_t playerParam(int32_t n) { return n >= 1 && n <= PLAYER_PARAM_COUNT ? playerParams.cells[n] : 0; }

void playerParamSet(int32_t n, int32_t value) {
    if (n >= 1 && n <= PLAYER_PARAM_COUNT) playerParams.cells[n] = value;
}

void runControlResetAll() {
    // Reset field by field because the atomic error code makes RunControl unassignable.
    runControl.errorCode = 0;
    runControl.running = 0;
    runControl.steppedMarker = 0;
    runControl.reloadPath[0] = '\0';
    playerParams = PlayerParams{{0, 1, 0, 1, 1, 1, 1, 1, 1}};
    restartEnabled = 1;
    shadowMode = 0;
    playbackTime = 0.0f;
    syncClock = 0.0f;
    threadWorkerCount = -1;
    renderEndPresented = 0;
    effectClock = 0.0f;
    programSwitchFunction = nullptr;
}

// Returned by reference, so timeDt() = 1.0f writes the script's own cell.
float& timeDt() { return *builtinFloatCell(BUILTIN_CONST_TIME_DT); }
