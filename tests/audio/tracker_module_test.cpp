// Tracker modules: period tables, detection, the playlist, the MOD, S3M and XM loaders and the
// refusal of modules that do not fit the record, on modules built byte by byte.
#include "audio/stream_source.h"
#include "audio/tracker/tracker_module.h"
#include "audio_fixtures.h"
#include "module_fixtures.h"

#include <unistd.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

using namespace fixtures;

namespace {

// Without a signature the module has the layout with 15 samples, where the order list starts at
// 472 instead of 952.
ModSpec fifteenSampleMod() {
    ModSpec spec;
    spec.signature = "";
    return spec;
}

class Playlist : public ::testing::Test {
protected:
    // The modules are freed while the playlist still lists them, and only then is the list
    // cleared. Assigning a new MusicPlayer resets the remaining global state, so each test starts
    // with index 0.
    void TearDown() override {
        for (int32_t i = 0; i < musicPlayer.moduleCount; ++i) sndFreeModule(musicPlayer.playlist[i]);
        sndClearPlaylist();
        musicPlayer = MusicPlayer{};
    }
};

}  // namespace

TEST(TrackerPeriods, BaseTableIsTheGeometricScale) {
    // Entry 8 is the unshifted one, 14494. Each step is 1/96 of an octave, an eighth of a
    // semitone, so entry 104 is half of entry 8: 7247.
    for (int e = 0; e < 128; ++e)
        EXPECT_EQ(finePeriodBase[e], int32_t(std::floor(14494.37 * std::pow(2.0, -(e - 8) / 96.0)))) << e;
}

TEST(TrackerPeriods, TablesGiveTheListedPeriods) {
    sndBuildPeriodTables();
    // The first index is the finetune plus 8, so row 8 is untuned. Twelve notes halve the period:
    // 36 notes up from 14494 is 14494.37 / 8, cut to 1811.
    EXPECT_EQ(periodTableMod[8][0], 14494);
    EXPECT_EQ(periodTableMod[8][36], 1811);
    EXPECT_EQ(periodTableMod[8][37], 1710);
    EXPECT_EQ(periodTableMod[8][48], 905);
    EXPECT_EQ(periodTableMod[8][107], 29);
    // The S3M table lies an octave below the MOD table: its note 49 has the period of MOD note 37.
    EXPECT_EQ(periodTableS3m[8][37], 3420);
    EXPECT_EQ(periodTableS3m[8][49], 1710);
    // Twice the table's 1710 for the same note, so the function's result and a raw table entry are
    // not interchangeable.
    EXPECT_EQ(sndPeriodForNote(49, 0), 3420);
    // Finetune moves the period: lower for a positive one, higher for a negative one.
    EXPECT_LT(periodTableS3m[15][49], periodTableS3m[8][49]);
    EXPECT_GT(periodTableS3m[0][49], periodTableS3m[8][49]);
}

TEST(TrackerDetection, ScrmAt44WinsOverExtendedM) {
    S3mSpec spec;
    std::vector<uint8_t> bytes = buildS3m(spec);
    // The XM text sits at byte 0 and the S3M signature at byte 44, so one block can carry both.
    // Both detectors then answer yes, and the order in which the loader asks them decides the
    // format.
    std::memcpy(bytes.data(), "Extended M", 10);
    EXPECT_TRUE(sndDetectXmMemory(bytes.data(), int32_t(bytes.size())));
    EXPECT_TRUE(sndDetectS3mMemory(bytes.data(), int32_t(bytes.size())));
    ModulePtr m = loadModule(bytes);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->isS3m, 1);
    EXPECT_EQ(m->isXm, 0);
    // Blocks too short for a signature are neither.
    EXPECT_FALSE(sndDetectS3mMemory(bytes.data(), 47));
    EXPECT_FALSE(sndDetectXmMemory(bytes.data(), 9));
}

