// tools/audio_demo plays a file through the same code on the clocked fake.
#include "audio_fixtures.h"

#include "audio/sound_file.h"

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
TEST(AudioDemo, CapturesTheToneResampledInBothChannels) {
    std::vector<int16_t> tone(5512);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = int16_t(12000 * std::sin(double(i) * 0.05));
    const std::string folder = ::testing::TempDir();
    const std::string in = folder + "audio_demo_tone.wav", out = folder + "audio_demo_out.wav";
    {
        const std::vector<uint8_t> file = wav16(22050, tone);
        std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    }
    const std::string command =
        std::string("'") + YUB_AUDIO_DEMO + "' --sound '" + in + "' --seconds 1 --capture '" + out + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream captured(out, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(captured)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 44u + 44100u * 4u);
    EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");

    int32_t n = 0;
    int16_t* expected = sndResampleTo44k(tone.data(), int32_t(tone.size()), 22050, &n);
    ASSERT_EQ(n, 11024);
    auto sampleAt = [&](size_t k) { return int16_t(bytes[44 + 2 * k] | (bytes[45 + 2 * k] << 8)); };
    for (size_t i = 0; i < 44100; ++i) {
        const int16_t want = i < size_t(n) ? expected[i] : 0;
        ASSERT_EQ(sampleAt(2 * i), want) << i;
        ASSERT_EQ(sampleAt(2 * i + 1), want) << i;
    }
    std::free(expected);
    std::remove(in.c_str());
    std::remove(out.c_str());
}
#endif

}  // namespace
