#pragma once

// Shared pieces of the device tests: a device record created on the recording double (every Direct3D
// call logged, nothing drawn), a refusing creator, and the one device on llvmpipe.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "device/render_device.h"
#include "device/d3d11/device_d3d11.h"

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

// The device on Mesa's llvmpipe, off screen: one device for the whole program, as in the player.
// Surfaces 0-20 exist (surface 0 is 256 x 128, surface 2 is 512 x 512) on a 320 x 240 back buffer.
class GlDevice : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    // Every pixel of an RGBA image equals the colour.
    static bool allPixels(const uint8_t* pixels, int32_t w, int32_t h, const uint8_t rgba[4]);
    // One mip level of a texture as RGBA rows, read through the GPU: a dynamic texture is first copied
    // into a default one, then every texture into a staging copy that is mapped. Empty when it fails.
    static std::vector<uint8_t> readLevel(D3D11Texture2D* texture, uint32_t level);

    static RenderDevice* dev;
    static int32_t createResult;
};
