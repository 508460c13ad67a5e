// Device creation and resize on Direct3D 12: the device and its direct queue, a swap chain of two
// back buffers, the render-target and depth heaps (back buffers in slots 0 and 1, surface i in 2 + i),
// a depth buffer per back buffer, the shader-visible heap with its reserved slot 0, the upload pools
// of both frame indices, an allocator and a fence per frame index. Each step is checked: the first
// that fails answers -1, so the start-up reports it.

#include "device/render_device.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "device/buffers/effect_storage.h"
#include "device/d3d12/device_internal.h"
#include "device/device_log.h"
#include "device/device_matrices.h"
#include "device/initial_states.h"
#include "device/state_switcher.h"
#include "device/textures/render_targets.h"
#include "device/textures/texture_store.h"
#include "platform/d3d12/win_event.h"
#include "platform/timer/startup_trace.h"
#include "platform/window/window_system.h"

#include <directx/d3dx12.h>

// Takes a window from nothing to a device that can record frames, and keeps it in step with the
// window's size. devCreateOrResize is the way in: device.created picks create or resize, and both
// go through makeFrameBuffers, clearFrameBuffers, mapScreen and devSetViewport. The order inside
// create follows what depends on what: the queue before the swap chain, the heaps before the views
// placed in them. Helpers that fail call failed, which keeps the text devCreateErrorText hands
// out. devBackendRelease takes the backend apart once the queue is done, and the description
// builders at the end also serve the secondary surfaces.
D3D12CreateFn devD3D12CreateFn = D3D12CreateDevice;
// A bare pointer that holds no reference. create sets it only while it is null, and
// devBackendRelease clears it when the backend that owns this device goes.
ID3D12Device* firstD3D12Device = nullptr;

