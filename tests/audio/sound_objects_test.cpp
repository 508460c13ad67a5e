/*
 * Drives sound objects through creation, volume, pan, playback and closing, against a fake output
 * that moves only when a test advances it. Each test opens the device first and closes the sound
 * state last, since the device state, the slot table and the number table are shared globals.
 * Settings go in through the snd functions and are read back from the device buffer, so the
 * conversion in between is what gets checked.
 */
#include "audio_fixtures.h"

#include "audio/sound_numbers.h"
#include "audio/sound_objects.h"
#include "platform/sound/sound_device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

class SoundObjects : public ::testing::Test {
protected:
    void SetUp() override { openFakeDevice(); }
    void TearDown() override { closeSoundState(); }

    static int32_t volumeOf(SoundObject* s) {
        // Starts at 1, a value none of the tests expects, so a call that writes nothing does not
        // pass as full volume.
        int32_t v = 1;
        s->buffer8->GetVolume(&v);
        return v;
    }
    static int32_t panOf(SoundObject* s) {
        int32_t p = 1;
        s->buffer8->GetPan(&p);
        return p;
    }
    // The position is in bytes, not samples: 11025 samples of 16 bits read as 22050.
    static uint32_t cursorOf(SoundObject* s) {
        uint32_t play = 0, write = 0;
        s->buffer8->GetCurrentPosition(&play, &write);
        return play;
    }
};

TEST_F(SoundObjects, OpenCountsOneDeviceAndIsReady) {
    EXPECT_EQ(sndDeviceState.ready, 1);
    EXPECT_EQ(sndDeviceState.enumeratedCount, 1);
    ASSERT_NE(sndDeviceState.device, nullptr);
}

TEST_F(SoundObjects, SlotsAreTakenLowestFirstAndBounded) {
    SoundObject* a = sndCreateSound(100);
    SoundObject* b = sndCreateSound(100);
    SoundObject* c = sndCreateSound(100);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(b->slot, 1);
    EXPECT_EQ(a->buffer8, a->buffer);  // the one buffer under both names
    sndDestroySound(b);
    EXPECT_EQ(sndSlotTable.used[1], 0);
    SoundObject* d = sndCreateSound(100);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->slot, 1);

    EXPECT_EQ(sndCreateSound(0), nullptr);
    // Slots 0, 1 and 2 are held by a, d and c, so filling starts at 3.
    for (int32_t i = 3; i < SND_SLOT_COUNT; ++i) ASSERT_NE(sndCreateSound(4), nullptr) << i;
    EXPECT_EQ(sndCreateSound(4), nullptr);  // all 512 in use
    // Entered by hand so that closing the device has a number to clear; otherwise the entry would
    // point at a freed sound.
    soundNumberTable[9] = a;
    sndCloseDevice();  // frees every used slot with its sound, and no number keeps one
    for (int32_t i = 0; i < SND_SLOT_COUNT; ++i) EXPECT_EQ(sndSlotTable.used[i], 0);
    EXPECT_EQ(soundNumberTable[9], nullptr);
}

TEST_F(SoundObjects, VolumeAndPanReachTheDeviceInHundredthsOfADecibel) {
    SoundObject* s = sndCreateSound(100);
    ASSERT_NE(s, nullptr);
    const struct {
        float v;
        int32_t hundredths;
    } volumes[] = {{1.0f, 0}, {0.0005f, -10000}, {0.0f, -10000}, {0.5f, -1386}, {0.1f, -4605}, {0.8f, -446}};
    // The expected values follow 2000 × ln(v), cut toward zero and held at -10000: 0.5 gives
    // -1386.29, so -1386, while 0.0005 would give about -15200 and stops at the floor.
    for (const auto& c : volumes) {
        sndSetVolume(s, c.v);
        EXPECT_EQ(volumeOf(s), c.hundredths) << c.v;
    }
    sndSetVolume(s, 0.5f);
    sndSetVolume(s, 2.0f);  // positive: refused, the volume stays
    EXPECT_EQ(volumeOf(s), -1386);

    const struct {
        float p;
        int32_t hundredths;
    } pans[] = {{0.25f, -5000}, {0.0f, -10000}, {0.5f, 0}, {1.0f, 10000}};
    // Pan runs linearly from 0 at the left to 1 at the right: (0.25 - 0.5) × 20000 = -5000.
    for (const auto& c : pans) {
        sndSetPan(s, c.p);
        EXPECT_EQ(panOf(s), c.hundredths) << c.p;
    }
}

TEST_F(SoundObjects, PlayingAgainRestartsOnlyPastHalfASecond) {
    std::vector<int16_t> pcm(44100, 1000);  // one second
    SoundObject* s = sndCreateSound(int32_t(pcm.size() * 2));
    sndFillBuffer(s, pcm.data(), int32_t(pcm.size() * 2));
    EXPECT_EQ(soundSamples(s), pcm);
    SoundFakeOutput* fake = soundUseFakeOutput();
    sndPlay(s, 1);
    fake->advance(11025);  // a quarter second
    sndPlay(s, 1);
    EXPECT_EQ(cursorOf(s), 22050u);  // keeps playing where it is
    EXPECT_EQ(sndIsPlaying(s), 1);
    fake->advance(22050);
    EXPECT_EQ(cursorOf(s), 66150u);
    // The position is now three quarters of a second, past the half-second mark, so the same call
    // that changed nothing at 22050 bytes rewinds.
    sndPlay(s, 1);
    EXPECT_EQ(cursorOf(s), 0u);  // from the beginning
    sndStop(s);
    EXPECT_EQ(sndIsPlaying(s), 0);
    EXPECT_EQ(cursorOf(s), 0u);
}

TEST_F(SoundObjects, NothingPlaysWithoutAReadyDevice) {
    SoundObject* s = sndCreateSound(100);
    ASSERT_NE(s, nullptr);
    sndDeviceState.ready = -1;  // as after a failed open
    sndPlay(s, 0);
    EXPECT_EQ(sndIsPlaying(s), 0);
    sndDeviceState.ready = 1;
    // The fake device has to be closed before the output is switched. TearDown closes the state
    // again, so closing must also work when nothing is open.
    closeSoundState();

    // An output that cannot start: the open fails and makes nothing.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    soundUseSdlOutput();
    EXPECT_EQ(sndOpenDevice(nullptr), -1);
    EXPECT_EQ(sndDeviceState.ready, -1);
    EXPECT_EQ(sndDeviceState.enumeratedCount, 0);
    EXPECT_EQ(sndCreateSound(100), nullptr);
    sndPlay(nullptr, 1);
    // Puts the fake output back so that later tests do not open a real one.
    soundUseFakeOutput();
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
