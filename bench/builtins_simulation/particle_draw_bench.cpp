// Drawing 10,000 fixed particles: as one quad each (projected, queued and flushed through the quad
// batches) against the same particles baked into one buffer drawn with the particle effect, on the
// recording device (the processor's share of the draw).

#include <benchmark/benchmark.h>

#include <cstdio>

#include "builtins/scene/effects/script_effects.h"
#include "builtins/simulation/particles/petals_draw.h"
#include "builtins/simulation/particles/petals_emitters.h"
#include "builtins/simulation/particles/petals_static.h"
#include "builtins/simulation/particles/petals_system.h"
#include "device/effects/effect_compile.h"
#include "device/render_device.h"
#include "device/view_matrices.h"
#include "device/d3d11/device_d3d11.h"
#include "platform/d3d11/d3d11_device.h"
#include "ratio_reporter.h"
#include "render/drawing/draw_device.h"

namespace {

// The emit loop lays these out as a 100 x 100 square, one particle per cell.
constexpr int32_t PARTICLES = 10000;

// Both systems get identical particles, so the two benchmarks differ only in the way the particles
// are drawn.
struct DrawBench {
    RenderDevice* dev = nullptr;
    PetalsSystem* systems[2] = {};  // dynamic, baked

    DrawBench() {
        // The hook has to be in place before devCreateOrResize, so that the device is created as
        // the recording one.
        devCreateDeviceFn = d3d11CreateRecordingDeviceAndSwapChain;
        dev = new RenderDevice;
        if (devCreateOrResize(*dev, 64, 64) != 1) return;
        devLoadEffectTable(*dev);
        drawDeviceUse(dev);
        devSetProjection(*dev, 64, 64);
        Mat4 identity;
        mat4Identity(identity);
        devSetView(*dev, identity);
        // The loop variable is a reference to the array slot, so each new system lands in systems.
        // Particle 250 gets x = 50 - 50 = 0 and y = 2 - 50 = -48, at depth 100.
        for (PetalsSystem*& s : systems) {
            s = petalsInitSystem(PARTICLES);
            for (int32_t i = 0; i < PARTICLES; ++i)
                petalsEmitFixed(s, Vec3{float(i % 100) - 50.0f, float(i / 100) - 50.0f, 100.0f}, Vec3{1, 1, 1}, 1.0f, 0);
        }
        // Only the second system is baked, and this comes after its last particle is emitted so
        // that the buffer can hold them all.
        petalsGenerateCore(systems[1]);
        petalsUseStaticEffect(systems[1]);
    }
};

// The first call builds the device and both systems. Later calls return the same instance, so the
// setup stays outside the timed loops.
DrawBench& bench() {
    static DrawBench b;
    return b;
}

// Which is the index into systems, 0 for dynamic and 1 for baked, and is fixed at compile time.
template <int32_t Which>
void drawParticles(benchmark::State& state) {
    DrawBench& b = bench();
    for (auto _ : state) {
        petalsRenderSystem(b.systems[Which], 64.0f, 64.0f, Vec3{}, 10000.0f);
        benchmark::DoNotOptimize(b.dev->quadCount);
    }
}

void particlesDynamic(benchmark::State& state) { drawParticles<0>(state); }
void particlesBaked(benchmark::State& state) { drawParticles<1>(state); }

}  // namespace

BENCHMARK(particlesDynamic)->MeasureProcessCPUTime();
BENCHMARK(particlesBaked)->MeasureProcessCPUTime();

int main(int argc, char** argv)
{
    return runRatioBenchmarks(argc, argv, true, {{"particles", "dynamic/baked", "particlesDynamic", "particlesBaked"}});
}
