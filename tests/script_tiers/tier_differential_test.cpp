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

constexpr uint32_t RANDOM_PROGRAM_SHARDS = 24;
constexpr uint32_t RANDOM_PROGRAMS_PER_SHARD = 50;

// Programs that reach inf or NaN are not compared: which NaN a float operation gives is the
// processor's choice.
bool allFinite(const std::string& output)
{
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.find("nan") != std::string::npos || line.find("inf") != std::string::npos) {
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

// The seeds are split into shards so that each test stays short and shards run in parallel.
class TierDifferential : public ::testing::TestWithParam<uint32_t> {};

TEST_P(TierDifferential, RandomProgramsMatchTheTreeTier)
{
    const TierEntry& tree = tierNamed("tree");
    const uint32_t first = GetParam() * RANDOM_PROGRAMS_PER_SHARD + 1;
    uint32_t compared = 0;
    int32_t machineCodeLines = 0;
    int32_t bytecodeLines = 0;
    for (uint32_t seed = first; seed < first + RANDOM_PROGRAMS_PER_SHARD; ++seed) {
        const std::string source = randomScriptProgram(seed);
        const TierRun reference = runProgramInTier(source, tree);
        ASSERT_TRUE(reference.errors.empty()) << "seed " << seed << ": " << reference.errors[0] << "\n" << source;
        if (!allFinite(reference.output)) {
            continue;
        }
        ++compared;
        for (const TierEntry& tier : scriptTiers()) {
            // A tier whose emitters are not linked runs as trees: nothing to compare yet.
            if (tier.tier == tree.tier || !tierLinked(tier)) {
                continue;
            }
            const TierRun run = runProgramInTier(source, tier);
            (std::string(tier.name) == "machine" ? machineCodeLines : bytecodeLines) += run.codeLines;
            ASSERT_TRUE(run.errors.empty()) << tier.name << " seed " << seed << ": " << run.errors[0];
            ASSERT_EQ(run.output, reference.output) << tier.name << " seed " << seed << "\n" << source;
            ASSERT_EQ(run.runtimeError, reference.runtimeError) << tier.name << " seed " << seed << "\n" << source;
        }
    }
    // Nearly all programs stay finite, and both generated tiers really ran their code rather than trees.
    EXPECT_GE(compared, RANDOM_PROGRAMS_PER_SHARD * 9 / 10);
    ASSERT_TRUE(tierLinked(tierNamed("machine")));
    ASSERT_TRUE(tierLinked(tierNamed("bytecode")));
    EXPECT_GT(machineCodeLines, static_cast<int32_t>(compared) * 20);
    EXPECT_GT(bytecodeLines, static_cast<int32_t>(compared) * 20);
}

INSTANTIATE_TEST_SUITE_P(Shards, TierDifferential, ::testing::Range(0u, RANDOM_PROGRAM_SHARDS));

}  // namespace
