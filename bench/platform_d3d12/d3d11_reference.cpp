// The Direct3D 11 side of the Direct3D 12 benchmarks: the same work on the GL stand-in, off screen.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/d3d11/d3d11_device.h"

namespace {

constexpr uint32_t SIZE = 320;

struct Reference {
    D3D11Ref<D3D11Device> device;
    D3D11Ref<D3D11DeviceContext> context;
    D3D11Ref<D3D11SwapChain> swapChain;
    D3D11Ref<D3D11Texture2D> backBuffer;
    D3D11Ref<D3D11RenderTargetView> target;
    D3D11Ref<D3D11Buffer> dynamic;

    bool make() {
        DXGI_SWAP_CHAIN_DESC desc{};
        desc.BufferDesc = {SIZE, SIZE * 3 / 4, {60, 1}, DXGI_FORMAT_R8G8B8A8_UNORM, 0, 0};
        desc.SampleDesc = {1, 0};
        desc.BufferCount = 1;
        if (FAILED(D3D11CreateDeviceAndSwapChain(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, nullptr, 0, 7, &desc,
                                                 swapChain.put(), device.put(), nullptr, context.put()))) {
            std::fprintf(stderr, "no GL device: %s\n", d3d11LastCreateError().c_str());
            return false;
        }
        swapChain->GetBuffer(0, backBuffer.put());
        device->CreateRenderTargetView(backBuffer.get(), nullptr, target.put());
        D3D11_BUFFER_DESC bd{256, D3D11_USAGE_DYNAMIC, D3D11_BIND_VERTEX_BUFFER, D3D11_CPU_ACCESS_WRITE, 0, 0};
        device->CreateBuffer(&bd, nullptr, dynamic.put());
        return true;
    }
};

Reference& reference() {
    static Reference r;
    static bool made = r.make();
    if (!made) std::abort();
    return r;
}

void BM_D3D11ClearPresentFrame(benchmark::State& state) {
    Reference& r = reference();
    const float colour[4] = {0.2f, 0.4f, 0.6f, 1.0f};
    for (auto _ : state) {
        r.context->ClearRenderTargetView(r.target.get(), colour);
        r.swapChain->Present(0, 0);
        r.context->Flush();  // the GL stand-in's way of handing a frame over
    }
}
BENCHMARK(BM_D3D11ClearPresentFrame);

void BM_D3D11WriteDiscard256(benchmark::State& state) {
    Reference& r = reference();
    uint8_t bytes[256];
    std::memset(bytes, 7, sizeof bytes);
    for (auto _ : state) {
        D3D11_MAPPED_SUBRESOURCE mapped;
        r.context->Map(r.dynamic.get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped);
        std::memcpy(mapped.pData, bytes, sizeof bytes);
        r.context->Unmap(r.dynamic.get(), 0);
        ++bytes[0];
    }
}
BENCHMARK(BM_D3D11WriteDiscard256);

}  // namespace
