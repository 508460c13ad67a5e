// Clears, copies and uploads through the stand-in, read back from the GPU.

#include <cstring>

#include "d3d12_fixture.h"

// After the stand-in's headers, which bring the Linux stubs DirectX-Headers need first.
#include <directx/d3dx12.h>

namespace {

using Resources = D3D12Fixture;

TEST_F(Resources, ClearedTextureReadsBackItsColourAtAnAlignedPitch) {
    // 100 texels of 4 bytes: rows of 400 bytes read back at a pitch of 512.
    ComPtr<ID3D12Resource> target =
        makeTexture(100, 6, 1, D3D12_RESOURCE_FLAG_ALLOW_RENDER_TARGET, D3D12_RESOURCE_STATE_RENDER_TARGET);
    ComPtr<ID3D12DescriptorHeap> rtvs = makeHeap(D3D12_DESCRIPTOR_HEAP_TYPE_RTV, 26);
    D3D12_CPU_DESCRIPTOR_HANDLE rtv = rtvs->GetCPUDescriptorHandleForHeapStart();
    rtv.ptr += 3 * device->GetDescriptorHandleIncrementSize(D3D12_DESCRIPTOR_HEAP_TYPE_RTV);
    device->CreateRenderTargetView(target.Get(), nullptr, rtv);

    ComPtr<ID3D12GraphicsCommandList> list = newList();
    const float colour[4] = {0.2f, 0.4f, 0.6f, 1.0f};
    list->ClearRenderTargetView(rtv, colour, 0, nullptr);
    run(list.Get());

    const std::vector<uint32_t> texels = readTexture(target.Get(), 0);
    ASSERT_EQ(texels.size(), 600u);
    for (uint32_t t : texels) ASSERT_EQ(t, rgba(51, 102, 153, 255));
}

TEST_F(Resources, UploadToDefaultToReadbackKeepsTheBytes) {
    constexpr uint32_t SIZE = 1000;
    ComPtr<ID3D12Resource> upload = makeBuffer(D3D12_HEAP_TYPE_UPLOAD, SIZE, D3D12_RESOURCE_STATE_GENERIC_READ);
    ComPtr<ID3D12Resource> middle = makeBuffer(D3D12_HEAP_TYPE_DEFAULT, SIZE, D3D12_RESOURCE_STATE_COMMON);
    ComPtr<ID3D12Resource> whole = makeBuffer(D3D12_HEAP_TYPE_READBACK, SIZE, D3D12_RESOURCE_STATE_COPY_DEST);
    ComPtr<ID3D12Resource> part = makeBuffer(D3D12_HEAP_TYPE_READBACK, SIZE, D3D12_RESOURCE_STATE_COPY_DEST);
    uint8_t* bytes = nullptr;
    ASSERT_EQ(upload->Map(0, nullptr, reinterpret_cast<void**>(&bytes)), S_OK);
    for (uint32_t i = 0; i < SIZE; ++i) bytes[i] = uint8_t(i * 7 + 3);
    upload->Unmap(0, nullptr);

    ComPtr<ID3D12GraphicsCommandList> list = newList();
    const auto toCopyDest =
        CD3DX12_RESOURCE_BARRIER::Transition(middle.Get(), D3D12_RESOURCE_STATE_COMMON, D3D12_RESOURCE_STATE_COPY_DEST);
    list->ResourceBarrier(1, &toCopyDest);
    list->CopyResource(middle.Get(), upload.Get());
    const auto back =
        CD3DX12_RESOURCE_BARRIER::Transition(middle.Get(), D3D12_RESOURCE_STATE_COPY_DEST, D3D12_RESOURCE_STATE_COMMON);
    list->ResourceBarrier(1, &back);
    list->CopyResource(whole.Get(), middle.Get());
    list->CopyBufferRegion(part.Get(), 100, middle.Get(), 600, 50);
    run(list.Get());

    ASSERT_EQ(whole->Map(0, nullptr, reinterpret_cast<void**>(&bytes)), S_OK);
    for (uint32_t i = 0; i < SIZE; ++i) ASSERT_EQ(bytes[i], uint8_t(i * 7 + 3)) << "byte " << i;
    whole->Unmap(0, nullptr);
    ASSERT_EQ(part->Map(0, nullptr, reinterpret_cast<void**>(&bytes)), S_OK);
    for (uint32_t i = 0; i < 50; ++i) ASSERT_EQ(bytes[100 + i], uint8_t((600 + i) * 7 + 3)) << "byte " << i;
    part->Unmap(0, nullptr);
}

TEST_F(Resources, FootprintsAlignOffsetsAndPitches) {
    D3D12_RESOURCE_DESC desc = CD3DX12_RESOURCE_DESC::Tex2D(DXGI_FORMAT_R8G8B8A8_UNORM, 100, 10, 1, 2);
    D3D12_PLACED_SUBRESOURCE_FOOTPRINT layouts[2];
    UINT rows[2];
    UINT64 rowBytes[2], total = 0;
    device->GetCopyableFootprints(&desc, 0, 2, 0, layouts, rows, rowBytes, &total);
    // Level 0: 400-byte rows at a pitch of 512, ending at 512 x 9 + 400 = 5008; level 1 (50 x 5)
    // starts at the next multiple of 512, 5120, at a pitch of 256 and ends at 5120 + 256 x 4 + 200.
    EXPECT_EQ(layouts[0].Offset, 0u);
    EXPECT_EQ(layouts[0].Footprint.RowPitch, 512u);
    EXPECT_EQ(rows[0], 10u);
    EXPECT_EQ(rowBytes[0], 400u);
    EXPECT_EQ(layouts[1].Offset, 5120u);
    EXPECT_EQ(layouts[1].Footprint.Width, 50u);
    EXPECT_EQ(layouts[1].Footprint.Height, 5u);
    EXPECT_EQ(layouts[1].Footprint.RowPitch, 256u);
    EXPECT_EQ(total, 6344u);
    EXPECT_EQ(GetRequiredIntermediateSize(
                  makeTexture(100, 10, 2, D3D12_RESOURCE_FLAG_NONE, D3D12_RESOURCE_STATE_COMMON).Get(), 0, 2),
              6344u);
}

// Level l of the test texture: texel (x, y) holds (x, y, level, 255 - x).
uint32_t levelTexel(uint32_t level, uint32_t x, uint32_t y) {
    return rgba(uint8_t(x), uint8_t(y), uint8_t(level), uint8_t(255 - x));
}

TEST_F(Resources, UpdateSubresourcesFillsEveryLevel) {
    // Odd sizes: 13 x 7, 6 x 3 and 3 x 1, none with rows a multiple of 256 bytes.
    constexpr uint32_t LEVELS = 3;
    ComPtr<ID3D12Resource> texture = makeTexture(13, 7, LEVELS, D3D12_RESOURCE_FLAG_NONE, D3D12_RESOURCE_STATE_COMMON);
    std::vector<std::vector<uint32_t>> pixels(LEVELS);
    D3D12_SUBRESOURCE_DATA data[LEVELS];
    for (uint32_t level = 0; level < LEVELS; ++level) {
        const uint32_t w = std::max(13u >> level, 1u), h = std::max(7u >> level, 1u);
        for (uint32_t y = 0; y < h; ++y) {
            for (uint32_t x = 0; x < w; ++x) pixels[level].push_back(levelTexel(level, x, y));
        }
        data[level] = {pixels[level].data(), LONG_PTR(w * 4), LONG_PTR(w * h * 4)};
    }
    const UINT64 size = GetRequiredIntermediateSize(texture.Get(), 0, LEVELS);
    ComPtr<ID3D12Resource> upload = makeBuffer(D3D12_HEAP_TYPE_UPLOAD, size, D3D12_RESOURCE_STATE_GENERIC_READ);
    ComPtr<ID3D12GraphicsCommandList> list = newList();
    const auto toCopyDest = CD3DX12_RESOURCE_BARRIER::Transition(texture.Get(), D3D12_RESOURCE_STATE_COMMON,
                                                                 D3D12_RESOURCE_STATE_COPY_DEST);
    list->ResourceBarrier(1, &toCopyDest);
    // The heap-allocating form, which works out the footprints itself.
    EXPECT_EQ(UpdateSubresources(list.Get(), texture.Get(), upload.Get(), 0, 0, LEVELS, data), size);
    const auto back = CD3DX12_RESOURCE_BARRIER::Transition(texture.Get(), D3D12_RESOURCE_STATE_COPY_DEST,
                                                           D3D12_RESOURCE_STATE_COMMON);
    list->ResourceBarrier(1, &back);
    run(list.Get());
    for (uint32_t level = 0; level < LEVELS; ++level)
        EXPECT_EQ(readTexture(texture.Get(), level), pixels[level]) << "level " << level;

    // The form given footprints already, for level 1 only, into a second texture.
    ComPtr<ID3D12Resource> second = makeTexture(13, 7, LEVELS, D3D12_RESOURCE_FLAG_NONE, D3D12_RESOURCE_STATE_COMMON);
    const D3D12_RESOURCE_DESC desc = second->GetDesc();
    D3D12_PLACED_SUBRESOURCE_FOOTPRINT layout;
    UINT rows = 0;
    UINT64 rowBytes = 0, required = 0;
    device->GetCopyableFootprints(&desc, 1, 1, 0, &layout, &rows, &rowBytes, &required);
    list = newList();
    EXPECT_EQ(
        UpdateSubresources(list.Get(), second.Get(), upload.Get(), 1, 1, required, &layout, &rows, &rowBytes, &data[1]),
        required);
    run(list.Get());
    EXPECT_EQ(readTexture(second.Get(), 1), pixels[1]);
}

TEST_F(Resources, DescriptorHandlesStepByTheIncrement) {
    ComPtr<ID3D12DescriptorHeap> shader = makeHeap(D3D12_DESCRIPTOR_HEAP_TYPE_CBV_SRV_UAV, 524288, true);
    ComPtr<ID3D12DescriptorHeap> dsvs = makeHeap(D3D12_DESCRIPTOR_HEAP_TYPE_DSV, 26);
    const UINT step = device->GetDescriptorHandleIncrementSize(D3D12_DESCRIPTOR_HEAP_TYPE_CBV_SRV_UAV);
    EXPECT_GT(step, 0u);
    EXPECT_NE(shader->GetGPUDescriptorHandleForHeapStart().ptr, 0u);
    EXPECT_EQ(dsvs->GetGPUDescriptorHandleForHeapStart().ptr, 0u);  // not shader visible

    ComPtr<ID3D12Resource> constants = makeBuffer(D3D12_HEAP_TYPE_UPLOAD, 512, D3D12_RESOURCE_STATE_GENERIC_READ);
    ComPtr<ID3D12Resource> other = makeBuffer(D3D12_HEAP_TYPE_UPLOAD, 512, D3D12_RESOURCE_STATE_GENERIC_READ);
    EXPECT_NE(constants->GetGPUVirtualAddress(), other->GetGPUVirtualAddress());
    D3D12_CPU_DESCRIPTOR_HANDLE last = shader->GetCPUDescriptorHandleForHeapStart();
    last.ptr += SIZE_T(524287) * step;
    const D3D12_CONSTANT_BUFFER_VIEW_DESC view{constants->GetGPUVirtualAddress() + 256, 256};
    device->CreateConstantBufferView(&view, last);  // the heap's last slot takes a view

    // Past the heap's end, a view into the wrong kind of heap, and bytes past the buffer are refused.
    D3D12_CPU_DESCRIPTOR_HANDLE past = last;
    past.ptr += step;
    device->CreateConstantBufferView(&view, past);
    expectMessage("CreateConstantBufferView: the handle is not one of a cbv_srv_uav heap");
    ComPtr<ID3D12DescriptorHeap> rtvs = makeHeap(D3D12_DESCRIPTOR_HEAP_TYPE_RTV, 2);
    ComPtr<ID3D12Resource> colour =
        makeTexture(8, 8, 1, D3D12_RESOURCE_FLAG_ALLOW_RENDER_TARGET, D3D12_RESOURCE_STATE_RENDER_TARGET);
    device->CreateRenderTargetView(colour.Get(), nullptr, dsvs->GetCPUDescriptorHandleForHeapStart());
    expectMessage("CreateRenderTargetView: the handle is not one of a rtv heap");
    ComPtr<ID3D12Resource> depth = makeTexture(8, 8, 1, D3D12_RESOURCE_FLAG_ALLOW_DEPTH_STENCIL,
                                               D3D12_RESOURCE_STATE_DEPTH_WRITE, DXGI_FORMAT_D24_UNORM_S8_UINT);
    device->CreateRenderTargetView(depth.Get(), nullptr, rtvs->GetCPUDescriptorHandleForHeapStart());
    expectMessage("CreateRenderTargetView: only textures made with ALLOW_RENDER_TARGET");
    const D3D12_CONSTANT_BUFFER_VIEW_DESC overrun{constants->GetGPUVirtualAddress() + 256, 512};
    device->CreateConstantBufferView(&overrun, shader->GetCPUDescriptorHandleForHeapStart());
    expectMessage("are not within one buffer");
}

}  // namespace
