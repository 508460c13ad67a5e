// The image services against plain references in the same run: the normal map from heights against a
// central-difference map of the same heights; the quad warp of a 512 x 512 frame onto an axis-aligned
// 1,024 x 1,024 quad against the table resampler making the same 1,024 x 1,024 pixels; the table
// resampler against a float bilinear one.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "gui/images/frame_video.h"
#include "gui/images/normal_map.h"
#include "gui/images/quad_warp.h"
#include "ratio_reporter.h"

namespace {

// Heights are MAP on a side and the source frame is FRAME, so the resamplers and the warp all
// enlarge by two.
constexpr int32_t MAP = 1024;
constexpr int32_t FRAME = 512;

// The heights are smooth waves plus a fine 0 to 7 pattern, so neighbours differ nearly everywhere.
// Values stay between 68 and 195 and fit a byte. At x = 5, y = 0 the sum is 128 + 12.9 + 5, stored
// as 145.
const std::vector<uint8_t>& heights()
{
    static const std::vector<uint8_t> h = [] {
        std::vector<uint8_t> out(size_t(MAP) * MAP);
        for (int32_t y = 0; y < MAP; ++y)
            for (int32_t x = 0; x < MAP; ++x)
                out[size_t(y) * MAP + x] = uint8_t(128 + 60 * std::sin(x / 23.0) * std::cos(y / 17.0) + ((x ^ y) & 7));
        return out;
    }();
    return h;
}

const ImageRecord& frame()
{
    // The record below borrows this vector's memory, so the vector is static too and is
    // initialised first.
    static std::vector<uint8_t> pixels = [] {
        std::vector<uint8_t> out(size_t(FRAME) * FRAME * 4);
        // Multiplying by a large odd constant and taking bits 24 to 31 gives noisy but repeatable
        // bytes: i = 1 gives 158.
        for (size_t i = 0; i < out.size(); ++i) out[i] = uint8_t((i * 2654435761u) >> 24);
        // Alpha is overwritten with 131 to 255, so no source pixel is fully transparent.
        for (size_t i = 3; i < out.size(); i += 4) out[i] = uint8_t(128 + (i & 127));
        return out;
    }();
    static ImageRecord r{pixels.data(), FRAME, FRAME, 1, 0};
    return r;
}

void normalMap(benchmark::State& state)
{
    const auto& h = heights();
    for (auto _ : state) {
        uint8_t* out = imgNormalMapFromHeights(h.data(), MAP, MAP);
        benchmark::DoNotOptimize(out);
        // The map comes from malloc and is released in every iteration. centralDifference
        // allocates and frees the same way, so that cost is on both sides.
        std::free(out);
    }
}
BENCHMARK(normalMap)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void centralDifference(benchmark::State& state)
{
    const auto& h = heights();
    for (auto _ : state) {
        auto* out = static_cast<uint8_t*>(std::malloc(size_t(MAP) * MAP * 4));
        for (int32_t y = 0; y < MAP; ++y)
            for (int32_t x = 0; x < MAP; ++x) {
                // Neighbours wrap round the edges, as for a tiling texture. Adding MAP before the
                // remainder keeps the index from going negative: x = 0 reads column 1,023 on its
                // left.
                const float gx = (h[size_t(y) * MAP + (x + 1) % MAP] - h[size_t(y) * MAP + (x + MAP - 1) % MAP]) * 0.049f;
                const float gy = (h[size_t((y + 1) % MAP) * MAP + x] - h[size_t((y + MAP - 1) % MAP) * MAP + x]) * 0.049f;
                // The normal is (gx, gy, 0.8) scaled to length 127, with 0.64 being 0.8 squared.
                // The constant also keeps the root above zero on flat ground, where r is 158.75
                // and the result is 128, 128 and about 255.
                const float r = 127.0f / std::sqrt(gx * gx + gy * gy + 0.64f);
                uint8_t* p = out + (size_t(y) * MAP + x) * 4;
                p[0] = uint8_t(gx * r + 128);
                // The vertical slope is subtracted, so green grows towards the top of the image.
                p[1] = uint8_t(128 - gy * r);
                p[2] = uint8_t(0.8f * r + 128);
                // The height itself is kept in the alpha byte.
                p[3] = h[size_t(y) * MAP + x];
            }
        benchmark::DoNotOptimize(out);
        std::free(out);
    }
}
BENCHMARK(centralDifference)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void warpQuad(benchmark::State& state)
{
    // The quad's corners lie at 0 and 1,024, so the buffer is one pixel wider and higher for 1,024
    // to be a valid position. It is allocated once, outside the timing, and keeps its contents
    // between iterations.
    std::vector<uint8_t> dest(size_t(MAP + 1) * (MAP + 1) * 4, 40);
    for (auto _ : state) {
        imgWarpToQuad(0, 0, MAP, 0, MAP, MAP, 0, MAP, dest.data(), MAP + 1, MAP + 1, frame(), false);
        benchmark::DoNotOptimize(dest.data());
    }
}
BENCHMARK(warpQuad)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void tableResample(benchmark::State& state)
{
    for (auto _ : state) {
        // This time serves twice in main: as the reference for the warp and as the measured side
        // against floatResample.
        uint8_t* out = imgResampleFrame(frame(), MAP, MAP);
        benchmark::DoNotOptimize(out);
        std::free(out);
    }
}
BENCHMARK(tableResample)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void floatResample(benchmark::State& state)
{
    const ImageRecord& f = frame();
    for (auto _ : state) {
        auto* out = static_cast<uint8_t*>(std::malloc(size_t(MAP) * MAP * 4));
        // The step is 511 / 1,024, a little under a half, so the last sample falls at about 510.5
        // and still has a right-hand neighbour. Pixel 3 reads at 1.497: x0 = 1, x1 = 2, tx =
        // 0.497.
        const float step = float(f.width - 1) / float(MAP);
        for (int32_t y = 0; y < MAP; ++y) {
            const float sy = y * step;
            const int32_t y0 = int32_t(sy), y1 = std::min(y0 + 1, f.height - 1);
            const float ty = sy - float(y0);
            for (int32_t x = 0; x < MAP; ++x) {
                const float sx = x * step;
                const int32_t x0 = int32_t(sx), x1 = std::min(x0 + 1, f.width - 1);
                const float tx = sx - float(x0);
                for (int k = 0; k < 4; ++k) {
                    const float a = f.pixels[(size_t(y0) * f.width + x0) * 4 + k], b = f.pixels[(size_t(y0) * f.width + x1) * 4 + k];
                    const float c = f.pixels[(size_t(y1) * f.width + x0) * 4 + k], d = f.pixels[(size_t(y1) * f.width + x1) * 4 + k];
                    // Blends along x on both rows first, then between the two results along y. The
                    // cast drops the fraction instead of rounding.
                    const float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
                    out[(size_t(y) * MAP + x) * 4 + k] = uint8_t(top + (bottom - top) * ty);
                }
            }
        }
        benchmark::DoNotOptimize(out);
        std::free(out);
    }
}
BENCHMARK(floatResample)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv)
{
    // Done before any benchmark runs, so the resampler finds its table ready and the fill is in no
    // timing.
    lerpProductTableFill();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter(true);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("imgNormalMapFromHeights", "1,024 x 1,024 / a central-difference map",
                        "normalMap/process_time", "centralDifference/process_time");
    reporter.printRatio("imgWarpToQuad", "512 x 512 onto an axis-aligned 1,024 x 1,024 quad / the resampler",
                        "warpQuad/process_time", "tableResample/process_time");
    reporter.printRatio("imgResampleFrame", "the table resample / a float bilinear one", "tableResample/process_time",
                        "floatResample/process_time");
    return 0;
}
