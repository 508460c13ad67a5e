/*
 * Turns translated program texts into Direct3D 11 shaders and binds them for drawing. A compile
 * takes the passes in order, vertex program before pixel program, then makes the parameters and
 * constant buffers, and hands the effect out only after the last pass has succeeded; a failure on
 * the way discards the whole record. Applying a pass reads the constant images, dirty flags and
 * texture views that the parameter setters leave on the effect, so values set since the last
 * application reach the GPU at the next one. The two samplers are shared by all effects, the other
 * objects belong to one effect's backend.
 */
#include "device/effects/compiled_effect.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>

#include "device/d3d11/device_d3d11.h"
#include "platform/d3d11/d3d11_device.h"
#include "shader/effect_script.h"
#include "shader/translator.h"
#include "shader/translator_lists.h"

namespace {

// Matrices are packed by rows in both stages unless a text says otherwise, so a matrix in a
// constant image has to be laid out by rows too.
constexpr uint32_t VERTEX_FLAGS = HLSL_COMPILE_PACK_MATRIX_ROW_MAJOR;
constexpr uint32_t PIXEL_FLAGS = HLSL_COMPILE_PACK_MATRIX_ROW_MAJOR | HLSL_COMPILE_SKIP_OPTIMIZATION;

// Held only while samplers are made. The pointers are atomic so that drawing can read them without
// the lock.
std::mutex samplerLock;
std::atomic<D3D11SamplerState*> pixelSampler{nullptr};
std::atomic<D3D11SamplerState*> vertexSampler{nullptr};

// Called with samplerLock held. The slot is tested again here because another thread may have
// filled it between the unlocked test in ensureSamplers and the taking of the lock; without that a
// second sampler would replace the first. A failed creation leaves the slot null.
void makeSampler(D3D11Device* device, std::atomic<D3D11SamplerState*>& slot, uint32_t filter) {
    if (slot.load() || !device) return;
    D3D11_SAMPLER_DESC desc{};
    desc.Filter = filter;
    desc.AddressU = desc.AddressV = desc.AddressW = D3D11_TEXTURE_ADDRESS_WRAP;
    desc.MipLODBias = 0;
    desc.MaxAnisotropy = 1;
    desc.ComparisonFunc = D3D11_COMPARISON_NEVER;
    desc.MinLOD = 0;
    desc.MaxLOD = FLT_MAX;
    D3D11SamplerState* made = nullptr;
    if (SUCCEEDED(device->CreateSamplerState(&desc, &made))) slot.store(made);
}

// Made once for the process; a failed creation is tried again by the next compile.
void ensureSamplers(D3D11Device* device) {
    if (pixelSampler.load() && vertexSampler.load()) return;
    std::lock_guard<std::mutex> hold(samplerLock);
    makeSampler(device, pixelSampler, D3D11_FILTER_MIN_MAG_MIP_LINEAR);
    makeSampler(device, vertexSampler, D3D11_FILTER_MIN_MAG_LINEAR_MIP_POINT);
}

// Null for an empty size, a missing device or a failed creation. devFxApplyPass takes null to mean
// there is nothing to upload or bind, so none of these fails the compile.
D3D11Ref<D3D11Buffer> constantBuffer(D3D11Device* device, int64_t bytes) {
    D3D11Ref<D3D11Buffer> made;
    if (bytes <= 0 || !device) return made;
    D3D11_BUFFER_DESC desc{};
    desc.ByteWidth = uint32_t(bytes);
    // Default usage fits the way the buffer is filled: UpdateSubresource does not accept a dynamic
    // one.
    desc.Usage = D3D11_USAGE_DEFAULT;
    desc.BindFlags = D3D11_BIND_CONSTANT_BUFFER;
    if (FAILED(device->CreateBuffer(&desc, nullptr, made.put()))) made.reset();
    return made;
}

// Vertex constants are counted in floats and pixel constants in vectors of four: 32 floats give
// 128 bytes, 3 vectors give 48.
void makeConstantBuffers(CompiledEffect& fx, const ShaderTranslator& t, D3D11Device* device, int64_t vertexFloats) {
    fx.backend->vertexConstantBuffer = constantBuffer(device, 4 * vertexFloats);
    fx.backend->pixelConstantBuffer = constantBuffer(device, 16LL * std::max(0, t.pixelVectorCount));
}

// Compiles one program text; on failure *errors gets the compiler's messages.
HlslBlobPtr compileText(const char* text, const char* entryFormat, int32_t pass, const char* target, uint32_t flags,
                        HlslBlobPtr* errors) {
    // The bounded copy has to outlive the compile, which reads it by pointer and length. A null
    // text is compiled as an empty one.
    const std::string bounded = devFxBoundLoops(text ? text : "");
    char entry[32];
    // The entry point carries the pass number: pass 3 with "RenderPassVS%d" looks for
    // RenderPassVS3.
    std::snprintf(entry, sizeof entry, entryFormat, pass);
    HlslBlobPtr code, messages;
    if (FAILED(hlslCompile(bounded.data(), bounded.size(), nullptr, entry, target, flags, 0, &code, &messages))) {
        if (errors) *errors = std::move(messages);
        return nullptr;
    }
    return code;
}

// The common way out of a failed compile. An empty message leaves *errors alone, which keeps
// compiler messages already stored there.
int32_t refuse(CompiledEffect* fx, HlslBlobPtr* errors, const std::string& message) {
    if (errors && !message.empty()) *errors = devFxMessageBlob(message);
    devFxDestroy(*fx);
    delete fx;
    return E_FAIL;
}

}  // namespace

