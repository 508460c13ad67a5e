// Device textures on Direct3D 12: a default-heap texture resting in COMMON with its view in a slot of
// the shader-visible heap. Every upload writes a fresh upload buffer and records its copies on a list
// of its own, executed at once after the pending list (so it runs after the draws recorded before it);
// nothing waits for it. The texture, its upload buffer and its slot live in a view that every record
// and binding holds, so none of them goes while anything may still draw it.

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "device/d3d12/device_internal.h"
#include "device/textures/texture_pixels.h"
#include "device/textures/texture_store.h"

#include <directx/d3dx12.h>

static_assert(offsetof(TextureView, slot) == 0, "a view's address is its slot's");

TextureView* devViewMake(RenderDevice& device, ID3D12Resource* texture, ID3D12Resource* upload, uint32_t levels) {
    RenderDeviceBackend& d3d = *device.backend;
    auto* view = new TextureView();
    view->device = &device;
    view->texture = texture;
    view->upload = upload;
    view->slot = devRingAlloc(d3d.shaderHeap);
    const D3D12_SHADER_RESOURCE_VIEW_DESC desc = devTextureViewDesc(levels);
    d3d.device->CreateShaderResourceView(texture, &desc, D3D12_CPU_DESCRIPTOR_HANDLE{size_t(view->slot.cpu)});
    return view;
}

void devViewHold(TextureView* view) {
    if (view) view->holders.fetch_add(1);
}

void devViewDrop(TextureView* view) {
    if (!view || view->holders.fetch_sub(1) != 1) return;
    RenderDevice& device = *view->device;
    RenderDeviceBackend& d3d = *device.backend;
    // Released after the next present (at once while the GPU is idle); the slot waits for its index.
    for (ID3D12Resource* resource : {view->texture, view->upload}) {
        if (!resource || device.deviceLost) continue;
        if (devGpuIdle(device))
            resource->Release();
        else
            listAppend(d3d.presentReleases, static_cast<IUnknown*>(resource));
    }
    devFreeDescriptor(d3d.shaderHeap, view->slot);
    delete view;
}

DeviceTextureBackend::~DeviceTextureBackend() { devViewDrop(view); }

