/*
 * Implements the parts of a Direct3D 11 style device, context and swap chain that need no GL call.
 * The device checks a descriptor, fills a new object with it and, where needed, with a CPU copy of
 * the contents, and hands the object over with its first reference. The context setters store
 * references in state_ and raise bits in dirty_ for the groups that changed, while Map and Unmap
 * work on the CPU copies and mark them with uploadPending. Render targets and shader views are
 * kept apart, so a texture is not bound as both at once. The swap chain gets its back buffer from
 * the device's own texture creation.
 */
#include "platform/d3d11/d3d11_device.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

// 1 GiB; a larger ByteWidth is refused before anything is allocated.
constexpr uint64_t MAX_BUFFER_BYTES = 1ull << 30;

// Counts the levels down to 1 x 1, halving each side with rounding down and holding it at 1. A 5 x
// 2 texture goes 5 x 2, 2 x 1, 1 x 1, which is 3 levels. Or-ing the sides keeps the loop going
// while either is above 1.
uint32_t fullMipCount(uint32_t w, uint32_t h) {
    uint32_t levels = 1;
    while ((w | h) > 1) {
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
        ++levels;
    }
    return levels;
}

// Splits the texture formats in two: CreateTexture2D allows depth binding for these alone, and
// shader or colour-target binding for the others alone.
bool isDepthFormat(DXGI_FORMAT f) {
    return f == DXGI_FORMAT_D24_UNORM_S8_UINT || f == DXGI_FORMAT_D16_UNORM || f == DXGI_FORMAT_D32_FLOAT;
}

bool isTextureFormat(DXGI_FORMAT f) {
    switch (f) {
    case DXGI_FORMAT_R8G8B8A8_UNORM:
    case DXGI_FORMAT_B8G8R8A8_UNORM:
    case DXGI_FORMAT_R32G32B32A32_FLOAT:
    case DXGI_FORMAT_R32_FLOAT:
    case DXGI_FORMAT_D24_UNORM_S8_UINT:
    case DXGI_FORMAT_D16_UNORM:
    case DXGI_FORMAT_D32_FLOAT: return true;
    default: return false;
    }
}

// Checked before dxgiFormatSize is used to place the next element, so an unlisted format never
// reaches the offset arithmetic.
bool isVertexFormat(DXGI_FORMAT f) {
    switch (f) {
    case DXGI_FORMAT_R32G32B32A32_FLOAT:
    case DXGI_FORMAT_R32G32B32_FLOAT:
    case DXGI_FORMAT_R32G32_FLOAT:
    case DXGI_FORMAT_R32_FLOAT:
    case DXGI_FORMAT_R8G8B8A8_UNORM:
    case DXGI_FORMAT_R8G8B8A8_UINT:
    case DXGI_FORMAT_B8G8R8A8_UNORM:
    case DXGI_FORMAT_R32_UINT: return true;
    default: return false;
    }
}

// Compares semantics without regard to ASCII case, so "TexCoord" matches "TEXCOORD". Lengths are
// compared first, which keeps the loop inside both strings; a null name matches nothing.
bool sameSemantic(const std::string& a, const char* b) {
    if (!b || a.size() != std::strlen(b)) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = char(x - 32);
        if (y >= 'a' && y <= 'z') y = char(y - 32);
        if (x != y) return false;
    }
    return true;
}

// Gives the object's creation reference to the caller, who must release it. S_FALSE counts as
// success for FAILED(), so code that needs the object itself has to compare with S_OK, as
// makeBackBuffer does.
template <class T>
HRESULT handOut(T* object, T** out) {
    if (out) {
        *out = object;
    } else {
        object->Release();  // a null out-parameter only validates, as Direct3D allows
        return S_FALSE;
    }
    return S_OK;
}

// The attribute lets the compiler check the arguments against the format string, which a variadic
// function can't do itself.
std::string describe(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string describe(const char* fmt, ...) {
    char line[256];
    va_list args;
    va_start(args, fmt);
    // The size limit cuts longer text at 255 characters and still ends it with a zero, so a long
    // semantic name shortens the log line and can't overrun the array.
    std::vsnprintf(line, sizeof line, fmt, args);
    va_end(args);
    return line;
}

}  // namespace

// ---- call log

void D3D11CallLog::add(std::string line) {
    std::lock_guard<std::mutex> hold(lock_);
    lines_.push_back(std::move(line));
}

// Returns a copy made under the lock, so the caller can walk it while other threads go on adding
// lines.
std::vector<std::string> D3D11CallLog::lines() const {
    std::lock_guard<std::mutex> hold(lock_);
    return lines_;
}

void D3D11CallLog::clear() {
    std::lock_guard<std::mutex> hold(lock_);
    lines_.clear();
}

// ---- device

D3D11Device::D3D11Device(std::shared_ptr<GpuGraveyard> graveyard, D3D11CallLog* log)
    : graveyard_(std::move(graveyard)), log_(log) {}

// A device without a log drops the line here, though callers have already formatted it.
void D3D11Device::log(const std::string& line) const {
    if (log_) log_->add(line);
}

// The caller receives a reference of its own to release, or null when no context is attached.
void D3D11Device::GetImmediateContext(D3D11DeviceContext** out) {
    if (!out) return;
    if (context_) context_->AddRef();
    *out = context_;
}

