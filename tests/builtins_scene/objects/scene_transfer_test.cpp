// Objects between the current and the main scene, scene selection, the scene backup, the objects a
// run added after set-up, and the selective scene reset.

#include "../scene_object_fixture.h"

#include "builtins/scene/objects/added_objects.h"
#include "builtins/scene/scene_access.h"
#include "device/lights/light_map_atlas.h"
#include "mesh/primitives/primitives.h"
#include "physics/collision/obb_tree.h"
#include "physics/bodies/physics_bodies.h"
#include "physics/bodies/physics_props.h"
#include "physics/physics_world.h"
#include "player/frame/frame_hooks.h"
#include "player/frame/frame_refresh.h"
#include "player/frame/keyframe_store.h"
#include "scene/scene_backup.h"
#include "scene/secondary/secondary_scene.h"
#include "device_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// The slot of secondarySceneTable under which the tests' own scene is registered, and so the
// number that sceneGet and sceneSet use for it.
constexpr int32_t TRANSFER_SLOT = 5;

void emptyMainScene() {
    for (int32_t i = 0; i < mainScene.worldCount; ++i) sceneDropWorld(&mainScene, i);
    for (int32_t i = 0; i < mainScene.addedCount; ++i) sceneDropAdded(&mainScene, i);
    // The counts bound both loops above, so they are cleared only after the objects are dropped.
    mainScene.worldCount = mainScene.addedCount = 0;
}

void freeSceneBackup() {
    // The loops run over the whole arrays and not up to the counts, so an object is released even
    // where a count no longer covers its slot.
    for (MeshObject*& o : sceneBackup.world) sceneReleaseMesh(o);
    for (MeshObject*& o : sceneBackup.added) sceneReleaseMesh(o);
    sceneBackup.valid = 0;
    sceneBackup.worldCount = sceneBackup.addedCount = sceneBackup.lightCount = 0;
}

// Sets up two scenes to move objects between: the fixture's own scene, current and registered as a
// secondary scene, and the global main scene. The main scene and the backup are shared by all
// tests in the program, so TearDown has to leave both empty.
class SceneTransfer : public SceneObjects {
protected:
    void SetUp() override {
        // The base creates the scene that the record below points to, so it has to run first.
        SceneObjects::SetUp();
        physicsRegisterMeshHooks();
        physicsRegisterSceneHooks();
        record = secondarySceneInit(new SecondaryScene);
        // The record only borrows the scene, which stays owned by the fixture's smart pointer.
        record->scene = scene.get();
        secondarySceneTable[TRANSFER_SLOT] = record;
        selectedObject = nullptr;
    }
    void TearDown() override {
        // Tests change the current scene through sceneSet, so it is set back before the cleanup.
        currentScene = scene.get();
        selectedObject = nullptr;
        freeSceneBackup();
        emptyMainScene();
        secondarySceneTable[TRANSFER_SLOT] = nullptr;
        // The scene is detached before the record is destroyed, because the fixture still owns it
        // and takes it down afterwards.
        record->scene = nullptr;
        secondarySceneDestroy(record, 1);
        SceneObjects::TearDown();
        // The main scene outlives the test: it must not keep the environments destroyed here.
        for (PhysicsWorld*& w : mainScene.physicsWorlds)
            if (std::find(worlds.begin(), worlds.end(), w) != worlds.end()) w = nullptr;
        // The environments go last, once the objects with bodies in them are dropped and the main
        // scene's pointers to them are cleared.
        for (PhysicsWorld* w : worlds) physicsDestroyWorld(w, 1);
    }
    // Every flag is set to a value that a fresh copy must not have, including changed, which is 0
    // here and has to be 1 on the copy. A status carried over from the source would therefore
    // show.
    static MeshObject* marked(const char* name) {
        MeshObject* o = object(name, {{1, 2, 3}});
        o->renderFlags0 = 5;
        o->renderFlags1 = 9;
        o->envMapped = 1;
        o->changed = 0;
        return o;
    }
    static int32_t mainAdded(MeshObject* o) { return sceneAppendAdded(&mainScene, o); }
    static int32_t mainWorld(MeshObject* o) { return sceneAppendWorld(&mainScene, o); }
    // The world is both placed in the scene's slot and noted in worlds, which is what TearDown
    // destroys.
    PhysicsWorld* environment(SceneContext* s, int32_t env) {
        PhysicsWorld* w = worlds.emplace_back(physicsCreateWorld());
        s->physicsWorlds[env] = w;
        return w;
    }

