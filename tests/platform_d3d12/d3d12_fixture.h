#pragma once

// A device of the stand-in with a direct queue, an allocator and a fence with its event: on Vulkan
// under the validation layer, or the recording double. Every message the stand-in sends (a refusal, a
// validation warning or error) fails the test unless the test expects it.

#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/d3d12/d3d12_stand_in.h"
#include "platform/d3d12/dxgi_shapes.h"
#include "platform/d3d12/win_event.h"

#include <wsl/wrladapter.h>

using Microsoft::WRL::ComPtr;

class D3D12Fixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The double instead of Vulkan, for the tests that read the call log.
    virtual bool recordingDevice() const { return false; }

    // A message containing `part` arrived since the last check; it is taken.
    void expectMessage(const std::string& part);
    std::vector<std::string> takeMessages();

    ComPtr<ID3D12GraphicsCommandList> newList();
    // Closes and executes the list, then waits for the queue (10 seconds at most).
    void run(ID3D12GraphicsCommandList* list);
    void waitForQueue();
    ComPtr<ID3D12Resource> makeBuffer(D3D12_HEAP_TYPE type, uint64_t bytes, D3D12_RESOURCE_STATES state);
    ComPtr<ID3D12Resource> makeTexture(uint32_t width, uint32_t height, uint16_t levels, D3D12_RESOURCE_FLAGS flags,
                                       D3D12_RESOURCE_STATES state, DXGI_FORMAT format = DXGI_FORMAT_R8G8B8A8_UNORM);
    ComPtr<ID3D12DescriptorHeap> makeHeap(D3D12_DESCRIPTOR_HEAP_TYPE type, uint32_t count, bool shaderVisible = false);
    // The texels of one level of an RGBA8 texture, rows top to bottom, red in the low byte.
    std::vector<uint32_t> readTexture(ID3D12Resource* texture, uint32_t subresource);

    ComPtr<ID3D12Device> device;
    ComPtr<ID3D12CommandQueue> queue;
    ComPtr<ID3D12CommandAllocator> allocator;
    ComPtr<ID3D12Fence> fence;
    HANDLE event = nullptr;
    uint64_t fenceValue = 0;
    D3D12CallLog log;

private:
    static void collect(void* user, const char* message);
    std::mutex lock_;
    std::vector<std::string> messages_;
};

inline uint32_t rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}
