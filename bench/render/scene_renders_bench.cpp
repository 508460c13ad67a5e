// renderSceneLevel2 of a scene of 200 per-pixel world objects without lights, reached through the
// scene's per-view set-up (which gives it the camera its visibility tests: the frame set-up, the
// mirror planes, the mirror pre-pass and the opaque pass, which draws each object twice with the
// ambient effect) against drawing the same buffers with the same effect and constants directly,
// twice each, in the same run on the recording device: what the render's own walks and states cost
// over its draws. Then the same scene with four shadow-casting lights (each object lit by one) drawn
// by renderSceneLevel0 (stencil shadow volumes per light) against renderSceneLevel2.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "device/d3d11/draw_selection.h"
#include "device/d3d11/effect_buffer.h"
#include "device/d3d11/effect_compile.h"
#include "device/d3d11/effect_storage.h"
#include "device/d3d11/mesh_to_buffer.h"
#include "device/d3d11/object_draw.h"
#include "device/d3d11/render_device.h"
#include "foundation/mat4.h"
#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "platform/d3d11/d3d11_device.h"
#include "ratio_reporter.h"
#include "render/effects/builtin_effect_draw.h"
#include "render/effects/builtin_effect_table.h"
#include "render/effects/builtin_effect_texts.h"
#include "render/passes/water_prepass.h"
#include "device/d3d11/device_lights.h"
#include "render/scene_render_level0.h"
#include "render/scene_renders.h"
#include "scene/builtin_effects.h"
#include "scene/frame_setup.h"
#include "scene/render_hooks.h"
#include "scene/scene_context.h"

namespace {

constexpr int32_t OBJECTS = 200;
constexpr int32_t LIGHTS = 4;

struct SceneRenderBench {
    RenderDevice* dev = nullptr;
    SceneContext* scene = nullptr;
    EffectBuffer* effect = nullptr;
    Vec3 eye{0, 0, -40}, target{0, 0, 0};

    bool make()
    {
        devCreateDeviceFn = d3d11CreateRecordingDeviceAndSwapChain;
        dev = new RenderDevice;
        if (devCreateOrResize(*dev, 64, 64) != 1) return false;
        devLoadEffectTable(*dev);
        effect = constructEffectBuffer(new EffectBuffer);
        devBufferAttach(*effect, *dev);
        char* error = devBufferSetEffect(*effect, builtinEffectText(EFFECT_SCRIPT_AMBIENT));
        if (error != nullptr) std::fprintf(stderr, "%s\n", error);
        std::free(error);
        scene = sceneConstruct(sceneAllocate());
        scene->device = dev;
        scene->currentClone = -1;
        scene->builtinEffects[EFFECT_SCRIPT_AMBIENT] = effect;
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
        sceneRenderHooks.renderSceneLevel[0] = renderSceneLevel0;
        sceneRenderHooks.renderSceneLevel[2] = renderSceneLevel2;
        return true;
    }
    // Four shadow-casting lights, each object's first light one of them round the scene; off again
    // with lit false.
    void lights(bool lit) const
    {
        scene->lightPassEnabled = lit ? 1 : 0;
        dev->lightCounter = lit ? LIGHTS : 0;
        for (int32_t n = 0; n < LIGHTS; ++n) {
            devSetLight(*dev, n, {float(n) * 6.0f - 9.0f, 4.0f, -6.0f}, 1, 1, 1, 0, 30);
            dev->lights[n].castsShadows = lit ? 1 : 0;
        }
        for (int32_t i = 0; i < OBJECTS; ++i) {
            MeshObject* o = scene->worldObjects[i];
            o->shadowMode = lit ? 1 : 0;
            o->zoneLights[0] = lit ? i % LIGHTS : -1;
            o->zoneLights[1] = o->zoneLights[2] = -1;
        }
    }
    // Every object marked visible, for the render's visibility to keep or clear.
    void showAll() const
    {
        for (int32_t i = 0; i < OBJECTS; ++i) scene->worldObjects[i]->zoneMark = 1;
    }
};

SceneRenderBench& bench()
{
    static SceneRenderBench b;
    static const bool made = b.make();
    if (!made) std::fprintf(stderr, "no recording device\n");
    return b;
}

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
// The lit scene at one level, through the per-view set-up.
void litScene(benchmark::State& state, int32_t level)
{
    SceneRenderBench& b = bench();
    b.lights(true);
    b.scene->lightingLevel = level;
    b.dev->drawCalls = 0;
    for (auto _ : state) {
        b.showAll();
        scenePrepareFrame(b.scene, b.eye, b.target, 64, 64, 0, 0, 1, 1, 1, 2, 0);  // shadows on, level 2
    }
    state.counters["draws"] = double(b.dev->drawCalls) / double(state.iterations());
    b.scene->lightingLevel = 2;
    b.lights(false);
}
void sceneLevel0Lit(benchmark::State& state) { litScene(state, 0); }
void sceneLevel2Lit(benchmark::State& state) { litScene(state, 2); }

BENCHMARK(sceneLevel2)->Unit(benchmark::kMicrosecond);
BENCHMARK(drawDirect)->Unit(benchmark::kMicrosecond);
BENCHMARK(sceneLevel0Lit)->Unit(benchmark::kMicrosecond);
BENCHMARK(sceneLevel2Lit)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return runRatioBenchmarks(argc, argv, true,
                              {{"whole-scene render", "renderSceneLevel2 200 objects / direct draws", "sceneLevel2",
                                "drawDirect"},
                               {"whole-scene render", "renderSceneLevel0 200 objects 4 lights / renderSceneLevel2",
                                "sceneLevel0Lit", "sceneLevel2Lit"}});
}
