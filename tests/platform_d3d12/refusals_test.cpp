// What the stand-in refuses as Direct3D 12 does, reported once; the interfaces' identities; the
// recording double's log.

#include <cstring>

#include "d3d12_fixture.h"

// After the stand-in's headers, which bring the Linux stubs DirectX-Headers need first.
#include <directx/d3dx12.h>

namespace {

using Refusals = D3D12Fixture;

TEST_F(Refusals, ABarrierFromTheWrongStateChangesNothing) {
    ComPtr<ID3D12Resource> texture = makeTexture(4, 4, 2, D3D12_RESOURCE_FLAG_NONE, D3D12_RESOURCE_STATE_COMMON);
    ComPtr<ID3D12GraphicsCommandList> list = newList();
    const auto wrong = CD3DX12_RESOURCE_BARRIER::Transition(texture.Get(), D3D12_RESOURCE_STATE_COPY_DEST,
                                                            D3D12_RESOURCE_STATE_COMMON, 1);
    list->ResourceBarrier(1, &wrong);
    run(list.Get());
    expectMessage("subresource 1 is in state 0x0, not the barrier's before state 0x400");
    // Level 1 is still COMMON: a barrier from there is taken, and one more wrong one is not reported again.
    list = newList();
    const auto right = CD3DX12_RESOURCE_BARRIER::Transition(texture.Get(), D3D12_RESOURCE_STATE_COMMON,
                                                            D3D12_RESOURCE_STATE_COPY_DEST);
    list->ResourceBarrier(1, &right);
    list->ResourceBarrier(1, &wrong);
    run(list.Get());
    EXPECT_TRUE(takeMessages().empty());
}

TEST_F(Refusals, ARowPitchOffTheAlignmentCopiesNothing) {
    ComPtr<ID3D12Resource> texture = makeTexture(25, 2, 1, D3D12_RESOURCE_FLAG_NONE, D3D12_RESOURCE_STATE_COMMON);
    ComPtr<ID3D12Resource> upload = makeBuffer(D3D12_HEAP_TYPE_UPLOAD, 1024, D3D12_RESOURCE_STATE_GENERIC_READ);
    uint8_t* bytes = nullptr;
    ASSERT_EQ(upload->Map(0, nullptr, reinterpret_cast<void**>(&bytes)), S_OK);
    std::memset(bytes, 0xFF, 1024);
    upload->Unmap(0, nullptr);
    // The texture first takes a copy that is taken (0x22 bytes), so what the refused copies leave is
    // known whatever memory the driver gave it.
    ComPtr<ID3D12Resource> base = makeBuffer(D3D12_HEAP_TYPE_UPLOAD, 512, D3D12_RESOURCE_STATE_GENERIC_READ);
    ASSERT_EQ(base->Map(0, nullptr, reinterpret_cast<void**>(&bytes)), S_OK);
    std::memset(bytes, 0x22, 512);
    base->Unmap(0, nullptr);
    {
        ComPtr<ID3D12GraphicsCommandList> list = newList();
        D3D12_TEXTURE_COPY_LOCATION to{texture.Get(), D3D12_TEXTURE_COPY_TYPE_SUBRESOURCE_INDEX, {}};
        D3D12_TEXTURE_COPY_LOCATION from{base.Get(), D3D12_TEXTURE_COPY_TYPE_PLACED_FOOTPRINT, {}};
        from.PlacedFootprint = {0, {DXGI_FORMAT_R8G8B8A8_UNORM, 25, 2, 1, 256}};
        list->CopyTextureRegion(&to, 0, 0, 0, &from, nullptr);
        run(list.Get());
        ASSERT_EQ(allocator->Reset(), S_OK);
        EXPECT_TRUE(takeMessages().empty());
    }
    struct Case {
        UINT64 offset;
        UINT pitch;
        const char* message;
    };
    const Case cases[] = {
        {0, 100, "a row pitch of 100 is not a multiple of 256"},
        {256, 256, "an offset of 256 is not a multiple of 512"},
        {1024, 256, "ends at byte 1380, past the buffer"},
    };
    for (const Case& c : cases) {
        ComPtr<ID3D12GraphicsCommandList> list = newList();
        D3D12_TEXTURE_COPY_LOCATION to{texture.Get(), D3D12_TEXTURE_COPY_TYPE_SUBRESOURCE_INDEX, {}};
        D3D12_TEXTURE_COPY_LOCATION from{upload.Get(), D3D12_TEXTURE_COPY_TYPE_PLACED_FOOTPRINT, {}};
        from.PlacedFootprint = {c.offset, {DXGI_FORMAT_R8G8B8A8_UNORM, 25, 2, 1, c.pitch}};
        list->CopyTextureRegion(&to, 0, 0, 0, &from, nullptr);
        run(list.Get());
        ASSERT_EQ(allocator->Reset(), S_OK);
        expectMessage(c.message);
    }
    // None of the refused copies wrote: the texture still holds the first copy's bytes.
    for (uint32_t t : readTexture(texture.Get(), 0)) ASSERT_EQ(t, 0x22222222u);
}

TEST_F(Refusals, InterfacesAnswerTheirIdentitiesAndUnusedMethodsReportOnce) {
    ComPtr<ID3D12Object> object;
    EXPECT_EQ(device->QueryInterface(IID_PPV_ARGS(object.ReleaseAndGetAddressOf())), S_OK);
    ComPtr<ID3D12Resource> wrong;
    EXPECT_EQ(device->QueryInterface(IID_PPV_ARGS(wrong.ReleaseAndGetAddressOf())), E_NOINTERFACE);
    EXPECT_EQ(wrong.Get(), nullptr);
    ComPtr<ID3D12Device> parent;
    ASSERT_EQ(fence->GetDevice(IID_PPV_ARGS(parent.ReleaseAndGetAddressOf())), S_OK);
    EXPECT_EQ(parent.Get(), device.Get());
    EXPECT_FALSE(d3d12AdapterName(device.Get()).empty());

    ComPtr<ID3D12Heap> heap;
    const D3D12_HEAP_DESC heapDesc{};
    EXPECT_EQ(device->CreateHeap(&heapDesc, IID_PPV_ARGS(heap.ReleaseAndGetAddressOf())), E_NOTIMPL);
    EXPECT_EQ(device->CreateHeap(&heapDesc, IID_PPV_ARGS(heap.ReleaseAndGetAddressOf())), E_NOTIMPL);
    expectMessage("CreateHeap: not implemented by the stand-in");  // the second call sends nothing

    EXPECT_EQ(D3D12CreateDevice(nullptr, D3D_FEATURE_LEVEL_12_2, IID_PPV_ARGS(parent.ReleaseAndGetAddressOf())),
              DXGI_ERROR_UNSUPPORTED);
    EXPECT_NE(d3d12LastCreateError(), "");
}

class RecordingDouble : public D3D12Fixture {
protected:
    bool recordingDevice() const override { return true; }
};

TEST_F(RecordingDouble, LogsCallsExecutesNothingAndRefusesTheSame) {
    ComPtr<ID3D12Resource> target =
        makeTexture(8, 8, 1, D3D12_RESOURCE_FLAG_ALLOW_RENDER_TARGET, D3D12_RESOURCE_STATE_RENDER_TARGET);
    ComPtr<ID3D12DescriptorHeap> rtvs = makeHeap(D3D12_DESCRIPTOR_HEAP_TYPE_RTV, 26);
    D3D12_CPU_DESCRIPTOR_HANDLE rtv = rtvs->GetCPUDescriptorHandleForHeapStart();
    rtv.ptr += device->GetDescriptorHandleIncrementSize(D3D12_DESCRIPTOR_HEAP_TYPE_RTV);
    device->CreateRenderTargetView(target.Get(), nullptr, rtv);
    ComPtr<ID3D12Resource> upload = makeBuffer(D3D12_HEAP_TYPE_UPLOAD, 256, D3D12_RESOURCE_STATE_GENERIC_READ);
    void* mapped = nullptr;
    ASSERT_EQ(upload->Map(0, nullptr, &mapped), S_OK);
    EXPECT_NE(mapped, nullptr);  // the back end writes through it
    upload->Unmap(0, nullptr);
    log.clear();

    ComPtr<ID3D12GraphicsCommandList> list = newList();
    const float colour[4] = {0.5f, 0.25f, 0, 1};
    list->ClearRenderTargetView(rtv, colour, 0, nullptr);
    const auto wrong = CD3DX12_RESOURCE_BARRIER::Transition(target.Get(), D3D12_RESOURCE_STATE_COMMON,
                                                            D3D12_RESOURCE_STATE_COPY_SOURCE);
    list->ResourceBarrier(1, &wrong);
    run(list.Get());
    expectMessage("is in state 0x4, not the barrier's before state 0x0");
    const std::vector<std::string> expected = {
        "CreateCommandList(allocator 2) -> list 7",
        "ClearRenderTargetView(rtv 5:1, 0.5 0.25 0 1)",
        "ResourceBarrier(resource 4 all, 0x0 -> 0x800)",
        "Close(list 7)",
        "ExecuteCommandLists(list 7)",
        "Signal(fence 3, 1)",
        "SetEventOnCompletion(fence 3, 1)",
    };
    EXPECT_EQ(log.lines(), expected);
}

}  // namespace
