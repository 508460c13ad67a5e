/*
 * Checks how the light maps of a scene pack reach the device's atlas. The marking tests ask which
 * maps a set of meshes uses; the fixture tests set the two version fields in the pack header,
 * apply a block built in memory and then look at the atlas list, where an entry's position is its
 * map number and null pixels mean nothing was uploaded. The last test covers the renumbering of
 * faces on objects named as underwater.
 */
#include "scene/pack/pack_lightmaps.h"

#include <gtest/gtest.h>

#include <cstring>

#include "../scene_fixtures.h"
#include "../world_fixtures.h"
#include "device/lights/atlas_grid.h"
#include "device/render_device.h"
#include "mesh/mesh_swap.h"
#include "scene/pack/scene_pack_parse.h"

namespace {

class PackLightmaps : public DeviceSceneTest {
protected:
    void TearDown() override
    {
        // lightmapSize is a global, and the variant 1 test raises it to 32; left like that, it
        // would carry over into the next test of the same process.
        lightmapSize = 16;
        DeviceSceneTest::TearDown();
    }
    // A block of `count` maps of edge 16, map m filled with the byte m + 1.
    static ScenePackRecord block(int32_t count, bool rgb)
    {
        ScenePackRecord r;
        r.lightmapEdge = 16;
        r.lightmaps.resize(size_t(count));
        for (int32_t m = 0; m < count; ++m) {
            r.lightmaps[size_t(m)].rgb = rgb;
            // 768 bytes for an RGB map and 1024 otherwise. Filling from 1 keeps map 0
            // distinguishable from zero padding.
            r.lightmaps[size_t(m)].texels.assign(16 * 16 * (rgb ? 3 : 4), uint8_t(m + 1));
        }
        return r;
    }
    // A box whose faces all carry light maps a and b.
    static PackMesh facesOn(int32_t a, int32_t b)
    {
        PackMesh mesh(boxObject({0, 0, 0}, {1, 1, 1}));
        for (int32_t f = 0; f < mesh->faceCount; ++f) {
            mesh->faces[f].origin0 = a;
            mesh->faces[f].origin1 = b;
        }
        return mesh;
    }
    // Which atlas entries hold uploaded pixels.
    std::vector<int32_t> uploaded() const
    {
        std::vector<int32_t> out;
        int32_t k = 0;
        // k also advances over entries without pixels, so the result holds list positions: pixels
        // in entries 0, 1 and 9 give {0, 1, 9}.
        for (ListNode<AtlasEntry>* n = device->atlasList->first; n != nullptr; n = n->next, ++k)
            if (n->value.pixels != nullptr)
                out.push_back(k);
        return out;
    }
};

// Starts at 8 because the first eight maps are marked in any case, which the layout test checks
// separately.
std::vector<int32_t> marked(const std::vector<uint8_t>& used)
{
    std::vector<int32_t> out;
    for (size_t m = 8; m < used.size(); ++m)
        if (used[m] != 0)
            out.push_back(int32_t(m));
    return out;
}

TEST(PackLightmapMarks, PatchLayoutsMarkTheirNeighboursWithinTheCount)
{
    // The distance a - b selects the layout. With a 13 and b 8 it is 5, which asks for 8, 9, 11
    // and 13; only maps 0 to 11 exist, so 13 is dropped.
    struct Case {
        int32_t a, b;
        std::vector<int32_t> beyondEight;  // of 12 maps
    } cases[] = {
        {11, 9, {8, 9, 10, 11}},  // b + 2: b - 1 to b + 2
        {9, 9, {9}},              // no layout: b alone
        {8, 9, {8, 9}},           // b - 1
        {10, 9, {9, 10}},         // b + 1
        {11, 8, {8, 11}},         // b + 3
        {12, 8, {8, 11}},         // b + 4: b + 4 is past the count
        {13, 8, {8, 9, 11}},      // b + 5: b + 1, b + 3, (b + 5 past)
        {15, 9, {8, 9, 10, 11}},  // b + 6: b - 1 and b + 1 on, cut at the count
        {9, 0, {}},               // b 0 marks nothing
        {12, 12, {}},             // b past the last map
    };
    for (const Case& c : cases) {
        PackMesh mesh(boxObject({0, 0, 0}, {1, 1, 1}));
        mesh->faces[3].origin0 = c.a;
        mesh->faces[3].origin1 = c.b;
        // The leading null entry has to be skipped, with the mesh behind it still being read.
        MeshObject* geometry[] = {nullptr, mesh.get()};
        const std::vector<uint8_t> used = scenePackUsedLightmaps(geometry, 2, 12);
        ASSERT_EQ(used.size(), 12u);
        for (int32_t m = 0; m < 8; ++m)
            EXPECT_EQ(used[size_t(m)], 1) << m;
        EXPECT_EQ(marked(used), c.beyondEight) << "a " << c.a << " b " << c.b;
    }
}

TEST(PackLightmapMarks, NegativeLightmapOfAMarkingFaceBecomesZero)
{
    PackMesh mesh(boxObject({0, 0, 0}, {1, 1, 1}));
    mesh->faces[0].origin0 = -3;
    mesh->faces[0].origin1 = 10;
    mesh->faces[1].origin0 = -3;  // b 0: not a marking face
    MeshObject* geometry[] = {mesh.get()};
    // The call comes before the two face checks because marking also changes the mesh: it writes 0
    // over the -3 of face 0, while face 1, which marks nothing, keeps its value.
    EXPECT_EQ(marked(scenePackUsedLightmaps(geometry, 1, 12)), std::vector<int32_t>{10});
    EXPECT_EQ(mesh->faces[0].origin0, 0);
    EXPECT_EQ(mesh->faces[1].origin0, -3);
}

TEST_F(PackLightmaps, Variant5UploadsOnlyWhatManyMapsNeed)
{
    struct Case {
        int32_t maps, geometryVersion, a, b;
        std::vector<int32_t> uploaded;
    } cases[] = {
        {8, 2, 0, 0, {}},                                         // eight or fewer: the defaults serve
        {12, 2, 11, 9, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},  // b + 2 marks 8 to 11
        {12, 2, 9, 9, {0, 1, 2, 3, 4, 5, 6, 7, 9}},
        {3, 1, 0, 0, {0, 1, 2}},  // geometry version 1: every map, as RGB records
    };
    for (const Case& c : cases) {
        scene->packHeader.lightmapsVersion = 5;
        scene->packHeader.geometryVersion = c.geometryVersion;
        PackMesh mesh = facesOn(c.a, c.b);
        MeshObject* geometry[] = {mesh.get()};
        // The cases share one scene and device, so the entry counts below also show that each call
        // builds the atlas list anew.
        EXPECT_TRUE(scenePackApplyLightmaps(scene.get(), block(c.maps, true), geometry, 1));
        EXPECT_EQ(scene->lightmapSize, 16);
        EXPECT_EQ(uploaded(), c.uploaded) << c.maps << " maps, version " << c.geometryVersion;
        // Every map gets an entry even if it is not uploaded: in the third case maps 8, 10 and 11
        // are unused and stand in the list of 12 without pixels. Eight maps with geometry version
        // 2 leave a single entry.
        const int32_t entries = c.maps > 8 || c.geometryVersion == 1 ? c.maps : 1;
        EXPECT_EQ(device->atlasList->count, entries);
    }
}

TEST_F(PackLightmaps, Variant3WidensRgbAndPlacesCellsByCode)
{
    scene->packHeader.lightmapsVersion = 3;
    scene->packHeader.geometryVersion = 2;
    ScenePackRecord r = block(2, true);
    r.lightmaps[1].sizeCode = 2;
    // Map 1 has an edge of 8 to go with its size code, so its RGB data is 8 * 8 * 3 = 192 bytes.
    r.lightmaps[1].texels.assign(8 * 8 * 3, 9);
    EXPECT_TRUE(scenePackApplyLightmaps(scene.get(), r, nullptr, 0));
    ASSERT_EQ(device->atlasList->count, 2);
    const AtlasEntry* cell = devAtlasEntry(*device->atlasList, 1);
    EXPECT_EQ(cell->cellWidth, 2);
    ASSERT_NE(cell->pixels, nullptr);
    // Each RGB texel is widened to four bytes with an alpha of 255.
    const uint8_t want[4] = {9, 9, 9, 255};
    EXPECT_EQ(std::memcmp(cell->pixels, want, 4), 0);
    EXPECT_EQ(devAtlasEntry(*device->atlasList, 0)->pixels[0], 1);
}

TEST_F(PackLightmaps, Variant1OneUnitPerMapAndShortMapsArePadded)
{
    scene->packHeader.lightmapsVersion = 1;
    lightmapSize = 32;  // the old forms keep the current unit: a 16-edge map must not be read past
    ScenePackRecord r = block(3, false);
    scene->lightmapSize = 32;
    EXPECT_TRUE(scenePackApplyLightmaps(scene.get(), r, nullptr, 0));
    EXPECT_EQ(scene->lightmapSize, 32);
    EXPECT_EQ(uploaded(), (std::vector<int32_t>{0, 1, 2}));
    const AtlasEntry* e = devAtlasEntry(*device->atlasList, 2);
    EXPECT_EQ(e->pixels[0], 3);
    // The map supplies 16 * 16 * 4 = 1024 bytes and the entry holds 32 * 32 * 4 = 4096. The last
    // byte, 4095, therefore lies in the padding and has to be 0.
    EXPECT_EQ(e->pixels[32 * 32 * 4 - 1], 0);
}

TEST_F(PackLightmaps, EmptyBlockIsFalseAndClearsBothVersions)
{
    scene->packHeader.lightmapsVersion = 5;
    scene->packHeader.geometryVersion = 2;
    EXPECT_FALSE(scenePackApplyLightmaps(scene.get(), block(0, true), nullptr, 0));
    EXPECT_EQ(scene->packHeader.lightmapsVersion, 0);
    EXPECT_EQ(scene->packHeader.geometryVersion, 0);
    // No block at all is no verdict.
    scene->packHeader.lightmapsVersion = 5;
    // This record and the one from block(0, true) both hold no maps; they differ only in
    // lightmapEdge, which block() sets to 16.
    EXPECT_TRUE(scenePackApplyLightmaps(scene.get(), ScenePackRecord{}, nullptr, 0));
    EXPECT_EQ(scene->packHeader.lightmapsVersion, 5);
}

TEST(PackUnderwater, OnlyNamedObjectsMoveFromMapZero)
{
    for (const char* name : {"lake UNDERWATER 2", "underwater"}) {
        PackMesh mesh(boxObject({0, 0, 0}, {1, 1, 1}));
        mesh->faces[1].origin0 = 5;
        scenePackMarkUnderwater(name, mesh.get());
        // The match is case-sensitive and may occur anywhere in the name: "lake UNDERWATER 2"
        // moves its map 0 faces to 1, "underwater" does not.
        const int32_t want = std::strstr(name, "UNDERWATER") != nullptr ? 1 : 0;
        EXPECT_EQ(mesh->faces[0].origin0, want) << name;
        EXPECT_EQ(mesh->faces[1].origin0, 5) << name;
    }
}

}  // namespace