namespace {

// Written to the options by create. Direct3D 12 itself allows 2D textures of up to 16384 on a
// side.
constexpr int32_t MAX_TEXTURE_SIZE = 8192;
// The 2D and 3D line batches hold 128 vertices here: they are drawn after 64 lines.
constexpr int32_t LINE_VERTICES = 128;

// The text of the latest failure. create empties it at its start; resize does not, so the text of
// a failed resize stays until the next failure or creation.
std::string lastCreateError;

// Returns -1 so that a caller can record, log and leave in one statement. For example, step
// "CreateFence" with E_FAIL gives "CreateFence failed (0x80004005)", and a reason, if there is
// one, follows after a colon.
int32_t failed(const char* step, HRESULT hr, const std::string& reason = {}) {
    // snprintf cuts the step and code at 199 characters; the reason is joined as a std::string and
    // keeps its full length.
    char line[200];
    std::snprintf(line, sizeof line, "%s failed (0x%08x)", step, unsigned(hr));
    lastCreateError = reason.empty() ? std::string(line) : std::string(line) + ": " + reason;
    devLog(("Graphics device: " + lastCreateError).c_str());
    return -1;
}

// The value named at creation is the one the driver can clear to fastest. It has to agree with the
// 1.0 and stencil 0 that clearFrameBuffers uses, or those clears get slower and the debug layer
// warns.
D3D12_CLEAR_VALUE depthClear() {
    D3D12_CLEAR_VALUE clear{};
    clear.Format = DXGI_FORMAT_D24_UNORM_S8_UINT;
    clear.DepthStencil = {1.0f, 0};
    return clear;
}

// The back buffers with their views in slots 0 and 1, and a depth buffer of w x h for each.
int32_t makeFrameBuffers(RenderDevice& device, int32_t w, int32_t h) {
    // Needs the swap chain, both target heaps and their increments, plus a current frameIndex.
    // Returns 1, or -1 with the failure already logged.
    RenderDeviceBackend& d3d = *device.backend;
    const D3D12_HEAP_PROPERTIES defaultHeap = devHeapProperties(D3D12_HEAP_TYPE_DEFAULT);
    const D3D12_RESOURCE_DESC depthDesc =
        devTexture2dDesc(uint32_t(w), uint32_t(h), 1, DXGI_FORMAT_D24_UNORM_S8_UINT,
                         D3D12_RESOURCE_FLAG_ALLOW_DEPTH_STENCIL);
    const D3D12_CLEAR_VALUE clear = depthClear();
    for (uint32_t i = 0; i < uint32_t(FRAME_COUNT); ++i) {
        // GetBuffer hands out a counted reference, which backBuffers[i] holds until it is reset.
        HRESULT hr = d3d.swapChain->GetBuffer(i, IID_PPV_ARGS(d3d.backBuffers[i].ReleaseAndGetAddressOf()));
        if (FAILED(hr)) return failed("GetBuffer", hr);
        d3d.backBufferRtvs[i] = d3d.rtvHeap->GetCPUDescriptorHandleForHeapStart();
        // The increment differs between devices, so slots are reached by arithmetic: with an
        // increment of 32, slot 1 lies 32 bytes after the heap's start.
        d3d.backBufferRtvs[i].ptr += size_t(i) * d3d.rtvIncrement;
        // A null description takes the format from the buffer itself.
        d3d.device->CreateRenderTargetView(d3d.backBuffers[i].Get(), nullptr, d3d.backBufferRtvs[i]);
        // Made in the DEPTH_WRITE state, so the first clear needs no barrier for it.
        hr = d3d.device->CreateCommittedResource(&defaultHeap, D3D12_HEAP_FLAG_NONE, &depthDesc,
                                                 D3D12_RESOURCE_STATE_DEPTH_WRITE, &clear,
                                                 IID_PPV_ARGS(d3d.depthBuffers[i].ReleaseAndGetAddressOf()));
        if (FAILED(hr)) return failed("the depth buffer", hr);
        d3d.depthDsvs[i] = d3d.dsvHeap->GetCPUDescriptorHandleForHeapStart();
        d3d.depthDsvs[i].ptr += size_t(i) * d3d.dsvIncrement;
        d3d.device->CreateDepthStencilView(d3d.depthBuffers[i].Get(), nullptr, d3d.depthDsvs[i]);
    }
    // The targets follow the swap chain's current buffer, so frameIndex must be read from the swap
    // chain before this function runs; both callers do that.
    d3d.targetRtv = d3d.backBufferRtvs[d3d.frameIndex % FRAME_COUNT];
    d3d.targetDsv = d3d.depthDsvs[d3d.frameIndex % FRAME_COUNT];
    return 1;
}

// New back buffers hold whatever their memory held: a frame that draws nothing (the one OPEN() runs
// in, say) would show it. Both are cleared to (0, 0, 0, 0), their depth buffers to 1 and stencil 0, on a
// list of their own, so every presented buffer starts as the Direct3D 11 program's back buffer does.
bool clearFrameBuffers(RenderDevice& device) {
    RenderDeviceBackend& d3d = *device.backend;
    devSubmitPending(device);
    ID3D12GraphicsCommandList* list = devNewList(device, nullptr, "the new back buffers");
    if (!list) return false;
    const float black[4] = {0, 0, 0, 0};
    for (int32_t i = 0; i < FRAME_COUNT; ++i) {
        // A back buffer rests in the PRESENT state and may be cleared only as a render target. The
        // second barrier puts it back, since presenting needs it in PRESENT again.
        D3D12_RESOURCE_BARRIER barrier = devTransition(d3d.backBuffers[i].Get(), D3D12_RESOURCE_STATE_PRESENT,
                                                       D3D12_RESOURCE_STATE_RENDER_TARGET);
        list->ResourceBarrier(1, &barrier);
        list->ClearRenderTargetView(d3d.backBufferRtvs[i], black, 0, nullptr);
        list->ClearDepthStencilView(d3d.depthDsvs[i], D3D12_CLEAR_FLAG_DEPTH | D3D12_CLEAR_FLAG_STENCIL, 1.0f, 0, 0,
                                    nullptr);
        barrier = devTransition(d3d.backBuffers[i].Get(), D3D12_RESOURCE_STATE_RENDER_TARGET,
                                D3D12_RESOURCE_STATE_PRESENT);
        list->ResourceBarrier(1, &barrier);
    }
    devExecuteList(device, list);
    return true;
}

// The description every pipeline state is made from: solid, no culling, depth clip; blending off
// (ONE, ZERO) on every target; depth and stencil off with the stencil ready to be turned on (masks
// 0xFF, KEEP, ALWAYS), as the Direct3D 11 layer's initial depth-stencil state.
void pipelineDefaults(D3D12_GRAPHICS_PIPELINE_STATE_DESC& desc) {
    // The zeroing also leaves the root signature, the shaders, the sample mask and the target
    // formats empty, so this description alone is not yet enough to draw with.
    desc = {};
    D3D12_RASTERIZER_DESC& rs = desc.RasterizerState;
    rs.FillMode = D3D12_FILL_MODE_SOLID;
    rs.CullMode = D3D12_CULL_MODE_NONE;
    // Has to be set by hand: after the zeroing it would be FALSE, while Direct3D's usual default
    // is TRUE.
    rs.DepthClipEnable = TRUE;
    rs.ConservativeRaster = D3D12_CONSERVATIVE_RASTERIZATION_MODE_OFF;
    // All eight entries are filled, but IndependentBlendEnable stays FALSE, so entry 0 applies to
    // every target until that is turned on.
    for (D3D12_RENDER_TARGET_BLEND_DESC& t : desc.BlendState.RenderTarget)
        t = {FALSE, FALSE, D3D12_BLEND_ONE, D3D12_BLEND_ZERO, D3D12_BLEND_OP_ADD, D3D12_BLEND_ONE, D3D12_BLEND_ZERO,
             D3D12_BLEND_OP_ADD, D3D12_LOGIC_OP_NOOP, D3D12_COLOR_WRITE_ENABLE_ALL};
    D3D12_DEPTH_STENCIL_DESC& ds = desc.DepthStencilState;
    ds.DepthEnable = FALSE;
    ds.StencilEnable = FALSE;
    ds.StencilReadMask = ds.StencilWriteMask = 0xFF;
    ds.FrontFace = {D3D12_STENCIL_OP_KEEP, D3D12_STENCIL_OP_KEEP, D3D12_STENCIL_OP_KEEP, D3D12_COMPARISON_FUNC_ALWAYS};
    // Back faces need real values too, because nothing is culled and they are stencilled by this
    // set.
    ds.BackFace = ds.FrontFace;
}

// The view a texture table takes where nothing is bound: a 1 x 1 texture of (0, 0, 0, 0), copied from
// an upload buffer on a list of its own, in a slot of its own.
int32_t makeDefaultView(RenderDevice& device) {
    RenderDeviceBackend& d3d = *device.backend;
    const D3D12_HEAP_PROPERTIES defaultHeap = devHeapProperties(D3D12_HEAP_TYPE_DEFAULT);
    const D3D12_HEAP_PROPERTIES uploadHeap = devHeapProperties(D3D12_HEAP_TYPE_UPLOAD);
    const D3D12_RESOURCE_DESC texture = devTexture2dDesc(1, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, D3D12_RESOURCE_FLAG_NONE);
    HRESULT hr = d3d.device->CreateCommittedResource(&defaultHeap, D3D12_HEAP_FLAG_NONE, &texture,
                                                     D3D12_RESOURCE_STATE_COMMON, nullptr,
                                                     IID_PPV_ARGS(d3d.defaultTexture.ReleaseAndGetAddressOf()));
    if (FAILED(hr)) return failed("the default texture", hr);
    // The rows of a texture copy must start at multiples of 256 bytes, so the single texel of 4
    // bytes gets a buffer of 256.
    const D3D12_RESOURCE_DESC bytes = devBufferDesc(D3D12_TEXTURE_DATA_PITCH_ALIGNMENT);
    ID3D12Resource* upload = nullptr;
    hr = d3d.device->CreateCommittedResource(&uploadHeap, D3D12_HEAP_FLAG_NONE, &bytes, D3D12_RESOURCE_STATE_GENERIC_READ,
                                             nullptr, IID_PPV_ARGS(&upload));
    if (FAILED(hr)) return failed("the default texture's upload buffer", hr);
    void* mapped = nullptr;
    // An empty range tells the driver that the CPU will not read the buffer, only write it.
    const D3D12_RANGE nothingRead{0, 0};
    if (SUCCEEDED(upload->Map(0, &nothingRead, &mapped)) && mapped) {
        std::memset(mapped, 0, D3D12_TEXTURE_DATA_PITCH_ALIGNMENT);
        upload->Unmap(0, nullptr);
    }
    ID3D12GraphicsCommandList* list = devNewList(device, nullptr, "the default texture");
    if (!list) {
        // No list refers to the buffer yet, so it can be released at once here; after
        // devExecuteList it cannot.
        upload->Release();
        return failed("the default texture's command list", E_FAIL);
    }
    D3D12_RESOURCE_BARRIER barrier =
        devTransition(d3d.defaultTexture.Get(), D3D12_RESOURCE_STATE_COMMON, D3D12_RESOURCE_STATE_COPY_DEST);
    list->ResourceBarrier(1, &barrier);
    const D3D12_PLACED_SUBRESOURCE_FOOTPRINT footprint{0, {DXGI_FORMAT_R8G8B8A8_UNORM, 1, 1, 1,
                                                           D3D12_TEXTURE_DATA_PITCH_ALIGNMENT}};
    const CD3DX12_TEXTURE_COPY_LOCATION to(d3d.defaultTexture.Get(), 0), from(upload, footprint);
    list->CopyTextureRegion(&to, 0, 0, 0, &from, nullptr);
    // Back to COMMON, from which Direct3D 12 promotes a texture to a shader resource by itself at
    // its first read, so no further barrier is needed for sampling.
    barrier = devTransition(d3d.defaultTexture.Get(), D3D12_RESOURCE_STATE_COPY_DEST, D3D12_RESOURCE_STATE_COMMON);
    list->ResourceBarrier(1, &barrier);
    devExecuteList(device, list);
    // The GPU reads the upload buffer when the list runs, which may be after this function
    // returns. The reference is handed over here instead of being released directly.
    devReleaseWhenIdle(device, upload);
    // Taken after create has used up index 0, so the default view does not land in the reserved
    // slot.
    d3d.defaultView = devRingAlloc(d3d.shaderHeap);
    const D3D12_SHADER_RESOURCE_VIEW_DESC view = devTextureViewDesc(1);
    d3d.device->CreateShaderResourceView(d3d.defaultTexture.Get(), &view,
                                         D3D12_CPU_DESCRIPTOR_HANDLE{size_t(d3d.defaultView.cpu)});
    return 1;
}

// Screen map and 2D projection from the device viewport and size (creation step 13, resize step 4).
void mapScreen(RenderDevice& device) {
    // The screen map comes from deviceViewport and the projection from device.width and height, so
    // callers set both before they call this.
    const D3D12_VIEWPORT& v = device.backend->deviceViewport;
    devScreenMap(device.screenMap, v.TopLeftX, v.TopLeftY, v.Width, v.Height, v.MinDepth, v.MaxDepth);
    devProjection2d(device.projection2d, float(device.width), float(device.height));
}

// Returns 1, or -1 at the first checked step that fails; the objects made up to then stay in the
// backend. The size is at least 1 x 1, because devCreateOrResize raises anything smaller.
int32_t create(RenderDevice& device, int32_t w, int32_t h) {
    RenderDeviceBackend& d3d = *device.backend;
    lastCreateError.clear();
    HRESULT hr = CreateDXGIFactory2(0, IID_PPV_ARGS(d3d.dxgiFactory.ReleaseAndGetAddressOf()));
    if (FAILED(hr)) return failed("CreateDXGIFactory2", hr);
    // A null adapter means the system's default one, and feature level 12_1 is the least that is
    // accepted. The call goes through the pointer, so another creation function can be put in its
    // place.
    hr = devD3D12CreateFn(nullptr, D3D_FEATURE_LEVEL_12_1, IID_PPV_ARGS(d3d.device.ReleaseAndGetAddressOf()));
    if (FAILED(hr)) return failed("D3D12CreateDevice", hr, d3d12LastCreateError());
    startupTraceStep("Direct3D 12 device");
    // A bare pointer copy: the reference stays with d3d.device, and later devices leave the first
    // one in place.
    if (!firstD3D12Device) firstD3D12Device = d3d.device.Get();
    firstRenderDevice = &device;
    const D3D12_COMMAND_QUEUE_DESC queueDesc{D3D12_COMMAND_LIST_TYPE_DIRECT, 0, D3D12_COMMAND_QUEUE_FLAG_NONE, 0};
    hr = d3d.device->CreateCommandQueue(&queueDesc, IID_PPV_ARGS(d3d.commandQueue.ReleaseAndGetAddressOf()));
    if (FAILED(hr)) return failed("CreateCommandQueue", hr);
    hr = d3d.device->CreateFence(0, D3D12_FENCE_FLAG_NONE, IID_PPV_ARGS(d3d.queueFence.ReleaseAndGetAddressOf()));
    if (FAILED(hr)) return failed("CreateFence", hr);
    // An auto-reset event that starts unsignalled: each signal lets one wait through and then
    // clears itself.
    d3d.queueEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);

