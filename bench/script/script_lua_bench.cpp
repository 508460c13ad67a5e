// The three programs of the script speed goal (recursive fib(32), nested float loops of 20M inner
// steps, a sieve of 1M ints run 10 times) in each run tier, and the same algorithms in Lua 5.4 run
// by the Debian `lua5.4` interpreter as a whole process (skipped when it is not installed). The
// Lua's table starts at 1, so its sieve leaves index 0 out (the count starts at 2 either way). The
// ratios printed at the end compare the tiers with each other and with Lua from the same run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "lua_process.h"
#include "ratio_reporter.h"
#include "tier_program.h"

namespace {

using tier_bench::TierProgram;
using tier_bench::TIERS;
using tier_bench::Tier;

// fib(32) makes 2 * fib(33) - 1 calls.
constexpr double FIB_CALLS = 2.0 * 3524578.0 - 1.0;

// One algorithm written in both languages. The name ends up in the benchmark names and in the name
// of the temporary Lua file, so it has to be usable in a path.
struct Program {
    const char* name;
    const char* script;
    const char* lua;
};

// The order matters: runTier recognises the recursive program by its place as the first entry. The
// script texts define only OPEN, because TierProgram appends empty LOOP and CLOSE functions
// itself.
const Program PROGRAMS[] = {
    {"fib32", R"(
int fib(int n)
{
    if (n < 2) {
        return n;
    }
    return fib(n - 1) + fib(n - 2);
}
void OPEN()
{
    printInt(fib(32));
}
)",
     R"(
local function fib(n)
    if n < 2 then return n end
    return fib(n - 1) + fib(n - 2)
end
print(fib(32))
)"},
    {"float_loops", R"(
float acc;
void OPEN()
{
    int i;
    int j;
    float x = 0.0;
    float y;
    for (i = 0; i < 4000; i++) {
        y = i * 0.5;
        for (j = 0; j < 5000; j++) {
            x = x * 0.999 + y * 0.001 + j * 0.25;
        }
    }
    acc = x;
    printInt(acc);
}
)",
     R"(
local x = 0.0
for i = 0, 3999 do
    local y = i * 0.5
    for j = 0, 4999 do
        x = x * 0.999 + y * 0.001 + j * 0.25
    end
end
print(math.floor(x))
)"},
    {"sieve", R"(
int flags[1000000];
void OPEN()
{
    int i;
    int j;
    int k;
    int n = 1000000;
    int count = 0;
    for (k = 0; k < 10; k++) {
        count = 0;
        for (i = 0; i < n; i++) {
            flags[i] = 1;
        }
        for (i = 2; i < n; i++) {
            if (flags[i] == 1) {
                count++;
                j = i + i;
                while (j < n) {
                    flags[j] = 0;
                    j = j + i;
                }
            }
        }
    }
    printInt(count);
}
)",
     R"(
local flags = {}
local n = 1000000
local count = 0
for k = 1, 10 do
    count = 0
    for i = 1, n - 1 do flags[i] = 1 end
    for i = 2, n - 1 do
        if flags[i] == 1 then
            count = count + 1
            local j = i + i
            while j < n do
                flags[j] = 0
                j = j + i
            end
        end
    end
end
print(count)
)"},
};

void runTier(benchmark::State& state, const Program& program, const Tier& tier)
{
    // Compiling happens before the timed loop, so a tier's figure covers only running OPEN, while
    // the Lua figure also includes starting the interpreter and parsing the source.
    TierProgram compiled(program.script, tier.tier);
    if (!compiled.ok()) {
        state.SkipWithError("the program does not compile");
        return;
    }
    int32_t result = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        result = compiled.run();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(result);
    }
    // Shows the last printed value, so that the tiers can be checked against each other: fib32
    // gives 2178309 and the sieve 78498.
    state.counters["result"] = result;
    // Compares addresses, not names, so the program must arrive as a reference to the array entry;
    // a copy would never match. The iteration check keeps the division below away from zero.
    if (&program == &PROGRAMS[0] && state.iterations() > 0) {
        // One run makes 7049155 calls, so three runs make 21147465; a total of about 0.211 s then
        // comes out as 10 ns per call.
        state.counters["ns_per_call"] = seconds * 1e9 / (FIB_CALLS * static_cast<double>(state.iterations()));
    }
}

void runLua(benchmark::State& state, const Program& program)
{
    const std::string lua = lua_bench::luaPath();
    if (lua.empty()) {
        state.SkipWithError("lua5.4 is not installed");
        return;
    }
    // Written once, outside the timing, and kept in scope until the loop is over, since its
    // destructor deletes the file that each process reads.
    const lua_bench::LuaProgramFile file(program.name, program.lua);
    bool failed = false;
    for (auto _ : state) {
        // The process call stands left of the || on purpose: the other way round, one failure
        // would short-circuit the later iterations and they would time nothing.
        failed = lua_bench::runLuaProcess(lua, file.path()) < 0 || failed;
    }
    if (failed) {
        state.SkipWithError("lua5.4 failed");
    }
}

std::string benchName(const Program& program, const char* column)
{
    // For example "ScriptVsLua/fib32/machine". Registration and the ratios in main both build
    // their names here, so the two spellings cannot drift apart.
    return std::string("ScriptVsLua/") + program.name + "/" + column;
}

}  // namespace

int main(int argc, char** argv)
{
    for (const Program& program : PROGRAMS) {
        for (const Tier& tier : TIERS) {
            // The lambda runs only later, inside RunSpecifiedBenchmarks; capturing by reference
            // works because PROGRAMS and TIERS live at namespace scope, not in this loop.
            benchmark::RegisterBenchmark(benchName(program, tier.name).c_str(),
                                         [&program, &tier](benchmark::State& state) { runTier(state, program, tier); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
        }
        benchmark::RegisterBenchmark(benchName(program, "lua").c_str(),
                                     [&program](benchmark::State& state) { runLua(state, program); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The column words below have to match the tier names in TIERS and the "lua" used at
    // registration; renaming a tier means changing them here too.
    for (const Program& program : PROGRAMS) {
        const std::string what = program.name;
        reporter.printRatio(what.c_str(), "machine / lua", benchName(program, "machine"), benchName(program, "lua"));
        reporter.printRatio(what.c_str(), "bytecode / lua", benchName(program, "bytecode"), benchName(program, "lua"));
        reporter.printRatio(what.c_str(), "tree / machine", benchName(program, "tree"), benchName(program, "machine"));
    }
    benchmark::Shutdown();
    return 0;
}
