#include "fake_script_host.h"
#include "player_fixture.h"

#include "player/frame_drive.h"
#include "player/frame_hooks.h"
#include "player/scene_run_hooks.h"
#include "scene/scene_context.h"
#include "scene/scene_player_hooks.h"

#include <gtest/gtest.h>

namespace {

int32_t samplerRebinds = 0;

// The frame's steps that read the main scene, with the scene's own hooks installed.
class FrameSceneSteps : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetPlayerState();
        savedRun = sceneRunHooks;
        keptMode = mainScene.bumpSamplerMode;
        sceneInstallPlayerHooks();
        frameHooks.effectsBindSamplers = [] { ++samplerRebinds; };
        samplerRebinds = 0;
    }
    void TearDown() override
    {
        mainScene.bumpSamplerMode = keptMode;
        frameHooks = frameHooksNone();
        sceneRunHooks = savedRun;
        resetPlayerState();
    }
    SceneRunHooks savedRun{};
    int32_t keptMode = 0;
};

// A scene whose bump sampler mode changes (a pack loaded with another mode, no effect created) has its
// samplers rebound at the next frame, once; an unchanged mode, the control, rebinds nothing.
TEST_F(FrameSceneSteps, ABumpSamplerModeChangeRebindsAtTheNextFrame)
{
    const struct {
        int32_t mode;
        int32_t rebinds;
    } frames[] = {{0, 0}, {0, 0}, {1, 1}, {1, 1}, {0, 2}};
    for (const auto& f : frames) {
        mainScene.bumpSamplerMode = f.mode;
        frameDrive();
        EXPECT_EQ(samplerRebinds, f.rebinds) << "mode " << f.mode;
    }
}

}  // namespace
