#pragma once

// The Direct3D 10.1 stand-in: one device object that takes the creations, clears, draws, bindings and
// state calls (Direct3D 10 has no separate context), textures and buffers that map themselves, and a
// DXGI swap chain. Each is carried out by the Direct3D 11 stand-in underneath: the drawing one on
// OpenGL, or its recording double, whose call log then shows every call made here. Views, state
// objects, input layouts and shaders are the Direct3D 11 stand-in's own objects.

#include <cstdint>
#include <string>

#include "platform/d3d10/d3d10_types.h"
#include "platform/d3d11/d3d11_device.h"

using D3D10RenderTargetView = D3D11RenderTargetView;
using D3D10DepthStencilView = D3D11DepthStencilView;
using D3D10ShaderResourceView = D3D11ShaderResourceView;
using D3D10RasterizerState = D3D11RasterizerState;
using D3D10DepthStencilState = D3D11DepthStencilState;
using D3D10BlendState = D3D11BlendState;
using D3D10SamplerState = D3D11SamplerState;
using D3D10InputLayout = D3D11InputLayout;
using D3D10VertexShader = D3D11VertexShader;
using D3D10PixelShader = D3D11PixelShader;

// A texture or buffer: the Direct3D 11 resource beneath and the context its maps go through.
class D3D10Resource : public D3D11Unknown {
public:
    D3D11Resource* inner() const { return inner_.get(); }

protected:
    D3D10Resource(D3D11Resource* inner, D3D11DeviceContext* context);  // both shared, not adopted

    D3D11Ref<D3D11Resource> inner_;
    D3D11Ref<D3D11DeviceContext> context_;
};

class D3D10Texture2D final : public D3D10Resource {
public:
    D3D10Texture2D(D3D11Texture2D* inner, D3D11DeviceContext* context) : D3D10Resource(inner, context) {}
    void GetDesc(D3D10_TEXTURE2D_DESC* out) const;
    // READ on a staging texture, WRITE_DISCARD on a dynamic one; the row pitch is the mapped level's.
    HRESULT Map(uint32_t subresource, uint32_t mapType, uint32_t mapFlags, D3D10_MAPPED_TEXTURE2D* out);
    void Unmap(uint32_t subresource);
    D3D11Texture2D* texture() const { return static_cast<D3D11Texture2D*>(inner_.get()); }
};

class D3D10Buffer final : public D3D10Resource {
public:
    D3D10Buffer(D3D11Buffer* inner, D3D11DeviceContext* context) : D3D10Resource(inner, context) {}
    void GetDesc(D3D10_BUFFER_DESC* out) const;
    HRESULT Map(uint32_t mapType, uint32_t mapFlags, void** data);
    void Unmap();
    D3D11Buffer* buffer() const { return static_cast<D3D11Buffer*>(inner_.get()); }
};

class D3D10Device1 final : public D3D11Unknown {
public:
    D3D10Device1(D3D11Device* device, D3D11DeviceContext* context);  // both shared

    HRESULT CreateBuffer(const D3D10_BUFFER_DESC* desc, const D3D10_SUBRESOURCE_DATA* initial, D3D10Buffer** out);
    // initial: one entry per mip level when given.
    HRESULT CreateTexture2D(const D3D10_TEXTURE2D_DESC* desc, const D3D10_SUBRESOURCE_DATA* initial,
                            D3D10Texture2D** out);
    HRESULT CreateRenderTargetView(D3D10Resource* resource, const D3D10_RENDER_TARGET_VIEW_DESC* desc,
                                   D3D10RenderTargetView** out);
    HRESULT CreateDepthStencilView(D3D10Resource* resource, const D3D10_DEPTH_STENCIL_VIEW_DESC* desc,
                                   D3D10DepthStencilView** out);
    HRESULT CreateShaderResourceView(D3D10Resource* resource, const D3D10_SHADER_RESOURCE_VIEW_DESC* desc,
                                     D3D10ShaderResourceView** out);
    HRESULT CreateRasterizerState(const D3D10_RASTERIZER_DESC* desc, D3D10RasterizerState** out);
    HRESULT CreateBlendState(const D3D10_BLEND_DESC* desc, D3D10BlendState** out);
    HRESULT CreateDepthStencilState(const D3D10_DEPTH_STENCIL_DESC* desc, D3D10DepthStencilState** out);
    HRESULT CreateSamplerState(const D3D10_SAMPLER_DESC* desc, D3D10SamplerState** out);
    HRESULT CreateInputLayout(const D3D10_INPUT_ELEMENT_DESC* elements, uint32_t count, const void* signature,
                              size_t signatureLength, D3D10InputLayout** out);
    HRESULT CreateVertexShader(const void* bytecode, size_t length, D3D10VertexShader** out);
    HRESULT CreatePixelShader(const void* bytecode, size_t length, D3D10PixelShader** out);

