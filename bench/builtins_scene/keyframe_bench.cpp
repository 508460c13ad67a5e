// interpolationAnimWorldObject over 8,192 world objects, called as the executor calls it (handler
// through the built-in table's row), against sceneAnimWorldObjectAt called directly for the same
// objects and keys: what is left is the row's checks and argument reads.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "apps/player_setup.h"
#include "host/builtin_table.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "player/frame/keyframe_store.h"
#include "ratio_reporter.h"
#include "recording_device.h"
#include "render/drawing/draw_device.h"
#include "scene/keyframe_anim.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

namespace {

constexpr int32_t OBJECTS = 8192;

const BuiltinRow* rowOf(const char* declaration) {
    for (int32_t i = 0; i < BUILTIN_FUNCTION_ROWS; ++i) {
        const BuiltinRow* row = builtinFunctionRow(i);
        if (row->text && std::strcmp(row->text, declaration) == 0) return row;
    }
    std::abort();
}

// The main scene with 8,192 world objects and a two-key animation moving each along x.
struct Fixture {
    ScriptVariable args[4];
    Fixture() {
        RenderDevice& d = recordingRenderDevice();
        drawDeviceUse(&d);
        mainScene.device = &d;
        playerStaticSetup();
        currentScene = &mainScene;
        if (!keyframeStoreAllocate(1)) std::abort();
        mainScene.keyframes = &mainKeyframeStore;
        for (int32_t i = 0; i < OBJECTS; ++i) {
            mainScene.worldObjects[i] = meshObjectInit(new MeshObject);
            mainKeyframeStore.keyArrays.worldPosition[i][1] = {float(i), 0, 0};
        }
        mainScene.worldCount = OBJECTS;
        for (ScriptVariable& a : args) initScriptVariable(&a);
        for (int32_t k = 0; k < 3; ++k) args[k].kind = VAR_INT;
        args[1].intValue = 0;
        args[2].intValue = 1;
        args[3].kind = VAR_FLOAT;
        args[3].floatValue = 1.0f;
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void throughTheRow(benchmark::State& state) {
    Fixture& f = fixture();
    IntHandler volatile handler = rowOf("int interpolationAnimWorldObject(int wo,int k1,int k2,float t)")->intHandler;
    for (auto _ : state) {
        for (int32_t n = 0; n < OBJECTS; ++n) {
            f.args[0].intValue = n;
            handler(f.args, nullptr, nullptr);
        }
        benchmark::DoNotOptimize(mainScene.worldObjects[OBJECTS - 1]->position.x);
    }
}
BENCHMARK(throughTheRow)->MeasureProcessCPUTime();

void direct(benchmark::State& state) {
    fixture();
    for (auto _ : state) {
        for (int32_t n = 0; n < OBJECTS; ++n) sceneAnimWorldObjectAt(&mainScene, &mainKeyframeStore, n, 0, 1, 1.0f);
        benchmark::DoNotOptimize(mainScene.worldObjects[OBJECTS - 1]->position.x);
    }
}
BENCHMARK(direct)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
    // Processor time: the machine is shared.
    return runRatioBenchmarks(argc, argv, true, {
        {"interpolationAnimWorldObject", "8,192 objects through the row / 8,192 direct calls",
         "throughTheRow/process_time", "direct/process_time"},
    });
}
