// The list arrays' cursor: a script loop reading a 100,000-element list by positions 0, 1, 2 ...
// through getLinkedListArray (one step per call), against the same loop reading an int array.

#include <benchmark/benchmark.h>

#include "ratio_reporter.h"

#include "builtins/runtime/builtins_runtime.h"
#include "builtins/runtime/list_array_builtins.h"
#include "host/main_program.h"
#include "script/executor.h"
#include "script/script_program.h"

#include <string>

namespace {

constexpr int ELEMENTS = 100000;

std::string programText(const char* read) {
    const std::string n = std::to_string(ELEMENTS);
    return "int values[" + n + "];\nint sum;\nint filled;\nvoid OPEN()\n{\nint i;\n"
           "if (filled == 0) {\nallocateLinkedListArray(0, 1);\n"
           "for (i = 0; i < " + n + "; i++) {\naddLinkedListArray(0, 0, i);\nvalues[i] = i;\n}\nfilled = 1;\n}\n"
           "sum = 0;\nfor (i = 0; i < " + n + "; i++) {\nsum = sum + " + read + ";\n}\n"
           "}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
}

void runScriptLoop(benchmark::State& state, const char* read) {
    builtinsRuntimeRegister();
    mainProgramText = programText(read);
    if (!compileMainProgram(1)) {
        state.SkipWithError("the program did not compile");
        return;
    }
    runScriptFunction(mainProgram->openFn, nullptr, nullptr);  // fills the list and the array
    for (auto _ : state) runScriptFunction(mainProgram->openFn, nullptr, nullptr);
    state.SetItemsProcessed(state.iterations() * ELEMENTS);
    dropMainProgram();
    scriptListArraysRelease();
}

void getLinkedListArrayByPosition(benchmark::State& state) { runScriptLoop(state, "getLinkedListArray(0, 0, i)"); }
void intArrayByIndex(benchmark::State& state) { runScriptLoop(state, "values[i]"); }

BENCHMARK(getLinkedListArrayByPosition)->Unit(benchmark::kMillisecond);
BENCHMARK(intArrayByIndex)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter(true);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("100,000 reads in a script loop", "getLinkedListArray by position / int array",
                        "getLinkedListArrayByPosition", "intArrayByIndex");
    benchmark::Shutdown();
    return 0;
}
