// secondarySceneExecuteMethod of an empty function of a secondary scene's program, called as the
// executor calls it (handler through the built-in table's row), over a plain call of the same
// function with the same argument binding: what is left is entering and leaving the scene.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "apps/player_setup.h"
#include "host/builtin_table.h"
#include "host/runtime_code.h"
#include "ratio_reporter.h"
#include "recording_device.h"
#include "render/drawing/draw_device.h"
#include "scene/scene_context.h"
#include "scene/secondary/secondary_build.h"
#include "scene/secondary/secondary_program.h"
#include "scene/secondary/secondary_scene.h"
#include "script/script_program.h"
#include "script/script_records.h"

namespace {

constexpr int32_t CALLS = 1024;

// Linear search over the function rows by exact declaration text; rows without text are passed
// over. A declaration that matches no row aborts the run, so callers use the result without a null
// check.
const BuiltinRow* rowOf(const char* declaration) {
    for (int32_t i = 0; i < BUILTIN_FUNCTION_ROWS; ++i) {
        const BuiltinRow* row = builtinFunctionRow(i);
        if (row->text && std::strcmp(row->text, declaration) == 0) return row;
    }
    std::abort();
}

struct Fixture {
    // Slot 0 holds the scene index and slot 1 the function name; the other 14 are the arguments
    // for the called function, which plainCall passes as args + 2.
    ScriptVariable args[16];
    char name[8] = "empty";
    SecondaryScene* record;
    CompiledFunction* function;
    Fixture() {
        RenderDevice& d = recordingRenderDevice();
        drawDeviceUse(&d);
        sceneSetOperationsDevice(&d);
        mainScene.device = &d;
        playerStaticSetup();
        record = secondarySceneBuild(0, false, true);
        secondarySceneCompileScript(record, "int empty()\n{\nreturn 0;\n}\nvoid OPEN()\n{\n}\n", 0, 1);
        mainSceneStoresSelect();
        function = programFunctionAt(record->program, programFunctionIndex(record->program, "empty"));
        // plainCall hands this pointer on without a check, so a function that was not found stops
        // the run here.
        if (function == nullptr) std::abort();
        for (ScriptVariable& a : args) initScriptVariable(&a);
        args[0].kind = VAR_INT;
        args[0].intValue = 0;
        args[1].kind = VAR_TEXT;
        // Points into the fixture's own name array. The fixture is a function-local static, so the
        // pointer holds for both benchmarks.
        args[1].text = name;
    }
};

Fixture& fixture() {
    // Built on the first call and shared afterwards. Both benchmarks fetch it before their timed
    // loop, so device set-up and script compilation are not timed.
    static Fixture f;
    return f;
}

void executeMethod(benchmark::State& state) {
    Fixture& f = fixture();
    // The volatile pointer is read again for each call, which keeps the compiler from binding the
    // call to a known target.
    IntHandler volatile handler = rowOf("int secondarySceneExecuteMethod(...)")->intHandler;
    for (auto _ : state) {
        int32_t sum = 0;
        for (int32_t n = 0; n < CALLS; ++n) sum += handler(f.args, nullptr, nullptr);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(executeMethod)->MeasureProcessCPUTime();

void plainCall(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        int32_t sum = 0;
        // The same 14 argument slots that follow the scene index and the name in executeMethod, so
        // the argument binding costs the same on both sides of the ratio.
        for (int32_t n = 0; n < CALLS; ++n) sum += runWithArguments(f.function, f.args + 2, 14);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(plainCall)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
    // Processor time: the machine is shared.
    return runRatioBenchmarks(argc, argv, true, {
        {"secondarySceneExecuteMethod", "1,024 calls into the scene / 1,024 plain calls", "executeMethod/process_time",
         "plainCall/process_time"},
    });
}
