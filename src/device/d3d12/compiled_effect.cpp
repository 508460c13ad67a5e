// Compiled effects on Direct3D 12.

#include "device/compiled_effect.h"

#include <algorithm>
#include <cstdlib>

#include "device/d3d12/device_internal.h"
#include "device/device_log.h"

int32_t devFxCompileTexts(const EffectBuffer& buffer, ShaderTranslator&, char* const* vertexTexts,
                          char* const* pixelTexts, CompiledEffect**, HlslBlobPtr*, FxCompileFailure* failure) {
    for (int32_t p = 0; p < FX_MAX_PASSES; ++p) {
        if (vertexTexts) std::free(vertexTexts[p]);
        if (pixelTexts) std::free(pixelTexts[p]);
    }
    if (failure) *failure = {};
    if (buffer.device && buffer.device->backend)
        devLogOnce(*buffer.device, FAILED_EFFECTS, "Direct3D 12: effects are not compiled yet.");
    return E_FAIL;
}

void devFxPassBytecode(const EffectPass*, EffectBytecode* out) {
    if (out) *out = {};
}

void devFxDestroy(CompiledEffect& effect) {
    effect.translator = nullptr;
    effect.passCount = 0;
    for (int32_t p = 0; p < FX_MAX_PASSES; ++p) {
        std::free(effect.vertexTexts[p]);
        std::free(effect.pixelTexts[p]);
        effect.vertexTexts[p] = effect.pixelTexts[p] = nullptr;
        delete effect.passes[p];
        effect.passes[p] = nullptr;
    }
    delete effect.technique;
    effect.technique = nullptr;
    devFxReleaseBackend(effect);
}

void devFxSetTextureView(EffectParam*, DeviceView*) {}

void devFxReleaseBackend(CompiledEffect& effect) {
    delete effect.backend;
    effect.backend = nullptr;
}
