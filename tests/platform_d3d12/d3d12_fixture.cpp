/*
 * Gives a test a device, queue, allocator and fence, and turns messages left over at the end into
 * failures. SetUp installs the message sink before it creates the device, and messages gather in a
 * locked list that a test empties through expectMessage or takeMessages. Work flows from newList
 * through run, which closes and executes the list and then blocks in waitForQueue, so results can
 * be read as soon as it returns. readTexture chains these steps to bring texels back to the CPU.
 */
#include "d3d12_fixture.h"

#include <cstring>

// Static so that it can serve as a plain callback; `user` carries the fixture. The text is copied
// into a string under the lock that the readers also take.
void D3D12Fixture::collect(void* user, const char* message) {
    auto* self = static_cast<D3D12Fixture*>(user);
    std::lock_guard<std::mutex> hold(self->lock_);
    self->messages_.emplace_back(message);
}

void D3D12Fixture::SetUp() {
    // Set before the device exists, so that messages sent during its creation are collected too.
    d3d12SetMessageSink(collect, this);
    d3d12SetValidation(true);
    if (recordingDevice()) {
        ASSERT_EQ(d3d12CreateRecordingDevice(&log, IID_PPV_ARGS(device.ReleaseAndGetAddressOf())), S_OK);
    } else {
        ASSERT_EQ(D3D12CreateDevice(nullptr, D3D_FEATURE_LEVEL_12_1, IID_PPV_ARGS(device.ReleaseAndGetAddressOf())),
                  S_OK)
            << d3d12LastCreateError();
    }
    const D3D12_COMMAND_QUEUE_DESC queueDesc{D3D12_COMMAND_LIST_TYPE_DIRECT, 0, D3D12_COMMAND_QUEUE_FLAG_NONE, 0};
    ASSERT_EQ(device->CreateCommandQueue(&queueDesc, IID_PPV_ARGS(queue.ReleaseAndGetAddressOf())), S_OK);
    ASSERT_EQ(device->CreateCommandAllocator(D3D12_COMMAND_LIST_TYPE_DIRECT,
                                             IID_PPV_ARGS(allocator.ReleaseAndGetAddressOf())),
              S_OK);
    ASSERT_EQ(device->CreateFence(0, D3D12_FENCE_FLAG_NONE, IID_PPV_ARGS(fence.ReleaseAndGetAddressOf())), S_OK);
    // Auto-reset and initially unsignalled: each successful wait consumes the signal, so the next
    // waitForQueue blocks until its own fence value arrives.
    event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
}

void D3D12Fixture::TearDown() {
    // The queue is null when SetUp stopped before making it. Otherwise its work has to finish
    // before the objects it uses are released.
    if (queue) waitForQueue();
    fence.Reset();
    allocator.Reset();
    queue.Reset();
    device.Reset();  // the last reference: the Vulkan device and instance go, with their reports
    if (event) CloseHandle(event);
    d3d12SetValidation(false);
    // The sink holds a pointer to this fixture, so it is removed before the fixture is destroyed.
    d3d12SetMessageSink(nullptr, nullptr);
    for (const std::string& message : messages_) ADD_FAILURE() << "unexpected message: " << message;
}

std::vector<std::string> D3D12Fixture::takeMessages() {
    std::lock_guard<std::mutex> hold(lock_);
    std::vector<std::string> taken;
    taken.swap(messages_);
    return taken;
}

// Takes only the first match: a message sent twice needs two calls, or the second copy fails the
// test in TearDown.
void D3D12Fixture::expectMessage(const std::string& part) {
    std::lock_guard<std::mutex> hold(lock_);
    for (auto it = messages_.begin(); it != messages_.end(); ++it) {
        if (it->find(part) != std::string::npos) {
            messages_.erase(it);
            return;
        }
    }
    ADD_FAILURE() << "no message containing \"" << part << "\"";
}

// The list is returned open for recording. All lists share one allocator, which allows one
// recording list at a time, so close or run one before asking for the next.
ComPtr<ID3D12GraphicsCommandList> D3D12Fixture::newList() {
    ComPtr<ID3D12GraphicsCommandList> list;
    EXPECT_EQ(device->CreateCommandList(0, D3D12_COMMAND_LIST_TYPE_DIRECT, allocator.Get(), nullptr,
                                        IID_PPV_ARGS(list.ReleaseAndGetAddressOf())),
              S_OK);
    return list;
}

// Each call signals a fresh, higher value: the first uses 1, the second 2. The fence reaches it
// only after the work queued earlier is done.
void D3D12Fixture::waitForQueue() {
    ASSERT_EQ(queue->Signal(fence.Get(), ++fenceValue), S_OK);
    ASSERT_EQ(fence->SetEventOnCompletion(fenceValue, event), S_OK);
    ASSERT_EQ(WaitForSingleObjectEx(event, 10000, FALSE), WAIT_OBJECT_0);
    EXPECT_GE(fence->GetCompletedValue(), fenceValue);
}

void D3D12Fixture::run(ID3D12GraphicsCommandList* list) {
    ASSERT_EQ(list->Close(), S_OK);
    ID3D12CommandList* lists[] = {list};
    queue->ExecuteCommandLists(1, lists);
    waitForQueue();
}

