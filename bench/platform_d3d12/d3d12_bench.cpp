// The Direct3D 12 stand-in against the Direct3D 11 one in the same run (d3d11_reference.cpp): a
// cleared, presented off-screen frame with the back end's frame cycle (its fence waited for, as each
// present of the back end does; the GL reference flushes), and 256-byte writes through an upload
// buffer that stays mapped against WRITE_DISCARD maps of a Direct3D 11 dynamic buffer.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/d3d12/d3d12_stand_in.h"
#include "platform/d3d12/dxgi_shapes.h"
#include "platform/d3d12/win_event.h"
#include "ratio_reporter.h"

#include <directx/d3dx12.h>
#include <wsl/wrladapter.h>

using Microsoft::WRL::ComPtr;

namespace {

constexpr UINT WIDTH = 320, HEIGHT = 240;
constexpr UINT64 UPLOAD_BYTES = 64 * 1024;

struct Frames {
    ComPtr<ID3D12Device> device;
    ComPtr<ID3D12CommandQueue> queue;
    ComPtr<IDXGISwapChain3> swapChain;
    ComPtr<ID3D12DescriptorHeap> rtvHeap;
    ComPtr<ID3D12CommandAllocator> allocators[2];
    ComPtr<ID3D12Resource> backBuffers[2];
    ComPtr<ID3D12Fence> fences[2];
    uint64_t fenceValues[2] = {1, 1};
    HANDLE events[2] = {};
    ComPtr<ID3D12Resource> upload;
    uint8_t* mapped = nullptr;

    bool make() {
        ComPtr<IDXGIFactory4> factory;
        if (FAILED(CreateDXGIFactory2(0, IID_PPV_ARGS(factory.ReleaseAndGetAddressOf()))) ||
            FAILED(D3D12CreateDevice(nullptr, D3D_FEATURE_LEVEL_12_1, IID_PPV_ARGS(device.ReleaseAndGetAddressOf())))) {
            std::fprintf(stderr, "no Direct3D 12 device: %s\n", d3d12LastCreateError().c_str());
            return false;
        }
        const D3D12_COMMAND_QUEUE_DESC queueDesc{D3D12_COMMAND_LIST_TYPE_DIRECT, 0, D3D12_COMMAND_QUEUE_FLAG_NONE, 0};
        device->CreateCommandQueue(&queueDesc, IID_PPV_ARGS(queue.ReleaseAndGetAddressOf()));
        DXGI_SWAP_CHAIN_DESC1 desc{WIDTH,
                                   HEIGHT,
                                   DXGI_FORMAT_R8G8B8A8_UNORM,
                                   FALSE,
                                   {1, 0},
                                   DXGI_USAGE_RENDER_TARGET_OUTPUT,
                                   2,
                                   DXGI_SCALING_STRETCH,
                                   DXGI_SWAP_EFFECT_FLIP_SEQUENTIAL,
                                   DXGI_ALPHA_MODE_UNSPECIFIED,
                                   0};
        ComPtr<IDXGISwapChain1> chain;
        factory->CreateSwapChainForHwnd(queue.Get(), nullptr, &desc, nullptr, nullptr, chain.ReleaseAndGetAddressOf());
        chain->QueryInterface(IID_PPV_ARGS(swapChain.ReleaseAndGetAddressOf()));
        const D3D12_DESCRIPTOR_HEAP_DESC heapDesc{D3D12_DESCRIPTOR_HEAP_TYPE_RTV, 2, D3D12_DESCRIPTOR_HEAP_FLAG_NONE,
                                                  0};
        device->CreateDescriptorHeap(&heapDesc, IID_PPV_ARGS(rtvHeap.ReleaseAndGetAddressOf()));
        for (UINT i = 0; i < 2; ++i) {
            swapChain->GetBuffer(i, IID_PPV_ARGS(backBuffers[i].ReleaseAndGetAddressOf()));
            device->CreateRenderTargetView(backBuffers[i].Get(), nullptr, rtv(i));
            device->CreateCommandAllocator(D3D12_COMMAND_LIST_TYPE_DIRECT,
                                           IID_PPV_ARGS(allocators[i].ReleaseAndGetAddressOf()));
            device->CreateFence(0, D3D12_FENCE_FLAG_NONE, IID_PPV_ARGS(fences[i].ReleaseAndGetAddressOf()));
            events[i] = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        }
        const CD3DX12_HEAP_PROPERTIES heap(D3D12_HEAP_TYPE_UPLOAD);
        const CD3DX12_RESOURCE_DESC bufferDesc = CD3DX12_RESOURCE_DESC::Buffer(UPLOAD_BYTES);
        device->CreateCommittedResource(&heap, D3D12_HEAP_FLAG_NONE, &bufferDesc, D3D12_RESOURCE_STATE_GENERIC_READ,
                                        nullptr, IID_PPV_ARGS(upload.ReleaseAndGetAddressOf()));
        const D3D12_RANGE nothingRead{0, 0};
        return SUCCEEDED(upload->Map(0, &nothingRead, reinterpret_cast<void**>(&mapped)));
    }

