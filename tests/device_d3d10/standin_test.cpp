// The Direct3D 10.1 stand-in and its D3DX10 matrices, on the recording double.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/d3d10/d3d10_device.h"
#include "platform/d3d10/d3dx10_math.h"

namespace {

class StandIn : public ::testing::Test {
protected:
    void SetUp() override {
        DXGI_SWAP_CHAIN_DESC desc{};
        desc.BufferDesc = {64, 32, {60, 1}, DXGI_FORMAT_R8G8B8A8_UNORM, 0, 0};
        desc.SampleDesc = {1, 0};
        desc.BufferCount = 1;
        // The double is created directly, with one buffer of 64 x 32 and no multisampling. ASSERT
        // stops the test here if that fails, before a null device is used.
        ASSERT_EQ(d3d10CreateRecordingDevice(&desc, &log, chain.put(), device.put()), S_OK);
    }

    // Declared first so that it is destroyed last: members go in reverse order, and the chain and
    // device were given its address.
    D3D11CallLog log;
    D3D11Ref<D3D10SwapChain> chain;
    D3D11Ref<D3D10Device1> device;
};

TEST(StandInCreate, RefusesWhatItDoesNotOffer) {
    DXGI_SWAP_CHAIN_DESC desc{};
    desc.BufferDesc = {64, 32, {60, 1}, DXGI_FORMAT_R8G8B8A8_UNORM, 0, 0};
    struct Case {
        uint32_t driver, level, sdk;
    };
    // Each row has one wrong value: driver type 1 instead of hardware 0, feature level 10.0
    // (0xa000) instead of 10.1 (0xa100), and SDK version 7 instead of 32.
    for (const Case& c : {Case{1, D3D10_FEATURE_LEVEL_10_1, 32}, Case{0, 0xa000, 32}, Case{0, 0xa100, 7}}) {
        D3D10Device1* device = nullptr;
        EXPECT_EQ(D3D10CreateDeviceAndSwapChain1(nullptr, c.driver, nullptr, 0, c.level, c.sdk, &desc, nullptr, &device),
                  DXGI_ERROR_UNSUPPORTED);
        // A refusal must leave the output pointer null, so a caller that tests the pointer does
        // not take it for a device.
        EXPECT_EQ(device, nullptr);
        EXPECT_NE(d3d10LastCreateError(), "");
    }
}

// One set of factors for every target, the enable and the write mask per target.
TEST_F(StandIn, BlendDescriptionGivesEveryTargetTheFactors) {
    D3D10_BLEND_DESC desc{};
    // Targets 0 and 3 are enabled and the rest stay off, so a conversion that copied target 0's
    // enable to its neighbours would fail.
    desc.BlendEnable[0] = 1;
    desc.BlendEnable[3] = 1;
    desc.SrcBlend = D3D10_BLEND_SRC_ALPHA;
    desc.DestBlend = D3D10_BLEND_INV_SRC_ALPHA;
    desc.BlendOp = D3D10_BLEND_OP_ADD;
    desc.SrcBlendAlpha = D3D10_BLEND_ONE;
    desc.DestBlendAlpha = D3D10_BLEND_ZERO;
    desc.BlendOpAlpha = D3D10_BLEND_OP_ADD;
    desc.RenderTargetWriteMask[0] = 0x0F;
    desc.RenderTargetWriteMask[1] = 0x01;
    D3D11Ref<D3D10BlendState> state;
    ASSERT_EQ(device->CreateBlendState(&desc, state.put()), S_OK);
    const D3D11_BLEND_DESC& made = state->desc;
    // The 11 description holds a full set per target. Enables and masks differ here, so without
    // this flag Direct3D 11 would use target 0's entry for all eight.
    EXPECT_EQ(made.IndependentBlendEnable, 1);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(made.RenderTarget[i].BlendEnable, i == 0 || i == 3) << i;
        EXPECT_EQ(made.RenderTarget[i].SrcBlend, D3D10_BLEND_SRC_ALPHA) << i;
        EXPECT_EQ(made.RenderTarget[i].DestBlend, D3D10_BLEND_INV_SRC_ALPHA) << i;
        // The factors are filled in for disabled targets as well; only BlendEnable tells them
        // apart.
        EXPECT_EQ(made.RenderTarget[i].SrcBlendAlpha, D3D10_BLEND_ONE) << i;
    }
    EXPECT_EQ(made.RenderTarget[0].RenderTargetWriteMask, 0x0F);
    EXPECT_EQ(made.RenderTarget[1].RenderTargetWriteMask, 0x01);
    // A mask left at zero is passed on as zero, not replaced by a default that writes every
    // channel.
    EXPECT_EQ(made.RenderTarget[2].RenderTargetWriteMask, 0);
}

