// Whole-pack parse throughput against plain byte work on the same bytes: a generated pack of about
// 64 MB (300 added objects in sections of their own, 40 raw 512 x 512 textures) parsed from memory
// against memcpy of its bytes, and from its file against fread of the file; each with raw sections
// and with compressed ones. Processor time of the whole process (the object jobs run on threads of
// their own). Ratios are time over reference time: below 1 is faster than the reference.
#include "../ratio_reporter.h"
#include "pack_bench_data.h"

#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "scene/pack/scene_pack_writer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The first call builds both packs, whichever one is asked for, and they stay in memory until the
// program ends. The references returned remain valid throughout, so callers can hold them across
// their loops.
const std::vector<uint8_t>& pack(bool raw) {
    static const std::vector<uint8_t> rawPack = makePack(true), packedPack = makePack(false);
    return raw ? rawPack : packedPack;
}

const std::string& packFile(bool raw) {
    // The order matters: index 0 is the compressed pack and index 1 the raw one, as the return
    // below picks them. Both files are written on the first call.
    static const std::string names[2] = {
        [] {
            const std::string name = "/tmp/pack_parse_bench_" + std::to_string(::getpid()) + "_packed.yub";
            std::FILE* f = std::fopen(name.c_str(), "wb");
            std::fwrite(pack(false).data(), 1, pack(false).size(), f);
            std::fclose(f);
            return name;
        }(),
        [] {
            const std::string name = "/tmp/pack_parse_bench_" + std::to_string(::getpid()) + "_raw.yub";
            std::FILE* f = std::fopen(name.c_str(), "wb");
            std::fwrite(pack(true).data(), 1, pack(true).size(), f);
            std::fclose(f);
            return name;
        }()};
    return names[raw ? 1 : 0];
}

void parseMemory(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = pack(state.range(0) != 0);
    for (auto _ : state) {
        // A new record for each iteration, so every parse starts from an empty one; building and
        // freeing it is part of the time.
        ScenePackRecord r;
        std::string error;
        if (!scenePackParseMemory(bytes.data(), bytes.size(), "bench.yub", &r, &error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(r.parsedEnd);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
// The argument picks the pack, 1 for raw sections and 0 for compressed ones. MeasureProcessCPUTime
// counts the parser's threads too and appends "/process_time" to the benchmark's name.
BENCHMARK(parseMemory)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void memcpyPack(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = pack(state.range(0) != 0);
    // Allocated and zero-filled before the loop, so the reference is the bare copy into memory
    // that has already been touched.
    std::vector<uint8_t> target(bytes.size());
    for (auto _ : state) {
        std::memcpy(target.data(), bytes.data(), bytes.size());
        // Makes the compiler assume the copied bytes are read; otherwise it could drop the memcpy,
        // as nothing here uses the target.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(memcpyPack)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void parseFile(benchmark::State& state) {
    // Fetched before the loop, so that writing the files is not timed.
    const std::string& path = packFile(state.range(0) != 0);
    for (auto _ : state) {
        ScenePackRecord r;
        std::string error;
        if (!scenePackParse(path.c_str(), &r, &error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(r.parsedEnd);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(pack(state.range(0) != 0).size()));
}
BENCHMARK(parseFile)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void freadPack(benchmark::State& state) {
    const std::string& path = packFile(state.range(0) != 0);
    std::vector<uint8_t> target(pack(state.range(0) != 0).size());
    for (auto _ : state) {
        // Opened anew for each iteration: a file left open would be at its end after the first
        // read, and later reads would return nothing. The reference thus includes opening and
        // closing.
        std::FILE* f = std::fopen(path.c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(target.data(), 1, target.size(), f));
        std::fclose(f);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(target.size()));
}
BENCHMARK(freadPack)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Also generates both packs before the first benchmark starts.
    std::printf("pack: %zu bytes raw sections, %zu bytes compressed\n", pack(true).size(), pack(false).size());
    RatioReporter reporter(true);  // processor time: the machine is shared
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // These strings must match the registered names: function, argument, then the process time
    // suffix. Each pair uses the same argument on both sides, so a parse is divided by plain work
    // on the very same pack, and the raw and compressed ratios have different references.
    reporter.printRatio("parse from memory, raw sections", "time / memcpy", "parseMemory/1/process_time",
                        "memcpyPack/1/process_time");
    reporter.printRatio("parse from memory, compressed", "time / memcpy", "parseMemory/0/process_time",
                        "memcpyPack/0/process_time");
    reporter.printRatio("parse from file, raw sections", "time / fread", "parseFile/1/process_time",
                        "freadPack/1/process_time");
    reporter.printRatio("parse from file, compressed", "time / fread", "parseFile/0/process_time",
                        "freadPack/0/process_time");
    // If a filter left out the file benchmarks, this call writes both files first and they are
    // then removed. The early return above comes before any file exists, so it leaves nothing
    // behind.
    std::remove(packFile(true).c_str());
    std::remove(packFile(false).c_str());
    benchmark::Shutdown();
    return 0;
}
