// renderClonesPass over 1,000 clones of one box (kind 1, always visible, the ambient draw of
// lightPassMode 0) against 1,000 calls of renderWorldObjectLit for the same object at the same
// placements, in the same run on the recording device: the walk's own cost per clone over the draw.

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
#include "render/passes/clone_passes.h"
#include "render/passes/lights/lit_draw.h"
#include "scene/builtin_effects.h"
#include "scene/objects/clone_slots.h"
#include "scene/scene_context.h"

namespace {

// Used by the setup and by the inner loop of worldObjectLit, so one iteration of either benchmark
// covers the same clones. The label in main spells the number out and has to follow a change here.
constexpr int32_t CLONES = 1000;

struct CloneBench {
    RenderDevice* dev = nullptr;
    SceneContext* scene = nullptr;
    MeshObject* box = nullptr;

    // Returns false when there is no recording device or when the box's mesh buffer could not be
    // built. The buffer is tested last, after the scene is filled.
    bool make()
    {
        dev = benchRecordingDevice();
        if (dev == nullptr) return false;
        scene = benchScene(dev);
        scene->lightPassMode = 0;
        scene->zfarDistance = 10000;
        scene->clonesEnabled = scene->sceneReady = 1;
        mat4Identity(*reinterpret_cast<Mat4*>(scene->baseMatrix));
        for (int32_t slot : {EFFECT_SCRIPT_MORPH_EMPTY_BASIC, EFFECT_SCRIPT_MORPH_AMB})
            scene->builtinEffects[slot] = benchBuiltinEffect(*dev, slot);
        box = meshObjectInit(new MeshObject);
        meshBuildCube(box, 1, 1, 1);
        box->worldUnder = -1;
        box->boundingRadius = 1;
        scene->worldObjects[0] = box;
        // The vertex flags come from the table entry of the ambient morph effect, so the buffer's
        // vertices have the layout that effect reads.
        scene->worldBuffers[0] = devBuildMeshBuffer(
            *dev, box, builtinQuadFormatFlags(BUILTIN_EFFECT_TABLE[EFFECT_SCRIPT_MORPH_AMB].vertexFormat));
        scene->worldCount = 1;
        for (int32_t i = 0; i < CLONES; ++i) {
            // The reset has to come before the assignments, or it could undo them. The slot's y
            // position is whatever the reset leaves.
            clonesResetSlot(scene, i);
            CloneSlot& c = scene->cloneSlots[i];
            c.source = 0;
            c.sourceKind = 1;
            c.forceDraw = 888;
            // Rows of 32 clones, 3 units apart; the integer division picks the row. Clone 33 lands
            // at x = 3, z = 13, and the last one, 999, at x = 21, z = 103, far inside the
            // zfarDistance of 10000.
            c.position[0] = float(i % 32) * 3.0f;
            c.position[2] = 10.0f + float(i / 32) * 3.0f;
        }
        scene->cloneCount = CLONES;
        return scene->worldBuffers[0] != nullptr;
    }
};

CloneBench& bench() { return benchFixture<CloneBench>(); }

void clonesPass(benchmark::State& state)
{
    CloneBench& b = bench();
    for (auto _ : state) renderClonesPass(b.scene, b.scene);
    // Stands after the loop, so the counting is not part of the measured time.
    benchCountDraws(state, *b.dev);
}

void worldObjectLit(benchmark::State& state)
{
    CloneBench& b = bench();
    for (auto _ : state)
        for (int32_t i = 0; i < CLONES; ++i) {
            const CloneSlot& c = b.scene->cloneSlots[i];
            // The matrix is built and set inside the timed loop, so the baseline pays for placing
            // each box as well as for drawing it.
            Mat4 m;
            mat4Identity(m);
            mat4AddTranslation(m, c.position[0], c.position[1], c.position[2]);
            devSetWorld(*b.dev, m);
            benchmark::DoNotOptimize(renderWorldObjectLit(b.scene, -1, 0, -1, {c.position[0], c.position[1], c.position[2]},
                                                          0, 0, 0.0f, LIT_DRAW, b.scene));
        }
    benchCountDraws(state, *b.dev);
}

BENCHMARK(clonesPass);
BENCHMARK(worldObjectLit);

}  // namespace

int main(int argc, char** argv)
{
    // The last two strings must match the function names given to BENCHMARK; the first is the
    // measured side, the second the divisor.
    return runRatioBenchmarks(argc, argv, true,
                              {{"clone passes", "renderClonesPass 1,000 clones / 1,000 renderWorldObjectLit",
                                "clonesPass", "worldObjectLit"}});
}