TEST_F(Playlist, AppendsAndKeepsTheFirstAsCurrent) {
    const std::vector<uint8_t> mod = buildMod(ModSpec{});
    // The result is the module's index in the playlist, and -1 means refused.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(sndLoadModuleMemory(mod.data(), int32_t(mod.size())), i);
    EXPECT_EQ(sndLoadModuleMemory(mod.data(), int32_t(mod.size())), 3);
    EXPECT_EQ(musicPlayer.currentModule, musicPlayer.playlist[0]);
    EXPECT_EQ(musicPlayer.hasModules, 1);
    EXPECT_EQ(musicPlayer.songEnded, 0);
    // A refused module leaves the playlist as it was.
    EXPECT_EQ(sndLoadModuleMemory(mod.data(), 100), -1);
    EXPECT_EQ(musicPlayer.moduleCount, 4);
    // The 33rd load is refused.
    for (int i = 4; i < 32; ++i) ASSERT_EQ(sndLoadModuleMemory(mod.data(), int32_t(mod.size())), i);
    EXPECT_EQ(sndLoadModuleMemory(mod.data(), int32_t(mod.size())), -1);
    EXPECT_EQ(musicPlayer.moduleCount, 32);
}

TEST_F(Playlist, LoadsFromAFile) {
    const std::vector<uint8_t> xm = buildXm(XmSpec{});
    const std::string path = ::testing::TempDir() + std::to_string(getpid()) + "_tracker_module_test.xm";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(xm.data(), 1, xm.size(), f);
    std::fclose(f);
    EXPECT_TRUE(sndDetectXmFile(path.c_str()));
    EXPECT_FALSE(sndDetectS3mFile(path.c_str()));
    ASSERT_EQ(sndLoadModuleFile(path.c_str()), 0);
    EXPECT_EQ(musicPlayer.playlist[0]->isXm, 1);
    EXPECT_EQ(sndLoadModuleFile((path + ".missing").c_str()), -1);
    std::remove(path.c_str());
}

TEST(ModLoader, SignaturesGiveChannelsSamplesAndOrders) {
    struct Case {
        std::string signature;
        int channels, samples, orderOffset;
    };
    // The order offsets follow from the layout: a title of 20 bytes, 30 bytes for each sample
    // header, then two bytes for song length and restart. That gives 20 + 31 × 30 + 2 = 952, and
    // 472 with 15 samples.
    for (const Case& c : {Case{"M.K.", 4, 31, 952}, Case{"FLT8", 8, 31, 952}, Case{"6CHN", 6, 31, 952},
                          Case{"16CH@1208", 16, 31, 952}, Case{"", 4, 15, 472}}) {
        SCOPED_TRACE(c.signature);
        ModSpec spec;
        spec.signature = c.signature;
        spec.channels = c.channels;
        spec.orders.assign(256, 0);
        spec.orders[1] = 1;
        spec.songLength = 2;
        spec.patternsWritten = 2;
        spec.samples.assign(size_t(c.samples), ModSampleSpec{});
        // Only the last sample has data, so finding it at the right index proves that the loader
        // read the right number of headers. One word is two 8-bit samples.
        spec.samples.back().lengthWords = 1;
        spec.samples.back().data = {1, -1};
        if (c.signature == "16CH@1208") spec.orders[200] = 0;  // order list beyond 128
        const std::vector<uint8_t> bytes = buildMod(spec);
        EXPECT_EQ(bytes[size_t(c.orderOffset) + 1], 1);
        ModulePtr m = loadModule(bytes);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->channelCount, c.channels);
        EXPECT_EQ(m->patternCount, 2);
        EXPECT_EQ(m->orders[1], 1);
        EXPECT_EQ(m->samples[c.samples].length, 2);
        ASSERT_TRUE(m->samples[c.samples].data);
        EXPECT_EQ(m->samples[c.samples].data[1], -256);
        // Tracks exist up to the channel count and the next pointer is null, which code walking
        // the tracks has to respect.
        EXPECT_NE(m->patterns[0].tracks[c.channels - 1], nullptr);
        EXPECT_EQ(m->patterns[0].tracks[c.channels], nullptr);
    }
}