HRESULT D3D11Device::CreateBuffer(const D3D11_BUFFER_DESC* desc, const D3D11_SUBRESOURCE_DATA* initial,
                                  D3D11Buffer** out) {
    if (!desc) return E_INVALIDARG;
    // Logged before the checks, so a refused call leaves its line too; a null descriptor is the
    // exception, as there is nothing to print.
    log(describe("CreateBuffer(%u, usage %u, bind 0x%x, cpu 0x%x)", desc->ByteWidth, desc->Usage, desc->BindFlags,
               desc->CPUAccessFlags));
    if (desc->ByteWidth == 0 || desc->ByteWidth > MAX_BUFFER_BYTES || desc->Usage > D3D11_USAGE_STAGING)
        return E_INVALIDARG;
    // Constant buffers are made of 16-byte registers: 32 bytes pass, 20 are refused.
    if ((desc->BindFlags & D3D11_BIND_CONSTANT_BUFFER) && desc->ByteWidth % 16 != 0) return E_INVALIDARG;
    // The CPU access flags have to fit the usage. Dynamic means the CPU writes and doesn't read,
    // staging means some CPU access and no pipeline binding, and the other two allow no CPU
    // access. Immutable also needs its contents now, since Map refuses it later.
    switch (desc->Usage) {
    case D3D11_USAGE_DYNAMIC:
        if (!(desc->CPUAccessFlags & D3D11_CPU_ACCESS_WRITE) || (desc->CPUAccessFlags & D3D11_CPU_ACCESS_READ))
            return E_INVALIDARG;
        break;
    case D3D11_USAGE_STAGING:
        if (desc->BindFlags != 0 || desc->CPUAccessFlags == 0) return E_INVALIDARG;
        break;
    case D3D11_USAGE_IMMUTABLE:
        if (!initial || !initial->pSysMem || desc->CPUAccessFlags) return E_INVALIDARG;
        break;
    default:
        if (desc->CPUAccessFlags) return E_INVALIDARG;
        break;
    }
    // Immutable buffers were checked above; for the other usages a descriptor without a data
    // pointer is refused here, before the copy below would read through it.
    if (initial && !initial->pSysMem) return E_INVALIDARG;

    D3D11Buffer* buffer = new (std::nothrow) D3D11Buffer;
    if (!buffer) return E_OUTOFMEMORY;
    buffer->desc = *desc;
    buffer->graveyard = graveyard_;
    try {
        if (initial) {
            const uint8_t* src = static_cast<const uint8_t*>(initial->pSysMem);
            buffer->data.assign(src, src + desc->ByteWidth);
            // Tells the upload step that the CPU bytes are newer than the GPU's.
            buffer->uploadPending = true;
        } else {
            // The buffer's own test, read through the buffer type: the resource's usage() also names
            // the texture's field, which GCC then sees read past this smaller object.
            const bool cpuMaster = buffer->desc.Usage == D3D11_USAGE_DYNAMIC || buffer->desc.Usage == D3D11_USAGE_STAGING;
            // A default buffer with a graveyard and no initial data gets no CPU bytes, and
            // subresourceBytes then reports null for it. Without a graveyard the zeroed bytes are
            // kept but not marked for upload.
            if (cpuMaster || !graveyard_) {
                buffer->data.assign(desc->ByteWidth, 0);
                buffer->uploadPending = cpuMaster;
            }
        }
    } catch (const std::bad_alloc&) {
        // The object was allocated without exceptions, but filling its vector can still throw;
        // releasing drops the half-built buffer.
        buffer->Release();
        return E_OUTOFMEMORY;
    }
    return handOut(buffer, out);
}

HRESULT D3D11Device::CreateTexture2D(const D3D11_TEXTURE2D_DESC* desc, const D3D11_SUBRESOURCE_DATA* initial,
                                     D3D11Texture2D** out) {
    if (!desc) return E_INVALIDARG;
    log(describe("CreateTexture2D(%ux%u, mips %u, format %u, usage %u, bind 0x%x, cpu 0x%x)", desc->Width,
               desc->Height, desc->MipLevels, desc->Format, desc->Usage, desc->BindFlags, desc->CPUAccessFlags));
    if (desc->Width == 0 || desc->Height == 0 || desc->Width > D3D11_REQ_TEXTURE2D_DIMENSION ||
        desc->Height > D3D11_REQ_TEXTURE2D_DIMENSION)
        return E_INVALIDARG;
    // One layer and one sample per texel, so a subresource index is simply a mip level everywhere
    // else.
    if (desc->ArraySize != 1 || desc->SampleDesc.Count != 1 || !isTextureFormat(desc->Format)) return E_INVALIDARG;
    uint32_t full = fullMipCount(desc->Width, desc->Height);
    // 0 asks for the full chain: 256 x 64 gives 9 levels. Asking for more levels than that is
    // refused below.
    uint32_t mips = desc->MipLevels == 0 ? full : desc->MipLevels;
    if (mips > full || desc->Usage > D3D11_USAGE_STAGING) return E_INVALIDARG;
    bool depth = isDepthFormat(desc->Format);
    // Depth textures can't be sampled or used as colour targets here, and the next check keeps
    // colour formats from depth binding.
    if (depth && (desc->BindFlags & (D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_RENDER_TARGET))) return E_INVALIDARG;
    if (!depth && (desc->BindFlags & D3D11_BIND_DEPTH_STENCIL)) return E_INVALIDARG;
    if (desc->BindFlags & (D3D11_BIND_VERTEX_BUFFER | D3D11_BIND_INDEX_BUFFER | D3D11_BIND_CONSTANT_BUFFER))
        return E_INVALIDARG;
    switch (desc->Usage) {
    case D3D11_USAGE_DYNAMIC:
        // A dynamic texture has one level, is written by the CPU and not read by it, and can't be
        // a target, so its contents come from the CPU side.
        if (mips != 1 || !(desc->CPUAccessFlags & D3D11_CPU_ACCESS_WRITE) ||
            (desc->CPUAccessFlags & D3D11_CPU_ACCESS_READ) ||
            (desc->BindFlags & (D3D11_BIND_RENDER_TARGET | D3D11_BIND_DEPTH_STENCIL)))
            return E_INVALIDARG;
        break;
    case D3D11_USAGE_STAGING:
        if (desc->BindFlags != 0 || desc->CPUAccessFlags == 0) return E_INVALIDARG;
        break;
    case D3D11_USAGE_IMMUTABLE:
        // Only the array pointer is tested here; the data pointer of each level is tested in the
        // copy loop.
        if (!initial || desc->CPUAccessFlags) return E_INVALIDARG;
        break;
    default:
        if (desc->CPUAccessFlags) return E_INVALIDARG;
        break;
    }

    D3D11Texture2D* texture = new (std::nothrow) D3D11Texture2D;
    if (!texture) return E_OUTOFMEMORY;
    texture->desc = *desc;
    // Stores the resolved count, so the view checks compare with a real number of levels and not
    // with 0.
    texture->desc.MipLevels = mips;
    texture->graveyard = graveyard_;
    try {
        // CPU bytes are kept when there is data to upload, when the CPU copy is the master, or
        // when there is no graveyard. Otherwise levels stays empty and subresourceBytes finds
        // nothing to return.
        bool keep = initial || texture->cpuCopyIsMaster() || !graveyard_;
        if (keep) {
            texture->levels.resize(mips);
            for (uint32_t level = 0; level < mips; ++level) {
                uint32_t row = texture->rowPitch(level), rows = texture->levelHeight(level);
                std::vector<uint8_t>& bytes = texture->levels[level];
                // Widened before multiplying: 16384 x 16384 texels of 16 bytes take 2^32 bytes,
                // which would wrap to 0 in 32 bits.
                const size_t size = size_t(row) * rows;
                if (!initial) {
                    bytes.assign(size, 0);
                    continue;
                }
                // The caller's array needs one entry for each resolved level, including when
                // MipLevels was 0 and the full chain was chosen.
                const D3D11_SUBRESOURCE_DATA& src = initial[level];
                // A pitch shorter than a row would make source rows overlap. The levels already
                // copied go with the released texture.
                if (!src.pSysMem || src.SysMemPitch < row) {
                    texture->Release();
                    return E_INVALIDARG;
                }
                // Copied straight in: the rows are written once, not cleared first.
                const auto* source = static_cast<const uint8_t*>(src.pSysMem);
                // Tightly packed source rows match the stored layout, so the level can be copied
                // in one go.
                if (src.SysMemPitch == row) {
                    bytes.assign(source, source + size);
                    continue;
                }
                bytes.clear();
                bytes.reserve(size);
                // Drops the padding between source rows: with 12-byte rows and a pitch of 16, row
                // 2 is read from byte 32 and stored at byte 24.
                for (uint32_t y = 0; y < rows; ++y) {
                    const uint8_t* line = source + size_t(y) * src.SysMemPitch;
                    bytes.insert(bytes.end(), line, line + row);
                }
            }
            // Zero-filled levels are marked only for dynamic textures; staging ones and those kept
            // for lack of a graveyard start unmarked.
            texture->uploadPending = initial || texture->usage() == D3D11_USAGE_DYNAMIC;
        }
    } catch (const std::bad_alloc&) {
        texture->Release();
        return E_OUTOFMEMORY;
    }
    return handOut(texture, out);
}

