#pragma once

// Shared pieces of the device tests: a device record created on the recording double (every Direct3D
// call logged, nothing drawn), a refusing creator, and the one device on llvmpipe.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "device/render_device.h"
#include "device/d3d11/device_d3d11.h"
#include "pixel_device.h"

// A 32-bit word or float at a byte offset.
uint32_t wordAt(const uint8_t* bytes, size_t at);
float floatAt(const uint8_t* bytes, size_t at);

// Points device creation at the recording double writing to log.
void useRecordingCreator(D3D11CallLog* log);
// Points device creation at a creator that always refuses.
void useRefusingCreator();
void useRealCreator();

class RecordedDevice : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    const D3D11PipelineState& bound() const { return dev->backend->context->pipeline(); }
    // Calls logged since the last clear.
    std::vector<std::string> calls() const { return log.lines(); }
    // Logged calls starting with prefix.
    int count(const std::string& prefix) const;
    const D3D11_DEPTH_STENCIL_DESC& boundDepthStencil() const { return bound().depthStencil->desc; }
    const D3D11_RASTERIZER_DESC& boundRasterizer() const { return bound().rasterizer->desc; }

    D3D11CallLog log;
    std::unique_ptr<RenderDevice> dev;
};

// The pixel checks' device (pixel_device.h) on llvmpipe, with the Direct3D 11 textures read back.
class GlDevice : public PixelDevice {
protected:
    // One mip level of a texture as RGBA rows, read through the GPU: a dynamic texture is first copied
    // into a default one, then every texture into a staging copy that is mapped. Empty when it fails.
    static std::vector<uint8_t> readLevel(D3D11Texture2D* texture, uint32_t level);
};
