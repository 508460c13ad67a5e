// Device, swap chain, back buffer and depth buffer on Direct3D 10.1, their resize, the clears and the
// frame.

#include "device/render_device.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "device/buffers/effect_storage.h"
#include "device/d3d10/device_internal.h"
#include "device/device_log.h"
#include "device/initial_states.h"
#include "device/state_switcher.h"
#include "device/textures/render_targets.h"
#include "device/textures/texture_store.h"
#include "platform/timer/startup_trace.h"
#include "platform/window/window_system.h"

// Creates the Direct3D 10.1 device and swap chain, keeps the back buffer and its depth buffer in
// step with the window size, and runs the clears, the present and the read-back. The objects live
// in device.backend, which devBackendCreate must allocate before the other functions here use it.
// devCreateOrResize leads either to create, which makes the device, views and state objects in
// that order, or to resize, which replaces just the size-dependent views. A failed resize sets
// resizeFailed, and devFrameBegin then turns frames away until a later resize succeeds.
D3D10Device1* firstD3D10Device = nullptr;
// create calls through this pointer, so another creation function with the same signature can be
// put in its place.
D3D10CreateFn devCreateDevice10Fn = D3D10CreateDeviceAndSwapChain1;

namespace {

// Written into the device's options at the start of create, before the device exists.
constexpr int32_t MAX_TEXTURE_SIZE = 8192;

}  // namespace

void devBackendCreate(RenderDevice& device) { device.backend = new RenderDeviceBackend(); }

// Tells whether the device object exists, not whether the back-buffer views do: after a failed
// resize it still returns true.
bool devGraphicsReady(const RenderDevice& device) { return bool(device.backend->device); }

std::string devCreateErrorText() { return d3d10LastCreateError(); }

// Direct3D 10 deletes at once and keeps no pipeline state.
void devDeferRelease(EffectBuffer* buffer) { devBufferDelete(buffer); }
void devReleasePipelineCaches(RenderDevice&) {}
bool devEffectTextCacheUsed() { return true; }
bool devFxInitialIndexUsed() { return false; }

void devBackendRelease(RenderDevice& device) {
    RenderDeviceBackend* d3d = device.backend;
    // firstD3D10Device is a bare pointer that owns nothing. It has to be cleared before the
    // delete, while the comparison is still possible, or it would point at a destroyed device.
    // Another device's pointer is left alone.
    if (d3d->device && firstD3D10Device == d3d->device.get()) firstD3D10Device = nullptr;
    delete d3d;
    device.backend = nullptr;
}

D3DXMATRIX dxMatrix(const Mat4& m) {
    D3DXMATRIX out;
    // A plain copy of the elements with no transpose, so both matrix types must keep them in the
    // same order.
    std::memcpy(out.m, m.m, sizeof out.m);
    return out;
}

Mat4 mat4Of(const D3DXMATRIX& m) {
    Mat4 out;
    std::memcpy(out.m, m.m, sizeof out.m);
    return out;
}

// An orthographic matrix centred on the origin with y pointing down and depth 0..1. For 800 x 600,
// m[0] is 2 / 800 and m[5] is -2 / 600, so y = 300 lands on -1, the bottom edge.
void devProjection2dDx(Mat4& out, float w, float h) {
    D3DXMATRIX m;
    D3DXMatrixOrthoLH(&m, w, h, 0.0f, 1.0f);
    // These four elements form the column that produces the output y; negating the whole column
    // flips y whatever the input.
    for (int i : {1, 5, 9, 13}) m.m[i] = -m.m[i];
    out = mat4Of(m);
}

void devUseViewport(RenderDevice& device, const D3D10_VIEWPORT& v) {
    // Without a device the viewport is not set, but the screen map below is still brought up to
    // date.
    if (device.backend->device) device.backend->device->RSSetViewports(1, &v);
    Mat4& s = device.screenMap;
    mat4Identity(s);
    // Integer halves, converted after the addition.
    s.m[0] = float(v.Width / 2);
    // The sum is made in 64 bits because Width is unsigned and TopLeftX signed; in 32 bits a
    // negative left edge would wrap to a huge value. Width 801 at left 10 gives 400 + 10 = 410.
    s.m[12] = float(int64_t(v.Width / 2) + v.TopLeftX);
    s.m[5] = float(v.Height / 2);
    s.m[13] = float(int64_t(v.Height / 2) + v.TopLeftY);
    s.m[10] = v.MaxDepth - v.MinDepth;
    s.m[14] = v.MinDepth;
}

