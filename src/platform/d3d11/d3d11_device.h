#pragma once

// Device, immediate context and swap chain of the Direct3D 11 stand-in. The device only builds CPU-
// side objects, so its Create* calls are safe on any thread. The context comes in two kinds: one
// drawing with OpenGL 4.5 on the thread that created it, and a recording one (a test double) that logs
// every call and draws nothing. Both keep the bindings the same way, holding a reference to each bound
// object as Direct3D does.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/d3d11/d3d11_objects.h"
#include "platform/d3d11/d3d11_types.h"

// Lines describing calls, e.g. "DrawIndexed(6, 0, 0)"; filled by recording devices.
class D3D11CallLog {
public:
    void add(std::string line);
    std::vector<std::string> lines() const;
    void clear();

private:
    mutable std::mutex lock_;
    std::vector<std::string> lines_;
};

class D3D11DeviceContext;

class D3D11Device final : public D3D11Unknown {
public:
    D3D11Device(std::shared_ptr<GpuGraveyard> graveyard, D3D11CallLog* log);

    HRESULT CreateBuffer(const D3D11_BUFFER_DESC* desc, const D3D11_SUBRESOURCE_DATA* initial, D3D11Buffer** out);
    // initial: one entry per mip level when given.
    HRESULT CreateTexture2D(const D3D11_TEXTURE2D_DESC* desc, const D3D11_SUBRESOURCE_DATA* initial,
                            D3D11Texture2D** out);
    HRESULT CreateRenderTargetView(D3D11Resource* resource, const D3D11_RENDER_TARGET_VIEW_DESC* desc,
                                   D3D11RenderTargetView** out);
    HRESULT CreateDepthStencilView(D3D11Resource* resource, const D3D11_DEPTH_STENCIL_VIEW_DESC* desc,
                                   D3D11DepthStencilView** out);
    HRESULT CreateShaderResourceView(D3D11Resource* resource, const D3D11_SHADER_RESOURCE_VIEW_DESC* desc,
                                     D3D11ShaderResourceView** out);
    HRESULT CreateRasterizerState(const D3D11_RASTERIZER_DESC* desc, D3D11RasterizerState** out);
    HRESULT CreateBlendState(const D3D11_BLEND_DESC* desc, D3D11BlendState** out);
    HRESULT CreateDepthStencilState(const D3D11_DEPTH_STENCIL_DESC* desc, D3D11DepthStencilState** out);
    HRESULT CreateSamplerState(const D3D11_SAMPLER_DESC* desc, D3D11SamplerState** out);
    // Fails with E_INVALIDARG when the vertex program reads a semantic the elements do not supply.
    HRESULT CreateInputLayout(const D3D11_INPUT_ELEMENT_DESC* elements, uint32_t count, const void* bytecode,
                              size_t bytecodeLength, D3D11InputLayout** out);
    HRESULT CreateVertexShader(const void* bytecode, size_t length, void* classLinkage, D3D11VertexShader** out);
    HRESULT CreatePixelShader(const void* bytecode, size_t length, void* classLinkage, D3D11PixelShader** out);

    void GetImmediateContext(D3D11DeviceContext** out);
    D3D_FEATURE_LEVEL GetFeatureLevel() const { return D3D_FEATURE_LEVEL_11_0; }

    // Set by the context itself; the device does not own its immediate context.
    void attachContext(D3D11DeviceContext* context) { context_ = context; }

private:
    void log(const std::string& line) const;

    std::shared_ptr<GpuGraveyard> graveyard_;
    D3D11CallLog* log_;
    D3D11DeviceContext* context_ = nullptr;
};

// Bindings of one shader stage.
struct D3D11StageBindings {
    D3D11Ref<D3D11Shader> shader;
    D3D11Ref<D3D11ShaderResourceView> views[D3D11_SHADER_RESOURCE_SLOT_COUNT];
    D3D11Ref<D3D11SamplerState> samplers[D3D11_SAMPLER_SLOT_COUNT];
    D3D11Ref<D3D11Buffer> constantBuffers[D3D11_CONSTANT_BUFFER_SLOT_COUNT];
};

struct D3D11VertexBinding {
    D3D11Ref<D3D11Buffer> buffer;
    uint32_t stride = 0;
    uint32_t offset = 0;
};

// Everything the context has bound; null state objects stand for Direct3D's defaults.
struct D3D11PipelineState {
    D3D11Ref<D3D11InputLayout> inputLayout;
    D3D11VertexBinding vertexBuffers[D3D11_VERTEX_INPUT_SLOT_COUNT];
    D3D11Ref<D3D11Buffer> indexBuffer;
    DXGI_FORMAT indexFormat = DXGI_FORMAT_UNKNOWN;
    uint32_t indexOffset = 0;
    uint32_t topology = D3D11_PRIMITIVE_TOPOLOGY_UNDEFINED;

