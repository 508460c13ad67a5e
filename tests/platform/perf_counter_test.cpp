/*
 * Checks that the counter runs in nanoseconds without going backwards, and that its source can be
 * swapped.
 */
#include "platform/timer/perf_counter.h"

#include <gtest/gtest.h>

namespace {
int64_t fakeCount = 0;
int64_t fakeCounter() { return fakeCount; }
int64_t fakeFrequency() { return 1000; }
}  // namespace

TEST(PerfCounter, SteadyByDefaultAndReplaceable) {
    EXPECT_EQ(perfCounterFrequency(), 1000000000);
    const int64_t first = perfCounterRead();
    EXPECT_GE(perfCounterRead(), first);

    perfCounterSetSource(fakeCounter, fakeFrequency);
    fakeCount = 42;
    EXPECT_EQ(perfCounterRead(), 42);
    EXPECT_EQ(perfCounterFrequency(), 1000);

    // Null restores the built-in source; the replacement would otherwise stay for later tests.
    perfCounterSetSource(nullptr, nullptr);
    EXPECT_EQ(perfCounterFrequency(), 1000000000);
}