namespace {

// Logs the step with its HRESULT and returns -1, so a caller can log and leave in a single return
// statement.
int32_t failed(const char* step, HRESULT hr) {
    char line[160];
    std::snprintf(line, sizeof line, "Graphics device: %s failed (0x%08x)", step, unsigned(hr));
    devLog(line);
    return -1;
}

D3D10_TEXTURE2D_DESC depthDesc(int32_t w, int32_t h) {
    D3D10_TEXTURE2D_DESC d{};
    d.Width = uint32_t(w);
    d.Height = uint32_t(h);
    d.MipLevels = 1;
    d.ArraySize = 1;
    d.Format = DXGI_FORMAT_D24_UNORM_S8_UINT;
    // One sample per pixel, as in the swap chain: a colour and a depth view bound together must
    // have the same sample count.
    d.SampleDesc = {1, 0};
    d.Usage = D3D10_USAGE_DEFAULT;
    d.BindFlags = D3D10_BIND_DEPTH_STENCIL;
    return d;
}

// Back buffer and its view, depth texture and view, bound (creation steps 4 to 7).
int32_t makeBackBufferViews(RenderDevice& device, int32_t w, int32_t h) {
    RenderDeviceBackend& d3d = *device.backend;
    // Views are made from the buffer fetched here, so this has to run again after each
    // ResizeBuffers. A failure part way returns -1 and leaves what was already made; resize cleans
    // that up itself.
    HRESULT hr = d3d.swapChain->GetBuffer(0, d3d.backBuffer.put());
    if (FAILED(hr)) return failed("GetBuffer", hr);
    hr = d3d.device->CreateRenderTargetView(d3d.backBuffer.get(), nullptr, d3d.backBufferView.put());
    if (FAILED(hr)) return failed("CreateRenderTargetView", hr);
    d3d.depthTextureDesc = depthDesc(w, h);
    hr = d3d.device->CreateTexture2D(&d3d.depthTextureDesc, nullptr, d3d.depthTexture.put());
    if (FAILED(hr)) return failed("depth texture", hr);
    d3d.depthViewDesc = {DXGI_FORMAT_D24_UNORM_S8_UINT, D3D10_DSV_DIMENSION_TEXTURE2D, {0}};
    hr = d3d.device->CreateDepthStencilView(d3d.depthTexture.get(), &d3d.depthViewDesc, d3d.depthView.put());
    if (FAILED(hr)) return failed("CreateDepthStencilView", hr);
    // OMSetRenderTargets takes the address of an array of views, hence the local variable.
    D3D10RenderTargetView* target = d3d.backBufferView.get();
    d3d.device->OMSetRenderTargets(1, &target, d3d.depthView.get());
    return 1;
}

// The back-buffer viewport with its screen map; the back-buffer views become current (step 13).
void useBackBufferViewport(RenderDevice& device, int32_t w, int32_t h) {
    RenderDeviceBackend& d3d = *device.backend;
    // The same rectangle is kept twice: in the backend for Direct3D, and in the device as floats.
    // devStateTarget applies the backend's copy again when it returns to the back buffer.
    d3d.viewport = {0, 0, uint32_t(w), uint32_t(h), 0.0f, 1.0f};
    device.viewport = {0.0f, 0.0f, float(w), float(h), 0.0f, 1.0f};
    devUseViewport(device, d3d.viewport);
    // Bare pointers to views owned by the backend. The clears use them, so they must be set again
    // whenever the views are replaced.
    d3d.currentTargetView = d3d.backBufferView.get();
    d3d.currentDepthView = d3d.depthView.get();
}

void releaseBackBufferViews(RenderDevice& device) {
    RenderDeviceBackend& d3d = *device.backend;
    // The current pointers are emptied along with the views they refer to; the clears test them
    // for null and then skip the missing target.
    d3d.currentTargetView = nullptr;
    d3d.currentDepthView = nullptr;
    d3d.backBufferView.reset();
    d3d.depthTexture.reset();
    d3d.depthView.reset();
    d3d.backBuffer.reset();
}

int32_t resize(RenderDevice& device, int32_t w, int32_t h) {
    // A minimised window reports a client size of 0: keep what there is.
    if (w < 1 || h < 1) return 1;
    RenderDeviceBackend& d3d = *device.backend;
    // The size alone cannot decide this. A failed attempt has already stored the new size in
    // swapChainDesc, so without the resizeFailed test a retry at that size would return 1 with no
    // views.
    if (!device.resizeFailed && int32_t(d3d.swapChainDesc.BufferDesc.Width) == w &&
        int32_t(d3d.swapChainDesc.BufferDesc.Height) == h)
        return 1;
    // The device holds the old views too; unbind them so the old back buffer really goes.
    d3d.device->OMSetRenderTargets(0, nullptr, nullptr);
    releaseBackBufferViews(device);
    // Direct3D refuses to resize while references to the old back buffer remain, so the unbinding
    // and the release must both come first.
    d3d.swapChain->ResizeBuffers(2, uint32_t(w), uint32_t(h), DXGI_FORMAT_R8G8B8A8_UNORM, 0);
    device.width = w;
    device.height = h;
    d3d.swapChainDesc.BufferDesc.Width = uint32_t(w);
    d3d.swapChainDesc.BufferDesc.Height = uint32_t(h);
    if (makeBackBufferViews(device, w, h) < 0) {
        // Nothing released may stay in use: frames are skipped until a resize succeeds.
        releaseBackBufferViews(device);
        d3d.device->OMSetRenderTargets(0, nullptr, nullptr);
        device.resizeFailed = 1;
        return -1;
    }
    // Cleared once the new views exist, which lets devFrameBegin accept frames again.
    device.resizeFailed = 0;
    useBackBufferViewport(device, w, h);
    devProjection2dDx(device.projection2d, float(w), float(h));
    device.farCopy = device.farPlane;
    device.nearCopy = device.nearPlane;
    return 1;
}

// Creation steps 8 to 11: their results are not looked at.
void makeStateObjects(RenderDevice& device) {
    RenderDeviceBackend& d3d = *device.backend;
    // A reference to the description kept in the backend, not a local copy: the state switcher
    // later edits these same fields. The rasterizer and blend descriptions below work in the same
    // way.
    D3D10_DEPTH_STENCIL_DESC& ds = d3d.depthStencilDesc;
    ds = {};
    ds.DepthEnable = 1;
    ds.DepthWriteMask = D3D10_DEPTH_WRITE_MASK_ALL;
    ds.DepthFunc = D3D10_COMPARISON_LESS_EQUAL;
    ds.StencilEnable = 1;
    ds.StencilReadMask = 0xFF;
    ds.StencilWriteMask = 0xFF;
    // The stencil test is on but has no effect yet: ALWAYS passes and KEEP changes nothing.
    ds.FrontFace = {D3D10_STENCIL_OP_KEEP, D3D10_STENCIL_OP_KEEP, D3D10_STENCIL_OP_KEEP, D3D10_COMPARISON_ALWAYS};
    ds.BackFace = ds.FrontFace;
    // Must be set before the rebuild, which hands the reference value to the device together with
    // the state.
    device.stencilRef = 1;
    devRebuildDepthStencil(device);

    D3D10_RASTERIZER_DESC& rs = d3d.rasterizerDesc;
    rs = {};
    rs.FillMode = D3D10_FILL_SOLID;
    rs.CullMode = D3D10_CULL_BACK;
    rs.DepthClipEnable = 1;
    rs.ScissorEnable = 1;
    devRebuildRasterizer(device);

    D3D10_BLEND_DESC& bd = d3d.blendDesc;
    bd = {};
    bd.SrcBlend = D3D10_BLEND_ONE;
    bd.DestBlend = D3D10_BLEND_ZERO;
    bd.BlendOp = D3D10_BLEND_OP_ADD;
    bd.SrcBlendAlpha = D3D10_BLEND_ONE;
    bd.DestBlendAlpha = D3D10_BLEND_ZERO;
    bd.BlendOpAlpha = D3D10_BLEND_OP_ADD;
    // Clearing the description left the write masks at 0, which would block all colour output.
    for (uint8_t& mask : bd.RenderTargetWriteMask) mask = D3D10_COLOR_WRITE_ENABLE_ALL;
    d3d.device->CreateBlendState(&bd, d3d.blendStates[0].put());
    // State 0 and the preset start out equal. State 0 is one of the six fixed states, while
    // devRebuildPresetBlend replaces the preset.
    d3d.device->CreateBlendState(&bd, d3d.presetBlend.put());
    for (float& f : d3d.blendFactor) f = 1.0f;
    devBindBlend(device, d3d.blendStates[0].get());
    // States 1 to 5: (SrcBlend, DestBlend, SrcBlendAlpha, DestBlendAlpha).
    static constexpr uint32_t FACTORS[5][4] = {
        {D3D10_BLEND_SRC_ALPHA, D3D10_BLEND_INV_SRC_ALPHA, D3D10_BLEND_SRC_ALPHA, D3D10_BLEND_INV_SRC_ALPHA},
        {D3D10_BLEND_DEST_COLOR, D3D10_BLEND_ZERO, D3D10_BLEND_DEST_ALPHA, D3D10_BLEND_ZERO},
        {D3D10_BLEND_INV_SRC_ALPHA, D3D10_BLEND_SRC_ALPHA, D3D10_BLEND_INV_SRC_ALPHA, D3D10_BLEND_SRC_ALPHA},
        {D3D10_BLEND_SRC_ALPHA, D3D10_BLEND_ONE, D3D10_BLEND_SRC_ALPHA, D3D10_BLEND_ONE},
        {D3D10_BLEND_ONE, D3D10_BLEND_ONE, D3D10_BLEND_ONE, D3D10_BLEND_ONE},
    };
    // Row i becomes state i + 1, so the first row, ordinary alpha blending, is state 1. Just the
    // enable flag and the four factors change between states; operations and write masks carry
    // over.
    for (int i = 0; i < 5; ++i) {
        bd.BlendEnable[0] = 1;
        bd.SrcBlend = FACTORS[i][0];
        bd.DestBlend = FACTORS[i][1];
        bd.SrcBlendAlpha = FACTORS[i][2];
        bd.DestBlendAlpha = FACTORS[i][3];
        d3d.device->CreateBlendState(&bd, d3d.blendStates[i + 1].put());
    }
    // bd is the kept description, so the loop left the last row's values in it. They are put back
    // to opaque because later preset states are built from whatever it holds.
    bd.BlendEnable[0] = 0;
    bd.SrcBlend = D3D10_BLEND_ONE;
    bd.DestBlend = D3D10_BLEND_ZERO;
    bd.SrcBlendAlpha = D3D10_BLEND_ONE;
    bd.DestBlendAlpha = D3D10_BLEND_ZERO;
}

int32_t create(RenderDevice& device, int32_t w, int32_t h) {
    RenderDeviceBackend& d3d = *device.backend;
    optionWrite(device.options, OPTION_MAX_TEXTURE_SIZE, MAX_TEXTURE_SIZE);
    device.width = w;
    device.height = h;
    DXGI_SWAP_CHAIN_DESC& sc = d3d.swapChainDesc;
    sc = {};
    // The refresh rate is a fraction, 60 / 1.
    sc.BufferDesc = {uint32_t(w), uint32_t(h), {60, 1}, DXGI_FORMAT_R8G8B8A8_UNORM, 0, 0};
    sc.SampleDesc = {1, 0};
    sc.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
    sc.BufferCount = 1;
    sc.OutputWindow = winGraphicsWindow(device.window);
    sc.Windowed = 1;
    sc.SwapEffect = DXGI_SWAP_EFFECT_DISCARD;
    HRESULT hr = devCreateDevice10Fn(nullptr, D3D10_DRIVER_TYPE_HARDWARE, nullptr, 0, D3D10_FEATURE_LEVEL_10_1,
                                     D3D10_1_SDK_VERSION, &sc, d3d.swapChain.put(), d3d.device.put());
    if (FAILED(hr)) {
        std::string line = "Graphics device: D3D10CreateDeviceAndSwapChain1 failed: " + d3d10LastCreateError();
        devLog(line.c_str());
        // Both references are emptied so that devGraphicsReady reports false and devPresent
        // returns at once.
        d3d.swapChain.reset();
        d3d.device.reset();
        return -1;
    }
    startupTraceStep("GL context and device");
    // The first device to be created keeps this place until devBackendRelease clears it.
    if (!firstD3D10Device) firstD3D10Device = d3d.device.get();
    if (makeBackBufferViews(device, w, h) < 0) return -1;
    makeStateObjects(device);
    if (!devSetUpSecondariesAgain(device)) return failed("secondary surface", E_FAIL);
    startupTraceStep("render targets");
    // Comes after the secondary surfaces, so creation ends with the back buffer's viewport, screen
    // map and views as the current ones.
    useBackBufferViewport(device, w, h);
    // Reached only when the device, the back-buffer views and the secondary surfaces have all
    // succeeded; an earlier failure returns -1 without it.
    devCreationDone(device);
    return 1;
}

}  // namespace

