// The stroke recogniser: a 32-segment drawing's fingerprint (2000 probes x 11 turns, 22,000 samples)
// against a plain double-precision loop here that makes the same samples with the same probes and
// crossing test, and patternSetNumbers against 72 direct fingerprints of its drawings.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "apps/player_setup.h"
#include "builtins/simulation/pattern/pattern_digits.h"
#include "builtins/simulation/pattern/pattern_headers.h"
#include "builtins/simulation/pattern/pattern_recogniser.h"
#include "foundation/maths/table_random.h"
#include "host/builtin_table.h"
#include "ratio_reporter.h"

namespace {

// PROBES goes to the recogniser and to the plain loop alike. TURNS is used by the plain loop
// alone, so it has to match the recogniser's own turns for the sample counts to agree.
constexpr int32_t PROBES = 2000, TURNS = 11;

// A closed 32-gon with a wobble, already inside the unit square.
std::vector<PatternSegment> drawing() {
    // The radius runs from 0.32 to 0.48 about (0.5, 0.5), so coordinates stay between 0.02 and
    // 0.98. The last segment ends at at(32), a full turn from at(0), which closes the shape up to
    // rounding.
    std::vector<PatternSegment> s;
    auto at = [](int32_t i) {
        const double a = 2 * M_PI * i / 32;
        const double r = 0.4 + 0.08 * std::sin(5 * a);
        return Vec3{float(0.5 + r * std::cos(a)), float(0.5 + r * std::sin(a)), 0.0f};
    };
    for (int32_t i = 0; i < 32; ++i) s.push_back({at(i), at(i + 1)});
    return s;
}

void recognise(benchmark::State& state) {
    const auto s = drawing();
    PatternHistogram h;
    for (auto _ : state) {
        patternRecognize(h, s.data(), int32_t(s.size()), PROBES, false);
        benchmark::DoNotOptimize(h.counters[0]);
    }
}

// The same samples in doubles, without the merging of near crossings.
void plain(benchmark::State& state) {
    const auto s = drawing();
    struct D {
        double ax, ay, bx, by;
    };
    // Holds 11 x 32 = 352 edges, turn by turn, prepared before timing starts. Edge j of turn k is
    // at k * 32 + j, so turn 3, edge 5 is entry 101.
    std::vector<D> turned;
    for (int32_t k = 0; k < TURNS; ++k) {
        // Turns go in steps of one degree from -5 (k = 0) through 0 (k = 5) to +5 (k = 10), about
        // the centre of the unit square.
        const double a = (k - 5) * M_PI / 180, c = std::cos(a), sn = std::sin(a);
        for (const PatternSegment& g : s) {
            auto tx = [&](const Vec3& p) { return 0.5 + (p.x - 0.5) * c - (p.y - 0.5) * sn; };
            auto ty = [&](const Vec3& p) { return 0.5 + (p.y - 0.5) * c + (p.x - 0.5) * sn; };
            turned.push_back({tx(g.start), ty(g.start), tx(g.end), ty(g.end)});
        }
    }
    // Maps a table value to a coordinate. Remainder 0 gives -0.5, 5000 gives 0.5 and 9999 gives
    // 1.4998, so probes can start and end outside the drawing.
    auto probe = [](int32_t i) { return double(tableRandomAt(i) % 10000) * 0.0002 - 0.5; };
    int32_t counters[8];
    for (auto _ : state) {
        std::memset(counters, 0, sizeof counters);
        for (int32_t p = 0; p < PROBES; ++p) {
            // Each probe takes four consecutive table entries, so probe 3 reads entries 12 to 15.
            // Every iteration repeats the same probes.
            const double px = probe(4 * p), py = probe(4 * p + 1), qx = probe(4 * p + 2), qy = probe(4 * p + 3);
            const double dx = qx - px, dy = qy - py;
            for (int32_t k = 0; k < TURNS; ++k) {
                int32_t m = 0;
                // Counting stops at the eighth crossing, because counters has buckets for 0 to 7
                // only.
                for (size_t j = 0; j < s.size() && m < 8; ++j) {
                    const D& e = turned[size_t(k) * s.size() + j];
                    // fA and fB tell on which side of the probe's line the edge's two ends lie. A
                    // negative product means opposite sides. An end exactly on the line gives 0
                    // and is no crossing.
                    const double fA = -dy * (e.ax - px) + dx * (e.ay - py), fB = -dy * (e.bx - px) + dx * (e.by - py);
                    if (!(fA * fB < 0)) continue;
                    const double ex = e.bx - e.ax, ey = e.by - e.ay;
                    // The same test with the roles swapped: the probe's ends against the edge's
                    // line. The two segments cross only if both tests succeed.
                    const double g1 = -ey * (px - e.ax) + ex * (py - e.ay), g2 = -ey * (qx - e.ax) + ex * (qy - e.ay);
                    if (g1 * g2 < 0) ++m;
                }
                // A sample with eight crossings or more is dropped, so the buckets can add up to
                // less than 22,000.
                if (m < 8) ++counters[m];
            }
        }
        benchmark::DoNotOptimize(counters[0]);
    }
}

// Finds a row by its exact declaration text, spaces included, skipping rows without text. The
// result is null if no row matches.
const BuiltinRow* rowOf(const char* declaration) {
    for (int32_t i = 0; i < BUILTIN_FUNCTION_ROWS; ++i)
        if (const BuiltinRow* row = builtinFunctionRow(i); row->text && std::strcmp(row->text, declaration) == 0)
            return row;
    return nullptr;
}

void setNumbersRow(benchmark::State& state) {
    playerStaticSetup();
    // The lookup is done once, ahead of the loop, so only the handler call is timed. The built-in
    // takes no parameters, hence the null argument list.
    const BuiltinRow* row = rowOf("int patternSetNumbers()");
    for (auto _ : state) benchmark::DoNotOptimize(row->intHandler(nullptr, nullptr, nullptr));
}

void directFingerprints(benchmark::State& state) {
    // Refilled for each key. Its rows are copied into s before the next read overwrites them.
    static PatternHeaderShape shape;
    std::vector<std::vector<PatternSegment>> drawings;
    for (int32_t key = 0; key < PATTERN_DIGIT_DRAWINGS; ++key) {
        const char* text = patternDigitTexts[key];
        std::vector<PatternSegment> s;
        if (patternReadKeyFile(text, std::strlen(text), shape))
            for (int32_t i = 0; i < shape.count; ++i)
                s.push_back({{shape.rows[i][0], shape.rows[i][1], 0.0f}, {shape.rows[i][2], shape.rows[i][3], 0.0f}});
        // Runs for every key, so a text that can't be read still takes a place, as an empty
        // drawing.
        drawings.push_back(s);
    }
    PatternHistogram h;
    for (auto _ : state)
        for (const auto& s : drawings) {
            // Uses the recogniser's own patternProbeCount, not the PROBES of the first pair.
            patternRecognize(h, s.data(), int32_t(s.size()), patternProbeCount, false);
            benchmark::DoNotOptimize(h.counters[0]);
        }
}

}  // namespace

BENCHMARK(recognise)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(plain)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
// The fixed iteration count becomes part of the reported name, so a change here must be repeated
// in the names given to runRatioBenchmarks.
BENCHMARK(setNumbersRow)->Unit(benchmark::kMillisecond)->Iterations(5)->MeasureProcessCPUTime();
BENCHMARK(directFingerprints)->Unit(benchmark::kMillisecond)->Iterations(5)->MeasureProcessCPUTime();

int main(int argc, char** argv)
{
    return runRatioBenchmarks(argc, argv, true,
                              {{"pattern", "recognise/plain", "recognise/process_time", "plain/process_time"},
                               {"pattern", "setNumbers/direct", "setNumbersRow/iterations:5/process_time",
                                "directFingerprints/iterations:5/process_time"}});
}
