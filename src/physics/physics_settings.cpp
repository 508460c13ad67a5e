#include "physics/physics_settings.h"

std::atomic<int32_t> physicsMultithreaded{1};
std::atomic<float> staticMinSpeed{0.03f};
std::atomic<float> staticMinSpin{0.03f};
std::atomic<float> collisionEnvelope{0.0f};

void physicsResetSettings()
{
    physicsMultithreaded.store(1, std::memory_order_relaxed);
    staticMinSpeed.store(0.03f, std::memory_order_relaxed);
    staticMinSpin.store(0.03f, std::memory_order_relaxed);
    collisionEnvelope.store(0.0f, std::memory_order_relaxed);
    physicsSquareRestThresholds();
}

std::atomic<float> restSpeedSq{0.03f * 0.03f};
std::atomic<float> restSpinSq{0.03f * 0.03f};

void physicsSquareRestThresholds()
{
    const float s1 = staticMinSpeed.load(std::memory_order_relaxed);
    const float s2 = staticMinSpin.load(std::memory_order_relaxed);
    restSpeedSq.store(s1 * s1, std::memory_order_relaxed);
    restSpinSq.store(s2 * s2, std::memory_order_relaxed);
}
