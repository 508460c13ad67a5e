// The clocks scripts read and reset: the frame step, the millisecond clock, the animation position,
// and waiting.

#include "builtins/runtime/runtime_handlers.h"

#include "player/frame/frame_timer.h"
#include "player/run/run_control.h"
#include "script/run/run_stop.h"
#include "script/script_records.h"

#include <chrono>
#include <iterator>
#include <thread>

namespace {

float YUB_MSABI getElapsedTime(ScriptVariable*, int32_t*, const char*) { return elapsedMsSinceLast(); }

int32_t YUB_MSABI resetTIMEDT(ScriptVariable*, int32_t*, const char*) {
    frameTimerTick();
    timeDt() = 1.0f;
    return 0;
}

int32_t YUB_MSABI resetTimer(ScriptVariable*, int32_t*, const char*) {
    frameTimerReset();
    timeDt() = 1.0f;
    return 0;
}

float YUB_MSABI getDT(ScriptVariable*, int32_t*, const char*) { return playbackTime; }

int32_t YUB_MSABI setDT(ScriptVariable* args, int32_t*, const char*) {
    playbackTime = args[0].floatValue;
    return 0;
}

int32_t YUB_MSABI waitMS(ScriptVariable* args, int32_t*, const char*) {
    // In slices, so that a stop request (the user's quit, the restart's wait, or the watch over a long
    // run seeing Escape) ends the wait soon.
    constexpr int32_t SLICE_MS = 50;
    int32_t left = args[0].intValue;
    while (left > 0 && !scriptWaitMustStop()) {
        const int32_t slice = left < SLICE_MS ? left : SLICE_MS;
        std::this_thread::sleep_for(std::chrono::milliseconds(slice));
        left -= slice;
    }
    return 0;
}

int32_t YUB_MSABI nbThreads(ScriptVariable*, int32_t*, const char*) { return threadWorkerCount; }

const RuntimeIntRow timeIntRows[] = {
    {"int resetTIMEDT()", resetTIMEDT},
    {"int resetTimer()", resetTimer},
    {"int setDT(float value)", setDT},
    {"int waitMS(int ms)", waitMS},
    {"int nbThreads()", nbThreads},
};

const RuntimeFloatRow timeFloatRows[] = {
    {"float GetElapsedTime()", getElapsedTime},
    {"float getDT()", getDT},
};

}  // namespace

RuntimeRowList timeBuiltinRows() {
    return {timeIntRows, int32_t(std::size(timeIntRows)), timeFloatRows, int32_t(std::size(timeFloatRows))};
}
