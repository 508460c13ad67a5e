// Effect-buffer geometry on Direct3D 11: dynamic vertex, index and key buffers written through
// discarding maps, each map refilled from the buffer's CPU copy where it has one.

#include <cstdlib>
#include <cstring>

#include "device/buffers/effect_storage.h"
#include "device/buffers/vertex_formats.h"
#include "device/d3d11/device_d3d11.h"

namespace {

// Makes the back-end record on first use, so a caller can write to it at once. devBufferReleaseGpu
// deletes it.
EffectBufferBackend& own(EffectBuffer& buffer) {
    if (!buffer.backend) buffer.backend = new EffectBufferBackend();
    return *buffer.backend;
}

// Reads the device from the buffer's own record, so that has to be filled in first. Null means no
// device, a size of zero, a size too large for the 32-bit ByteWidth, or a failed creation.
D3D11Buffer* makeBuffer(EffectBuffer& buffer, size_t bytes, uint32_t bind) {
    D3D11Device* device = bufferD3D11(buffer).d3dDevice;
    if (!device || bytes == 0 || bytes > UINT32_MAX) return nullptr;
    D3D11_BUFFER_DESC desc{};
    desc.ByteWidth = uint32_t(bytes);
    // WRITE_DISCARD maps are allowed only on dynamic buffers with CPU write access.
    desc.Usage = D3D11_USAGE_DYNAMIC;
    desc.BindFlags = bind;
    desc.CPUAccessFlags = D3D11_CPU_ACCESS_WRITE;
    D3D11Buffer* out = nullptr;
    if (FAILED(device->CreateBuffer(&desc, nullptr, &out))) return nullptr;
    return out;
}

// Takes the pointer by reference and nulls it, so a second call does nothing.
void release(D3D11Buffer*& object) {
    if (object) object->Release();
    object = nullptr;
}

// Both factors are widened first, so the product is not cut to 32 bits.
size_t vertexBytes(const EffectBuffer& buffer) { return size_t(buffer.vertexCapacity) * size_t(buffer.stride); }

// A discarding map hands out memory with undefined contents, so whatever the caller does not write
// is lost, even if the buffer held it before.
uint8_t* mapDiscard(EffectBuffer& buffer, D3D11Buffer* gpu) {
    D3D11DeviceContext* context = bufferD3D11(buffer).d3dContext;
    if (!gpu || !context) return nullptr;
    D3D11_MAPPED_SUBRESOURCE mapped{};
    if (FAILED(context->Map(gpu, 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped))) return nullptr;
    return static_cast<uint8_t*>(mapped.pData);
}

}  // namespace

EffectBufferBackend& devBufferBackend(EffectBuffer& buffer) { return own(buffer); }

int32_t devFormatStride(int32_t code) { return devEngineFormatStride(code); }

void devBufferMakeGpu(EffectBuffer& buffer, size_t vertexBytes, size_t indexBytes, int32_t keyBuffers) {
    RenderDeviceBackend* device = buffer.device ? buffer.device->backend : nullptr;
    if (!device || !device->device) return;  // no device yet: the CPU copies only
    EffectBufferBackend& d3d = own(buffer);
    // Stored before the first makeBuffer call, which takes the device from this record.
    d3d.d3dDevice = device->device.get();
    d3d.d3dContext = device->context.get();
    d3d.vertexBuffer = makeBuffer(buffer, vertexBytes, D3D11_BIND_VERTEX_BUFFER);
    if (keyBuffers > 0) {
        // devBufferReleaseGpu walks keyCount entries of this array, so keyBuffers must match
        // buffer.keyCount. An entry is null where its creation failed.
        d3d.keyBuffers = new D3D11Buffer*[size_t(keyBuffers)];
        for (int32_t k = 0; k < keyBuffers; ++k)
            d3d.keyBuffers[k] = makeBuffer(buffer, vertexBytes, D3D11_BIND_VERTEX_BUFFER);
    }
    d3d.indexBuffer = makeBuffer(buffer, indexBytes, D3D11_BIND_INDEX_BUFFER);
}

