// The start of a script program beside Lua 5.4's own: scriptrun on a program whose OPEN, LOOP and
// CLOSE are empty against `lua5.4` on an empty file, each a whole process, started alternately.
// Printed at the end:
//   empty program start: scriptrun / lua      (the median wall time of a process, start to exit)
//   empty program start: scriptrun ms, lua ms (goal for scriptrun: <= 15 ms)
//   empty program peak resident memory: scriptrun MB, lua MB (goal for scriptrun: <= 12 MB)

#include "ratio_reporter.h"
#include "lua_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int STARTS = 15;

const char* const EMPTY_SCRIPT = "void OPEN()\n{\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";

struct Start {
    double seconds = -1.0;
    double peakMegabytes = 0.0;
};

// One process of `argv` with its output thrown away: its wall time and its peak resident memory.
Start startProcess(const std::vector<std::string>& args)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    Start start;
    const auto begin = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = 0;
    rusage usage{};
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0 && wait4(pid, &status, 0, &usage) == pid &&
        WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        start.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        start.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    }
    posix_spawn_file_actions_destroy(&actions);
    return start;
}

struct Measured {
    std::vector<double> seconds;
    double peakMegabytes = 0.0;
    double median() const
    {
        std::vector<double> s = seconds;
        std::sort(s.begin(), s.end());
        return s.empty() ? -1.0 : s[s.size() / 2];
    }
};

Measured scriptrunStarts;
Measured luaStarts;

void measure(benchmark::State& state, const std::vector<std::string>& args, Measured& into)
{
    for (auto _ : state) {
        const Start start = startProcess(args);
        if (start.seconds < 0) {
            state.SkipWithError("the program did not run to its end");
            return;
        }
        state.SetIterationTime(start.seconds);
        into.seconds.push_back(start.seconds);
        into.peakMegabytes = std::max(into.peakMegabytes, start.peakMegabytes);
    }
    state.counters["peak_MB"] = into.peakMegabytes;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string lua = lua_bench::luaPath();
    const std::string scriptPath = "/tmp/yub_start_bench_" + std::to_string(getpid()) + ".txt";
    std::ofstream(scriptPath) << EMPTY_SCRIPT;
    const lua_bench::LuaProgramFile luaFile("empty", "");
    const std::vector<std::string> scriptrunArgs = {SCRIPTRUN_PATH, "--quiet", scriptPath};
    const std::vector<std::string> luaArgs = {lua, luaFile.path()};
    // The two alternate, one start at a time, so that both meet the same load.
    for (int k = 0; k < STARTS; ++k) {
        const std::string n = std::to_string(k);
        benchmark::RegisterBenchmark(("BM_EmptyStartScriptrun/" + n).c_str(),
                                     [&](benchmark::State& s) { measure(s, scriptrunArgs, scriptrunStarts); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        if (!lua.empty()) {
            benchmark::RegisterBenchmark(("BM_EmptyStartLua/" + n).c_str(),
                                         [&](benchmark::State& s) { measure(s, luaArgs, luaStarts); })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::remove(scriptPath.c_str());
    const double script = scriptrunStarts.median();
    const double reference = luaStarts.median();
    if (script > 0 && reference > 0) {
        std::printf("empty program start: scriptrun / lua = %.2f\n", script / reference);
    }
    if (script > 0) {
        std::printf("empty program start: scriptrun %.1f ms (goal <= 15), lua %.1f ms\n", script * 1e3, reference * 1e3);
        std::printf("empty program peak resident memory: scriptrun %.1f MB (goal <= 12), lua %.1f MB\n",
                    scriptrunStarts.peakMegabytes, luaStarts.peakMegabytes);
    }
    benchmark::Shutdown();
    return 0;
}
