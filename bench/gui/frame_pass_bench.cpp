// bwManageWindowsFrame over 8 dialogs of 16 items, a menu bar with three open levels, a toolbar of
// four buttons and the on-screen keyboard, against the same kinds and numbers of devQuad and devLine2d
// calls issued directly with the same texture changes, on the recording device: what is left is the
// pass's walk, hit tests and layout.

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
#include "gui/dialog_model.h"
#include "gui/menu_draw.h"
#include "gui/toolbar.h"
#include "gui/virtual_keyboard.h"
#include "gui/windowing.h"
#include "gui/windows_frame.h"
#include "platform/d3d11/d3d11_device.h"
#include "player/window/input_state.h"
#include "ratio_reporter.h"

namespace {

// Both benchmarks loop over these counts, so changing one keeps the passes matched. The menu,
// toolbar and keyboard counts in directCalls are plain numbers and have to be kept in step with
// build() by hand.
constexpr int32_t DIALOGS = 8, ITEMS = 16;

RenderDevice& device() {
    static std::unique_ptr<RenderDevice> d = [] {
        deviceLogEnabled = false;
        devCreateDeviceFn = d3d11CreateRecordingDeviceAndSwapChain;
        auto made = std::make_unique<RenderDevice>();
        if (devCreateOrResize(*made, 1024, 768) != 1) std::abort();
        devViewportFull(*made);
        return made;
    }();
    return *d;
}

// The static's initialiser does the work, so the tables are filled once even though both
// benchmarks call this. A second fill would append more dialogs, menus and buttons to the same
// globals.
void build() {
    static bool built = [] {
        guiDevice = &device();
        bwInitWindowManager(windowManager);
        bwToolbarInit(toolbar);
        for (int32_t n = 0; n < DIALOGS; ++n) {
            // Each dialog is shifted by 40 and 20 from the one before, from (20, 200) to (300,
            // 340). At 400 x 300 they overlap heavily, so the pass has a real stacking order to
            // deal with.
            bwDialog* d = bwDialogAt(bwNewDialog("Bench", 20 + n * 40, 200 + n * 20, 400, 300));
            for (int32_t i = 0; i < ITEMS; ++i) {
                auto* item = new DialogItem;
                item->kind = i % 2 == 0 ? BW_TYPE_BUTTON : BW_TYPE_CHECKBOX;
                item->id = i + 1;
                // Four columns of four rows: the last item, i = 15, lands at x = 300, y = 120.
                item->x = (i % 4) * 100;
                item->y = (i / 4) * 40;
                item->w = 90;
                item->h = 24;
                bwAppendItem(d->root, item);
            }
        }
        // Three open levels of eight entries under the bar's first title.
        MenuList* bar = menuBarTable[menuBarNew()];
        MenuList* level[3];
        for (auto& l : level) {
            l = menuTable[menuNew()];
            for (int32_t i = 0; i < 7; ++i) menuListAppend(l, 10 + i, "Entry");
            // The open fields are set directly, so the drop-downs are shown without simulating
            // clicks on the bar.
            l->open = 1;
        }
        // The lists are linked after their seven plain entries, which makes "More" the eighth row
        // of the first two levels. The bar then gets the first level as its first title.
        menuListAppendSubmenu(level[0], level[1], "More");
        menuListAppendSubmenu(level[1], level[2], "More");
        menuListAppendSubmenu(bar, level[0], "File");
        menuListAppend(bar, 5, "Help");
        bar->open = 1;
        toolbar.texture = TOOLBAR_ICON_TEXTURE;
        for (int32_t i = 0; i < 4; ++i) {
            // The count serves as the next free index, so the four buttons fill the slots after
            // those in use. It relies on bwToolbarInit having run above.
            ToolbarButton& b = toolbar.buttons[toolbar.count++];
            b.id = 50 + i;
            b.enabled = 1;
            // With u1 and v1 at 1 a button's icon reaches the far edges of the icon texture.
            b.u1 = b.v1 = 1;
        }
        windowManager.keyboardEnabled = windowManager.keyboardShown = 1;
        return true;
    }();
    (void)built;
}

// Called before every pass, so each one starts from the same slide position and speed whatever the
// previous pass left there. Without it the keyboard's share of the work could change from one
// iteration to the next.
void keepKeyboardShown() {
    windowManager.slidePosition = 1;
    windowManager.slideSpeed = 0.05f;
}

void framePass(benchmark::State& state) {
    build();
    // A default input state keeps the hit tests on the same path throughout the run.
    inputState = InputState{};
    for (auto _ : state) {
        keepKeyboardShown();
        bwManageWindowsFrame(1);
    }
}
BENCHMARK(framePass)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// One bind and then n quads, each a unit further right. Size and place are arbitrary: the
// reference matches the pass in kinds, counts and texture changes, not in the pixels covered.
void quads(RenderDevice& d, int32_t texture, int32_t n, float x, float y) {
    devBindStage0(d, texture);
    for (int32_t i = 0; i < n; ++i) devQuad(d, x + float(i), y, 20, 20, 0, 0, 1, 1, 1, 1, 1, 0.5f);
}

void lines(RenderDevice& d, int32_t n, float x, float y) {
    for (int32_t i = 0; i < n; ++i) devLine2d(d, x, y + float(i), x + 50, y + float(i), 0.75f, 0.75f, 0.75f);
}

// One iteration issues 7 quads for the toolbar, 27 for the menus, 8 * 26 = 208 for the dialogs and
// 72 for the keyboard, 314 in all. The lines come to 3 * 4 + 8 * 36 = 300. If build() changes,
// these counts must follow.
void directCalls(benchmark::State& state) {
    build();
    RenderDevice& d = device();
    const WindowManager& m = windowManager;
    for (auto _ : state) {
        // The toolbar: background and four buttons.
        quads(d, TOOLBAR_BACKGROUND_TEXTURE, 3, 0, 24);
        for (int32_t i = 0; i < 4; ++i) quads(d, TOOLBAR_ICON_TEXTURE, 1, float(i) * 100, 24);
        // The bar and three drop-downs of 8 rows, their frames.
        quads(d, m.panelTexture, 3, 0, 0);
        for (int32_t l = 0; l < 3; ++l) {
            quads(d, m.panelTexture, 8, float(l) * 100, 30);
            lines(d, 4, float(l) * 100, 30);
        }
        // The dialogs: window, frame and sixteen items each.
        for (int32_t n = 0; n < DIALOGS; ++n) {
            quads(d, m.panelTexture, 2, float(n) * 40, 200);
            lines(d, 4, float(n) * 40, 200);
            // Stepping by two handles a button and a check box per round, eight rounds for sixteen
            // items. The alternating textures cause a change at every quads() call, as alternating
            // kinds do in a dialog.
            for (int32_t i = 0; i < ITEMS; i += 2) {
                quads(d, m.buttonTexture, 1, float(i) * 10, 220);
                lines(d, 4, float(i) * 10, 220);
                quads(d, GUI_WHITE_TEXTURE, 2, float(i) * 10, 260);
            }
            // One flush per dialog and a last one after the keyboard make nine per iteration, and
            // the last leaves nothing queued for the next.
            devFlushBatches(d);
        }
        // The keyboard: 72 key faces.
        for (int32_t k = 0; k < 72; ++k) quads(d, VIRTUAL_KEY_FACE_TEXTURE, 1, float(k) * 10, 600);
        devFlushBatches(d);
    }
}
BENCHMARK(directCalls)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter(true);  // processor time: the machine is shared
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("bwManageWindowsFrame",
                        "8 dialogs of 16 items, three menu levels, toolbar and keyboard / the same quads and lines",
                        "framePass/process_time", "directCalls/process_time");
    // The window tables and the toolbar are cleared while guiDevice is still set, and the pointer
    // is dropped last.
    guiTablesReset();
    bwToolbarInit(toolbar);
    guiDevice = nullptr;
    return 0;
}
