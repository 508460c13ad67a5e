/*
 * Tests the job table that runs work on a bounded pool, and the scene pack parser that reads
 * object sections as such jobs. The table is driven directly with a counting job; the parser is
 * fed packs that manyObjects writes in memory from small quads, intact in one test and with two
 * damaged sections in the other.
 */
#include "scene/objects/object_load_jobs.h"
#include "scene/pack/scene_pack_writer.h"

#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>

TEST(ObjectLoadJobs, EveryJobRunsWithinTheBoundAndNumbersWrap) {
    ObjectJobTable table;
    ASSERT_GE(table.maxRunning, 2);
    std::atomic<int32_t> running{0}, most{0}, done{0};
    // Counts the jobs running at once and keeps the highest number. The compare-exchange loop
    // raises most only while now is larger, and reloads seen when another thread got in first; the
    // short sleep helps jobs overlap. The counters are captured by reference, so objectJobsWait
    // must return before they go.
    auto job = [&] {
        const int32_t now = ++running;
        int32_t seen = most.load();
        while (now > seen && !most.compare_exchange_weak(seen, now)) {}
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        --running;
        ++done;
    };
    // Two numbers before the end of the table: the third start waits for the others and starts at 0.
    table.count = OBJECT_JOB_TABLE_SIZE - 2;
    for (int i = 0; i < 40; ++i) objectJobsStart(table, job);
    // The first two starts use the last two numbers; the other 40 - 2 = 38 count up from 0.
    EXPECT_EQ(table.count, 38);
    objectJobsWait(table);
    EXPECT_EQ(done.load(), 40);
    EXPECT_LE(most.load(), table.maxRunning);
    EXPECT_FALSE(objectJobsAnyInFlight(table));
    EXPECT_EQ(table.count, 0);
    // The jobs ran on the table's pool: no more workers than the bound, kept for the next jobs.
    const size_t workers = table.workers.size();
    EXPECT_GE(workers, 1u);
    EXPECT_LE(workers, size_t(table.maxRunning));
    for (int i = 0; i < 40; ++i) objectJobsStart(table, job);
    objectJobsWait(table);
    EXPECT_EQ(done.load(), 80);
    EXPECT_LE(table.workers.size(), size_t(table.maxRunning));
}

namespace {

PackMesh quad(const char* name, float lift) {
    PackMesh m(meshObjectInit(new MeshObject));
    // Zeroing the whole name first leaves no stray bytes after the text, and the last byte stays 0
    // even for a name that fills the field.
    std::memset(m->name, 0, sizeof(m->name));
    std::strncpy(m->name, name, sizeof(m->name) - 1);
    meshAllocArrays(m.get(), 4, 2);
    const float xz[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) m->vertices[i].position = Vec3{xz[i][0], lift, xz[i][1]};
    faceSetVertexIndices(m->faces[0], 0, 2, 1);
    faceSetVertexIndices(m->faces[1], 0, 3, 2);
    m->faces[0].texture = 1;
    m->faces[1].texture = 2;
    meshRelinkFaceVertices(m.get());
    return m;
}

// Object i is named after its number and lies at height i, so a parsed entry can be matched to its
// source. Odd ones get status 0x10 and even ones 2.
std::vector<uint8_t> manyObjects(int32_t count, int32_t flags) {
    ScenePackRecord r = scenePackProgramRecord("x");
    r.addedObjects.resize(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        const std::string name = "obj" + std::to_string(i);
        r.addedObjects[size_t(i)].mesh = quad(name.c_str(), float(i));
        r.addedObjects[size_t(i)].objectStatus = i % 2 ? 0x10 : 2;
    }
    ScenePackSaveOptions options;
    options.flags = flags;
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(scenePackRecordBytes(r, options, &bytes, &error)) << error;
    return bytes;
}

size_t find(const std::vector<uint8_t>& bytes, const std::string& text) {
    const auto at = std::search(bytes.begin(), bytes.end(), text.begin(), text.end());
    return at == bytes.end() ? std::string::npos : size_t(at - bytes.begin());
}

}  // namespace

TEST(ObjectLoadJobs, PerObjectSectionsParseOnJobsWithTheirFinish) {
    for (int32_t flags : {0, SCENE_PACK_SAVE_PACK}) {
        const std::vector<uint8_t> bytes = manyObjects(50, flags);
        ScenePackRecord r;
        std::string error;
        ASSERT_TRUE(scenePackParseMemory(bytes.data(), bytes.size(), "j.yub", &r, &error)) << error;
        ASSERT_EQ(r.addedObjects.size(), 50u);
        for (int32_t i = 0; i < 50; ++i) {
            const PackAddedObject& o = r.addedObjects[size_t(i)];
            EXPECT_EQ(std::string(o.mesh->name), "obj" + std::to_string(i));
            // The tolerance is one 65535th of the height, a 16-bit step, plus a little for
            // rounding: about 0.00075 for object 49.
            EXPECT_NEAR(o.mesh->vertices[2].position.y, float(i), float(i) / 65535.0f + 1e-6f);
            // Normals are made; bit 0x10 groups them by slot and leaves every tag 0.
            EXPECT_EQ(o.smoothBySlot, i % 2 == 1);
            EXPECT_NEAR(std::fabs(o.mesh->vertices[0].normal.y), 1.0f, 1e-5f);
            EXPECT_EQ(o.mesh->faces[0].tag | o.mesh->faces[1].tag, 0);
        }
    }
}

TEST(ObjectLoadJobs, TheFirstRefusedSectionInFileOrderIsReported) {
    std::vector<uint8_t> bytes = manyObjects(20, SCENE_PACK_SAVE_PACK | SCENE_PACK_SAVE_RAW_SECTIONS);
    // Objects 7 and 12 announce 65535 vertices their sections do not hold (PACK: name 64 bytes, the
    // flags word, then the u16 counts).
    size_t sections[2];
    int k = 0;
    for (const char* name : {"obj7", "obj12"}) {
        // The closing zero is part of the search, so a name cannot match the start of a longer
        // one, as obj1 would in obj12.
        const size_t at = find(bytes, std::string(name) + '\0');
        ASSERT_NE(at, std::string::npos);
        bytes[at + 68] = 0xff;
        bytes[at + 69] = 0xff;
        // The section starts 8 bytes before the name, and the error message gives that offset.
        sections[k++] = at - 8;
    }
    ScenePackRecord r;
    std::string error;
    EXPECT_FALSE(scenePackParseMemory(bytes.data(), bytes.size(), "j.yub", &r, &error));
    EXPECT_NE(error.find("block 13 (added objects)"), std::string::npos) << error;
    // Jobs may finish in any order, yet the error must point at obj7, the earlier of the two in
    // the file.
    EXPECT_NE(error.find("section at offset " + std::to_string(sections[0])), std::string::npos) << error;
}