namespace {

// Shared first half of the three view functions: it checks that the resource is a texture created
// with the needed bind flag, then allocates an empty view. The texture pointer is borrowed. On
// success the caller owns the view, so it must release it if a later check fails.
template <class View>
HRESULT makeView(D3D11Resource* resource, uint32_t bindFlag, View** made, D3D11Texture2D** texture) {
    if (!resource || resource->kind() != D3D11ResourceKind::TEXTURE2D) return E_INVALIDARG;
    *texture = static_cast<D3D11Texture2D*>(resource);
    if (!((*texture)->desc.BindFlags & bindFlag)) return E_INVALIDARG;
    *made = new (std::nothrow) View;
    return *made ? S_OK : E_OUTOFMEMORY;
}

}  // namespace

HRESULT D3D11Device::CreateRenderTargetView(D3D11Resource* resource, const D3D11_RENDER_TARGET_VIEW_DESC* desc,
                                            D3D11RenderTargetView** out) {
    log("CreateRenderTargetView");
    D3D11Texture2D* texture;
    D3D11RenderTargetView* view;
    HRESULT hr = makeView(resource, D3D11_BIND_RENDER_TARGET, &view, &texture);
    if (FAILED(hr)) return hr;
    // A null descriptor means the texture's own format and mip level 0.
    view->desc = desc ? *desc : D3D11_RENDER_TARGET_VIEW_DESC{texture->desc.Format, D3D11_RTV_DIMENSION_TEXTURE2D, {0}};
    // A view can't reinterpret the format: it has to equal the texture's or be UNKNOWN, which is
    // stored as it is, so readers of view->desc may meet UNKNOWN. The slice must lie below the
    // level count; with 3 levels, 2 is the last.
    if ((view->desc.Format != DXGI_FORMAT_UNKNOWN && view->desc.Format != texture->desc.Format) ||
        view->desc.ViewDimension != D3D11_RTV_DIMENSION_TEXTURE2D || view->desc.Texture2D.MipSlice >= texture->desc.MipLevels) {
        view->Release();
        return E_INVALIDARG;
    }
    // The view takes its own reference, so the texture lives on even if the caller releases it
    // first.
    view->texture.share(texture);
    view->graveyard = graveyard_;
    return handOut(view, out);
}

HRESULT D3D11Device::CreateDepthStencilView(D3D11Resource* resource, const D3D11_DEPTH_STENCIL_VIEW_DESC* desc,
                                            D3D11DepthStencilView** out) {
    log("CreateDepthStencilView");
    D3D11Texture2D* texture;
    D3D11DepthStencilView* view;
    HRESULT hr = makeView(resource, D3D11_BIND_DEPTH_STENCIL, &view, &texture);
    if (FAILED(hr)) return hr;
    // Without a descriptor the view covers level 0 in the texture's format with no flags; the
    // checks below mirror those for colour targets.
    view->desc = desc ? *desc
                      : D3D11_DEPTH_STENCIL_VIEW_DESC{texture->desc.Format, D3D11_DSV_DIMENSION_TEXTURE2D, 0, {0}};
    if ((view->desc.Format != DXGI_FORMAT_UNKNOWN && view->desc.Format != texture->desc.Format) ||
        view->desc.ViewDimension != D3D11_DSV_DIMENSION_TEXTURE2D || view->desc.Texture2D.MipSlice >= texture->desc.MipLevels) {
        view->Release();
        return E_INVALIDARG;
    }
    view->texture.share(texture);
    view->graveyard = graveyard_;
    return handOut(view, out);
}

