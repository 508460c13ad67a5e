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

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int DRAW2D_FRAMES = 300;  // draw2d ends itself after these
constexpr int DRAW2D_QUADS = 9;     // its 2D draws a frame: quads, gradients, line, circles, sprite
constexpr const char* FIRST_FRAME = "startup: first frame presented";
constexpr const char* OPEN_DONE = "startup: OPEN()";
constexpr const char* FRAMES_ENDED = "startup: frames ended";

using Clock = std::chrono::steady_clock;

double playerPeakMegabytes = 0.0;

struct Run {
    double firstFrameSeconds = -1.0;  // from the start to the first presented frame
    double framesSeconds = -1.0;      // from `framesFrom`'s line to the frames' end
    double peakMegabytes = 0.0;
    bool ok = false;
};

// Starts `argv` in `folder` with its standard error read here; stops it at the first frame when
// `stopAtFirstFrame`, else waits for its end.
Run runProgram(const std::vector<std::string>& args, const char* folder, const char* framesFrom,
               bool stopAtFirstFrame) {
    Run run;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (folder) posix_spawn_file_actions_addchdir_np(&actions, folder);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return run;
    }
    std::FILE* err = fdopen(pipeEnds[0], "r");
    Clock::time_point framesStart{};
    bool framesStarted = false;
    char line[1024];
    while (err && std::fgets(line, sizeof line, err)) {
        const Clock::time_point now = Clock::now();
        if (run.firstFrameSeconds < 0 && std::strstr(line, FIRST_FRAME)) {
            run.firstFrameSeconds = std::chrono::duration<double>(now - start).count();
            if (stopAtFirstFrame) {
                kill(pid, SIGTERM);
                break;
            }
        }
        if (!framesStarted && std::strstr(line, framesFrom)) {
            framesStart = now;
            framesStarted = true;
        }
        if (framesStarted && run.framesSeconds < 0 && std::strstr(line, FRAMES_ENDED))
            run.framesSeconds = std::chrono::duration<double>(now - framesStart).count();
    }
    if (err) std::fclose(err);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.peakMegabytes = double(usage.ru_maxrss) / 1024.0;
    run.ok = run.firstFrameSeconds >= 0 && (stopAtFirstFrame || (run.framesSeconds >= 0 && WIFEXITED(status) &&
                                                                 WEXITSTATUS(status) == 0));
    return run;
}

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
        const Run run = runProgram(args, folder, framesFrom, firstFrame);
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
    // Headless unless told otherwise; the trace gives the steps' lines the runs are timed by.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("YUB_STARTUP_TRACE", "1", 1);
    // A cache folder of the benchmark's own, filled by one untimed start, so every timed start finds
    // the compiled programs kept (and the user's own cache is left alone).
    const std::string cacheHome = std::string(CAPTURE_FOLDER) + "/cache";
    mkdir(cacheHome.c_str(), 0700);
    setenv("XDG_CACHE_HOME", cacheHome.c_str(), 1);
    unsetenv("YUB_SHADER_CACHE");
    runProgram(playerArgs(), DRAW2D_FOLDER, OPEN_DONE, true);
    benchmark::Initialize(&argc, argv);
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
