#include <ostream>

#include "d3d11_test_support.h"

// A shadow map read by a pixel stage (a texture named Shd..) that holds one colour since its clear
// may be read from a stand-in of that colour: the texels drawn must be the map's in every case,
// also once the map is written again while it stays bound.

namespace {

struct MapCase {
    const char* name;
    DXGI_FORMAT format;
    friend void PrintTo(const MapCase& c, std::ostream* os) { *os << c.name; }
};

class GlShadowMapsTest : public GlDeviceTest, public ::testing::WithParamInterface<MapCase> {
protected:
    static constexpr uint32_t MAP = 16;

    void SetUp() override {
        GlDeviceTest::SetUp();
        if (HasFatalFailure()) return;
        D3D11_TEXTURE2D_DESC td{MAP, MAP, 1, 1, GetParam().format, {1, 0}, D3D11_USAGE_DEFAULT,
                                D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE, 0, 0};
        ASSERT_EQ(device->CreateTexture2D(&td, nullptr, map.put()), S_OK);
        ASSERT_EQ(device->CreateRenderTargetView(map.get(), nullptr, mapTarget.put()), S_OK);
        ASSERT_EQ(device->CreateShaderResourceView(map.get(), nullptr, mapView.put()), S_OK);
        // The stage reads the map at the quad's coordinates: taps all over it.
        std::vector<uint8_t> ps = blobOf(SHADER_STAGE_PIXEL, R"(#version 450
layout(location = 0) in vec4 v_col;
layout(location = 1) in vec2 v_uv;
layout(binding = 0) uniform sampler2D Shd1;
layout(location = 0) out vec4 o_col;
void main() { o_col = texture(Shd1, v_uv); }
)",
                                         {}, {{0, 0, 0, true}}, {});
        ASSERT_EQ(device->CreatePixelShader(ps.data(), ps.size(), nullptr, mapShader.put()), S_OK);
        D3D11_SAMPLER_DESC sd{D3D11_FILTER_MIN_MAG_MIP_LINEAR, D3D11_TEXTURE_ADDRESS_CLAMP, D3D11_TEXTURE_ADDRESS_CLAMP,
                              D3D11_TEXTURE_ADDRESS_CLAMP, 0, 1, D3D11_COMPARISON_NEVER, {0, 0, 0, 0}, 0,
                              D3D11_FLOAT32_MAX};
        ASSERT_EQ(device->CreateSamplerState(&sd, sampler.put()), S_OK);
    }

    void clearMap(uint32_t rgba) {
        float c[4];
        for (int i = 0; i < 4; ++i) c[i] = float((rgba >> (8 * i)) & 0xFF) / 255.0f;
        context->ClearRenderTargetView(mapTarget.get(), c);
    }
    // The back buffer's quad [16, 48)^2 reading the map's left half from (0, 0) to (0.5, 1).
    void drawFromMap() {
        useColourProgram();
        context->PSSetShader(mapShader.get(), nullptr, 0);
        D3D11ShaderResourceView* views[] = {mapView.get()};
        D3D11SamplerState* samplers[] = {sampler.get()};
        context->PSSetShaderResources(0, 1, views);
        context->PSSetSamplers(0, 1, samplers);
        drawQuad(0.5f);
    }
    // Draws the quad at depth z with the bindings as they stand.
    void drawQuad(float z) {
        std::vector<TestVertex> v = quad(16, 16, 48, 48, z, WHITE);
        for (TestVertex& t : v) t.u *= 0.5f;
        std::vector<uint8_t> bytes = vertexBytes(v);
        D3D11_BUFFER_DESC bd{uint32_t(bytes.size()), D3D11_USAGE_DEFAULT, D3D11_BIND_VERTEX_BUFFER, 0, 0, 0};
        D3D11_SUBRESOURCE_DATA init{bytes.data(), 0, 0};
        D3D11Ref<D3D11Buffer> buffer;
        ASSERT_EQ(device->CreateBuffer(&bd, &init, buffer.put()), S_OK);
        keep.push_back(buffer);
        D3D11Buffer* buffers[] = {buffer.get()};
        uint32_t stride = sizeof(TestVertex), offset = 0;
        context->IASetVertexBuffers(0, 1, buffers, &stride, &offset);
        context->Draw(uint32_t(v.size()), 0);
    }

    D3D11Ref<D3D11Texture2D> map;
    D3D11Ref<D3D11RenderTargetView> mapTarget;
    D3D11Ref<D3D11ShaderResourceView> mapView;
    D3D11Ref<D3D11PixelShader> mapShader;
    D3D11Ref<D3D11SamplerState> sampler;
};

// Channels told apart, so that a stand-in made with the channels swapped shows.
constexpr uint32_t CLEARED = 0xC0804020u;

TEST_P(GlShadowMapsTest, ClearedMapReadsItsColour) {
    clear(BLACK);
    clearMap(CLEARED);
    drawFromMap();
    std::vector<uint32_t> image = readBack();
    EXPECT_EQ(pixel(image, 17, 17), CLEARED);
    EXPECT_EQ(pixel(image, 46, 46), CLEARED);
}

// Written while bound, with no binding changed, the next draw reads the new texels: the map's
// columns 0-7 hold green and 8-15 keep the clear, so the quad (reading columns 0-7) turns green.
TEST_P(GlShadowMapsTest, MapWrittenWhileBoundReadsItsNewTexels) {
    clear(BLACK);
    clearMap(CLEARED);
    drawFromMap();
    std::vector<uint32_t> texels(MAP * MAP, CLEARED);
    for (uint32_t y = 0; y < MAP; ++y)
        for (uint32_t x = 0; x < MAP / 2; ++x) texels[y * MAP + x] = GREEN;
    if (GetParam().format == DXGI_FORMAT_B8G8R8A8_UNORM)
        for (uint32_t& t : texels) t = (t & 0xFF00FF00u) | ((t >> 16) & 0xFFu) | ((t & 0xFFu) << 16);
    context->UpdateSubresource(map.get(), 0, nullptr, texels.data(), MAP * 4, 0);
    drawQuad(0.25f);
    std::vector<uint32_t> image = readBack();
    EXPECT_EQ(pixel(image, 17, 17), GREEN);
    EXPECT_EQ(pixel(image, 46, 46), GREEN);
}

INSTANTIATE_TEST_SUITE_P(Formats, GlShadowMapsTest,
                         ::testing::Values(MapCase{"rgba", DXGI_FORMAT_R8G8B8A8_UNORM},
                                           MapCase{"bgra", DXGI_FORMAT_B8G8R8A8_UNORM}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
