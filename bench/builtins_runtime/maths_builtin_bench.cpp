// The cost of a maths built-in call from a script: a script loop of 1,000,000 matrixEulers calls
// against the same count of Euler rotations in C++, and a loop of rand(100) against table draws.

#include <benchmark/benchmark.h>

#include "ratio_reporter.h"
#include "script_open_loop.h"

#include "foundation/maths/mat4.h"
#include "foundation/maths/table_random.h"

#include <string>

namespace {

// Each script benchmark hands one statement to programText, which wraps it in a loop inside
// OPEN(), and benchScriptOpen compiles that program and times OPEN(). The C++ benchmarks run the
// same count in loops of their own. All four report CALLS items a round, so main can set their
// times side by side.
constexpr int CALLS = 1000000;

// The statement comes without its semicolon, which is added here, and may use the script's m, r
// and i: "r = rand(100)" becomes the body of for (i = 0; i < 1000000; i++).
std::string programText(const char* call) {
    return "matrix m;\nint r;\nvoid OPEN()\n{\nint i;\nfor (i = 0; i < " + std::to_string(CALLS) +
           "; i++) {\n" + call + ";\n}\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
}

void runScriptLoop(benchmark::State& state, const char* call) { benchScriptOpen(state, programText(call), CALLS); }

void matrixEulersInScript(benchmark::State& state) { runScriptLoop(state, "matrixEulers(m, i, 20, 30)"); }
void randInScript(benchmark::State& state) { runScriptLoop(state, "r = rand(100)"); }

void eulerRotationInCpp(benchmark::State& state) {
    Mat4 m;
    for (auto _ : state) {
        for (int i = 0; i < CALLS; ++i) {
            // Starting from identity again keeps one pass's rotation out of the next.
            mat4InitIdentity(m);
            mat4RotateEulerDeg(m, float(i), 20.0f, 30.0f);
            benchmark::DoNotOptimize(m);
        }
    }
    state.SetItemsProcessed(state.iterations() * CALLS);
}

void tableRandomInCpp(benchmark::State& state) {
    for (auto _ : state) {
        for (int i = 0; i < CALLS; ++i) benchmark::DoNotOptimize(tableRandom() % 100);
    }
    state.SetItemsProcessed(state.iterations() * CALLS);
}

BENCHMARK(matrixEulersInScript)->Unit(benchmark::kMillisecond);
BENCHMARK(eulerRotationInCpp)->Unit(benchmark::kMillisecond);
BENCHMARK(randInScript)->Unit(benchmark::kMillisecond);
BENCHMARK(tableRandomInCpp)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return runRatioBenchmarks(argc, argv, true, {
        {"1,000,000 calls", "matrixEulers in a script loop / mat4RotateEulerDeg in C++",
         "matrixEulersInScript", "eulerRotationInCpp"},
        {"1,000,000 calls", "rand(100) in a script loop / tableRandom in C++", "randInScript", "tableRandomInCpp"},
    });
}
