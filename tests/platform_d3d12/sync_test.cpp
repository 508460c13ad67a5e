// Fences, events and allocators: what the frame cycle's waits rest on.

#include "d3d12_fixture.h"

// After the stand-in's headers, which bring the Linux stubs DirectX-Headers need first.
#include <directx/d3dx12.h>

namespace {

using Sync = D3D12Fixture;

TEST_F(Sync, FencesCompleteFromTheCpuAndFromTheQueue) {
    EXPECT_EQ(fence->GetCompletedValue(), 0u);
    EXPECT_EQ(fence->Signal(0), S_OK);  // as device creation does: nothing changes
    EXPECT_EQ(fence->Signal(5), S_OK);
    EXPECT_EQ(fence->GetCompletedValue(), 5u);
    // An event for a value already reached is set at once.
    ASSERT_EQ(fence->SetEventOnCompletion(5, event), S_OK);
    EXPECT_EQ(WaitForSingleObjectEx(event, 0, FALSE), WAIT_OBJECT_0);
    // Auto-reset: the wait took it.
    EXPECT_EQ(WaitForSingleObjectEx(event, 0, FALSE), WAIT_TIMEOUT);

    ASSERT_EQ(queue->Signal(fence.Get(), 6), S_OK);
    ASSERT_EQ(fence->SetEventOnCompletion(6, event), S_OK);
    EXPECT_EQ(WaitForSingleObjectEx(event, 10000, FALSE), WAIT_OBJECT_0);
    EXPECT_EQ(fence->GetCompletedValue(), 6u);
    fenceValue = 6;

    // A value nobody signals: the wait ends when its time is up.
    ASSERT_EQ(fence->SetEventOnCompletion(100, event), S_OK);
    EXPECT_EQ(WaitForSingleObjectEx(event, 30, FALSE), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObjectEx(nullptr, 0, FALSE), WAIT_FAILED);
}

TEST_F(Sync, AQueueWaitHoldsBackLaterWork) {
    ComPtr<ID3D12Fence> gate;
    ASSERT_EQ(device->CreateFence(0, D3D12_FENCE_FLAG_NONE, IID_PPV_ARGS(gate.ReleaseAndGetAddressOf())), S_OK);
    ASSERT_EQ(queue->Wait(gate.Get(), 1), S_OK);
    ASSERT_EQ(queue->Signal(fence.Get(), ++fenceValue), S_OK);
    ASSERT_EQ(fence->SetEventOnCompletion(fenceValue, event), S_OK);
    EXPECT_EQ(WaitForSingleObjectEx(event, 50, FALSE), WAIT_TIMEOUT);
    EXPECT_EQ(fence->GetCompletedValue(), 0u);
    ASSERT_EQ(gate->Signal(1), S_OK);
    EXPECT_EQ(WaitForSingleObjectEx(event, 10000, FALSE), WAIT_OBJECT_0);
}

TEST_F(Sync, AllocatorResetIsRefusedWhileItsListRuns) {
    ComPtr<ID3D12Fence> gate;
    ASSERT_EQ(device->CreateFence(0, D3D12_FENCE_FLAG_NONE, IID_PPV_ARGS(gate.ReleaseAndGetAddressOf())), S_OK);
    ComPtr<ID3D12GraphicsCommandList> list = newList();
    // A second list on the allocator while the first records is refused, as Direct3D 12 refuses it.
    ComPtr<ID3D12GraphicsCommandList> second;
    EXPECT_EQ(device->CreateCommandList(0, D3D12_COMMAND_LIST_TYPE_DIRECT, allocator.Get(), nullptr,
                                        IID_PPV_ARGS(second.ReleaseAndGetAddressOf())),
              E_INVALIDARG);
    expectMessage("an allocator records one list at a time");
    EXPECT_EQ(allocator->Reset(), E_FAIL);
    expectMessage("a list of the allocator is still recording");

    ComPtr<ID3D12Resource> a = makeBuffer(D3D12_HEAP_TYPE_UPLOAD, 256, D3D12_RESOURCE_STATE_GENERIC_READ);
    ComPtr<ID3D12Resource> b = makeBuffer(D3D12_HEAP_TYPE_DEFAULT, 256, D3D12_RESOURCE_STATE_COMMON);
    list->CopyResource(b.Get(), a.Get());
    ASSERT_EQ(list->Close(), S_OK);
    ASSERT_EQ(queue->Wait(gate.Get(), 1), S_OK);  // keeps the list from finishing
    ID3D12CommandList* lists[] = {list.Get()};
    queue->ExecuteCommandLists(1, lists);
    EXPECT_EQ(allocator->Reset(), E_FAIL);
    expectMessage("Reset: the GPU still runs a list of the allocator");

    ASSERT_EQ(gate->Signal(1), S_OK);
    waitForQueue();
    EXPECT_EQ(allocator->Reset(), S_OK);
    // A list recorded before the reset cannot run again.
    queue->ExecuteCommandLists(1, lists);
    expectMessage("is open or its allocator was reset");
    ASSERT_EQ(list->Reset(allocator.Get(), nullptr), S_OK);
    run(list.Get());
}

TEST_F(Sync, EventsOutliveTheirFences) {
    ComPtr<ID3D12Fence> shortLived;
    ASSERT_EQ(device->CreateFence(0, D3D12_FENCE_FLAG_NONE, IID_PPV_ARGS(shortLived.ReleaseAndGetAddressOf())), S_OK);
    ASSERT_EQ(shortLived->SetEventOnCompletion(1, event), S_OK);
    shortLived.Reset();
    EXPECT_EQ(WaitForSingleObjectEx(event, 10, FALSE), WAIT_TIMEOUT);
}

}  // namespace
