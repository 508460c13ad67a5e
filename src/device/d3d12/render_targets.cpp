// The 24 secondary surfaces on Direct3D 12 (colour and depth resources, their views in slots 2 + i of
// the target heaps and a shader-visible slot of their own), their read-back and the back buffer's,
// and the viewport and scissor, which reach a command list with the next pipeline state.

#include "device/textures/render_targets.h"

#include <cstdlib>
#include <cstring>

#include "device/d3d12/device_internal.h"
#include "device/render_device.h"
#include "device/state_switcher.h"

#include <directx/d3dx12.h>

// Gives secondary surfaces their textures and views, and copies rendered pixels back to CPU
// memory. A surface lives from devSetupSecondary, which fills its SurfaceTarget and returns false
// if it cannot, to devReleaseSecondary, which empties it; devSurfaceView hands out its view in
// between. devReadSecondary and devReadBackBuffer both rely on devReadTexture and differ in the
// resource they pass and the state they say it is in. The viewport and scissor setters record no
// command: they store the values and raise viewportDirty.
bool devSetupSecondary(RenderDevice& device, int32_t i, int32_t w, int32_t h) {
    RenderDeviceBackend& d3d = *device.backend;
    if (!surfaceNumberValid(i) || !d3d.device) return false;
    // Stored before the size is checked or anything is made, so a set-up that fails later still
    // leaves the wanted size behind; 0 x 0 is stored and then refused.
    device.secondaryWidth[i] = w;
    device.secondaryHeight[i] = h;
    if (w < 1 || h < 1) return false;
    SurfaceTarget& s = d3d.surfaces[i];
    D3D12_CLEAR_VALUE colourClear{};
    colourClear.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    D3D12_CLEAR_VALUE depthClear{};
    depthClear.Format = DXGI_FORMAT_D24_UNORM_S8_UINT;
    depthClear.DepthStencil = {1.0f, 0};
    s.rtv = d3d.rtvHeap->GetCPUDescriptorHandleForHeapStart();
    // The slot follows from the surface number, with no allocation: surface 0 takes slot 2 and
    // surface 5 slot 7, past the two of the back buffers.
    s.rtv.ptr += size_t(2 + i) * d3d.rtvIncrement;
    s.dsv = d3d.dsvHeap->GetCPUDescriptorHandleForHeapStart();
    s.dsv.ptr += size_t(2 + i) * d3d.dsvIncrement;
    const D3D12_HEAP_PROPERTIES defaultHeap = devHeapProperties(D3D12_HEAP_TYPE_DEFAULT);
    // The format is the swap chain's, so create must have filled swapChainDesc before any surface
    // is set up.
    const D3D12_RESOURCE_DESC colour = devTexture2dDesc(uint32_t(w), uint32_t(h), 1, d3d.swapChainDesc.Format,
                                                        D3D12_RESOURCE_FLAG_ALLOW_RENDER_TARGET);
    ID3D12Resource* colourTexture = nullptr;
    if (FAILED(d3d.device->CreateCommittedResource(&defaultHeap, D3D12_HEAP_FLAG_NONE, &colour,
                                                   D3D12_RESOURCE_STATE_RENDER_TARGET, &colourClear,
                                                   IID_PPV_ARGS(&colourTexture))))
        return false;
    d3d.device->CreateRenderTargetView(colourTexture, nullptr, s.rtv);
    // Always with stencil, whatever the stencil flag says.
    const D3D12_RESOURCE_DESC depth = devTexture2dDesc(uint32_t(w), uint32_t(h), 1, DXGI_FORMAT_D24_UNORM_S8_UINT,
                                                       D3D12_RESOURCE_FLAG_ALLOW_DEPTH_STENCIL);
    if (FAILED(d3d.device->CreateCommittedResource(&defaultHeap, D3D12_HEAP_FLAG_NONE, &depth,
                                                   D3D12_RESOURCE_STATE_DEPTH_WRITE, &depthClear,
                                                   IID_PPV_ARGS(s.depthTexture.ReleaseAndGetAddressOf())))) {
        // No view holds the colour texture yet, so it has to be released by hand on this path.
        colourTexture->Release();
        return false;
    }
    d3d.device->CreateDepthStencilView(s.depthTexture.Get(), nullptr, s.dsv);
    // From here on the colour texture goes with its view: devReleaseSecondary drops the view and
    // does not release the texture separately.
    s.view = devViewMake(device, colourTexture, nullptr, 1);
    s.viewport = {0.0f, 0.0f, float(w), float(h), 0.0f, 1.0f};
    s.scissor = {0, 0, w, h};
    return true;
}