TEST(ModLoader, CellsNotesBreaksAndPatternCount) {
    ModSpec spec;
    // Only orders inside the song length count towards the patterns. Counting the 5 would call for
    // six patterns, while the file holds two.
    spec.orders = {0, 1, 0, 5};  // pattern 5 stands after the song length
    spec.songLength = 3;
    spec.patternsWritten = 2;
    // Instrument 17 does not fit in four bits, so it checks that both halves of the number in the
    // cell are joined.
    spec.cells = {{0, 0, 0, modCell(17, 856, 0x0C, 0x40)},
                  {0, 1, 2, modCell(0, 0, 0x0D, 0x12)},
                  {1, 63, 3, modCell(3, 1000, 0, 0)}};
    spec.samples.resize(17);
    spec.samples[0].lengthWords = 2;
    spec.samples[0].finetune = 9;
    spec.samples[0].data = {-128, 127, 0};  // one byte short: kept as zero
    ModulePtr m = loadModule(buildMod(spec));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->patternCount, 2);
    const TrackerCell& a = m->patterns[0].tracks[0][0];
    EXPECT_EQ(a.instrument, 17);
    EXPECT_EQ(a.period, 856);
    // Period 856 becomes note 37, although the MOD table holds 1710 there, about double. The match
    // allows a small difference, as file periods are rounded differently from the table.
    EXPECT_EQ(a.note, 37);
    EXPECT_EQ(a.command, 0x0C);
    EXPECT_EQ(a.parameter, 0x40);
    const TrackerCell& b = m->patterns[0].tracks[2][1];
    EXPECT_EQ(b.note, -1);
    // The parameter of a pattern break holds decimal digits: 0x12 means row 12, not 18. The volume
    // parameter 0x40 above stays as it is.
    EXPECT_EQ(b.parameter, 12);
    EXPECT_EQ(m->patterns[1].tracks[3][63].note, -1);  // 1000 matches no note within 2
    const TrackerSample& s = m->samples[1];
    // The four finetune bits are signed, so 9 becomes 9 - 16 = -7.
    EXPECT_EQ(s.finetune, -7);
    // Lengths are stored in words, so 2 gives four samples. Each 8-bit value is multiplied by 256:
    // 127 becomes 32512.
    EXPECT_EQ(s.length, 4);
    EXPECT_EQ(s.data[0], -32768);
    EXPECT_EQ(s.data[1], 32512);
    EXPECT_EQ(s.data[3], 0);
    // The ten values after the sample's end must be readable and zero, so the data block has to be
    // larger than the length says.
    for (int k = 4; k < 14; ++k) EXPECT_EQ(s.data[k], 0);
}

TEST(S3mLoader, PansChannelsNotesAndCommands) {
    S3mSpec spec;
    spec.channelSettings[0] = 0;
    spec.channelSettings[1] = 7;
    spec.channelSettings[2] = 8;
    spec.channelSettings[3] = 15;
    spec.channelSettings[4] = 0x80 | 7;  // disabled bit not looked at
    spec.channelSettings[5] = 16;
    // The markers 254 and 255 stay in the order list and count towards the song length, so code
    // that plays the orders has to handle them.
    spec.orders = {0, 254, 255};
    spec.instruments.resize(1);
    spec.instruments[0].c2Speed = 8363;
    // In each entry the low five bits give the channel. 0x20 announces note and instrument, 0x40 a
    // volume, 0x80 a command with its parameter, in that order.
    spec.patterns = {{
        {0x20 | 11, 0x40, 1},            // C-4 with instrument 1 on channel 11
        {0x20 | 0x40 | 0x80 | 2, 0x40, 0, 33, 3, 0x12},  // instrument 1 remembered? no: other channel
        {0x20 | 11, 0x40, 0},            // instrument 0: the channel's last instrument still adds
        {0x20 | 11, 255, 1},             // no note, instrument kept
        {0x20 | 11, 254, 0},             // note cut
        {0x20 | 31, 0x10, 0, 1},         // channel 31 ends the row: the 1 is the next row's entry
    }};
    ModulePtr m = loadModule(buildS3m(spec));
    ASSERT_TRUE(m);
    // Settings 0 to 7 go from the centre to the left and 8 to 15 from the centre to the right.
    // 0x87 counts as 7, and 16 lies outside both ranges and gets the centre.
    const float pans[6] = {0.5f, 0.0f, 0.5f, 1.0f, 0.0f, 0.5f};
    for (int c = 0; c < 6; ++c) EXPECT_NEAR(m->channelPan[c], pans[c], 1e-6) << c;
    EXPECT_EQ(m->songLength, 3);
    EXPECT_EQ(m->orders[1], 254);
    EXPECT_EQ(m->orders[2], 255);
    EXPECT_EQ(m->initialSpeed, 6);
    EXPECT_EQ(m->initialTempo, 125);
    const TrackerPattern& p = m->patterns[0];
    // The high half of 0x40 is the octave, so the note is 4 × 12 + 0 = 48. Instrument 1 has a C2
    // speed of 8363, which adds 13.
    EXPECT_EQ(p.tracks[11][0].note, 61);
    EXPECT_EQ(p.tracks[11][0].instrument, 1);
    // 255 stands for no volume given, as 0 is a real volume.
    EXPECT_EQ(p.tracks[11][0].volume, 255);
    // Channel 2 has had no instrument yet, so nothing is added to the 48.
    EXPECT_EQ(p.tracks[2][1].note, 48);
    EXPECT_EQ(p.tracks[2][1].volume, 33);
    EXPECT_EQ(p.tracks[2][1].command, 3);
    EXPECT_EQ(p.tracks[2][1].parameter, 12);
    EXPECT_EQ(p.tracks[11][2].note, 61);
    EXPECT_EQ(p.tracks[11][3].note, -1);
    EXPECT_EQ(p.tracks[11][3].instrument, 1);
    // Note 107 is the last the period tables are checked for, so a cut lies above the playable
    // notes and must not be used as an index.
    EXPECT_GT(p.tracks[11][4].note, 107);
    EXPECT_EQ(p.tracks[31][5].note, 12);
    EXPECT_EQ(p.tracks[1][6].note, -1);  // the byte after channel 31's entry began row 6
    EXPECT_EQ(m->channelCount, 32);
}

