// IMPORT3D and LOADBANK on a small chunked model file written into a temporary folder: node look-up by
// name into world, added or merged objects, a bank slot resting on the ground, and the lines that
// must change nothing (a missing file, unbalanced parentheses, a node no node has).

#include "../rz_device_fixture.h"

#include "../../scene/model_fixtures.h"
#include "mesh/mesh_bounds.h"
#include "reduvizuz/commands/import.h"

#include <cstdio>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

std::vector<std::string> importLines;

} // namespace

class RzImport : public RzDeviceTest {
protected:
    void SetUp() override
    {
        RzDeviceTest::SetUp();
        folder = std::filesystem::temp_directory_path() / ("rz_import_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        ModelBytes s;
        modelMeshChunk(s, 1, "left");
        modelMeshChunk(s, 2, "right");
        s.tag("ENDF");
        const std::vector<uint8_t> bytes = model3dv11File(s.b);
        path = (folder / "pair.3d").string();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        importLines.clear();
        previousLog = genImportLog;
        genImportLog = [](const char* line) { importLines.emplace_back(line); };
    }
    void TearDown() override
    {
        genImportReset();
        genImportLog = previousLog;
        std::filesystem::remove_all(folder);
        RzDeviceTest::TearDown();
    }
    void (*previousLog)(const char*) = nullptr;
    std::filesystem::path folder;
    std::string path;
};

TEST_F(RzImport, GetNodesIntoAddedWorldOrOneMergedObject)
{
    EXPECT_TRUE(run("IMPORT3D OPEN (" + path + ")"));
    EXPECT_TRUE(run("IMPORT3D SET TO"));
    EXPECT_TRUE(run("IMPORT3D GET (left)"));
    EXPECT_TRUE(run("IMPORT3D GET (right)"));
    EXPECT_TRUE(run("IMPORT3D GET (nobody)"));
    EXPECT_TRUE(run("IMPORT3D CLOSE"));
    ASSERT_EQ(scene->addedCount, 2);
    EXPECT_STREQ(scene->addedObjects[0]->name, "WOA 0");
    EXPECT_STREQ(scene->addedObjects[1]->name, "WOA 1");
    EXPECT_EQ(scene->addedObjects[0]->faceCount, 1);
    EXPECT_EQ(scene->addedObjects[0]->faces[0].texture, 0);

    // World objects keep their model placement with the pivot at the centroid.
    EXPECT_TRUE(run("IMPORT3D OPEN (" + path + ")"));
    EXPECT_TRUE(run("IMPORT3D GET (left)"));
    EXPECT_TRUE(run("IMPORT3D CLOSE"));
    ASSERT_EQ(scene->worldCount, 1);
    MeshObject* w = scene->worldObjects[0];
    EXPECT_STREQ(w->name, "left");
    const Vec3 c = meshGetCentroid(w);
    EXPECT_NEAR(c.x, 0.0f, 1e-5f);
    EXPECT_NEAR(c.y, 0.0f, 1e-5f);

    // SET MERGE: the GET lines make no object; CLOSE makes one of both nodes, focused.
    EXPECT_TRUE(run("IMPORT3D OPEN (" + path + ")"));
    EXPECT_TRUE(run("IMPORT3D SET MERGE"));
    EXPECT_TRUE(run("IMPORT3D GET (left)"));
    EXPECT_TRUE(run("IMPORT3D GET (right)"));
    EXPECT_EQ(scene->worldCount, 1);
    EXPECT_TRUE(run("IMPORT3D CLOSE"));
    ASSERT_EQ(scene->worldCount, 2);
    EXPECT_EQ(scene->worldObjects[1]->faceCount, 2);
    EXPECT_EQ(scene->selectedObject, 1);
    EXPECT_EQ(genImportBuilder, nullptr);
    EXPECT_TRUE(importLines.empty());
}

TEST_F(RzImport, LoadBankOnTheGroundAndFilesThatDoNotLoad)
{
    MeshObject* kept = objectBank[2];
    objectBank[2] = nullptr;
    EXPECT_TRUE(run("LOADBANK (2) OPEN (" + path + ")"));
    EXPECT_TRUE(run("LOADBANK TOP"));
    EXPECT_TRUE(run("LOADBANK GET (left)"));
    EXPECT_TRUE(run("LOADBANK GET (right)"));
    EXPECT_TRUE(run("LOADBANK CLOSE"));
    MeshObject* bank = objectBank[2];
    ASSERT_NE(bank, nullptr);
    EXPECT_EQ(bank->faceCount, 2);
    float low = 1e9f;
    for (int32_t i = 0; i < bank->vertexCount; ++i)
        low = std::min(low, bank->vertices[i].position.y);
    EXPECT_EQ(low, 0.0f);
    EXPECT_NEAR(meshGetCentroid(bank).x, 0.0f, 1e-5f);

    // A missing file keeps the slot and logs one line; a folder too; unbalanced parentheses open nothing.
    for (const std::string& where : {(folder / "missing.3d").string(), folder.string()}) {
        EXPECT_TRUE(run("LOADBANK (2) OPEN (" + where + ")"));
        EXPECT_TRUE(run("LOADBANK GET (left)"));
        EXPECT_TRUE(run("LOADBANK CLOSE"));
        EXPECT_EQ(objectBank[2], bank);
    }
    ASSERT_EQ(importLines.size(), 2u);
    const std::string missing = (folder / "missing.3d").string();
    EXPECT_EQ(importLines[0], "RedUvizuz: cannot load model \"" + missing + "\": cannot open model file \"" + missing + "\"");
    EXPECT_TRUE(run("IMPORT3D OPEN (" + path));
    EXPECT_EQ(genImportBuilder, nullptr);
    EXPECT_TRUE(run("IMPORT3D SET MERGE"));
    EXPECT_TRUE(run("IMPORT3D CLOSE"));
    EXPECT_EQ(scene->worldCount, 0);
    EXPECT_TRUE(run("LOADBANK (7) OPEN (" + path + ")"));  // no such slot
    EXPECT_TRUE(run("LOADBANK CLOSE"));
    meshDelete(objectBank[2]);
    objectBank[2] = kept;
}
