/*
 * Creates the Direct3D 11 device and swap chain, fits the back-buffer views to the window size,
 * and clears, presents and reads back frames. devBackendCreate has to come first, because the
 * other functions reach everything through device.backend. devCreateOrResize creates until
 * device.created is 1 and resizes from then on; both ways build the views, then the viewport.
 * Clears go to the current target and depth views, which are borrowed pointers. A failed resize
 * leaves no views and sets resizeFailed, and devFrameBegin then refuses frames until a resize
 * succeeds.
 */
#include "device/render_device.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "device/buffers/effect_storage.h"
#include "device/d3d11/device_internal.h"
#include "device/device_log.h"
#include "device/device_matrices.h"
#include "device/device_utils.h"
#include "device/draw/line_batches.h"
#include "device/effects/effect_compile.h"
#include "device/initial_states.h"
#include "device/lights/light_map_atlas.h"
#include "device/state_switcher.h"
#include "device/textures/render_targets.h"
#include "device/textures/texture_store.h"
#include "mesh/mesh_hooks.h"
#include "platform/timer/perf_counter.h"
#include "platform/timer/startup_trace.h"
#include "platform/window/window_system.h"

// Borrowed pointers to the first device and context created, with no reference held.
// devBackendRelease clears them when their owner goes.
D3D11Device* firstD3DDevice = nullptr;
D3D11DeviceContext* firstD3DContext = nullptr;
// create calls through this pointer, so another function with the same signature can be put in its
// place.
DeviceCreateFn devCreateDeviceFn = D3D11CreateDeviceAndSwapChain;

namespace {

constexpr int32_t MAX_TEXTURE_SIZE = 8192;

}  // namespace

void devBackendCreate(RenderDevice& device) { device.backend = new RenderDeviceBackend(); }

// create empties the context when device creation fails, so this is false both before creation and
// after such a failure.
bool devGraphicsReady(const RenderDevice& device) { return bool(device.backend->context); }

std::string devCreateErrorText() { return d3d11LastCreateError(); }

// Direct3D 11 deletes at once and caches no pipeline state.
void devDeferRelease(EffectBuffer* buffer) { devBufferDelete(buffer); }
void devReleasePipelineCaches(RenderDevice&) {}
bool devEffectTextCacheUsed() { return false; }
bool devFxInitialIndexUsed() { return true; }

void devBackendRelease(RenderDevice& device) {
    RenderDeviceBackend* d3d = device.backend;
    // Compared while the record still holds its references; after the delete the globals would
    // point at released objects.
    if (d3d->device && firstD3DDevice == d3d->device.get()) firstD3DDevice = nullptr;
    if (d3d->context && firstD3DContext == d3d->context.get()) firstD3DContext = nullptr;
    delete d3d;
    device.backend = nullptr;
}

