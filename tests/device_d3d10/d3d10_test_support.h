#pragma once

// The Direct3D 10.1 device tests' fixtures: a device record on the recording double (every call
// logged, nothing drawn) and the one device on llvmpipe.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "device/d3d10/device_d3d10.h"
#include "device/render_device.h"

// Points device creation at the recording double writing to log, or at a creator that refuses.
void useRecordingCreator10(D3D11CallLog* log);
void useRefusingCreator10();
void useRealCreator10();

// A 640 x 480 device with stencil, its creation calls cleared from the log.
class Recorded10 : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    const D3D11PipelineState& bound() const { return dev->backend->device->context11()->pipeline(); }
    std::vector<std::string> calls() const { return log.lines(); }
    // Logged calls starting with prefix.
    int count(const std::string& prefix) const;

    D3D11CallLog log;
    std::unique_ptr<RenderDevice> dev;
};

// The device on Mesa's llvmpipe, off screen, 320 x 240, for the whole program.
class Gl10 : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    static RenderDevice* dev;
    static int32_t createResult;
};
