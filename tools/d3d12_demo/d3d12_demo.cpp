// Presents frames through the Direct3D 12 stand-in, with the frame cycle the back end uses: per
// frame the allocator of its back buffer is reset, the buffer goes to the render-target state, is
// cleared, goes back to the present state, and the present's fence is waited for. Off screen by
// default; with --window in a window made for Vulkan (under Xvfb: xvfb-run d3d12_demo --window).

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/d3d12/d3d12_stand_in.h"
#include "platform/d3d12/dxgi_shapes.h"
#include "platform/d3d12/win_event.h"
#include "platform/window/window_system.h"
#include "tool_args.h"

#include <directx/d3dx12.h>
#include <wsl/wrladapter.h>

using Microsoft::WRL::ComPtr;

namespace {

const char* USAGE =
    "usage: d3d12_demo [--size WxH] [--frames N] [--capture FILE.ppm] [--window]\n"
    "Clears to (0.2, 0.4, 0.6, 1) and presents N frames (3 by default; with --window and no --frames,\n"
    "until the window is closed) through the Direct3D 12 stand-in, off screen or in a window, and\n"
    "writes the last frame as a PPM. Prints the adapter's name first. Status 1 when the device, the\n"
    "window or the capture fails, 2 for a wrong command line.\n";

constexpr DWORD WAIT_BOUND_MS = 10000;

intptr_t windowProcedure(WinWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == WM_DESTROY) winPostQuitMessage(0);
    return winDefWindowProc(window, message, wParam, lParam);
}

// False once the window was closed.
bool pumpWindow() {
    WinMessage message;
    while (winPeekMessage(&message)) {
        if (message.message == WM_QUIT) return false;
        winTranslateMessage(&message);
        winDispatchMessage(&message);
    }
    return true;
}

struct Demo {
    int width = 320, height = 240;
    ComPtr<ID3D12Device> device;
    ComPtr<ID3D12CommandQueue> queue;
    ComPtr<IDXGISwapChain3> swapChain;
    ComPtr<ID3D12DescriptorHeap> rtvHeap;
    ComPtr<ID3D12CommandAllocator> allocators[2];
    ComPtr<ID3D12Resource> backBuffers[2];
    ComPtr<ID3D12Fence> fences[2];
    uint64_t fenceValues[2] = {1, 1};
    HANDLE fenceEvents[2] = {};

    ~Demo() {
        for (HANDLE event : fenceEvents) {
            if (event) CloseHandle(event);
        }
    }

