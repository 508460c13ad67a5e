// Script thread slots: capacity, handles, stop latency, pauses, and the stop before code is freed.

#include "host/script_threads.h"

#include "host/main_program.h"
#include "script/run/run_stop.h"
#include "script/script_program.h"
#include "script/script_records.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

const char* const THREADS_PROGRAM =
    "int n;\n"
    "int k;\n"
    "int done;\n"
    "void tick()\n{\n    n = n + 1;\n}\n"
    "void slow()\n{\n    int i;\n    for (i = 0; i < 200000; i++)\n    {\n        k = k + 1;\n    }\n    done = 1;\n}\n"
    "void OPEN()\n{\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";

// A gate for script threads: the watch over long runs calls its hook from the running thread, so a
// long function waits there until the test opens the gate, however soon the machine runs it.
std::mutex gateMutex;
std::condition_variable gateOpened;
bool gateOpen = true;

void waitAtGate() {
    std::unique_lock<std::mutex> lock(gateMutex);
    gateOpened.wait(lock, [] { return gateOpen; });
}

void closeGate() {
    {
        const std::lock_guard<std::mutex> lock(gateMutex);
        gateOpen = false;
    }
    scriptWatchAfterMs.store(0);
    scriptWatchEveryMs.store(0);
    scriptRunWatchHook.store(waitAtGate);
}

void openGate() {
    {
        const std::lock_guard<std::mutex> lock(gateMutex);
        gateOpen = true;
    }
    gateOpened.notify_all();
}

class ScriptThreads : public ::testing::Test {
protected:
    void SetUp() override {
        mainProgramText = THREADS_PROGRAM;
        ASSERT_TRUE(compileMainProgram(1)) << (mainProgramErrors.empty() ? "" : mainProgramErrors[0]);
        scriptThreadSlotsReset();
    }
    void TearDown() override {
        openGate();  // a held thread of a failed test ends
        EXPECT_TRUE(scriptThreadSlotsStop(5000));
        scriptRunWatchHook.store(nullptr);
        scriptWatchAfterMs.store(watchAfterMs);
        scriptWatchEveryMs.store(watchEveryMs);
        dropMainProgram();
        mainProgramText.clear();
        mainProgramErrors.clear();
        scriptThreadSlotsReset();
    }
    const int32_t watchAfterMs = scriptWatchAfterMs.load();
    const int32_t watchEveryMs = scriptWatchEveryMs.load();

    static CompiledFunction* function(const char* name) {
        for (int32_t i = 0; i < mainProgram->functionIndexCount; ++i) {
            CompiledFunction* f = mainProgram->functionIndex[i];
            if (f && std::strcmp(f->name, name) == 0) return f;
        }
        ADD_FAILURE() << name;
        return nullptr;
    }
    static ScriptVariable* global(const char* name) {
        for (int32_t i = 0; i < mainProgram->globalCount; ++i) {
            if (std::strcmp(mainProgram->globals[i].name, name) == 0) return &mainProgram->globals[i];
        }
        ADD_FAILURE() << name;
        return nullptr;
    }
};

