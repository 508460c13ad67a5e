// WAV files as encoders write them: "fmt " and "data" found wherever they stand among other chunks,
// formats that cannot be played refused with the reason, and the canonical 44-byte header read as it
// always was.

#include "audio_fixtures.h"

#include "audio/sound_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Chunk {
    std::string id;
    std::vector<uint8_t> body;
};

void put16(std::vector<uint8_t>& v, uint16_t x) {
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}
void put32(std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
}

// A RIFF WAVE file of these chunks in this order, odd bodies padded; `dataLength` overrides the
// declared length of the "data" chunk.
std::vector<uint8_t> riff(const std::vector<Chunk>& chunks, int64_t dataLength = -1) {
    std::vector<uint8_t> body = {'W', 'A', 'V', 'E'};
    for (const Chunk& c : chunks) {
        body.insert(body.end(), c.id.begin(), c.id.end());
        put32(body, c.id == "data" && dataLength >= 0 ? uint32_t(dataLength) : uint32_t(c.body.size()));
        body.insert(body.end(), c.body.begin(), c.body.end());
        if (c.body.size() % 2) body.push_back(0);
    }
    std::vector<uint8_t> file = {'R', 'I', 'F', 'F'};
    put32(file, uint32_t(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

Chunk fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, size_t extra = 0) {
    Chunk c{"fmt ", {}};
    put16(c.body, tag);
    put16(c.body, channels);
    put32(c.body, rate);
    put32(c.body, rate * channels * bits / 8);
    put16(c.body, uint16_t(channels * bits / 8));
    put16(c.body, bits);
    c.body.resize(c.body.size() + extra, 0);
    return c;
}

// The extensible form's header whose sub-format names `subTag`.
Chunk fmtExtensible(uint16_t subTag, uint16_t channels, uint32_t rate, uint16_t bits) {
    Chunk c = fmt(0xFFFE, channels, rate, bits);
    put16(c.body, 22);    // extra bytes
    put16(c.body, bits);  // valid bits
    put32(c.body, 0);     // channel mask
    put16(c.body, subTag);
    c.body.resize(40, 0);
    return c;
}

Chunk data16(const std::vector<int16_t>& samples) {
    Chunk c{"data", {}};
    for (int16_t s : samples) put16(c.body, uint16_t(s));
    return c;
}

std::vector<int16_t> decoded(const std::vector<uint8_t>& file, int32_t* rate = nullptr, std::string* why = nullptr) {
    std::vector<int16_t> samples;
    int32_t r = 0;
    sndDecodeWav(file.data(), int32_t(file.size()), &samples, &r, why);
    if (rate) *rate = r;
    return samples;
}

const std::vector<int16_t> TONE = {100, -200, 300, -400, 500};
const Chunk LIST = {"LIST", {'I', 'N', 'F', 'O', 'I', 'S', 'F', 'T', 6, 0, 0, 0, 'L', 'a', 'v', 'f', '5', 0}};
const Chunk FACT = {"fact", {5, 0, 0, 0}};
const Chunk ODD = {"junk", {1, 2, 3}};  // padded to 4 bytes in the file

}  // namespace

TEST(wav_chunks, FmtAndDataAreFoundAmongOtherChunks) {
    const struct {
        const char* name;
        std::vector<uint8_t> file;
        std::vector<int16_t> samples;
    } cases[] = {
        {"LIST before data", riff({fmt(1, 1, 22050, 16), LIST, data16(TONE)}), TONE},
        {"LIST before fmt", riff({LIST, fmt(1, 1, 22050, 16), data16(TONE)}), TONE},
        {"fact and an odd chunk", riff({fmt(1, 1, 22050, 16), FACT, ODD, data16(TONE)}), TONE},
        {"data before fmt", riff({data16(TONE), fmt(1, 1, 22050, 16)}), TONE},
        {"a longer fmt", riff({fmt(1, 1, 22050, 16, 2), data16(TONE)}), TONE},
        {"extensible PCM", riff({fmtExtensible(1, 1, 22050, 16), data16(TONE)}), TONE},
        {"stereo folded", riff({fmt(1, 2, 22050, 16), LIST, data16({1000, 3000, -1001, -3001})}), {2000, -2000}},
        {"data declared past the end", riff({fmt(1, 1, 22050, 16), LIST, data16(TONE)}, 1000), TONE},
        {"streaming length", riff({fmt(1, 1, 22050, 16), data16(TONE)}, 0xFFFFFFFF), TONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t rate = 0;
        std::string why;
        EXPECT_EQ(decoded(c.file, &rate, &why), c.samples) << why;
        EXPECT_EQ(rate, 22050);
    }
}

TEST(wav_chunks, FormatsThatCannotBePlayedAreRefusedWithTheReason) {
    const struct {
        const char* name;
        std::vector<uint8_t> file;
        const char* why;
    } cases[] = {
        {"float samples", riff({fmt(3, 1, 44100, 32), data16(TONE)}), "WAV format 3 is not PCM samples"},
        {"extensible float", riff({fmtExtensible(3, 1, 44100, 32), data16(TONE)}), "WAV format 3 is not PCM samples"},
        {"compressed", riff({fmt(2, 1, 44100, 4), data16(TONE)}), "WAV format 2 is not PCM samples"},
        {"24 bits", riff({fmt(1, 1, 44100, 24), data16(TONE)}), "WAV samples of 24 bits (8 or 16 are played)"},
        {"six channels", riff({fmt(1, 6, 44100, 16), data16(TONE)}), "a WAV file of 6 channels (1 or 2 are played)"},
        {"no data", riff({fmt(1, 1, 44100, 16), LIST}), "a WAV file without a \"data\" chunk"},
        {"no fmt", riff({LIST, data16(TONE)}), "a WAV file without a \"fmt \" chunk"},
        {"fmt cut short", riff({{"fmt ", {1, 0, 1, 0}}, data16(TONE)}), "a WAV file without a \"fmt \" chunk"},
        {"empty data", riff({fmt(1, 1, 44100, 16), data16({})}), "no samples"},
        {"rate 0", riff({fmt(1, 1, 0, 16), data16(TONE)}), "a sample rate of 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_TRUE(decoded(c.file, nullptr, &why).empty());
        EXPECT_EQ(why, c.why);
        // The sound loader gives no sound and the same reason.
        why.clear();
        EXPECT_EQ(sndLoadSoundMemory(c.file.data(), int32_t(c.file.size()), &why), nullptr);
        EXPECT_EQ(why, c.why);
    }
}

// The canonical header's fixed offsets, as every file without the RIFF tags is still read.
TEST(wav_chunks, PlainHeaderReadsAsItAlwaysDid) {
    const std::vector<uint8_t> plain = wav16(22050, TONE);
    ASSERT_EQ(plain.size(), 44u + 2 * TONE.size());
    int32_t rate = 0;
    EXPECT_EQ(decoded(plain, &rate), TONE);
    EXPECT_EQ(rate, 22050);
    // Without the tags nothing is walked: rate at 24, bits at 34, length at 40, samples from 44, even
    // when the format tag says float and the bits say 32 (read as 16-bit samples).
    std::vector<uint8_t> untagged = plain;
    std::memcpy(untagged.data(), "XXXX", 4);
    untagged[20] = 3;
    untagged[34] = 32;
    EXPECT_EQ(decoded(untagged, &rate), TONE);
    std::string why;
    EXPECT_TRUE(decoded(std::vector<uint8_t>(untagged.begin(), untagged.begin() + 30), nullptr, &why).empty());
    EXPECT_EQ(why, "too short for a WAV header");
}

// Half a second of tone behind a LIST chunk, as common encoders write it, plays as that tone.
TEST(wav_chunks, EncoderFileGivesHalfASecondOfTone) {
    openFakeDevice();
    std::vector<int16_t> tone(22050);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = int16_t(10000.0 * std::sin(double(i) * 2.0 * M_PI * 440.0 / 44100.0));
    const std::vector<uint8_t> file = riff({fmt(1, 1, 44100, 16), LIST, data16(tone)});
    SoundObject* sound = sndLoadSoundMemory(file.data(), int32_t(file.size()));
    ASSERT_NE(sound, nullptr);
    const std::vector<int16_t> played = soundSamples(sound);
    ASSERT_EQ(played.size(), tone.size());
    // The tone through the resampler (source position i × (n - 2) / n at 44,100 Hz), not noise.
    int32_t n = 0;
    int16_t* expected = sndResampleTo44k(tone.data(), int32_t(tone.size()), 44100, &n);
    ASSERT_EQ(size_t(n), tone.size());
    EXPECT_EQ(played, std::vector<int16_t>(expected, expected + n));
    std::free(expected);
    int32_t peak = 0;
    for (int16_t s : played) peak = std::max(peak, std::abs(int32_t(s)));
    EXPECT_NEAR(peak, 10000, 50);
    closeSoundState();
}