    SecondaryScene* record = nullptr;
    std::vector<PhysicsWorld*> worlds;
};

TEST_F(SceneTransfer, CopiesCarryTheStatusOfTheirReceivingTable) {
    // The three sources have different names, so the name of a copy shows which scene and which
    // table it was taken from.
    addAdded(marked("current added"));
    mainAdded(marked("main added"));
    mainWorld(marked("main world"));
    struct Case {
        const char* declaration;
        bool toMain, toAdded;
        const char* source;
    };
    const Case cases[] = {
        {"int uploadAddedToScene(int wo)", true, false, "current added"},
        {"int uploadAddedToSceneAdditionnals(int wo)", true, true, "current added"},
        {"int downloadAddedToScene(int wo)", false, false, "main added"},
        {"int downloadAddedToSceneAdditionnals(int wo)", false, true, "main added"},
        {"int downloadWorldToScene(int wo)", false, false, "main world"},
        {"int downloadWorldToSceneAdditionnals(int wo)", false, true, "main world"},
    };
    for (const Case& c : cases) {
        SceneContext* to = c.toMain ? &mainScene : scene.get();
        // Taken before the call, because the count of the receiving table is the index the copy
        // gets. The tables grow from case to case: the third case appends world object 0 to the
        // current scene, the fifth world object 1.
        const int32_t before = c.toAdded ? to->addedCount : to->worldCount;
        EXPECT_EQ(callInt(c.declaration, BuiltinArgs().i(0, 0)), before) << c.declaration;
        MeshObject* copy = c.toAdded ? to->addedObjects[before] : to->worldObjects[before];
        ASSERT_NE(copy, nullptr) << c.declaration;
        EXPECT_STREQ(copy->name, c.source);
        EXPECT_EQ(copy->renderFlags0, 0) << c.declaration;
        // This flag depends on the receiving table alone: 2 in an added table and 0 in a world
        // table, whatever the source was.
        EXPECT_EQ(copy->renderFlags1, c.toAdded ? 2 : 0) << c.declaration;
        EXPECT_EQ(copy->envMapped, 0) << c.declaration;
        EXPECT_EQ(copy->changed, 1) << c.declaration;
        EXPECT_EQ(copy->vertices[0].position.y, 2.0f) << c.declaration;
        // No table reaches index 40, so each row refuses a missing source with -1.
        EXPECT_EQ(callInt(c.declaration, BuiltinArgs().i(0, 40)), -1) << c.declaration;
    }
    // Index 1 is the copy uploaded from current object 0. Separate vertex arrays mean that either
    // object can be changed or freed without the other.
    EXPECT_NE(mainScene.addedObjects[1]->vertices, scene->addedObjects[0]->vertices);
}

// The placed copies also write the main store's base placement at their new index.
TEST_F(SceneTransfer, PlacedUploadsWriteTheBasePlacement) {
    addAdded(marked("a"));
    mainWorld(marked("w"));
    Floats p(0.0f), r(0.0f);
    p.f[0] = 7;
    p.f[2] = -3;
    r.f[1] = 45;
    for (bool added : {false, true}) {
        BuiltinArgs a;
        a.i(0, 0).vec(1, p.f).vec(2, r.f);
        const int32_t n = callInt(added ? "int uploadAddedToSceneAdditionnalsPlaced(int wo,vector p,vector r)"
                                        : "int uploadAddedToScenePlaced(int wo,vector p,vector r)",
                                  a);
        // The main world table already holds one object, so the copy lands at 1; the main added
        // table is empty, so it lands at 0.
        ASSERT_EQ(n, added ? 0 : 1);
        const MeshObject* copy = added ? mainScene.addedObjects[n] : mainScene.worldObjects[n];
        EXPECT_EQ(copy->position.x, 7.0f);
        EXPECT_EQ(copy->rotation.y, 45.0f);
        // The keyframe store is global. The entries written here are read through these references
        // and then zeroed below, so that later tests do not find this placement.
        const Vec3& base = (added ? mainKeyframeStore.addedBasePosition : mainKeyframeStore.worldBasePosition)[n];
        const Vec3& baseR = (added ? mainKeyframeStore.addedBaseRotation : mainKeyframeStore.worldBaseRotation)[n];
        EXPECT_EQ(base.z, -3.0f);
        EXPECT_EQ(baseR.y, 45.0f);
        (added ? mainKeyframeStore.addedBasePosition : mainKeyframeStore.worldBasePosition)[n] = {};
        (added ? mainKeyframeStore.addedBaseRotation : mainKeyframeStore.worldBaseRotation)[n] = {};
    }
}

