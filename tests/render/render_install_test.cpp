// What renderInstall hands the player and the scene, and what the run's start and teardown put back.

#include <gtest/gtest.h>

#include "player/frame/frame_hooks.h"
#include "player/window/view_camera.h"
#include "player/window/view_input.h"
#include "render/camera.h"
#include "render/frame/frame_backdrop.h"
#include "render/passes/broadcasts.h"
#include "render/passes/frame_visibility.h"
#include "render/render_install.h"
#include "render/renders/scene_render_level0.h"
#include "render/renders/scene_renders.h"
#include "scene/render_hooks.h"
#include "scene/secondary/secondary_build.h"

// The hooks and camera globals are shared by the whole process, so the test copies them by value
// before anything changes them and writes the copies back at the end. Its checks are EXPECT_
// macros, which carry on after a failure. An ASSERT_ would return early and leave the installed
// hooks in place for later tests.
TEST(RenderInstall, FillsTheHooksAndTheRunResetsPutTheCameraSettingsBack) {
    const FrameHooks keptFrame = frameHooks;
    const SecondarySceneHooks keptSecondary = secondarySceneHooks;
    const SceneRenderHooks keptScene = sceneRenderHooks;
    const CameraOrbitFn keptOrbit = cameraComputeDirectionHook;
    const CameraPlacement keptPlacement = cameraPlacement;
    const int32_t keptBackground = backgroundTexture;

    renderInstall();
    EXPECT_EQ(cameraComputeDirectionHook, &cameraComputeDirection);
    EXPECT_EQ(frameHooks.renderBackdrop, &drawFrameBackdrop);
    EXPECT_EQ(frameHooks.renderGrid, &drawEditorGrid);
    EXPECT_EQ(secondarySceneHooks.cameraComputeDirection, &cameraComputeDirection);
    EXPECT_EQ(secondarySceneHooks.cameraFollowTarget, &cameraFollowTarget);
    EXPECT_EQ(secondarySceneHooks.renderUpdateVisibility, &renderUpdateVisibility);
    EXPECT_EQ(sceneRenderHooks.effectsUpdateMulti, &effectsUpdateMulti);
    EXPECT_EQ(sceneRenderHooks.effectsBroadcastMultiRadius, &effectsBroadcastMultiRadius);
    EXPECT_EQ(sceneRenderHooks.effectsBroadcastFalloff, &effectsBroadcastFalloff);
    // These two are checked only for being filled, so installing a different function in either
    // would still pass.
    EXPECT_NE(sceneRenderHooks.renderObjectFlat, nullptr);
    EXPECT_NE(sceneRenderHooks.renderAddedObjectAt, nullptr);
    EXPECT_EQ(sceneRenderHooks.renderSceneLevel[1], &renderSceneLevel1);
    EXPECT_EQ(sceneRenderHooks.renderSceneLevel[2], &renderSceneLevel2);
    EXPECT_EQ(sceneRenderHooks.renderSceneLevel[3], &renderSceneLevel3);
    EXPECT_EQ(sceneRenderHooks.renderSceneLevel[0], &renderSceneLevel0);

    // Gives the fields values a reset has to change, such as object 2 and focus object 3 against
    // the expected -1, so that a field left alone shows up as a failure.
    const auto set = [] {
        backgroundTexture = 5;
        cameraPlacement.cameraRoll = 30;
        cameraPlacement.focusPointSet = 1;
        cameraPlacement.cameraMode = CAMERA_MODE_SCENE;
        cameraPlacement.cameraObject = 2;
        cameraPlacement.focusObject = 3;
    };
    set();
    // The start of a run clears all six fields, including the roll and the fixed target.
    renderRunStartReset();
    EXPECT_EQ(backgroundTexture, -1);
    EXPECT_EQ(cameraPlacement.cameraRoll, 0.0f);
    EXPECT_EQ(cameraPlacement.focusPointSet, 0);
    EXPECT_EQ(cameraPlacement.cameraMode, 0);
    EXPECT_EQ(cameraPlacement.cameraObject, -1);
    EXPECT_EQ(cameraPlacement.focusObject, -1);
    set();
    // The fields were dirtied again just before this call. Otherwise the -1 and 0 checks below
    // would pass on what the start reset left, even if the teardown did nothing.
    renderRunTeardownReset();  // the roll and the fixed target stay
    EXPECT_EQ(backgroundTexture, -1);
    EXPECT_EQ(cameraPlacement.cameraRoll, 30.0f);
    EXPECT_EQ(cameraPlacement.focusPointSet, 1);
    EXPECT_EQ(cameraPlacement.cameraMode, 0);
    EXPECT_EQ(cameraPlacement.cameraObject, -1);
    EXPECT_EQ(cameraPlacement.focusObject, -1);

    // The hook tables are restored whole, so hooks not checked above go back too.
    frameHooks = keptFrame;
    secondarySceneHooks = keptSecondary;
    sceneRenderHooks = keptScene;
    cameraComputeDirectionHook = keptOrbit;
    cameraPlacement = keptPlacement;
    backgroundTexture = keptBackground;
}
