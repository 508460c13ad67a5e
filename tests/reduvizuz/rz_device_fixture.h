#pragma once

// RzTest with the scene on a recording device (every call recorded, nothing drawn), which is also the
// device of the scene operations.

#include <memory>

#include "device/render_device.h"
#include "device/d3d11/device_d3d11.h"
#include "platform/d3d11/d3d11_device.h"
#include "rz_fixture.h"
#include "scene/secondary/secondary_scene.h"

class RzDeviceTest : public RzTest {
protected:
    void SetUp() override
    {
        RzTest::SetUp();
        devCreateDeviceFn = d3d11CreateRecordingDeviceAndSwapChain;
        device = std::make_unique<RenderDevice>();
        ASSERT_EQ(devCreateOrResize(*device, 64, 64), 1);
        scene->device = device.get();
        sceneSetOperationsDevice(device.get());
    }
    void TearDown() override
    {
        RzTest::TearDown();
        sceneSetOperationsDevice(nullptr);
        device.reset();
        devCreateDeviceFn = D3D11CreateDeviceAndSwapChain;
    }
    std::unique_ptr<RenderDevice> device;
};