    DXGI_SWAP_CHAIN_DESC1& sc = d3d.swapChainDesc;
    // The description is kept in the backend beyond this call: devSetupSecondary takes the colour
    // format from it, and resize writes the new size into it.
    sc = {};
    sc.Width = uint32_t(w);
    sc.Height = uint32_t(h);
    sc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    // Flip-model swap chains accept one sample per pixel only, so multisampling cannot be asked
    // for here.
    sc.SampleDesc = {1, 0};
    sc.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
    sc.BufferCount = FRAME_COUNT;
    sc.Scaling = DXGI_SCALING_STRETCH;
    // Direct3D 12 accepts only the flip effects. The sequential one keeps a buffer's contents
    // after it is presented.
    sc.SwapEffect = DXGI_SWAP_EFFECT_FLIP_SEQUENTIAL;
    void* window = winVulkanWindow(device.window);
    D3D12Ref<IDXGISwapChain1> chain;
    // On Direct3D 12 the swap chain is tied to a command queue, not to the device, which is why
    // the queue is made first.
    hr = d3d.dxgiFactory->CreateSwapChainForHwnd(d3d.commandQueue.Get(), window, &sc, nullptr, nullptr,
                                                 chain.GetAddressOf());
    if (FAILED(hr)) return failed("CreateSwapChainForHwnd", hr);
    // Keeps DXGI from switching to full screen by itself on Alt+Enter.
    d3d.dxgiFactory->MakeWindowAssociation(window, DXGI_MWA_NO_ALT_ENTER);
    // The creation call gives only the first version of the interface; GetCurrentBackBufferIndex
    // needs IDXGISwapChain3.
    hr = chain->QueryInterface(IID_PPV_ARGS(d3d.swapChain.ReleaseAndGetAddressOf()));
    if (FAILED(hr)) return failed("the swap chain's IDXGISwapChain3", hr);
    d3d.frameIndex = d3d.swapChain->GetCurrentBackBufferIndex();

