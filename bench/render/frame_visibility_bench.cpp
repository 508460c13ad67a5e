// renderUpdateVisibility over 1,000 world and 8,192 added objects, as a ratio to a loop of
// renderSphereInView over the same objects' spheres, in the same run: what the visibility update
// costs beyond its view tests.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "device/render_device.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_record.h"
#include "ratio_reporter.h"
#include "render/passes/frame_visibility.h"
#include "scene/scene_context.h"

namespace {

constexpr int32_t WORLD_OBJECTS = 1000;
// Takes as many objects as SCENE_OBJECTS allows. The label in main writes the count as text and
// does not follow a change of the constant.
constexpr int32_t ADDED_OBJECTS = SCENE_OBJECTS;

// Owns the device, the scene and both object lists. The scene holds raw pointers into the vectors,
// so these must not be resized after the constructor.
struct Bench {
    std::unique_ptr<RenderDevice> dev = std::make_unique<RenderDevice>();
    std::unique_ptr<SceneContext> scene{sceneAllocate()};
    std::vector<MeshObject> worlds = std::vector<MeshObject>(WORLD_OBJECTS);
    std::vector<MeshObject> addeds = std::vector<MeshObject>(ADDED_OBJECTS);

    Bench()
    {
        mat4Identity(dev->view);
        mat4Identity(dev->projection);
        // With the next line this makes w equal to the view-space z, a plain perspective: a point
        // at x = 5, z = 10 projects to x = 0.5.
        dev->projection.m[11] = 1.0f;
        dev->projection.m[15] = 0.0f;
        SceneContext& s = *scene;
        s.device = dev.get();
        s.zfarDistance = 200.0f;
        s.clipping = 1.0f;
        s.cameraTarget = {0, 0, 1};
        mat4Identity(*reinterpret_cast<Mat4*>(s.baseMatrix));
        std::fill(std::begin(s.navigationMasks), std::end(s.navigationMasks), 15);
        // A grid of objects around and ahead of the camera: some in view, some behind, some too far.
        for (int32_t i = 0; i < WORLD_OBJECTS; ++i) {
            MeshObject& o = worlds[size_t(i)];
            const float x = float(i % 40) * 10 - 200, z = float(i / 40) * 10 - 50;
            // Bounds are stored as a minimum and maximum for x, then y, then z. Object 0 is
            // centred at x = -200, z = -50, object 999 at x = 190, z = 190.
            const float b[6] = {x - 2, x + 2, -2, 2, z - 2, z + 2};
            std::copy_n(b, 6, o.worldBounds);
            o.boundingRadius = 3;
            o.zoneMark = 1;
            s.worldObjects[i] = &o;
            s.objectFlagsB[i] = 1;
        }
        for (int32_t i = 0; i < ADDED_OBJECTS; ++i) {
            MeshObject& o = addeds[size_t(i)];
            // Rows of 128, 4 units apart, with y cycling from 0 to 6. Object 300 stands at (-80,
            // 6, -52); the rows run from z = -60 to z = 192.
            o.position = {float(i % 128) * 4 - 256, float(i % 7), float(i / 128) * 4 - 60};
            o.boundingRadius = 1;
            o.sphereRadius = 1;
            s.addedObjects[i] = &o;
            s.objectFlagsA[i] = 1;
        }
        s.worldCount = WORLD_OBJECTS;
        s.addedCount = ADDED_OBJECTS;
    }
};

Bench& bench()
{
    // Built on the first call and shared by both benchmarks. They call it before their loops, so
    // the construction is not timed.
    static Bench b;
    return b;
}

void visibilityUpdate(benchmark::State& state)
{
    Bench& b = bench();
    for (auto _ : state) {
        renderUpdateVisibility(b.scene.get());
        benchmark::DoNotOptimize(b.scene->sunPassNeeded);
    }
    // Both benchmarks report the same number of items an iteration, so their item rates compare
    // directly.
    state.SetItemsProcessed(state.iterations() * (WORLD_OBJECTS + ADDED_OBJECTS));
}
BENCHMARK(visibilityUpdate);

void sphereTests(benchmark::State& state)
{
    Bench& b = bench();
    for (auto _ : state) {
        // Summing the results and handing the sum to DoNotOptimize keeps the compiler from
        // dropping the tests.
        int32_t seen = 0;
        for (const MeshObject& o : b.worlds) {
            const float* w = o.worldBounds;
            // The centre is the middle of the bounds: object 0 spans x from -202 to -198, which
            // gives -200.
            seen += renderSphereInView(b.scene.get(), {(w[0] + w[1]) / 2, (w[2] + w[3]) / 2, (w[4] + w[5]) / 2},
                                       o.boundingRadius);
        }
        for (const MeshObject& o : b.addeds) seen += renderSphereInView(b.scene.get(), o.position, o.boundingRadius);
        benchmark::DoNotOptimize(seen);
    }
    state.SetItemsProcessed(state.iterations() * (WORLD_OBJECTS + ADDED_OBJECTS));
}
BENCHMARK(sphereTests);

}  // namespace

int main(int argc, char** argv)
{
    return runRatioBenchmarks(
        argc, argv, false,
        {{"visibility of 1000 world and 8192 added objects", "renderUpdateVisibility / renderSphereInView loop",
          "visibilityUpdate", "sphereTests"}});
}
