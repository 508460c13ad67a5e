#include "../animated_pack.h"
#include "../player_fixture.h"

#include "host/main_program.h"
#include "player/player_run.h"
#include "player/load/project_load.h"
#include "player/window/view_camera.h"
#include "player/frame/frame_hooks.h"
#include "player/frame/scene_objects.h"
#include "player/frame/scene_run_hooks.h"
#include "scene/keyframe_anim.h"
#include "scene/objects/object_tables.h"
#include "scene/scene_context.h"
#include "scene/scene_player_hooks.h"
#include "scene/scene_run_steps.h"

#include <gtest/gtest.h>

#include <cmath>

using Events = std::vector<std::string>;

namespace {

// What LOOP() number `captureAt` saw: the scene as the frame steps before it left it.
struct Seen {
    int32_t captureAt = 0;
    bool taken = false;
    float time = 0;
    Vec3 worldPosition{}, worldRotation{}, cratePosition{}, tagPosition{};
    Mat4 crateMatrix{};
    int32_t crateMode = 0;
    uint8_t crateShown = 0, tagShown = 0;
    int32_t worldCount = 0, addedCount = 0;
};
Seen seen;

// Every frame step advances by exactly one sixtieth of a second.
void captureAndSteadyTime(ScriptEntry entry, int n) {
    if (entry != SCRIPT_ENTRY_LOOP) return;
    timeDt() = 1.0f;
    if (n != seen.captureAt) return;
    const SceneContext& s = mainScene;
    seen.taken = true;
    seen.time = playbackTime;
    seen.worldCount = s.worldCount;
    seen.addedCount = s.addedCount;
    seen.worldPosition = s.worldObjects[0]->position;
    seen.worldRotation = s.worldObjects[0]->rotation;
    seen.cratePosition = s.addedObjects[0]->position;
    seen.crateMatrix = s.addedObjects[0]->worldMatrix;
    seen.crateMode = s.addedObjects[0]->transformMode;
    seen.tagPosition = s.addedObjects[1]->position;
    seen.crateShown = s.objectFlagsA[0];
    seen.tagShown = s.objectFlagsA[1];
}

class AnimatedPackRun : public PlayerRun {
protected:
    void SetUp() override {
        PlayerRun::SetUp();
        sceneInstallKeyframeObjects();
        sceneInstallRunHooks();
        // Start-up's clear marks every part of the scene for release, as the player's does.
        savedFrameHooks = frameHooks;
        frameHooks.sceneClearAll = sceneStartupClear;
        seen = Seen{};
        fakeHost.draw = captureAndSteadyTime;
    }
    void TearDown() override {
        sceneRunHooks = sceneRunHooksNone();
        frameHooks = savedFrameHooks;
        sceneFreeObjects(&mainScene, 1);
        mainScene.keyframes = nullptr;
        PlayerRun::TearDown();
    }
    FrameHooks savedFrameHooks{};
    void writeAnimated(const std::string& script, int32_t speed) {
        std::string error;
        ASSERT_TRUE(writeAnimatedPack(script, speed, (folder / "main.yub").c_str(), &error)) << error;
    }
};

void expectNear(const Vec3& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-3f);
    EXPECT_NEAR(v.y, y, 1e-3f);
    EXPECT_NEAR(v.z, z, 1e-3f);
}

}  // namespace

// Speed 50 moves 0.05 keys per frame step: 30 steps reach time 1.5, halfway between keys 1 and 2.
TEST_F(AnimatedPackRun, ThirtyFramesPlaceEveryObjectWhereTheKeysPutIt) {
    writeConf("main.yub");
    writeAnimated("main loop-stop 31", 50);
    seen.captureAt = 31;
    EXPECT_EQ(playerRun(), 0);
    ASSERT_TRUE(seen.taken);
    EXPECT_EQ(fakeHost.loops, 31);
    EXPECT_NEAR(seen.time, 1.5f, 1e-4f);
    EXPECT_EQ(seen.worldCount, 1);
    EXPECT_EQ(seen.addedCount, 2);
    // World 0: (10,0,0) and (20,4,0), turned 30 and 90 degrees.
    expectNear(seen.worldPosition, 15, 2, 0);
    expectNear(seen.worldRotation, 0, 60, 0);
    // Added 0: (0,4,0) and (0,8,0); its orientation halfway to a quarter turn about y.
    expectNear(seen.cratePosition, 0, 6, 0);
    EXPECT_EQ(seen.crateMode, 512);
    const float c = std::cos(0.25f * float(M_PI));
    EXPECT_NEAR(seen.crateMatrix.m[0], c, 1e-4f);
    EXPECT_NEAR(std::fabs(seen.crateMatrix.m[2]), c, 1e-4f);
    EXPECT_NEAR(seen.crateMatrix.m[5], 1.0f, 1e-4f);
    EXPECT_NEAR(seen.crateMatrix.m[13], 6.0f, 1e-3f);
    // The "TAG" object plays too, hidden.
    expectNear(seen.tagPosition, 1.5f, 0, 0);
    EXPECT_EQ(seen.crateShown, 1);
    EXPECT_EQ(seen.tagShown, 0);
    // The end of the run cleared the scene.
    EXPECT_EQ(mainScene.worldCount, 0);
    EXPECT_EQ(mainScene.addedCount, 0);
}

