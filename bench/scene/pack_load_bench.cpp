// Scene pack load against reading the file: the generated pack of about 64 MB (added objects and raw
// textures) loaded from its file into a scene on the recording device, against fread of the same
// file (processor time of the whole process). Then lighting at load: the light maps of 24 world
// objects computed on one lighting worker against all of them (wall time, measured by the benchmark). Ratios are time over
// reference time: below 1 is faster than the reference.
#include "../ratio_reporter.h"
#include "pack_bench_data.h"

#include "scene/lighting/object_lighting.h"
#include "scene/objects/object_tables.h"
#include "scene/pack/scene_pack_load.h"
#include "scene/scene_context.h"
#include "scene/scene_pools.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <unistd.h>

namespace {

const std::vector<uint8_t>& bigPack() {
    static const std::vector<uint8_t> bytes = makePack(false);
    return bytes;
}
const std::string& bigFile() {
    static const std::string name = writeFile("big", bigPack());
    return name;
}

void loadPack(benchmark::State& state) {
    BenchScene bench;
    for (auto _ : state) {
        std::string refusal;
        scenePackLoad(bench.scene, bigFile().c_str(), 0, &refusal);
        if (!refusal.empty()) state.SkipWithError(refusal.c_str());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bigPack().size()));
}
BENCHMARK(loadPack)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void freadPack(benchmark::State& state) {
    std::vector<uint8_t> target(bigPack().size());
    for (auto _ : state) {
        std::FILE* f = std::fopen(bigFile().c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(target.data(), 1, target.size(), f));
        std::fclose(f);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(target.size()));
}
BENCHMARK(freadPack)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Wall time per lighting run, by worker argument (the reporter compares processor time).
std::map<int64_t, double> lightingSeconds;

// Lighting of the world objects of a loaded pack on `workers` lighting workers (0: all).
void lightAtLoad(benchmark::State& state) {
    BenchScene bench;
    SceneContext* s = bench.scene;
    static const std::string path = [] {
        ScenePackRecord r = scenePackProgramRecord("int LOOP() { return 0; }");
        for (int32_t i = 0; i < 24; ++i) {
            r.worldObjects.emplace_back();
            r.worldObjects.back().mesh = grid(7, float(i));
            r.worldObjects.back().mesh->position = Vec3{float(i % 6) * 20, 0, float(i / 6) * 20};
            r.geometry.push_back(grid(7, float(i)));
        }
        r.geometryCount = 24;
        r.worldObjectLocked.assign(8192, 0);
        ScenePackSaveOptions options;
        options.geometry = true;
        options.flags = SCENE_PACK_SAVE_NO_LIGHTMAPS;
        std::vector<uint8_t> bytes;
        std::string error;
        scenePackRecordBytes(r, options, &bytes, &error);
        return writeFile("lit", bytes);
    }();
    scenePackLoad(s, path.c_str(), 0);
    std::vector<int32_t> objects;
    for (int32_t i = 0; i < s->worldCount; ++i) objects.push_back(i);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        s->lightmapCounter = 8;
        for (int32_t i : objects) sceneLightPrepareObject(s, i);
        lightingPoolJob = sceneLightObject;
        lightingPoolRun(s, objects, int32_t(state.range(0)));
        lightingPoolJob = nullptr;
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        for (int32_t i : objects) sceneFreeObjectLightmaps(s->worldObjects[i]);
        state.ResumeTiming();
    }
    lightingSeconds[state.range(0)] = seconds / double(state.iterations());
}
BENCHMARK(lightAtLoad)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::printf("pack: %zu bytes\n", bigPack().size());
    RatioReporter reporter(true);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("load from file", "time / fread", "loadPack/process_time", "freadPack/process_time");
    if (lightingSeconds.count(0) && lightingSeconds.count(1) && lightingSeconds[1] > 0)
        std::printf("lighting at load: wall time all workers / one = %.2f\n", lightingSeconds[0] / lightingSeconds[1]);
    std::remove(bigFile().c_str());
    benchmark::Shutdown();
    return 0;
}