    D3D11StageBindings vs;
    D3D11StageBindings ps;

    D3D11Ref<D3D11RasterizerState> rasterizer;
    D3D11_VIEWPORT viewport{};
    uint32_t viewportCount = 0;
    D3D11_RECT scissor{};
    uint32_t scissorCount = 0;

    D3D11Ref<D3D11RenderTargetView> targets[D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT];
    uint32_t targetCount = 0;
    D3D11Ref<D3D11DepthStencilView> depthView;
    D3D11Ref<D3D11BlendState> blend;
    float blendFactor[4] = {1, 1, 1, 1};
    uint32_t sampleMask = 0xFFFFFFFFu;
    D3D11Ref<D3D11DepthStencilState> depthStencil;
    uint32_t stencilRef = 0;
};

class D3D11DeviceContext : public D3D11Unknown {
public:
    void GetDevice(D3D11Device** out);

    virtual void IASetInputLayout(D3D11InputLayout* layout);
    virtual void IASetVertexBuffers(uint32_t start, uint32_t count, D3D11Buffer* const* buffers,
                                    const uint32_t* strides, const uint32_t* offsets);
    virtual void IASetIndexBuffer(D3D11Buffer* buffer, DXGI_FORMAT format, uint32_t offset);
    virtual void IASetPrimitiveTopology(uint32_t topology);

    virtual void VSSetShader(D3D11VertexShader* shader, void* const* classInstances, uint32_t instanceCount);
    virtual void PSSetShader(D3D11PixelShader* shader, void* const* classInstances, uint32_t instanceCount);
    virtual void VSSetShaderResources(uint32_t start, uint32_t count, D3D11ShaderResourceView* const* views);
    virtual void PSSetShaderResources(uint32_t start, uint32_t count, D3D11ShaderResourceView* const* views);
    virtual void VSSetSamplers(uint32_t start, uint32_t count, D3D11SamplerState* const* samplers);
    virtual void PSSetSamplers(uint32_t start, uint32_t count, D3D11SamplerState* const* samplers);
    virtual void VSSetConstantBuffers(uint32_t start, uint32_t count, D3D11Buffer* const* buffers);
    virtual void PSSetConstantBuffers(uint32_t start, uint32_t count, D3D11Buffer* const* buffers);

    virtual void RSSetState(D3D11RasterizerState* state);
    virtual void RSSetViewports(uint32_t count, const D3D11_VIEWPORT* viewports);
    virtual void RSSetScissorRects(uint32_t count, const D3D11_RECT* rects);

    // Views of a texture bound here are taken off both shader stages, as Direct3D does.
    virtual void OMSetRenderTargets(uint32_t count, D3D11RenderTargetView* const* targets,
                                    D3D11DepthStencilView* depth);
    virtual void OMSetBlendState(D3D11BlendState* state, const float blendFactor[4], uint32_t sampleMask);
    virtual void OMSetDepthStencilState(D3D11DepthStencilState* state, uint32_t stencilRef);

    // Clears ignore the scissor rectangle and every write mask.
    virtual void ClearRenderTargetView(D3D11RenderTargetView* view, const float rgba[4]) = 0;
    virtual void ClearDepthStencilView(D3D11DepthStencilView* view, uint32_t clearFlags, float depth,
                                       uint8_t stencil) = 0;

    // Dynamic resources: WRITE_DISCARD and WRITE_NO_OVERWRITE return the CPU copy, Unmap uploads it.
    // Staging resources: any map returns the CPU copy, which CopyResource into them fills.
    virtual HRESULT Map(D3D11Resource* resource, uint32_t subresource, D3D11_MAP mapType, uint32_t mapFlags,
                        D3D11_MAPPED_SUBRESOURCE* out);
    virtual void Unmap(D3D11Resource* resource, uint32_t subresource);
    virtual void UpdateSubresource(D3D11Resource* resource, uint32_t subresource, const D3D11_BOX* box,
                                   const void* data, uint32_t rowPitch, uint32_t depthPitch) = 0;
    virtual void CopyResource(D3D11Resource* destination, D3D11Resource* source) = 0;

    virtual void Draw(uint32_t vertexCount, uint32_t startVertex) = 0;
    virtual void DrawIndexed(uint32_t indexCount, uint32_t startIndex, int32_t baseVertex) = 0;
    virtual void ClearState();
    virtual void Flush() = 0;
    // While on, draws into one target (and its depth view) and clears of them may be kept back until
    // the target is next used in any other way, and skipped when clears of everything they wrote come
    // first. Nothing drawn changes; a context that draws nothing keeps nothing back.
    virtual void holdTargetDraws(bool on) { (void)on; }

