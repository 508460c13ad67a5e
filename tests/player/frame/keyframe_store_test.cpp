/*
 * Checks the keyframe store and the playback steps built on it against two world and two added
 * objects held in plain arrays. The fixture points the keyframeObjects hooks at those arrays, so
 * the store reads and places objects through getPlacement and setPlacement, and the tests then
 * compare the arrays, mainKeyframeStore and viewCamera. Some tests call the store directly, others
 * advance it through runFrameStep or frameDrive with the fake script host. The player's state is
 * global, so the fixture resets it both before and after each test.
 */
#include "../fake_script_host.h"
#include "../player_fixture.h"

#include "player/frame/frame_drive.h"
#include "player/frame/frame_step.h"
#include "player/frame/frame_timer.h"
#include "player/frame/keyframe_store.h"
#include "player/load/project_load.h"
#include "player/load/project_texts.h"
#include "player/run/main_program.h"
#include "player/window/view_camera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Placement {
    Vec3 position, rotation;
};
Placement worldObjects[2];
Placement addedObjects[2];
int animatedWorld = 0;

int32_t twoObjects() { return 2; }
// The flag picks the array and i indexes it unchecked, so i must be 0 or 1; the count of 2 from
// twoObjects sets that range.
void getPlacement(bool added, int32_t i, Vec3* p, Vec3* r) {
    const Placement& o = added ? addedObjects[i] : worldObjects[i];
    *p = o.position;
    *r = o.rotation;
}
void setPlacement(bool added, int32_t i, const Vec3& p, const Vec3& r) {
    Placement& o = added ? addedObjects[i] : worldObjects[i];
    o.position = p;
    o.rotation = r;
}
// Ignores its arguments, since the playback test needs only how often world objects are animated.
void countWorld(int32_t, int32_t, int32_t, float) { ++animatedWorld; }

// Exact comparison without a tolerance, because the expected placements are carried through the
// store rather than computed. A NaN component compares unequal.
bool same(const Vec3& a, const Vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

class Keyframes : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come first: it sets keyframeObjects to none and empties the fake host, so hooks
        // installed before it would be lost.
        resetPlayerState();
        keyframeObjects = keyframeObjectsNone();
        keyframeObjects.worldCount = twoObjects;
        keyframeObjects.addedCount = twoObjects;
        keyframeObjects.getPlacement = getPlacement;
        keyframeObjects.setPlacement = setPlacement;
        keyframeObjects.animateWorld = countWorld;
        worldObjects[0] = {{1, 2, 3}, {0, 90, 0}};
        worldObjects[1] = {{4, 5, 6}, {0, 0, 0}};
        addedObjects[0] = {{7, 8, 9}, {0, 90, 0}};
        addedObjects[1] = {{-1, -2, -3}, {10, 0, 0}};
        animatedWorld = 0;
        scriptHostOps = fakeScriptHostOps();
        restartPauseHook = noPause;
    }
    void TearDown() override {
        scriptHostOps = scriptHostOpsUnavailable();
        // Also takes the hooks into this file's arrays out of keyframeObjects, so a later test
        // cannot reach them.
        resetPlayerState();
    }
};

}  // namespace

TEST_F(Keyframes, ResetKeysToSceneFillsEveryKeyWithThePresentScene) {
    keyframeResetKeysToScene();  // no animation: nothing at all changes
    EXPECT_EQ(mainKeyframeStore.keyArrays.worldPosition[0].size(), 0u);
    // The argument is the number of the last key, so 3 gives the four keys 0 to 3.
    ASSERT_TRUE(keyframeStoreAllocate(3));
    // The loop count and the cut must go back to 0, while the zoom of 22 must be taken into every
    // key.
    mainKeyframeStore.loopCount = 5;
    mainKeyframeStore.cut[2] = 1;
    viewCamera.zoom = 22.0f;
    keyframeResetKeysToScene();
    const KeyframeStore& s = mainKeyframeStore;
    EXPECT_EQ(s.loopCount, 0);
    EXPECT_EQ(s.cut[2], 0);
    EXPECT_EQ(s.zoomKeys.size(), 4u);
    EXPECT_EQ(s.zoomKeys[3], 22.0f);
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(same(s.keyArrays.worldPosition[0][k], Vec3{1, 2, 3}));
        EXPECT_TRUE(same(s.keyArrays.worldRotation[0][k], Vec3{0, 90, 0}));
        EXPECT_EQ(s.keyArrays.worldBoneKey[0][k], 0.0f);
        EXPECT_TRUE(same(s.keyArrays.addedPosition[0][k], Vec3{7, 8, 9}));
        // The 90 degree turn of added object 0 goes into its orientation key, so the rotation key
        // must be zero or the turn would be held twice.
        EXPECT_TRUE(same(s.keyArrays.addedRotation[0][k], Vec3{}));
        Quat q;
        quatIdentity(q);
        quatFromEulerDeg(q, 0, 90, 0);
        EXPECT_EQ(std::memcmp(&s.keyArrays.addedOrientation[0][k], &q, sizeof(q)), 0);
    }
    // Slots without an object take their (zero) base placement too.
    EXPECT_TRUE(same(s.keyArrays.worldPosition[100][3], Vec3{}));
}

