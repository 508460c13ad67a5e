#include "../runtime_test_support.h"
#include "apps/player_setup.h"

#include "host/script_threads.h"
#include "script/run/run_stop.h"

#include <chrono>
#include <future>

namespace {

TEST(WaitBuiltins, WaitMSEndsOnAStopRequest) {
    ASSERT_TRUE(playerStaticSetup());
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
    scriptClearStop(STOP_FOR_WAIT);
}

// A join on a thread that never ends gives up on the stop request, well before its bound.
TEST(WaitBuiltins, ThreadJoinEndsOnAStopRequest) {
    ASSERT_TRUE(playerStaticSetup());
    constexpr int32_t HANDLE = SCRIPT_THREAD_SLOTS - 1;
    ScriptThreadSlot& slot = scriptThreadSlots[HANDLE];
    ASSERT_EQ(slot.running.exchange(1), 0);  // claimed as a thread that never ends would hold it
    const int32_t bound = scriptWaitBoundMs.exchange(100000);
    std::promise<void> started;
    std::future<void> running = started.get_future();
    std::future<int32_t> joined = std::async(std::launch::async, [&] {
        started.set_value();
        BuiltinArgs args;
        args.i(0, HANDLE);
        return callRuntimeInt("int threadJoin(int n)", args);
    });
    running.wait();
    scriptRequestStop(STOP_FOR_WAIT);
    EXPECT_EQ(joined.wait_for(std::chrono::seconds(1)), std::future_status::ready);
    EXPECT_EQ(joined.get(), -1);  // the thread did not end
    scriptClearStop(STOP_FOR_WAIT);
    scriptWaitBoundMs.store(bound);
    slot.running.store(0);
}

}  // namespace
