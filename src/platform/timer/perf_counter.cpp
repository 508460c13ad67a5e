/*
 * Routes counter reads and their frequency through two replaceable function pointers, which start
 * out on the steady clock counted in nanoseconds.
 */
#include "platform/timer/perf_counter.h"

#include <chrono>

namespace {

int64_t steadyCounter() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// One second in steadyCounter's nanoseconds; the two must change together.
int64_t steadyFrequency() { return 1000000000; }

PerfCounterFn counterSource = steadyCounter;
PerfCounterFn frequencySource = steadyFrequency;

}  // namespace

int64_t perfCounterRead() { return counterSource(); }

int64_t perfCounterFrequency() { return frequencySource(); }

void perfCounterSetSource(PerfCounterFn counter, PerfCounterFn frequency) {
    counterSource = counter ? counter : steadyCounter;
    frequencySource = frequency ? frequency : steadyFrequency;
}
