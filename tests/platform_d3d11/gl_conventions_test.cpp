/*
 * Draws simple quads and issues clears through the D3D11 interfaces over GL, then reads the target
 * back and checks single pixels, so that each place where the two APIs differ shows up as a wrong
 * colour. The differences covered are the row order, the viewport and scissor origin, the depth
 * range, the winding of front faces and what a clear obeys. The tests share the fixture's device,
 * context, back buffer and depth view, and mostly run in the same order: clear, bind the program,
 * set the state under test, draw, read back. Pixels are picked just inside and just outside an
 * edge, so an offset of one row or column fails too.
 */
#include <cstring>

#include "d3d11_test_support.h"

namespace {

// Failures are recorded with EXPECT because ASSERT returns without a value and cannot be used in a
// function that returns one; the test then runs on with whatever reference is left.
D3D11Ref<D3D11RasterizerState> rasterizer(D3D11Device* device, uint32_t cull, bool counterClockwise,
                                          bool scissor = false) {
    // The fields are positional: after the winding come three zero depth biases, then depth
    // clipping switched on, then the scissor switch.
    D3D11_RASTERIZER_DESC d{D3D11_FILL_SOLID, cull, counterClockwise, 0, 0, 0, 1, scissor, 0, 0};
    D3D11Ref<D3D11RasterizerState> state;
    EXPECT_EQ(device->CreateRasterizerState(&d, state.put()), S_OK);
    return state;
}

}  // namespace

TEST_F(GlDeviceTest, ClearReadsBackEveryPixel) {
    // The read-back word has red in its lowest byte: 1.0, 0.0, 0.5, 1.0 become FF, 00, 80, FF,
    // where 0.5 * 255 = 127.5 is stored as 128.
    float colour[4] = {1.0f, 0.0f, 0.5f, 1.0f};
    context->ClearRenderTargetView(backView.get(), colour);
    std::vector<uint32_t> image = readBack();
    for (uint32_t p : image) ASSERT_EQ(p, 0xFF8000FFu);
}

// A GL clear obeys the scissor and the write masks, while a D3D11 clear ignores both, so the clear
// has to work around state that earlier draws left in GL.
TEST_F(GlDeviceTest, ClearsIgnoreScissorAndWriteMasks) {
    clear(BLUE);
    D3D11Ref<D3D11RasterizerState> rs = rasterizer(device.get(), D3D11_CULL_NONE, false, true);
    D3D11_RECT rect{0, 0, 4, 4};
    context->RSSetState(rs.get());
    context->RSSetScissorRects(1, &rect);
    D3D11_BLEND_DESC bd{};
    // Blending is off and the last field, the colour write mask, is 0, so draws leave the colour
    // buffer as it is.
    bd.RenderTarget[0] = {0, D3D11_BLEND_ONE, D3D11_BLEND_ZERO, D3D11_BLEND_OP_ADD, D3D11_BLEND_ONE, D3D11_BLEND_ZERO,
                          D3D11_BLEND_OP_ADD, 0};
    D3D11Ref<D3D11BlendState> noWrites;
    ASSERT_EQ(device->CreateBlendState(&bd, noWrites.put()), S_OK);
    context->OMSetBlendState(noWrites.get(), nullptr, 0xFFFFFFFF);
    // Depth testing stays on while depth writes are off and the stencil write mask is 0; the
    // literal faces mean keep, keep, keep, always.
    D3D11_DEPTH_STENCIL_DESC dd{1, D3D11_DEPTH_WRITE_MASK_ZERO, D3D11_COMPARISON_LESS, 1, 0xFF, 0x00,
                                {1, 1, 1, 8}, {1, 1, 1, 8}};
    D3D11Ref<D3D11DepthStencilState> noDepthWrites;
    ASSERT_EQ(device->CreateDepthStencilState(&dd, noDepthWrites.put()), S_OK);
    context->OMSetDepthStencilState(noDepthWrites.get(), 0);
    useColourProgram();
    drawTriangles(quad(0, 0, 4, 4, 0.5f, RED));  // applies the masks to GL

    float white[4] = {1, 1, 1, 1};
    context->ClearRenderTargetView(backView.get(), white);
    std::vector<uint32_t> image = readBack();
    EXPECT_EQ(pixel(image, 0, 0), WHITE);
    // The far corner lies outside the 4 x 4 scissor, so it turns white only if the clear ignored
    // the rectangle as well as the mask.
    EXPECT_EQ(pixel(image, 63, 63), WHITE);

    // The depth clear reaches the whole buffer too: a far draw passes LESS only where depth was reset.
    context->ClearDepthStencilView(depthView.get(), D3D11_CLEAR_DEPTH, 0.25f, 0);
    // Null states bring back the defaults, including a LESS depth test and full colour writes, so
    // that depth alone decides whether the green quad shows. At (40, 40), outside the scissor, a
    // clear held to the rectangle would have left the old depth.
    context->RSSetState(nullptr);
    context->OMSetBlendState(nullptr, nullptr, 0xFFFFFFFF);
    context->OMSetDepthStencilState(nullptr, 0);
    drawTriangles(quad(0, 0, 64, 64, 0.5f, GREEN));
    image = readBack();
    EXPECT_EQ(pixel(image, 40, 40), WHITE) << "depth 0.5 must lose against the cleared 0.25";
}