int32_t devCreateOrResize(RenderDevice& device, int32_t width, int32_t height) {
    if (!firstRenderDevice) firstRenderDevice = &device;
    // The choice hangs on device.created: exactly 1 means resize, any other value runs the full
    // creation. Both return 1 on success and -1 on failure, and an unchanged or minimised window
    // counts as success.
    if (device.created == 1) return resize(device, width, height);
    return create(device, width, height);
}

void devInitialStates(RenderDevice& device) {
    devInitialStatesCommon(device);
    devProjection2dDx(device.projection2d, float(device.width), float(device.height));
}

bool devFrameBegin(RenderDevice& device) {
    // The counters restart even when the frame is then refused, so a skipped frame does not keep
    // the previous one's numbers.
    device.drawnVertices = device.drawnTriangles = device.drawnThird = device.drawCalls = 0;
    devSetState(device, 1, 259);
    if (device.resizeFailed) return false;
    return !winIsIconic(device.window);
}

void devFrameEndFlush(RenderDevice& device) {
    // Queued batches belong to the target that is still bound, so they have to go out before the
    // switch below.
    devFlushBatches(device);
    // The next frame starts on the back buffer: bind it if a surface was the last target.
    if (device.currentTarget != TARGET_BACK_BUFFER) devSetState(device, 9, TARGET_BACK_BUFFER);
    // Assigned after the switch, because devStateTarget leaves out the back-buffer bind when
    // currentTarget already names it.
    device.currentTarget = TARGET_BACK_BUFFER;
}