namespace {

// Returns -1 so that a caller can log and leave in one statement. E_FAIL, for example, is logged
// as 0x80004005.
int32_t failed(const char* step, HRESULT hr) {
    char line[160];
    std::snprintf(line, sizeof line, "Graphics device: %s failed (0x%08x)", step, unsigned(hr));
    devLog(line);
    return -1;
}

// Back-buffer texture and view, depth texture and view, bound (creation steps 5 to 9).
int32_t makeBackBufferViews(RenderDevice& device, int32_t w, int32_t h) {
    // Each step uses the object made by the one before, so the first failure ends the chain. What
    // was made until then stays in the backend.
    HRESULT hr = device.backend->swapChain->GetBuffer(0, device.backend->backBuffer.put());
    if (FAILED(hr)) return failed("GetBuffer", hr);
    // The null description makes the view take the texture's own format.
    hr = device.backend->device->CreateRenderTargetView(device.backend->backBuffer.get(), nullptr,
                                                        device.backend->backBufferView.put());
    if (FAILED(hr)) return failed("CreateRenderTargetView", hr);
    // Direct3D needs the depth surface and the render target bound with it to agree in size, so
    // both follow w and h.
    device.backend->depthTextureDesc = devTextureDesc(w, h, DXGI_FORMAT_D24_UNORM_S8_UINT, D3D11_BIND_DEPTH_STENCIL);
    hr = device.backend->device->CreateTexture2D(&device.backend->depthTextureDesc, nullptr,
                                                 device.backend->depthTexture.put());
    if (FAILED(hr)) return failed("depth texture", hr);
    device.backend->depthViewDesc = {};
    device.backend->depthViewDesc.Format = DXGI_FORMAT_D24_UNORM_S8_UINT;
    device.backend->depthViewDesc.ViewDimension = D3D11_DSV_DIMENSION_TEXTURE2D;
    hr = device.backend->device->CreateDepthStencilView(device.backend->depthTexture.get(),
                                                        &device.backend->depthViewDesc,
                                                        device.backend->backDepthView.put());
    if (FAILED(hr)) return failed("CreateDepthStencilView", hr);
    D3D11RenderTargetView* target = device.backend->backBufferView.get();
    device.backend->context->OMSetRenderTargets(1, &target, device.backend->backDepthView.get());
    return 1;
}

// Viewport, screen map and current views for the back buffer (creation steps 14 and 15).
void useBackBufferViewport(RenderDevice& device, int32_t w, int32_t h) {
    device.viewport = {0.0f, 0.0f, float(w), float(h), 0.0f, 1.0f};
    const D3D11_VIEWPORT v = d3d11Viewport(device.viewport);
    device.backend->context->RSSetViewports(1, &v);
    devScreenMap(device.screenMap, v.TopLeftX, v.TopLeftY, v.Width, v.Height, v.MinDepth, v.MaxDepth);
    // Plain pointers without a reference of their own; releaseBackBufferViews nulls them before it
    // lets the views go.
    device.backend->currentTargetView = device.backend->backBufferView.get();
    device.backend->currentDepthView = device.backend->backDepthView.get();
}

void releaseBackBufferViews(RenderDevice& device) {
    device.backend->currentTargetView = nullptr;
    device.backend->currentDepthView = nullptr;
    device.backend->backBufferView.reset();
    device.backend->depthTexture.reset();
    device.backend->backDepthView.reset();
    device.backend->backBuffer.reset();
}

// Returns 1 when the size is in place or there is nothing to do, and -1 when the new views could
// not be made.
int32_t resize(RenderDevice& device, int32_t w, int32_t h) {
    // A minimised window reports a client size of 0: keep what there is.
    if (w < 1 || h < 1) return 1;
    DXGI_SWAP_CHAIN_DESC current{};
    device.backend->swapChain->GetDesc(&current);
    // The swap chain is asked for its real size. After a failed resize the views are gone even if
    // the size matches, so resizeFailed forces the work to be done again.
    if (!device.resizeFailed && int32_t(current.BufferDesc.Width) == w && int32_t(current.BufferDesc.Height) == h)
        return 1;
    // The context holds the old views too; unbind them so the old back buffer really goes.
    device.backend->context->OMSetRenderTargets(0, nullptr, nullptr);
    // ResizeBuffers needs all references to the old back buffer gone, so the views and the texture
    // are released first.
    releaseBackBufferViews(device);
    device.backend->swapChain->ResizeBuffers(2, uint32_t(w), uint32_t(h), DXGI_FORMAT_R8G8B8A8_UNORM, 0);
    device.width = w;
    device.height = h;
    device.backend->swapChainDesc.BufferDesc.Width = uint32_t(w);
    device.backend->swapChainDesc.BufferDesc.Height = uint32_t(h);
    if (makeBackBufferViews(device, w, h) < 0) {
        // Nothing released may stay in use: frames are skipped until a resize succeeds.
        releaseBackBufferViews(device);
        device.backend->context->OMSetRenderTargets(0, nullptr, nullptr);
        device.resizeFailed = 1;
        return -1;
    }
    device.resizeFailed = 0;
    useBackBufferViewport(device, w, h);
    // Creation leaves this to devInitialStates; a resize has to do it here, or 2D drawing would
    // keep the old size.
    devProjection2d(device.projection2d, float(w), float(h));
    device.farCopy = device.farPlane;
    device.nearCopy = device.nearPlane;
    return 1;
}

// Fills the shared depth, rasterizer and blend descriptions and makes the first state objects from
// them. The descriptions live on in the backend, where the devRebuild functions start from them.
void makeStateObjects(RenderDevice& device) {
    devForgetStates(device);  // any made by an earlier device
    D3D11_DEPTH_STENCIL_DESC& ds = device.backend->depthStencilDesc;
    ds = {};
    ds.DepthEnable = 1;
    ds.DepthWriteMask = D3D11_DEPTH_WRITE_MASK_ALL;
    ds.DepthFunc = D3D11_COMPARISON_LESS_EQUAL;
    // The stencil test is on but changes nothing yet: it passes always and keeps the stored value
    // whatever the outcome.
    ds.StencilEnable = 1;
    ds.StencilReadMask = 0xFF;
    ds.StencilWriteMask = 0xFF;
    ds.FrontFace = {D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP, D3D11_COMPARISON_ALWAYS};
    ds.BackFace = ds.FrontFace;
    device.stencilRef = 1;
    devRebuildDepthStencil(device);

    D3D11_RASTERIZER_DESC& rs = device.backend->rasterizerDesc;
    rs = {};
    rs.FillMode = D3D11_FILL_SOLID;
    // With FrontCounterClockwise at 0, clockwise triangles face front and counter-clockwise ones
    // are culled.
    rs.CullMode = D3D11_CULL_BACK;
    rs.FrontCounterClockwise = 0;
    rs.DepthClipEnable = 1;
    rs.ScissorEnable = 1;  // with no rectangle yet: nothing draws before a viewport is set
    devRebuildRasterizer(device);

    D3D11_BLEND_DESC& bd = device.backend->blendDesc;
    bd = {};
    // IndependentBlendEnable is 0 from the reset above, so Direct3D applies RenderTarget[0] to all
    // targets. That is why the presets below change entry 0 alone.
    for (D3D11_RENDER_TARGET_BLEND_DESC& t : bd.RenderTarget)
        t = {0, D3D11_BLEND_ONE, D3D11_BLEND_ZERO, D3D11_BLEND_OP_ADD, D3D11_BLEND_ONE, D3D11_BLEND_ZERO,
             D3D11_BLEND_OP_ADD, D3D11_COLOR_WRITE_ENABLE_ALL};
    // Default and custom start from the same opaque description but are held separately, so the
    // custom one can be replaced while the default stays.
    device.backend->device->CreateBlendState(&bd, device.backend->blendDefault.put());
    device.backend->device->CreateBlendState(&bd, device.backend->blendCustom.put());
    for (float& f : device.blendFactor) f = 1.0f;
    devBindBlend(device, device.backend->blendDefault.get());
    // Columns are source colour, destination for colour and alpha, and source alpha. The first row
    // is normal transparency: source 0.8 with alpha 0.25 over 0.4 gives 0.2 + 0.3 = 0.5. The third
    // multiplies: 0.5 over 0.4 gives 0.2. Source alpha has its own column because Direct3D refuses
    // colour factors such as DEST_COLOR in the alpha equation.
    static constexpr uint32_t PRESETS[5][3] = {
        {D3D11_BLEND_SRC_ALPHA, D3D11_BLEND_INV_SRC_ALPHA, D3D11_BLEND_SRC_ALPHA},
        {D3D11_BLEND_SRC_ALPHA, D3D11_BLEND_ONE, D3D11_BLEND_SRC_ALPHA},
        {D3D11_BLEND_DEST_COLOR, D3D11_BLEND_ZERO, D3D11_BLEND_DEST_ALPHA},
        {D3D11_BLEND_INV_SRC_ALPHA, D3D11_BLEND_SRC_ALPHA, D3D11_BLEND_INV_SRC_ALPHA},
        {D3D11_BLEND_ONE, D3D11_BLEND_ONE, D3D11_BLEND_ONE},
    };
    D3D11_RENDER_TARGET_BLEND_DESC& t0 = bd.RenderTarget[0];
    for (int i = 0; i < 5; ++i) {
        t0.BlendEnable = 1;
        t0.SrcBlend = PRESETS[i][0];
        t0.DestBlend = PRESETS[i][1];
        t0.BlendOp = D3D11_BLEND_OP_ADD;
        t0.SrcBlendAlpha = PRESETS[i][2];
        t0.DestBlendAlpha = PRESETS[i][1];
        t0.BlendOpAlpha = D3D11_BLEND_OP_ADD;
        device.backend->device->CreateBlendState(&bd, device.backend->blendPresets[i].put());
    }
    // The loop leaves the last preset in the shared description; this makes it opaque again for
    // later rebuilds. BlendOp is ADD already.
    t0.BlendEnable = 0;
    t0.SrcBlend = D3D11_BLEND_ONE;
    t0.DestBlend = D3D11_BLEND_ZERO;
    t0.SrcBlendAlpha = D3D11_BLEND_ONE;
    t0.DestBlendAlpha = D3D11_BLEND_ZERO;
}

int32_t create(RenderDevice& device, int32_t w, int32_t h) {
    // Written without asking the device, and before creation is tried, so the option is set even
    // if creation fails.
    optionWrite(device.options, OPTION_MAX_TEXTURE_SIZE, MAX_TEXTURE_SIZE);
    DXGI_SWAP_CHAIN_DESC& sc = device.backend->swapChainDesc;
    sc = {};
    sc.BufferDesc = {uint32_t(w), uint32_t(h), {60, 1}, DXGI_FORMAT_R8G8B8A8_UNORM, 0, 0};
    sc.SampleDesc = {1, 0};
    sc.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
    sc.BufferCount = 1;
    sc.OutputWindow = winGraphicsWindow(device.window);
    sc.Windowed = 1;
    sc.SwapEffect = DXGI_SWAP_EFFECT_DISCARD;
    // Only level 11_0 is offered, so hardware without it fails here instead of getting a lower
    // level.
    const D3D_FEATURE_LEVEL levels[1] = {D3D_FEATURE_LEVEL_11_0};
    D3D_FEATURE_LEVEL levelOut{};
    HRESULT hr = devCreateDeviceFn(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, levels, 1, D3D11_SDK_VERSION, &sc,
                                   device.backend->swapChain.put(), device.backend->device.put(), &levelOut,
                                   device.backend->context.put());
    if (FAILED(hr)) {
        std::string line = "Graphics device: D3D11CreateDeviceAndSwapChain failed: " + d3d11LastCreateError();
        devLog(line.c_str());
        // Emptying all three makes devGraphicsReady report false and lets the functions that test
        // the context or swap chain return early.
        device.backend->swapChain.reset();
        device.backend->device.reset();
        device.backend->context.reset();
        return -1;
    }
    startupTraceStep("GL context and device");
    if (!firstD3DDevice) firstD3DDevice = device.backend->device.get();
    if (!firstD3DContext) firstD3DContext = device.backend->context.get();
    if (makeBackBufferViews(device, w, h) < 0) return -1;
    device.width = w;
    device.height = h;
    // Needs the device and the context, since it both creates the state objects and binds them.
    makeStateObjects(device);
    if (!devSetUpSecondariesAgain(device)) return failed("secondary surface", E_FAIL);
    startupTraceStep("render targets");
    // Comes after the secondary surfaces, so the back buffer's viewport and current views are the
    // ones set when devCreationDone runs.
    useBackBufferViewport(device, w, h);
    devCreationDone(device);
    return 1;
}

}  // namespace