TEST_F(SceneTransfer, ReplacementFreesTheOldObjectOrChangesNothing) {
    addAdded(marked("new"));
    mainWorld(marked("old world"));
    mainAdded(marked("old added"));
    PhysicsWorld* w = environment(&mainScene, 3);
    MeshObject* cube = new MeshObject;
    meshBuildCube(cube, 2, 2, 2);
    // The cube becomes added object 1, behind "old added". It is the one with a physics body, so
    // replacing it also tests that the body goes.
    const int32_t prop = mainAdded(cube);
    ASSERT_TRUE(physicsCreatePropBody(&mainScene, 3, prop));
    // The selection points at the object about to be replaced, to show that no pointer to the
    // freed object is kept.
    selectedObject = mainScene.worldObjects[0];
    // The added table holds two objects, so 3 lies past its end, as 8192 does, and -1 lies before
    // it.
    for (int32_t dest : {-1, 3, 8192})
        EXPECT_EQ(callInt("int replaceAddedToSceneAdditionnals(int wo,int dest)", BuiltinArgs().i(0, 0).i(1, dest)), 0);
    // The world table holds one object, so 1 is the first index outside it. A replacement never
    // appends.
    EXPECT_EQ(callInt("int replaceAddedToScene(int wo,int dest)", BuiltinArgs().i(0, 0).i(1, 1)), 0);
    EXPECT_STREQ(mainScene.worldObjects[0]->name, "old world");
    // These rows answer 1 for success and 0 for refusal, unlike the uploads, which answer an index
    // or -1.
    EXPECT_EQ(callInt("int replaceAddedToScene(int wo,int dest)", BuiltinArgs().i(0, 0).i(1, 0)), 1);
    EXPECT_STREQ(mainScene.worldObjects[0]->name, "new");
    EXPECT_EQ(mainScene.worldObjects[0]->renderFlags1, 0);
    EXPECT_EQ(selectedObject, nullptr);
    EXPECT_EQ(callInt("int replaceAddedToSceneAdditionnals(int wo,int dest)", BuiltinArgs().i(0, 0).i(1, prop)), 1);
    EXPECT_EQ(mainScene.addedObjects[prop]->renderFlags1, 2);
    // Replacing the prop has removed its body from the environment as well as from the scene's
    // slot.
    EXPECT_EQ(w->bodyCount, 0);
    EXPECT_EQ(mainScene.propBodies[prop], nullptr);
    // The new object took over the old index, so the count is still two and other indices keep
    // their meaning.
    EXPECT_EQ(mainScene.addedCount, 2);
}

TEST_F(SceneTransfer, SceneSelection) {
    EXPECT_EQ(callInt("int sceneGet()"), TRANSFER_SLOT);
    struct Case {
        int32_t scn, result;
        SceneContext* current;
    };
    // Both -1 and -666 choose the main scene. The refused numbers come after -666, so the main
    // scene is current before and after each of them.
    const Case cases[] = {
        {-1, 0, &mainScene}, {TRANSFER_SLOT, 0, scene.get()}, {-666, 0, &mainScene},
        {TRANSFER_SLOT + 1, -1, &mainScene}, {8192, -1, &mainScene}, {-2, -1, &mainScene},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(callInt("int sceneSet(int scn)", BuiltinArgs().i(0, c.scn)), c.result) << c.scn;
        EXPECT_EQ(currentScene, c.current) << c.scn;
    }
    // The main scene is current after the loop, and sceneGet reports it as -1, the same number
    // sceneSet accepts for it.
    EXPECT_EQ(callInt("int sceneGet()"), -1);
    // With the slot empty the current scene is neither the main scene nor found in the table,
    // which has its own answer, 111111.
    secondarySceneTable[TRANSFER_SLOT] = nullptr;
    currentScene = scene.get();
    EXPECT_EQ(callInt("int sceneGet()"), 111111);
    // The record is put back so that slot 5 is filled again and just the numbers listed below are
    // refused.
    secondarySceneTable[TRANSFER_SLOT] = record;
    for (int32_t scn : {TRANSFER_SLOT + 1, -7, 9000})
        EXPECT_EQ(callInt("int sceneSetContainers(int scn)", BuiltinArgs().i(0, scn)), -1) << scn;
}

