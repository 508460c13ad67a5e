/*
 * Checks the sound device by playing buffers into a fake output and comparing what it mixed. The
 * fixture creates the device and fills buffers through a lock and unlock; a test then starts them,
 * moves time on with advance() and reads the interleaved left and right samples from recorded().
 * Time passes in frames, while buffer sizes, locks and cursors are in bytes, so a mono frame
 * counts 2 and a stereo frame 4. The last test runs the same interface on the SDL output, where
 * mixing happens on another thread.
 */
#include "platform/sound/sound_device.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// Derives the dependent fields from the channel count, so that the description agrees with itself:
// two channels give a block of 4 bytes and a byte rate of four times the sample rate.
SoundWaveFormat pcmFormat(uint16_t channels) {
    SoundWaveFormat f{};
    f.formatTag = WAVE_FORMAT_PCM;
    f.channels = channels;
    f.samplesPerSec = SOUND_OUTPUT_RATE;
    f.avgBytesPerSec = SOUND_OUTPUT_RATE * 2u * channels;
    f.blockAlign = uint16_t(2 * channels);
    f.bitsPerSample = 16;
    return f;
}

constexpr uint32_t EFFECT_FLAGS = DSBCAPS_STATIC | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;

// The fake output with a device and helpers to make filled buffers on it.
class FakeSound : public ::testing::Test {
protected:
    void SetUp() override {
        fake = soundUseFakeOutput();
        ASSERT_EQ(soundCreateDevice(nullptr, &device, nullptr), DS_OK);
        fake->clearRecord();
    }
    void TearDown() override {
        // The fixture owns each buffer made by buffer() and releases it here, before the device,
        // so tests must not release those themselves.
        for (SoundBuffer* b : buffers) b->Release();
        device->Release();
        fake->clearRecord();
    }

    // Takes interleaved samples, so 16 values with two channels make 8 frames in 32 bytes. The
    // lock covers the whole buffer from byte 0 and therefore cannot wrap, which is why only the
    // first region is copied.
    SoundBuffer* buffer(const std::vector<int16_t>& samples, uint16_t channels = 1) {
        const SoundWaveFormat f = pcmFormat(channels);
        SoundBufferDesc desc{40, EFFECT_FLAGS, uint32_t(samples.size() * 2), 0, &f};
        SoundBuffer* b = nullptr;
        EXPECT_EQ(device->CreateSoundBuffer(&desc, &b, nullptr), DS_OK);
        void* p1 = nullptr;
        void* p2 = nullptr;
        uint32_t n1 = 0, n2 = 0;
        EXPECT_EQ(b->Lock(0, desc.bufferBytes, &p1, &n1, &p2, &n2, 0), DS_OK);
        std::memcpy(p1, samples.data(), n1);
        EXPECT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);
        buffers.push_back(b);
        return b;
    }
    uint32_t status(SoundBuffer* b) {
        // The tests expect no status of 99, so a call that leaves the value unwritten shows up as
        // a failure.
        uint32_t s = 99;
        b->GetStatus(&s);
        return s;
    }
    uint32_t playCursor(SoundBuffer* b) {
        uint32_t play = 99, write = 99;
        b->GetCurrentPosition(&play, &write);
        return play;
    }

    SoundFakeOutput* fake = nullptr;
    SoundDevice* device = nullptr;
    std::vector<SoundBuffer*> buffers;
};

// Gives n evenly rising samples centred on zero, so that a shifted or repeated sample is noticed.
// ramp(200) runs from -10000 to 9900; n * step must stay within 65536 for the values to fit 16
// bits.
std::vector<int16_t> ramp(int32_t n, int32_t step = 100) {
    std::vector<int16_t> r(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) r[size_t(i)] = int16_t(i * step - n * step / 2);
    return r;
}

TEST_F(FakeSound, FullVolumeCentrePlaysTheSamplesInBothChannels) {
    const std::vector<int16_t> r = ramp(200);
    SoundBuffer* b = buffer(r);
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    fake->advance(150);
    const std::vector<int16_t> out = fake->recorded();
    ASSERT_EQ(out.size(), 300u);
    for (size_t i = 0; i < 150; ++i) {
        EXPECT_EQ(out[2 * i], r[i]) << i;
        EXPECT_EQ(out[2 * i + 1], r[i]) << i;
    }
    // The cursor counts bytes: 150 mono frames of 2 bytes. The record also has 300 entries, but
    // those are 150 frames of two samples.
    EXPECT_EQ(playCursor(b), 300u);
    EXPECT_EQ(status(b), DSBSTATUS_PLAYING);
}

