// Effects on Direct3D 10.1: the whole effect file the translator wrote is compiled by D3DX10 into one
// effect, its technique "T0" applied pass by pass. The translation, the error texts and the passes'
// render states are the shared layer's.

#include "device/compiled_effect.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "device/d3d10/device_d3d10.h"
#include "shader/program_texts.h"
#include "shader/translator.h"
#include "shader/translator_lists.h"

namespace {

HlslBlobPtr messageBlob(const std::string& text) {
    auto blob = std::make_unique<HlslBlob>();
    blob->bytes.assign(text.begin(), text.end());
    blob->bytes.push_back(0);
    return blob;
}

D3D10Device1* deviceOf(const EffectBuffer& buffer) {
    if (buffer.device && buffer.device->backend->device) return buffer.device->backend->device.get();
    return firstD3D10Device;
}

// The effect text of the translation once more. Building it moves the translator's line marks, which
// the error mapping reads, so they are kept as the first build left them.
std::string effectTextOf(ShaderTranslator& t) {
    struct Marks {
        int32_t vertex[SHT_MAX_USER_FUNCTIONS + 1][SHT_MAX_PASSES];
        int32_t pixel[SHT_MAX_USER_FUNCTIONS + 1][SHT_MAX_PASSES];
        int32_t vertexEntry[SHT_MAX_PASSES];
        int32_t pixelEntry[SHT_MAX_PASSES];
    };
    auto kept = std::make_unique<Marks>();
    std::memcpy(kept->vertex, t.vertexFunctionMarks, sizeof kept->vertex);
    std::memcpy(kept->pixel, t.pixelFunctionMarks, sizeof kept->pixel);
    std::memcpy(kept->vertexEntry, t.vertexEntryLine, sizeof kept->vertexEntry);
    std::memcpy(kept->pixelEntry, t.pixelEntryLine, sizeof kept->pixelEntry);
    std::string text = shtBuildEffectText(t);
    std::memcpy(t.vertexFunctionMarks, kept->vertex, sizeof kept->vertex);
    std::memcpy(t.pixelFunctionMarks, kept->pixel, sizeof kept->pixel);
    std::memcpy(t.vertexEntryLine, kept->vertexEntry, sizeof kept->vertexEntry);
    std::memcpy(t.pixelEntryLine, kept->pixelEntry, sizeof kept->pixelEntry);
    return text;
}

}  // namespace

// The per-pass program texts are not used here: the whole effect text is compiled, with its `while`
// loops bounded on their own lines.
int32_t devFxCompileTexts(const EffectBuffer& buffer, ShaderTranslator& translator, char* const* vertexTexts,
                          char* const* pixelTexts, CompiledEffect** effect, HlslBlobPtr* errors,
                          FxCompileFailure* failure) {
    for (int32_t p = 0; p < FX_MAX_PASSES; ++p) {
        if (vertexTexts) std::free(vertexTexts[p]);
        if (pixelTexts) std::free(pixelTexts[p]);
    }
    if (failure) *failure = {};
    if (!effect) return E_INVALIDARG;
    if (translator.passCount > FX_MAX_PASSES) {
        if (errors) *errors = messageBlob("The effect has more than " + std::to_string(FX_MAX_PASSES) + " passes.");
        return E_FAIL;
    }
    D3D10Device1* device = deviceOf(buffer);
    if (!device) {
        if (errors) *errors = messageBlob("There is no graphics device to compile the effect on.");
        return E_FAIL;
    }
    const std::string text = devFxBoundLoops(effectTextOf(translator).c_str());
    const uint32_t flags = D3D10_SHADER_ENABLE_STRICTNESS | (uint32_t(translator.preferFlowControl) << 10);
    D3D11Ref<D3D10Effect> made;
    D3D10Blob* messages = nullptr;
    const HRESULT hr = D3DX10CreateEffectFromMemory(text.c_str(), text.size(), nullptr, nullptr, nullptr, "fx_4_0",
                                                    flags, 0, device, nullptr, nullptr, made.put(), &messages, nullptr);
    std::string shown = messages ? static_cast<const char*>(messages->GetBufferPointer()) : "";
    if (messages) messages->Release();
    if (FAILED(hr)) {
        if (errors) *errors = messageBlob(shown);
        if (failure) *failure = {0, 0, 1};
        return hr;
    }
    if (!made) return S_OK;  // the caller answers "ERROR"
    D3D10EffectTechnique* technique = made->GetTechniqueByName("T0");
    D3D10_TECHNIQUE_DESC desc{};
    technique->GetDesc(&desc);
    auto* fx = new CompiledEffect();
    fx->backend = new CompiledEffectBackend();
    fx->backend->effect = made;
    fx->backend->technique = technique;
    fx->translator = &translator;
    fx->passCount = std::min(int32_t(desc.Passes), FX_MAX_PASSES);
    for (int32_t p = 0; p < fx->passCount; ++p) fx->passes[p] = new EffectPass{fx, p};
    devFxTakePassStates(*fx, translator);
    fx->technique = new EffectTechnique{fx};
    shtFreeOutputLines(translator);
    *effect = fx;
    return S_OK;
}

void devFxPassBytecode(const EffectPass* pass, EffectBytecode* out) {
    if (!out) return;
    *out = {};
    if (!pass || !pass->effect || !pass->effect->backend || !pass->effect->backend->technique) return;
    D3D10_PASS_DESC desc{};
    if (FAILED(pass->effect->backend->technique->GetPassByIndex(uint32_t(pass->index))->GetDesc(&desc))) return;
    *out = {desc.pIAInputSignature, int32_t(desc.IAInputSignatureSize)};
}

void devFxDestroy(CompiledEffect& effect) {
    devFxReleaseRecords(effect);
    devFxReleaseBackend(effect);
}

// Textures reach the effect's variables by name here, not through parameter handles.
void devFxSetTextureView(EffectParam*, DeviceView*) {}

void devFxReleaseBackend(CompiledEffect& effect) {
    delete effect.backend;
    effect.backend = nullptr;
}
