/*
 * Serves Direct3D 10.1 calls by forwarding them to Direct3D 11 objects held by reference. Creation
 * runs through wrap(), which has a creator function make the Direct3D 11 device, context and swap
 * chain, then builds Direct3D 10 objects around them that share the one context. Textures and
 * buffers are wrapped, so calls taking them first unwrap to the inner resource, while views, state
 * objects and shaders pass straight through. Descriptions whose layout differs between the two
 * versions are rebuilt field by field on the way down. Creation failures leave a message in a
 * mutex-guarded string for the caller to read afterwards.
 */
#include "platform/d3d10/d3d10_device.h"

#include <mutex>
#include <vector>

namespace {

// Guards lastError. The mutex is not recursive, so code already holding it must assign lastError
// directly and not call noted().
std::mutex errorLock;
// One message for the whole process, not one per thread: if two threads create devices at once,
// the text written last is the one read back.
std::string lastError;

// Stores the message and gives hr back unchanged, so a check can record and return in one
// expression. S_OK with an empty message clears the previous one.
HRESULT noted(HRESULT hr, const std::string& why) {
    std::lock_guard<std::mutex> hold(errorLock);
    lastError = why;
    return hr;
}

// Last step of the calls that wrap a new texture or buffer. On success the wrapper belongs to the
// caller, who releases it by the usual COM rules.
template <class T>
HRESULT handOut(T* made, T** out) {
    if (!out) {
        // There is nowhere to store the wrapper, so it is released here; otherwise it would leak
        // together with its references to the inner resource and the context.
        made->Release();
        return E_INVALIDARG;
    }
    *out = made;
    return S_OK;
}

// Buffers handed to the Direct3D 11 context in place of ours.
std::vector<D3D11Buffer*> innerBuffers(uint32_t count, D3D10Buffer* const* buffers) {
    // The result has count entries whatever the input, null to begin with. A null array thus gives
    // count null slots, and {A, null, B} with count 3 gives A's inner buffer, null, B's inner
    // buffer, so slots stay in line with their strides and offsets.
    std::vector<D3D11Buffer*> out(count, nullptr);
    for (uint32_t i = 0; buffers && i < count; ++i) out[i] = buffers[i] ? buffers[i]->buffer() : nullptr;
    return out;
}

// A null resource goes down as null, which leaves the answer to the Direct3D 11 call instead of
// dereferencing it here.
D3D11Resource* innerOf(D3D10Resource* resource) { return resource ? resource->inner() : nullptr; }

}  // namespace

// Takes its own references, so the creating call may drop its local ones on return. The derived
// constructors accept only their matching Direct3D 11 type, which is what makes the downcasts in
// texture() and buffer() valid.
D3D10Resource::D3D10Resource(D3D11Resource* inner, D3D11DeviceContext* context) {
    inner_.share(inner);
    context_.share(context);
}

void D3D10Texture2D::GetDesc(D3D10_TEXTURE2D_DESC* out) const { texture()->GetDesc(out); }

HRESULT D3D10Texture2D::Map(uint32_t subresource, uint32_t mapType, uint32_t mapFlags, D3D10_MAPPED_TEXTURE2D* out) {
    // Checked before mapping, so a call that cannot report the address does not leave the
    // subresource mapped.
    if (!out) return E_INVALIDARG;
    // Zeroed first because out is written even when the map fails: the caller then gets a null
    // pointer and pitch 0 unless the context filled them in.
    D3D11_MAPPED_SUBRESOURCE mapped{};
    // The map type is cast, not translated, so the D3D10_MAP values have to equal the D3D11_MAP
    // ones.
    HRESULT hr = context_->Map(inner_.get(), subresource, D3D11_MAP(mapType), mapFlags, &mapped);
    *out = {mapped.pData, mapped.RowPitch};
    return hr;
}

void D3D10Texture2D::Unmap(uint32_t subresource) { context_->Unmap(inner_.get(), subresource); }

void D3D10Buffer::GetDesc(D3D10_BUFFER_DESC* out) const {
    // Read from the inner buffer's stored description. The Direct3D 11 structure stride has no
    // Direct3D 10 field and is left out.
    const D3D11_BUFFER_DESC& d = buffer()->desc;
    *out = {d.ByteWidth, d.Usage, d.BindFlags, d.CPUAccessFlags, d.MiscFlags};
}

