// Tracker playback on modules built byte by byte: timing, rows and orders, the effects, the
// rendering formula, XM instruments (keymaps, envelopes, fadeout, pan) and module data that points
// outside what it holds.
#include "audio/stream_source.h"
#include "audio/tracker/tracker_module.h"
#include "audio/tracker/tracker_play.h"
#include "audio_fixtures.h"
#include "module_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace fixtures;

namespace {

// This is an alias for the one global player. The tick functions keep their state there and the
// tests read it back, so anything left in it carries over into the next module started.
MusicPlayer& trackerPlayer = musicPlayer;

// Gives each test a player with built period tables and allocated channel buffers. A test builds
// module bytes, passes them to `start`, advances with `tick`, then reads the player's fields or
// the frames of the last tick through `left`, `right` and `peak`.
class TrackerPlay : public ::testing::Test {
protected:
    // The player is cleared before the buffers are allocated, because the buffer pointers are
    // fields of the player and a later reset would wipe them.
    void SetUp() override {
        trackerPlayer = MusicPlayer{};
        sndBuildPeriodTables();
        ASSERT_TRUE(sndAllocChannelBuffers());
    }
    // The buffers are freed before the reset. Clearing the player first would lose the pointers
    // and leak the memory.
    void TearDown() override {
        sndFreeChannelBuffers();
        trackerPlayer = MusicPlayer{};
    }
    // A fresh player, keeping the buffers.
    static void freshPlayer() {
        // Assigning a new `MusicPlayer` also overwrites `channelBuffers`, so the pointers are
        // carried across by hand. The local array has 32 slots and must not be smaller than the
        // player's own array, since the copy runs to the end of that one.
        int16_t* buffers[32];
        std::copy(std::begin(trackerPlayer.channelBuffers), std::end(trackerPlayer.channelBuffers), buffers);
        trackerPlayer = MusicPlayer{};
        std::copy(std::begin(buffers), std::end(buffers), trackerPlayer.channelBuffers);
    }
    // Returns the loaded module, or null without starting anything when loading fails, so callers
    // assert on the result. The caller must hold the returned pointer for as long as it ticks,
    // because `tick` takes a raw pointer. In `m = start(...)` the new module is already started
    // when the old one is released.
    static ModulePtr start(const std::vector<uint8_t>& bytes) {
        freshPlayer();
        ModulePtr m = loadModule(bytes);
        if (m) sndStartModule(m.get());
        // Frames are appended at `fill`, so a start begins at the front of the buffers.
        trackerPlayer.fill = 0;
        return m;
    }
    // One tick written from frame 0, so its frames stand at the start of every buffer.
    static void tick(TrackerModule* m, int count = 1) {
        // Resetting `fill` before each tick makes every tick overwrite the one before it. After
        // `tick(m, 7)` the buffers therefore show the seventh tick at frame 0, while row, position
        // and volume have advanced by all seven.
        for (int n = 0; n < count; ++n) {
            trackerPlayer.fill = 0;
            if (m->isS3m) sndS3mTick(m);
            else if (m->isXm) sndXmTick(m);
            else sndModTick(m);
        }
    }
    // The buffers are interleaved stereo: frame k has its left value at 2k and its right value at
    // 2k + 1.
    static int16_t left(int c, int k) { return trackerPlayer.channelBuffers[c][2 * k]; }
    static int16_t right(int c, int k) { return trackerPlayer.channelBuffers[c][2 * k + 1]; }
    // Largest magnitude of the last tick's frames of channel c (left and right summed).
    static int peak(int c) {
        // The left value is the total minus the right value, as the formula tests below spell out,
        // so adding the two gives the level before panning. That lets tests compare volumes
        // without regard to the channel's pan. It covers `samplesPerTick` frames from frame 0,
        // which relies on `tick` having reset `fill`.
        int best = 0;
        for (int k = 0; k < trackerPlayer.samplesPerTick; ++k) best = std::max(best, std::abs(left(c, k) + right(c, k)));
        return best;
    }
};

// ---- MOD modules: sample 1 is a looping ramp of 4,000 samples at volume 40 unless said.

constexpr int C2 = 856;  // MOD period of note 37 (table period 1710)
// The loader turns file periods into notes, and the player works with table periods of about twice
// the size: 428 becomes note 49 with table period 855, which is the target the tone portamento
// case expects.
constexpr int C3 = 428;  // note 49

// `words` counts 16-bit words, so the data holds twice as many 8-bit samples: the default 2,000
// words are 4,000 samples. A loop covers the whole sample, and a loop length of 0 means no loop.
ModSampleSpec rampSample(uint8_t volume = 40, uint16_t words = 2000, bool loop = true) {
    ModSampleSpec s;
    s.lengthWords = words;
    s.volume = volume;
    s.loopLengthWords = loop ? words : 0;
    s.data.resize(size_t(words) * 2);
    // The ramp runs from -100 at k = 0 to 99 at k = 199 and starts again at k = 200. The default
    // 4,000 samples hold 20 whole ramps, so the loop joins with the same step as inside the data.
    for (size_t k = 0; k < s.data.size(); ++k) s.data[k] = int8_t(int(k % 200) - 100);
    return s;
}

// Each cell is given as pattern, row, channel and cell contents. An empty list gives a silent
// song, which is enough for the timing tests.
ModSpec modWith(std::vector<ModCellSpec> cells, uint8_t volume = 40) {
    ModSpec spec;
    spec.cells = std::move(cells);
    spec.samples = {rampSample(volume)};
    return spec;
}

// The row is read before each of the six ticks and must still be 0, which pins the change of row
// to the end of the sixth tick and not the start of the seventh.
TEST_F(TrackerPlay, RowsLastSpeedTicksOfTheTemposFrames) {
    ModulePtr m = start(buildMod(modWith({})));
    ASSERT_TRUE(m);
    // 44,100 frames a second at the default 50 ticks a second make 882 frames a tick, and six such
    // ticks make the 5,292 frames of a row.
    EXPECT_EQ(trackerPlayer.samplesPerTick, 882);
    int frames = 0;
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(trackerPlayer.row, 0);
        tick(m.get());
        frames += trackerPlayer.fill;
    }
    EXPECT_EQ(frames, 5292);
    EXPECT_EQ(trackerPlayer.row, 1);
    EXPECT_EQ(trackerPlayer.tick, 0);
    // Without resetting, `fill` counts the frames written.
    trackerPlayer.fill = 0;
    sndModTick(m.get());
    sndModTick(m.get());
    EXPECT_EQ(trackerPlayer.fill, 1764);
}