TEST_F(FakeSound, VolumeAndPanScaleEachSide) {
    struct Case {
        int32_t volume, pan;
        double left, right;  // expected gains
    } cases[] = {
        {-600, 0, std::pow(10.0, -0.3), std::pow(10.0, -0.3)},
        {0, -10000, 1.0, 0.0},
        {0, 10000, 0.0, 1.0},
        {0, -600, 1.0, std::pow(10.0, -0.3)},
        {-10000, 0, 0.0, 0.0},
    };
    // A step of 600 spreads the samples from -30000 to 29400, so a small error in a gain exceeds
    // the tolerance.
    const std::vector<int16_t> r = ramp(100, 600);
    for (const Case& c : cases) {
        fake->clearRecord();
        SoundBuffer* b = buffer(r);
        ASSERT_EQ(b->SetVolume(c.volume), DS_OK);
        ASSERT_EQ(b->SetPan(c.pan), DS_OK);
        b->Play(0, 0, 0);
        // Plays all 100 frames, so this buffer has ended and adds nothing to the next case's mix,
        // although it lives until the teardown.
        fake->advance(100);
        const std::vector<int16_t> out = fake->recorded();
        for (size_t i = 0; i < 100; ++i) {
            EXPECT_NEAR(out[2 * i], r[i] * c.left, 1.0) << c.volume << " " << c.pan << " @" << i;
            EXPECT_NEAR(out[2 * i + 1], r[i] * c.right, 1.0) << c.volume << " " << c.pan << " @" << i;
        }
    }
}

TEST_F(FakeSound, RefusedVolumeAndPanKeepTheirValues) {
    SoundBuffer* b = buffer(ramp(10));
    ASSERT_EQ(b->SetVolume(-600), DS_OK);
    // Volume goes from -10000 up to 0 and cannot amplify; pan goes from -10000 to 10000. A value
    // outside is refused whole, not clamped, so the last accepted one must still be read back.
    EXPECT_EQ(b->SetVolume(100), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->SetVolume(-10001), DSERR_INVALIDPARAM);
    ASSERT_EQ(b->SetPan(2500), DS_OK);
    EXPECT_EQ(b->SetPan(10001), DSERR_INVALIDPARAM);
    int32_t volume = 0, pan = 0;
    b->GetVolume(&volume);
    b->GetPan(&pan);
    EXPECT_EQ(volume, -600);
    EXPECT_EQ(pan, 2500);
}

