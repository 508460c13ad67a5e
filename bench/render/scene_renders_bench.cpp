// renderSceneLevel2 of a scene of 200 per-pixel world objects without lights, reached through the
// scene's per-view set-up (which gives it the camera its visibility tests: the frame set-up, the
// mirror planes, the mirror pre-pass and the opaque pass, which draws each object twice with the
// ambient effect) against drawing the same buffers with the same effect and constants directly,
// twice each, in the same run on the recording device: what the render's own walks and states cost
// over its draws. Then the same scene with shadows on and 4 or 16 shadow-casting lights (each object
// takes one as its first light) against 1 light: the light step's cost per light (each light's four
// maps, its passes); and with 4 lights renderSceneLevel0 (stencil shadow volumes per light) against
// renderSceneLevel2.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "device/draw/draw_selection.h"
#include "device/buffers/effect_buffer.h"
#include "device/effects/effect_compile.h"
#include "device/buffers/effect_storage.h"
#include "device/buffers/mesh_to_buffer.h"
#include "device/draw/object_draw.h"
#include "device/lights/light_slots.h"
#include "device/render_device.h"
#include "device/textures/render_targets.h"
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
#include "render/passes/reflections/water_prepass.h"
#include "render/renders/scene_render_level0.h"
#include "render/renders/scene_renders.h"
#include "scene/builtin_effects.h"
#include "scene/frame/frame_setup.h"
#include "scene/render_hooks.h"
#include "scene/scene_context.h"

namespace {

constexpr int32_t OBJECTS = 200;

struct SceneRenderBench {
    RenderDevice* dev = nullptr;
    SceneContext* scene = nullptr;
    EffectBuffer* effect = nullptr;
    Vec3 eye{0, 0, -40}, target{0, 0, 0};