namespace {

// The record's members for writing: a fresh set when it has none or shares them (with an alias).
DeviceTextureBackend& own(DeviceTexture& record) {
    if (!record.backend || record.backend.use_count() > 1) {
        auto fresh = std::make_shared<DeviceTextureBackend>();
        if (record.backend) {
            fresh->heap = record.backend->heap;
            fresh->queue = record.backend->queue;
            fresh->device = record.backend->device;
        }
        record.backend = std::move(fresh);
    }
    return *record.backend;
}

void logFailure(RenderDevice& device, const char* what) {
    const std::string line = std::string("Direct3D 12: ") + what + " could not be made; the texture upload is dropped.";
    devLogOnce(device, FAILED_UPLOAD, line.c_str());
}

// The levels of the record's pixel copy: level 0 is the copy itself, the others its half-size
// filters, one after the other (held in `below`).
std::vector<D3D12_SUBRESOURCE_DATA> levelsOf(const DeviceTexture& record, std::vector<std::vector<uint8_t>>& below) {
    std::vector<D3D12_SUBRESOURCE_DATA> levels;
    levels.push_back({record.pixels.get(), LONG_PTR(record.width) * 4, LONG_PTR(record.width) * record.height * 4});
    below.reserve(size_t(record.mipLevels));
    const uint8_t* above = record.pixels.get();
    int32_t w = record.width, h = record.height;
    for (int32_t level = 1; level < record.mipLevels; ++level) {
        below.push_back(devTexHalfMip(above, w, h, 4));
        w /= 2;
        h /= 2;
        above = below.back().data();
        levels.push_back({above, LONG_PTR(w) * 4, LONG_PTR(w) * h * 4});
    }
    return levels;
}

// Writes every level of the pixel copy into a fresh upload buffer and copies them into the texture
// on a list of its own; the upload buffer that wrote before goes when no submitted copy reads it.
// False (logged once) when the buffer or the list cannot be made.
bool upload(DeviceTexture& record, DeviceTextureBackend& d3d) {
    RenderDevice& device = *d3d.device;
    TextureView& view = *d3d.view;
    const UINT levels = UINT(record.mipLevels);
    const UINT64 bytes = GetRequiredIntermediateSize(view.texture, 0, levels);
    const D3D12_HEAP_PROPERTIES uploadHeap = devHeapProperties(D3D12_HEAP_TYPE_UPLOAD);
    const D3D12_RESOURCE_DESC desc = devBufferDesc(bytes);
    ID3D12Resource* buffer = nullptr;
    if (FAILED(device.backend->device->CreateCommittedResource(&uploadHeap, D3D12_HEAP_FLAG_NONE, &desc,
                                                               D3D12_RESOURCE_STATE_GENERIC_READ, nullptr,
                                                               IID_PPV_ARGS(&buffer)))) {
        logFailure(device, "an upload buffer");
        return false;
    }
    devSubmitPending(device);
    ID3D12GraphicsCommandList* list = devNewList(device, nullptr, "a texture upload");
    if (!list) {
        buffer->Release();
        return false;
    }
    std::vector<std::vector<uint8_t>> below;
    const std::vector<D3D12_SUBRESOURCE_DATA> data = levelsOf(record, below);
    D3D12_RESOURCE_BARRIER barrier =
        devTransition(view.texture, D3D12_RESOURCE_STATE_COMMON, D3D12_RESOURCE_STATE_COPY_DEST);
    list->ResourceBarrier(1, &barrier);
    UpdateSubresources(list, view.texture, buffer, 0, 0, levels, data.data());
    barrier = devTransition(view.texture, D3D12_RESOURCE_STATE_COPY_DEST, D3D12_RESOURCE_STATE_COMMON);
    list->ResourceBarrier(1, &barrier);
    devExecuteList(device, list);
    // The copy just submitted reads the new buffer; an earlier one may still read the old.
    if (view.upload) {
        RenderDeviceBackend& lists = *device.backend;
        listAppend(lists.frameReleases[lists.frameIndex % FRAME_COUNT], static_cast<IUnknown*>(view.upload));
    }
    view.upload = buffer;
    return true;
}

// The texture of the record's size and level count in COMMON, its view, and its first upload.
void build(DeviceTexture& record) {
    if (!record.backend || !record.backend->device || !record.pixels) return;
    RenderDevice& device = *record.backend->device;
    if (!device.backend->device || device.deviceLost) return;
    DeviceTextureBackend& d3d = own(record);
    const D3D12_HEAP_PROPERTIES defaultHeap = devHeapProperties(D3D12_HEAP_TYPE_DEFAULT);
    const D3D12_RESOURCE_DESC desc = devTexture2dDesc(uint32_t(record.width), uint32_t(record.height),
                                                      uint16_t(record.mipLevels), DXGI_FORMAT_R8G8B8A8_UNORM,
                                                      D3D12_RESOURCE_FLAG_NONE);
    ID3D12Resource* texture = nullptr;
    if (FAILED(device.backend->device->CreateCommittedResource(&defaultHeap, D3D12_HEAP_FLAG_NONE, &desc,
                                                               D3D12_RESOURCE_STATE_COMMON, nullptr,
                                                               IID_PPV_ARGS(&texture)))) {
        logFailure(device, "a texture");
        return;
    }
    d3d.view = devViewMake(device, texture, nullptr, uint32_t(record.mipLevels));
    if (!upload(record, d3d)) {
        devViewDrop(d3d.view);  // no texture rather than one of undefined contents
        d3d.view = nullptr;
    }
}

}  // namespace

void devTexRecordAttach(DeviceTexture& record, RenderDevice& device) {
    DeviceTextureBackend& d3d = own(record);
    d3d.device = &device;
    d3d.heap = device.backend->heap;
    d3d.queue = device.backend->commandQueue.Get();
}

bool devTextureMade(const DeviceTexture& record) { return record.backend && record.backend->view; }

DeviceView* devTextureView(const DeviceTexture* record) {
    return record && record->backend ? devViewHandle(record->backend->view) : nullptr;
}

void devTexRecordInit(DeviceTexture& record) {
    record.backend.reset();
    record.pixels.reset();
    record.alias = 0;
}

// An alias lets go of what it shares; the last record holding a texture hands it on.
void devTexRecordRelease(DeviceTexture& record) {
    record.backend.reset();
    record.pixels.reset();
    record.material.reset();
    record.alias = 0;
}

void devTexFromPixels(DeviceTexture& record, int32_t w, int32_t h, const uint8_t* pixels, int32_t srcW,
                      int32_t srcH, uint8_t flags) {
    if (srcW < 1 || srcH < 1 || !pixels || !devTexValidSize(w, h)) return;
    devTexSetShape(record, w, h, flags);
    record.material.reset();
    record.pixels = devTexLevelZero(pixels, srcW, srcH, w, h);
    build(record);
}

void devTexAdoptPixels(DeviceTexture& record, int32_t w, int32_t h, uint8_t* pixels, uint8_t flags) {
    std::shared_ptr<uint8_t[]> owned(pixels, std::free);
    if (!pixels || !devTexValidSize(w, h)) return;
    devTexSetShape(record, w, h, flags);
    record.material.reset();
    record.pixels = std::move(owned);
    build(record);
}

void devTexUpdateRegion(DeviceTexture& record, int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* rgb) {
    if (!devTexWriteRgb(record, x, y, w, h, rgb)) return;
    // An alias writes the texture it shares.
    if (record.backend && record.backend->view && record.backend->device && !record.backend->device->deviceLost)
        upload(record, *record.backend);
}
