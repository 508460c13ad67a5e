#include <cstring>
#include <functional>
#include <ostream>

#include "d3d11_test_support.h"

// Work the GL device leaves out because it could change nothing (a draw repeated with nothing
// written since, a clear of a texture that holds the clear's value) must never be left out where
// it does change something: each case draws or clears twice where the second time shows.

class GlRepeatsTest;

struct RepeatCase {
    const char* name;
    std::function<void(GlRepeatsTest&)> run;
    uint32_t expected;  // the back buffer's centre afterwards
    friend void PrintTo(const RepeatCase& c, std::ostream* os) { *os << c.name; }
};

class GlRepeatsTest : public GlDeviceTest, public ::testing::WithParamInterface<RepeatCase> {
public:
    // One vertex buffer drawn as often as asked, so that the draws are the same in every binding.
    void drawAgain(int times, uint32_t colour = 0xFF202020u, float z = 0.5f) {
        if (!quadBuffer) {
            std::vector<uint8_t> bytes = vertexBytes(quad(16, 16, 48, 48, z, colour));
            D3D11_BUFFER_DESC bd{uint32_t(bytes.size()), D3D11_USAGE_DEFAULT, D3D11_BIND_VERTEX_BUFFER, 0, 0, 0};
            D3D11_SUBRESOURCE_DATA init{bytes.data(), 0, 0};
            ASSERT_EQ(device->CreateBuffer(&bd, &init, quadBuffer.put()), S_OK);
        }
        useColourProgram();
        D3D11Buffer* buffers[] = {quadBuffer.get()};
        uint32_t stride = sizeof(TestVertex), offset = 0;
        context->IASetVertexBuffers(0, 1, buffers, &stride, &offset);
        for (int i = 0; i < times; ++i) context->Draw(6, 0);
    }
    // Depth test off (the default's LESS would refuse the second draw), added to the target.
    void blendAdditive() {
        useDepth({0, D3D11_DEPTH_WRITE_MASK_ZERO, D3D11_COMPARISON_ALWAYS, 0, 0xFF, 0xFF, {}, {}}, 0);
        D3D11_BLEND_DESC bd{};
        for (auto& rt : bd.RenderTarget)
            rt = {1, D3D11_BLEND_ONE, D3D11_BLEND_ONE, D3D11_BLEND_OP_ADD, D3D11_BLEND_ONE, D3D11_BLEND_ZERO,
                  D3D11_BLEND_OP_ADD, D3D11_COLOR_WRITE_ENABLE_ALL};
        ASSERT_EQ(device->CreateBlendState(&bd, blend.put()), S_OK);
        context->OMSetBlendState(blend.get(), nullptr, 0xFFFFFFFF);
    }
    // Depth test off; the stencil incremented where drawn, or drawn where it equals `ref`.
    void stencil(bool increment, uint32_t ref) {
        const uint32_t pass = increment ? D3D11_STENCIL_OP_INCR : D3D11_STENCIL_OP_KEEP;
        const uint32_t func = increment ? D3D11_COMPARISON_ALWAYS : D3D11_COMPARISON_EQUAL;
        useDepth({0, D3D11_DEPTH_WRITE_MASK_ZERO, D3D11_COMPARISON_ALWAYS, 1, 0xFF, 0xFF,
                  {D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP, pass, func},
                  {D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP, pass, func}},
                 ref);
    }
    void depthLess() { useDepth({1, D3D11_DEPTH_WRITE_MASK_ALL, D3D11_COMPARISON_LESS, 0, 0xFF, 0xFF, {}, {}}, 0); }
    void useDepth(const D3D11_DEPTH_STENCIL_DESC& d, uint32_t ref) {
        D3D11Ref<D3D11DepthStencilState> state;
        ASSERT_EQ(device->CreateDepthStencilState(&d, state.put()), S_OK);
        context->OMSetDepthStencilState(state.get(), ref);
        states.push_back(state);
    }
    void clearTo(uint32_t rgba) { clear(rgba); }
    void clearDepth() { context->ClearDepthStencilView(depthView.get(), D3D11_CLEAR_DEPTH, 1.0f, 0); }
    void shift(float dx) {
        const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, dx, 0, 0, 1};
        setMatrix(m);
    }

    D3D11Ref<D3D11Buffer> quadBuffer;
    D3D11Ref<D3D11BlendState> blend;
    std::vector<D3D11Ref<D3D11DepthStencilState>> states;
};

TEST_P(GlRepeatsTest, SecondTimeShows) {
    clear(BLACK);
    GetParam().run(*this);
    EXPECT_EQ(pixel(readBack(), 32, 32), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GlRepeatsTest,
    ::testing::Values(
        // Control: an opaque draw made twice shows once.
        RepeatCase{"opaque twice", [](GlRepeatsTest& t) { t.drawAgain(2); }, 0xFF202020u},
        RepeatCase{"blended twice adds twice", [](GlRepeatsTest& t) { t.blendAdditive(); t.drawAgain(2); },
                   0xFF404040u},
        // The stencil counts both draws; the quad is then drawn where it holds 2.
        RepeatCase{"stencil written twice",
                   [](GlRepeatsTest& t) {
                       t.stencil(true, 0);
                       t.drawAgain(2, BLACK);
                       t.stencil(false, 2);
                       t.quadBuffer.reset();
                       t.drawAgain(1, GREEN);
                   },
                   GREEN},
        // The same buffer with its constants changed in between: the first lies off the target, the
        // second covers the centre.
        RepeatCase{"constants changed between",
                   [](GlRepeatsTest& t) {
                       t.shift(2.0f);
                       t.drawAgain(1, RED);
                       t.shift(0.0f);
                       t.drawAgain(1, RED);
                   },
                   RED},
        // Cleared, drawn into, cleared to the same colour: the second clear is made.
        RepeatCase{"clear after a draw", [](GlRepeatsTest& t) { t.drawAgain(1, RED); t.clearTo(BLACK); }, BLACK},
        // The depth cleared to 1, written nearer, cleared to 1 again: a farther quad then passes.
        RepeatCase{"depth cleared after a draw",
                   [](GlRepeatsTest& t) {
                       t.depthLess();
                       t.clearDepth();
                       t.drawAgain(1, RED, 0.2f);
                       t.clearDepth();
                       t.quadBuffer.reset();
                       t.drawAgain(1, GREEN, 0.6f);
                   },
                   GREEN}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });
