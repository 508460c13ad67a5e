// Object vertex buffers on the recording device: rebuilds, in-place rewrites, flat normals, the face
// ranges of the first face group and the diffuse cards.

#include "builtins/scene/objects/added_objects.h"
#include "builtins/scene/scene_handlers.h"
#include "device/buffers/effect_buffer.h"
#include "device/buffers/face_group.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "scene/objects/object_buffers.h"
#include "scene/scene_context.h"
#include "scene/secondary/secondary_scene.h"
#include "script/run/run_stop.h"
#include "scene_fixtures.h"
#include "device_test_support.h"
#include "../scene_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A strip of `faces` triangles on one texture, 3 vertices each.
MeshObject* stripMesh(int32_t faces, int16_t texture = 0) {
    // Faces share no vertices, so corner k of face f is vertex 3 * f + k and a test can name any
    // corner by index. The caller owns the mesh until it is appended to a scene or deleted.
    MeshObject* o = new MeshObject;
    meshAllocArrays(o, 3 * faces, faces);
    for (int32_t f = 0; f < faces; ++f) {
        for (int32_t k = 0; k < 3; ++k) {
            MeshVertex& v = o->vertices[3 * f + k];
            // Corner 1 steps one unit in x and corner 2 one unit in y: face 2 gets (2, 0, 0), (3,
            // 0, 0) and (2, 1, 0).
            v.position = {float(f + (k == 1)), float(k == 2), 0};
            v.normal = {0, 0, 1};
        }
        faceSetVertexIndices(o->faces[f], 3 * f, 3 * f + 1, 3 * f + 2);
        // Opposite in sign to the vertex normals, so a test can tell from the sign of z whether a
        // rebuild took the face's normal or kept the vertex's own.
        o->faces[f].normal = {0, 0, -1};
        o->faces[f].texture = texture;
    }
    meshRelinkFaceVertices(o);
    o->boundingRadius = meshGetRadius(o);
    return o;
}

// Gives each test a scene of its own, installed as the current one, so what a built-in called by
// its declaration does can be read back from that scene's object and buffer arrays.
class ObjectBuffers : public RecordedDevice {
protected:
    void SetUp() override {
        RecordedDevice::SetUp();
        scene = makeScene();
        scene->device = dev.get();
        currentScene = scene.get();
        sceneSetOperationsDevice(dev.get());
    }
    // The global pointer goes back to the main scene before the test's scene is destroyed, so it
    // never dangles. The sampler is cleared because one test installs its own. The base class
    // comes last, since the scene refers to its device.
    void TearDown() override {
        currentScene = &mainScene;
        scene.reset();
        sceneSetOperationsDevice(nullptr);
        cardTexelSampler = nullptr;
        RecordedDevice::TearDown();
    }
    // Appends a strip and builds its main buffer, returning the slot. The check is an EXPECT
    // because an ASSERT cannot be used in a function that returns a value; a failed build is
    // reported and the test goes on.
    int32_t addStrip(int32_t faces) {
        const int32_t n = sceneAppendAdded(scene.get(), stripMesh(faces));
        EXPECT_EQ(callInt("int vertexBuffer(int wo)", BuiltinArgs().i(0, n)), 0);
        return n;
    }
    // Returns the group by value, so a result taken before a call can be compared with the state
    // after it.
    static FaceGroup firstGroupOf(const EffectBuffer* b) { return faceGroupRead(b->groups.first->value); }
    static int32_t range(const char* d, int32_t n, float f) { return callInt(d, BuiltinArgs().i(0, n).f(1, f)); }

    ScenePtr scene;
};

constexpr const char* LIMIT = "int limitFacesVertexBuffer(int wo,float limit)";
constexpr const char* START = "int startFacesVertexBuffer(int wo,float start)";

