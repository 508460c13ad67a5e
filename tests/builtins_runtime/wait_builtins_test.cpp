/*
 * Starts a 100-second script wait on a second thread and checks that a stop request ends it within
 * one second.
 */
#include "runtime_test_support.h"

#include "script/run_stop.h"

#include <chrono>
#include <future>

namespace {

TEST(WaitBuiltins, WaitMSEndsOnAStopRequest) {
    ASSERT_TRUE(builtinsRuntimeRegister());
    std::promise<void> started;
    std::future<void> running = started.get_future();
    std::future<int32_t> waited = std::async(std::launch::async, [&] {
        started.set_value();
        BuiltinArgs args;
        args.i(0, 100000);
        return callRuntimeInt("int waitMS(int ms)", args);
    });
    running.wait();
    scriptRequestStop(STOP_FOR_WAIT);
    EXPECT_EQ(waited.wait_for(std::chrono::seconds(1)), std::future_status::ready);
    EXPECT_EQ(waited.get(), 0);  // a missed stop would still end after the full wait
    // The stop is shared state and is cleared here so that it does not cut short waits in later
    // tests.
    scriptClearStop(STOP_FOR_WAIT);
}

}  // namespace