TEST(S3mLoader, HighestChannelGivesTheCount) {
    S3mSpec spec;
    // The entries hold volumes and no notes, yet their channels count. The empty first row in the
    // second pattern also checks that row ends are followed.
    spec.patterns = {{{0x40 | 3, 10}}, {{}, {0x40 | 11, 20}}};
    ModulePtr m = loadModule(buildS3m(spec));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->channelCount, 12);
    EXPECT_EQ(m->patterns[1].tracks[11][1].volume, 20);
}

TEST(S3mLoader, C2SpeedGivesNoteOffsetAndFinetune) {
    struct Case {
        uint32_t c2;
        int noteOffset, finetune;
    };
    // 8363 is the reference with offset 13, and twice the speed adds 12. 22050 lies about 16.8
    // semitones above it, 29.8 in all, so the offset rounds up to 30 and a negative finetune makes
    // up the rest. Speed 0 has no logarithm and gives 0 for both.
    for (const Case& c : {Case{8363, 13, 0}, Case{16726, 25, 0}, Case{22050, 30, -4}, Case{0, 0, 0}}) {
        S3mSpec spec;
        spec.instruments.resize(1);
        spec.instruments[0].c2Speed = c.c2;
        ModulePtr m = loadModule(buildS3m(spec));
        ASSERT_TRUE(m);
        EXPECT_EQ(m->samples[1].noteOffset, c.noteOffset) << c.c2;
        EXPECT_EQ(m->samples[1].finetune, c.finetune) << c.c2;
    }
}

TEST(S3mLoader, SampleFormatsConvert) {
    S3mSpec spec;
    spec.instruments.resize(4);
    spec.instruments[0] = {2, 0, 2, 64, 1, 8363, {128, 127}};                  // 8-bit, looping
    spec.instruments[1] = {2, 0, 0, 64, 4, 8363, {0xFF, 0x7F, 0xFF, 0xFF}};    // 16-bit 32767, 65535
    spec.instruments[2] = {1, 0, 0, 64, 2, 8363, {100, 200}};                  // stereo 8-bit frame
    spec.instruments[3] = {4, 1, 3, 64, 0, 8363, {200, 201, 0, 0}};
    ModulePtr m = loadModule(buildS3m(spec));
    ASSERT_TRUE(m);
    // 8-bit samples are centred on 127 and multiplied by 192: (128 - 127) × 192 = 192.
    EXPECT_EQ(m->samples[1].data[0], 192);
    EXPECT_EQ(m->samples[1].data[1], 0);
    EXPECT_EQ(m->samples[1].loopLength, 2);
    EXPECT_EQ(m->samples[2].data[0], 0);
    // 16-bit samples are centred on 32767 and scaled by two thirds: 32768 × 2 / 3 is 21845.
    EXPECT_EQ(m->samples[2].data[1], 21845);
    EXPECT_EQ(m->samples[3].length, 1);
    // The two channels are averaged before scaling: (100 + 200) / 2 = 150, and (150 - 127) × 192 =
    // 4416. Two stored values become one sample.
    EXPECT_EQ(m->samples[3].data[0], 4416);
    // The loop bounds 1 and 3 are present in the header, but the loop flag is not set, so they are
    // dropped.
    EXPECT_EQ(m->samples[4].loopLength, 0);  // not looping
    EXPECT_EQ(m->samples[4].data[1], 74 * 192);
}

