// The sound steps inside the player's frame step, run start and restart.
#include "audio_fixtures.h"

#include "audio/audio_player_hooks.h"
#include "audio/sound_3d.h"
#include "audio/sound_numbers.h"
#include "audio/sound_objects.h"
#include "audio/tracker/tracker_module.h"
#include "foundation/maths/mat4.h"
#include "platform/sound/sound_device.h"
#include "player/frame/frame_drive.h"
#include "player/frame/frame_hooks.h"
#include "player/frame/frame_step.h"
#include "player/run/main_program.h"
#include "player/run/run_control.h"
#include "player/run/run_start.h"
#include "player/run/script_host_ops.h"
#include "player/run/script_restart.h"
#include "player/window/view_camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The script hooks are plain function pointers and can carry no state of their own, so these two
// globals link them to the running test. SetUp resets both.
int32_t loopRuns = 0;
void (*loopBody)() = nullptr;

bool hasEveryEntry(ScriptEntry) { return true; }
// Entries other than the loop do nothing, so loopRuns counts loop passes alone, and loopBody lets
// a test act at the moment in the frame when the script's loop would run.
void runEntry(ScriptEntry entry) {
    if (entry != SCRIPT_ENTRY_LOOP) return;
    ++loopRuns;
    if (loopBody) loopBody();
}
void noPause(int32_t) {}

class PlayerSound : public ::testing::Test {
protected:
    void SetUp() override {
        runControlResetAll();
        // The hooks must be saved before audioInstallPlayerHooks runs further down, or TearDown
        // would put back the installed set for later tests.
        savedHooks = frameHooks;
        savedOps = scriptHostOps;
        savedPause = restartPauseHook;
        scriptHostOps.hasEntry = hasEveryEntry;
        scriptHostOps.runEntry = runEntry;
        restartPauseHook = noPause;
        mainProgramCompiled = 1;
        loopRuns = 0;
        loopBody = nullptr;
        audioInstallPlayerHooks();
        openFakeDevice();
        mat4InitIdentity(viewMatrix);
        viewCamera.eye = Vec3{0, 0, 0};
    }
    void TearDown() override {
        closeSoundState();
        mainProgramCompiled = 0;
        frameHooks = savedHooks;
        scriptHostOps = savedOps;
        restartPauseHook = savedPause;
    }

    static SoundObject* loopingSound(int32_t number, int16_t level) {
        // Every sample has the same level, so the output shows the gain alone, wherever the play
        // position is. Sizes are passed in bytes: 4410 samples take 8820.
        std::vector<int16_t> pcm(4410, level);
        SoundObject* s = sndCreateSound(int32_t(pcm.size() * 2));
        sndFillBuffer(s, pcm.data(), int32_t(pcm.size() * 2));
        sndPlay(s, 1);
        soundNumberTable[number] = s;
        return s;
    }

    FrameHooks savedHooks{};
    ScriptHostOps savedOps{};
    RestartPauseFn savedPause = nullptr;
};

TEST_F(PlayerSound, ASourceSetInLoopChangesTheVolumeHeardNext) {
    loopingSound(0, 10000);
    SoundFakeOutput* fake = soundUseFakeOutput();
    runFrameStep();  // no source yet
    fake->advance(10);
    loopBody = [] { sndAdd3DSource(0, 1.0f, 0, 0, 32); };
    runFrameStep();
    ASSERT_EQ(loopRuns, 2);
    fake->advance(10);
    const std::vector<int16_t> out = fake->recorded();
    // Each advance(10) records ten stereo frames, which is 20 values. Index 0 therefore comes from
    // the frame without a source, and 20 and 21 are left and right just after the source was set.
    EXPECT_EQ(out[0], 10000);
    // 32 units away: volume 0.5, which the device takes as -1386 hundredths of a decibel.
    const double gain = std::pow(10.0, -1386.0 / 2000.0);
    // 10^(-0.693) is about 0.203, so the expected level is near 2028.
    EXPECT_NEAR(out[20], 10000 * gain, 1.0);
    EXPECT_NEAR(out[21], 10000 * gain, 1.0);
}

TEST_F(PlayerSound, RestartStopsAndFreesTheRunsSounds) {
    SoundObject* three = loopingSound(3, 5000);
    // Copied now, because the sound is gone when the slot is checked and the pointer must not be
    // read then.
    const int32_t slot = three->slot;
    sndAdd3DSource(3, 1.0f, 0, 0, 10);
    scriptRestart(0);
    EXPECT_EQ(sound3DList.count, 0);
    runStart();
    EXPECT_EQ(soundNumberTable[3], nullptr);
    EXPECT_EQ(sndSlotTable.used[slot], 0);
    SoundFakeOutput* fake = soundUseFakeOutput();
    fake->clearRecord();
    fake->advance(100);
    for (int16_t s : fake->recorded()) EXPECT_EQ(s, 0);
}

}  // namespace

namespace {

TEST_F(PlayerSound, StartUpTurnsOnGlobalFocusAndMetering) {
    // Cleared first so that the ones checked below can only come from the startup hook, and
    // cleared again at the end because musicPlayer is global.
    musicPlayer.globalFocus = 0;
    musicPlayer.levelMetering = 0;
    frameHooks.soundStartup();
    EXPECT_EQ(musicPlayer.globalFocus.load(), 1);
    EXPECT_EQ(musicPlayer.levelMetering.load(), 1);
    musicPlayer.globalFocus = 0;
    musicPlayer.levelMetering = 0;
}

}  // namespace
