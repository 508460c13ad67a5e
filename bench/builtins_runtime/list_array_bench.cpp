// The list arrays' cursor: a script loop reading a 100,000-element list by positions 0, 1, 2 ...
// through getLinkedListArray (one step per call), against the same loop reading an int array.

#include <benchmark/benchmark.h>

#include "ratio_reporter.h"
#include "script_open_loop.h"

#include "builtins/runtime/memory/list_array_builtins.h"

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
    benchScriptOpen(state, programText(read), ELEMENTS, true);  // the first run fills the list and the array
    scriptListArraysRelease();
}

void getLinkedListArrayByPosition(benchmark::State& state) { runScriptLoop(state, "getLinkedListArray(0, 0, i)"); }
void intArrayByIndex(benchmark::State& state) { runScriptLoop(state, "values[i]"); }

BENCHMARK(getLinkedListArrayByPosition)->Unit(benchmark::kMillisecond);
BENCHMARK(intArrayByIndex)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return runRatioBenchmarks(argc, argv, true, {
        {"100,000 reads in a script loop", "getLinkedListArray by position / int array",
         "getLinkedListArrayByPosition", "intArrayByIndex"},
    });
}