// Returns 1 on success and -1 on failure. The first device to get here is registered before
// creation is tried.
int32_t devCreateOrResize(RenderDevice& device, int32_t width, int32_t height) {
    if (!firstRenderDevice) firstRenderDevice = &device;
    if (device.created == 1) return resize(device, width, height);
    return create(device, width, height);
}

void devInitialStates(RenderDevice& device) {
    devInitialStatesCommon(device);
    devProjection2d(device.projection2d, float(device.width), float(device.height));
}

// The counters are cleared and the state is set even for a frame that will be skipped. False tells
// the caller to skip it: the last resize failed or the window is minimised.
bool devFrameBegin(RenderDevice& device) {
    device.drawnVertices = device.drawnTriangles = device.drawnThird = device.drawCalls = 0;
    devSetState(device, 1, 259);
    if (device.resizeFailed) return false;
    return !winIsIconic(device.window);
}

void devFrameEndFlush(RenderDevice& device) {
    devFlushBatches(device);
    // The next frame starts on the back buffer: bind it if a surface was the last target, so the
    // recorded target is the bound one.
    if (device.currentTarget != TARGET_BACK_BUFFER) devSetState(device, 9, TARGET_BACK_BUFFER);
    device.currentTarget = TARGET_BACK_BUFFER;
}