// The strip has 10 faces (30 indices) and its alternate 4 (12 indices). A fraction becomes a whole
// number of faces, then three indices for each: 0.5 ends the main range at 15 and the alternate's
// at 6.
TEST_F(ObjectBuffers, FaceRangesNarrowTheFirstGroupAndResetAllPutsThemBack) {
    MeshObject* withAlternate = stripMesh(10);
    withAlternate->extraMesh = stripMesh(4);
    const int32_t n = sceneAppendAdded(scene.get(), withAlternate);
    ASSERT_EQ(callInt("int vertexBuffer(int wo)", BuiltinArgs().i(0, n)), 0);
    const EffectBuffer* b = scene->addedBuffers[n];
    ASSERT_TRUE(b && b->grouped);
    ASSERT_NE(b->lodAlternate, nullptr);
    struct Step {
        const char* row;
        float f;
        int32_t first, end, alternateEnd;
    };
    // The steps run on one buffer and build on each other, so their order matters. After START 0.5
    // the range begins at 15; LIMIT 0.2 then ends it at 6 and pulls the start down to 6, an empty
    // range. The alternate's 0.8 of a face rounds down to none. NAN, like -1 and 7, gives the full
    // end, but the start stays at 6.
    const Step steps[] = {
        {LIMIT, 0.5f, 0, 15, 6},   {LIMIT, 1.0f, 0, 30, 12}, {LIMIT, -1.0f, 0, 30, 12},
        {LIMIT, 7.0f, 0, 30, 12},  {START, 0.5f, 15, 30, 12}, {LIMIT, 0.2f, 6, 6, 0},
        {LIMIT, NAN, 6, 30, 12},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(range(s.row, n, s.f), 1) << s.row << " " << s.f;
        EXPECT_EQ(firstGroupOf(b).firstIndex, s.first) << s.row << " " << s.f;
        EXPECT_EQ(firstGroupOf(b).endIndex, s.end) << s.row << " " << s.f;
        EXPECT_EQ(firstGroupOf(b->lodAlternate).endIndex, s.alternateEnd) << s.row << " " << s.f;
    }
    // The last step left the start at 6, so this shows that the reset restores the start as well
    // as the end.
    EXPECT_EQ(callInt("int limitFacesVertexBufferResetAll()"), 1);
    EXPECT_EQ(firstGroupOf(b).firstIndex, 0);
    EXPECT_EQ(firstGroupOf(b).endIndex, 30);
    EXPECT_EQ(firstGroupOf(b->lodAlternate).firstIndex, 0);
}

// A refusal answers 0 and leaves the range alone, whether the object has no buffer, the slot holds
// no object or the first group covers only part of the faces.
TEST_F(ObjectBuffers, FaceRangesRefuseWhatTheyCannotNarrow) {
    const int32_t bare = sceneAppendAdded(scene.get(), stripMesh(4));  // no buffer
    EXPECT_EQ(range(LIMIT, bare, 0.5f), 0);
    EXPECT_EQ(range(LIMIT, 77, 0.5f), 0);
    // Two textures: the first group never covered every face.
    MeshObject* two = stripMesh(4);
    two->faces[3].texture = 1;
    const int32_t n = sceneAppendAdded(scene.get(), two);
    ASSERT_EQ(callInt("int vertexBuffer(int wo)", BuiltinArgs().i(0, n)), 0);
    const FaceGroup before = firstGroupOf(scene->addedBuffers[n]);
    // Guards the premise: four faces make 12 indices, and a first group ending there would cover
    // the whole mesh, leaving nothing to refuse.
    ASSERT_NE(before.endIndex, 12);
    EXPECT_EQ(range(START, n, 0.5f), 0);
    EXPECT_EQ(firstGroupOf(scene->addedBuffers[n]).firstIndex, before.firstIndex);
    EXPECT_EQ(firstGroupOf(scene->addedBuffers[n]).endIndex, before.endIndex);
}

TEST_F(ObjectBuffers, RebuildsClearTheStatusBitAndTakeTheBlendElement) {
    const int32_t n = addStrip(2);
    MeshObject* o = scene->addedObjects[n];
    // Two bits are set so the test sees that only 8 is cleared: 10 becomes 2.
    o->renderFlags1 = 8 | 2;
    EXPECT_EQ(callInt("int vertexBufferBlend(int wo)", BuiltinArgs().i(0, n)), 0);
    EXPECT_EQ(o->renderFlags1, 2);
    ASSERT_NE(scene->addedBuffers[n], nullptr);
    // The blend row builds with this format bit and the plain rebuild below drops it, so the
    // format follows the row called last and not the buffer it replaces.
    EXPECT_NE(scene->addedBuffers[n]->formatFlags & 0x8000, 0);
    EXPECT_EQ(callInt("int createVertexBufferAdded(int n)", BuiltinArgs().i(0, n)), 0);
    EXPECT_EQ(scene->addedBuffers[n]->formatFlags & 0x8000, 0);
    // Slot 5 holds no object, and all five rows answer -1 for it.
    for (const char* d : {"int vertexBuffer(int wo)", "int vertexBufferBlend(int wo)", "int updateVertexBuffer(int wo)",
                          "int updateVertexBufferBlend(int wo)", "int createVertexBufferAdded(int n)"})
        EXPECT_EQ(callInt(d, BuiltinArgs().i(0, 5)), -1) << d;
}