// In a MOD, command F sets the speed for parameters below 0x20 and the tempo from 0x20 up. An S3M
// has separate commands for the two, given here as letter numbers: 1 (A) for speed and 20 (T) for
// tempo.
TEST_F(TrackerPlay, SpeedAndTempoCommands) {
    struct Case {
        bool s3m;
        int command, parameter;
        int speed;
        float tickRate;
        int frames;
    };
    // The tick rate is the tempo times 0.4, and the frames per tick are cut to a whole number.
    // Tempo 0x20 gives 32 × 0.4 = 12.8 ticks a second and 44,100 / 12.8 = 3,445.3, so 3,445
    // frames; tempo 0xFF gives 102 and 432. Speed 0 is taken by a MOD but leaves an S3M at 6, and
    // an S3M tempo of 0x1F is ignored.
    const Case cases[] = {
        {false, 0xF, 0x20, 6, 12.8f, 3445}, {false, 0xF, 0x1F, 31, 50.0f, 882}, {false, 0xF, 0x00, 0, 50.0f, 882},
        {false, 0xF, 0xFF, 6, 102.0f, 432}, {true, 1, 0x00, 6, 50.0f, 882},     {true, 1, 0x03, 3, 50.0f, 882},
        {true, 20, 0x1F, 6, 50.0f, 882},    {true, 20, 0x20, 6, 12.8f, 3445},
    };
    for (const Case& c : cases) {
        ModulePtr m;
        if (c.s3m) {
            S3mSpec spec;
            // A packed S3M entry starts with a byte whose low bits name the channel and whose high
            // bits tell what follows: 0x20 a note and an instrument, 0x40 a volume, 0x80 a command
            // and its parameter.
            spec.patterns = {{{uint8_t(0x80 | 0), uint8_t(c.command), uint8_t(c.parameter)}}};
            m = start(buildS3m(spec));
        } else {
            m = start(buildMod(modWith({{0, 0, 0, modCell(0, 0, c.command, c.parameter)}})));
        }
        ASSERT_TRUE(m);
        // One tick is enough, as these commands act on the first tick of their row.
        tick(m.get());
        EXPECT_EQ(trackerPlayer.speed, c.speed) << c.command << " " << c.parameter;
        EXPECT_FLOAT_EQ(trackerPlayer.tickRate, c.tickRate) << c.command << " " << c.parameter;
        EXPECT_EQ(trackerPlayer.samplesPerTick, c.frames) << c.command << " " << c.parameter;
    }
    // Speed 0: the row advances on every tick.
    ModulePtr m = start(buildMod(modWith({{0, 0, 0, modCell(0, 0, 0xF, 0)}})));
    // Zero ticks a row must not stall the song: each tick still plays a row and moves on.
    for (int n = 1; n <= 3; ++n) {
        tick(m.get());
        EXPECT_EQ(trackerPlayer.row, n);
    }
}

// Channel 2 sets its volume to the row number on every row, so the volume tells the row played.
std::vector<ModCellSpec> rowMarkers(int rows) {
    // The command on each row replaces the sample's own volume of 40. Row numbers must stay at 63
    // or below to be told apart, since the player holds larger volumes at 63.
    std::vector<ModCellSpec> cells;
    for (int r = 0; r < rows; ++r) cells.push_back({0, r, 2, modCell(1, C2, 0xC, r)});
    return cells;
}

// Speed 1 on row 0 makes each tick one row, so `played` gets one entry per row. E60 on row 2 marks
// the loop start and E63 on row 5 asks for three repeats.
TEST_F(TrackerPlay, PatternLoopPlaysTheRowsBetweenFourTimes) {
    std::vector<ModCellSpec> cells = rowMarkers(9);
    cells.push_back({0, 0, 3, modCell(0, 0, 0xF, 1)});
    cells.push_back({0, 2, 1, modCell(0, 0, 0xE, 0x60)});
    cells.push_back({0, 5, 1, modCell(0, 0, 0xE, 0x63)});
    ModulePtr m = start(buildMod(modWith(cells)));
    std::vector<int> played;
    // The loop ends when row 8 is heard. The limit of 40 ticks stops the test if the pattern loop
    // is never left.
    while (played.size() < 40 && (played.empty() || played.back() != 8)) {
        tick(m.get());
        played.push_back(trackerPlayer.channels[2].volume);
    }
    // On a pass that jumps back, the tick that reaches row 5 plays row 2 instead, so 4 is followed
    // directly by 2. Row 5 shows up once, after the three jumps are used up.
    EXPECT_EQ(played, (std::vector<int>{0, 1, 2, 3, 4, 2, 3, 4, 2, 3, 4, 2, 3, 4, 5, 6, 7, 8}));
}

// EE2 repeats row 1 two more times, so it lasts 3 × 6 = 18 ticks.
TEST_F(TrackerPlay, PatternDelayPlaysItsRowThreeTimes) {
    std::vector<ModCellSpec> cells = rowMarkers(3);
    cells.push_back({0, 1, 1, modCell(0, 0, 0xE, 0xE2)});
    ModulePtr m = start(buildMod(modWith(cells)));
    int ticksOnRow1 = 0;
    // Row 0 takes 6 ticks, row 1 takes 18 and row 2 takes 6, 30 in all. The remaining ticks play
    // rows without markers, where the volume stays at 2.
    for (int n = 0; n < 40; ++n) {
        tick(m.get());
        if (trackerPlayer.channels[2].volume == 1) ++ticksOnRow1;
    }
    EXPECT_EQ(ticksOnRow1, 18);
    EXPECT_EQ(trackerPlayer.channels[2].volume, 2);
}

// Parameter 0x48 is speed 4 and depth 8. The swing goes to `outputPeriod`, which is what the
// channel is played at.
TEST_F(TrackerPlay, VibratoHasNoDepthOnItsNotesRow) {
    ModulePtr m = start(buildMod(modWith({{0, 0, 0, modCell(1, C2, 4, 0x48)}, {0, 1, 0, modCell(0, 0, 4, 0x48)}})));
    for (int n = 0; n < 6; ++n) {
        tick(m.get());
        EXPECT_EQ(trackerPlayer.channels[0].outputPeriod, 1710) << n;
    }
    tick(m.get());
    EXPECT_EQ(trackerPlayer.channels[0].outputPeriod, 1710);  // position 0: sine 0
    tick(m.get());
    // After one step the position is 4, where the sine table holds 97: (8 × 97) >> 8 = 3, doubled
    // to 6, so the period is 1716.
    EXPECT_EQ(trackerPlayer.channels[0].outputPeriod, 1710 + ((8 * 97) >> 8) * 2);
}

// Period slides move by twice their parameter, because table periods are about twice the periods
// written in the file. In these cases portamentos leave tick 0 out, while the plain volume slide,
// command 10, runs on it too.
TEST_F(TrackerPlay, ModEffectsRowByRow) {
    // Row 0 starts note 37 (period 1710) at volume 40; row 1 holds the effect (and a note when
    // `notePeriod` is set); the channel is read after `ticks` ticks of row 1.
    struct Case {
        const char* name;
        int command, parameter, notePeriod, ticks;
        int period, volume;  // -1: not checked
    };
    // Three ticks of porta up 4 slide on ticks 1 and 2, giving 1710 - 2 × 8 = 1694. With 0xFF each
    // tick moves 510, so five of them run into the stop at 58, or at the target 855 for a tone
    // portamento. Arpeggio 0x37 plays note 37 on tick 0, note 40 on tick 1, note 44 on tick 2 and
    // note 37 again on tick 3. Volume slide 0x20 adds 2 on three ticks for 46, but only on two
    // ticks for 44 when joined to a tone portamento.
    const Case cases[] = {
        {"porta up", 1, 4, 0, 3, 1710 - 2 * 4 * 2, -1},
        {"porta up stops at 58", 1, 0xFF, 0, 6, 58, -1},
        {"porta down", 2, 4, 0, 3, 1710 + 2 * 4 * 2, -1},
        {"tone porta", 3, 10, C3, 3, 1710 - 2 * 10 * 2, -1},
        {"tone porta stops on its target", 3, 0xFF, C3, 6, 855, -1},
        {"arpeggio x", 0, 0x37, 0, 2, periodTableMod[8][40], -1},
        {"arpeggio y", 0, 0x37, 0, 3, periodTableMod[8][44], -1},
        {"arpeggio back to the note", 0, 0x37, 0, 4, 1710, -1},
        {"tone porta + slide", 5, 0x20, 0, 3, 1710, 44},
        {"vibrato + slide", 6, 0x02, 0, 3, -1, 36},
        {"volume slide up, tick 0 too", 10, 0x20, 0, 3, -1, 46},
        {"volume slide down", 10, 0x02, 0, 3, -1, 34},
        {"volume slide both nibbles", 10, 0x22, 0, 3, -1, 40},
        {"set volume", 12, 0x20, 0, 1, -1, 32},
        {"set volume 64 holds 63", 12, 0x40, 0, 1, -1, 63},
        {"fine porta up", 14, 0x12, 0, 3, 1710 - 4, -1},
        {"fine porta down", 14, 0x22, 0, 3, 1710 + 4, -1},
        {"set finetune", 14, 0x51, C2, 1, periodTableMod[9][37], -1},
        {"fine volume up", 14, 0xA3, 0, 3, -1, 43},
        {"fine volume down", 14, 0xB3, 0, 3, -1, 37},
        {"note cut before its tick", 14, 0xC2, 0, 2, -1, 40},
        {"note cut at its tick", 14, 0xC2, 0, 3, -1, 0},
    };
    for (const Case& c : cases) {
        // A tone portamento's note is only a target, so its cell names no sample. Other cells with
        // a note name sample 1 and start it afresh.
        const int sample = c.notePeriod && c.command != 3 ? 1 : 0;
        const ModCellSpec effect{0, 1, 0, modCell(sample, c.notePeriod, c.command, c.parameter)};
        ModulePtr m = start(buildMod(modWith({{0, 0, 0, modCell(1, C2, 0, 0)}, effect})));
        ASSERT_TRUE(m);
        // The first 6 ticks play row 0 to its end, so `ticks` = 1 means that tick 0 of row 1 has
        // been played.
        tick(m.get(), 6 + c.ticks);
        if (c.period >= 0) {
            EXPECT_EQ(trackerPlayer.channels[0].period, c.period) << c.name;
        }
        if (c.volume >= 0) {
            EXPECT_EQ(trackerPlayer.channels[0].volume, c.volume) << c.name;
        }
    }
}