    void OMGetRenderTargets(uint32_t count, D3D11RenderTargetView** targets, D3D11DepthStencilView** depth);
    void PSGetShaderResources(uint32_t start, uint32_t count, D3D11ShaderResourceView** views);
    void VSGetShaderResources(uint32_t start, uint32_t count, D3D11ShaderResourceView** views);

    const D3D11PipelineState& pipeline() const { return state_; }

protected:
    explicit D3D11DeviceContext(D3D11Device* device);
    ~D3D11DeviceContext() override;

    // Dirty groups, so a GL context re-applies only what changed.
    enum : uint32_t {
        DIRTY_PROGRAM = 1u << 0,
        DIRTY_VERTEX_INPUT = 1u << 1,
        DIRTY_RESOURCES = 1u << 2,
        DIRTY_RASTERIZER = 1u << 3,
        DIRTY_VIEWPORT = 1u << 4,
        DIRTY_TARGETS = 1u << 5,
        DIRTY_BLEND = 1u << 6,
        DIRTY_DEPTH_STENCIL = 1u << 7,
        DIRTY_ALL = 0xFFu,
    };

    // Checks and subresource lookup shared by both contexts: the CPU bytes and row pitch of a
    // subresource, or null when the resource or index does not exist.
    static uint8_t* subresourceBytes(D3D11Resource* resource, uint32_t subresource, uint32_t* rowPitch,
                                     size_t* size);
    bool isBoundAsTarget(const D3D11Texture2D* texture) const;

    D3D11Ref<D3D11Device> device_;
    D3D11PipelineState state_;
    uint32_t dirty_ = DIRTY_ALL;

private:
    void setViews(D3D11StageBindings& stage, uint32_t start, uint32_t count, D3D11ShaderResourceView* const* views);
};

class D3D11SwapChain : public D3D11Unknown {
public:
    // Index 0 is the one back buffer.
    HRESULT GetBuffer(uint32_t index, D3D11Texture2D** out);
    HRESULT GetDesc(DXGI_SWAP_CHAIN_DESC* out) const;
    virtual HRESULT Present(uint32_t syncInterval, uint32_t flags) = 0;
    // Makes a new back buffer; holders of the old one keep a texture nobody presents.
    virtual HRESULT ResizeBuffers(uint32_t bufferCount, uint32_t width, uint32_t height, DXGI_FORMAT format,
                                  uint32_t flags);

protected:
    D3D11SwapChain(D3D11Device* device, const DXGI_SWAP_CHAIN_DESC& desc);
    HRESULT makeBackBuffer();

    D3D11Ref<D3D11Device> device_;
    DXGI_SWAP_CHAIN_DESC desc_;
    D3D11Ref<D3D11Texture2D> backBuffer_;
};

// Creates the GL device. With desc->OutputWindow null the device renders off screen through EGL
// (surfaceless Mesa), otherwise into the SDL window named there. The GL context is current on the
// calling thread, which must be the one that uses the context. Only driver type HARDWARE and feature
// level 11_0 are offered; anything else fails with DXGI_ERROR_UNSUPPORTED, as does a missing GL 4.5.
HRESULT D3D11CreateDeviceAndSwapChain(void* adapter, uint32_t driverType, void* software, uint32_t flags,
                                      const D3D_FEATURE_LEVEL* featureLevels, uint32_t featureLevelCount,
                                      uint32_t sdkVersion, const DXGI_SWAP_CHAIN_DESC* desc,
                                      D3D11SwapChain** swapChain, D3D11Device** device,
                                      D3D_FEATURE_LEVEL* featureLevel, D3D11DeviceContext** context);

// The recording double: same objects and bindings, every call written to log (which may be null),
// nothing drawn. Present and draws only log.
HRESULT d3d11CreateRecordingDevice(const DXGI_SWAP_CHAIN_DESC* desc, D3D11CallLog* log,
                                   D3D11SwapChain** swapChain, D3D11Device** device,
                                   D3D11DeviceContext** context);
// The recording double behind the creation function's signature, with no log: for tools and fuzz
// targets that run device code without a display (devCreateDeviceFn).
HRESULT d3d11CreateRecordingDeviceAndSwapChain(void* adapter, uint32_t driverType, void* software, uint32_t flags,
                                               const D3D_FEATURE_LEVEL* featureLevels, uint32_t featureLevelCount,
                                               uint32_t sdkVersion, const DXGI_SWAP_CHAIN_DESC* desc,
                                               D3D11SwapChain** swapChain, D3D11Device** device,
                                               D3D_FEATURE_LEVEL* featureLevel, D3D11DeviceContext** context);

// Why the last GL device creation failed ("" after success); for the error message of the caller.
std::string d3d11LastCreateError();