void devPresent(RenderDevice& device) {
    // Without a swap chain nothing is presented and no frame time is noted.
    if (!device.backend->swapChain) return;
    device.backend->swapChain->Present(devPresentInterval(device), 0);
    devNoteFrameTime(device);
}

void devHoldFrameLayers(RenderDevice& device, bool on) {
    // Turning the hold off needs no consent: with on false, devFrameLayersMayWait is not even
    // asked.
    if (device.backend->device) device.backend->device->holdTargetDraws(on && devFrameLayersMayWait());
}

void devClearRgba(RenderDevice& device, float r, float g, float b, float a) {
    RenderDeviceBackend& d3d = *device.backend;
    // Set before the device check, so the flag changes even when there is nothing to clear.
    device.targetCleared = 1;
    if (!d3d.device) return;
    const float rgba[4] = {r, g, b, a};
    if (d3d.currentTargetView) d3d.device->ClearRenderTargetView(d3d.currentTargetView, rgba);
    // Stencil is cleared here whatever stencilEnabled says; devClearAll does look at that flag.
    // Depth goes to 1.0, the far end of the range, and stencil to 0.
    if (d3d.currentDepthView)
        d3d.device->ClearDepthStencilView(d3d.currentDepthView, D3D10_CLEAR_DEPTH | D3D10_CLEAR_STENCIL, 1.0f, 0);
}