// Clears of bound views go through the draws' framebuffer; a view in slot 1, or one bound beside a
// view of another size, is still cleared whole and alone.
TEST_F(GlDeviceTest, ClearsOfBoundViewsReachTheWholeViewAndNoOther) {
    auto target = [this](uint32_t size, DXGI_FORMAT format, uint32_t bind, D3D11Ref<D3D11Texture2D>* texture) {
        D3D11_TEXTURE2D_DESC d{size, size, 1, 1, format, {1, 0}, D3D11_USAGE_DEFAULT, bind, 0, 0};
        EXPECT_EQ(device->CreateTexture2D(&d, nullptr, texture->put()), S_OK);
    };
    D3D11Ref<D3D11Texture2D> second, smallDepth;
    target(SIZE, DXGI_FORMAT_R8G8B8A8_UNORM, D3D11_BIND_RENDER_TARGET, &second);
    // GL limits rendering to the area shared by attachments of different sizes. With this
    // half-size depth buffer attached, a clear through the draws' framebuffer would miss the rest
    // of the back buffer.
    target(SIZE / 2, DXGI_FORMAT_D24_UNORM_S8_UINT, D3D11_BIND_DEPTH_STENCIL, &smallDepth);
    D3D11Ref<D3D11RenderTargetView> secondView;
    D3D11Ref<D3D11DepthStencilView> smallDepthView;
    ASSERT_EQ(device->CreateRenderTargetView(second.get(), nullptr, secondView.put()), S_OK);
    ASSERT_EQ(device->CreateDepthStencilView(smallDepth.get(), nullptr, smallDepthView.put()), S_OK);
    const float red[4] = {1, 0, 0, 1}, green[4] = {0, 1, 0, 1};

    clear(BLUE);
    D3D11RenderTargetView* both[] = {backView.get(), secondView.get()};
    context->OMSetRenderTargets(2, both, depthView.get());
    // The cleared view sits in slot 1, so the clear must pick that attachment; clearing slot 0 or
    // both would turn the blue back buffer red.
    context->ClearRenderTargetView(secondView.get(), red);
    for (uint32_t p : readBack(second.get())) ASSERT_EQ(p, RED);
    for (uint32_t p : readBack()) ASSERT_EQ(p, BLUE);

    D3D11RenderTargetView* back[] = {backView.get()};
    context->OMSetRenderTargets(1, back, smallDepthView.get());
    context->ClearRenderTargetView(backView.get(), green);
    context->ClearDepthStencilView(smallDepthView.get(), D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, 1.0f, 0);
    // Reading after both clears also shows that clearing the smaller depth view leaves the colour
    // alone.
    for (uint32_t p : readBack()) ASSERT_EQ(p, GREEN);
}