TEST(XmLoader, HeaderOrdersAndPatterns) {
    for (uint32_t headerSize : {276u, 300u}) {
        XmSpec spec;
        spec.headerSize = headerSize;
        // The header size counts 20 bytes before the orders, so 276 leaves room for 256 orders and
        // 300 for 280. The loader keeps 256, yet must step over all of them to find the first
        // pattern.
        spec.orders.assign(headerSize - 20, 0);
        spec.orders[255] = 1;
        if (headerSize > 276) spec.orders[256] = 1;
        spec.songLength = 256;
        spec.patterns = {{32, {}},
                         {4, {0x83, 0x31, 0x02, 0x40, 1, 2, 0x0D, 0x12, 0x98, 0x0D, 0x21}}};
        ModulePtr m = loadModule(buildXm(spec));
        ASSERT_TRUE(m) << headerSize;
        EXPECT_EQ(m->orders[255], 1);
        // The order past the 256th was set to 1 for the longer header and must not show up here.
        EXPECT_EQ(m->orders[256], 0);
        EXPECT_EQ(m->linearFrequency, 1);
        EXPECT_EQ(m->channelCount, 4);
        EXPECT_EQ(m->patterns[0].rows, 32);
        // A pattern without packed bytes still gets all its rows, filled with empty cells.
        for (int r = 0; r < 32; ++r) EXPECT_EQ(m->patterns[0].tracks[3][r].note, -1);
        EXPECT_EQ(m->patterns[0].tracks[4], nullptr);
        const TrackerPattern& p = m->patterns[1];
        // 0x83 has the top bit set, so its low bits say what follows: here a note, 0x31 = 49, and
        // an instrument.
        EXPECT_EQ(p.tracks[0][0].note, 49);
        EXPECT_EQ(p.tracks[0][0].instrument, 2);
        EXPECT_EQ(p.tracks[0][0].volume, 0);
        // 0x40 has no top bit, so it is the note itself and the other four fields follow in full.
        EXPECT_EQ(p.tracks[1][0].note, 0x40);
        EXPECT_EQ(p.tracks[1][0].volume, 2);
        EXPECT_EQ(p.tracks[1][0].parameter, 12);
        // 0x98 announces command and parameter only; 0x21 is again read as decimal digits, 21.
        EXPECT_EQ(p.tracks[2][0].command, 0x0D);
        EXPECT_EQ(p.tracks[2][0].parameter, 21);
        EXPECT_EQ(p.tracks[3][0].note, -1);  // packed bytes used up
    }
}

TEST(XmLoader, InstrumentsAndDeltaSamples) {
    XmSpec spec;
    spec.instruments.resize(3);
    spec.instruments[0].keymapValue = 1;
    // Stored values are differences from the one before: 10, 5 and -20 add up to 10, 15 and -5,
    // which times 256 gives the values checked below.
    spec.instruments[0].samples.push_back({3, 0, 3, 64, -16, 1, 128, -12, {10, 5, uint8_t(-20)}});
    spec.instruments[0].samples.push_back({4, 0, 0, 64, 0, 0x10 | 2, 0, 0, {0xFF, 0x7F, 0x02, 0x00}});
    // XM headers count bytes, so for 16-bit data the length and both loop fields are halved: 1000,
    // 200 and 400 become 500, 100 and 200.
    XmSampleSpec big{1000, 200, 400, 64, 0, 0x10, 0, 0, {}};
    big.data.assign(1000, 0);
    spec.instruments[2].samples.push_back(big);
    ModulePtr m = loadModule(buildXm(spec));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->instrumentCount, 3);
    const TrackerInstrument& a = m->instruments[1];
    EXPECT_EQ(a.sampleCount, 2);
    EXPECT_EQ(a.keymap[95], 1);
    const TrackerSample& s8 = a.sampleArray[0];
    EXPECT_EQ(s8.data[0], 2560);
    EXPECT_EQ(s8.data[1], 3840);
    EXPECT_EQ(s8.data[2], -1280);
    EXPECT_EQ(s8.finetune, -16);
    EXPECT_EQ(s8.relativeNote, -12);
    EXPECT_EQ(s8.loopType, 1);
    const TrackerSample& s16 = a.sampleArray[1];
    EXPECT_EQ(s16.length, 2);
    EXPECT_EQ(s16.loopType, 2);
    EXPECT_EQ(s16.data[0], 32767);
    // 32767 + 2 runs over the 16-bit range and has to wrap around, since the format relies on it.
    EXPECT_EQ(s16.data[1], -32767);  // wraps
    // An instrument without samples keeps its place, and the one after it must still be found.
    EXPECT_EQ(m->instruments[2].sampleCount, 0);
    EXPECT_EQ(m->instruments[3].sampleArray[0].length, 500);
    EXPECT_EQ(m->instruments[3].sampleArray[0].loopStart, 100);
    EXPECT_EQ(m->instruments[3].sampleArray[0].loopLength, 200);
}

