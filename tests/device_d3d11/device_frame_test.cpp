/*
 * Tests the life of a device record: its defaults, creation, resizing, the start and end of a
 * frame, clears, present and the frame timer. Most tests use the RecordedDevice fixture, which
 * creates a 640 x 480 device on the recording double and then empties the log. A test therefore
 * changes the record through a dev function and compares the logged calls, the bound pipeline and
 * the option cells. These three have to agree, since a state is kept both in the record and in the
 * pipeline.
 */
#include <cstdint>

#include "device/device_utils.h"
#include "device/textures/render_targets.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/d3d11/device_d3d11.h"
#include "device_test_support.h"
#include "platform/timer/perf_counter.h"

TEST(RenderDeviceRecord, ConstructionGivesTheDefaults) {
    auto dev = std::make_unique<RenderDevice>();
    EXPECT_EQ(dev->created, 0);
    EXPECT_EQ(dev->width, 1024);
    EXPECT_EQ(dev->height, 768);
    EXPECT_EQ(devOption(*dev, OPTION_TARGET), 13);
    EXPECT_EQ(devOption(*dev, OPTION_MAX_TEXTURE_SIZE), 256);
    EXPECT_EQ(devOption(*dev, OPTION_PASS_PRESET), 20);
    EXPECT_EQ(devOption(*dev, 67), OPTION_UNSET);  // not among the defaults
    EXPECT_EQ(devOption(*dev, 91), OPTION_UNSET);
    EXPECT_EQ(dev->passBlend, 500);
    EXPECT_EQ(dev->passStencil, 500);
    EXPECT_EQ(dev->passZBias, 0);
    EXPECT_EQ(dev->depthBiasCache, -666);
    EXPECT_EQ(dev->secondarySize[0], 128);
    EXPECT_EQ(dev->secondarySize[23], 256);
    EXPECT_EQ(dev->stageSlots[7], -555);
    EXPECT_EQ(dev->lights[1023].flag, 1);
    EXPECT_EQ(dev->lights[1023].inUse, 0);
    EXPECT_EQ(dev->screenTargetCode, 666);
    EXPECT_EQ(dev->quadBatch.builtinId, -666);
    EXPECT_FLOAT_EQ(dev->alphaReference, 0.0625f);
    EXPECT_EQ(dev->reflection.m[0], 1.0f);
}

TEST(RenderDeviceRecord, OptionCellsUseTheLowEightBitsAndReadUnsetAsMinus666) {
    auto dev = std::make_unique<RenderDevice>();
    EXPECT_EQ(devOption(*dev, 44), OPTION_UNSET);
    optionWrite(dev->options, 44, 7);
    // The cell is the low byte of the number: 300 is 256 + 44, so it reads the 7 written to cell
    // 44.
    EXPECT_EQ(devOption(*dev, 300), 7);
    // 44 - 256 is -212, whose low eight bits are again 44, so negative numbers also land inside
    // the table.
    EXPECT_EQ(devOption(*dev, 44 - 256), 7);
    devOptionsClear(*dev);
    EXPECT_EQ(devOption(*dev, 44), OPTION_UNSET);
    EXPECT_EQ(devOption(*dev, OPTION_TARGET), OPTION_UNSET);
}

TEST(RenderDeviceCreation, RefusedFirstCreationReturnsMinusOneAndCreatesNothing) {
    useRefusingCreator();
    auto dev = std::make_unique<RenderDevice>();
    EXPECT_EQ(devCreateOrResize(*dev, 640, 480), -1);
    EXPECT_EQ(dev->created, 0);
    EXPECT_FALSE(dev->backend->device);
    EXPECT_EQ(devOption(*dev, OPTION_DEVICE_CREATED), 0);
    // The creator is a process-wide pointer and this test has no fixture to put it back, so a
    // later creation would otherwise be refused too.
    useRealCreator();
}