HRESULT D3D10Buffer::Map(uint32_t mapType, uint32_t mapFlags, void** data) {
    if (!data) return E_INVALIDARG;
    D3D11_MAPPED_SUBRESOURCE mapped{};
    // A buffer has a single subresource, hence index 0 here and in Unmap. The row pitch that comes
    // back has no meaning for a buffer and is dropped.
    HRESULT hr = context_->Map(inner_.get(), 0, D3D11_MAP(mapType), mapFlags, &mapped);
    *data = mapped.pData;
    return hr;
}

void D3D10Buffer::Unmap() { context_->Unmap(inner_.get(), 0); }

D3D10Device1::D3D10Device1(D3D11Device* device, D3D11DeviceContext* context) {
    device_.share(device);
    context_.share(context);
}

HRESULT D3D10Device1::CreateBuffer(const D3D10_BUFFER_DESC* desc, const D3D10_SUBRESOURCE_DATA* initial,
                                   D3D10Buffer** out) {
    if (!desc) return E_INVALIDARG;
    // The trailing 0 is the structure byte stride, which Direct3D 10 buffers do not have.
    const D3D11_BUFFER_DESC d{desc->ByteWidth, desc->Usage, desc->BindFlags, desc->CPUAccessFlags, desc->MiscFlags, 0};
    D3D11Ref<D3D11Buffer> made;
    HRESULT hr = device_->CreateBuffer(&d, initial, made.put());
    if (FAILED(hr)) return hr;
    // The wrapper shares the inner buffer, so made can let go of its reference at the end of the
    // scope. A null out is noticed only here, after creation, so a failing creation reports its
    // own code first.
    return handOut(new D3D10Buffer(made.get(), context_.get()), out);
}

HRESULT D3D10Device1::CreateTexture2D(const D3D10_TEXTURE2D_DESC* desc, const D3D10_SUBRESOURCE_DATA* initial,
                                      D3D10Texture2D** out) {
    D3D11Ref<D3D11Texture2D> made;
    HRESULT hr = device_->CreateTexture2D(desc, initial, made.put());
    if (FAILED(hr)) return hr;
    return handOut(new D3D10Texture2D(made.get(), context_.get()), out);
}

HRESULT D3D10Device1::CreateRenderTargetView(D3D10Resource* resource, const D3D10_RENDER_TARGET_VIEW_DESC* desc,
                                             D3D10RenderTargetView** out) {
    return device_->CreateRenderTargetView(innerOf(resource), desc, out);
}

HRESULT D3D10Device1::CreateDepthStencilView(D3D10Resource* resource, const D3D10_DEPTH_STENCIL_VIEW_DESC* desc,
                                             D3D10DepthStencilView** out) {
    D3D11_DEPTH_STENCIL_VIEW_DESC d{};
    // The 0 fills the view flags that Direct3D 11 places between the dimension and the mip slice.
    // With mip slice 2, for example, the result is {Format, ViewDimension, 0, {2}}.
    if (desc) d = {desc->Format, desc->ViewDimension, 0, {desc->Texture2D.MipSlice}};
    // A null description must stay null: passing the zeroed d would ask for a view with format and
    // dimension 0 instead of the default view of the resource.
    return device_->CreateDepthStencilView(innerOf(resource), desc ? &d : nullptr, out);
}

HRESULT D3D10Device1::CreateShaderResourceView(D3D10Resource* resource, const D3D10_SHADER_RESOURCE_VIEW_DESC* desc,
                                               D3D10ShaderResourceView** out) {
    return device_->CreateShaderResourceView(innerOf(resource), desc, out);
}

HRESULT D3D10Device1::CreateRasterizerState(const D3D10_RASTERIZER_DESC* desc, D3D10RasterizerState** out) {
    return device_->CreateRasterizerState(desc, out);
}

HRESULT D3D10Device1::CreateBlendState(const D3D10_BLEND_DESC* desc, D3D10BlendState** out) {
    if (!desc) return E_INVALIDARG;
    // Every target takes the one set of factors, with its own enable and write mask.
    D3D11_BLEND_DESC d{};
    d.AlphaToCoverageEnable = desc->AlphaToCoverageEnable;
    // Without this flag Direct3D 11 applies RenderTarget[0] to all targets and ignores the other
    // entries, losing the separate enables and write masks.
    d.IndependentBlendEnable = 1;
    // With BlendEnable {1, 0, ...}, target 0 blends and target 1 overwrites, though both entries
    // carry the same factors and operations.
    for (uint32_t i = 0; i < D3D10_SIMULTANEOUS_RENDER_TARGET_COUNT; ++i)
        d.RenderTarget[i] = {desc->BlendEnable[i], desc->SrcBlend,       desc->DestBlend,
                             desc->BlendOp,        desc->SrcBlendAlpha,  desc->DestBlendAlpha,
                             desc->BlendOpAlpha,   desc->RenderTargetWriteMask[i]};
    return device_->CreateBlendState(&d, out);
}

