// drawConsole of a full 100 x 75 console against queuing the same 7,500 background quads and 7,500
// glyphs from C++ with the same states: the console's own cost (device on llvmpipe, off screen).
#include <benchmark/benchmark.h>

#include "ratio_reporter.h"
#include "script_open_loop.h"

#include "builtins/runtime/builtins_runtime.h"
#include "builtins/runtime/gui/text_console.h"
#include "device/draw/quad_batches.h"
#include "device/effects/device_effect_table.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "gui/fonts/bitmap_font.h"
#include "gui/fonts/startup_fonts.h"
#include "player/frame/frame_drive.h"
#include "render/drawing/draw_device.h"

#include <memory>
#include <string>

namespace {

// Draws a completely filled text console from a script and repeats the same picture with direct
// device calls, so that the difference is the console's own cost. Both benchmarks use one Setting,
// which creates the device, fonts and console on first use and leaves ready false if the device
// cannot be made. The direct version has to match the console's cell size, letters and state
// changes by hand.
constexpr int32_t COLUMNS = 100, ROWS = 75;

struct Setting {
    std::unique_ptr<RenderDevice> device = std::make_unique<RenderDevice>();
    bool ready = false;
    Setting() {
        if (devCreateOrResize(*device, 640, 480) != 1) return;
        devConstructEffectTable(*device);
        devViewportFull(*device);
        drawDeviceUse(device.get());
        // The fonts are given their device before the text font is built.
        fontsAttachDevice(device.get());
        textFontBuild();
        viewWidth = 640;
        viewHeight = 480;
        consoleInit(textConsole, COLUMNS, ROWS);
        std::string full;
        // Letters repeat every 26 cells, so cell 26 is 'A' again and the last one, 7,499, is 'L'.
        // The direct version computes the same letter from row and column.
        for (int32_t i = 0; i < COLUMNS * ROWS; ++i) full += char('A' + i % 26);
        // The last cell set directly: printing it would wrap and scroll the console.
        consolePrint(textConsole, full.c_str(), int32_t(full.size() - 1));
        textConsole.chars[COLUMNS * ROWS - 1] = uint8_t(full.back());
        ready = true;
    }
};

Setting& setting() {
    static Setting s;
    return s;
}

// Draws per timed pass, used by the script's loop, the direct loop and both item counts. The label
// in main spells the number out and must follow it.
constexpr int DRAWS = 10;

void drawConsoleRow(benchmark::State& state) {
    // Calling setting() first also prepares the device and console that the script draws with.
    if (!setting().ready) return state.SkipWithError("no device");
    benchScriptOpen(state,
                    "void OPEN()\n{\nint k;\nfor (k = 0; k < " + std::to_string(DRAWS) +
                        "; k++) {\ndrawConsole(0);\n}\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n",
                    DRAWS);
}

void sameQuadsCpp(benchmark::State& state) {
    Setting& s = setting();
    if (!s.ready) return state.SkipWithError("no device");
    RenderDevice& d = *s.device;
    // A cell is 640 / 100 = 6.4 wide and 480 / 75 = 6.4 high. Dividing by the strip height scales
    // a glyph to 83% of the cell, about 5.3 pixels.
    const float cw = 640.0f / COLUMNS, ch = 480.0f / ROWS, size = ch * 0.83f / float(textFont.stripHeight);
    for (auto _ : state)
        for (int k = 0; k < DRAWS; ++k) {
        // States 1 and 6 are switched here and set the other way after the glyphs, so every draw
        // pays for the same changes.
        devSetState(d, 1, 0);
        devSetState(d, 6, 1);
        devBindStage0(d, 1023);
        // All 7,500 backgrounds are queued before the first glyph, so no background comes after a
        // letter and covers it.
        for (int32_t r = 0; r < ROWS; ++r)
            for (int32_t c = 0; c < COLUMNS; ++c) devQuad(d, c * cw, r * ch, cw, ch, 0, 0, 1, 1, 0, 0, 0, 0);
        // Only the first character changes; the second stays 0 and ends the string.
        char one[2] = {0, 0};
        for (int32_t r = 0; r < ROWS; ++r)
            for (int32_t c = 0; c < COLUMNS; ++c) {
                one[0] = char('A' + (c + COLUMNS * r) % 26);
                // The x given is the middle of the cell: column 0 is centred on 3.2.
                fontDrawStringCentered(textFont, (c + 0.5f) * cw, r * ch, one, size, 1, 1, 1);
            }
        devSetState(d, 1, 1);
        devSetState(d, 6, 0);
        }
    // Items are whole console draws, not quads.
    state.SetItemsProcessed(state.iterations() * DRAWS);
}

BENCHMARK(drawConsoleRow)->Unit(benchmark::kMillisecond);
BENCHMARK(sameQuadsCpp)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return runRatioBenchmarks(argc, argv, true, {
        {"full 100 x 75 console, 10 draws", "drawConsole / the same quads and glyphs from C++", "drawConsoleRow", "sameQuadsCpp"},
    });
}
