// Effect-buffer geometry on Direct3D 12.

#include "device/effect_storage.h"

#include "device/d3d12/device_internal.h"

void devBufferMakeGpu(EffectBuffer&, size_t, size_t, int32_t) {}

void devBufferReleaseGpu(EffectBuffer& buffer) {
    EffectBufferBackend* d3d = buffer.backend;
    if (!d3d) return;
    for (ListNode<PipelineEntry>* entry = d3d->pipelineCache.first; entry; entry = entry->next)
        if (entry->value.state) entry->value.state->Release();
    listFreeAllNodes(d3d->pipelineCache);
    delete d3d;
    buffer.backend = nullptr;
}

void devBufferMap(EffectBuffer&) {}
void devBufferUnmap(EffectBuffer& buffer) { buffer.vertexCursor = nullptr; }
void devBufferMapKey(EffectBuffer&, int32_t) {}
void devBufferUnmapKey(EffectBuffer& buffer) {
    buffer.vertexCursor = nullptr;
    buffer.mappedKey = -1;
}
void devBufferMapIndices(EffectBuffer&) {}
void devBufferUnmapIndices(EffectBuffer& buffer) { buffer.indexCursor = nullptr; }