TEST_F(ObjectBuffers, UpdateSkipsAnObjectWithoutFacesAndRebuildsTheOthers) {
    MeshObject* empty = new MeshObject;
    meshAllocArrays(empty, 3, 0);
    // A marker value: a rebuild sets transformMode to 0, so finding 512 afterwards means the
    // object was skipped, even though the call answers 0 in both cases.
    empty->transformMode = 512;
    const int32_t e = sceneAppendAdded(scene.get(), empty);
    EXPECT_EQ(callInt("int updateVertexBuffer(int wo)", BuiltinArgs().i(0, e)), 0);
    EXPECT_EQ(empty->transformMode, 512);

    const int32_t n = addStrip(3);
    scene->buffersActive = 1;
    MeshObject* o = scene->addedObjects[n];
    o->transformMode = 512;
    // The strip now reaches from x = -40 to x = 3, so a sphere around it needs a radius of at
    // least 21.5. The old shape was only 3 wide, so the check against 20 fails if the radius is
    // stale.
    o->vertices[0].position.x = -40;
    EXPECT_EQ(callInt("int updateVertexBuffer(int wo)", BuiltinArgs().i(0, n)), 0);
    ASSERT_NE(scene->addedBuffers[n], nullptr);
    EXPECT_EQ(o->transformMode, 0);
    EXPECT_GT(o->sphereRadius, 20.0f);  // the lights' refresh measured the new shape
}

TEST_F(ObjectBuffers, BlendUpdateRewritesTheMainBufferInPlace) {
    const int32_t n = addStrip(2);
    scene->buffersActive = 1;
    EffectBuffer* b = scene->addedBuffers[n];
    ASSERT_NE(b, nullptr);
    MeshObject* o = scene->addedObjects[n];
    // Each vertex gets a different z, so a vertex written to the wrong place shows up as well as
    // one not written.
    for (int32_t i = 0; i < o->vertexCount; ++i) o->vertices[i].position.z = 5.0f + float(i);
    EXPECT_EQ(callInt("int updateVertexBufferBlend(int wo)", BuiltinArgs().i(0, n)), 0);
    // The same pointer proves the contents were rewritten without a new buffer. The loop below
    // reads z at byte 8 of each vertex, after the x and y floats: vertex 4 must hold 9.
    EXPECT_EQ(scene->addedBuffers[n], b);
    ASSERT_NE(b->cpuVertices, nullptr);
    for (int32_t i = 0; i < o->vertexCount; ++i)
        EXPECT_EQ(floatAt(b->cpuVertices, size_t(i) * size_t(b->stride) + 8), 5.0f + float(i)) << i;
}

TEST_F(ObjectBuffers, FaceNormalRebuildsFlattenEveryCorner) {
    const int32_t n = addStrip(2);
    EXPECT_EQ(callInt("int recreateVertexBufferAddedFaceNormals(int add)", BuiltinArgs().i(0, n)), 0);
    for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(scene->addedObjects[n]->vertices[i].normal.z, -1.0f) << i;
    EXPECT_NE(scene->addedBuffers[n], nullptr);
    // World objects take a separate path: the buffers are built by an explicit call here, then the
    // world row replaces the normals.
    const int32_t w = sceneAppendWorld(scene.get(), stripMesh(2));
    sceneBuildWorldObjectBuffers(scene.get(), w);
    EXPECT_EQ(callInt("int recreateVertexBufferFaceNormals(int wo)", BuiltinArgs().i(0, w)), 0);
    EXPECT_EQ(scene->worldObjects[w]->vertices[4].normal.z, -1.0f);
    EXPECT_NE(scene->worldBuffers[w], nullptr);
    // Empty and negative slots answer 0 in these two rows, unlike the -1 of the other rebuild
    // rows.
    EXPECT_EQ(callInt("int recreateVertexBufferFaceNormals(int wo)", BuiltinArgs().i(0, 3)), 0);
    EXPECT_EQ(callInt("int recreateVertexBufferAddedFaceNormals(int add)", BuiltinArgs().i(0, -1)), 0);
}

