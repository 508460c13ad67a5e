// The per-frame object refresh over a small scene of the test's own.

#include "../test_scene.h"
#include "device_test_support.h"

#include "device/buffers/vertex_formats.h"
#include "device/device_utils.h"
#include "player/frame/frame_refresh.h"
#include "player/frame/selection_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>

namespace {

void resetSelection() {
    previousCurrentObject = {-1, -1, 0};
    currentObjectKind = 0;
    selectionHighlight = 0;
    plantSelection = 0;
    std::fill(std::begin(selectionMarks), std::end(selectionMarks), 0);
    refreshLastAddedCount = 0;
    refreshLastWorldCount = 0;
}

// The RGBA bytes of a buffer vertex.
std::array<uint8_t, 4> colourOf(const EffectBuffer* b, int32_t vertex) {
    const int32_t at = devFieldPosition(b->baseFormat, FIELD_COLOUR) + b->fieldOffset1;
    std::array<uint8_t, 4> rgba{};
    std::memcpy(rgba.data(), b->cpuVertices + size_t(vertex) * size_t(b->stride) + size_t(at), 4);
    return rgba;
}

std::array<uint8_t, 4> expected(float r, float g, float b, float a) {
    return {devColourByte(r), devColourByte(g), devColourByte(b), devColourByte(a)};
}

// The vertex-format flags a buffer records for the flags it was built with.
int32_t recorded(int32_t flags) { return flags & ~FORMAT_SHARED_VERTICES; }

Vec3 scaled(const Vec3& v, float k) { return Vec3{v.x * k, v.y * k, v.z * k}; }

// The refresh builds on the recording device, which keeps every buffer's vertices.
class FrameRefresh : public RecordedDevice {
protected:
    void SetUp() override {
        RecordedDevice::SetUp();
        resetSelection();
        scene = installTestScene();
    }
    void TearDown() override {
        scene.reset();
        resetSelection();
        RecordedDevice::TearDown();
    }
    void frameRefreshObjects() { frameRefreshObjectsOn(*dev); }
    // The triangles' normal, as the refresh sees it.
    Vec3 normal() const {
        MeshObject* probe = TestScene::triangle("probe");
        const Vec3 n = probe->faces[0].normal;
        meshDelete(probe);
        return n;
    }
    std::unique_ptr<TestScene> scene;
};

TEST_F(FrameRefresh, NamesOutsideTheSafeCharactersAreReplaced) {
    const struct {
        bool added;
        const char* name;
        const char* after;
    } cases[] = {
        {false, "Door_2-left wing", "Door_2-left wing"},
        {false, "door.001", "WORLD"},
        {true, "pad#2", "ADDED"},
        {true, "", ""},
    };
    for (const auto& c : cases) (c.added ? scene->addAdded(c.name) : scene->addWorld(c.name));
    const int32_t full = scene->addWorld("");
    std::memset(scene->world[full]->name, 'A', 48);  // no zero in the first 48 bytes
    const int32_t fortySeven = scene->addWorld("");
    std::memset(scene->world[fortySeven]->name, 'B', 47);

    frameRefreshObjects();

    int32_t w = 0, a = 0;
    for (const auto& c : cases) {
        const MeshObject* o = c.added ? scene->added[a++] : scene->world[w++];
        EXPECT_STREQ(o->name, c.after) << c.name;
    }
    EXPECT_STREQ(scene->world[full]->name, "WORLD");
    EXPECT_EQ(std::string(scene->world[fortySeven]->name), std::string(47, 'B'));
}

// The sun lights objects from the side their kind says, clamped to 0.3 .. 1.0; NAV objects are grey
// and half transparent.
TEST_F(FrameRefresh, VerticesAreShadedByTheSun) {
    const Vec3 n = normal();
    scene->sun = scaled(n, 0.6f);  // n . s = 0.6
    const int32_t plain = scene->addWorld("wall");
    const int32_t nav = scene->addWorld("NAVfloor");
    const int32_t skinned = scene->addWorld("body");
    scene->trees[skinned] = reinterpret_cast<BoneTree*>(&scene->trees[skinned]);  // only its presence counts
    const int32_t nodes = scene->addWorld("arm");
    scene->nodeCounts[nodes] = 3;
    const int32_t lit = scene->addWorld("lamp");
    objectLightingKind(*scene->world[lit]) = 2;
    const int32_t addedNav = scene->addAdded("NAV3");
    const int32_t addedPlain = scene->addAdded("crate");
    TestScene::treeNodes = 300;  // the many-bones layout carries the colour

    frameRefreshObjects();

    EXPECT_EQ(colourOf(scene->plain[plain], 0), expected(0.3f, 0.3f, 0.3f, 1.0f));  // -(0.6) clamps to 0.3
    EXPECT_EQ(colourOf(scene->plain[nav], 1), expected(0.3f, 0.3f, 0.3f, 0.5f));
    EXPECT_EQ(colourOf(scene->skinned[skinned], 2), expected(0.6f, 0.6f, 0.6f, 1.0f));
    EXPECT_EQ(colourOf(scene->plain[nodes], 0), expected(0.6f, 0.6f, 0.6f, 1.0f));
    EXPECT_EQ(colourOf(scene->plain[lit], 0), expected(0.6f, 0.6f, 0.6f, 1.0f));
    EXPECT_EQ(colourOf(scene->addedBuffers[addedNav], 0), expected(0.3f, 0.3f, 0.3f, 0.5f));
    EXPECT_EQ(colourOf(scene->addedBuffers[addedPlain], 0), expected(0.3f, 0.3f, 0.3f, 1.0f));

    scene->sun = scaled(n, -1.5f);  // beyond the upper clamp for the objects lit from behind
    for (int32_t i : {plain, nav}) scene->world[i]->changed = 1;
    scene->added[addedNav]->changed = 1;
    frameRefreshObjects();
    EXPECT_EQ(colourOf(scene->plain[plain], 0), expected(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(colourOf(scene->plain[nav], 0), expected(1.0f, 1.0f, 1.0f, 0.5f));
    EXPECT_EQ(colourOf(scene->addedBuffers[addedNav], 0), expected(1.0f, 1.0f, 1.0f, 0.5f));

    // The second slots are back and the bytes cleared; the radius measured.
    for (MeshObject* o : {scene->world[plain], scene->added[addedNav]}) {
        EXPECT_EQ(o->changed, 0);
        EXPECT_EQ(o->vertices[1].position2.x, 0.0f);
        EXPECT_EQ(o->vertices[1].worldPosition.x, 1.0f);
        EXPECT_EQ(o->faces[0].tag, 0);
        EXPECT_FLOAT_EQ(o->boundingRadius, 1.0f);
    }
}

TEST_F(FrameRefresh, BufferFormatsFollowTheObject) {
    const int32_t plain = scene->addWorld("wall");
    const int32_t few = scene->addWorld("few");
    const int32_t many = scene->addWorld("many");
    for (int32_t i : {few, many}) scene->trees[i] = reinterpret_cast<BoneTree*>(&scene->trees[i]);
    const int32_t added = scene->addAdded("crate");
    const int32_t variant = scene->addAdded("glass");
    objectBufferVariant(*scene->added[variant]) = 1;

    TestScene::treeNodes = 256;
    frameRefreshObjects();
    EXPECT_EQ(scene->plain[plain]->formatFlags, recorded(REFRESH_PLAIN_FORMAT));
    EXPECT_EQ(scene->skinned[few]->formatFlags, recorded(REFRESH_SKINNED_FORMAT));
    EXPECT_EQ(scene->plain[few], nullptr);
    EXPECT_EQ(scene->addedBuffers[added]->formatFlags, recorded(REFRESH_PLAIN_FORMAT));
    EXPECT_EQ(scene->addedBuffers[variant]->formatFlags, recorded(REFRESH_ADDED_VARIANT_FORMAT));

    TestScene::treeNodes = 257;
    scene->world[many]->changed = 1;
    frameRefreshObjects();
    EXPECT_EQ(scene->skinned[many]->formatFlags, recorded(REFRESH_MANY_BONES_FORMAT));
}

// Moving the current object rebuilds the old and the new one in that frame; the marked one is drawn
// without red while the selection is highlighted.
TEST_F(FrameRefresh, ChangingTheCurrentObjectRebuildsBoth) {
    const Vec3 n = normal();
    for (int i = 0; i < 6; ++i) scene->addWorld("box");
    scene->sun = scaled(n, -0.5f);
    scene->currentObject = 3;
    frameRefreshObjects();
    for (int32_t i = 0; i < 6; ++i) ASSERT_EQ(colourOf(scene->plain[i], 0), expected(0.5f, 0.5f, 0.5f, 1.0f)) << i;

    scene->sun = scaled(n, -0.8f);  // shows which objects were rebuilt
    selectionHighlight = 1;
    selectionMarks[5] = 1;
    selectionMarks[4] = 1;
    scene->currentObject = 5;
    frameRefreshObjects();
    EXPECT_EQ(colourOf(scene->plain[3], 0), expected(0.8f, 0.8f, 0.8f, 1.0f));
    EXPECT_EQ(colourOf(scene->plain[5], 0), expected(0.0f, 0.8f, 0.8f, 1.0f));
    EXPECT_EQ(colourOf(scene->plain[4], 0), expected(0.5f, 0.5f, 0.5f, 1.0f));  // marked, not rebuilt
    EXPECT_EQ(previousCurrentObject.first, 5);

    // Indices that name no object, and the added kind: the same pair in the other table.
    scene->addAdded("a");
    scene->addAdded("b");
    frameRefreshObjects();
    scene->currentObject = 9000;
    scene->currentObjectSecond = 1;
    currentObjectKind = 1;
    frameRefreshObjects();
    EXPECT_EQ(colourOf(scene->addedBuffers[1], 0), expected(0.8f, 0.8f, 0.8f, 1.0f));
    EXPECT_EQ(previousCurrentObject.first, 9000);
    EXPECT_EQ(previousCurrentObject.kind, 1);
}

TEST_F(FrameRefresh, ANewAddedObjectUnlinksTheClonesBeforeTheRebuild) {
    scene->addAdded("a");
    frameRefreshObjects();
    EXPECT_EQ(TestScene::events, (std::vector<std::string>{"unlink", "parse 0"}));

    TestScene::events.clear();
    frameRefreshObjects();
    EXPECT_TRUE(TestScene::events.empty());

    scene->addAdded("b");
    frameRefreshObjects();
    EXPECT_EQ(TestScene::events, (std::vector<std::string>{"unlink", "parse 0", "parse 1"}));
    EXPECT_EQ(refreshLastAddedCount, 2);
}

// Two faces meeting at an edge, each corner its own vertex, both in face group 1.
MeshObject* foldedPair() {
    MeshObject* m = meshObjectInit(new MeshObject);
    meshAllocArrays(m, 6, 2);
    const Vec3 p[6] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int i = 0; i < 6; ++i) m->vertices[i].position = p[i];
    faceSetVertexIndices(m->faces[0], 0, 1, 2);
    faceSetVertexIndices(m->faces[1], 3, 4, 5);
    for (int f = 0; f < 2; ++f) faceGroupNumber(m->faces[f]) = 1;
    meshRelinkFaceVertices(m);
    meshCalculateNormals(m, -1);
    std::snprintf(m->name, sizeof m->name, "fold");
    m->changed = 1;
    return m;
}

bool near(const Vec3& a, const Vec3& b) {
    return std::fabs(a.x - b.x) < 1e-5f && std::fabs(a.y - b.y) < 1e-5f && std::fabs(a.z - b.z) < 1e-5f;
}

TEST_F(FrameRefresh, GroupSmoothingIsMadeOnceAndUndoneWhenTheBitClears) {
    MeshObject* o = scene->added[0] = foldedPair();
    scene->addedCount = 1;
    const Vec3 faceNormal = o->faces[0].normal;
    objectOptionFlags(*o) |= OBJECT_SMOOTH_BY_GROUP;
    frameRefreshObjects();
    EXPECT_EQ(objectSmoothNormalsState(*o), 1);
    EXPECT_FALSE(near(o->vertices[0].normal, faceNormal));
    EXPECT_TRUE(near(o->vertices[0].normal, o->vertices[3].normal));  // one normal where the faces meet
    EXPECT_EQ(o->faces[0].tag, 0);

    const Vec3 marker{0, 0, 7};
    o->vertices[0].normal = marker;  // marking it again does not smooth again
    o->changed = 1;
    frameRefreshObjects();
    EXPECT_TRUE(near(o->vertices[0].normal, marker));

    objectOptionFlags(*o) &= ~OBJECT_SMOOTH_BY_GROUP;
    o->changed = 1;
    frameRefreshObjects();
    EXPECT_EQ(objectSmoothNormalsState(*o), 0);
    EXPECT_TRUE(near(o->vertices[0].normal, faceNormal));
}

TEST_F(FrameRefresh, HighQualityModeLeavesEverything) {
    scene->addWorld("a.b");
    scene->addAdded("c");
    scene->currentObject = 0;
    scene->highQualityMode = 1;
    frameRefreshObjects();
    EXPECT_STREQ(scene->world[0]->name, "a.b");
    EXPECT_EQ(scene->world[0]->changed, 1);
    EXPECT_EQ(scene->plain[0], nullptr);
    EXPECT_EQ(scene->addedBuffers[0], nullptr);
    EXPECT_TRUE(TestScene::events.empty());
    EXPECT_EQ(previousCurrentObject.first, -1);
}

// Slots whose object went release what they held; a changed world object drops its second buffer and
// the derived sub-mesh; a buffer shared by two added slots (a clone's) is released once.
TEST_F(FrameRefresh, BuffersOfGoneAndChangedObjectsAreReleased) {
    scene->addWorld("a");
    scene->addWorld("b");
    scene->addAdded("c");
    scene->addAdded("d");
    frameRefreshObjects();
    ASSERT_NE(scene->plain[1], nullptr);
    ASSERT_NE(scene->addedBuffers[1], nullptr);

    meshDelete(scene->world[1]);
    scene->world[1] = nullptr;
    meshDelete(scene->added[1]);
    scene->added[1] = nullptr;
    scene->second[0] = new EffectBuffer;
    scene->world[0]->renderCacheMesh = TestScene::triangle("cache");
    scene->world[0]->changed = 1;
    frameRefreshObjects();
    EXPECT_EQ(scene->plain[1], nullptr);
    EXPECT_EQ(scene->addedBuffers[1], nullptr);
    EXPECT_EQ(scene->second[0], nullptr);
    EXPECT_EQ(scene->world[0]->renderCacheMesh, nullptr);
    EXPECT_NE(scene->plain[0], nullptr);

    // Slot 1 borrows slot 0's buffer, as a clone does; rebuilding it keeps slot 0's.
    scene->added[1] = TestScene::triangle("clone");
    scene->addedBuffers[1] = scene->addedBuffers[0];
    scene->added[1]->changed = 1;
    frameRefreshObjects();
    EXPECT_NE(scene->addedBuffers[1], scene->addedBuffers[0]);
    EXPECT_EQ(colourOf(scene->addedBuffers[0], 0), colourOf(scene->addedBuffers[1], 0));
}

}  // namespace