    bool make()
    {
        dev = benchRecordingDevice();
        if (dev == nullptr) return false;
        effect = benchBuiltinEffect(*dev, EFFECT_SCRIPT_AMBIENT);
        scene = sceneConstruct(sceneAllocate());
        scene->device = dev;
        scene->currentClone = -1;
        scene->builtinEffects[EFFECT_SCRIPT_AMBIENT] = effect;
        scene->builtinEffects[EFFECT_SCRIPT_BUMPWO_BASIC] = benchBuiltinEffect(*dev, EFFECT_SCRIPT_BUMPWO_BASIC);  // the light draws
        const int32_t flags = builtinQuadFormatFlags(BUILTIN_EFFECT_TABLE[EFFECT_SCRIPT_AMBIENT].vertexFormat);
        for (int32_t i = 0; i < OBJECTS; ++i) {
            MeshObject* o = meshObjectInit(new MeshObject);
            meshBuildCube(o, 1, 1, 1);
            o->position = {float(i % 20) - 10.0f, float(i / 20) - 5.0f, 0};
            mat4Identity(o->worldMatrix);
            mat4AddTranslation(o->worldMatrix, o->position.x, o->position.y, o->position.z);
            o->worldUnder = -1;
            scene->worldObjects[i] = o;
            scene->worldBuffers[i] = devBuildMeshBuffer(*dev, o, flags);
            scene->worldObjectLocked[i] = 1;
            scene->objectFlagsB[i] = 1;
            if (scene->worldBuffers[i] == nullptr) return false;
        }
        scene->worldCount = OBJECTS;
        scene->lightingLevel = 2;
        for (int32_t i = 8; i <= 20; ++i) devSetupSecondary(*dev, i, 64, 64);
        sceneRenderHooks.renderSceneLevel[0] = renderSceneLevel0;
        sceneRenderHooks.renderSceneLevel[2] = renderSceneLevel2;
        return true;
    }
    // Every object marked visible, for the render's visibility to keep or clear.
    void showAll() const
    {
        for (int32_t i = 0; i < OBJECTS; ++i) scene->worldObjects[i]->zoneMark = 1;
    }
};

SceneRenderBench& bench() { return benchFixture<SceneRenderBench>(); }

void sceneLevel2(benchmark::State& state)
{
    SceneRenderBench& b = bench();
    b.dev->drawCalls = 0;
    for (auto _ : state) {
        b.showAll();  // as the whole frame marks them before every render
        scenePrepareFrame(b.scene, b.eye, b.target, 64, 64, 0, 0, 1, 0, 1, 0, 0);
    }
    state.counters["draws"] = double(b.dev->drawCalls) / double(state.iterations());
}

void drawDirect(benchmark::State& state)
{
    SceneRenderBench& b = bench();
    b.showAll();
    const Vec3 ambient{0.5f, 0.5f, 0.5f};
    b.dev->drawCalls = 0;
    for (auto _ : state)
        for (int32_t pass = 0; pass < 2; ++pass)
            for (int32_t i = 0; i < OBJECTS; ++i) {
                const MeshObject* o = b.scene->worldObjects[i];
                devSetDrawEffect(*b.dev, b.effect);
                renderAmbientConstants(b.scene, *b.effect, o, o->worldMatrix, b.dev->reflection, ambient);
                devSetGeometry(*b.dev, b.scene->worldBuffers[i]);
                devDrawBuffer(*b.dev);
                devSetDrawEffect(*b.dev, nullptr);
            }
    state.counters["draws"] = double(b.dev->drawCalls) / double(state.iterations());
}
// n lights in a row above the objects, object i taking light i % n, every object casting.
void lightTheScene(SceneRenderBench& b, int32_t n)
{
    b.dev->lightCounter = n;
    for (int32_t l = 0; l < n; ++l) {
        LightSlot& light = b.dev->lights[l];
        lightSlotReset(light);
        light.position = {float(l) - float(n) / 2.0f, -8, -2};
        light.colour[0] = light.colour[1] = light.colour[2] = 1;
        light.attenuation = 0.1f;
        light.range = 40;
    }
    for (int32_t i = 0; i < OBJECTS; ++i) {
        MeshObject* o = b.scene->worldObjects[i];
        o->shadowMode = 1;
        o->zoneLights[0] = i % n;
        o->zoneLights[1] = o->zoneLights[2] = -1;
    }
}

// The scene with n lights at a lighting level, shadows on.
void litFrames(benchmark::State& state, int32_t level, int32_t n)
{
    SceneRenderBench& b = bench();
    lightTheScene(b, n);
    b.scene->lightingLevel = level;
    b.dev->drawCalls = 0;
    for (auto _ : state) {
        b.showAll();
        scenePrepareFrame(b.scene, b.eye, b.target, 64, 64, 0, 0, 1, 1, 1, 1, 0);
    }
    state.counters["draws"] = double(b.dev->drawCalls) / double(state.iterations());
    b.scene->lightingLevel = 2;
    b.dev->lightCounter = 0;
}
void sceneLevel2Lights(benchmark::State& state) { litFrames(state, 2, int32_t(state.range(0))); }
void sceneLevel0Lights(benchmark::State& state) { litFrames(state, 0, int32_t(state.range(0))); }
BENCHMARK(sceneLevel2)->Unit(benchmark::kMicrosecond);
BENCHMARK(sceneLevel2Lights)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);
BENCHMARK(drawDirect)->Unit(benchmark::kMicrosecond);
BENCHMARK(sceneLevel0Lights)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return runRatioBenchmarks(argc, argv, true,
                              {{"whole-scene render", "renderSceneLevel2 200 objects / direct draws", "sceneLevel2",
                                "drawDirect"},
                               {"whole-scene render", "renderSceneLevel2 200 objects, 4 shadowed lights / 1 light",
                                "sceneLevel2Lights/4", "sceneLevel2Lights/1"},
                               {"whole-scene render", "renderSceneLevel2 200 objects, 16 shadowed lights / 1 light",
                                "sceneLevel2Lights/16", "sceneLevel2Lights/1"},
                               {"whole-scene render", "renderSceneLevel0 200 objects, 4 lights / renderSceneLevel2",
                                "sceneLevel0Lights/4", "sceneLevel2Lights/4"}});
}
