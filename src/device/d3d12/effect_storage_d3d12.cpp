// Effect-buffer geometry on Direct3D 12.

#include "device/effect_storage.h"

#include "device/d3d12/device_internal.h"

EffectBufferBackend& devBufferBackend(EffectBuffer& buffer) {
    if (!buffer.backend) buffer.backend = new EffectBufferBackend();
    return *buffer.backend;
}

void devBufferMakeGpu(EffectBuffer&, size_t, size_t, int32_t) {}

// Off the device's list of buffers with pipeline states; the states and the root signature released
// once no recorded list can use them.
void devBufferReleaseGpu(EffectBuffer& buffer) {
    EffectBufferBackend* d3d = buffer.backend;
    if (!d3d) return;
    RenderDevice* device = buffer.device ? buffer.device : firstRenderDevice;
    if (device && device->backend) {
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