// A present shows a buffer known to hold one colour by clearing the window to it: known from the
// swap chain's new buffer (black) and from a clear of all of it, forgotten at any other write.
TEST_F(GlDeviceTest, BackBufferOfOneColourIsKnownUntilWrittenOtherwise) {
    // This has to come before the test's first clear or draw, as it looks at the state of the new
    // buffer.
    EXPECT_TRUE(backBuffer->oneColour);
    // The remembered colour is the stored one, not the requested one: 0.5 becomes 128/255, 0.25
    // becomes 64 (hex 40), and 1.5 is clamped to 1.0.
    const float grey[4] = {0.5f, 0.25f, 1.5f, 1.0f};
    context->ClearRenderTargetView(backView.get(), grey);
    ASSERT_TRUE(backBuffer->oneColour);
    EXPECT_EQ(backBuffer->oneColourRgba[0], 128.0f / 255.0f) << "as the buffer holds it";
    EXPECT_EQ(backBuffer->oneColourRgba[2], 1.0f);
    const uint32_t held = readBack()[0];
    EXPECT_EQ(held, 0xFFFF4080u);
    EXPECT_TRUE(backBuffer->oneColour) << "reading it back is no write";

    useColourProgram();
    drawTriangles(quad(0, 0, 4, 4, 0.5f, RED));
    EXPECT_FALSE(backBuffer->oneColour);
    // A full clear comes before each further kind of write, so that the flag found false
    // afterwards is due to that write and not to the one before it.
    clear(BLUE);
    const uint32_t red[4] = {RED, RED, RED, RED};
    // The box covers 2 x 2 pixels, and the source pitch of 8 bytes is two 4-byte pixels, so four
    // words are enough.
    D3D11_BOX box{0, 0, 0, 2, 2, 1};
    context->UpdateSubresource(backBuffer.get(), 0, &box, red, 8, 0);
    EXPECT_FALSE(backBuffer->oneColour);
    clear(BLUE);
    D3D11_TEXTURE2D_DESC d;
    // Reusing the back buffer's own description gives a texture of equal size and format, which
    // CopyResource requires.
    backBuffer->GetDesc(&d);
    D3D11Ref<D3D11Texture2D> other;
    ASSERT_EQ(device->CreateTexture2D(&d, nullptr, other.put()), S_OK);
    context->CopyResource(backBuffer.get(), other.get());
    EXPECT_FALSE(backBuffer->oneColour);

    // Only whole 8-bit colour buffers are followed.
    D3D11_TEXTURE2D_DESC f{SIZE, SIZE, 1, 1, DXGI_FORMAT_R32G32B32A32_FLOAT, {1, 0}, D3D11_USAGE_DEFAULT,
                           D3D11_BIND_RENDER_TARGET, 0, 0};
    D3D11Ref<D3D11Texture2D> wide;
    D3D11Ref<D3D11RenderTargetView> wideView;
    ASSERT_EQ(device->CreateTexture2D(&f, nullptr, wide.put()), S_OK);
    ASSERT_EQ(device->CreateRenderTargetView(wide.get(), nullptr, wideView.put()), S_OK);
    context->ClearRenderTargetView(wideView.get(), grey);
    EXPECT_FALSE(wide->oneColour);
}

// GL counts rows from the bottom. Without a correction the quad would land in rows 48 to 63, and
// (10, 63) would be red in place of (10, 0).
TEST_F(GlDeviceTest, RowZeroIsTheTopOfTheTarget) {
    clear(BLACK);
    useColourProgram();
    drawTriangles(quad(0, 0, 64, 16, 0.5f, RED));  // the top quarter
    std::vector<uint32_t> image = readBack();
    EXPECT_EQ(pixel(image, 10, 0), RED);
    EXPECT_EQ(pixel(image, 10, 15), RED);
    EXPECT_EQ(pixel(image, 10, 16), BLACK);
    EXPECT_EQ(pixel(image, 10, 63), BLACK);
}

