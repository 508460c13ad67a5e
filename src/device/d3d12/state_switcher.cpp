// Render state on Direct3D 12: what the shared switcher decides reaches the pipeline-state
// description the next draw makes its state from. A render-target switch submits the pending list
// and takes the new target's views, viewport and scissor, which reach a list with the next pipeline
// state.

#include "device/state_switcher.h"

#include "device/d3d12/device_internal.h"
#include "device/device_matrices.h"

namespace {

void setOption(RenderDevice& device, int32_t cell, int32_t value) { optionWrite(device.options, cell, value); }

// Screen map and 2D projection for a viewport of the target.
void mapTarget(RenderDevice& device, const D3D12_VIEWPORT& v, float width, float height) {
    devScreenMap(device.screenMap, v.TopLeftX, v.TopLeftY, v.Width, v.Height, v.MinDepth, v.MaxDepth);
    devProjection2d(device.projection2d, width, height);
}

}  // namespace

void devStateDepth(RenderDevice&, int32_t) {}
void devStateCull(RenderDevice&, int32_t) {}
void devStateBlend(RenderDevice&, int32_t) {}

void devStateTarget(RenderDevice& device, int32_t value) {
    RenderDeviceBackend& d3d = *device.backend;
    const int32_t surface = targetSurface(value);
    if (value == TARGET_BACK_BUFFER) {
        setOption(device, OPTION_TARGET, TARGET_BACK_BUFFER);
        mapTarget(device, d3d.deviceViewport, float(device.width), float(device.height));
        d3d.lastDrawnBuffer = nullptr;
        d3d.lastPipelineState = nullptr;
        if (device.currentTarget != TARGET_BACK_BUFFER) {
            devSubmitPending(device);
            device.currentTarget = TARGET_BACK_BUFFER;
        }
        const uint32_t f = d3d.frameIndex % FRAME_COUNT;
        d3d.targetRtv = d3d.backBufferRtvs[f];
        d3d.targetDsv = d3d.depthDsvs[f];
        d3d.listViewport = d3d.deviceViewport;
        d3d.listScissor = d3d.deviceScissor;
        d3d.viewportDirty = 1;
    } else if (surface >= 0) {
        setOption(device, OPTION_TARGET, value);
        d3d.lastDrawnBuffer = nullptr;
        d3d.lastPipelineState = nullptr;
        // Also for the surface already selected: what was drawn before runs first.
        devSubmitPending(device);
        device.currentTarget = value;
        const SurfaceTarget& s = d3d.surfaces[surface];
        d3d.targetRtv = s.rtv;
        d3d.targetDsv = s.dsv;
        d3d.listViewport = s.viewport;
        d3d.listScissor = s.scissor;
        d3d.viewportDirty = 1;
        mapTarget(device, s.viewport, s.viewport.Width, s.viewport.Height);
    }
}

void devStateDepthBias(RenderDevice&, int32_t) {}
void devStateStencil(RenderDevice&, int32_t) {}
void devStateFill(RenderDevice&, bool) {}
void devStencilVolumeStates(RenderDevice&) {}
void devPassBlendOn(RenderDevice&, int32_t, int32_t) {}
void devPassBlendOff(RenderDevice&) {}
void devSetStageView(RenderDevice&, int32_t, DeviceView*) {}
