// The probe's latitude-longitude map of 2048 x 2048 from a cross of 256-pixel tiles, as a ratio to
// copying the same 16 MiB with memcpy; and a draw of 10,000 volumetric balls (both passes, on the
// recording device: the processor's work around the draws), as a ratio to 10,000 devQuad calls
// queued and flushed on the same device, in the same run.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "device/effects/device_effect_table.h"
#include "device/draw/quad_batches.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/view_matrices.h"
#include "foundation/maths/mat4.h"
#include "player/frame/frame_drive.h"
#include "render/drawing/draw_device.h"
#include "render/probes/probe_capture.h"
#include "render/features/quickballs.h"
#include "ratio_reporter.h"
#include "recording_device.h"

namespace {

// Times the probe's map conversion beside a memcpy of the same output size, and the drawing of
// volumetric balls beside as many queued quads. The first pair needs no device; the second shares
// one recording device, which ballDevice prepares on first use together with the balls. main
// prints the two ratios and then detaches the drawing device.
constexpr int32_t TILE = 256;
constexpr int32_t MAP = 2048;
// Widened to size_t before multiplying; 2048 x 2048 x 4 = 16,777,216 bytes, the 16 MiB of the
// label.
constexpr size_t MAP_BYTES = size_t(MAP) * MAP * 4;
constexpr int32_t BALLS = 10000;

void envMapFromCross(benchmark::State& state) {
    // A cross three tiles wide and four high, so the buffer holds all 12 tile places: 768 x 1024
    // pixels, 3,145,728 bytes.
    probeCross.width = 3 * TILE;
    probeCross.height = 4 * TILE;
    probeCross.pixels = static_cast<uint8_t*>(std::malloc(size_t(12) * TILE * TILE * 4));
    // Varied bytes that wrap at 256: i = 37 gives 259, stored as 3.
    for (size_t i = 0; i < size_t(12) * TILE * TILE * 4; ++i) probeCross.pixels[i] = uint8_t(i * 7);
    for (auto _ : state) {
        uint8_t* map = probeEnvMapFromCross(MAP);
        benchmark::DoNotOptimize(map);
        // The map belongs to the caller and is freed in each iteration, inside the timed part.
        std::free(map);
    }
    std::free(probeCross.pixels);
    // Resets the global so that it does not keep a pointer to the freed pixels.
    probeCross = {};
}
BENCHMARK(envMapFromCross)->Unit(benchmark::kMillisecond);

void copy16MiB(benchmark::State& state) {
    std::vector<uint8_t> from(MAP_BYTES, 3), to(MAP_BYTES);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), MAP_BYTES);
        benchmark::DoNotOptimize(to.data());
        // Makes the compiler treat the copied bytes as read, so that it cannot drop the copy.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(copy16MiB)->Unit(benchmark::kMillisecond);

RenderDevice& ballDevice() {
    // The explicit return type matters: without it the lambda would return a copy of the device
    // instead of a reference to it.
    static RenderDevice& d = [] () -> RenderDevice& {
        RenderDevice& made = recordingRenderDevice();
        devConstructEffectTable(made);
        devViewportFull(made);
        drawDeviceUse(&made);
        made.focal = 32.0f;
        viewWidth = viewHeight = 64;
        currentTargetCode = 13;
        mat4Identity(viewMatrix);
        mat4ViewFromDir(viewMatrix, {0, 0, 0}, {0, 0, 1}, 0.0f);
        quickballCreateEffects();
        // Emptied first, so the store holds just the BALLS added below. Ball 1234 goes to about
        // (-1.6, -3.8, 22), and depths run from 20 to 26.
        quickballReset();
        for (int32_t i = 0; i < BALLS; ++i)
            quickballAdd(float(i % 100) * 0.1f - 5.0f, float(i / 100) * 0.1f - 5.0f, 20.0f + float(i % 7), 0.2f);
        return made;
    }();
    return d;
}

void quickballsDraw(benchmark::State& state) {
    // Called before the loop so that the setup is not timed. The same stored balls are drawn in
    // every iteration.
    ballDevice();
    for (auto _ : state) renderQuickballs(1090, 1.0f, {0, 0, 1});
    state.SetItemsProcessed(state.iterations() * BALLS);
}
BENCHMARK(quickballsDraw)->Unit(benchmark::kMillisecond);

void quadsQueued(benchmark::State& state) {
    RenderDevice& d = ballDevice();
    for (auto _ : state) {
        // 64 and 61 share no factor, so a position comes back only after 3,904 quads.
        for (int32_t i = 0; i < BALLS; ++i) devQuad(d, float(i % 64), float(i % 61), 4, 4, 0, 0, 1, 1, 1, 1, 1, 1);
        // Flushed within the iteration, so that the cost of sending the quads is counted and none
        // are left for the next one.
        devFlushBatches(d);
    }
    state.SetItemsProcessed(state.iterations() * BALLS);
}
BENCHMARK(quadsQueued)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Plain function names, since these benchmarks do not use the process clock that would add a
    // suffix.
    reporter.printRatio("probe map of 2048 x 2048", "probeEnvMapFromCross / memcpy of 16 MiB", "envMapFromCross",
                        "copy16MiB");
    reporter.printRatio("10,000 volumetric balls", "renderQuickballs / 10,000 devQuad", "quickballsDraw",
                        "quadsQueued");
    drawDeviceUse(nullptr);
    benchmark::Shutdown();
    return 0;
}