TEST_F(StandIn, ViewportsAreWholePixels) {
    // The 10.1 viewport has integer origin and size where the 11 one has floats. The negative x
    // must survive as -3 and not wrap as an unsigned number would.
    const D3D10_VIEWPORT v{-3, 7, 641, 480, 0.25f, 1.0f};
    device->RSSetViewports(1, &v);
    const D3D11_VIEWPORT& bound = device->context11()->pipeline().viewport;
    EXPECT_EQ(bound.TopLeftX, -3.0f);
    EXPECT_EQ(bound.TopLeftY, 7.0f);
    EXPECT_EQ(bound.Width, 641.0f);
    EXPECT_EQ(bound.Height, 480.0f);
    EXPECT_EQ(bound.MinDepth, 0.25f);
}

// A dynamic texture written through its own discarding map, copied into a staging texture and read
// there with a map of the staging texture itself; a dynamic buffer likewise.
TEST_F(StandIn, TexturesAndBuffersMapThemselves) {
    D3D10_TEXTURE2D_DESC desc{};
    desc.Width = 3;
    desc.Height = 2;
    desc.MipLevels = 1;
    desc.ArraySize = 1;
    desc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    desc.SampleDesc = {1, 0};
    desc.Usage = D3D10_USAGE_DYNAMIC;
    desc.BindFlags = D3D10_BIND_SHADER_RESOURCE;
    desc.CPUAccessFlags = D3D10_CPU_ACCESS_WRITE;
    D3D11Ref<D3D10Texture2D> dynamic;
    ASSERT_EQ(device->CreateTexture2D(&desc, nullptr, dynamic.put()), S_OK);
    D3D10_MAPPED_TEXTURE2D mapped{};
    ASSERT_EQ(dynamic->Map(0, D3D10_MAP_WRITE_DISCARD, 0, &mapped), S_OK);
    ASSERT_NE(mapped.pData, nullptr);
    // Three pixels of 4 bytes need 12 bytes; the pitch may be larger, so rows are addressed by
    // RowPitch and not by 12.
    EXPECT_GE(mapped.RowPitch, 12u);
    // Byte b of row y holds y * 12 + b, values 0 to 23 without repeats, so a shifted or swapped
    // row shows up in the read-back.
    for (uint32_t y = 0; y < 2; ++y)
        for (uint32_t b = 0; b < 12; ++b) static_cast<uint8_t*>(mapped.pData)[y * mapped.RowPitch + b] = uint8_t(y * 12 + b);
    dynamic->Unmap(0);

    // The description is reused, so size and format match as CopyResource requires. A staging
    // texture may have no bind flags, and reading needs CPU read access in place of write.
    desc.Usage = D3D10_USAGE_STAGING;
    desc.BindFlags = 0;
    desc.CPUAccessFlags = D3D10_CPU_ACCESS_READ;
    D3D11Ref<D3D10Texture2D> staging;
    ASSERT_EQ(device->CreateTexture2D(&desc, nullptr, staging.put()), S_OK);
    // The destination comes first.
    device->CopyResource(staging.get(), dynamic.get());
    // Mapping fills the structure again: pointer and pitch belong to the staging texture from here
    // on, not to the dynamic one.
    ASSERT_EQ(staging->Map(0, D3D10_MAP_READ, 0, &mapped), S_OK);
    for (uint32_t y = 0; y < 2; ++y)
        for (uint32_t b = 0; b < 12; ++b)
            EXPECT_EQ(static_cast<const uint8_t*>(mapped.pData)[y * mapped.RowPitch + b], y * 12 + b);
    staging->Unmap(0);

    const D3D10_BUFFER_DESC bufferDesc{16, D3D10_USAGE_DYNAMIC, D3D10_BIND_VERTEX_BUFFER, D3D10_CPU_ACCESS_WRITE, 0};
    D3D11Ref<D3D10Buffer> buffer;
    ASSERT_EQ(device->CreateBuffer(&bufferDesc, nullptr, buffer.put()), S_OK);
    void* data = nullptr;
    ASSERT_EQ(buffer->Map(D3D10_MAP_WRITE_DISCARD, 0, &data), S_OK);
    std::memset(data, 0x5A, 16);
    buffer->Unmap();
    // Reads the storage behind the buffer directly; index 15 is the last of the 16 bytes, so the
    // write reached the end.
    EXPECT_EQ(buffer->buffer()->data[15], 0x5A);
    D3D10_BUFFER_DESC back{};
    // The description comes back in its 10.1 form, with the flags it was created with.
    buffer->GetDesc(&back);
    EXPECT_EQ(back.ByteWidth, 16u);
    EXPECT_EQ(back.CPUAccessFlags, D3D10_CPU_ACCESS_WRITE);
}

TEST_F(StandIn, SwapChainTakesTwoBuffersOnResize) {
    // Drops the lines logged by creation, so that front() below is the resize.
    log.clear();
    EXPECT_EQ(chain->ResizeBuffers(2, 80, 40, DXGI_FORMAT_R8G8B8A8_UNORM, 0), S_OK);
    // The buffer is fetched after the resize. DXGI refuses ResizeBuffers while references to the
    // old buffers are held, so none is taken earlier.
    D3D11Ref<D3D10Texture2D> back;
    ASSERT_EQ(chain->GetBuffer(0, back.put()), S_OK);
    D3D10_TEXTURE2D_DESC desc{};
    back->GetDesc(&desc);
    EXPECT_EQ(desc.Width, 80u);
    EXPECT_EQ(desc.Height, 40u);
    EXPECT_EQ(log.lines().front(), "ResizeBuffers(2, 80, 40, 28, 0)");
}

