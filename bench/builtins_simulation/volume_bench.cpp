// The 7 x 7 x 7 blur of a 128^3 grid against a plain 343-tap loop with its own bounds tests (the
// grids must agree), and reading a 128^3 voxel volume file against copying its bytes.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "builtins/simulation/volumes/volume_file.h"
#include "modelling/voxel_volume.h"
#include "ratio_reporter.h"

namespace {

// Edge length of the cube. Voxel (x, y, z) is at x + N * (y + N * z), with x varying fastest.
constexpr int32_t N = 128;

// A solid ball of radius 45 about (64, 60, 70), 255 inside and 0 outside. It stays at least 16
// voxels from every border, so the blur's reach of 3 never takes it over the edge.
std::vector<uint8_t> sphereRuns() {
    std::vector<uint8_t> r(size_t(N) * N * N, 0);
    for (int32_t z = 0; z < N; ++z)
        for (int32_t y = 0; y < N; ++y)
            for (int32_t x = 0; x < N; ++x) {
                const int32_t dx = x - 64, dy = y - 60, dz = z - 70;
                if (dx * dx + dy * dy + dz * dz < 45 * 45) r[x + N * (y + N * z)] = 255;
            }
    return r;
}

// The result is compared with the kernel's byte for byte. Float precision, the order of the sums
// and the final truncation all matter, since a different rounding can change a byte.
std::vector<uint8_t> plainBlur(const std::vector<uint8_t>& r) {
    float w[343], s = 0;
    int i = 0;
    for (int dz = -3; dz <= 3; ++dz)
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx, ++i) {
                // The centre weighs 5. Other taps fall off with distance d as sqrt(1 - d / 3): d =
                // 1 gives about 0.816, and from d = 3 on the min brings the weight to 0.
                w[i] = (dx || dy || dz) ? std::sqrt(1.0f - std::min(std::sqrt(float(dx * dx + dy * dy + dz * dz)) * 0.33333334f, 1.0f)) : 5.0f;
                s += w[i];
            }
    std::vector<uint8_t> out(r.size());
    for (int z = 0; z < N; ++z)
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                float t = 0;
                i = 0;
                // i advances in the innermost loop header, so a tap skipped by continue still
                // moves on to the next weight.
                for (int dz = -3; dz <= 3; ++dz)
                    for (int dy = -3; dy <= 3; ++dy)
                        for (int dx = -3; dx <= 3; ++dx, ++i) {
                            const int X = x + dx, Y = y + dy, Z = z + dz;
                            if (X < 0 || Y < 0 || Z < 0 || X >= N || Y >= N || Z >= N) continue;
                            t += float(r[X + N * (Y + N * Z)]) * w[i];
                        }
                // Divides by the sum of all 343 weights even where taps were skipped, so voxels
                // outside the grid count as 0. The fraction is cut off: 254.9 becomes 254.
                out[x + N * (y + N * z)] = uint8_t(std::trunc(t * (1.0f / s)));
            }
    return out;
}

// The expected grid is made before timing, but the comparison and the free are inside the timed
// loop. A null result counts as a disagreement.
void blurKernel(benchmark::State& state) {
    const std::vector<uint8_t> runs = sphereRuns();
    const std::vector<uint8_t> want = plainBlur(runs);
    for (auto _ : state) {
        uint8_t* out = volumeSmooth(N, runs.data());
        if (!out || std::memcmp(out, want.data(), want.size()) != 0) {
            std::fprintf(stderr, "the blur and the plain loop disagree\n");
            std::abort();
        }
        // volumeSmooth hands over a malloc'd grid, which the caller frees in every iteration.
        std::free(out);
    }
}

void blurPlain(benchmark::State& state) {
    const std::vector<uint8_t> runs = sphereRuns();
    for (auto _ : state) benchmark::DoNotOptimize(plainBlur(runs));
}

// Builds the volume file in memory: a 41-byte header with the grid size at offset 13, then one
// record per column, y varying fastest. A record is a 16-bit count, low byte first, followed by
// that many 4-byte entries.
std::vector<uint8_t> sphereFile() {
    std::vector<uint8_t> f(41, 0);
    std::memcpy(f.data(), "ZPHv1.2(c)MBT", 13);
    const int32_t n = N;
    std::memcpy(f.data() + 13, &n, 4);
    for (int32_t x = 0; x < N; ++x)
        for (int32_t y = 0; y < N; ++y) {
            // r2 is the squared half height of the ball in this column. At or below 0 the column
            // misses the ball and takes only the two count bytes.
            const int32_t dx = x - 64, dy = y - 60, r2 = 45 * 45 - dx * dx - dy * dy;
            const uint16_t count = r2 > 0 ? 2 : 0;
            f.insert(f.end(), {uint8_t(count), 0});
            if (count) {
                // Column (64, 60) has r2 = 2025 and h = 45, giving entries at z = 25 and 115. As
                // r2 is at least 1 here, h is too, and the two entries differ.
                const int32_t h = int32_t(std::sqrt(float(r2)));
                for (int32_t z : {70 - h, 70 + h}) f.insert(f.end(), {uint8_t(z), uint8_t(z >> 8), 0, 0});
            }
        }
    return f;
}

void volumLoadFile(benchmark::State& state) {
    const std::vector<uint8_t> file = sphereFile();
    for (auto _ : state) {
        VolumeFileContents out;
        if (!volumeFileRead(file.data(), file.size(), -1, out)) std::abort();
        benchmark::DoNotOptimize(out.voxels.get());
    }
}

// The reference for loading: one allocation and one copy of the same file bytes, without any
// parsing.
void volumLoadRead(benchmark::State& state) {
    const std::vector<uint8_t> file = sphereFile();
    for (auto _ : state) {
        std::vector<uint8_t> copy(file);
        benchmark::DoNotOptimize(copy.data());
    }
}

}  // namespace

BENCHMARK(blurKernel)->MeasureProcessCPUTime();
BENCHMARK(blurPlain)->MeasureProcessCPUTime();
BENCHMARK(volumLoadFile)->MeasureProcessCPUTime();
BENCHMARK(volumLoadRead)->MeasureProcessCPUTime();

int main(int argc, char** argv)
{
    // The names carry the /process_time suffix that MeasureProcessCPUTime adds to the registered
    // ones.
    return runRatioBenchmarks(argc, argv, true,
                              {{"blur", "kernel/plain", "blurKernel/process_time", "blurPlain/process_time"},
                               {"load", "volumLoad/read", "volumLoadFile/process_time", "volumLoadRead/process_time"}});
}
