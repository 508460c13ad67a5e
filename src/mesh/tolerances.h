#pragma once

// Process-wide geometry tolerances, read at each use. The scene precalculation changes them for a
// while on one thread; every thread sees a change at once. A thread may override all three for
// itself (ToleranceOverrideScope): its own readers then see the override, every other thread the
// process-wide values.

#include <atomic>

extern std::atomic<float> toleranceFine;   // 1e-5 at start
extern std::atomic<float> toleranceMedium; // 0.001
extern std::atomic<float> toleranceCoarse; // 0.01

struct ToleranceOverride {
    bool active = false;
    float fine = 0, medium = 0, coarse = 0;
};
inline thread_local ToleranceOverride toleranceOverride;

inline float tolFine()
{
    return toleranceOverride.active ? toleranceOverride.fine : toleranceFine.load(std::memory_order_relaxed);
}
inline float tolMedium()
{
    return toleranceOverride.active ? toleranceOverride.medium : toleranceMedium.load(std::memory_order_relaxed);
}
inline float tolCoarse()
{
    return toleranceOverride.active ? toleranceOverride.coarse : toleranceCoarse.load(std::memory_order_relaxed);
}

// While it lives, the calling thread reads the given tolerances; the previous override (or none)
// comes back at its end.
class ToleranceOverrideScope {
public:
    ToleranceOverrideScope(float fine, float medium, float coarse) : saved_(toleranceOverride)
    {
        toleranceOverride = ToleranceOverride{true, fine, medium, coarse};
    }
    ~ToleranceOverrideScope() { toleranceOverride = saved_; }
    ToleranceOverrideScope(const ToleranceOverrideScope&) = delete;
    ToleranceOverrideScope& operator=(const ToleranceOverrideScope&) = delete;

private:
    ToleranceOverride saved_;
};
