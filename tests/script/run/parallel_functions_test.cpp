/*
 * Runs parallel script functions from a small compiled program whose built-ins block until the
 * test opens their gate, so slots and counters can be read while runs are in flight. A test starts
 * functions with runParallel or through OPEN, polls the atomic counters with eventually, sets the
 * released flags and then waits until the program is idle. Workers and test threads share the
 * counters, flags, sums and log as globals, so SetUp resets them before a test. TearDown opens the
 * gates before it waits, since a worker still held would otherwise keep it waiting until the time
 * limit in hold.
 */
#include "script/run/parallel_functions.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../compile_fixture.h"
#include "script/current_function.h"
#include "script/run/executor.h"
#include "script/text_scratch.h"

namespace {

// Each parallel function of the fixture calls its own holding built-in (a built-in's records
// serve one run at a time, like a script function's): it counts the start, waits until the test
// releases it and counts the end. The counters are atomic, so the test reads them race-free.
constexpr int32_t HELD = 6;
// The index is the K of hold: p0 to p4 use 0 to 4, and the function that starts itself uses 5.
std::array<std::atomic<int32_t>, HELD> started;
std::array<std::atomic<int32_t>, HELD> finished;
std::array<std::atomic<bool>, HELD> released;
// True once a run has seen that its scratch buffers are not the ones embedded in the running
// function.
std::array<std::atomic<bool>, HELD> ownScratch;

// The built-in signature has no place for an index, so K is a template argument and each instance
// is a separate function with its own counters.
template <int K>
int32_t YUB_MSABI hold(ScriptVariable*, int32_t*, const char*)
{
    CompiledFunction* running = currentFunction();
    // Stored before the start is counted, so a test that has seen the start can rely on this
    // result. Without a current function it stays false.
    ownScratch[K].store(running != nullptr && scratchBuffers(&running->scratch)->textA != running->scratch.textA);
    started[K].fetch_add(1);
    // Bounded so a fault fails the test instead of hanging it.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // When the limit passes, the loop ends as if released and the end is still counted, so a
    // finished count alone does not prove that the gate was opened.
    while (!released[K].load() && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::yield();
    }
    finished[K].fetch_add(1);
    return 0;
}

// Variadic built-ins: each adds its first two arguments. `signal` marks with a relaxed store, which
// orders nothing, so a ThreadSanitizer build sees any buffer the worker and the main thread share.
std::atomic<int32_t> sumA{0};
std::atomic<int32_t> sumB{0};
std::atomic<bool> signalled{false};
int32_t YUB_MSABI noteA(ScriptVariable* args, int32_t*, const char*)
{
    // The sums are computed from the run-time arguments: with a = 2 the script passes 3 and 6, so
    // sumA becomes 9.
    sumA.store(static_cast<int32_t>(args[0].floatValue + args[1].floatValue));
    return 0;
}
int32_t YUB_MSABI noteB(ScriptVariable* args, int32_t*, const char*)
{
    sumB.store(static_cast<int32_t>(args[0].floatValue + args[1].floatValue));
    return 0;
}
int32_t YUB_MSABI signal(ScriptVariable*, int32_t*, const char*)
{
    signalled.store(true, std::memory_order_relaxed);
    return 0;
}

// Two runs of rows, each closed by BUILTIN_END: a value row first, then the functions. A new
// built-in belongs before the second end row, and its K must stay below HELD if it is a hold.
BuiltinRow rows[] = {
    {BUILTIN_INT, "", nullptr, nullptr, nullptr, nullptr, nullptr},
    {BUILTIN_END, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {BUILTIN_FUNCTION, "int hold0()", nullptr, nullptr, hold<0>, nullptr, nullptr},
    {BUILTIN_FUNCTION, "int hold1()", nullptr, nullptr, hold<1>, nullptr, nullptr},
    {BUILTIN_FUNCTION, "int hold2()", nullptr, nullptr, hold<2>, nullptr, nullptr},
    {BUILTIN_FUNCTION, "int hold3()", nullptr, nullptr, hold<3>, nullptr, nullptr},
    {BUILTIN_FUNCTION, "int hold4()", nullptr, nullptr, hold<4>, nullptr, nullptr},
    {BUILTIN_FUNCTION, "int hold5()", nullptr, nullptr, hold<5>, nullptr, nullptr},
    {BUILTIN_FUNCTION, "int noteA(...)", nullptr, nullptr, noteA, nullptr, nullptr},
    {BUILTIN_FUNCTION, "int noteB(...)", nullptr, nullptr, noteB, nullptr, nullptr},
    {BUILTIN_FUNCTION, "int signal()", nullptr, nullptr, signal, nullptr, nullptr},
    {BUILTIN_END, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
};

// OPEN starts five functions, one more than there are slots. The pair variadic and beside does the
// same kind of text work but shares no script function or global: a script function's records
// serve one run at a time, so sharing lenA or ta would disturb the test itself.
const char* const PROGRAM = "parallel p0()\n{\nhold0();\n}\n"
                            "parallel p1()\n{\nhold1();\n}\n"
                            "parallel p2()\n{\nhold2();\n}\n"
                            "parallel p3()\n{\nhold3();\n}\n"
                            "parallel p4()\n{\nhold4();\n}\n"
                            "parallel again()\n{\nhold5();\nagain();\n}\n"
                            "char ta[16];\nchar tb[16];\n"
                            "int lenA(char* s)\n{\nreturn(strlen(s));\n}\n"
                            "int lenB(char* s)\n{\nreturn(strlen(s));\n}\n"
                            "parallel variadic()\n{\nint a = 2;\nnoteA(a + 1, a * 3, \"x\");\n"
                            "sprintf(ta, \"%d\", lenA(\"abcd\"));\nsignal();\n}\n"
                            "void beside()\n{\nint b = 5;\nnoteB(b + 1, b * 3, \"y\");\n"
                            "sprintf(tb, \"%d\", lenB(\"hello!\"));\n}\n"
                            "void OPEN()\n{\np0();\np1();\np2();\np3();\np4();\n}\n"
                            "void LOOP()\n{\n}\n"
                            "void CLOSE()\n{\n}\n";

// The condition is tested before the clock, so one that already holds returns without sleeping.
// The 5 seconds are half the limit in hold: a poll that begins together with a hold gives up
// before that hold ends by itself.
template <typename Test>
bool eventually(Test test)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!test()) {
        if (std::chrono::steady_clock::now() >= giveUp) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Long enough for a wrongly started run to show itself; no result depends on it.
void settle()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
}

// Guards the writers, which may be several workers at once. The tests read logged without the
// lock, so they may do so only when no run can still write to it.
std::mutex logMutex;
std::vector<std::string> logged;
void recordLog(const char* line)
{
    const std::lock_guard<std::mutex> lock(logMutex);
    logged.emplace_back(line);
}

class ParallelFunctions : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int32_t k = 0; k < HELD; ++k) {
            started[k].store(0);
            finished[k].store(0);
            released[k].store(false);
            ownScratch[k].store(false);
        }
        logged.clear();
        sumA.store(0);
        sumB.store(0);
        signalled.store(false);
        parallelLogHook.store(recordLog);
        // The message part is evaluated only when the assertion fails, so errors[0] is not read
        // from an empty list.
        ASSERT_TRUE(p.errors.empty()) << p.errors[0];
    }
    void TearDown() override
    {
        for (std::atomic<bool>& r : released) {
            r.store(true);
        }
        waitParallelIdle(p.program());
        // Removed only after the idle wait, so a run that ends late still reports to recordLog.
        parallelLogHook.store(nullptr);
    }

    // The slots are loaded one after another, not as one snapshot. Compare the result when no
    // start or end is under way, or poll it through eventually.
    std::array<int32_t, SCRIPT_PARALLEL_SLOTS> slots() const
    {
        std::array<int32_t, SCRIPT_PARALLEL_SLOTS> s{};
        for (int32_t k = 0; k < SCRIPT_PARALLEL_SLOTS; ++k) {
            s[k] = p.program()->parallelSlots[k].load();
        }
        return s;
    }

    CompiledProgram p{PROGRAM, rows, true, true};
};

