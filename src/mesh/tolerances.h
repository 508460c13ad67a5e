#pragma once

// Process-wide geometry tolerances, read at each use. The scene precalculation and the glyph builder
// change them for a while on one thread; every thread sees a change at once.

#include <atomic>

extern std::atomic<float> toleranceFine;   // 1e-5 at start
extern std::atomic<float> toleranceMedium; // 0.001
extern std::atomic<float> toleranceCoarse; // 0.01

inline float tolFine() { return toleranceFine.load(std::memory_order_relaxed); }
inline float tolMedium() { return toleranceMedium.load(std::memory_order_relaxed); }
inline float tolCoarse() { return toleranceCoarse.load(std::memory_order_relaxed); }