// Speed 30 passes the end of the last key's interval (time 4) in the 134th step (4.02): the
// single-play animation stops the run there, with CLOSE().
TEST_F(AnimatedPackRun, ASinglePlayAnimationEndsTheRunAfterItsLastKey) {
    writeConf("main.yub");
    writeAnimated("main", 30);
    EXPECT_EQ(playerRun(), 0);
    EXPECT_EQ(foldedEvents(), (Events{"compile main", "globals", "OPEN main", "LOOP x134", "CLOSE main", "drop main"}));
}

namespace {

// The run's bytes of the "TAG" object (added 1) and the crate's physics environment, per LOOP().
struct RunBytes {
    std::vector<std::string> seen;
    int32_t openObject = 0;
};
RunBytes runBytes;

void recordRunBytes(ScriptEntry entry, int n) {
    SceneContext& s = mainScene;
    if (entry == SCRIPT_ENTRY_OPEN) {
        runBytes.openObject = *sceneObjects.currentObject;
        return;
    }
    if (entry != SCRIPT_ENTRY_LOOP) return;
    runBytes.seen.push_back(std::to_string(n) + ": tag " + std::to_string(s.objectFlagsA[1]) + " env " +
                            std::to_string(s.addedPhysicsEnv[0]) + " object " +
                            std::to_string(*sceneObjects.currentObject));
    if (n == 2) {
        // What a script may do: show the tag, make the crate a prop, pick another object.
        s.objectFlagsA[1] = 1;
        s.addedPhysicsEnv[0] = 7;
        *sceneObjects.currentObject = 1;
    }
}

}  // namespace

// The frame hides "TAG" again while the run is active; the restart key puts the physics environments
// and the current object back as the run started.
TEST_F(AnimatedPackRun, TheRunKeepsTagsHiddenAndTheRestartPutsTheRunStateBack) {
    writeConf("main.yub");
    writeAnimated("main loop-restart 3 loop-stop 4", 1);
    runBytes = RunBytes{};
    fakeHost.draw = recordRunBytes;
    EXPECT_EQ(playerRun(), 0);
    const int32_t o = runBytes.openObject;
    auto line = [&](int n, int tag, int env, int object) {
        return std::to_string(n) + ": tag " + std::to_string(tag) + " env " + std::to_string(env) + " object " +
               std::to_string(object);
    };
    EXPECT_EQ(runBytes.seen, (std::vector<std::string>{line(1, 0, -666, o), line(2, 0, -666, o), line(3, 0, 7, 1),
                                                       line(1, 0, -666, o), line(2, 0, -666, o), line(3, 0, 7, 1),
                                                       line(4, 0, 7, 1)}));
    // The stop shows every slot again.
    EXPECT_EQ(mainScene.objectFlagsA[1], 1);
}

// The script host's reset after a load: a pack that brought an animation keeps its keys (only the
// first animation format takes the present camera into every camera key); any other load makes the
// present placement every key.
TEST_F(AnimatedPackRun, TheResetKeepsTheKeysOfALoadedAnimation) {
    projectLoadInstallHostHooks();
    viewCamera.eye = Vec3{1, 2, 3};
    struct Case {
        uint8_t mark, format;
        float worldKeyX, cameraKeyX;
    };
    const Case cases[] = {{1, 8, 7, 5}, {1, 1, 7, 1}, {0, 8, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mark) * 10 + c.format);
        ASSERT_TRUE(keyframeStoreAllocate(1));
        mainKeyframeStore.keyArrays.worldPosition[0][1] = Vec3{7, 0, 0};
        mainKeyframeStore.cameraKeys[1] = Vec3{5, 0, 0};
        mainKeyframeStore.worldBasePosition[0] = Vec3{};  // no object there: the base stays
        mainScene.placementRestoreMark = c.mark;
        mainSceneTexts.animationFormat = c.format;
        scriptHostHooks.restoreScenePlacement();
        EXPECT_EQ(mainScene.placementRestoreMark, 0);
        EXPECT_FLOAT_EQ(mainKeyframeStore.keyArrays.worldPosition[0][1].x, c.worldKeyX);
        EXPECT_FLOAT_EQ(mainKeyframeStore.cameraKeys[1].x, c.cameraKeyX);
    }
    viewCamera.eye = Vec3{};
    keyframeStoreRelease();
}
