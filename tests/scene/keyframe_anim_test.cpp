/*
 * Exercises keyframe playback from the choice of two keys and a blend fraction up to a whole frame
 * step over camera, world objects and added objects. Most tests fill a store with values that grow
 * evenly with the key number, so an expected result is the step size times the fractional key. A
 * key marked as a cut holds some values and lets others run on, and the tests pin down which.
 * Calls beyond the stored keys must leave their target alone. Several results pass through globals
 * (the view camera, the morph hook, the animation offsets, the main scene), which the tests reset
 * around their use.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "bone_fixtures.h"
#include "mesh/mesh_object.h"
#include "player/frame/keyframe_store.h"
#include "player/window/view_camera.h"
#include "scene/keyframe_anim.h"
#include "scene_fixtures.h"

namespace {

// Keys 0..3; world object 0 and added object 0 with keys; key 1 is a cut.
class KeyframeAnimTest : public SceneTest {
protected:
    // Positions step by 10 and rotations by 90 degrees per key, so keys 2 and 3 at t = 0.25 mean
    // 22.5 and 202.5. World objects move along x and added ones along y, which keeps the two rows
    // from being mistaken for each other.
    void SetUp() override
    {
        SceneTest::SetUp();
        scene = makeScene();
        store = std::make_unique<KeyframeStore>();
        store->lastKey = 3;
        // The cut applies to the span that starts at key 1, that is from key 1 to key 2.
        store->cut[1] = 1;
        for (int k = 0; k < 4; ++k) {
            const float f = float(k);
            store->zoomKeys.push_back(10 * f);
            store->cameraKeys.push_back({f, 0, 0});
            store->targetKeys.push_back({0, f, 0});
            store->targetOffsetKeys.push_back({0, 0, f});
            store->keyArrays.worldPosition[0].push_back({10 * f, 0, 0});
            store->keyArrays.worldRotation[0].push_back({0, 0, 90 * f});
            store->keyArrays.worldBoneKey[0].push_back(0);
            store->keyArrays.addedPosition[0].push_back({0, 10 * f, 0});
            store->keyArrays.addedRotation[0].push_back({0, 0, 0});
            store->keyArrays.addedOrientation[0].push_back({1, 0, 0, 0});
            store->keyArrays.addedMorphKey[0].push_back(0);
        }
        // Orientations keep the real part first, so {1, 0, 0, 0} is no turn. Only key 2 is turned;
        // its neighbours stay at identity.
        store->keyArrays.addedOrientation[0][2] = {0, 0, 0, 1};  // half a turn about z
        world = mesh();
        added = mesh();
        scene->worldObjects[0] = world;
        scene->addedObjects[0] = added;
        scene->worldCount = scene->addedCount = 1;
        scene->keyframes = store.get();
    }
    void TearDown() override
    {
        // Tests put a tree of their own here, which is gone once the test body ends.
        scene->worldBoneTrees[0] = nullptr;
        // The store member is destroyed before the scene, as it is declared after it, so the scene
        // must drop its pointer first.
        scene->keyframes = nullptr;
        addedApplyMorph = nullptr;
        animationOffsetPosition = animationOffsetRotation = Vec3{};
        SceneTest::TearDown();
    }
    ScenePtr scene;
    std::unique_ptr<KeyframeStore> store;
    MeshObject* world = nullptr;
    MeshObject* added = nullptr;
};

TEST(KeyframeBlend, BoneAndMorphKeyNumbers)
{
    // The input is two key numbers, the frame fraction t, and the fraction to use when the numbers
    // are not neighbours. The result has the lower key first: going from 4 to 3 at 0.25 is key
    // 3.75, hence keys 3 and 4 at 0.75. A held key still names a successor, 5 and 6, but gives it
    // no weight.
    const struct {
        float f, g, t, apart;
        int32_t a, b;
        float fraction;
    } cases[] = {
        {3, 7, 0.6f, 0.0f, 3, 7, 0.0f},     // bones apart: key 3 exactly, whatever t
        {3, 4, 0.5f, 0.0f, 3, 4, 0.5f},     // neighbours walk through
        {4, 3, 0.25f, 0.0f, 3, 4, 0.75f},   // backwards
        {3, 7, 0.25f, 0.25f, 3, 7, 0.25f},  // morphs apart blend at t
        {5, 5, 0.9f, 0.0f, 5, 6, 0.0f},     // one key held
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.f << " " << c.g << " " << c.t);
        const KeyBlend k = keyframeBlendKeys(c.f, c.g, c.t, c.apart);
        EXPECT_EQ(k.keyA, c.a);
        EXPECT_EQ(k.keyB, c.b);
        EXPECT_FLOAT_EQ(k.fraction, c.fraction);
    }
}

TEST_F(KeyframeAnimTest, CameraZoomCrossesACutTheViewDoesNot)
{
    // The view camera is global, so it starts from defaults here.
    viewCamera = ViewCamera{};
    sceneAnimCameraAt(scene.get(), store.get(), 0, 1, 0.5f);
    EXPECT_FLOAT_EQ(viewCamera.eye.x, 0.5f);
    EXPECT_FLOAT_EQ(viewCamera.target.y, 0.5f);
    EXPECT_FLOAT_EQ(viewCamera.targetOffset.z, 0.5f);
    EXPECT_FLOAT_EQ(viewCamera.zoom, 5.0f);
    sceneAnimCameraAt(scene.get(), store.get(), 1, 2, 0.5f);
    // Key 1 is a cut: eye, target and offset stay at key 1's values while zoom goes on from 10
    // towards 20 and reaches 15.
    EXPECT_FLOAT_EQ(viewCamera.eye.x, 1.0f);
    EXPECT_FLOAT_EQ(viewCamera.targetOffset.z, 1.0f);
    EXPECT_FLOAT_EQ(viewCamera.zoom, 15.0f);
    // Past the arrays: refused, nothing moves.
    sceneAnimCameraAt(scene.get(), store.get(), 3, 4, 0.5f);
    // Key 4 does not exist, so the zoom keeps the 15 of the call before.
    EXPECT_FLOAT_EQ(viewCamera.zoom, 15.0f);
}

TEST_F(KeyframeAnimTest, WorldObjectBetweenKeysAndAtACut)
{
    auto tree = makeTree({-1});
    scene->worldBoneTrees[0] = tree.get();
    store->keyArrays.worldBoneKey[0] = {3, 7, 4, 3};
    animationOffsetPosition = {0, 1, 0};
    // The position is 20 + 0.25 * 10 = 22.5, with the global offset adding 1 to y; the rotation is
    // 180 + 0.25 * 90 = 202.5. The bone numbers run from 4 back to 3, which is 3.75, so the pose
    // is keys 3 and 4 at 0.75.
    sceneAnimWorldObjectAt(scene.get(), store.get(), 0, 2, 3, 0.25f);
    EXPECT_FLOAT_EQ(world->position.x, 22.5f);
    EXPECT_FLOAT_EQ(world->position.y, 1.0f);
    EXPECT_FLOAT_EQ(world->rotation.z, 202.5f);
    EXPECT_FLOAT_EQ(world->worldMatrix.m[12], 22.5f);
    EXPECT_FLOAT_EQ(world->worldMatrix.m[13], 1.0f);
    EXPECT_NEAR(world->worldMatrix.m[0], std::cos(202.5 * M_PI / 180), 1e-5);
    EXPECT_EQ(tree->lastKeyA, 3);
    EXPECT_EQ(tree->lastKeyB, 4);
    EXPECT_FLOAT_EQ(tree->lastT, 0.75f);

    // At the cut on key 1: key 1's placement, the matrix and pose kept.
    const Mat4 before = world->worldMatrix;
    // Position and rotation fields jump to key 1, but matrix and pose are not rebuilt, so the
    // matrix is compared byte for byte with the copy taken before.
    sceneAnimWorldObjectAt(scene.get(), store.get(), 0, 1, 2, 0.5f);
    EXPECT_FLOAT_EQ(world->position.x, 10.0f);
    EXPECT_FLOAT_EQ(world->rotation.z, 90.0f);
    EXPECT_EQ(std::memcmp(&before, &world->worldMatrix, sizeof before), 0);
    EXPECT_EQ(tree->lastKeyA, 3);

    // Bone numbers apart hold the first; out of range leave the pose.
    store->keyArrays.worldBoneKey[0] = {3, 0, 7, 1024};
    // This span starts at key 0, which is no cut, so the pose is applied although key 1 lies in
    // between. Bone keys 3 and 7 are not neighbours, so 0.6 is dropped and key 3 is held.
    sceneAnimWorldObjectAt(scene.get(), store.get(), 0, 0, 2, 0.6f);
    EXPECT_EQ(tree->lastKeyA, 3);
    EXPECT_EQ(tree->lastKeyB, 7);
    EXPECT_FLOAT_EQ(tree->lastT, 0.0f);
    // Bone key 1024 is out of range, so the tree still shows the 3 and 7 of the call before.
    sceneAnimWorldObjectAt(scene.get(), store.get(), 0, 2, 3, 0.6f);
    EXPECT_EQ(tree->lastKeyB, 7);

    // A key past the last one leaves the object untouched.
    world->position = {-1, -1, -1};
    sceneAnimWorldObjectAt(scene.get(), store.get(), 0, 3, 4, 0.5f);
    EXPECT_FLOAT_EQ(world->position.x, -1.0f);
}

TEST_F(KeyframeAnimTest, AddedObjectTurnsAcrossACutAndMorphs)
{
    scene->addedAnimMode[0] = 1;
    // Unlike a world object, an added one still has its matrix built at a cut: the position is
    // held at key 1 while the orientation blends on towards key 2.
    sceneAnimAddedObjectAt(scene.get(), store.get(), 0, 1, 2, 0.5f);
    EXPECT_FLOAT_EQ(added->position.y, 10.0f);  // key 1's position at the cut
    EXPECT_EQ(added->transformMode, 512);
    // Orientation halfway to half a turn about z: a quarter turn, x goes to +-y.
    EXPECT_NEAR(std::fabs(added->worldMatrix.m[1]), 1.0f, 1e-5);
    EXPECT_NEAR(added->worldMatrix.m[0], 0.0f, 1e-5);
    EXPECT_FLOAT_EQ(added->worldMatrix.m[13], 10.0f);

    // Position only: identity orientation, rotation fields untouched.
    scene->addedAnimMode[0] = 111;
    added->rotation = {0, 0, 0};
    sceneAnimAddedObjectAt(scene.get(), store.get(), 0, 2, 3, 0.5f);
    EXPECT_FLOAT_EQ(added->position.y, 25.0f);
    EXPECT_FLOAT_EQ(added->worldMatrix.m[0], 1.0f);

    // Morph keys: blended through the hook only while the keys are inside the object's count.
    static KeyBlend seen;
    static int calls;
    calls = 0;
    addedApplyMorph = [](SceneContext*, int32_t, int32_t a, int32_t b, float t) {
        seen = {a, b, t};
        ++calls;
    };
    added->morphKeyCount = 8;
    store->keyArrays.addedMorphKey[0] = {0, 0, 3, 7};
    sceneAnimAddedObjectAt(scene.get(), store.get(), 0, 2, 3, 0.25f);
    // Morph keys 3 and 7 are far apart yet blend at t, where bone keys would hold the first one.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen.keyA, 3);
    EXPECT_EQ(seen.keyB, 7);
    EXPECT_FLOAT_EQ(seen.fraction, 0.25f);
    // With a count of 7 the valid keys are 0 to 6, so key 7 is refused and the hook is not called.
    added->morphKeyCount = 7;
    sceneAnimAddedObjectAt(scene.get(), store.get(), 0, 2, 3, 0.25f);
    // Its morph keys, 0 and 3, are inside the count, so only the cut keeps the hook from running.
    sceneAnimAddedObjectAt(scene.get(), store.get(), 0, 1, 2, 0.25f);  // at a cut: no morph
    EXPECT_EQ(calls, 1);
}

TEST_F(KeyframeAnimTest, RowsWithoutKeysAndBasePlacement)
{
    MeshObject* second = mesh();
    second->position = {4, 5, 6};
    second->rotation = {7, 8, 9};
    scene->addedObjects[1] = second;
    scene->addedCount = 2;
    // Row 1 of the key arrays was never filled, so the object keeps its place.
    sceneAnimAddedObjectAt(scene.get(), store.get(), 1, 0, 1, 0.5f);  // no arrays: refused
    EXPECT_FLOAT_EQ(second->position.x, 4.0f);
    world->position = {1, 2, 3};
    // Copies the current placement of the objects into the base arrays of the store that the scene
    // points at.
    sceneStoreAnimationBase(scene.get());
    EXPECT_FLOAT_EQ(store->addedBasePosition[1].y, 5.0f);
    EXPECT_FLOAT_EQ(store->addedBaseRotation[1].z, 9.0f);
    EXPECT_FLOAT_EQ(store->worldBasePosition[0].z, 3.0f);
}

// The playback guards: which objects the per-frame step places, as a table.
TEST_F(KeyframeAnimTest, PlaybackGuards)
{
    struct Case {
        const char* what;
        uint8_t disabled, worldMode, slotKindMark, addedMode;
        int32_t environment;
        bool worldMoves, addedMoves, addedMatrixRebuilt;
    };
    // An environment number of -666 or -1 leaves an animated added object to its keys, while 3
    // stops them. The slot-kind mark holds back world objects only. An object that is not animated
    // and has environment -666 gets its matrix rebuilt from its fields, but not when it is in
    // environment 2 or animation is disabled.
    const Case cases[] = {
        {"both animated", 0, 1, 0, 1, -666, true, true, false},
        {"animation disabled", 1, 1, 0, 1, -666, false, false, false},
        {"slot-kind mark", 0, 1, 1, 1, -666, false, true, false},
        {"added in a physics environment", 0, 1, 0, 1, 3, true, false, false},
        {"added environment number -1", 0, 1, 0, 1, -1, true, true, false},
        {"not animated, no environment", 0, 0, 0, 0, -666, false, false, true},
        {"not animated, in an environment", 0, 0, 0, 0, 2, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The value -1 lies on no key, so a move to 25 (halfway between keys 2 and 3) and an
        // untouched object cannot be confused.
        world->position = added->position = {-1, -1, -1};
        added->rotation = {0, 0, 0};
        added->worldMatrix = Mat4{};
        scene->animationDisabled = c.disabled;
        scene->worldAnimMode[0] = c.worldMode;
        scene->worldSlotKindMark[0] = c.slotKindMark;
        scene->addedAnimMode[0] = c.addedMode;
        scene->addedPhysicsEnv[0] = c.environment;
        scene->addedMorphedThisFrame[0] = 1;
        sceneAnimPlayAll(scene.get(), store.get(), 2, 3, 0.5f, false);
        EXPECT_EQ(world->position.x == 25.0f, c.worldMoves);
        EXPECT_EQ(added->position.y == 25.0f, c.addedMoves);
        // A rebuilt matrix carries the untouched position, so its x shift is -1; a keyed one would
        // carry the key's x of 0.
        EXPECT_EQ(added->worldMatrix.m[0] == 1.0f && added->worldMatrix.m[12] == -1.0f, c.addedMatrixRebuilt);
        // The mark lasts one frame: the step clears it in each case, even with animation disabled.
        EXPECT_EQ(scene->addedMorphedThisFrame[0], 0);
    }
}

TEST_F(KeyframeAnimTest, MorphedThisFrameSkipsTheMorphKeys)
{
    static int calls;
    calls = 0;
    addedApplyMorph = [](SceneContext*, int32_t, int32_t, int32_t, float) { ++calls; };
    added->morphKeyCount = 8;
    store->keyArrays.addedMorphKey[0] = {0, 0, 3, 4};
    // The mark says that this frame's morph is already done, so keyed morphs must not overwrite
    // it. The same call with the mark cleared reaches the hook.
    scene->addedMorphedThisFrame[0] = 1;
    sceneAnimAddedObjectAt(scene.get(), store.get(), 0, 2, 3, 0.25f);
    EXPECT_EQ(calls, 0);
    scene->addedMorphedThisFrame[0] = 0;
    sceneAnimAddedObjectAt(scene.get(), store.get(), 0, 2, 3, 0.25f);
    EXPECT_EQ(calls, 1);
}

} // namespace

namespace {

// The release frees the rows that hold keys, in every slot, and leaves the never-used ones empty.
TEST_F(KeyframeAnimTest, FreeingTheKeyArraysReleasesEveryHeldRow)
{
    // Filling the last slot shows that the release walks the whole table and does not stop at the
    // slots the scene uses.
    store->keyArrays.addedMorphKey[KEYFRAME_SLOTS - 1].push_back(1);
    keyframeFreeKeyArrays(*store);
    // Capacity is checked, not size, since clearing a vector would empty it and still keep its
    // memory.
    EXPECT_EQ(store->zoomKeys.capacity() + store->targetOffsetKeys.capacity(), 0u);
    EXPECT_EQ(store->keyArrays.worldPosition[0].capacity(), 0u);
    EXPECT_EQ(store->keyArrays.addedOrientation[0].capacity(), 0u);
    EXPECT_EQ(store->keyArrays.addedMorphKey[KEYFRAME_SLOTS - 1].capacity(), 0u);
    EXPECT_TRUE(store->keyArrays.worldRotation[1].empty());
}

TEST(KeyframeObjectsInstalled, PlaybackMovesOnlyAnimatedObjectsOfTheMainScene)
{
    // The rest writes into the global store, so the test stops here if the allocation fails.
    ASSERT_TRUE(keyframeStoreAllocate(1));
    mainKeyframeStore.keyArrays.worldPosition[0] = {{0, 0, 0}, {8, 0, 0}};
    mainKeyframeStore.keyArrays.worldPosition[1] = {{0, 0, 0}, {8, 0, 0}};
    MeshObject a, b;
    mainScene.worldObjects[0] = &a;
    mainScene.worldObjects[1] = &b;
    mainScene.worldCount = 2;
    mainScene.worldAnimMode[0] = 1;
    mainScene.worldAnimMode[1] = 0;  // whatever a test before left there
    sceneInstallKeyframeObjects();
    EXPECT_EQ(keyframeObjects.worldCount(), 2);
    // Both objects are offered to playback, but only the one with its mode set follows its keys: 8
    // * 0.25 = 2.
    for (int32_t i = 0; i < 2; ++i)
        keyframeObjects.animateWorld(i, 0, 1, 0.25f);
    EXPECT_FLOAT_EQ(a.position.x, 2.0f);
    EXPECT_FLOAT_EQ(b.position.x, 0.0f);
    // Applying a key directly does not look at the animation mode, so the object that playback
    // skipped now moves to key 1.
    keyframeObjects.applyWorldKey(1, 1);
    EXPECT_FLOAT_EQ(b.position.x, 8.0f);

    // The table, the scene slots and the store are global and the two meshes are on the stack, so
    // everything is put back before the test returns.
    keyframeObjects = keyframeObjectsNone();
    mainScene.worldObjects[0] = mainScene.worldObjects[1] = nullptr;
    mainScene.worldCount = 0;
    mainScene.worldAnimMode[0] = 0;
    keyframeStoreRelease();
}

} // namespace