HRESULT D3D11Device::CreateShaderResourceView(D3D11Resource* resource, const D3D11_SHADER_RESOURCE_VIEW_DESC* desc,
                                              D3D11ShaderResourceView** out) {
    log("CreateShaderResourceView");
    D3D11Texture2D* texture;
    D3D11ShaderResourceView* view;
    HRESULT hr = makeView(resource, D3D11_BIND_SHADER_RESOURCE, &view, &texture);
    if (FAILED(hr)) return hr;
    // Without a descriptor the view covers the whole mip chain.
    view->desc = desc ? *desc
                      : D3D11_SHADER_RESOURCE_VIEW_DESC{texture->desc.Format, D3D11_SRV_DIMENSION_TEXTURE2D,
                                                        {0, texture->desc.MipLevels}};
    uint32_t first = view->desc.Texture2D.MostDetailedMip, count = view->desc.Texture2D.MipLevels;
    // All ones means "every level from first on": with 5 levels and first 2 it becomes 3. A first
    // past the end is left alone here, as the subtraction would wrap, and is refused below.
    if (count == 0xFFFFFFFFu && first < texture->desc.MipLevels) count = texture->desc.MipLevels - first;
    // The resolved count is written back, so users of the view don't meet the all-ones marker.
    view->desc.Texture2D.MipLevels = count;
    // first is tested before the subtraction so that it can't wrap, and count is compared with the
    // levels left because first + count could overflow. With 5 levels, first 3 and count 2 fit,
    // while count 3 doesn't.
    if ((view->desc.Format != DXGI_FORMAT_UNKNOWN && view->desc.Format != texture->desc.Format) ||
        view->desc.ViewDimension != D3D11_SRV_DIMENSION_TEXTURE2D || count == 0 || first >= texture->desc.MipLevels ||
        count > texture->desc.MipLevels - first) {
        view->Release();
        return E_INVALIDARG;
    }
    view->texture.share(texture);
    view->graveyard = graveyard_;
    return handOut(view, out);
}

HRESULT D3D11Device::CreateRasterizerState(const D3D11_RASTERIZER_DESC* desc, D3D11RasterizerState** out) {
    if (!desc) return E_INVALIDARG;
    log(describe("CreateRasterizerState(fill %u, cull %u, ccw %d, scissor %d, slope %g)", desc->FillMode, desc->CullMode,
               desc->FrontCounterClockwise, desc->ScissorEnable, double(desc->SlopeScaledDepthBias)));
    // Both enumerations start above 0 in Direct3D, so a descriptor left zeroed is refused.
    if (desc->FillMode < D3D11_FILL_WIREFRAME || desc->FillMode > D3D11_FILL_SOLID ||
        desc->CullMode < D3D11_CULL_NONE || desc->CullMode > D3D11_CULL_BACK)
        return E_INVALIDARG;
    D3D11RasterizerState* state = new (std::nothrow) D3D11RasterizerState;
    if (!state) return E_OUTOFMEMORY;
    // The state is just a copy of its descriptor and, like the blend and depth-stencil states,
    // gets no graveyard.
    state->desc = *desc;
    return handOut(state, out);
}

HRESULT D3D11Device::CreateBlendState(const D3D11_BLEND_DESC* desc, D3D11BlendState** out) {
    if (!desc) return E_INVALIDARG;
    const D3D11_RENDER_TARGET_BLEND_DESC& rt = desc->RenderTarget[0];
    log(describe("CreateBlendState(enable %d, src %u, dest %u, op %u, srcA %u, destA %u, opA %u, mask %u)",
               rt.BlendEnable, rt.SrcBlend, rt.DestBlend, rt.BlendOp, rt.SrcBlendAlpha, rt.DestBlendAlpha,
               rt.BlendOpAlpha, rt.RenderTargetWriteMask));
    // All the targets are checked, although the log line shows the first one alone. A target with
    // blending off may hold any factors, so zeroed entries pass.
    for (const D3D11_RENDER_TARGET_BLEND_DESC& t : desc->RenderTarget) {
        if (!t.BlendEnable) continue;
        // 12 and 13 are gaps in Direct3D's blend numbering, so the range test alone would let them
        // through. The upper end leaves out the factors that read a second shader output.
        auto factorOk = [](uint32_t f) { return f >= D3D11_BLEND_ZERO && f <= D3D11_BLEND_INV_BLEND_FACTOR && f != 12 && f != 13; };
        auto opOk = [](uint32_t o) { return o >= D3D11_BLEND_OP_ADD && o <= D3D11_BLEND_OP_MAX; };
        if (!factorOk(t.SrcBlend) || !factorOk(t.DestBlend) || !factorOk(t.SrcBlendAlpha) ||
            !factorOk(t.DestBlendAlpha) || !opOk(t.BlendOp) || !opOk(t.BlendOpAlpha))
            return E_INVALIDARG;
    }
    D3D11BlendState* state = new (std::nothrow) D3D11BlendState;
    if (!state) return E_OUTOFMEMORY;
    state->desc = *desc;
    return handOut(state, out);
}

HRESULT D3D11Device::CreateDepthStencilState(const D3D11_DEPTH_STENCIL_DESC* desc, D3D11DepthStencilState** out) {
    if (!desc) return E_INVALIDARG;
    log(describe("CreateDepthStencilState(depth %d, write %u, func %u, stencil %d, front %u/%u/%u/%u, back %u/%u/%u/%u)",
               desc->DepthEnable, desc->DepthWriteMask, desc->DepthFunc, desc->StencilEnable,
               desc->FrontFace.StencilFailOp, desc->FrontFace.StencilDepthFailOp, desc->FrontFace.StencilPassOp,
               desc->FrontFace.StencilFunc, desc->BackFace.StencilFailOp, desc->BackFace.StencilDepthFailOp,
               desc->BackFace.StencilPassOp, desc->BackFace.StencilFunc));
    auto funcOk = [](uint32_t f) { return f >= D3D11_COMPARISON_NEVER && f <= D3D11_COMPARISON_ALWAYS; };
    auto opOk = [](uint32_t o) { return o >= D3D11_STENCIL_OP_KEEP && o <= D3D11_STENCIL_OP_DECR; };
    // Checks the three operations and the comparison of one face; both faces must pass when
    // stencil is on.
    auto faceOk = [&](const D3D11_DEPTH_STENCILOP_DESC& f) {
        return opOk(f.StencilFailOp) && opOk(f.StencilDepthFailOp) && opOk(f.StencilPassOp) && funcOk(f.StencilFunc);
    };
    // The comparison and the faces count only while their test is enabled, so a state with depth
    // and stencil off may leave them at 0. The write mask is checked in either case.
    if (desc->DepthWriteMask > D3D11_DEPTH_WRITE_MASK_ALL || (desc->DepthEnable && !funcOk(desc->DepthFunc)) ||
        (desc->StencilEnable && (!faceOk(desc->FrontFace) || !faceOk(desc->BackFace))))
        return E_INVALIDARG;
    D3D11DepthStencilState* state = new (std::nothrow) D3D11DepthStencilState;
    if (!state) return E_OUTOFMEMORY;
    state->desc = *desc;
    return handOut(state, out);
}

