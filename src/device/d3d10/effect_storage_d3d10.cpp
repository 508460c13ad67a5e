// Effect-buffer geometry on Direct3D 10.1: dynamic vertex, index and key buffers, each map a
// discarding map of the buffer itself refilled from the CPU copy where there is one.

#include <cstdlib>
#include <cstring>

#include "device/buffers/effect_storage.h"
#include "device/d3d10/device_d3d10.h"

namespace {

EffectBufferBackend& own(EffectBuffer& buffer) {
    if (!buffer.backend) buffer.backend = new EffectBufferBackend();
    return *buffer.backend;
}

D3D10Buffer* makeBuffer(D3D10Device1* device, size_t bytes, uint32_t bind) {
    if (!device || bytes == 0 || bytes > UINT32_MAX) return nullptr;
    const D3D10_BUFFER_DESC desc{uint32_t(bytes), D3D10_USAGE_DYNAMIC, bind, D3D10_CPU_ACCESS_WRITE, 0};
    D3D10Buffer* out = nullptr;
    if (FAILED(device->CreateBuffer(&desc, nullptr, &out))) return nullptr;
    return out;
}

void release(D3D10Buffer*& object) {
    if (object) object->Release();
    object = nullptr;
}

// The mapped memory, or null when there is no buffer or the map fails (no cursor is set then).
uint8_t* mapDiscard(D3D10Buffer* gpu) {
    void* data = nullptr;
    if (!gpu || FAILED(gpu->Map(D3D10_MAP_WRITE_DISCARD, 0, &data))) return nullptr;
    return static_cast<uint8_t*>(data);
}

}  // namespace

// A skinned vertex is 16 bytes longer than its base form here; a code without a stride of its own
// is taken as its own stride.
int32_t devFormatStride(int32_t code) {
    static constexpr int32_t BASE[11] = {24, 24, 16, 24, 32, 32, 32, 40, 44, 60, 48};
    static constexpr int32_t SKINNED[10] = {40, 40, 32, 40, 48, 48, 48, 56, 60, 76};
    if (code >= 0 && code <= 10) return BASE[code];
    if (code >= 32 && code <= 41) return SKINNED[code - 32];
    return code;
}

void devBufferMakeGpu(EffectBuffer& buffer, size_t vertexBytes, size_t indexBytes, int32_t keyBuffers) {
    RenderDeviceBackend* device = buffer.device ? buffer.device->backend : nullptr;
    if (!device || !device->device) return;  // no device yet: the CPU copies only
    EffectBufferBackend& d3d = own(buffer);
    d3d.device = device->device.get();
    d3d.vertexBuffer = makeBuffer(d3d.device, vertexBytes, D3D10_BIND_VERTEX_BUFFER);
    if (keyBuffers > 0) {
        d3d.keyBuffers = new D3D10Buffer*[size_t(keyBuffers)];
        d3d.keyCount = keyBuffers;
        for (int32_t k = 0; k < keyBuffers; ++k)
            d3d.keyBuffers[k] = makeBuffer(d3d.device, vertexBytes, D3D10_BIND_VERTEX_BUFFER);
    }
    d3d.indexBuffer = makeBuffer(d3d.device, indexBytes, D3D10_BIND_INDEX_BUFFER);
}

void devBufferReleaseGpu(EffectBuffer& buffer) {
    EffectBufferBackend* d3d = buffer.backend;
    if (!d3d) return;
    for (D3D10InputLayout*& layout : d3d->formatLayouts)
        if (layout) layout->Release();
    release(d3d->vertexBuffer);
    release(d3d->indexBuffer);
    for (int32_t k = 0; d3d->keyBuffers && k < d3d->keyCount; ++k) release(d3d->keyBuffers[k]);
    delete[] d3d->keyBuffers;
    delete d3d;
    buffer.backend = nullptr;
}

void devBufferMap(EffectBuffer& buffer) {
    uint8_t* memory = mapDiscard(buffer.backend ? buffer.backend->vertexBuffer : nullptr);
    if (!memory) return;
    buffer.mappedKey = -1;
    buffer.vertexCursor = memory;
    if (buffer.cpuVertices)
        std::memcpy(memory, buffer.cpuVertices, size_t(buffer.vertexCapacity) * size_t(buffer.stride));
}

void devBufferUnmap(EffectBuffer& buffer) {
    if (buffer.backend && buffer.backend->vertexBuffer) buffer.backend->vertexBuffer->Unmap();
    buffer.mappedKey = -1;
    buffer.vertexCursor = nullptr;
}

// Key n, not refilled: only what is written before the unmap is defined. A key outside the buffer's
// maps nothing.
void devBufferMapKey(EffectBuffer& buffer, int32_t n) {
    const EffectBufferBackend* d3d = buffer.backend;
    if (!d3d || !d3d->keyBuffers || n < 0 || n >= d3d->keyCount) return;
    uint8_t* memory = mapDiscard(d3d->keyBuffers[n]);
    if (!memory) return;
    buffer.vertexCursor = memory;
    buffer.mappedKey = n;
}

void devBufferUnmapKey(EffectBuffer& buffer) {
    const EffectBufferBackend* d3d = buffer.backend;
    if (buffer.mappedKey >= 0 && d3d && d3d->keyBuffers && buffer.mappedKey < d3d->keyCount &&
        d3d->keyBuffers[buffer.mappedKey])
        d3d->keyBuffers[buffer.mappedKey]->Unmap();
    buffer.vertexCursor = nullptr;
    buffer.mappedKey = -1;
}

void devBufferMapIndices(EffectBuffer& buffer) {
    uint8_t* memory = mapDiscard(buffer.backend ? buffer.backend->indexBuffer : nullptr);
    if (!memory) return;
    buffer.indexCursor = reinterpret_cast<uint32_t*>(memory);
    if (buffer.cpuIndices) std::memcpy(memory, buffer.cpuIndices, size_t(buffer.indexCapacity) * 4);
}

void devBufferUnmapIndices(EffectBuffer& buffer) {
    if (buffer.backend && buffer.backend->indexBuffer) buffer.backend->indexBuffer->Unmap();
    buffer.indexCursor = nullptr;
}