TEST_F(RecordedDevice, FirstCreationSetsTheCreationCellsAndStates) {
    EXPECT_EQ(dev->created, 1);
    // Creation replaces the default of 256 that the record is constructed with.
    EXPECT_EQ(devOption(*dev, OPTION_MAX_TEXTURE_SIZE), 8192);
    EXPECT_EQ(devOption(*dev, OPTION_DEVICE_CREATED), 1);
    EXPECT_EQ(devOption(*dev, OPTION_DEVICE_READY), 1);
    EXPECT_EQ(devOption(*dev, OPTION_CULL), 1);  // initial states: culling back faces
    EXPECT_EQ(dev->width, 640);
    EXPECT_EQ(dev->currentTarget, 13);
    EXPECT_EQ(bound().targets[0].get(), dev->backend->backBufferView.get());
    EXPECT_EQ(bound().depthView.get(), dev->backend->backDepthView.get());
    EXPECT_EQ(bound().viewport.Width, 640.0f);
    EXPECT_EQ(bound().scissorCount, 0u);  // scissor on with no rectangle: nothing draws before a viewport
    EXPECT_EQ(boundRasterizer().ScissorEnable, 1);
    EXPECT_EQ(boundRasterizer().CullMode, uint32_t(D3D11_CULL_BACK));
    EXPECT_EQ(boundDepthStencil().DepthFunc, uint32_t(D3D11_COMPARISON_LESS_EQUAL));
    EXPECT_EQ(bound().stencilRef, 1u);
    EXPECT_EQ(bound().blend.get(), dev->backend->blendDefault.get());
    // Render target 0 of the shared description is back to opaque after the presets were made.
    EXPECT_EQ(dev->backend->blendDesc.RenderTarget[0].BlendEnable, 0);
    EXPECT_EQ(dev->backend->blendPresets[0]->desc.RenderTarget[0].SrcBlend, uint32_t(D3D11_BLEND_SRC_ALPHA));
    EXPECT_EQ(dev->backend->blendPresets[2]->desc.RenderTarget[0].SrcBlendAlpha, uint32_t(D3D11_BLEND_DEST_ALPHA));
    EXPECT_EQ(dev->backend->blendPresets[3]->desc.RenderTarget[0].DestBlendAlpha, uint32_t(D3D11_BLEND_SRC_ALPHA));
    // Scales pixels to the clip range, which is 2 wide: 640 * 2 / 640 = 2. The vertical factor is
    // negative because pixel rows count downwards while clip space y points up.
    EXPECT_FLOAT_EQ(dev->projection2d.m[0], 2.0f / 640.0f);
    EXPECT_FLOAT_EQ(dev->projection2d.m[5], -2.0f / 480.0f);
    EXPECT_EQ(dev->secondarySize[0], 128);  // default size / 2
    EXPECT_FLOAT_EQ(dev->farCopy, 3000.0f);
}

TEST_F(RecordedDevice, ResizeToTheCurrentSizeMakesNoCall) {
    EXPECT_EQ(devCreateOrResize(*dev, 640, 480), 1);
    // The fixture emptied the log after creation, so an empty list proves that the repeated size
    // reached neither the device nor the swap chain.
    EXPECT_TRUE(calls().empty());
    // A minimised window's zero size keeps what there is.
    EXPECT_EQ(devCreateOrResize(*dev, 0, 480), 1);
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(dev->width, 640);
}

