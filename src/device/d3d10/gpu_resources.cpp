// Effect-buffer GPU buffers and the object draw on Direct3D 10.1:
// for now none of them makes a GPU object or draws, so the shared layer keeps its CPU copies and
// every draw draws nothing.

#include <cstdlib>
#include <string>

#include "device/compiled_effect.h"
#include "device/d3d10/device_d3d10.h"
#include "device/effect_storage.h"
#include "device/object_draw.h"

void devBufferMakeGpu(EffectBuffer&, size_t, size_t, int32_t) {}
void devBufferReleaseGpu(EffectBuffer& buffer) {
    delete buffer.backend;
    buffer.backend = nullptr;
}
void devBufferMap(EffectBuffer&) {}
void devBufferUnmap(EffectBuffer& buffer) {
    buffer.mappedKey = -1;
    buffer.vertexCursor = nullptr;
}
void devBufferMapKey(EffectBuffer&, int32_t) {}
void devBufferUnmapKey(EffectBuffer& buffer) {
    buffer.vertexCursor = nullptr;
    buffer.mappedKey = -1;
}
void devBufferMapIndices(EffectBuffer&) {}
void devBufferUnmapIndices(EffectBuffer& buffer) { buffer.indexCursor = nullptr; }

bool devDrawWithEffect(RenderDevice&, EffectBuffer&, EffectBuffer&, const DeviceEffectChoice&, int32_t, int32_t) {
    return false;
}