HRESULT D3D11Device::CreateSamplerState(const D3D11_SAMPLER_DESC* desc, D3D11SamplerState** out) {
    if (!desc) return E_INVALIDARG;
    log(describe("CreateSamplerState(filter 0x%x, address %u/%u/%u)", desc->Filter, desc->AddressU, desc->AddressV,
               desc->AddressW));
    auto addressOk = [](uint32_t a) { return a >= D3D11_TEXTURE_ADDRESS_WRAP && a <= D3D11_TEXTURE_ADDRESS_MIRROR_ONCE; };
    // All three address modes are checked, even W, which a 2D texture doesn't use. MaxAnisotropy
    // may be 0 to 16, and the filter value is stored unchecked.
    if (!addressOk(desc->AddressU) || !addressOk(desc->AddressV) || !addressOk(desc->AddressW) ||
        desc->MaxAnisotropy > 16)
        return E_INVALIDARG;
    D3D11SamplerState* state = new (std::nothrow) D3D11SamplerState;
    if (!state) return E_OUTOFMEMORY;
    state->desc = *desc;
    // Samplers get the graveyard, unlike the states that are descriptor copies and nothing more.
    state->graveyard = graveyard_;
    return handOut(state, out);
}

// Pairs the inputs of a compiled vertex shader with the caller's elements by semantic name and
// index, and stores one attribute for each shader input. Offsets are worked out for all the
// elements first, because an appended one depends on those before it even if the shader doesn't
// use them.
HRESULT D3D11Device::CreateInputLayout(const D3D11_INPUT_ELEMENT_DESC* elements, uint32_t count,
                                       const void* bytecode, size_t bytecodeLength, D3D11InputLayout** out) {
    log(describe("CreateInputLayout(%u elements)", count));
    // No elements at all is valid, with or without a pointer; this suits a shader that has no
    // inputs.
    if ((!elements && count) || count > 32) return E_INVALIDARG;
    ShaderBlob blob;
    // The input list comes from the bytecode, so a blob for another stage is refused even if it
    // decodes.
    if (!shaderBlobDecode(bytecode, bytecodeLength, &blob) || blob.stage != SHADER_STAGE_VERTEX) return E_INVALIDARG;

    // Offsets first, resolving "append" against the previous element of the same slot.
    std::vector<uint32_t> offsets(count);
    // Holds, for each slot, the byte just after its latest element; starting at 0 puts a first
    // appended element at the front.
    uint32_t slotEnd[D3D11_VERTEX_INPUT_SLOT_COUNT] = {};
    for (uint32_t i = 0; i < count; ++i) {
        const D3D11_INPUT_ELEMENT_DESC& e = elements[i];
        if (!e.SemanticName || e.InputSlot >= D3D11_VERTEX_INPUT_SLOT_COUNT || !isVertexFormat(e.Format) ||
            e.InputSlotClass > D3D11_INPUT_PER_INSTANCE_DATA)
            return E_INVALIDARG;
        // In one slot, a three-float position at 0 ends at 12, so an appended four-byte colour
        // goes to 12 and a following appended pair of floats to 16. An explicit offset also moves
        // the point from which the next append continues.
        offsets[i] = e.AlignedByteOffset == D3D11_APPEND_ALIGNED_ELEMENT ? slotEnd[e.InputSlot] : e.AlignedByteOffset;
        // The limit also keeps the addition below far from wrapping.
        if (offsets[i] > 2048) return E_INVALIDARG;
        slotEnd[e.InputSlot] = offsets[i] + dxgiFormatSize(e.Format);
    }

    D3D11InputLayout* layout = new (std::nothrow) D3D11InputLayout;
    if (!layout) return E_OUTOFMEMORY;
    // The loop runs over the shader's inputs, so elements the shader doesn't read are accepted and
    // left out. If two elements carry the same semantic, the first one wins.
    for (const ShaderInput& input : blob.inputs) {
        uint32_t i = 0;
        while (i < count && !(sameSemantic(input.semantic, elements[i].SemanticName) &&
                              elements[i].SemanticIndex == input.semanticIndex))
            ++i;
        if (i == count) {
            // The return code alone doesn't say which input is missing, so the log names it.
            log(describe("CreateInputLayout: no element for %s%u", input.semantic.c_str(), input.semanticIndex));
            layout->Release();
            return E_INVALIDARG;
        }
        const D3D11_INPUT_ELEMENT_DESC& e = elements[i];
        layout->attributes.push_back({input.location, e.Format, e.InputSlot, offsets[i], e.InputSlotClass,
                                      e.InstanceDataStepRate});
        // One bit for each slot that the shader really reads: attributes in slots 0 and 2 give 5.
        layout->slotMask |= 1u << e.InputSlot;
    }
    layout->graveyard = graveyard_;
    return handOut(layout, out);
}

namespace {

// Decodes the blob and checks its stage before allocating, so pixel bytecode can't become a vertex
// shader or the reverse. The decoded blob is moved into the new shader.
template <class Shader>
HRESULT makeShader(const void* bytecode, size_t length, ShaderStage stage, std::shared_ptr<GpuGraveyard> graveyard,
                   Shader** out) {
    ShaderBlob blob;
    if (!shaderBlobDecode(bytecode, length, &blob) || blob.stage != stage) return E_INVALIDARG;
    Shader* shader = new (std::nothrow) Shader;
    if (!shader) return E_OUTOFMEMORY;
    shader->blob = std::move(blob);
    shader->graveyard = std::move(graveyard);
    return handOut(shader, out);
}

}  // namespace

