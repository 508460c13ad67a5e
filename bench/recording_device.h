#pragma once

// A recording device for benchmarks that compile effects without drawing: made on first use and kept
// for the program's life, with its swap chain and context.

#include "platform/d3d11/d3d11_device.h"

inline D3D11Device* recordingDevice()
{
    static D3D11Device* device = [] {
        DXGI_SWAP_CHAIN_DESC desc{};
        desc.BufferDesc.Width = 16;
        desc.BufferDesc.Height = 16;
        desc.BufferDesc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
        desc.BufferCount = 1;
        D3D11SwapChain* chain = nullptr;
        D3D11Device* made = nullptr;
        D3D11DeviceContext* context = nullptr;
        d3d11CreateRecordingDevice(&desc, nullptr, &chain, &made, &context);
        return made;
    }();
    return device;
}

// A whole render device on the recording double (every call recorded, nothing drawn), for benchmarks
// of the work the processor does around draws: made on first use and kept.
#include "device/render_device.h"
#include "device/d3d11/device_d3d11.h"

#include <cstdlib>

inline RenderDevice& recordingRenderDevice()
{
    static RenderDevice* device = [] {
        devCreateDeviceFn = d3d11CreateRecordingDeviceAndSwapChain;
        auto* made = new RenderDevice();
        if (devCreateOrResize(*made, 64, 64) != 1) std::abort();
        return made;
    }();
    return *device;
}
