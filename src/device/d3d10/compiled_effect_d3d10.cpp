// Effects on Direct3D 10.1: the whole effect file the translator wrote is compiled by D3DX10 into one
// effect, its technique "T0" applied pass by pass. The translation, the error texts and the passes'
// render states are the shared layer's.

#include "device/effects/compiled_effect.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "device/d3d10/device_d3d10.h"
#include "shader/pass_programs.h"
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

// One parameter handle per variable, named as the effect names it: the shared look-ups find them
// and the setters reach the variable by that name. Empty, or the capacity the effect is over.
std::string makeHandles(CompiledEffect& fx, D3D10Effect& effect) {
    for (EffectParamDesc& d : fx.descriptors) d.handleIndex = -1;
    int32_t handles = 0, values = 0, textures = 0;
    for (const auto& v : effect.variables()) {
        if (v->name().size() >= size_t(FX_NAME_SIZE))
            return "The parameter name \"" + v->name().substr(0, 39) + "...\" has " + std::to_string(FX_NAME_SIZE) +
                   " characters or more.";
        if (handles >= FX_MAX_HANDLES) return "The effect has more than " + std::to_string(FX_MAX_HANDLES) + " parameters.";
        int32_t slot;
        if (v->kind() == D3D10EffectKind::SHADER_RESOURCE) {
            if (textures >= FX_TEXTURES) return "The effect has more than " + std::to_string(FX_TEXTURES) + " textures.";
            slot = FX_FIRST_PIXEL_TEXTURE + textures++;
        } else {
            if (values >= FX_VERTEX_DESCRIPTORS)
                return "The effect has more than " + std::to_string(FX_VERTEX_DESCRIPTORS) + " constants.";
            slot = values++;
        }
        EffectParamDesc& d = fx.descriptors[slot];
        std::memcpy(d.name, v->name().c_str(), v->name().size() + 1);
        d.offset = 0;
        d.handleIndex = handles;
        d.size = int16_t(std::min<size_t>(v->values().size(), 32767));
        d.pixelSide = 0;
        fx.handles[handles] = {&fx, &d};
        ++handles;
    }
    fx.vertexParamCount = values;
    fx.handleCount = handles;
    return {};
}

// The pixel input statics the passes' programs declare in their headers and the effect text does not
// declare itself, as one line of declarations: the user functions read them.
std::string inputStatics(const ShaderTranslator& t, const std::string& effectText) {
    int32_t mask = 0;
    for (int32_t p = 0; p < t.passCount && p < SHT_MAX_PASSES; ++p)
        if (t.passInputStatics[p] == 1) mask |= t.passOutputMask[p];
    LineList lines{};
    shtAppendInputStatics(lines, mask);
    if (t.writesDepth != 0) shtAppendLine(lines, "static float4 ip0;");
    std::string out;
    for (const LineListNode* node = lines.first; node; node = node->next)
        if (effectText.find(node->value.text) == std::string::npos) out += std::string(node->value.text) + " ";
    shtClearLineList(lines);
    return out;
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
    // The statics go in front of the first line, so no line moves.
    const std::string effectText = effectTextOf(translator);
    const std::string text = devFxBoundLoops((inputStatics(translator, effectText) + effectText).c_str());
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
    const std::string problem = makeHandles(*fx, *made.get());
    if (!problem.empty()) {
        devFxDestroy(*fx);
        delete fx;
        if (errors) *errors = messageBlob(problem);
        return E_FAIL;
    }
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

void devFxReleaseBackend(CompiledEffect& effect) {
    delete effect.backend;
    effect.backend = nullptr;
}

namespace {

// The effect variable a parameter names, looked up by its name on every call; null without one.
D3D10EffectVariable* variableOf(const EffectParam* param) {
    if (!param || !param->effect || !param->desc || !param->effect->backend || !param->effect->backend->effect)
        return nullptr;
    return param->effect->backend->effect->GetVariableByName(param->desc->name);
}

}  // namespace

void devFxSetTextureView(EffectParam* param, DeviceView* view) {
    if (D3D10EffectVariable* v = variableOf(param))
        v->AsShaderResource()->SetResource(reinterpret_cast<D3D10ShaderResourceView*>(view));
}

void devFxSetVector(EffectParam* param, const float* value) {
    D3D10EffectVariable* v = variableOf(param);
    if (v && value) v->AsVector()->SetFloatVector(value);
}

void devFxSetMatrix(EffectParam* param, const float* matrix) {
    D3D10EffectVariable* v = variableOf(param);
    if (v && matrix) v->AsMatrix()->SetMatrix(matrix);
}

void devFxSetMatrixArray(EffectParam* param, const float* source, int32_t first, int32_t count) {
    D3D10EffectVariable* v = variableOf(param);
    if (!v || !source) return;
    for (int32_t e = 0; e < count; ++e) {
        const int64_t element = int64_t(first) + e;
        if (element >= 0 && element < int64_t(v->elements()))
            v->AsMatrix()->SetMatrixArray(source + int64_t(e) * 16, uint32_t(element), 1);
    }
}

// Through a staging array of the declared element count: read whole, the elements replaced, written
// whole. An element outside the declared ones writes nothing.
void devFxSetVectorArray(EffectParam* param, const float* source, int32_t first, int32_t count) {
    D3D10EffectVariable* found = variableOf(param);
    if (!found || !source) return;
    D3D10EffectVariable* v = found->AsVector();
    if (!v->IsValid()) return;
    const uint32_t n = v->elements();
    std::vector<float> staging(size_t(n) * 4);
    if (FAILED(v->GetFloatVectorArray(staging.data(), 0, n))) return;
    bool changed = false;
    for (int32_t e = 0; e < count; ++e) {
        const int64_t element = int64_t(first) + e;
        if (element < 0 || element >= int64_t(n)) continue;
        std::memcpy(&staging[size_t(element) * 4], source + int64_t(e) * 4, 4 * sizeof(float));
        changed = true;
    }
    if (changed) v->SetFloatVectorArray(staging.data(), 0, n);
}
