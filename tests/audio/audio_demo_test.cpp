// tools/audio_demo plays a file through the same code on the clocked fake.
#include "audio_fixtures.h"
#include "module_fixtures.h"

#include "audio/sound_file.h"
#include "audio/tracker/music_player.h"

#include <unistd.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

#ifdef YUB_AUDIO_DEMO
// Plays a short tone for one second and compares every captured frame with the output of
// sndResampleTo44k, so the demo must add neither delay nor gain to a sound.
TEST(AudioDemo, CapturesTheToneResampledInBothChannels) {
    // About a quarter of a second at 22,050 Hz, so most of the one-second capture has to be
    // silence.
    std::vector<int16_t> tone(5512);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = int16_t(12000 * std::sin(double(i) * 0.05));
    const std::string folder = ::testing::TempDir();
    const std::string in = folder + "audio_demo_tone.wav", out = folder + "audio_demo_out.wav";
    {
        const std::vector<uint8_t> file = wav16(22050, tone);
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the demo opens it.
        std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    }
    // The single quotes keep paths with spaces in one shell argument.
    const std::string command =
        std::string("'") + YUB_AUDIO_DEMO + "' --sound '" + in + "' --seconds 1 --capture '" + out + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream captured(out, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(captured)), std::istreambuf_iterator<char>());
    // A 44-byte WAV header, then 44,100 frames of two 16-bit samples: 176,444 bytes.
    ASSERT_EQ(bytes.size(), 44u + 44100u * 4u);
    EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");

    int32_t n = 0;
    int16_t* expected = sndResampleTo44k(tone.data(), int32_t(tone.size()), 22050, &n);
    // Doubling the rate doubles the 5,512 samples; from frame 11,024 on, zeros are expected.
    ASSERT_EQ(n, 11024);
    // Samples are little-endian and interleaved: k counts single samples, so frame i has its left
    // one at 2 * i and its right one at 2 * i + 1.
    auto sampleAt = [&](size_t k) { return int16_t(bytes[44 + 2 * k] | (bytes[45 + 2 * k] << 8)); };
    for (size_t i = 0; i < 44100; ++i) {
        const int16_t want = i < size_t(n) ? expected[i] : 0;
        ASSERT_EQ(sampleAt(2 * i), want) << i;
        ASSERT_EQ(sampleAt(2 * i + 1), want) << i;
    }
    // The resampled buffer belongs to the caller and is released with free, not delete.
    std::free(expected);
    std::remove(in.c_str());
    std::remove(out.c_str());
}

void writeFile(const std::string& path, const std::vector<uint8_t>& data) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
}

// Runs the demo with `arguments` and answers the captured samples (empty when it failed). The
// capture is named after the test, which ctest may run beside the others.
std::vector<int16_t> runDemo(const std::string& arguments) {
    // The process id keeps apart runs of the same test in separate processes.
    const std::string out = ::testing::TempDir() + std::to_string(getpid()) + "_audio_demo_" +
                            ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".wav";
    // Removes an old capture, so that a stale file cannot be read as this run's result.
    std::remove(out.c_str());
    const std::string command = std::string("'") + YUB_AUDIO_DEMO + "' " + arguments + " --capture '" + out + "' > /dev/null";
    // An empty answer stands for a failed run, so callers check the size before they index the
    // samples.
    if (std::system(command.c_str()) != 0) return {};
    std::ifstream captured(out, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(captured)), std::istreambuf_iterator<char>());
    std::remove(out.c_str());
    std::vector<int16_t> samples;
    // Skips the header and joins low and high bytes: 0xC0, 0x0F gives 4032. The bound k + 1 drops
    // an odd last byte.
    for (size_t k = 44; k + 1 < bytes.size(); k += 2) samples.push_back(int16_t(bytes[k] | (bytes[k + 1] << 8)));
    return samples;
}

