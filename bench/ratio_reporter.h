#pragma once

// The console reporter of our benchmark programs: it keeps each benchmark's time per iteration so
// that main() can print ratios against a reference measured in the same run. Ratios, not absolute
// times, are what compare across machines and loads.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // `cpuTime` compares processor time instead of wall time (for programs sharing a loaded machine).
    explicit RatioReporter(bool cpuTime = false) : cpuTime_(cpuTime) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration) {
                const double time = cpuTime_ ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
                times_[run.run_name.function_name] = time;
                times_[run.benchmark_name()] = time;
                realTimes_[run.benchmark_name()] = run.GetAdjustedRealTime();
                cpuTimes_[run.benchmark_name()] = run.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Time of `measured` over time of `reference`; negative when either did not run.
    double ratio(const std::string& measured, const std::string& reference) const
    {
        const auto m = times_.find(measured);
        const auto r = times_.find(reference);
        if (m == times_.end() || r == times_.end() || r->second <= 0) {
            return -1.0;
        }
        return m->second / r->second;
    }

    // The same ratio of wall times or of processor times, whatever the reporter compares otherwise.
    double ratioOf(bool cpuTime, const std::string& measured, const std::string& reference) const
    {
        const auto& times = cpuTime ? cpuTimes_ : realTimes_;
        const auto m = times.find(measured);
        const auto r = times.find(reference);
        if (m == times.end() || r == times.end() || r->second <= 0) {
            return -1.0;
        }
        return m->second / r->second;
    }

    // Prints "<what>: <label> = <ratio>" with `decimals` digits; nothing when either did not run.
    void printRatio(const char* what, const char* label, const std::string& measured, const std::string& reference,
                    int decimals = 2) const
    {
        const double value = ratio(measured, reference);
        if (value >= 0) {
            std::printf("%s: %s = %.*f\n", what, label, decimals, value);
        }
    }

private:
    bool cpuTime_;
    std::map<std::string, double> times_;
    std::map<std::string, double> realTimes_, cpuTimes_;
};

// One ratio a benchmark program prints: "<what>: <label> = <measured / reference>".
struct RatioLine {
    const char* what;
    const char* label;
    const char* measured;
    const char* reference;
};

// The main() of most benchmark programs: runs the benchmarks the command line selects, then prints
// each ratio whose two benchmarks ran.
inline int runRatioBenchmarks(int argc, char** argv, bool cpuTime, std::initializer_list<RatioLine> lines)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter(cpuTime);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const RatioLine& line : lines) {
        reporter.printRatio(line.what, line.label, line.measured, line.reference);
    }
    benchmark::Shutdown();
    return 0;
}
