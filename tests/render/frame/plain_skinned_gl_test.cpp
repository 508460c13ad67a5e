// Skinned objects of the plain display on llvmpipe, 128 x 128: a two-bone bar bent 90 degrees looks
// the same through the palette effect and through the processor path, and a one-bone tree turned 90
// degrees puts its box where the bone matrix takes its corners on the CPU.

#include "device/buffers/effect_buffer.h"
#include "device/effects/effect_compile.h"
#include "device/buffers/effect_storage.h"
#include "device/buffers/mesh_to_buffer.h"
#include "device/render_device.h"
#include "device/textures/render_targets.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "device/view_matrices.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "player/frame/frame_drive.h"
#include "player/frame/scene_objects.h"
#include "player/frame/selection_state.h"
#include "render/drawing/draw_device.h"
#include "render/editing_state.h"
#include "render/frame/plain_skinned.h"
#include "render/drawing/projected_lines.h"
#include "scene/bones/bone_tree.h"
#include "scene/scene_context.h"
#include "device_test_support.h"
#include "../render_test_support.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int32_t SKIN_GL_SIZE = 128;
const uint8_t SKIN_GL_CLEAR[3] = {0, 0, 0};

// A flat strip facing -z along x from 0 to `length` in unit steps, `width` high, both windings (the
// draw culls one side); vertex k of each column is weighted by weightOf(x).
template <class WeightOf>
MeshPtr skinGlStrip(int32_t length, float width, WeightOf weightOf) {
    std::vector<Vec3> points;
    for (int32_t x = 0; x <= length; ++x) {
        points.push_back({float(x), -width / 2, 0});
        points.push_back({float(x), width / 2, 0});
    }
    MeshPtr o = makeObject({0, 0, 0}, points);
    MeshObject* m = o.get();
    delete[] m->faces;
    m->faceCount = 4 * length;
    m->faces = new MeshFace[size_t(m->faceCount)]();
    int32_t f = 0;
    auto face = [&](int32_t a, int32_t b, int32_t c) {
        m->faces[f].v0 = a;
        m->faces[f].v1 = b;
        m->faces[f].v2 = c;
        m->faces[f].texture = 0;
        ++f;
    };
    for (int32_t x = 0; x < length; ++x) {
        const int32_t a = 2 * x, b = 2 * x + 1, c = 2 * x + 2, d = 2 * x + 3;
        face(a, b, c), face(b, d, c), face(a, c, b), face(b, c, d);
    }
    meshRelinkFaceVertices(m);
    for (int32_t i = 0; i < m->vertexCount; ++i) {
        MeshVertex& v = m->vertices[i];
        v.normal = {0, 0, -1};
        v.uv = {0.5f, 0.5f};
        const std::pair<int16_t, float> w = weightOf(v.position.x);
        v.blendIndices[0] = 0;
        v.blendIndices[1] = w.first;
        v.colour = {w.second, 1.0f - w.second, 0, 0};
    }
    return o;
}

