// Device creation, resize, clears, secondary surfaces and read-back on Direct3D 10.1, on the
// recording double.

#include <cstdlib>
#include <cstring>

#include "d3d10_test_support.h"
#include "device/state_switcher.h"
#include "device/textures/render_targets.h"

namespace {

using Device10 = Recorded10;

TEST(Device10Create, RefusedCreationAnswersMinusOne) {
    // The creator is shared by the whole process, so it is put back at the end. The checks in
    // between are EXPECTs, which do not leave the test early and skip that step.
    useRefusingCreator10();
    RenderDevice device;
    EXPECT_EQ(devCreateOrResize(device, 640, 480), -1);
    EXPECT_EQ(device.created, 0);
    EXPECT_FALSE(devGraphicsReady(device));
    useRealCreator10();
}

TEST(Device10Create, MakesTheStatesOfTheCreationSteps) {
    D3D11CallLog log;
    useRecordingCreator10(&log);
    RenderDevice device;
    // Set before creation, since the first depth-stencil state is built from it.
    device.stencilEnabled = 1;
    ASSERT_EQ(devCreateOrResize(device, 640, 480), 1);
    useRealCreator10();
    // The 10.1 device works on an 11 context, so bound states are read as 11 descriptions. The
    // D3D10 constants can be compared with them because the enum values are the same.
    const D3D11PipelineState& bound = device.backend->device->context11()->pipeline();
    const D3D11_DEPTH_STENCIL_DESC& ds = bound.depthStencil->desc;
    EXPECT_EQ(ds.DepthEnable, 1);
    EXPECT_EQ(ds.DepthFunc, D3D10_COMPARISON_LESS_EQUAL);
    EXPECT_EQ(ds.StencilEnable, 1);
    EXPECT_EQ(ds.FrontFace.StencilFunc, D3D10_COMPARISON_ALWAYS);
    EXPECT_EQ(bound.stencilRef, 1u);
    EXPECT_EQ(bound.rasterizer->desc.CullMode, D3D10_CULL_BACK);
    EXPECT_EQ(bound.rasterizer->desc.ScissorEnable, 1);
    EXPECT_EQ(bound.blend->desc.RenderTarget[0].BlendEnable, 0);
    EXPECT_EQ(bound.sampleMask, 0xFFFFFFFFu);
    EXPECT_EQ(bound.viewport.Width, 640.0f);
    EXPECT_EQ(devOption(device, OPTION_MAX_TEXTURE_SIZE), 8192);
    EXPECT_EQ(devOption(device, OPTION_DEVICE_CREATED), 1);
    EXPECT_EQ(devOption(device, OPTION_DEVICE_READY), 1);
    // The five further blend states, in order, after the opaque and the preset ones.
    int blendStates = 0;
    // rfind with position 0 matches only at the start of the line, so this counts calls by name: 1
    // opaque + 1 preset + 5 further = 7.
    for (const std::string& line : log.lines()) blendStates += line.rfind("CreateBlendState", 0) == 0;
    EXPECT_EQ(blendStates, 7);
    // The 2D projection: 2 / w, -2 / h, 1, 1 on the diagonal.
    EXPECT_FLOAT_EQ(device.projection2d.m[0], 2.0f / 640.0f);
    // The negative y scale makes 2D y grow downwards, as pixel rows do.
    EXPECT_FLOAT_EQ(device.projection2d.m[5], -2.0f / 480.0f);
    EXPECT_FLOAT_EQ(device.projection2d.m[10], 1.0f);
    EXPECT_FLOAT_EQ(device.projection2d.m[15], 1.0f);
    EXPECT_EQ(device.projection2d.m[13], 0.0f);
}

TEST_F(Device10, TheSameSizeAgainMakesNoCall) {
    // The fixture's device is already 640 x 480, so this takes the shortcut and still answers 1.
    EXPECT_EQ(devCreateOrResize(*dev, 640, 480), 1);
    EXPECT_TRUE(calls().empty());
    // A minimised window's size changes nothing either.
    EXPECT_EQ(devCreateOrResize(*dev, 0, 480), 1);
    EXPECT_TRUE(calls().empty());
}

TEST_F(Device10, ResizeToAnOddWidthHalvesItInWholePixels) {
    ASSERT_EQ(devCreateOrResize(*dev, 641, 481), 1);
    EXPECT_EQ(count("ResizeBuffers(2, 641, 481, 28, 0)"), 1);
    EXPECT_EQ(dev->width, 641);
    // Integer halves: 641 / 2 is 320 and 481 / 2 is 240. The viewport and the 2D projection below
    // keep the full 641.
    EXPECT_EQ(dev->screenMap.m[0], 320.0f);
    EXPECT_EQ(dev->screenMap.m[12], 320.0f);
    EXPECT_EQ(dev->screenMap.m[5], 240.0f);
    EXPECT_EQ(dev->screenMap.m[10], 1.0f);
    EXPECT_EQ(bound().viewport.Width, 641.0f);
    EXPECT_FLOAT_EQ(dev->projection2d.m[0], 2.0f / 641.0f);
    // The new back-buffer views are bound and drawn to.
    EXPECT_EQ(bound().targets[0].get(), dev->backend->backBufferView.get());
    // currentTargetView is a plain pointer beside the owning reference, so a resize has to point
    // it at the new view; the old one is gone.
    EXPECT_EQ(dev->backend->currentTargetView, dev->backend->backBufferView.get());
}

TEST_F(Device10, RefusedResizeLeavesNoViewInUseUntilAResizeSucceeds) {
    EXPECT_EQ(devCreateOrResize(*dev, 20000, 20000), -1);  // beyond the largest texture
    EXPECT_FALSE(dev->backend->backBufferView);
    EXPECT_EQ(dev->backend->currentTargetView, nullptr);
    EXPECT_FALSE(bound().targets[0]);
    // Without a back-buffer view a frame cannot begin, and the clear below must return without
    // touching the context.
    EXPECT_FALSE(devFrameBegin(*dev));
    log.clear();
    devClearAll(*dev);
    EXPECT_EQ(count("Clear"), 0);
    // A failed size must not be remembered as the current one, or the same-size shortcut would
    // answer 1 with no view bound.
    EXPECT_EQ(devCreateOrResize(*dev, 20000, 20000), -1);  // the same size is tried again
    EXPECT_EQ(devCreateOrResize(*dev, 320, 200), 1);
    EXPECT_TRUE(devFrameBegin(*dev));
    EXPECT_EQ(bound().targets[0].get(), dev->backend->backBufferView.get());
}

TEST_F(Device10, ClearsTakeTheStencilOnlyWhereAsked) {
    // The first number of ClearDepthStencilView is the flag set: 1 depth, 2 stencil, 3 both. With
    // the stencil off the full clear drops from 3 to 1, and the stencil clear makes no call, so
    // seven clears' worth of work ends in eight lines.
    devClearRgba(*dev, 0.25f, 0.5f, 0.75f, 1.0f);
    devClearAll(*dev);
    devClearDepth(*dev);
    devClearStencil(*dev);
    dev->stencilEnabled = 0;
    devClearAll(*dev);
    devClearStencil(*dev);
    const std::vector<std::string> expected = {
        "ClearRenderTargetView(0.25, 0.5, 0.75, 1)", "ClearDepthStencilView(3, 1, 0)",
        "ClearRenderTargetView(0, 0, 0, 0)",         "ClearDepthStencilView(3, 1, 0)",
        "ClearDepthStencilView(1, 1, 0)",            "ClearDepthStencilView(2, 1, 0)",
        "ClearRenderTargetView(0, 0, 0, 0)",         "ClearDepthStencilView(1, 1, 0)",
    };
    EXPECT_EQ(calls(), expected);
    EXPECT_EQ(dev->targetCleared, 0);  // the stencil clear takes the flag back
}

TEST_F(Device10, SurfaceDepthHasStencilEvenWithoutIt) {
    dev->stencilEnabled = 0;
    ASSERT_TRUE(devSetupSecondary(*dev, 3, 64, 32));
    // Format 45 is D24_UNORM_S8_UINT with the depth-stencil bind flag 0x40. The colour texture is
    // format 28 with 0x28, render target 0x20 plus shader resource 0x08, so it can be sampled
    // later.
    EXPECT_EQ(count("CreateTexture2D(64x32, mips 1, format 45, usage 0, bind 0x40"), 1);
    EXPECT_EQ(count("CreateTexture2D(64x32, mips 1, format 28, usage 0, bind 0x28"), 1);
    EXPECT_EQ(dev->secondaryWidth[3], 64);
    EXPECT_EQ(dev->secondaryHeight[3], 32);
}

TEST_F(Device10, ReleasingASurfaceNeverMadeDoesNothing) {
    devReleaseSecondary(*dev, 5);
    // Codes 50038 to 50061 make 24 surfaces, indices 0 to 23, so 24 is the first index past the
    // end.
    devReleaseSecondary(*dev, 24);
    EXPECT_TRUE(calls().empty());
    // The outputs start with values that cannot be results, so the checks prove that the call
    // writes null and zeros for a missing surface.
    uint8_t* pixels = reinterpret_cast<uint8_t*>(1);
    int32_t w = -1, h = -1;
    devReadSecondary(*dev, 50038 + 5, &pixels, &w, &h);
    EXPECT_EQ(pixels, nullptr);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

TEST_F(Device10, ReadBackIsTightlyPackedRows) {
    ASSERT_TRUE(devSetupSecondary(*dev, 0, 256, 128));
    uint8_t* pixels = nullptr;
    int32_t w = 0, h = 0;
    devReadSecondary(*dev, 50038, &pixels, &w, &h);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 256);
    EXPECT_EQ(h, 128);
    EXPECT_EQ(size_t(w) * size_t(h) * 4, 131072u);
    // The surface is copied once to a readable texture, which is mapped for reading (type 1) and
    // unmapped again.
    EXPECT_EQ(count("CopyResource"), 1);
    EXPECT_EQ(count("Map(0, 1)"), 1);
    EXPECT_EQ(count("Unmap(0)"), 1);
    // The caller owns the pixels and releases them with free.
    std::free(pixels);
    // Codes outside 50038..50061 name no surface, not even 14.
    for (int32_t code : {14, 50037, 50062}) {
        devReadSecondary(*dev, code, &pixels, &w, &h);
        EXPECT_EQ(pixels, nullptr) << code;
        EXPECT_EQ(w, 0) << code;
    }
}

TEST_F(Device10, ViewportHasWholeOriginAndSize) {
    // The arguments are edges, not a size: 332 - 11 = 321 wide and 260 - 20 = 240 high. The
    // viewport takes origin and size, the scissor rectangle takes the edges unchanged.
    devSetViewport(*dev, 11, 20, 332, 260);
    EXPECT_EQ(count("RSSetViewports(11, 20, 321, 240, 0, 1)"), 1);
    EXPECT_EQ(count("RSSetScissorRects(11, 20, 332, 260)"), 1);
    EXPECT_EQ(dev->screenMap.m[0], 160.0f);   // 321 / 2 in whole pixels
    EXPECT_EQ(dev->screenMap.m[12], 171.0f);  // 160 + 11
    // 240 / 2 + 20.
    EXPECT_EQ(dev->screenMap.m[13], 140.0f);
    EXPECT_FLOAT_EQ(dev->projection2d.m[0], 2.0f / 321.0f);
    const int32_t clip[4] = {11, 20, 332, 260};
    EXPECT_EQ(std::memcmp(dev->clipRect, clip, sizeof clip), 0);
}

TEST_F(Device10, FramePresentsOnTheSwapChain) {
    ASSERT_TRUE(devSetupSecondary(*dev, 0, 32, 32));
    // The frame ends while a surface is the target, so the flush has to bring the back buffer back
    // before presenting.
    devSetState(*dev, 9, 14);
    devFrameEndFlush(*dev);
    EXPECT_EQ(dev->currentTarget, TARGET_BACK_BUFFER);
    EXPECT_EQ(bound().targets[0].get(), dev->backend->backBufferView.get());
    optionWrite(dev->options, OPTION_VSYNC, 0);
    devPresent(*dev);
    // The first argument is the sync interval; with the vsync option at 0 it does not wait.
    EXPECT_EQ(count("Present(0, 0)"), 1);
    EXPECT_TRUE(devFrameBegin(*dev));
}

}  // namespace