// Three separate modules share this test, and each `start` clears the player, so nothing of one
// effect reaches the next.
TEST_F(TrackerPlay, SampleOffsetTremoloAndNoteDelay) {
    // 9xx starts the note 256 × xx samples in.
    ModulePtr m = start(buildMod(modWith({{0, 0, 0, modCell(1, C2, 9, 8)}})));
    tick(m.get());
    // Samples advanced per output frame: 7159090.5 / 1710 is about 4,187 samples a second, or
    // 0.095 a frame. One tick moves about 83.7 samples, so the note begun at 8 × 256 = 2,048 ends
    // the tick near 2,131.7.
    const float step = float(7159090.5 / 1710.0) / 50.0f / 882.0f;
    EXPECT_NEAR(trackerPlayer.channels[0].position, 2048.0f + 882.0f * step, 0.05f);

    // Tremolo depth 8, speed 8: tick 0 adds nothing, tick 1 adds (8 × sine(8)) >> 6 = 22.
    ModSpec constant = modWith({{0, 0, 0, modCell(1, C2, 7, 0x88)}});
    // With a constant sample the peak depends on the volume alone, and the ramp's shape cannot
    // disturb the ratio.
    constant.samples[0].data.assign(constant.samples[0].data.size(), 50);
    m = start(buildMod(constant));
    tick(m.get());
    const int quiet = peak(0);
    tick(m.get());
    // Volume 40 plus 22 is 62, so the second tick must be 62 / 40 = 1.55 times as loud as the
    // first.
    EXPECT_NEAR(double(peak(0)) / quiet, 62.0 / 40.0, 0.05);

    // ED2: silent for ticks 0 and 1, then the note from its start.
    m = start(buildMod(modWith({{0, 0, 0, modCell(1, C2, 0xE, 0xD2)}})));
    tick(m.get());
    EXPECT_EQ(peak(0), 0);
    tick(m.get());
    EXPECT_EQ(peak(0), 0);
    EXPECT_EQ(trackerPlayer.channels[0].position, 0.0f);
    tick(m.get());
    EXPECT_GT(peak(0), 0);
    EXPECT_EQ(trackerPlayer.channels[0].volume, 40);
}

TEST_F(TrackerPlay, JumpAndBreakEndTheRow) {
    struct Case {
        int command, parameter;
        int order, row, songEnded;
    };
    // A jump back to order 0 does not count as the end of the song, but a jump to 200 in a song of
    // three orders restarts it at order 0 and sets `songEnded`. Break 0x05 goes to row 5 of the
    // next order.
    const Case cases[] = {{0xB, 2, 2, 0, 0}, {0xB, 0, 0, 0, 0}, {0xD, 0x05, 1, 5, 0}, {0xB, 200, 0, 0, 1}};
    for (const Case& c : cases) {
        ModSpec spec = modWith({{0, 0, 1, modCell(0, 0, c.command, c.parameter)}});
        spec.songLength = 3;
        spec.orders = {0, 0, 0};
        ModulePtr m = start(buildMod(spec));
        ASSERT_TRUE(m);
        // The new position is read after the whole row, because a jump or break takes effect when
        // the row's 6 ticks are over.
        tick(m.get(), 6);
        EXPECT_EQ(trackerPlayer.orderPosition, c.order) << c.command << " " << c.parameter;
        EXPECT_EQ(trackerPlayer.row, c.row) << c.command << " " << c.parameter;
        EXPECT_EQ(trackerPlayer.songEnded, c.songEnded) << c.command << " " << c.parameter;
        EXPECT_EQ(trackerPlayer.renderStop, -1);  // a jump or break is no run past the last row
    }
    // Running past row 63 sets renderStop at the end of that tick and moves to the next order.
    ModSpec spec = modWith({});
    spec.songLength = 2;
    spec.orders = {0, 0};
    ModulePtr m = start(buildMod(spec));
    for (int n = 0; n < 64 * 6; ++n) {
        trackerPlayer.fill = 0;
        sndModTick(m.get());
    }
    // `fill` started this tick at 0, so the stop mark equals the tick's 882 frames. The song
    // itself has not ended yet, as a second order follows.
    EXPECT_EQ(trackerPlayer.renderStop, 882);
    EXPECT_EQ(trackerPlayer.orderPosition, 1);
    EXPECT_EQ(trackerPlayer.songEnded, 0);
    // The second pass runs off the last order, which wraps the position to 0 and sets `songEnded`.
    tick(m.get(), 64 * 6);
    EXPECT_EQ(trackerPlayer.orderPosition, 0);
    EXPECT_EQ(trackerPlayer.songEnded, 1);
}

