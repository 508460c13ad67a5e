#pragma once

// How the run is steered from outside the main loop: script built-ins ask for a stop or a reload
// through the error code, the loop acts on it at the start of its next pass. Beside it the player's
// run switches that built-ins set and the loop, the frame driver and run start read.

#include <atomic>
#include <cstdint>

struct CompiledFunction;

inline constexpr int32_t RUN_ERROR_STOP = 666;    // stop the run
inline constexpr int32_t RUN_ERROR_RELOAD = 1;    // load the program file in reloadPath
inline constexpr int32_t RUN_RELOAD_PATH_SIZE = 1024;

struct RunControl {
    std::atomic<int32_t> errorCode;  // script threads set it too
    int32_t running;                 // 1 while the run is live
    int32_t steppedMarker;           // 15 after each frame step, 0 after every stop
    char reloadPath[RUN_RELOAD_PATH_SIZE];
};
extern RunControl runControl;

// The eight cells of setParam, numbered from 1.
enum PlayerParam : int32_t {
    PARAM_DRAWENV = 1,
    PARAM_CAMERA = 2,
    PARAM_SHOWINFOS = 3,
    PARAM_SHOWGRID = 4,
    PARAM_EXECUTESCRIPT = 5,
    PARAM_SINGLE = 6,
    PARAM_LIGHTS = 7,
    PARAM_OBJINFOS = 8,
};
inline constexpr int32_t PLAYER_PARAM_COUNT = 8;

struct PlayerParams {
    int32_t cells[PLAYER_PARAM_COUNT + 1];  // cell 0 unused
};
extern PlayerParams playerParams;

// Cell n (1 to 8); 0 for any other n.
int32_t playerParam(int32_t n);
// Sets cell n; other n are ignored.
void playerParamSet(int32_t n, int32_t value);

extern int32_t restartEnabled;       // the restart key works while non-zero (restartEnable)
extern int32_t shadowMode;           // F5 cycles it 0, 1, 2, setShadows sets it; nonzero: the frame renders draw shadows
extern float playbackTime;           // key-frame playback position, in keys (getDT, setDT)
extern float syncClock;              // grows by TIME_DT at each scripted frame step
extern int32_t threadWorkerCount;    // set once by the first run start; -1 before
extern int32_t renderEndPresented;   // the script presented its own frame (renderEND)
extern float effectClock;            // wraps at 96 pi

// The script function executeYUB runs instead of reloading (setExecuteYUB); null when none. Cleared
// whenever the program it points into is dropped or the run is torn down.
extern std::atomic<CompiledFunction*> programSwitchFunction;

// Back to the values at program start (for tests and a second run in one process).
void runControlResetAll();

// The script's TIME_DT cell: the frame's time step, 1.0 per sixtieth of a second.
float& timeDt();