    // The slots must cover two back buffers and the secondary surfaces: surface 23 sits in slot
    // 25, so 24 surfaces need at least 26. No shader-visible flag, as target heaps cannot have it.
    D3D12_DESCRIPTOR_HEAP_DESC targets{D3D12_DESCRIPTOR_HEAP_TYPE_RTV, TARGET_HEAP_SLOTS,
                                       D3D12_DESCRIPTOR_HEAP_FLAG_NONE, 0};
    hr = d3d.device->CreateDescriptorHeap(&targets, IID_PPV_ARGS(d3d.rtvHeap.ReleaseAndGetAddressOf()));
    if (FAILED(hr)) return failed("the render-target heap", hr);
    d3d.rtvIncrement = d3d.device->GetDescriptorHandleIncrementSize(D3D12_DESCRIPTOR_HEAP_TYPE_RTV);
    // The same description serves for the depth heap, so both heaps have equal slot counts and a
    // surface uses the same slot number in each.
    targets.Type = D3D12_DESCRIPTOR_HEAP_TYPE_DSV;
    hr = d3d.device->CreateDescriptorHeap(&targets, IID_PPV_ARGS(d3d.dsvHeap.ReleaseAndGetAddressOf()));
    if (FAILED(hr)) return failed("the depth heap", hr);
    d3d.dsvIncrement = d3d.device->GetDescriptorHandleIncrementSize(D3D12_DESCRIPTOR_HEAP_TYPE_DSV);