// The rendering formula, computed here frame by frame for a 200-sample note without loop on
// channel 1 (pan 0.35) at volume 64, which plays as 63.
TEST_F(TrackerPlay, ModNoteFramesFollowTheRenderingFormula) {
    ModSpec spec = modWith({{0, 0, 1, modCell(1, C2, 0, 0)}});
    spec.samples = {rampSample(64, 100, false)};
    // The factor 37 shares no divisor with 256, so the 200 samples are all different: -128, -91,
    // -54 and so on. Reading a wrong neighbour therefore changes the result.
    for (size_t k = 0; k < spec.samples[0].data.size(); ++k)
        spec.samples[0].data[k] = int8_t((int(k) * 37) % 256 - 128);
    ModulePtr m = start(buildMod(spec));
    const std::vector<int8_t>& data = spec.samples[0].data;
    const float step = float(7159090.5 / 1710.0) / 50.0f / 882.0f;
    // The file's volume 64 is held at 63, so the loudest MOD note plays slightly below full scale.
    const float a = 63.0f / 64.0f;
    float position = 0.0f;
    // Two ticks advance about 167 of the 200 samples, so the note is still sounding throughout.
    // The second tick also shows that the position carries over from the first.
    for (int t = 0; t < 2; ++t) {
        tick(m.get());
        for (int k = 0; k < 882; ++k) {
            const int i = int(position);
            const float f = position - float(i);
            // The last sample has no successor and is interpolated with itself, which keeps the
            // read inside the data.
            const int j = i + 1 < 200 ? i + 1 : i;
            // 8-bit samples are widened to the 16-bit range before they are interpolated.
            const int si = data[size_t(i)] * 256, sj = data[size_t(j)] * 256;
            // The interpolated sample is cut to an integer before the volume is applied, and the
            // product is cut again below. Joining the two steps would shift some frames by one,
            // and the comparisons here are exact.
            const float value = float(int(float(si) + float(sj - si) * f)) * a;
            const int16_t r = int16_t(int(value * 0.35f));
            // Left is the whole value minus the right share rather than a second product, so the
            // two sides add up to the unpanned value with no rounding loss.
            const int16_t l = int16_t(int16_t(int(value)) - r);
            ASSERT_EQ(left(1, k), l) << t << " " << k;
            ASSERT_EQ(right(1, k), r) << t << " " << k;
            // The position is summed step by step. Computing k × step instead would round
            // differently in `float` and could move a cut value by one.
            position += step;
        }
        EXPECT_EQ(peak(0), 0);  // nothing on channel 0
    }
    EXPECT_EQ(trackerPlayer.channels[1].volume, 63);
}

TEST_F(TrackerPlay, SampleEndsAndLoops) {
    // 20 samples without loop: about 211 frames, then position and period 0 and silence.
    ModSpec spec = modWith({{0, 0, 0, modCell(1, C2, 0, 0)}});
    // Ten words are 20 samples, and at 0.095 samples a frame they last 20 / 0.0949, about 211
    // frames. The silence check starts at frame 212.
    spec.samples = {rampSample(64, 10, false)};
    ModulePtr m = start(buildMod(spec));
    tick(m.get());
    EXPECT_NE(left(0, 100), 0);
    for (int k = 212; k < 882; ++k) ASSERT_EQ(left(0, k), 0) << k;
    // Period 0 marks a channel with nothing to play.
    EXPECT_EQ(trackerPlayer.channels[0].period, 0);
    EXPECT_EQ(trackerPlayer.channels[0].position, 0.0f);
    // Looping from 10 to 20: the position stays inside the loop and the sound goes on.
    spec.samples[0].loopStartWords = 5;
    // Loop fields count words, so start 5 and length 5 mean samples 10 to 20. Three ticks advance
    // about 251 samples, enough to go round the loop more than twenty times.
    spec.samples[0].loopLengthWords = 5;
    m = start(buildMod(spec));
    tick(m.get(), 3);
    EXPECT_GE(trackerPlayer.channels[0].position, 10.0f);
    EXPECT_LT(trackerPlayer.channels[0].position, 20.0f + 1.0f);
    EXPECT_GT(peak(0), 0);
}

// ---- S3M: instrument 1 loops 1,000 samples at volume 40.

std::vector<uint8_t> s3mWith(std::vector<std::vector<uint8_t>> rows, std::vector<uint8_t> orders = {0},
                             uint8_t speed = 6, int patterns = 1) {
    S3mSpec spec;
    spec.speed = speed;
    spec.orders = std::move(orders);
    spec.instruments.resize(1);
    S3mInstrumentSpec& in = spec.instruments[0];
    in.length = 1000;
    in.loopBegin = 0;
    in.loopEnd = 1000;
    in.volume = 40;
    in.flags = 1;
    in.data.resize(1000);
    // The product wraps at 256, which gives a sawtooth over the whole byte range.
    for (size_t k = 0; k < in.data.size(); ++k) in.data[k] = uint8_t(k * 5);
    // `patterns` must be at least 1, since the rows go into pattern 0. The other patterns stay
    // empty.
    spec.patterns.assign(size_t(patterns), {});
    spec.patterns[0] = std::move(rows);
    return buildS3m(spec);
}

TEST_F(TrackerPlay, S3mEffectsRowByRow) {
    struct Case {
        const char* name;
        char letter;
        int parameter, ticks;
        int periodChange, volume;  // volume -1: not checked
    };
    // A parameter starting with F slides once a row by its low digit, and one starting with E
    // slides on ticks 0 and 4, so six ticks give -8. A plain 0x04 slides on ticks 1 to 5 by twice
    // its value: 5 × 8 = 40. The volume slide runs on tick 0 as well, so 0x02 takes 6 × 2 from 40
    // and leaves 28.
    const Case cases[] = {
        {"fine porta up", 'F', 0xF4, 1, -4, -1},
        {"fine porta up once a row", 'F', 0xF4, 6, -4, -1},
        {"extra-fine up at tick 0", 'F', 0xE4, 4, -4, -1},
        {"extra-fine up again at tick 4", 'F', 0xE4, 6, -8, -1},
        {"normal porta up", 'F', 0x04, 6, -40, -1},
        {"normal porta down", 'E', 0x04, 6, 40, -1},
        {"fine volume down", 'D', 0xF2, 6, 0, 38},
        {"fine volume up", 'D', 0x2F, 6, 0, 42},
        {"volume slide on every tick", 'D', 0x02, 6, 0, 28},
        {"volume slide up", 'D', 0x20, 2, 0, 44},
    };
    for (const Case& c : cases) {
        // S3M files number their commands from A = 1, so F is stored as 6.
        const uint8_t command = uint8_t(c.letter - 'A' + 1);
        ModulePtr m = start(s3mWith({{0x20, 0x40, 1}, {0x80, command, uint8_t(c.parameter)}}));
        ASSERT_TRUE(m);
        tick(m.get(), 6);
        // The period is read when row 0 is over, so the case measures just what row 1 changes.
        const int period = trackerPlayer.channels[0].period;
        tick(m.get(), c.ticks);
        EXPECT_EQ(trackerPlayer.channels[0].period - period, c.periodChange) << c.name;
        if (c.volume >= 0) {
            EXPECT_EQ(trackerPlayer.channels[0].volume, c.volume) << c.name;
        }
    }
}

TEST_F(TrackerPlay, S3mPanGlobalVolumeAndNoteCut) {
    ModulePtr m = start(s3mWith({{0x20, 0x40, 1}, {0x80 | 1, 19, 0x84}}));
    tick(m.get(), 7);
    // S84 puts channel 1 at 4 on a scale of 0 to 15. The seventh tick is the first of row 1, and
    // the pan is already set there.
    EXPECT_FLOAT_EQ(trackerPlayer.channelPans[1], 4.0f / 15.0f);

    m = start(s3mWith({{0x80, 22, 0x20}, {0x80, 23, 0x02}}));
    tick(m.get());
    EXPECT_EQ(m->globalVolume, 32);
    tick(m.get(), 11);
    // The slide of 2 runs on ticks 1 to 5 of its row and leaves tick 0 out, so 12 ticks in all end
    // at 32 - 10 = 22.
    EXPECT_EQ(m->globalVolume, 32 - 2 * 5);

    // The note-cut code silences at once; the volume column sets the volume on every tick.
    m = start(s3mWith({{0x20 | 0x40, 0x40, 1, 20}, {0x20, 254, 0}}));
    tick(m.get(), 3);
    EXPECT_EQ(trackerPlayer.channels[0].volume, 20);
    EXPECT_GT(peak(0), 0);
    tick(m.get(), 4);
    EXPECT_EQ(trackerPlayer.channels[0].volume, 0);
    EXPECT_EQ(peak(0), 0);
}