// Values fill the matrix row by row from index 0, and entries not given stay zero. The list must
// not exceed 16 values, since the index is not checked.
D3DXMATRIX matrixOf(std::initializer_list<float> values) {
    D3DXMATRIX m{};
    int i = 0;
    for (float v : values) m.m[i++] = v;
    return m;
}

TEST(D3DXMath, MultiplyAppliesTheLeftMatrixFirst) {
    // Scale by 2, then move by (1, 2, 3): the point (1, 1, 1) lands on (3, 4, 5).
    const D3DXMATRIX scale = matrixOf({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1});
    // Points are row vectors, so the translation sits in the last row, at indices 12 to 14.
    const D3DXMATRIX move = matrixOf({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1});
    D3DXMATRIX out;
    EXPECT_EQ(D3DXMatrixMultiply(&out, &scale, &move), &out);
    EXPECT_EQ(out.m[0], 2.0f);
    EXPECT_EQ(out.m[12], 1.0f);
    EXPECT_EQ(out.m[13], 2.0f);
    // With the order reversed the move (1, 2, 3) is doubled to (2, 4, 6).
    D3DXMatrixMultiply(&out, &move, &scale);
    EXPECT_EQ(out.m[12], 2.0f);  // the move is scaled too
    EXPECT_EQ(out.m[14], 6.0f);
}

TEST(D3DXMath, InverseTimesTheMatrixIsTheIdentity) {
    const D3DXMATRIX m = matrixOf({0.5f, 1, 0, 2, -1, 3, 0.25f, 0, 4, 0, 1, 1, 2, -3, 5, 1});
    D3DXMATRIX inverse, product;
    float det = 0;
    ASSERT_EQ(D3DXMatrixInverse(&inverse, &det, &m), &inverse);
    EXPECT_NE(det, 0.0f);
    D3DXMatrixMultiply(&product, &m, &inverse);
    // Indices 0, 5, 10 and 15 are the diagonal, those divisible by 5.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(product.m[i], i % 5 == 0 ? 1.0f : 0.0f, 1e-5f) << i;
}

TEST(D3DXMath, InverseOfASingularMatrixAnswersNullAndLeavesTheOutput) {
    // The second row is twice the first, so the determinant is 0. The sevens make any write to the
    // output visible, and det starts at 1 so that the 0 has to be written.
    const D3DXMATRIX singular = matrixOf({1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1});
    D3DXMATRIX out = matrixOf({7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7});
    float det = 1;
    EXPECT_EQ(D3DXMatrixInverse(&out, &det, &singular), nullptr);
    EXPECT_EQ(det, 0.0f);
    for (float v : out.m) EXPECT_EQ(v, 7.0f);
}

// The published formulas: cot(fov / 2) in y, divided by the aspect in x, depth near 0 and far 1.
TEST(D3DXMath, ProjectionsMapNearAndFarToZeroAndOne) {
    D3DXMATRIX p;
    // The angle is half of pi: cot(45 degrees) = 1 in y, and the aspect 2 halves it in x.
    D3DXMatrixPerspectiveFovLH(&p, 1.5707964f, 2.0f, 0.5f, 100.0f);
    EXPECT_NEAR(p.m[5], 1.0f, 1e-6f);
    EXPECT_NEAR(p.m[0], 0.5f, 1e-6f);
    EXPECT_EQ(p.m[11], 1.0f);
    EXPECT_EQ(p.m[15], 0.0f);
    // z' / w at the planes.
    EXPECT_NEAR((0.5f * p.m[10] + p.m[14]) / 0.5f, 0.0f, 1e-6f);
    EXPECT_NEAR((100.0f * p.m[10] + p.m[14]) / 100.0f, 1.0f, 1e-6f);

    D3DXMATRIX o;
    D3DXMatrixOrthoLH(&o, 320.0f, 240.0f, 1.0f, 3.0f);
    EXPECT_FLOAT_EQ(o.m[0], 2.0f / 320.0f);
    EXPECT_FLOAT_EQ(o.m[5], 2.0f / 240.0f);
    // The orthographic w stays 1, so nothing is divided: the scale is 1 / (3 - 1) = 0.5 and the
    // offset -0.5, taking 1 to 0 and 3 to 1.
    EXPECT_NEAR(1.0f * o.m[10] + o.m[14], 0.0f, 1e-6f);
    EXPECT_NEAR(3.0f * o.m[10] + o.m[14], 1.0f, 1e-6f);
    EXPECT_EQ(o.m[15], 1.0f);
}

}  // namespace