    ShaderDescriptorHeap& heap = d3d.shaderHeap;
    // The heap record borrows the device pointer without a reference, and so must not be used
    // after the device is gone.
    heap.device = d3d.device.Get();
    heap.renderDevice = &device;
    heap.heapType = D3D12_DESCRIPTOR_HEAP_TYPE_CBV_SRV_UAV;
    heap.capacity = SHADER_HEAP_CAPACITY;
    heap.nextUnused = 0;
    const D3D12_DESCRIPTOR_HEAP_DESC shaderDesc{D3D12_DESCRIPTOR_HEAP_TYPE_CBV_SRV_UAV, SHADER_HEAP_CAPACITY,
                                                D3D12_DESCRIPTOR_HEAP_FLAG_SHADER_VISIBLE, 0};
    hr = d3d.device->CreateDescriptorHeap(&shaderDesc, IID_PPV_ARGS(&heap.descriptorHeap));
    if (FAILED(hr)) return failed("the shader-visible heap", hr);
    // Kept as plain numbers: views are written through the CPU address, while command lists take
    // the GPU address for their descriptor tables.
    heap.cpuStart = heap.descriptorHeap->GetCPUDescriptorHandleForHeapStart().ptr;
    heap.gpuStart = heap.descriptorHeap->GetGPUDescriptorHandleForHeapStart().ptr;
    heap.increment = d3d.device->GetDescriptorHandleIncrementSize(D3D12_DESCRIPTOR_HEAP_TYPE_CBV_SRV_UAV);
    d3d.heap = &heap;
    devRingAlloc(heap);  // index 0: the reserved slot, which no view is written into