D3D11SamplerState* effectPixelSampler() { return pixelSampler.load(); }
D3D11SamplerState* effectVertexSampler() { return vertexSampler.load(); }

int32_t devFxCompilePrograms(ShaderTranslator& translator, D3D11Device* device, char* const* vertexTexts,
                             char* const* pixelTexts, CompiledEffect** effect, HlslBlobPtr* errors,
                             FxCompileFailure* failure) {
    if (failure) *failure = {};
    CompiledEffect* fx = devFxNewRecord(translator, vertexTexts, pixelTexts);
    fx->backend = new CompiledEffectBackend();
    CompiledEffectBackend& d3d = *fx->backend;
    // With nowhere to put the result, the record is still built first, so refuse can release it
    // together with the texts it was given.
    if (!effect) return refuse(fx, nullptr, {});
    // Checked before the first compile, so a translation over capacity costs no compiler run.
    const std::string problem = devFxCapacityProblem(translator);
    if (!problem.empty()) return refuse(fx, errors, problem);

    char line[96];
    for (int32_t p = 0; p < fx->passCount; ++p) {
        d3d.vertexBytecode[p] = compileText(fx->vertexTexts[p], "RenderPassVS%d", p, "vs_5_0", VERTEX_FLAGS, errors);
        if (!d3d.vertexBytecode[p]) {
            // The second number tells the stage, 0 for vertex and 1 for pixel. A shader object
            // that cannot be created leaves *failure at its cleared value, since the compiler
            // accepted the text.
            if (failure) *failure = {p, 0};
            return refuse(fx, nullptr, {});
        }
        const std::vector<unsigned char>& vs = d3d.vertexBytecode[p]->bytes;
        // A null device is caught here, after the text has compiled, and reported as a failed
        // creation. The pixel shader below relies on this test.
        if (!device || FAILED(device->CreateVertexShader(vs.data(), vs.size(), nullptr, d3d.vertexShaders[p].put()))) {
            std::snprintf(line, sizeof line, "The vertex shader of pass %d could not be created.", p);
            return refuse(fx, errors, line);
        }
        d3d.pixelBytecode[p] = compileText(fx->pixelTexts[p], "RenderPassPS%d", p, "ps_5_0", PIXEL_FLAGS, errors);
        if (!d3d.pixelBytecode[p]) {
            if (failure) *failure = {p, 1};
            return refuse(fx, nullptr, {});
        }
        const std::vector<unsigned char>& ps = d3d.pixelBytecode[p]->bytes;
        if (FAILED(device->CreatePixelShader(ps.data(), ps.size(), nullptr, d3d.pixelShaders[p].put()))) {
            std::snprintf(line, sizeof line, "The pixel shader of pass %d could not be created.", p);
            return refuse(fx, errors, line);
        }
        fx->passes[p] = new EffectPass{fx, p};
    }
    devFxTakePassStates(*fx, translator);
    // The argument is evaluated first: making the parameters yields the float count that sizes the
    // vertex buffer.
    makeConstantBuffers(*fx, translator, device, devFxMakeParameters(*fx, translator));
    *effect = fx;
    // The outcome is not tested: a missing sampler does not fail the effect.
    ensureSamplers(device);
    fx->technique = new EffectTechnique{fx};
    devFxFreeTexts(*fx);
    shtFreeOutputLines(translator);
    return S_OK;
}

int32_t devFxCompileTexts(const EffectBuffer& buffer, ShaderTranslator& translator, char* const* vertexTexts,
                          char* const* pixelTexts, CompiledEffect** effect, HlslBlobPtr* errors,
                          FxCompileFailure* failure) {
    // A buffer without GPU objects reads as an all-empty record, so its device is null and the
    // render device's is used.
    D3D11Device* device = bufferD3D11(buffer).d3dDevice;
    if (!device && buffer.device) device = buffer.device->backend->device.get();
    return devFxCompilePrograms(translator, device, vertexTexts, pixelTexts, effect, errors, failure);
}

