#pragma once

// Engine-wide rigid-body settings. The simulation built-ins write them from the script's thread while
// worker threads of a running step read them, so each one is a relaxed atomic read at every use.

#include <atomic>
#include <cstdint>

inline constexpr int32_t PHYSICS_MAX_WORKERS = 32;

extern std::atomic<int32_t> physicsMultithreaded; // 1 at run start: steps use the worker pool
extern std::atomic<float> staticMinSpeed;         // linear rest threshold, 0.03 at run start
extern std::atomic<float> staticMinSpin;          // angular rest threshold, 0.03 at run start
extern std::atomic<float> collisionEnvelope;      // margin added to collision boxes and spheres, 0

inline float envelope() { return collisionEnvelope.load(std::memory_order_relaxed); }

// The run-start values of all four.
void physicsResetSettings();

// The squared rest thresholds of the running step (staticMinSpeed^2, staticMinSpin^2): the step
// squares them once, the integrator and the passes read them.
extern std::atomic<float> restSpeedSq;
extern std::atomic<float> restSpinSq;
void physicsSquareRestThresholds();
