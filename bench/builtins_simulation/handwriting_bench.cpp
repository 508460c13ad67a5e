// The character matcher: the first match, which builds the descriptors of the 949 built-in symbols,
// against 949 direct fingerprints of the same symbols (about 1: the fingerprints are the build's
// cost), and a later match of an 8-character word (items per second: characters).

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "builtins/simulation/pattern/pattern_alphabet.h"
#include "builtins/simulation/pattern/pattern_matcher.h"
#include "ratio_reporter.h"

namespace {

// Each table row holds one segment as x0, y0, x1, y1. Both axes are scaled by size, but only x is
// shifted: with size 100 and x 140, the point (0.5, 0.25) becomes (190, 25).
std::vector<PatternSegment> symbolAt(int32_t g, float size, float x) {
    std::vector<PatternSegment> out;
    const int32_t first = patternShapeFirstSegment(g);
    for (int32_t i = 0; i < patternShapeSegmentCounts[g]; ++i) {
        const float* r = patternShapeSegments[first + i];
        out.push_back({{x + r[0] * size, r[1] * size, 0}, {x + r[2] * size, r[3] * size, 0}});
    }
    return out;
}

// Places the symbols side by side, 140 units apart at size 100, so the eighth character starts at
// x = 980. Each character must occur in patternSymbolChars, because its symbol index is the
// distance of strchr's result from the start of that string.
std::vector<PatternSegment> wordOf(const char* text) {
    std::vector<PatternSegment> out;
    float x = 0.0f;
    for (const char* c = text; *c != 0; ++c) {
        const auto s = symbolAt(int32_t(std::strchr(patternSymbolChars, *c) - patternSymbolChars), 100.0f, x);
        out.insert(out.end(), s.begin(), s.end());
        x += 140.0f;
    }
    return out;
}

void alphabetBuild(benchmark::State& state) {
    const auto one = symbolAt(0, 100.0f, 0.0f);
    std::string text;
    for (auto _ : state) {
        // Clearing the flag makes each iteration a first match again; otherwise only the first one
        // would build the descriptors.
        patternShapeSetReady = false;
        benchmark::DoNotOptimize(patternMatchAlphaNum(one.data(), int32_t(one.size()), "full", text));
    }
}

void alphabetRecognise(benchmark::State& state) {
    std::vector<std::vector<PatternSegment>> symbols;
    // All symbols are laid out before timing starts, so the loop below measures the fingerprints
    // alone. One iteration covers the whole alphabet, like one build in alphabetBuild.
    for (int32_t g = 0; g < PATTERN_SHAPE_SYMBOLS; ++g) symbols.push_back(symbolAt(g, 1.0f, 0.0f));
    PatternHistogram h;
    for (auto _ : state)
        for (const auto& s : symbols) {
            patternRecognize(h, s.data(), int32_t(s.size()), patternProbeCount, true);
            benchmark::DoNotOptimize(h.counters[0]);
        }
}

void laterMatch(benchmark::State& state) {
    const auto word = wordOf("Quick7ox");
    std::string text;
    // Builds the descriptors before timing if no earlier benchmark has, so the result is the same
    // when this one is run alone through a filter.
    if (!patternShapeSetReady) patternBuildShapeSet();
    for (auto _ : state) benchmark::DoNotOptimize(patternMatchAlphaNum(word.data(), int32_t(word.size()), "full", text));
    // The 8 is the length of "Quick7ox" and must change with the word.
    state.SetItemsProcessed(int64_t(state.iterations()) * 8);
}

}  // namespace

// The fixed iteration count becomes part of the name, as in
// alphabetBuild/iterations:3/process_time. The names in main repeat it, so a new count must be
// changed there too.
BENCHMARK(alphabetBuild)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime();
BENCHMARK(alphabetRecognise)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime();
BENCHMARK(laterMatch)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter(true);  // processor time: the machine is shared
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("alphabet", "build/recognise", "alphabetBuild/iterations:3/process_time",
                        "alphabetRecognise/iterations:3/process_time");
    // Both ratios share the same divisor, one pass of fingerprints over all symbols, so a build
    // and a later match can be compared with each other.
    reporter.printRatio("alphabet", "8-character match/recognise", "laterMatch/process_time",
                        "alphabetRecognise/iterations:3/process_time", 4);
    benchmark::Shutdown();
    return 0;
}