void devClearAll(RenderDevice& device) {
    RenderDeviceBackend& d3d = *device.backend;
    device.targetCleared = 1;
    if (!d3d.device) return;
    // Alpha is 0 as well, so the target becomes transparent black rather than opaque.
    static const float BLACK[4] = {0, 0, 0, 0};
    if (d3d.currentTargetView) d3d.device->ClearRenderTargetView(d3d.currentTargetView, BLACK);
    if (d3d.currentDepthView)
        d3d.device->ClearDepthStencilView(d3d.currentDepthView,
                                          device.stencilEnabled ? D3D10_CLEAR_DEPTH | D3D10_CLEAR_STENCIL
                                                                : D3D10_CLEAR_DEPTH,
                                          1.0f, 0);
}

void devClearDepth(RenderDevice& device) {
    RenderDeviceBackend& d3d = *device.backend;
    // targetCleared is not touched here, unlike in the other clears.
    if (d3d.device && d3d.currentDepthView)
        d3d.device->ClearDepthStencilView(d3d.currentDepthView, D3D10_CLEAR_DEPTH, 1.0f, 0);
}

void devClearStencil(RenderDevice& device) {
    RenderDeviceBackend& d3d = *device.backend;
    // This clear resets the flag where the colour clears set it, and does so even when stencil is
    // disabled.
    device.targetCleared = 0;
    if (device.stencilEnabled && d3d.device && d3d.currentDepthView)
        d3d.device->ClearDepthStencilView(d3d.currentDepthView, D3D10_CLEAR_STENCIL, 1.0f, 0);
}

