// Another player program against player-d3d11-x64 on examples/draw2d, in the same run: the program
// given with --program (player-d3d11-x86, or a program of another back end) and the x64 program
// start alternately, each run a process of its own under SDL's offscreen driver with the start-up
// trace on. Printed at the end, as medians of the alternating runs:
//   time to first frame: program/player-d3d11-x64   (the first presented frame, compiled effect
//                                                   programs kept)
//   draw2d frame cost: program/player-d3d11-x64     (draw2d's 300 frames, from OPEN to "frames ended")
//   player_backend_bench --program PATH [--rounds N] [benchmark options]

#include "ratio_reporter.h"
#include "player/player_process.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int DRAW2D_FRAMES = 300;  // draw2d ends itself after these

std::string programPath;
int rounds = 5;

// Seconds of each program's runs, in the order they alternated.
struct Pairs {
    std::vector<double> program;
    std::vector<double> reference;
};
Pairs firstFrames, frameCosts;

std::vector<std::string> argsOf(const std::string& path, const char* capture) {
    return {path, "--capture-frame", "1", std::string(CAPTURE_FOLDER) + "/" + capture};
}

double median(std::vector<double> values) {
    if (values.empty()) return -1.0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// One iteration: the program, then the reference; the iteration's time is the program's.
void alternate(benchmark::State& state, bool firstFrame, Pairs& pairs) {
    for (auto _ : state) {
        const PlayerRun mine = runPlayerProcess(argsOf(programPath, "backend_program.ppm"), DRAW2D_FOLDER,
                                                TRACE_OPEN_DONE, firstFrame);
        const PlayerRun reference = runPlayerProcess(argsOf(PLAYER_PATH, "backend_reference.ppm"), DRAW2D_FOLDER,
                                                     TRACE_OPEN_DONE, firstFrame);
        if (!mine.ok || !reference.ok) {
            state.SkipWithError("a program did not run to its end (is the offscreen driver there?)");
            return;
        }
        const double a = firstFrame ? mine.firstFrameSeconds : mine.framesSeconds / DRAW2D_FRAMES;
        const double b = firstFrame ? reference.firstFrameSeconds : reference.framesSeconds / DRAW2D_FRAMES;
        pairs.program.push_back(a);
        pairs.reference.push_back(b);
        state.SetIterationTime(a);
    }
}

void BM_FirstFrameAlternating(benchmark::State& state) { alternate(state, true, firstFrames); }
void BM_FrameCostAlternating(benchmark::State& state) { alternate(state, false, frameCosts); }

void printMedianRatio(const char* what, const Pairs& pairs) {
    const double a = median(pairs.program);
    const double b = median(pairs.reference);
    if (a < 0 || b <= 0) return;
    std::printf("%s: program/player-d3d11-x64 = %.2f (medians %.2f ms and %.2f ms of %zu runs each)\n", what,
                a / b, a * 1000.0, b * 1000.0, pairs.program.size());
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--program") == 0 && i + 1 < argc) {
            programPath = argv[++i];
        } else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
            rounds = std::max(1, std::atoi(argv[++i]));
        } else {
            rest.push_back(argv[i]);
        }
    }
    if (programPath.empty()) {
        std::fprintf(stderr, "Usage: player_backend_bench --program PATH [--rounds N]\n");
        return 1;
    }
    // One untimed start of each fills the cache of compiled programs.
    preparePlayerRuns(std::string(CAPTURE_FOLDER) + "/backend_cache");
    runPlayerProcess(argsOf(programPath, "backend_program.ppm"), DRAW2D_FOLDER, TRACE_OPEN_DONE, true);
    runPlayerProcess(argsOf(PLAYER_PATH, "backend_reference.ppm"), DRAW2D_FOLDER, TRACE_OPEN_DONE, true);

    benchmark::RegisterBenchmark("BM_FirstFrameAlternating", BM_FirstFrameAlternating)
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(rounds);
    benchmark::RegisterBenchmark("BM_FrameCostAlternating", BM_FrameCostAlternating)
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(std::max(1, rounds / 2 + 1));
    int restCount = static_cast<int>(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("program: %s\n", programPath.c_str());
    printMedianRatio("time to first frame", firstFrames);
    printMedianRatio("draw2d frame cost", frameCosts);
    benchmark::Shutdown();
    return 0;
}
