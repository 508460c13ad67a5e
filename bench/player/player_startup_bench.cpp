// The player's start-up and frames against a minimal program on the same machine, in the same run.
// The real player-d3d11-x64 plays examples/draw2d under SDL's offscreen driver with the start-up
// trace on; first_frame_reference opens the same window and GL 4.5 context, compiles one program
// pair and presents one cleared frame. Printed at the end:
//   time to first frame: player/reference     (the first presented frame, captured; goal <= 3), with
//                                             the compiled effect programs kept and made afresh
//   frame cost: player/reference              (draw2d's 300 frames against 300 frames of as many quads,
//                                             each up to its program's "frames ended" line), with the
//                                             frame's own layers held back and drawn at once
//   the player's peak resident memory (MB)

#include "ratio_reporter.h"
#include "player/player_process.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int DRAW2D_FRAMES = 300;  // draw2d ends itself after these
constexpr int DRAW2D_QUADS = 9;     // its 2D draws a frame: quads, gradients, line, circles, sprite
constexpr const char* FIRST_FRAME = TRACE_FIRST_FRAME;
constexpr const char* OPEN_DONE = TRACE_OPEN_DONE;

double playerPeakMegabytes = 0.0;

std::vector<std::string> playerArgs() {
    return {PLAYER_PATH, "--capture-frame", "1", std::string(CAPTURE_FOLDER) + "/player_bench_first.ppm"};
}

std::vector<std::string> referenceArgs(int frames) {
    return {REFERENCE_PATH, std::to_string(frames), std::to_string(DRAW2D_QUADS)};
}

void measure(benchmark::State& state, const std::vector<std::string>& args, const char* folder,
             const char* framesFrom, bool firstFrame) {
    double peak = 0.0;
    for (auto _ : state) {
        const PlayerRun run = runPlayerProcess(args, folder, framesFrom, firstFrame);
        if (!run.ok) {
            state.SkipWithError("the program did not run to its end (is the offscreen driver there?)");
            return;
        }
        state.SetIterationTime(firstFrame ? run.firstFrameSeconds : run.framesSeconds / DRAW2D_FRAMES);
        if (run.peakMegabytes > peak) peak = run.peakMegabytes;
    }
    state.counters["peak_MB"] = peak;
    if (args[0] == PLAYER_PATH && peak > playerPeakMegabytes) playerPeakMegabytes = peak;
}

void BM_FirstFrameReference(benchmark::State& state) {
    measure(state, referenceArgs(0), nullptr, FIRST_FRAME, true);
}
void BM_FirstFramePlayer(benchmark::State& state) { measure(state, playerArgs(), DRAW2D_FOLDER, OPEN_DONE, true); }
// The same with the compiled effect programs made afresh at every start.
void BM_FirstFramePlayerUncached(benchmark::State& state) {
    setenv("YUB_SHADER_CACHE", "0", 1);
    measure(state, playerArgs(), DRAW2D_FOLDER, OPEN_DONE, true);
    unsetenv("YUB_SHADER_CACHE");
}
void BM_FrameReference(benchmark::State& state) {
    measure(state, referenceArgs(DRAW2D_FRAMES), nullptr, FIRST_FRAME, false);
}
void BM_FramePlayer(benchmark::State& state) { measure(state, playerArgs(), DRAW2D_FOLDER, OPEN_DONE, false); }
// The same with the frame's clear, backdrop, grid and scene drawn at once, under the script's clear.
void BM_FramePlayerLayersAtOnce(benchmark::State& state) {
    setenv("YUB_HOLD_LAYERS", "0", 1);
    measure(state, playerArgs(), DRAW2D_FOLDER, OPEN_DONE, false);
    unsetenv("YUB_HOLD_LAYERS");
}

// Each run is a process of its own lasting seconds: a few runs, the reference and the player alternating.
BENCHMARK(BM_FirstFrameReference)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FirstFramePlayer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FirstFramePlayerUncached)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FrameReference)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_FramePlayer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_FramePlayerLayersAtOnce)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    // First: --help ends here, before any player runs.
    benchmark::Initialize(&argc, argv);
    preparePlayerRuns(std::string(CAPTURE_FOLDER) + "/cache");
    runPlayerProcess(playerArgs(), DRAW2D_FOLDER, OPEN_DONE, true);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("time to first frame", "player/reference", "BM_FirstFramePlayer", "BM_FirstFrameReference");
    reporter.printRatio("time to first frame, compiled programs not kept", "player/reference",
                        "BM_FirstFramePlayerUncached", "BM_FirstFrameReference");
    reporter.printRatio("frame cost", "player/reference", "BM_FramePlayer", "BM_FrameReference");
    reporter.printRatio("frame cost, layers drawn at once", "player/reference", "BM_FramePlayerLayersAtOnce",
                        "BM_FrameReference");
    if (playerPeakMegabytes > 0) std::printf("player peak resident memory: %.0f MB\n", playerPeakMegabytes);
    benchmark::Shutdown();
    return 0;
}
