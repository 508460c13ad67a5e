// The plain display on the recording double: which objects the scene-id masks let through, how added
// objects are placed and textured, where vertex markers go, which node the pick keeps, the processor
// skinning's blend, the fog layer's quad and the morph blend.

#include "device/effects/device_effect_table.h"
#include "device/draw/draw_selection.h"
#include "device/buffers/effect_buffer.h"
#include "device/effects/effect_compile.h"
#include "device/buffers/effect_storage.h"
#include "device/draw/line_batches.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/view_matrices.h"
#include "device/buffers/vertex_formats.h"
#include "device/device_utils.h"
#include "device/buffers/mesh_buffers.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "player/window/input_state.h"
#include "player/frame/scene_objects.h"
#include "player/frame/selection_state.h"
#include "player/window/view_camera.h"
#include "render/frame/bone_wire.h"
#include "render/drawing/draw_device.h"
#include "render/editing_state.h"
#include "render/frame/frame_helpers.h"
#include "render/frame/plain_display.h"
#include "render/frame/plain_skinned.h"
#include "render/drawing/render_states.h"
#include "scene/bones/bone_tree.h"
#include "scene/objects/clone_slots.h"
#include "scene/scene_context.h"
#include "device_test_support.h"
#include "../render_test_support.h"
#include "../passes_test_support.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <vector>

namespace {

std::vector<std::pair<int32_t, int32_t>> statesSeen;
RenderDevice* watched = nullptr;
DrawGroupCallback callbackAtAlphaOff = nullptr;
int32_t most3dLines = 0;  // the 3D line batch's vertices before any state change flushes them
void watchState(int32_t kind, int32_t value) {
    statesSeen.emplace_back(kind, value);
    most3dLines = std::max(most3dLines, watched->lineVertexCount3d);
    if (kind == 21 && value == 265) callbackAtAlphaOff = watched->textureCallbacks[0];
}
bool seen(int32_t kind, int32_t value) {
    for (const auto& s : statesSeen)
        if (s.first == kind && s.second == value) return true;
    return false;
}

class PlainDisplay : public RecordedDevice {
protected:
    void SetUp() override {
        RecordedDevice::SetUp();
        devConstructEffectTable(*dev);
        drawDeviceUse(dev.get());
        devViewportFull(*dev);
        dev->focal = 100.0f;
        devSetProjection(*dev, 640, 480);
        guard = std::make_unique<SceneCameraGuard>();
        SceneContext& s = mainScene;
        std::memcpy(keptLevels, s.visibilityLevels, sizeof keptLevels);
        keptSceneId = s.sceneId;
        keptVertexMode = s.genVertexSelectMode;
        keptHighQuality = s.highQualityMode;
        std::memcpy(keptFlagsA, s.objectFlagsA, sizeof keptFlagsA);
        std::memcpy(keptFlagsB, s.objectFlagsB, sizeof keptFlagsB);
        keptNodes = s.worldNodes[0];
        keptNodeCount = s.worldNodeCount[0];
        keptTree = s.worldBoneTrees[0];
        keptPoints = s.worldPointBuffers[0];
        keptHovered = hoveredNode;
        keptMouse = {inputState.mouseX, inputState.mouseY};
        keptEye = viewCamera.eye;
        keptTarget = viewCamera.target;
        for (int32_t& l : s.visibilityLevels) l = 15;
        s.sceneId = 0;
        s.genVertexSelectMode = 0;
        s.highQualityMode = 0;
        std::memset(s.objectFlagsA, 1, sizeof keptFlagsA);
        std::memset(s.objectFlagsB, 1, sizeof keptFlagsB);
        s.worldNodeCount[0] = 0;
        s.worldBoneTrees[0] = nullptr;
        s.selectedObject = s.selectedObject2 = -1;
        statesSeen.clear();
        watched = dev.get();
        renderStateObserver = watchState;
    }
    void TearDown() override {
        renderStateObserver = nullptr;
        SceneContext& s = mainScene;
        std::memcpy(s.visibilityLevels, keptLevels, sizeof keptLevels);
        s.sceneId = keptSceneId;
        s.genVertexSelectMode = keptVertexMode;
        s.highQualityMode = keptHighQuality;
        std::memcpy(s.objectFlagsA, keptFlagsA, sizeof keptFlagsA);
        std::memcpy(s.objectFlagsB, keptFlagsB, sizeof keptFlagsB);
        s.worldNodes[0] = keptNodes;
        s.worldNodeCount[0] = keptNodeCount;
        s.worldBoneTrees[0] = keptTree;
        s.worldPointBuffers[0] = keptPoints;
        hoveredNode = keptHovered;
        inputState.mouseX = keptMouse.first;
        inputState.mouseY = keptMouse.second;
        viewCamera.eye = keptEye;
        viewCamera.target = keptTarget;
        guard.reset();
        drawDeviceUse(nullptr);
        RecordedDevice::TearDown();
    }

