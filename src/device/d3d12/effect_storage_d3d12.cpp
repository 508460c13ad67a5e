// Effect-buffer geometry on Direct3D 12. The CPU copies are written by the shared setters; the GPU
// side is reached three ways, chosen by the flags: batches (0x4000000) copy their drawn vertices into
// an upload-pool entry of the frame at each unmap; buffers with 0x200000 copy each write's upload
// buffer into a default-heap buffer; the others draw from the upload buffer of their last write.
// Indices and morph keys always reach default-heap buffers by copy. Nothing a submitted list may
// read is released or rewritten: replaced upload buffers and freed resources wait on release lists.

#include "device/buffers/effect_storage.h"

#include <cstring>

#include "device/buffers/vertex_formats.h"
#include "device/d3d12/device_internal.h"
#include "device/device_log.h"

namespace {

constexpr int32_t FLAG_BATCH = 0x4000000;
constexpr int32_t FLAG_DEFAULT_HEAP = FORMAT_NOT_INDEXED;  // 0x200000: drawn from default-heap memory

RenderDevice* storageDeviceOf(const EffectBuffer& buffer) {
    RenderDevice* device = buffer.device ? buffer.device : firstRenderDevice;
    return device && device->backend && device->backend->device && !device->deviceLost ? device : nullptr;
}

void failed(RenderDevice& device, const char* what) {
    const std::string line = std::string("Direct3D 12: ") + what + " could not be made; the buffer write is dropped.";
    devLogOnce(device, FAILED_UPLOAD, line.c_str());
}

ID3D12Resource* makeBuffer(RenderDevice& device, D3D12_HEAP_TYPE type, uint64_t bytes) {
    if (bytes == 0) return nullptr;
    const D3D12_HEAP_PROPERTIES heap = devHeapProperties(type);
    const D3D12_RESOURCE_DESC desc = devBufferDesc(bytes);
    const D3D12_RESOURCE_STATES state =
        type == D3D12_HEAP_TYPE_UPLOAD ? D3D12_RESOURCE_STATE_GENERIC_READ : D3D12_RESOURCE_STATE_COMMON;
    ID3D12Resource* made = nullptr;
    if (FAILED(device.backend->device->CreateCommittedResource(&heap, D3D12_HEAP_FLAG_NONE, &desc, state, nullptr,
                                                               IID_PPV_ARGS(&made)))) {
        failed(device, type == D3D12_HEAP_TYPE_UPLOAD ? "an upload buffer" : "a buffer");
        return nullptr;
    }
    return made;
}

// A new upload buffer holding `bytes` from the CPU copy, mapped at *cursor; null when it cannot be made.
ID3D12Resource* mappedUpload(RenderDevice& device, uint64_t bytes, const void* from, uint8_t** cursor) {
    ID3D12Resource* upload = makeBuffer(device, D3D12_HEAP_TYPE_UPLOAD, bytes);
    if (!upload) return nullptr;
    void* memory = nullptr;
    const D3D12_RANGE nothingRead{0, 0};
    if (FAILED(upload->Map(0, &nothingRead, &memory)) || !memory) {
        failed(device, "a mapped upload buffer");
        upload->Release();
        return nullptr;
    }
    if (from) std::memcpy(memory, from, size_t(bytes));
    *cursor = static_cast<uint8_t*>(memory);
    return upload;
}

// Copies the upload buffer into the default-heap buffer on a list of its own, after the pending list;
// the upload buffer then waits for the other frame index to begin, when the copy has run.
void copyToDefault(RenderDevice& device, ID3D12Resource*& upload, ID3D12Resource* target) {
    RenderDeviceBackend& d3d = *device.backend;
    upload->Unmap(0, nullptr);
    devSubmitPending(device);
    ID3D12GraphicsCommandList* list = target ? devNewList(device, nullptr, "a buffer copy") : nullptr;
    if (list) {
        D3D12_RESOURCE_BARRIER barrier = devTransition(target, D3D12_RESOURCE_STATE_COMMON, D3D12_RESOURCE_STATE_COPY_DEST);
        list->ResourceBarrier(1, &barrier);
        list->CopyResource(target, upload);
        barrier = devTransition(target, D3D12_RESOURCE_STATE_COPY_DEST, D3D12_RESOURCE_STATE_COMMON);
        list->ResourceBarrier(1, &barrier);
        devExecuteList(device, list);
        listAppend(d3d.frameReleases[(d3d.frameIndex + 1) % FRAME_COUNT], static_cast<IUnknown*>(upload));
    } else {
        upload->Release();  // nothing was submitted that reads it
    }
    upload = nullptr;
}

uint32_t drawnVertexBytes(const EffectBuffer& buffer) {
    const int64_t count = std::max(0, std::min(buffer.vertexCount, buffer.vertexCapacity));
    return uint32_t(count * buffer.stride);
}

uint64_t allocatedVertexBytes(const EffectBuffer& buffer) {
    return uint64_t(std::max(buffer.vertexCapacity, 0)) * uint64_t(std::max(buffer.stride, 0));
}

// Released at once while the GPU is idle, else when the current frame index begins again.
void releaseLater(RenderDevice* device, ID3D12Resource*& resource) {
    if (!resource) return;
    if (device)
        devReleaseWhenIdle(*device, resource);
    else
        resource->Release();
    resource = nullptr;
}

}  // namespace

