// The image codecs against the zlib and memory work under them, in the same run: PNG decoding over
// zlib's uncompress of the same IDAT bytes (what is left is unfiltering and conversion), the PNG writer
// over compress2 level 2 of the same filtered rows, TGA decoding over a memcpy of the file's bytes.

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gui/images/image_file.h"
#include "gui/images/png_codec.h"
#include "gui/images/tga_codec.h"
#include "ratio_reporter.h"

namespace {

// The square side fixes the buffer sizes below: 1024 x 1024 x 4 = 4,194,304 bytes of RGBA, and
// 1024 x 3073 = 3,146,752 bytes of filtered rows.
constexpr int32_t SIDE = 1024;

// record points into rgba's storage instead of owning pixels. Moving a Data keeps that storage and
// so the pointer, but a copy's record would still point at the source's pixels.
struct Data {
    std::vector<uint8_t> rgba;      // the source record's pixels
    ImageRecord record;
    std::vector<uint8_t> png;       // its RGB stream, filter 2
    std::vector<uint8_t> idat;      // the stream's zlib bytes
    std::vector<uint8_t> filtered;  // the rows as the writer filtered them
    std::vector<uint8_t> tga;       // its 24-bit TGA file
};

// Gradients with noise: compressible like a photograph or a rendered capture, not like a flat fill.
const Data& data()
{
    // Built on the first call and shared from then on. main calls data() before the benchmarks
    // run, so this work stays out of the timings.
    static const Data d = [] {
        Data d;
        d.rgba.resize(size_t(SIDE) * SIDE * 4);
        // A fixed non-zero start gives the same image in each run. Zero would stay zero under the
        // xorshift steps below and leave the gradients without noise.
        uint32_t noise = 2463534242u;
        for (int32_t y = 0; y < SIDE; ++y)
            for (int32_t x = 0; x < SIDE; ++x) {
                noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
                uint8_t* p = &d.rgba[(size_t(y) * SIDE + size_t(x)) * 4];
                // The channels take separate bits of the noise: 0-2, 3-5 and 6-9. Sums above 255
                // wrap in the cast: at x = 1023 with noise 7, 255 + 7 = 262 is stored as 6.
                p[0] = uint8_t(x / 4 + (noise & 7));
                p[1] = uint8_t(y / 4 + ((noise >> 3) & 7));
                p[2] = uint8_t((x + y) / 8 + ((noise >> 6) & 15));
                p[3] = 255;
            }
        d.record = ImageRecord{d.rgba.data(), SIDE, SIDE, 0, 0};
        // The buffer starts at the bound for this image size and is cut to the written length
        // after encoding, so d.png.size() is the true stream size.
        d.png.resize(pngRgbaStreamBound(SIDE, SIDE));
        size_t size = 0;
        imgEncodePngRgbMemory(d.record, 2, d.png.data(), d.png.size(), &size);
        d.png.resize(size);
        // A PNG has an 8-byte signature and a 25-byte IHDR chunk, so the next chunk starts at 33:
        // a big-endian length, four type bytes, then data at 41. This relies on that chunk being
        // the single IDAT, since later ones are not gathered. The first byte is widened to
        // unsigned before its shift by 24.
        const uint32_t idatLength = uint32_t(d.png[33]) << 24 | d.png[34] << 16 | d.png[35] << 8 | d.png[36];
        d.idat.assign(d.png.begin() + 41, d.png.begin() + 41 + idatLength);
        // A row is one filter-type byte and three bytes a pixel: 1 + 3072 = 3073.
        d.filtered.resize(size_t(SIDE) * (SIDE * 3 + 1));
        uLongf filteredSize = uLongf(d.filtered.size());
        // Inflating the encoder's own output gives exactly the rows it compressed, so
        // zlibCompressRows gets the same input without repeating the filtering here.
        uncompress(d.filtered.data(), &filteredSize, d.idat.data(), uLong(d.idat.size()));
        const std::string path = "png_bench_" + std::to_string(std::rand()) + ".tga";
        // The TGA bytes come from a round trip through a temporary file in the working directory,
        // which is deleted once it has been read back.
        imgSaveTga(path.c_str(), d.record);
        imageFileRead(path.c_str(), d.tga);
        std::remove(path.c_str());
        return d;
    }();
    return d;
}

void pngDecode(benchmark::State& state)
{
    const Data& d = data();
    for (auto _ : state) {
        ImageRecord r;
        imgDecodePngAlpha(d.png.data(), d.png.size(), &r, 0, 255);
        benchmark::DoNotOptimize(r.pixels);
        // The decoder hands over a new pixel block on each pass. Freeing it here keeps memory
        // level, and puts allocation and release inside the measured time.
        std::free(r.pixels);
    }
}
// MeasureProcessCPUTime adds "/process_time" to the reported name, which is why main looks up
// "pngDecode/process_time".
BENCHMARK(pngDecode)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void zlibUncompressIdat(benchmark::State& state)
{
    const Data& d = data();
    // Allocated once, outside the loop, at the exact inflated size, so the loop measures inflation
    // alone.
    std::vector<uint8_t> out(d.filtered.size());
    for (auto _ : state) {
        // uncompress reads the capacity from size and writes the produced length back, so it is
        // set again for each pass.
        uLongf size = uLongf(out.size());
        uncompress(out.data(), &size, d.idat.data(), uLong(d.idat.size()));
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(zlibUncompressIdat)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void pngEncode(benchmark::State& state)
{
    const Data& d = data();
    std::vector<uint8_t> out(pngRgbaStreamBound(SIDE, SIDE));
    for (auto _ : state) {
        size_t size = 0;
        // The record and the filter argument 2 are those used in data(), so this compresses the
        // same filtered rows that zlibCompressRows is given.
        imgEncodePngRgbMemory(d.record, 2, out.data(), out.size(), &size);
        benchmark::DoNotOptimize(size);
    }
}
BENCHMARK(pngEncode)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void zlibCompressRows(benchmark::State& state)
{
    const Data& d = data();
    // compressBound is zlib's worst case for this input length, so compress2 cannot run out of
    // room.
    std::vector<uint8_t> out(compressBound(uLong(d.filtered.size())));
    for (auto _ : state) {
        uLongf size = uLongf(out.size());
        compress2(out.data(), &size, d.filtered.data(), uLong(d.filtered.size()), 2);
        benchmark::DoNotOptimize(size);
    }
}
BENCHMARK(zlibCompressRows)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void tgaDecode(benchmark::State& state)
{
    const Data& d = data();
    for (auto _ : state) {
        ImageRecord r;
        imgDecodeTgaMemory(d.tga.data(), d.tga.size(), &r, 0);
        benchmark::DoNotOptimize(r.pixels);
        std::free(r.pixels);
    }
}
BENCHMARK(tgaDecode)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void memcpyTga(benchmark::State& state)
{
    const Data& d = data();
    std::vector<uint8_t> out(d.tga.size());
    for (auto _ : state) {
        std::memcpy(out.data(), d.tga.data(), d.tga.size());
        benchmark::DoNotOptimize(out.data());
        // With the pointer already exposed by DoNotOptimize, this makes the copied bytes count as
        // observed. Without the pair the compiler could drop the memcpy.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(memcpyTga)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Forces the set-up now, ahead of the first timed loop, and supplies the sizes for the line
    // printed below.
    const Data& d = data();
    std::printf("image: %d x %d RGB, PNG %zu bytes (IDAT %zu), TGA %zu bytes\n", SIDE, SIDE, d.png.size(),
                d.idat.size(), d.tga.size());
    RatioReporter reporter(true);  // processor time: the machine is shared
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The ratios need both runs of a pair to have gone through the reporter, so they follow
    // RunSpecifiedBenchmarks. The strings must match the registered names with their suffix.
    reporter.printRatio("PNG decode", "time / zlib uncompress of the IDAT", "pngDecode/process_time",
                        "zlibUncompressIdat/process_time");
    reporter.printRatio("PNG encode", "time / compress2 level 2 of the filtered rows", "pngEncode/process_time",
                        "zlibCompressRows/process_time");
    reporter.printRatio("TGA decode", "time / memcpy of the file", "tgaDecode/process_time",
                        "memcpyTga/process_time");
    benchmark::Shutdown();
    return 0;
}
