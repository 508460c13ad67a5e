#pragma once

// The immediate context that draws with OpenGL 4.5 and the swap chain that presents its back buffer.
// Private to the GL device: nothing outside this folder sees GL.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/d3d11/d3d11_device.h"
#include "platform/d3d11/gl_surface.h"

class GlDeviceContext final : public D3D11DeviceContext {
public:
    GlDeviceContext(D3D11Device* device, std::unique_ptr<GlSurface> surface, std::shared_ptr<GpuGraveyard> graveyard);
    ~GlDeviceContext() override;

    void ClearRenderTargetView(D3D11RenderTargetView* view, const float rgba[4]) override;
    void ClearDepthStencilView(D3D11DepthStencilView* view, uint32_t clearFlags, float depth, uint8_t stencil) override;
    void Unmap(D3D11Resource* resource, uint32_t subresource) override;
    void UpdateSubresource(D3D11Resource* resource, uint32_t subresource, const D3D11_BOX* box, const void* data,
                           uint32_t rowPitch, uint32_t depthPitch) override;
    void CopyResource(D3D11Resource* destination, D3D11Resource* source) override;
    void Draw(uint32_t vertexCount, uint32_t startVertex) override;
    void DrawIndexed(uint32_t indexCount, uint32_t startIndex, int32_t baseVertex) override;
    void Flush() override;
    void ClearState() override;
    void holdTargetDraws(bool on) override;

    // Shows the back buffer in the window (rows flipped: GL windows count rows from the bottom).
    void present(D3D11Texture2D* backBuffer, uint32_t syncInterval);
    GlSurface& surface() { return *surface_; }

private:
    struct Program {
        uint32_t name = 0;
        int32_t windowRows = -1;  // uniform location: the window's height while drawing there, else 0
        float windowRowsSet = 0.0f;
    };
    void begin();  // context current, dead GL names deleted
    bool prepareDraw();
    uint32_t realize(D3D11Resource* resource);
    uint32_t realizeSampler(D3D11SamplerState* sampler);
    uint32_t makeGlSampler(const D3D11_SAMPLER_DESC& desc);
    uint32_t shadowMapSampler();
    uint32_t oneTexelTexture(const float rgba[4]);
    uint32_t realizeVertexArray(D3D11InputLayout* layout);
    bool realizeShader(D3D11Shader* shader);
    Program* program();
    uint32_t clearFramebuffer(D3D11View* view, bool depth, int* slot);
    void bindDrawTargets();
    bool windowFits();
    bool targetsFitWindow();
    bool drawsToWindow();
    void moveToWindow(D3D11Texture2D* texture);
    void moveFromWindow(D3D11Texture2D* texture);
    void copyWindow(D3D11Texture2D* texture, bool toWindow);
    void clearWindow(uint32_t mask, const float rgba[4], float depth, int stencil);
    void readWindow(const D3D11Texture2D* texture, std::vector<uint8_t>& out);
    uint32_t viewFramebuffer(D3D11View* view, bool depth);
    uint32_t drawFramebuffer();
    void uploadDynamic(D3D11Resource* resource);
    void applyRasterizer();
    void applyViewport();
    void applyBlend();
    void applyDepthStencil();
    void bindStage(const D3D11StageBindings& stage);

