// The pixel checks' device on Direct3D 12 (lavapipe): commands are recorded into frames, so each test
// draws inside one, and a message of the stand-in (a call Direct3D 12 refuses) fails the test.

#include "d3d12_device_fixture.h"
#include "device/d3d12/device_d3d12.h"
#include "device/device_backend.h"
#include "pixel_device.h"

namespace {

StandInMessages messages;

}  // namespace

void pixel_backend::useRealDevice() { devD3D12CreateFn = D3D12CreateDevice; }

void pixel_backend::testBegins(RenderDevice& device) {
    messages.start();
    ASSERT_TRUE(devFrameBegin(device));
}

void pixel_backend::testEnds(RenderDevice& device) {
    devFrameEndFlush(device);
    devPresent(device);
    messages.stop();
}
