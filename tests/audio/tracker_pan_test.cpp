// Which side a tracker channel is heard on, measured in rendered audio: an S3M whose channel settings
// are 0, 7, 8 and 15 plays one note on each channel in turn (centre, full left, centre, full right);
// an XM plays samples of pan 0, 128 and 255 (full left, a little right of centre, full right); a MOD
// plays its four default channels (centre, left of centre, right of centre, centre). Offline, live
// through the music thread on the clocked fake output, and through audio_demo's render.
#include "audio/sound_objects.h"
#include "audio/tracker/music_player.h"
#include "audio/tracker/tracker_play.h"
#include "audio_fixtures.h"
#include "module_fixtures.h"
#include "platform/sound/sound_device.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace fixtures;

namespace {

MusicPlayer& player = musicPlayer;

// Each note is four rows apart, cut two rows after it starts: the channels sound one after another.
constexpr int ROWS_APART = 4, ROWS_HELD = 2;

std::vector<uint8_t> panS3m() {
    S3mSpec spec;
    spec.channelSettings = {};
    const uint8_t settings[4] = {0, 7, 8, 15};
    for (int c = 0; c < 4; ++c) spec.channelSettings[size_t(c)] = settings[c];
    for (size_t c = 4; c < 32; ++c) spec.channelSettings[c] = 255;
    spec.instruments.resize(1);
    S3mInstrumentSpec& in = spec.instruments[0];
    in.length = in.loopEnd = 64;
    in.flags = 1;
    for (int k = 0; k < 64; ++k) in.data.push_back(k % 2 ? 0xC0 : 0x40);  // a square wave
    std::vector<std::vector<uint8_t>> rows(64);
    for (int c = 0; c < 4; ++c) {
        rows[size_t(c * ROWS_APART)] = {uint8_t(0x20 | c), 0x40, 1};
        rows[size_t(c * ROWS_APART + ROWS_HELD)] = {uint8_t(0x20 | c), 254, 0};  // note cut
    }
    spec.patterns = {rows};
    return buildS3m(spec);
}

std::vector<uint8_t> panXm() {
    XmSpec spec;
    spec.channels = 2;
    std::vector<uint8_t> packed;
    for (int r = 0; r < 64; ++r) {
        const int note = r % ROWS_APART == 0 && r / ROWS_APART < 3 ? 49 : r % ROWS_APART == ROWS_HELD && r / ROWS_APART < 3 ? 97 : 0;
        if (note != 0)
            packed.insert(packed.end(), {0x9F, uint8_t(note), uint8_t(note == 49 ? r / ROWS_APART + 1 : 0), 0, 0, 0});
        else
            packed.push_back(0x80);
        packed.push_back(0x80);
    }
    spec.patterns = {{64, packed}};
    for (const uint8_t pan : {0, 128, 255}) {
        XmInstrumentSpec instrument;
        XmSampleSpec s;
        s.lengthBytes = s.loopLength = 64;
        s.type = 1;
        s.pan = pan;
        for (int k = 0; k < 64; ++k) s.data.push_back(k == 0 ? 64 : uint8_t(k % 2 ? -128 : 128));  // deltas: a square
        instrument.samples.push_back(s);
        spec.instruments.push_back(instrument);
    }
    return buildXm(spec);
}

std::vector<uint8_t> panMod() {
    ModSpec spec;
    ModSampleSpec sample;
    sample.lengthWords = sample.loopLengthWords = 32;
    for (int k = 0; k < 64; ++k) sample.data.push_back(int8_t(k % 2 ? -64 : 64));
    spec.samples.push_back(sample);
    for (int c = 0; c < 4; ++c) {
        spec.cells.push_back({0, c * ROWS_APART, c, modCell(1, 428, 0, 0)});
        spec.cells.push_back({0, c * ROWS_APART + ROWS_HELD, c, modCell(0, 0, 0xC, 0)});  // volume 0
    }
    return buildMod(spec);
}

struct Sides {
    double left = 0, right = 0;  // RMS
    // Left over right in decibels; +-inf when one side is silent.
    double decibels() const { return 20.0 * std::log10(left / right); }
};

// The root mean squares of each note: a note is a run of frames that are not silent, ended by 1,000
// silent frames. The first and last tick of each run are left out.
std::vector<Sides> notesOf(const std::vector<int16_t>& stereo) {
    std::vector<Sides> notes;
    const size_t frames = stereo.size() / 2;
    size_t k = 0;
    while (k < frames) {
        while (k < frames && stereo[2 * k] == 0 && stereo[2 * k + 1] == 0) ++k;
        if (k >= frames) break;
        const size_t start = k;
        size_t quiet = 0, end = k;
        for (; k < frames && quiet < 1000; ++k) {
            if (stereo[2 * k] == 0 && stereo[2 * k + 1] == 0) {
                ++quiet;
            } else {
                quiet = 0;
                end = k + 1;
            }
        }
        Sides s;
        size_t n = 0;
        for (size_t f = start + 882; f + 882 < end; ++f, ++n) {
            s.left += double(stereo[2 * f]) * stereo[2 * f];
            s.right += double(stereo[2 * f + 1]) * stereo[2 * f + 1];
        }
        if (n > 0) notes.push_back({std::sqrt(s.left / double(n)), std::sqrt(s.right / double(n))});
    }
    return notes;
}

// The side each note must be heard on: a pan p plays p on the right and 1 - p on the left.
void expectPans(const std::vector<Sides>& notes, const std::vector<double>& pans, const char* what) {
    ASSERT_EQ(notes.size(), pans.size()) << what;
    for (size_t i = 0; i < pans.size(); ++i) {
        SCOPED_TRACE(std::string(what) + ", note " + std::to_string(i));
        const Sides& n = notes[i];
        ASSERT_GT(n.left + n.right, 1000.0);
        if (pans[i] == 0.0) {
            EXPECT_EQ(n.right, 0.0) << "full left";
        } else if (pans[i] == 1.0) {
            EXPECT_EQ(n.left, 0.0) << "full right";
        } else {
            EXPECT_NEAR(n.decibels(), 20.0 * std::log10((1.0 - pans[i]) / pans[i]), 0.1);
        }
    }
}

std::vector<int16_t> renderOffline(const std::vector<uint8_t>& module) {
    std::vector<int16_t> out(size_t(8) * 44100 * 2, 0);
    const int32_t frames = sndRenderModuleToPcm(module.data(), int32_t(module.size()), 0, out.data(), 8, 0);
    out.resize(size_t(std::max(frames, 0)) * 2);
    return out;
}

void resetPanPlayer() {
    sndStopMusicPlayer();
    for (int32_t i = 0; i < player.moduleCount; ++i) sndFreeModule(player.playlist[i]);
    sndFreeChannelBuffers();
    player = MusicPlayer{};
}

class TrackerPan : public ::testing::Test {
protected:
    void SetUp() override { resetPanPlayer(); }
    void TearDown() override {
        resetPanPlayer();
        closeSoundState();
    }
};

// S3M setting w: w <= 7 pans 0.5 - w / 14, 8..15 pans 0.5 + (w - 8) / 14.
const std::vector<double> S3M_PANS = {0.5, 0.0, 0.5, 1.0};

TEST_F(TrackerPan, S3mChannelSettingsOffline) { expectPans(notesOf(renderOffline(panS3m())), S3M_PANS, "S3M"); }

// p' = 0.5 - sqrt(2 (0.5 - p)) / 2 below 0.5, else (1 + sqrt(2 (p - 0.5))) / 2, with p = pan / 255.
TEST_F(TrackerPan, XmSamplePansOffline) {
    const double p = 128.0 / 255.0;
    expectPans(notesOf(renderOffline(panXm())), {0.0, (1.0 + std::sqrt(2.0 * (p - 0.5))) / 2.0, 1.0}, "XM");
}

TEST_F(TrackerPan, ModDefaultChannelsOffline) {
    expectPans(notesOf(renderOffline(panMod())), {0.5, 0.35, 0.65, 0.5}, "MOD");
}

// The music thread streams the same module into the looping buffer the clocked fake output plays.
TEST_F(TrackerPan, S3mChannelSettingsLive) {
    openFakeDevice();
    const std::vector<uint8_t> module = panS3m();
    ASSERT_GE(sndLoadModuleMemory(module.data(), int32_t(module.size())), 0);
    sndStartMusicPlayer();
    ASSERT_EQ(player.musicStarted, 1);
    SoundFakeOutput* fake = soundUseFakeOutput();
    // The ring's silence, then the four notes (16 rows of 5,292 frames) and a little more.
    for (int64_t frames = MUSIC_RING_BYTES / 4 + 18 * 5292; frames > 0; frames -= 735) fake->advance(735);
    sndStopMusicPlayer();
    expectPans(notesOf(fake->recorded()), S3M_PANS, "S3M live");
}

#ifdef YUB_AUDIO_DEMO
// audio_demo --music pan.s3m --render 4 --capture out.wav: the full-left note at least 30 dB louder
// on the left, the full-right one on the right.
TEST_F(TrackerPan, AudioDemoRendersTheSidesApart) {
    const std::string base = ::testing::TempDir() + std::to_string(getpid()) + "_pan";
    const std::string in = base + ".s3m", out = base + ".wav";
    const std::vector<uint8_t> module = panS3m();
    std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(module.data()), std::streamsize(module.size()));
    const std::string command = std::string("'") + YUB_AUDIO_DEMO + "' --music '" + in + "' --render 4 --capture '" + out + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream captured(out, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(captured)), std::istreambuf_iterator<char>());
    std::remove(in.c_str());
    std::remove(out.c_str());
    std::vector<int16_t> samples;
    for (size_t k = 44; k + 1 < bytes.size(); k += 2) samples.push_back(int16_t(bytes[k] | (bytes[k + 1] << 8)));
    const std::vector<Sides> notes = notesOf(samples);
    ASSERT_EQ(notes.size(), 4u);
    // One unit of the other side stands for silence.
    EXPECT_GE(20.0 * std::log10(notes[1].left / std::max(notes[1].right, 1.0)), 30.0);
    EXPECT_GE(20.0 * std::log10(notes[3].right / std::max(notes[3].left, 1.0)), 30.0);
}
#endif

}  // namespace
