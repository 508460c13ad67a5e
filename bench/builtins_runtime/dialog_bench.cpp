// drawSingleDialog of a 20-item dialog called from a script loop against bwDrawDialog called from C++
// on the same dialog, on the recording device: what is left is the built-in's own cost (the call, the
// look-up, the layer, the option cell and the binding walk).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "apps/player_setup.h"
#include "device/device_log.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/d3d11/device_d3d11.h"
#include "gui/dialog_draw.h"
#include "gui/dialog_model.h"
#include "gui/windowing.h"
#include "host/main_program.h"
#include "platform/d3d11/d3d11_device.h"
#include "player/window/input_state.h"
#include "ratio_reporter.h"
#include "script/run/executor.h"
#include "script/compile/name_lookups.h"
#include "script/script_program.h"

namespace {

constexpr int32_t CALLS = 100;  // drawSingleDialog calls a round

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

// OPEN builds the dialog (ten buttons, five check boxes, five sliders, one row bound to a button);
// draw() calls drawSingleDialog CALLS times.
const char* const PROGRAM =
    "int d;\n"
    "void pressed()\n{\n}\n"
    "void draw()\n{\n    int k;\n    for (k = 0; k < 100; k++)\n    {\n        drawSingleDialog(d, 1);\n    }\n}\n"
    "void OPEN()\n{\n    int k;\n    d = newDialog(\"Bench\", 10, 40, 1000, 700);\n"
    "    for (k = 0; k < 10; k++)\n    {\n        newButton(d, k + 1, \"\", k * 90, 0, 80, 24);\n    }\n"
    "    for (k = 0; k < 5; k++)\n    {\n        newCheckBox(d, k + 20, \"\", k * 90, 40, 80, 24);\n    }\n"
    "    for (k = 0; k < 5; k++)\n    {\n        newSlider(d, k + 30, 5, 0, 10, k * 120, 80, 110, 20);\n    }\n"
    "    setEvent(d, 1, \"pressed\");\n}\n"
    "void LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";

CompiledFunction* drawFunction() {
    static CompiledFunction* draw = [] {
        guiDevice = &device();
        bwInitWindowManager(windowManager);
        windowManager.screenWidth = 1024;
        windowManager.screenHeight = 768;
        playerStaticSetup();
        mainProgramText = PROGRAM;
        if (!compileMainProgram(1)) std::abort();
        runScriptFunction(mainProgram->openFn, nullptr, nullptr);
        return functionTableEntry(mainProgram->openFn, findFunctionIndex(mainProgram->openFn, "draw"));
    }();
    return draw;
}

void scriptLoop(benchmark::State& state) {
    CompiledFunction* draw = drawFunction();
    inputState = InputState{};
    for (auto _ : state) runScriptFunction(draw, nullptr, nullptr);
    state.SetItemsProcessed(state.iterations() * CALLS);
}
BENCHMARK(scriptLoop)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void directCalls(benchmark::State& state) {
    drawFunction();
    bwDialog* d = bwDialogAt(0);
    inputState = InputState{};
    for (auto _ : state)
        for (int32_t i = 0; i < CALLS; ++i) {
            bwDrawAsFocused(windowManager);
            benchmark::DoNotOptimize(bwDrawDialog(windowManager, d));
        }
    state.SetItemsProcessed(state.iterations() * CALLS);
}
BENCHMARK(directCalls)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter(true);  // processor time: the machine is shared
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("drawSingleDialog", "20 items from a script loop / bwDrawDialog from C++",
                        "scriptLoop/process_time", "directCalls/process_time");
    dropMainProgram();
    guiTablesReset();
    guiDevice = nullptr;
    return 0;
}