HRESULT D3D11Device::CreateVertexShader(const void* bytecode, size_t length, void*, D3D11VertexShader** out) {
    log(describe("CreateVertexShader(%zu bytes)", length));
    return makeShader(bytecode, length, SHADER_STAGE_VERTEX, graveyard_, out);
}

HRESULT D3D11Device::CreatePixelShader(const void* bytecode, size_t length, void*, D3D11PixelShader** out) {
    log(describe("CreatePixelShader(%zu bytes)", length));
    return makeShader(bytecode, length, SHADER_STAGE_PIXEL, graveyard_, out);
}

// ---- context: bindings shared by both kinds

D3D11DeviceContext::D3D11DeviceContext(D3D11Device* device) {
    // The context holds a reference to the device, so the device outlives it; the attach call is
    // what lets GetImmediateContext find this context.
    device_.share(device);
    device->attachContext(this);
}

// The destructor's body runs before its members are destroyed, so device_ is still valid for the
// detach.
D3D11DeviceContext::~D3D11DeviceContext() { device_->attachContext(nullptr); }

// The caller must release the result, and out must not be null, as it isn't checked.
void D3D11DeviceContext::GetDevice(D3D11Device** out) {
    device_->AddRef();
    *out = device_.get();
}

// Like the other setters, this stores a reference and raises a bit; nothing is applied at this
// point.
void D3D11DeviceContext::IASetInputLayout(D3D11InputLayout* layout) {
    state_.inputLayout.share(layout);
    dirty_ |= DIRTY_VERTEX_INPUT;
}

void D3D11DeviceContext::IASetVertexBuffers(uint32_t start, uint32_t count, D3D11Buffer* const* buffers,
                                            const uint32_t* strides, const uint32_t* offsets) {
    // Slots past the last one are dropped without an error. A null array unbinds the buffers or,
    // for strides and offsets, stands for zeros.
    for (uint32_t i = 0; i < count && start + i < D3D11_VERTEX_INPUT_SLOT_COUNT; ++i) {
        D3D11VertexBinding& b = state_.vertexBuffers[start + i];
        b.buffer.share(buffers ? buffers[i] : nullptr);
        b.stride = strides ? strides[i] : 0;
        b.offset = offsets ? offsets[i] : 0;
    }
    dirty_ |= DIRTY_VERTEX_INPUT;
}

void D3D11DeviceContext::IASetIndexBuffer(D3D11Buffer* buffer, DXGI_FORMAT format, uint32_t offset) {
    state_.indexBuffer.share(buffer);
    state_.indexFormat = format;
    state_.indexOffset = offset;
    // The index buffer shares the bit of the vertex buffers and the layout, so changing one flags
    // the group.
    dirty_ |= DIRTY_VERTEX_INPUT;
}

// Raises no dirty bit, so a new topology can't be noticed through dirty_.
void D3D11DeviceContext::IASetPrimitiveTopology(uint32_t topology) { state_.topology = topology; }

void D3D11DeviceContext::VSSetShader(D3D11VertexShader* shader, void* const*, uint32_t) {
    state_.vs.shader.share(shader);
    // The resources are flagged along with the program, so that views, samplers and constant
    // buffers are looked at again for the new shader.
    dirty_ |= DIRTY_PROGRAM | DIRTY_RESOURCES;
}

void D3D11DeviceContext::PSSetShader(D3D11PixelShader* shader, void* const*, uint32_t) {
    state_.ps.shader.share(shader);
    dirty_ |= DIRTY_PROGRAM | DIRTY_RESOURCES;
}

// Compares textures and not views, so rendering to one mip level makes the whole texture count as
// bound.
bool D3D11DeviceContext::isBoundAsTarget(const D3D11Texture2D* texture) const {
    if (!texture) return false;
    for (const auto& t : state_.targets)
        if (t && t->texture.get() == texture) return true;
    return state_.depthView && state_.depthView->texture.get() == texture;
}

// Binds views for one shader stage against the targets set at that moment. A view turned into null
// here isn't remembered: once the texture stops being a target, the caller has to set it again.
void D3D11DeviceContext::setViews(D3D11StageBindings& stage, uint32_t start, uint32_t count,
                                  D3D11ShaderResourceView* const* views) {
    for (uint32_t i = 0; i < count && start + i < D3D11_SHADER_RESOURCE_SLOT_COUNT; ++i) {
        D3D11ShaderResourceView* view = views ? views[i] : nullptr;
        // A texture being rendered to cannot be read at the same time: it binds as null.
        if (view && isBoundAsTarget(view->texture.get())) view = nullptr;
        stage.views[start + i].share(view);
    }
    dirty_ |= DIRTY_RESOURCES;
}

void D3D11DeviceContext::VSSetShaderResources(uint32_t start, uint32_t count, D3D11ShaderResourceView* const* views) {
    setViews(state_.vs, start, count, views);
}

void D3D11DeviceContext::PSSetShaderResources(uint32_t start, uint32_t count, D3D11ShaderResourceView* const* views) {
    setViews(state_.ps, start, count, views);
}

void D3D11DeviceContext::VSSetSamplers(uint32_t start, uint32_t count, D3D11SamplerState* const* samplers) {
    // Sampler slots need no check against the targets, since a sampler refers to no texture.
    for (uint32_t i = 0; i < count && start + i < D3D11_SAMPLER_SLOT_COUNT; ++i)
        state_.vs.samplers[start + i].share(samplers ? samplers[i] : nullptr);
    dirty_ |= DIRTY_RESOURCES;
}

void D3D11DeviceContext::PSSetSamplers(uint32_t start, uint32_t count, D3D11SamplerState* const* samplers) {
    for (uint32_t i = 0; i < count && start + i < D3D11_SAMPLER_SLOT_COUNT; ++i)
        state_.ps.samplers[start + i].share(samplers ? samplers[i] : nullptr);
    dirty_ |= DIRTY_RESOURCES;
}

