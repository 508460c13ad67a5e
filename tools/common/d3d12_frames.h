#pragma once

// The frame cycle of the Direct3D 12 back end, for the stand-in's demo and benchmark: a swap chain of
// two back buffers, and per buffer an allocator and a fence with its event. A frame resets its
// buffer's allocator (the present of its last frame was waited for), moves the buffer to the
// render-target state, lets the caller record, moves the buffer back to the present state, presents
// and waits for the present's fence (10 seconds at most).

#include <cstdio>
#include <functional>

#include "platform/d3d12/d3d12_stand_in.h"
#include "platform/d3d12/dxgi_shapes.h"
#include "platform/d3d12/win_event.h"

// After the stand-in's headers, which bring the Linux stubs DirectX-Headers need first.
#include <directx/d3dx12.h>
#include <wsl/wrladapter.h>

struct D3D12Frames {
    template <class T>
    using Ref = Microsoft::WRL::ComPtr<T>;

    Ref<ID3D12Device> device;
    Ref<ID3D12CommandQueue> queue;
    Ref<IDXGISwapChain3> swapChain;
    Ref<ID3D12DescriptorHeap> rtvHeap;
    Ref<ID3D12CommandAllocator> allocators[2];
    Ref<ID3D12Resource> backBuffers[2];
    Ref<ID3D12Fence> fences[2];
    uint64_t fenceValues[2] = {1, 1};
    HANDLE events[2] = {};

    D3D12Frames() = default;
    D3D12Frames(const D3D12Frames&) = delete;
    D3D12Frames& operator=(const D3D12Frames&) = delete;
    ~D3D12Frames() {
        for (HANDLE event : events) {
            if (event) CloseHandle(event);
        }
    }

    // The device on the loader's first Vulkan device and the swap chain, off screen for a null window;
    // false, saying why on standard error, when a step fails.
    bool make(const char* tool, UINT width, UINT height, void* window) {
        Ref<IDXGIFactory4> factory;
        if (FAILED(CreateDXGIFactory2(0, IID_PPV_ARGS(factory.ReleaseAndGetAddressOf()))) ||
            FAILED(D3D12CreateDevice(nullptr, D3D_FEATURE_LEVEL_12_1, IID_PPV_ARGS(device.ReleaseAndGetAddressOf())))) {
            std::fprintf(stderr, "%s: no Direct3D 12 device: %s\n", tool, d3d12LastCreateError().c_str());
            return false;
        }
        const D3D12_COMMAND_QUEUE_DESC queueDesc{D3D12_COMMAND_LIST_TYPE_DIRECT, 0, D3D12_COMMAND_QUEUE_FLAG_NONE, 0};
        DXGI_SWAP_CHAIN_DESC1 desc{};
        desc.Width = width;
        desc.Height = height;
        desc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
        desc.SampleDesc = {1, 0};
        desc.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
        desc.BufferCount = 2;
        desc.SwapEffect = DXGI_SWAP_EFFECT_FLIP_SEQUENTIAL;
        Ref<IDXGISwapChain1> chain;
        const D3D12_DESCRIPTOR_HEAP_DESC heapDesc{D3D12_DESCRIPTOR_HEAP_TYPE_RTV, 2, D3D12_DESCRIPTOR_HEAP_FLAG_NONE,
                                                  0};
        bool made = SUCCEEDED(device->CreateCommandQueue(&queueDesc, IID_PPV_ARGS(queue.ReleaseAndGetAddressOf()))) &&
                    SUCCEEDED(factory->CreateSwapChainForHwnd(queue.Get(), window, &desc, nullptr, nullptr,
                                                              chain.ReleaseAndGetAddressOf())) &&
                    SUCCEEDED(chain->QueryInterface(IID_PPV_ARGS(swapChain.ReleaseAndGetAddressOf()))) &&
                    SUCCEEDED(device->CreateDescriptorHeap(&heapDesc, IID_PPV_ARGS(rtvHeap.ReleaseAndGetAddressOf())));
        if (made) factory->MakeWindowAssociation(window, DXGI_MWA_NO_ALT_ENTER);
        for (UINT i = 0; i < 2 && made; ++i) {
            made = SUCCEEDED(swapChain->GetBuffer(i, IID_PPV_ARGS(backBuffers[i].ReleaseAndGetAddressOf()))) &&
                   SUCCEEDED(device->CreateCommandAllocator(D3D12_COMMAND_LIST_TYPE_DIRECT,
                                                            IID_PPV_ARGS(allocators[i].ReleaseAndGetAddressOf()))) &&
                   SUCCEEDED(
                       device->CreateFence(0, D3D12_FENCE_FLAG_NONE, IID_PPV_ARGS(fences[i].ReleaseAndGetAddressOf())));
            if (made) device->CreateRenderTargetView(backBuffers[i].Get(), nullptr, rtv(i));
            events[i] = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        }
        if (!made) std::fprintf(stderr, "%s: the queue, swap chain or frame objects could not be made\n", tool);
        return made;
    }

    D3D12_CPU_DESCRIPTOR_HANDLE rtv(UINT i) {
        D3D12_CPU_DESCRIPTOR_HANDLE handle = rtvHeap->GetCPUDescriptorHandleForHeapStart();
        handle.ptr += i * device->GetDescriptorHandleIncrementSize(D3D12_DESCRIPTOR_HEAP_TYPE_RTV);
        return handle;
    }

    // Waits for the fence of buffer `f` to reach the value signalled for it, then moves that value on.
    bool waitFor(const char* tool, UINT f) {
        fences[f]->SetEventOnCompletion(fenceValues[f], events[f]);
        if (WaitForSingleObjectEx(events[f], 10000, FALSE) != WAIT_OBJECT_0) {
            std::fprintf(stderr, "%s: the GPU did not finish within 10 seconds\n", tool);
            return false;
        }
        ++fenceValues[f];
        return true;
    }

    // One frame. `record` gets the list and the buffer's index with the buffer in the render-target
    // state and answers the state it leaves the buffer in.
    bool frame(const char* tool, const std::function<D3D12_RESOURCE_STATES(ID3D12GraphicsCommandList*, UINT)>& record) {
        const UINT f = swapChain->GetCurrentBackBufferIndex();
        ID3D12Resource* buffer = backBuffers[f].Get();
        allocators[f]->Reset();
        Ref<ID3D12GraphicsCommandList> list;
        if (FAILED(device->CreateCommandList(0, D3D12_COMMAND_LIST_TYPE_DIRECT, allocators[f].Get(), nullptr,
                                             IID_PPV_ARGS(list.ReleaseAndGetAddressOf()))))
            return false;
        auto barrier = CD3DX12_RESOURCE_BARRIER::Transition(buffer, D3D12_RESOURCE_STATE_PRESENT,
                                                            D3D12_RESOURCE_STATE_RENDER_TARGET);
        list->ResourceBarrier(1, &barrier);
        const D3D12_RESOURCE_STATES left = record(list.Get(), f);
        barrier = CD3DX12_RESOURCE_BARRIER::Transition(buffer, left, D3D12_RESOURCE_STATE_PRESENT);
        list->ResourceBarrier(1, &barrier);
        if (FAILED(list->Close())) return false;
        ID3D12CommandList* lists[] = {list.Get()};
        queue->ExecuteCommandLists(1, lists);
        queue->Signal(fences[f].Get(), fenceValues[f]);
        swapChain->Present(1, 0);
        return waitFor(tool, f);
    }
};