    // An object with one face so the world draw takes the mesh path.
    static MeshPtr faced(int32_t sceneId, int32_t kind = 0) {
        MeshPtr o = makeObject({0, 0, 10}, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        MeshObject* m = o.get();
        delete[] m->faces;
        m->faces = new MeshFace[1]();
        m->faceCount = 1;
        m->faces[0].v0 = 0;
        m->faces[0].v1 = 1;
        m->faces[0].v2 = 2;
        meshRelinkFaceVertices(m);
        m->sceneId = sceneId;
        m->renderFlags0 = kind;
        return o;
    }

    std::unique_ptr<SceneCameraGuard> guard;
    int32_t keptLevels[4], keptSceneId, keptVertexMode, keptHighQuality, keptNodeCount, keptHovered;
    uint8_t keptFlagsA[8], keptFlagsB[8];
    BoneNode** keptNodes;
    BoneTree* keptTree;
    EffectBuffer* keptPoints;
    std::pair<int32_t, int32_t> keptMouse;
    Vec3 keptEye, keptTarget;
};

}  // namespace

// Drawn or not by the masks of the current scene id: every draw starts with passes 0 to 2 (18, 65).
TEST_F(PlainDisplay, SceneIdMasksAndKinds) {
    const struct {
        int32_t mask, objectId, kind;
        bool drawn;
    } rows[] = {
        {15, 2, 0, true},       // all masks 15: everything drawn
        {15 & ~4, 2, 0, false}, // id 2 hidden by a mask without bit 4
        {15 & ~4, 1, 0, true},
        {0, 7, 0, true},        // ids outside 0..3 are not tested
        {0, 2, 666, true},      // kinds 666 and 667 skip the test
        {0, 2, 667, true},
        {0, 2, 55, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.objectId * 1000 + row.kind);
        mainScene.sceneId = 1;
        mainScene.visibilityLevels[1] = row.mask;
        MeshPtr o = faced(row.objectId, row.kind);
        setWorldObjects({o.get()});
        statesSeen.clear();
        renderWorldObjectPlain(0);
        EXPECT_EQ(seen(18, 65), row.drawn);
        // The added draw tests every kind.
        setAddedObjects({o.get()});
        statesSeen.clear();
        renderAddedObjectPlain(0);
        EXPECT_EQ(seen(18, 65), row.objectId > 3 || (row.mask & (1 << row.objectId)) != 0);
    }
    // Not shown in the world-shown table: nothing past the test.
    MeshPtr o = faced(0);
    setWorldObjects({o.get()});
    mainScene.objectFlagsB[0] = 0;
    statesSeen.clear();
    renderWorldObjectPlain(0);
    EXPECT_FALSE(seen(18, 65));
}

TEST_F(PlainDisplay, AddedPlacementAndTransparentTexture) {
    MeshPtr o = faced(0);
    o->position = {5, 6, 7};
    o->transformMode = 512;
    mat4Identity(o->worldMatrix);
    mat4AddTranslation(o->worldMatrix, -1, -2, -3);
    setAddedObjects({o.get()});
    renderAddedObjectPlain(0);
    EXPECT_FLOAT_EQ(dev->objectMatrix.m[12], -1);  // the stored matrix, not the position
    EXPECT_FLOAT_EQ(dev->objectMatrix.m[14], -3);
    o->transformMode = 0;
    renderAddedObjectPlain(0);
    EXPECT_FLOAT_EQ(dev->objectMatrix.m[12], 5);

    // A transparent object's draw takes its texture from the callback, removed after the draw.
    EffectBuffer* buffer = constructEffectBuffer(new EffectBuffer);
    devBufferAttach(*buffer, *dev);
    devBufferAlloc(*buffer, 3, 3);
    EffectBuffer** kept = sceneObjects.addedBuffers;
    EffectBuffer* table[1] = {buffer};
    sceneObjects.addedBuffers = table;
    o->transparent = 1;
    callbackAtAlphaOff = nullptr;
    renderAddedObjectPlain(0);
    sceneObjects.addedBuffers = kept;
    ASSERT_NE(callbackAtAlphaOff, nullptr);
    EXPECT_EQ(callbackAtAlphaOff(5, 6, 7, 8, 9), 1022);
    EXPECT_EQ(dev->textureCallbacks[0], nullptr);
    EXPECT_TRUE(seen(21, 264));
    devBufferDelete(buffer);
}

// Markers: only marked vertices in front of the camera, H/180 pixels, 0.1 nearer than the vertex.
TEST_F(PlainDisplay, VertexMarkers) {
    MeshPtr o = makeObject({0, 0, 0}, {{0, 0, 10}, {0, 0, -10}, {1, 0, 10}});
    for (int32_t i = 0; i < 3; ++i) o->vertices[i].worldPosition = o->vertices[i].position;
    o->vertices[0].aux = 1;
    o->vertices[1].aux = 1;  // behind the camera
    dev->quadCount = 0;
    drawVertexMarkers(*o, 0, 0, 1);
    EXPECT_EQ(dev->quadCount, 1);

    // In vertex mode the added selection marks only while it addresses added objects.
    mainScene.genVertexSelectMode = 1;
    mainScene.selectedObject = 0;
    setAddedObjects({o.get()});
    for (const int32_t mode : {0, 1}) {
        addedSelectionMode = mode;
        dev->quadCount = 0;
        renderAddedObjectPlain(0);
        EXPECT_EQ(dev->quadCount, mode);
    }
}

// Two node records under the mouse at depths 5 and 3: the pick keeps 3; a miss never replaces it.
TEST_F(PlainDisplay, NodePickKeepsNearest) {
    inputState.mouseX = 320;
    inputState.mouseY = 240;
    BoneNode far{}, near{}, behind{};
    far.pivot = {0, 0, 5};
    near.pivot = {0, 0, 3};
    behind.pivot = {0, 0, -4};
    BoneNode* nodes[1024] = {&far, &near, &behind};
    MeshPtr o = faced(0);
    o->position = {0, 0, 0};
    o->boundingRadius = 1;
    setWorldObjects({o.get()});
    mainScene.worldNodes[0] = nodes;
    mainScene.worldNodeCount[0] = 3;
    mainScene.selectedObject = 0;
    hoveredNode = -1;
    renderWorldObjectPlain(0);
    EXPECT_EQ(hoveredNode, 1);
    mainScene.worldNodeCount[0] = 0;  // no records: no pick
    hoveredNode = 7;
    renderWorldObjectPlain(0);
    EXPECT_EQ(hoveredNode, 7);
}

// Processor skinning: weight 1 follows the first bone only, weight 0 the second only, an index past
// the tree reads bone 0; the object's rotation then position place the root.
TEST_F(PlainDisplay, ProcessorSkinningBlend) {
    BoneTree tree;
    boneTreeInit(&tree);
    BoneNode root, child;
    boneNodeInit(&root, nullptr, 0);
    boneNodeInit(&child, &root, 1);
    root.children[0] = &child;
    root.childCount = 1;
    child.offset = {10, 0, 0};
    tree.root = &root;
    Mat4 matrices[2];
    tree.matrices = matrices;
    tree.matrixCount = 2;
    MeshPtr o = makeObject({0, 5, 0}, {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}});
    const struct {
        int16_t a, b;
        float w;
        Vec3 expected;
    } rows[] = {
        {1, 0, 1.0f, {11, 5, 0}},
        {1, 0, 0.0f, {1, 5, 0}},
        {1, 0, 0.5f, {6, 5, 0}},
        {7, 1, 1.0f, {1, 5, 0}},  // index 7 of two bones: bone 0
    };
    for (int32_t i = 0; i < 4; ++i) {
        o->vertices[i].blendIndices[0] = rows[i].a;
        o->vertices[i].blendIndices[1] = rows[i].b;
        o->vertices[i].colour.x = rows[i].w;
        o->vertices[i].normal = {0, 2, 0};
    }
    setWorldObjects({o.get()});
    mainScene.worldBoneTrees[0] = &tree;
    skinWorldObjectOnCpu(0);
    for (int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(o->vertices[i].worldPosition.x, rows[i].expected.x, 1e-5f);
        EXPECT_NEAR(o->vertices[i].worldPosition.y, rows[i].expected.y, 1e-5f);
        EXPECT_NEAR(o->vertices[i].worldNormal.y, 1.0f, 1e-5f);  // normalised
    }
}

