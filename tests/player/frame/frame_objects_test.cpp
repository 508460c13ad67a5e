// The frame driver's share of the object refresh and the viewer camera, on a small scene of the
// test's own.

#include "../player_fixture.h"
#include "../test_scene.h"

#include "player/frame/frame_drive.h"
#include "player/frame/frame_refresh.h"
#include "player/frame/selection_state.h"
#include "player/load/project_load.h"
#include "player/load/project_texts.h"
#include "player/player_run.h"
#include "player/window/input_state.h"
#include "player/window/view_camera.h"
#include "player/window/view_input.h"
#include "scene/scene_context.h"
#include "scene/scene_player_hooks.h"
#include "scene/scene_player_objects.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int32_t KEY_F7 = 118;

class FrameObjects : public ::testing::Test {
protected:
    void SetUp() override {
        resetPlayerState();
        scriptHostOps = fakeScriptHostOps();
        restartPauseHook = noPause;
        inputState = InputState{};
        previousCurrentObject = {-1, -1, 0};
        refreshLastAddedCount = refreshLastWorldCount = 0;
        scene = installTestScene();
    }
    void TearDown() override {
        inputState = InputState{};
        scene.reset();
        scriptHostOps = scriptHostOpsUnavailable();
        resetPlayerState();
    }
    int32_t changedCount() const {
        int32_t n = 0;
        for (int32_t i = 0; i < scene->worldCount; ++i) n += scene->world[i]->changed;
        for (int32_t i = 0; i < scene->addedCount; ++i) n += scene->added[i]->changed;
        return n;
    }
    std::unique_ptr<TestScene> scene;
};

// F7 held marks every object in each frame it is held, so the next frame's refresh rebuilds them all.
TEST_F(FrameObjects, F7HeldRebuildsEveryObjectEachFrame) {
    scene->addWorld("a");
    scene->addWorld("b");
    scene->addAdded("c");
    inputState.keys[KEY_F7] = 1;
    frameDrive();
    EXPECT_EQ(TestScene::events, (std::vector<std::string>{"unlink", "parse 0"}));
    EXPECT_EQ(changedCount(), 3);

    TestScene::events.clear();
    frameDrive();
    EXPECT_EQ(TestScene::events, (std::vector<std::string>{"parse 0"}));
    EXPECT_EQ(changedCount(), 3);

    inputState.keys[KEY_F7] = 0;
    TestScene::events.clear();
    frameDrive();
    EXPECT_EQ(TestScene::events, (std::vector<std::string>{"parse 0"}));
    EXPECT_EQ(changedCount(), 0);
    for (int32_t i = 0; i < 2; ++i) {
        ASSERT_NE(scene->plain[i], nullptr);
        EXPECT_EQ(scene->plain[i]->formatFlags, REFRESH_PLAIN_FORMAT & ~0x800000);
    }
    ASSERT_NE(scene->addedBuffers[0], nullptr);

    TestScene::events.clear();
    frameDrive();
    EXPECT_TRUE(TestScene::events.empty());
}

// The driver counts the double click down, repairs a broken zoom and places the camera.
TEST_F(FrameObjects, TheDriverKeepsTheCameraState) {
    doubleClickFrames = DOUBLE_CLICK_FRAMES;
    zoomSpeed = NAN;
    viewCamera.zoom = 3.0f;
    cameraPlacement = cameraPlacementDefaults();
    cameraPlacement.cameraMode = CAMERA_MODE_SCENE;
    scene->cameraEye = {0, 0, -4};
    scene->cameraTarget = {0, 0, 0};
    frameDrive();
    EXPECT_EQ(doubleClickFrames, DOUBLE_CLICK_FRAMES - 1);
    EXPECT_EQ(zoomSpeed, 0.0f);
    EXPECT_EQ(viewCamera.zoom, 15.0f);
    EXPECT_NEAR(viewMatrix.m[14], 4.0f, 1e-5f);  // the origin 4 ahead of the scene's eye
    cameraPlacement = cameraPlacementDefaults();
    doubleClickFrames = 0;
}

}  // namespace

namespace {

// Project load takes the pair the pack left as the refresh's starting point, with the world kind,
// and checks the loaded objects' names once the program is compiled.
class ProjectLoadObjects : public PlayerRun {};

TEST_F(ProjectLoadObjects, TheLoadTakesThePairAndChecksTheNames) {
    writePack("main.yub", "main");
    auto scene = installTestScene();
    scene->addWorld("arch.3ds");
    scene->addWorld("arch");
    scene->addAdded("lamp$");
    scene->currentObject = 4;
    scene->currentObjectSecond = 2;
    currentObjectKind = 1;
    previousCurrentObject = {-1, -1, 1};
    ASSERT_TRUE(projectLoad((folder / "main.yub").c_str(), 0));
    EXPECT_EQ(previousCurrentObject.first, 4);
    EXPECT_EQ(previousCurrentObject.second, 2);
    EXPECT_EQ(previousCurrentObject.kind, 0);
    EXPECT_EQ(currentObjectKind, 0);
    EXPECT_STREQ(scene->world[0]->name, "WORLD");
    EXPECT_STREQ(scene->world[1]->name, "arch");
    EXPECT_STREQ(scene->added[0]->name, "ADDED");
    previousCurrentObject = {-1, -1, 0};
}

}  // namespace

namespace {

// The main scene behind the table in a real run: its object gets its buffer on the program's device
// in the first frame.
TEST_F(PlayerRun, TheMainScenesObjectsAreBuiltOnTheDevice) {
    writeConf("main.yub");
    writePack("main.yub", "main loop-stop 2");
    // The main scene as the player's start-up leaves it: what an earlier case loaded (a bone tree
    // kept with a world slot, say) is gone. This program never constructs the scene, whose clear
    // flags would otherwise keep the world tables.
    sceneStartupClear();
    sceneInstallPlayerObjects();
    // The pack holds only the program: read its texts alone so the scene keeps the object put in it.
    const ProjectSceneLoader savedLoader = projectSceneLoader;
    void (*const savedFinish)() = projectSceneFinish;
    projectSceneLoader = nullptr;
    projectSceneFinish = nullptr;
    mainScene.worldObjects[0] = TestScene::triangle("floor");
    mainScene.worldCount = 1;
    EXPECT_EQ(playerRun(), 0);
    projectSceneLoader = savedLoader;
    projectSceneFinish = savedFinish;
    EXPECT_EQ(mainScene.worldObjects[0]->changed, 0);
    ASSERT_NE(mainScene.worldBuffers[0], nullptr);
    EXPECT_EQ(mainScene.worldBuffers[0]->formatFlags, REFRESH_PLAIN_FORMAT & ~0x800000);
    EXPECT_EQ(mainScene.worldBuffers[0]->vertexCount, 3);

    devBufferDelete(mainScene.worldBuffers[0]);
    mainScene.worldBuffers[0] = nullptr;
    meshDelete(mainScene.worldObjects[0]);
    mainScene.worldObjects[0] = nullptr;
    mainScene.worldCount = 0;
    sceneObjects = sceneObjectsNone();
}

}  // namespace