    bool make(void* window) {
        ComPtr<IDXGIFactory4> factory;
        if (FAILED(CreateDXGIFactory2(0, IID_PPV_ARGS(factory.ReleaseAndGetAddressOf())))) return false;
        if (FAILED(D3D12CreateDevice(nullptr, D3D_FEATURE_LEVEL_12_1, IID_PPV_ARGS(device.ReleaseAndGetAddressOf())))) {
            std::fprintf(stderr, "d3d12_demo: no device: %s\n", d3d12LastCreateError().c_str());
            return false;
        }
        std::printf("adapter: %s\n", d3d12AdapterName(device.Get()).c_str());
        const D3D12_COMMAND_QUEUE_DESC queueDesc{D3D12_COMMAND_LIST_TYPE_DIRECT, 0, D3D12_COMMAND_QUEUE_FLAG_NONE, 0};
        if (FAILED(device->CreateCommandQueue(&queueDesc, IID_PPV_ARGS(queue.ReleaseAndGetAddressOf())))) return false;
        DXGI_SWAP_CHAIN_DESC1 desc{UINT(width),
                                   UINT(height),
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
        if (FAILED(factory->CreateSwapChainForHwnd(queue.Get(), window, &desc, nullptr, nullptr,
                                                   chain.ReleaseAndGetAddressOf())) ||
            FAILED(chain->QueryInterface(IID_PPV_ARGS(swapChain.ReleaseAndGetAddressOf()))))
            return false;
        factory->MakeWindowAssociation(window, DXGI_MWA_NO_ALT_ENTER);
        const D3D12_DESCRIPTOR_HEAP_DESC heapDesc{D3D12_DESCRIPTOR_HEAP_TYPE_RTV, 2, D3D12_DESCRIPTOR_HEAP_FLAG_NONE,
                                                  0};
        if (FAILED(device->CreateDescriptorHeap(&heapDesc, IID_PPV_ARGS(rtvHeap.ReleaseAndGetAddressOf()))))
            return false;
        for (UINT i = 0; i < 2; ++i) {
            if (FAILED(swapChain->GetBuffer(i, IID_PPV_ARGS(backBuffers[i].ReleaseAndGetAddressOf()))) ||
                FAILED(device->CreateCommandAllocator(D3D12_COMMAND_LIST_TYPE_DIRECT,
                                                      IID_PPV_ARGS(allocators[i].ReleaseAndGetAddressOf()))) ||
                FAILED(device->CreateFence(0, D3D12_FENCE_FLAG_NONE, IID_PPV_ARGS(fences[i].ReleaseAndGetAddressOf()))))
                return false;
            device->CreateRenderTargetView(backBuffers[i].Get(), nullptr, rtv(i));
            fenceEvents[i] = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        }
        return true;
    }

    D3D12_CPU_DESCRIPTOR_HANDLE rtv(UINT i) {
        D3D12_CPU_DESCRIPTOR_HANDLE handle = rtvHeap->GetCPUDescriptorHandleForHeapStart();
        handle.ptr += i * device->GetDescriptorHandleIncrementSize(D3D12_DESCRIPTOR_HEAP_TYPE_RTV);
        return handle;
    }

    // One frame; with `capture` the cleared buffer is also copied out as RGBA rows.
    bool frame(std::vector<uint8_t>* capture) {
        const UINT f = swapChain->GetCurrentBackBufferIndex();
        ID3D12Resource* buffer = backBuffers[f].Get();
        allocators[f]->Reset();  // the present of its last frame was waited for
        ComPtr<ID3D12GraphicsCommandList> list;
        if (FAILED(device->CreateCommandList(0, D3D12_COMMAND_LIST_TYPE_DIRECT, allocators[f].Get(), nullptr,
                                             IID_PPV_ARGS(list.ReleaseAndGetAddressOf()))))
            return false;
        auto barrier = CD3DX12_RESOURCE_BARRIER::Transition(buffer, D3D12_RESOURCE_STATE_PRESENT,
                                                            D3D12_RESOURCE_STATE_RENDER_TARGET);
        list->ResourceBarrier(1, &barrier);
        const float colour[4] = {0.2f, 0.4f, 0.6f, 1.0f};
        list->ClearRenderTargetView(rtv(f), colour, 0, nullptr);

        ComPtr<ID3D12Resource> readback;
        D3D12_PLACED_SUBRESOURCE_FOOTPRINT layout{};
        D3D12_RESOURCE_STATES last = D3D12_RESOURCE_STATE_RENDER_TARGET;
        if (capture) {
            const D3D12_RESOURCE_DESC desc = buffer->GetDesc();
            UINT64 total = 0;
            device->GetCopyableFootprints(&desc, 0, 1, 0, &layout, nullptr, nullptr, &total);
            const CD3DX12_HEAP_PROPERTIES heap(D3D12_HEAP_TYPE_READBACK);
            const CD3DX12_RESOURCE_DESC bufferDesc = CD3DX12_RESOURCE_DESC::Buffer(total);
            if (FAILED(device->CreateCommittedResource(&heap, D3D12_HEAP_FLAG_NONE, &bufferDesc,
                                                       D3D12_RESOURCE_STATE_COPY_DEST, nullptr,
                                                       IID_PPV_ARGS(readback.ReleaseAndGetAddressOf()))))
                return false;
            barrier = CD3DX12_RESOURCE_BARRIER::Transition(buffer, last, D3D12_RESOURCE_STATE_COPY_SOURCE);
            list->ResourceBarrier(1, &barrier);
            last = D3D12_RESOURCE_STATE_COPY_SOURCE;
            const CD3DX12_TEXTURE_COPY_LOCATION to(readback.Get(), layout), from(buffer, 0);
            list->CopyTextureRegion(&to, 0, 0, 0, &from, nullptr);
        }
        barrier = CD3DX12_RESOURCE_BARRIER::Transition(buffer, last, D3D12_RESOURCE_STATE_PRESENT);
        list->ResourceBarrier(1, &barrier);
        if (FAILED(list->Close())) return false;
        ID3D12CommandList* lists[] = {list.Get()};
        queue->ExecuteCommandLists(1, lists);

        queue->Signal(fences[f].Get(), fenceValues[f]);
        swapChain->Present(1, 0);
        fences[f]->SetEventOnCompletion(fenceValues[f], fenceEvents[f]);
        if (WaitForSingleObjectEx(fenceEvents[f], WAIT_BOUND_MS, FALSE) != WAIT_OBJECT_0) {
            std::fprintf(stderr, "d3d12_demo: the GPU did not finish the frame within %u ms\n", WAIT_BOUND_MS);
            return false;
        }
        ++fenceValues[f];

        if (capture) {
            uint8_t* bytes = nullptr;
            if (FAILED(readback->Map(0, nullptr, reinterpret_cast<void**>(&bytes)))) return false;
            capture->resize(size_t(width) * height * 4);
            for (int y = 0; y < height; ++y) {
                std::memcpy(capture->data() + size_t(y) * width * 4, bytes + uint64_t(y) * layout.Footprint.RowPitch,
                            size_t(width) * 4);
            }
            readback->Unmap(0, nullptr);
        }
        return true;
    }
};

}  // namespace

