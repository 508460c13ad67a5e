#include <cstring>
#include <functional>
#include <ostream>
#include <string>

#include "d3d11_test_support.h"

// Draws held back (holdTargetDraws) leave the target as drawing them at once does, whatever comes
// after them: each case runs the same layers and ending twice, held and not, on fresh targets.

class GlHeldDrawsTest;

struct HeldEnding {
    const char* name;
    // After the layers, with holding off again; the back buffer is then read back.
    std::function<void(GlHeldDrawsTest&)> end;
    friend void PrintTo(const HeldEnding& e, std::ostream* os) { *os << e.name; }
};

namespace {

constexpr uint32_t HELD_GREY = 0xFF404040u;

}  // namespace

class GlHeldDrawsTest : public GlDeviceTest, public ::testing::WithParamInterface<HeldEnding> {
protected:
    void SetUp() override {
        GlDeviceTest::SetUp();
        if (HasFatalFailure()) return;
        D3D11_BUFFER_DESC bd{6 * sizeof(TestVertex), D3D11_USAGE_DYNAMIC, D3D11_BIND_VERTEX_BUFFER,
                             D3D11_CPU_ACCESS_WRITE, 0, 0};
        ASSERT_EQ(device->CreateBuffer(&bd, nullptr, dynamicVertices.put()), S_OK);
        const uint32_t texels[4] = {RED, RED, RED, RED};
        D3D11_TEXTURE2D_DESC td{2, 2, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DYNAMIC,
                                D3D11_BIND_SHADER_RESOURCE, D3D11_CPU_ACCESS_WRITE, 0};
        D3D11_SUBRESOURCE_DATA init{texels, 8, 0};
        ASSERT_EQ(device->CreateTexture2D(&td, &init, texture.put()), S_OK);
        ASSERT_EQ(device->CreateShaderResourceView(texture.get(), nullptr, textureView.put()), S_OK);
        std::vector<uint8_t> ps = texturedPixelBlob();
        ASSERT_EQ(device->CreatePixelShader(ps.data(), ps.size(), nullptr, textured.put()), S_OK);
        D3D11_SAMPLER_DESC s{D3D11_FILTER_MIN_MAG_MIP_POINT, D3D11_TEXTURE_ADDRESS_WRAP, D3D11_TEXTURE_ADDRESS_WRAP,
                             D3D11_TEXTURE_ADDRESS_WRAP, 0, 1, D3D11_COMPARISON_NEVER, {0, 0, 0, 0}, 0, D3D11_FLOAT32_MAX};
        ASSERT_EQ(device->CreateSamplerState(&s, sampler.put()), S_OK);
        auto stencilState = [&](uint32_t pass, uint32_t func, D3D11Ref<D3D11DepthStencilState>& out) {
            D3D11_DEPTH_STENCIL_DESC d{0, D3D11_DEPTH_WRITE_MASK_ZERO, D3D11_COMPARISON_ALWAYS, 1, 0xFF, 0xFF,
                                       {D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP, pass, func},
                                       {D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP, pass, func}};
            ASSERT_EQ(device->CreateDepthStencilState(&d, out.put()), S_OK);
        };
        stencilState(D3D11_STENCIL_OP_INCR, D3D11_COMPARISON_ALWAYS, stencilIncrement);
        stencilState(D3D11_STENCIL_OP_KEEP, D3D11_COMPARISON_EQUAL, stencilEqual);
    }

    void drawDynamic(const std::vector<TestVertex>& v) {
        D3D11_MAPPED_SUBRESOURCE mapped{};
        ASSERT_EQ(context->Map(dynamicVertices.get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped), S_OK);
        std::memcpy(mapped.pData, v.data(), 6 * sizeof(TestVertex));
        context->Unmap(dynamicVertices.get(), 0);
        D3D11Buffer* vbs[] = {dynamicVertices.get()};
        uint32_t stride = sizeof(TestVertex), offset = 0;
        context->IASetVertexBuffers(0, 1, vbs, &stride, &offset);
        context->Draw(6, 0);
    }

    void fillTexture(uint32_t colour) {
        D3D11_MAPPED_SUBRESOURCE mapped{};
        ASSERT_EQ(context->Map(texture.get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped), S_OK);
        const uint32_t row[2] = {colour, colour};
        for (int y = 0; y < 2; ++y) std::memcpy(static_cast<uint8_t*>(mapped.pData) + y * mapped.RowPitch, row, 8);
        context->Unmap(texture.get(), 0);
    }

    // A frame's layers: a clear, one dynamic vertex buffer rewritten between draws, the matrix
    // constants rewritten between draws, depth tests against earlier layers, a texture rewritten
    // after a draw that samples it (which draws what was held), a quad held after that, and a
    // stencil-only write.
    void layers() {
        fillTexture(RED);
        clearColour(HELD_GREY);
        clearDepthStencil(D3D11_CLEAR_DEPTH);  // the stencil keeps the 7 of the run before
        useColourProgram();
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        const float right[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.25f, 0, 0, 1};  // 8 pixels right
        setMatrix(identity);
        drawDynamic(quad(0, 0, 32, 32, 0.25f, RED));
        drawDynamic(quad(16, 16, 48, 48, 0.5f, GREEN));  // behind the red where they overlap
        setMatrix(right);
        drawTriangles(quad(0, 40, 16, 56, 0.5f, BLUE));  // columns 8..23
        setMatrix(identity);
        context->PSSetShader(textured.get(), nullptr, 0);
        D3D11ShaderResourceView* views[] = {textureView.get()};
        context->PSSetShaderResources(0, 1, views);
        D3D11SamplerState* samplers[] = {sampler.get()};
        context->PSSetSamplers(0, 1, samplers);
        drawTriangles(quad(48, 0, 56, 8, 0.5f, WHITE));
        fillTexture(GREEN);
        drawTriangles(quad(56, 0, 64, 8, 0.5f, WHITE));
        context->PSSetShader(colourShader.get(), nullptr, 0);
        drawTriangles(quad(24, 24, 40, 40, 0.3f, BLUE));  // in front of what comes after
        context->OMSetDepthStencilState(stencilIncrement.get(), 0);
        drawTriangles(quad(0, 48, 32, 64, 0.5f, WHITE));  // stencil 8, depth untouched
        context->OMSetDepthStencilState(nullptr, 0);
    }