class PlainSkinnedGl : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("LP_NUM_THREADS", "0", 0);
        useRealCreator();
        dev = new RenderDevice();
        created = devCreateOrResize(*dev, SKIN_GL_SIZE, SKIN_GL_SIZE);
        if (created != 1) return;
        devLoadEffectTable(*dev);
        const std::vector<uint8_t> white(16 * 4, 255);
        devTextureSet(*dev, 0, 4, 4, white.data(), 4, 4, 0);
    }
    static void TearDownTestSuite() {
        drawDeviceUse(nullptr);  // releases the skinning effect made on this device
        delete dev;
        dev = nullptr;
    }
    void SetUp() override {
        ASSERT_EQ(created, 1) << d3d11LastCreateError();
        drawDeviceUse(dev);
        guard = std::make_unique<SceneCameraGuard>();
        keptView = viewMatrix;
        keptSun = mainScene.sunDirection;
        keptTree = mainScene.worldBoneTrees[0];
        keptTable = sceneObjects.worldSkinnedBuffers;
        keptHighQuality = mainScene.highQualityMode;
        keptLast = lastHighQualityMode;
        keptVertexMode = mainScene.genVertexSelectMode;
        sceneObjects.worldSkinnedBuffers = table;
        mainScene.highQualityMode = lastHighQualityMode = 0;
        mainScene.genVertexSelectMode = 0;
        selectionMode = 0;
        // The sun from the viewer's left: every face at 0.8.
        mainScene.sunDirection = {0.6f, 0.0f, -0.8f};
        dev->focal = SKIN_GL_SIZE * 0.5f;
        devSetState(*dev, 9, 13);
        devViewportFull(*dev);
        devSetProjection(*dev, SKIN_GL_SIZE, SKIN_GL_SIZE);
        mat4Identity(viewMatrix);
        mat4ViewFromDir(viewMatrix, {2, 1, -12}, {0, 0, 12}, 0.0f);
        devSetView(*dev, viewMatrix);
    }
    void TearDown() override {
        release();
        sceneObjects.worldSkinnedBuffers = keptTable;
        mainScene.worldBoneTrees[0] = keptTree;
        mainScene.sunDirection = keptSun;
        mainScene.highQualityMode = keptHighQuality;
        lastHighQualityMode = keptLast;
        mainScene.genVertexSelectMode = keptVertexMode;
        viewMatrix = keptView;
        guard.reset();
    }
    void release() {
        devBufferDelete(table[0]);
        table[0] = nullptr;
    }

    // Object 0 drawn through its tree on a cleared target; the picture read back.
    std::vector<uint8_t> draw(MeshObject* o, BoneTree* tree) {
        setWorldObjects({o});
        mainScene.worldBoneTrees[0] = tree;
        release();
        devClearRgba(*dev, 0, 0, 0, 1);
        devClearDepth(*dev);
        devSetState(*dev, 1, 1);
        renderSkinnedWorldPlain(0);
        devFlushBatches(*dev);
        int32_t w = 0, h = 0;
        uint8_t* pixels = devReadBackBuffer(*dev, &w, &h);
        std::vector<uint8_t> image;
        if (pixels && w == SKIN_GL_SIZE && h == SKIN_GL_SIZE) image.assign(pixels, pixels + size_t(w) * h * 4);
        std::free(pixels);
        return image;
    }
    static bool cleared(const std::vector<uint8_t>& image, int32_t x, int32_t y) {
        const uint8_t* p = &image[(size_t(y) * SKIN_GL_SIZE + x) * 4];
        return p[0] == SKIN_GL_CLEAR[0] && p[1] == SKIN_GL_CLEAR[1] && p[2] == SKIN_GL_CLEAR[2];
    }
    static int32_t drawnPixels(const std::vector<uint8_t>& image) {
        int32_t n = 0;
        for (int32_t y = 0; y < SKIN_GL_SIZE; ++y)
            for (int32_t x = 0; x < SKIN_GL_SIZE; ++x) n += !cleared(image, x, y);
        return n;
    }

    static RenderDevice* dev;
    static int32_t created;
    EffectBuffer* table[1] = {nullptr};
    std::unique_ptr<SceneCameraGuard> guard;
    Mat4 keptView;
    Vec3 keptSun;
    BoneTree* keptTree;
    EffectBuffer** keptTable;
    int32_t keptHighQuality, keptLast, keptVertexMode;
};

RenderDevice* PlainSkinnedGl::dev = nullptr;
int32_t PlainSkinnedGl::created = 0;