HRESULT D3D10Device1::CreateDepthStencilState(const D3D10_DEPTH_STENCIL_DESC* desc, D3D10DepthStencilState** out) {
    return device_->CreateDepthStencilState(desc, out);
}

HRESULT D3D10Device1::CreateSamplerState(const D3D10_SAMPLER_DESC* desc, D3D10SamplerState** out) {
    return device_->CreateSamplerState(desc, out);
}

HRESULT D3D10Device1::CreateInputLayout(const D3D10_INPUT_ELEMENT_DESC* elements, uint32_t count, const void* signature,
                                        size_t signatureLength, D3D10InputLayout** out) {
    return device_->CreateInputLayout(elements, count, signature, signatureLength, out);
}

HRESULT D3D10Device1::CreateVertexShader(const void* bytecode, size_t length, D3D10VertexShader** out) {
    // The null is the class linkage, a Direct3D 11 feature with no counterpart in this interface.
    // VSSetShader and PSSetShader likewise pass no class instances.
    return device_->CreateVertexShader(bytecode, length, nullptr, out);
}

HRESULT D3D10Device1::CreatePixelShader(const void* bytecode, size_t length, D3D10PixelShader** out) {
    return device_->CreatePixelShader(bytecode, length, nullptr, out);
}

void D3D10Device1::IASetInputLayout(D3D10InputLayout* layout) { context_->IASetInputLayout(layout); }

void D3D10Device1::IASetVertexBuffers(uint32_t start, uint32_t count, D3D10Buffer* const* buffers,
                                      const uint32_t* strides, const uint32_t* offsets) {
    std::vector<D3D11Buffer*> inner = innerBuffers(count, buffers);
    context_->IASetVertexBuffers(start, count, inner.data(), strides, offsets);
}

void D3D10Device1::IASetIndexBuffer(D3D10Buffer* buffer, DXGI_FORMAT format, uint32_t offset) {
    context_->IASetIndexBuffer(buffer ? buffer->buffer() : nullptr, format, offset);
}

void D3D10Device1::IASetPrimitiveTopology(uint32_t topology) { context_->IASetPrimitiveTopology(topology); }
void D3D10Device1::VSSetShader(D3D10VertexShader* shader) { context_->VSSetShader(shader, nullptr, 0); }
void D3D10Device1::PSSetShader(D3D10PixelShader* shader) { context_->PSSetShader(shader, nullptr, 0); }

// View and sampler arrays go down as they are because their types are aliases of the Direct3D 11
// ones. Buffer arrays hold wrappers and need innerBuffers() first.
void D3D10Device1::VSSetShaderResources(uint32_t start, uint32_t count, D3D10ShaderResourceView* const* views) {
    context_->VSSetShaderResources(start, count, views);
}

void D3D10Device1::PSSetShaderResources(uint32_t start, uint32_t count, D3D10ShaderResourceView* const* views) {
    context_->PSSetShaderResources(start, count, views);
}

void D3D10Device1::VSSetSamplers(uint32_t start, uint32_t count, D3D10SamplerState* const* samplers) {
    context_->VSSetSamplers(start, count, samplers);
}

void D3D10Device1::PSSetSamplers(uint32_t start, uint32_t count, D3D10SamplerState* const* samplers) {
    context_->PSSetSamplers(start, count, samplers);
}

void D3D10Device1::VSSetConstantBuffers(uint32_t start, uint32_t count, D3D10Buffer* const* buffers) {
    std::vector<D3D11Buffer*> inner = innerBuffers(count, buffers);
    context_->VSSetConstantBuffers(start, count, inner.data());
}

void D3D10Device1::PSSetConstantBuffers(uint32_t start, uint32_t count, D3D10Buffer* const* buffers) {
    std::vector<D3D11Buffer*> inner = innerBuffers(count, buffers);
    context_->PSSetConstantBuffers(start, count, inner.data());
}

void D3D10Device1::RSSetState(D3D10RasterizerState* state) { context_->RSSetState(state); }

