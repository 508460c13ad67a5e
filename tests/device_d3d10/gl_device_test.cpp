// The Direct3D 10.1 device on llvmpipe: clears reach the pixels read back.

#include <cstdlib>
#include <cstring>

#include "d3d10_test_support.h"
#include "device/render_targets.h"
#include "device/state_switcher.h"
#include "platform/d3d10/d3dx10_effect.h"

namespace {

bool allPixels(const uint8_t* pixels, int32_t w, int32_t h, const uint8_t rgba[4]) {
    for (int32_t i = 0; i < w * h; ++i)
        if (std::memcmp(pixels + size_t(i) * 4, rgba, 4) != 0) return false;
    return true;
}

TEST_F(Gl10, ClearedSurfaceReadsBackItsColour) {
    ASSERT_TRUE(devSetupSecondary(*dev, 4, 100, 37));
    devSetState(*dev, 9, 50042);
    devClearRgba(*dev, 1.0f, 0.5f, 0.0f, 1.0f);
    devSetState(*dev, 9, TARGET_BACK_BUFFER);
    uint8_t* pixels = nullptr;
    int32_t w = 0, h = 0;
    devReadSecondary(*dev, 50042, &pixels, &w, &h);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(size_t(w) * size_t(h) * 4, 14800u);
    const uint8_t orange[4] = {255, 128, 0, 255};
    EXPECT_TRUE(allPixels(pixels, w, h, orange));
    std::free(pixels);
    devReleaseSecondary(*dev, 4);
}

TEST_F(Gl10, BackBufferClearReadsBack) {
    devClearRgba(*dev, 0.2f, 0.4f, 0.6f, 1.0f);
    int32_t w = 0, h = 0;
    uint8_t* pixels = devReadBackBuffer(*dev, &w, &h);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    const uint8_t colour[4] = {51, 102, 153, 255};
    EXPECT_TRUE(allPixels(pixels, w, h, colour));
    std::free(pixels);
}

}  // namespace

namespace {

// The two stages read different globals: each keeps its own constant buffer, and the pass draws.
const char* const TWO_STAGE_EFFECT = R"(float4x4 WORLD;
float4 colour;

struct VS_OUTPUT0
{
  float4 p0 : SV_POSITION;
};

VS_OUTPUT0 RenderPassVS0(float4 v0 : POSITION)
{
  VS_OUTPUT0 o;
  o.p0 = mul(v0, WORLD);
  return o;
}

float4 RenderPassPS0(VS_OUTPUT0 i) : SV_Target
{
  return colour;
}

technique10 T0
{
  pass P0
  {
    SetVertexShader(CompileShader(vs_4_0, RenderPassVS0()));
    SetPixelShader(CompileShader(ps_4_0, RenderPassPS0()));
  }
}
)";

TEST_F(Gl10, AnEffectPassDrawsWithTheVariablesSet) {
    D3D10Device1* device = dev->backend->device.get();
    D3D11Ref<D3D10Effect> effect;
    D3D10Blob* errors = nullptr;
    ASSERT_EQ(D3DX10CreateEffectFromMemory(TWO_STAGE_EFFECT, std::strlen(TWO_STAGE_EFFECT), nullptr, nullptr, nullptr,
                                           "fx_4_0", 0, 0, device, nullptr, nullptr, effect.put(), &errors, nullptr),
              S_OK);
    if (errors) errors->Release();
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    effect->GetVariableByName("WORLD")->AsMatrix()->SetMatrix(identity);
    effect->GetVariableByName("colour")->AsVector()->SetFloatVector(green);
    D3D10EffectPass* pass = effect->GetTechniqueByName("T0")->GetPassByIndex(0);
    D3D10_PASS_DESC desc{};
    ASSERT_EQ(pass->GetDesc(&desc), S_OK);
    const D3D10_INPUT_ELEMENT_DESC element{"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, 0, 0};
    D3D11Ref<D3D10InputLayout> layout;
    ASSERT_EQ(device->CreateInputLayout(&element, 1, desc.pIAInputSignature, desc.IAInputSignatureSize, layout.put()),
              S_OK);
    // One triangle over the whole target.
    const float corners[9] = {-1, -1, 0.5f, -1, 3, 0.5f, 3, -1, 0.5f};
    const D3D10_BUFFER_DESC bufferDesc{sizeof corners, D3D10_USAGE_DEFAULT, D3D10_BIND_VERTEX_BUFFER, 0, 0};
    const D3D10_SUBRESOURCE_DATA initial{corners, 0, 0};
    D3D11Ref<D3D10Buffer> vertices;
    ASSERT_EQ(device->CreateBuffer(&bufferDesc, &initial, vertices.put()), S_OK);
    ASSERT_TRUE(devSetupSecondary(*dev, 5, 16, 8));
    devSetState(*dev, 9, 50043);
    devClearRgba(*dev, 0, 0, 0, 1);
    devSetState(*dev, 4, 0);  // no culling
    devSetState(*dev, 1, 0);  // no depth test
    device->IASetInputLayout(layout.get());
    D3D10Buffer* stream = vertices.get();
    const uint32_t stride = 12, offset = 0;
    device->IASetVertexBuffers(0, 1, &stream, &stride, &offset);
    device->IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    ASSERT_EQ(pass->Apply(0), S_OK);
    device->Draw(3, 0);
    devSetState(*dev, 9, TARGET_BACK_BUFFER);
    devSetState(*dev, 1, 1);
    uint8_t* pixels = nullptr;
    int32_t w = 0, h = 0;
    devReadSecondary(*dev, 50043, &pixels, &w, &h);
    ASSERT_NE(pixels, nullptr);
    const uint8_t expected[4] = {0, 255, 0, 255};
    EXPECT_TRUE(allPixels(pixels, w, h, expected));
    std::free(pixels);
    devReleaseSecondary(*dev, 5);
}

}  // namespace