int32_t devFormatStride(int32_t code) { return devEngineFormatStride(code); }

EffectBufferBackend& devBufferBackend(EffectBuffer& buffer) {
    if (!buffer.backend) buffer.backend = new EffectBufferBackend();
    return *buffer.backend;
}

void devBufferMakeGpu(EffectBuffer& buffer, size_t vertexBytes, size_t indexBytes, int32_t keyBuffers) {
    RenderDevice* device = storageDeviceOf(buffer);
    if (!device) return;  // no device yet: the CPU copies only
    if (buffer.stride <= 0) {
        // A format code without a stride has no vertices to hold: the buffer stays unallocated.
        devLogOnce(*device, FAILED_UPLOAD, "Direct3D 12: a buffer of a vertex format without a stride is not made.");
        buffer.allocated = 0;
        return;
    }
    EffectBufferBackend& d3d = devBufferBackend(buffer);
    d3d.device = device->backend->device.Get();
    d3d.heap = device->backend->heap;
    d3d.vertexResource = makeBuffer(*device, D3D12_HEAP_TYPE_DEFAULT, vertexBytes);
    d3d.keyResources.assign(size_t(std::max(keyBuffers, 0)), nullptr);
    d3d.keyViews.assign(d3d.keyResources.size(), D3D12_VERTEX_BUFFER_VIEW{});
    for (ID3D12Resource*& key : d3d.keyResources) key = makeBuffer(*device, D3D12_HEAP_TYPE_DEFAULT, vertexBytes);
    d3d.indexResource = makeBuffer(*device, D3D12_HEAP_TYPE_DEFAULT, indexBytes);
}

// Off the device's list of buffers with pipeline states; the GPU objects released at once while the GPU
// is idle, else once no recorded list can use them.
void devBufferReleaseGpu(EffectBuffer& buffer) {
    EffectBufferBackend* d3d = buffer.backend;
    if (!d3d) return;
    RenderDevice* device = buffer.device ? buffer.device : firstRenderDevice;
    if (device && !device->backend) device = nullptr;
    if (device) {
        RenderDeviceBackend& lists = *device->backend;
        {
            std::lock_guard<std::mutex> hold(lists.listsLock);
            if (d3d->onCompiledList)
                for (ListNode<EffectBuffer*>* node = lists.compiledBuffers.first; node; node = node->next)
                    if (node->value == &buffer) {
                        listRemoveNode(lists.compiledBuffers, node);
                        break;
                    }
        }
        if (lists.lastDrawnBuffer == &buffer) lists.lastDrawnBuffer = nullptr;
        for (ListNode<PipelineEntry>* entry = d3d->pipelineCache.first; entry; entry = entry->next) {
            if (lists.lastPipelineState == entry->value.state) lists.lastPipelineState = nullptr;
            if (lists.listPipelineState == entry->value.state) lists.listPipelineState = nullptr;
            devReleaseWhenIdle(*device, entry->value.state);
        }
        devReleaseWhenIdle(*device, d3d->rootSignature);
    }
    listFreeAllNodes(d3d->pipelineCache);
    for (ID3D12Resource** resource : {&d3d->vertexResource, &d3d->vertexUpload, &d3d->indexResource, &d3d->indexUpload})
        releaseLater(device, *resource);
    for (ID3D12Resource*& key : d3d->keyResources) releaseLater(device, key);
    // A mapped key's buffer was never copied from: no list reads it.
    if (d3d->keyUpload) d3d->keyUpload->Release();
    delete d3d;
    buffer.backend = nullptr;
}

void devBufferMap(EffectBuffer& buffer) {
    buffer.mappedKey = -1;
    if (buffer.formatFlags & FLAG_BATCH) {
        // The writes go to the CPU copy; the unmap hands the drawn part to the frame's pool.
        buffer.vertexCursor = buffer.cpuVertices;
        return;
    }
    RenderDevice* device = storageDeviceOf(buffer);
    EffectBufferBackend* d3d = buffer.backend;
    if (!device || !d3d || !buffer.cpuVertices) return;
    // The draws recorded with the last write may still read it.
    releaseLater(device, d3d->vertexUpload);
    d3d->vertexUpload = mappedUpload(*device, allocatedVertexBytes(buffer), buffer.cpuVertices, &buffer.vertexCursor);
}

