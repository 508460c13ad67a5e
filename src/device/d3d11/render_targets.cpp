/*
 * Builds, frees, reads back and looks up the secondary surfaces: numbered render targets that can
 * also be sampled as textures. Setup fills the same index in several parallel arrays of the
 * backend, and the target switch in state_switcher.cpp reads those arrays to bind a surface. A
 * surface therefore has to be set up before it is selected as the target.
 */
#include "device/textures/render_targets.h"

#include "device/d3d11/device_internal.h"

bool devSetupSecondary(RenderDevice& device, int32_t i, int32_t w, int32_t h) {
    if (!surfaceNumberValid(i) || !device.backend->device) return false;
    // The size is recorded before it is checked, so a call with width 0 stores the 0 and then
    // returns false.
    device.secondaryHeight[i] = h;
    device.secondaryWidth[i] = w;
    if (w < 1 || h < 1) return false;
    D3D11_TEXTURE2D_DESC colour =
        devTextureDesc(w, h, DXGI_FORMAT_R8G8B8A8_UNORM, D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE);
    D3D11Device* d3d = device.backend->device.get();
    if (FAILED(d3d->CreateTexture2D(&colour, nullptr, device.backend->surfaceTexture[i].put()))) return false;
    D3D11_RENDER_TARGET_VIEW_DESC targetDesc{DXGI_FORMAT_R8G8B8A8_UNORM, D3D11_RTV_DIMENSION_TEXTURE2D, {0}};
    if (FAILED(d3d->CreateRenderTargetView(device.backend->surfaceTexture[i].get(), &targetDesc,
                                           device.backend->surfaceTargetView[i].put())))
        return false;
    D3D11_SHADER_RESOURCE_VIEW_DESC shaderDesc{DXGI_FORMAT_R8G8B8A8_UNORM, D3D11_SRV_DIMENSION_TEXTURE2D, {0, 1}};
    if (FAILED(d3d->CreateShaderResourceView(device.backend->surfaceTexture[i].get(), &shaderDesc,
                                             device.backend->surfaceShaderView[i].put())))
        return false;
    // Stencil bits exist only in the D24 format, so without stencil the surface takes plain 16-bit
    // depth. The depth texture and its view must use the same format.
    DXGI_FORMAT depthFormat = device.stencilEnabled ? DXGI_FORMAT_D24_UNORM_S8_UINT : DXGI_FORMAT_D16_UNORM;
    device.backend->surfaceDepthDesc[i] = devTextureDesc(w, h, depthFormat, D3D11_BIND_DEPTH_STENCIL);
    if (FAILED(d3d->CreateTexture2D(&device.backend->surfaceDepthDesc[i], nullptr,
                                    device.backend->surfaceDepthTexture[i].put()))) return false;
    device.backend->surfaceDepthViewDesc[i] = {depthFormat, D3D11_DSV_DIMENSION_TEXTURE2D, 0, {0}};
    if (FAILED(d3d->CreateDepthStencilView(device.backend->surfaceDepthTexture[i].get(),
                                           &device.backend->surfaceDepthViewDesc[i],
                                           device.backend->surfaceDepthView[i].put())))
        return false;
    device.backend->surfaceViewport[i] = {0.0f, 0.0f, float(w), float(h), 0.0f, 1.0f};
    return true;
}

// Also clears up after a setup that failed halfway, which leaves the objects it had already made
// in place. The recorded size and viewport are not touched.
void devReleaseSecondary(RenderDevice& device, int32_t i) {
    if (!surfaceNumberValid(i)) return;
    device.backend->surfaceTexture[i].reset();
    device.backend->surfaceTargetView[i].reset();
    device.backend->surfaceShaderView[i].reset();
    device.backend->surfaceDepthTexture[i].reset();
    device.backend->surfaceDepthView[i].reset();
}

// The outputs are cleared first, so a code that readbackSurface maps to a negative number yields a
// null pointer and a size of 0 by 0.
void devReadSecondary(RenderDevice& device, int32_t code, uint8_t** pixels, int32_t* width, int32_t* height) {
    *pixels = nullptr;
    *width = 0;
    *height = 0;
    int32_t i = readbackSurface(code);
    if (i < 0) return;
    *pixels = devReadTexture(device, device.backend->surfaceTexture[i].get(), width, height);
}

DeviceView* devSurfaceView(RenderDevice& device, int32_t surface) {
    return surfaceNumberValid(surface) ? deviceViewOf(device.backend->surfaceShaderView[surface].get()) : nullptr;
}

// Stages 0 to 7 are accepted and others ignored. The view is only remembered here; nothing is
// bound on the context.
void devSetStageView(RenderDevice& device, int32_t stage, DeviceView* view) {
    if (stage >= 0 && stage < 8) device.backend->stageViews[stage].share(d3d11View(view));
}