// The views' heap slots stay for the next set-up; the shader-visible slot goes back, and the resources
// are released once no recorded list can read them.
void devReleaseSecondary(RenderDevice& device, int32_t i) {
    if (!surfaceNumberValid(i)) return;
    RenderDeviceBackend& d3d = *device.backend;
    SurfaceTarget& s = d3d.surfaces[i];
    devViewDrop(s.view);
    // Cleared so that a later read-back finds no texture and a second release has no old view to
    // drop.
    s.view = nullptr;
    // Detach gives the reference away without releasing it, and leaves depthTexture empty for the
    // next set-up.
    devReleaseWhenIdle(device, s.depthTexture.Detach());
}

// Returns tightly packed pixels of 4 bytes from malloc, which the caller has to free, or null with
// a size of 0 x 0. It blocks until the queue is done. The state must be the one the texture is
// really in, because both barriers are built from it.
uint8_t* devReadTexture(RenderDevice& device, ID3D12Resource* texture, D3D12_RESOURCE_STATES state,
                        int32_t* width, int32_t* height) {
    *width = 0;
    *height = 0;
    RenderDeviceBackend& d3d = *device.backend;
    if (!texture || !d3d.device || device.deviceLost) return nullptr;
    const D3D12_RESOURCE_DESC desc = texture->GetDesc();
    const uint32_t w = uint32_t(desc.Width), h = desc.Height;
    // Copies need rows of a multiple of 256 bytes: the rows are packed tightly afterwards.
    const uint64_t pitch = (uint64_t(w) * 4 + D3D12_TEXTURE_DATA_PITCH_ALIGNMENT - 1) /
                           D3D12_TEXTURE_DATA_PITCH_ALIGNMENT * D3D12_TEXTURE_DATA_PITCH_ALIGNMENT;
    // Drawing recorded so far goes to the queue before the copy, so the copy sees it.
    devSubmitPending(device);
    const D3D12_HEAP_PROPERTIES readbackHeap = devHeapProperties(D3D12_HEAP_TYPE_READBACK);
    // A texture 100 wide has rows of 400 bytes, which the pitch raises to 512. At a height of 50
    // the buffer takes 25600 bytes, the packed result 20000.
    const D3D12_RESOURCE_DESC bufferDesc = devBufferDesc(pitch * h);
    D3D12Ref<ID3D12Resource> readback;
    if (FAILED(d3d.device->CreateCommittedResource(&readbackHeap, D3D12_HEAP_FLAG_NONE, &bufferDesc,
                                                   D3D12_RESOURCE_STATE_COPY_DEST, nullptr,
                                                   IID_PPV_ARGS(readback.GetAddressOf())))) {
        devLogOnce(device, FAILED_READBACK, "Direct3D 12: a read-back buffer could not be made.");
        return nullptr;
    }
    ID3D12GraphicsCommandList* list = devNewList(device, nullptr, "a read-back");
    if (!list) return nullptr;
    D3D12_RESOURCE_BARRIER barrier = devTransition(texture, state, D3D12_RESOURCE_STATE_COPY_SOURCE);
    list->ResourceBarrier(1, &barrier);
    D3D12_PLACED_SUBRESOURCE_FOOTPRINT footprint{0, {desc.Format, w, h, 1, UINT(pitch)}};
    const CD3DX12_TEXTURE_COPY_LOCATION to(readback.Get(), footprint);
    const CD3DX12_TEXTURE_COPY_LOCATION from(texture, 0);
    const D3D12_BOX box{0, 0, 0, w, h, 1};
    list->CopyTextureRegion(&to, 0, 0, 0, &from, &box);
    // The texture returns to the state it came in, so the caller's idea of its state still holds
    // afterwards.
    barrier = devTransition(texture, D3D12_RESOURCE_STATE_COPY_SOURCE, state);
    list->ResourceBarrier(1, &barrier);
    devExecuteList(device, list);
    if (!devWaitForQueue(device)) {
        readback.Detach();  // the GPU may still write it
        return nullptr;
    }
    void* mapped = nullptr;
    // Names the bytes the CPU is about to read, so that it sees what the GPU wrote.
    const D3D12_RANGE everything{0, size_t(pitch * h)};
    if (FAILED(readback->Map(0, &everything, &mapped)) || !mapped) return nullptr;
    auto* pixels = static_cast<uint8_t*>(std::malloc(size_t(w) * h * 4));
    if (pixels) {
        // Drops the padding row by row: at a width of 100, row 1 moves from byte 512 of the buffer
        // to byte 400 of the result.
        for (uint32_t y = 0; y < h; ++y)
            std::memcpy(pixels + size_t(y) * w * 4, static_cast<const uint8_t*>(mapped) + pitch * y, size_t(w) * 4);
        *width = int32_t(w);
        *height = int32_t(h);
    }
    // An empty range: the CPU has changed nothing that would need to go back.
    const D3D12_RANGE nothingWritten{0, 0};
    readback->Unmap(0, &nothingWritten);
    return pixels;
}