using Slots = std::array<int32_t, SCRIPT_PARALLEL_SLOTS>;

TEST_F(ParallelFunctions, FourRunAtOnceAndAFifthWaitsForTheSlotThatFrees)
{
    std::atomic<bool> openReturned{false};
    // OPEN needs a thread of its own because its fifth start blocks until a slot is free, and the
    // test must go on to free one.
    std::thread starter([&] {
        runScriptFunction(p.program()->openFn, nullptr, nullptr);
        openReturned.store(true);
    });
    ASSERT_TRUE(eventually([] { return started[0] + started[1] + started[2] + started[3] == 4; }));
    EXPECT_EQ(slots(), (Slots{1, 1, 1, 1}));
    settle();
    EXPECT_EQ(started[4].load(), 0);
    EXPECT_FALSE(openReturned.load());

    released[1].store(true);  // p1 took slot 2 (starts take slots 3, 2, 1, 0)
    // Both conditions are needed: p4 has begun, and the start that was blocked has let OPEN
    // return.
    ASSERT_TRUE(eventually([&] { return started[4].load() == 1 && openReturned.load(); }));
    for (int k : {0, 2, 3}) {
        released[k].store(true);
    }
    // An opened gate frees its slot only when the worker gets there, so the three slots are
    // polled. Slot 2 is left out because p4 now occupies it.
    ASSERT_TRUE(eventually([&] {
        const Slots s = slots();
        return s[0] == 0 && s[1] == 0 && s[3] == 0;
    }));
    EXPECT_EQ(slots(), (Slots{0, 0, 1, 0}));  // the fifth run holds the slot p1 freed

    released[4].store(true);
    waitParallelIdle(p.program());
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(finished[k].load(), 1) << k;
        EXPECT_TRUE(ownScratch[k].load()) << k;
    }
    starter.join();
    EXPECT_TRUE(logged.empty());
}

