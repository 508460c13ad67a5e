// device_demo_d3d10 against device_demo with the same arguments, in the same run: each run a process
// of its own under SDL's offscreen driver, the two started alternately. Printed at the end, as medians
// of the alternating runs:
//   clear, 600 frames: device_demo_d3d10/device_demo   (--picture clear --frames 600)
//   quads, 300 frames / objects, 300 frames: the same   (--picture quads|objects --frames 300)
//   45 device effect texts: device_demo_d3d10/device_demo   (--effect FILE for each of the device's own
//                                                           effect scripts, one process each)
//   device_demo_bench [--rounds N] [benchmark options]

#include "ratio_reporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <fstream>
#include <vector>

#include "device/scripts/device_effect_scripts.h"

extern char** environ;

namespace {

int rounds = 5;

// Wall seconds of one run of the program with the arguments; negative when it fails.
double runSeconds(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<std::string> all{program};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1.0;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1.0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
    if (values.empty()) return -1.0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

struct Case {
    const char* name;
    std::vector<std::vector<std::string>> runs;  // the arguments of each run of one iteration
    std::vector<double> program, reference;     // seconds, in the order they alternated
};

std::vector<Case> cases = {
    {"clear, 600 frames", {{"--picture", "clear", "--frames", "600"}}, {}, {}},
    {"quads, 300 frames", {{"--picture", "quads", "--frames", "300"}}, {}, {}},
    {"objects, 300 frames", {{"--picture", "objects", "--frames", "300"}}, {}, {}},
    {"45 device effect texts", {}, {}, {}},
};

// The device's effect scripts as files of the benchmark's own, one run of --effect each.
void writeEffectRuns(Case& c) {
    for (int32_t i = 0; i < DEVICE_EFFECT_SCRIPT_COUNT; ++i) {
        const std::string path = std::string(CAPTURE_FOLDER) + "/effect_" + std::to_string(i) + ".fx";
        std::ofstream(path, std::ios::binary) << DEVICE_EFFECT_SCRIPTS[i].script;
        c.runs.push_back({"--effect", path});
    }
}

// Seconds of one iteration's runs of the program, one after the other; negative when one fails.
double runAll(const char* program, const Case& c, const char* capture) {
    double total = 0;
    for (std::vector<std::string> arguments : c.runs) {
        if (arguments[0] != "--effect")
            arguments.insert(arguments.end(), {"--capture", std::string(CAPTURE_FOLDER) + "/" + capture});
        const double seconds = runSeconds(program, arguments);
        if (seconds < 0) return -1.0;
        total += seconds;
    }
    return total;
}

// One iteration: the other back end's demo, then device_demo; the iteration's time is the first's.
void alternate(benchmark::State& state, Case* c) {
    for (auto _ : state) {
        const double a = runAll(DEMO_D3D10_PATH, *c, "bench_program.ppm");
        const double b = runAll(DEMO_PATH, *c, "bench_reference.ppm");
        if (a < 0 || b < 0) {
            state.SkipWithError("a demo did not run to its end (is the offscreen driver there?)");
            return;
        }
        c->program.push_back(a);
        c->reference.push_back(b);
        state.SetIterationTime(a);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else
            rest.push_back(argv[i]);
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    writeEffectRuns(cases[3]);
    for (Case& c : cases)
        benchmark::RegisterBenchmark(("BM_DemoAlternating/" + std::string(c.name)).c_str(), alternate, &c)
            ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(rounds);
    int restCount = static_cast<int>(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const Case& c : cases) {
        const double a = median(c.program), b = median(c.reference);
        if (a < 0 || b <= 0) continue;
        std::printf("%s: device_demo_d3d10/device_demo = %.2f (medians %.1f ms and %.1f ms of %zu runs each)\n",
                    c.name, a / b, a * 1000.0, b * 1000.0, c.program.size());
    }
    benchmark::Shutdown();
    return 0;
}
