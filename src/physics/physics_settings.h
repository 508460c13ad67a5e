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

// The environments' settings: read when an environment, a static mesh or plane is made, or when an
// environment is stepped. Global, not per environment; a new value affects what comes afterwards.
extern std::atomic<int32_t> physicsIterations;       // sub-steps per step, 10 at run start
extern std::atomic<int32_t> physicsApproximation;    // 0
extern std::atomic<int32_t> physicsTimeScaling;      // 0
extern std::atomic<int32_t> physicsTimeScale;        // 2, handed to the world as a float
extern std::atomic<int32_t> physicsStaticIterations; // 1 at run start
extern std::atomic<float> envResponse;               // 0.3 at run start
extern std::atomic<float> envFriction;               // 0.3 at run start
extern std::atomic<int32_t> envDepth;                // face-tree depth of meshes above 3 faces, 1
extern std::atomic<int32_t> physicsFullProcessing;   // 0: one scaled step; 1: unit sub-steps
extern std::atomic<float> physicsCollisionLimit;     // 1.5, read by the whole-object probes

// The runtime library's setters: iterations = n + 1; time scaling on only for 1; the time scale;
// and the depth of the face trees of static meshes.
void physicsSetIterations(int32_t n);
void physicsEnableScaleTime(int32_t on);
void physicsSetScaleTimeParams(int32_t scale);
void physicsSetDepthEnv(int32_t depth);

// The run-start values of the four above, of the iterations, static iterations, environment response,
// friction and depth.
void physicsResetSettings();

// The squared rest thresholds of the running step (staticMinSpeed^2, staticMinSpin^2): the step
// squares them once, the integrator and the passes read them.
extern std::atomic<float> restSpeedSq;
extern std::atomic<float> restSpinSq;
void physicsSquareRestThresholds();
