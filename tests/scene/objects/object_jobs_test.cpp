/*
 * Sends meshes to sleep or into packed form and wakes them again, comparing serialized bytes
 * before and after. sceneStartObjectJob puts the work on a shared worker pool, or does it on the
 * calling thread once swap files are enabled, and waitObjectWorkers has to return before a test
 * looks at an object. The fixture gives each test a scene and a private folder for the swap files.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../scene_fixtures.h"
#include "foundation/streams/chunk_stream.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_serialize.h"
#include "mesh/mesh_swap.h"
#include "platform/files/private_files.h"
#include "scene/objects/object_jobs.h"

namespace {

// Two meshes count as equal here when their serialized bytes match. The bytes are copied into the
// vector before the local stream ends.
std::vector<uint8_t> serialize(const MeshObject* m)
{
    ChunkStream s;
    meshSerialize(m, s);
    const uint8_t* p = chunkStreamFlatten(s);
    return std::vector<uint8_t>(p, p + chunkStreamSize(s));
}

// A strip of `faces` triangles with distinct positions, normals and texture coordinates.
MeshObject* strip(int32_t faces, float seed)
{
    // Face f uses vertices f, f + 1 and f + 2, so n faces need n + 2 vertices: three faces use {0,
    // 1, 2}, {1, 2, 3} and {2, 3, 4}.
    MeshObject* m = meshObjectInit(new MeshObject);
    meshAllocArrays(m, faces + 2, faces);
    for (int32_t v = 0; v < faces + 2; ++v) {
        m->vertices[v].position = {float(v), seed, float(v % 2)};
        m->vertices[v].uv = {float(v) * 0.1f, seed};
    }
    for (int32_t f = 0; f < faces; ++f) {
        faceSetVertexIndices(m->faces[f], f, f + 1, f + 2);
        m->faces[f].texture = int16_t(f % 3);
    }
    meshRelinkFaceVertices(m);
    meshCalculateNormals(m, -1);  // as a wake computes them
    return m;
}

class ObjectJobs : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        scene = makeScene();
        // An unset or empty TMPDIR falls back to /tmp.
        const char* tmp = std::getenv("TMPDIR");
        root = privateFolderCreate(tmp && *tmp ? tmp : "/tmp", "object-jobs-test-");
        swapFilesDisable();
    }
    void TearDown() override
    {
        // The workers may still be using the scene's objects, so they finish before anything is
        // taken away; the swap directory is released before its folder is removed.
        waitObjectWorkers();
        swapFilesDisable();
        swapDirectoryRelease();
        privateFolderRemove(root);
        scene.reset();
        SceneTest::TearDown();
    }
    ScenePtr scene;
    std::string root;
};

TEST(ObjectJobPool, SizeIsTheProcessorCountClamped)
{
    // The count is clamped to 2..12: 0 gives 2, 7 stays 7 and 32 gives 12.
    const int32_t cases[][2] = {{1, 2}, {0, 2}, {2, 2}, {7, 7}, {12, 12}, {32, 12}};
    for (const auto& c : cases)
        EXPECT_EQ(objectWorkerPoolSize(c[0]), c[1]) << c[0];
}

// Sleep then wake and pack then wake give every object back byte for byte, on the pool and, with a
// swap directory, on the calling thread.
TEST_F(ObjectJobs, SleepOrPackThenWakeRestoresTheMeshes)
{
    constexpr int32_t N = 24;
    for (const bool files : {false, true}) {
        if (files) {
            ASSERT_TRUE(swapDirectorySet(root));
            swapFilesEnable();
        }
        // put is the operation on the added object and put + 3 its counterpart on the world
        // object, so the pairs are 2 with 5 and 3 with 6.
        for (const int32_t put : {2, 3}) {
            SCOPED_TRACE(testing::Message() << (files ? "swap files" : "pool") << " operation " << put);
            std::vector<std::vector<uint8_t>> before;
            for (int32_t i = 0; i < N; ++i) {
                scene->addedObjects[i] = strip(5 + i, float(i));
                scene->worldObjects[i] = strip(3 + i, -float(i));
                scene->addedObjects[i]->full = scene->worldObjects[i]->full = 1;
                // Added meshes land at the even places and world meshes at the odd ones: the pair
                // for i = 3 is at 6 and 7.
                before.push_back(serialize(scene->addedObjects[i]));
                before.push_back(serialize(scene->worldObjects[i]));
            }
            for (int32_t i = 0; i < N; ++i) {
                sceneStartObjectJob(scene.get(), i, put);
                sceneStartObjectJob(scene.get(), i, put + 3);
            }
            waitObjectWorkers();
            for (int32_t i = 0; i < N; ++i) {
                EXPECT_EQ(scene->addedObjects[i]->asleep, 1);
                EXPECT_EQ(scene->worldObjects[i]->faces, nullptr);
            }
            if (!files) {
                // Checked only without swap files, since with them the work runs on the calling
                // thread.
                EXPECT_GE(objectWorkerCount(), 2);
            }
            for (int32_t i = 0; i < N; ++i) {
                sceneStartObjectJob(scene.get(), i, OBJECT_JOB_AWAKE_ADDED);
                sceneStartObjectJob(scene.get(), i, OBJECT_JOB_AWAKE_WORLD);
            }
            waitObjectWorkers();
            for (int32_t i = 0; i < N; ++i) {
                EXPECT_EQ(scene->addedObjects[i]->asleep, 0);
                EXPECT_EQ(serialize(scene->addedObjects[i]), before[size_t(2 * i)]) << i;
                EXPECT_EQ(serialize(scene->worldObjects[i]), before[size_t(2 * i + 1)]) << i;
                // Deleted and cleared so that the next round starts with empty slots.
                meshDelete(scene->addedObjects[i]);
                meshDelete(scene->worldObjects[i]);
                scene->addedObjects[i] = scene->worldObjects[i] = nullptr;
            }
        }
    }
}

TEST_F(ObjectJobs, FacelessObjectsAndAwakeObjects)
{
    MeshObject* empty = meshObjectInit(new MeshObject);
    meshAllocArrays(empty, 3, 0);
    scene->addedObjects[0] = empty;
    sceneStartObjectJob(scene.get(), 0, OBJECT_JOB_SLEEP_ADDED);
    waitObjectWorkers();
    EXPECT_EQ(empty->asleep, 0);  // nothing to sleep
    EXPECT_NE(empty->vertices, nullptr);
    sceneStartObjectJob(scene.get(), 0, OBJECT_JOB_PACK_ADDED);
    waitObjectWorkers();
    EXPECT_EQ(empty->asleep, 1);  // packing marks it all the same

    MeshObject* awake = strip(4, 1.0f);
    scene->worldObjects[0] = awake;
    // These bytes must still match after three calls that find nothing to do.
    const std::vector<uint8_t> bytes = serialize(awake);
    sceneStartObjectJob(scene.get(), 0, OBJECT_JOB_AWAKE_WORLD);
    sceneStartObjectJob(scene.get(), 7, OBJECT_JOB_AWAKE_WORLD);  // no object there
    sceneStartObjectJob(scene.get(), 0, 9);                       // no such operation
    waitObjectWorkers();
    EXPECT_EQ(serialize(awake), bytes);
    EXPECT_EQ(awake->asleep, 0);
}

} // namespace
