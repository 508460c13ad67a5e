// The own DEFLATE encoder and decoder against zlib on the same inputs (about 1 MB each of text,
// binary and float mesh data). Each run times zlib as the reference inside the same loop and reports
// sizes and speeds as ratios to it: own/zlib speed above 1 means the own code is faster.
#include "foundation/packing/deflate_decoder.h"
#include "foundation/packing/deflate_encoder.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Compares the own DEFLATE coder with zlib on three generated inputs of exactly 1 MiB. The inputs
// come from fixed seeds or formulas and are built once, before any timed loop. In each iteration
// the zlib call and the own call run back to back with separate clocks; only the own time is
// reported to the benchmark, while zlib's enters through the counters. Streams are raw DEFLATE
// throughout, without zlib header or checksum, so that either side's output suits the own decoder.
constexpr size_t INPUT_SIZE = 1 << 20;

std::vector<uint8_t> makeText()
{
    static const char* words[] = {"vertex", "matrix", "the", "scene", "object", "light", "float", "int",
                                  "return", "position", "rotation", "texture", "shader", "frame", "camera",
                                  "for", "while", "if", "value", "index"};
    std::mt19937 rng(1);
    std::string text;
    // The last word may overshoot the size; the resize below cuts it off. A number follows the
    // separator and has none after it, so "light 417the" can occur.
    while (text.size() < INPUT_SIZE) {
        text += words[rng() % 20];
        text += (rng() % 9 == 0) ? ";\n" : " ";
        if (rng() % 13 == 0)
            text += std::to_string(rng() % 1000);
    }
    text.resize(INPUT_SIZE);
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Records of small ints, flags and counters with some noise, like object tables.
std::vector<uint8_t> makeBinary()
{
    std::mt19937 rng(2);
    std::vector<uint8_t> bytes(INPUT_SIZE);
    // 65,536 records of 16 bytes fill the buffer exactly; a size that is no multiple of 16 would
    // make the last copy run over the end. The record at i = 4096 starts with 256 and ends with 16
    // * 3 = 48, and that last field changes only every 16 records.
    for (size_t i = 0; i < INPUT_SIZE; i += 16) {
        const uint32_t record[4] = {uint32_t(i / 16), uint32_t(rng() % 64), uint32_t((rng() % 4 == 0) ? rng() : 0x00010000u),
                                    uint32_t(i / 256) * 3};
        std::memcpy(&bytes[i], record, 16);
    }
    return bytes;
}

// Vertices: position, normal, texture coordinates as floats on a smooth surface.
std::vector<uint8_t> makeMesh()
{
    std::vector<uint8_t> bytes(INPUT_SIZE);
    std::vector<float> v;
    // Eight floats make 32 bytes per vertex, so the loop stops at 32,768 vertices, exactly
    // INPUT_SIZE bytes. The memcpy relies on v holding at least that much.
    for (int i = 0; v.size() * 4 < INPUT_SIZE; ++i) {
        const float u = float(i % 256) / 255.0f;
        const float w = float(i / 256) / 255.0f;
        const float h = std::sin(u * 6.0f) * std::cos(w * 4.0f);
        v.insert(v.end(), {u * 10.0f, h, w * 10.0f, 0.0f, 1.0f, 0.0f, u, w});
    }
    std::memcpy(bytes.data(), v.data(), INPUT_SIZE);
    return bytes;
}

const std::vector<uint8_t>& input(int kind)
{
    // All three are made on the first call, whichever kind is asked for. Their order must agree
    // with kindName; kind is not range-checked.
    static const std::vector<uint8_t> inputs[3] = {makeText(), makeBinary(), makeMesh()};
    return inputs[kind];
}

const char* kindName(int kind) { return kind == 0 ? "text" : kind == 1 ? "binary" : "mesh"; }

std::vector<uint8_t> zlibRawDeflate(const std::vector<uint8_t>& in, int level)
{
    z_stream z{};
    // Negative window bits select raw DEFLATE with a 32 KB window. deflateBound gives room for the
    // worst case, so a single Z_FINISH call can complete the stream; the vector is then cut to the
    // bytes written.
    deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    std::vector<uint8_t> out(deflateBound(&z, uLong(in.size())));
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = uInt(in.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

void zlibRawInflate(const std::vector<uint8_t>& stream, std::vector<uint8_t>& out)
{
    // out must already have the full decoded size, since it is not grown here. The -15 matches the
    // raw streams from zlibRawDeflate.
    z_stream z{};
    inflateInit2(&z, -15);
    z.next_in = const_cast<Bytef*>(stream.data());
    z.avail_in = uInt(stream.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    inflate(&z, Z_FINISH);
    inflateEnd(&z);
}

struct EncoderSetting {
    uint8_t mode;
    int improvements;
    int window;
};
// The image packers' setting and the single-byte packer's.
constexpr EncoderSetting SETTINGS[2] = {{0, 12, 8192}, {1, 2, 256}};

std::vector<uint8_t> ownEncode(const std::vector<uint8_t>& in, const EncoderSetting& s)
{
    // A fresh encoder per call carries nothing over between iterations; its construction counts
    // towards the encoding time.
    DeflateEncoder encoder;
    encoder.mode = s.mode;
    return lz77DeflateEncode(encoder, in.data(), in.size(), s.improvements, s.window);
}

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Arguments: input kind; stream decoded by the own decoder (0 zlib level 6, 1 own encoder).
void BM_Decode(benchmark::State& state)
{
    const int kind = int(state.range(0));
    const auto& raw = input(kind);
    const auto zlibStream = zlibRawDeflate(raw, 6);
    // zlib decodes its own level 6 stream in both cases. With argument 1 the two decoders
    // therefore read different streams of the same data, and the ratio also reflects how each
    // stream was encoded.
    const auto ownStream = state.range(1) == 0 ? zlibStream : ownEncode(raw, SETTINGS[0]);
    std::vector<uint8_t> out(raw.size());
    auto decoder = std::make_unique<InflateOwnState>();
    double zlibTime = 0;
    double ownTime = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        zlibRawInflate(zlibStream, out);
        auto t1 = std::chrono::steady_clock::now();
        decoder->outLimit = uint32_t(raw.size());
        benchmark::DoNotOptimize(inflateOwn(*decoder, ownStream.data(), ownStream.size(), out.data()));
        auto t2 = std::chrono::steady_clock::now();
        // Makes the compiler treat the writes to out as observable; it stands after t2, so it is
        // not timed.
        benchmark::ClobberMemory();
        zlibTime += seconds(t1 - t0);
        ownTime += seconds(t2 - t1);
        state.SetIterationTime(seconds(t2 - t1));
    }
    if (decoder->fault || out != raw)
        state.SkipWithError("own decoder gave wrong output");
    // Megabytes are 10^6 uncompressed bytes: 100 iterations give about 104.9 MB, and 0.5 s of own
    // time then means about 210 MB/s.
    const double mb = double(raw.size()) * double(state.iterations()) / 1e6;
    state.SetLabel(std::string(kindName(kind)) + (state.range(1) == 0 ? ", zlib stream" : ", own stream"));
    state.counters["own_MBps"] = mb / ownTime;
    state.counters["zlib_MBps"] = mb / zlibTime;
    state.counters["speed_vs_zlib"] = zlibTime / ownTime;
}
BENCHMARK(BM_Decode)->ArgsProduct({{0, 1, 2}, {0, 1}})->UseManualTime()->Unit(benchmark::kMillisecond);

// Arguments: input kind; encoder setting (0 image packers, 1 single-byte packer). zlib at level 6.
void BM_Encode(benchmark::State& state)
{
    const int kind = int(state.range(0));
    const auto& raw = input(kind);
    const EncoderSetting& setting = SETTINGS[state.range(1)];
    size_t zlibSize = 0;
    size_t ownSize = 0;
    double zlibTime = 0;
    double ownTime = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        // The temporary vector is freed before the next clock reading, so both sides pay for
        // allocating and releasing their output. zlib stays at level 6 for both own settings.
        zlibSize = zlibRawDeflate(raw, 6).size();
        auto t1 = std::chrono::steady_clock::now();
        ownSize = ownEncode(raw, setting).size();
        auto t2 = std::chrono::steady_clock::now();
        zlibTime += seconds(t1 - t0);
        ownTime += seconds(t2 - t1);
        state.SetIterationTime(seconds(t2 - t1));
    }
    const double mb = double(raw.size()) * double(state.iterations()) / 1e6;
    state.SetLabel(std::string(kindName(kind)) + (state.range(1) == 0 ? ", dynamic 12/8192" : ", fixed 2/256"));
    state.counters["own_MBps"] = mb / ownTime;
    state.counters["zlib_MBps"] = mb / zlibTime;
    state.counters["speed_vs_zlib"] = zlibTime / ownTime;
    // Sizes come from the last iteration. Above 1 the own stream is larger: 330,000 against
    // 300,000 bytes gives 1.1.
    state.counters["size_vs_zlib"] = double(ownSize) / double(zlibSize);
}
BENCHMARK(BM_Encode)->ArgsProduct({{0, 1, 2}, {0, 1}})->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
