// renderShadowMapPass over 1,000 added objects of one box, 50 of them in the sun map and 950 beside
// it (out of the map's view), against the 50 direct renderObjectIntoShadowMap draws of the ones in
// it, in the same run on the recording device: what the pass's tests cost over the draws.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "device/buffers/effect_buffer.h"
#include "device/effects/effect_compile.h"
#include "device/buffers/effect_storage.h"
#include "device/buffers/mesh_to_buffer.h"
#include "device/render_device.h"
#include "device/view_matrices.h"
#include "device/d3d11/device_d3d11.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "platform/d3d11/d3d11_device.h"
#include "ratio_reporter.h"
#include "render_bench_setup.h"
#include "render/effects/builtin_effect_draw.h"
#include "render/effects/builtin_effect_table.h"
#include "render/effects/builtin_effect_texts.h"
#include "render/passes/shadows/scene_shadow_maps.h"
#include "render/passes/shadows/shadow_map_draws.h"
#include "scene/builtin_effects.h"
#include "scene/lighting/light_assignment.h"
#include "scene/scene_context.h"
#include "scene/vec_ops.h"

namespace {

constexpr int32_t OBJECTS = 1000;
// The objects in the map are the first ones, indices 0 to 49: make() places them by j < IN_MAP and
// directDraws() loops over the same range, so the two have to keep to one order.
constexpr int32_t IN_MAP = 50;

struct MapBench {
    RenderDevice* dev = nullptr;
    SceneContext* scene = nullptr;
    MeshObject* box = nullptr;
    // Held by value while the scene keeps pointers to them, so the fixture must stay at one
    // address for as long as the scene is drawn.
    MeshObject objects[OBJECTS];
    Mat4 cameraView;
    IntList listed;

    bool make()
    {
        dev = benchRecordingDevice();
        if (dev == nullptr) return false;
        scene = benchScene(dev);
        SceneContext& s = *scene;
        s.lightingLevel = 2;
        s.zfarShadowDistance = 100;
        s.cameraEye = {0, 10, -20};
        s.cameraTarget = {0, 0, 0};
        s.sunDirection = sv::unit({0.3f, -1.0f, 0.2f});
        EffectBuffer* e = benchBuiltinEffect(*dev, SHADOWZBUFFER);
        s.builtinEffects[SHADOWZBUFFER] = e;
        box = meshObjectInit(new MeshObject);
        meshBuildCube(box, 1, 1, 1);
        // The 1,000 objects share this one buffer and differ in their world matrices. Its vertex
        // format comes from the same table row as the effect stored in the scene above, so mesh
        // and effect agree.
        EffectBuffer* buffer =
            devBuildMeshBuffer(*dev, box, builtinQuadFormatFlags(BUILTIN_EFFECT_TABLE[SHADOWZBUFFER].vertexFormat));
        if (buffer == nullptr) return false;
        for (int32_t j = 0; j < OBJECTS; ++j) {
            MeshObject& o = objects[j];
            // The first 50 on a grid about the camera target, the others far beside the map (the view
            // test is a square 1.2 view depths wide).
            const float x = j < IN_MAP ? float(j % 8) - 4.0f : 2000.0f + float(j % 32) * 3.0f;
            // Object 0 lands at x -4, z -3 and object 49 at x -3 (49 % 8 = 1, minus 4), z 3 (49 /
            // 8 = 6, minus 3). Object 50 opens the far group at x 2054 (50 % 32 = 18, times 3), z
            // 3.
            const float z = j < IN_MAP ? float(j / 8) - 3.0f : float(j / 32) * 3.0f;
            mat4Identity(o.worldMatrix);
            mat4AddTranslation(o.worldMatrix, x, 0, z);
            // Has to enclose the box: with edges of 1 the corners lie about 0.87 from the centre.
            o.boundingRadius = 0.9f;
            o.noLodDraw = -1;
            o.shadowMode = 1;
            o.nearView = 1;
            o.worldUnder = -1;
            o.zoneLights[0] = LIGHT_SUN;
            s.addedObjects[j] = &o;
            s.addedBuffers[j] = buffer;
            s.objectFlagsA[j] = 1;
        }
        s.addedCount = OBJECTS;
        // The direction is target minus eye, here (0, -10, 20). The matrix is kept as well as set
        // on the device, because the pass takes it as an argument.
        mat4ViewFromDir(cameraView, s.cameraEye, sv::sub(s.cameraTarget, s.cameraEye), 0.0f);
        devSetView(*dev, cameraView);
        return true;
    }
};

MapBench& bench() { return benchFixture<MapBench>(); }

void shadowMapPass(benchmark::State& state)
{
    MapBench& b = bench();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            renderShadowMapPass(b.scene, 0, b.cameraView, &b.listed, LIGHT_SUN, b.scene->sunDirection, 13));
    benchCountDraws(state, *b.dev);
}

void directDraws(benchmark::State& state)
{
    MapBench& b = bench();
    for (auto _ : state)
        for (int32_t j = 0; j < IN_MAP; ++j) {
            // Set before each draw, since the objects share a buffer and their places differ.
            devSetWorld(*b.dev, b.objects[j].worldMatrix);
            renderObjectIntoShadowMap(b.scene, b.scene->addedBuffers[j], &b.objects[j], LIGHT_SUN);
        }
    benchCountDraws(state, *b.dev);
}

BENCHMARK(shadowMapPass);
BENCHMARK(directDraws);

}  // namespace

int main(int argc, char** argv)
{
    // The last two strings are the names of the functions registered above, so renaming a
    // benchmark means changing them here too.
    return runRatioBenchmarks(argc, argv, true,
                              {{"sun map", "renderShadowMapPass 1,000 added objects, 50 in the map / 50 direct draws",
                                "shadowMapPass", "directDraws"}});
}
