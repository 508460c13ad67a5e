// Loading a 600 KB XM and a 300 KB S3M from memory, against copying the same bytes, in one run.
#include "../../tests/audio/module_fixtures.h"
#include "audio/stream_source.h"
#include "audio/tracker/tracker_module.h"
#include "ratio_reporter.h"

#include <cstring>
#include <vector>

namespace {

// Builds one XM and one S3M image in memory and times the module loader on each, with a memcpy of
// the same bytes as the yardstick. Both images fill every cell of their patterns and mix 8-bit
// with 16-bit samples, so the loader meets both sample widths. Each image is generated on first
// use, before the timed loop starts, and is then shared by the load and the copy, which makes
// their byte rates comparable.
std::vector<uint8_t> makeXm() {
    fixtures::XmSpec spec;
    spec.channels = 8;
    spec.songLength = 32;
    // The order table has 256 entries, but only the first 32, the song length, are given pattern
    // numbers below.
    spec.orders.assign(256, 0);
    spec.patterns.clear();
    for (int p = 0; p < 32; ++p) {
        fixtures::XmPatternSpec pattern;
        for (int i = 0; i < 64 * 8; ++i) {
            // In XM packing a first byte without the top bit is a plain note with four more bytes
            // after it. Notes run from 1 to 96, so the bit stays clear and a cell takes five
            // bytes, 2,560 for the pattern.
            const uint8_t cell[5] = {uint8_t(1 + (i + p) % 96), uint8_t(1 + i % 8), uint8_t(0x10 + i % 64),
                                     uint8_t(i % 16), uint8_t(i)};
            pattern.packed.insert(pattern.packed.end(), cell, cell + 5);
        }
        spec.patterns.push_back(pattern);
        spec.orders[size_t(p)] = uint8_t(p);
    }
    for (int in = 0; in < 8; ++in) {
        fixtures::XmInstrumentSpec instrument;
        for (int s = 0; s < 2; ++s) {
            fixtures::XmSampleSpec sample;
            // Type bit 0x10 marks 16-bit data, so the second sample of each instrument holds
            // 14,000 values in the same 28,000 bytes.
            sample.type = s ? 0x10 : 0;
            sample.lengthBytes = 28000;
            sample.data.resize(28000);
            for (size_t k = 0; k < sample.data.size(); ++k) sample.data[k] = uint8_t((k * 7) & 0xFF);
            instrument.samples.push_back(sample);
        }
        spec.instruments.push_back(instrument);
    }
    return fixtures::buildXm(spec);
}

std::vector<uint8_t> makeS3m() {
    fixtures::S3mSpec spec;
    spec.orders.assign(32, 0);
    spec.patterns.clear();
    for (int p = 0; p < 32; ++p) {
        std::vector<std::vector<uint8_t>> rows(64);
        // The first byte of a cell holds the channel in its low five bits, and 0xE0 announces note
        // and instrument, volume, and effect, so five more bytes follow. A row of 8 channels takes
        // 48 bytes.
        for (int r = 0; r < 64; ++r)
            for (int c = 0; c < 8; ++c)
                rows[size_t(r)].insert(rows[size_t(r)].end(), {uint8_t(0xE0 | c), uint8_t(0x40 + r % 12),
                                                                uint8_t(1 + c), uint8_t(32), uint8_t(1 + r % 20),
                                                                uint8_t(r)});
        spec.patterns.push_back(rows);
    }
    for (int i = 0; i < 16; ++i) {
        fixtures::S3mInstrumentSpec instrument;
        instrument.length = 16000;
        instrument.flags = uint8_t(i % 2 ? 4 : 0);
        // S3M lengths count samples, not bytes. Flag 4 marks 16-bit data, so odd instruments have
        // 8,000 samples and even ones 16,000, both filling the same 16,000 bytes.
        instrument.length = i % 2 ? 8000 : 16000;
        instrument.c2Speed = 8363 + 100 * uint32_t(i);
        instrument.data.resize(16000);
        for (size_t k = 0; k < instrument.data.size(); ++k) instrument.data[k] = uint8_t(k * 3);
        spec.instruments.push_back(instrument);
    }
    return fixtures::buildS3m(spec);
}

const std::vector<uint8_t>& xmBytes() {
    static const std::vector<uint8_t> bytes = makeXm();
    return bytes;
}
const std::vector<uint8_t>& s3mBytes() {
    static const std::vector<uint8_t> bytes = makeS3m();
    return bytes;
}

void loadFromMemory(benchmark::State& state, const std::vector<uint8_t>& bytes) {
    for (auto _ : state) {
        // The stream is made anew on each pass so that every load starts at the first byte.
        // Freeing the module is inside the loop too and counts as load time.
        StreamSource source = sndStreamFromMemory(bytes.data(), int32_t(bytes.size()));
        TrackerModule* module = sndLoadModuleStream(&source);
        if (!module) state.SkipWithError("module refused");
        benchmark::DoNotOptimize(module);
        sndFreeModule(module);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

void copyBytes(benchmark::State& state, const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> target(bytes.size());
    for (auto _ : state) {
        std::memcpy(target.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(target.data());
        // Makes the compiler treat the copied bytes as read, so that it cannot drop the memcpy.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

// BENCHMARK registers a function by its name, and main pairs the results by these names, so each
// case has a wrapper of its own.
void loadXm(benchmark::State& state) { loadFromMemory(state, xmBytes()); }
void copyXm(benchmark::State& state) { copyBytes(state, xmBytes()); }
void loadS3m(benchmark::State& state) { loadFromMemory(state, s3mBytes()); }
void copyS3m(benchmark::State& state) { copyBytes(state, s3mBytes()); }
BENCHMARK(loadXm)->Unit(benchmark::kMicrosecond);
BENCHMARK(copyXm)->Unit(benchmark::kMicrosecond);
BENCHMARK(loadS3m)->Unit(benchmark::kMicrosecond);
BENCHMARK(copyS3m)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return runRatioBenchmarks(argc, argv, false, {
        {"loading a 600 KB XM from memory", "load / copy", "loadXm", "copyXm"},
        {"loading a 300 KB S3M from memory", "load / copy", "loadS3m", "copyS3m"},
    });
}