    D3D12_CPU_DESCRIPTOR_HANDLE rtv(UINT i) {
        D3D12_CPU_DESCRIPTOR_HANDLE handle = rtvHeap->GetCPUDescriptorHandleForHeapStart();
        handle.ptr += i * device->GetDescriptorHandleIncrementSize(D3D12_DESCRIPTOR_HEAP_TYPE_RTV);
        return handle;
    }

    void frame() {
        const UINT f = swapChain->GetCurrentBackBufferIndex();
        allocators[f]->Reset();
        ComPtr<ID3D12GraphicsCommandList> list;
        device->CreateCommandList(0, D3D12_COMMAND_LIST_TYPE_DIRECT, allocators[f].Get(), nullptr,
                                  IID_PPV_ARGS(list.ReleaseAndGetAddressOf()));
        auto barrier = CD3DX12_RESOURCE_BARRIER::Transition(backBuffers[f].Get(), D3D12_RESOURCE_STATE_PRESENT,
                                                            D3D12_RESOURCE_STATE_RENDER_TARGET);
        list->ResourceBarrier(1, &barrier);
        const float colour[4] = {0.2f, 0.4f, 0.6f, 1.0f};
        list->ClearRenderTargetView(rtv(f), colour, 0, nullptr);
        barrier = CD3DX12_RESOURCE_BARRIER::Transition(backBuffers[f].Get(), D3D12_RESOURCE_STATE_RENDER_TARGET,
                                                       D3D12_RESOURCE_STATE_PRESENT);
        list->ResourceBarrier(1, &barrier);
        list->Close();
        ID3D12CommandList* lists[] = {list.Get()};
        queue->ExecuteCommandLists(1, lists);
        queue->Signal(fences[f].Get(), fenceValues[f]);
        swapChain->Present(1, 0);
        fences[f]->SetEventOnCompletion(fenceValues[f], events[f]);
        WaitForSingleObjectEx(events[f], 10000, FALSE);
        ++fenceValues[f];
    }
};

Frames& frames() {
    static Frames f;
    static bool made = f.make();
    if (!made) std::abort();
    return f;
}

void BM_D3D12ClearPresentFrame(benchmark::State& state) {
    Frames& f = frames();
    for (auto _ : state) f.frame();
}
BENCHMARK(BM_D3D12ClearPresentFrame);

void BM_D3D12MappedUploadWrite256(benchmark::State& state) {
    Frames& f = frames();
    uint8_t bytes[256];
    std::memset(bytes, 7, sizeof bytes);
    uint64_t at = 0;
    for (auto _ : state) {
        std::memcpy(f.mapped + at, bytes, sizeof bytes);
        benchmark::ClobberMemory();
        at = (at + 256) % UPLOAD_BYTES;
        ++bytes[0];
    }
}
BENCHMARK(BM_D3D12MappedUploadWrite256);

}  // namespace

int main(int argc, char** argv) {
    return runRatioBenchmarks(
        argc, argv, false,
        {{"cleared, presented frame", "d3d12 / d3d11", "BM_D3D12ClearPresentFrame", "BM_D3D11ClearPresentFrame"},
         {"256-byte write", "d3d12 mapped upload / d3d11 write-discard", "BM_D3D12MappedUploadWrite256",
          "BM_D3D11WriteDiscard256"}});
}
