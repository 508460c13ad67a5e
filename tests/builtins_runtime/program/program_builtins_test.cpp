/*
 * Runs scripts that reset their own variables and records each stage in the array `r`, then checks
 * the switch for threaded compiling.
 */
#include "../runtime_test_support.h"

#include "host/running_program.h"

namespace {

using ProgramBuiltins = RuntimeScript;

TEST_F(ProgramBuiltins, ResetRowsPutVariablesBack) {
    // Entries of `r` in order: 9 before and 5 after cleanVariable; 0 from cleanAllFuncs; 0 + 7, so
    // neither function clean touched `a`; 5 again after ResetProgram; 1 from count, whose `k`
    // starts at 0; 0 from the refused call.
    runOpen("int a = 5;\nfloat f = 1.5;\nchar t[16];\nint r[10];\n",
            "int count()\n{\nint k;\nk = k + 1;\nreturn k;\n}\n",
            "a = 9;\nr[0] = a;\ncleanVariable(\"a\");\nr[1] = a;\n"
            "strcpy(t, \"text\");\ncleanVariable(\"t\");\ncleanVariable(\"nothing\");\n"
            "a = 7;\nr[2] = cleanAllFuncs();\nr[3] = cleanMainFuncs() + a;\n"
            "a = 9;\nf = 2.5;\nResetProgram();\nr[4] = a;\nr[5] = count();\n"
            // From the main program itself there is no secondary scene to come from.
            "r[6] = executeMainClassFunction(\"count\");\n");
    const ScriptVariable& r = global("r");
    EXPECT_EQ(std::vector<int32_t>(r.intData, r.intData + 7), (std::vector<int32_t>{9, 5, 0, 7, 5, 1, 0}));
    EXPECT_EQ(globalFloat("f"), 1.5f);
    EXPECT_EQ(globalText("t"), "");
}

TEST_F(ProgramBuiltins, CompileSwitchTakesZeroAndOneOnly) {
    const uint8_t saved = threadedCompileSwitch.load();
    struct Case {
        int32_t value;
        uint8_t expected;
    };
    // Order matters: 2 follows 1 and -1 follows 0, so each ignored value must leave the previous
    // setting in place.
    for (const Case c : {Case{1, 1}, Case{2, 1}, Case{0, 0}, Case{-1, 0}}) {
        BuiltinArgs args;
        args.i(0, c.value);
        EXPECT_EQ(callRuntimeInt("int MultithreadCompileScripts(int onoff)", args), 0);
        EXPECT_EQ(threadedCompileSwitch.load(), c.expected) << c.value;
    }
    threadedCompileSwitch.store(saved);
}

}  // namespace
