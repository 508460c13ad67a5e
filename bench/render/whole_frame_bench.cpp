// renderWholeFrame (1) of 500 plain boxes on llvmpipe as a ratio to drawing the same 500 buffers with
// devSetWorld, devSetGeometry and devDrawBuffer in a loop, in the same run: what the whole frame adds
// around the draws (visibility, draw lists, states, clone pass, overlays). Both end with the batches
// flushed.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "device/buffers/effect_buffer.h"
#include "device/effects/effect_compile.h"
#include "device/buffers/effect_storage.h"
#include "device/buffers/mesh_buffers.h"
#include "device/draw/object_draw.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/view_matrices.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "player/frame/frame_drive.h"
#include "player/run/run_control.h"
#include "player/frame/scene_objects.h"
#include "player/startup/startup_meshes.h"
#include "player/window/view_camera.h"
#include "render/drawing/draw_device.h"
#include "render/frame/whole_frame.h"
#include "scene/scene_context.h"
#include "ratio_reporter.h"

namespace {

// Must not exceed SCENE_OBJECTS, the size of Bench::buffers, which make() fills from index 0.
constexpr int32_t BOXES = 500;

struct Bench {
    std::unique_ptr<RenderDevice> dev;
    std::vector<MeshObject*> boxes;
    std::vector<Mat4> placements;
    EffectBuffer* buffers[SCENE_OBJECTS] = {};

    bool make() {
        // Zero makes llvmpipe rasterise on the calling thread, so that work counts in the thread's
        // processor time. It has to be set before the device is created; the last argument leaves
        // a value already in the environment alone.
        setenv("LP_NUM_THREADS", "0", 0);
        dev = std::make_unique<RenderDevice>();
        if (devCreateOrResize(*dev, 320, 240) != 1) return false;
        devLoadEffectTable(*dev);
        drawDeviceUse(dev.get());
        SceneContext& s = mainScene;
        for (CloneSlot& c : s.cloneSlots) c.source = -1;
        s.sceneId = -1;
        s.highQualityMode = 0;
        viewCamera.eye = {0, 0, -60};
        viewCamera.target = {0, 0, 0};
        mat4Identity(viewMatrix);
        // The direction is written out as the unit vector from eye to target, (0, 0, 60) / 60, so
        // it has to change along with either of them.
        mat4ViewFromDir(viewMatrix, viewCamera.eye, {0, 0, 1}, 0.0f);
        viewWidth = 320;
        viewHeight = 240;
        for (int32_t i = 0; i < BOXES; ++i) {
            MeshObject* o = meshObjectInit(new MeshObject);
            meshBuildCube(o, 1, 1, 1);
            // A grid of 25 by 20 in steps of 2, with depths from 0 to 6. Box 499 gets x 24 (499 %
            // 25 = 24), y 19 (499 / 25 = 19) and z 2 (499 % 7).
            o->position = {float(i % 25) * 2.0f - 24.0f, float(i / 25) * 2.0f - 19.0f, float(i % 7)};
            o->boundingRadius = 0.9f;
            EffectBuffer* b = constructEffectBuffer(new EffectBuffer);
            devBufferAttach(*b, *dev);
            devBufferFromMesh(*b, o, STARTUP_MESH_FORMAT);
            boxes.push_back(o);
            buffers[i] = b;
            s.worldObjects[i] = o;
            s.objectFlagsB[i] = 1;
            // Taken from the same position as the world object and built ahead of the timing, so
            // drawLoop() draws the boxes in the same places without paying for matrices.
            Mat4 m;
            mat4Identity(m);
            mat4AddTranslationVec(m, o->position);
            placements.push_back(m);
        }
        s.worldCount = BOXES;
        // Points into this fixture, which therefore has to outlive the frames drawn from it.
        sceneObjects.worldPlainBuffers = buffers;
        playerParamSet(PARAM_DRAWENV, 0);
        return true;
    }
};

// make() runs once, on an object already at its final address, so the pointers it hands out stay
// valid. The benchmarks call this before their loops, which keeps the setup untimed.
Bench& bench() {
    static Bench b;
    static const bool made = b.make();
    if (!made) std::abort();
    return b;
}

// Runs inside the timed loop of both benchmarks, so its cost is in both times and draws the ratio
// somewhat towards 1.
void begin(RenderDevice& d) {
    devSetState(d, 9, 13);
    devViewportFull(d);
    devClearAll(d);
    devSetProjection(d, viewWidth, viewHeight);
    devSetView(d, viewMatrix);
}

void wholeFrame(benchmark::State& state) {
    Bench& b = bench();
    for (auto _ : state) {
        begin(*b.dev);
        renderWholeFrame(1);
        // Flushed within the iteration, so that the time covers the work its own draws queued.
        devFlushBatches(*b.dev);
    }
    state.SetItemsProcessed(state.iterations() * BOXES);
}
BENCHMARK(wholeFrame)->Unit(benchmark::kMillisecond);

void drawLoop(benchmark::State& state) {
    Bench& b = bench();
    RenderDevice& d = *b.dev;
    for (auto _ : state) {
        begin(d);
        for (int32_t i = 0; i < BOXES; ++i) {
            devSetWorld(d, b.placements[size_t(i)]);
            devSetGeometry(d, b.buffers[i]);
            devDrawBuffer(d);
        }
        devFlushBatches(d);
    }
    state.SetItemsProcessed(state.iterations() * BOXES);
}
BENCHMARK(drawLoop)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("whole frame of 500 plain boxes", "renderWholeFrame (1) / 500 devDrawBuffer", "wholeFrame",
                        "drawLoop");
    // The static Bench frees its device after main returns, so drawing is detached from it first.
    drawDeviceUse(nullptr);
    benchmark::Shutdown();
    return 0;
}