// Without a swap chain nothing is presented and no frame time is noted. The time is noted after
// Present, so any wait inside Present is included.
void devPresent(RenderDevice& device) {
    if (!device.backend->swapChain) return;
    device.backend->swapChain->Present(devPresentInterval(device), 0);
    devNoteFrameTime(device);
}

// Holding needs both the request and devFrameLayersMayWait; with on false the hold is ended
// without asking.
void devHoldFrameLayers(RenderDevice& device, bool on) {
    if (device.backend->context) device.backend->context->holdTargetDraws(on && devFrameLayersMayWait());
}

// Clears colour to zero, alpha included, and depth to 1, the far end. Stencil is cleared only
// while enabled. Either view may be null and is then skipped, yet targetCleared is still set.
void devClearAll(RenderDevice& device) {
    if (!device.backend->context) return;
    static const float BLACK[4] = {0, 0, 0, 0};
    RenderDeviceBackend& d3d = *device.backend;
    if (d3d.currentTargetView) d3d.context->ClearRenderTargetView(d3d.currentTargetView, BLACK);
    if (device.backend->currentDepthView)
        device.backend->context->ClearDepthStencilView(device.backend->currentDepthView,
                                              device.stencilEnabled ? D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL
                                                                    : D3D11_CLEAR_DEPTH,
                                              1.0f, 0);
    device.targetCleared = 1;
}

