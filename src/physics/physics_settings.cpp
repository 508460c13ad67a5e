/*
 * Holds the global physics settings as independent atomics, with small setters that adjust a value
 * before storing it. Relaxed order makes each load and store whole but orders nothing between
 * settings, so a reader may see one new value beside an old one.
 */
#include "physics/physics_settings.h"

#include <cstdint>

std::atomic<int32_t> physicsMultithreaded{1};
std::atomic<float> staticMinSpeed{0.03f};
std::atomic<float> staticMinSpin{0.03f};
std::atomic<float> collisionEnvelope{0.0f};
std::atomic<int32_t> physicsIterations{10};
std::atomic<int32_t> physicsApproximation{0};
std::atomic<int32_t> physicsTimeScaling{0};
std::atomic<int32_t> physicsTimeScale{2};
std::atomic<int32_t> physicsStaticIterations{1};
std::atomic<float> envResponse{0.3f};
std::atomic<float> envFriction{0.3f};
std::atomic<int32_t> envDepth{1};
std::atomic<int32_t> physicsFullProcessing{0};
std::atomic<float> physicsCollisionLimit{1.5f};

void physicsResetSettings()
{
    physicsMultithreaded.store(1, std::memory_order_relaxed);
    staticMinSpeed.store(0.03f, std::memory_order_relaxed);
    staticMinSpin.store(0.03f, std::memory_order_relaxed);
    collisionEnvelope.store(0.0f, std::memory_order_relaxed);
    physicsIterations.store(10, std::memory_order_relaxed);
    physicsStaticIterations.store(1, std::memory_order_relaxed);
    envResponse.store(0.3f, std::memory_order_relaxed);
    envFriction.store(0.3f, std::memory_order_relaxed);
    envDepth.store(1, std::memory_order_relaxed);
    // Must follow the stores of staticMinSpeed and staticMinSpin, which it reads back.
    physicsSquareRestThresholds();
}

std::atomic<float> restSpeedSq{0.03f * 0.03f};
std::atomic<float> restSpinSq{0.03f * 0.03f};

// A new rest threshold reaches restSpeedSq and restSpinSq only when this runs. Squares let the
// step compare squared lengths without a root: 0.03 becomes 0.0009.
void physicsSquareRestThresholds()
{
    const float s1 = staticMinSpeed.load(std::memory_order_relaxed);
    const float s2 = staticMinSpin.load(std::memory_order_relaxed);
    restSpeedSq.store(s1 * s1, std::memory_order_relaxed);
    restSpinSq.store(s2 * s2, std::memory_order_relaxed);
}

void physicsSetIterations(int32_t n)
{
    // n = 9 stores 10; INT32_MAX is kept as it is, because adding 1 would overflow a signed
    // integer.
    physicsIterations.store(n < INT32_MAX ? n + 1 : n, std::memory_order_relaxed);
}
void physicsEnableScaleTime(int32_t on) { physicsTimeScaling.store(on == 1 ? 1 : 0, std::memory_order_relaxed); }
void physicsSetScaleTimeParams(int32_t scale) { physicsTimeScale.store(scale, std::memory_order_relaxed); }
void physicsSetDepthEnv(int32_t depth) { envDepth.store(depth, std::memory_order_relaxed); }
