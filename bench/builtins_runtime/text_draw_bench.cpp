// drawString of a 100-character text from a script loop against fontDrawString called from C++ with
// the same text, both in the text font on the device (llvmpipe, off screen), with the same states
// around each draw.
#include <benchmark/benchmark.h>

#include "ratio_reporter.h"
#include "script_open_loop.h"

#include "device/effects/device_effect_table.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "gui/fonts/bitmap_font.h"
#include "gui/fonts/startup_fonts.h"
#include "render/drawing/draw_device.h"

#include <memory>
#include <string>

namespace {

constexpr int DRAWS = 1000;

std::string hundredCharacters() {
    std::string t;
    for (int k = 0; t.size() < 100; ++k) t += "Text drawn on screen " + std::to_string(k) + " ";
    return t.substr(0, 100);
}

// The device with the text font on it, for the whole run.
struct Setting {
    std::unique_ptr<RenderDevice> device = std::make_unique<RenderDevice>();
    bool ready = false;
    Setting() {
        if (devCreateOrResize(*device, 640, 480) != 1) return;
        devConstructEffectTable(*device);
        devViewportFull(*device);
        drawDeviceUse(device.get());
        fontsAttachDevice(device.get());
        textFontBuild();
        ready = true;
    }
};

Setting& setting() {
    static Setting s;
    return s;
}

void drawStringScript(benchmark::State& state) {
    if (!setting().ready) return state.SkipWithError("no device");
    benchScriptOpen(state,
                    "char t[128];\nvoid OPEN()\n{\nint k;\nstrcpy(t, \"" + hundredCharacters() +
                        "\");\nfor (k = 0; k < " + std::to_string(DRAWS) +
                        "; k++) {\ndrawString(10.0, 20.0, t, 0.5, 1.0, 1.0, 1.0);\n}\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n",
                    DRAWS);
}

void fontDrawStringCpp(benchmark::State& state) {
    Setting& s = setting();
    if (!s.ready) return state.SkipWithError("no device");
    const std::string text = hundredCharacters();
    for (auto _ : state)
        for (int k = 0; k < DRAWS; ++k) {
            devSetState(*s.device, 6, 1);
            devSetState(*s.device, 1, 0);
            fontDrawString(textFont, 10.0f, 20.0f, text.c_str(), 0.5f, 1.0f, 1.0f, 1.0f);
            devSetState(*s.device, 1, 1);
            devSetState(*s.device, 6, 0);
        }
    state.SetItemsProcessed(state.iterations() * DRAWS);
}

BENCHMARK(drawStringScript)->Unit(benchmark::kMillisecond);
BENCHMARK(fontDrawStringCpp)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return runRatioBenchmarks(argc, argv, true, {
        {"100 characters, 1,000 draws", "drawString from a script / fontDrawString from C++", "drawStringScript",
         "fontDrawStringCpp"},
    });
}