// Backup, add, restore: the counts and lights come back exactly; the objects that were added go with
// their bodies, and the selection forgets them.
TEST_F(SceneTransfer, RestoreBringsBackTheBackedUpScene) {
    addAdded(marked("kept"));
    addWorld(marked("world"));
    scene->lightCount = 3;
    // Light 2 is the last one within the count of three, so restoring too few lights would show
    // here.
    scene->sceneLights[2].range = 42;
    EXPECT_EQ(callInt("int backupSceneData()"), 0);
    EXPECT_EQ(callInt("int backupSceneData()"), 0);  // the first backup is freed
    EXPECT_EQ(sceneBackup.valid, 1);
    PhysicsWorld* w = environment(scene.get(), 0);
    MeshObject* cube = new MeshObject;
    meshBuildCube(cube, 2, 2, 2);
    // Added after the backup, so it gets index 1, beyond the one added object that was backed up.
    // Restoring has to drop it with its body.
    const int32_t prop = addAdded(cube);
    ASSERT_TRUE(physicsCreatePropBody(scene.get(), 0, prop));
    selectedObject = cube;
    scene->lightCount = 5;
    scene->sceneLights[2].range = 1;
    // This writes into the vertices of the live object. Reading 1 again after the restore shows
    // that the backup has vertex data of its own.
    scene->addedObjects[0]->vertices[0].position.x = 99;
    EXPECT_EQ(callInt("int restoreSceneData()"), 0);
    EXPECT_EQ(scene->addedCount, 1);
    EXPECT_EQ(scene->worldCount, 1);
    EXPECT_EQ(scene->lightCount, 3);
    EXPECT_EQ(scene->sceneLights[2].range, 42.0f);
    EXPECT_EQ(scene->addedObjects[0]->vertices[0].position.x, 1.0f);
    EXPECT_EQ(w->bodyCount, 0);
    EXPECT_EQ(scene->propBodies[prop], nullptr);
    EXPECT_EQ(selectedObject, nullptr);

    EXPECT_EQ(callInt("int cleanSceneData()"), 0);
    // Cleaning again with no backup left also answers 0, so a script may call it without checking.
    EXPECT_EQ(callInt("int cleanSceneData()"), 0);
    EXPECT_EQ(sceneBackup.valid, 0);
    EXPECT_EQ(callInt("int restoreSceneData()"), 0);  // no backup: the scene ends empty
    EXPECT_EQ(scene->addedCount, 0);
    EXPECT_EQ(scene->worldCount, 0);
    EXPECT_EQ(scene->lightCount, 0);
}

TEST_F(SceneTransfer, RestoreBaseAddedDropsWhatTheRunAdded) {
    for (const char* name : {"a", "b", "c"}) addAdded(marked(name));
    // savedAddedCount is the number of objects to keep from the front: with 2, "a" and "b" stay
    // and slot 2 is emptied.
    scene->savedAddedCount = 2;
    EXPECT_EQ(callInt("int restoreBaseAdded()"), 0);
    EXPECT_EQ(scene->addedCount, 2);
    EXPECT_EQ(scene->addedObjects[2], nullptr);
    // Zero is a valid count and drops all that is left.
    scene->savedAddedCount = 0;
    EXPECT_EQ(callInt("int restoreBaseAdded()"), 0);
    EXPECT_EQ(scene->addedCount, 0);
    EXPECT_EQ(scene->addedObjects[0], nullptr);
}

