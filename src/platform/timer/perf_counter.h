#pragma once

#include <cstdint>

// The high-resolution counter the frame timer reads: counts and counts per second.
int64_t perfCounterRead();
int64_t perfCounterFrequency();

// Replaces the counter with another source (a fake clock in tests); null pointers restore the
// steady clock.
using PerfCounterFn = int64_t (*)();
void perfCounterSetSource(PerfCounterFn counter, PerfCounterFn frequency);
