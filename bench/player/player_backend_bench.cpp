// The other player programs against player-d3d11-x64 on one project, in the same run: each program
// present besides it (player-d3d12-x64 when built) and any given with --program (player-d3d11-x86,
// say) starts alternately with the x64 program, each run a process of its own under SDL's offscreen
// driver with the start-up trace on. Printed at the end, per program, as medians of the alternating
// runs:
//   time to first frame: <program>/player-d3d11-x64   (the first presented frame, compiled effect
//                                                     programs kept)
//   frame cost: <program>/player-d3d11-x64            (the project's frames, from OPEN to "frames ended")
// and, whatever the project, the peak memory of the player tests' vertex-buffer script (an added
// cube's buffer made, drawn and freed every frame) after 300 and after 3,000 frames:
//   peak memory after N frames of vertex buffers: <program>/player-d3d11-x64
//   peak memory growth, vertex buffers 3,000/300 frames: <program> and player-d3d11-x64
//   player_backend_bench [--project draw2d|showcase|clear|count_frames|FOLDER] [--program PATH]...
//                        [--rounds N] [--frames N] [benchmark options]
// draw2d (the default) and the clearing project each end themselves after 300 frames, count_frames
// after 10; the showcase, which never ends, is ended after --frames N (300 unless given); a FOLDER's
// project must end itself after --frames N.

#include "ratio_reporter.h"
#include "player/player_process.h"
#include "tool_args.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string projectFolder = DRAW2D_FOLDER;
int projectFrames = 300;
int rounds = 5;

// Seconds of each program's runs and of the reference's, in the order they alternated.
struct Pairs {
    std::vector<double> program;
    std::vector<double> reference;
};

// The vertex-buffer projects' frame counts.
constexpr int MEMORY_FRAMES[2] = {300, 3000};

struct Program {
    std::string path;
    Pairs firstFrames, frameCosts;
    Pairs peakMegabytes[2];  // after MEMORY_FRAMES[k] frames
};
std::vector<std::unique_ptr<Program>> programs;

std::string nameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Projects that never end themselves (the showcase) are ended after their frames: OPEN()'s, then
// projectFrames of LOOP().
bool quitAfterFrames = false;

std::vector<std::string> argsOf(const std::string& path, const char* capture) {
    std::vector<std::string> args{path, "--capture-frame", "1", std::string(CAPTURE_FOLDER) + "/" + capture};
    if (quitAfterFrames) args.insert(args.end(), {"--quit-after", std::to_string(projectFrames + 1)});
    return args;
}

double median(std::vector<double> values) {
    if (values.empty()) return -1.0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// One iteration: the program, then the reference; the iteration's time is the program's.
void alternate(benchmark::State& state, const std::string& path, bool firstFrame, Pairs& pairs) {
    for (auto _ : state) {
        const PlayerRun mine =
            runPlayerProcess(argsOf(path, "backend_program.ppm"), projectFolder.c_str(), TRACE_OPEN_DONE, firstFrame);
        const PlayerRun reference = runPlayerProcess(argsOf(PLAYER_PATH, "backend_reference.ppm"),
                                                     projectFolder.c_str(), TRACE_OPEN_DONE, firstFrame);
        if (!mine.ok || !reference.ok) {
            state.SkipWithError("a program did not run to its end (is the offscreen driver there?)");
            return;
        }
        const double a = firstFrame ? mine.firstFrameSeconds : mine.framesSeconds / projectFrames;
        const double b = firstFrame ? reference.firstFrameSeconds : reference.framesSeconds / projectFrames;
        pairs.program.push_back(a);
        pairs.reference.push_back(b);
        state.SetIterationTime(a);
    }
}

std::string memoryProject(int k) {
    return std::string(PROJECTS_FOLDER) + "/vertex_buffers_" + std::to_string(MEMORY_FRAMES[k]) + "_project";
}

// One iteration: the program's run of the vertex-buffer project to its end, then the reference's; the
// iteration's time is the program's run.
void alternateMemory(benchmark::State& state, const std::string& path, int k, Pairs& pairs) {
    const std::string folder = memoryProject(k);
    for (auto _ : state) {
        const PlayerRun mine = runPlayerProcess(argsOf(path, "backend_program.ppm"), folder.c_str(), TRACE_OPEN_DONE, false);
        const PlayerRun reference =
            runPlayerProcess(argsOf(PLAYER_PATH, "backend_reference.ppm"), folder.c_str(), TRACE_OPEN_DONE, false);
        if (!mine.ok || !reference.ok) {
            state.SkipWithError("a program did not run the vertex-buffer project to its end");
            return;
        }
        pairs.program.push_back(mine.peakMegabytes);
        pairs.reference.push_back(reference.peakMegabytes);
        state.SetIterationTime(mine.framesSeconds);
        state.counters["peak_MB"] = mine.peakMegabytes;
    }
}

void printMemory(const std::string& program, const Program& p) {
    double a[2], b[2];
    for (int k = 0; k < 2; ++k) {
        a[k] = median(p.peakMegabytes[k].program);
        b[k] = median(p.peakMegabytes[k].reference);
        if (a[k] <= 0 || b[k] <= 0) return;  // not run (a filter left it out)
    }
    for (int k = 0; k < 2; ++k)
        std::printf("peak memory after %d frames of vertex buffers: %s/player-d3d11-x64 = %.3f (medians %.1f MB and "
                    "%.1f MB of %zu runs each)\n",
                    MEMORY_FRAMES[k], program.c_str(), a[k] / b[k], a[k], b[k], p.peakMegabytes[k].program.size());
    std::printf("peak memory growth, vertex buffers 3,000/300 frames: %s %.3f, player-d3d11-x64 %.3f\n",
                program.c_str(), a[1] / a[0], b[1] / b[0]);
}

void printMedianRatio(const std::string& program, const char* what, const Pairs& pairs) {
    const double a = median(pairs.program);
    const double b = median(pairs.reference);
    if (a < 0 || b <= 0) return;
    std::printf("%s: %s/player-d3d11-x64 = %.2f (medians %.2f ms and %.2f ms of %zu runs each)\n", what,
                program.c_str(), a / b, a * 1000.0, b * 1000.0, pairs.program.size());
}

void addProgram(const std::string& path) {
    if (path.empty()) return;
    for (const auto& p : programs)
        if (p->path == path) return;
    programs.push_back(std::make_unique<Program>(Program{path, {}, {}, {}}));
}

}  // namespace