TEST_F(Keyframes, ReleaseEmptiesTheStoreAndPutsTheCameraOnItsDefaultOrbit) {
    ASSERT_TRUE(keyframeStoreAllocate(5));
    // The values set here differ from what the release must leave, such as speed 40 against the
    // default 10, so a field it passed over would show.
    mainKeyframeStore.speed = 40;
    mainKeyframeStore.currentKey = 3;
    mainKeyframeStore.cut[1] = 1;
    viewCamera.target = Vec3{1, 1, 1};
    viewCamera.zoom = 3.0f;
    keyframeStoreRelease();
    const KeyframeStore& s = mainKeyframeStore;
    EXPECT_EQ(s.active, 0);
    EXPECT_EQ(s.lastKey, 0);
    EXPECT_EQ(s.extraWord, 0);
    EXPECT_EQ(s.currentKey, 0);
    EXPECT_EQ(s.speed, 10);
    EXPECT_EQ(s.cut[1], 0);
    EXPECT_TRUE(s.keyArrays.worldPosition[0].empty());
    EXPECT_TRUE(same(viewCamera.target, Vec3{}));
    EXPECT_EQ(viewCamera.zoom, 15.0f);
    EXPECT_EQ(viewCamera.yaw, 512);
    EXPECT_EQ(viewCamera.pitch, -128);
    EXPECT_TRUE(same(s.referenceCamera.eye, viewCamera.eye));
}

TEST_F(Keyframes, BasePlacementIsTakenWithoutAnimationAndRestored) {
    keyframeStoreEmpty();  // no animation: takes the base placement
    worldObjects[1].position = Vec3{50, 50, 50};
    addedObjects[1].rotation = Vec3{0, 0, 45};
    // Writes the base placement back through setPlacement, which undoes the two moves above.
    keyframeStoreReleaseAndRestore();
    EXPECT_TRUE(same(worldObjects[1].position, Vec3{4, 5, 6}));
    EXPECT_TRUE(same(addedObjects[1].rotation, Vec3{10, 0, 0}));

    ASSERT_TRUE(keyframeStoreAllocate(2));
    // If the base placement were taken again below, it would read (9,9,9) instead of (1,2,3).
    worldObjects[0].position = Vec3{9, 9, 9};
    keyframeStoreEmpty();  // with an animation the base placement stays; the arrays go
    EXPECT_TRUE(same(mainKeyframeStore.worldBasePosition[0], Vec3{1, 2, 3}));
    EXPECT_EQ(mainKeyframeStore.active, 0);
    EXPECT_TRUE(mainKeyframeStore.keyArrays.worldPosition[0].empty());
}

TEST_F(Keyframes, ApplyKeyActsOnlyOnAStoppedSceneWithAnAnimation) {
    // Takes (1,2,3) as the base placement while the object still stands there; the last apply of
    // -1 brings the object back to it.
    keyframeStoreEmpty();
    worldObjects[0].position = Vec3{0, 0, 0};
    keyframeApplyKey(-1);  // no animation
    EXPECT_TRUE(same(worldObjects[0].position, Vec3{}));
    ASSERT_TRUE(keyframeStoreAllocate(2));
    // While the scene runs, applying a key must leave the objects alone; the same call works once
    // running is 0 again.
    runControl.running = 1;
    keyframeApplyKey(-1);
    EXPECT_TRUE(same(worldObjects[0].position, Vec3{}));
    runControl.running = 0;
    keyframeApplyKey(-1);
    EXPECT_TRUE(same(worldObjects[0].position, Vec3{1, 2, 3}));
    // The keys run from 0 to 2 here, so applying 7 must not change the zoom and applying 1 must
    // bring this 33 into the view.
    mainKeyframeStore.zoomKeys[1] = 33.0f;
    playerParamSet(PARAM_CAMERA, 1);
    keyframeApplyKey(7);  // past the last key: nothing
    EXPECT_NE(viewCamera.zoom, 33.0f);
    keyframeApplyKey(1);
    EXPECT_EQ(viewCamera.zoom, 33.0f);
}

TEST_F(Keyframes, SinglePlayAnimationEndsTheRunAfterItsLastKey) {
    keyframeStoreEmpty();  // the base placement: the objects as they stand
    ASSERT_TRUE(keyframeStoreAllocate(9));
    mainKeyframeStore.speed = 10;
    std::vector<std::string> unused;
    ASSERT_TRUE(fakeCompile("p", &unused));
    mainProgramCompiled = 1;
    runControl.running = 1;
    timeDt() = 1.0f;
    worldObjects[0].position = Vec3{100, 0, 0};
    int steps = 0;
    // The step limit turns a run that never ends into a failed check instead of a hang.
    while (runControl.running && steps < 5000) {
        runFrameStep();
        ++steps;
    }
    // Speed 10 moves 0.01 keys per step and the interval of key 9 ends at time 10, which makes
    // about 1000 steps. The margin absorbs rounding in the summed float time.
    EXPECT_GE(steps, 995);
    EXPECT_LE(steps, 1005);
    EXPECT_EQ(fakeHost.loops, steps);
    EXPECT_EQ(foldedEvents().back(), "CLOSE p");
    EXPECT_EQ(playbackTime, 0.0f);
    EXPECT_EQ(mainKeyframeStore.currentKey, 0);
    EXPECT_TRUE(same(worldObjects[0].position, Vec3{1, 2, 3}));  // back at its base placement
    EXPECT_EQ(animatedWorld, 2 * (steps - 1));
}