void devFxApplyPass(const EffectPass* pass, D3D11DeviceContext* context) {
    if (!pass || !pass->effect || !pass->effect->backend || !context || pass->index < 0 || pass->index >= FX_MAX_PASSES)
        return;
    CompiledEffect& fx = *pass->effect;
    const int32_t p = pass->index;
    context->VSSetShader(fx.backend->vertexShaders[p].get(), nullptr, 0);
    context->PSSetShader(fx.backend->pixelShaders[p].get(), nullptr, 0);

    if (fx.vertexDirty) {
        // The flag is cleared even without a buffer, as there is then nothing to upload.
        if (fx.backend->vertexConstantBuffer)
            context->UpdateSubresource(fx.backend->vertexConstantBuffer.get(), 0, nullptr, fx.vertexConstants, 0, 0);
        fx.vertexDirty = 0;
    }
    // Bound on every application, dirty or not, because other effects use the same slot 0.
    if (fx.backend->vertexConstantBuffer) {
        D3D11Buffer* buffer = fx.backend->vertexConstantBuffer.get();
        context->VSSetConstantBuffers(0, 1, &buffer);
    }
    if (fx.pixelDirty) {
        if (fx.backend->pixelConstantBuffer)
            context->UpdateSubresource(fx.backend->pixelConstantBuffer.get(), 0, nullptr, fx.pixelConstants, 0, 0);
        fx.pixelDirty = 0;
    }
    if (fx.backend->pixelConstantBuffer) {
        D3D11Buffer* buffer = fx.backend->pixelConstantBuffer.get();
        context->PSSetConstantBuffers(0, 1, &buffer);
    }

    for (int32_t i = 0; i < FX_TEXTURES; ++i) {
        D3D11ShaderResourceView* view = paramTextureView(fx.pixelTextureParams[i]);
        // A parameter without a view leaves its slot as it is bound.
        if (!view) continue;
        context->PSSetShaderResources(uint32_t(i), 1, &view);
    }
    D3D11SamplerState* sampler = pixelSampler.load();
    context->PSSetSamplers(0, 1, &sampler);
    for (int32_t i = 0; i < FX_TEXTURES; ++i) {
        D3D11ShaderResourceView* view = paramTextureView(fx.vertexTextureParams[i]);
        if (!view) continue;
        context->VSSetShaderResources(uint32_t(i), 1, &view);
    }
    sampler = vertexSampler.load();
    context->VSSetSamplers(0, 1, &sampler);
}

// Gives the vertex bytecode only, as a pointer into the stored blob that is good while the
// effect's backend lives. Left empty when there is none.
void devFxPassBytecode(const EffectPass* pass, EffectBytecode* out) {
    if (!out) return;
    *out = {};
    if (!pass || !pass->effect || pass->index < 0 || pass->index >= FX_MAX_PASSES) return;
    if (!pass->effect->backend) return;
    const HlslBlobPtr& blob = pass->effect->backend->vertexBytecode[pass->index];
    if (blob) *out = {blob->bytes.data(), int32_t(blob->bytes.size())};
}

// Leaves the CompiledEffect itself allocated; refuse deletes it afterwards.
void devFxDestroy(CompiledEffect& effect) {
    devFxReleaseRecords(effect);
    devFxReleaseBackend(effect);  // shaders, bytecode, constant buffers and texture views
}

D3D11ShaderResourceView* paramTextureView(const EffectParam* param) {
    if (!param || !param->effect || !param->effect->backend) return nullptr;
    // The handle number is the parameter's position in its effect's handles array, so &handles[5]
    // reads textureView[5]. The parameter must lie in that array. The returned pointer carries no
    // reference of its own.
    return param->effect->backend->textureView[param - param->effect->handles].get();
}

void devFxSetTextureView(EffectParam* param, DeviceView* view) {
    if (!param || !param->effect) return;
    CompiledEffect& fx = *param->effect;
    if (!fx.backend) fx.backend = new CompiledEffectBackend();  // an effect made by hand
    fx.backend->textureView[param - fx.handles].share(d3d11View(view));
}

void devFxReleaseBackend(CompiledEffect& effect) {
    delete effect.backend;
    // Cleared so that a second release does nothing and paramTextureView answers null.
    effect.backend = nullptr;
}

// The value setters pass their arguments on unchanged and need no device context; the upload waits
// for devFxApplyPass.
void devFxSetVector(EffectParam* param, const float* value) { devEngineFxSetVector(param, value); }
void devFxSetMatrix(EffectParam* param, const float* matrix) { devEngineFxSetMatrix(param, matrix); }
void devFxSetMatrixArray(EffectParam* param, const float* source, int32_t first, int32_t count) {
    devEngineFxSetMatrixArray(param, source, first, count);
}
void devFxSetVectorArray(EffectParam* param, const float* source, int32_t first, int32_t count) {
    devEngineFxSetVectorArray(param, source, first, count);
}