TEST_F(PlainDisplay, FogYawAndQuad) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float dx, dz, q;
    } rows[] = {
        {0, 1, 0.25f}, {0, -1, 0.75f}, {0, 0, 0.25f}, {nan, -1, 0.75f}, {0, nan, 0.25f}, {1, 0, 0.5f}, {-1, 0, 0.0f},
    };
    for (const auto& row : rows) EXPECT_NEAR(fogYawOffset(row.dx, row.dz), row.q, 1e-6f) << row.dx << "," << row.dz;

    const int32_t keptColour[3] = {fogColour[0], fogColour[1], fogColour[2]};
    viewCamera.eye = {0, 0, 0};
    viewCamera.target = {0, 0, 1};
    fogColour[0] = fogColour[1] = fogColour[2] = 0;
    dev->quadCount = 0;
    dev->sceneTextureBase = 2048;
    fogLayerDraw(640, 480, 50);
    EXPECT_EQ(dev->sceneTextureBase, 2048);  // the glow shift restored
    ASSERT_EQ(dev->quadCount, 1);
    const uint8_t* v = dev->quadCursor;
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v[12], 0);   // black
    EXPECT_EQ(v[15], 38);  // alpha 1.0 x 0.15
    std::memcpy(fogColour, keptColour, sizeof keptColour);
}