void devBufferUnmap(EffectBuffer& buffer) {
    EffectBufferBackend* d3d = buffer.backend;
    RenderDevice* device = storageDeviceOf(buffer);
    const uint32_t size = drawnVertexBytes(buffer);
    if (buffer.formatFlags & FLAG_BATCH) {
        PoolEntry entry;
        if (device && d3d && buffer.cpuVertices &&
            devPoolEntry(*device, device->backend->device.Get(), int32_t((uint64_t(size) + 255) / 256), &entry)) {
            std::memcpy(entry.mapped, buffer.cpuVertices, size);
            d3d->vertexView = {entry.resource->GetGPUVirtualAddress(), size, UINT(buffer.stride)};
        }
    } else if (d3d && d3d->vertexUpload) {
        if (buffer.formatFlags & FLAG_DEFAULT_HEAP) {
            if (device) copyToDefault(*device, d3d->vertexUpload, d3d->vertexResource);
            if (d3d->vertexResource)
                d3d->vertexView = {d3d->vertexResource->GetGPUVirtualAddress(), size, UINT(buffer.stride)};
        } else {
            d3d->vertexUpload->Unmap(0, nullptr);
            d3d->vertexView = {d3d->vertexUpload->GetGPUVirtualAddress(), size, UINT(buffer.stride)};
        }
    }
    buffer.vertexCursor = nullptr;
    buffer.mappedKey = -1;
}

void devBufferMapKey(EffectBuffer& buffer, int32_t n) {
    EffectBufferBackend* d3d = buffer.backend;
    RenderDevice* device = storageDeviceOf(buffer);
    if (!device || !d3d || n < 0 || n >= int32_t(d3d->keyResources.size()) || !buffer.cpuVertices) return;
    if (d3d->keyUpload) d3d->keyUpload->Release();  // an earlier map never closed: nothing reads it
    d3d->keyUpload = mappedUpload(*device, allocatedVertexBytes(buffer), buffer.cpuVertices, &buffer.vertexCursor);
    if (d3d->keyUpload) buffer.mappedKey = n;
}

void devBufferUnmapKey(EffectBuffer& buffer) {
    EffectBufferBackend* d3d = buffer.backend;
    RenderDevice* device = storageDeviceOf(buffer);
    const int32_t key = buffer.mappedKey;
    if (d3d && d3d->keyUpload && key >= 0 && key < int32_t(d3d->keyResources.size())) {
        ID3D12Resource* target = d3d->keyResources[size_t(key)];
        if (device) {
            copyToDefault(*device, d3d->keyUpload, target);
        } else {
            d3d->keyUpload->Release();
            d3d->keyUpload = nullptr;
        }
        if (target)
            d3d->keyViews[size_t(key)] = {target->GetGPUVirtualAddress(), drawnVertexBytes(buffer), UINT(buffer.stride)};
    }
    buffer.vertexCursor = nullptr;
    buffer.mappedKey = -1;
}

void devBufferMapIndices(EffectBuffer& buffer) {
    EffectBufferBackend* d3d = buffer.backend;
    RenderDevice* device = storageDeviceOf(buffer);
    if (!device || !d3d || !buffer.cpuIndices || buffer.indexCapacity <= 0) return;
    if (d3d->indexUpload) d3d->indexUpload->Release();  // an earlier map never closed: nothing reads it
    uint8_t* cursor = nullptr;
    d3d->indexUpload = mappedUpload(*device, uint64_t(buffer.indexCapacity) * 4, buffer.cpuIndices, &cursor);
    buffer.indexCursor = reinterpret_cast<uint32_t*>(cursor);
}

void devBufferUnmapIndices(EffectBuffer& buffer) {
    EffectBufferBackend* d3d = buffer.backend;
    RenderDevice* device = storageDeviceOf(buffer);
    buffer.indexCursor = nullptr;
    if (!d3d || !d3d->indexUpload) return;
    if (device) {
        copyToDefault(*device, d3d->indexUpload, d3d->indexResource);
    } else {
        d3d->indexUpload->Release();
        d3d->indexUpload = nullptr;
    }
    if (d3d->indexResource) {
        const int64_t count = std::max(0, std::min(buffer.indexCount, buffer.indexCapacity));
        d3d->indexView = {d3d->indexResource->GetGPUVirtualAddress(), UINT(count * 4), DXGI_FORMAT_R32_UINT};
    }
}