uint8_t* devReadTexture10(RenderDevice& device, D3D10Texture2D* texture, int32_t* width, int32_t* height) {
    *width = 0;
    *height = 0;
    RenderDeviceBackend& d3d = *device.backend;
    if (!texture || !d3d.device) return nullptr;
    D3D10_TEXTURE2D_DESC desc{};
    texture->GetDesc(&desc);
    // A default-usage texture cannot be mapped by the CPU, so the pixels go through a staging
    // copy. Direct3D accepts no bind flags on a staging texture; size and format stay those of the
    // source, as CopyResource requires.
    desc.Usage = D3D10_USAGE_STAGING;
    desc.BindFlags = 0;
    desc.CPUAccessFlags = D3D10_CPU_ACCESS_READ;
    desc.MiscFlags = 0;
    D3D11Ref<D3D10Texture2D> staging;
    if (FAILED(d3d.device->CreateTexture2D(&desc, nullptr, staging.put()))) return nullptr;
    d3d.device->CopyResource(staging.get(), texture);
    D3D10_MAPPED_TEXTURE2D mapped{};
    // Mapping for reading waits until the GPU has finished the copy.
    if (FAILED(staging->Map(0, D3D10_MAP_READ, 0, &mapped)) || !mapped.pData) return nullptr;
    const uint32_t w = desc.Width, h = desc.Height;
    // Four bytes per pixel, so the source must have a 32-bit format. The block comes from malloc
    // and passes to the caller, who must release it with free.
    auto* pixels = static_cast<uint8_t*>(std::malloc(size_t(w) * h * 4));
    if (pixels) {
        // Rows at the mapped pitch, handed out tightly packed.
        const auto* source = static_cast<const uint8_t*>(mapped.pData);
        // With w = 100 a packed row takes 400 bytes. If the mapped pitch were 512, row 2 would be
        // read from byte 1024 and written at byte 800.
        for (uint32_t y = 0; y < h; ++y)
            std::memcpy(pixels + size_t(y) * w * 4, source + size_t(mapped.RowPitch) * y, size_t(w) * 4);
        *width = int32_t(w);
        *height = int32_t(h);
    }
    // Also reached when malloc failed; the caller then gets null with width and height still 0.
    staging->Unmap(0);
    return pixels;
}

uint8_t* devReadBackBuffer(RenderDevice& device, int32_t* width, int32_t* height) {
    // After a failed resize the back buffer is empty, and the result is null with both sizes 0.
    return devReadTexture10(device, device.backend->backBuffer.get(), width, height);
}