// The reset on a device: what it keeps, and what it always does.
class SceneCleaning : public RecordedDevice {
protected:
    void SetUp() override {
        RecordedDevice::SetUp();
        scene = makeScene();
        scene->device = dev.get();
        currentScene = scene.get();
        sceneSetOperationsDevice(dev.get());
        savedStores = mainSceneStores;
        // The stores of the main scene are global, so they are saved and replaced by empty ones
        // for the length of a test.
        mainSceneStores = {};
        savedWhite = frameHooks.textureSlotMakeWhite;
        // The hook takes a plain function pointer, so the lambda can't capture and writes to a
        // static member. Slot and size are packed into one number: slot 2 with size 64 would be
        // 2064.
        frameHooks.textureSlotMakeWhite = [](int32_t slot, int32_t size) { whitened = slot * 1000 + size; };
        whitened = -1;
    }
    void TearDown() override {
        frameHooks.textureSlotMakeWhite = savedWhite;
        // The main stores are selected while the test's own values are still in place; the saved
        // ones are written back after that.
        mainSceneStoresSelect();
        mainSceneStores = savedStores;
        // The global pointers are moved off the test's objects before the scene holding them is
        // destroyed, and the device goes after the scene.
        currentScene = &mainScene;
        selectedObject = nullptr;
        scene.reset();
        sceneSetOperationsDevice(nullptr);
        RecordedDevice::TearDown();
    }
    static inline int32_t whitened = -1;
    ScenePtr scene;
    MainSceneStores savedStores{};
    void (*savedWhite)(int32_t, int32_t) = nullptr;
};

TEST_F(SceneCleaning, AllOnesKeepsObjectsButStillResetsTheRest) {
    MeshObject* kept = new MeshObject;
    sceneAppendAdded(scene.get(), kept);
    sceneAppendWorld(scene.get(), new MeshObject);
    scene->buffersActive = 1;
    scene->highQualityMode = 1;
    scene->selectedObject = scene->selectedObject2 = 3;
    refreshLastAddedCount = refreshLastWorldCount = 5;
    // Creates an atlas entry first, so that the empty list checked after the reset is a result of
    // the reset.
    devAtlasResetSingle(*dev, 1, 1, 1);
    ASSERT_GT(dev->atlasList->count, 0);
    EXPECT_EQ(callInt("int SceneClean(int wo,int woadd,int veg,int textures,int light)",
                      BuiltinArgs().i(0, 1).i(1, 1).i(2, 1).i(3, 1).i(4, 1)),
              0);
    EXPECT_EQ(scene->addedCount, 1);
    EXPECT_EQ(scene->addedObjects[0], kept);
    EXPECT_EQ(scene->worldCount, 1);
    // The atlas list is emptied and the white texture made although all five arguments are 1:
    // keeping the objects does not stop this part.
    EXPECT_EQ(dev->atlasList->count, 0);
    // 128 unpacks to slot 0 and size 128.
    EXPECT_EQ(whitened, 128);
    EXPECT_EQ(scene->buffersActive, 0);
    EXPECT_EQ(scene->highQualityMode, 0);
    EXPECT_EQ(scene->plantShadowMode, 666);  // mode command 18
    EXPECT_EQ(scene->selectedObject, -1);
    EXPECT_EQ(scene->selectedObject2, -1);
    // The remembered counts go to -1, which no real count equals, so a later comparison can't find
    // them unchanged.
    EXPECT_EQ(refreshLastAddedCount, -1);
    EXPECT_EQ(refreshLastWorldCount, -1);
    for (int32_t* flag : {&scene->cleanWorld, &scene->cleanAdded, &scene->cleanVegetation, &scene->cleanTextures,
                          &scene->cleanLights})
        EXPECT_EQ(*flag, 1);
    EXPECT_EQ(sceneCleanKeep.added, 1);

    selectedObject = kept;
    // Now just the second argument is 0, so the added objects go while the world object stays. The
    // selected object is among those freed, so the selection has to be cleared.
    EXPECT_EQ(callInt("int SceneClean(int wo,int woadd,int veg,int textures,int light)",
                      BuiltinArgs().i(0, 1).i(1, 0).i(2, 1).i(3, 1).i(4, 1)),
              0);
    EXPECT_EQ(scene->addedCount, 0);
    EXPECT_EQ(scene->worldCount, 1);
    EXPECT_EQ(selectedObject, nullptr);
    EXPECT_EQ(sceneCleanKeep.added, 0);
}