TEST_F(TrackerPlay, S3mOrderMarkersAreSkippedAndTheSongRestarts) {
    // At speed 1 each tick is a row, so 64 ticks play one pattern. Order entry 254 is a marker to
    // skip and 255 ends the song.
    ModulePtr m = start(s3mWith({}, {0, 254, 1, 255}, 1, 2));
    ASSERT_TRUE(m);
    tick(m.get(), 64);
    // The position rests on the marker itself after pattern 0. Markers are resolved when the next
    // row is fetched, which is why the next tick moves it to 2.
    EXPECT_EQ(trackerPlayer.orderPosition, 1);
    tick(m.get());
    EXPECT_EQ(trackerPlayer.orderPosition, 2);  // 254 skipped: pattern 1 plays
    EXPECT_EQ(trackerPlayer.songEnded, 0);
    tick(m.get(), 63);
    EXPECT_EQ(trackerPlayer.songEnded, 0);
    // The end is noticed in the same way: position 3 holds 255, and the tick that reads it
    // restarts the song at order 0 and sets `songEnded`.
    tick(m.get());
    EXPECT_EQ(trackerPlayer.orderPosition, 0);
    EXPECT_EQ(trackerPlayer.songEnded, 1);
}

// ---- XM: instrument 1, one looping 8-bit sample of constant value 64 unless said.

std::vector<uint8_t> xmRows(int channels, const std::vector<std::vector<std::array<uint8_t, 5>>>& rows) {
    std::vector<uint8_t> packed;
    for (const auto& row : rows)
        for (int c = 0; c < channels; ++c) {
            // 0x9F announces all five fields: note, instrument, volume, command and parameter.
            // 0x80 alone is an empty cell. Channels missing from a row need that byte too, or
            // every later cell would be read for the wrong channel.
            if (size_t(c) < row.size()) {
                packed.push_back(0x9F);
                packed.insert(packed.end(), row[size_t(c)].begin(), row[size_t(c)].end());
            } else {
                packed.push_back(0x80);
            }
        }
    return packed;
}

XmSampleSpec constantSample(uint8_t value, uint32_t length = 1000, uint8_t pan = 128) {
    XmSampleSpec s;
    s.lengthBytes = length;
    s.loopStart = 0;
    s.loopLength = length;
    s.type = 1;
    s.pan = pan;
    // XM sample data is stored as differences, so one value followed by zeros decodes to a
    // constant. `length` must be at least 1, because the first byte is written regardless.
    s.data.assign(length, 0);
    s.data[0] = value;
    return s;
}

XmSpec xmWith(const std::vector<std::vector<std::array<uint8_t, 5>>>& rows, uint16_t speed = 6) {
    XmSpec spec;
    spec.channels = 2;
    spec.speed = speed;
    // The pattern declares 64 rows, although just the rows passed in are packed. The tests count
    // on the rest playing as empty rows.
    spec.patterns = {{64, xmRows(2, rows)}};
    spec.instruments.resize(1);
    spec.instruments[0].samples.push_back(constantSample(64));
    return spec;
}

TEST_F(TrackerPlay, XmFadeoutSilencesAfterSixteenRows) {
    // At speed 1 a tick is a row, so ticks and rows count alike here.
    XmSpec spec = xmWith({{{49, 1, 0, 0, 0}}}, 1);
    spec.instruments[0].fadeout = 4096;
    ModulePtr m = start(buildXm(spec));
    ASSERT_TRUE(m);
    tick(m.get(), 16);
    EXPECT_GT(peak(0), 0);
    // The fade starts at 65,536 and the first tick plays at that level. After 15 steps of 4,096
    // the sixteenth tick still sounds at 4,096, and the next step reaches 0.
    EXPECT_EQ(trackerPlayer.channels[0].fade, 4096);
    for (int n = 0; n < 10; ++n) {
        tick(m.get());
        EXPECT_EQ(peak(0), 0) << n;
    }
}

TEST_F(TrackerPlay, XmVolumeEnvelopes) {
    // (0, 64), (10, 0): dies away over 10 ticks and stays silent.
    XmSpec spec = xmWith({{{49, 1, 0, 0, 0}}});
    // The fields after the points are the point count, the sustain point, the loop start, the loop
    // end and the flags: 1 switches the envelope on, 2 the sustain, 4 the loop. A count of -1 goes
    // with the points as listed, and other values declare a count the list does not have.
    spec.instruments[0].volume = {{{0, 64}, {10, 0}}, -1, 0, 0, 0, 1};
    ModulePtr m = start(buildXm(spec));
    int last = 1 << 30;
    // The envelope loses 6.4 a tick, so the tenth tick (position 9) still has 6.4 left and
    // position 10 is the first silent one.
    for (int n = 0; n < 10; ++n) {
        tick(m.get());
        EXPECT_GT(peak(0), 0) << n;
        EXPECT_LT(peak(0), last) << n;
        last = peak(0);
    }
    for (int n = 0; n < 20; ++n) {
        tick(m.get());
        EXPECT_EQ(peak(0), 0) << n;
    }

    // Sustain point 1 of (0, 0), (4, 64), (8, 32): ramps over 4 ticks and holds at 64.
    spec.instruments[0].volume = {{{0, 0}, {4, 64}, {8, 32}}, -1, 1, 0, 0, 3};
    m = start(buildXm(spec));
    const float ramp[] = {0, 16, 32, 48, 64, 64, 64, 64, 64, 64, 64, 64, 64};
    // Instruments are numbered from 1 in the module, so entry 0 of the spec is `instruments[1]`.
    // The `false` asks for the volume envelope.
    for (int t = 0; t < 13; ++t) EXPECT_FLOAT_EQ(sndXmEnvelopeValue(m->instruments[1], false, t), ramp[t]) << t;
    tick(m.get());
    EXPECT_EQ(peak(0), 0);
    // Four more ticks reach envelope position 4, the first at the full 64. The 12 ticks after it
    // must give exactly the same peak, because the sustain point holds and the fall to 32 does not
    // begin.
    tick(m.get(), 4);
    const int full = peak(0);
    EXPECT_GT(full, 0);
    tick(m.get(), 12);
    EXPECT_EQ(peak(0), full);
}

TEST_F(TrackerPlay, XmSamplePanGoesThroughTheCurve) {
    // The curve keeps both ends and is steep around the centre. Pan 64 is 0.251 of the way, and
    // 0.5 - sqrt(2 × 0.249) / 2 gives 0.147; pan 128 is just above the centre at 0.502, and (1 +
    // sqrt(2 × 0.002)) / 2 already gives 0.531.
    const std::pair<uint8_t, float> pans[] = {{0, 0.0f}, {64, 0.147f}, {128, 0.531f}, {255, 1.0f}};
    for (const auto& [pan, expected] : pans) {
        XmSpec spec = xmWith({{{49, 1, 0, 0, 0}}});
        spec.instruments[0].samples[0].pan = pan;
        ModulePtr m = start(buildXm(spec));
        tick(m.get());
        EXPECT_NEAR(trackerPlayer.channelPans[0], expected, 0.002f) << int(pan);
    }
}

