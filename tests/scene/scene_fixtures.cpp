/*
 * Builds a 64 by 64 render device whose Direct3D creation runs through a global function pointer
 * into the recording double, and takes it down again. The pointer stays swapped between the two
 * calls, so each make needs its drop to bring the real entry point back.
 */
#include "scene_fixtures.h"

#include "device/textures/render_targets.h"
#include "device/d3d11/device_d3d11.h"

namespace {

D3D11CallLog recordingLog;

HRESULT recordingCreator(void*, uint32_t, void*, uint32_t, const D3D_FEATURE_LEVEL*, uint32_t, uint32_t,
                         const DXGI_SWAP_CHAIN_DESC* desc, D3D11SwapChain** swapChain, D3D11Device** device,
                         D3D_FEATURE_LEVEL* level, D3D11DeviceContext** context)
{
    // The double is not given the level pointer, so the feature level is reported here.
    if (level) *level = D3D_FEATURE_LEVEL_11_0;
    return d3d11CreateRecordingDevice(desc, &recordingLog, swapChain, device, context);
}

}  // namespace

std::unique_ptr<RenderDevice> makeRecordedDevice()
{
    devCreateDeviceFn = recordingCreator;
    auto device = std::make_unique<RenderDevice>();
    EXPECT_EQ(devCreateOrResize(*device, 64, 64), 1);
    return device;
}

void dropRecordedDevice(std::unique_ptr<RenderDevice>& device)
{
    device.reset();
    devCreateDeviceFn = D3D11CreateDeviceAndSwapChain;
}