// An argument other than 0 or 1 clears nothing of its category: the objects stay in their slots and
// counted (they were forgotten without being freed).
TEST_F(SceneCleaning, ArgumentsOtherThanZeroKeepTheirObjects) {
    for (const int32_t keep : {2, -1, INT32_MAX, INT32_MIN}) {
        MeshObject* world = new MeshObject;
        MeshObject* added = new MeshObject;
        // Index 0 on each pass shows that the clearing call at the end of the pass before left the
        // table empty.
        ASSERT_EQ(sceneAppendWorld(scene.get(), world), 0);
        ASSERT_EQ(sceneAppendAdded(scene.get(), added), 0);
        EXPECT_EQ(callInt("int SceneClean(int wo,int woadd,int veg,int textures,int light)",
                          BuiltinArgs().i(0, keep).i(1, keep).i(2, 1).i(3, 1).i(4, 1)),
                  0);
        EXPECT_EQ(scene->worldCount, 1) << keep;
        // The pointer is compared as well as the count, since a kept object has to stay in its
        // slot and not merely be counted.
        EXPECT_EQ(scene->worldObjects[0], world) << keep;
        EXPECT_EQ(scene->addedCount, 1) << keep;
        EXPECT_EQ(scene->addedObjects[0], added) << keep;
        // 0 clears them.
        callInt("int SceneClean(int wo,int woadd,int veg,int textures,int light)",
                BuiltinArgs().i(0, 0).i(1, 0).i(2, 1).i(3, 1).i(4, 1));
        EXPECT_EQ(scene->worldCount, 0);
        EXPECT_EQ(scene->addedObjects[0], nullptr);
    }
}

// The restored copies replace objects whose buffers were freed: where the scene's buffers exist the
// copies get their own at once.
TEST_F(SceneCleaning, RestoredObjectsGetBuffersWhereTheSceneHasThem) {
    MeshObject* cube = new MeshObject;
    meshBuildCube(cube, 2, 2, 2);
    const int32_t n = sceneAppendAdded(scene.get(), cube);
    // The buffers are made for the first object before the backup, so the scene has buffers when
    // its objects are replaced.
    ASSERT_EQ(callInt("int vertexBuffer(int wo)", BuiltinArgs().i(0, n)), 0);
    ASSERT_NE(scene->addedBuffers[n], nullptr);
    // Marks the scene as having its buffers, the condition under which the restored copies get
    // theirs during the restore.
    scene->buffersActive = 1;
    EXPECT_EQ(callInt("int backupSceneData()"), 0);
    EXPECT_EQ(callInt("int restoreSceneData()"), 0);
    EXPECT_NE(scene->addedObjects[n], nullptr);
    EXPECT_NE(scene->addedBuffers[n], nullptr);
    // This fixture's TearDown does not touch the global backup, so the test frees it itself.
    freeSceneBackup();
}

TEST_F(SceneCleaning, ContainersFollowTheChosenScene) {
    SecondaryScene* r = secondarySceneInit(new SecondaryScene);
    r->scene = scene.get();
    r->textureStore = dev->mainStore;
    r->atlasStore = dev->atlasStore;
    secondarySceneTable[TRANSFER_SLOT] = r;
    // Remembered to show that choosing containers moves the device's lists but leaves the current
    // scene alone, unlike sceneSet.
    const SceneContext* before = currentScene;
    EXPECT_EQ(callInt("int sceneSetContainers(int scn)", BuiltinArgs().i(0, TRANSFER_SLOT)), 0);
    // The device points at the record's own entries rather than at a copy, so the record has to
    // outlive this selection.
    EXPECT_EQ(dev->atlasList, &r->atlasEntries);
    EXPECT_EQ(currentScene, before);
    EXPECT_EQ(callInt("int sceneSetContainers(int scn)", BuiltinArgs().i(0, -666)), 0);
    EXPECT_EQ(dev->atlasList, mainSceneStores.atlasEntries);
    // The record leaves the table before it is destroyed, and gives up the scene first because the
    // fixture owns that.
    secondarySceneTable[TRANSFER_SLOT] = nullptr;
    r->scene = nullptr;
    secondarySceneDestroy(r, 1);
}

}  // namespace