    void IASetInputLayout(D3D10InputLayout* layout);
    void IASetVertexBuffers(uint32_t start, uint32_t count, D3D10Buffer* const* buffers, const uint32_t* strides,
                            const uint32_t* offsets);
    void IASetIndexBuffer(D3D10Buffer* buffer, DXGI_FORMAT format, uint32_t offset);
    void IASetPrimitiveTopology(uint32_t topology);
    void VSSetShader(D3D10VertexShader* shader);
    void PSSetShader(D3D10PixelShader* shader);
    void VSSetShaderResources(uint32_t start, uint32_t count, D3D10ShaderResourceView* const* views);
    void PSSetShaderResources(uint32_t start, uint32_t count, D3D10ShaderResourceView* const* views);
    void VSSetSamplers(uint32_t start, uint32_t count, D3D10SamplerState* const* samplers);
    void PSSetSamplers(uint32_t start, uint32_t count, D3D10SamplerState* const* samplers);
    void VSSetConstantBuffers(uint32_t start, uint32_t count, D3D10Buffer* const* buffers);
    void PSSetConstantBuffers(uint32_t start, uint32_t count, D3D10Buffer* const* buffers);
    void RSSetState(D3D10RasterizerState* state);
    void RSSetViewports(uint32_t count, const D3D10_VIEWPORT* viewports);
    void RSSetScissorRects(uint32_t count, const D3D10_RECT* rects);
    void OMSetRenderTargets(uint32_t count, D3D10RenderTargetView* const* targets, D3D10DepthStencilView* depth);
    void OMSetBlendState(D3D10BlendState* state, const float blendFactor[4], uint32_t sampleMask);
    void OMSetDepthStencilState(D3D10DepthStencilState* state, uint32_t stencilRef);
    void ClearRenderTargetView(D3D10RenderTargetView* view, const float rgba[4]);
    void ClearDepthStencilView(D3D10DepthStencilView* view, uint32_t clearFlags, float depth, uint8_t stencil);
    void UpdateSubresource(D3D10Resource* resource, uint32_t subresource, const D3D11_BOX* box, const void* data,
                           uint32_t rowPitch, uint32_t depthPitch);
    void CopyResource(D3D10Resource* destination, D3D10Resource* source);
    void Draw(uint32_t vertexCount, uint32_t startVertex);
    void DrawIndexed(uint32_t indexCount, uint32_t startIndex, int32_t baseVertex);
    void Flush();
    // See D3D11DeviceContext::holdTargetDraws.
    void holdTargetDraws(bool on);

    // The Direct3D 11 objects that carry the calls out (tests read the bindings there).
    D3D11Device* device11() const { return device_.get(); }
    D3D11DeviceContext* context11() const { return context_.get(); }

private:
    D3D11Ref<D3D11Device> device_;
    D3D11Ref<D3D11DeviceContext> context_;
};

class D3D10SwapChain final : public D3D11Unknown {
public:
    D3D10SwapChain(D3D11SwapChain* chain, D3D11DeviceContext* context);  // both shared

    // Buffer 0, the one back buffer, as a texture.
    HRESULT GetBuffer(uint32_t index, D3D10Texture2D** out);
    HRESULT GetDesc(DXGI_SWAP_CHAIN_DESC* out) const;
    HRESULT Present(uint32_t syncInterval, uint32_t flags);
    // Any buffer count is taken; there is always the one back buffer.
    HRESULT ResizeBuffers(uint32_t bufferCount, uint32_t width, uint32_t height, DXGI_FORMAT format, uint32_t flags);

private:
    D3D11Ref<D3D11SwapChain> chain_;
    D3D11Ref<D3D11DeviceContext> context_;
};

// Device and swap chain on OpenGL 4.5: adapter null, driver type HARDWARE, level 10_1 and SDK version
// 32 only (anything else fails with DXGI_ERROR_UNSUPPORTED), a window as the Direct3D 11 stand-in
// takes it (null, or one that cannot carry GL, renders off screen).
HRESULT D3D10CreateDeviceAndSwapChain1(void* adapter, uint32_t driverType, void* software, uint32_t flags,
                                       uint32_t hardwareLevel, uint32_t sdkVersion, const DXGI_SWAP_CHAIN_DESC* desc,
                                       D3D10SwapChain** swapChain, D3D10Device1** device);

// The same over the recording double, every call written to log (which may be null), nothing drawn.
HRESULT d3d10CreateRecordingDevice(const DXGI_SWAP_CHAIN_DESC* desc, D3D11CallLog* log, D3D10SwapChain** swapChain,
                                   D3D10Device1** device);
// The recording double behind the creation function's signature, with no log: for tools and fuzz
// targets that run device code without a display.
HRESULT d3d10CreateRecordingDeviceAndSwapChain1(void* adapter, uint32_t driverType, void* software, uint32_t flags,
                                                uint32_t hardwareLevel, uint32_t sdkVersion,
                                                const DXGI_SWAP_CHAIN_DESC* desc, D3D10SwapChain** swapChain,
                                                D3D10Device1** device);

// Why the last device creation failed ("" after success).
std::string d3d10LastCreateError();
