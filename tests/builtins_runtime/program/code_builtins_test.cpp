/*
 * Compiles small script programs with the host compiler, runs their OPEN once and checks what the
 * built-ins left in script globals and host state. Time comes from a replaced performance counter,
 * which moves only when a test assigns clockNow. The clock source, bindings, program text and last
 * error outlive a test, so TearDown resets them.
 */
#include "apps/player_setup.h"

#include "host/compile_error_text.h"
#include "host/main_program.h"
#include "host/recursive_search.h"
#include "platform/timer/perf_counter.h"
#include "player/frame/frame_timer.h"
#include "player/run/run_control.h"
#include "script/run/executor.h"
#include "script/script_program.h"
#include "script/script_records.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int64_t clockNow = 0;
int64_t readClock() { return clockNow; }
// 6000 counts make one second, so a step of 6000 x 5 counts is five seconds.
int64_t clockFrequency() { return 6000; }

class CodeBuiltins : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(playerStaticSetup()); }
    void TearDown() override {
        dropMainProgram();
        mainProgramText.clear();
        clearAlphaBetaBindings();
        perfCounterSetSource(nullptr, nullptr);
        runControlResetAll();
        lastCompileError = nullptr;
    }

    // Compiles a program whose OPEN is `open` and runs OPEN once.
    void runOpen(const std::string& globals, const std::string& functions, const std::string& open) {
        // Helper functions are placed ahead of OPEN, and the empty LOOP and CLOSE complete the
        // program.
        mainProgramText = globals + functions + "void OPEN()\n{\n" + open + "}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
        ASSERT_TRUE(compileMainProgram(1)) << (mainProgramErrors.empty() ? "" : mainProgramErrors[0]);
        runScriptFunction(mainProgram->openFn, nullptr, nullptr);
    }
    // Globals are found by order of declaration: in the first test 0 is `unbound` and 1 is
    // `value`.
    ScriptVariable& global(int32_t i) { return mainProgram->globals[i]; }
};

}  // namespace

TEST_F(CodeBuiltins, AlphaBetaSearchDoesNotCountAsAFrameStep) {
    perfCounterSetSource(readClock, clockFrequency);
    clockNow = 1000;
    frameTimerReset();
    clockNow = 1000 + 6000 * 5;  // the search "took" five seconds
    // Any value but 1 would do; the check for 1.0 below then proves that the search rewrote it.
    timeDt() = 7.0f;
    // The first call runs before anything is registered and yields 0. The second finds ev bound,
    // and its 9 comes back negated as -9.
    runOpen("int unbound;\nint value;\n", "int ev()\n{\nreturn 9;\n}\n",
            "unbound = callAlphaBeta(0, 0);\nregisterAlphaBeta(\"ev\", \"a\", \"b\", \"c\", \"d\");\n"
            "value = callAlphaBeta(1, 0);\n");
    EXPECT_EQ(global(0).intValue, 0);
    EXPECT_EQ(global(1).intValue, -9);
    EXPECT_EQ(timeDt(), 1.0f);
    EXPECT_EQ(frameTimer.lastCount, clockNow);  // the next step measures from after the search
}

TEST_F(CodeBuiltins, TextResultsStayInsideTheCallersBuffer) {
    // err is 8 bytes: the error text is cut to 7 characters and its NUL.
    runOpen("char err[8];\nchar big[256];\nint failed;\nint had;\n", "",
            "failed = compileCode(\"oops\", \"\", \"return nosuch +;\");\nhad = getCodeError(err);\n"
            "getCodeError(big);\n");
    EXPECT_EQ(global(2).intValue, 666);
    EXPECT_EQ(global(3).intValue, 1);
    const std::string full = compileErrorText;
    // A shorter message would fit err whole and the cut would go untested.
    ASSERT_GT(full.size(), 8u);
    EXPECT_EQ(std::string(global(0).text), full.substr(0, 7));
    EXPECT_EQ(std::string(global(1).text), full);
}
