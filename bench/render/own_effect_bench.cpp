// renderObjectOwnEffect of one added object (the ambient draw, lightPassMode 0) with one material
// group and with eight (seven of them with a material context of their own), against devDrawBuffer of
// the same buffer with the same effect, in the same run on the recording device: what the group walk
// costs per group over the draw itself.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "device/draw/draw_selection.h"
#include "device/buffers/effect_buffer.h"
#include "device/effects/effect_compile.h"
#include "device/buffers/effect_storage.h"
#include "device/buffers/mesh_to_buffer.h"
#include "device/draw/object_draw.h"
#include "device/render_device.h"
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
#include "render/passes/own_effect_draw.h"
#include "scene/builtin_effects.h"
#include "scene/objects/object_effects.h"
#include "scene/scene_context.h"

namespace {

// Number of material groups in the second buffer. The label in main and the benchmark names say
// eight in words.
constexpr int32_t MATERIALS = 8;

// Index 0 of objects and buffers is the case with one group, index 1 the one with eight. The same
// index selects the object in the scene's added tables.
struct OwnEffectBench {
    RenderDevice* dev = nullptr;
    SceneContext* scene = nullptr;
    EffectBuffer* effect = nullptr;
    MeshObject* objects[2] = {};
    EffectBuffer* buffers[2] = {};  // one material group, eight
    // Entry 0 stays null, because texture 0 has no material context.
    MeshObject* contexts[MATERIALS] = {};
    Mat4 identity;

    bool make()
    {
        dev = benchRecordingDevice();
        if (dev == nullptr) return false;
        effect = benchBuiltinEffect(*dev, EFFECT_SCRIPT_AMBIENT);
        scene = sceneAllocate();
        scene->device = dev;
        scene->currentClone = -1;
        scene->lightPassMode = 0;
        scene->builtinEffects[EFFECT_SCRIPT_AMBIENT] = effect;
        const int32_t flags = builtinQuadFormatFlags(BUILTIN_EFFECT_TABLE[EFFECT_SCRIPT_AMBIENT].vertexFormat);
        for (int32_t k = 0; k < 2; ++k) {
            MeshObject* o = meshObjectInit(new MeshObject);
            meshBuildCube(o, 1, 1, 1);
            // Both cubes have the same shape and differ only in their faces' textures. For k = 1
            // faces 0 to 7 get textures 0 to 7 and face 8 starts again at 0. This must precede
            // devBuildMeshBuffer, which reads the mesh.
            for (int32_t f = 0; f < o->faceCount; ++f) o->faces[f].texture = int16_t(k == 0 ? 0 : f % MATERIALS);
            o->worldUnder = -1;
            objects[k] = o;
            buffers[k] = devBuildMeshBuffer(*dev, o, flags);
            scene->addedObjects[k] = o;
            scene->addedBuffers[k] = buffers[k];
        }
        scene->addedCount = 2;
        // Textures 1 to 7 carry a material context; texture 0 draws with the object's effects.
        for (int32_t t = 1; t < MATERIALS; ++t) {
            contexts[t] = meshObjectInit(new MeshObject);
            // The contexts carry the same effect as the ambient slot, so the eight groups differ
            // in where the effect is found and not in which one draws.
            objectSetEffect(contexts[t], OBJECT_EFFECT_AMBIENT, effect);
            scene->materialContexts[t] = contexts[t];
        }
        mat4Identity(identity);
        // Only the buffers are tested here; a missing device has already returned false.
        return buffers[0] != nullptr && buffers[1] != nullptr;
    }
};

OwnEffectBench& bench() { return benchFixture<OwnEffectBench>(); }

// k is the index of the added object, 0 or 1. Both matrix arguments are the identity, so the
// object is drawn unmoved.
void ownEffect(benchmark::State& state, int32_t k)
{
    OwnEffectBench& b = bench();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            renderObjectOwnEffect(b.scene, k, {0, 0, 0}, b.identity, b.identity, -1, 0, 0, b.scene));
    benchCountDraws(state, *b.dev);
}

// The baseline: the same buffer with the same effect, set directly on the device without the
// scene.
void drawBuffer(benchmark::State& state, int32_t k)
{
    OwnEffectBench& b = bench();
    for (auto _ : state) {
        // Effect and geometry are chosen again in every iteration, so the baseline includes
        // selecting them.
        devSetDrawEffect(*b.dev, b.effect);
        devSetGeometry(*b.dev, b.buffers[k]);
        devDrawBuffer(*b.dev);
        // Clears the selection, so no effect stays set for the next iteration or for a benchmark
        // that runs later.
        devSetDrawEffect(*b.dev, nullptr);
    }
}

// BENCHMARK registers a function that takes only the state, under its own name. These wrappers fix
// k and supply the names that main looks up.
void ownEffectOneGroup(benchmark::State& state) { ownEffect(state, 0); }
void ownEffectEightGroups(benchmark::State& state) { ownEffect(state, 1); }
void drawBufferOneGroup(benchmark::State& state) { drawBuffer(state, 0); }
void drawBufferEightGroups(benchmark::State& state) { drawBuffer(state, 1); }
BENCHMARK(ownEffectOneGroup);
BENCHMARK(ownEffectEightGroups);
BENCHMARK(drawBufferOneGroup);
BENCHMARK(drawBufferEightGroups);

}  // namespace

int main(int argc, char** argv)
{
    // The first two ratios set the walk against the plain draw of the same buffer. The third
    // compares the two walks with each other, so it also contains whatever the extra groups cost
    // in drawing.
    return runRatioBenchmarks(
        argc, argv, true,
        {{"own-effect draw", "1 group / devDrawBuffer", "ownEffectOneGroup", "drawBufferOneGroup"},
         {"own-effect draw", "8 groups / devDrawBuffer", "ownEffectEightGroups", "drawBufferEightGroups"},
         {"own-effect draw", "8 groups / 1 group", "ownEffectEightGroups", "ownEffectOneGroup"}});
}
