// drawScreenPickCircle of 32 segments (the projection, the pick test and 160 queued lines) as a ratio
// to queuing the same 160 lines with devLine2dDepth from precomputed ends, in the same run. Both empty
// the batch after each call instead of drawing it, so only the queuing is measured.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "device/effects/device_effect_table.h"
#include "device/draw/line_batches.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/view_matrices.h"
#include "render/drawing/draw_device.h"
#include "render/drawing/projected_lines.h"
#include "ratio_reporter.h"

namespace {

constexpr float RADIUS = 16.0f;  // at depth 10 with focal 100: a quarter of the 640 width, 32 segments

struct Line {
    float x1, y1, z1, x2, y2, z2, r, g, b;
};

struct Bench {
    std::unique_ptr<RenderDevice> dev;
    std::vector<Line> lines;

    bool make() {
        dev = std::make_unique<RenderDevice>();
        if (devCreateOrResize(*dev, 640, 480) != 1) return false;
        devConstructEffectTable(*dev);
        devViewportFull(*dev);
        dev->focal = 100.0f;
        devSetProjection(*dev, 640, 480);
        drawDeviceUse(dev.get());
        // The circle's own lines, as the reference queues them.
        const float X = 320, Y = 240, rs = 160, Z = 0.99f, e = 1e-5f;
        const float shift[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (int pass = 0; pass < 2; ++pass)
            for (int k = 0; k < 32; ++k) {
                const double a0 = 6.283185307179586 * k / 32, a1 = 6.283185307179586 * (k + 1) / 32;
                const float x0 = X + rs * float(std::cos(a0)), y0 = Y + rs * float(std::sin(a0));
                const float x1 = X + rs * float(std::cos(a1)), y1 = Y + rs * float(std::sin(a1));
                if (pass == 0)
                    for (const auto& s : shift)
                        lines.push_back({x0 + s[0], y0 + s[1], Z + e, x1 + s[0], y1 + s[1], Z, 0, 0, 0});
                else
                    lines.push_back({x0, y0, Z, x1, y1, Z, 1, 1, 0});
            }
        return true;
    }
};

Bench& bench() {
    static Bench b;
    static const bool made = b.make();
    if (!made) std::abort();
    return b;
}

void pickCircle(benchmark::State& state) {
    Bench& b = bench();
    const Vec3 p{0, 0, 10};
    for (auto _ : state) {
        benchmark::DoNotOptimize(drawScreenPickCircle(p, RADIUS, 1, 1, 0, 0.3f));
        b.dev->lineCount2d = 0;
    }
    state.SetItemsProcessed(state.iterations() * 160);
}
BENCHMARK(pickCircle);

void linesQueued(benchmark::State& state) {
    Bench& b = bench();
    RenderDevice& d = *b.dev;
    for (auto _ : state) {
        for (const Line& l : b.lines) devLine2dDepth(d, l.x1, l.y1, l.z1, 1, l.x2, l.y2, l.z2, 1, l.r, l.g, l.b);
        d.lineCount2d = 0;
    }
    state.SetItemsProcessed(state.iterations() * 160);
}
BENCHMARK(linesQueued);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("pick circle of 32 segments", "drawScreenPickCircle / 160 devLine2dDepth", "pickCircle",
                        "linesQueued");
    drawDeviceUse(nullptr);
    benchmark::Shutdown();
    return 0;
}