TEST_F(Keyframes, LoopingPlaybackWrapsAndCutsJump) {
    // Gives keys 0 and 1. The last key has an interval of its own, so the animation ends at time
    // 2, not 1.
    ASSERT_TRUE(keyframeStoreAllocate(1));
    playerParamSet(PARAM_SINGLE, 0);
    runControl.running = 1;
    timeDt() = 1.0f;
    mainKeyframeStore.speed = 100;  // 0.1 key per step
    playbackTime = 1.95f;
    runFrameStep();
    // 1.95 plus 0.1 is 2.05, which passes the end at 2 and wraps to 0.05 as one more loop.
    EXPECT_EQ(mainKeyframeStore.loopCount, 1);
    EXPECT_NEAR(playbackTime, 0.05f, 1e-5);
    EXPECT_EQ(runControl.running, 1);

    mainKeyframeStore.cut[0] = 1;  // a cut at key 0 not followed by one at key 1
    playbackTime = 0.2f;
    runFrameStep();
    // Plain playback would reach 0.3; the cut skips the rest of the interval and lands exactly on
    // key 1.
    EXPECT_EQ(playbackTime, 1.0f);

    for (float odd : {-3.0f, NAN, 1e30f}) {  // setDT can put the time anywhere
        playbackTime = odd;
        runFrameStep();
        EXPECT_TRUE(playbackTime >= 0.0f && playbackTime <= 2.0f) << odd;
    }
}

TEST_F(Keyframes, FrameDriverRestartKeyWithoutScript) {
    std::vector<std::string> unused;
    ASSERT_TRUE(fakeCompile("p", &unused));
    mainProgramCompiled = 1;
    runControl.running = 1;
    playerParamSet(PARAM_EXECUTESCRIPT, 0);
    // The restart needs both entries held down. Key 160 must read as released afterwards, so the
    // next frame does not find the pair again.
    inputState.keys[160] = inputState.keys[9] = 1;
    playbackTime = 4.0f;
    frameDrive();
    EXPECT_EQ(inputState.keys[160], 0);
    EXPECT_EQ(runControl.running, 1);
    EXPECT_EQ(playbackTime, 0.0f);
    EXPECT_TRUE(fakeHost.events.size() == 1);  // only the compile: no CLOSE, OPEN or LOOP
}

TEST_F(Keyframes, TimeStepAfterAStallIsOne) {
    perfCounterSetSource(fakeCounterRead, fakeCounterFrequency);
    frameTimerReset();
    // One sixtieth of a second is 1000 counts, so this gap is worth 180 steps, yet the time step
    // must come out as 1.
    fakeCounter += 60000 * 3;  // three seconds without a frame
    frameDrive();
    EXPECT_EQ(timeDt(), 1.0f);
    // NaN would spread into every time computed from the step, so the next frame has to replace
    // it.
    timeDt() = NAN;
    frameDrive();
    EXPECT_FALSE(std::isnan(timeDt()));
    // TearDown does not touch the counter source, so the test gives it up itself.
    perfCounterSetSource(nullptr, nullptr);
}

TEST_F(Keyframes, HostResetTakesThePresentSceneIntoEveryKey) {
    ASSERT_TRUE(keyframeStoreAllocate(2));
    mainSceneTexts.scriptTexts[0] = "the program";
    std::vector<std::string> unused;
    ASSERT_TRUE(fakeCompile("old", &unused));
    viewCamera.zoom = 12.0f;
    projectLoadInstallHostHooks();
    resetScriptHost();  // the host's reset through the player's hooks
    EXPECT_EQ(mainProgramCompiled, 0);
    EXPECT_EQ(mainProgramText, "the program");
    const KeyframeStore& s = mainKeyframeStore;
    EXPECT_TRUE(same(s.worldBasePosition[1], Vec3{4, 5, 6}));
    EXPECT_EQ(s.zoomKeys[2], 12.0f);
    EXPECT_TRUE(same(s.keyArrays.addedRotation[1][2], Vec3{10, 0, 0}));  // the whole rotation in the rotation key
    // A w of 1 means no turn. Had the 10 degrees gone in here as well, w would be the cosine of 5
    // degrees, about 0.996.
    EXPECT_EQ(s.keyArrays.addedOrientation[1][2].w, 1.0f);
}
