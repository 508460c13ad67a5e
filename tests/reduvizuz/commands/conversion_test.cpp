/*
 * Runs the REPLACE LIGHTS and REPLACE VEGETALS script lines and checks the added objects that take
 * the place of lights and plants. The fixture redirects the global plant hooks to a small fake
 * table: one hook describes a plant from it, the other counts releases instead of freeing. A test
 * fills the scene through plants(), runs a line, then compares the added table with the remaining
 * counts. Teardown clears the fake pointers before the real hooks return, so they never reach the
 * real release function.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "../rz_device_fixture.h"
#include "device/lights/device_lights.h"
#include "mesh/mesh_object.h"
#include "scene/lighting/zone_links.h"
#include "scene/scene_hooks.h"

namespace {

// Per plant of the fake plant table: three box levels and its place.
struct FakePlant {
    MeshObject* levels[3];
    Vec3 position;
};
FakePlant fakePlants[4];
// Only the addresses matter: two bytes per plant, one for each model pointer, and nothing reads
// them as a model.
char fakePlantModels[8];
int32_t plantsFreed = 0;

class RzConversion : public RzDeviceTest {
protected:
    void SetUp() override
    {
        RzDeviceTest::SetUp();
        savedPlants = scenePlantHooks;
        savedFree = sceneHooks.vegetalModelFree;
        plantsFreed = 0;
        for (int32_t i = 0; i < 4; ++i) {
            for (int32_t k = 0; k < 3; ++k) {
                fakePlants[i].levels[k] = box("LEVEL");
                // A level of 0.5 x 0.5 x 0.5 at its own place: the merge ignores it.
                fakePlants[i].levels[k]->position = {9, 9, 9};
            }
            fakePlants[i].position = {float(i), 0, 2};
        }
        scenePlantHooks.describe = [](SceneContext*, int32_t plant, PlantView* out) {
            out->position = fakePlants[plant].position;
            out->levels = 2;
            for (int32_t k = 0; k < 3; ++k) {
                out->levelMeshes[k] = fakePlants[plant].levels[k];
                // The texture is expected from the low part alone. Plant 1, level 2 gives 0x7000C,
                // and its faces must carry texture 12.
                out->levelParams[k] = 0x70000 | (10 * plant + k);
            }
            return true;
        };
        // Both models of a plant go in one call, so the counter counts plants, not models.
        sceneHooks.vegetalModelFree = [](VegetalModel*, VegetalModel*) { ++plantsFreed; };
    }
    void TearDown() override
    {
        for (FakePlant& p : fakePlants)
            for (MeshObject*& m : p.levels) {
                meshDelete(m);
                m = nullptr;
            }
        for (auto& models : scene->plantModels)
            models[0] = models[1] = nullptr;
        scene->plantCount = 0;
        scenePlantHooks = savedPlants;
        sceneHooks.vegetalModelFree = savedFree;
        RzDeviceTest::TearDown();
    }
    void plants(int32_t n)
    {
        for (int32_t i = 0; i < n; ++i)
            for (int32_t k = 0; k < 2; ++k)
                scene->plantModels[i][k] = reinterpret_cast<VegetalModel*>(&fakePlantModels[2 * i + k]);
        scene->plantCount = n;
    }
    ScenePlantHooks savedPlants;
    void (*savedFree)(VegetalModel*, VegetalModel*) = nullptr;
};

// Strips digits, points and minus signs, so that descriptions can be compared by their wording
// alone.
std::string withoutNumbers(const char* text)
{
    std::string out;
    for (const char* c = text; *c != 0; ++c)
        if (!std::isdigit(static_cast<unsigned char>(*c)) && *c != '.' && *c != '-')
            out += *c;
    return out;
}

TEST_F(RzConversion, LightsBecomeMarkerBoxesWithTheirDescription)
{
    for (int32_t n = 0; n < 3; ++n)
        devSetLight(*device, n, {float(n), 2, 3}, 0.5f, 0.25f * float(n), 1, 0.125f, 10.0f + float(n));
    device->lightCounter = 3;
    scene->lightCount = 3;
    EXPECT_TRUE(run("REPLACE LIGHTS"));
    ASSERT_EQ(scene->addedCount, 3);
    EXPECT_EQ(device->lightCounter, 0);
    EXPECT_EQ(scene->lightCount, 0);
    const MeshObject* first = scene->addedObjects[0];
    EXPECT_STREQ(first->name, "LIGHTREPLACE");
    EXPECT_STREQ(first->text, "INIT : LIGHT CENTER 0.50 0.00 1.00 RANGE 10.00 ATT 0.125 MEDIUMD PENUMBRA2 NOTTHIS");
    for (int32_t n = 0; n < 3; ++n) {
        const MeshObject* o = scene->addedObjects[n];
        EXPECT_EQ(withoutNumbers(o->text), withoutNumbers(first->text));
        EXPECT_EQ(o->position.x, float(n));
        EXPECT_EQ(o->faces[0].texture, 1023);
        EXPECT_EQ(o->renderFlags1, 0);
    }
    // The second light differs in green (0.25 against 0.00) and range (11 against 10), so its text
    // must differ in the numbers.
    EXPECT_STRNE(scene->addedObjects[1]->text, first->text);
}

TEST_F(RzConversion, PlantsAsAddedCarryTheirLevelTexturesOtherwiseBoxes)
{
    plants(2);
    EXPECT_FALSE(run("REPLACE VEGETALS AS ADDED"));  // the line goes on
    ASSERT_EQ(scene->addedCount, 2);
    EXPECT_EQ(scene->plantCount, 0);
    EXPECT_EQ(plantsFreed, 2);
    for (int32_t i = 0; i < 2; ++i) {
        const MeshObject* o = scene->addedObjects[i];
        EXPECT_STREQ(o->name, "VEGETAL");
        EXPECT_EQ(o->position.x, float(i));
        ASSERT_EQ(o->faceCount, 36);
        // The three levels are merged in order with 12 faces each, so faces 0, 12 and 24 open a
        // level.
        for (int32_t k = 0; k < 3; ++k)
            EXPECT_EQ(o->faces[12 * k].texture, 10 * i + k);
        EXPECT_EQ(o->vertices[0].position.x, fakePlants[i].levels[0]->vertices[0].position.x);  // local
    }

    // The first conversion emptied the plant table, so it is refilled. The new objects follow at
    // indices 2 and 3.
    plants(2);
    EXPECT_FALSE(run("REPLACE VEGETALS AS BOXES"));
    ASSERT_EQ(scene->addedCount, 4);
    EXPECT_EQ(scene->addedObjects[3]->faceCount, 12);
    EXPECT_EQ(scene->addedObjects[3]->faces[0].texture, 1023);
    EXPECT_EQ(scene->plantCount, 0);

    // No plant: nothing added, the count stays 0.
    EXPECT_FALSE(run("REPLACE VEGETALS"));
    EXPECT_EQ(scene->addedCount, 4);
    EXPECT_EQ(scene->plantCount, 0);
}

TEST_F(RzConversion, AFullAddedTableKeepsWhatWasNotConverted)
{
    plants(3);
    VegetalModel* third = scene->plantModels[2][0];
    // Leaves one free slot for three plants. The first is converted, and the other two move down,
    // so the third ends up at index 1.
    scene->addedCount = GEN_OBJECT_SLOTS - 1;
    EXPECT_FALSE(run("REPLACE VEGETALS"));
    EXPECT_EQ(scene->addedCount, GEN_OBJECT_SLOTS);
    EXPECT_EQ(plantsFreed, 1);
    EXPECT_EQ(scene->plantCount, 2);
    EXPECT_EQ(scene->plantModels[1][0], third);

    for (int32_t n = 0; n < 2; ++n)
        devSetLight(*device, n, {float(n), 0, 0}, 1, 1, 1, 0.1f, 5.0f);
    device->lightCounter = scene->lightCount = 2;
    // With no slot left the lights must survive, although the command still returns true.
    EXPECT_TRUE(run("REPLACE LIGHTS"));
    EXPECT_EQ(device->lightCounter, 2);
    EXPECT_EQ(scene->lightCount, 2);

    // Only the last slot holds a real object. The count is zeroed because the slots below were
    // never filled.
    meshDelete(scene->addedObjects[GEN_OBJECT_SLOTS - 1]);
    scene->addedObjects[GEN_OBJECT_SLOTS - 1] = nullptr;
    scene->addedCount = 0;
}

} // namespace
