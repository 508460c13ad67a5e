// The frame cycle, command lists, clears and deferred release on the recording double.

#include "d3d12_device_fixture.h"
#include "device/buffers/effect_storage.h"
#include "device/d3d12/device_internal.h"
#include "device/state_switcher.h"
#include "shader/translator.h"

namespace {

using FrameCycle = RecordedD3D12;

TEST_F(FrameCycle, AFrameWithoutClearOrDrawStillPresentsWithItsTwoBarriers) {
    frame();
    // State 0x0 is PRESENT and 0x4 is RENDER_TARGET: the first barrier opens the back buffer for
    // drawing, and the second, searched for after it, hands it back for the present.
    const int open = find("ResourceBarrier(");
    ASSERT_GE(open, 0);
    EXPECT_NE(calls()[size_t(open)].find("0x0 -> 0x4"), std::string::npos) << calls()[size_t(open)];
    const int close = find("ResourceBarrier(", open + 1);
    ASSERT_GT(close, open);
    EXPECT_NE(calls()[size_t(close)].find("0x4 -> 0x0"), std::string::npos) << calls()[size_t(close)];
    const int present = find("Present(");
    EXPECT_GT(present, find("ExecuteCommandLists(", close));
    EXPECT_GT(present, find("Signal(fence", close));
    EXPECT_EQ(count("CreateCommandList("), 2);
}

TEST_F(FrameCycle, PresentsWaitForTheVerticalBlankWhateverOption76Holds) {
    for (int32_t vsync : {82, 81}) {  // option 76 set to 0, then to 1
        devSetState(*dev, 28, vsync);
        log.clear();
        frame();
        // The first argument is the sync interval, so 1 waits for a vertical blank; the same call
        // is expected for both option values.
        EXPECT_EQ(count("Present(1, 0)"), 1) << vsync;
    }
}

TEST_F(FrameCycle, TheClearsRecordOnOnePendingList) {
    const int rtv = heapId("rtv"), dsv = heapId("dsv");
    const struct {
        const char* name;
        void (*clear)(RenderDevice&);
        uint8_t stencil;
        const char* colour;  // null: no colour clear
        // The values are D3D12_CLEAR_FLAGS: depth is 1 and stencil is 2, so 3 clears both. The
        // "all" rows expect 3 even with the stencil off.
        int depthFlags;      // -1: no depth clear
        uint8_t cleared;     // the target-cleared flag after it (set to 1 before)
    } cases[] = {
        {"stencil", devClearStencil, 1, nullptr, 2, 0},
        {"stencil off", devClearStencil, 0, nullptr, -1, 0},
        {"all", devClearAll, 1, "0 0 0 0", 3, 1},
        {"all, stencil off", devClearAll, 0, "0 0 0 0", 3, 1},
        {"rgba", [](RenderDevice& d) { devClearRgba(d, 0.5f, 0.25f, 0, 1); }, 1, "0.5 0.25 0 1", 3, 1},
        {"depth", devClearDepth, 1, nullptr, 1, 1},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(devFrameBegin(*dev));
        // Read again for each row, because the present at the end of the row before moved on to
        // the other back buffer and its views.
        const std::string back = std::to_string(d3d().frameIndex);
        dev->stencilEnabled = c.stencil;
        // Starting from 1 makes a reset visible: the stencil rows expect 0 afterwards, even the
        // one that records nothing.
        dev->targetCleared = 1;
        log.clear();
        c.clear(*dev);
        c.clear(*dev);
        EXPECT_EQ(dev->targetCleared, c.cleared) << c.name;
        // False only for "stencil off", which must not even open a list.
        const bool records = c.colour || c.depthFlags >= 0;
        // The first clear opens the list with the shader-visible heap; the second uses it.
        EXPECT_EQ(count("CreateCommandList("), records ? 1 : 0) << c.name;
        EXPECT_EQ(count("SetDescriptorHeaps(heap " + std::to_string(heapId("cbv_srv_uav")) + ")"), records ? 1 : 0)
            << c.name;
        EXPECT_EQ(d3d().pendingList != nullptr, records) << c.name;
        if (c.colour)
            EXPECT_EQ(count("ClearRenderTargetView(rtv " + std::to_string(rtv) + ":" + back + ", " + c.colour + ")"), 2)
                << c.name;
        else
            EXPECT_EQ(count("ClearRenderTargetView("), 0) << c.name;
        if (c.depthFlags >= 0)
            EXPECT_EQ(count("ClearDepthStencilView(dsv " + std::to_string(dsv) + ":" + back + ", " +
                            std::to_string(c.depthFlags) + ", 1, 0)"),
                      2)
                << c.name;
        else
            EXPECT_EQ(count("ClearDepthStencilView("), 0) << c.name;
        // Ending the frame submits this row's list, so the next row starts without a pending one
        // and its count of created lists begins at zero.
        devFrameEndFlush(*dev);
        devPresent(*dev);
    }
}

TEST_F(FrameCycle, SubmittingWithNothingPendingOnlyLeavesNoList) {
    devSubmitPending(*dev);
    EXPECT_EQ(d3d().pendingList, nullptr);
    EXPECT_TRUE(calls().empty());
}

TEST_F(FrameCycle, AListOpenedAfterAPresentRunsAtTheNextBegin) {
    frame();
    devClearDepth(*dev);  // between frames
    ASSERT_NE(d3d().pendingList, nullptr);
    log.clear();
    ASSERT_TRUE(devFrameBegin(*dev));
    const int executed = find("ExecuteCommandLists(");
    ASSERT_GE(executed, 0);
    // Resetting an allocator reclaims the memory behind the commands recorded from it, so the
    // leftover list has to be submitted before the reset.
    EXPECT_LT(executed, find("Reset(allocator"));
    EXPECT_EQ(d3d().pendingList, nullptr);
}

// A frame ends at its present, not at the frame-end flush. A begin between the two therefore
// continues the same frame: it resets the draw counter and selects the back buffer, but keeps the
// recorded list.
TEST_F(FrameCycle, ASecondBeginInAFrameTouchesNeitherAllocatorNorBarriers) {
    ASSERT_TRUE(devFrameBegin(*dev));
    devClearRgba(*dev, 1, 0, 0, 1);
    devFrameEndFlush(*dev);
    log.clear();
    // Any value but 0 would do; it shows that the second begin resets the counter.
    dev->drawCalls = 5;
    ASSERT_TRUE(devFrameBegin(*dev));
    EXPECT_EQ(dev->drawCalls, 0);
    EXPECT_EQ(count("Reset(allocator"), 0);
    EXPECT_EQ(count("ResourceBarrier("), 0);
    EXPECT_EQ(count("ExecuteCommandLists("), 0);
    EXPECT_NE(d3d().pendingList, nullptr);  // what was recorded stays, for the present
    EXPECT_EQ(d3d().targetRtv.ptr, d3d().backBufferRtvs[d3d().frameIndex].ptr);
    devFrameEndFlush(*dev);
    devPresent(*dev);
    // The clear was logged before log.clear(), so zero here means that it was not recorded a
    // second time; it reaches the queue in the one list counted below.
    EXPECT_EQ(count("ClearRenderTargetView("), 0);
    EXPECT_EQ(count("ExecuteCommandLists("), 1);  // the frame's list, with its closing barrier
}

TEST_F(FrameCycle, TheAllocatorOfAnIndexIsResetAtItsFirstBeginOnly) {
    // Two frames use both frame indices once, so the frame measured below comes back to an index
    // that has already been used.
    frame();
    frame();
    log.clear();
    frame();
    EXPECT_EQ(count("Reset(allocator"), 1);
}

// A buffer sharing a counted effect: freeing it gives its hold back, which the owner's count shows.
struct SharingBuffer {
    EffectBuffer owner;
    // The destructor frees only owner. A test has to pass sharer to devDeferRelease, and the
    // device's queue then gives its hold back.
    EffectBuffer* sharer = new EffectBuffer();
    SharingBuffer(RenderDevice& device) {
        constructEffectBuffer(&owner);
        constructEffectBuffer(sharer);
        owner.translator = shtNewTranslator(-1);
        devBufferAttach(owner, device);
        devBufferAttach(*sharer, device);
        devBufferShareEffect(*sharer, owner);
    }
    ~SharingBuffer() { devBufferFree(owner); }
    // One holder left means that only owner's own hold remains. The count is read through owner,
    // so owner must still be alive.
    bool sharerFreed() const { return *owner.effectHolders == 1; }
};

TEST_F(FrameCycle, ADeferredBufferIsFreedWhenItsFrameIndexBeginsAgain) {
    // Moves on to index 1, so the test covers a queue other than that of the first frame. The
    // buffer is queued under 1, the frame at index 0 leaves it alone, and the next begin at index
    // 1 frees it.
    frame();
    SharingBuffer during(*dev);
    ASSERT_TRUE(devFrameBegin(*dev));
    const uint32_t f = d3d().frameIndex;
    devDeferRelease(during.sharer);
    devDeferRelease(during.sharer);  // queued already: changes nothing
    EXPECT_EQ(d3d().deferredBuffers[f].count, 1);
    devFrameEndFlush(*dev);
    devPresent(*dev);
    frame();  // the other index: the buffer's frame may still be drawn
    EXPECT_FALSE(during.sharerFreed());
    ASSERT_TRUE(devFrameBegin(*dev));
    EXPECT_TRUE(during.sharerFreed());
    EXPECT_EQ(d3d().deferredBuffers[f].count, 0);
}

TEST_F(FrameCycle, ABufferDeferredBeforeTheFirstFrameIsFreedWhenIndexZeroBegins) {
    SharingBuffer before(*dev);
    // With no frame begun yet, the buffer is queued under the current index, 0. The very first
    // begin uses that index, so the buffer does not wait for a full round.
    devDeferRelease(before.sharer);
    ASSERT_EQ(d3d().frameIndex, 0u);
    EXPECT_FALSE(before.sharerFreed());
    ASSERT_TRUE(devFrameBegin(*dev));
    EXPECT_TRUE(before.sharerFreed());
}

TEST_F(FrameCycle, WhatAFrameReleasesWaitsForItsIndexAndWhatIsIdleGoesAtOnce) {
    // Fences serve here as plain counted objects. Each gets an extra AddRef, which is the
    // reference devReleaseWhenIdle gives up, while a and b keep their own so that the count can
    // still be read.
    D3D12Ref<ID3D12Fence> a, b;
    ASSERT_EQ(d3d().device->CreateFence(0, D3D12_FENCE_FLAG_NONE, IID_PPV_ARGS(a.GetAddressOf())), S_OK);
    ASSERT_EQ(d3d().device->CreateFence(0, D3D12_FENCE_FLAG_NONE, IID_PPV_ARGS(b.GetAddressOf())), S_OK);
    a->AddRef();
    devReleaseWhenIdle(*dev, a.Get());  // between frames, nothing submitted: at once
    EXPECT_EQ(references(a.Get()), 0u);
    ASSERT_TRUE(devFrameBegin(*dev));
    b->AddRef();
    devReleaseWhenIdle(*dev, b.Get());
    devFrameEndFlush(*dev);
    // A null object is accepted and leaves b's waiting reference alone.
    devReleaseWhenIdle(*dev, nullptr);
    EXPECT_EQ(references(b.Get()), 1u);  // after the frame-end flush too: the present has not waited
    devPresent(*dev);
    // b was given up at index 0. This frame runs at index 1 and must not release it; the begin
    // after it is back at index 0 and does.
    frame();
    EXPECT_EQ(references(b.Get()), 1u);
    ASSERT_TRUE(devFrameBegin(*dev));
    EXPECT_EQ(references(b.Get()), 0u);
}

// The frame's own layers wait on a list of their own: a clear of all of the back buffer that comes
// next leaves them unrun (nothing of them would show); anything else runs them before itself.
TEST_F(FrameCycle, HeldLayersRunUnlessAWholeClearComesFirst) {
    const struct {
        const char* name;
        void (*next)(RenderDevice&);
        bool run;
    } cases[] = {
        {"all", devClearAll, false},
        {"rgba", [](RenderDevice& d) { devClearRgba(d, 0.5f, 0.25f, 0, 1); }, false},
        {"depth only", devClearDepth, true},
        {"a surface, then all", [](RenderDevice& d) {
             // Selecting another target comes before the clear, so the layers have already run by
             // then and the whole clear can no longer drop them.
             devSetState(d, 9, 50038);
             devSetState(d, 9, 13);
             devClearAll(d);
         }, true},
        {"nothing", [](RenderDevice&) {}, true},
    };
    ASSERT_TRUE(devSetupSecondary(*dev, 0, 64, 64));
    for (const auto& c : cases) {
        ASSERT_TRUE(devFrameBegin(*dev));
        // Emptied after the begin, so the first list creation found below is the one that holds
        // the layers.
        log.clear();
        devHoldFrameLayers(*dev, true);
        devClearRgba(*dev, 0.25f, 0.25f, 0.25f, 1);  // a layer
        devHoldFrameLayers(*dev, false);
        const int made = find("CreateCommandList(");
        ASSERT_GE(made, 0) << c.name;
        const std::string line = calls()[size_t(made)];
        // Takes the list's number from the end of its creation line: one ending in "list 7" gives
        // "ExecuteCommandLists(list 7". The ")" added in the searches keeps list 7 from matching
        // list 70 and asks for a submission of that list alone.
        const std::string layers = "ExecuteCommandLists(" + line.substr(line.rfind("list "));
        c.next(*dev);
        devFrameEndFlush(*dev);
        devPresent(*dev);
        EXPECT_EQ(count(layers + ")"), c.run ? 1 : 0) << c.name;
        if (c.run) {
            // The first submission of all must be the layers' own, so nothing recorded later
            // reaches the queue before them.
            EXPECT_EQ(find("ExecuteCommandLists("), find(layers + ")")) << c.name << ": run first";
        }
    }
}

}  // namespace
