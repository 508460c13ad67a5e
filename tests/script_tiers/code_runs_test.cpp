// Runs of joined code lines: a run longer than one line's code may hold is split into several runs,
// and the program gives the tree tier's result.

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "tier_runner.h"

namespace {

TEST(CodeRuns, LongRunsAreSplitWhereALineWouldOverflow)
{
    // 800 consecutive float assignments of about 60 bytes each: more than a line's int16 size.
    std::string program = "float x = 0.5;\nfloat y = 0.25;\nvoid OPEN()\n{\n";
    for (int k = 0; k < 800; ++k) {
        program += k % 2 == 0 ? "    x = x * 0.75 + y + 1.5;\n" : "    y = y * 0.5 - x * 0.125;\n";
    }
    program += "    printFloat(x);\n    printFloat(y);\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
    const TierRun reference = runProgramInTier(program, scriptTiers()[0]);
    ASSERT_TRUE(reference.errors.empty()) << reference.errors[0];
    for (const TierEntry& tier : scriptTiers()) {
        if (std::string(tier.name) != "machine") {
            continue;
        }
        const TierRun run = runProgramInTier(program, tier);
        ASSERT_TRUE(run.errors.empty()) << run.errors[0];
        EXPECT_EQ(run.output, reference.output);
        EXPECT_EQ(run.codeLines, 802);
    }
}

// Maths built-ins and the language's own sine and tangent called from every tier: the C library
// computes them under the same x87 control word in each (generated code switches its single
// precision off for every routine it calls), so each value has the tree tier's bits.
TEST(CodeRuns, MathsBuiltinsGiveTheTreeTiersBits)
{
    const std::string program =
        "float x = 0.1;\n"
        "void OPEN()\n{\n    int i;\n    float s;\n    float p;\n    float l;\n"
        "    for (i = 0; i < 40; i++) {\n"
        "        s = sinOf(x) + sin(x * 3.0);\n"
        "        p = powOf(x, 2.5) * 0.5 + powOf(1.0001, x);\n"
        "        l = logOf(x) + tan(x);\n"
        "        printFloat(s);\n        printFloat(p);\n        printFloat(l);\n"
        "        x = x * 1.37 + 0.05;\n"
        "    }\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
    const TierRun reference = runProgramInTier(program, scriptTiers()[0]);
    ASSERT_TRUE(reference.errors.empty()) << reference.errors[0];
    ASSERT_EQ(std::count(reference.output.begin(), reference.output.end(), '\n'), 120);
    for (const TierEntry& tier : scriptTiers()) {
        if (!tierLinked(tier) || tier.tier == scriptTiers()[0].tier) {
            continue;
        }
        const TierRun run = runProgramInTier(program, tier);
        ASSERT_TRUE(run.errors.empty()) << run.errors[0];
        EXPECT_EQ(run.output, reference.output) << tier.name;  // printFloat prints every bit
        EXPECT_GE(run.codeLines, 3) << tier.name;
    }
}

}  // namespace