TEST_F(PlainDisplay, MorphBlendShowsKeysAtEnds) {
    MeshPtr o = makeObject({0, 0, 0}, {{0, 0, 0}});
    MorphKeyEntry a[1] = {{{1, 2, 3}, {0, 1, 0}}}, b[1] = {{{5, 6, 7}, {0, 0, 2}}};
    o->morphKeys[0] = a;
    o->morphKeys[1] = b;
    o->morphKeyCount = 2;
    o->vertices[0].worldNormal = {0, -1, 0};
    setWorldObjects({o.get()});
    morphBlendDrawWorld(0, 0, 1, 0.0f);
    EXPECT_FLOAT_EQ(o->vertices[0].position.x, 1);
    EXPECT_FLOAT_EQ(o->vertices[0].colour.x, 0.3f);  // from the stored world normal, clamped up
    morphBlendDrawWorld(0, 0, 1, 1.0f);
    EXPECT_FLOAT_EQ(o->vertices[0].position.z, 7);
    EXPECT_FLOAT_EQ(o->vertices[0].normal.z, 1);
    o->morphKeys[0] = o->morphKeys[1] = nullptr;
    o->morphKeyCount = 0;
}

// 192 bones go through the palette (skinned layout), 193 through the processor, for world objects
// and their clones alike; a change of the high-quality mode frees every boned object's buffer so the
// next draw builds it again.
TEST_F(PlainDisplay, PaletteLimitAndRebuildOnModeChange) {
    MeshPtr o = faced(0);
    o->position = {0, 0, 0};
    EffectBuffer* table[1] = {nullptr};
    EffectBuffer** kept = sceneObjects.worldSkinnedBuffers;
    sceneObjects.worldSkinnedBuffers = table;
    const int32_t keptLast = lastHighQualityMode;
    lastHighQualityMode = 0;
    for (const auto& [last, flags] : {std::pair{191, 0x20808d}, std::pair{192, 0x2087}}) {
        SCOPED_TRACE(last);
        BoneTree tree;
        boneTreeInit(&tree);
        BoneNode root, leaf;
        boneNodeInit(&root, nullptr, 0);
        boneNodeInit(&leaf, &root, last);  // bone count = highest index + 1
        root.children[0] = &leaf;
        root.childCount = 1;
        tree.root = &root;
        tree.enabled = 1;
        std::vector<Mat4> matrices(size_t(last) + 1);
        tree.matrices = matrices.data();
        tree.matrixCount = last + 1;
        setWorldObjects({o.get()});
        mainScene.worldBoneTrees[0] = &tree;
        renderSkinnedWorldPlain(0);
        ASSERT_NE(table[0], nullptr);
        EXPECT_EQ(table[0]->formatFlags & 0xFFFFFF & ~0x4000, flags);
        mainScene.highQualityMode = 1;  // mode changed: freed, then built again
        renderSkinnedWorldPlain(0);
        EXPECT_EQ(lastHighQualityMode, 1);
        EXPECT_NE(table[0], nullptr);
        mainScene.highQualityMode = 0;
        renderSkinnedWorldPlain(0);
        devBufferDelete(table[0]);
        table[0] = nullptr;
        // A clone of kind 0 builds its source's buffer in the same layout.
        CloneSlot& clone = mainScene.cloneSlots[0];
        clone.source = 0;
        clone.sourceKind = 0;
        renderSkinnedClonePlain(0);
        ASSERT_NE(table[0], nullptr);
        EXPECT_EQ(table[0]->formatFlags & 0xFFFFFF & ~0x4000, flags);
        devBufferDelete(table[0]);
        table[0] = nullptr;
        mainScene.worldBoneTrees[0] = nullptr;
    }
    sceneObjects.worldSkinnedBuffers = kept;
    lastHighQualityMode = keptLast;
}

