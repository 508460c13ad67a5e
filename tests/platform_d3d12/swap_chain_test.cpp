// The off-screen swap chain: alternating buffers, resizes, present states.

#include "d3d12_fixture.h"

// After the stand-in's headers, which bring the Linux stubs DirectX-Headers need first.
#include <directx/d3dx12.h>

namespace {

class SwapChain : public D3D12Fixture {
protected:
    void SetUp() override {
        D3D12Fixture::SetUp();
        ComPtr<IDXGIFactory4> factory;
        ASSERT_EQ(CreateDXGIFactory2(0, IID_PPV_ARGS(factory.ReleaseAndGetAddressOf())), S_OK);
        DXGI_SWAP_CHAIN_DESC1 desc{};
        desc.Width = 64;
        desc.Height = 32;
        desc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
        desc.SampleDesc = {1, 0};
        desc.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
        desc.BufferCount = 2;
        desc.SwapEffect = DXGI_SWAP_EFFECT_FLIP_SEQUENTIAL;
        ComPtr<IDXGISwapChain1> first;
        ASSERT_EQ(factory->CreateSwapChainForHwnd(queue.Get(), nullptr, &desc, nullptr, nullptr,
                                                  first.ReleaseAndGetAddressOf()),
                  S_OK);
        EXPECT_EQ(factory->MakeWindowAssociation(nullptr, DXGI_MWA_NO_ALT_ENTER), S_OK);
        ASSERT_EQ(first->QueryInterface(IID_PPV_ARGS(chain.ReleaseAndGetAddressOf())), S_OK);
    }
    void TearDown() override {
        chain.Reset();
        D3D12Fixture::TearDown();
    }

    // Records the barrier of a buffer on a list of its own and runs it.
    void transition(ID3D12Resource* buffer, D3D12_RESOURCE_STATES from, D3D12_RESOURCE_STATES to) {
        ComPtr<ID3D12GraphicsCommandList> list = newList();
        const auto barrier = CD3DX12_RESOURCE_BARRIER::Transition(buffer, from, to);
        list->ResourceBarrier(1, &barrier);
        run(list.Get());
        ASSERT_EQ(allocator->Reset(), S_OK);
    }

    ComPtr<IDXGISwapChain3> chain;
};

TEST_F(SwapChain, PresentsAlternateTheBackBuffer) {
    ComPtr<ID3D12Resource> buffers[2];
    for (UINT i = 0; i < 2; ++i)
        ASSERT_EQ(chain->GetBuffer(i, IID_PPV_ARGS(buffers[i].ReleaseAndGetAddressOf())), S_OK);
    EXPECT_NE(buffers[0].Get(), buffers[1].Get());
    EXPECT_EQ(chain->GetCurrentBackBufferIndex(), 0u);
    for (UINT frame = 0; frame < 3; ++frame) {
        ID3D12Resource* buffer = buffers[chain->GetCurrentBackBufferIndex()].Get();
        transition(buffer, D3D12_RESOURCE_STATE_PRESENT, D3D12_RESOURCE_STATE_RENDER_TARGET);
        transition(buffer, D3D12_RESOURCE_STATE_RENDER_TARGET, D3D12_RESOURCE_STATE_PRESENT);
        EXPECT_EQ(chain->Present(1, 0), S_OK);
        EXPECT_EQ(chain->GetCurrentBackBufferIndex(), (frame + 1) % 2);
    }
    // A buffer left in the render-target state is reported at its present.
    transition(buffers[1].Get(), D3D12_RESOURCE_STATE_PRESENT, D3D12_RESOURCE_STATE_RENDER_TARGET);
    EXPECT_EQ(chain->Present(1, 0), S_OK);
    expectMessage("Present: back buffer 1");
}

TEST_F(SwapChain, ResizeBuffersGivesTheNewSize) {
    ComPtr<ID3D12Resource> held;
    ASSERT_EQ(chain->GetBuffer(0, IID_PPV_ARGS(held.ReleaseAndGetAddressOf())), S_OK);
    EXPECT_EQ(held->GetDesc().Width, 64u);
    EXPECT_EQ(chain->Present(1, 0), S_OK);
    // Refused while a buffer is held outside the swap chain.
    EXPECT_EQ(chain->ResizeBuffers(2, 80, 48, DXGI_FORMAT_R8G8B8A8_UNORM, 0), DXGI_ERROR_INVALID_CALL);
    expectMessage("ResizeBuffers: a back buffer");
    held.Reset();
    ASSERT_EQ(chain->ResizeBuffers(2, 80, 48, DXGI_FORMAT_R8G8B8A8_UNORM, 0), S_OK);
    EXPECT_EQ(chain->GetCurrentBackBufferIndex(), 0u);
    for (UINT i = 0; i < 2; ++i) {
        ASSERT_EQ(chain->GetBuffer(i, IID_PPV_ARGS(held.ReleaseAndGetAddressOf())), S_OK);
        const D3D12_RESOURCE_DESC desc = held->GetDesc();
        EXPECT_EQ(desc.Width, 80u);
        EXPECT_EQ(desc.Height, 48u);
        EXPECT_EQ(desc.Format, DXGI_FORMAT_R8G8B8A8_UNORM);
    }
    DXGI_SWAP_CHAIN_DESC1 desc{};
    ASSERT_EQ(chain->GetDesc1(&desc), S_OK);
    EXPECT_EQ(desc.Width, 80u);
    EXPECT_EQ(desc.Height, 48u);
}

}  // namespace
