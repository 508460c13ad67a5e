#pragma once

// A short fill-rate benchmark scripts use to judge the graphics card: two texture-heavy effects drawn
// over the first secondary surface, 1,504 times a measurement, four measurements.

#include <cstdint>

struct RenderDevice;

// The effect-script text of benchmark effect 0 (A) or 1 (B).
const char* gpuBenchmarkEffectText(int32_t which);

// Runs the benchmark on the device: the largest of the four figures 8091 / milliseconds (a reading
// under 1 ms counts as 1 ms). Leaves depth test off, blend mode 1 and the back buffer selected. 0 when
// an effect does not compile or the stop request came (each draw looks at it).
int32_t gpuBenchmarkRun(RenderDevice& device);