// A cloud without faces: its point buffer is built on first sight and drawn from the next; holding
// the right Shift key adds the normals of vertices 0, 16, 32 ...: one for a cloud of 16.
TEST_F(PlainDisplay, PointCloudNormalsWithRightShift) {
    std::vector<Vec3> points(16, Vec3{0, 0, 10});
    MeshPtr o = makeObject({0, 0, 0}, points);
    for (MeshVertex* v = o->vertices; v != o->vertices + 16; ++v) v->normal = {0, 1, 0};
    setWorldObjects({o.get()});
    mainScene.worldPointBuffers[0] = nullptr;
    const int32_t keptKey = inputState.keys[161];
    inputState.keys[161] = 1;
    devFlushLines(*dev);
    most3dLines = 0;
    renderWorldObjectPlain(0);
    ASSERT_NE(mainScene.worldPointBuffers[0], nullptr);
    EXPECT_EQ(most3dLines, 0);  // built, not yet drawn
    renderWorldObjectPlain(0);
    EXPECT_EQ(most3dLines, 2);
    inputState.keys[161] = 0;
    devFlushLines(*dev);
    most3dLines = 0;
    renderWorldObjectPlain(0);
    EXPECT_EQ(most3dLines, 0);
    inputState.keys[161] = keptKey;
    devBufferDelete(mainScene.worldPointBuffers[0]);
    mainScene.worldPointBuffers[0] = nullptr;
}

namespace {

// A tree of a root (bone 0) and one leaf of index `last`: last + 1 bones, every matrix the identity
// pose.
struct PlainTestTree {
    explicit PlainTestTree(int32_t last) : matrices(size_t(last) + 1) {
        boneTreeInit(&tree);
        boneNodeInit(&root, nullptr, 0);
        boneNodeInit(&leaf, &root, last);
        root.children[0] = &leaf;
        root.childCount = 1;
        tree.root = &root;
        tree.enabled = 1;
        tree.matrices = matrices.data();
        tree.matrixCount = last + 1;
    }
    BoneTree tree;
    BoneNode root, leaf;
    std::vector<Mat4> matrices;
};

// The colour bytes the buffer holds for each mesh vertex (through its vertex map).
std::vector<std::array<uint8_t, 3>> plainBufferColours(const EffectBuffer& b, int32_t meshVertices) {
    std::vector<std::array<uint8_t, 3>> out(size_t(meshVertices), {0, 0, 0});
    const int32_t at = devFieldPosition(b.baseFormat, FIELD_COLOUR) + b.fieldOffset1;
    for (int32_t v = 0; v < b.vertexCount && b.cpuVertices && at >= 0; ++v) {
        const int32_t source = b.adjacency ? b.adjacency[v] : v;
        if (source < 0 || source >= meshVertices) continue;
        const uint8_t* c = b.cpuVertices + size_t(v) * size_t(b.stride) + size_t(at);
        out[size_t(source)] = {c[0], c[1], c[2]};
    }
    return out;
}

}  // namespace