TEST_F(RecordedDevice, ResizeRemakesTheBackBufferViews) {
    D3D11RenderTargetView* old = dev->backend->backBufferView.get();
    EXPECT_EQ(devCreateOrResize(*dev, 800, 600), 1);
    // Direct3D refuses ResizeBuffers while views of the back buffer are still held, so a resize
    // can't keep the old view: it has to be let go first and made again afterwards, together with
    // a depth texture of the new size.
    EXPECT_EQ(count("ResizeBuffers(2, 800, 600, 28, 0)"), 1);
    EXPECT_NE(dev->backend->backBufferView.get(), old);
    EXPECT_EQ(bound().targets[0].get(), dev->backend->backBufferView.get());
    EXPECT_EQ(dev->backend->currentTargetView, dev->backend->backBufferView.get());
    EXPECT_EQ(bound().viewport.Width, 800.0f);
    EXPECT_EQ(dev->width, 800);
    // The horizontal offset of the map is the middle of the screen, 800 / 2.
    EXPECT_FLOAT_EQ(dev->screenMap.m[12], 400.0f);
    EXPECT_FLOAT_EQ(dev->projection2d.m[5], -2.0f / 600.0f);
    D3D11_TEXTURE2D_DESC depth{};
    dev->backend->depthTexture->GetDesc(&depth);
    EXPECT_EQ(depth.Width, 800u);
}

TEST_F(RecordedDevice, RefusedResizeSkipsFramesUntilAResizeSucceeds) {
    // The largest texture side at feature level 11 is 16384. After the refusal the record must
    // hold no view and no raw pointer to one, because currentTargetView doesn't keep its view
    // alive.
    EXPECT_EQ(devCreateOrResize(*dev, 20000, 20000), -1);  // beyond the largest texture
    EXPECT_FALSE(dev->backend->backBufferView);
    EXPECT_EQ(dev->backend->currentTargetView, nullptr);
    EXPECT_FALSE(bound().targets[0]);
    // False tells the caller that there is no target to draw to.
    EXPECT_FALSE(devFrameBegin(*dev));
    devClearAll(*dev);  // nothing to clear, nothing released in use
    EXPECT_EQ(count("Clear"), 0);
    // The shortcut for an unchanged size must not apply after a failure, or this call would return
    // 1 with no back buffer view.
    EXPECT_EQ(devCreateOrResize(*dev, 20000, 20000), -1);  // the same size is tried again
    EXPECT_EQ(devCreateOrResize(*dev, 320, 200), 1);
    EXPECT_TRUE(devFrameBegin(*dev));
    EXPECT_EQ(bound().targets[0].get(), dev->backend->backBufferView.get());
}

TEST_F(RecordedDevice, FrameBeginZeroesTheCountersAndRestoresDepthLessEqual) {
    dev->drawnVertices = dev->drawnTriangles = dev->drawnThird = dev->drawCalls = 5;
    // Kind 1 with 258 makes the depth test pass for all pixels. The next frame must not inherit
    // that, so its start sets 259, in the option cell as well as in the pipeline.
    devSetState(*dev, 1, 258);
    EXPECT_EQ(boundDepthStencil().DepthFunc, uint32_t(D3D11_COMPARISON_ALWAYS));
    EXPECT_TRUE(devFrameBegin(*dev));
    EXPECT_EQ(dev->drawnVertices + dev->drawnTriangles + dev->drawnThird + dev->drawCalls, 0);
    EXPECT_EQ(boundDepthStencil().DepthFunc, uint32_t(D3D11_COMPARISON_LESS_EQUAL));
    EXPECT_EQ(devOption(*dev, OPTION_DEPTH), 259);
}

TEST_F(RecordedDevice, PresentWaitsUnlessVerticalSyncIsSetToZero) {
    struct Case {
        int32_t value;  // kind 28 value, 0: none given
        const char* call;
    };
    // The first argument of Present is the number of vertical blanks to wait for. Of the values
    // tried, 82 alone gives 0.
    for (const Case& c : {Case{0, "Present(1, 0)"}, Case{82, "Present(0, 0)"}, Case{83, "Present(1, 0)"},
                          Case{81, "Present(1, 0)"}, Case{84, "Present(1, 0)"}}) {
        if (c.value) devSetState(*dev, 28, c.value);
        // Emptied after the state change, so that the list compared below holds the present alone.
        log.clear();
        devPresent(*dev);
        EXPECT_EQ(calls(), std::vector<std::string>{c.call}) << c.value;
    }
    optionsClearCells(dev->options);  // unset also waits
    log.clear();
    devPresent(*dev);
    EXPECT_EQ(calls(), std::vector<std::string>{"Present(1, 0)"});
}

