#include "audio_fixtures.h"

#include "audio/sound_3d.h"
#include "audio/sound_numbers.h"
#include "audio/sound_objects.h"
#include "foundation/maths/mat4.h"
#include "platform/sound/sound_device.h"
#include "player/frame/frame_drive.h"
#include "player/window/view_camera.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class Sound3D : public ::testing::Test {
protected:
    void SetUp() override {
        openFakeDevice();
        mat4InitIdentity(viewMatrix);
        viewCamera.eye = Vec3{0, 0, 0};
    }
    void TearDown() override { closeSoundState(); }

    // A looping sound playing under number n, at full volume in the centre.
    static SoundObject* playing(int32_t n) {
        std::vector<int16_t> pcm(4410, 1000);
        SoundObject* s = sndCreateSound(int32_t(pcm.size() * 2));
        sndFillBuffer(s, pcm.data(), int32_t(pcm.size() * 2));
        sndPlay(s, 1);
        soundNumberTable[n] = s;
        return s;
    }
    static int32_t volumeOf(SoundObject* s) {
        int32_t v = 1;
        s->buffer8->GetVolume(&v);
        return v;
    }
    static int32_t panOf(SoundObject* s) {
        int32_t p = 1;
        s->buffer8->GetPan(&p);
        return p;
    }
};

TEST_F(Sound3D, DistanceGivesTheVolume) {
    const struct {
        float distance, gain;
        int32_t volume;  // hundredths of a decibel; 1 = untouched
    } cases[] = {
        {10, 0.8f, -446},    // g 1: volume 0.8
        {32, 1.0f, -1386},   // g 0.5
        {48, 1.0f, -5991},   // g 0: the floor of 0.05
        {60, 1.0f, -5991},
        {64, 1.0f, -100},    // not heard: the volume stays
        {200, 1.0f, -100},
    };
    for (const auto& c : cases) {
        SoundObject* s = playing(7);
        s->buffer8->SetVolume(-100);
        ASSERT_TRUE(sndAdd3DSource(7, c.gain, 0, 0, c.distance));
        sndUpdate3DSources();
        EXPECT_EQ(volumeOf(s), c.volume) << c.distance;
        EXPECT_EQ(panOf(s), 0) << c.distance;  // straight ahead: the centre
        sound3DListClear();
        sndStop(s);
        sndDestroySound(s);
    }
}

TEST_F(Sound3D, TheNearestSourceOfASoundDecides) {
    SoundObject* s = playing(2);
    ASSERT_TRUE(sndAdd3DSource(2, 1.0f, 30, 0, 0));
    ASSERT_TRUE(sndAdd3DSource(2, 1.0f, 20, 0, 0));  // straight to the right
    sndUpdate3DSources();
    EXPECT_EQ(volumeOf(s), -267);  // g 0.875
    EXPECT_EQ(panOf(s), 5000);     // 0.75
    EXPECT_EQ(sound3DList.count, 2);

    // Seen through the view: the same source with the camera turned to face it is ahead.
    sound3DListClear();
    Mat4 turn{};
    mat4InitIdentity(turn);
    turn.m[0] = 0, turn.m[2] = 1, turn.m[8] = -1, turn.m[10] = 0;  // x goes to z
    viewMatrix = turn;
    ASSERT_TRUE(sndAdd3DSource(2, 1.0f, 20, 0, 0));
    sndUpdate3DSources();
    EXPECT_EQ(panOf(s), 0);
}

TEST_F(Sound3D, StoppedSoundsLeaveTheList) {
    SoundObject* a = playing(1);
    SoundObject* b = playing(2);
    for (int32_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(sndAdd3DSource(1, 1.0f, 0, 0, 10));
        ASSERT_TRUE(sndAdd3DSource(2, 1.0f, 0, 0, 10));
    }
    sndStop(a);
    a->buffer8->SetVolume(-100);
    sndUpdate3DSources();
    EXPECT_EQ(sound3DList.count, 3);
    for (Sound3DSource* s = sound3DList.first; s; s = s->next) EXPECT_EQ(s->sound, 2);
    EXPECT_EQ(sound3DList.last->next, nullptr);
    EXPECT_EQ(sound3DList.first->previous, nullptr);
    EXPECT_EQ(volumeOf(a), -100);
    EXPECT_EQ(volumeOf(b), 0);
    sndStop(b);
    sndUpdate3DSources();
    EXPECT_EQ(sound3DList.count, 0);
    EXPECT_EQ(sound3DList.first, nullptr);
    EXPECT_EQ(sound3DList.last, nullptr);
}

TEST_F(Sound3D, RegistrationIsBounded) {
    EXPECT_FALSE(sndAdd3DSource(5, 1.0f, 0, 0, 0));    // the number holds no sound
    EXPECT_FALSE(sndAdd3DSource(300, 1.0f, 0, 0, 0));  // no such number
    playing(5);
    for (int32_t i = 0; i < SOUND_3D_SOURCE_LIMIT; ++i) ASSERT_TRUE(sndAdd3DSource(5, 1.0f, float(i), 0, 0));
    ASSERT_TRUE(sndAdd3DSource(5, 1.0f, -1, 0, 0));  // the oldest of number 5 goes
    EXPECT_EQ(sound3DList.count, SOUND_3D_SOURCE_LIMIT);
    EXPECT_EQ(sound3DList.first->x, 1.0f);
    EXPECT_EQ(sound3DList.last->x, -1.0f);
    playing(6);
    EXPECT_FALSE(sndAdd3DSource(6, 1.0f, 0, 0, 0));  // full, with no source of number 6 to drop
    EXPECT_EQ(sound3DList.count, SOUND_3D_SOURCE_LIMIT);

    sndDeviceState.ready = -1;
    EXPECT_FALSE(sndAdd3DSource(5, 1.0f, 0, 0, 0));
    sndUpdate3DSources();  // does nothing before the device is ready
    EXPECT_EQ(sound3DList.count, SOUND_3D_SOURCE_LIMIT);
    sndDeviceState.ready = 1;
}

}  // namespace
