// The 24 secondary surfaces on Direct3D 10.1 and their read-back.

#include "device/textures/render_targets.h"

#include "device/d3d10/device_internal.h"

namespace {

// Creates, releases and reads back the secondary surfaces, each a colour texture that can be drawn
// to and sampled, with its own depth buffer and viewport. The parts of one surface share an index
// across parallel arrays in the backend. devSetupSecondary fills them, devStateTarget binds them
// as a target, and devSurfaceView hands out the colour texture for sampling. Indexes are checked
// before the arrays are touched.
bool validSurface(int32_t surface) { return surface >= 0 && surface < SECONDARY_SURFACE_COUNT; }

// The bind flags tell a colour surface from a depth surface; both get one mip level and one
// sample, so the pair can be bound together.
D3D10_TEXTURE2D_DESC surfaceDesc(int32_t w, int32_t h, DXGI_FORMAT format, uint32_t bind) {
    D3D10_TEXTURE2D_DESC d{};
    d.Width = uint32_t(w);
    d.Height = uint32_t(h);
    d.MipLevels = 1;
    d.ArraySize = 1;
    d.Format = format;
    d.SampleDesc = {1, 0};
    d.Usage = D3D10_USAGE_DEFAULT;
    d.BindFlags = bind;
    return d;
}

}  // namespace

bool devSetupSecondary(RenderDevice& device, int32_t i, int32_t w, int32_t h) {
    if (!validSurface(i) || !device.backend->device) return false;
    RenderDeviceBackend& d3d = *device.backend;
    // The size is stored before it is checked, so a size below 1 is remembered although the call
    // returns false and creates nothing.
    device.secondaryWidth[i] = w;
    device.secondaryHeight[i] = h;
    if (w < 1 || h < 1) return false;
    D3D10Device1* dev = d3d.device.get();
    // Both bind flags are needed because the surface is first drawn to and later read by shaders.
    const D3D10_TEXTURE2D_DESC colour =
        surfaceDesc(w, h, DXGI_FORMAT_R8G8B8A8_UNORM, D3D10_BIND_RENDER_TARGET | D3D10_BIND_SHADER_RESOURCE);
    if (FAILED(dev->CreateTexture2D(&colour, nullptr, d3d.surfaceTexture[i].put()))) return false;
    const D3D10_RENDER_TARGET_VIEW_DESC targetDesc{DXGI_FORMAT_R8G8B8A8_UNORM, D3D10_RTV_DIMENSION_TEXTURE2D, {0}};
    if (FAILED(dev->CreateRenderTargetView(d3d.surfaceTexture[i].get(), &targetDesc, d3d.surfaceTargetView[i].put())))
        return false;
    // The pair {0, 1} means starting at mip 0 with one level, which is all the texture has.
    const D3D10_SHADER_RESOURCE_VIEW_DESC shaderDesc{DXGI_FORMAT_R8G8B8A8_UNORM, D3D10_SRV_DIMENSION_TEXTURE2D, {0, 1}};
    if (FAILED(dev->CreateShaderResourceView(d3d.surfaceTexture[i].get(), &shaderDesc,
                                             d3d.surfaceShaderView[i].put())))
        return false;
    // Always with stencil, whether or not the device uses it.
    d3d.surfaceDepthDesc[i] = surfaceDesc(w, h, DXGI_FORMAT_D24_UNORM_S8_UINT, D3D10_BIND_DEPTH_STENCIL);
    if (FAILED(dev->CreateTexture2D(&d3d.surfaceDepthDesc[i], nullptr, d3d.surfaceDepthTexture[i].put())))
        return false;
    d3d.surfaceDepthViewDesc[i] = {DXGI_FORMAT_D24_UNORM_S8_UINT, D3D10_DSV_DIMENSION_TEXTURE2D, {0}};
    if (FAILED(dev->CreateDepthStencilView(d3d.surfaceDepthTexture[i].get(), &d3d.surfaceDepthViewDesc[i],
                                           d3d.surfaceDepthView[i].put())))
        return false;
    // Covers the whole surface; devStateTarget takes the viewport and the 2D projection size from
    // here.
    d3d.surfaceViewport[i] = {0, 0, uint32_t(w), uint32_t(h), 0.0f, 1.0f};
    return true;
}

// An index outside the range is ignored. The recorded width and height stay as they were; only the
// Direct3D objects go.
void devReleaseSecondary(RenderDevice& device, int32_t i) {
    if (!validSurface(i)) return;
    RenderDeviceBackend& d3d = *device.backend;
    d3d.surfaceTexture[i].reset();
    d3d.surfaceTargetView[i].reset();
    d3d.surfaceShaderView[i].reset();
    d3d.surfaceDepthTexture[i].reset();
    d3d.surfaceDepthView[i].reset();
}

void devReadSecondary(RenderDevice& device, int32_t code, uint8_t** pixels, int32_t* width, int32_t* height) {
    *pixels = nullptr;
    *width = 0;
    *height = 0;
    // Callers pass a target code, not an index: TARGET_SECONDARY_FIRST is surface 0. For other
    // codes the outputs stay null and 0.
    if (code < TARGET_SECONDARY_FIRST || code > TARGET_SECONDARY_LAST) return;
    *pixels = devReadTexture10(device, device.backend->surfaceTexture[code - TARGET_SECONDARY_FIRST].get(), width,
                               height);
}

DeviceView* devSurfaceView(RenderDevice& device, int32_t surface) {
    return validSurface(surface) ? reinterpret_cast<DeviceView*>(device.backend->surfaceShaderView[surface].get())
                                 : nullptr;
}

void devSetStageView(RenderDevice& device, int32_t stage, DeviceView* view) {
    // Stages outside 0..7 are ignored. The view is just stored for the stage; this function makes
    // no device call to bind it.
    if (stage >= 0 && stage < 8)
        device.backend->stageViews[stage].share(reinterpret_cast<D3D10ShaderResourceView*>(view));
}
