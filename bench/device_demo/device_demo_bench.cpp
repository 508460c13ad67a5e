// Each other back end's device demo against device_demo (Direct3D 11) with the same arguments, in the
// same run: the two programs start alternately, each a process of its own, headless (SDL's dummy
// driver; the Vulkan demos on lavapipe where it is installed). Printed at the end, per case and demo,
// the median wall time as a ratio <demo>/device_demo:
//   clear, 600 frames        --picture clear --frames 600
//   quads, 300 frames        --picture quads --frames 300
//   objects, 300 frames      --picture objects --frames 300
//   quads, 600 frames / objects, 600 frames: the same with 600 frames
//   churn, 600 frames        --picture churn --frames 600 (textures and buffers made and freed each frame)
//   45 device effect texts   --effect FILE for each of the device's effect scripts, one process each
// and, for every demo, its peak resident memory after 3,000 churn frames over that after 300.
//   device_demo_bench [--rounds N] [benchmark options]

#include "device/scripts/device_effect_scripts.h"
#include "ratio_reporter.h"
#include "tool_args.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

int rounds = 5;

struct Case {
    const char* name;
    std::vector<std::vector<std::string>> runs;  // the arguments of each run of one iteration
};

std::vector<Case> cases() {
    std::vector<Case> all{{"clear, 600 frames", {{"--picture", "clear", "--frames", "600"}}},
                          {"quads, 300 frames", {{"--picture", "quads", "--frames", "300"}}},
                          {"objects, 300 frames", {{"--picture", "objects", "--frames", "300"}}},
                          {"quads, 600 frames", {{"--picture", "quads", "--frames", "600"}}},
                          {"objects, 600 frames", {{"--picture", "objects", "--frames", "600"}}},
                          {"churn, 600 frames", {{"--picture", "churn", "--frames", "600"}}}};
    // The device's effect texts as files of the work folder.
    Case effects{"45 device effect texts", {}};
    for (int32_t i = 0; i < DEVICE_EFFECT_SCRIPT_COUNT; ++i) {
        const std::string path = std::string(WORK_FOLDER) + "/device_effect_" + std::to_string(i) + ".fx";
        if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
            std::fputs(DEVICE_EFFECT_SCRIPTS[i].script, file);
            std::fclose(file);
        }
        effects.runs.push_back({"--effect", path});
    }
    all.push_back(effects);
    return all;
}

struct Timing {
    double seconds = -1.0;
    double peakMegabytes = 0.0;
    bool ok = false;
};

// Runs the demo with the arguments to its end, its output discarded.
Timing runDemo(const std::string& demo, const std::vector<std::string>& arguments) {
    std::vector<std::string> args{demo};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, WORK_FOLDER);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    Timing timing;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return timing;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    timing.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    timing.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    timing.peakMegabytes = double(usage.ru_maxrss) / 1024.0;
    return timing;
}

struct Pairs {
    std::string demo;
    const Case* test;
    std::vector<double> mine, reference;
};
// One iteration's runs one after the other: their summed seconds, not ok when one fails.
Timing runAll(const std::string& demo, const Case& test) {
    Timing total;
    total.seconds = 0;
    for (const std::vector<std::string>& arguments : test.runs) {
        const Timing one = runDemo(demo, arguments);
        if (!one.ok) return one;
        total.seconds += one.seconds;
    }
    total.ok = true;
    return total;
}

std::vector<std::unique_ptr<Pairs>> results;

double median(std::vector<double> values) {
    if (values.empty()) return -1.0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

std::string nameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
    ToolArgs args("device_demo_bench",
                  "usage: device_demo_bench [--rounds N] [--benchmark_...]\n"
                  "Times each other back end's device demo against device_demo, runs alternating; the --benchmark_\n"
                  "options are Google Benchmark's.\n",
                  {{"--rounds", 1}});
    args.passOn("--benchmark_");
    if (!args.read(argc, argv, 0, 0)) return args.status();
    long roundCount = rounds;
    if (!args.number("--rounds", 1, 1000000, &roundCount)) return TOOL_USAGE;
    rounds = int(roundCount);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("NODEVICE_SELECT", "1", 0);
    static const std::vector<Case> CASES = cases();
    const std::string others = OTHER_DEMOS;
    for (size_t start = 0; start < others.size();) {
        const size_t end = std::min(others.find(':', start), others.size());
        const std::string demo = others.substr(start, end - start);
        start = end + 1;
        for (const Case& test : CASES) {
            results.push_back(std::make_unique<Pairs>(Pairs{demo, &test, {}, {}}));
            Pairs* pairs = results.back().get();
            benchmark::RegisterBenchmark((std::string("BM_Alternating/") + nameOf(demo) + "/" + test.name).c_str(),
                                         [pairs](benchmark::State& state) {
                                             for (auto _ : state) {
                                                 const Timing a = runAll(pairs->demo, *pairs->test);
                                                 const Timing b = runAll(REFERENCE_DEMO, *pairs->test);
                                                 if (!a.ok || !b.ok) {
                                                     state.SkipWithError("a demo did not end with status 0");
                                                     return;
                                                 }
                                                 pairs->mine.push_back(a.seconds);
                                                 pairs->reference.push_back(b.seconds);
                                                 state.SetIterationTime(a.seconds);
                                             }
                                         })
                ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(rounds);
        }
    }
    int restCount = static_cast<int>(args.passed().size());
    benchmark::Initialize(&restCount, args.passed().data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto& r : results) {
        const double a = median(r->mine), b = median(r->reference);
        if (a < 0 || b <= 0) continue;
        std::printf("%s: %s/device_demo = %.2f (medians %.1f ms and %.1f ms of %zu runs each)\n", r->test->name,
                    nameOf(r->demo).c_str(), a / b, a * 1000.0, b * 1000.0, r->mine.size());
    }
    // Memory, not time: what churning frames leave behind.
    std::vector<std::string> demos{REFERENCE_DEMO};
    for (const auto& r : results)
        if (std::find(demos.begin(), demos.end(), r->demo) == demos.end()) demos.push_back(r->demo);
    for (const std::string& demo : demos) {
        const Timing shorter = runDemo(demo, {"--picture", "churn", "--frames", "300"});
        const Timing longer = runDemo(demo, {"--picture", "churn", "--frames", "3000"});
        if (!shorter.ok || !longer.ok || shorter.peakMegabytes <= 0) continue;
        std::printf("churn peak memory: %s 3000 frames / 300 frames = %.3f (%.1f MB and %.1f MB)\n",
                    nameOf(demo).c_str(), longer.peakMegabytes / shorter.peakMegabytes, longer.peakMegabytes,
                    shorter.peakMegabytes);
    }
    benchmark::Shutdown();
    return 0;
}