// The outputs are cleared first, so a code that stands for no surface leaves null and 0 x 0. The
// pixels come from devReadTexture and are the caller's to free.
void devReadSecondary(RenderDevice& device, int32_t code, uint8_t** pixels, int32_t* width, int32_t* height) {
    *pixels = nullptr;
    *width = 0;
    *height = 0;
    const int32_t i = readbackSurface(code);
    if (i < 0) return;
    // Surfaces stay render targets: drawn into, sampled and read back in any order.
    const TextureView* view = device.backend->surfaces[i].view;
    *pixels = devReadTexture(device, view ? view->texture : nullptr, D3D12_RESOURCE_STATE_RENDER_TARGET, width, height);
}

uint8_t* devReadBackBuffer(RenderDevice& device, int32_t* width, int32_t* height) {
    RenderDeviceBackend& d3d = *device.backend;
    // The back buffer is a render target while it is being drawn to and rests in PRESENT
    // otherwise; naming the wrong state would make the read-back's barriers invalid.
    const D3D12_RESOURCE_STATES state =
        d3d.backBufferTarget ? D3D12_RESOURCE_STATE_RENDER_TARGET : D3D12_RESOURCE_STATE_PRESENT;
    return devReadTexture(device, d3d.backBuffers[d3d.frameIndex % FRAME_COUNT].Get(), state, width, height);
}

DeviceView* devSurfaceView(RenderDevice& device, int32_t surface) {
    return surfaceNumberValid(surface) ? devViewHandle(device.backend->surfaces[surface].view) : nullptr;
}

// There is no scissor switch here: the rectangle is in force on every target.
void devSetScissor(RenderDevice& device, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    RenderDeviceBackend& d3d = *device.backend;
    // Both copies are kept equal, and the dirty flag marks them as not yet on a command list.
    d3d.deviceScissor = {left, top, right, bottom};
    d3d.listScissor = d3d.deviceScissor;
    d3d.viewportDirty = 1;
}

void devSetViewport(RenderDevice& device, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    // The decision is left in device.viewport, which is read just below, so this call has to come
    // first.
    devViewportDecide(device, left, top, right, bottom);
    RenderDeviceBackend& d3d = *device.backend;
    const DeviceViewport& v = device.viewport;
    d3d.deviceViewport = {v.TopLeftX, v.TopLeftY, v.Width, v.Height, v.MinDepth, v.MaxDepth};
    d3d.listViewport = d3d.deviceViewport;
    d3d.viewportDirty = 1;
    // Setting a viewport also resets the scissor to the same rectangle. A narrower scissor must
    // therefore be set after the viewport, or it is lost.
    devSetScissor(device, left, top, right, bottom);
}

void devViewportFull(RenderDevice& device) { devSetViewport(device, 0, 0, device.width, device.height); }