// A tree of the root and bone 1 turned 90 degrees about z at (2, 0, 0), plus an unweighted leaf
// `extra` (0 for none) that sets the bone count.
struct SkinGlBentTree {
    explicit SkinGlBentTree(int32_t extra) {
        boneTreeInit(&tree);
        boneNodeInit(&root, nullptr, 0);
        boneNodeInit(&bend, &root, 1);
        bend.pivot = {2, 0, 0};
        bend.angles = {0, 0, 90};
        root.children[root.childCount++] = &bend;
        if (extra > 0) {
            boneNodeInit(&leaf, &root, extra);
            root.children[root.childCount++] = &leaf;
        }
        matrices.resize(size_t(std::max(extra, 1)) + 1);
        tree.root = &root;
        tree.matrices = matrices.data();
        tree.matrixCount = int32_t(matrices.size());
        tree.enabled = 1;
    }
    BoneTree tree;
    BoneNode root, bend, leaf;
    std::vector<Mat4> matrices;
};

}  // namespace

// The bar of four units bent at its middle column (weighted half and half there): the palette draw
// (two bones) and the processor draw (193 bones, two of them weighted) agree within 3 per channel on
// all but 1 % of the pixels.
TEST_F(PlainSkinnedGl, BentBarSameThroughPaletteAndProcessor) {
    MeshPtr bar = skinGlStrip(4, 0.6f, [](float x) {
        return std::pair<int16_t, float>{1, x < 1.5f ? 1.0f : x < 2.5f ? 0.5f : 0.0f};
    });
    SkinGlBentTree small(0), large(192);
    mat4Identity(viewMatrix);
    mat4ViewFromDir(viewMatrix, {1, -1, -4}, {0, 0, 4}, 0.0f);
    devSetView(*dev, viewMatrix);
    const std::vector<uint8_t> palette = draw(bar.get(), &small.tree);
    ASSERT_NE(table[0], nullptr);
    EXPECT_EQ(table[0]->formatFlags & 0xFFFFFF & ~0x4000, 0x20808d);
    EXPECT_EQ(skinnedPaletteError(), nullptr) << skinnedPaletteError();
    const std::vector<uint8_t> processor = draw(bar.get(), &large.tree);
    EXPECT_EQ(table[0]->formatFlags & 0xFFFFFF & ~0x4000, 0x2087);
    ASSERT_EQ(palette.size(), processor.size());
    ASSERT_FALSE(palette.empty());
    // The bar shows, bent: both arms cover a good part of the target.
    EXPECT_GT(drawnPixels(palette), 400);
    int32_t off = 0;
    for (size_t i = 0; i < palette.size(); i += 4)
        for (int32_t c = 0; c < 3; ++c)
            if (std::abs(palette[i + c] - processor[i + c]) > 3) {
                ++off;
                break;
            }
    EXPECT_LE(off, SKIN_GL_SIZE * SKIN_GL_SIZE / 100) << "of " << drawnPixels(palette) << " drawn";
}

// A tree of 193 to 256 bones whose buffer the frame refresh built in the palette layout (as it does up
// to 256) is drawn by the processor path, as the palette draw of the same bar, not left out.
TEST_F(PlainSkinnedGl, RefreshPaletteLayoutPast192BonesDrawsOnTheProcessor) {
    MeshPtr bar = skinGlStrip(4, 0.6f, [](float x) {
        return std::pair<int16_t, float>{1, x < 1.5f ? 1.0f : x < 2.5f ? 0.5f : 0.0f};
    });
    SkinGlBentTree small(0);
    mat4Identity(viewMatrix);
    mat4ViewFromDir(viewMatrix, {1, -1, -4}, {0, 0, 4}, 0.0f);
    devSetView(*dev, viewMatrix);
    const std::vector<uint8_t> palette = draw(bar.get(), &small.tree);
    for (int32_t extra : {192, 255}) {
        SCOPED_TRACE(extra + 1);
        SkinGlBentTree large(extra);
        setWorldObjects({bar.get()});
        mainScene.worldBoneTrees[0] = &large.tree;
        release();
        table[0] = devBuildMeshBuffer(*dev, bar.get(), 0x20808d);  // the refresh's layout
        devClearRgba(*dev, 0, 0, 0, 1);
        devClearDepth(*dev);
        devSetState(*dev, 1, 1);
        renderSkinnedWorldPlain(0);
        devFlushBatches(*dev);
        ASSERT_NE(table[0], nullptr);
        EXPECT_EQ(table[0]->formatFlags & 0xFFFFFF & ~0x4000, 0x2087);
        int32_t w = 0, h = 0;
        uint8_t* pixels = devReadBackBuffer(*dev, &w, &h);
        ASSERT_TRUE(pixels && w == SKIN_GL_SIZE && h == SKIN_GL_SIZE);
        const std::vector<uint8_t> processor(pixels, pixels + size_t(w) * h * 4);
        std::free(pixels);
        int32_t off = 0;
        for (size_t i = 0; i < palette.size(); i += 4)
            for (int32_t c = 0; c < 3; ++c)
                if (std::abs(palette[i + c] - processor[i + c]) > 3) {
                    ++off;
                    break;
                }
        EXPECT_GT(drawnPixels(processor), 400);
        EXPECT_LE(off, SKIN_GL_SIZE * SKIN_GL_SIZE / 100);
    }
}

