// 1,000 fxDrawBubble calls (world matrix, light matrix and constants set per call, then the draw)
// against 1,000 plain draws of the same sphere buffer with its effect and constants fixed, on the
// recording device (the processor's share of the draw).

#include <benchmark/benchmark.h>

#include "apps/player_setup.h"
#include "builtins/simulation/volumes/effect_draws.h"
#include "device/effects/effect_compile.h"
#include "device/draw/object_draw.h"
#include "device/render_device.h"
#include "device/view_matrices.h"
#include "device/d3d11/device_d3d11.h"
#include "host/builtin_registration.h"
#include "host/builtin_table.h"
#include "platform/d3d11/d3d11_device.h"
#include "ratio_reporter.h"
#include "render/drawing/draw_device.h"
#include "script/script_records.h"

#include <cstring>

namespace {

constexpr int32_t DRAWS = 1000;
// Must equal the row's text character for character, since the row is found with strcmp.
constexpr const char* BUBBLE = "int fxDrawBubble(vector pos,float scale,vector veclight,vector amb,vector color,float alpha,int nt)";

// Sets up the device, effects, view and arguments once for both benchmarks. When the device cannot
// be created or the row is not found, row stays null, and bubbleBuiltin then reports an error
// instead of calling through it.
struct BubbleBench {
    RenderDevice* dev = nullptr;
    const BuiltinRow* row = nullptr;
    ScriptVariable args[7] = {};
    float pos[3] = {0, 0, 10}, light[3] = {0, 0, 1}, amb[3] = {0, 0, 0}, colour[3] = {1, 0, 0};

    BubbleBench() {
        // The creation function has to be replaced before devCreateOrResize, so that the device
        // made there is the recording one.
        devCreateDeviceFn = d3d11CreateRecordingDeviceAndSwapChain;
        dev = new RenderDevice;
        if (devCreateOrResize(*dev, 64, 64) != 1) return;
        devLoadEffectTable(*dev);
        drawDeviceUse(dev);
        devSetProjection(*dev, 64, 64);
        Mat4 identity;
        mat4Identity(identity);
        devSetView(*dev, identity);
        playerStaticSetup();
        // The !row condition ends the search at the first match.
        for (int32_t i = 0; i < BUILTIN_FUNCTION_ROWS && !row; ++i) {
            const BuiltinRow* r = builtinFunctionRow(i);
            if (r->text && std::strcmp(r->text, BUBBLE) == 0) row = r;
        }
        // A null entry marks a scalar parameter. The loop turns entries 0, 2, 3 and 4 into
        // vectors, 6 into an int, and 1 and 5 into floats.
        float* vectors[7] = {pos, nullptr, light, amb, colour, nullptr, nullptr};
        for (int32_t k = 0; k < 7; ++k) {
            args[k].kind = vectors[k] ? VAR_STRUCT : k == 6 ? VAR_INT : VAR_FLOAT;
            args[k].floatData = vectors[k];
        }
        // The scalars are set after the loop, which has written a null floatData into their slots.
        args[1].floatValue = 2.0f;
        args[5].floatValue = 1.0f;
        args[6].intValue = 0;
        if (row) row->intHandler(args, nullptr, nullptr);  // builds the sphere and its effect
    }
};

BubbleBench& bench() {
    static BubbleBench b;
    return b;
}

void bubbleBuiltin(benchmark::State& state) {
    BubbleBench& b = bench();
    if (!b.row) {
        state.SkipWithError("no fxDrawBubble row");
        return;
    }
    for (auto _ : state)
        for (int32_t i = 0; i < DRAWS; ++i) benchmark::DoNotOptimize(b.row->intHandler(b.args, nullptr, nullptr));
}

// Draws the buffer and effect that the warm-up call in the fixture has built, so bench() must run
// before f.geometry is tested. Without a buffer the benchmark is skipped with an error.
void bubblePlainDraw(benchmark::State& state) {
    BubbleBench& b = bench();
    FxKind& f = fxKinds[FX_BUBBLE];
    if (!f.geometry) {
        state.SkipWithError("no bubble buffer");
        return;
    }
    Mat4 world;
    mat4Identity(world);
    // The same position as pos in the built-in's arguments. The matrix is built once, outside the
    // timed loop.
    mat4AddTranslation(world, 0, 0, 10);
    for (auto _ : state)
        for (int32_t i = 0; i < DRAWS; ++i) {
            devSetWorld(*b.dev, world);
            devSetDrawEffect(*b.dev, f.effect);
            devSetGeometry(*b.dev, f.geometry);
            devDrawBuffer(*b.dev);
            // The effect is cleared after each draw and set again for the next, so both device
            // calls are part of the plain draw's cost.
            devSetDrawEffect(*b.dev, nullptr);
        }
}

}  // namespace

BENCHMARK(bubbleBuiltin)->MeasureProcessCPUTime();
BENCHMARK(bubblePlainDraw)->MeasureProcessCPUTime();

int main(int argc, char** argv)
{
    return runRatioBenchmarks(argc, argv, true,
                              {{"bubble", "built-in/plain draw", "bubbleBuiltin", "bubblePlainDraw"}});
}
