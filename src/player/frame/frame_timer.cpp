#include "player/frame/frame_timer.h"

#include "platform/timer/perf_counter.h"
#include "player/window/display_state.h"

FrameTimer frameTimer{};
ElapsedTimer elapsedTimer{};

namespace {

// float(delta x 1000) / float(frequency); a delta too large for the product falls back to doubles.
float countsToMs(int64_t delta, int64_t frequency) {
    if (frequency <= 0) return 0.0f;
    int64_t scaled = 0;
    const float numerator = __builtin_mul_overflow(delta, int64_t(1000), &scaled) ? float(double(delta) * 1000.0)
                                                                                  : float(scaled);
    return numerator / float(frequency);
}

}  // namespace

float frameTimerTick() {
    frameTimer.nowCount = perfCounterRead();
    const int64_t delta = frameTimer.nowCount - frameTimer.lastCount;
    frameTimer.lastCount = frameTimer.nowCount;
    const float step = countsToMs(delta, frameTimer.frequency) * 0.0600000024f;
    displayState.frameDt = step;
    return step;
}

void frameTimerReset() {
    frameTimer.frequency = perfCounterFrequency();
    frameTimer.lastCount = perfCounterRead();
}

float elapsedMsSinceLast() {
    const int64_t counter = perfCounterRead();
    const int64_t delta = counter - elapsedTimer.lastCount;
    elapsedTimer.lastCount = counter;
    return countsToMs(delta, elapsedTimer.frequency);
}
