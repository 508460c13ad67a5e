// Compiled effects on Direct3D 12: the compiled programs of each pass (they go into pipeline states,
// there are no shader objects) and two constant uploads whose slots the root signature's constant
// tables take. A compile may run on the effect-compile workers: its registration on the device's lists
// and its slots are taken under their locks.

#include "device/effects/compiled_effect.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include "device/d3d12/device_internal.h"
#include "device/device_log.h"
#include "device/effects/effect_compile.h"
#include "platform/hlsl/hlsl_reflection.h"
#include "platform/d3d12/d3d_compiler.h"
#include "shader/translator.h"
#include "shader/translator_lists.h"

namespace {

constexpr UINT VERTEX_FLAGS = D3DCOMPILE_PACK_MATRIX_ROW_MAJOR;
constexpr UINT PIXEL_FLAGS =
    D3DCOMPILE_ALL_RESOURCES_BOUND | D3DCOMPILE_PACK_MATRIX_ROW_MAJOR | D3DCOMPILE_SKIP_OPTIMIZATION;

// The heap a buffer's effect takes its slots from: its device's, else the program's first device's;
// null while neither has been created.
RenderDevice* deviceOf(const EffectBuffer& buffer) {
    RenderDevice* device = buffer.device && buffer.device->backend && buffer.device->backend->device
                               ? buffer.device
                               : firstRenderDevice;
    return device && device->backend && device->backend->device ? device : nullptr;
}

// Compiles one program text with its loops bounded; on failure *errors gets the compiler's messages.
ID3DBlob* compileText(const char* text, const char* entryFormat, int32_t pass, const char* target, UINT flags,
                      HlslBlobPtr* errors) {
    const std::string bounded = devFxBoundLoops(text ? text : "");
    char entry[32];
    std::snprintf(entry, sizeof entry, entryFormat, pass);
    ID3DBlob* code = nullptr;
    ID3DBlob* messages = nullptr;
    const HRESULT hr = D3DCompile(bounded.data(), bounded.size(), nullptr, nullptr, nullptr, entry, target, flags, 0,
                                  &code, &messages);
    if (FAILED(hr) || !code) {
        if (errors) {
            const char* from = messages ? static_cast<const char*>(messages->GetBufferPointer()) : "";
            const size_t size = messages ? messages->GetBufferSize() : 0;
            *errors = devFxMessageBlob(std::string(from, strnlen(from, size)));
        }
        if (code) code->Release();
        code = nullptr;
    }
    if (messages) messages->Release();
    return code;
}

ConstantUpload* newUpload(RenderDevice& device, DescriptorSlot* compileSlot) {
    auto* upload = new ConstantUpload();
    upload->device = device.backend->device.Get();
    upload->heap = &device.backend->shaderHeap;
    upload->slot = devRingAlloc(device.backend->shaderHeap);
    *compileSlot = upload->slot;
    return upload;
}

// The compile-time slot of upload k goes back once it is no longer the upload's.
void giveBackCompileSlot(CompiledEffectBackend& fx, int32_t k) {
    if (!fx.compileSlots[k].valid || !fx.heap) return;
    devFreeDescriptor(*fx.heap, fx.compileSlots[k]);
    fx.compileSlots[k] = {};
}

int32_t refuse(CompiledEffect* fx, HlslBlobPtr* errors, const std::string& message) {
    if (errors && !message.empty()) *errors = devFxMessageBlob(message);
    devFxDestroy(*fx);
    delete fx;
    return E_FAIL;
}

}  // namespace

