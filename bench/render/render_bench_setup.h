#pragma once

// What the render benchmarks set up alike: a render device on the recording double (every call
// recorded, nothing drawn) with its effect table, a scene on it, built-in effects compiled on it, the
// benchmark's fixture made once, and the draws a benchmark iteration made.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "device/buffers/effect_buffer.h"
#include "device/effects/effect_compile.h"
#include "device/buffers/effect_storage.h"
#include "device/d3d11/device_d3d11.h"
#include "device/render_device.h"
#include "platform/d3d11/d3d11_device.h"
#include "render/effects/builtin_effect_texts.h"
#include "scene/scene_context.h"

// A new 64 x 64 recording device with the device effect table loaded; null when it can't be made.
inline RenderDevice* benchRecordingDevice()
{
    devCreateDeviceFn = d3d11CreateRecordingDeviceAndSwapChain;
    auto* dev = new RenderDevice;
    if (devCreateOrResize(*dev, 64, 64) != 1) {
        delete dev;
        return nullptr;
    }
    devLoadEffectTable(*dev);
    return dev;
}

// A scene drawing on `dev`, no clone current, level of detail off.
inline SceneContext* benchScene(RenderDevice* dev)
{
    SceneContext* scene = sceneAllocate();
    scene->device = dev;
    scene->currentClone = -1;
    scene->lodDistance = -1;
    return scene;
}

// The built-in effect `slot` compiled on `dev` (a compile error is printed; the buffer is kept).
inline EffectBuffer* benchBuiltinEffect(RenderDevice& dev, int32_t slot)
{
    EffectBuffer* e = constructEffectBuffer(new EffectBuffer);
    devBufferAttach(*e, dev);
    char* error = devBufferSetEffect(*e, builtinEffectText(slot));
    if (error != nullptr) std::fprintf(stderr, "%s\n", error);
    std::free(error);
    return e;
}

// The benchmark's fixture `B`, made by its make() on first use and kept for the program's life.
template <class B>
B& benchFixture()
{
    static B b;
    static const bool made = b.make();
    if (!made) std::fprintf(stderr, "no recording device\n");
    return b;
}

// Draws a benchmark iteration made, as the counter "draws"; the device's count starts again.
inline void benchCountDraws(benchmark::State& state, RenderDevice& dev)
{
    state.counters["draws"] = double(dev.drawCalls) / double(state.iterations());
    dev.drawCalls = 0;
}
