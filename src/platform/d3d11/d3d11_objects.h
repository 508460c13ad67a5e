#pragma once

// The objects a Direct3D 11 device hands out: reference counted, created on any thread as CPU-side
// records. A GL context fills in the GL names the first time it uses an object, on its own thread;
// when the last reference goes, the GL names are queued for that thread to delete.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/d3d11/d3d11_types.h"
#include "platform/d3d11/shader_blob.h"

// GL names whose owners died, waiting for the context thread to delete them. Objects made by a
// recording device have none.
class GpuGraveyard {
public:
    enum Kind : uint8_t { BUFFER, TEXTURE, FRAMEBUFFER, SAMPLER, VERTEX_ARRAY, SHADER };
    struct Entry {
        Kind kind;
        uint32_t name;
    };

    void bury(Kind kind, uint32_t name);
    // Serial numbers of dead objects, so caches keyed by them drop their entries.
    void buryObject(uint64_t serial);
    void take(std::vector<Entry>* names, std::vector<uint64_t>* serials);

private:
    std::mutex lock_;
    std::vector<Entry> names_;
    std::vector<uint64_t> serials_;
};

class D3D11Unknown {
public:
    D3D11Unknown(const D3D11Unknown&) = delete;
    D3D11Unknown& operator=(const D3D11Unknown&) = delete;

    uint32_t AddRef();
    uint32_t Release();  // deletes the object with its last reference; returns the count left

    uint64_t serial() const { return serial_; }  // unique for the life of the process

protected:
    D3D11Unknown();
    virtual ~D3D11Unknown();

private:
    std::atomic<uint32_t> refs_{1};
    uint64_t serial_;
};

// Objects alive in the process (every kind, every device): lets tests see that the last Release
// really frees.
uint64_t d3d11LiveObjectCount();

