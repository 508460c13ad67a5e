/*
 * Checks that moving or scaling a whole scene carries its objects, lights, plants and keyframe
 * tracks along, mostly by running the SCENEDISPLACE and FULLSCENESCALING commands. The scale
 * factors and keep flags are globals that outlive a command, so the fixture resets them before and
 * after each test. Plant building is replaced by hooks that only record their calls in a shared
 * log, which a test clears between commands to count each one separately.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../rz_device_fixture.h"
#include "device/lights/device_lights.h"
#include "mesh/mesh_bounds.h"
#include "player/frame/keyframe_store.h"
#include "reduvizuz/bodies/scene_transform.h"
#include "scene/lighting/zone_links.h"
#include "scene/pack/scene_pack_load.h"
#include "scene/pack/scene_pack_parse.h"
#include "scene/scene_hooks.h"

namespace {

// Plant models as the fakes hand them out: addresses in this table, never dereferenced.
char fakeModels[64];
// Global because the hooks are plain function pointers: the lambdas assigned to them cannot
// capture, so they have nowhere else to record. Assigning PlantLog{} starts a new count.
struct PlantLog {
    int32_t created = 0, freed = 0, shared = 0;
    std::vector<std::pair<int32_t, int32_t>> generated;  // (level offset, variant)
    std::vector<Vec3> moved;
} plantLog;

class RzSceneTransform : public RzDeviceTest {
protected:
    void SetUp() override
    {
        RzDeviceTest::SetUp();
        savedBuild = scenePlantBuildHooks;
        savedPlants = scenePlantHooks;
        savedFree = sceneHooks.vegetalModelFree;
        plantLog = PlantLog{};
        genSceneScale = {1, 1, 1};
        genSceneKeepAdded = genSceneKeepPlants = 0;
        genFullSceneScale = 1.0f;
    }
    void TearDown() override
    {
        scenePlantBuildHooks = savedBuild;
        scenePlantHooks = savedPlants;
        sceneHooks.vegetalModelFree = savedFree;
        // The plant models are addresses inside fakeModels, and the keyframe store belongs to a
        // test's local pointer. Both are taken out of the scene before the base TearDown, because
        // the real free hook is back in place by then and must not meet them.
        for (auto& models : scene->plantModels)
            models[0] = models[1] = nullptr;
        scene->plantCount = 0;
        scene->keyframes = nullptr;
        genSceneScale = {1, 1, 1};
        genSceneKeepAdded = genSceneKeepPlants = 0;
        genFullSceneScale = 1.0f;
        RzDeviceTest::TearDown();
    }
    // Colour and range are fixed so that a test can tell whether anything besides the position
    // changed. The count becomes n + 1, so lights have to be added in ascending order.
    void light(int32_t n, const Vec3& at)
    {
        devSetLight(*device, n, at, 0.25f, 0.5f, 0.75f, 0.125f, 40.0f);
        scene->lightCount = n + 1;
    }
    void expectVec(const Vec3& v, float x, float y, float z, float tolerance = 1e-5f)
    {
        EXPECT_NEAR(v.x, x, tolerance);
        EXPECT_NEAR(v.y, y, tolerance);
        EXPECT_NEAR(v.z, z, tolerance);
    }
    ScenePlantBuildHooks savedBuild;
    ScenePlantHooks savedPlants;
    void (*savedFree)(VegetalModel*, VegetalModel*) = nullptr;
};

TEST_F(RzSceneTransform, DisplaceMovesTheLightsOrTheObjects)
{
    MeshObject* w = addWorld();
    MeshObject* a = addAdded();
    auto placement = std::make_unique<AddedPlacement>();
    placement->position = {1, 1, 1};
    // The scene holds a bare pointer here while the test owns the placement, so the slot is
    // emptied again at the end.
    scene->addedPlacements[0][2] = placement.get();
    light(0, {0, 0, 0});
    light(1, {3, 4, 5});
    const Vec3 corner = w->vertices[0].position;

    // The fourth argument, 1, limits the move to the lights: both shift by 1 in x, while objects
    // and placements stay.
    EXPECT_TRUE(run("SCENEDISPLACE 1 0 0 1"));
    expectVec(device->lights[0].position, 1, 0, 0);
    expectVec(device->lights[1].position, 4, 4, 5);
    EXPECT_EQ(device->lights[1].range, 40.0f);
    EXPECT_EQ(device->lights[1].colour[2], 0.75f);
    expectVec(w->position, 0, 0, 0);
    expectVec(placement->position, 1, 1, 1);

    // Here the fourth argument is 0 and the fifth, 1, keeps the lights: objects and placements
    // move 5 in z. The move goes into each object's position, so its vertices stay as they are.
    EXPECT_TRUE(run("SCENEDISPLACE 0 0 5 0 1"));
    expectVec(w->position, 0, 0, 5);
    expectVec(a->position, 0, 0, 5);
    expectVec(placement->position, 1, 1, 6);
    expectVec(device->lights[0].position, 1, 0, 0);
    expectVec(w->vertices[0].position, corner.x, corner.y, corner.z);
    // The body leaves the changed flags (the interpreter marks the addressed object itself).
    clearChanged();
    genSceneDisplace(scene.get(), {0, 0, 1}, 0, 1);
    EXPECT_EQ(w->changed, 0);
    EXPECT_EQ(a->changed, 0);
    expectVec(w->position, 0, 0, 6);

    // Left-out arguments count as 0, so this moves everything by 1 in y, lights included.
    EXPECT_TRUE(run("SCENEDISPLACE 0 1"));  // the lights follow when not kept
    expectVec(w->position, 0, 1, 6);
    expectVec(device->lights[0].position, 1, 1, 0);
    scene->addedPlacements[0][2] = nullptr;
}

TEST_F(RzSceneTransform, ScalingDoublesWorldObjectsAboutTheirCentroids)
{
    MeshObject* w = addWorld();
    w->position = {1, 2, 3};
    w->rotation = {0, 90, 0};
    // World positions must be current before the expected centroid is taken from them.
    meshUpdateWorldCoords(w);
    Vec3 mean{0, 0, 0};
    for (int32_t v = 0; v < w->vertexCount; ++v) {
        const Vec3& p = w->vertices[v].worldPosition;
        // Twice the mean world position, worked out beforehand: scaling by 2 about the scene
        // origin has to place the object there.
        mean = {mean.x + 2 * p.x / float(w->vertexCount), mean.y + 2 * p.y / float(w->vertexCount),
                mean.z + 2 * p.z / float(w->vertexCount)};
    }
    const float volume = meshBoundsVolume(w);
    MeshObject* tag = addAdded("TAG");
    tag->position = {1, 1, 1};
    const Vec3 tagCorner = tag->vertices[0].position;
    MeshObject* other = addAdded("CRATE");
    other->position = {0, 0, 1};
    light(0, {1, 2, 3});
    clearChanged();

    // The first number is m, the next three are the factors for x, y and z.
    EXPECT_TRUE(run("FULLSCENESCALING _ 1 2 2 2"));
    EXPECT_EQ(w->changed, 1);
    // The old position and rotation are baked into the vertices, which are then stored relative to
    // their centroid. The position therefore becomes the scaled centroid, the rotation 0 and the
    // local centroid 0.
    expectVec(w->position, mean.x, mean.y, mean.z);
    expectVec(w->rotation, 0, 0, 0);
    meshComputeBounds(w);
    // Doubling all three axes gives 2 * 2 * 2 = 8 times the volume. The baked turn of 90 degrees
    // only swaps two box sides, so the bounds remain comparable.
    EXPECT_NEAR(meshBoundsVolume(w), 8 * volume, 1e-4f);
    expectVec(meshGetCentroid(w), 0, 0, 0);
    // For the added object TAG only the position is scaled; its vertices keep their size.
    expectVec(tag->position, 2, 2, 2);
    expectVec(tag->vertices[0].position, tagCorner.x, tagCorner.y, tagCorner.z);
    expectVec(other->position, 0, 0, 2);
    EXPECT_EQ(other->changed, 0);
    expectVec(device->lights[0].position, 2, 4, 6);
    EXPECT_EQ(device->lights[0].range, 40.0f);
    EXPECT_EQ(genSceneScale.y, 2.0f);

    // The factors stay; keepAdded moves added objects only.
    EXPECT_TRUE(run("FULLSCENESCALING _ x y z w _ 1"));
    // The words in place of numbers leave the stored factor of 2 in force, so z goes from 2 to 4.
    // Read as zeros, they would have put the object at the origin.
    expectVec(other->position, 0, 0, 4);
    expectVec(other->rotation, 0, 0, 0);
}

TEST_F(RzSceneTransform, UnitScalingBakesRotationsAndRebuildsPlants)
{
    MeshObject* w = addWorld();
    w->rotation = {0, 0, 90};
    const Vec3 corner = w->vertices[0].position;
    std::vector<PackPlant> records(3);
    for (PackPlant& p : records) {
        p.parameters[3] = 2.0f;
        p.parameters[8] = 4.0f;
    }
    records[2].parameters[8] = 5.0f;  // another description
    records[1].position[0] = 7.0f;
    scene->plantRecords = new PackPlant[3];
    std::copy(records.begin(), records.end(), scene->plantRecords);
    scene->plantRecordCount = scene->plantCount = 3;
    for (int32_t i = 0; i < 3; ++i)
        for (int32_t k = 0; k < 2; ++k)
            scene->plantModels[i][k] = reinterpret_cast<VegetalModel*>(&fakeModels[2 * i + k]);
    scenePlantBuildHooks.create = [](SceneContext*, const PackPlant&, bool) {
        // New models get addresses from 32 up, apart from the six old ones at 0 to 5.
        return reinterpret_cast<VegetalModel*>(&fakeModels[32 + plantLog.created++]);
    };
    // Only parameter 8 is compared, so plants 0 and 1 match and plant 2, with 5, differs.
    scenePlantBuildHooks.paramsEqual = [](VegetalModel*, const PackPlant& a, VegetalModel*, const PackPlant& b) {
        return a.parameters[8] == b.parameters[8];
    };
    scenePlantBuildHooks.share = [](VegetalModel*, const PackPlant&, VegetalModel*) { ++plantLog.shared; };
    scenePlantBuildHooks.generate = [](VegetalModel*, const PackPlant&, int32_t offset, int32_t variant) {
        plantLog.generated.push_back({offset, variant});
    };
    sceneHooks.vegetalModelFree = [](VegetalModel*, VegetalModel*) { ++plantLog.freed; };
    // Without this hook the positions come from the plant records, which is where the 7 for plant
    // 1 originates.
    scenePlantHooks.position = nullptr;
    scenePlantHooks.setPosition = [](SceneContext*, int32_t, const Vec3& at) { plantLog.moved.push_back(at); };

    EXPECT_TRUE(run("FULLSCENESCALING _ 1 1 1 1"));
    expectVec(w->rotation, 0, 0, 0);
    const Vec3 baked = w->vertices[0].position;
    // Even at scale 1 the turn about z has to end up in the vertices, so the corner must differ in
    // x or y.
    EXPECT_FALSE(std::fabs(baked.x - corner.x) < 1e-5f && std::fabs(baked.y - corner.y) < 1e-5f);
    // One free call takes both models of a plant, so 3 plants give 3 calls but 6 creations.
    EXPECT_EQ(plantLog.freed, 3);
    EXPECT_EQ(plantLog.created, 6);
    EXPECT_EQ(plantLog.shared, 2);  // the second plant shares the first's two models
    // Plant 1 shares its models, so only plants 0 and 2 generate, two models each.
    EXPECT_EQ(plantLog.generated,
              (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {0, 1}, {3, 0}, {3, 1}}));
    ASSERT_EQ(plantLog.moved.size(), 3u);
    expectVec(plantLog.moved[1], 7, 0, 0);

    // The fifth, sixth and tenth values by m, the tenth also by s0; the other plants' positions kept.
    plantLog = PlantLog{};
    EXPECT_TRUE(run("FULLSCENESCALING _ 3 2 2 2"));
    // Parameter 3 follows the scale alone, 2 * 2 = 4. Parameter 8 takes m as well, 4 * 3 * 2 = 24.
    EXPECT_FLOAT_EQ(scene->plantRecords[0].parameters[3], 4.0f);
    EXPECT_FLOAT_EQ(scene->plantRecords[0].parameters[8], 24.0f);
    EXPECT_FLOAT_EQ(scene->plantRecords[0].position[0], 0.0f);
    expectVec(plantLog.moved[1], 14, 0, 0);

    // keepPlants: positions only.
    plantLog = PlantLog{};
    EXPECT_TRUE(run("FULLSCENESCALING _ 1 1 1 1 _ 0 1"));
    // No model is freed, yet each of the three plants still has its position set.
    EXPECT_EQ(plantLog.freed, 0);
    EXPECT_EQ(plantLog.moved.size(), 3u);
}

TEST_F(RzSceneTransform, KeyTracksScalePerAxis)
{
    auto store = std::make_unique<KeyframeStore>();
    keyframeStoreInit(*store);
    // The last key is an index, so each track needs lastKey + 1 = 3 entries.
    store->lastKey = 2;
    store->cameraKeys.assign(3, Vec3{1, 1, 1});
    store->zoomKeys.assign(3, 3.0f);
    store->keyArrays.worldPosition[5].assign(3, Vec3{1, 2, 3});
    store->keyArrays.addedPosition[7].assign(3, Vec3{1, 1, 1});
    store->keyArrays.worldRotation[5].assign(3, Vec3{10, 10, 10});
    store->worldBasePosition[5] = {1, 1, 1};
    store->referenceCamera.zoom = 3.0f;
    scene->keyframes = store.get();

    // Three different factors expose any mixed-up axis: (1, 2, 3) becomes (1, 4, 9). Rotation
    // tracks hold angles and stay, while base positions scale like the keys.
    EXPECT_TRUE(run("FULLSCENESCALING _ 1 1 2 3"));
    expectVec(store->cameraKeys[2], 1, 2, 3);
    expectVec(store->keyArrays.worldPosition[5][1], 1, 4, 9);
    expectVec(store->keyArrays.addedPosition[7][0], 1, 2, 3);
    expectVec(store->keyArrays.worldRotation[5][0], 10, 10, 10);
    expectVec(store->worldBasePosition[5], 1, 2, 3);
    // Zoom is a single number and goes from 3 to 6. The factor 2 is both the y factor and the mean
    // of 1, 2 and 3, so this test does not tell the two apart.
    EXPECT_FLOAT_EQ(store->zoomKeys[1], 6.0f);
    EXPECT_FLOAT_EQ(store->referenceCamera.zoom, 6.0f);

    // No keys: the tracks stay.
    store->lastKey = 0;
    EXPECT_TRUE(run("FULLSCENESCALING _ 1 2 2 2"));
    // The arrays still hold three entries, but with lastKey at 0 they are not treated as keys and
    // keep the values from the previous scaling.
    expectVec(store->cameraKeys[2], 1, 2, 3);
    scene->keyframes = nullptr;
}

} // namespace