// The processor path (193 bones) lights each vertex by the sun with a floor of 0.2 and no ceiling,
// tinted (0.3, 0.8, 1) while the multi-selection marks the object and addresses world objects; the
// palette path (192 bones) tints through its Color constant whenever the object is marked.
TEST_F(PlainDisplay, SkinnedLightFloorAndSelectionTints) {
    MeshPtr o = faced(0);
    o->position = {0, 0, 0};
    const Vec3 normals[3] = {{0, 0, 1}, {0, 0, -1}, {0, 0.8f, 0.6f}};  // lit 1, 0.2 (floor), 0.6
    const float lights[3] = {1.0f, 0.2f, 0.6f};
    for (int32_t i = 0; i < 3; ++i) o->vertices[i].normal = normals[i];
    const Vec3 keptSun = mainScene.sunDirection;
    mainScene.sunDirection = {0, 0, 1};
    EffectBuffer* table[1] = {nullptr};
    EffectBuffer** kept = sceneObjects.worldSkinnedBuffers;
    sceneObjects.worldSkinnedBuffers = table;
    const int32_t keptMode = selectionMode, keptAdded = addedSelectionMode, keptMark = selectionMarks[0];
    const int32_t keptLast = lastHighQualityMode;
    lastHighQualityMode = 0;
    const struct {
        int32_t selection, added, mark;
        bool cpuTint, paletteTint;
    } rows[] = {
        {0, 0, 1, false, false},  // no multi-selection
        {1, 0, 1, true, true},
        {1, 1, 1, false, true},   // addressing added objects: only the palette tints
        {1, 0, 0, false, false},  // not marked
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.selection * 100 + row.added * 10 + row.mark);
        selectionMode = row.selection;
        addedSelectionMode = row.added;
        selectionMarks[0] = row.mark;
        PlainTestTree many(192);
        setWorldObjects({o.get()});
        mainScene.worldBoneTrees[0] = &many.tree;
        renderSkinnedWorldPlain(0);
        ASSERT_NE(table[0], nullptr);
        const auto colours = plainBufferColours(*table[0], 3);
        for (int32_t i = 0; i < 3; ++i) {
            const float l = lights[i];
            const float r = row.cpuTint ? 0.3f * l : l, g = row.cpuTint ? 0.8f * l : l;
            EXPECT_EQ(colours[size_t(i)][0], devColourByte(r)) << i;
            EXPECT_EQ(colours[size_t(i)][1], devColourByte(g)) << i;
            EXPECT_EQ(colours[size_t(i)][2], devColourByte(l)) << i;
        }
        devBufferDelete(table[0]);
        table[0] = nullptr;

        PlainTestTree few(1);
        mainScene.worldBoneTrees[0] = &few.tree;
        renderSkinnedWorldPlain(0);
        const EffectBuffer* effect = skinnedPaletteEffect();
        ASSERT_NE(effect, nullptr);
        const std::vector<float> colour = constantOf(*effect, "Color");
        ASSERT_GE(colour.size(), 3u);
        const std::vector<float> expected =
            row.paletteTint ? std::vector<float>{0.1f, 0.7f, 1.0f} : std::vector<float>{1.0f, 1.0f, 1.0f};
        EXPECT_EQ(std::vector<float>(colour.begin(), colour.begin() + 3), expected);
        devBufferDelete(table[0]);
        table[0] = nullptr;
        mainScene.worldBoneTrees[0] = nullptr;
    }
    selectionMode = keptMode;
    addedSelectionMode = keptAdded;
    selectionMarks[0] = keptMark;
    lastHighQualityMode = keptLast;
    sceneObjects.worldSkinnedBuffers = kept;
    mainScene.sunDirection = keptSun;
}

// A changed high-quality mode frees the skinned buffer of every object with a bone tree, not only the
// one being drawn; an object without a tree keeps its buffer.
TEST_F(PlainDisplay, ModeChangeFreesEveryBonedBuffer) {
    MeshPtr a = faced(0), b = faced(0), plain = faced(0);
    PlainTestTree treeA(1), treeB(1);
    EffectBuffer* table[3] = {nullptr, nullptr, nullptr};
    EffectBuffer** kept = sceneObjects.worldSkinnedBuffers;
    sceneObjects.worldSkinnedBuffers = table;
    const int32_t keptLast = lastHighQualityMode;
    lastHighQualityMode = 0;
    setWorldObjects({a.get(), b.get(), plain.get()});
    mainScene.worldBoneTrees[0] = &treeA.tree;
    mainScene.worldBoneTrees[1] = &treeB.tree;
    mainScene.worldBoneTrees[2] = nullptr;
    renderSkinnedWorldPlain(0);
    renderSkinnedWorldPlain(1);
    table[2] = constructEffectBuffer(new EffectBuffer);
    devBufferAttach(*table[2], *dev);
    devBufferAlloc(*table[2], 3, 3);
    ASSERT_NE(table[0], nullptr);
    ASSERT_NE(table[1], nullptr);
    mainScene.highQualityMode = 1;
    renderSkinnedWorldPlain(0);
    EXPECT_NE(table[0], nullptr);  // built again for this draw
    EXPECT_EQ(table[1], nullptr);  // freed, built at its next draw
    EXPECT_NE(table[2], nullptr);
    renderSkinnedWorldPlain(1);
    EXPECT_NE(table[1], nullptr);
    for (EffectBuffer*& buffer : table) {
        devBufferDelete(buffer);
        buffer = nullptr;
    }
    mainScene.worldBoneTrees[0] = mainScene.worldBoneTrees[1] = nullptr;
    sceneObjects.worldSkinnedBuffers = kept;
    lastHighQualityMode = keptLast;
}

