#pragma once

// Shared pieces of the device tests: a device record created on the recording double (every Direct3D
// call logged, nothing drawn) and a refusing creator.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "device/d3d11/render_device.h"

// Points device creation at the recording double writing to log.
void useRecordingCreator(D3D11CallLog* log);
// Points device creation at a creator that always refuses.
void useRefusingCreator();
void useRealCreator();

class RecordedDevice : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    const D3D11PipelineState& bound() const { return dev->context->pipeline(); }
    // Calls logged since the last clear.
    std::vector<std::string> calls() const { return log.lines(); }
    // Logged calls starting with prefix.
    int count(const std::string& prefix) const;
    const D3D11_DEPTH_STENCIL_DESC& boundDepthStencil() const { return bound().depthStencil->desc; }
    const D3D11_RASTERIZER_DESC& boundRasterizer() const { return bound().rasterizer->desc; }

    D3D11CallLog log;
    std::unique_ptr<RenderDevice> dev;
};