// Drops the buffers, the input layouts cached for this effect and the record itself. A second call
// finds no record and returns.
void devBufferReleaseGpu(EffectBuffer& buffer) {
    EffectBufferBackend* d3d = buffer.backend;
    if (!d3d) return;
    if (d3d->inputLayout) d3d->inputLayout->Release();
    for (D3D11InputLayout*& layout : d3d->formatLayouts)
        if (layout) layout->Release();
    release(d3d->vertexBuffer);
    release(d3d->indexBuffer);
    if (d3d->keyBuffers)
        for (int32_t k = 0; k < buffer.keyCount; ++k) release(d3d->keyBuffers[k]);
    delete[] d3d->keyBuffers;
    delete d3d;
    buffer.backend = nullptr;
}

// When the map fails, the cursor and mappedKey keep their values, so a caller can tell only by the
// cursor.
void devBufferMap(EffectBuffer& buffer) {
    uint8_t* memory = mapDiscard(buffer, bufferD3D11(buffer).vertexBuffer);
    if (!memory) return;
    buffer.mappedKey = -1;
    buffer.vertexCursor = memory;
    // The discard lost the old vertices; copying them back lets the caller change just a few
    // through the cursor.
    if (buffer.cpuVertices) std::memcpy(memory, buffer.cpuVertices, vertexBytes(buffer));
}

void devBufferUnmap(EffectBuffer& buffer) {
    const EffectBufferBackend& d3d = bufferD3D11(buffer);
    if (d3d.vertexBuffer && d3d.d3dContext) d3d.d3dContext->Unmap(d3d.vertexBuffer, 0);
    buffer.mappedKey = -1;
    buffer.vertexCursor = nullptr;
}

// Key buffers are not refilled from a CPU copy, so the caller has to write all the vertices it
// needs. mappedKey records which buffer devBufferUnmapKey must unmap.
void devBufferMapKey(EffectBuffer& buffer, int32_t n) {
    const EffectBufferBackend& d3d = bufferD3D11(buffer);
    if (!d3d.keyBuffers || n < 0 || n >= buffer.keyCount) return;
    uint8_t* memory = mapDiscard(buffer, d3d.keyBuffers[n]);
    if (!memory) return;
    buffer.vertexCursor = memory;
    buffer.mappedKey = n;
}

void devBufferUnmapKey(EffectBuffer& buffer) {
    const EffectBufferBackend& d3d = bufferD3D11(buffer);
    // mappedKey is -1 while no key is mapped, so a call without a successful devBufferMapKey only
    // clears the cursor.
    if (buffer.mappedKey >= 0 && d3d.keyBuffers && d3d.d3dContext && d3d.keyBuffers[buffer.mappedKey])
        d3d.d3dContext->Unmap(d3d.keyBuffers[buffer.mappedKey], 0);
    buffer.vertexCursor = nullptr;
    buffer.mappedKey = -1;
}

void devBufferMapIndices(EffectBuffer& buffer) {
    uint8_t* memory = mapDiscard(buffer, bufferD3D11(buffer).indexBuffer);
    if (!memory) return;
    buffer.indexCursor = reinterpret_cast<uint32_t*>(memory);
    // An index takes 4 bytes, matching the uint32_t cursor and the R32_UINT format used when the
    // buffer is bound.
    if (buffer.cpuIndices) std::memcpy(memory, buffer.cpuIndices, size_t(buffer.indexCapacity) * 4);
}

void devBufferUnmapIndices(EffectBuffer& buffer) {
    const EffectBufferBackend& d3d = bufferD3D11(buffer);
    if (d3d.indexBuffer && d3d.d3dContext) d3d.d3dContext->Unmap(d3d.indexBuffer, 0);
    buffer.indexCursor = nullptr;
}

