#pragma once

// The Direct3D 11 members of the shared device records: each record points at one of these, made and
// released by this back end only. The shared layer and everything above it see the pointers as opaque
// types; the Direct3D 11 back end and its tests read them here.

#include <cstdint>
#include <cstring>

#include "device/buffers/effect_buffer.h"
#include "device/d3d11/input_layouts.h"
#include "device/effects/compiled_effect.h"
#include "device/render_device.h"
#include "device/textures/texture_store.h"
#include "platform/d3d11/d3d11_device.h"
#include "platform/hlsl/hlsl_compiler.h"

// RenderDevice: the device, context and swap chain, the back buffer and depth buffer, the state
// objects with their shared descriptions, and the views of the 24 secondary surfaces.
struct RenderDeviceBackend {
    // Secondary surfaces.
    D3D11Ref<D3D11Texture2D> surfaceTexture[SECONDARY_SURFACE_COUNT];
    D3D11Ref<D3D11RenderTargetView> surfaceTargetView[SECONDARY_SURFACE_COUNT];
    D3D11Ref<D3D11ShaderResourceView> surfaceShaderView[SECONDARY_SURFACE_COUNT];
    D3D11_TEXTURE2D_DESC surfaceDepthDesc[SECONDARY_SURFACE_COUNT] = {};
    D3D11Ref<D3D11Texture2D> surfaceDepthTexture[SECONDARY_SURFACE_COUNT];
    D3D11Ref<D3D11DepthStencilView> surfaceDepthView[SECONDARY_SURFACE_COUNT];
    D3D11_DEPTH_STENCIL_VIEW_DESC surfaceDepthViewDesc[SECONDARY_SURFACE_COUNT] = {};
    D3D11_VIEWPORT surfaceViewport[SECONDARY_SURFACE_COUNT] = {};
    // Held with a reference: a texture released while bound never leaves a stage with a freed view.
    D3D11Ref<D3D11ShaderResourceView> stageViews[8];
    // Direct3D objects.
    D3D11Ref<D3D11SwapChain> swapChain;
    D3D11Ref<D3D11Device> device;
    D3D11Ref<D3D11DeviceContext> context;
    D3D11Ref<D3D11RenderTargetView> backBufferView;
    D3D11RenderTargetView* currentTargetView = nullptr;  // the views drawing and clears go to
    D3D11DepthStencilView* currentDepthView = nullptr;
    D3D11Ref<D3D11Texture2D> depthTexture;
    D3D11Ref<D3D11DepthStencilState> depthStencilState;
    D3D11Ref<D3D11DepthStencilView> backDepthView;
    D3D11Ref<D3D11RasterizerState> rasterizerState;
    // Rasteriser and depth-stencil states made so far, by description: a description met again binds
    // its state instead of making another (a script may change the depth bias every frame; the passes
    // switch depth and stencil states many times a frame). When full, the oldest entry is replaced.
    template <class Desc, class State>
    struct StateCache {
        static constexpr int32_t SIZE = 32;
        struct Entry {
            Desc desc = {};
            D3D11Ref<State> state;
        };
        Entry entries[SIZE];
        int32_t count = 0;
        int32_t next = 0;  // the entry a new description replaces once the cache is full
        // The state of `desc`, made with `make(desc, out)` when it is not kept yet. Descriptions are
        // compared as bytes (padding that differs costs no more than a second entry).
        template <class Make>
        State* find(const Desc& desc, Make make) {
            for (int32_t i = 0; i < count; ++i)
                if (std::memcmp(&entries[i].desc, &desc, sizeof desc) == 0) return entries[i].state.get();
            Entry* entry = nullptr;
            if (count < SIZE) {
                entry = &entries[count++];
            } else {
                entry = &entries[next];
                next = (next + 1) % SIZE;
            }
            entry->desc = desc;
            entry->state.reset();
            make(desc, entry->state.put());
            return entry->state.get();
        }
        void forget() {
            for (Entry& e : entries) e.state.reset();
            count = next = 0;
        }
    };
    StateCache<D3D11_RASTERIZER_DESC, D3D11RasterizerState> rasterizerCache;
    StateCache<D3D11_DEPTH_STENCIL_DESC, D3D11DepthStencilState> depthStencilCache;
    DXGI_SWAP_CHAIN_DESC swapChainDesc = {};
    D3D11Ref<D3D11Texture2D> backBuffer;
    D3D11_TEXTURE2D_DESC depthTextureDesc = {};
    D3D11_DEPTH_STENCIL_DESC depthStencilDesc = {};
    D3D11_DEPTH_STENCIL_VIEW_DESC depthViewDesc = {};
    D3D11_RASTERIZER_DESC rasterizerDesc = {};
    D3D11_BLEND_DESC blendDesc = {};  // the shared description
    D3D11Ref<D3D11BlendState> blendCustom;
    D3D11Ref<D3D11BlendState> blendDefault;
    // The five presets: alpha, additive alpha, multiply, inverse alpha, additive.
    D3D11Ref<D3D11BlendState> blendPresets[5];
    D3D11_RECT scissorRect = {};
};

