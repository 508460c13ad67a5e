// Device creation, resize, secondary surfaces and the viewport on the recording double.

#include <cstdlib>

#include "d3d12_device_fixture.h"
#include "device/d3d12/device_internal.h"
#include "device/draw/line_batches.h"
#include "device/state_switcher.h"
#include "device/textures/render_targets.h"

namespace {

using DeviceCreation = RecordedD3D12;

TEST_F(DeviceCreation, CreationLeavesTheSharedCellsAndFlagsAsTheOtherBackEnds) {
    EXPECT_EQ(devOption(*dev, OPTION_MAX_TEXTURE_SIZE), 8192);
    EXPECT_EQ(devOption(*dev, OPTION_DEVICE_CREATED), 1);
    EXPECT_EQ(devOption(*dev, OPTION_DEVICE_READY), 1);
    EXPECT_EQ(dev->stencilEnabled, 1);
    EXPECT_EQ(dev->currentTarget, TARGET_BACK_BUFFER);
    EXPECT_EQ(d3d().fenceValues[0], 1u);
    EXPECT_EQ(d3d().fenceValues[1], 1u);
    // Two flip-sequential buffers of format 28, views heaps of 26, depth buffers of format 45.
    int swapChains = 0;
    for (const std::string& line : creation) swapChains += line.rfind("CreateSwapChainForHwnd(", 0) == 0 &&
                                                             line.find("640x480, 2 buffers") != std::string::npos;
    EXPECT_EQ(swapChains, 1);
    for (int i = 0; i < FRAME_COUNT; ++i) {
        const D3D12_RESOURCE_DESC depth = d3d().depthBuffers[i]->GetDesc();
        EXPECT_EQ(depth.Format, DXGI_FORMAT_D24_UNORM_S8_UINT);
        EXPECT_EQ(depth.Width, 640u);
        EXPECT_EQ(d3d().rtvHeap->GetDesc().NumDescriptors, 26u);
    }
    // The description starts with blending off, the initial states' back-face culling and a stencil
    // ready to be turned on.
    const D3D12_GRAPHICS_PIPELINE_STATE_DESC& p = d3d().pipelineDesc;
    EXPECT_EQ(p.RasterizerState.CullMode, D3D12_CULL_MODE_BACK);
    EXPECT_EQ(p.BlendState.RenderTarget[7].DestBlend, D3D12_BLEND_ZERO);
    EXPECT_EQ(p.DepthStencilState.StencilWriteMask, 0xFF);
    EXPECT_EQ(p.DepthStencilState.BackFace.StencilFunc, D3D12_COMPARISON_FUNC_ALWAYS);
}

TEST_F(DeviceCreation, TheSameSizeAgainMakesNothingAndResetsTheViewport) {
    devSetViewport(*dev, 10, 20, 110, 70);
    EXPECT_EQ(d3d().listViewport.Width, 100.0f);
    EXPECT_EQ(d3d().listScissor.bottom, 70);
    EXPECT_EQ(d3d().viewportDirty, 1);
    EXPECT_TRUE(calls().empty());  // viewports reach a list only with the next pipeline state
    ASSERT_EQ(devCreateOrResize(*dev, 640, 480), 1);
    EXPECT_EQ(count("ResizeBuffers"), 0);
    EXPECT_EQ(count("CreateCommittedResource"), 0);
    EXPECT_EQ(d3d().listViewport.Width, 640.0f);
    EXPECT_EQ(d3d().listViewport.TopLeftX, 0.0f);
    EXPECT_EQ(d3d().listScissor.right, 640);
    EXPECT_EQ(d3d().listScissor.bottom, 480);
}

TEST_F(DeviceCreation, AResizeReplacesTheBuffersInTheSameViewSlots) {
    frame();  // frame index 1 next
    const D3D12_CPU_DESCRIPTOR_HANDLE rtv0 = d3d().backBufferRtvs[0], dsv1 = d3d().depthDsvs[1];
    ASSERT_EQ(devCreateOrResize(*dev, 300, 200), 1);
    EXPECT_EQ(count("ResizeBuffers(2, 300, 200, 28)"), 1);
    EXPECT_EQ(count("SetEventOnCompletion("), 0);  // no wait: the present waited
    EXPECT_EQ(dev->width, 300);
    for (int i = 0; i < FRAME_COUNT; ++i) {
        EXPECT_EQ(d3d().backBuffers[i]->GetDesc().Width, 300u);
        EXPECT_EQ(d3d().depthBuffers[i]->GetDesc().Height, 200u);
    }
    EXPECT_EQ(d3d().backBufferRtvs[0].ptr, rtv0.ptr);
    EXPECT_EQ(d3d().depthDsvs[1].ptr, dsv1.ptr);
    EXPECT_EQ(count("CreateRenderTargetView(resource"), 2);
    EXPECT_EQ(d3d().frameIndex, 0u);  // the swap chain starts again at buffer 0
    EXPECT_EQ(d3d().listViewport.Height, 200.0f);
    frame();
}

TEST_F(DeviceCreation, AFailedResizeSkipsFramesUntilOneSucceeds) {
    // The swap chain refuses to resize while a back buffer is held outside it.
    D3D12Ref<ID3D12Resource> held;
    ASSERT_EQ(d3d().swapChain->GetBuffer(0, IID_PPV_ARGS(held.GetAddressOf())), S_OK);
    EXPECT_EQ(devCreateOrResize(*dev, 320, 240), -1);
    EXPECT_TRUE(messages.take("ResizeBuffers"));
    EXPECT_FALSE(devFrameBegin(*dev));
    devFrameEndFlush(*dev);
    devPresent(*dev);
    EXPECT_EQ(count("Present("), 0);
    held.Reset();
    EXPECT_EQ(devCreateOrResize(*dev, 1, 0), 1);  // a minimised window changes nothing
    EXPECT_FALSE(devFrameBegin(*dev));
    EXPECT_EQ(devCreateOrResize(*dev, 320, 240), 1);
    frame();
    EXPECT_EQ(d3d().backBuffers[0]->GetDesc().Width, 320u);
}

TEST_F(DeviceCreation, TheFirstFailingStepAnswersMinusOneAndIsNamed) {
    RenderDevice refused;
    devD3D12CreateFn = [](IUnknown*, D3D_FEATURE_LEVEL, REFIID, void** out) -> HRESULT {
        *out = nullptr;
        return DXGI_ERROR_UNSUPPORTED;
    };
    EXPECT_EQ(devCreateOrResize(refused, 640, 480), -1);
    EXPECT_NE(devCreateErrorText().find("D3D12CreateDevice"), std::string::npos) << devCreateErrorText();
    EXPECT_FALSE(devGraphicsReady(refused));
    EXPECT_FALSE(devFrameBegin(refused));
    devPresent(refused);
}

TEST_F(DeviceCreation, SurfacesKeepTheirTargetSlotsAndTakeANewShaderSlotEachSetUp) {
    const int rtv = heapId("rtv"), dsv = heapId("dsv");
    int32_t firstSlot = -1;
    for (int32_t i = 0; i < SECONDARY_SURFACE_COUNT; ++i) {
        ASSERT_TRUE(devSetupSecondary(*dev, i, 64 + i, 32));
        const SurfaceTarget& s = d3d().surfaces[i];
        if (i == 0) firstSlot = s.view->slot.index;
        EXPECT_EQ(s.view->slot.index, firstSlot + i);
        EXPECT_EQ(s.view->texture->GetDesc().Width, uint64_t(64 + i));
        // Drawing into it clears its own views, at slot 2 + i of the target heaps.
        devSetState(*dev, 9, TARGET_SECONDARY_FIRST + i);
        log.clear();
        devClearRgba(*dev, 0, 0, 0, 1);
        EXPECT_EQ(count("ClearRenderTargetView(rtv " + std::to_string(rtv) + ":" + std::to_string(2 + i) + ","), 1);
        EXPECT_EQ(count("ClearDepthStencilView(dsv " + std::to_string(dsv) + ":" + std::to_string(2 + i) + ","), 1);
        EXPECT_EQ(d3d().listViewport.Width, float(64 + i));
        EXPECT_EQ(d3d().listScissor.bottom, 32);
    }
    devSetState(*dev, 9, TARGET_BACK_BUFFER);
    // Released and set up again: the views stay in place, the shader slot is new, the old one waits
    // for its frame index before it can be handed out again.
    const int32_t before = d3d().surfaces[5].view->slot.index;
    devReleaseSecondary(*dev, 5);
    EXPECT_EQ(devSurfaceView(*dev, 5), nullptr);
    ASSERT_TRUE(devSetupSecondary(*dev, 5, 16, 16));
    EXPECT_NE(d3d().surfaces[5].view->slot.index, before);
    EXPECT_EQ(d3d().shaderHeap.givenBack[d3d().frameIndex].back(), before);
    EXPECT_NE(devSurfaceView(*dev, 5), nullptr);
}

TEST_F(DeviceCreation, SelectingASurfaceSubmitsWhatWasRecordedEvenForTheSameSurface) {
    ASSERT_TRUE(devSetupSecondary(*dev, 2, 32, 32));
    ASSERT_TRUE(devFrameBegin(*dev));
    log.clear();
    for (int round = 1; round <= 2; ++round) {
        devClearDepth(*dev);
        devSetState(*dev, 9, TARGET_SECONDARY_FIRST + 2);
        EXPECT_EQ(count("ExecuteCommandLists("), round);
        EXPECT_EQ(d3d().pendingList, nullptr);
    }
    // Back to the back buffer: submitted once more; while it is the target, nothing is.
    devClearDepth(*dev);
    devSetState(*dev, 9, TARGET_BACK_BUFFER);
    devClearDepth(*dev);
    devSetState(*dev, 9, TARGET_BACK_BUFFER);
    EXPECT_EQ(count("ExecuteCommandLists("), 3);
    EXPECT_NE(d3d().pendingList, nullptr);
    EXPECT_EQ(d3d().targetRtv.ptr, d3d().backBufferRtvs[d3d().frameIndex].ptr);
    devFrameEndFlush(*dev);
    devPresent(*dev);
}

TEST_F(DeviceCreation, ReadBacksOfCodesWithoutASurfaceGiveNothing) {
    ASSERT_TRUE(devSetupSecondary(*dev, 1, 8, 4));
    const struct {
        int32_t code;
        int32_t width;
    } cases[] = {{TARGET_SECONDARY_FIRST - 1, 0}, {TARGET_SECONDARY_LAST + 1, 0}, {TARGET_SECONDARY_FIRST, 0},
                 {TARGET_SECONDARY_FIRST + 1, 8}, {TARGET_BACK_BUFFER, 0}};
    for (const auto& c : cases) {
        uint8_t* pixels = reinterpret_cast<uint8_t*>(1);
        int32_t w = -1, h = -1;
        devReadSecondary(*dev, c.code, &pixels, &w, &h);
        EXPECT_EQ(w, c.width) << c.code;
        EXPECT_EQ(h, c.width ? 4 : 0) << c.code;
        EXPECT_EQ(pixels != nullptr, c.width > 0) << c.code;
        std::free(pixels);
    }
    // The copy goes through a buffer of rows of 256 bytes.
    EXPECT_EQ(count("CreateCommittedResource(readback, buffer 1024"), 1);
}

TEST_F(DeviceCreation, TheLineBatchesAreDrawnAfter64Lines) {
    for (int i = 0; i < 63; ++i) devLine2d(*dev, 0, float(i), 10, float(i), 1, 1, 1);
    EXPECT_EQ(dev->lineCount2d, 126);
    devLine2d(*dev, 0, 0, 10, 0, 1, 1, 1);
    EXPECT_EQ(dev->lineCount2d, 0);
    EXPECT_EQ(dev->lineBatch2d.vertexCapacity, 128);
}

}  // namespace