    if (makeFrameBuffers(device, w, h) < 0) return -1;
    // An allocator may be reset only when the GPU has finished the lists recorded from it. With
    // one for each frame index, a new frame can record while the other is still being drawn.
    for (D3D12Ref<ID3D12CommandAllocator>& allocator : d3d.commandAllocators) {
        hr = d3d.device->CreateCommandAllocator(D3D12_COMMAND_LIST_TYPE_DIRECT,
                                                IID_PPV_ARGS(allocator.ReleaseAndGetAddressOf()));
        if (FAILED(hr)) return failed("CreateCommandAllocator", hr);
    }
    d3d.currentAllocator = d3d.commandAllocators[d3d.frameIndex % FRAME_COUNT].Get();
    if (!clearFrameBuffers(device)) return failed("the back buffers' clear", E_FAIL);
    pipelineDefaults(d3d.pipelineDesc);
    if (!devFillUploadPools(device)) return failed("the upload pools", E_OUTOFMEMORY);
    if (makeDefaultView(device) < 0) return -1;
    startupTraceStep("descriptor heaps and upload pools");

    optionWrite(device.options, OPTION_MAX_TEXTURE_SIZE, MAX_TEXTURE_SIZE);
    device.width = w;
    device.height = h;
    // Setting up a surface reads the target heaps, their increments and swapChainDesc.Format, so
    // this cannot come before they exist.
    if (!devSetUpSecondariesAgain(device)) return failed("a secondary surface", E_FAIL);
    startupTraceStep("render targets");
    // Set before mapScreen, which reads the viewport, and written again by devSetViewport below,
    // which also fills the list's copies.
    d3d.deviceViewport = {0.0f, 0.0f, float(w), float(h), 0.0f, 1.0f};
    d3d.deviceScissor = {0, 0, w, h};
    mapScreen(device);
    devSetViewport(device, 0, 0, w, h);

    device.stencilEnabled = 1;
    devCreationDone(device);

    for (int32_t i = 0; i < FRAME_COUNT; ++i) {
        hr = d3d.device->CreateFence(0, D3D12_FENCE_FLAG_NONE, IID_PPV_ARGS(d3d.fences[i].ReleaseAndGetAddressOf()));
        if (FAILED(hr)) return failed("CreateFence", hr);
        d3d.fences[i]->Signal(0);
        // The fence starts at 0 and the first value to signal is 1, so a wait for 1 cannot be
        // satisfied by the untouched fence.
        d3d.fenceValues[i] = 1;
        d3d.fenceEvents[i] = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    }
    return 1;
}

