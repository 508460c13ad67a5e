/*
 * Checks what the steps around a run do to a scene: preparing flags by name, starting a run or a
 * compiled program, restarting, and tearing down. The tests fill the global mainScene with named
 * boxes, spoil its tables with values the step should not leave, call the step and read the tables
 * back. Many checks look at the last slot as well as the first, because some steps cover whole
 * tables and others stop at the object count. The fixture frees the scene's objects afterwards, so
 * pointers to locals must be taken out before a test ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/maths/mat4.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_hooks.h"
#include "mesh/mesh_object.h"
#include "physics/collision/obb_tree.h"
#include "physics/bodies/physics_props.h"
#include "physics/physics_world.h"
#include "player/frame/scene_run_hooks.h"
#include "scene/render_hooks.h"
#include "scene/scene_hooks.h"
#include "scene/scene_housekeeping.h"
#include "scene/scene_run_state.h"
#include "scene/scene_run_steps.h"
#include "scene/secondary/secondary_build.h"
#include "scene/secondary/secondary_scene.h"
#include "bone_fixtures.h"
#include "scene_fixtures.h"
#include "world_fixtures.h"

namespace {

// An address with no object behind it. The steps may clear or compare it, but must not follow it.
MethodRef* const SOME_METHOD = reinterpret_cast<MethodRef*>(uintptr_t(0x10));

// The main scene on a recording device, with world and added boxes named as given.
class SceneRunSteps : public DeviceSceneTest {
protected:
    void SetUp() override
    {
        DeviceSceneTest::SetUp();
        // The base set-up has just made this device; the operations and mainScene borrow it until
        // the tear-down.
        sceneSetOperationsDevice(device.get());
        mainScene.device = device.get();
        // As the player's start-up leaves them, whatever test ran before: the tear-down frees every object.
        mainScene.cleanWorld = mainScene.cleanAdded = 1;
    }
    void TearDown() override
    {
        // The frees run while mainScene still has its device. The borrowed pointers are cleared
        // next, before the base tear-down destroys the device.
        sceneFreeObjects(&mainScene, 1);
        sceneReleaseMaterialContexts(&mainScene);
        mainScene.device = nullptr;
        sceneSetOperationsDevice(nullptr);
        DeviceSceneTest::TearDown();
    }
    // A box with the given name and a radius of -1, which counts as missing, so a step that
    // computes radii has work to do. The name must fit the object's name field. Once added to
    // mainScene, the object is freed by the fixture.
    static MeshObject* named(const char* name, const Vec3& at = {}, const Vec3& half = {1, 1, 1})
    {
        MeshObject* o = boxObject(at, half);
        std::strcpy(o->name, name);
        o->boundingRadius = -1.0f;
        return o;
    }
    // Objects are added in list order, and the tests index them by their place in these lists.
    static void addNamed(const std::vector<const char*>& world, const std::vector<const char*>& added)
    {
        for (const char* n : world)
            addWorldObject(&mainScene, named(n));
        for (const char* n : added)
            addAddedObject(&mainScene, named(n));
    }
    // Copies the first n bytes as ints, so that they compare with plain number lists and print as
    // numbers.
    static std::vector<int> slots(const uint8_t* table, int n) { return std::vector<int>(table, table + n); }
    // Flattens the settings into one list, the two bytes first and the six values after them, in
    // the order startRunSettings uses.
    static std::vector<float> runSettings(const SceneContext& s)
    {
        const SceneRunSettings& r = s.runSettings;
        std::vector<float> all{float(r.bytes[0]), float(r.bytes[1])};
        all.insert(all.end(), std::begin(r.values), std::end(r.values));
        return all;
    }
    // Each of the eight fields differs from its start value, so a field that a reset misses shows
    // up.
    static void spoilRunSettings(SceneContext& s)
    {
        s.runSettings = SceneRunSettings{{3, 3}, {1, 2, 3, 4, 5, 6}};
    }
    static const std::vector<float>& startRunSettings()
    {
        static const std::vector<float> values{0, 0, 10000, -1, 10000, -666, 0, 0};
        return values;
    }
};

// The hook lambda captures nothing, so it reports its arguments through these globals.
SceneContext* multiUpdatedFor = nullptr;
int32_t multiUpdatedLight = 0;

// Shown, animated and physics bytes by object name, for the three ways a run prepares them.
TEST_F(SceneRunSteps, RunFlagsByName)
{
    addNamed({"ground"}, {"crate", "TAG", "TAGS", "tag", "NAV", "NAV3"});
    struct Case {
        int32_t how;
        std::vector<int> addedShown;
        int worldShown, worldAnimated, environment;
    };
    // The tables are filled with 7 and the environments with 5, so these numbers mean that the
    // step left an entry alone. TAG is hidden in all three ways. The bare NAV is hidden just by
    // the restored way, while TAGS, tag and NAV3 stay shown.
    const Case cases[] = {
        {RUN_FLAGS_ADDED, {1, 0, 1, 1, 1, 1}, 7, 7, -666},
        {RUN_FLAGS_ALL, {1, 0, 1, 1, 1, 1}, 1, 7, -666},
        {RUN_FLAGS_RESTORED, {1, 0, 1, 1, 0, 1}, 1, 1, 5},
    };
    SceneContext& s = mainScene;
    for (const Case& c : cases) {
        std::memset(s.objectFlagsA, 7, SCENE_OBJECTS);
        std::memset(s.objectFlagsB, 7, SCENE_OBJECTS);
        std::memset(s.addedAnimMode, 7, SCENE_OBJECTS);
        std::memset(s.worldAnimMode, 7, SCENE_OBJECTS);
        std::fill(std::begin(s.addedPhysicsEnv), std::end(s.addedPhysicsEnv), 5);
        sceneRunPrepareFlags(&s, c.how);
        EXPECT_EQ(slots(s.objectFlagsA, 6), c.addedShown) << c.how;
        // There are six added objects, so the seventh byte keeps its 7: this fill stops at the
        // object count.
        EXPECT_EQ(slots(s.addedAnimMode, 7), (std::vector<int>{1, 1, 1, 1, 1, 1, 7})) << c.how;
        EXPECT_EQ(s.objectFlagsB[0], c.worldShown) << c.how;
        EXPECT_EQ(s.objectFlagsB[1], 7) << c.how;  // no world object there
        EXPECT_EQ(s.worldAnimMode[0], c.worldAnimated) << c.how;
        EXPECT_EQ(s.addedPhysicsEnv[0], c.environment) << c.how;
        // The environments are handled up to the last slot, far beyond the six objects.
        EXPECT_EQ(s.addedPhysicsEnv[SCENE_OBJECTS - 1], c.environment) << c.how;
    }

    // The frame's hiding touches only the exact name; the stop's and load's fills touch every slot.
    std::memset(s.objectFlagsA, 1, SCENE_OBJECTS);
    sceneRunHideTagObjects(&s);
    EXPECT_EQ(slots(s.objectFlagsA, 7), (std::vector<int>{1, 0, 1, 1, 1, 1, 1}));
    std::memset(s.worldAnimMode, 0, SCENE_OBJECTS);
    sceneRunShowAllSlots(&s);
    // First and last byte must both be 1, which gives the sum of 2.
    for (const uint8_t* table : {s.objectFlagsA, s.objectFlagsB, s.addedAnimMode})
        EXPECT_EQ(table[0] + table[SCENE_OBJECTS - 1], 2);
    // Showing the slots leaves the world animation bytes at 0; the project load is the step that
    // sets them.
    EXPECT_EQ(s.worldAnimMode[SCENE_OBJECTS - 1], 0);
    sceneRunProjectLoadFlags(&s);
    EXPECT_EQ(s.worldAnimMode[SCENE_OBJECTS - 1], 1);

    // The frame step clears the morph bytes of the added objects only, and asks for the visibility.
    static SceneContext* visibilityOf = nullptr;
    // The hook table is global, so it is put back right after the one call that needs the
    // replacement.
    const auto savedHooks = secondarySceneHooks;
    secondarySceneHooks.renderUpdateVisibility = [](SceneContext* scene) { visibilityOf = scene; };
    std::memset(s.addedMorphedThisFrame, 1, SCENE_OBJECTS);
    sceneRunFrameStepBegin(&s);
    secondarySceneHooks = savedHooks;
    EXPECT_EQ(visibilityOf, &s);
    // Six objects are cleared and the seventh byte keeps its 1, so this step too stops at the
    // object count.
    EXPECT_EQ(slots(s.addedMorphedThisFrame, 7), (std::vector<int>{0, 0, 0, 0, 0, 0, 1}));
    std::memset(s.addedMorphedThisFrame, 0, SCENE_OBJECTS);

    // A load with an animation leaves the mark; the reset takes it once.
    s.placementRestoreMark = 1;
    EXPECT_TRUE(sceneRunTakePlacementRestoreMark(&s));
    EXPECT_FALSE(sceneRunTakePlacementRestoreMark(&s));
}

// Every start: navigation links by exact name, shown bytes, radii and local bounds, the per-slot
// physics and draw tables, the base added count and the lighting level's copies.
TEST_F(SceneRunSteps, RunStartPreparesEveryObject)
{
    addNamed({"a", "b", "c", "d"}, {"crate", "NAV3", "NAVADD0", "TAG", "TAGX", "NAV30"});
    SceneContext& s = mainScene;
    MeshObject* crate = s.addedObjects[0];
    crate->position = {5, 0, 0};
    // The world vertices now lie around x = 5. The bounds of -1 to 1 expected below therefore have
    // to come from local coordinates.
    meshUpdateWorldCoords(crate);
    crate->lodFactor = 3.0f;
    // From here on the tables get values that the start must replace, such as 9 where 0 is
    // expected and 0 where 1 is expected.
    std::memset(s.objectFlagsC, 9, SCENE_OBJECTS);
    std::memset(s.objectFlagsD, 9, SCENE_OBJECTS);
    std::fill(std::begin(s.addedPhysicsEnv), std::end(s.addedPhysicsEnv), 5);
    std::fill(std::begin(s.objectCollides), std::end(s.objectCollides), 0);
    std::fill(std::begin(s.physicsStepA), std::end(s.physicsStepA), 4);
    s.lightingLevel = 3;
    s.lightingLevelCopyA = s.lightingLevelCopyB = 0;
    s.savedAddedCount = 0;
    s.dynamicLightVarsSwitch = 1;
    s.multiVector[0] = s.multiVector[1] = s.multiVector[2] = 7.0f;
    s.waterDetailPair[0] = s.waterDetailPair[1] = s.reflectionDetailPair[0] = s.reflectionDetailPair[1] = 3;
    // Light contexts: every one but LightSpotMapping (context 2) is cleared.
    EffectBuffer contextEffect;
    // All nine contexts hold the same effect and their own index as light, so the loop below can
    // tell which of them survived.
    for (int k = 0; k < 9; ++k) {
        crate->shaderContexts[k] = &contextEffect;
        crate->shaderContextLights[k] = int16_t(k);
    }
    // The hook table and the shared vector are global. The hooks go back right after the start,
    // the vector at the end of the test.
    const SceneRenderHooks keptRenderHooks = sceneRenderHooks;
    const Vec3 keptMulti = multiVector;
    multiUpdatedFor = nullptr;
    sceneRenderHooks.effectsUpdateMulti = [](SceneContext* scene, int32_t light) {
        multiUpdatedFor = scene;
        multiUpdatedLight = light;
        // Recognisable numbers: finding them in the scene afterwards shows that it copied the
        // vector after this hook ran, in place of its old 7s.
        multiVector = {0.5f, 20.0f, 0.25f};
    };
    sceneRunStart(&s);
    sceneRenderHooks = keptRenderHooks;

    // The scene's own MULTI values are off and start from the shared vector just recomputed.
    EXPECT_EQ(multiUpdatedFor, &s);
    EXPECT_EQ(multiUpdatedLight, -1);
    EXPECT_EQ(s.dynamicLightVarsSwitch, 0);
    EXPECT_EQ((std::vector<float>(s.multiVector, s.multiVector + 3)), (std::vector<float>{0.5f, 20.0f, 0.25f}));
    EXPECT_EQ((std::vector<int>{s.waterDetailPair[0], s.waterDetailPair[1], s.reflectionDetailPair[0],
                                s.reflectionDetailPair[1]}),
              (std::vector<int>{-6, 50043, -6, 50043}));

    std::vector<int> worldLinks, addedLinks;
    for (int i = 0; i < 4; ++i)
        worldLinks.push_back(s.worldObjects[i]->navObject);
    for (int i = 0; i < 6; ++i)
        addedLinks.push_back(s.addedObjects[i]->navObject);
    // NAV3 is added object 1, so world object 3 gets link 1. NAVADD0 is added object 2, so added
    // object 0 gets link 2. NAV30 links nothing, as there is no world object 30.
    EXPECT_EQ(worldLinks, (std::vector<int>{-1, -1, -1, 1}));
    EXPECT_EQ(addedLinks, (std::vector<int>{2, -1, -1, -1, -1, -1}));
    // The navigation helpers and TAG are hidden, even NAV30, which links nothing. TAGX is not an
    // exact match and stays shown.
    EXPECT_EQ(slots(s.objectFlagsA, 6), (std::vector<int>{1, 0, 0, 0, 1, 0}));
    EXPECT_EQ(slots(s.objectFlagsB, 4), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_FLOAT_EQ(crate->boundingRadius, meshGetRadius(crate));
    EXPECT_GT(s.worldObjects[2]->boundingRadius, 0.0f);
    EXPECT_FLOAT_EQ(crate->boundsMin.x, -1.0f);
    EXPECT_FLOAT_EQ(crate->boundsMax.x, 1.0f);
    EXPECT_FLOAT_EQ(crate->lodFactor, 1.0f);
    // Both bytes are unsigned, so the sum is 0 just when both were cleared.
    EXPECT_EQ(s.objectFlagsC[0] + s.objectFlagsD[SCENE_OBJECTS - 1], 0);
    EXPECT_EQ(s.addedPhysicsEnv[SCENE_OBJECTS - 1], -666);
    EXPECT_EQ(s.objectCollides[0], 1);
    EXPECT_EQ(s.physicsStepA[0], 0);
    EXPECT_EQ(s.savedAddedCount, 6);
    EXPECT_EQ(s.lightingLevelCopyA, 3);
    EXPECT_EQ(s.lightingLevelCopyB, 3);
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(crate->shaderContexts[k], k == 2 ? &contextEffect : nullptr) << k;
        EXPECT_EQ(crate->shaderContextLights[k], k == 2 ? 2 : -1) << k;
    }
    // The surviving context points at a local effect, so it is taken out before the fixture frees
    // the object.
    crate->shaderContexts[2] = nullptr;

    multiVector.y = 4096.0f;  // what the frames make of it
    sceneRunTeardown(&s);
    EXPECT_FLOAT_EQ(multiVector.y, 20.0f);  // back as the run started
    multiVector = keptMulti;
}

// A compiled program's start: face centres and spheres, radii only where missing, the material
// contexts, methods and occlusion states dropped, the settings back; then what OPEN() added.
TEST_F(SceneRunSteps, ProgramStartAndTheObjectsOpenAdds)
{
    addNamed({"ground"}, {"crate", "kept"});
    SceneContext& s = mainScene;
    // The box reaches about 1.73 from its centre, so 99 cannot be a computed radius. Finding it
    // afterwards shows that a radius already present is kept, while the other added object gets a
    // new one in place of its -1.
    s.addedObjects[1]->boundingRadius = 99.0f;
    s.materialContexts[7] = meshObjectInit(new MeshObject);
    // There are one world and two added objects, so these entries belong to no object. Clearing
    // them takes a walk over the table, not over the objects.
    s.worldMethods[2] = s.addedMethods[3] = SOME_METHOD;
    s.cloneSlots[5].registeredMethod = SOME_METHOD;
    s.addedMethodsSwitch = 258;
    s.cloneMethodsOn = 1;
    s.occlusionRecordsA[4].state = s.occlusionRecordsB[4].state = 3;
    s.clipping = 0.5f;
    s.sameShaderForLod = 0;
    s.zoneDepth = 7;
    s.zonesOff = 1;
    s.zfarDistance = s.zfarShadowDistance = 5.0f;
    s.worldObjects[0]->position = {0, 4, 0};
    spoilRunSettings(s);
    sceneRunStartProgram(&s);

    EXPECT_GT(s.worldObjects[0]->sphereRadius, 0.0f);
    EXPECT_GT(s.addedObjects[0]->sphereRadius, 0.0f);
    EXPECT_GT(s.addedObjects[0]->boundingRadius, 0.0f);
    EXPECT_FLOAT_EQ(s.addedObjects[1]->boundingRadius, 99.0f);
    EXPECT_EQ(s.materialContexts[7], nullptr);
    EXPECT_EQ(s.worldMethods[2], nullptr);
    EXPECT_EQ(s.addedMethods[3], nullptr);
    EXPECT_EQ(s.cloneSlots[5].registeredMethod, nullptr);
    EXPECT_EQ(s.addedMethodsSwitch + s.cloneMethodsOn, 0);
    EXPECT_EQ(s.occlusionRecordsA[4].state + s.occlusionRecordsB[4].state, 0);
    EXPECT_FLOAT_EQ(s.clipping, 1.0f);
    EXPECT_EQ(s.sameShaderForLod, 1);
    EXPECT_EQ(s.zoneDepth, 2);
    EXPECT_EQ(s.zonesOff, 0);
    EXPECT_FLOAT_EQ(s.zfarDistance, 10000.0f);
    EXPECT_EQ(runSettings(s), startRunSettings());
    EXPECT_FLOAT_EQ(s.savedPositions[0].y, 4.0f);  // the placement a restart goes back to

    // OPEN() added one: it alone gets its sphere afterwards; an unchanged count does nothing.
    MeshObject* late = named("late");
    late->sphereRadius = -1.0f;
    addAddedObject(&s, late);
    // The argument is the added count from before OPEN(). Three objects exist now, so 3 means that
    // none was added and the sphere radius stays -1. With 2, the object in slot 2 counts as new.
    sceneRunStartAfterOpen(&s, 3);
    EXPECT_EQ(late->sphereRadius, -1.0f);
    sceneRunStartAfterOpen(&s, 2);
    EXPECT_GT(late->sphereRadius, 0.0f);
}

// The restart puts world placements back and unregisters the secondary scenes; the teardown
// rebuilds the added placement matrices and puts the flag and physics tables back.
TEST_F(SceneRunSteps, RestartAndTeardownPutTheRunStateBack)
{
    addNamed({"ground"}, {"crate"});
    SceneContext& s = mainScene;
    MeshObject* ground = s.worldObjects[0];
    MeshObject* crate = s.addedObjects[0];
    // The release passes ownership of the tree to the scene's table.
    s.worldBoneTrees[0] = makeTree({-1}).release();  // the placements kept are those of boned objects
    // The placement is saved while the object stands at the origin. It is then moved to 9, so the
    // restart has to bring x back to 0.
    sceneSaveWorldPlacements(&s);
    ground->position = {9, 9, 9};
    SecondaryScene* other = secondarySceneBuild(40, true, false);
    ASSERT_NE(other, nullptr);
    sceneRegisterSecondary(&s, other);
    // A registered scene's clones are reset by the restart too, which the check for 0 below relies
    // on.
    other->scene->cloneCount = 2;
    ASSERT_EQ(s.secondaryScenes.count, 1);
    s.voxelMesh = meshObjectInit(new MeshObject);
    s.materialContexts[1] = meshObjectInit(new MeshObject);
    s.deformableCount = 3;
    crate->shaderContexts[0] = SOME_METHOD;
    crate->shaderContextLights[0] = 2;
    s.waterDetailPair[0] = s.reflectionDetailPair[0] = s.reflectionDetailPair[1] = 3;
    sceneRunRestart(&s);
    EXPECT_EQ((std::vector<int>{s.reflectionDetailPair[0], s.reflectionDetailPair[1]}), (std::vector<int>{-6, 50043}));
    EXPECT_EQ(s.waterDetailPair[0], 3);  // only the reflection pair goes back here
    EXPECT_EQ(crate->shaderContexts[0], nullptr);
    EXPECT_EQ(crate->shaderContextLights[0], -1);
    // The restart empties the register without deleting the scene itself: it is still read on the
    // next line, and the test releases it by its number, 40.
    EXPECT_EQ(s.secondaryScenes.count, 0);
    EXPECT_EQ(other->scene->cloneCount, 0);
    EXPECT_FLOAT_EQ(ground->position.x, 0.0f);
    EXPECT_EQ(s.voxelMesh, nullptr);
    EXPECT_EQ(s.materialContexts[1], nullptr);
    EXPECT_EQ(s.deformableCount, 0);
    secondarySceneRelease(40);

    crate->position = {1, 2, 3};
    crate->rotation = {0, 90, 0};
    crate->transformMode = 512;
    // The matrix is set to identity while position and rotation say otherwise, so the teardown
    // must rebuild it from them.
    mat4Identity(crate->worldMatrix);
    // A 9 is neither of the two values the teardown leaves in these tables, 0 and 1, so an entry
    // it misses is noticed.
    for (uint8_t* table : {s.objectFlagsA, s.objectFlagsB, s.objectFlagsC, s.objectFlagsD, s.addedAnimMode,
                           s.worldAnimMode})
        std::memset(table, 9, SCENE_OBJECTS);
    std::fill(std::begin(s.physicsLink), std::end(s.physicsLink), 4);
    std::fill(std::begin(s.addedPhysicsEnv), std::end(s.addedPhysicsEnv), 5);
    std::fill(std::begin(s.objectCollides), std::end(s.objectCollides), 0);
    s.cloneCount = 3;
    s.worldBoneTrees[0]->lastKeyA = 5;
    spoilRunSettings(s);
    // What the run made for physics: a prop body in environment 2, a further environment, a copy.
    const SceneHooks keptSceneHooks = sceneHooks;
    const MeshHooks keptMeshHooks = meshHooks;
    physicsRegisterMeshHooks();
    sceneHooks.physicsReleaseSceneWorlds = physicsReleaseSceneWorlds;
    PhysicsWorld* world = physicsCreateWorld();
    s.physicsWorlds[2] = world;
    // A world in the last slot makes sure that the release walks the whole table.
    s.physicsWorlds[SCENE_OBJECTS - 1] = physicsCreateWorld();
    // Gives added object 0 a body in environment 2; the world made above must then count one body.
    ASSERT_TRUE(physicsCreatePropBody(&s, 2, 0));
    EXPECT_EQ(world->bodyCount, 1);
    s.addedEnvPhysics[3] = named("COPY");
    s.worldObjPhysics[SCENE_OBJECTS - 1] = named("COPY");
    // This destroys the physics worlds as well, so the local world pointer must not be used after
    // this call.
    sceneRunTeardown(&s);
    sceneHooks = keptSceneHooks;
    meshHooks = keptMeshHooks;
    EXPECT_EQ(s.propBodies[0], nullptr);
    EXPECT_EQ(s.physicsWorlds[2], nullptr);
    EXPECT_EQ(s.physicsWorlds[SCENE_OBJECTS - 1], nullptr);
    EXPECT_EQ(s.addedEnvPhysics[3], nullptr);
    EXPECT_EQ(s.worldObjPhysics[SCENE_OBJECTS - 1], nullptr);
    EXPECT_EQ(runSettings(s), startRunSettings());
    EXPECT_EQ(s.worldBoneTrees[0]->lastKeyA, -1);
    // The expected matrix is put together from the same placement: identity, then the 90 degree
    // turn about y, then the translation.
    Mat4 expected;
    mat4Identity(expected);
    mat4RotateEulerDeg(expected, 0, 90, 0);
    mat4AddTranslation(expected, 1, 2, 3);
    for (int k = 0; k < 16; ++k)
        EXPECT_FLOAT_EQ(crate->worldMatrix.m[k], expected.m[k]) << k;
    EXPECT_EQ(crate->transformMode, 0);
    const int last = SCENE_OBJECTS - 1;
    // In the last slot the two shown tables and both animation tables read 1, and the C and D
    // flags read 0.
    EXPECT_EQ((std::vector<int>{s.objectFlagsA[last], s.objectFlagsB[last], s.objectFlagsC[last], s.objectFlagsD[last],
                                s.addedAnimMode[last], s.worldAnimMode[last]}),
              (std::vector<int>{1, 1, 0, 0, 1, 1}));
    EXPECT_EQ(s.physicsLink[last], -1);
    EXPECT_EQ(s.addedPhysicsEnv[last], -666);
    EXPECT_EQ(s.objectCollides[last], 1);
    EXPECT_EQ(s.cloneCount, 0);
}

} // namespace