// An object with bumpInAlpha set is drawn without the alpha test, world and added alike.
TEST_F(PlainDisplay, BumpInAlphaLeavesTheAlphaTestOff) {
    MeshPtr o = faced(0);
    EffectBuffer* buffer = constructEffectBuffer(new EffectBuffer);
    devBufferAttach(*buffer, *dev);
    devBufferAlloc(*buffer, 3, 3);
    EffectBuffer* table[1] = {buffer};
    EffectBuffer** keptWorld = sceneObjects.worldPlainBuffers;
    EffectBuffer** keptAdded = sceneObjects.addedBuffers;
    sceneObjects.worldPlainBuffers = sceneObjects.addedBuffers = table;
    for (const int32_t bump : {0, 1}) {
        SCOPED_TRACE(bump);
        o->bumpInAlpha = bump;
        setWorldObjects({o.get()});
        statesSeen.clear();
        renderWorldObjectPlain(0);
        EXPECT_EQ(seen(21, 264), bump == 0);
        EXPECT_EQ(seen(21, 16), bump == 0);
        EXPECT_TRUE(seen(21, 265));
        setAddedObjects({o.get()});
        statesSeen.clear();
        renderAddedObjectPlain(0);
        EXPECT_EQ(seen(21, 264), bump == 0);
        EXPECT_TRUE(seen(21, 265));
    }
    sceneObjects.worldPlainBuffers = keptWorld;
    sceneObjects.addedBuffers = keptAdded;
    devBufferDelete(buffer);
}

namespace {
std::vector<std::pair<int32_t, bool>> plantDraws;  // (plant, far model)
int32_t plantShadowSetting = 0;
}  // namespace

// Plants: the far model from 40 units on (exactly 40 included), the near one below; in high-quality
// mode the scene's two world layers follow, the sun-shifted one (depth bias 8) only with shadows on,
// then the biased one (depth bias 12), seen in the rasterizer states the device makes.
TEST_F(PlainDisplay, PlantsFarModelFromFortyAndWorldPasses) {
    const RenderLaterHooks keptHooks = renderLaterHooks;
    const int32_t keptCount = mainScene.plantCount;
    RenderDevice* keptDevice = mainScene.device;
    mainScene.device = dev.get();
    renderLaterHooks.plantPosition = [](SceneContext*, int32_t k, Vec3* p) {
        const float distances[3] = {39.99f, 40.0f, 40.01f};
        *p = Vec3{0, 0, distances[k]};
        return true;
    };
    renderLaterHooks.plantDraw = [](SceneContext*, int32_t k, bool far, const Vec3&, const Vec3&) {
        plantDraws.emplace_back(k, far);
    };
    renderLaterHooks.shadowSetting = [] { return plantShadowSetting; };
    // The depth biases of the rasterizer states bound since the log was cleared, in order (a state
    // bound again under the same bias counts once).
    auto biases = [&] {
        std::vector<int32_t> out;
        for (const std::string& line : calls()) {
            if (line.rfind("RSSetState", 0) != 0) continue;
            const int32_t bias = line.find("slope -2.4)") != std::string::npos   ? 8
                                 : line.find("slope -3.6)") != std::string::npos ? 12
                                                                                 : 0;
            if (bias != 0 && (out.empty() || out.back() != bias)) out.push_back(bias);
        }
        return out;
    };
    viewCamera.eye = {0, 0, 0};
    mainScene.plantCount = 3;
    plantDraws.clear();
    log.clear();
    plantsDrawMain();
    EXPECT_EQ(plantDraws, (std::vector<std::pair<int32_t, bool>>{{0, false}, {1, true}, {2, true}}));
    EXPECT_TRUE(biases().empty());  // not in high-quality mode

    mainScene.highQualityMode = 1;
    for (const int32_t shadows : {0, 2}) {
        SCOPED_TRACE(shadows);
        plantShadowSetting = shadows;
        log.clear();
        plantsDrawMain();
        EXPECT_EQ(biases(), (shadows ? std::vector<int32_t>{8, 12} : std::vector<int32_t>{12}));
    }
    mainScene.plantCount = keptCount;
    mainScene.device = keptDevice;
    renderLaterHooks = keptHooks;
    plantShadowSetting = 0;
}

