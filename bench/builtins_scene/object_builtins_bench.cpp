// The object placement built-ins called as the executor calls them (handler through the built-in
// table's row, argument records prepared), 10^6 calls a run, over the same loop calling a handler
// that does nothing: what is left is the object look-up and the placement access.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "builtins/scene/builtins_scene.h"
#include "host/builtin_table.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "ratio_reporter.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

namespace {

constexpr int CALLS = 1000000;

const BuiltinRow* rowOf(const char* declaration) {
    for (int32_t i = 0; i < BUILTIN_FUNCTION_ROWS; ++i) {
        const BuiltinRow* row = builtinFunctionRow(i);
        if (row->text && std::strcmp(row->text, declaration) == 0) return row;
    }
    std::abort();
}

int32_t YUB_MSABI emptyBuiltin(ScriptVariable*, int32_t*, const char*) { return 0; }

struct Fixture {
    ScriptVariable args[4];
    Fixture() {
        builtinsSceneRegister();
        SceneContext* scene = sceneConstruct(sceneAllocate());
        for (int i = 0; i < 64; ++i) scene->addedObjects[i] = meshObjectInit(new MeshObject);
        scene->addedCount = 64;
        currentScene = scene;
        for (ScriptVariable& a : args) initScriptVariable(&a);
        args[0].kind = VAR_INT;
        for (int k = 1; k < 4; ++k) {
            args[k].kind = VAR_FLOAT;
            args[k].floatValue = float(k);
        }
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void emptyCall(benchmark::State& state) {
    Fixture& f = fixture();
    IntHandler volatile handler = emptyBuiltin;
    for (auto _ : state) {
        int32_t sum = 0;
        for (int i = 0; i < CALLS; ++i) {
            f.args[0].intValue = i & 63;
            sum += handler(f.args, nullptr, nullptr);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(emptyCall)->MeasureProcessCPUTime();

void getAddX(benchmark::State& state) {
    Fixture& f = fixture();
    FloatHandler volatile handler = rowOf("float getAddX(int n)")->floatHandler;
    for (auto _ : state) {
        float sum = 0;
        for (int i = 0; i < CALLS; ++i) {
            f.args[0].intValue = i & 63;
            sum += handler(f.args, nullptr, nullptr);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(getAddX)->MeasureProcessCPUTime();

void setAddedXYZ(benchmark::State& state) {
    Fixture& f = fixture();
    IntHandler volatile handler = rowOf("int setAddedXYZ(int add,float x,float y,float z)")->intHandler;
    for (auto _ : state) {
        int32_t sum = 0;
        for (int i = 0; i < CALLS; ++i) {
            f.args[0].intValue = i & 63;
            sum += handler(f.args, nullptr, nullptr);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(setAddedXYZ)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter(true);  // processor time: the machine is shared
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("getAddX", "time / empty built-in", "getAddX/process_time", "emptyCall/process_time");
    reporter.printRatio("setAddedXYZ", "time / empty built-in", "setAddedXYZ/process_time", "emptyCall/process_time");
    benchmark::Shutdown();
    return 0;
}
