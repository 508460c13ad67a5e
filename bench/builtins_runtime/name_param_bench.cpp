// The cost of a name parameter: a script loop calling strCharString, which resolves its variable by
// name on every call (100 locals and the program's full 128 globals searched, the text the last
// global), against the same loop calling charString on the text itself, and against strchr alone.

#include <benchmark/benchmark.h>

#include "ratio_reporter.h"
#include "script_open_loop.h"


#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int CALLS = 1000;

std::string programText(const char* call) {
    std::string text;
    for (int i = 0; i < 126; ++i) text += "int g" + std::to_string(i) + ";\n";
    text += "int found;\nchar target[32];\nvoid OPEN()\n{\n";
    for (int i = 0; i < 100; ++i) text += "int l" + std::to_string(i) + ";\n";
    text += "int i;\nstrcpy(target, \"abcdefghijklmnopqrstuvwxyz\");\n";
    text += "for (i = 0; i < " + std::to_string(CALLS) + "; i++) {\nfound = " + call + ";\n}\n";
    text += "}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
    return text;
}

void runScriptLoop(benchmark::State& state, const char* call) { benchScriptOpen(state, programText(call), CALLS); }

void strCharStringByName(benchmark::State& state) { runScriptLoop(state, "strCharString(\"target\", 121)"); }
void charStringOnTheText(benchmark::State& state) { runScriptLoop(state, "charString(target, 121)"); }

void strchrAlone(benchmark::State& state) {
    char target[32] = "abcdefghijklmnopqrstuvwxyz";
    for (auto _ : state) {
        for (int i = 0; i < CALLS; ++i) {
            benchmark::DoNotOptimize(target);
            benchmark::DoNotOptimize(std::strchr(target, 121));
        }
    }
    state.SetItemsProcessed(state.iterations() * CALLS);
}

BENCHMARK(strCharStringByName);
BENCHMARK(charStringOnTheText);
BENCHMARK(strchrAlone);

}  // namespace

int main(int argc, char** argv) {
    return runRatioBenchmarks(argc, argv, true, {
        {"1000 calls in a script loop", "strCharString by name / charString",
         "strCharStringByName", "charStringOnTheText"},
        {"1000 calls in a script loop", "charString / strchr alone", "charStringOnTheText", "strchrAlone"},
    });
}
