// Runs of joined code lines: a run longer than one line's code may hold is split into several runs,
// and the program gives the tree tier's result.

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

}  // namespace
