// renderPointLightPass (no shadows) over 1,000 added objects of one box, 20 of them within the
// light's reach, against 20 direct draws of those with the light effect and its constants, in the
// same run on the recording device: what the pass's reach tests and draw list cost over the draws.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "device/draw/draw_selection.h"
#include "device/buffers/effect_buffer.h"
#include "device/effects/effect_compile.h"
#include "device/effects/effect_params.h"
#include "device/buffers/effect_storage.h"
#include "device/buffers/mesh_to_buffer.h"
#include "device/draw/object_draw.h"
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
#include "render/passes/lights/lit_draw.h"
#include "render/passes/lights/point_light_pass.h"
#include "scene/builtin_effects.h"
#include "scene/scene_context.h"

namespace {

// make() fills this many entries of the scene's addedObjects, addedBuffers and objectFlagsA, so
// raising it needs arrays that hold as many.
constexpr int32_t OBJECTS = 1000;
// Both sides of the ratio depend on this count: make() puts the objects below it near the light,
// and directDraws draws exactly those. If the two disagreed, the ratio would compare different
// work.
constexpr int32_t REACHED = 20;
constexpr int32_t LIGHT = 2;

// The scene keeps pointers into `objects`, so the fixture must stay where it is once make() has
// run.
struct LightBench {
    RenderDevice* dev = nullptr;
    SceneContext* scene = nullptr;
    MeshObject* box = nullptr;
    MeshObject objects[OBJECTS];

    bool make()
    {
        dev = benchRecordingDevice();
        if (dev == nullptr) return false;
        scene = benchScene(dev);
        SceneContext& s = *scene;
        s.lightingLevel = s.lightingLevelCopyA = s.lightingLevelCopyB = 2;
        s.lightingLevelOverride = -1;
        s.shadowOnlyObject = -1;
        s.lightDrawThreshold = 4.9f;
        s.cameraEye = {0, 5, -20};
        mat4Identity(s.sceneView);
        mat4Identity(s.viewTransform);
        EffectBuffer* e = benchBuiltinEffect(*dev, EFFECT_SCRIPT_BUMPWO_BASIC);
        s.builtinEffects[EFFECT_SCRIPT_BUMPWO_BASIC] = e;
        box = meshObjectInit(new MeshObject);
        meshBuildCube(box, 1, 1, 1);
        // One buffer serves all 1,000 objects. Its format flags come from the table row of the
        // effect that draws it, so the vertices match what that effect reads.
        EffectBuffer* buffer = devBuildMeshBuffer(
            *dev, box, builtinQuadFormatFlags(BUILTIN_EFFECT_TABLE[EFFECT_SCRIPT_BUMPWO_BASIC].vertexFormat));
        if (buffer == nullptr) return false;
        // The near centres lie at most 2.83 from the light (x -2, z -2), well inside the range of
        // 10. The nearest of the others is object 32 at x 100, z 3, far outside it.
        dev->lights[LIGHT].position = {0, 0, 0};
        dev->lights[LIGHT].range = 10;
        dev->lights[LIGHT].attenuation = 0.1f;
        for (int32_t j = 0; j < OBJECTS; ++j) {
            MeshObject& o = objects[j];
            // The first 20 around the light, the others on a grid far from it.
            const float x = j < REACHED ? float(j % 5) - 2.0f : 100.0f + float(j % 32) * 3.0f;
            // The integer division makes the rows. Object 7 lands at x 0, z -1 and object 19 at x
            // 2, z 1, while object 999 goes to x 121, z 93.
            const float z = j < REACHED ? float(j / 5) - 2.0f : float(j / 32) * 3.0f;
            mat4Identity(o.worldMatrix);
            mat4AddTranslation(o.worldMatrix, x, 0, z);
            o.position = {x, 0, z};
            o.boundingRadius = 0.9f;
            o.noLodDraw = -1;
            o.nearView = 1;
            o.zoneMark = 1;
            o.worldUnder = -1;
            s.addedObjects[j] = &o;
            s.addedBuffers[j] = buffer;
            s.objectFlagsA[j] = 1;
        }
        s.addedCount = OBJECTS;
        return true;
    }
};

// Both benchmarks call this before their timed loops, so building the fixture is not part of
// either time.
LightBench& bench() { return benchFixture<LightBench>(); }

void pointLightPass(benchmark::State& state)
{
    LightBench& b = bench();
    for (auto _ : state) renderPointLightPass(b.scene, LIGHT, false);
    // This also sets the device's draw count back to zero. The library may run a benchmark several
    // times to settle the iteration count, and each run must count only its own draws.
    benchCountDraws(state, *b.dev);
}

void directDraws(benchmark::State& state)
{
    LightBench& b = bench();
    RenderDevice& d = *b.dev;
    EffectBuffer& e = *b.scene->builtinEffects[EFFECT_SCRIPT_BUMPWO_BASIC];
    for (auto _ : state) {
        // The light is the same for all 20 draws, so its constants and the effect are set once an
        // iteration. Only the matrix, the two parameter vectors and the geometry are set for each
        // object.
        renderSendLightBlock(e, d.lights[LIGHT], lightRangeVector(d.lights[LIGHT].range));
        devSetDrawEffect(d, &e);
        for (int32_t j = 0; j < REACHED; ++j) {
            const MeshObject& o = b.objects[j];
            devBufferSetMatrix(e, "WORLD", o.worldMatrix.m);
            devBufferSetVector4(e, "VSParams", &o.vsParams.x);
            devBufferSetVector4(e, "PSParams", &o.psParams.x);
            devSetGeometry(d, b.scene->addedBuffers[j]);
            devDrawBuffer(d);
        }
        // Leaves no effect selected, so each iteration starts from the same device state.
        devSetDrawEffect(d, nullptr);
    }
    benchCountDraws(state, *b.dev);
}

BENCHMARK(pointLightPass);
BENCHMARK(directDraws);

}  // namespace

int main(int argc, char** argv)
{
    // The last two strings are the names BENCHMARK registered, numerator first, so renaming either
    // function means changing them here too.
    return runRatioBenchmarks(argc, argv, true,
                              {{"point light", "renderPointLightPass 1,000 added objects, 20 reached / 20 direct draws",
                                "pointLightPass", "directDraws"}});
}
