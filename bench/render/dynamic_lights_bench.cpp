// renderFrameDynamicLights over 2,000 added objects that each carry a light, 10 of them near enough
// to be taken, against 10 direct renderPointLightPass calls for those lights, in the same run on the
// recording device: what collecting the carried lights and setting each pass up cost over the passes.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "device/lights/device_lights.h"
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
#include "render/passes/lights/dynamic_lights.h"
#include "render/passes/lights/point_light_pass.h"
#include "scene/builtin_effects.h"
#include "scene/scene_context.h"
#include "scene/vec_ops.h"

namespace {

constexpr int32_t OBJECTS = 2000;
// The first TAKEN entries of objects are the near ones. The setup places them by this count and
// directPointPasses reads their lights by it.
constexpr int32_t TAKEN = 10;
// First device light slot of the direct passes, which use 4 to 13. make sets the device's
// lightCounter to the same number.
constexpr int32_t FIRST_SLOT = 4;

// The objects lie inside the struct and the scene keeps pointers to them and to their shared
// buffer, so the fixture must stay where it is once make has run.
struct DynamicBench {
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
        s.dynamicLightsOn = 1;
        s.clipping = 1;
        s.zfarDistance = s.zfarShadowDistance = 100;
        s.cameraEye = {0, -5, -20};
        devSetProjection(*dev, 64, 64);
        Mat4 view;
        // The camera looks from its eye at the origin, around which the ten near objects stand.
        // The device and the scene each get this same view and must not differ.
        mat4ViewFromDir(view, s.cameraEye, sv::sub(Vec3{0, 0, 0}, s.cameraEye), 0.0f);
        devSetView(*dev, view);
        s.sceneView = view;
        mat4Identity(s.viewTransform);
        EffectBuffer* e = benchBuiltinEffect(*dev, EFFECT_SCRIPT_BUMPWO_BASIC);
        s.builtinEffects[EFFECT_SCRIPT_BUMPWO_BASIC] = s.builtinEffects[ROLE_LIGHT_PASS_EFFECT] = e;
        box = meshObjectInit(new MeshObject);
        meshBuildCube(box, 1, 1, 1);
        // One buffer serves all objects, since they differ only in placement. Its vertex layout is
        // that of the effect set for the light pass above.
        EffectBuffer* buffer = devBuildMeshBuffer(
            *dev, box, builtinQuadFormatFlags(BUILTIN_EFFECT_TABLE[EFFECT_SCRIPT_BUMPWO_BASIC].vertexFormat));
        if (buffer == nullptr) return false;
        for (int32_t j = 0; j < OBJECTS; ++j) {
            MeshObject& o = objects[j];
            // The first ten in view, the others beyond the view range.
            const float x = j < TAKEN ? float(j % 5) * 2.0f - 4.0f : float(j % 40) * 3.0f;
            // Near objects fill two rows of five: j = 7 gives x = 0, z = 2. The others start at z
            // = 200, twice the zfarDistance: j = 10 gives x = 30, z = 200, and j = 1999 gives x =
            // 117, z = 347.
            const float z = j < TAKEN ? float(j / 5) * 2.0f : 200.0f + float(j / 40) * 3.0f;
            mat4Identity(o.worldMatrix);
            mat4AddTranslation(o.worldMatrix, x, 0, z);
            // Repeats the translation of worldMatrix; the two must agree, because
            // directPointPasses places its lights through the matrix.
            o.position = {x, 0, z};
            o.boundingRadius = 0.9f;
            o.noLodDraw = -1;
            o.nearView = o.zoneMark = 1;
            o.worldUnder = -1;
            // Every light gets a negative attenuation first, then light 0 is cleared and filled,
            // which leaves it the only one with a positive attenuation. The other order would
            // overwrite light 0.
            for (ObjectLight& l : o.lights) l.attenuation = -1;
            o.lights[0] = {};
            o.lights[0].attenuation = 0.1f;
            // Relative to the object: for object 0, at x = -4, the light stands at (-4, -1, 0) in
            // the world.
            o.lights[0].position = {0, -1, 0};
            o.lights[0].colour = {1, 1, 1, 1};
            o.lights[0].range = 5;
            s.addedObjects[j] = &o;
            s.addedBuffers[j] = buffer;
            s.objectFlagsA[j] = 1;
        }
        s.addedCount = OBJECTS;
        dev->lightCounter = FIRST_SLOT;
        return true;
    }
};

DynamicBench& bench() { return benchFixture<DynamicBench>(); }

void frameDynamicLights(benchmark::State& state)
{
    DynamicBench& b = bench();
    for (auto _ : state) renderFrameDynamicLights(b.scene, false);
    benchCountDraws(state, *b.dev);
}

void directPointPasses(benchmark::State& state)
{
    DynamicBench& b = bench();
    RenderDevice& d = *b.dev;
    for (int32_t k = 0; k < TAKEN; ++k) {
        const MeshObject& o = b.objects[k];
        // Done once before the timed loop, so the baseline holds the passes alone. The colour,
        // attenuation 0.1 and range 5 repeat the values given to lights[0] in make and have to
        // change with them.
        devSetLight(d, FIRST_SLOT + k, sv::point(o.worldMatrix, o.lights[0].position), 1, 1, 1, 0.1f, 5);
    }
    for (auto _ : state)
        for (int32_t k = 0; k < TAKEN; ++k) renderPointLightPass(b.scene, FIRST_SLOT + k, false);
    benchCountDraws(state, *b.dev);
}

BENCHMARK(frameDynamicLights);
BENCHMARK(directPointPasses);

}  // namespace

int main(int argc, char** argv)
{
    // The two names must be those registered above; the collecting side is divided by the direct
    // passes.
    return runRatioBenchmarks(argc, argv, true,
                              {{"dynamic lights",
                                "renderFrameDynamicLights 2,000 light-carrying added objects, 10 taken / 10 renderPointLightPass",
                                "frameDynamicLights", "directPointPasses"}});
}