// Format stays DXGI_FORMAT_UNKNOWN from the zeroed desc, as buffers require; Width is the size in
// bytes.
ComPtr<ID3D12Resource> D3D12Fixture::makeBuffer(D3D12_HEAP_TYPE type, uint64_t bytes, D3D12_RESOURCE_STATES state) {
    const D3D12_HEAP_PROPERTIES heap{type, D3D12_CPU_PAGE_PROPERTY_UNKNOWN, D3D12_MEMORY_POOL_UNKNOWN, 1, 1};
    D3D12_RESOURCE_DESC desc{};
    desc.Dimension = D3D12_RESOURCE_DIMENSION_BUFFER;
    desc.Width = bytes;
    desc.Height = 1;
    desc.DepthOrArraySize = 1;
    desc.MipLevels = 1;
    desc.SampleDesc = {1, 0};
    desc.Layout = D3D12_TEXTURE_LAYOUT_ROW_MAJOR;
    ComPtr<ID3D12Resource> buffer;
    EXPECT_EQ(device->CreateCommittedResource(&heap, D3D12_HEAP_FLAG_NONE, &desc, state, nullptr,
                                              IID_PPV_ARGS(buffer.ReleaseAndGetAddressOf())),
              S_OK);
    return buffer;
}

ComPtr<ID3D12Resource> D3D12Fixture::makeTexture(uint32_t width, uint32_t height, uint16_t levels,
                                                 D3D12_RESOURCE_FLAGS flags, D3D12_RESOURCE_STATES state,
                                                 DXGI_FORMAT format) {
    const D3D12_HEAP_PROPERTIES heap{D3D12_HEAP_TYPE_DEFAULT, D3D12_CPU_PAGE_PROPERTY_UNKNOWN,
                                     D3D12_MEMORY_POOL_UNKNOWN, 1, 1};
    D3D12_RESOURCE_DESC desc{};
    desc.Dimension = D3D12_RESOURCE_DIMENSION_TEXTURE2D;
    desc.Width = width;
    desc.Height = height;
    desc.DepthOrArraySize = 1;
    desc.MipLevels = levels;
    desc.Format = format;
    desc.SampleDesc = {1, 0};
    desc.Flags = flags;
    ComPtr<ID3D12Resource> texture;
    EXPECT_EQ(device->CreateCommittedResource(&heap, D3D12_HEAP_FLAG_NONE, &desc, state, nullptr,
                                              IID_PPV_ARGS(texture.ReleaseAndGetAddressOf())),
              S_OK);
    return texture;
}

ComPtr<ID3D12DescriptorHeap> D3D12Fixture::makeHeap(D3D12_DESCRIPTOR_HEAP_TYPE type, uint32_t count,
                                                    bool shaderVisible) {
    const D3D12_DESCRIPTOR_HEAP_DESC desc{
        type, count, shaderVisible ? D3D12_DESCRIPTOR_HEAP_FLAG_SHADER_VISIBLE : D3D12_DESCRIPTOR_HEAP_FLAG_NONE, 0};
    ComPtr<ID3D12DescriptorHeap> heap;
    EXPECT_EQ(device->CreateDescriptorHeap(&desc, IID_PPV_ARGS(heap.ReleaseAndGetAddressOf())), S_OK);
    return heap;
}

// Records no barrier, so the subresource must already be in a state that permits copying from it.
// Texels must be four bytes wide to fit the returned vector.
std::vector<uint32_t> D3D12Fixture::readTexture(ID3D12Resource* texture, uint32_t subresource) {
    const D3D12_RESOURCE_DESC desc = texture->GetDesc();
    D3D12_PLACED_SUBRESOURCE_FOOTPRINT layout;
    UINT rows = 0;
    UINT64 rowBytes = 0, total = 0;
    device->GetCopyableFootprints(&desc, subresource, 1, 0, &layout, &rows, &rowBytes, &total);
    ComPtr<ID3D12Resource> readback = makeBuffer(D3D12_HEAP_TYPE_READBACK, total, D3D12_RESOURCE_STATE_COPY_DEST);
    ComPtr<ID3D12GraphicsCommandList> list = newList();
    D3D12_TEXTURE_COPY_LOCATION to{readback.Get(), D3D12_TEXTURE_COPY_TYPE_PLACED_FOOTPRINT, {}};
    to.PlacedFootprint = layout;
    D3D12_TEXTURE_COPY_LOCATION from{texture, D3D12_TEXTURE_COPY_TYPE_SUBRESOURCE_INDEX, {}};
    from.SubresourceIndex = subresource;
    list->CopyTextureRegion(&to, 0, 0, 0, &from, nullptr);
    run(list.Get());
    std::vector<uint32_t> texels(size_t(layout.Footprint.Width) * rows);
    uint8_t* bytes = nullptr;
    EXPECT_EQ(readback->Map(0, nullptr, reinterpret_cast<void**>(&bytes)), S_OK);
    if (!bytes) return {};
    // Rows in the buffer are padded to RowPitch, a multiple of 256, while the result is packed.
    // With RGBA8 at width 5, 20 bytes are copied per row and the source advances by 256.
    for (UINT y = 0; y < rows; ++y) {
        std::memcpy(&texels[size_t(y) * layout.Footprint.Width],
                    bytes + layout.Offset + uint64_t(y) * layout.Footprint.RowPitch, size_t(rowBytes));
    }
    // An empty range tells Unmap that the CPU wrote nothing to the buffer.
    const D3D12_RANGE nothingWritten{0, 0};
    readback->Unmap(0, &nothingWritten);
    return texels;
}