// Unlike devClearAll, this clears the stencil whether or not it is enabled.
void devClearRgba(RenderDevice& device, float r, float g, float b, float a) {
    if (!device.backend->context) return;
    const float rgba[4] = {r, g, b, a};
    RenderDeviceBackend& d3d = *device.backend;
    if (d3d.currentTargetView) d3d.context->ClearRenderTargetView(d3d.currentTargetView, rgba);
    if (device.backend->currentDepthView)
        device.backend->context->ClearDepthStencilView(device.backend->currentDepthView,
                                                       D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL,
                                              1.0f, 0);
    device.targetCleared = 1;
}

// Leaves targetCleared alone, as only the depth values change.
void devClearDepth(RenderDevice& device) {
    if (device.backend->context && device.backend->currentDepthView)
        device.backend->context->ClearDepthStencilView(device.backend->currentDepthView, D3D11_CLEAR_DEPTH, 1.0f, 0);
}

// targetCleared drops to 0 in any case, even when the stencil is disabled and nothing is cleared.
void devClearStencil(RenderDevice& device) {
    device.targetCleared = 0;
    if (device.stencilEnabled && device.backend->context && device.backend->currentDepthView)
        device.backend->context->ClearDepthStencilView(device.backend->currentDepthView, D3D11_CLEAR_STENCIL, 1.0f, 0);
}

// Fields not set here stay 0, so the texture has no CPU access and no misc flags.
D3D11_TEXTURE2D_DESC devTextureDesc(int32_t width, int32_t height, DXGI_FORMAT format, uint32_t bindFlags) {
    D3D11_TEXTURE2D_DESC d{};
    d.Width = uint32_t(width);
    d.Height = uint32_t(height);
    d.MipLevels = 1;
    d.ArraySize = 1;
    d.Format = format;
    d.SampleDesc = {1, 0};
    d.Usage = D3D11_USAGE_DEFAULT;
    d.BindFlags = bindFlags;
    return d;
}

uint8_t* devReadBackBuffer(RenderDevice& device, int32_t* width, int32_t* height) {
    return devReadTexture(device, device.backend->backBuffer.get(), width, height);
}

// The texture is copied to a staging texture, as one of DEFAULT usage cannot be mapped for this.
// The caller owns the returned buffer and releases it with free.
uint8_t* devReadTexture(RenderDevice& device, D3D11Texture2D* texture, int32_t* width, int32_t* height) {
    *width = 0;
    *height = 0;
    if (!texture || !device.backend->device || !device.backend->context) return nullptr;
    D3D11_TEXTURE2D_DESC desc{};
    texture->GetDesc(&desc);
    // Only usage and flags change: CopyResource needs equal size and format, and a staging texture
    // may have no bind flags.
    desc.Usage = D3D11_USAGE_STAGING;
    desc.BindFlags = 0;
    desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
    desc.MiscFlags = 0;
    D3D11Ref<D3D11Texture2D> staging;
    if (FAILED(device.backend->device->CreateTexture2D(&desc, nullptr, staging.put()))) return nullptr;
    device.backend->context->CopyResource(staging.get(), texture);
    D3D11_MAPPED_SUBRESOURCE mapped{};
    // This map waits until the GPU has finished the copy, so each read-back stalls the caller.
    if (FAILED(device.backend->context->Map(staging.get(), 0, D3D11_MAP_READ, 0,
                                            &mapped)) || !mapped.pData) return nullptr;
    uint32_t w = desc.Width, h = desc.Height;
    auto* pixels = static_cast<uint8_t*>(std::malloc(size_t(w) * h * 4));
    // If the allocation fails, the size stays 0 x 0 and null is returned, but the staging texture
    // is still unmapped below.
    if (pixels) {
        const auto* source = static_cast<const uint8_t*>(mapped.pData);
        // Rows are copied one by one because RowPitch may be larger than the pixels need. With w =
        // 100 and a pitch of 512, row 2 is read at byte 1024 and written at byte 800.
        for (uint32_t y = 0; y < h; ++y) std::memcpy(pixels + size_t(y) * w * 4, source + size_t(mapped.RowPitch) * y, size_t(w) * 4);
        *width = int32_t(w);
        *height = int32_t(h);
    }
    device.backend->context->Unmap(staging.get(), 0);
    return pixels;
}