int main(int argc, char** argv) {
    ToolArgs args("d3d12_demo", USAGE, {{"--size", 1}, {"--frames", 1}, {"--capture", 1}, {"--window", 0}});
    if (!args.read(argc, argv, 0, 0)) return args.status();
    int width = 320, height = 240;
    if (!toolSizeOption(args, 16384, &width, &height)) return TOOL_USAGE;
    const bool windowed = args.has("--window");
    long frames = windowed && !args.has("--frames") ? 0 : 3;
    if (!args.number("--frames", 1, 1000000, &frames)) return TOOL_USAGE;
    const char* capture = args.value("--capture");

    WinWindow* window = nullptr;
    void* surface = nullptr;
    if (windowed) {
        winUseVulkanWindows();
        const WinWindowClass windowClass{0, windowProcedure, nullptr, 0, "d3d12_demo"};
        winRegisterClass(windowClass);
        window = winCreateWindow("d3d12_demo", "d3d12 demo", 0, 0, 0, width, height);
        if (!window) return args.refuse("no window could be made");
        winShowWindow(window, 1);
        surface = winVulkanWindow(window);
        if (!surface) std::fprintf(stderr, "d3d12_demo: the window carries no Vulkan: presenting off screen\n");
    }
    int status = TOOL_OK;
    {
        Demo demo;  // gone before the window
        demo.width = width;
        demo.height = height;
        if (!demo.make(surface)) {
            status = TOOL_REFUSED;
        } else {
            std::vector<uint8_t> pixels;
            for (long frame = 0; frames == 0 || frame < frames; ++frame) {
                if (window && !pumpWindow()) break;
                const bool last = frames != 0 && frame + 1 == frames;
                if (!demo.frame(last && capture ? &pixels : nullptr)) {
                    status = TOOL_REFUSED;
                    break;
                }
            }
            if (status == TOOL_OK && capture && !toolWritePpm(capture, pixels.data(), width, height))
                status = args.refuse(std::string("\"") + capture + "\" could not be written");
        }
    }
    if (window) winPlatformShutdown();
    return status;
}
