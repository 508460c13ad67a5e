// The generated loop nests (nested_shapes.h) and dispatch loops (dispatch_shapes.h) give the tree
// tier's output in every tier, and the generated tiers run every loop they enter without a
// fall-back to a slower path.

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "dispatch_shapes.h"
#include "nested_shapes.h"
#include "script/run/loop_stats.h"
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

// Every program of a generated family gives the tree tier's output (and its Lua twin's) in every
// tier, with every loop entered in generated code or a runner and no fall-back to a slower path.
template <typename Program>
void checkGeneratedFamily(int32_t count, Program (*programOf)(int32_t, int32_t))
{
    const TierEntry* tree = nullptr;
    for (const TierEntry& t : scriptTiers()) {
        if (std::string(t.name) == "tree") {
            tree = &t;
        }
    }
    ASSERT_NE(tree, nullptr);
    for (int32_t n = 0; n < count; ++n) {
        const Program program = programOf(n, 1);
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

TEST(ScriptTiers, GeneratedNestedShapes)
{
    checkGeneratedFamily(nested_shapes::PROGRAM_COUNT, nested_shapes::nestedShapeProgram);
}

TEST(ScriptTiers, GeneratedDispatchShapes)
{
    checkGeneratedFamily(dispatch_shapes::PROGRAM_COUNT, dispatch_shapes::dispatchShapeProgram);
}

// Two loops side by side in one body, each with a switch and a helper assignment, entered in turn
// every outer round: each runs in its runner without a fall-back, with the tree tier's output.
TEST(ScriptTiers, SideBySideNestedLoopsRunInTheirRunners)
{
    const std::string program = R"(
float mix(float x, int k)
{
    if (k > 2) {
        return x * 0.5 + 1.0;
    }
    return x + 0.25;
}
void OPEN()
{
    int i;
    int j;
    int s = 1;
    int a = 0;
    int n = 0;
    float g = 0.0;
    for (i = 0; i < 20; i++) {
        for (j = 0; j < 3; j++) {
            s = (s + j * 3 + 1) % 101;
            switch (s % 3) {
            case 0:
                a = a + 1;
                break;
            case 1:
                a = a + 5;
                break;
            }
            g = g + mix(g, s % 5);
        }
        j = 0;
        while (j < 4) {
            j++;
            switch (s % 2) {
            case 0:
                s = s + 3;
                break;
            case 1:
                s = s + 1;
                break;
            }
            n = n + a % 7;
            g = g - mix(0.5, j);
        }
    }
    printInt(s);
    printInt(a);
    printInt(n);
    printFloat(g);
}
void LOOP()
{
}
void CLOSE()
{
}
)";
    const TierRun reference = runProgramInTier(program, scriptTiers()[0]);
    ASSERT_TRUE(reference.errors.empty()) << reference.errors[0];
    for (const TierEntry& tier : scriptTiers()) {
        if (&tier == &scriptTiers()[0] || !tierLinked(tier)) {
            continue;
        }
        loopStatsReset();
        loopStatsOn.store(true);
        const TierRun run = runProgramInTier(program, tier);
        loopStatsOn.store(false);
        EXPECT_EQ(run.output, reference.output) << tier.name;
        EXPECT_EQ(loopStatsFallBacks(), 0u) << tier.name << "\n" << loopStatsReport();
        EXPECT_EQ(loopStatsEntries(LOOP_PATH_LINE_LOOP), 0u) << tier.name;
    }
}

}  // namespace
