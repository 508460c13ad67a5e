#include "device/render_targets.h"

#include "device/d3d11/device_internal.h"
#include "device/render_device.h"

namespace {

bool validSurface(int32_t surface) { return surface >= 0 && surface < SECONDARY_SURFACE_COUNT; }

int32_t codeSurface(int32_t code) {
    return code >= TARGET_SECONDARY_FIRST && code <= TARGET_SECONDARY_LAST ? code - TARGET_SECONDARY_FIRST : -1;
}

}  // namespace

bool devSetupSecondary(RenderDevice& device, int32_t i, int32_t w, int32_t h) {
    if (!validSurface(i) || !device.device) return false;
    device.secondaryHeight[i] = h;
    device.secondaryWidth[i] = w;
    if (w < 1 || h < 1) return false;
    D3D11_TEXTURE2D_DESC colour =
        devTextureDesc(w, h, DXGI_FORMAT_R8G8B8A8_UNORM, D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE);
    D3D11Device* d3d = device.device.get();
    if (FAILED(d3d->CreateTexture2D(&colour, nullptr, device.surfaceTexture[i].put()))) return false;
    D3D11_RENDER_TARGET_VIEW_DESC targetDesc{DXGI_FORMAT_R8G8B8A8_UNORM, D3D11_RTV_DIMENSION_TEXTURE2D, {0}};
    if (FAILED(d3d->CreateRenderTargetView(device.surfaceTexture[i].get(), &targetDesc,
                                           device.surfaceTargetView[i].put())))
        return false;
    D3D11_SHADER_RESOURCE_VIEW_DESC shaderDesc{DXGI_FORMAT_R8G8B8A8_UNORM, D3D11_SRV_DIMENSION_TEXTURE2D, {0, 1}};
    if (FAILED(d3d->CreateShaderResourceView(device.surfaceTexture[i].get(), &shaderDesc,
                                             device.surfaceShaderView[i].put())))
        return false;
    DXGI_FORMAT depthFormat = device.stencilEnabled ? DXGI_FORMAT_D24_UNORM_S8_UINT : DXGI_FORMAT_D16_UNORM;
    device.surfaceDepthDesc[i] = devTextureDesc(w, h, depthFormat, D3D11_BIND_DEPTH_STENCIL);
    if (FAILED(d3d->CreateTexture2D(&device.surfaceDepthDesc[i], nullptr, device.surfaceDepthTexture[i].put()))) return false;
    device.surfaceDepthViewDesc[i] = {depthFormat, D3D11_DSV_DIMENSION_TEXTURE2D, 0, {0}};
    if (FAILED(d3d->CreateDepthStencilView(device.surfaceDepthTexture[i].get(), &device.surfaceDepthViewDesc[i],
                                           device.surfaceDepthView[i].put())))
        return false;
    device.surfaceViewport[i] = {0.0f, 0.0f, float(w), float(h), 0.0f, 1.0f};
    return true;
}

void devReleaseSecondary(RenderDevice& device, int32_t i) {
    if (!validSurface(i)) return;
    device.surfaceTexture[i].reset();
    device.surfaceTargetView[i].reset();
    device.surfaceShaderView[i].reset();
    device.surfaceDepthTexture[i].reset();
    device.surfaceDepthView[i].reset();
}

void devReadSecondary(RenderDevice& device, int32_t code, uint8_t** pixels, int32_t* width, int32_t* height) {
    *pixels = nullptr;
    *width = 0;
    *height = 0;
    int32_t i = codeSurface(code);
    if (i < 0) return;
    *pixels = devReadTexture(device, device.surfaceTexture[i].get(), width, height);
}

int32_t devSecondaryIndex(int32_t code) {
    int32_t i = codeSurface(code);
    return i < 0 ? -1 : ~i;
}

void devSetSecondarySquare(RenderDevice& device, int32_t code, int32_t size) {
    devSetSecondarySize(device, code, size, size);
}

void devSetSecondarySize(RenderDevice& device, int32_t code, int32_t width, int32_t height) {
    int32_t i = codeSurface(code);
    if (i < 0) return;
    device.secondarySize[i] = width;
    device.secondaryWidth[i] = width;
    device.secondaryHeight[i] = height;
    device.secondarySizesSet = 1;
}

void devSetScreenTarget(RenderDevice& device, int32_t code) { device.screenTargetCode = code; }

int32_t devTargetWidth(const RenderDevice& device) {
    int32_t i = targetSurface(device.currentTarget);
    return i < 0 ? device.width : device.secondaryWidth[i];
}

int32_t devTargetHeight(const RenderDevice& device) {
    int32_t i = targetSurface(device.currentTarget);
    return i < 0 ? device.height : device.secondaryHeight[i];
}

bool devIsBackBufferTarget(const RenderDevice& device) { return device.currentTarget == TARGET_BACK_BUFFER; }
