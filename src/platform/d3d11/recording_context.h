/*
 * Declares a device context that takes a call log at construction, and a swap chain that works
 * with that context. The context overrides the binding, clear, copy, map and draw calls of its
 * base class and also offers note, a printf-style entry to the log. The swap chain is set up in
 * two steps: the constructor stores what it is given, then init makes the back buffer and returns
 * the result. The swap chain holds its context through a D3D11Ref, while the context holds the log
 * by plain pointer.
 */
#pragma once

// The recording immediate context: keeps bindings and CPU copies like the GL one, writes each call
// to a log and draws nothing. A test double for the device layer's unit tests.

#include "platform/d3d11/d3d11_device.h"

class RecordingDeviceContext final : public D3D11DeviceContext {
public:
    RecordingDeviceContext(D3D11Device* device, D3D11CallLog* log) : D3D11DeviceContext(device), log_(log) {}

    void IASetInputLayout(D3D11InputLayout* layout) override;
    void IASetVertexBuffers(uint32_t start, uint32_t count, D3D11Buffer* const* buffers, const uint32_t* strides,
                            const uint32_t* offsets) override;
    void IASetIndexBuffer(D3D11Buffer* buffer, DXGI_FORMAT format, uint32_t offset) override;
    void IASetPrimitiveTopology(uint32_t topology) override;
    void VSSetShader(D3D11VertexShader* shader, void* const* classInstances, uint32_t instanceCount) override;
    void PSSetShader(D3D11PixelShader* shader, void* const* classInstances, uint32_t instanceCount) override;
    void VSSetShaderResources(uint32_t start, uint32_t count, D3D11ShaderResourceView* const* views) override;
    void PSSetShaderResources(uint32_t start, uint32_t count, D3D11ShaderResourceView* const* views) override;
    void VSSetSamplers(uint32_t start, uint32_t count, D3D11SamplerState* const* samplers) override;
    void PSSetSamplers(uint32_t start, uint32_t count, D3D11SamplerState* const* samplers) override;
    void VSSetConstantBuffers(uint32_t start, uint32_t count, D3D11Buffer* const* buffers) override;
    void PSSetConstantBuffers(uint32_t start, uint32_t count, D3D11Buffer* const* buffers) override;
    void RSSetState(D3D11RasterizerState* state) override;
    void RSSetViewports(uint32_t count, const D3D11_VIEWPORT* viewports) override;
    void RSSetScissorRects(uint32_t count, const D3D11_RECT* rects) override;
    void OMSetRenderTargets(uint32_t count, D3D11RenderTargetView* const* targets, D3D11DepthStencilView* depth) override;
    void OMSetBlendState(D3D11BlendState* state, const float blendFactor[4], uint32_t sampleMask) override;
    void OMSetDepthStencilState(D3D11DepthStencilState* state, uint32_t stencilRef) override;
    void ClearRenderTargetView(D3D11RenderTargetView* view, const float rgba[4]) override;
    void ClearDepthStencilView(D3D11DepthStencilView* view, uint32_t clearFlags, float depth, uint8_t stencil) override;
    HRESULT Map(D3D11Resource* resource, uint32_t subresource, D3D11_MAP mapType, uint32_t mapFlags,
                D3D11_MAPPED_SUBRESOURCE* out) override;
    void Unmap(D3D11Resource* resource, uint32_t subresource) override;
    void UpdateSubresource(D3D11Resource* resource, uint32_t subresource, const D3D11_BOX* box, const void* data,
                           uint32_t rowPitch, uint32_t depthPitch) override;
    void CopyResource(D3D11Resource* destination, D3D11Resource* source) override;
    void Draw(uint32_t vertexCount, uint32_t startVertex) override;
    void DrawIndexed(uint32_t indexCount, uint32_t startIndex, int32_t baseVertex) override;
    void ClearState() override;
    void Flush() override;

    // The format attribute counts the hidden this pointer as argument 1, so fmt is argument 2 and
    // the values start at 3. With it the compiler can warn when a value does not match its
    // conversion, such as a 64-bit size passed for %u.
    void note(const char* fmt, ...) __attribute__((format(printf, 2, 3)));

private:
    // Not owned: no destructor here frees it, so the log has to outlive the calls made on this
    // context.
    D3D11CallLog* log_;
};

class RecordingSwapChain final : public D3D11SwapChain {
public:
    RecordingSwapChain(D3D11Device* device, const DXGI_SWAP_CHAIN_DESC& desc, RecordingDeviceContext* context);
    // Kept apart from the constructor because a constructor cannot return an HRESULT. The caller
    // has to check this result before using the back buffer.
    HRESULT init() { return makeBackBuffer(); }
    HRESULT Present(uint32_t syncInterval, uint32_t flags) override;
    HRESULT ResizeBuffers(uint32_t bufferCount, uint32_t width, uint32_t height, DXGI_FORMAT format,
                          uint32_t flags) override;

private:
    // Held as the recording type rather than the base class, which puts the public note within the
    // swap chain's reach.
    D3D11Ref<RecordingDeviceContext> context_;
};