int32_t devFxCompileTexts(const EffectBuffer& buffer, ShaderTranslator& translator, char* const* vertexTexts,
                          char* const* pixelTexts, CompiledEffect** effect, HlslBlobPtr* errors,
                          FxCompileFailure* failure) {
    if (failure) *failure = {};
    CompiledEffect* fx = devFxNewRecord(translator, vertexTexts, pixelTexts);
    fx->backend = new CompiledEffectBackend();
    // Constants before textures in look-ups (devFxSetVector below writes a pixel vector only when it
    // changes).
    fx->constantsFirst = 1;
    CompiledEffectBackend& d3d = *fx->backend;
    if (!effect) return refuse(fx, nullptr, {});
    const std::string problem = devFxCapacityProblem(translator);
    if (!problem.empty()) return refuse(fx, errors, problem);

    for (int32_t p = 0; p < fx->passCount; ++p) {
        d3d.vertexBytecode[p] = compileText(fx->vertexTexts[p], "RenderPassVS%d", p, "vs_5_0", VERTEX_FLAGS, errors);
        if (!d3d.vertexBytecode[p]) {
            if (failure) *failure = {p, 0};
            return refuse(fx, nullptr, {});
        }
        d3d.pixelBytecode[p] = compileText(fx->pixelTexts[p], "RenderPassPS%d", p, "ps_5_0", PIXEL_FLAGS, errors);
        if (!d3d.pixelBytecode[p]) {
            if (failure) *failure = {p, 1};
            return refuse(fx, nullptr, {});
        }
        fx->passes[p] = new EffectPass{fx, p};
    }
    RenderDevice* device = deviceOf(buffer);
    if (!device) return refuse(fx, errors, "The effect's constant slots could not be taken: no graphics device.");

    const int64_t vertexFloats = devFxMakeParameters(*fx, translator);
    d3d.vertexConstantBytes = int32_t(4 * vertexFloats);
    d3d.heap = &device->backend->shaderHeap;
    d3d.vertexConstantUpload = newUpload(*device, &d3d.compileSlots[0]);
    if (fx->pixelParamCount > 0) {
        d3d.pixelConstantUpload = newUpload(*device, &d3d.compileSlots[1]);
        d3d.pixelConstantBytes = 16 * fx->pixelParamCount;
    }
    devFxTakePassStates(*fx, translator);
    fx->technique = new EffectTechnique{fx};
    devFxFreeTexts(*fx);
    shtFreeOutputLines(translator);
    {
        RenderDeviceBackend& lists = *device->backend;
        std::lock_guard<std::mutex> hold(lists.listsLock);
        listAppend(lists.compiledEffects, fx);
        d3d.device = device;
        // The buffer holds pipeline states from its first draw on: it is on the list from now.
        auto& owner = const_cast<EffectBuffer&>(buffer);
        EffectBufferBackend& b = devBufferBackend(owner);
        if (!b.onCompiledList) {
            listAppend(lists.compiledBuffers, &owner);
            b.onCompiledList = 1;
        }
    }
    *effect = fx;
    return S_OK;
}

void devFxUploadConstants(CompiledEffect& effect) {
    CompiledEffectBackend* d3d = effect.backend;
    if (!d3d || !d3d->vertexConstantUpload) return;
    if (effect.vertexDirty) {
        if (devUploadConstants(*d3d->vertexConstantUpload, effect.vertexConstants, d3d->vertexConstantBytes))
            giveBackCompileSlot(*d3d, 0);
        effect.vertexDirty = 0;
    }
    if (effect.pixelDirty) {
        if (d3d->pixelConstantBytes > 0 && d3d->pixelConstantUpload &&
            devUploadConstants(*d3d->pixelConstantUpload, effect.pixelConstants, d3d->pixelConstantBytes))
            giveBackCompileSlot(*d3d, 1);
        effect.pixelDirty = 0;
    }
}

void devFxPassBytecode(const EffectPass* pass, EffectBytecode* out) {
    if (!out) return;
    *out = {};
    if (!pass || !pass->effect || !pass->effect->backend || pass->index < 0 || pass->index >= FX_MAX_PASSES) return;
    const ID3DBlob* blob = pass->effect->backend->vertexBytecode[pass->index];
    if (blob) {
        auto* b = const_cast<ID3DBlob*>(blob);
        *out = {b->GetBufferPointer(), int32_t(b->GetBufferSize())};
    }
}

void devFxDestroy(CompiledEffect& effect) {
    devFxReleaseRecords(effect);
    devFxReleaseBackend(effect);
}

void devFxSetTextureView(EffectParam* param, DeviceView* view) {
    if (!param || !param->effect) return;
    CompiledEffect& fx = *param->effect;
    if (!fx.backend) fx.backend = new CompiledEffectBackend();  // an effect made by hand
    const ptrdiff_t handle = param - fx.handles;
    if (handle < 0 || handle >= FX_MAX_HANDLES) return;
    // Held: a texture released while its view is set stays until the parameter lets it go.
    TextureView*& held = fx.backend->textureViews[handle];
    devViewHold(devViewOf(view));
    devViewDrop(held);
    held = devViewOf(view);
}

