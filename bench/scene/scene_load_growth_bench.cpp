// Scene load time against scene size: generated packs of 1,000, 4,000 and 16,000 objects (half world
// objects, half added, each a small grid in a section of its own, laid out edge to edge so that
// neighbours touch and link) loaded from their files into a scene on the recording device, against
// reading the same file in the same run. Prints the load's growth exponent between the smallest and
// the largest pack (1 is linear in objects) and MB/s of the load and of the read.
#include "../ratio_reporter.h"
#include "pack_bench_data.h"

#include "scene/pack/scene_pack_load.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>

namespace {

constexpr int64_t SIZES[] = {1000, 4000, 16000};

// Wall seconds per load and per read, by object count.
std::map<int64_t, double> loadSeconds, readSeconds;

double since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct ScalePack {
    std::string path;
    size_t bytes = 0;
};

const ScalePack& scalePack(int64_t objects) {
    static std::map<int64_t, ScalePack> packs;
    ScalePack& pack = packs[objects];
    if (!pack.path.empty()) return pack;
    ScenePackRecord r = scenePackProgramRecord("int LOOP() { return 0; }");
    const int32_t half = int32_t(objects / 2);
    const int32_t side = int32_t(std::ceil(std::sqrt(double(half))));
    auto place = [&](PackMesh mesh, int32_t i, float lift) {
        mesh->position = Vec3{float(i % side) * 7.0f, lift, float(i / side) * 7.0f};
        return mesh;
    };
    r.worldObjects.resize(size_t(half));
    r.addedObjects.resize(size_t(half));
    for (int32_t i = 0; i < half; ++i) {
        r.worldObjects[size_t(i)].mesh = place(grid(7, float(i)), i, 0.0f);
        r.addedObjects[size_t(i)].mesh = place(grid(7, float(half + i)), i, 3.0f);
    }
    r.worldObjectLocked.assign(SCENE_OBJECTS, 0);
    ScenePackSaveOptions options;
    options.flags = SCENE_PACK_SAVE_NO_LIGHTMAPS;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!scenePackRecordBytes(r, options, &bytes, &error)) std::fprintf(stderr, "%s\n", error.c_str());
    pack.path = writeFile(("scale" + std::to_string(objects)).c_str(), bytes);
    pack.bytes = bytes.size();
    return pack;
}

void loadScene(benchmark::State& state) {
    const ScalePack& pack = scalePack(state.range(0));
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            BenchScene bench;
            state.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();
            std::string refusal;
            scenePackLoad(bench.scene, pack.path.c_str(), 0, &refusal);
            seconds += since(start);
            if (!refusal.empty()) state.SkipWithError(refusal.c_str());
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    loadSeconds[state.range(0)] = seconds / double(state.iterations());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(pack.bytes));
}
BENCHMARK(loadScene)->Arg(SIZES[0])->Arg(SIZES[1])->Arg(SIZES[2])->Unit(benchmark::kMillisecond)->UseRealTime();

void readFile(benchmark::State& state) {
    const ScalePack& pack = scalePack(state.range(0));
    std::vector<uint8_t> target(pack.bytes);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::FILE* f = std::fopen(pack.path.c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(target.data(), 1, target.size(), f));
        std::fclose(f);
        seconds += since(start);
    }
    readSeconds[state.range(0)] = seconds / double(state.iterations());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(pack.bytes));
}
BENCHMARK(readFile)->Arg(SIZES[0])->Arg(SIZES[1])->Arg(SIZES[2])->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (int64_t n : SIZES) {
        if (!loadSeconds.count(n) || !readSeconds.count(n) || loadSeconds[n] <= 0 || readSeconds[n] <= 0) continue;
        const double mb = double(scalePack(n).bytes) / 1e6;
        std::printf("load of %lld objects (%.1f MB): %.1f MB/s, read %.1f MB/s, time / read = %.1f\n",
                    static_cast<long long>(n), mb, mb / loadSeconds[n], mb / readSeconds[n], loadSeconds[n] / readSeconds[n]);
    }
    const int64_t first = SIZES[0], last = SIZES[2];
    if (loadSeconds.count(first) && loadSeconds.count(last) && loadSeconds[first] > 0)
        std::printf("load growth exponent %lld to %lld objects = %.2f (1 is linear)\n", static_cast<long long>(first),
                    static_cast<long long>(last),
                    std::log(loadSeconds[last] / loadSeconds[first]) / std::log(double(last) / double(first)));
    for (int64_t n : SIZES) std::remove(scalePack(n).path.c_str());
    benchmark::Shutdown();
    return 0;
}