// Refusal: each format cut inside its structure, counts one above the limits, pointers outside.
TEST(TrackerRefusal, TruncatedAndOversizedModules) {
    ModSpec modSpec;
    modSpec.samples.resize(1);
    modSpec.samples[0].lengthWords = 4;
    modSpec.samples[0].data = {1, 2, 3, 4, 5, 6, 7, 8};
    const std::vector<uint8_t> mod = buildMod(modSpec);

    S3mSpec s3mSpec;
    s3mSpec.orders = {0, 1};
    s3mSpec.instruments.resize(1);
    s3mSpec.instruments[0] = {8, 0, 0, 64, 0, 8363, {1, 2, 3, 4, 5, 6, 7, 8}};
    s3mSpec.patterns = {{{0x20 | 1, 0x40, 1}}, {{0x40, 3}}};
    const std::vector<uint8_t> s3m = buildS3m(s3mSpec);

    XmSpec xmSpec;
    xmSpec.patterns = {{4, {0x83, 0x31, 0x02}}};
    xmSpec.instruments.resize(1);
    xmSpec.instruments[0].samples.push_back({8, 0, 0, 64, 0, 0, 128, 0, {1, 1, 1, 1, 1, 1, 1, 1}});
    const std::vector<uint8_t> xm = buildXm(xmSpec);

    auto cut = [](const std::vector<uint8_t>& v, size_t n) { return std::vector<uint8_t>(v.begin(), v.begin() + n); };
    // The bytes are taken by value, so the fixture itself stays whole. Fields are little-endian.
    auto with16 = [](std::vector<uint8_t> v, size_t at, uint32_t value) {
        v[at] = uint8_t(value);
        v[at + 1] = uint8_t(value >> 8);
        return v;
    };
    const size_t xmPatterns = 60 + 276;
    // The single pattern has a header of 9 bytes and 3 packed bytes; changing the pattern in the
    // fixture moves this offset.
    const size_t xmInstrument = xmPatterns + 9 + 3;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // The cuts fall just inside a structure. 1084 + 1023 is one byte short of a full MOD pattern,
    // 64 rows × 4 channels × 4 bytes. In the S3M, orders start at 96, so 97 leaves one of two; the
    // instrument pointer follows at 98 and the pattern pointers at 100 and 102, all in units of 16
    // bytes.
    const Case refused[] = {
        {"mod header", cut(mod, 900)},
        {"mod orders", cut(mod, 1000)},
        {"15-sample mod orders", cut(buildMod(fifteenSampleMod()), 560)},
        {"mod pattern", cut(mod, 1084 + 1023)},
        {"mod song length above the order list", [&] { auto v = mod; v[950] = 129; return v; }()},
        {"s3m header", cut(s3m, 60)},
        {"s3m orders", cut(s3m, 97)},
        {"s3m instrument header", cut(s3m, size_t(s3m[98] | (s3m[99] << 8)) * 16 + 40)},
        {"s3m pattern", cut(s3m, size_t(s3m[102] | (s3m[103] << 8)) * 16 + 5)},
        {"s3m order count", with16(s3m, 32, 4097)},
        {"s3m instrument count", with16(s3m, 34, 256)},
        {"s3m pattern count", with16(s3m, 36, 257)},
        {"s3m instrument pointer past the end", with16(s3m, 98, uint32_t(s3m.size() / 16 + 1))},
        {"s3m pattern pointer past the end", with16(s3m, 100, 0xFFFF)},
        {"xm header", cut(xm, 70)},
        {"xm orders", cut(xm, 200)},
        {"xm pattern", cut(xm, xmPatterns + 10)},
        {"xm instrument header", cut(xm, xmInstrument + 100)},
        {"xm song length", with16(xm, 64, 4097)},
        {"xm channels", with16(xm, 68, 33)},
        {"xm patterns", with16(xm, 70, 257)},
        {"xm instruments", with16(xm, 72, 129)},
        {"xm rows 0", with16(xm, xmPatterns + 5, 0)},
        {"xm rows 257", with16(xm, xmPatterns + 5, 257)},
        {"xm samples per instrument", with16(xm, xmInstrument + 27, 17)},
    };
    for (const Case& c : refused) EXPECT_FALSE(loadModule(c.bytes)) << c.what;
    // Each fixture as a whole loads.
    EXPECT_TRUE(loadModule(mod));
    EXPECT_TRUE(loadModule(s3m));
    EXPECT_TRUE(loadModule(xm));

    // Sample data cut short is kept with zeros for the missing values.
    ModulePtr m = loadModule(cut(mod, mod.size() - 3));
    ASSERT_TRUE(m);
    // Five of the eight bytes are left, so index 4 is the last real value and index 5 the first
    // filled one.
    EXPECT_EQ(m->samples[1].data[4], 5 * 256);
    EXPECT_EQ(m->samples[1].data[5], 0);
    m = loadModule(cut(s3m, s3m.size() - 3));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->samples[1].data[4], 5 * 192 - 24384);
    EXPECT_EQ(m->samples[1].data[5], 0);
    m = loadModule(cut(xm, xm.size() - 4));
    ASSERT_TRUE(m);
    // Four differences of 1 add up to 4. The missing values become 0 and do not carry on the
    // running sum, which would give 4 × 256 again.
    EXPECT_EQ(m->instruments[1].sampleArray[0].data[3], 4 * 256);
    EXPECT_EQ(m->instruments[1].sampleArray[0].data[4], 0);
    // A length far beyond the data is refused rather than allocated.
    std::vector<uint8_t> huge = xm;
    // This is the top byte of the first sample's 32-bit length, which turns 8 into more than two
    // thousand million bytes.
    huge[xmInstrument + 263 + 3] = 0x7F;
    EXPECT_FALSE(loadModule(huge));
}

