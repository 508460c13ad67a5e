// bwDrawDialog of a dialog of 128 items (buttons and check boxes, without labels) against the same
// devQuad and devLine2d calls issued directly, on the recording device: what is left is the walk, the
// hit tests and the per-kind rules.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "device/device_log.h"
#include "device/draw/line_batches.h"
#include "device/draw/quad_batches.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "device/d3d11/device_d3d11.h"
#include "gui/dialog_draw.h"
#include "gui/dialog_model.h"
#include "gui/windowing.h"
#include "platform/d3d11/d3d11_device.h"
#include "player/window/input_state.h"
#include "ratio_reporter.h"

namespace {

// The grid in dialog() has eight columns, so 128 items make 16 rows. The last one, i = 127, sits
// at x = 7 * 120 = 840 and y = 15 * 40 = 600 and ends at 940 x 624, inside the 1,000 x 700 asked
// for.
constexpr int32_t ITEMS = 128;

RenderDevice& device() {
    static std::unique_ptr<RenderDevice> d = [] {
        deviceLogEnabled = false;
        // The creation hook has to be replaced before devCreateOrResize runs, or the device would
        // not be the recording one.
        devCreateDeviceFn = d3d11CreateRecordingDeviceAndSwapChain;
        auto made = std::make_unique<RenderDevice>();
        if (devCreateOrResize(*made, 1024, 768) != 1) std::abort();
        devViewportFull(*made);
        return made;
    }();
    return *d;
}

// 64 buttons and 64 check boxes in a grid; the text font has no glyphs, so no label draws.
bwDialog* dialog() {
    static bwDialog* d = [] {
        // The function-local static runs this set-up once, on the first call, so both benchmarks
        // see the same dialog whichever of them runs first.
        guiDevice = &device();
        bwInitWindowManager(windowManager);
        windowManager.screenWidth = 1024;
        windowManager.screenHeight = 768;
        bwDialog* made = bwDialogAt(bwNewDialog("Bench", 10, 40, 1000, 700));
        for (int32_t i = 0; i < ITEMS; ++i) {
            auto* item = new DialogItem;
            // Eight columns and alternating kinds put the buttons in the even columns and the
            // check boxes in the odd ones.
            item->kind = i % 2 == 0 ? BW_TYPE_BUTTON : BW_TYPE_CHECKBOX;
            item->id = i + 1;
            item->x = (i % 8) * 120;
            item->y = (i / 8) * 40;
            item->w = 100;
            item->h = 24;
            bwAppendItem(made->root, item);
        }
        return made;
    }();
    return d;
}

// Window and button borders share this shape: one bind, two quads and four lines that go round the
// edge from the top-left corner. The first quad has height 0, so it covers no area but still costs
// its devQuad call.
void frame(WindowManager& m, float X, float Y, float w, float h) {
    RenderDevice& d = device();
    devBindStage0(d, m.panelTexture);
    devQuad(d, X, Y, w, 0, 0, 0, 1, 0.2f, 1, 0.13f, 0.13f, 0.65f);
    devQuad(d, X, Y, w, h, 0, 0, 1, 1, 0.13f, 0.13f, 0.13f, 0.9f);
    devLine2d(d, X, Y, X + w, Y, 0.75f, 0.75f, 0.75f);
    devLine2d(d, X + w, Y, X + w, Y + h, 0.75f, 0.75f, 0.75f);
    devLine2d(d, X + w, Y + h, X, Y + h, 0.75f, 0.75f, 0.75f);
    devLine2d(d, X, Y + h, X, Y, 0.75f, 0.75f, 0.75f);
}

void drawDialog(benchmark::State& state) {
    bwDialog* d = dialog();
    // A default input state keeps leftover mouse or key state out of the hit tests.
    inputState = InputState{};
    for (auto _ : state) {
        bwDrawAsFocused(windowManager);
        benchmark::DoNotOptimize(bwDrawDialog(windowManager, d));
    }
}
BENCHMARK(drawDialog)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// Per iteration this issues 2 + 64 * 3 + 64 * 2 = 322 quads and 4 + 64 * 4 = 260 lines. Positions
// come from the dialog's own items, so both benchmarks cover the same places.
void directCalls(benchmark::State& state) {
    bwDialog* d = dialog();
    RenderDevice& dev = device();
    WindowManager& m = windowManager;
    for (auto _ : state) {
        frame(m, float(d->x), float(d->y), float(d->w), float(d->h));
        for (int32_t i = 0; i < ITEMS; ++i) {
            const DialogItem* item = d->root->children[i];
            // Item positions are relative to the dialog's corner, so that corner is added here.
            const float x = float(d->x + item->x), y = float(d->y + item->y), w = float(item->w), h = float(item->h);
            if (item->kind == BW_TYPE_BUTTON) {
                devBindStage0(dev, m.buttonTexture);
                devQuad(dev, x, y, w, h, 0, 0, 0.1f, 0.03f, 0, 1, 0, 0.5f);
                frame(m, x, y, w, h);
            } else {
                devBindStage0(dev, GUI_WHITE_TEXTURE);
                devQuad(dev, x, y + 3, 18, 18, 0, 0, 1, 1, 0, 0.5f, 0, 0.5f);
                // The inner square is inset by 2 on every side: 18 - 2 * 2 = 14.
                devQuad(dev, x + 2, y + 5, 14, 14, 0, 0, 1, 1, 0, 0, 0, 0.5f);
            }
        }
        // Flushing inside the timed loop charges the batches to the iteration that filled them and
        // leaves none for the next.
        devFlushBatches(dev);
    }
}
BENCHMARK(directCalls)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter(true);  // processor time: the machine is shared
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names must match the registered ones plus the suffix that MeasureProcessCPUTime and
    // real-time reporting imply here, "/process_time".
    reporter.printRatio("bwDrawDialog", "128 items / the same devQuad and devLine2d calls", "drawDialog/process_time",
                        "directCalls/process_time");
    // The tables are reset while guiDevice still points to the device, which lives in a function
    // static until exit.
    guiTablesReset();
    guiDevice = nullptr;
    return 0;
}