// The selected object's wire frame: only with node records; each face's three edges in the colour of
// its corners' mean first bone, read unsigned; built once and never rebuilt while the mesh keeps its
// faces; a byte copy of the object is another object with its own buffer.
TEST_F(PlainDisplay, BoneWireFrameByFirstBones) {
    MeshPtr o = makeObject({0, 0, 10}, std::vector<Vec3>(9, Vec3{0, 0, 0}));
    delete[] o->faces;
    o->faces = new MeshFace[3]();
    o->faceCount = 3;
    const int16_t bones[3] = {0, 30, -1};
    const int32_t expected[3] = {1, 6, 15};  // (0 + 1 + 2) / 3; 30 mod 24; 65535 mod 24
    for (int32_t f = 0; f < 3; ++f) {
        o->faces[f].v0 = 3 * f;
        o->faces[f].v1 = 3 * f + 1;
        o->faces[f].v2 = 3 * f + 2;
        for (int32_t k = 0; k < 3; ++k) o->vertices[3 * f + k].blendIndices[0] = f == 0 ? int16_t(k) : bones[f];
        o->vertices[3 * f + 1].position = {float(f), 1, 0};
    }
    meshRelinkFaceVertices(o.get());
    setWorldObjects({o.get()});
    BoneNode node{};
    BoneNode* nodes[1024] = {&node};
    mainScene.worldNodes[0] = nodes;
    mainScene.selectedObject = 0;
    const std::string lineDraw = "Draw(18, 0)";  // 6 vertices a face, as a line list
    EffectBuffer& lines = dev->effectTable.buffers[ROW_DIFFUSEONLY];
    devBufferAttach(lines, *dev);
    char* error = devBufferSetEffect(lines, dev->effectTable.rows[ROW_DIFFUSEONLY].script);
    ASSERT_EQ(error, nullptr) << error;

    mainScene.worldNodeCount[0] = 0;
    log.clear();
    renderWorldObjectPlain(0);
    EXPECT_EQ(count(lineDraw), 0);
    mainScene.worldNodeCount[0] = 1;
    log.clear();
    renderWorldObjectPlain(0);
    EXPECT_EQ(count(lineDraw), 1);

    EffectBuffer* wire = boneWireBuffer(*dev, *o);
    ASSERT_NE(wire, nullptr);
    ASSERT_EQ(wire->vertexCount, 18);
    auto check = [&] {
        const auto colours = plainBufferColours(*wire, 18);
        for (int32_t v = 0; v < 18; ++v) {
            const float* c = BONE_COLOUR_TABLE[expected[v / 6]];
            EXPECT_EQ(colours[size_t(v)], (std::array<uint8_t, 3>{devColourByte(c[0]), devColourByte(c[1]),
                                                                  devColourByte(c[2])}))
                << v;
        }
    };
    check();
    // Second edge of face 1: from its second corner (1, 1, 0) to its third.
    float p[3];
    std::memcpy(p, wire->cpuVertices + size_t(8) * size_t(wire->stride), sizeof p);
    EXPECT_EQ(std::vector<float>(p, p + 3), (std::vector<float>{1, 1, 0}));

    for (int32_t v = 0; v < 9; ++v) o->vertices[v].blendIndices[0] = 5;
    renderWorldObjectPlain(0);
    EXPECT_EQ(boneWireBuffer(*dev, *o), wire);
    check();

    MeshObject copy = *o;  // shares the arrays; a separate record
    EffectBuffer* other = boneWireBuffer(*dev, copy);
    EXPECT_NE(other, nullptr);
    EXPECT_NE(other, wire);
    boneWireRelease();
    mainScene.worldNodeCount[0] = 0;
}