// Writes the fixtures as fuzz seeds when YUB_WRITE_MODULE_SEEDS names a folder.
TEST(TrackerFixtures, WriteFuzzSeeds) {
    const char* folder = std::getenv("YUB_WRITE_MODULE_SEEDS");
    // Without the variable the test counts as skipped, so ordinary runs write nothing. The folder
    // has to exist already, as opening a file does not create it.
    if (!folder) GTEST_SKIP();
    S3mSpec s3m;
    s3m.instruments.resize(1);
    s3m.instruments[0] = {8, 0, 8, 64, 1, 8363, {1, 2, 3, 4, 5, 6, 7, 8}};
    // All three flags are set, so the seed reaches the reading of note, volume and command at
    // once.
    s3m.patterns = {{{0x20 | 0x40 | 0x80 | 1, 0x40, 1, 30, 3, 0x12}}};
    XmSpec xm;
    xm.patterns = {{4, {0x83, 0x31, 0x02, 0x40, 1, 2, 3, 0x0D, 0x12}}};
    // The second instrument stays without samples, so the seed also covers that path.
    xm.instruments.resize(2);
    xm.instruments[0].samples.push_back({4, 0, 4, 64, 0, 0x10 | 1, 128, 0, {1, 0, 2, 0}});
    ModSpec mod;
    mod.samples.resize(1);
    mod.samples[0].lengthWords = 2;
    mod.samples[0].data = {1, 2, 3, 4};
    mod.cells = {{0, 0, 0, modCell(1, 856, 0x0D, 0x12)}};
    const std::pair<const char*, std::vector<uint8_t>> seeds[] = {
        {"seed.mod", buildMod(mod)}, {"seed15.mod", buildMod(fifteenSampleMod())}, {"seed.s3m", buildS3m(s3m)},
        {"seed.xm", buildXm(xm)}};
    for (const auto& [name, bytes] : seeds) {
        std::FILE* f = std::fopen((std::string(folder) + "/" + name).c_str(), "wb");
        ASSERT_TRUE(f);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}