    std::vector<uint32_t> frame(bool hold) {
        // Nothing of the run before may stand in for what the layers draw.
        clearColour(BLACK);
        context->ClearDepthStencilView(depthView.get(), D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, 0.0f, 7);
        context->holdTargetDraws(hold);
        layers();
        context->holdTargetDraws(false);
        GetParam().end(*this);
        return readBack();
    }

    D3D11Ref<D3D11Buffer> dynamicVertices;
    D3D11Ref<D3D11Texture2D> texture;
    D3D11Ref<D3D11ShaderResourceView> textureView;
    D3D11Ref<D3D11PixelShader> textured;
    D3D11Ref<D3D11SamplerState> sampler;
    D3D11Ref<D3D11DepthStencilState> stencilIncrement, stencilEqual;

public:
    void clearColour(uint32_t rgba) {
        float c[4];
        for (int i = 0; i < 4; ++i) c[i] = float((rgba >> (8 * i)) & 0xFF) / 255.0f;
        context->ClearRenderTargetView(backView.get(), c);
    }
    void clearDepthStencil(uint32_t flags) { context->ClearDepthStencilView(depthView.get(), flags, 1.0f, 0); }
    void drawOver() {
        useColourProgram();
        drawTriangles(quad(8, 8, 40, 40, 0.4f, WHITE));
    }
    void drawWhereStencil(uint32_t value) {
        useColourProgram();
        context->OMSetDepthStencilState(stencilEqual.get(), value);
        drawTriangles(quad(0, 0, 64, 64, 0.5f, GREEN));
        context->OMSetDepthStencilState(nullptr, 0);
    }
};

TEST_P(GlHeldDrawsTest, FrameIsTheOneDrawnAtOnce) {
    const std::vector<uint32_t> atOnce = frame(false);
    const std::vector<uint32_t> held = frame(true);
    for (uint32_t y = 0; y < SIZE; ++y)
        for (uint32_t x = 0; x < SIZE; ++x)
            ASSERT_EQ(pixel(held, x, y), pixel(atOnce, x, y)) << GetParam().name << " at " << x << ", " << y;
}

INSTANTIATE_TEST_SUITE_P(
    Endings, GlHeldDrawsTest,
    ::testing::Values(
        // Read back as they are: every layer shows, the texture as it was when each draw sampled it.
        HeldEnding{"read back", [](GlHeldDrawsTest&) {}},
        // Colour cleared only: the layers' depth still hides the later quad behind the red one.
        HeldEnding{"colour clear",
                   [](GlHeldDrawsTest& h) {
                       h.clearColour(BLACK);
                       h.drawOver();
                   }},
        // Depth cleared only: the layers' colours stay under the later quad.
        HeldEnding{"depth clear",
                   [](GlHeldDrawsTest& h) {
                       h.clearDepthStencil(D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL);
                       h.drawOver();
                   }},
        // Colour and depth cleared but not the stencil a layer wrote: that layer still counts.
        HeldEnding{"clear without stencil",
                   [](GlHeldDrawsTest& h) {
                       h.clearColour(BLUE);
                       h.clearDepthStencil(D3D11_CLEAR_DEPTH);
                       h.drawWhereStencil(8);
                   }},
        // Everything cleared: the layers are covered, and the later quad is on the clear alone.
        HeldEnding{"full clear", [](GlHeldDrawsTest& h) {
                       h.clearColour(BLUE);
                       h.clearDepthStencil(D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL);
                       h.drawOver();
                   }}),
    [](const ::testing::TestParamInfo<HeldEnding>& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

// The frame's layers show where nothing clears them, and a full clear after them leaves only the clear.
TEST_F(GlDeviceTest, HeldDrawsShowUnlessAFullClearComesFirst) {
    context->holdTargetDraws(true);
    clear(HELD_GREY);
    useColourProgram();
    drawTriangles(quad(0, 0, 32, 32, 0.5f, RED));
    context->holdTargetDraws(false);
    std::vector<uint32_t> image = readBack();
    EXPECT_EQ(pixel(image, 8, 8), RED);
    EXPECT_EQ(pixel(image, 48, 48), HELD_GREY);

    context->holdTargetDraws(true);
    drawTriangles(quad(32, 32, 64, 64, 0.5f, GREEN));
    context->holdTargetDraws(false);
    clear(BLUE);
    image = readBack();
    EXPECT_EQ(pixel(image, 8, 8), BLUE);
    EXPECT_EQ(pixel(image, 48, 48), BLUE);
}