TEST_F(ParallelFunctions, StartTakesTheHighestIdleSlot)
{
    // Slots 1 and 3 are marked by hand, which leaves 0 and 2 idle. The start must pick 2, giving
    // 0, 1, 1, 1.
    p.program()->parallelSlots[1].store(1);
    p.program()->parallelSlots[3].store(1);
    EXPECT_EQ(runParallel(p.function("p0")), 0);
    ASSERT_TRUE(eventually([] { return started[0].load() == 1; }));
    EXPECT_EQ(slots(), (Slots{0, 1, 1, 1}));
    released[0].store(true);
    ASSERT_TRUE(eventually([&] { return slots()[2] == 0; }));
    // No run stands behind these two marks, so the test takes them back itself before TearDown
    // waits for idle.
    p.program()->parallelSlots[1].store(0);
    p.program()->parallelSlots[3].store(0);
}

TEST_F(ParallelFunctions, IdleWaitRightAfterAStartWaitsForThatRun)
{
    EXPECT_TRUE(waitParallelIdleFor(p.program(), 0));  // nothing running: at once
    // With the gate already open p0 ends without help. The wait must count the run even if its
    // worker has not yet reached hold.
    released[0].store(true);
    runParallel(p.function("p0"));
    waitParallelIdle(p.program());
    EXPECT_EQ(finished[0].load(), 1);

    released[1].store(false);
    runParallel(p.function("p1"));
    // p1 is held, so the bounded wait runs out and reports false. The same call reports true once
    // the gate is open.
    EXPECT_FALSE(waitParallelIdleFor(p.program(), 20));
    released[1].store(true);
    EXPECT_TRUE(waitParallelIdleFor(p.program(), 5000));
    EXPECT_EQ(finished[1].load(), 1);
}