void D3D10Device1::RSSetViewports(uint32_t count, const D3D10_VIEWPORT* viewports) {
    std::vector<D3D11_VIEWPORT> inner(count);
    for (uint32_t i = 0; viewports && i < count; ++i) {
        const D3D10_VIEWPORT& v = viewports[i];
        // Direct3D 11 viewports are in floats, so the integer origin and size are converted:
        // origin (0, 0) and size 640 by 480 become 0.0, 0.0, 640.0, 480.0. The depth range is
        // already in floats.
        inner[i] = {float(v.TopLeftX), float(v.TopLeftY), float(v.Width), float(v.Height), v.MinDepth, v.MaxDepth};
    }
    // A null array is sent as zero viewports; otherwise the zero-filled entries of inner would be
    // set as empty viewports.
    context_->RSSetViewports(viewports ? count : 0, inner.data());
}

void D3D10Device1::RSSetScissorRects(uint32_t count, const D3D10_RECT* rects) { context_->RSSetScissorRects(count, rects); }

void D3D10Device1::OMSetRenderTargets(uint32_t count, D3D10RenderTargetView* const* targets,
                                      D3D10DepthStencilView* depth) {
    context_->OMSetRenderTargets(count, targets, depth);
}

void D3D10Device1::OMSetBlendState(D3D10BlendState* state, const float blendFactor[4], uint32_t sampleMask) {
    context_->OMSetBlendState(state, blendFactor, sampleMask);
}

void D3D10Device1::OMSetDepthStencilState(D3D10DepthStencilState* state, uint32_t stencilRef) {
    context_->OMSetDepthStencilState(state, stencilRef);
}

void D3D10Device1::ClearRenderTargetView(D3D10RenderTargetView* view, const float rgba[4]) {
    context_->ClearRenderTargetView(view, rgba);
}

void D3D10Device1::ClearDepthStencilView(D3D10DepthStencilView* view, uint32_t clearFlags, float depth,
                                         uint8_t stencil) {
    context_->ClearDepthStencilView(view, clearFlags, depth, stencil);
}

void D3D10Device1::UpdateSubresource(D3D10Resource* resource, uint32_t subresource, const D3D11_BOX* box,
                                     const void* data, uint32_t rowPitch, uint32_t depthPitch) {
    // The box is already the Direct3D 11 type and goes through unchanged; null means the whole
    // subresource.
    context_->UpdateSubresource(innerOf(resource), subresource, box, data, rowPitch, depthPitch);
}

void D3D10Device1::CopyResource(D3D10Resource* destination, D3D10Resource* source) {
    context_->CopyResource(innerOf(destination), innerOf(source));
}

void D3D10Device1::Draw(uint32_t vertexCount, uint32_t startVertex) { context_->Draw(vertexCount, startVertex); }

void D3D10Device1::DrawIndexed(uint32_t indexCount, uint32_t startIndex, int32_t baseVertex) {
    context_->DrawIndexed(indexCount, startIndex, baseVertex);
}

void D3D10Device1::Flush() { context_->Flush(); }
void D3D10Device1::holdTargetDraws(bool on) { context_->holdTargetDraws(on); }

// The context is kept so that textures from GetBuffer can map through it, as those made by the
// device do.
D3D10SwapChain::D3D10SwapChain(D3D11SwapChain* chain, D3D11DeviceContext* context) {
    chain_.share(chain);
    context_.share(context);
}

HRESULT D3D10SwapChain::GetBuffer(uint32_t index, D3D10Texture2D** out) {
    D3D11Ref<D3D11Texture2D> buffer;
    HRESULT hr = chain_->GetBuffer(index, buffer.put());
    if (FAILED(hr)) return hr;
    // Each successful call builds a new wrapper, so two calls for the same index return different
    // pointers. Compare inner() to tell whether two textures are the same resource.
    return handOut(new D3D10Texture2D(buffer.get(), context_.get()), out);
}

HRESULT D3D10SwapChain::GetDesc(DXGI_SWAP_CHAIN_DESC* out) const { return chain_->GetDesc(out); }
HRESULT D3D10SwapChain::Present(uint32_t syncInterval, uint32_t flags) { return chain_->Present(syncInterval, flags); }

HRESULT D3D10SwapChain::ResizeBuffers(uint32_t bufferCount, uint32_t width, uint32_t height, DXGI_FORMAT format,
                                      uint32_t flags) {
    return chain_->ResizeBuffers(bufferCount, width, height, format, flags);
}

