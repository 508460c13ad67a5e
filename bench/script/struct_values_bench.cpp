// A struct assignment (a point moved by a matrix plus an offset, u = v * m + w) against the same
// work written as three scalar member assignments, both run by the executor in the tree tier, and
// against plain C++. After the runs the program prints both executor figures as ratios of the C++
// figure from the same run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "script/compile/code_generation.h"
#include "script/compile/compile_errors.h"
#include "script/run/executor.h"
#include "script/compile/program_completion.h"
#include "script/script_program.h"
#include "script/script_records.h"
#include "script/compile/source_stream.h"
#include "script/compile/top_level_compile.h"
#include "ratio_reporter.h"

namespace {

// Goes into the script text, the C++ loop and the item counts alike, so one item is one pass of
// the loop in all three benchmarks.
constexpr int32_t LOOP_COUNT = 1000;

// u has to stay first, because Compiled::run reads its result from globals[0].
const char* const GLOBALS = "vector u;\nvector v;\nvector w;\nmatrix m;\nint i;\n";

std::string program(const std::string& body)
{
    // The setup sits inside OPEN, ahead of the loop, so each run sets m and v again before its
    // 1000 passes. The body must bring its own semicolons and line ends.
    return std::string("{\n") + GLOBALS + "void OPEN()\n{\nm.Translation(1, 2, 3);\nv.Init(1, 2, 3);\n" +
           "for (i = 0; i < " + std::to_string(LOOP_COUNT) + "; i++) {\n" + body +
           "}\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n}\n";
}

// Owns the raw memory and the program built in it. Copying is deleted because two owners would
// destroy the same program twice.
class Compiled {
public:
    explicit Compiled(const std::string& text)
        : storage_(static_cast<ScriptProgram*>(::operator new(sizeof(ScriptProgram)))),
          program_(createScriptProgram(storage_))
    {
        // The tier setting is global, so it is pinned to trees just for this compile and put back
        // to -1 at the end of the constructor.
        setCompileTierForTest(SCRIPT_TIER_TREE);
        SourceStream stream{};
        sourceStreamFromText(&stream, text.c_str());
        compileTopLevel(program_, &stream);
        compileScriptUnit(program_, nullptr, nullptr);
        releaseSourceStream(&stream);
        setCompileTierForTest(-1);
    }
    ~Compiled()
    {
        // The reverse of construction: the program is cleared and destroyed while its memory still
        // exists, and the memory goes last.
        clearScriptProgram(program_);
        destroyScriptProgram(program_);
        ::operator delete(storage_);
    }
    Compiled(const Compiled&) = delete;
    Compiled& operator=(const Compiled&) = delete;

    float run()
    {
        runScriptFunction(program_->openFn, program_->hostValues, nullptr);
        // Returns the first float of u, or 0 when that global has no data; handing it to the
        // caller gives the benchmark a value to consume.
        return program_->globals[0].floatData != nullptr ? program_->globals[0].floatData[0] : 0.0f;
    }

private:
    ScriptProgram* storage_;
    ScriptProgram* program_;
};

void structLine(benchmark::State& state)
{
    Compiled p(program("u = v * m + w;\n"));
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.run());
    }
    state.SetItemsProcessed(state.iterations() * LOOP_COUNT);
}
BENCHMARK(structLine)->Unit(benchmark::kMicrosecond);

void scalarLines(benchmark::State& state)
{
    // The struct line spelled out by component: each sum takes one column of m, with a41, a42 and
    // a43 as the offset.
    Compiled p(program("u.x = v.x * m.a11 + v.y * m.a21 + v.z * m.a31 + m.a41 + w.x;\n"
                       "u.y = v.x * m.a12 + v.y * m.a22 + v.z * m.a32 + m.a42 + w.y;\n"
                       "u.z = v.x * m.a13 + v.y * m.a23 + v.z * m.a33 + m.a43 + w.z;\n"));
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.run());
    }
    state.SetItemsProcessed(state.iterations() * LOOP_COUNT);
}
BENCHMARK(scalarLines)->Unit(benchmark::kMicrosecond);

void nativeLoop(benchmark::State& state)
{
    // Laid out the other way round from the script's member names: the offset is the fourth value
    // of each row, at indexes 3, 7 and 11. With these numbers u becomes (2, 4, 6).
    float m[16] = {1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1};
    float v[3] = {1, 2, 3};
    float w[3] = {};
    float u[3] = {};
    for (auto _ : state) {
        for (int32_t i = 0; i < LOOP_COUNT; ++i) {
            // Makes the compiler assume m may have changed, so it cannot compute u once and reuse
            // it for all 1000 passes.
            benchmark::DoNotOptimize(m);
            for (int32_t r = 0; r < 3; ++r) {
                u[r] = m[4 * r] * v[0] + m[4 * r + 1] * v[1] + m[4 * r + 2] * v[2] + m[4 * r + 3] + w[r];
            }
            // Forces u to be produced on each pass; otherwise only the last one would need to be.
            benchmark::DoNotOptimize(u);
        }
    }
    state.SetItemsProcessed(state.iterations() * LOOP_COUNT);
}
BENCHMARK(nativeLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The quoted names are the function names given to BENCHMARK, so renaming a function means
    // changing them here.
    reporter.printRatio("struct line", "structLine / nativeLoop", "structLine", "nativeLoop", 1);
    reporter.printRatio("scalar member lines", "scalarLines / nativeLoop", "scalarLines", "nativeLoop", 1);
    reporter.printRatio("struct line against scalar lines", "structLine / scalarLines", "structLine", "scalarLines", 1);
    benchmark::Shutdown();
    return 0;
}
