#include "audio_fixtures.h"

#include "audio/sound_file.h"
#include "audio/sound_objects.h"

#include <unistd.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

class SoundFiles : public ::testing::Test {
protected:
    void SetUp() override { openFakeDevice(); }
    void TearDown() override { closeSoundState(); }
};

std::vector<int16_t> resampled(const std::vector<int16_t>& samples, int32_t rate) {
    int32_t n = 0;
    int16_t* out = sndResampleTo44k(samples.data(), int32_t(samples.size()), rate, &n);
    std::vector<int16_t> v(out, out + n);
    std::free(out);
    return v;
}

std::vector<int16_t> loaded(const std::vector<uint8_t>& file) {
    SoundObject* s = sndLoadSoundMemory(file.data(), int32_t(file.size()));
    return s ? soundSamples(s) : std::vector<int16_t>{};
}

float sine(int32_t i, int32_t c) { return 0.5f * std::sin(float(i) * 0.05f + float(c)); }
// The six-channel fixture: left loud, right silent, the other channels loud with the opposite sign,
// so folding from the first two gives half the left channel:
//   c == 0 ? 0.8 sin(0.02 i) : (c == 1 ? 0 : -0.8)

TEST_F(SoundFiles, EightBitWavIsUnsignedAndWidened) {
    const std::vector<uint8_t> file = wavFile(44100, 8, 1, {128, 0, 255, 128, 64});
    EXPECT_EQ(loaded(file), resampled({0, -32768, 32512, 0, -16384}, 44100));
    const std::vector<int16_t> first = loaded(wavFile(44100, 8, 1, std::vector<uint8_t>(10, 255)));
    ASSERT_EQ(first.size(), 10u);
    EXPECT_EQ(first[0], 32512);
}

TEST_F(SoundFiles, ResamplingStretchesAllButTheLastSample) {
    std::vector<int16_t> ramp(1000);
    for (int32_t i = 0; i < 1000; ++i) ramp[size_t(i)] = int16_t(i * 10);
    EXPECT_EQ(loaded(wav16(22050, ramp)).size(), 2000u);
    const std::vector<int16_t> same = loaded(wav16(44100, ramp));
    ASSERT_EQ(same.size(), 1000u);
    for (int32_t i = 0; i < 1000; ++i) {
        EXPECT_NEAR(same[size_t(i)], i * 9.98, 1.0) << i;  // source position i × 998 / 1000
    }
    EXPECT_LT(same[999], ramp[998]);  // the last source sample never contributes
}

TEST_F(SoundFiles, StereoOggGivesOneSamplePerFrame) {
    constexpr int32_t FRAMES = 5000;
    const std::vector<uint8_t> ogg = oggFile(2, 44100, FRAMES, sine);
    ASSERT_FALSE(ogg.empty());
    int32_t count = 0, channels = 0, rate = 0;
    int8_t* decoded = sndDecodeOggWhole(ogg.data(), int32_t(ogg.size()), &count, &channels, &rate);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(count, FRAMES);
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(rate, 44100);
    std::free(decoded);
    const std::vector<int16_t> samples = loaded(ogg);
    ASSERT_EQ(samples.size(), size_t(FRAMES));
    // 8-bit samples widened: every sample is a multiple of 256, and the tone is there.
    int32_t loud = 0;
    for (int16_t s : samples) {
        EXPECT_EQ(s % 256, 0);
        loud += std::abs(s) > 4096;
    }
    EXPECT_GT(loud, FRAMES / 4);
}

// The checked fields and the mended conversions, one case each.
TEST_F(SoundFiles, MalformedAndConvertedFiles) {
    const std::vector<int16_t> tone = {1000, 2000, 3000, 4000, 5000, 6000};
    std::vector<uint8_t> rateZero = wav16(0, tone);
    std::vector<uint8_t> pastTheBlock = wavFile(44100, 16, 1, {1, 0, 2, 0, 3, 0, 4}, 1000000);
    std::vector<uint8_t> tooLong = wavFile(1, 8, 1, std::vector<uint8_t>(4000, 128));
    const std::vector<uint8_t> tenBytes(10, 0x41);
    const std::vector<uint8_t> stereo = wav16(44100, {1000, 3000, -1001, -3001, 500, 500}, 2);
    EXPECT_EQ(sndLoadSoundMemory(rateZero.data(), int32_t(rateZero.size())), nullptr);
    EXPECT_EQ(loaded(pastTheBlock), resampled({1, 2, 3}, 44100));  // cut to whole samples present
    EXPECT_EQ(sndLoadSoundMemory(tooLong.data(), int32_t(tooLong.size())), nullptr);  // 176 M samples
    EXPECT_EQ(sndLoadSoundMemory(tenBytes.data(), 10), nullptr);
    EXPECT_EQ(sndLoadSoundMemory(nullptr, 0), nullptr);
    EXPECT_EQ(loaded(stereo), resampled({2000, -2000, 500}, 44100));  // left / 2 + right / 2

    constexpr int32_t FRAMES = 3000;
    const std::vector<int16_t> slow = loaded(oggFile(1, 22050, FRAMES, sine));
    EXPECT_EQ(slow.size(), size_t(2 * FRAMES));  // resampled, not played at twice its speed
    // Made once by vorbisenc (3,000 frames of the six channels above) and kept: the encoder leaks
    // memory when it sets up six channels.
    std::ifstream sixFile(YUB_TEST_DATA "/audio/six_channels.ogg", std::ios::binary);
    const std::vector<uint8_t> six((std::istreambuf_iterator<char>(sixFile)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(six.empty());
    const std::vector<int16_t> folded = loaded(six);
    ASSERT_EQ(folded.size(), size_t(FRAMES));
    int32_t peak = 0;
    for (int16_t s : folded) peak = std::max(peak, std::abs(int32_t(s)));
    EXPECT_GT(peak, 12000);  // half of the left channel's 0.8
    EXPECT_LT(peak, 16000);
}

TEST_F(SoundFiles, LoadsFromAFile) {
    EXPECT_EQ(sndLoadSoundFile("/no/such/sound.wav"), nullptr);
    const std::string path = ::testing::TempDir() + std::to_string(getpid()) + "_tone.wav";
    const std::vector<uint8_t> file = wav16(44100, {10, 20, 30, 40});
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
    SoundObject* s = sndLoadSoundFile(path.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(soundSamples(s), resampled({10, 20, 30, 40}, 44100));
    std::remove(path.c_str());
}

TEST(Resampler, OggSourceSeeksAndReadsWithinTheBlock) {
    const uint8_t block[5] = {1, 2, 3, 4, 5};
    OggMemorySource s{block, 5, 0};
    uint8_t out[8] = {};
    EXPECT_EQ(sndOggRead(out, 2, 4, &s), 5u);
    EXPECT_EQ(s.position, 5);
    EXPECT_EQ(sndOggRead(out, 1, 1, &s), 0u);
    sndOggSeek(&s, 0, 2);
    EXPECT_EQ(s.position, 5);
    sndOggSeek(&s, -3, 1);
    EXPECT_EQ(sndOggTell(&s), 2);
    sndOggSeek(&s, 100, 0);
    EXPECT_EQ(s.position, 5);
    sndOggSeek(&s, -100, 1);
    EXPECT_EQ(s.position, 0);
}

}  // namespace