TEST_F(GlDeviceTest, ViewportOriginIsTheTopLeft) {
    clear(BLACK);
    useColourProgram();
    // The viewport covers columns 8 to 23 and rows 4 to 19. With its origin taken from the bottom
    // it would cover rows 44 to 59, and (8, 4) would stay black.
    D3D11_VIEWPORT v{8, 4, 16, 16, 0, 1};
    context->RSSetViewports(1, &v);
    drawTriangles(quad(0, 0, 64, 64, 0.5f, GREEN));  // the whole viewport
    std::vector<uint32_t> image = readBack();
    EXPECT_EQ(pixel(image, 8, 4), GREEN);
    EXPECT_EQ(pixel(image, 23, 19), GREEN);
    EXPECT_EQ(pixel(image, 7, 4), BLACK);
    EXPECT_EQ(pixel(image, 8, 3), BLACK);
    EXPECT_EQ(pixel(image, 24, 20), BLACK);
}

// Four bands of 16 columns each test one depth. Under GL's default clip range of -1 to 1 the band
// at -0.01 would be visible, so (24, 32) tells the two ranges apart.
TEST_F(GlDeviceTest, DepthRunsFromZeroToOne) {
    clear(BLACK);
    useColourProgram();
    drawTriangles(quad(0, 0, 16, 64, 0.0f, RED));     // the near plane is inside
    drawTriangles(quad(16, 0, 32, 64, -0.01f, RED));  // in front of it is clipped
    drawTriangles(quad(32, 0, 48, 64, 0.99f, RED));
    drawTriangles(quad(48, 0, 64, 64, 1.01f, RED));  // beyond the far plane is clipped
    std::vector<uint32_t> image = readBack();
    EXPECT_EQ(pixel(image, 8, 32), RED);
    EXPECT_EQ(pixel(image, 24, 32), BLACK);
    EXPECT_EQ(pixel(image, 40, 32), RED);
    EXPECT_EQ(pixel(image, 56, 32), BLACK);
}

TEST_F(GlDeviceTest, ViewportDepthRangeMapsDepth) {
    clear(BLACK);
    useColourProgram();
    // Depth 0.5 through a viewport of depth 0.5 to 1 lands at 0.75: it passes a clear to 0.8, not to 0.7.
    D3D11_VIEWPORT v{0, 0, 64, 64, 0.5f, 1.0f};
    // The range applies to drawn depth and not to the clear values. If it were ignored, 0.5 would
    // pass both clears and (48, 32) would be red.
    context->RSSetViewports(1, &v);
    context->ClearDepthStencilView(depthView.get(), D3D11_CLEAR_DEPTH, 0.8f, 0);
    drawTriangles(quad(0, 0, 32, 64, 0.5f, RED));
    // This resets depth on the left half too, but the red already drawn there stays, so one
    // read-back serves both draws.
    context->ClearDepthStencilView(depthView.get(), D3D11_CLEAR_DEPTH, 0.7f, 0);
    drawTriangles(quad(32, 0, 64, 64, 0.5f, RED));
    std::vector<uint32_t> image = readBack();
    EXPECT_EQ(pixel(image, 16, 32), RED);
    EXPECT_EQ(pixel(image, 48, 32), BLACK);
}

// One cull mode with one choice of front winding, and which of the two drawn windings should then
// survive.
struct CullCase {
    uint32_t cull;
    bool counterClockwise;
    bool clockwiseDrawn;
    bool counterClockwiseDrawn;
};

class GlCullTest : public GlDeviceTest, public ::testing::WithParamInterface<CullCase> {};

