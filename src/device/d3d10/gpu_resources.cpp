// Effect-buffer GPU buffers, compiled effects and the object draw on Direct3D 10.1:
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

void devFxReleaseBackend(CompiledEffect& effect) {
    delete effect.backend;
    effect.backend = nullptr;
}

int32_t devFxCompileTexts(const EffectBuffer&, ShaderTranslator&, char* const* vertexTexts, char* const* pixelTexts,
                          CompiledEffect**, HlslBlobPtr* errors, FxCompileFailure*) {
    for (int32_t p = 0; p < FX_MAX_PASSES; ++p) {
        if (vertexTexts) std::free(vertexTexts[p]);
        if (pixelTexts) std::free(pixelTexts[p]);
    }
    if (errors) {
        const std::string text = "effects are not compiled on this device";
        *errors = std::make_unique<HlslBlob>();
        (*errors)->bytes.assign(text.begin(), text.end());
        (*errors)->bytes.push_back(0);
    }
    return E_FAIL;
}

void devFxPassBytecode(const EffectPass*, EffectBytecode* out) {
    if (out) *out = {};
}

void devFxDestroy(CompiledEffect& effect) {
    devFxReleaseRecords(effect);
    devFxReleaseBackend(effect);
}

void devFxSetTextureView(EffectParam*, DeviceView*) {}

bool devDrawWithEffect(RenderDevice&, EffectBuffer&, EffectBuffer&, const DeviceEffectChoice&, int32_t, int32_t) {
    return false;
}