TEST_F(FakeSound, LoopingRepeatsAndStopKeepsThePosition) {
    const std::vector<int16_t> r = ramp(64);
    SoundBuffer* b = buffer(r);
    b->Play(0, 0, DSBPLAY_LOOPING);
    EXPECT_EQ(status(b), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    // 202 frames are three full passes of 64 and 10 more, which leaves the cursor at byte 20.
    fake->advance(64 * 3 + 10);
    std::vector<int16_t> out = fake->recorded();
    for (size_t i = 0; i < out.size() / 2; ++i) EXPECT_EQ(out[2 * i], r[i % 64]) << i;
    EXPECT_EQ(playCursor(b), 20u);

    b->Stop();
    EXPECT_EQ(status(b), 0u);
    EXPECT_EQ(playCursor(b), 20u);
    fake->clearRecord();
    fake->advance(5);
    for (int16_t s : fake->recorded()) EXPECT_EQ(s, 0);
    b->Play(0, 0, DSBPLAY_LOOPING);  // on from where it stopped
    fake->clearRecord();
    fake->advance(1);
    // Byte 20 is sample 10: neither the stop, the silent frames nor the new Play moved the cursor.
    EXPECT_EQ(fake->recorded()[0], r[10]);
}

TEST_F(FakeSound, UnloopedBufferEndsNotPlayingAtCursorZero) {
    const std::vector<int16_t> r = ramp(50);
    SoundBuffer* b = buffer(r);
    b->Play(0, 0, 0);
    fake->advance(50);  // ends exactly with the mix
    // The end has to be noticed in the very mix that plays the last frame. The cursor then reads
    // 0, not the buffer's length of 100 bytes.
    EXPECT_EQ(status(b), 0u);
    EXPECT_EQ(playCursor(b), 0u);
    fake->advance(30);
    const std::vector<int16_t> out = fake->recorded();
    for (size_t i = 50; i < 80; ++i) EXPECT_EQ(out[2 * i], 0) << i;
}

TEST_F(FakeSound, StereoBuffersAndWrappedLocks) {
    // A stereo buffer of 8 frames; a lock of 4 frames from frame 6 wraps to the start.
    std::vector<int16_t> frames(16, 0);
    SoundBuffer* b = buffer(frames, 2);
    void* p1 = nullptr;
    void* p2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    // With 4 bytes a frame, frame 6 starts at byte 24 of 32. The first region gets the 8 bytes up
    // to the end, and the second gets the other 8 from byte 0.
    ASSERT_EQ(b->Lock(24, 16, &p1, &n1, &p2, &n2, 0), DS_OK);
    EXPECT_EQ(n1, 8u);
    EXPECT_EQ(n2, 8u);
    const int16_t first[4] = {1, -1, 2, -2};
    const int16_t second[4] = {3, -3, 4, -4};
    std::memcpy(p1, first, 8);
    std::memcpy(p2, second, 8);
    // Nothing reaches the buffer before the unlock.
    b->Play(0, 0, DSBPLAY_LOOPING);
    // Eight frames are exactly one pass, so the cursor is back at frame 0 and the recording after
    // the unlock starts with the buffer's first frame.
    fake->advance(8);
    for (int16_t s : fake->recorded()) EXPECT_EQ(s, 0);
    ASSERT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);
    fake->clearRecord();
    fake->advance(8);
    // The second region's frames come first because they lie at the start of the buffer; the first
    // region's are frames 6 and 7.
    const std::vector<int16_t> expected = {3, -3, 4, -4, 0, 0, 0, 0, 0, 0, 0, 0, 1, -1, 2, -2};
    EXPECT_EQ(fake->recorded(), expected);

    EXPECT_EQ(b->Lock(0, 33, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);  // larger than the buffer
    EXPECT_EQ(b->Lock(32, 4, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);  // starts past the end
}

TEST_F(FakeSound, SumsClipTo16Bits) {
    buffer(std::vector<int16_t>(10, 30000))->Play(0, 0, 0);
    buffer(std::vector<int16_t>(10, 30000))->Play(0, 0, 0);
    buffer(std::vector<int16_t>(10, -30000), 2)->Play(0, 0, 0);  // 5 stereo frames
    fake->advance(10);
    const std::vector<int16_t> out = fake->recorded();
    // Clipping must come after all buffers are summed. Clipping the first two to 32767 before
    // adding the third would give 2767 here.
    EXPECT_EQ(out[0], 30000);   // 30000 + 30000 - 30000
    // Entry 18 is the left sample of frame 9, where only the mono buffers still play: 60000 is cut
    // to 32767.
    EXPECT_EQ(out[18], 32767);  // past the stereo buffer's end
}

TEST_F(FakeSound, BufferDescriptionsAreChecked) {
    struct Case {
        uint16_t channels, bits;
        uint32_t rate, bytes;
        int32_t result;
    } cases[] = {
        {1, 16, 44100, 4, DS_OK},
        {2, 16, 44100, 113408, DS_OK},
        {1, 8, 44100, 100, DSERR_BADFORMAT},
        {3, 16, 44100, 100, DSERR_BADFORMAT},
        {1, 16, 22050, 100, DSERR_BADFORMAT},
        {1, 16, 44100, 0, DSERR_INVALIDPARAM},
        {1, 16, 44100, DSBSIZE_MAX + 1, DSERR_INVALIDPARAM},
    };
    for (const Case& c : cases) {
        SoundWaveFormat f = pcmFormat(c.channels);
        f.bitsPerSample = c.bits;
        // Keeps the block size in step with the changed width and channels, for instance 1 byte
        // for 8-bit mono.
        f.blockAlign = uint16_t(c.channels * c.bits / 8);
        f.samplesPerSec = c.rate;
        SoundBufferDesc desc{40, EFFECT_FLAGS, c.bytes, 0, &f};
        SoundBuffer* b = nullptr;
        EXPECT_EQ(device->CreateSoundBuffer(&desc, &b, nullptr), c.result) << c.channels << " " << c.bits << " " << c.bytes;
        // A refused description must also leave the caller's pointer null.
        EXPECT_EQ(b != nullptr, c.result == DS_OK);
        if (b) b->Release();
    }
}

TEST_F(FakeSound, EnumerationCountsTheOutputOnce) {
    int32_t withGuid = 0, withoutGuid = 0;
    struct Counts {
        int32_t* with;
        int32_t* without;
    } counts{&withGuid, &withoutGuid};
    soundEnumerate(
        [](const SoundGuid* guid, const char*, const char*, void* context) {
            auto* c = static_cast<Counts*>(context);
            // The output is reported twice, once as the default entry without a GUID and once
            // under its own; returning true asks for the next entry.
            ++*(guid ? c->with : c->without);
            return true;
        },
        &counts);
    EXPECT_EQ(withGuid, 1);
    EXPECT_EQ(withoutGuid, 1);
}

// A writer streaming into a looping stereo buffer: it writes a block when the play cursor has left
// room and otherwise waits on the device, so the fake's mixes see exactly what was written.
TEST_F(FakeSound, StreamWriterIsHeardTheSameOnEveryRun) {
    constexpr uint32_t RING = 4096;  // bytes: 1,024 stereo frames
    constexpr uint32_t BLOCK = 1024;
    constexpr int32_t BLOCKS = 40;
    auto run = [&] {
        fake->clearRecord();
        SoundBuffer* ring = buffer(std::vector<int16_t>(RING / 2, 0), 2);
        // Attached here, before the thread starts, so that no advance() below can run while the
        // device does not yet know of the writer.
        device->writerAttach();
        ring->Play(0, 0, DSBPLAY_LOOPING);
        std::thread writer([&] {
            uint32_t offset = 0;
            for (int32_t block = 0; block < BLOCKS; ++block) {
                for (;;) {
                    uint32_t play = 0;
                    ring->GetCurrentPosition(&play, nullptr);
                    // The bytes from the write offset forward to the play cursor. Equal positions
                    // count as a whole free ring, 4096, which lets the writer start. With the
                    // cursor at 0 it writes at 0, 1024 and 2048, then finds a room of 1024 at 3072
                    // and waits.
                    const uint32_t room = play > offset ? play - offset : play + RING - offset;
                    // Strictly more than a block: filling the last one would bring the offset onto
                    // the cursor, which reads as an empty ring, and unplayed data would be
                    // overwritten.
                    if (room > BLOCK) break;
                    device->waitForMix();
                }
                void* p1 = nullptr;
                void* p2 = nullptr;
                uint32_t n1 = 0, n2 = 0;
                ring->Lock(offset, BLOCK, &p1, &n1, &p2, &n2, 0);
                // Each block holds its own number, counted from 1, so 0 stands only for the ring's
                // initial silence.
                std::vector<int16_t> samples(BLOCK / 2, int16_t(block + 1));
                std::memcpy(p1, samples.data(), n1);
                if (n2) std::memcpy(p2, samples.data() + n1 / 2, n2);
                ring->Unlock(p1, n1, p2, n2);
                offset = (offset + BLOCK) % RING;
            }
            // After its last block the writer never waits for a mix again, so it must no longer
            // count as attached.
            device->writerDetach();
        });
        // The growing lengths make mixes end at differing places within a block. They add up to
        // 10,340 frames, just over the writer's 40 * 256 = 10,240, so the last block is reached.
        for (int32_t i = 0; i < 40; ++i) fake->advance(200 + 3 * i);
        writer.join();
        // The ring lives until the teardown; left playing, it would be mixed into the second run.
        ring->Stop();
        return fake->recorded();
    };
    const std::vector<int16_t> first = run();
    EXPECT_EQ(run(), first);
    // The ring starts silent; from then on every block follows the one before it, up to the last
    // (after which the ring plays its old contents again).
    size_t i = 0;
    while (i < first.size() && first[i] == 0) ++i;
    ASSERT_LT(i, first.size());
    int16_t expected = first[i];
    for (; i < first.size() && expected < BLOCKS; ++i) {
        if (first[i] != expected) {
            // A value may only repeat or go up by one, so a lost block, or an old one heard again,
            // fails here.
            ASSERT_EQ(first[i], expected + 1) << i;
            expected = first[i];
        }
    }
    EXPECT_EQ(expected, BLOCKS);
}

TEST(SdlSound, DummyDriverOpensAndMixesASound) {
    // Set before the SDL output is chosen, so that its audio opens with the dummy driver and needs
    // no sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    soundUseSdlOutput();
    int32_t devices = 0;
    soundEnumerate(
        [](const SoundGuid* guid, const char*, const char*, void* context) {
            if (guid) ++*static_cast<int32_t*>(context);
            return true;
        },
        &devices);
    ASSERT_EQ(devices, 1);
    SoundDevice* device = nullptr;
    ASSERT_EQ(soundCreateDevice(nullptr, &device, nullptr), DS_OK);
    EXPECT_EQ(device->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
    const SoundWaveFormat f = pcmFormat(1);
    // 4410 bytes are 2205 mono frames, 50 ms at 44100 frames a second.
    SoundBufferDesc desc{40, EFFECT_FLAGS, 4410, 0, &f};
    SoundBuffer* b = nullptr;
    ASSERT_EQ(device->CreateSoundBuffer(&desc, &b, nullptr), DS_OK);
    b->Play(0, 0, 0);
    // The output plays the 50 ms sound to its end on its own thread.
    uint32_t status = DSBSTATUS_PLAYING;
    // The count bounds the wait in mixes, so a sound that never ends fails the status check below.
    for (int32_t i = 0; i < 60000 && (status & DSBSTATUS_PLAYING); ++i) {
        device->waitForMix();
        b->GetStatus(&status);
    }
    EXPECT_EQ(status, 0u);
    b->Release();
    device->Release();
}

}  // namespace