// EffectBuffer: the GPU buffers, the input layouts its effect draws with and the device it makes them
// on. Made with the first GPU object of the buffer and released with its storage, so a buffer that
// never reached the GPU holds none.
struct EffectBufferBackend {
    D3D11InputLayout* inputLayout = nullptr;
    // The input layouts this buffer's effect draws with, one per vertex format code; a code whose
    // layout could not be made is marked in failedLayouts so it is tried (and logged) only once.
    D3D11InputLayout* formatLayouts[EFFECT_LAYOUT_CODES] = {};
    uint64_t failedLayouts = 0;
    D3D11Buffer** keyBuffers = nullptr;
    D3D11Buffer* vertexBuffer = nullptr;
    D3D11Buffer* indexBuffer = nullptr;
    D3D11Device* d3dDevice = nullptr;
    D3D11DeviceContext* d3dContext = nullptr;
};

// DeviceTexture: the texture and its shader view. Records share one with their aliases; a record
// changing its texture takes its own copy first (the objects stay shared by reference count), as
// each record held its own references.
struct DeviceTextureBackend {
    D3D11Device* device = nullptr;
    D3D11DeviceContext* context = nullptr;
    D3D11Ref<D3D11Texture2D> texture;
    D3D11Ref<D3D11ShaderResourceView> view;
};

// CompiledEffect: per pass the shaders and their bytecode, the constant buffers, and the view each
// texture parameter is set to (by handle number).
struct CompiledEffectBackend {
    D3D11Ref<D3D11VertexShader> vertexShaders[FX_MAX_PASSES];
    D3D11Ref<D3D11PixelShader> pixelShaders[FX_MAX_PASSES];
    HlslBlobPtr vertexBytecode[FX_MAX_PASSES];  // kept for the draw's input layouts
    HlslBlobPtr pixelBytecode[FX_MAX_PASSES];
    D3D11Ref<D3D11Buffer> vertexConstantBuffer;  // null when its image is empty
    D3D11Ref<D3D11Buffer> pixelConstantBuffer;
    // Held with a reference, so a texture released while its view is set never leaves a freed view
    // for the next pass application to bind.
    D3D11Ref<D3D11ShaderResourceView> textureView[FX_MAX_HANDLES];
};

// The opaque view handle of the shared layer is a Direct3D 11 shader view here.
inline D3D11ShaderResourceView* d3d11View(DeviceView* view) { return reinterpret_cast<D3D11ShaderResourceView*>(view); }
inline DeviceView* deviceViewOf(D3D11ShaderResourceView* view) { return reinterpret_cast<DeviceView*>(view); }

inline D3D11_VIEWPORT d3d11Viewport(const DeviceViewport& v) {
    return {v.TopLeftX, v.TopLeftY, v.Width, v.Height, v.MinDepth, v.MaxDepth};
}

// The records' Direct3D 11 members for reading; an all-empty record where none was made.
inline const EffectBufferBackend noBufferD3D11{};
inline const DeviceTextureBackend noTextureD3D11{};
inline const EffectBufferBackend& bufferD3D11(const EffectBuffer& buffer) {
    return buffer.backend ? *buffer.backend : noBufferD3D11;
}
inline const DeviceTextureBackend& textureD3D11(const DeviceTexture& record) {
    return record.backend ? *record.backend : noTextureD3D11;
}
// The buffer's members for writing, made when it has none.
EffectBufferBackend& devBufferBackend(EffectBuffer& buffer);
// The view a texture parameter is set to (null for a null parameter).
D3D11ShaderResourceView* paramTextureView(const EffectParam* param);

// The first Direct3D device and context created in the process (the effect-compile workers use them);
// set once.
extern D3D11Device* firstD3DDevice;
extern D3D11DeviceContext* firstD3DContext;

// How the device and swap chain are made; tests point it at the recording double or a refusing creator.
using DeviceCreateFn = HRESULT (*)(void* adapter, uint32_t driverType, void* software, uint32_t flags,
                                   const D3D_FEATURE_LEVEL* featureLevels, uint32_t featureLevelCount,
                                   uint32_t sdkVersion, const DXGI_SWAP_CHAIN_DESC* desc, D3D11SwapChain** swapChain,
                                   D3D11Device** device, D3D_FEATURE_LEVEL* featureLevel,
                                   D3D11DeviceContext** context);
extern DeviceCreateFn devCreateDeviceFn;


// The two sampler states every effect binds at s0 (pixel: MIN_MAG_MIP_LINEAR; vertex:
// MIN_MAG_LINEAR_MIP_POINT; WRAP), made once by the first compile that finds them missing and kept for
// the life of the process. Null until then.
D3D11SamplerState* effectPixelSampler();
D3D11SamplerState* effectVertexSampler();

// Compiles the program texts of every pass of a finished translation (vertexTexts[p] and pixelTexts[p]
// for p below the translator's passCount, from malloc) into a new effect, making its parameters from
// the translator's declaration tables. The texts are freed in every case; on success the translator's
// output lists are released (its declarations stay). Returns 0 with *effect set, or E_FAIL with
// *effect untouched and *errors holding the compiler's messages, or one line naming the exceeded
// capacity or the pass whose shader object could not be made. Safe on many threads at once, each with
// its own translator. failure, when given, tells which program the compiler refused.
int32_t devFxCompilePrograms(ShaderTranslator& translator, D3D11Device* device, char* const* vertexTexts,
                             char* const* pixelTexts, CompiledEffect** effect, HlslBlobPtr* errors,
                             FxCompileFailure* failure = nullptr);

// Binds pass p's shaders, uploads dirty constant images, binds the constant buffers (where they
// exist), the views of texture parameters that have one and the two samplers.
void devFxApplyPass(const EffectPass* pass, D3D11DeviceContext* context);
