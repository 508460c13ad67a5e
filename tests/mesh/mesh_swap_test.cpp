/*
 * Puts meshes to sleep in memory packs and in swap files, wakes them and compares their serialized
 * bytes with those taken beforehand. Damaged packs, missing or short files and occupied file names
 * must leave a mesh either fully awake or asleep and still able to retry. The swap folder and the
 * switch for swap files are process-wide, so the fixture gives each test a private root folder,
 * starts with files off and undoes both afterwards. A separate test covers the global lightmap
 * size.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/streams/chunk_stream.h"
#include "mesh/mesh_serialize.h"
#include "mesh/mesh_swap.h"
#include "mesh_fixtures.h"
#include "platform/files/private_files.h"

namespace {

// lstat looks at the name itself, so a symbolic link counts as existing even when its target is
// gone.
bool exists(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

// A mesh with a text, a morph key, extra vertex data and all four sub-meshes.
MeshPtr makeSleeper()
{
    MeshPtr m = makeCube24();
    std::strcpy(m->name, "sleeper");
    m->text = strdup("LIGHT");
    m->extraVertexDataA = new Vec3[24];
    // A recognisable value in the extra data lets the wake check show that only the array returns,
    // not what it held.
    m->extraVertexDataA[3] = {1, 2, 3};
    m->booleanSource = makeTetrahedron().release();
    m->renderCacheMesh = makeQuad().release();
    m->lightCacheMesh = makeQuad().release();
    m->lodMesh = makeTetrahedron().release();
    m->lodMesh->position = {0, 5, 0};
    return m;
}

class MeshSwap : public ::testing::Test {
protected:
    std::string root;

    void SetUp() override
    {
        // TMPDIR may be unset or set to an empty string; both fall back to /tmp.
        const char* tmp = std::getenv("TMPDIR");
        root = privateFolderCreate(tmp && *tmp ? tmp : "/tmp", "mesh-swap-test-");
        ASSERT_FALSE(root.empty());
        swapFilesDisable();
    }

    void TearDown() override
    {
        swapFilesDisable();
        // The swap folder lies inside root, so it is released before root itself is removed.
        swapDirectoryRelease();
        privateFolderRemove(root);
    }

    void enableFiles()
    {
        ASSERT_TRUE(swapDirectorySet(root));
        swapFilesEnable();
        ASSERT_TRUE(swapDirectoryAvailable());
    }

    // Everything a wake must bring back, compared as bytes.
    static void expectWokenLike(MeshObject* woken, const std::vector<uint8_t>& main, const std::vector<uint8_t>& lod)
    {
        EXPECT_EQ(woken->asleep, 0);
        EXPECT_EQ(woken->swapIndex, -1);
        EXPECT_EQ(woken->memoryPack, nullptr);
        EXPECT_EQ(serializeMesh(woken), main);
        ASSERT_NE(woken->lodMesh, nullptr);
        EXPECT_EQ(serializeMesh(woken->lodMesh), lod);
        EXPECT_NE(woken->booleanSource, nullptr);
        EXPECT_NE(woken->renderCacheMesh, nullptr);
        // The light cache mesh is not kept across a sleep, unlike the other three sub-meshes.
        EXPECT_EQ(woken->lightCacheMesh, nullptr);
        ASSERT_NE(woken->extraVertexDataA, nullptr);
        // The y stored before the sleep was 2. The array is allocated again but zeroed.
        EXPECT_EQ(woken->extraVertexDataA[3].y, 0.0f);
    }
};

TEST_F(MeshSwap, MemoryPacksGiveTheSameBytesBack)
{
    for (int type : {1, 2}) {
        MeshPtr m = makeSleeper();
        // The reference bytes must be taken first, because sleeping removes the geometry and the
        // sub-meshes.
        const std::vector<uint8_t> main = serializeMesh(m.get()), lod = serializeMesh(m->lodMesh);
        // meshSleepOrWake is called with the asleep flag already set by the caller, whereas
        // meshSleep and meshPack in the tests below need no such step.
        m->asleep = 1;
        const int32_t stored = meshSleepOrWake(m.get(), type);
        ASSERT_GT(stored, 0);
        EXPECT_EQ(m->vertexCount, 0);
        EXPECT_EQ(m->vertices, nullptr);
        EXPECT_EQ(m->lodMesh, nullptr);
        ASSERT_NE(m->memoryPack, nullptr);
        int32_t first;
        std::memcpy(&first, m->memoryPack, 4);
        // The first word of a pack tells its form: -1 for type 2, otherwise the length of the
        // compressed stream, which is the returned total less the 8 bytes before it.
        EXPECT_EQ(first, type == 2 ? -1 : stored - 8);
        EXPECT_STREQ(m->name, "sleeper"); // the record keeps its name
        EXPECT_EQ(meshSleepOrWake(m.get(), type), -1); // already asleep
        EXPECT_TRUE(meshWakeIfSwapped(m.get()));
        expectWokenLike(m.get(), main, lod);
        EXPECT_EQ(meshSleepOrWake(m.get(), 0), -1); // already awake
    }
}

TEST_F(MeshSwap, SleepWithoutFacesAndPack)
{
    MeshPtr m = makeMesh({{0, 0, 0}}, {});
    // meshSleep returns 0 for a mesh without faces and leaves it awake; meshPack accepts the same
    // mesh.
    EXPECT_EQ(meshSleep(m.get()), 0);
    EXPECT_EQ(m->asleep, 0);
    EXPECT_EQ(m->vertexCount, 1);
    EXPECT_GT(meshPack(m.get()), 0);
    EXPECT_EQ(m->asleep, 1);
    EXPECT_TRUE(meshWakeIfSwapped(m.get()));
    EXPECT_EQ(m->vertexCount, 1);
}

TEST_F(MeshSwap, DamagedMemoryPackKeepsTheMeshAsleep)
{
    MeshPtr m = makeSleeper();
    ASSERT_GT(meshSleep(m.get()), 0);
    // Flip bytes inside the compressed stream.
    int32_t stored;
    std::memcpy(&stored, m->memoryPack, 4);
    // The 8 leading bytes stay intact, so the recorded length is still right and the wake fails on
    // the stream's contents. XOR with a non-zero value changes every byte it touches.
    for (int32_t i = 8; i < 8 + stored; i += 7)
        m->memoryPack[i] ^= 0x5A;
    uint8_t* pack = m->memoryPack;
    // A failed wake is reported as false here and as -2 by meshSleepOrWake. Either way the pack is
    // kept at the same address and no partial geometry appears.
    EXPECT_FALSE(meshWakeIfSwapped(m.get()));
    EXPECT_EQ(m->asleep, 1);
    EXPECT_EQ(m->memoryPack, pack);
    EXPECT_EQ(meshSleepOrWake(m.get(), 0), -2);
    EXPECT_EQ(m->vertexCount, 0);
}

TEST_F(MeshSwap, SwapFilesGiveTheSameBytesBackAndAreDeleted)
{
    enableFiles();
    MeshPtr a = makeSleeper();
    MeshPtr b = makeSleeper();
    const std::vector<uint8_t> main = serializeMesh(a.get()), lod = serializeMesh(a->lodMesh);
    const int32_t stored = meshSleep(a.get());
    ASSERT_GT(stored, 0);
    // File numbers start at 0 in a new swap folder, and the second sleeper gets 1 while the first
    // still holds its file.
    EXPECT_EQ(a->swapIndex, 0);
    EXPECT_EQ(a->memoryPack, nullptr);
    ASSERT_GT(meshSleep(b.get()), 0);
    EXPECT_EQ(b->swapIndex, 1);
    EXPECT_EQ(swapDirectory().back(), '/');
    EXPECT_NE(swapDirectory().find(root + "/swap-"), std::string::npos);
    const std::string file = swapFilePath(0);
    EXPECT_EQ(file, swapDirectory() + "file_0.temp");
    struct stat info;
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_size, stored);
    // The mask drops the file type bits. What remains must be read and write for the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A wake follows the file even when swap files were switched off meanwhile.
    swapFilesDisable();
    EXPECT_TRUE(meshWakeIfSwapped(a.get()));
    expectWokenLike(a.get(), main, lod);
    EXPECT_FALSE(exists(file));

    // Freeing a mesh asleep in a file deletes the file.
    meshFree(b.get());
    EXPECT_FALSE(exists(swapFilePath(1)));
    EXPECT_EQ(b->asleep, 0);
}

TEST_F(MeshSwap, PlantedNamesAreNeitherFollowedNorOverwritten)
{
    enableFiles();
    const std::string victim = root + "/victim";
    { std::ofstream(victim) << "precious"; }
    // The names for numbers 0 and 1 are taken in advance, one by a link and one by a plain file,
    // so each of the two attempts below meets an occupied name.
    ASSERT_EQ(::symlink(victim.c_str(), swapFilePath(0).c_str()), 0);
    { std::ofstream(swapFilePath(1)) << "planted"; }

    MeshPtr m = makeSleeper();
    const std::vector<uint8_t> main = serializeMesh(m.get());
    for (int attempt = 0; attempt < 2; ++attempt) {
        m->asleep = 1;
        EXPECT_EQ(meshSleepOrWake(m.get(), 1), -1);
        // A refused sleep clears the flag that the caller had set. Were it left at 1, a mesh that
        // still has its geometry would count as asleep.
        EXPECT_EQ(m->asleep, 0);
        EXPECT_EQ(m->swapIndex, -1);
        EXPECT_EQ(serializeMesh(m.get()), main); // still awake with its geometry
    }
    std::string text;
    std::getline(std::ifstream(victim), text);
    EXPECT_EQ(text, "precious");
    std::getline(std::ifstream(swapFilePath(1)), text);
    EXPECT_EQ(text, "planted");

    // The next sleep takes the next number.
    ASSERT_GT(meshSleep(m.get()), 0);
    // Both failed attempts used up their number, so the mesh does not try an occupied name again.
    EXPECT_EQ(m->swapIndex, 2);
    EXPECT_TRUE(meshWakeIfSwapped(m.get()));
}

TEST_F(MeshSwap, MissingOrTruncatedFileLeavesTheMeshAsleep)
{
    enableFiles();
    MeshPtr m = makeSleeper();
    ASSERT_GT(meshSleep(m.get()), 0);
    const std::string file = swapFilePath(m->swapIndex);
    std::vector<uint8_t> bytes;
    // The valid contents are kept so that the end of the test can restore them.
    ASSERT_TRUE(privateFileRead(file, bytes));

    ASSERT_TRUE(privateFileRemove(file));
    EXPECT_FALSE(meshWakeIfSwapped(m.get()));
    EXPECT_EQ(m->asleep, 1);
    // The index survives the failure. It is the mesh's link to its file, and the last wake below
    // succeeds through it once the file is back.
    EXPECT_EQ(m->swapIndex, 0);

    ASSERT_TRUE(privateFileWriteNew(file, bytes.data(), bytes.size() - 10));
    EXPECT_EQ(meshSleepOrWake(m.get(), 0), -2);
    EXPECT_EQ(m->swapIndex, 0);
    EXPECT_EQ(m->vertexCount, 0);

    // A file replaced by a link is not followed either.
    ASSERT_TRUE(privateFileRemove(file));
    const std::string elsewhere = root + "/elsewhere";
    // The link leads to complete, valid bytes, so the refused wake can only be due to the link.
    ASSERT_TRUE(privateFileWriteNew(elsewhere, bytes.data(), bytes.size()));
    ASSERT_EQ(::symlink(elsewhere.c_str(), file.c_str()), 0);
    EXPECT_FALSE(meshWakeIfSwapped(m.get()));

    ASSERT_TRUE(privateFileRemove(file));
    ASSERT_TRUE(privateFileWriteNew(file, bytes.data(), bytes.size()));
    EXPECT_TRUE(meshWakeIfSwapped(m.get()));
    EXPECT_EQ(m->faceCount, 12);
}

TEST_F(MeshSwap, ReleaseRemovesLeftFilesAndTheFolder)
{
    enableFiles();
    MeshPtr m = makeSleeper();
    ASSERT_GT(meshSleep(m.get()), 0);
    // The path is copied before the release so that the folder's absence can be checked
    // afterwards.
    const std::string folder = swapDirectory();
    swapDirectoryRelease();
    EXPECT_FALSE(exists(folder));
    EXPECT_FALSE(swapDirectoryAvailable());
    // With no swap folder the mesh sleeps in memory.
    MeshPtr n = makeSleeper();
    ASSERT_GT(meshPack(n.get()), 0);
    EXPECT_NE(n->memoryPack, nullptr);
    m->swapIndex = -1; // its file went with the folder
    m->asleep = 0;
}

TEST(LightmapSize, StartsAt16AndIsSet)
{
    EXPECT_EQ(lightmapSize.load(), 16);
    lightmapSizeSet(64);
    EXPECT_EQ(lightmapSize.load(), 64);
    // The value is shared by the process and the first check expects 16, so it is put back for a
    // repeated run.
    lightmapSizeSet(16);
}

} // namespace