void D3D11DeviceContext::VSSetConstantBuffers(uint32_t start, uint32_t count, D3D11Buffer* const* buffers) {
    for (uint32_t i = 0; i < count && start + i < D3D11_CONSTANT_BUFFER_SLOT_COUNT; ++i)
        state_.vs.constantBuffers[start + i].share(buffers ? buffers[i] : nullptr);
    dirty_ |= DIRTY_RESOURCES;
}

void D3D11DeviceContext::PSSetConstantBuffers(uint32_t start, uint32_t count, D3D11Buffer* const* buffers) {
    for (uint32_t i = 0; i < count && start + i < D3D11_CONSTANT_BUFFER_SLOT_COUNT; ++i)
        state_.ps.constantBuffers[start + i].share(buffers ? buffers[i] : nullptr);
    dirty_ |= DIRTY_RESOURCES;
}

void D3D11DeviceContext::RSSetState(D3D11RasterizerState* state) {
    state_.rasterizer.share(state);
    // ScissorEnable lives in the rasterizer state while the rectangle belongs to the viewport
    // group, so both groups have to be flagged.
    dirty_ |= DIRTY_RASTERIZER | DIRTY_VIEWPORT;
}

void D3D11DeviceContext::RSSetViewports(uint32_t count, const D3D11_VIEWPORT* viewports) {
    // The first viewport is the one kept, however many are passed; a null pointer or a count of 0
    // means none is set.
    state_.viewportCount = viewports && count ? 1 : 0;
    if (state_.viewportCount) state_.viewport = viewports[0];
    dirty_ |= DIRTY_VIEWPORT;
}

void D3D11DeviceContext::RSSetScissorRects(uint32_t count, const D3D11_RECT* rects) {
    // With no rectangle the old one stays in state_.scissor, so the count has to be read before
    // it.
    state_.scissorCount = rects && count ? 1 : 0;
    if (state_.scissorCount) state_.scissor = rects[0];
    dirty_ |= DIRTY_VIEWPORT;
}

void D3D11DeviceContext::OMSetRenderTargets(uint32_t count, D3D11RenderTargetView* const* targets,
                                            D3D11DepthStencilView* depth) {
    count = std::min(count, D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT);
    // The whole array is rewritten, not just the first count slots. After binding three targets, a
    // call with one sets slots 1 and 2 to null.
    for (uint32_t i = 0; i < D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT; ++i)
        state_.targets[i].share(i < count && targets ? targets[i] : nullptr);
    state_.targetCount = count;
    state_.depthView.share(depth);
    // Runs after the new targets are stored, because isBoundAsTarget reads them from state_. The
    // output wins: if texture A is being sampled and is then bound as a target, its view slots in
    // both stages are emptied. Together with the check in setViews this holds whichever call comes
    // first.
    for (D3D11StageBindings* stage : {&state_.vs, &state_.ps})
        for (auto& view : stage->views)
            if (view && isBoundAsTarget(view->texture.get())) {
                view.reset();
                dirty_ |= DIRTY_RESOURCES;
            }
    dirty_ |= DIRTY_TARGETS | DIRTY_VIEWPORT;
}

void D3D11DeviceContext::OMSetBlendState(D3D11BlendState* state, const float blendFactor[4], uint32_t sampleMask) {
    state_.blend.share(state);
    // A null factor stands for 1, 1, 1, 1.
    for (int i = 0; i < 4; ++i) state_.blendFactor[i] = blendFactor ? blendFactor[i] : 1.0f;
    state_.sampleMask = sampleMask;
    dirty_ |= DIRTY_BLEND;
}

void D3D11DeviceContext::OMSetDepthStencilState(D3D11DepthStencilState* state, uint32_t stencilRef) {
    state_.depthStencil.share(state);
    state_.stencilRef = stencilRef;
    dirty_ |= DIRTY_DEPTH_STENCIL;
}

void D3D11DeviceContext::ClearState() {
    // Assigning a fresh state releases the references held by the old one, and flagging everything
    // makes the defaults take effect.
    state_ = D3D11PipelineState{};
    dirty_ = DIRTY_ALL;
}

void D3D11DeviceContext::OMGetRenderTargets(uint32_t count, D3D11RenderTargetView** targets,
                                            D3D11DepthStencilView** depth) {
    // Entries past the last target slot are filled with null, so the caller's array is fully
    // written. The non-null ones carry a reference that the caller must release, and the same goes
    // for the depth view.
    for (uint32_t i = 0; targets && i < count; ++i) {
        targets[i] = i < D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT ? state_.targets[i].get() : nullptr;
        if (targets[i]) targets[i]->AddRef();
    }
    if (depth) {
        *depth = state_.depthView.get();
        if (*depth) (*depth)->AddRef();
    }
}

namespace {
// Reads back what is really bound, so a view refused because its texture was a target comes back
// as null. The references added here belong to the caller.
void getViews(const D3D11StageBindings& stage, uint32_t start, uint32_t count, D3D11ShaderResourceView** views) {
    for (uint32_t i = 0; views && i < count; ++i) {
        views[i] = start + i < D3D11_SHADER_RESOURCE_SLOT_COUNT ? stage.views[start + i].get() : nullptr;
        if (views[i]) views[i]->AddRef();
    }
}
}  // namespace

void D3D11DeviceContext::PSGetShaderResources(uint32_t start, uint32_t count, D3D11ShaderResourceView** views) {
    getViews(state_.ps, start, count, views);
}

void D3D11DeviceContext::VSGetShaderResources(uint32_t start, uint32_t count, D3D11ShaderResourceView** views) {
    getViews(state_.vs, start, count, views);
}

