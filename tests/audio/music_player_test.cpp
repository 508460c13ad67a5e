// The music player (mixer, level commands, playlist switching, the music thread on the clocked
// fake), the offline render and the OGG music stream, on modules and OGG files made in the test.
#include "audio/ogg_stream.h"
#include "audio/sound_objects.h"
#include "audio/tracker/music_player.h"
#include "audio/tracker/tracker_play.h"
#include "audio_fixtures.h"
#include "module_fixtures.h"
#include "platform/sound/sound_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using namespace fixtures;

namespace {

// The player is one global that the mixer, the render and the music thread share, so each test has
// to start from resetPlayer.
MusicPlayer& mp = musicPlayer;

// A 4-channel MOD whose sample 1 is a looped constant; row 0 plays it on channel 0 at volume 64.
// oneRow: a pattern break on row 0 ends the song after one row (6 ticks, 5,292 frames).
std::vector<uint8_t> constantMod(int8_t value, bool oneRow = false) {
    ModSpec spec;
    ModSampleSpec sample;
    // Length and loop are in words, so 16 covers all 32 data bytes: the loop repeats the whole
    // sample and the level stays constant.
    sample.lengthWords = 16;
    sample.loopStartWords = 0;
    sample.loopLengthWords = 16;
    sample.data.assign(32, value);
    spec.samples.push_back(sample);
    spec.cells.push_back({0, 0, 0, modCell(1, 428, 0xC, 64)});
    // The break goes into channel 1 because the cell in channel 0 already uses its one command for
    // the volume.
    if (oneRow) spec.cells.push_back({0, 0, 1, modCell(0, 0, 0xD, 0)});
    return buildMod(spec);
}

// An empty 4-channel MOD: one pattern of 64 silent rows.
std::vector<uint8_t> silentMod() { return buildMod(ModSpec{}); }

void resetPlayer() {
    // The thread is stopped first, since it uses the modules and buffers freed next. Stopping a
    // started player leaves moduleCount at 0, so the loop matters for playlists that a test loaded
    // without starting the thread. The modules must go before the assignment below wipes their
    // pointers.
    sndStopMusicPlayer();
    for (int32_t i = 0; i < mp.moduleCount; ++i) sndFreeModule(mp.playlist[i]);
    sndFreeChannelBuffers();
    mp = MusicPlayer{};
    sndCloseOggStream();
    // VolumeScalesLaterChunks leaves this at 0.5, which would scale the samples of later tests.
    oggStream.streamVolume = 1.0f;
}

// The playlist holds the modules; the player is prepared as sndStartMusicPlayer does, without the
// thread and the device.
void preparePlayer(const std::vector<std::vector<uint8_t>>& modules) {
    // An ASSERT here returns from this helper only; the calling test records the failure but
    // carries on.
    for (const auto& m : modules) ASSERT_GE(sndLoadModuleMemory(m.data(), int32_t(m.size())), 0);
    sndBuildPeriodTables();
    ASSERT_TRUE(sndAllocChannelBuffers());
    sndStartModule(mp.currentModule);
    mp.fill = 0;
}

std::vector<int16_t> mixBlock(int32_t frames) {
    sndMixBlock(frames);
    // Two samples make a frame. They are copied because the next block overwrites mixOutput.
    return std::vector<int16_t>(mixOutput, mixOutput + size_t(frames) * 2);
}

// The frames where the left sample is not v (first one).
int32_t firstNot(const std::vector<int16_t>& samples, int16_t v) {
    // Steps over the right samples and returns a frame index, not a sample index; -1 means that no
    // left sample differs, which also holds for an empty vector.
    for (size_t i = 0; i < samples.size(); i += 2)
        if (samples[i] != v) return int32_t(i / 2);
    return -1;
}

class MusicMixer : public ::testing::Test {
protected:
    void SetUp() override { resetPlayer(); }
    // Runs even when an ASSERT leaves the test early. The player is reset before the device
    // closes, because its thread may still be streaming to it.
    void TearDown() override {
        resetPlayer();
        closeSoundState();
    }
};

TEST_F(MusicMixer, LevelCommandsStepOncePerTick) {
    struct Case {
        float level, cap;
        int32_t command, ticks;
        float expectLevel;
        int32_t expectCommand;
    };
    const Case cases[] = {
        {1.0f, 1.0f, 1, 9, 0.1f, 1},   // still fading
        {1.0f, 1.0f, 1, 10, 0.0f, -1},  // fade out done after 10 ticks
        {0.0f, 1.0f, 2, 10, 1.0f, -1},  // fade in
        {0.7f, 1.0f, 3, 1, 0.0f, -1},   // mute
        {0.2f, 0.5f, 4, 1, 0.5f, -1},   // full level under the cap
        {0.8f, 0.5f, 5, 1, 0.5f, 5},    // the cap's own command changes nothing but the cap applies
    };
    preparePlayer({silentMod()});
    for (const Case& c : cases) {
        mp.musicLevel = c.level;
        mp.volumeCap = c.cap;
        mp.fadeCommand = c.command;
        // Clearing fill makes each 882-frame call below mix one new tick, so the loop count is the
        // tick count. A tick lasts 2.5 / tempo seconds: 44100 × 2.5 / 125 = 882 frames.
        mp.fill = 0;
        // 882 frames at tempo 125 are one tick.
        for (int32_t t = 0; t < c.ticks; ++t) sndMixBlock(882);
        // Ten float steps of 0.1 gather rounding errors, so the level is compared with a
        // tolerance.
        EXPECT_NEAR(mp.musicLevel.load(), c.expectLevel, 1e-5) << c.command << " " << c.ticks;
        EXPECT_EQ(mp.fadeCommand.load(), c.expectCommand) << c.command;
    }
    // The last case left the level at 0.5. Setting the cap only posts command 5; the level drops
    // to 0.25 when the next tick is mixed.
    sndSetMusicVolumeCap(0.25f);
    EXPECT_EQ(mp.fadeCommand.load(), 5);
    sndMixBlock(882);
    EXPECT_FLOAT_EQ(mp.musicLevel.load(), 0.25f);
}

TEST_F(MusicMixer, ChannelsAreHalvedAndClippedAfterEach) {
    struct Case {
        int32_t channels;
        int16_t value, expect;
    };
    // Each value is halved as an integer before it is added: 3 × 101 gives 3 × 50 = 150, not 151,
    // and -1 stays -1 because the halving rounds down. Four times 15,000 exceeds the range and is
    // clipped to 32767, or to -32767 on the negative side.
    const Case cases[] = {{2, 30000, 30000}, {4, 30000, 32767}, {4, -30000, -32767}, {1, -1, -1}, {3, 101, 150}};
    ASSERT_TRUE(sndAllocChannelBuffers());
    std::vector<int16_t> out(200);
    for (const Case& c : cases) {
        // Channels that shouldn't be mixed hold 7000, so reading one too many would change the
        // sum.
        for (int32_t ch = 0; ch < 32; ++ch) std::fill_n(mp.channelBuffers[ch], 200, ch < c.channels ? c.value : 7000);
        sndMixChannels(out.data(), 100, c.channels);
        EXPECT_EQ(out[0], c.expect) << c.channels << " × " << c.value;
        EXPECT_EQ(out[199], c.expect);
    }
}

TEST_F(MusicMixer, MeteringMeasuresTheBlock) {
    preparePlayer({silentMod()});
    mp.levelMetering = 1;
    // A start value of 99 shows that silence really writes 0, which a start at 0 couldn't tell
    // from metering that did nothing.
    mp.levelLeft = 99;
    mp.levelRight = 99;
    mixBlock(MUSIC_BLOCK_FRAMES);
    EXPECT_EQ(mp.levelLeft.load(), 0);
    EXPECT_EQ(mp.levelRight.load(), 0);

    resetPlayer();
    preparePlayer({constantMod(64)});
    mp.levelMetering = 1;
    // In a block of one constant value the average and the peak are both that value, so a single
    // sample gives the expected level.
    const auto block = mixBlock(MUSIC_BLOCK_FRAMES);
    ASSERT_NE(block[0], 0);
    EXPECT_EQ(mp.levelLeft.load(), std::abs(block[0]));
    EXPECT_EQ(mp.levelRight.load(), std::abs(block[1]));
}

TEST_F(MusicMixer, SongsFollowWithoutGapAndWrap) {
    // Module 0 plays 64 and module 1 plays 32, one row (5,292 frames) each.
    preparePlayer({constantMod(64, true), constantMod(32, true)});
    std::vector<int16_t> all;
    for (int b = 0; b < 5; ++b) {
        const auto block = mixBlock(MUSIC_BLOCK_FRAMES);
        all.insert(all.end(), block.begin(), block.end());
    }
    const int16_t a = all[0];
    // Frame 5292 is the first of the second song; the factor 2 turns a frame into the index of its
    // left sample.
    const int16_t b = all[2 * 5292];
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    ASSERT_NE(a, b);
    // The song is f / 5292, and even songs are module 0: frame 5291 still has a, 5292 has b, and
    // 10,584 has a again as the playlist wraps.
    for (int32_t f = 0; f < 5 * MUSIC_BLOCK_FRAMES; ++f)
        ASSERT_EQ(all[2 * f], (f / 5292) % 2 == 0 ? a : b) << "frame " << f;

    // With loopModule the same song starts again.
    resetPlayer();
    preparePlayer({constantMod(64, true), constantMod(32, true)});
    sndSetModuleLoop(1);
    // The level a comes from the first half of the test and was shown to differ from b, so a frame
    // of module 1 would be noticed.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(firstNot(mixBlock(MUSIC_BLOCK_FRAMES), a), -1);
    EXPECT_EQ(mp.currentIndex, 0);
}

TEST_F(MusicMixer, RequestSwitchesInTheNextBlock) {
    preparePlayer({constantMod(64), constantMod(32)});
    const int16_t a = mixBlock(MUSIC_BLOCK_FRAMES)[0];
    mixBlock(1000);  // the player now holds frames of module 0 beyond the block
    sndRequestModule(5);  // outside the playlist: ignored
    EXPECT_EQ(mp.requestedIndex.load(), -1);
    sndRequestModule(1);
    const auto block = mixBlock(MUSIC_BLOCK_FRAMES);
    // The very first sample already has the new level, so the switch doesn't wait for the held
    // frames to play out.
    EXPECT_NE(block[0], a);
    EXPECT_EQ(firstNot(block, block[0]), -1) << "module 0's frames were dropped";
    EXPECT_EQ(mp.currentIndex, 1);
    EXPECT_EQ(mp.requestedIndex.load(), -1);
    // The new module starts at its own beginning and doesn't take over the place reached in module
    // 0.
    EXPECT_EQ(mp.orderPosition, 0);
    EXPECT_EQ(mp.row, 0);  // 4 ticks of the first row
    EXPECT_EQ(mp.tick, 4);
}

TEST_F(MusicMixer, NoModuleMixesSilenceAndStartsNothing) {
    ASSERT_TRUE(sndAllocChannelBuffers());
    // A nonzero sample is planted so that the check sees silence being written, not a buffer left
    // as it was.
    mixOutput[0] = 5;
    EXPECT_EQ(firstNot(mixBlock(MUSIC_BLOCK_FRAMES), 0), -1);
    openFakeDevice();
    // The device is open here, so the empty playlist is what keeps the player from starting.
    sndStartMusicPlayer();
    EXPECT_EQ(mp.musicStarted, 0);
}

// Advances the clocked fake in presented-frame steps.
void advance(SoundFakeOutput* fake, int64_t frames) {
    while (frames > 0) {
        // 735 is 44100 / 60, one sixtieth of a second of sound. The last step takes what is left:
        // 2000 frames become 735, 735 and 530.
        const int32_t n = int32_t(std::min<int64_t>(frames, 735));
        fake->advance(n);
        frames -= n;
    }
}

TEST_F(MusicMixer, ThreadStreamsTheBlocksAfterTheFirstPass) {
    const auto module = constantMod(50, true);
    const auto other = constantMod(-40, true);
    constexpr int32_t blocks = 6;
    // The blocks the thread will write: the first one it mixes is never written.
    preparePlayer({module, other});
    mixBlock(MUSIC_BLOCK_FRAMES);
    std::vector<int16_t> expected;
    for (int b = 0; b < blocks; ++b) {
        const auto block = mixBlock(MUSIC_BLOCK_FRAMES);
        expected.insert(expected.end(), block.begin(), block.end());
    }
    // The expected blocks came from a run without the thread. The reset frees that run's modules,
    // so the same songs are loaded again for the threaded run.
    resetPlayer();

    openFakeDevice();
    for (const auto* m : {&module, &other}) ASSERT_GE(sndLoadModuleMemory(m->data(), int32_t(m->size())), 0);
    mp.globalFocus = 1;
    sndStartMusicPlayer();
    ASSERT_EQ(mp.musicStarted, 1);
    SoundFakeOutput* fake = soundUseFakeOutput();
    // A stereo 16-bit frame takes 4 bytes, which turns the ring's size into frames.
    const int32_t ring = int32_t(MUSIC_RING_BYTES / 4);
    advance(fake, ring + blocks * MUSIC_BLOCK_FRAMES);
    sndStopMusicPlayer();
    // Stopping also empties the playlist and frees the channel buffers, so a later start needs its
    // modules loaded again.
    EXPECT_EQ(mp.musicStarted, 0);
    EXPECT_EQ(mp.moduleCount, 0);
    EXPECT_EQ(mp.hasModules, 0);
    EXPECT_EQ(mp.channelBuffers[0], nullptr);

    const auto record = fake->recorded();
    ASSERT_EQ(record.size(), size_t(ring + blocks * MUSIC_BLOCK_FRAMES) * 2);
    // The output plays the ring once as silence, and the music begins exactly at frame ring; the
    // comparison below relies on that offset.
    EXPECT_TRUE(std::all_of(record.begin(), record.begin() + ring * 2, [](int16_t v) { return v == 0; }));
    const std::vector<int16_t> streamed(record.begin() + ring * 2, record.end());
    ASSERT_EQ(streamed.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(streamed[i], expected[i]) << "sample " << i;
}

TEST_F(MusicMixer, StopEndsAThreadThatWaitsForTheCursor) {
    // Nothing advances the output: the thread waits for the cursor and must still end.
    openFakeDevice();
    const auto module = constantMod(64);
    ASSERT_GE(sndLoadModuleMemory(module.data(), int32_t(module.size())), 0);
    sndStartMusicPlayer();
    ASSERT_EQ(mp.musicStarted, 1);
    sndSetMusicFadeMode(1);
    // The real check is that this call returns, although the play cursor never moves.
    sndStopMusicPlayer();
    EXPECT_EQ(mp.musicStarted, 0);
    EXPECT_EQ(mp.playing.load(), 0);
}

// --- offline render -------------------------------------------------------------------------

class OfflineRender : public MusicMixer {};

TEST_F(OfflineRender, LengthFollowsWholeDuration) {
    // With whole at 0 the render stops at the song's end, 64 × 6 × 882 = 338,688 frames, so 8 and
    // 10 seconds give the same count. Three seconds end before that, at 3 × 44,100 = 132,300,
    // whichever way whole is set.
    struct Case {
        int32_t seconds, whole, expect;
    };
    // 64 rows × 6 ticks × 882 frames: the pattern runs past its last row at 7.68 s.
    const Case cases[] = {{8, 0, 338688}, {3, 1, 132300}, {3, 0, 132300}, {10, 0, 338688}, {0, 1, 0}};
    const auto module = constantMod(64);
    for (const Case& c : cases) {
        // Holds the full requested time even if less is rendered; the minimum of one second gives
        // the zero-second case a valid pointer.
        std::vector<int16_t> out(size_t(std::max(c.seconds, 1)) * 44100 * 2, 1);
        EXPECT_EQ(sndRenderModuleToPcm(module.data(), int32_t(module.size()), 0, out.data(), c.seconds, c.whole),
                  c.expect)
            << c.seconds << " s, whole " << c.whole;
        if (c.expect > 0) {
            EXPECT_NE(out[0], 0);
        }
    }
}

TEST_F(OfflineRender, BadDataRendersNothing) {
    const uint8_t junk[40] = {1, 2, 3};
    // The 9 shows that refused data leaves the output buffer untouched as well as returning 0.
    std::vector<int16_t> out(44100 * 2, 9);
    EXPECT_EQ(sndRenderModuleToPcm(junk, sizeof junk, 0, out.data(), 1, 1), 0);
    EXPECT_EQ(out[0], 9);
}

TEST_F(OfflineRender, LiveMusicContinuesAsItWas) {
    const auto live = constantMod(64, true);
    const auto other = constantMod(32, true);
    const auto rendered = constantMod(-90);
    // Twin runs of the live music: one with a render between two blocks.
    std::vector<int16_t> plain, withRender;
    // Both runs do the same except for the render, so comparing them needs no expected samples
    // from elsewhere.
    for (bool render : {false, true}) {
        resetPlayer();
        preparePlayer({live, other});
        mixBlock(MUSIC_BLOCK_FRAMES);
        // 2000 isn't a multiple of the 882-frame tick, so mixed frames are left over for the next
        // block, and the render must not lose them.
        mixBlock(2000);
        if (render) {
            // The render works on the same global player, so what it changes has to be put back.
            // The position is checked here directly, the held frames by the three blocks mixed
            // afterwards.
            const int32_t tick = mp.tick, row = mp.row, order = mp.orderPosition, fill = mp.fill;
            const float rate = mp.tickRate;
            TrackerModule* current = mp.currentModule;
            int16_t* buffer0 = mp.channelBuffers[0];
            std::vector<int16_t> out(2 * 44100 * 2);
            EXPECT_EQ(sndRenderModuleToPcm(rendered.data(), int32_t(rendered.size()), 0, out.data(), 2, 1), 88200);
            EXPECT_EQ(mp.tick, tick);
            EXPECT_EQ(mp.row, row);
            EXPECT_EQ(mp.orderPosition, order);
            EXPECT_EQ(mp.fill, fill);
            EXPECT_EQ(mp.tickRate, rate);
            EXPECT_EQ(mp.currentModule, current);
            // The same allocation has to come back, not merely a buffer with the same contents.
            EXPECT_EQ(mp.channelBuffers[0], buffer0);
        }
        auto& into = render ? withRender : plain;
        for (int b = 0; b < 3; ++b) {
            const auto block = mixBlock(MUSIC_BLOCK_FRAMES);
            into.insert(into.end(), block.begin(), block.end());
        }
    }
    EXPECT_EQ(plain, withRender);
}

TEST_F(OfflineRender, SilentWhileFadedOut) {
    preparePlayer({silentMod()});
    mp.musicLevel = 0.0f;
    const auto module = constantMod(64);
    // The live level also applies to the render: at 0 it still counts 44,100 frames, but writes
    // zeros over the sevens.
    std::vector<int16_t> out(44100 * 2, 7);
    ASSERT_EQ(sndRenderModuleToPcm(module.data(), int32_t(module.size()), 0, out.data(), 1, 1), 44100);
    EXPECT_EQ(firstNot(out, 0), -1);
    EXPECT_EQ(mp.musicLevel.load(), 0.0f);
}

TEST_F(OfflineRender, BesideThePlayingThread) {
    openFakeDevice();
    const auto module = constantMod(64, true);
    ASSERT_GE(sndLoadModuleMemory(module.data(), int32_t(module.size())), 0);
    sndStartMusicPlayer();
    ASSERT_EQ(mp.musicStarted, 1);
    SoundFakeOutput* fake = soundUseFakeOutput();
    // One block past the ring's silent first pass, so the thread is already streaming music when
    // the render runs.
    advance(fake, MUSIC_RING_BYTES / 4 + MUSIC_BLOCK_FRAMES);
    std::vector<int16_t> out(2 * 44100 * 2);
    EXPECT_EQ(sndRenderModuleToPcm(module.data(), int32_t(module.size()), 0, out.data(), 2, 1), 88200);
    advance(fake, 2 * MUSIC_BLOCK_FRAMES);
    sndStopMusicPlayer();
    const auto record = fake->recorded();
    // The live music is still the module's constant after the render.
    EXPECT_EQ(record[record.size() - 2], out[0]);
}

// --- OGG stream -----------------------------------------------------------------------------

float tone(int32_t i, int32_t c) { return 0.4f * std::sin(float(i) * (c ? 0.031f : 0.05f)); }

std::vector<int16_t> refills(int32_t count) {
    std::vector<int16_t> out;
    for (int32_t i = 0; i < count; ++i) {
        // Refills on the calling thread, so it belongs with a stream opened unthreaded. Each call
        // overwrites the chunk, hence the copy.
        sndOggRefill(OGG_CHUNK_FRAMES);
        out.insert(out.end(), oggStream.chunk, oggStream.chunk + OGG_CHUNK_FRAMES * 2);
    }
    return out;
}

class OggStreamTest : public MusicMixer {};

TEST_F(OggStreamTest, OpenAnswers) {
    const auto file = oggFile(2, 44100, 4410, tone);
    EXPECT_STREQ(sndOpenOggFile("/nonexistent/x.ogg", 0), "File doesn't exist");
    // Null is the answer for success here; errors come back as text.
    EXPECT_EQ(sndOpenOggMemoryUnthreaded(file.data(), int32_t(file.size()), 0), nullptr);
    EXPECT_EQ(oggStream.open.load(), 1);
    EXPECT_STREQ(sndOpenOggMemory(file.data(), int32_t(file.size()), 0), "Close OGG player before");
    // The open stream is noticed before the path is looked at, otherwise the missing file would be
    // reported.
    EXPECT_STREQ(sndOpenOggFile("/nonexistent/x.ogg", 0), "Close OGG player before");
    sndCloseOggStream();
    EXPECT_EQ(oggStream.open.load(), 0);
    // Data vorbisfile refuses: null, nothing open.
    const uint8_t junk[64] = {'O', 'g', 'g'};
    EXPECT_EQ(sndOpenOggMemoryUnthreaded(junk, sizeof junk, 1), nullptr);
    // Refused data and success both answer null in the unthreaded call, so only the open flag
    // tells them apart.
    EXPECT_EQ(oggStream.open.load(), 0);
}

TEST_F(OggStreamTest, LoopingFileRestartsSeamlessly) {
    const auto file = oggFile(2, 44100, 44100, tone);
    const auto once = oggDecode(file);
    ASSERT_GT(once.size(), 44100u);
    ASSERT_EQ(sndOpenOggMemoryUnthreaded(file.data(), int32_t(file.size()), 1), nullptr);
    const auto streamed = refills(30);  // 2.4 s: two crossings
    // The modulo expects the file's first sample right after its last: a gap or a lost sample at a
    // crossing would shift everything behind it.
    for (size_t i = 0; i < streamed.size(); ++i) ASSERT_EQ(streamed[i], once[i % once.size()]) << "sample " << i;
    EXPECT_EQ(oggStream.active.load(), 1);
}

TEST_F(OggStreamTest, ShortFileEndsInSilence) {
    const auto file = oggFile(2, 44100, 4410, tone);
    const auto once = oggDecode(file);
    // Four samples per chunk frame are two stereo chunks, so the file ends within the first two
    // refills and the last two are pure silence.
    ASSERT_LT(once.size(), size_t(OGG_CHUNK_FRAMES) * 4);
    ASSERT_EQ(sndOpenOggMemoryUnthreaded(file.data(), int32_t(file.size()), 0), nullptr);
    const auto streamed = refills(4);
    for (size_t i = 0; i < streamed.size(); ++i)
        ASSERT_EQ(streamed[i], i < once.size() ? once[i] : 0) << "sample " << i;
    EXPECT_EQ(oggStream.active.load(), 0);
}

TEST_F(OggStreamTest, VolumeScalesLaterChunks) {
    const auto file = oggFile(2, 44100, 20000, tone);
    const auto once = oggDecode(file);
    ASSERT_EQ(sndOpenOggMemoryUnthreaded(file.data(), int32_t(file.size()), 0), nullptr);
    // OGG refills report their level through the music player's meters.
    mp.levelMetering = 1;
    const auto first = refills(1);
    sndSetOggVolume(0.5f);
    const auto second = refills(1);
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], once[i]);
    int64_t left = 0;
    for (size_t i = 0; i < second.size(); ++i) {
        // The second chunk continues at first.size() in the decode. Scaling truncates towards
        // zero, so -5 becomes -2.
        ASSERT_EQ(second[i], int16_t(float(once[first.size() + i]) * 0.5f)) << "sample " << i;
        if (i % 2 == 0) left += std::abs(second[i]);
    }
    // The meter is the mean of the absolute left samples, taken after the volume is applied.
    EXPECT_EQ(mp.levelLeft.load(), int32_t(left / OGG_CHUNK_FRAMES));
}

