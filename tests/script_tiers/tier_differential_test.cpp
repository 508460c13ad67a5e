// Every tier gives the tree tier's output: seeded random programs and the script corpus.

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "random_program.h"
#include "tier_runner.h"

namespace {

constexpr uint32_t RANDOM_PROGRAMS = 1200;

// The tree tier's int path is exact only inside +-2^24 for now; programs whose printed values
// leave that range (or reach inf or NaN) are not compared.
bool insideExactRange(const std::string& output)
{
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        const double v = std::strtod(line.c_str(), nullptr);
        if (!std::isfinite(v) || std::fabs(v) >= 16777216.0 || line.find("nan") != std::string::npos ||
            line.find("inf") != std::string::npos) {
            return false;
        }
    }
    return true;
}

const TierEntry& tierNamed(const char* name)
{
    for (const TierEntry& t : scriptTiers()) {
        if (std::string(t.name) == name) {
            return t;
        }
    }
    std::abort();
}

TEST(TierDifferential, RandomProgramsMatchTheTreeTier)
{
    const TierEntry& tree = tierNamed("tree");
    uint32_t compared = 0;
    int32_t machineCodeLines = 0;
    for (uint32_t seed = 1; seed <= RANDOM_PROGRAMS; ++seed) {
        const std::string source = randomScriptProgram(seed);
        const TierRun reference = runProgramInTier(source, tree);
        ASSERT_TRUE(reference.errors.empty()) << "seed " << seed << ": " << reference.errors[0] << "\n" << source;
        if (!insideExactRange(reference.output)) {
            continue;
        }
        ++compared;
        for (const TierEntry& tier : scriptTiers()) {
            if (tier.tier == tree.tier) {
                continue;
            }
            const TierRun run = runProgramInTier(source, tier);
            if (std::string(tier.name) == "machine") {
                machineCodeLines += run.codeLines;
            }
            ASSERT_TRUE(run.errors.empty()) << tier.name << " seed " << seed << ": " << run.errors[0];
            ASSERT_EQ(run.output, reference.output) << tier.name << " seed " << seed << "\n" << source;
            ASSERT_EQ(run.runtimeError, reference.runtimeError) << tier.name << " seed " << seed << "\n" << source;
        }
    }
    // Most programs stay in range, and the machine tier really ran code rather than trees.
    EXPECT_GE(compared, 1000u);
    if (tierLinked(tierNamed("machine"))) {
        EXPECT_GT(machineCodeLines, static_cast<int32_t>(compared) * 5);
    }
}

}  // namespace