// Intrusive reference for holding objects: adopts on construction from a raw pointer that already
// carries a reference (what Create* returns), adds one on copy.
template <class T>
class D3D11Ref {
public:
    D3D11Ref() = default;
    explicit D3D11Ref(T* adopted) : p_(adopted) {}
    D3D11Ref(const D3D11Ref& o) : p_(o.p_) { if (p_) p_->AddRef(); }
    D3D11Ref(D3D11Ref&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    ~D3D11Ref() { if (p_) p_->Release(); }
    D3D11Ref& operator=(D3D11Ref o) noexcept {
        T* t = p_;
        p_ = o.p_;
        o.p_ = t;
        return *this;
    }
    // Holds p with a reference of its own (p keeps the caller's).
    void share(T* p) {
        if (p) p->AddRef();
        reset();
        p_ = p;
    }
    void reset() {
        if (p_) p_->Release();
        p_ = nullptr;
    }
    T** put() {  // for Create* out-parameters
        reset();
        return &p_;
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

enum class D3D11ResourceKind : uint8_t { BUFFER, TEXTURE2D };

class D3D11Resource : public D3D11Unknown {
public:
    D3D11ResourceKind kind() const { return kind_; }
    uint32_t usage() const;
    // Dynamic and staging resources keep the authoritative copy of their contents on the CPU.
    bool cpuCopyIsMaster() const { return usage() == D3D11_USAGE_DYNAMIC || usage() == D3D11_USAGE_STAGING; }

    std::shared_ptr<GpuGraveyard> graveyard;  // null: no GL objects are ever made
    uint32_t glName = 0;                      // GL buffer or texture; 0 until a context makes it
    bool uploadPending = false;               // the CPU data must reach the GL object before use
    uint32_t mappedMask = 0;                  // subresources currently mapped

protected:
    explicit D3D11Resource(D3D11ResourceKind kind) : kind_(kind) {}
    ~D3D11Resource() override;

private:
    D3D11ResourceKind kind_;
};

class D3D11Buffer final : public D3D11Resource {
public:
    D3D11Buffer() : D3D11Resource(D3D11ResourceKind::BUFFER) {}
    void GetDesc(D3D11_BUFFER_DESC* out) const { *out = desc; }

    D3D11_BUFFER_DESC desc{};
    // Dynamic and staging: the CPU copy that Map returns. Default and immutable: the initial contents
    // until the GL buffer exists (kept by a recording device, which has no GPU).
    std::vector<uint8_t> data;
    // A default buffer's contents as its last whole update wrote them (small buffers only; empty
    // when not known): an update that writes the same bytes again is not made.
    std::vector<uint8_t> lastUpdate;
};

class D3D11Texture2D final : public D3D11Resource {
public:
    D3D11Texture2D() : D3D11Resource(D3D11ResourceKind::TEXTURE2D) {}
    void GetDesc(D3D11_TEXTURE2D_DESC* out) const { *out = desc; }

    uint32_t levelWidth(uint32_t level) const { return desc.Width >> level ? desc.Width >> level : 1; }
    uint32_t levelHeight(uint32_t level) const { return desc.Height >> level ? desc.Height >> level : 1; }
    uint32_t rowPitch(uint32_t level) const { return levelWidth(level) * dxgiFormatSize(desc.Format); }

    D3D11_TEXTURE2D_DESC desc{};  // MipLevels resolved (never 0)
    // One tightly packed image per mip level, rows top to bottom; held as for D3D11Buffer::data.
    std::vector<std::vector<uint8_t>> levels;
    // Set while every texel of an 8-bit colour texture is known to hold `oneColourRgba` (a swap
    // chain's new buffer, black; then a clear of all of it), until anything else writes it.
    bool oneColour = false;
    float oneColourRgba[4] = {};
    // The same for a depth texture's depth and its stencil, each known after a clear of it until
    // anything else may have written the texture.
    bool oneDepth = false, oneStencil = false;
    float oneDepthValue = 0.0f;
    int32_t oneStencilValue = 0;
    bool windowBuffer = false;  // a swap chain's back buffer
    // Set while the texels live in the window's colour or depth buffer instead (a GL device may draw
    // a back buffer, and the depth buffer drawn with it, straight into the window).
    bool inWindow = false;
};

inline uint32_t D3D11Resource::usage() const {
    return kind_ == D3D11ResourceKind::BUFFER ? static_cast<const D3D11Buffer*>(this)->desc.Usage
                                              : static_cast<const D3D11Texture2D*>(this)->desc.Usage;
}

class D3D11View : public D3D11Unknown {
public:
    void GetResource(D3D11Resource** out) const {
        texture->AddRef();
        *out = texture.get();
    }
    D3D11Ref<D3D11Texture2D> texture;  // views keep their texture alive
    std::shared_ptr<GpuGraveyard> graveyard;

protected:
    ~D3D11View() override;

public:
    uint32_t glFramebuffer = 0;  // a framebuffer holding only this view, made for clears
};

class D3D11RenderTargetView final : public D3D11View {
public:
    void GetDesc(D3D11_RENDER_TARGET_VIEW_DESC* out) const { *out = desc; }
    D3D11_RENDER_TARGET_VIEW_DESC desc{};
};

class D3D11DepthStencilView final : public D3D11View {
public:
    void GetDesc(D3D11_DEPTH_STENCIL_VIEW_DESC* out) const { *out = desc; }
    D3D11_DEPTH_STENCIL_VIEW_DESC desc{};
};

class D3D11ShaderResourceView final : public D3D11View {
public:
    void GetDesc(D3D11_SHADER_RESOURCE_VIEW_DESC* out) const { *out = desc; }
    D3D11_SHADER_RESOURCE_VIEW_DESC desc{};
};

class D3D11RasterizerState final : public D3D11Unknown {
public:
    void GetDesc(D3D11_RASTERIZER_DESC* out) const { *out = desc; }
    D3D11_RASTERIZER_DESC desc{};
};

class D3D11BlendState final : public D3D11Unknown {
public:
    void GetDesc(D3D11_BLEND_DESC* out) const { *out = desc; }
    D3D11_BLEND_DESC desc{};
};

class D3D11DepthStencilState final : public D3D11Unknown {
public:
    void GetDesc(D3D11_DEPTH_STENCIL_DESC* out) const { *out = desc; }
    D3D11_DEPTH_STENCIL_DESC desc{};
};

class D3D11SamplerState final : public D3D11Unknown {
public:
    ~D3D11SamplerState() override;
    void GetDesc(D3D11_SAMPLER_DESC* out) const { *out = desc; }
    D3D11_SAMPLER_DESC desc{};
    std::shared_ptr<GpuGraveyard> graveyard;
    uint32_t glName = 0;
    uint64_t glContextId = 0;  // the GL context glName belongs to
};

// One vertex attribute resolved against the vertex program the layout was made for.
struct InputAttribute {
    int32_t location;
    DXGI_FORMAT format;
    uint32_t slot;
    uint32_t offset;
    uint32_t perInstance;
    uint32_t stepRate;
};

class D3D11InputLayout final : public D3D11Unknown {
public:
    ~D3D11InputLayout() override;
    std::vector<InputAttribute> attributes;
    uint32_t slotMask = 0;  // input slots the layout reads
    std::shared_ptr<GpuGraveyard> graveyard;
    uint32_t glVertexArray = 0;
};

class D3D11Shader : public D3D11Unknown {
public:
    ~D3D11Shader() override;
    ShaderBlob blob;
    std::shared_ptr<GpuGraveyard> graveyard;
    uint32_t glShader = 0;
    bool glFailed = false;  // the GL compiler refused the text; draws with it are skipped
    bool glUsesRowDerivatives = false;  // a pixel shader taking derivatives down the rows (ddy)
    bool glAsksTextureSizes = false;    // reads texels by number or asks a texture's size
    std::string glLog;
};

class D3D11VertexShader final : public D3D11Shader {};
class D3D11PixelShader final : public D3D11Shader {};