namespace {

using Creator11 = HRESULT (*)(const DXGI_SWAP_CHAIN_DESC* desc, D3D11CallLog* log, D3D11SwapChain** swapChain,
                              D3D11Device** device, D3D11DeviceContext** context);

// Creator for real rendering. The call log parameter is there to fit Creator11 and is ignored.
HRESULT glCreator(const DXGI_SWAP_CHAIN_DESC* desc, D3D11CallLog*, D3D11SwapChain** swapChain, D3D11Device** device,
                  D3D11DeviceContext** context) {
    // The layer beneath is asked for level 11_0 and nothing else, although the caller of this
    // interface asks for 10_1.
    const D3D_FEATURE_LEVEL level = D3D_FEATURE_LEVEL_11_0;
    HRESULT hr = D3D11CreateDeviceAndSwapChain(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, &level, 1,
                                               D3D11_SDK_VERSION, desc, swapChain, device, nullptr, context);
    // Copies the lower layer's reason up, so d3d10LastCreateError() can report it.
    if (FAILED(hr)) noted(hr, d3d11LastCreateError());
    return hr;
}

// Shared by both creation paths, which differ in the creator passed in. Callers clear lastError
// beforehand, since the failure branch takes any text found there as this attempt's reason.
HRESULT wrap(Creator11 create, const DXGI_SWAP_CHAIN_DESC* desc, D3D11CallLog* log, D3D10SwapChain** swapChain,
             D3D10Device1** device) {
    // Refused before anything is created, so there is nothing to undo. The swap chain pointer, by
    // contrast, may be null.
    if (!device) return noted(E_INVALIDARG, "no device out-parameter");
    D3D11Ref<D3D11SwapChain> chain;
    D3D11Ref<D3D11Device> device11;
    D3D11Ref<D3D11DeviceContext> context;
    // A null swapChain is passed on as null, so the creator is not asked for a chain that nobody
    // would receive.
    HRESULT hr = create(desc, log, swapChain ? chain.put() : nullptr, device11.put(), context.put());
    if (FAILED(hr)) {
        std::lock_guard<std::mutex> hold(errorLock);
        // Keeps a reason the creator has already noted and fills in a general one otherwise.
        // Assigned directly because the lock is held here.
        if (lastError.empty()) lastError = "the Direct3D 11 layer refused the device";
        return hr;
    }
    // Both wrappers take their own references, so the three local ones can be released on return.
    if (swapChain) *swapChain = new D3D10SwapChain(chain.get(), context.get());
    *device = new D3D10Device1(device11.get(), context.get());
    return noted(S_OK, "");
}

}  // namespace

std::string d3d10LastCreateError() {
    // The string is copied out under the lock, so the caller's copy is unaffected by later
    // creations.
    std::lock_guard<std::mutex> hold(errorLock);
    return lastError;
}

// The software module and creation flags are accepted but ignored. The checks run in order and the
// first mismatch decides the message, before any Direct3D 11 call is made.
HRESULT D3D10CreateDeviceAndSwapChain1(void* adapter, uint32_t driverType, void*, uint32_t, uint32_t hardwareLevel,
                                       uint32_t sdkVersion, const DXGI_SWAP_CHAIN_DESC* desc,
                                       D3D10SwapChain** swapChain, D3D10Device1** device) {
    if (adapter || driverType != D3D10_DRIVER_TYPE_HARDWARE) return noted(DXGI_ERROR_UNSUPPORTED, "only the hardware driver");
    if (hardwareLevel != D3D10_FEATURE_LEVEL_10_1) return noted(DXGI_ERROR_UNSUPPORTED, "only feature level 10_1");
    if (sdkVersion != D3D10_1_SDK_VERSION) return noted(DXGI_ERROR_UNSUPPORTED, "only SDK version 32");
    // Drops text from an earlier failure. Otherwise a message such as "only feature level 10_1"
    // could survive and be reported as the reason for a later, unrelated failure.
    noted(S_OK, "");
    return wrap(glCreator, desc, nullptr, swapChain, device);
}

HRESULT d3d10CreateRecordingDevice(const DXGI_SWAP_CHAIN_DESC* desc, D3D11CallLog* log, D3D10SwapChain** swapChain,
                                   D3D10Device1** device) {
    noted(S_OK, "");
    return wrap(d3d11CreateRecordingDevice, desc, log, swapChain, device);
}

// Ignores the adapter, driver type, level and SDK version, so values that
// D3D10CreateDeviceAndSwapChain1 rejects are accepted here.
HRESULT d3d10CreateRecordingDeviceAndSwapChain1(void*, uint32_t, void*, uint32_t, uint32_t, uint32_t,
                                                const DXGI_SWAP_CHAIN_DESC* desc, D3D10SwapChain** swapChain,
                                                D3D10Device1** device) {
    return d3d10CreateRecordingDevice(desc, nullptr, swapChain, device);
}
