// Whole script programs compiled in each run tier (trees, bytecode, machine code) and run through
// the executor: recursive fib(27), nested float loops, a sieve on an int array, vector and matrix
// arithmetic through struct members. Each tier's run reports its time as a ratio of the tree tier's
// time for the same program from the same run (counter vs_tree).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "tier_program.h"

namespace {

using tier_bench::TierProgram;
using tier_bench::TIERS;
using tier_bench::Tier;

const char* const FIB = R"(
int fib(int n)
{
    if (n < 2) {
        return n;
    }
    return fib(n - 1) + fib(n - 2);
}
void OPEN()
{
    printInt(fib(27));
}
)";

const char* const FLOAT_LOOPS = R"(
float acc;
void OPEN()
{
    int i;
    int j;
    float x = 0.0;
    float y;
    for (i = 0; i < 300; i++) {
        y = i * 0.5;
        for (j = 0; j < 300; j++) {
            x = x * 0.999 + y * 0.001 + j * 0.25;
        }
    }
    acc = x;
    printInt(acc);
}
)";

const char* const SIEVE = R"(
int flags[20000];
void OPEN()
{
    int i;
    int j;
    int n = 20000;
    int count = 0;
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
    printInt(count);
}
)";

const char* const VECTOR_MATRIX = R"(
vector v;
vector w;
matrix m;
void OPEN()
{
    int i;
    m.a11 = 0.5;
    m.a12 = 0.25;
    m.a13 = 0.125;
    m.a21 = 0.25;
    m.a22 = 0.5;
    m.a23 = 0.125;
    m.a31 = 0.125;
    m.a32 = 0.25;
    m.a33 = 0.5;
    v.x = 1.0;
    v.y = 2.0;
    v.z = 3.0;
    for (i = 0; i < 20000; i++) {
        w.x = m.a11 * v.x + m.a12 * v.y + m.a13 * v.z;
        w.y = m.a21 * v.x + m.a22 * v.y + m.a23 * v.z;
        w.z = m.a31 * v.x + m.a32 * v.y + m.a33 * v.z;
        v.x = w.x * 1.1 + 0.1;
        v.y = w.y * 1.1 + 0.2;
        v.z = w.z * 1.1 + 0.3;
    }
    printInt(v.x * 1000);
}
)";

// Seconds per run, by program and tier name, for the ratios at the end.
std::map<std::pair<std::string, std::string>, double>& timings()
{
    static std::map<std::pair<std::string, std::string>, double> table;
    return table;
}

void runProgram(benchmark::State& state, const char* name, const char* source, const char* tierName, int32_t tier)
{
    TierProgram program(source, tier);
    if (!program.ok()) {
        state.SkipWithError("the program does not compile");
        return;
    }
    double seconds = 0.0;
    int64_t runs = 0;
    int32_t result = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        result = program.run();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
        benchmark::DoNotOptimize(result);
    }
    state.counters["result"] = result;
    if (runs <= 0) {
        return;
    }
    const double perRun = seconds / static_cast<double>(runs);
    timings()[{name, tierName}] = perRun;
    // The tree tier of each program runs first (registration order).
    const auto tree = timings().find({name, "tree"});
    if (tree != timings().end() && tree->second > 0.0) {
        state.counters["vs_tree"] = perRun / tree->second;
    }
}

struct Program {
    const char* name;
    const char* source;
};
const Program PROGRAMS[] = {
    {"fib27", FIB},
    {"float_loops", FLOAT_LOOPS},
    {"sieve", SIEVE},
    {"vector_matrix", VECTOR_MATRIX},
};

[[maybe_unused]] const bool registered = [] {
    for (const Program& p : PROGRAMS) {
        for (const Tier& t : TIERS) {
            const std::string name = std::string("ScriptTier/") + p.name + "/" + t.name;
            benchmark::RegisterBenchmark(name.c_str(), [p, t](benchmark::State& state) {
                runProgram(state, p.name, p.source, t.name, t.tier);
            })->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();

}  // namespace
