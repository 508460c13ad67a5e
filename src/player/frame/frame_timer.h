#pragma once

// Time in frames of a nominal 60 Hz display: a step of 1.0 is one sixtieth of a second.

#include <cstdint>

struct FrameTimer {
    int64_t lastCount;  // counter at the last tick or reset
    int64_t nowCount;   // counter read by the last tick
    int64_t frequency;  // counts per second, read at each reset
};

struct ElapsedTimer {
    int64_t lastCount;
    int64_t frequency;
};

extern FrameTimer frameTimer;
extern ElapsedTimer elapsedTimer;

// The time since the last tick or reset as a step (1.0 per sixtieth of a second), also stored in
// displayState.frameDt. No clamping: a stall shows as one large step. 0 before the first reset.
float frameTimerTick();
// Re-reads the frequency; the next tick measures from now.
void frameTimerReset();
// Milliseconds since the previous call (or since elapsedTimer was set); 0 while its frequency is 0.
float elapsedMsSinceLast();