// Draws a clockwise quad on the left and a counterclockwise one on the right, so one image shows
// what a mode does to both. Rendering upside down also reverses the winding, so a row flip that is
// not matched in the front-face setting fails here.
TEST_P(GlCullTest, WindingOnScreenDecides) {
    const CullCase& c = GetParam();
    clear(BLACK);
    useColourProgram();
    D3D11Ref<D3D11RasterizerState> rs = rasterizer(device.get(), c.cull, c.counterClockwise);
    context->RSSetState(rs.get());
    std::vector<TestVertex> clockwise = quad(0, 0, 32, 64, 0.5f, RED);
    std::vector<TestVertex> counter = quad(32, 0, 64, 64, 0.5f, GREEN);
    // Exchanging two corners of a triangle reverses its winding without moving it. The quad is two
    // separate triangles, so each needs its own swap.
    std::swap(counter[1], counter[2]);
    std::swap(counter[4], counter[5]);
    drawTriangles(clockwise);
    drawTriangles(counter);
    std::vector<uint32_t> image = readBack();
    EXPECT_EQ(pixel(image, 16, 32), c.clockwiseDrawn ? RED : BLACK);
    EXPECT_EQ(pixel(image, 48, 32), c.counterClockwiseDrawn ? GREEN : BLACK);
}

// With the flag false, clockwise faces are the front, so BACK drops the counterclockwise quad.
// Setting the flag swaps the two outcomes, and NONE keeps both.
INSTANTIATE_TEST_SUITE_P(Modes, GlCullTest,
                         ::testing::Values(CullCase{D3D11_CULL_BACK, false, true, false},
                                           CullCase{D3D11_CULL_FRONT, false, false, true},
                                           CullCase{D3D11_CULL_NONE, false, true, true},
                                           CullCase{D3D11_CULL_BACK, true, false, true},
                                           CullCase{D3D11_CULL_FRONT, true, true, false}));

// A null state means the D3D11 defaults, where clockwise is the front and back faces are culled,
// unlike GL, where culling starts out disabled.
TEST_F(GlDeviceTest, NullRasterizerStateCullsBackFaces) {
    clear(BLACK);
    useColourProgram();
    std::vector<TestVertex> counter = quad(0, 0, 64, 64, 0.5f, GREEN);
    std::swap(counter[1], counter[2]);
    std::swap(counter[4], counter[5]);
    drawTriangles(counter);
    EXPECT_EQ(pixel(readBack(), 32, 32), BLACK);
}

TEST_F(GlDeviceTest, ScissorRectangleIsInTopLeftPixels) {
    clear(BLACK);
    useColourProgram();
    D3D11Ref<D3D11RasterizerState> rs = rasterizer(device.get(), D3D11_CULL_BACK, false, true);
    context->RSSetState(rs.get());
    // Right and bottom are exclusive: columns 8 to 23 and rows 4 to 11 are drawn, so (24, 11) and
    // (8, 12) are the first pixels outside.
    D3D11_RECT rect{8, 4, 24, 12};
    context->RSSetScissorRects(1, &rect);
    drawTriangles(quad(0, 0, 64, 64, 0.5f, GREEN));
    std::vector<uint32_t> image = readBack();
    EXPECT_EQ(pixel(image, 8, 4), GREEN);
    EXPECT_EQ(pixel(image, 23, 11), GREEN);
    EXPECT_EQ(pixel(image, 7, 4), BLACK);
    EXPECT_EQ(pixel(image, 8, 3), BLACK);
    EXPECT_EQ(pixel(image, 24, 11), BLACK);
    EXPECT_EQ(pixel(image, 8, 12), BLACK);
    EXPECT_EQ(pixel(image, 40, 40), BLACK);

    // Scissor off in the state: the rectangle no longer limits drawing.
    context->RSSetState(nullptr);
    drawTriangles(quad(0, 0, 64, 64, 0.5f, RED));
    EXPECT_EQ(pixel(readBack(), 40, 40), RED);
}
