/*
 * A device context that draws nothing: it writes calls to a log as text lines and keeps resource
 * contents in CPU memory. State setters note their arguments and then hand over to the base class,
 * so bindings are tracked as usual. Draws and clears end at the log line, whereas updates and
 * copies change the bytes that subresourceBytes returns. The swap chain notes its calls through
 * the same context, so presents and resizes appear in order among the draws.
 */
#include "platform/d3d11/recording_context.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

// Formats one log line, or does nothing when no log is attached. Text beyond 255 characters is cut
// off by vsnprintf, which still terminates the line.
void RecordingDeviceContext::note(const char* fmt, ...) {
    if (!log_) return;
    char line[256];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(line, sizeof line, fmt, args);
    va_end(args);
    log_->add(line);
}

void RecordingDeviceContext::IASetInputLayout(D3D11InputLayout* layout) {
    note("IASetInputLayout(%s)", layout ? "layout" : "null");
    D3D11DeviceContext::IASetInputLayout(layout);
}

void RecordingDeviceContext::IASetVertexBuffers(uint32_t start, uint32_t count, D3D11Buffer* const* buffers,
                                                const uint32_t* strides, const uint32_t* offsets) {
    // Only the first slot's stride and offset are noted, however many buffers are bound. A null
    // array or a count of 0 is noted as 0 instead of being read.
    note("IASetVertexBuffers(%u, %u, stride %u, offset %u)", start, count, strides && count ? strides[0] : 0,
         offsets && count ? offsets[0] : 0);
    D3D11DeviceContext::IASetVertexBuffers(start, count, buffers, strides, offsets);
}

void RecordingDeviceContext::IASetIndexBuffer(D3D11Buffer* buffer, DXGI_FORMAT format, uint32_t offset) {
    note("IASetIndexBuffer(%s, %u, %u)", buffer ? "buffer" : "null", format, offset);
    D3D11DeviceContext::IASetIndexBuffer(buffer, format, offset);
}

void RecordingDeviceContext::IASetPrimitiveTopology(uint32_t topology) {
    note("IASetPrimitiveTopology(%u)", topology);
    D3D11DeviceContext::IASetPrimitiveTopology(topology);
}

void RecordingDeviceContext::VSSetShader(D3D11VertexShader* shader, void* const* instances, uint32_t count) {
    note("VSSetShader(%s)", shader ? "shader" : "null");
    D3D11DeviceContext::VSSetShader(shader, instances, count);
}

void RecordingDeviceContext::PSSetShader(D3D11PixelShader* shader, void* const* instances, uint32_t count) {
    note("PSSetShader(%s)", shader ? "shader" : "null");
    D3D11DeviceContext::PSSetShader(shader, instances, count);
}

void RecordingDeviceContext::VSSetShaderResources(uint32_t start, uint32_t count, D3D11ShaderResourceView* const* views) {
    // The word at the end describes the first view only: a call binding null and then a view is
    // noted as "null".
    note("VSSetShaderResources(%u, %u, %s)", start, count, views && count && views[0] ? "view" : "null");
    D3D11DeviceContext::VSSetShaderResources(start, count, views);
}

void RecordingDeviceContext::PSSetShaderResources(uint32_t start, uint32_t count, D3D11ShaderResourceView* const* views) {
    note("PSSetShaderResources(%u, %u, %s)", start, count, views && count && views[0] ? "view" : "null");
    D3D11DeviceContext::PSSetShaderResources(start, count, views);
}

void RecordingDeviceContext::VSSetSamplers(uint32_t start, uint32_t count, D3D11SamplerState* const* samplers) {
    // Notes the slot range but not the samplers, so two calls that bind different samplers to the
    // same slots leave identical lines.
    note("VSSetSamplers(%u, %u)", start, count);
    D3D11DeviceContext::VSSetSamplers(start, count, samplers);
}

void RecordingDeviceContext::PSSetSamplers(uint32_t start, uint32_t count, D3D11SamplerState* const* samplers) {
    note("PSSetSamplers(%u, %u)", start, count);
    D3D11DeviceContext::PSSetSamplers(start, count, samplers);
}

void RecordingDeviceContext::VSSetConstantBuffers(uint32_t start, uint32_t count, D3D11Buffer* const* buffers) {
    note("VSSetConstantBuffers(%u, %u)", start, count);
    D3D11DeviceContext::VSSetConstantBuffers(start, count, buffers);
}

void RecordingDeviceContext::PSSetConstantBuffers(uint32_t start, uint32_t count, D3D11Buffer* const* buffers) {
    note("PSSetConstantBuffers(%u, %u)", start, count);
    D3D11DeviceContext::PSSetConstantBuffers(start, count, buffers);
}