// One bone turned 90 degrees about z: the 4 x 1 box stands upright where the bone matrix (under the
// object's placement) takes its corners, projected by the device's matrices.
TEST_F(PlainSkinnedGl, TurnedBoneMovesTheBoxWhereItsCornersGo) {
    MeshPtr box = skinGlStrip(4, 1.0f, [](float) { return std::pair<int16_t, float>{0, 1.0f}; });
    box->position = {1, -1, 0};
    BoneTree tree;
    boneTreeInit(&tree);
    BoneNode root;
    boneNodeInit(&root, nullptr, 0);
    root.angles = {0, 0, 90};
    tree.root = &root;
    Mat4 matrices[1];
    tree.matrices = matrices;
    tree.matrixCount = 1;
    tree.enabled = 1;
    const std::vector<uint8_t> image = draw(box.get(), &tree);
    ASSERT_FALSE(image.empty());

    // The corners on the CPU: bone then placement, then view, projection and viewport.
    Mat4 local, place, whole;
    boneLocalMatrix(&root, local);
    mat4Identity(place);
    mat4AddTranslationVec(place, box->position);
    mat4Multiply(whole, local, place);
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    for (const Vec3 corner : {Vec3{0, -0.5f, 0}, Vec3{4, -0.5f, 0}, Vec3{0, 0.5f, 0}, Vec3{4, 0.5f, 0}}) {
        float q[4] = {corner.x, corner.y, corner.z, 1.0f};
        projectStage(q, whole);
        projectStage(q, dev->cameraView);
        projectStage(q, dev->mainProjection);
        projectStage(q, dev->screenMap);
        left = std::min(left, q[0]), right = std::max(right, q[0]);
        top = std::min(top, q[1]), bottom = std::max(bottom, q[1]);
    }
    // Upright: taller than wide, and inside the target.
    ASSERT_GT(bottom - top, 2 * (right - left));
    ASSERT_GE(left, 2.0f);
    ASSERT_LE(bottom, SKIN_GL_SIZE - 2.0f);
    // Lit at 0.8 by the sun through the palette effect: white texel x 0.8.
    const int32_t cx = int32_t((left + right) / 2), cy = int32_t((top + bottom) / 2);
    EXPECT_NEAR(image[(size_t(cy) * SKIN_GL_SIZE + cx) * 4], 204, 3);
    for (int32_t y = 0; y < SKIN_GL_SIZE; ++y)
        for (int32_t x = 0; x < SKIN_GL_SIZE; ++x) {
            const float cx = x + 0.5f, cy = y + 0.5f;
            const bool inside = cx > left + 1 && cx < right - 1 && cy > top + 1 && cy < bottom - 1;
            const bool outside = cx < left - 1 || cx > right + 1 || cy < top - 1 || cy > bottom + 1;
            if (inside) {
                EXPECT_FALSE(cleared(image, x, y)) << x << "," << y;
            }
            if (outside) {
                EXPECT_TRUE(cleared(image, x, y)) << x << "," << y;
            }
        }
}
