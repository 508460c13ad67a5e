/*
 * Runs the frame timer and the elapsed-milliseconds timer on a counter the tests advance by hand,
 * so each expected step is exact. SetUp installs that counter and clears both timers and the
 * display state, which also receives the frame step. Nothing here waits for real time.
 */
#include "platform/timer/perf_counter.h"
#include "player/frame/frame_timer.h"
#include "player/window/display_state.h"

#include <gtest/gtest.h>

namespace {

int64_t fakeCount = 0;
constexpr int64_t FAKE_FREQUENCY = 600;  // 10 counts per sixtieth of a second
int64_t frameTimerCounter() { return fakeCount; }
int64_t fakeFrequency() { return FAKE_FREQUENCY; }

class FrameTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        perfCounterSetSource(frameTimerCounter, fakeFrequency);
        // A start far from zero exposes a timer that measures from 0 instead of its last count:
        // the first step would be over 12345, not 1.
        fakeCount = 123456;
        frameTimer = FrameTimer{};
        elapsedTimer = ElapsedTimer{};
        displayState = DisplayState{};
    }
    void TearDown() override { perfCounterSetSource(nullptr, nullptr); }
};

}  // namespace

TEST_F(FrameTimerTest, StepIsOnePerSixtiethOfASecond) {
    frameTimerReset();
    EXPECT_EQ(frameTimer.frequency, FAKE_FREQUENCY);
    struct Case {
        int64_t counts;
        float step;
    };
    const Case cases[] = {
        {10, 1.0f},      // 1/60 s
        {30, 3.0f},      // 50 ms
        {1200, 120.0f},  // a 2-second stall, not clamped
        {0, 0.0f},       // two ticks on one counter value
        {5, 0.5f},
    };
    // The counter is never set back between rows; each tick stores its count as the next start, so
    // a row measures only its own counts.
    for (const Case& c : cases) {
        fakeCount += c.counts;
        EXPECT_FLOAT_EQ(frameTimerTick(), c.step) << c.counts;
        EXPECT_FLOAT_EQ(displayState.frameDt, c.step);
        EXPECT_EQ(frameTimer.lastCount, fakeCount);
        EXPECT_EQ(frameTimer.nowCount, fakeCount);
    }
}

TEST_F(FrameTimerTest, ResetMeasuresFromNow) {
    frameTimerReset();
    fakeCount += 1000;
    frameTimerReset();
    fakeCount += 20;
    // Only the 20 counts after the second reset remain, 20 / 10 = 2; with the earlier 1000 it
    // would be 102.
    EXPECT_FLOAT_EQ(frameTimerTick(), 2.0f);
}

TEST_F(FrameTimerTest, TickBeforeAnyResetGivesZero) {
    fakeCount += 10;
    EXPECT_EQ(frameTimerTick(), 0.0f);
    EXPECT_EQ(displayState.frameDt, 0.0f);
}

TEST_F(FrameTimerTest, ElapsedMillisecondsSinceLastCall) {
    elapsedTimer.frequency = FAKE_FREQUENCY;
    elapsedTimer.lastCount = fakeCount;
    fakeCount += 60;
    EXPECT_FLOAT_EQ(elapsedMsSinceLast(), 100.0f);
    // The first call moved the start up to now, so 60 / 600 s gives 100 ms once, and the later 3
    // counts give 5 ms, not 105.
    EXPECT_FLOAT_EQ(elapsedMsSinceLast(), 0.0f);
    fakeCount += 3;
    EXPECT_FLOAT_EQ(elapsedMsSinceLast(), 5.0f);
}
