// The frame cycle on lavapipe: what the GPU drew, read back.

#include <cstdlib>
#include <cstring>
#include <memory>

#include "d3d12_device_fixture.h"
#include "device/d3d12/device_internal.h"
#include "device/state_switcher.h"
#include "device/textures/render_targets.h"

namespace {

using LavapipeFrames = LavapipeD3D12;

bool allPixels(const uint8_t* pixels, int32_t w, int32_t h, const uint8_t rgba[4]) {
    // With no pixels the answer is true, so the tests check the size on its own.
    for (int32_t i = 0; i < w * h; ++i)
        if (std::memcmp(pixels + 4 * i, rgba, 4) != 0) return false;
    return true;
}

TEST_F(LavapipeFrames, AClearedSurfaceAndBackBufferReadBackRowForRow) {
    // 100 pixels a row: 400 bytes, which the copy pads to 512.
    ASSERT_TRUE(devSetupSecondary(*dev, 3, 100, 37));
    ASSERT_TRUE(devFrameBegin(*dev));
    devSetState(*dev, 9, TARGET_SECONDARY_FIRST + 3);
    devClearRgba(*dev, 0.2f, 0.4f, 0.6f, 1.0f);
    devSetState(*dev, 9, TARGET_BACK_BUFFER);
    devClearRgba(*dev, 1.0f, 0.0f, 0.0f, 1.0f);
    uint8_t* pixels = nullptr;
    int32_t w = 0, h = 0;
    devReadSecondary(*dev, TARGET_SECONDARY_FIRST + 3, &pixels, &w, &h);
    ASSERT_NE(pixels, nullptr);
    // 100 x 37 x 4: the rows come back tight, without the padding to 512, which would give 18944.
    EXPECT_EQ(w * h * 4, 14800);
    // The clear colour times 255: 0.2 gives 51, 0.4 gives 102 and 0.6 gives 153.
    const uint8_t surface[4] = {51, 102, 153, 255};
    EXPECT_TRUE(allPixels(pixels, w, h, surface));
    std::free(pixels);
    devFrameEndFlush(*dev);
    uint8_t* frame = devReadBackBuffer(*dev, &w, &h);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    const uint8_t red[4] = {255, 0, 0, 255};
    EXPECT_TRUE(allPixels(frame, w, h, red));
    std::free(frame);
    devPresent(*dev);
    devReleaseSecondary(*dev, 3);
}

TEST_F(LavapipeFrames, AGpuThatStopsAnsweringLosesTheDeviceAndReleasesNothing) {
    // A device of its own, so that losing it leaves the fixture's device working.
    auto lost = std::make_unique<RenderDevice>();
    ASSERT_EQ(devCreateOrResize(*lost, 64, 64), 1);
    RenderDeviceBackend& d3d = *lost->backend;
    // The queue waits for a fence nobody signals: the present's fence never completes.
    D3D12Ref<ID3D12Fence> blocker;
    ASSERT_EQ(d3d.device->CreateFence(0, D3D12_FENCE_FLAG_NONE, IID_PPV_ARGS(blocker.GetAddressOf())), S_OK);
    D3D12Ref<ID3D12Fence> kept;
    ASSERT_EQ(d3d.device->CreateFence(0, D3D12_FENCE_FLAG_NONE, IID_PPV_ARGS(kept.GetAddressOf())), S_OK);
    ASSERT_TRUE(devFrameBegin(*lost));
    // The wait is on the GPU's side: the fence stands at 0, and work submitted after this stays
    // queued until it reaches 1.
    d3d.commandQueue->Wait(blocker.Get(), 1);
    // The list entry gets a reference of its own beside the one the Ref holds, which makes two.
    kept->AddRef();
    listAppend(d3d.presentReleases, static_cast<IUnknown*>(kept.Get()));
    // The bound is a global: shortened so that the wait gives up after 200 ms, and put back at
    // once for the tests that follow.
    const uint32_t bound = devGpuWaitMilliseconds;
    devGpuWaitMilliseconds = 200;
    devFrameEndFlush(*lost);
    devPresent(*lost);
    devGpuWaitMilliseconds = bound;
    EXPECT_EQ(lost->deviceLost, 1);
    // AddRef and Release together read the count: 2 + 1 - 1 = 2. Had the present released its
    // entry, the answer would be 1.
    kept->AddRef();
    EXPECT_EQ(kept->Release(), 2u);  // the present's releases did not run
    EXPECT_FALSE(devFrameBegin(*lost));
    blocker->Signal(1);  // lets the queue finish, so the record can go
    lost->deviceLost = 0;
    devWaitForQueue(*lost);
}

}  // namespace