void RecordingDeviceContext::RSSetState(D3D11RasterizerState* state) {
    // States are reused by value, so what is bound shows only here, not in a creation.
    if (state)
        note("RSSetState(fill %u, cull %u, slope %g)", state->desc.FillMode, state->desc.CullMode,
             double(state->desc.SlopeScaledDepthBias));
    else
        note("RSSetState(null)");
    D3D11DeviceContext::RSSetState(state);
}

void RecordingDeviceContext::RSSetViewports(uint32_t count, const D3D11_VIEWPORT* v) {
    // Only the first viewport is noted, while the base class receives them all. A null pointer is
    // noted as 0 whatever the count.
    if (v && count)
        note("RSSetViewports(%g, %g, %g, %g, %g, %g)", double(v->TopLeftX), double(v->TopLeftY), double(v->Width),
             double(v->Height), double(v->MinDepth), double(v->MaxDepth));
    else
        note("RSSetViewports(0)");
    D3D11DeviceContext::RSSetViewports(count, v);
}

void RecordingDeviceContext::RSSetScissorRects(uint32_t count, const D3D11_RECT* r) {
    if (r && count)
        note("RSSetScissorRects(%d, %d, %d, %d)", r->left, r->top, r->right, r->bottom);
    else
        note("RSSetScissorRects(0)");
    D3D11DeviceContext::RSSetScissorRects(count, r);
}

void RecordingDeviceContext::OMSetRenderTargets(uint32_t count, D3D11RenderTargetView* const* targets,
                                                D3D11DepthStencilView* depth) {
    // The count is noted without looking at the targets, so null entries in the array are counted
    // too.
    note("OMSetRenderTargets(%u, %s)", count, depth ? "depth" : "null");
    D3D11DeviceContext::OMSetRenderTargets(count, targets, depth);
}

void RecordingDeviceContext::OMSetBlendState(D3D11BlendState* state, const float f[4], uint32_t mask) {
    // The blend factors go to the base class but not into the log.
    note("OMSetBlendState(%s, 0x%x)", state ? "state" : "null", mask);
    D3D11DeviceContext::OMSetBlendState(state, f, mask);
}

void RecordingDeviceContext::OMSetDepthStencilState(D3D11DepthStencilState* state, uint32_t stencilRef) {
    note("OMSetDepthStencilState(%s, %u)", state ? "state" : "null", stencilRef);
    D3D11DeviceContext::OMSetDepthStencilState(state, stencilRef);
}

// The view is ignored: the colour reaches the log, but no texel changes, so reading the target's
// bytes afterwards shows what was there before.
void RecordingDeviceContext::ClearRenderTargetView(D3D11RenderTargetView*, const float c[4]) {
    note("ClearRenderTargetView(%g, %g, %g, %g)", double(c[0]), double(c[1]), double(c[2]), double(c[3]));
}

void RecordingDeviceContext::ClearDepthStencilView(D3D11DepthStencilView*, uint32_t flags, float depth, uint8_t stencil) {
    note("ClearDepthStencilView(%u, %g, %u)", flags, double(depth), stencil);
}

HRESULT RecordingDeviceContext::Map(D3D11Resource* resource, uint32_t subresource, D3D11_MAP type, uint32_t flags,
                                    D3D11_MAPPED_SUBRESOURCE* out) {
    // Unlike the state setters, the base call comes first, because the line includes its result. A
    // failed Map is therefore logged with its error code.
    HRESULT hr = D3D11DeviceContext::Map(resource, subresource, type, flags, out);
    note("Map(%u, %u) = 0x%x", subresource, type, static_cast<uint32_t>(hr));
    return hr;
}

void RecordingDeviceContext::Unmap(D3D11Resource* resource, uint32_t subresource) {
    note("Unmap(%u)", subresource);
    D3D11DeviceContext::Unmap(resource, subresource);
    // No GPU copy has to catch up with the written bytes, so nothing stays pending. This follows
    // the base call so that the flag ends up false whatever that call leaves in it.
    if (resource) resource->uploadPending = false;
}

