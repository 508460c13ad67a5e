// The generated loop nests (nested_shapes.h) give the tree tier's output in every tier, and the
// generated tiers run every loop they enter without a fall-back to a slower path.

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "nested_shapes.h"
#include "script/loop_stats.h"
#include "tier_runner.h"

namespace {

// What `lua5.4` prints for a program, or empty when it is not installed or failed.
std::string luaOutput(const std::string& program)
{
    if (access("/usr/bin/lua5.4", X_OK) != 0) {
        return {};
    }
    const std::string path = "/tmp/yub_nested_shape_" + std::to_string(getpid()) + ".lua";
    std::ofstream(path) << program;
    std::string out;
    if (FILE* pipe = popen(("/usr/bin/lua5.4 " + path).c_str(), "r"); pipe != nullptr) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
            out += buffer;
        }
        if (pclose(pipe) != 0) {
            out.clear();
        }
    }
    std::remove(path.c_str());
    return out;
}

TEST(ScriptTiers, GeneratedNestedShapes)
{
    const TierEntry* tree = nullptr;
    for (const TierEntry& t : scriptTiers()) {
        if (std::string(t.name) == "tree") {
            tree = &t;
        }
    }
    ASSERT_NE(tree, nullptr);
    for (int32_t n = 0; n < nested_shapes::PROGRAM_COUNT; ++n) {
        const nested_shapes::ShapeProgram program = nested_shapes::nestedShapeProgram(n, 1);
        const TierRun reference = runProgramInTier(program.script, *tree);
        ASSERT_TRUE(reference.errors.empty()) << "program " << n << ": " << reference.errors[0] << "\n"
                                              << program.script;
        ASSERT_FALSE(reference.output.empty());
        // The Lua twin the benchmark times does the same work.
        const std::string lua = luaOutput(program.lua);
        if (!lua.empty()) {
            EXPECT_EQ(lua, reference.output) << "program " << n << "\n" << program.lua;
        }
        for (const TierEntry& tier : scriptTiers()) {
            if (&tier == tree || !tierLinked(tier)) {
                continue;
            }
            loopStatsReset();
            loopStatsOn.store(true);
            const TierRun run = runProgramInTier(program.script, tier);
            loopStatsOn.store(false);
            EXPECT_EQ(run.output, reference.output) << tier.name << ", program " << n << "\n" << program.script;
            EXPECT_EQ(run.runtimeError, reference.runtimeError) << tier.name << ", program " << n;
            EXPECT_EQ(loopStatsFallBacks(), 0u) << tier.name << ", program " << n << "\n"
                                                << loopStatsReport() << program.script;
            EXPECT_GT(loopStatsEntries(LOOP_PATH_CODE) + loopStatsEntries(LOOP_PATH_RUNNER), 0u) << tier.name;
            EXPECT_EQ(loopStatsEntries(LOOP_PATH_LINE_LOOP), 0u) << tier.name << ", program " << n;
        }
    }
}

}  // namespace
