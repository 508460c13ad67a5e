// Any text as an effect file: read, prepared and compiled pass by pass on the recording double; an
// effect that compiles has every pass applied and its variables set by name.
#include <cstdint>
#include <string>

#include "platform/d3d10/d3dx10_effect.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static D3D10Device1* device = [] {
        DXGI_SWAP_CHAIN_DESC desc{};
        desc.BufferDesc = {16, 16, {60, 1}, DXGI_FORMAT_R8G8B8A8_UNORM, 0, 0};
        D3D10Device1* made = nullptr;
        d3d10CreateRecordingDevice(&desc, nullptr, nullptr, &made);
        return made;
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    d3dx10PreparedEffectText(text);
    D3D10Effect* effect = nullptr;
    D3D10Blob* errors = nullptr;
    D3DX10CreateEffectFromMemory(text.data(), text.size(), nullptr, nullptr, nullptr, "fx_4_0",
                                 D3D10_SHADER_ENABLE_STRICTNESS, 0, device, nullptr, nullptr, &effect, &errors,
                                 nullptr);
    if (errors) errors->Release();
    if (!effect) return 0;
    const float values[64] = {1, 2, 3, 4};
    for (const auto& v : effect->variables()) {
        v->AsVector()->SetFloatVectorArray(values, 0, 1);
        v->AsMatrix()->SetMatrix(values);
    }
    D3D10EffectTechnique* technique = effect->GetTechniqueByName("T0");
    D3D10_TECHNIQUE_DESC desc{};
    if (technique->GetDesc(&desc) == S_OK)
        for (uint32_t p = 0; p < desc.Passes; ++p) technique->GetPassByIndex(p)->Apply(0);
    effect->Release();
    return 0;
}
