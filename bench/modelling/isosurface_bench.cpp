// The polygonisers against evaluating their field everywhere: the metaball polygoniser evaluates only
// near its sources, the voxel polygoniser samples every grid point once and refines new vertices.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>
#include "modelling/metaball_field.h"
#include "modelling/voxel_volume.h"
#include "ratio_reporter.h"

namespace {

// Both metaball benchmarks call this, and the fixed seed gives them the same 200 balls.
std::unique_ptr<MetaballField> ballField() {
    auto field = std::make_unique<MetaballField>();
    metaballsConstruct(field.get());
    field->vertexBuffer = 0;
    uint32_t seed = 12345;
    auto next = [&] {
        // Unsigned arithmetic wraps modulo 2^32, which the generator relies on. The upper 24 bits
        // fit a float exactly, so the result is at least 0 and below 1, and each coordinate is
        // below 200.
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    };
    for (int i = 0; i < 200; ++i) metaballsAddBall(field.get(), {next() * 200, next() * 200, next() * 200}, 1000);
    metaballsSetThreshold(field.get(), 10, 1e-4f);
    field->cellSize = 4;
    return field;
}

void metaballsPolygonize200(benchmark::State& state) {
    auto field = ballField();
    for (auto _ : state) benchmark::DoNotOptimize(metaballsPolygonize(field.get()));
    metaballsFreeMesh(field.get());
}
BENCHMARK(metaballsPolygonize200)->Unit(benchmark::kMillisecond);

void metaballsPotentialEverywhere(benchmark::State& state) {
    auto field = ballField();
    // Has to come before the loops, which take their limits from gridMin and gridEnd.
    metaballsPrepareGrid(field.get());
    for (auto _ : state) {
        float sum = 0;
        // Goes three cells past the grid on each side, both ends included: limits of 0 and 50
        // would give -3 to 53, 57 points on an axis. The factor 4.0f below turns an index into a
        // position and must equal the cellSize set in ballField.
        for (int32_t z = field->gridMin[2] - 3; z <= field->gridEnd[2] + 3; ++z)
            for (int32_t y = field->gridMin[1] - 3; y <= field->gridEnd[1] + 3; ++y)
                for (int32_t x = field->gridMin[0] - 3; x <= field->gridEnd[0] + 3; ++x)
                    sum += metaballsPotential(field.get(), {x * 4.0f, y * 4.0f, z * 4.0f});
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(metaballsPotentialEverywhere)->Unit(benchmark::kMillisecond);

std::vector<uint8_t> sphere128() {
    const int n = 128;
    std::vector<uint8_t> bytes(size_t(n) * n * n);
    for (int z = 0; z < n; ++z)
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // A solid ball of radius 50 around (64, 64, 64), clear of the volume's edges.
                // (114, 64, 64) is exactly on the limit and gets 255; (115, 64, 64) gets 0.
                const int dx = x - 64, dy = y - 64, dz = z - 64;
                // x runs fastest, then y, then z: (1, 2, 3) is stored at 1 + 128 * (2 + 128 * 3) =
                // 49,409.
                bytes[size_t(x + n * (y + n * z))] = dx * dx + dy * dy + dz * dz <= 50 * 50 ? 255 : 0;
            }
    return bytes;
}

void volumePolygonize128(benchmark::State& state) {
    const auto bytes = sphere128();
    VoxelVolume volume;
    volumeConstruct(&volume);
    for (auto _ : state) {
        // Loading the data and setting the levels are part of each timed iteration. The level 128
        // separates the two values in the volume, 0 and 255.
        volumeSetData(&volume, bytes.data(), 128);
        volumeSetLevels(&volume, 128, 1e-4f);
        volume.step = 1;
        benchmark::DoNotOptimize(volumePolygonize(&volume));
    }
    volumeReset(&volume);
}
BENCHMARK(volumePolygonize128)->Unit(benchmark::kMillisecond);

void volumeSampleEverywhere(benchmark::State& state) {
    const auto bytes = sphere128();
    VoxelVolume volume;
    volumeConstruct(&volume);
    volumeSetData(&volume, bytes.data(), 128);
    for (auto _ : state) {
        float sum = 0;
        // Samples 0 to 126 on each axis, 127 cubed or 2,048,383 points, and leaves out the last
        // layer, 127.
        for (int z = 0; z <= 126; ++z)
            for (int y = 0; y <= 126; ++y)
                for (int x = 0; x <= 126; ++x) sum += volumeSample(&volume, {float(x), float(y), float(z)});
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(volumeSampleEverywhere)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Processor time: the machine is shared.
    return runRatioBenchmarks(argc, argv, true, {
        {"metaballs, 200 balls, cell 4", "metaballsPolygonize / potential at every grid point",
         "metaballsPolygonize200", "metaballsPotentialEverywhere"},
        {"voxel sphere, 128^3", "volumePolygonize / volumeSample at every grid point",
         "volumePolygonize128", "volumeSampleEverywhere"},
    });
}