// Returns 1 when the buffers are ready or there was nothing to do, and -1 when the new ones could
// not be made.
int32_t resize(RenderDevice& device, int32_t w, int32_t h) {
    RenderDeviceBackend& d3d = *device.backend;
    // A minimised window reports a client size of 0: keep what there is.
    if (w < 1 || h < 1 || device.deviceLost) return 1;
    // The failure flag is needed because the size is stored before the buffers are made. If a
    // change to 800 x 600 fails, device.width is already 800, and a second call with the same size
    // would otherwise skip the rebuild.
    if (device.resizeFailed || w != device.width || h != device.height) {
        device.width = w;
        device.height = h;
        d3d.deviceViewport = {0.0f, 0.0f, float(w), float(h), 0.0f, 1.0f};
        d3d.deviceScissor = {0, 0, w, h};
        // The present's fence wait left the GPU done with the old buffers.
        for (int32_t i = 0; i < FRAME_COUNT; ++i) {
            // ResizeBuffers fails while any reference to an old back buffer is held, so these must
            // go first.
            d3d.backBuffers[i].Reset();
            d3d.depthBuffers[i].Reset();
        }
        // Buffer count, format and flags are those of the creation; only the size changes.
        HRESULT hr = d3d.swapChain->ResizeBuffers(FRAME_COUNT, uint32_t(w), uint32_t(h), DXGI_FORMAT_R8G8B8A8_UNORM, 0);
        // The current index can change with the new buffers, and makeFrameBuffers picks the
        // targets from it.
        d3d.frameIndex = d3d.swapChain->GetCurrentBackBufferIndex();
        if (FAILED(hr) || makeFrameBuffers(device, w, h) < 0) {
            // makeFrameBuffers has already reported its own failure; only that of ResizeBuffers
            // still needs logging.
            if (FAILED(hr)) failed("ResizeBuffers", hr);
            // Frames are skipped until a resize succeeds: nothing draws into released buffers.
            for (int32_t i = 0; i < FRAME_COUNT; ++i) {
                d3d.backBuffers[i].Reset();
                d3d.depthBuffers[i].Reset();
            }
            device.resizeFailed = 1;
            return -1;
        }
        clearFrameBuffers(device);
        device.resizeFailed = 0;
        // Stored only after success, so after a failure the description keeps the last size that
        // worked while device.width and height hold the wanted one.
        d3d.swapChainDesc.Width = uint32_t(w);
        d3d.swapChainDesc.Height = uint32_t(h);
        device.farCopy = device.farPlane;
        device.nearCopy = device.nearPlane;
    }
    mapScreen(device);
    // Reached for an unchanged size as well, so each call that gets this far puts the viewport and
    // scissor back to the whole window.
    devSetViewport(device, 0, 0, device.width, device.height);
    d3d.frameIndex = d3d.swapChain->GetCurrentBackBufferIndex();
    return 1;
}

}  // namespace

void devBackendCreate(RenderDevice& device) { device.backend = new RenderDeviceBackend(); }

// The native device alone is not enough: it exists from an early step of create on, long before
// the heaps and buffers do.
bool devGraphicsReady(const RenderDevice& device) { return bool(device.backend->device) && device.created == 1; }

std::string devCreateErrorText() { return lastCreateError; }

// Compiles here always compile: no effect-text cache.
bool devEffectTextCacheUsed() { return false; }
bool devFxInitialIndexUsed() { return true; }

// A device record a test made: everything it holds goes, once the GPU is done with it.
void devBackendRelease(RenderDevice& device) {
    RenderDeviceBackend* d3d = device.backend;
    // A lost device does no more work, so there is nothing to submit or wait for; without a device
    // there is no queue either.
    if (d3d->device && !device.deviceLost) {
        devSubmitPending(device);
        devWaitForQueue(device);
    }
    if (d3d->pendingList) d3d->pendingList->Release();
    d3d->pendingList = nullptr;
    if (d3d->heldList) d3d->heldList->Release();
    d3d->heldList = nullptr;
    d3d->presented = 1;
    // Each surface passes its depth texture to devReleaseWhenIdle, so the surfaces go before the
    // release lists are emptied further down.
    for (int32_t i = 0; i < SECONDARY_SURFACE_COUNT; ++i) devReleaseSecondary(device, i);
    // Views are dropped while the shader-visible heap still exists. The loop variable is a
    // reference, so the stored pointer itself is cleared and cannot be dropped twice.
    for (TextureView*& view : d3d->stageViews) {
        devViewDrop(view);
        view = nullptr;
    }
    for (auto& side : d3d->lastTextures)
        for (TextureView*& view : side) {
            devViewDrop(view);
            view = nullptr;
        }
    // The nodes do not own their buffers: each buffer is deleted first, then the nodes are freed.
    for (LinkedList<EffectBuffer*>& deferred : d3d->deferredBuffers) {
        for (ListNode<EffectBuffer*>* node = deferred.first; node; node = node->next) devBufferDelete(node->value);
        listFreeAllNodes(deferred);
    }
    // Every entry stands for one reference that was handed to the list, and is paid back with one
    // Release.
    for (LinkedList<IUnknown*>* list : {&d3d->presentReleases, &d3d->frameReleases[0], &d3d->frameReleases[1]}) {
        for (ListNode<IUnknown*>* node = list->first; node; node = node->next) node->value->Release();
        listFreeAllNodes(*list);
    }
    // Only the list nodes are freed here; the compiled buffers and effects are not deleted.
    listFreeAllNodes(d3d->compiledBuffers);
    listFreeAllNodes(d3d->compiledEffects);
    devReleaseUploadPools(device);
    // After the views, whose drops above still needed the heap.
    devShaderHeapRelease(d3d->shaderHeap);
    // The events may be null when creation stopped early, hence the test before each close.
    for (HANDLE event : d3d->fenceEvents)
        if (event) CloseHandle(event);
    if (d3d->queueEvent) CloseHandle(d3d->queueEvent);
    // Compared before the delete, because deleting the backend gives up its reference to the
    // device.
    if (firstD3D12Device == d3d->device.Get()) firstD3D12Device = nullptr;
    delete d3d;
    device.backend = nullptr;
}