// Finds the CPU copy of a subresource, or returns null when there is none or the index is out of
// range. rowPitch and size are written on success only, so callers must test the pointer before
// reading them. A buffer has the single subresource 0 and counts as one row.
uint8_t* D3D11DeviceContext::subresourceBytes(D3D11Resource* resource, uint32_t subresource, uint32_t* rowPitch,
                                              size_t* size) {
    if (!resource) return nullptr;
    if (resource->kind() == D3D11ResourceKind::BUFFER) {
        auto* buffer = static_cast<D3D11Buffer*>(resource);
        if (subresource != 0 || buffer->data.empty()) return nullptr;
        *rowPitch = buffer->desc.ByteWidth;
        *size = buffer->data.size();
        return buffer->data.data();
    }
    auto* texture = static_cast<D3D11Texture2D*>(resource);
    if (subresource >= texture->levels.size()) return nullptr;
    *rowPitch = texture->rowPitch(subresource);
    *size = texture->levels[subresource].size();
    return texture->levels[subresource].data();
}

HRESULT D3D11DeviceContext::Map(D3D11Resource* resource, uint32_t subresource, D3D11_MAP mapType, uint32_t,
                                D3D11_MAPPED_SUBRESOURCE* out) {
    // mappedMask has 32 bits, one for each subresource, and shifting by 32 or more would be
    // undefined.
    if (!resource || !out || subresource >= 32) return E_INVALIDARG;
    *out = D3D11_MAPPED_SUBRESOURCE{};
    uint32_t access = resource->kind() == D3D11ResourceKind::BUFFER
                          ? static_cast<D3D11Buffer*>(resource)->desc.CPUAccessFlags
                          : static_cast<D3D11Texture2D*>(resource)->desc.CPUAccessFlags;
    bool reads = mapType == D3D11_MAP_READ || mapType == D3D11_MAP_READ_WRITE;
    bool writes = mapType != D3D11_MAP_READ;
    switch (resource->usage()) {
    case D3D11_USAGE_DYNAMIC:
        // Dynamic textures can be mapped for discard alone; dynamic buffers also allow
        // no-overwrite. Default and immutable resources are refused further down.
        if (mapType != D3D11_MAP_WRITE_DISCARD &&
            !(mapType == D3D11_MAP_WRITE_NO_OVERWRITE && resource->kind() == D3D11ResourceKind::BUFFER))
            return E_INVALIDARG;
        break;
    case D3D11_USAGE_STAGING:
        if (mapType < D3D11_MAP_READ || mapType > D3D11_MAP_WRITE || (reads && !(access & D3D11_CPU_ACCESS_READ)) ||
            (writes && !(access & D3D11_CPU_ACCESS_WRITE)))
            return E_INVALIDARG;
        break;
    default: return E_INVALIDARG;
    }
    // A second map of the same subresource fails until Unmap clears its bit; other levels have
    // bits of their own.
    if (resource->mappedMask & (1u << subresource)) return E_INVALIDARG;
    uint32_t rowPitch;
    size_t size;
    uint8_t* bytes = subresourceBytes(resource, subresource, &rowPitch, &size);
    // Tested before the bit is set, so a failed map doesn't leave the subresource marked as
    // mapped.
    if (!bytes) return E_INVALIDARG;
    resource->mappedMask |= 1u << subresource;
    // Points straight into the CPU copy. A discard map doesn't clear it here, so the earlier bytes
    // are still visible.
    out->pData = bytes;
    out->RowPitch = rowPitch;
    out->DepthPitch = static_cast<uint32_t>(size);
    return S_OK;
}

void D3D11DeviceContext::Unmap(D3D11Resource* resource, uint32_t subresource) {
    // An Unmap without a matching Map does nothing, and so doesn't cause an upload.
    if (!resource || subresource >= 32 || !(resource->mappedMask & (1u << subresource))) return;
    resource->mappedMask &= ~(1u << subresource);
    // Marked at Unmap and not at Map, because the caller may write until this point. Staging
    // resources aren't marked.
    if (resource->usage() == D3D11_USAGE_DYNAMIC) resource->uploadPending = true;
}

// ---- swap chain

D3D11SwapChain::D3D11SwapChain(D3D11Device* device, const DXGI_SWAP_CHAIN_DESC& desc) : desc_(desc) {
    device_.share(device);
}

HRESULT D3D11SwapChain::makeBackBuffer() {
    D3D11_TEXTURE2D_DESC td{};
    td.Width = desc_.BufferDesc.Width;
    td.Height = desc_.BufferDesc.Height;
    td.MipLevels = 1;
    td.ArraySize = 1;
    td.Format = desc_.BufferDesc.Format;
    td.SampleDesc = {1, 0};
    td.Usage = D3D11_USAGE_DEFAULT;
    // The shader-resource flag lets a later pass sample the back buffer once it is no longer the
    // target.
    td.BindFlags = D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE;
    const HRESULT made = device_->CreateTexture2D(&td, nullptr, backBuffer_.put());
    // Compared with S_OK and not tested with FAILED, since S_FALSE would mean success without a
    // texture, and the lines below use it.
    if (made != S_OK) return made;
    backBuffer_->oneColour = true;  // shown black until drawn into
    backBuffer_->windowBuffer = true;
    return made;
}

HRESULT D3D11SwapChain::GetBuffer(uint32_t index, D3D11Texture2D** out) {
    // There is a single back buffer, index 0, and none before makeBackBuffer has succeeded.
    if (index != 0 || !out || !backBuffer_) return E_INVALIDARG;
    backBuffer_->AddRef();
    *out = backBuffer_.get();
    return S_OK;
}

HRESULT D3D11SwapChain::GetDesc(DXGI_SWAP_CHAIN_DESC* out) const {
    if (!out) return E_INVALIDARG;
    *out = desc_;
    return S_OK;
}

HRESULT D3D11SwapChain::ResizeBuffers(uint32_t, uint32_t width, uint32_t height, DXGI_FORMAT format, uint32_t) {
    // A zero side or an UNKNOWN format keeps the present value: 1024 x 0 on an 800 x 600 chain
    // gives 1024 x 600. The buffer count and flags are ignored.
    if (width) desc_.BufferDesc.Width = width;
    if (height) desc_.BufferDesc.Height = height;
    if (format != DXGI_FORMAT_UNKNOWN) desc_.BufferDesc.Format = format;
    // Makes a new texture and doesn't resize the old one. Views created earlier still hold the old
    // one, so callers have to call GetBuffer again and build new views.
    return makeBackBuffer();
}