int main(int argc, char** argv) {
    ToolArgs args("player_backend_bench",
                  "usage: player_backend_bench [--project draw2d|showcase|clear|count_frames|FOLDER] [--program PATH]...\n"
                  "                            [--rounds N] [--frames N] [--benchmark_...]\n"
                  "Times the first frame, the frame cost and the peak memory of each other player program against\n"
                  "player-d3d11-x64's, runs alternating; the --benchmark_ options are Google Benchmark's.\n",
                  {{"--program", 1}, {"--project", 1}, {"--frames", 1}, {"--rounds", 1}});
    args.passOn("--benchmark_");
    if (!args.read(argc, argv, 0, 0)) return args.status();
    long frames = projectFrames, roundCount = rounds;
    if (!args.number("--frames", 1, 1000000, &frames) || !args.number("--rounds", 1, 1000000, &roundCount))
        return TOOL_USAGE;
    projectFrames = int(frames);
    rounds = int(roundCount);
    std::string others = OTHER_PROGRAMS;
    for (size_t start = 0; start <= others.size();) {
        const size_t end = std::min(others.find(':', start), others.size());
        addProgram(others.substr(start, end - start));
        start = end + 1;
    }
    for (const char* program : args.values("--program")) addProgram(program);
    if (const char* given = args.value("--project")) {
        const std::string project = given;
        if (project == "clear" || project == "count_frames") {
            projectFolder = std::string(PROJECTS_FOLDER) + "/" + project + "_project";
            if (project == "count_frames" && !args.has("--frames")) projectFrames = 10;
        } else if (project == "showcase") {
            projectFolder = SHOWCASE_FOLDER;
            quitAfterFrames = true;
        } else {
            projectFolder = project == "draw2d" ? DRAW2D_FOLDER : project;
        }
    }
    if (programs.empty()) return args.refuse("no other player program was built");
    // One untimed start of each fills the cache of compiled programs.
    preparePlayerRuns(std::string(CAPTURE_FOLDER) + "/backend_cache");
    runPlayerProcess(argsOf(PLAYER_PATH, "backend_reference.ppm"), projectFolder.c_str(), TRACE_OPEN_DONE, true);
    for (const auto& p : programs) {
        runPlayerProcess(argsOf(p->path, "backend_program.ppm"), projectFolder.c_str(), TRACE_OPEN_DONE, true);
        Program* program = p.get();
        const std::string name = nameOf(program->path);
        benchmark::RegisterBenchmark(("BM_FirstFrameAlternating/" + name).c_str(),
                                     [program](benchmark::State& state) {
                                         alternate(state, program->path, true, program->firstFrames);
                                     })
            ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(rounds);
        benchmark::RegisterBenchmark(("BM_FrameCostAlternating/" + name).c_str(),
                                     [program](benchmark::State& state) {
                                         alternate(state, program->path, false, program->frameCosts);
                                     })
            ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(rounds);
        for (int k = 0; k < 2; ++k)
            benchmark::RegisterBenchmark(("BM_PeakMemoryVertexBuffers/" + name + "/" + std::to_string(MEMORY_FRAMES[k])).c_str(),
                                         [program, k](benchmark::State& state) {
                                             alternateMemory(state, program->path, k, program->peakMegabytes[k]);
                                         })
                ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(rounds);
    }
    int restCount = static_cast<int>(args.passed().size());
    benchmark::Initialize(&restCount, args.passed().data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("project: %s\n", projectFolder.c_str());
    for (const auto& p : programs) {
        const std::string name = nameOf(p->path);
        printMedianRatio(name, "time to first frame", p->firstFrames);
        printMedianRatio(name, "frame cost", p->frameCosts);
        printMemory(name, *p);
    }
    benchmark::Shutdown();
    return 0;
}