// Writes the caller's data straight into the resource's CPU bytes. Resources of any usage other
// than default are left unchanged, as are those for which subresourceBytes gives no memory; the
// call is logged even then.
void RecordingDeviceContext::UpdateSubresource(D3D11Resource* resource, uint32_t subresource, const D3D11_BOX* box,
                                               const void* data, uint32_t rowPitch, uint32_t) {
    note("UpdateSubresource(%u)", subresource);
    if (!resource || !data || resource->usage() != D3D11_USAGE_DEFAULT) return;
    uint32_t pitch;
    size_t size;
    uint8_t* bytes = subresourceBytes(resource, subresource, &pitch, &size);
    if (!bytes) return;
    if (resource->kind() == D3D11ResourceKind::BUFFER) {
        // For buffers the box counts bytes, and data points at the first byte to write: left 16
        // and right 32 copy 16 bytes from the start of data to offset 16. Without a box the whole
        // buffer is replaced, so data must hold its full size. An empty or overlong range is
        // dropped, not clamped.
        uint32_t left = box ? box->left : 0, right = box ? box->right : static_cast<uint32_t>(size);
        if (left < right && right <= size) std::memcpy(bytes + left, data, right - left);
        return;
    }
    auto* texture = static_cast<D3D11Texture2D*>(resource);
    uint32_t w = texture->levelWidth(subresource), h = texture->levelHeight(subresource);
    // Members run left, top, front, right, bottom, back, so this covers the full mip level at a
    // depth of one.
    D3D11_BOX whole{0, 0, 0, w, h, 1};
    const D3D11_BOX& b = box ? *box : whole;
    uint32_t px = dxgiFormatSize(texture->desc.Format);
    // A box that is empty or reaches past the level is rejected whole, before any row is written.
    // The row pitch must cover a full row of the box, even when only one row is updated.
    if (b.left >= b.right || b.top >= b.bottom || b.right > w || b.bottom > h || rowPitch < (b.right - b.left) * px) return;
    // Rows are copied one by one because source and destination pitches may differ. With 4-byte
    // texels, a box from (2, 1) to (4, 3) copies 8 bytes to each of rows 1 and 2, starting 8 bytes
    // into the row; the source rows begin at data and data + rowPitch.
    for (uint32_t y = b.top; y < b.bottom; ++y)
        std::memcpy(bytes + size_t(y) * pitch + size_t(b.left) * px,
                    static_cast<const uint8_t*>(data) + size_t(y - b.top) * rowPitch, size_t(b.right - b.left) * px);
}

// Copies subresource by subresource until either side has no more bytes to offer, so a destination
// with three levels and a source with one gets only its first level replaced. Null arguments,
// copying onto itself and mixing buffers with textures do nothing beyond the log line.
void RecordingDeviceContext::CopyResource(D3D11Resource* dst, D3D11Resource* src) {
    note("CopyResource");
    if (!dst || !src || dst == src || dst->kind() != src->kind()) return;
    for (uint32_t sub = 0;; ++sub) {
        uint32_t dp, sp;
        size_t ds = 0, ss = 0;
        uint8_t* d = subresourceBytes(dst, sub, &dp, &ds);
        uint8_t* s = subresourceBytes(src, sub, &sp, &ss);
        if (!d || !s) break;
        // Each subresource is copied as one block, which needs equal sizes; a pair that differs is
        // skipped and the loop goes on to the next.
        if (ds == ss) std::memcpy(d, s, ds);
    }
}

// Only the arguments are recorded. The bound state is not checked, so a draw without shaders or
// targets is logged like any other.
void RecordingDeviceContext::Draw(uint32_t vertexCount, uint32_t startVertex) {
    note("Draw(%u, %u)", vertexCount, startVertex);
}

void RecordingDeviceContext::DrawIndexed(uint32_t indexCount, uint32_t startIndex, int32_t baseVertex) {
    note("DrawIndexed(%u, %u, %d)", indexCount, startIndex, baseVertex);
}

void RecordingDeviceContext::ClearState() {
    note("ClearState");
    D3D11DeviceContext::ClearState();
}

void RecordingDeviceContext::Flush() { note("Flush"); }

RecordingSwapChain::RecordingSwapChain(D3D11Device* device, const DXGI_SWAP_CHAIN_DESC& desc,
                                       RecordingDeviceContext* context)
    : D3D11SwapChain(device, desc) {
    context_.share(context);
}

// Reports success without touching the back buffer or waiting for the sync interval.
HRESULT RecordingSwapChain::Present(uint32_t syncInterval, uint32_t flags) {
    context_->note("Present(%u, %u)", syncInterval, flags);
    return S_OK;
}

HRESULT RecordingSwapChain::ResizeBuffers(uint32_t count, uint32_t width, uint32_t height, DXGI_FORMAT format,
                                          uint32_t flags) {
    // Noted before the base class acts, so the line shows the requested values even if the resize
    // fails; the result goes to the caller only.
    context_->note("ResizeBuffers(%u, %u, %u, %u, %u)", count, width, height, format, flags);
    return D3D11SwapChain::ResizeBuffers(count, width, height, format, flags);
}
