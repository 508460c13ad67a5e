// Upload memory for what changes every frame: per frame index and 256-byte size class, upload buffers
// mapped once and handed out in order during a frame, handed out again from the first when their
// frame index begins again (the present's fence wait has then shown the GPU done with them).

#include <algorithm>
#include <cstring>

#include "device/d3d12/device_internal.h"
#include "device/device_log.h"

namespace {

struct Entry {
    ID3D12Resource* resource = nullptr;
    DescriptorSlot slot;
    uint8_t* mapped = nullptr;
};

// An upload buffer of units x 256 bytes, mapped, with a slot of its own (no view written yet).
bool makeEntry(ID3D12Device* device, ShaderDescriptorHeap& heap, int32_t units, Entry* out) {
    if (!device) return false;
    const D3D12_HEAP_PROPERTIES properties = devHeapProperties(D3D12_HEAP_TYPE_UPLOAD);
    const D3D12_RESOURCE_DESC desc = devBufferDesc(uint64_t(units) * 256);
    ID3D12Resource* resource = nullptr;
    if (FAILED(device->CreateCommittedResource(&properties, D3D12_HEAP_FLAG_NONE, &desc,
                                               D3D12_RESOURCE_STATE_VERTEX_AND_CONSTANT_BUFFER, nullptr,
                                               IID_PPV_ARGS(&resource))))
        return false;
    const D3D12_RANGE nothingRead{0, 0};
    void* mapped = nullptr;
    if (FAILED(resource->Map(0, &nothingRead, &mapped)) || !mapped) {
        resource->Release();
        return false;
    }
    out->resource = resource;
    out->slot = devRingAlloc(heap);
    out->mapped = static_cast<uint8_t*>(mapped);
    return true;
}

void append(UploadPool& pool, const Entry& entry) {
    listAppend(pool.resources, entry.resource);
    listAppend(pool.slots, entry.slot);
    listAppend(pool.mapped, entry.mapped);
}

void empty(UploadPool& pool) {
    for (ListNode<ID3D12Resource*>* node = pool.resources.first; node; node = node->next) node->value->Release();
    listFreeAllNodes(pool.resources);
    listFreeAllNodes(pool.slots);
    listFreeAllNodes(pool.mapped);
}

bool addEntry(RenderDevice& device, uint32_t f, int32_t units) {
    RenderDeviceBackend& d3d = *device.backend;
    Entry entry;
    if (!makeEntry(d3d.device.Get(), d3d.shaderHeap, units, &entry)) return false;
    append(d3d.uploadPools[f][units], entry);
    return true;
}

}  // namespace

bool devFillUploadPools(RenderDevice& device) {
    RenderDeviceBackend& d3d = *device.backend;
    for (auto& frame : d3d.uploadPools)
        for (UploadPool& pool : frame) empty(pool);
    for (uint32_t f = 0; f < uint32_t(FRAME_COUNT); ++f) {
        for (int32_t i = 0; i < 256; ++i)
            if (!addEntry(device, f, 1) || !addEntry(device, f, 2)) return false;
        for (int32_t i = 0; i < 32; ++i)
            for (int32_t units : {3, 49, 50})
                if (!addEntry(device, f, units)) return false;
    }
    return true;
}

void devResetUploadPools(RenderDevice& device, uint32_t f) {
    for (UploadPool& pool : device.backend->uploadPools[f % FRAME_COUNT]) {
        pool.resources.walk = pool.resources.first;
        pool.slots.walk = pool.slots.first;
        pool.mapped.walk = pool.mapped.first;
    }
}

bool devPoolEntry(RenderDevice& device, ID3D12Device* maker, int32_t units, PoolEntry* out) {
    RenderDeviceBackend& d3d = *device.backend;
    ShaderDescriptorHeap& heap = d3d.shaderHeap;
    const uint32_t f = d3d.frameIndex % FRAME_COUNT;
    units = std::max(units, 1);
    Entry entry;
    if (units >= UPLOAD_CLASSES) {
        // Beyond the pool classes: a buffer for this request, released (with its slot) when this frame
        // index begins again.
        if (!makeEntry(maker, heap, units, &entry)) {
            devLogOnce(device, FAILED_UPLOAD, "Direct3D 12: an upload buffer could not be made; uploads are dropped.");
            return false;
        }
        listAppend(d3d.frameReleases[f], static_cast<IUnknown*>(entry.resource));
        devFreeDescriptor(heap, entry.slot);
    } else {
        UploadPool& pool = d3d.uploadPools[f][units];
        if (pool.resources.walk) {
            entry = {pool.resources.walk->value, pool.slots.walk->value, pool.mapped.walk->value};
            pool.resources.walk = pool.resources.walk->next;
            pool.slots.walk = pool.slots.walk->next;
            pool.mapped.walk = pool.mapped.walk->next;
        } else {
            // The pool is used up for this frame: it grows, and the new entry is handed out from the
            // next use of this frame index on.
            if (!makeEntry(maker, heap, units, &entry)) {
                devLogOnce(device, FAILED_UPLOAD,
                           "Direct3D 12: an upload buffer could not be made; uploads are dropped.");
                return false;
            }
            append(pool, entry);
        }
    }
    *out = {entry.resource, entry.slot, entry.mapped};
    return true;
}

uint8_t* devUploadConstants(ConstantUpload& upload, const void* data, int32_t length) {
    ShaderDescriptorHeap* heap = upload.heap;
    if (!heap || !heap->renderDevice || !upload.device) return nullptr;
    const int32_t bytesGiven = std::max(length, 0);
    // An empty block still gets a view of one unit, so the table it is bound to reads something.
    const int32_t units = std::max(1, int32_t((int64_t(bytesGiven) + 255) / 256));
    PoolEntry entry;
    if (!devPoolEntry(*heap->renderDevice, upload.device, units, &entry)) return nullptr;
    upload.resource = entry.resource;
    upload.slot = entry.slot;
    upload.mapped = entry.mapped;
    upload.gpuAddress = entry.resource->GetGPUVirtualAddress();
    // A constant-buffer view covers at most 65,536 bytes.
    const D3D12_CONSTANT_BUFFER_VIEW_DESC view{upload.gpuAddress, UINT(std::min(units, 256)) * 256};
    upload.device->CreateConstantBufferView(&view, D3D12_CPU_DESCRIPTOR_HANDLE{size_t(upload.slot.cpu)});
    if (bytesGiven > 0 && data) std::memcpy(upload.mapped, data, size_t(bytesGiven));
    return upload.mapped;
}

void devReleaseUploadPools(RenderDevice& device) {
    for (auto& frame : device.backend->uploadPools)
        for (UploadPool& pool : frame) empty(pool);
}
