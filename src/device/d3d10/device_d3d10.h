#pragma once

// The Direct3D 10.1 members of the shared device records, made and released by this back end only;
// the shared layer sees them as opaque types. Its state objects are never cached by description: one
// live depth-stencil state and one live rasterizer state are re-created from the kept descriptions
// on every change, and six fixed blend states are made once.

#include <cstdint>

#include "device/buffers/effect_buffer.h"
#include "device/effects/compiled_effect.h"
#include "device/render_device.h"
#include "device/textures/texture_store.h"
#include "platform/d3d10/d3d10_device.h"
#include "platform/d3d10/d3dx10_effect.h"

struct RenderDeviceBackend {
    D3D11Ref<D3D10SwapChain> swapChain;
    D3D11Ref<D3D10Device1> device;
    D3D11Ref<D3D10RenderTargetView> backBufferView;
    D3D10RenderTargetView* currentTargetView = nullptr;  // the views drawing and clears go to
    D3D10DepthStencilView* currentDepthView = nullptr;
    D3D11Ref<D3D10Texture2D> depthTexture;
    D3D11Ref<D3D10DepthStencilView> depthView;
    D3D11Ref<D3D10DepthStencilState> depthStencilState;  // the live ones
    D3D11Ref<D3D10RasterizerState> rasterizerState;
    DXGI_SWAP_CHAIN_DESC swapChainDesc = {};  // its size is the back buffer's
    D3D11Ref<D3D10Texture2D> backBuffer;
    D3D10_TEXTURE2D_DESC depthTextureDesc = {};
    D3D10_DEPTH_STENCIL_DESC depthStencilDesc = {};
    D3D10_DEPTH_STENCIL_VIEW_DESC depthViewDesc = {};
    D3D10_RASTERIZER_DESC rasterizerDesc = {};
    D3D10_BLEND_DESC blendDesc = {};
    D3D10_VIEWPORT viewport = {};  // of the back buffer
    D3D11Ref<D3D10BlendState> presetBlend;  // re-created by pass and preset blends
    // 0 opaque, 1 alpha, 2 modulate, 3 inverse alpha, 4 additive alpha, 5 additive.
    D3D11Ref<D3D10BlendState> blendStates[6];
    D3D10_RECT scissorRect = {};
    float blendFactor[8] = {};

    // Secondary surfaces.
    D3D11Ref<D3D10Texture2D> surfaceTexture[SECONDARY_SURFACE_COUNT];
    D3D11Ref<D3D10RenderTargetView> surfaceTargetView[SECONDARY_SURFACE_COUNT];
    D3D11Ref<D3D10ShaderResourceView> surfaceShaderView[SECONDARY_SURFACE_COUNT];
    D3D10_TEXTURE2D_DESC surfaceDepthDesc[SECONDARY_SURFACE_COUNT] = {};
    D3D11Ref<D3D10Texture2D> surfaceDepthTexture[SECONDARY_SURFACE_COUNT];
    D3D10_DEPTH_STENCIL_VIEW_DESC surfaceDepthViewDesc[SECONDARY_SURFACE_COUNT] = {};
    D3D11Ref<D3D10DepthStencilView> surfaceDepthView[SECONDARY_SURFACE_COUNT];
    D3D10_VIEWPORT surfaceViewport[SECONDARY_SURFACE_COUNT] = {};
    // Held with a reference, so a texture released while bound leaves no stage with a freed view.
    D3D11Ref<D3D10ShaderResourceView> stageViews[8];
};

// DeviceTexture: the device the record was made for, its texture and the view every binding uses.
// Records share one with their aliases; a record changing its texture takes its own copy first.
struct DeviceTextureBackend {
    D3D10Device1* device = nullptr;
    D3D11Ref<D3D10Texture2D> texture;
    D3D11Ref<D3D10ShaderResourceView> view;
};

// CompiledEffect: the effect compiled from the whole effect file and its technique "T0" (which
// belongs to the effect). The record's passes and their render states are the shared layer's.
struct CompiledEffectBackend {
    D3D11Ref<D3D10Effect> effect;
    D3D10EffectTechnique* technique = nullptr;
};

// EffectBuffer: the dynamic vertex, index and morph-key buffers on the device they were made on, and
// the input layouts its effect draws with, one per vertex format code (a code whose layout could not
// be made is marked in failedLayouts, tried and logged once). Made with the first GPU object of the
// buffer and released with its storage.
struct EffectBufferBackend {
    D3D10Device1* device = nullptr;
    D3D10Buffer* vertexBuffer = nullptr;
    D3D10Buffer* indexBuffer = nullptr;
    D3D10Buffer** keyBuffers = nullptr;
    int32_t keyCount = 0;
    D3D10InputLayout* formatLayouts[EFFECT_LAYOUT_CODES] = {};
    uint64_t failedLayouts = 0;
};

// How the device and swap chain are made; tests point it at the recording double or a refusing creator.
using D3D10CreateFn = HRESULT (*)(void* adapter, uint32_t driverType, void* software, uint32_t flags,
                                  uint32_t hardwareLevel, uint32_t sdkVersion, const DXGI_SWAP_CHAIN_DESC* desc,
                                  D3D10SwapChain** swapChain, D3D10Device1** device);
extern D3D10CreateFn devCreateDevice10Fn;

// The first Direct3D 10.1 device created in the process (new effect buffers attach to it); set once.
extern D3D10Device1* firstD3D10Device;