    // Draws and clears kept back (holdTargetDraws): each draw with the bindings it was made with and,
    // for buffers rewritten since, a copy of what it would have read.
    struct HeldOp {
        enum Kind : uint8_t { DRAW, DRAW_INDEXED, CLEAR_COLOUR, CLEAR_DEPTH_STENCIL } kind = DRAW;
        D3D11PipelineState state;  // draws
        std::vector<std::pair<const D3D11Buffer*, uint32_t>> keptBuffers;
        uint32_t count = 0, start = 0;
        int32_t baseVertex = 0;
        D3D11Ref<D3D11RenderTargetView> colourView;
        D3D11Ref<D3D11DepthStencilView> depthView;
        float rgba[4] = {};
        uint32_t clearFlags = 0;
        float depth = 1.0f;
        uint8_t stencil = 0;
    };
    bool holdsDraw();
    bool holdsClear(const D3D11View* view, bool depth);
    void holdDraw(HeldOp::Kind kind, uint32_t count, uint32_t start, int32_t baseVertex);
    void dropOverwrittenHeld();
    void keepHeldContents(D3D11Buffer* buffer);
    void releaseHeld();
    void drawHeld();
    void drawNow(HeldOp::Kind kind, uint32_t count, uint32_t start, int32_t baseVertex);
    // A draw the same in every binding, state and argument as the one before, with nothing written
    // since, that leaves every pixel as that one left it (no blending, no stencil writes): drawing it
    // again changes nothing, and it is not drawn.
    bool repeatsLastDraw(HeldOp::Kind kind, uint32_t count, uint32_t start, int32_t baseVertex) const;
    void noteDraw(HeldOp::Kind kind, uint32_t count, uint32_t start, int32_t baseVertex);
    struct LastDraw {
        bool valid = false;
        HeldOp::Kind kind = HeldOp::DRAW;
        uint32_t count = 0, start = 0;
        int32_t baseVertex = 0;
        uint64_t writes = 0;  // writes_ just after it
        D3D11PipelineState state;
    };
    LastDraw lastDraw_;
    // Counts everything that may change what a resource holds (draws, clears, uploads, copies,
    // presents).
    uint64_t writes_ = 0;
    void clearColourNow(D3D11RenderTargetView* view, const float rgba[4]);
    void clearDepthStencilNow(D3D11DepthStencilView* view, uint32_t clearFlags, float depth, uint8_t stencil);

    std::unique_ptr<GlSurface> surface_;
    std::shared_ptr<GpuGraveyard> graveyard_;
    std::map<std::pair<uint64_t, uint64_t>, Program> programs_;  // (vertex, pixel shader serial)
    std::map<std::vector<uint64_t>, uint32_t> framebuffers_;          // view serials, depth view last
    uint32_t boundVertexArray_ = 0;
    uint32_t emptyVertexArray_ = 0;
    // GL names are per context: every context gets its own number, and keeps its own GL samplers for
    // sampler states another context realised first (the effects' process-wide samplers outlive the
    // device that made them).
    uint64_t contextId_;
    std::map<const D3D11SamplerState*, uint32_t> foreignSamplers_;
    // The point-filtered sampler the shadow maps are read with (made on first use).
    uint32_t shadowMapSampler_ = 0;
    // 1 x 1 textures read in place of shadow maps that hold one colour, by their RGBA8 texel; and
    // whether the bound pixel stage reads one (its binding then holds only until the next draw).
    std::map<uint32_t, uint32_t> oneTexelTextures_;
    bool oneTexelBound_ = false;
    uint32_t presentFramebuffer_ = 0;
    uint32_t depthCopyFramebuffer_ = 0;
    uint32_t currentProgram_ = 0;
    Program* currentProgramInfo_ = nullptr;
    // Drawing straight into the window: whether its buffers match the back buffer's (-1: not asked
    // yet), its size, the depth texture that lives in its depth buffer, and whether the bound draw
    // framebuffer is the window. A back buffer taken out of the window in 8 presents running (read
    // back or sampled every frame) stays out: each move is a copy.
    int windowFit_ = -1;
    int windowWidth_ = 0, windowHeight_ = 0;
    uint64_t windowDepthSerial_ = 0;
    bool windowDraws_ = false;
    bool movedOutThisFrame_ = false;
    int framesMovedOut_ = 0;
    bool windowOff_ = false;
    bool holding_ = false;
    std::vector<HeldOp> held_;
    const D3D11RenderTargetView* heldTarget_ = nullptr;  // the views held draws and clears touch
    const D3D11DepthStencilView* heldDepth_ = nullptr;
    std::vector<uint32_t> keptBufferNames_;  // GL copies of buffers rewritten under held draws
};

class GlSwapChain final : public D3D11SwapChain {
public:
    GlSwapChain(D3D11Device* device, const DXGI_SWAP_CHAIN_DESC& desc, GlDeviceContext* context);
    HRESULT init() { return makeBackBuffer(); }
    HRESULT Present(uint32_t syncInterval, uint32_t flags) override;

private:
    D3D11Ref<GlDeviceContext> context_;
};
