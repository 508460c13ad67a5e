#include "../fake_script_host.h"
#include "../player_fixture.h"

#include "device/render_device.h"
#include "device/state_trace.h"
#include "player/frame/frame_drive.h"
#include "player/frame/frame_hooks.h"
#include "player/frame/scene_run_hooks.h"
#include "scene/scene_context.h"
#include "scene/scene_player_hooks.h"

#include <gtest/gtest.h>

namespace {

int32_t samplerRebinds = 0;
// The sun disc's opening states, (9, 20) then (21, 265), as the device was handed them.
int32_t discsBegun = 0;
int32_t lastKind = 0, lastValue = 0;
void watchDisc(void*, int32_t kind, int32_t value)
{
    if (lastKind == 9 && lastValue == 20 && kind == 21 && value == 265)
        ++discsBegun;
    lastKind = kind;
    lastValue = value;
}

// The frame's steps that read the main scene, with the scene's own hooks installed.
class FrameSceneSteps : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetPlayerState();
        savedRun = sceneRunHooks;
        keptMode = mainScene.bumpSamplerMode;
        keptDevice = mainScene.device;
        keptSpot = mainScene.dayLightSpot;
        sceneInstallPlayerHooks();
        frameHooks.effectsBindSamplers = [] { ++samplerRebinds; };
        samplerRebinds = 0;
    }
    void TearDown() override
    {
        mainScene.bumpSamplerMode = keptMode;
        mainScene.device = keptDevice;
        mainScene.dayLightSpot = keptSpot;
        devStateTrace = DeviceStateTrace{};
        frameHooks = frameHooksNone();
        sceneRunHooks = savedRun;
        resetPlayerState();
    }
    SceneRunHooks savedRun{};
    int32_t keptMode = 0;
    RenderDevice* keptDevice = nullptr;
    uint8_t keptSpot = 0;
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

// While the daylight spot is on, the frame draws the sun disc after its whole-frame render (here one
// that draws nothing, so the disc is the frame's own); with the spot off, the control, it draws none.
TEST_F(FrameSceneSteps, TheDaylightSpotDrawsTheSunAfterTheWholeFrame)
{
    mainScene.device = &renderDevice();
    devStateTrace.observer = watchDisc;
    for (const uint8_t spot : {uint8_t(0), uint8_t(1)}) {
        mainScene.dayLightSpot = spot;
        discsBegun = 0;
        frameDrive();
        EXPECT_EQ(discsBegun, spot) << "spot " << int(spot);
    }
}

}  // namespace
