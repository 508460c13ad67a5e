// The thread and wait built-ins, called from script code as a program calls them.

#include "apps/player_setup.h"

#include "host/main_program.h"
#include "host/script_threads.h"
#include "script/run/executor.h"
#include "script/script_program.h"
#include "script/script_records.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

const char* const PROGRAM =
    "int a;\nint b;\nint c;\nint t;\n"
    "int h0;\nint h1;\nint h2;\nint h3;\nint r0;\nint r1;\nint s3;\nint none;\nint builtin;\nint bad;\n"
    "int go;\nint h;\nint s;\nint j;\nint full;\nint idle;\nint waited;\nint own;\n"
    // Busy for a while without a built-in call: two threads calling one built-in at once would share
    // its argument records.
    // first holds its slot until handles() has taken the next one (go), so the handles do not depend on
    // how fast the machine runs it.
    "void first()\n{\n    int i;\n    int x;\n    int spins;\n    while (go == 0 && spins < 100000000)\n    {\n        spins = spins + 1;\n    }\n"
    "    for (i = 0; i < 100000; i++)\n    {\n        x = x + 1;\n    }\n    a = x;\n}\n"
    "void second()\n{\n    int i;\n    int x;\n    for (i = 0; i < 100000; i++)\n    {\n        x = x + 1;\n    }\n    b = x;\n}\n"
    "void third()\n{\n    int i;\n    int x;\n    for (i = 0; i < 100000; i++)\n    {\n        x = x + 1;\n    }\n    c = x;\n}\n"
    "void tick()\n{\n    t = t + 1;\n}\n"
    "void handles()\n{\n"
    "    h0 = createThread(\"first\");\n"
    "    h1 = createThread(\"second\");\n"
    "    go = 1;\n"
    "    r0 = threadJoin(h0);\n"
    "    r1 = threadJoin(h1);\n"
    "    h2 = createThread(\"first\");\n"
    "    threadJoin(h2);\n"
    "    h3 = createThread(\"third\");\n"
    "    s3 = stopThread(h3);\n"
    "    threadJoin(h3);\n"
    "    none = createThread(\"missing\");\n"
    "    builtin = createThread(\"waitMS\");\n"
    "    bad = stopThread(128) + threadJoin(-1);\n"
    "}\n"
    // An hour's period: the join within its bound shows that the stop cut the pause short.
    "void startTick()\n{\n    h = createThreadMS(\"tick\", 3600000);\n}\n"
    "void stopTick()\n{\n    s = stopThread(h);\n    j = threadJoin(h);\n}\n"
    "void joinSelf()\n{\n    own = threadJoin(0);\n}\n"
    "void startJoinSelf()\n{\n    h = createThread(\"joinSelf\");\n}\n"
    "void tryFull()\n{\n    full = createThread(\"first\");\n}\n"
    "void parallels()\n{\n    idle = join();\n    waited = waitParallels();\n}\n"
    "void OPEN()\n{\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";

class ThreadBuiltins : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(playerStaticSetup()); }
    void SetUp() override {
        mainProgramText = PROGRAM;
        ASSERT_TRUE(compileMainProgram(1)) << (mainProgramErrors.empty() ? "" : mainProgramErrors[0]);
        scriptThreadSlotsReset();
    }
    void TearDown() override {
        EXPECT_TRUE(scriptThreadSlotsStop(5000));
        scriptWaitBoundMs.store(SCRIPT_WAIT_BOUND_MS);
        dropMainProgram();
        mainProgramText.clear();
        mainProgramErrors.clear();
        scriptThreadSlotsReset();
    }
    static void run(const char* name) {
        for (int32_t i = 0; i < mainProgram->functionIndexCount; ++i) {
            CompiledFunction* f = mainProgram->functionIndex[i];
            if (f && std::strcmp(f->name, name) == 0) {
                runScriptFunction(f, nullptr, nullptr);
                return;
            }
        }
        ADD_FAILURE() << name;
    }
    // Waits, yielding, until tick has run on its thread; false after 10 s.
    static bool waitForFirstTick() {
        for (int32_t i = 0; i < mainProgram->globalCount; ++i) {
            if (std::strcmp(mainProgram->globals[i].name, "t") != 0) continue;
            const auto deadline = Clock::now() + std::chrono::seconds(10);
            while (std::atomic_ref<int32_t>(mainProgram->globals[i].intValue).load() == 0) {
                if (Clock::now() >= deadline) return false;
                std::this_thread::yield();
            }
            return true;
        }
        return false;
    }
    static int32_t global(const char* name) {
        for (int32_t i = 0; i < mainProgram->globalCount; ++i) {
            if (std::strcmp(mainProgram->globals[i].name, name) == 0) return mainProgram->globals[i].intValue;
        }
        ADD_FAILURE() << name;
        return -12345;
    }
};

TEST_F(ThreadBuiltins, HandlesAreTheLowestFreeSlots) {
    run("handles");
    const struct {
        const char* name;
        int32_t value;
    } expected[] = {
        {"h0", 0}, {"h1", 1}, {"r0", 0}, {"r1", 0}, {"a", 100000}, {"b", 100000},
        {"h2", 0},       // slot 0 again once its thread ended
        {"h3", 0}, {"s3", 0}, {"c", 100000},  // stopThread leaves a once thread to finish
        {"none", -1},    // no function of that name
        {"builtin", -1}, // built-ins are not run on threads
        {"bad", -2},     // handles outside the table
    };
    for (const auto& e : expected) EXPECT_EQ(global(e.name), e.value) << e.name;
    EXPECT_FALSE(scriptThreadsBusy());
}

TEST_F(ThreadBuiltins, StopThreadEndsARepeatingThreadAndThreadJoinReturnsThen) {
    run("startTick");
    ASSERT_EQ(global("h"), 0);
    ASSERT_TRUE(waitForFirstTick());  // now pausing
    run("stopTick");
    EXPECT_EQ(global("s"), 0);
    EXPECT_EQ(global("j"), 0);
    EXPECT_EQ(global("t"), 1);
    EXPECT_FALSE(scriptThreadsBusy());
}

TEST_F(ThreadBuiltins, AThreadAwaitingItselfIsRefusedAtOnce) {
    // A self-join that waited would wait an hour: the join within its bound shows it did not.
    scriptWaitBoundMs.store(3600 * 1000);
    run("startJoinSelf");
    ASSERT_EQ(global("h"), 0);
    EXPECT_EQ(scriptThreadJoin(0, 5000), 0);
    EXPECT_EQ(global("own"), -1);
}

TEST_F(ThreadBuiltins, AFullTableRefusesTheNextThread) {
    for (int32_t i = 0; i < SCRIPT_THREAD_SLOTS; ++i) ASSERT_EQ(scriptThreadStart(nullptr, true, 1000), i);
    run("tryFull");
    EXPECT_EQ(global("full"), -1);
}

TEST_F(ThreadBuiltins, JoinAndWaitParallelsReadTheProgramsParallelSlots) {
    scriptWaitBoundMs.store(20);
    mainProgram->parallelSlots[2].store(1);
    run("parallels");
    EXPECT_EQ(global("idle"), 0);
    EXPECT_EQ(global("waited"), -1);  // the bound ran out
    mainProgram->parallelSlots[2].store(0);
    run("parallels");
    EXPECT_EQ(global("idle"), 1);
    EXPECT_EQ(global("waited"), 0);
}

}  // namespace
