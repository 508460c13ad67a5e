/*
 * Defines the three process-wide tolerances as atomics with their starting values.
 */
#include "mesh/tolerances.h"

std::atomic<float> toleranceFine{1e-5f};
std::atomic<float> toleranceMedium{0.001f};
std::atomic<float> toleranceCoarse{0.01f};