TEST(AudioDemo, MusicAndRenderOfAConstantModule) {
    // One looped sample of the constant 64, one note at volume 64 on channel 0.
    fixtures::ModSpec spec;
    fixtures::ModSampleSpec sample;
    // Lengths count 16-bit words: 16 words are the 32 bytes of data below. The loop covers the
    // whole sample, so the level never changes while the note sounds.
    sample.lengthWords = sample.loopLengthWords = 16;
    sample.data.assign(32, 64);
    spec.samples.push_back(sample);
    spec.cells.push_back({0, 0, 0, fixtures::modCell(1, 428, 0xC, 64)});
    const std::string mod = ::testing::TempDir() + std::to_string(getpid()) + "_audio_demo_c.mod";
    writeFile(mod, fixtures::buildMod(spec));

    const auto played = runDemo("--music '" + mod + "' --seconds 2");
    ASSERT_EQ(played.size(), 88200u * 2);
    // Frames of silence at the start of a played module. They are doubled below because the vector
    // holds two samples per frame.
    const size_t ring = 28352;
    for (size_t i = 0; i < ring * 2; ++i) ASSERT_EQ(played[i], 0) << i;
    for (size_t i = ring * 2; i < played.size(); ++i) ASSERT_EQ(played[i], 4032) << i;

    // The render stops where the pattern runs past its last row: 64 rows of 5,292 frames.
    const auto rendered = runDemo("--music '" + mod + "' --render 8");
    // That is 7.68 seconds. Unlike playback, the render has no silent start: its first sample is
    // already at the full level.
    ASSERT_EQ(rendered.size(), 338688u * 2);
    EXPECT_EQ(rendered.front(), 4032);
    EXPECT_EQ(rendered.back(), 4032);
    // A file that cannot be opened must make the demo exit with an error, which runDemo turns into
    // an empty vector.
    EXPECT_TRUE(runDemo("--music /nonexistent.mod --seconds 1").empty());
    std::remove(mod.c_str());
}

TEST(AudioDemo, RequestAndFadeReachTheCapture) {
    // Two modules that differ only in their constant level, so a single captured sample tells
    // which one is playing.
    auto constantMod = [](int8_t value) {
        fixtures::ModSpec spec;
        fixtures::ModSampleSpec sample;
        sample.lengthWords = sample.loopLengthWords = 16;
        sample.data.assign(32, value);
        spec.samples.push_back(sample);
        spec.cells.push_back({0, 0, 0, fixtures::modCell(1, 428, 0xC, 64)});
        return fixtures::buildMod(spec);
    };
    const std::string a = ::testing::TempDir() + std::to_string(getpid()) + "_audio_demo_a.mod", b = ::testing::TempDir() + std::to_string(getpid()) + "_audio_demo_b.mod";
    writeFile(a, constantMod(64));
    const auto bBytes = constantMod(-30);
    writeFile(b, bBytes);
    std::vector<int16_t> bLevel(44100 * 2);
    // Module b's level is taken from the renderer itself instead of being written as a literal.
    // One second of stereo fills the buffer exactly.
    ASSERT_EQ(sndRenderModuleToPcm(bBytes.data(), int32_t(bBytes.size()), 0, bLevel.data(), 1, 1), 44100);

    // The first audible frame carries a's level and the last one b's, so the change has to happen
    // during the run.
    const auto switched = runDemo("--music '" + a + "' --music '" + b + "' --request 1 0.5 --seconds 2");
    ASSERT_EQ(switched.size(), 88200u * 2);
    EXPECT_EQ(switched[28352 * 2], 4032);  // module 0 first
    EXPECT_EQ(switched.back(), bLevel[0]);
    // With --module 1 the first audible frame is already b's. One second is enough, as 44,100
    // frames reach past the silent start.
    const auto started = runDemo("--music '" + a + "' --music '" + b + "' --module 1 --seconds 1");
    ASSERT_EQ(started.size(), 44100u * 2);
    EXPECT_EQ(started[28352 * 2], bLevel[0]);
    // Only the two ends are checked: full level at the first audible frame and silence by the end
    // of the two seconds.
    const auto faded = runDemo("--music '" + a + "' --fade --seconds 2");
    ASSERT_EQ(faded.size(), 88200u * 2);
    EXPECT_EQ(faded[28352 * 2], 4032);
    EXPECT_EQ(faded.back(), 0);
    std::remove(a.c_str());
    std::remove(b.c_str());
}

TEST(AudioDemo, OggMatchesTheDecodeAfterTheFirstPass) {
    // Each channel gets its own frequency, so swapped or merged channels would not match.
    const auto file = oggFile(2, 44100, 30000, [](int32_t i, int32_t c) { return 0.3f * std::sin(float(i) * (c ? 0.02f : 0.07f)); });
    // Ogg compression is lossy, so the reference is the decoded file and not the sine that went
    // in.
    const auto decoded = oggDecode(file);
    const std::string ogg = ::testing::TempDir() + std::to_string(getpid()) + "_audio_demo_x.ogg";
    writeFile(ogg, file);
    const auto played = runDemo("--ogg '" + ogg + "' --seconds 2");
    ASSERT_EQ(played.size(), 88200u * 2);
    // The silent start is 128 frames shorter here than for a module.
    const size_t ring = 28224;
    for (size_t i = 0; i < played.size(); ++i) {
        // The first test must come before the subtraction, which would wrap for unsigned i below
        // ring * 2. Past the end of the decoded samples silence is expected, so the file must not
        // loop.
        const int16_t want = i < ring * 2 || i - ring * 2 >= decoded.size() ? 0 : decoded[i - ring * 2];
        ASSERT_EQ(played[i], want) << i;
    }
    std::remove(ogg.c_str());
}
#endif

}  // namespace