TEST_F(OggStreamTest, MusicAndOggReachTheOutputTogether) {
    openFakeDevice();
    const auto module = constantMod(64);
    ASSERT_GE(sndLoadModuleMemory(module.data(), int32_t(module.size())), 0);
    const auto file = oggFile(2, 44100, 44100, tone);
    const auto once = oggDecode(file);
    // Both threads start their buffers before the output's first mix.
    sndStartMusicPlayer();
    ASSERT_EQ(sndOpenOggMemory(file.data(), int32_t(file.size()), 1), nullptr);
    SoundFakeOutput* fake = soundUseFakeOutput();
    const int32_t musicRing = int32_t(MUSIC_RING_BYTES / 4);
    advance(fake, musicRing + 2 * MUSIC_BLOCK_FRAMES);
    sndCloseOggStream();
    sndStopMusicPlayer();
    const auto record = fake->recorded();
    const int16_t music = 4032;  // the constant's level, as the demo shows it
    // Starts at musicRing because the music buffer's first pass before it is silent.
    for (int32_t f = musicRing; f < musicRing + 2 * MUSIC_BLOCK_FRAMES; ++f)
        for (int32_t c = 0; c < 2; ++c) {
            // The OGG buffer has its own silent first pass of OGG_RING_FRAMES, so output frame f
            // carries decoded frame f - OGG_RING_FRAMES. The index isn't wrapped, so the compared
            // range has to stay within the file's one second.
            const int32_t ogg = once[size_t(f - OGG_RING_FRAMES) * 2 + size_t(c)];
            ASSERT_EQ(record[size_t(f) * 2 + size_t(c)], std::clamp(music + ogg, -32768, 32767)) << "frame " << f;
        }
}

}  // namespace
