// Ten seconds of an 8-channel XM with volume and pan envelopes played through sndXmTick, against a
// plain loop resampling the same samples at the same rates into 8 buffers with linear
// interpolation and no effects. Each line also shows its real-time factor (audio seconds played
// per second).
#include "../../tests/audio/module_fixtures.h"
#include "audio/stream_source.h"
#include "audio/tracker/tracker_module.h"
#include "audio/tracker/tracker_play.h"
#include "ratio_reporter.h"

#include <cstdint>
#include <vector>

namespace {

// Plays one generated XM through the tracker's tick function and compares that with a bare
// resampling loop over the same loaded samples. The module is loaded once and shared by both
// benchmarks, so neither frees it. The tick side restarts the song on every pass and counts the
// frames each tick reports, while the plain side works out its steps once and resets its read
// positions on every pass.
constexpr int32_t CHANNELS = 8;
constexpr double SECONDS = 10.0;
constexpr int32_t FRAMES = int32_t(SECONDS * 44100);

std::vector<uint8_t> makeXm() {
    fixtures::XmSpec spec;
    spec.channels = CHANNELS;
    spec.speed = 6;
    // At tempo 125 a tick lasts 44100 * 2.5 / 125 = 882 frames, the block size used by the plain
    // loop, so ten seconds are 500 ticks.
    spec.tempo = 125;
    fixtures::XmPatternSpec pattern;
    // A note on every channel every fourth row.
    for (int r = 0; r < 64; ++r)
        for (int c = 0; c < CHANNELS; ++c) {
            // In XM packing 0x9F says that all five fields follow and a lone 0x80 is an empty
            // cell. Notes stay within 37 to 60: r = 8, c = 3 gives 37 + (15 + 2) % 24 = 54.
            if (r % 4 == 0) {
                const uint8_t cell[5] = {uint8_t(37 + (c * 5 + r / 4) % 24), uint8_t(1 + c), 0, 0, 0};
                pattern.packed.push_back(0x9F);
                pattern.packed.insert(pattern.packed.end(), cell, cell + 5);
            } else {
                pattern.packed.push_back(0x80);
            }
        }
    spec.patterns = {pattern};
    for (int c = 0; c < CHANNELS; ++c) {
        fixtures::XmInstrumentSpec instrument;
        fixtures::XmSampleSpec sample;
        // 16-bit data with a forward loop. The XM lengths are in bytes, so the 40,000 bytes are
        // 20,000 samples and the loop runs from sample 4,000 to the end.
        sample.type = 0x10 | 1;
        sample.lengthBytes = 40000;
        sample.loopStart = 8000;
        sample.loopLength = 32000;
        sample.data.resize(40000);
        for (size_t k = 0; k < sample.data.size(); ++k) sample.data[k] = uint8_t((k * (7 + c)) & 0x3F);
        instrument.samples.push_back(sample);
        instrument.fadeout = 200;
        // Points are tick and value pairs with straight lines between them: tick 12, halfway from
        // 64 at tick 4 to 40 at tick 20, gives 52.
        instrument.volume = {{{0, 0}, {4, 64}, {20, 40}, {60, 20}}, -1, 2, 1, 3, 3};
        instrument.pan = {{{0, 10}, {16, 54}, {32, 10}}, -1, 0, 0, 2, 5};
        spec.instruments.push_back(instrument);
    }
    return fixtures::buildXm(spec);
}

// The pointer stays null when the load fails, and both benchmarks test for that before using it.
struct Song {
    TrackerModule* module = nullptr;
    Song() {
        const std::vector<uint8_t> bytes = makeXm();
        StreamSource source = sndStreamFromMemory(bytes.data(), int32_t(bytes.size()));
        module = sndLoadModuleStream(&source);
    }
};

TrackerModule* song() {
    static const Song s;
    return s.module;
}

void xmTicks(benchmark::State& state) {
    TrackerModule* m = song();
    if (!m || !sndAllocChannelBuffers()) {
        state.SkipWithError("no module");
        return;
    }
    MusicPlayer& mp = musicPlayer;
    for (auto _ : state) {
        sndStartModule(m);
        int32_t frames = 0;
        while (frames < FRAMES) {
            // Each tick then starts at the front of the channel buffers, and fill afterwards is
            // that tick's own frame count.
            mp.fill = 0;
            sndXmTick(m);
            frames += mp.fill;
        }
        benchmark::DoNotOptimize(mp.channelBuffers[0][100]);
    }
    sndFreeChannelBuffers();
    state.counters["realtime"] = benchmark::Counter(SECONDS, benchmark::Counter::kIsIterationInvariantRate);
}

// The same samples at the periods of the same notes, forward loops, one tick of 882 frames at a
// time into 8 stereo buffers.
void plainResampling(benchmark::State& state) {
    TrackerModule* m = song();
    if (!m) {
        state.SkipWithError("no module");
        return;
    }
    std::vector<std::vector<int16_t>> buffers(CHANNELS, std::vector<int16_t>(882 * 2));
    float steps[CHANNELS];
    for (int c = 0; c < CHANNELS; ++c) {
        // The same notes as row 0 of the pattern, held for the whole run: channel 5 gets 37 + 25 %
        // 24 = 38.
        const int32_t period = sndPeriodForNote(37 + c * 5 % 24, 0);
        // Dividing by 50 ticks a second and 882 frames a tick is dividing by 44,100, so a rate of
        // 22,050 gives a step of 0.5 samples per output frame.
        steps[c] = float(TRACKER_XM_RATE_CLOCK / period) / 50.0f / 882.0f;
    }
    for (auto _ : state) {
        float positions[CHANNELS] = {};
        for (int32_t done = 0; done < FRAMES; done += 882) {
            for (int c = 0; c < CHANNELS; ++c) {
                // Instrument numbers start at 1, so channel 0 plays instrument 1.
                const TrackerSample& s = m->instruments[c + 1].sampleArray[0];
                int16_t* out = buffers[size_t(c)].data();
                float position = positions[c];
                const int32_t end = s.loopStart + s.loopLength;
                for (int k = 0; k < 882; ++k) {
                    int32_t i = int32_t(position);
                    // Index and position go back by the same loop length, which keeps the fraction
                    // f between 0 and 1.
                    if (i >= end) {
                        position -= float(s.loopLength);
                        i -= s.loopLength;
                    }
                    const float f = position - float(i);
                    // The neighbour of the loop's last sample is the loop's first, so the
                    // interpolation runs smoothly across the seam.
                    const int32_t j = i + 1 >= end ? s.loopStart : i + 1;
                    // With neighbours 100 and 200 and f = 0.25 the value is 125 * 0.7 = 87.5, and
                    // each side stores half of it, cut to 43.
                    const float value = (float(s.data[i]) + float(s.data[j] - s.data[i]) * f) * 0.7f;
                    out[2 * k] = int16_t(value * 0.5f);
                    out[2 * k + 1] = int16_t(value * 0.5f);
                    position += steps[c];
                }
                // Carried into the next block, so a sample goes on where the last 882 frames
                // stopped.
                positions[c] = position;
            }
        }
        benchmark::DoNotOptimize(buffers[0][100]);
    }
    state.counters["realtime"] = benchmark::Counter(SECONDS, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(xmTicks)->Unit(benchmark::kMillisecond);
BENCHMARK(plainResampling)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return runRatioBenchmarks(argc, argv, false, {
        {"10 s of an 8-channel XM with envelopes", "sndXmTick / plain resampling", "xmTicks", "plainResampling"},
    });
}
