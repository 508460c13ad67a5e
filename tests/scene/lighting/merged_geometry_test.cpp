// Scene mode commands, the merged-geometry precalculation (plant shadow maps, ground buffers), the
// plant sun tests and the welds.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "../pass_fixtures.h"
#include "../world_fixtures.h"
#include "device/textures/texture_slots.h"
#include "mesh/tolerances.h"
#include "scene/lighting/emittance.h"
#include "scene/lighting/merged_geometry.h"
#include "scene/lighting/zone_links.h"

namespace {

TEST(ModeCommands, SetTheirWords)
{
    ScenePtr s = makeScene();
    // Both words start at 1 so that the zeros after command 2 show a write and not a default.
    s->singleLightMode = 1;
    s->lightingOptionC = 1;
    sceneApplyModeCommand(s.get(), 2);
    EXPECT_EQ(s->singleLightMode, 0);
    EXPECT_EQ(s->lightingOptionC, 0);
    sceneApplyModeCommand(s.get(), 13);
    EXPECT_EQ(s->plantShadowDetail, -1);
    sceneApplyModeCommand(s.get(), 36);
    EXPECT_EQ(s->waterEffect[0], 1);
    EXPECT_EQ(s->waterEffect[1], 1);
    // Command 30 runs after 36 so that the second word holds a 1 to clear; the first must stay 1.
    sceneApplyModeCommand(s.get(), 30);
    EXPECT_EQ(s->waterEffect[0], 1);
    EXPECT_EQ(s->waterEffect[1], 0);
    sceneApplyModeCommand(s.get(), 21);
    EXPECT_EQ(s->plantShadowMode, 1332);
    sceneApplyModeCommand(s.get(), 29);
    EXPECT_EQ(s->textureSwapMode, 555);
    // Several commands have run since 13 set this word, so its value is read here, not assumed;
    // command 37 must leave it as found.
    const int32_t before = s->plantShadowDetail;
    sceneApplyModeCommand(s.get(), 37);
    EXPECT_EQ(s->plantShadowDetail, before);
    sceneSetLightMargin(s.get(), 7.5f);
    EXPECT_EQ(s->lightDrawMargin, 7.5f);
}

// World objects keep their own radius; an added object with an impostor source takes the source's.
TEST(ObjectRadii, SavedAsDrawRadius)
{
    ScenePtr s = makeScene();
    // Both corners set here lie `size` from the object's origin, so the expected radius of each
    // mesh is simply its size.
    const auto tri = [](float size) {
        MeshObject* m = new MeshObject;
        meshAllocArrays(m, 3, 1);
        m->vertices[1].position = {size, 0, 0};
        m->vertices[2].position = {0, 0, size};
        faceSetVertexIndices(m->faces[0], 0, 2, 1);
        meshRelinkFaceVertices(m);
        return m;
    };
    s->worldObjects[0] = tri(2.0f);
    s->worldCount = 1;
    s->addedObjects[0] = tri(5.0f);
    s->addedObjects[1] = tri(1.0f);
    // The index counts within addedObjects: 0 means the triangle of size 5, not the world object
    // of size 2, so the expected draw radius is 5.
    s->addedObjects[1]->impostorSourceIndex = 0;
    s->addedObjects[2] = tri(3.0f);
    s->addedObjects[2]->impostorSourceIndex = 7;  // names no object: its own radius
    s->addedCount = 3;
    sceneSaveObjectRadii(s.get());
    EXPECT_FLOAT_EQ(s->worldObjects[0]->drawRadius, 2.0f);
    EXPECT_FLOAT_EQ(s->addedObjects[0]->drawRadius, 5.0f);
    EXPECT_FLOAT_EQ(s->addedObjects[1]->drawRadius, 5.0f);
    EXPECT_FLOAT_EQ(s->addedObjects[2]->drawRadius, 3.0f);
}

// One plant at (0, 5, 0): a level-0 quad of two faces over x-z -1..1, box (-1,0,-1)..(1,2,1), size class 2.
struct Plant {
    // The describe hook hands out pointers to this mesh and to the box, so the Plant must outlive
    // every scene call that asks for plants.
    MeshObject level;
    PlantLightBox box{};
    // Level 0 alone still makes a plant that casts; -1 means there is no level at all.
    int32_t levels = 0;
    // The hook lambda captures nothing and finds its plant through this one pointer, so only one
    // Plant may be alive at a time.
    static Plant*& current()
    {
        static Plant* p = nullptr;
        return p;
    }
    Plant()
    {
        meshAllocArrays(&level, 4, 2);
        const Vec3 corners[4] = {{-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}};
        for (int v = 0; v < 4; ++v) {
            level.vertices[v].position = corners[v];
            // All corners share one texture coordinate, so it is the same across the whole quad.
            level.vertices[v].uv = {0.5f, 0.5f};
        }
        // The two faces share the diagonal 0-2 and wind the same way, so the quad faces one side.
        faceSetVertexIndices(level.faces[0], 0, 2, 1);
        faceSetVertexIndices(level.faces[1], 0, 3, 2);
        meshRelinkFaceVertices(&level);
        current() = this;
        scenePlantHooks.describe = [](SceneContext*, int32_t p, PlantView* out) {
            if (p != 0) return false;
            Plant* plant = current();
            out->position = {0, 5, 0};
            out->levels = plant->levels;
            out->levelMeshes[0] = &plant->level;
            out->boxMin = {-1, 0, -1};
            out->boxMax = {1, 2, 1};
            out->sizeClass = 2;
            out->textureSlot = -1;
            out->lightBox = &plant->box;
            return true;
        };
    }
    ~Plant()
    {
        // Clearing the hook keeps later scene calls from reaching a plant that is gone.
        scenePlantHooks.describe = nullptr;
        meshFree(&level);
    }
};

class MergedGeometry : public PassTest {
protected:
    void TearDown() override
    {
        // A test's local Plant is already destroyed here, so the buffers are freed with no
        // describe hook set. This has to come before the base TearDown, while the scene is still
        // in use.
        sceneFreeVegetationBuffers(scene.get());
        // tolFine() takes no scene, so a precision left at 1 would carry over into later tests.
        sceneSetGeometryPrecision(scene.get(), 0);
        PassTest::TearDown();
    }
    int32_t zone(const char* name)
    {
        // A zone stores its faces outward; it is lit from inside.
        MeshObject* o = boxBetween({-10, 0, -10}, {10, 20, 10}, 2);
        meshInvertOrientation(o);
        std::strcpy(o->name, name);
        // The returned world index is also the zone's index in mergedBuffers.
        return addWorldObject(scene.get(), o);
    }
};

TEST_F(MergedGeometry, WithoutPlantsOnlyThePrecisionIsResetAndRestored)
{
    const int32_t i = zone("hall");
    sceneSetGeometryPrecision(scene.get(), 1);
    sceneBuildMergedGeometry(scene.get());
    EXPECT_EQ(scene->mergedBuffers[i], nullptr);  // received nothing: released
    // The build has to leave the precision mode it found, here 1, for which tolFine() gives 1e-6.
    EXPECT_EQ(scene->finePrecision, 1);
    EXPECT_FLOAT_EQ(tolFine(), 1e-6f);
}

TEST_F(MergedGeometry, PlantShadowsLandOnZoneGroundButNotUnderwater)
{
    Plant plant;
    scene->plantCount = 1;
    scene->sunDirection = {0, -1, 0};
    scene->plantShadowDetail = -1;
    const int32_t hall = zone("hall");
    // Same box as the hall, so only the name can explain why this zone gets no buffer.
    const int32_t water = zone("POOL UNDERWATER");
    sceneBuildMergedGeometry(scene.get());
    EXPECT_EQ(plant.box.ready, 1);
    // This word is the edge of the plant's square shadow map in texels.
    EXPECT_EQ(scene->mergedFlags[0], 16);  // detail -1, size class 2
    ASSERT_NE(scene->mergedData[0], nullptr);
    EXPECT_TRUE(devTextureExists(*device, scene->plantShadowTextureBase));
    ASSERT_NE(scene->mergedBuffers[hall], nullptr);
    EXPECT_GT(scene->mergedBuffers[hall]->indexCount, 0);
    EXPECT_EQ(scene->mergedBuffers[water], nullptr);
    // Textures made again (as after a device reset) come from the stored maps.
    devTextureRelease(*device, scene->plantShadowTextureBase);
    sceneUploadPlantShadowTextures(scene.get());
    EXPECT_TRUE(devTextureExists(*device, scene->plantShadowTextureBase));
    // TearDown calls this again, so freeing twice must do no harm.
    sceneFreeVegetationBuffers(scene.get());
    EXPECT_EQ(scene->mergedData[0], nullptr);
    EXPECT_EQ(scene->mergedFlags[0], 0);
    EXPECT_EQ(scene->mergedBuffers[hall], nullptr);
    EXPECT_FALSE(devTextureExists(*device, scene->plantShadowTextureBase));
}

TEST_F(MergedGeometry, PlantSunTestsUseTheBoxAndTheMap)
{
    Plant plant;
    scene->plantCount = 1;
    scene->sunDirection = {0, -1, 0};
    // With the sun straight down only x and z matter: x = 0 lies within the plant's -1..1, x = 5
    // does not.
    const Vec3 under{0, 0, 0}, beside{5, 0, 0};
    EXPECT_EQ(scenePlantBoxBlocksSun(scene.get(), 0, under, 3.0f), 1);
    EXPECT_EQ(scenePlantBoxBlocksSun(scene.get(), 0, beside, 3.0f), 0);
    const int32_t d = 8;
    scene->mergedFlags[0] = d;
    // The scene takes over this buffer, one byte per texel; the test does not free it, TearDown
    // does.
    scene->mergedData[0] = static_cast<uint8_t*>(std::malloc(d * d));
    // A uniform fill makes the answer independent of which texel the point falls on.
    std::memset(scene->mergedData[0], 200, d * d);
    EXPECT_EQ(scenePlantShadowAt(scene.get(), 0, under, 3.0f), 1);
    std::memset(scene->mergedData[0], 128, d * d);  // not above 128
    EXPECT_EQ(scenePlantShadowAt(scene.get(), 0, under, 3.0f), 0);
    plant.levels = -1;  // no levels: never a shadow
    EXPECT_EQ(scenePlantBoxBlocksSun(scene.get(), 0, under, 3.0f), 0);
}

TEST(Welds, TwiceWeldedCopyMergesCoincidentCornersAndLeavesTheSource)
{
    MeshObject* m = new MeshObject;
    meshAllocArrays(m, 6, 2);
    // Corners 1 and 3 coincide, as do 2 and 5, so welding leaves 6 - 2 = 4 vertices and both
    // faces.
    const Vec3 p[6] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
    for (int v = 0; v < 6; ++v) m->vertices[v].position = p[v];
    faceSetVertexIndices(m->faces[0], 0, 2, 1);
    faceSetVertexIndices(m->faces[1], 3, 5, 4);
    meshRelinkFaceVertices(m);
    MeshObject* w = meshWeldTwice(m);
    EXPECT_EQ(w->vertexCount, 4);
    EXPECT_EQ(w->faceCount, 2);
    EXPECT_EQ(m->vertexCount, 6);
    // This starts again from the unwelded source, not from w. Simplifying may drop further
    // vertices, hence the upper bound, but both faces must survive.
    MeshObject* simplified = sceneWeldAndSimplifyMesh(m);
    EXPECT_EQ(simplified->faceCount, 2);
    EXPECT_LE(simplified->vertexCount, 4);
    EXPECT_EQ(m->vertexCount, 6);
    // Each call returned a mesh of its own, so all three are deleted separately.
    meshDelete(simplified);
    meshDelete(w);
    meshDelete(m);
}

}  // namespace
