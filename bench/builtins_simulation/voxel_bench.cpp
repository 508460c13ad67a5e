// A 256 x 256 height field made by the setup built-ins from a byte array and from a script function
// in the same run: function/bytes is the cost of one script call per grid point.

#include <benchmark/benchmark.h>

#include "ratio_reporter.h"

#include "apps/player_setup.h"
#include "host/main_program.h"
#include "script/compile/name_lookups.h"
#include "script/run/executor.h"
#include "script/script_program.h"
#include "script/script_records.h"

#include <string>

namespace {

// Compiles OPEN around the setup call and times OPEN.
void setupRounds(benchmark::State& state, const std::string& call) {
    playerStaticSetup();
    mainProgramText = "char h[65536];\nvector mini;\nvector maxi;\nint n;\n"
                      "float height(float x,float z)\n{\n    return x * 0.01 + z * 0.02;\n}\n"
                      "void OPEN()\n{\n    maxi.x = 100.0;\n    maxi.y = 10.0;\n    maxi.z = 100.0;\n    n = " +
                      call + ";\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
    if (!compileMainProgram(1)) {
        state.SkipWithError("the program did not compile");
        return;
    }
    for (auto _ : state) runScriptFunction(mainProgram->openFn, nullptr, nullptr);
    if (mainProgram->globals[findGlobalIndex(mainProgram->openFn, "n")].intValue != 0) state.SkipWithError("the row refused");
    state.SetItemsProcessed(state.iterations() * 65536);
    dropMainProgram();
}

void voxelFromBytes(benchmark::State& state) { setupRounds(state, "setupVoxelObjectFromCharPtr(\"h\", 256, 256, mini, maxi)"); }
void voxelFromFunction(benchmark::State& state) {
    setupRounds(state, "setupVoxelObjectFromFunction(\"height\", 255, 255, mini, maxi)");
}

BENCHMARK(voxelFromBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(voxelFromFunction)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return runRatioBenchmarks(argc, argv, true, {
        {"voxel", "function/bytes", "voxelFromFunction", "voxelFromBytes"},
    });
}