TEST_F(ParallelFunctions, ASecondStartOfARunningFunctionWaitsForItsEnd)
{
    runParallel(p.function("p0"));
    ASSERT_TRUE(eventually([] { return started[0].load() == 1; }));
    std::atomic<bool> secondReturned{false};
    // The second start blocks its caller, so it is made on another thread while the test watches.
    std::thread starter([&] {
        runParallel(p.function("p0"));
        secondReturned.store(true);
    });
    settle();
    EXPECT_FALSE(secondReturned.load());
    EXPECT_EQ(slots(), (Slots{0, 0, 0, 1}));  // free slots are not taken meanwhile
    EXPECT_EQ(started[0].load(), 1);

    released[0].store(true);
    ASSERT_TRUE(eventually([&] { return secondReturned.load(); }));
    starter.join();
    // After the join the second start has returned, so this wait covers its run too. The gate is
    // still open, so that run passes straight through and both counts reach 2.
    waitParallelIdle(p.program());
    EXPECT_EQ(started[0].load(), 2);
    EXPECT_EQ(finished[0].load(), 2);
}

TEST_F(ParallelFunctions, AFunctionStartingItselfIsSkippedAndLogged)
{
    // Opened beforehand so the run gets past hold5 to the call of itself. Waiting there for its
    // own end would never finish, which is why that start is skipped, and one finished run is the
    // proof.
    released[5].store(true);
    runParallel(p.function("again"));
    waitParallelIdle(p.program());
    EXPECT_EQ(finished[5].load(), 1);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("again"), std::string::npos);
}

// Run-time text work (a variadic call's first run, a call with a quoted argument inside coded text)
// goes through scratch buffers: a worker's must not be the main thread's.
TEST_F(ParallelFunctions, RunTimeTextWorkOnAWorkerUsesItsOwnScratch)
{
    runParallel(p.function("variadic"));
    // The signal is the last call in variadic, so the worker's text work is over when it is seen.
    // The relaxed load, like the store, adds no ordering that could hide a shared buffer.
    ASSERT_TRUE(eventually([] { return signalled.load(std::memory_order_relaxed); }));
    runScriptFunction(p.function("beside"), nullptr, nullptr);
    waitParallelIdle(p.program());
    // 3 + 6 from variadic and 6 + 15 from beside. The texts below are the lengths of "abcd" and
    // "hello!", so a mixed-up buffer would show in any of the four values.
    EXPECT_EQ(sumA.load(), 9);
    EXPECT_EQ(sumB.load(), 21);
    EXPECT_STREQ(p.global("ta")->text, "4");
    EXPECT_STREQ(p.global("tb")->text, "6");
}

TEST_F(ParallelFunctions, AThreadThatCannotStartFreesItsSlot)
{
    const ParallelThreadStarter product = parallelThreadStarter.load();
    parallelThreadStarter.store([](ParallelStart*) { return false; });
    runParallel(p.function("p0"));
    // Put back at once, because the second start below needs a real thread. The failed start has
    // returned by now, so its slot and its log line can be checked without polling.
    parallelThreadStarter.store(product);
    EXPECT_EQ(slots(), (Slots{0, 0, 0, 0}));
    EXPECT_EQ(logged.size(), 1u);

    released[0].store(true);  // the function is free to start again
    runParallel(p.function("p0"));
    waitParallelIdle(p.program());
    EXPECT_EQ(finished[0].load(), 1);
}

TEST_F(ParallelFunctions, ClearingTheProgramWaitsForItsRuns)
{
    runParallel(p.function("p0"));
    ASSERT_TRUE(eventually([] { return started[0].load() == 1; }));
    // clearScriptProgram blocks this thread while p0 is held, so another thread has to open the
    // gate. The end being counted right after the call shows that clearing waited for it.
    std::thread releaser([] {
        settle();
        released[0].store(true);
    });
    clearScriptProgram(p.program());
    EXPECT_EQ(finished[0].load(), 1);
    releaser.join();
}

}  // namespace