// A first creation in a minimised window may get 0 x 0 and is raised to 1 x 1. A resize gets the
// size unchanged, since there 0 means that the present buffers are kept.
int32_t devCreateOrResize(RenderDevice& device, int32_t width, int32_t height) {
    if (!firstRenderDevice) firstRenderDevice = &device;
    if (device.created == 1) return resize(device, width, height);
    return create(device, std::max(width, 1), std::max(height, 1));
}

// The projection is written after the common states, so the one that fits the window's size is
// what remains.
void devInitialStates(RenderDevice& device) {
    devInitialStatesCommon(device, LINE_VERTICES);
    devProjection2d(device.projection2d, float(device.width), float(device.height));
}

// For the standard heap types, page property and memory pool must both be UNKNOWN. The two ones
// are the node masks of a single GPU.
D3D12_HEAP_PROPERTIES devHeapProperties(D3D12_HEAP_TYPE type) {
    return D3D12_HEAP_PROPERTIES{type, D3D12_CPU_PAGE_PROPERTY_UNKNOWN, D3D12_MEMORY_POOL_UNKNOWN, 1, 1};
}

// Direct3D 12 prescribes these values for buffers, and creation fails with others: height, depth
// and levels of 1, no format, row-major layout. Only the width carries the size, in bytes.
D3D12_RESOURCE_DESC devBufferDesc(uint64_t bytes) {
    D3D12_RESOURCE_DESC desc{};
    desc.Dimension = D3D12_RESOURCE_DIMENSION_BUFFER;
    desc.Width = bytes;
    desc.Height = 1;
    desc.DepthOrArraySize = 1;
    desc.MipLevels = 1;
    desc.Format = DXGI_FORMAT_UNKNOWN;
    desc.SampleDesc = {1, 0};
    desc.Layout = D3D12_TEXTURE_LAYOUT_ROW_MAJOR;
    return desc;
}

// The layout stays at zero, UNKNOWN, which lets the driver arrange the texels as it likes. That is
// why texels move to and from the CPU through a buffer with a footprint instead of a mapped
// texture.
D3D12_RESOURCE_DESC devTexture2dDesc(uint32_t width, uint32_t height, uint16_t levels, DXGI_FORMAT format,
                                     D3D12_RESOURCE_FLAGS flags) {
    D3D12_RESOURCE_DESC desc{};
    desc.Dimension = D3D12_RESOURCE_DIMENSION_TEXTURE2D;
    desc.Width = width;
    desc.Height = height;
    desc.DepthOrArraySize = 1;
    desc.MipLevels = levels;
    desc.Format = format;
    desc.SampleDesc = {1, 0};
    desc.Flags = flags;
    return desc;
}

// Covers all subresources at once, so every level must be in the before state when the barrier
// runs. Nothing is checked here: the caller has to know the true state.
D3D12_RESOURCE_BARRIER devTransition(ID3D12Resource* resource, D3D12_RESOURCE_STATES before,
                                     D3D12_RESOURCE_STATES after) {
    D3D12_RESOURCE_BARRIER barrier{};
    barrier.Type = D3D12_RESOURCE_BARRIER_TYPE_TRANSITION;
    barrier.Transition = {resource, D3D12_RESOURCE_BARRIER_ALL_SUBRESOURCES, before, after};
    return barrier;
}

// The view starts at level 0 and shows the given number of levels. The format is fixed, so it
// suits only textures that can be read as R8G8B8A8_UNORM.
D3D12_SHADER_RESOURCE_VIEW_DESC devTextureViewDesc(uint32_t levels) {
    D3D12_SHADER_RESOURCE_VIEW_DESC view{};
    view.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    view.ViewDimension = D3D12_SRV_DIMENSION_TEXTURE2D;
    view.Shader4ComponentMapping = D3D12_DEFAULT_SHADER_4_COMPONENT_MAPPING;
    view.Texture2D = {0, levels, 0, 0.0f};
    return view;
}