TEST_F(TrackerPlay, XmKeyOffAndKeymap) {
    // Note 97 is the key-off. Without a volume envelope it stops the note at once, whether or not
    // its cell also names an instrument.
    for (uint8_t instrument : {uint8_t(0), uint8_t(1)}) {
        ModulePtr m = start(buildXm(xmWith({{{49, 1, 0, 0, 0}}, {{97, instrument, 0, 0, 0}}})));
        tick(m.get(), 6);
        EXPECT_GT(peak(0), 0);
        tick(m.get());
        EXPECT_EQ(peak(0), 0) << int(instrument);
        EXPECT_EQ(trackerPlayer.channels[0].period, 0);
        EXPECT_EQ(trackerPlayer.channels[0].instrument, 0);
    }
    // Keymap entry 48 names sample 2 of three samples of values 10, 20, 30.
    XmSpec spec = xmWith({{{49, 1, 0, 0, 0}}});
    spec.instruments[0].samples = {constantSample(10), constantSample(20), constantSample(30)};
    spec.instruments[0].keymap.assign(96, 0);
    // The keymap counts from 0 while notes count from 1, so note 49 looks up entry 48.
    spec.instruments[0].keymap[48] = 2;
    ModulePtr m = start(buildXm(spec));
    tick(m.get());
    EXPECT_EQ(trackerPlayer.channels[0].sampleIndex, 2);
    // Volume 63 with an undiminished fade of 65,536 gives 63 / 64 = 0.984375. The sample value 30
    // becomes 7,680 and plays as 7,560, which no other sample of the three would give.
    const float amplitude = 63.0f * 65536.0f / 4194304.0f;
    EXPECT_EQ(left(0, 10) + right(0, 10), int(float(30 * 256) * amplitude));
}

TEST_F(TrackerPlay, XmPingPongLoopIndexSequence) {
    // Samples of value 1000 × (index + 1) in 16 bits, loop 2..4; note 78 steps about 1.015 samples a
    // frame, so frame k reads index k of the unfolded loop, mostly.
    XmSpec spec = xmWith({{{78, 1, 0, 0, 0}}});
    XmSampleSpec s;
    s.lengthBytes = 16;
    // XM loop fields count bytes: start 4 and length 6 are samples 2, 3 and 4 of this 16-bit
    // sample.
    s.loopStart = 4;
    s.loopLength = 6;
    // The bit 0x10 marks 16-bit data and the value 2 a loop that runs back and forth.
    s.type = 0x10 | 2;
    s.pan = 255;
    int previous = 0;
    for (int i = 0; i < 8; ++i) {
        const int value = 1000 * (i + 1);
        const int delta = value - previous;
        previous = value;
        // 16-bit differences are stored low byte first. Each one here is 1,000, or 0x03E8, written
        // as E8 03.
        s.data.push_back(uint8_t(delta & 0xFF));
        s.data.push_back(uint8_t((delta >> 8) & 0xFF));
    }
    spec.instruments[0].samples = {s};
    ModulePtr m = start(buildXm(spec));
    tick(m.get());
    const float amplitude = 63.0f * 65536.0f / 4194304.0f;
    // Index 5, the sample just behind the loop, is expected once at each upper turn, whereas the
    // lower turn goes straight from 2 back to 3.
    const int expected[] = {0, 1, 2, 3, 4, 5, 4, 3, 2, 3, 4, 5, 4, 3, 2, 3, 4, 5, 4, 3, 2, 3, 4, 5};
    for (int k = 0; k < 24; ++k) {
        // Dividing by the level recovers the index. The fraction grows by about 0.015 a frame and
        // stays below one half over 24 frames, so rounding still hits the intended sample; a
        // longer run would drift off the table.
        const int index = int(std::lround(float(right(0, k)) / amplitude / 1000.0f)) - 1;  // pan 255: all right
        EXPECT_EQ(index, expected[k]) << k;
    }
}

// The XM rendering formula under a volume envelope (0, 64), (4, 16), computed here frame by frame.
TEST_F(TrackerPlay, XmNoteFramesFollowTheEnvelopeAndFormula) {
    // Volume column values start at 0x10 for volume 0, so 0x40 sets volume 48.
    XmSpec spec = xmWith({{{49, 1, 0x40, 0, 0}}});
    XmSampleSpec s;
    s.lengthBytes = 400;
    s.pan = 200;
    std::vector<int> values;
    int value = 0;
    for (int i = 0; i < 400; ++i) {
        const int8_t delta = int8_t((i * 29) % 23 - 11);
        s.data.push_back(uint8_t(delta));
        // The running sum wraps as a signed byte, as the decoder's must. The first differences are
        // -11 and -5, which decode to -11 and -16.
        value = int8_t(value + delta);
        values.push_back(value * 256);
    }
    spec.instruments[0].samples = {s};
    spec.instruments[0].volume = {{{0, 64}, {4, 16}}, -1, 0, 0, 0, 1};
    ModulePtr m = start(buildXm(spec));
    const int period = sndPeriodForNote(49, 0);
    // Note 49 advances about 0.19 samples a frame, so two ticks use about 335 of the 400 samples
    // and never meet the end.
    const float step = float(28634112.0 / double(period)) / 50.0f / 882.0f;
    const float p = 200.0f / 255.0f;
    const float pan = (1.0f + std::sqrt(2.0f * (p - 0.5f))) / 2.0f;
    float position = 0.0f;
    for (int t = 0; t < 2; ++t) {
        tick(m.get());
        // The envelope falls from 64 to 16 over 4 ticks, 12 a tick. It is read once per tick, so
        // all 882 frames share one level.
        const float e = 64.0f - 12.0f * float(t);
        // The divisor 268,435,456 is 64 × 64 × 65,536, which scales envelope, volume and fade to 1
        // each; the last factor is the global volume. Tick 0 gives 48 / 64 = 0.75 and tick 1 gives
        // 52 × 48 / 4,096, about 0.61.
        const float amplitude = e * 48.0f * 1.0f * 65536.0f / 268435456.0f * 64.0f / 64.0f;
        for (int k = 0; k < 882; ++k) {
            const int i = int(position);
            const float f = position - float(i);
            const int j = i + 1 < 400 ? i + 1 : i;
            const float v = float(int(float(values[size_t(i)]) + float(values[size_t(j)] - values[size_t(i)]) * f)) *
                            amplitude;
            const int16_t r = int16_t(int(v * pan));
            ASSERT_EQ(right(0, k), r) << t << " " << k;
            ASSERT_EQ(left(0, k), int16_t(int16_t(int(v)) - r)) << t << " " << k;
            position += step;
        }
    }
}

TEST_F(TrackerPlay, XmEffectsUseTheScaleOfEight) {
    // Row 0: note 49 at volume 32 (volume column); row 1: the effect; read after `ticks` ticks of row 1.
    struct Case {
        const char* name;
        int command, parameter, ticks;
        int periodChange, outputChange, volume, globalVolume;  // volume, global -1: not checked
    };
    const int base = sndPeriodForNote(49, 0);
    // Slides move by 8 per unit and leave tick 0 out: porta 2 over three ticks moves 2 × 16 = 32,
    // and the fine form moves 16 once. Arpeggio and vibrato change `outputPeriod` while `period`
    // keeps the note, so they leave nothing behind. The vibrato step is (8 × 97) >> 7 = 6, times
    // 8, or 48.
    const Case cases[] = {
        {"porta up", 1, 2, 3, -2 * 8 * 2, -2 * 8 * 2, -1, -1},
        {"porta down", 2, 2, 3, 2 * 8 * 2, 2 * 8 * 2, -1, -1},
        {"fine porta up", 0xE, 0x12, 3, -16, -16, -1, -1},
        {"arpeggio for its tick only", 0, 0x47, 2, 0, sndPeriodForNote(53, 0) - base, -1, -1},
        {"vibrato", 4, 0x48, 2, 0, ((8 * 97) >> 7) * 8, -1, -1},
        {"volume slide above tick 0", 0xA, 0x20, 3, 0, 0, 36, -1},
        {"global volume", 16, 0x20, 1, 0, 0, -1, 32},
        {"global volume slide above tick 0", 17, 0x02, 3, 0, 0, -1, 60},
    };
    for (const Case& c : cases) {
        ModulePtr m = start(buildXm(
            xmWith({{{49, 1, 0x30, 0, 0}}, {{0, 0, 0, uint8_t(c.command), uint8_t(c.parameter)}}})));
        ASSERT_TRUE(m);
        tick(m.get(), 6 + c.ticks);
        EXPECT_EQ(trackerPlayer.channels[0].period - base, c.periodChange) << c.name;
        EXPECT_EQ(trackerPlayer.channels[0].outputPeriod - base, c.outputChange) << c.name;
        if (c.volume >= 0) {
            EXPECT_EQ(trackerPlayer.channels[0].volume, c.volume) << c.name;
        }
        if (c.globalVolume >= 0) {
            EXPECT_EQ(m->globalVolume, c.globalVolume) << c.name;
        }
    }
    // A pattern of 4 rows ends after its own last row.
    XmSpec spec = xmWith({}, 1);
    // The row count belongs to the pattern, not to the format: four ticks at speed 1 must end this
    // order, where 64 rows would still be playing.
    spec.patterns[0].rows = 4;
    spec.songLength = 2;
    spec.orders = {0, 0};
    ModulePtr m = start(buildXm(spec));
    tick(m.get(), 4);
    EXPECT_EQ(trackerPlayer.orderPosition, 1);
    EXPECT_EQ(trackerPlayer.renderStop, 882);
    EXPECT_EQ(m->linearFrequency, 0);
}

