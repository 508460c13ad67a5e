// drawAddedDraw of one small added object (a box of 24 vertices), 1,000 calls a frame through the
// built-in table's row on the recording device, over 1,000 direct draws of the same buffer with the
// same effect (effect, geometry, draw, effect unbound): what is left is the built-in's own work
// (look-ups, the world matrix, the hook table).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "apps/player_setup.h"
#include "builtins/scene/effects/script_effects.h"
#include "device/buffers/mesh_to_buffer.h"
#include "device/draw/draw_selection.h"
#include "device/draw/object_draw.h"
#include "device/view_matrices.h"
#include "host/builtin_table.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "mesh/primitives/primitives.h"
#include "ratio_reporter.h"
#include "recording_device.h"
#include "render/drawing/draw_device.h"
#include "render/frame/plain_skinned.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

namespace {

// Times a built-in without arguments that draws the currently selected object and effect, beside
// the bare device calls for the same draw. The fixture, made on first use, places one box, its
// buffer and an effect at index 0 of the scene's arrays and selects them. Both benchmarks then
// draw that one buffer with that one effect, and the final report pairs their results by name.
constexpr int32_t DRAWS = 1000;
constexpr int32_t BOX_FLAGS = 2097293;

const BuiltinRow* rowOf(const char* declaration) {
    for (int32_t i = 0; i < BUILTIN_FUNCTION_ROWS; ++i) {
        const BuiltinRow* row = builtinFunctionRow(i);
        if (row->text && std::strcmp(row->text, declaration) == 0) return row;
    }
    std::abort();
}

struct Fixture {
    ScriptVariable args[1];
    EffectBuffer* buffer = nullptr;
    EffectBuffer* effect = nullptr;
    Fixture() {
        playerStaticSetup();
        RenderDevice& d = recordingRenderDevice();
        drawDeviceUse(&d);
        SceneContext* scene = sceneConstruct(sceneAllocate());
        currentScene = scene;
        MeshObject* box = meshObjectInit(new MeshObject);
        meshBuildCube(box, 1, 1, 1);
        scene->addedObjects[0] = box;
        scene->addedCount = 1;
        buffer = devBuildMeshBuffer(d, box, BOX_FLAGS);
        // The buffer has to sit at the same index as the object it was built from.
        scene->addedBuffers[0] = buffer;
        effect = skinnedPaletteEffect();
        scene->registeredEffects[0] = effect;
        if (buffer == nullptr || effect == nullptr) std::abort();
        // drawAddedDraw takes no arguments, so its object and effect come from this state; index 0
        // matches the slots filled above.
        immediateDrawState.objectIndex = 0;
        immediateDrawState.effectIndex = 0;
        initScriptVariable(&args[0]);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void drawAddedDraw(benchmark::State& state) {
    Fixture& f = fixture();
    // volatile forces a fresh read of the pointer at each call, which keeps the call indirect.
    IntHandler volatile handler = rowOf("int drawAddedDraw()")->intHandler;
    for (auto _ : state) {
        int32_t sum = 0;
        for (int32_t i = 0; i < DRAWS; ++i) sum += handler(f.args, nullptr, nullptr);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(drawAddedDraw)->MeasureProcessCPUTime();

void devDrawBufferDirect(benchmark::State& state) {
    Fixture& f = fixture();
    RenderDevice& d = recordingRenderDevice();
    for (auto _ : state) {
        for (int32_t i = 0; i < DRAWS; ++i) {
            devSetDrawEffect(d, f.effect);
            devSetGeometry(d, f.buffer);
            devDrawBuffer(d);
            // Unbinding inside the loop makes each pass bind the effect afresh, so each draw pays
            // for the whole sequence and not just the first one.
            devSetDrawEffect(d, nullptr);
        }
        benchmark::DoNotOptimize(d.drawCalls);
    }
}
// MeasureProcessCPUTime appends /process_time to the registered name, and main has to use that
// longer name to find the result.
BENCHMARK(devDrawBufferDirect)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
    // Processor time: the machine is shared.
    return runRatioBenchmarks(argc, argv, true, {
        {"drawAddedDraw", "1,000 calls / 1,000 direct draws", "drawAddedDraw/process_time", "devDrawBufferDirect/process_time"},
    });
}
