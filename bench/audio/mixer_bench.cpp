// The music mixer: sndMixBlock of 3,528 frames over 16 channels against the same sums clamped with
// compares instead of the clip table; and the offline render of 60 s of an 8-channel module
// against the tick functions alone for the same 60 s. The render lines show their real-time
// factor (audio seconds per second).
#include "../../tests/audio/module_fixtures.h"
#include "audio/stream_source.h"
#include "audio/tracker/music_player.h"
#include "audio/tracker/tracker_module.h"
#include "audio/tracker/tracker_play.h"
#include "ratio_reporter.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Times two ways of mixing music blocks and two ways of producing a minute of music, then reports
// each pair as a ratio. The mixing pair fills the global player's channel buffers with the same
// synthetic waves, and the rendering pair plays one generated module whose bytes are built once
// and shared. Benchmarks that use the channel buffers directly allocate them first and free them
// before returning, because they share the one musicPlayer.
constexpr int32_t MIX_CHANNELS = 16;
constexpr int32_t RENDER_SECONDS = 60;

// An 8-channel MOD with a note on every channel every second row, looped samples.
std::vector<uint8_t> makeMod() {
    fixtures::ModSpec spec;
    spec.signature = "8CHN";
    spec.channels = 8;
    for (int s = 0; s < 4; ++s) {
        fixtures::ModSampleSpec sample;
        // The loop is as long as the sample, 2,000 words or 4,000 bytes, so a note can sound on
        // past the end of its data.
        sample.lengthWords = sample.loopLengthWords = 2000;
        sample.data.resize(4000);
        // The mask keeps 0 to 127 and the subtraction centres it on -64 to 63: with s = 0, k = 43
        // gives 129 & 127 = 1, stored as -63.
        for (size_t k = 0; k < sample.data.size(); ++k) sample.data[k] = int8_t((k * (3 + s)) & 0x7F) - 64;
        spec.samples.push_back(sample);
    }
    static const int periods[] = {428, 381, 339, 320, 285, 254, 226, 214};
    // The period index shifts with row and channel: r = 2, c = 7 takes sample 4 and periods[(1 +
    // 7) % 8], which is 428.
    for (int r = 0; r < 64; r += 2)
        for (int c = 0; c < 8; ++c) spec.cells.push_back({0, r, c, fixtures::modCell(1 + c % 4, periods[(r / 2 + c) % 8], 0, 0)});
    return fixtures::buildMod(spec);
}

const std::vector<uint8_t>& modBytes() {
    static const std::vector<uint8_t> bytes = makeMod();
    return bytes;
}

// Writes straight through the channel buffers, so they must be allocated first. Channel 15 spans
// -32000 to 31984 and still fits 16 bits; from channel 16 up the product can wrap, but those
// channels lie beyond MIX_CHANNELS.
void fillChannels() {
    for (int32_t c = 0; c < 32; ++c)
        for (int32_t k = 0; k < MUSIC_BLOCK_FRAMES * 2; ++k)
            musicPlayer.channelBuffers[c][k] = int16_t(((k * (c + 3)) % 4000 - 2000) * (c + 1));
}

void mixBlockTable(benchmark::State& state) {
    static TrackerModule module{};
    if (!sndAllocChannelBuffers()) {
        state.SkipWithError("no memory");
        return;
    }
    fillChannels();
    MusicPlayer& mp = musicPlayer;
    mp.currentModule = &module;
    for (auto _ : state) {
        // Rendered frames already there: the block is the mix and the shift alone.
        mp.fill = MUSIC_BLOCK_FRAMES;
        // Set on each pass along with fill, so no pass depends on what the previous mix left in
        // either field.
        mp.channelCount = MIX_CHANNELS;
        sndMixBlock(MUSIC_BLOCK_FRAMES);
        benchmark::DoNotOptimize(mixOutput[100]);
    }
    mp.currentModule = nullptr;
    sndFreeChannelBuffers();
}

void mixBlockClamp(benchmark::State& state) {
    if (!sndAllocChannelBuffers()) {
        state.SkipWithError("no memory");
        return;
    }
    fillChannels();
    std::vector<int16_t> out(size_t(MUSIC_BLOCK_FRAMES) * 2);
    for (auto _ : state) {
        std::fill(out.begin(), out.end(), 0);
        for (int32_t c = 0; c < MIX_CHANNELS; ++c) {
            const int16_t* in = musicPlayer.channelBuffers[c];
            // The addition is done in int and clamped after each channel, so it cannot wrap. At k
            // = 0 channel c adds -1000 * (c + 1): seven channels reach -28000, and the eighth
            // would make -36000 but is held at -32767.
            for (size_t k = 0; k < out.size(); ++k) out[k] = int16_t(std::clamp(out[k] + (in[k] >> 1), -32767, 32767));
        }
        benchmark::DoNotOptimize(out[100]);
    }
    sndFreeChannelBuffers();
}

void renderModule(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = modBytes();
    std::vector<int16_t> out(size_t(RENDER_SECONDS) * 44100 * 2);
    for (auto _ : state) {
        const int32_t frames =
            sndRenderModuleToPcm(bytes.data(), int32_t(bytes.size()), 0, out.data(), RENDER_SECONDS, 1);
        benchmark::DoNotOptimize(frames);
    }
    // The counter is multiplied by the iterations and divided by the time: 10 passes in 2 s would
    // show 60 * 10 / 2 = 300.
    state.counters["realtime"] = benchmark::Counter(RENDER_SECONDS, benchmark::Counter::kIsIterationInvariantRate);
}

void ticksAlone(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = modBytes();
    StreamSource source = sndStreamFromMemory(bytes.data(), int32_t(bytes.size()));
    TrackerModule* m = sndLoadModuleStream(&source);
    if (!m || !sndAllocChannelBuffers()) {
        state.SkipWithError("no module");
        sndFreeModule(m);
        return;
    }
    MusicPlayer& mp = musicPlayer;
    for (auto _ : state) {
        sndStartModule(m);
        int64_t frames = 0;
        // Stops at the first tick that reaches 2,646,000 frames, so a pass may run over by part of
        // a tick.
        while (frames < int64_t(RENDER_SECONDS) * 44100) {
            // Cleared before each tick so that fill afterwards is the frames of that tick alone,
            // which is what the total adds up.
            mp.fill = 0;
            sndModTick(m);
            frames += mp.fill;
        }
        benchmark::DoNotOptimize(mp.channelBuffers[0][100]);
    }
    sndFreeChannelBuffers();
    sndFreeModule(m);
    state.counters["realtime"] = benchmark::Counter(RENDER_SECONDS, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(mixBlockTable)->Unit(benchmark::kMicrosecond);
BENCHMARK(mixBlockClamp)->Unit(benchmark::kMicrosecond);
BENCHMARK(renderModule)->Unit(benchmark::kMillisecond);
BENCHMARK(ticksAlone)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return runRatioBenchmarks(argc, argv, false, {
        {"sndMixBlock of 3,528 frames over 16 channels", "clip table / compare-and-clamp",
         "mixBlockTable", "mixBlockClamp"},
        {"60 s of an 8-channel MOD", "offline render / tick functions alone", "renderModule", "ticksAlone"},
    });
}
