// Script thread slots: capacity, handles, stop latency, pauses, and the stop before code is freed.

#include "host/script_threads.h"

#include "host/main_program.h"
#include "script/script_program.h"
#include "script/script_records.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

const char* const PROGRAM =
    "int n;\n"
    "int k;\n"
    "int done;\n"
    "void tick()\n{\n    n = n + 1;\n}\n"
    "void slow()\n{\n    int i;\n    for (i = 0; i < 200000; i++)\n    {\n        k = k + 1;\n    }\n    done = 1;\n}\n"
    "void OPEN()\n{\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";

class ScriptThreads : public ::testing::Test {
protected:
    void SetUp() override {
        mainProgramText = PROGRAM;
        ASSERT_TRUE(compileMainProgram(1)) << (mainProgramErrors.empty() ? "" : mainProgramErrors[0]);
        scriptThreadSlotsReset();
    }
    void TearDown() override {
        EXPECT_TRUE(scriptThreadSlotsStop(5000));
        dropMainProgram();
        mainProgramText.clear();
        mainProgramErrors.clear();
        scriptThreadSlotsReset();
    }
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
    const auto start = Clock::now();
    EXPECT_EQ(scriptThreadJoin(5, 5000), 0);  // a free slot: at once
    EXPECT_LT(msSince(start), 1000);
}

TEST_F(ScriptThreads, ARepeatingThreadStopsWithinOneRunAndOnePeriod) {
    const int32_t handle = scriptThreadStart(function("tick"), true, 100);
    ASSERT_EQ(handle, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));  // first run done, now pausing
    const auto start = Clock::now();
    EXPECT_EQ(scriptThreadStop(handle), 0);
    EXPECT_EQ(scriptThreadJoin(handle, 5000), 0);
    EXPECT_LT(msSince(start), 1000);  // one run and one period, with room for a slow machine
    EXPECT_GE(global("n")->intValue, 1);
}

TEST_F(ScriptThreads, PeriodsOfZeroOrLessPauseBetweenRuns) {
    for (int32_t period : {0, -5}) {
        global("n")->intValue = 0;
        const int32_t handle = scriptThreadStart(function("tick"), true, period);
        ASSERT_GE(handle, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        scriptThreadStop(handle);
        EXPECT_EQ(scriptThreadJoin(handle, 5000), 0);
        const int32_t runs = global("n")->intValue;
        EXPECT_GE(runs, 1) << period;
        EXPECT_LE(runs, 100) << period;  // at least 1 ms apart; a spinning thread runs thousands
    }
}

TEST_F(ScriptThreads, StopWaitsForRunOnceThreadsToFinish) {
    ASSERT_EQ(scriptThreadStart(function("slow"), false, SCRIPT_THREAD_ONCE), 0);
    EXPECT_FALSE(scriptThreadSlotsStop(0));  // claimed at once, so still running at a bound of 0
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
    ASSERT_EQ(scriptThreadStart(function("slow"), false, SCRIPT_THREAD_ONCE), 0);
    ASSERT_EQ(scriptThreadStart(function("tick"), true, 1), 1);
    dropMainProgram();  // freeing under the threads would show under the address sanitizer
    EXPECT_EQ(mainProgram, nullptr);
    EXPECT_FALSE(scriptThreadsBusy());
}

}  // namespace