TEST_F(RecordedDevice, ClearsUseTheFlagsOfTheirKind) {
    devClearAll(*dev);
    devClearRgba(*dev, 0.2f, 0.4f, 0.6f, 1.0f);
    devClearDepth(*dev);
    devClearStencil(*dev);
    // Four clears give six calls, since the first two clear colour and depth together. The first
    // argument of a depth clear is a set of flags: 1 is depth, 2 is stencil, 3 is both. The two
    // numbers after it are the depth and stencil values written.
    EXPECT_EQ(calls(), (std::vector<std::string>{"ClearRenderTargetView(0, 0, 0, 0)", "ClearDepthStencilView(3, 1, 0)",
                                                 "ClearRenderTargetView(0.2, 0.4, 0.6, 1)",
                                                 "ClearDepthStencilView(3, 1, 0)", "ClearDepthStencilView(1, 1, 0)",
                                                 "ClearDepthStencilView(2, 1, 0)"}));
    EXPECT_EQ(dev->targetCleared, 0);  // the stencil clear takes the mark back

    // With stencil off, the full clear drops to flag 1 and the stencil clear makes no call at all,
    // yet it still takes targetCleared from 1 to 0.
    dev->stencilEnabled = 0;
    log.clear();
    devClearAll(*dev);
    EXPECT_EQ(dev->targetCleared, 1);
    devClearStencil(*dev);
    EXPECT_EQ(dev->targetCleared, 0);
    EXPECT_EQ(calls(), (std::vector<std::string>{"ClearRenderTargetView(0, 0, 0, 0)", "ClearDepthStencilView(1, 1, 0)"}));
}

TEST_F(RecordedDevice, FrameEndSelectsTheBackBufferAgain) {
    // The secondary surface has to be set up before it is selected, as the selection binds its
    // view.
    ASSERT_TRUE(devSetupSecondary(*dev, 0, 32, 32));
    devSetState(*dev, 9, 50038);
    EXPECT_EQ(bound().targets[0].get(), dev->backend->surfaceTargetView[0].get());
    devFrameEndFlush(*dev);
    EXPECT_EQ(dev->currentTarget, 13);
    EXPECT_EQ(devOption(*dev, OPTION_TARGET), 13);
    EXPECT_EQ(bound().targets[0].get(), dev->backend->backBufferView.get());
}

namespace {

// A clock moved by hand makes the intervals exact. It is a global because the timer takes plain
// function pointers, which can't carry state.
int64_t fakeNow = 0;
int64_t fakeCounter() { return fakeNow; }
int64_t fakeFrequency() { return 1000000; }  // microseconds

}  // namespace

TEST_F(RecordedDevice, FrameTimerAndPresentShareOneInterval) {
    perfCounterSetSource(fakeCounter, fakeFrequency);
    fakeNow = 1000;
    devStartTimer();
    fakeNow += 16000;
    EXPECT_FLOAT_EQ(devFrameTimer(), 16.0f);
    // Each reading starts a new interval, so a second one without any clock movement gives 0.
    EXPECT_FLOAT_EQ(devFrameTimer(), 0.0f);  // twice in a row
    fakeNow += 5000;
    devPresent(*dev);
    // 5000 ticks are 5 ms, and 1000 / 5 = 200 frames per second.
    EXPECT_FLOAT_EQ(dev->frameRate, 200.0f);
    fakeNow += 2000;
    // The present started the interval anew: had it not, this would read 7.0, the 5 ms before it
    // included.
    EXPECT_FLOAT_EQ(devFrameTimer(), 2.0f);  // measured from the present
    // The source isn't tied to this device, so the hand-moved clock must not stay in place for
    // later tests.
    perfCounterSetSource(nullptr, nullptr);
}