// Module data that points outside what the module holds plays without reading out of range.
TEST_F(TrackerPlay, OutOfRangeModuleDataPlaysSafely) {
    // `make` returns a loaded module, perhaps edited after loading, and `check` looks at the
    // player and the last tick once the shared loop below has run it.
    struct Case {
        const char* name;
        std::function<ModulePtr()> make;
        std::function<void(TrackerModule*)> check;
    };
    // Row 1 gets an explicit empty cell and the speed is 1, so the ticks of the loop below cover
    // the pattern several times.
    auto xmEdited = [](std::function<void(XmSpec&)> edit) {
        XmSpec spec = xmWith({{{49, 1, 0, 0, 0}}, {{0, 0, 0, 0, 0}}}, 1);
        edit(spec);
        return loadModule(buildXm(spec));
    };
    const Case cases[] = {
        {"MOD order past the patterns",
         [] {
             ModulePtr m = loadModule(buildMod(modWith({{0, 0, 0, modCell(1, C2, 0, 0)}})));
             // The order is changed in the loaded module, so the value reaches the player whatever
             // the loader does with such orders.
             m->orders[0] = 200;
             return m;
         },
         [](TrackerModule*) { EXPECT_EQ(peak(0), 0); }},
        {"MOD jump to 200", [] { return loadModule(buildMod(modWith({{0, 0, 0, modCell(1, C2, 0xB, 200)}}))); },
         [](TrackerModule*) { EXPECT_EQ(trackerPlayer.songEnded, 1); }},
        {"MOD arpeggio beyond note 107",
         [] {
             ModulePtr m = loadModule(buildMod(modWith({{0, 0, 0, modCell(1, C2, 0, 0xFF)}})));
             for (int r = 0; r < 64; ++r) m->patterns[0].tracks[0][r].command = 0;
             // Note 105 plus an arpeggio step of 15 is 120, beyond the last table note 107. The
             // parameter is set on all rows, so the arpeggio is still running when the check reads
             // the period.
             m->patterns[0].tracks[0][0].note = 105;
             for (int r = 0; r < 64; ++r) m->patterns[0].tracks[0][r].parameter = 0xFF;
             return m;
         },
         [](TrackerModule*) { EXPECT_GE(trackerPlayer.channels[0].period, periodTableMod[8][107]); }},
        {"XM arpeggio beyond note 127",
         [&] {
             return xmEdited([](XmSpec& s) {
                 s.instruments[0].samples[0].relativeNote = 127;
                 // Note 96, a relative note of 127 and an arpeggio of 15 add up to far more than
                 // 127. The period must stay positive, because the playing rate is a division by
                 // it.
                 s.patterns[0].packed = xmRows(2, {{{96, 1, 0, 0, 0xFF}}});
             });
         },
         [](TrackerModule*) { EXPECT_GT(trackerPlayer.channels[0].outputPeriod, 0); }},
        {"XM keymap entry 5 of 2 samples",
         [&] {
             return xmEdited([](XmSpec& s) {
                 s.instruments[0].samples.push_back(constantSample(20));
                 s.instruments[0].keymapValue = 5;
             });
         },
         [](TrackerModule*) { EXPECT_EQ(peak(0), 0); }},
        {"XM 20 envelope points",
         [&] {
             return xmEdited([](XmSpec& s) {
                 // Three points are listed but 20 are declared. The case expects silence rather
                 // than a level taken from points that were not given.
                 s.instruments[0].volume = {{{0, 64}, {2, 64}, {4, 64}}, 20, 0, 0, 0, 1};
                 s.instruments[0].pan = {{{0, 64}}, 20, 0, 0, 0, 1};
             });
         },
         [](TrackerModule*) { EXPECT_EQ(peak(0), 0); }},
        {"XM sustain point 30",
         [&] {
             return xmEdited([](XmSpec& s) {
                 // Both envelopes are flat for 1,000 ticks, so the expected level and the
                 // full-left pan hold although sustain point 30 does not exist.
                 s.instruments[0].volume = {{{0, 64}, {1000, 64}}, -1, 30, 0, 0, 3};
                 s.instruments[0].pan = {{{0, 0}, {1000, 0}}, -1, 30, 0, 0, 3};
             });
         },
         [](TrackerModule*) {
             EXPECT_GT(peak(0), 0);
             EXPECT_FLOAT_EQ(trackerPlayer.channelPans[0], 0.0f);
         }},
        {"XM zero-length envelope loop holds",
         [&] {
             // The loop starts and ends on point 1, so its length is 0. The value must stay at
             // that point's 40 even 300 ticks on, and the wrap must not divide by that length.
             return xmEdited([](XmSpec& s) { s.instruments[0].volume = {{{0, 0}, {4, 40}, {8, 0}}, -1, 0, 1, 1, 5}; });
         },
         [](TrackerModule* m) { EXPECT_FLOAT_EQ(sndXmEnvelopeValue(m->instruments[1], false, 300), 40.0f); }},
        {"XM loop start past the end",
         [&] {
             return xmEdited([](XmSpec& s) {
                 // The loop begins at 5,000 in a sample of 1,000, and the note is expected to end
                 // with period 0 instead of looping.
                 s.instruments[0].samples[0].loopStart = 5000;
                 s.instruments[0].samples[0].loopLength = 100;
             });
         },
         [](TrackerModule*) {
             EXPECT_EQ(peak(0), 0);
             EXPECT_EQ(trackerPlayer.channels[0].period, 0);
         }},
        {"MOD tone portamento driven to period 0",
         [] { return loadModule(buildMod(modWith({{0, 0, 0, modCell(1, C2, 0, 0)}, {0, 1, 0, modCell(0, 0, 3, 0xFF)}}))); },
         [](TrackerModule*) { EXPECT_EQ(peak(0), 0); }},
        {"S3M notes below the table and instrument 200",
         [] {
             ModulePtr m = loadModule(s3mWith({{0x20, 0x00, 1}, {0x20, 0x10, 200}}));
             m->patterns[0].tracks[0][0].note = -40;
             return m;
         },
         [](TrackerModule*) { EXPECT_EQ(peak(0), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModulePtr m = c.make();
        ASSERT_TRUE(m);
        // `start` is not used here, because it would load the bytes itself and leave no room for
        // edits to the loaded module.
        freshPlayer();
        sndStartModule(m.get());
        // 300 ticks are 50 rows at speed 6, and more than four passes through a 64-row pattern at
        // speed 1.
        tick(m.get(), 300);
        c.check(m.get());
    }
}

TEST(TrackerCommands, S3mLettersMapToPlayerCommands) {
    // The index is the letter's number, with A at 1 and entry 0 standing for no letter. 666 is the
    // answer for letters without a player command; D, for example, is entry 4 and becomes 10, the
    // volume slide.
    const int expected[27] = {666, 15, 11, 13, 10, 2, 1, 3, 4, 666, 0, 6, 5, 666, 666, 9,
                              666, 666, 666, 20, 33, 666, 16, 17, 666, 666, 666};
    for (int n = 0; n <= 26; ++n) EXPECT_EQ(sndS3mCommand(n), expected[n]) << n;
    EXPECT_EQ(sndS3mCommand(255), 666);
}

TEST_F(TrackerPlay, ResetChannelsKeepsVolumesAndMemories) {
    // The module is loaded but not started, so the values set by hand below are what the reset
    // finds.
    ModulePtr m = loadModule(s3mWith({}));
    m->channelPan[3] = 0.25f;
    trackerPlayer.channels[3].volume = 30;
    trackerPlayer.channels[3].vibratoDepth = 5;
    trackerPlayer.channels[3].period = 900;
    trackerPlayer.channels[3].finePortaUp = 2;
    m->globalVolume = 10;
    sndResetChannels(m.get());
    EXPECT_FLOAT_EQ(trackerPlayer.channelPans[3], 0.25f);
    EXPECT_EQ(trackerPlayer.channels[3].volume, 30);
    EXPECT_EQ(trackerPlayer.channels[3].vibratoDepth, 5);
    // The reset clears what belongs to the sounding note, such as period and fine slides, and a
    // `cutTick` of -1 means that no cut is pending. Volume and vibrato depth outlive it.
    EXPECT_EQ(trackerPlayer.channels[3].period, 0);
    EXPECT_EQ(trackerPlayer.channels[3].finePortaUp, 0);
    EXPECT_EQ(trackerPlayer.channels[3].cutTick, -1);
    EXPECT_EQ(m->globalVolume, 64);
    EXPECT_EQ(trackerPlayer.channelCount, m->channelCount);
    ModulePtr mod = loadModule(buildMod(modWith({})));
    sndResetChannels(mod.get());
    // The fifth entry checks that a channel beyond the four MOD defaults is centred.
    const float pans[5] = {0.5f, 0.35f, 0.65f, 0.5f, 0.5f};
    for (int c = 0; c < 5; ++c) EXPECT_FLOAT_EQ(trackerPlayer.channelPans[c], pans[c]);
}

}  // namespace

// Writes modules that exercise playback as fuzz seeds when YUB_WRITE_MODULE_SEEDS names a folder.
TEST(TrackerFixtures, WritePlaySeeds) {
    const char* folder = std::getenv("YUB_WRITE_MODULE_SEEDS");
    // Without the variable the test is reported as skipped and writes nothing.
    if (!folder) GTEST_SKIP();
    std::vector<ModCellSpec> modCells;
    const std::array<uint8_t, 2> modEffects[] = {{0, 0x37}, {1, 4},    {2, 4},    {3, 9},    {4, 0x48}, {5, 0x20},
                                                 {6, 0x02}, {7, 0x88}, {9, 2},    {0xA, 2},  {0xC, 50}, {0xE, 0x12},
                                                 {0xE, 0x22}, {0xE, 0x51}, {0xE, 0x60}, {0xE, 0x62}, {0xE, 0xA3},
                                                 {0xE, 0xC2}, {0xE, 0xD2}, {0xE, 0xE1}, {0xF, 0x03}, {0xF, 0x90}};
    // The 22 rows match the 22 entries of `modEffects`; adding an effect means raising this count
    // too, and a larger count alone would read past the array.
    for (int r = 0; r < 22; ++r) {
        // The sample is named on every third row and left at 0 on the others, which mixes fresh
        // samples with notes that carry none.
        modCells.push_back({0, r, 0, modCell(r % 3 == 0 ? 1 : 0, r % 2 ? C3 : C2, modEffects[r][0], modEffects[r][1])});
        // Parameters 0x60, 0x61 and 0x62 alternate, so loop starts and loop jumps follow each
        // other on a second channel.
        modCells.push_back({0, r, 1, modCell(1, C2 + r, 0xE, 0x60 + r % 3)});
    }
    modCells.push_back({0, 30, 2, modCell(0, 0, 0xD, 0x10)});
    ModSpec mod = modWith(modCells);
    mod.samples[0].lengthWords = 100;
    mod.samples[0].loopLengthWords = 50;
    // The data is cut to 200 bytes to agree with the 100 words declared above.
    mod.samples[0].data.resize(200);

    std::vector<std::vector<uint8_t>> rows;
    // These are the 16 letters that map to a player command, and `r % 16` below must match their
    // number.
    const char* letters = "ABCDEFGHJKLOSTVW";
    for (int r = 0; r < 20; ++r)
        rows.push_back({uint8_t(0x20 | 0x40 | 0x80), uint8_t(0x30 + r % 12), 1, uint8_t(10 + r),
                        uint8_t(letters[r % 16] - 'A' + 1), uint8_t(r % 2 ? 0xF2 : 0x1E)});
    // Both order markers are included, 254 to skip and 255 to end.
    std::vector<uint8_t> s3m = s3mWith(rows, {0, 254, 0, 255}, 3);

    XmSpec xm = xmWith({{{49, 1, 0x30, 0, 0x37}, {60, 1, 0, 4, 0x48}},
                        {{0, 0, 0x50, 1, 8}, {97, 0, 0, 0xA, 0x0F}},
                        {{50, 1, 0, 3, 2}, {61, 2, 0, 0xE, 0xD1}},
                        {{0, 0, 0, 0x10, 20}, {0, 0, 0, 0x11, 0x01}},
                        {{0, 0, 0, 0xB, 0}, {0, 0, 0, 0xD, 2}}},
                       2);
    xm.instruments[0].fadeout = 2000;
    // Flags 7 combine envelope, sustain and loop, while the pan envelope below has the loop flag
    // without the one that switches it on.
    xm.instruments[0].volume = {{{0, 0}, {4, 64}, {8, 32}, {12, 48}}, -1, 2, 1, 3, 7};
    xm.instruments[0].pan = {{{0, 0}, {6, 64}, {9, 32}}, -1, 0, 0, 2, 4};
    xm.instruments[0].samples.push_back(constantSample(40, 300));
    xm.instruments[0].samples[1].type = 2;
    xm.instruments[0].samples[1].loopStart = 100;
    xm.instruments[0].samples[1].loopLength = 50;
    // Every note of instrument 1 is sent to its second sample, the one with the back-and-forth
    // loop over bytes 100 to 150.
    xm.instruments[0].keymapValue = 1;
    xm.instruments.resize(2);
    xm.instruments[1].samples.push_back(constantSample(90, 64));
    const std::pair<const char*, std::vector<uint8_t>> seeds[] = {
        {"play.mod", buildMod(mod)}, {"play.s3m", s3m}, {"play.xm", buildXm(xm)}};
    for (const auto& [name, bytes] : seeds) {
        // An existing file of the same name is overwritten. The folder must already exist, since
        // `fopen` does not create it and the assertion then ends the test.
        std::FILE* f = std::fopen((std::string(folder) + "/" + name).c_str(), "wb");
        ASSERT_TRUE(f);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}