// Off the device's list, the programs released, the compile-time slots given back, the uploads deleted
// (their buffers are the pools').
void devFxReleaseBackend(CompiledEffect& effect) {
    CompiledEffectBackend* d3d = effect.backend;
    if (!d3d) return;
    if (d3d->device) {
        RenderDeviceBackend& lists = *d3d->device->backend;
        std::lock_guard<std::mutex> hold(lists.listsLock);
        for (ListNode<CompiledEffect*>* node = lists.compiledEffects.first; node; node = node->next)
            if (node->value == &effect) {
                listRemoveNode(lists.compiledEffects, node);
                break;
            }
    }
    for (int32_t p = 0; p < FX_MAX_PASSES; ++p) {
        if (d3d->vertexBytecode[p]) d3d->vertexBytecode[p]->Release();
        if (d3d->pixelBytecode[p]) d3d->pixelBytecode[p]->Release();
    }
    giveBackCompileSlot(*d3d, 0);
    giveBackCompileSlot(*d3d, 1);
    for (TextureView*& view : d3d->textureViews) {
        devViewDrop(view);
        view = nullptr;
    }
    delete d3d->vertexConstantUpload;
    delete d3d->pixelConstantUpload;
    delete d3d;
    effect.backend = nullptr;
}

namespace {

// The elements a vertex program reads, in its order, one stream: colours as bytes, blend weights as
// four floats, texture coordinates as two, positions and normals as three.
int32_t programElements(const ID3DBlob* blob, D3D12_INPUT_ELEMENT_DESC* elements, HlslReflection& reflection) {
    auto* b = const_cast<ID3DBlob*>(blob);
    if (!hlslReflectionRead(b->GetBufferPointer(), b->GetBufferSize(), reflection)) return -1;
    int32_t count = 0;
    for (const HlslSignatureElement& input : reflection.inputs) {
        if (count == INPUT_LAYOUT_MAX_ELEMENTS) return -1;
        const char* name = input.semanticName.c_str();
        const DXGI_FORMAT format = strcasecmp(name, "COLOR") == 0         ? DXGI_FORMAT_R8G8B8A8_UNORM
                                   : strcasecmp(name, "BLENDWEIGHT") == 0 ? DXGI_FORMAT_R32G32B32A32_FLOAT
                                   : strcasecmp(name, "TEXCOORD") == 0    ? DXGI_FORMAT_R32G32_FLOAT
                                                                          : DXGI_FORMAT_R32G32B32_FLOAT;
        const UINT offset = count == 0 ? 0u : D3D12_APPEND_ALIGNED_ELEMENT;
        elements[count] = {name, input.semanticIndex, format, 0, offset, D3D12_INPUT_CLASSIFICATION_PER_VERTEX_DATA, 0};
        ++count;
    }
    return count;
}

}  // namespace

bool devFxPrepareDraw(RenderDevice& device, EffectBuffer& buffer) {
    CompiledEffect* fx = buffer.compiledEffect;
    if (!fx || !fx->backend || !devRootSignature(device, buffer)) return false;
    RenderDeviceBackend& d3d = *device.backend;
    bool made = true;
    for (int32_t p = 0; p < fx->passCount; ++p) {
        HlslReflection reflection;  // holds the semantic names the elements point at
        D3D12_INPUT_ELEMENT_DESC elements[INPUT_LAYOUT_MAX_ELEMENTS];
        const int32_t count = programElements(fx->backend->vertexBytecode[p], elements, reflection);
        ID3D12GraphicsCommandList* list =
            count < 0 ? nullptr : devPipelineState(device, buffer, d3d.pendingList, p, elements, uint32_t(count), false);
        if (!list) {
            made = false;
            continue;
        }
        d3d.pendingList = list;
    }
    return made;
}

// A pixel vector is written (and its image marked dirty) only when its value changes, a NaN on either
// side counting as equal; a vertex vector is always written.
void devFxSetVector(EffectParam* param, const float* value) {
    if (param && param->effect && param->desc && value && param->desc->pixelSide) {
        const EffectParamDesc& d = *param->desc;
        if (d.offset >= 0 && d.offset + 4 <= FX_PIXEL_REGISTERS * 4) {
            const float* stored = param->effect->pixelConstants + d.offset;
            bool differs = false;
            for (int32_t k = 0; k < 4; ++k) differs = differs || stored[k] < value[k] || stored[k] > value[k];
            if (!differs) return;
        }
    }
    devEngineFxSetVector(param, value);
}
void devFxSetMatrix(EffectParam* param, const float* matrix) { devEngineFxSetMatrix(param, matrix); }
void devFxSetMatrixArray(EffectParam* param, const float* source, int32_t first, int32_t count) {
    devEngineFxSetMatrixArray(param, source, first, count);
}
void devFxSetVectorArray(EffectParam* param, const float* source, int32_t first, int32_t count) {
    devEngineFxSetVectorArray(param, source, first, count);
}
