// A 10,000-vertex skinned strip in the plain display on the recording device: the processor path
// (193 bones: skinWorldObjectOnCpu, then every buffer vertex's position and colour rewritten, and the
// draw) as a ratio to the palette path's upload and draw of the same mesh (192 bone matrices, the
// view-projection, light and colour constants, and the draw of the static buffer), in the same run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "device/buffers/effect_buffer.h"
#include "device/buffers/effect_storage.h"
#include "device/buffers/mesh_to_buffer.h"
#include "device/draw/object_draw.h"
#include "device/effects/effect_params.h"
#include "device/render_device.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "player/frame/scene_objects.h"
#include "ratio_reporter.h"
#include "recording_device.h"
#include "render/drawing/draw_device.h"
#include "render/frame/plain_skinned.h"
#include "scene/bones/bone_tree.h"
#include "scene/scene_context.h"

namespace {

constexpr int32_t COLUMNS = 5000;  // two vertices a column: 10,000 vertices

// A chain of `bones` bones along x, each turned a little, and a strip whose columns are weighted
// between two neighbouring bones.
struct SkinnedStrip {
    explicit SkinnedStrip(int32_t bones) : nodes(size_t(bones)), matrices(size_t(bones)) {
        boneTreeInit(&tree);
        for (int32_t i = 0; i < bones; ++i) {
            boneNodeInit(&nodes[size_t(i)], i ? &nodes[size_t(i) - 1] : nullptr, i);
            nodes[size_t(i)].pivot = {float(i), 0, 0};
            nodes[size_t(i)].angles = {0, 0, 0.5f};
            if (i) nodes[size_t(i) - 1].children[nodes[size_t(i) - 1].childCount++] = &nodes[size_t(i)];
        }
        tree.root = &nodes[0];
        tree.matrices = matrices.data();
        tree.matrixCount = bones;
        tree.enabled = 1;
        mesh = meshObjectInit(new MeshObject);
        meshAllocArrays(mesh, 2 * COLUMNS, 2 * (COLUMNS - 1));
        for (int32_t c = 0; c < COLUMNS; ++c) {
            const float x = float(c) * float(bones - 1) / float(COLUMNS);
            const int16_t bone = int16_t(x);
            for (int32_t k = 0; k < 2; ++k) {
                MeshVertex& v = mesh->vertices[2 * c + k];
                v.position = {x, float(k), 0};
                v.normal = {0, 0, -1};
                v.blendIndices[0] = bone;
                v.blendIndices[1] = int16_t(std::min<int32_t>(bone + 1, bones - 1));
                v.colour = {1 - (x - float(bone)), x - float(bone), 0, 0};
            }
        }
        for (int32_t c = 0; c + 1 < COLUMNS; ++c) {
            MeshFace* f = &mesh->faces[2 * c];
            f[0].v0 = 2 * c, f[0].v1 = 2 * c + 1, f[0].v2 = 2 * c + 2;
            f[1].v0 = 2 * c + 1, f[1].v1 = 2 * c + 3, f[1].v2 = 2 * c + 2;
        }
        meshRelinkFaceVertices(mesh);
    }
    ~SkinnedStrip() {
        meshFree(mesh);
        delete mesh;
    }
    BoneTree tree;
    std::vector<BoneNode> nodes;
    std::vector<Mat4> matrices;
    MeshObject* mesh = nullptr;
};

// The strip as world object 0 of the main scene with its skinned buffer slot.
struct SkinnedScene {
    explicit SkinnedScene(SkinnedStrip& strip) {
        RenderDevice& d = recordingRenderDevice();
        drawDeviceUse(&d);
        mainScene.worldObjects[0] = strip.mesh;
        mainScene.worldBoneTrees[0] = &strip.tree;
        mainScene.worldCount = 1;
        mainScene.sunDirection = {0, 0, 1};
        sceneObjects.worldSkinnedBuffers = table;
        lastHighQualityMode = mainScene.highQualityMode = 0;
        renderSkinnedWorldPlain(0);  // builds the buffer
    }
    ~SkinnedScene() {
        devBufferDelete(table[0]);
        mainScene.worldObjects[0] = nullptr;
        mainScene.worldBoneTrees[0] = nullptr;
        mainScene.worldCount = 0;
        sceneObjects.worldSkinnedBuffers = nullptr;
    }
    EffectBuffer* table[1] = {nullptr};
};

void processorSkinning(benchmark::State& state) {
    SkinnedStrip strip(PALETTE_LIMIT + 1);
    SkinnedScene scene(strip);
    for (auto _ : state) renderSkinnedWorldPlain(0);
    state.SetItemsProcessed(state.iterations() * 2 * COLUMNS);
}
BENCHMARK(processorSkinning)->Unit(benchmark::kMicrosecond);

void paletteUploadAndDraw(benchmark::State& state) {
    SkinnedStrip strip(PALETTE_LIMIT);
    SkinnedScene scene(strip);
    RenderDevice& d = recordingRenderDevice();
    EffectBuffer* effect = skinnedPaletteEffect();
    EffectBuffer* buffer = scene.table[0];
    if (effect == nullptr || buffer == nullptr) {
        state.SkipWithError("no skinning effect or buffer");
        return;
    }
    Mat4 placement;
    mat4Identity(placement);
    for (auto _ : state) {
        boneNodeComputeMatrices(&strip.tree, placement, strip.tree.root);
        for (int32_t i = 0; i < PALETTE_LIMIT; ++i) devBufferSetMatrixArray(*effect, "PALETTE", i, strip.matrices[size_t(i)].m);
        devBufferSetViewProj(*effect, "VIEWPROJ");
        devBufferSetVector(*effect, "Light", mainScene.sunDirection);
        devBufferSetVector3f(*effect, "Color", 1.0f, 1.0f, 1.0f);
        devSetDrawEffect(d, effect);
        devSetGeometry(d, buffer);
        devDrawBuffer(d);
        devSetDrawEffect(d, nullptr);
    }
    state.SetItemsProcessed(state.iterations() * 2 * COLUMNS);
}
BENCHMARK(paletteUploadAndDraw)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return runRatioBenchmarks(argc, argv, true,
                              {{"10,000-vertex skinned strip", "processor path / palette upload and draw",
                                "processorSkinning", "paletteUploadAndDraw"}});
}
