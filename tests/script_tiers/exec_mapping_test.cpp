// Generated code runs from read-execute memory: while a script runs, no mapping of the process is
// writable and executable at once.

#include <gtest/gtest.h>

#include "tier_runner.h"

namespace {

TEST(ExecMapping, NoWritableExecutableMappingWhileScriptsRun)
{
    const TierEntry* machine = nullptr;
    for (const TierEntry& t : scriptTiers()) {
        if (std::string(t.name) == "machine") {
            machine = &t;
        }
    }
    ASSERT_NE(machine, nullptr);
    ASSERT_TRUE(tierLinked(*machine));
    const std::string program =
        "int total;\n"
        "void OPEN()\n{\n"
        "    int i;\n    float f = 0.5;\n"
        "    for (i = 0; i < 3; i++) {\n"
        "        total = total + i * 2;\n"
        "        f = f * 1.5 + total;\n"
        "        checkMaps(total);\n"
        "    }\n"
        "    printInt(total);\n"
        // A loop of machine-code lines only: the machine-code tier runs it as one generated routine.
        "    i = 0;\n"
        "    while (i < 2) {\n"
        "        total = total + checkMaps(i);\n"
        "        i++;\n"
        "    }\n"
        "}\n"
        // A planned recursion: the machine-code tier runs it as one generated routine.
        "int down(int n)\n{\n    if (n <= 0) {\n        checkMaps(n);\n        return 0;\n    }\n"
        "    return down(n - 1) + 1;\n}\n"
        "void LOOP()\n{\n    checkMaps(total + down(3));\n}\nvoid CLOSE()\n{\n}\n";
    takeMapsReport();
    const TierRun run = runProgramInTier(program, *machine, 2);
    const MapsReport report = takeMapsReport();
    ASSERT_TRUE(run.errors.empty()) << run.errors[0];
    EXPECT_EQ(run.output, "6\n");
    EXPECT_EQ(report.checks, 9);
    EXPECT_GE(run.machineCodeLoops, JIT_PLAN_MACHINE_CODE ? 1 : 0);
    EXPECT_EQ(report.writableExecutable, 0);
    // The built-in was called by generated code in a sealed block, not by the tree evaluator.
    EXPECT_TRUE(report.callerSealed);
}

}  // namespace