TEST_F(ObjectBuffers, DiffuseCardsAreFourCornersPerVertex) {
    MeshObject* source = stripMesh(1);
    // Only vertex 1 gets this colour, so finding it on cards 4 to 7 shows that vertex i feeds
    // corners 4 * i to 4 * i + 3.
    source->vertices[1].colour = {0.5f, 0.25f, 1, 1};
    MeshObject* cards = diffuseCardMesh(source);
    ASSERT_EQ(cards->vertexCount, 12);
    ASSERT_EQ(cards->faceCount, 6);
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int32_t k = 0; k < 4; ++k) {
        EXPECT_EQ(cards->vertices[4 + k].uv.x, uv[k].x);
        EXPECT_EQ(cards->vertices[4 + k].uv.y, uv[k].y);
        EXPECT_EQ(cards->vertices[4 + k].position.x, source->vertices[1].position.x);
        EXPECT_EQ(cards->vertices[4 + k].colour.y, 0.25f);
    }
    // Each vertex yields two faces, so face 3 is the second one of vertex 1: corners 0, 2 and 3 of
    // its card, which are vertices 4, 6 and 7.
    EXPECT_EQ(cards->faces[3].v0, 4);
    EXPECT_EQ(cards->faces[3].v1, 6);
    EXPECT_EQ(cards->faces[3].v2, 7);
    EXPECT_EQ(cards->faces[3].p2, &cards->vertices[7]);
    meshDelete(cards);
    meshDelete(source);
}

TEST_F(ObjectBuffers, DiffuseBufferFromCopyOrTessellation) {
    const int32_t n = sceneAppendAdded(scene.get(), stripMesh(2));
    // A fixed texel stands in for a texture read, so the result needs no texture data. The lambda
    // captures nothing, as a plain function pointer requires.
    cardTexelSampler = [](float out[4], int32_t, float, float) {
        out[0] = 0.25f;
        out[1] = out[2] = out[3] = 1.0f;
        return true;
    };
    EXPECT_EQ(callInt("int drawCreateVertexBufferDiffuse(int n,int step)", BuiltinArgs().i(0, n).i(1, 0)), 0);
    const EffectBuffer* plain = scene->addedDiffuseBuffers[n];
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->indexCapacity, 3 * 2 * 6);  // two faces per vertex of 6
    EXPECT_EQ(callInt("int drawCreateVertexBufferDiffuse(int n,int step)", BuiltinArgs().i(0, n).i(1, -2)), 0);
    ASSERT_NE(scene->addedDiffuseBuffers[n], nullptr);
    // The plain copy of this strip has 36 indices; a step of -2 subdivides the mesh first and so
    // must give more.
    EXPECT_GT(scene->addedDiffuseBuffers[n]->indexCapacity, 36);
    // The smallest int32 has no positive counterpart, so code that simply negated the step would
    // overflow; the call must still succeed.
    EXPECT_EQ(callInt("int drawCreateVertexBufferDiffuse(int n,int step)", BuiltinArgs().i(0, n).i(1, INT32_MIN)), 0);
    // A stop request (the run is ending) ends the passes: -1, and the buffer made before stays.
    const EffectBuffer* kept = scene->addedDiffuseBuffers[n];
    scriptRequestStop(STOP_FOR_WAIT);
    EXPECT_EQ(callInt("int drawCreateVertexBufferDiffuse(int n,int step)", BuiltinArgs().i(0, n).i(1, -2)), -1);
    // The stop request outlives the call, so it is withdrawn before the remaining calls and later
    // tests.
    scriptClearStop(STOP_FOR_WAIT);
    EXPECT_EQ(scene->addedDiffuseBuffers[n], kept);
    EXPECT_EQ(callInt("int drawFreeVertexBufferDiffuse(int n)", BuiltinArgs().i(0, n)), 0);
    EXPECT_EQ(scene->addedDiffuseBuffers[n], nullptr);
    EXPECT_EQ(callInt("int drawCreateVertexBufferDiffuse(int n,int step)", BuiltinArgs().i(0, 9).i(1, 0)), -1);
}

}  // namespace