int64_t msSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Waits, yielding, until a thread's runs have counted `counter` up to `runs`; false after 10 s.
bool waitForRuns(ScriptVariable* counter, int32_t runs) {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (std::atomic_ref<int32_t>(counter->intValue).load() < runs) {
        if (Clock::now() >= deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

TEST_F(ScriptThreads, The129thThreadIsRefusedAndAFreedSlotIsTakenAgain) {
    for (int32_t i = 0; i < SCRIPT_THREAD_SLOTS; ++i) ASSERT_EQ(scriptThreadStart(nullptr, true, 1000), i);
    EXPECT_EQ(scriptThreadStart(nullptr, true, 1000), -1);
    EXPECT_EQ(scriptThreadStart(nullptr, false, SCRIPT_THREAD_ONCE), -1);

    EXPECT_EQ(scriptThreadStop(37), 0);
    EXPECT_EQ(scriptThreadJoin(37, 5000), 0);
    EXPECT_EQ(scriptThreadStart(nullptr, false, SCRIPT_THREAD_ONCE), 37);
    EXPECT_EQ(scriptThreadJoin(37, 5000), 0);
    EXPECT_EQ(scriptThreadSlots[37].loop.load(), 1);  // a once thread leaves its loop flag alone

    EXPECT_TRUE(scriptThreadSlotsStop(5000));
    EXPECT_FALSE(scriptThreadsBusy());
}

TEST_F(ScriptThreads, HandlesOutsideTheTableAreRefused) {
    for (int32_t handle : {-1, SCRIPT_THREAD_SLOTS, INT_MIN, INT_MAX}) {
        EXPECT_EQ(scriptThreadStop(handle), -1) << handle;
        EXPECT_EQ(scriptThreadJoin(handle, 10), -1) << handle;
    }
    EXPECT_EQ(scriptThreadJoin(5, 0), 0);  // a free slot: at once, even with no time to wait
}

TEST_F(ScriptThreads, ARepeatingThreadStopsWithinOneRunAndOnePeriod) {
    // An hour's period: the join within its bound shows that the stop cut the pause short.
    const int32_t handle = scriptThreadStart(function("tick"), true, 3600 * 1000);
    ASSERT_EQ(handle, 0);
    ASSERT_TRUE(waitForRuns(global("n"), 1));  // first run done, now pausing
    EXPECT_EQ(scriptThreadStop(handle), 0);
    EXPECT_EQ(scriptThreadJoin(handle, 5000), 0);
    EXPECT_EQ(global("n")->intValue, 1);
}

TEST_F(ScriptThreads, PeriodsOfZeroOrLessPauseBetweenRuns) {
    for (int32_t period : {0, -5}) {
        global("n")->intValue = 0;
        const auto start = Clock::now();
        const int32_t handle = scriptThreadStart(function("tick"), true, period);
        ASSERT_GE(handle, 0);
        EXPECT_TRUE(waitForRuns(global("n"), 3)) << period;
        scriptThreadStop(handle);
        EXPECT_EQ(scriptThreadJoin(handle, 5000), 0);
        const int32_t runs = global("n")->intValue;
        // At least 1 ms apart, however long the machine kept this thread waiting; a spinning thread
        // runs thousands a millisecond.
        EXPECT_GE(runs, 3) << period;
        EXPECT_LE(runs, msSince(start) + 1) << period;
    }
}

TEST_F(ScriptThreads, StopWaitsForRunOnceThreadsToFinish) {
    closeGate();
    ASSERT_EQ(scriptThreadStart(function("slow"), false, SCRIPT_THREAD_ONCE), 0);
    EXPECT_FALSE(scriptThreadSlotsStop(0));  // held at the gate, so still running at a bound of 0
    openGate();
    EXPECT_TRUE(scriptThreadSlotsStop(5000));
    EXPECT_EQ(global("done")->intValue, 1);
    EXPECT_EQ(global("k")->intValue, 200000);
}

TEST_F(ScriptThreads, ResetLeavesASlotWhoseThreadStillRuns) {
    ASSERT_EQ(scriptThreadStart(nullptr, true, 1000), 0);
    scriptThreadSlotsReset();
    EXPECT_EQ(scriptThreadSlots[0].running.load(), 1);
    EXPECT_EQ(scriptThreadSlots[0].periodMs, 1000);
    EXPECT_EQ(scriptThreadStart(nullptr, false, SCRIPT_THREAD_ONCE), 1);
    EXPECT_TRUE(scriptThreadSlotsStop(5000));
    EXPECT_EQ(scriptThreadSlots[0].loop.load(), 0);
}

TEST_F(ScriptThreads, DroppingTheProgramWaitsForItsThreads) {
    closeGate();  // slow keeps slot 0 until tick has taken slot 1
    ASSERT_EQ(scriptThreadStart(function("slow"), false, SCRIPT_THREAD_ONCE), 0);
    ASSERT_EQ(scriptThreadStart(function("tick"), true, 1), 1);
    openGate();
    dropMainProgram();  // freeing under the threads would show under the address sanitizer
    EXPECT_EQ(mainProgram, nullptr);
    EXPECT_FALSE(scriptThreadsBusy());
}

}  // namespace
