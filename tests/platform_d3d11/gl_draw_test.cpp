/*
 * Runs whole drawing set-ups through the D3D11 interfaces over GL and compares pixels of the
 * result with values worked out by hand. Resources are created on the device, bound on the
 * context, drawn, and read back from the target or through a staging copy. Between them the tests
 * cover indexed and textured drawing, blending, stencil and depth state, mapping of dynamic
 * resources, mip levels, rendering to a texture, the separation of the shader stages, and creation
 * on several threads. State set on the context stays until it is replaced, so many tests first
 * bind the fixture's colour program and then override single parts of it.
 */
#include <cstring>
#include <thread>

#include "d3d11_test_support.h"

namespace {

// Makes a texture with one mip level from rows packed without gaps, so the pitch is w * 4 bytes
// and the vector must hold at least w * h pixels. CPU write access is requested only for dynamic
// usage, because D3D11 refuses it on default textures and requires it on dynamic ones.
D3D11Ref<D3D11Texture2D> makeTexture(D3D11Device* device, uint32_t w, uint32_t h, const std::vector<uint32_t>& pixels,
                                     uint32_t usage = D3D11_USAGE_DEFAULT) {
    D3D11_TEXTURE2D_DESC d{w, h, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, usage, D3D11_BIND_SHADER_RESOURCE,
                           usage == D3D11_USAGE_DYNAMIC ? uint32_t(D3D11_CPU_ACCESS_WRITE) : 0u, 0};
    D3D11_SUBRESOURCE_DATA init{pixels.data(), w * 4, 0};
    D3D11Ref<D3D11Texture2D> texture;
    EXPECT_EQ(device->CreateTexture2D(&d, &init, texture.put()), S_OK);
    return texture;
}

// Point filtering returns a texel's exact colour, so tests can compare for equality even close to
// the border between two texels.
D3D11Ref<D3D11SamplerState> pointSampler(D3D11Device* device) {
    D3D11_SAMPLER_DESC s{D3D11_FILTER_MIN_MAG_MIP_POINT, D3D11_TEXTURE_ADDRESS_WRAP, D3D11_TEXTURE_ADDRESS_WRAP,
                         D3D11_TEXTURE_ADDRESS_WRAP, 0, 1, D3D11_COMPARISON_NEVER, {0, 0, 0, 0}, 0, D3D11_FLOAT32_MAX};
    D3D11Ref<D3D11SamplerState> sampler;
    EXPECT_EQ(device->CreateSamplerState(&s, sampler.put()), S_OK);
    return sampler;
}

}  // namespace

// The engine's quad: 24-byte vertices, 32-bit indices, a 2 x 2 texture and a row-major matrix that
// scales by a half and moves right and up.
TEST_F(GlDeviceTest, IndexedTexturedQuadUnderRowMajorMatrix) {
    // The grey background differs from every colour the quad can produce, so a pixel the quad
    // missed cannot pass for a drawn one.
    const uint32_t grey = 0xFF404040u, yellow = 0xFF00FFFFu;
    clear(grey);
    // Texture rows top to bottom: red, green / blue, white.
    D3D11Ref<D3D11Texture2D> texture = makeTexture(device.get(), 2, 2, {RED, GREEN, BLUE, WHITE});
    D3D11Ref<D3D11ShaderResourceView> view;
    ASSERT_EQ(device->CreateShaderResourceView(texture.get(), nullptr, view.put()), S_OK);
    std::vector<uint8_t> ps = texturedPixelBlob();
    D3D11Ref<D3D11PixelShader> textured;
    ASSERT_EQ(device->CreatePixelShader(ps.data(), ps.size(), nullptr, textured.put()), S_OK);
    D3D11Ref<D3D11SamplerState> sampler = pointSampler(device.get());

    // A quad over the whole target before the matrix; the vertex colour is yellow (bytes FF FF 00 FF),
    // so texels keep their red and green and lose their blue.
    std::vector<TestVertex> v = {{-1, 1, 0.5f, yellow, 0, 0}, {1, 1, 0.5f, yellow, 1, 0},
                                 {1, -1, 0.5f, yellow, 1, 1}, {-1, -1, 0.5f, yellow, 0, 1}};
    std::vector<uint8_t> bytes = vertexBytes(v);
    // Corners 0, 1, 2 and 0, 2, 3 both run clockwise on screen, so back-face culling keeps both
    // triangles.
    const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
    D3D11_BUFFER_DESC vbd{uint32_t(bytes.size()), D3D11_USAGE_DEFAULT, D3D11_BIND_VERTEX_BUFFER, 0, 0, 0};
    D3D11_BUFFER_DESC ibd{sizeof indices, D3D11_USAGE_DEFAULT, D3D11_BIND_INDEX_BUFFER, 0, 0, 0};
    D3D11_SUBRESOURCE_DATA vinit{bytes.data(), 0, 0}, iinit{indices, 0, 0};
    D3D11Ref<D3D11Buffer> vb, ib;
    ASSERT_EQ(device->CreateBuffer(&vbd, &vinit, vb.put()), S_OK);
    ASSERT_EQ(device->CreateBuffer(&ibd, &iinit, ib.put()), S_OK);

    useColourProgram();
    // Positions are row vectors: x becomes 0.5 * x + 0.5, so -1 goes to 0 and 1 stays at 1, and y
    // likewise. Read as its transpose, the matrix would feed the translation into w instead of x
    // and y.
    const float m[16] = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1, 0, 0.5f, 0.5f, 0, 1};  // translation in 12..14
    setMatrix(m);
    // Set after the colour program so that the textured shader is the pixel shader left bound for
    // the draw, while the vertex stage stays as it was.
    context->PSSetShader(textured.get(), nullptr, 0);
    D3D11ShaderResourceView* views[] = {view.get()};
    context->PSSetShaderResources(0, 1, views);
    D3D11SamplerState* samplers[] = {sampler.get()};
    context->PSSetSamplers(0, 1, samplers);
    D3D11Buffer* vbs[] = {vb.get()};
    // A vertex is three floats, a 4-byte colour and two floats: 12 + 4 + 8 = 24 bytes.
    uint32_t stride = 24, offset = 0;
    context->IASetVertexBuffers(0, 1, vbs, &stride, &offset);
    context->IASetIndexBuffer(ib.get(), DXGI_FORMAT_R32_UINT, 0);
    context->DrawIndexed(6, 0, 0);

    // NDC x 0..1, y 0..1 is pixel columns 32..63 and rows 0..31.
    std::vector<uint32_t> image = readBack();
    EXPECT_EQ(pixel(image, 34, 2), RED);
    EXPECT_EQ(pixel(image, 61, 2), GREEN);
    // The lower left texel is blue, and yellow removes the blue, which leaves black. The white
    // texel to its right becomes yellow.
    EXPECT_EQ(pixel(image, 34, 29), BLACK);
    EXPECT_EQ(pixel(image, 61, 29), yellow);
    // Column 31 and row 32 are the first ones outside the quad, so a shift by one pixel to the
    // left or down would show here.
    EXPECT_EQ(pixel(image, 31, 16), grey);
    EXPECT_EQ(pixel(image, 40, 32), grey);
    EXPECT_EQ(pixel(image, 16, 48), grey);
}

// One pair of colour blend factors with its source, target and expected result; the colours are
// words with red in the lowest byte and alpha in the highest.
struct BlendCase {
    const char* name;
    uint32_t src, dest;
    uint32_t drawn;        // colour drawn over
    uint32_t background;   // cleared colour
    uint32_t expected;
};

class GlBlendTest : public GlDeviceTest, public ::testing::WithParamInterface<BlendCase> {};

// Clears to the background, draws one quad over it with the case's factors and compares the centre
// pixel.
TEST_P(GlBlendTest, CombinesWithTheTarget) {
    const BlendCase& c = GetParam();
    clear(c.background);
    D3D11_BLEND_DESC bd{};
    // Each slot gets the same settings. Independent blending is left at zero by the initialiser,
    // so slot 0 is the one that counts.
    for (auto& rt : bd.RenderTarget)
        rt = {1, c.src, c.dest, D3D11_BLEND_OP_ADD, D3D11_BLEND_ONE, D3D11_BLEND_ZERO, D3D11_BLEND_OP_ADD,
              D3D11_COLOR_WRITE_ENABLE_ALL};
    D3D11Ref<D3D11BlendState> blend;
    ASSERT_EQ(device->CreateBlendState(&bd, blend.put()), S_OK);
    context->OMSetBlendState(blend.get(), nullptr, 0xFFFFFFFF);
    useColourProgram();
    drawTriangles(quad(0, 0, 64, 64, 0.5f, c.drawn));
    uint32_t got = pixel(readBack(), 32, 32);
    // Alpha is left out: its factors are ONE and ZERO, so the target takes the drawn alpha, 0x80
    // in the first case, and not the FF in the expected word. The margin of 2 allows for rounding.
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(int((got >> (8 * channel)) & 0xFF), int((c.expected >> (8 * channel)) & 0xFF), 2)
            << c.name << " channel " << channel;
}

// Worked by channel, the additive case gives red 0x80 + 0x40 = 0xC0, and the multiply case gives
// red 0x80 * 0x80 / 0xFF, about 0x40. For inverse alpha, the source alpha 0x40 keeps 0xBF of red
// and 0x40 of the green target, which is the sum written in the table. The generated test names
// use the index, as the case names contain spaces, which a test name may not.
INSTANTIATE_TEST_SUITE_P(
    Modes, GlBlendTest,
    ::testing::Values(
        // Half-transparent red over blue: half of each.
        BlendCase{"alpha", D3D11_BLEND_SRC_ALPHA, D3D11_BLEND_INV_SRC_ALPHA, 0x800000FFu, BLUE, 0xFF7F0080u},
        BlendCase{"additive", D3D11_BLEND_ONE, D3D11_BLEND_ONE, 0xFF000080u, 0xFF400040u, 0xFF4000C0u},
        BlendCase{"multiply", D3D11_BLEND_DEST_COLOR, D3D11_BLEND_ZERO, 0xFF80FF80u, 0xFFFF8080u, 0xFF808040u},
        BlendCase{"inverse alpha", D3D11_BLEND_INV_SRC_ALPHA, D3D11_BLEND_SRC_ALPHA, 0x400000FFu, 0xFF00FF00u,
                  0xFF00403Fu + 0x80},
        BlendCase{"zero one keeps the target", D3D11_BLEND_ZERO, D3D11_BLEND_ONE, RED, GREEN, GREEN}),
    [](const ::testing::TestParamInfo<BlendCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(GlDeviceTest, StencilIncrementAndDecrement) {
    clear(BLACK);  // stencil 0
    useColourProgram();
    D3D11_BLEND_DESC keepColour{};
    // Blending is off and the write mask is 0, so the counting draws change the stencil and leave
    // the colour black.
    keepColour.RenderTarget[0] = {0, 2, 1, 1, 2, 1, 1, 0};
    D3D11Ref<D3D11BlendState> noColour;
    ASSERT_EQ(device->CreateBlendState(&keepColour, noColour.put()), S_OK);
    // Builds a state with depth testing off, so a pixel that passes the stencil test gets the pass
    // operation. Both faces are set alike, which makes the winding irrelevant.
    auto stencilState = [&](uint32_t pass, uint32_t func) {
        D3D11_DEPTH_STENCIL_DESC d{0, D3D11_DEPTH_WRITE_MASK_ZERO, D3D11_COMPARISON_ALWAYS, 1, 0xFF, 0xFF,
                                   {D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP, pass, func},
                                   {D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP, pass, func}};
        D3D11Ref<D3D11DepthStencilState> s;
        EXPECT_EQ(device->CreateDepthStencilState(&d, s.put()), S_OK);
        return s;
    };
    D3D11Ref<D3D11DepthStencilState> incr = stencilState(D3D11_STENCIL_OP_INCR, D3D11_COMPARISON_ALWAYS);
    D3D11Ref<D3D11DepthStencilState> decr = stencilState(D3D11_STENCIL_OP_DECR, D3D11_COMPARISON_ALWAYS);
    // Comparing with KEEP leaves the counts alone, so the four marking draws below do not disturb
    // each other and could run in any order.
    D3D11Ref<D3D11DepthStencilState> equal = stencilState(D3D11_STENCIL_OP_KEEP, D3D11_COMPARISON_EQUAL);

    context->OMSetBlendState(noColour.get(), nullptr, 0xFFFFFFFF);
    context->OMSetDepthStencilState(incr.get(), 0);
    drawTriangles(quad(0, 0, 48, 64, 0.5f, RED));   // columns 0..47: 1
    drawTriangles(quad(16, 0, 64, 64, 0.5f, RED));  // 16..47: 2, 48..63: 1
    context->OMSetDepthStencilState(decr.get(), 0);
    drawTriangles(quad(0, 0, 16, 64, 0.5f, RED));  // 0..15: 0
    // D3D11's DECR wraps from 0 to 255, while GL's plain decrement stops at 0. A clamped count
    // would leave 0 here, and (4, 10) would come out blue, not white.
    drawTriangles(quad(0, 0, 8, 64, 0.5f, RED));   // 0..7: wraps to 255

    context->OMSetBlendState(nullptr, nullptr, 0xFFFFFFFF);
    const std::pair<uint32_t, uint32_t> marks[] = {{0, BLUE}, {1, GREEN}, {2, RED}, {255, WHITE}};
    // Each pass covers the whole target but paints only where the count equals its reference. That
    // gives white in columns 0 to 7, blue in 8 to 15, red in 16 to 47 and green in 48 to 63.
    for (auto [ref, colour] : marks) {
        context->OMSetDepthStencilState(equal.get(), ref);
        drawTriangles(quad(0, 0, 64, 64, 0.5f, colour));
    }
    std::vector<uint32_t> image = readBack();
    EXPECT_EQ(pixel(image, 4, 10), WHITE);
    EXPECT_EQ(pixel(image, 12, 10), BLUE);
    EXPECT_EQ(pixel(image, 30, 10), RED);
    EXPECT_EQ(pixel(image, 56, 10), GREEN);
}

TEST_F(GlDeviceTest, DepthLessEqualPassesEqualDepth) {
    clear(BLACK);
    useColourProgram();
    auto depthState = [&](uint32_t func) {
        // Stencil is switched off by the zero after the comparison, so the masks and face settings
        // behind it have no effect.
        D3D11_DEPTH_STENCIL_DESC d{1, D3D11_DEPTH_WRITE_MASK_ALL, func, 0, 0xFF, 0xFF, {1, 1, 1, 8}, {1, 1, 1, 8}};
        D3D11Ref<D3D11DepthStencilState> s;
        EXPECT_EQ(device->CreateDepthStencilState(&d, s.put()), S_OK);
        return s;
    };
    D3D11Ref<D3D11DepthStencilState> lessEqual = depthState(D3D11_COMPARISON_LESS_EQUAL);
    D3D11Ref<D3D11DepthStencilState> less = depthState(D3D11_COMPARISON_LESS);
    // Lays down depth 0.5 over the whole target, which the later draws meet as an equal, nearer or
    // farther value.
    drawTriangles(quad(0, 0, 64, 64, 0.5f, RED));
    context->OMSetDepthStencilState(lessEqual.get(), 0);
    drawTriangles(quad(0, 0, 32, 64, 0.5f, GREEN));
    context->OMSetDepthStencilState(less.get(), 0);
    // The same depth under LESS is rejected, so red stays in columns 32 to 47; the blue quad at
    // 0.25 then wins columns 48 to 63.
    drawTriangles(quad(32, 0, 64, 64, 0.5f, GREEN));
    drawTriangles(quad(48, 0, 64, 64, 0.25f, BLUE));
    context->OMSetDepthStencilState(lessEqual.get(), 0);
    // LESS_EQUAL must still reject a farther value: 0.75 against the stored 0.5 fails, and column
    // 8 keeps its green.
    drawTriangles(quad(0, 0, 16, 64, 0.75f, BLUE));  // behind
    std::vector<uint32_t> image = readBack();
    EXPECT_EQ(pixel(image, 8, 32), GREEN);
    EXPECT_EQ(pixel(image, 24, 32), GREEN);
    EXPECT_EQ(pixel(image, 40, 32), RED);
    EXPECT_EQ(pixel(image, 56, 32), BLUE);
}

// One dynamic buffer rewritten with WRITE_DISCARD before each of many draws in a frame: every draw
// keeps the vertices it was given.
TEST_F(GlDeviceTest, WriteDiscardReusesOneDynamicBufferAcrossDraws) {
    clear(BLACK);
    useColourProgram();
    D3D11_BUFFER_DESC bd{6 * sizeof(TestVertex), D3D11_USAGE_DYNAMIC, D3D11_BIND_VERTEX_BUFFER, D3D11_CPU_ACCESS_WRITE, 0, 0};
    D3D11Ref<D3D11Buffer> dynamic;
    ASSERT_EQ(device->CreateBuffer(&bd, nullptr, dynamic.put()), S_OK);
    D3D11Buffer* vbs[] = {dynamic.get()};
    uint32_t stride = sizeof(TestVertex), offset = 0;
    // The buffer is bound once, before the loop. The binding has to stay good through 64 discards,
    // whatever storage stands behind the buffer at each one.
    context->IASetVertexBuffers(0, 1, vbs, &stride, &offset);
    const uint32_t colours[4] = {RED, GREEN, BLUE, WHITE};
    for (int column = 0; column < 64; ++column) {
        D3D11_MAPPED_SUBRESOURCE mapped{};
        ASSERT_EQ(context->Map(dynamic.get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped), S_OK);
        // Each draw covers one column, and neighbouring columns differ in colour: column 5 gets
        // colours[5 % 4], green. If a later write reached an earlier draw, that draw's own column
        // would be left black or get the wrong colour.
        std::vector<TestVertex> v = quad(float(column), 0, float(column + 1), 64, 0.5f, colours[column % 4]);
        std::memcpy(mapped.pData, v.data(), 6 * sizeof(TestVertex));
        context->Unmap(dynamic.get(), 0);
        context->Draw(6, 0);
    }
    std::vector<uint32_t> image = readBack();
    for (int column = 0; column < 64; ++column) ASSERT_EQ(pixel(image, column, 20), colours[column % 4]) << column;
}

// D3D11 leaves the contents undefined after a discard; this test holds the implementation to more,
// namely that the mapped memory still shows what was last put in the buffer.
TEST_F(GlDeviceTest, WriteDiscardReturnsTheCpuCopyAndUnmapUploadsIt) {
    clear(BLACK);
    useColourProgram();
    std::vector<TestVertex> v = quad(0, 0, 64, 64, 0.5f, RED);
    std::vector<uint8_t> bytes = vertexBytes(v);
    D3D11_BUFFER_DESC bd{uint32_t(bytes.size()), D3D11_USAGE_DYNAMIC, D3D11_BIND_VERTEX_BUFFER, D3D11_CPU_ACCESS_WRITE, 0, 0};
    D3D11_SUBRESOURCE_DATA init{bytes.data(), 0, 0};
    D3D11Ref<D3D11Buffer> dynamic;
    ASSERT_EQ(device->CreateBuffer(&bd, &init, dynamic.put()), S_OK);
    D3D11_MAPPED_SUBRESOURCE mapped{};
    ASSERT_EQ(context->Map(dynamic.get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped), S_OK);
    ASSERT_EQ(std::memcmp(mapped.pData, bytes.data(), bytes.size()), 0) << "the CPU copy keeps earlier contents";
    // Only the colours of the second triangle change.
    auto* written = static_cast<TestVertex*>(mapped.pData);
    // Vertices 0 to 2 are deliberately not rewritten. The first triangle is red only if Unmap
    // uploads the kept bytes together with the changed ones.
    for (int i = 3; i < 6; ++i) written[i].colour = GREEN;
    context->Unmap(dynamic.get(), 0);
    D3D11Buffer* vbs[] = {dynamic.get()};
    uint32_t stride = sizeof(TestVertex), offset = 0;
    context->IASetVertexBuffers(0, 1, vbs, &stride, &offset);
    context->Draw(6, 0);
    std::vector<uint32_t> image = readBack();
    EXPECT_EQ(pixel(image, 60, 4), RED);    // above the diagonal: first triangle
    EXPECT_EQ(pixel(image, 4, 60), GREEN);  // below it: second triangle

    // Mapping twice without an unmap, or a default buffer at all, is refused.
    ASSERT_EQ(context->Map(dynamic.get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped), S_OK);
    EXPECT_EQ(context->Map(dynamic.get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped), E_INVALIDARG);
    // Unmapped first, so that the refusal of the read below is due to the map type, the buffer
    // having write access only, and not to a mapping still open.
    context->Unmap(dynamic.get(), 0);
    EXPECT_EQ(context->Map(dynamic.get(), 0, D3D11_MAP_READ, 0, &mapped), E_INVALIDARG);
    EXPECT_EQ(context->Map(matrixBuffer.get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped), E_INVALIDARG);
}

TEST_F(GlDeviceTest, DynamicTextureUploadsOnUnmap) {
    clear(BLACK);
    // The texture starts red and is drawn before it is rewritten, so the left half records what
    // the first draw saw.
    D3D11Ref<D3D11Texture2D> texture = makeTexture(device.get(), 2, 2, {RED, RED, RED, RED}, D3D11_USAGE_DYNAMIC);
    D3D11Ref<D3D11ShaderResourceView> view;
    ASSERT_EQ(device->CreateShaderResourceView(texture.get(), nullptr, view.put()), S_OK);
    std::vector<uint8_t> ps = texturedPixelBlob();
    D3D11Ref<D3D11PixelShader> textured;
    ASSERT_EQ(device->CreatePixelShader(ps.data(), ps.size(), nullptr, textured.put()), S_OK);
    D3D11Ref<D3D11SamplerState> sampler = pointSampler(device.get());
    useColourProgram();
    context->PSSetShader(textured.get(), nullptr, 0);
    D3D11ShaderResourceView* views[] = {view.get()};
    context->PSSetShaderResources(0, 1, views);
    D3D11SamplerState* samplers[] = {sampler.get()};
    context->PSSetSamplers(0, 1, samplers);
    drawTriangles(quad(0, 0, 32, 64, 0.5f, WHITE));

    D3D11_MAPPED_SUBRESOURCE mapped{};
    ASSERT_EQ(context->Map(texture.get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped), S_OK);
    // Two pixels of four bytes make a row of 8 with no padding. The copy below still steps by
    // RowPitch, which is the rule for mapped textures.
    ASSERT_EQ(mapped.RowPitch, 8u);
    for (int row = 0; row < 2; ++row) {
        uint32_t green[2] = {GREEN, GREEN};
        std::memcpy(static_cast<uint8_t*>(mapped.pData) + row * mapped.RowPitch, green, 8);
    }
    context->Unmap(texture.get(), 0);
    // Nothing is bound again after Unmap: the view already on the stage must show the new texels.
    // White vertices leave the texel colour unchanged, and the left half must stay red.
    drawTriangles(quad(32, 0, 64, 64, 0.5f, WHITE));
    std::vector<uint32_t> image = readBack();
    EXPECT_EQ(pixel(image, 16, 32), RED);
    EXPECT_EQ(pixel(image, 48, 32), GREEN);
}

TEST_F(GlDeviceTest, MipLevelsRoundTripThroughStaging) {
    // Each side halves from level to level and stops at 1: 8 x 4, 4 x 2, 2 x 1, 1 x 1. Each level
    // has its own colour, so a mix-up between levels shows.
    std::vector<uint32_t> level0(8 * 4, RED), level1(4 * 2, GREEN), level2(2 * 1, BLUE), level3(1, WHITE);
    D3D11_SUBRESOURCE_DATA init[4] = {{level0.data(), 32, 0}, {level1.data(), 16, 0}, {level2.data(), 8, 0},
                                      {level3.data(), 4, 0}};
    D3D11_TEXTURE2D_DESC d{8, 4, 0, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT,
                           D3D11_BIND_SHADER_RESOURCE, 0, 0};
    D3D11Ref<D3D11Texture2D> texture;
    ASSERT_EQ(device->CreateTexture2D(&d, init, texture.put()), S_OK);
    // Overwrites the requested 0 with the real level count, so the staging texture made from the
    // same description matches the source, as CopyResource requires.
    texture->GetDesc(&d);
    ASSERT_EQ(d.MipLevels, 4u);  // 0 asks for the whole chain down to 1 x 1
    // A staging texture may have no bind flags, and it needs CPU read access for the Map calls
    // below.
    d.Usage = D3D11_USAGE_STAGING;
    d.BindFlags = 0;
    d.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
    D3D11Ref<D3D11Texture2D> staging;
    ASSERT_EQ(device->CreateTexture2D(&d, nullptr, staging.put()), S_OK);
    context->CopyResource(staging.get(), texture.get());
    const uint32_t expected[4] = {RED, GREEN, BLUE, WHITE};
    // With a single array slice the subresource index equals the mip level. The expected pitch is
    // the level's width times 4: 32, 16, 8 and 4 bytes.
    for (uint32_t level = 0; level < 4; ++level) {
        D3D11_MAPPED_SUBRESOURCE mapped{};
        ASSERT_EQ(context->Map(staging.get(), level, D3D11_MAP_READ, 0, &mapped), S_OK);
        EXPECT_EQ(mapped.RowPitch, (8u >> level ? 8u >> level : 1u) * 4);
        EXPECT_EQ(*static_cast<uint32_t*>(mapped.pData), expected[level]) << level;
        context->Unmap(staging.get(), level);
    }
    D3D11_MAPPED_SUBRESOURCE mapped{};
    // Valid levels are 0 to 3, so 4 is the first index past the end.
    EXPECT_EQ(context->Map(staging.get(), 4, D3D11_MAP_READ, 0, &mapped), E_INVALIDARG);
}

// Draws into a texture and then samples it in a second pass. In D3D11 a texture cannot be read and
// be the render target at once, so the test also checks how the bindings give way to each other.
TEST_F(GlDeviceTest, RenderToTextureThenSampleIt) {
    D3D11_TEXTURE2D_DESC d{64, 64, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT,
                           D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE, 0, 0};
    D3D11Ref<D3D11Texture2D> surface;
    ASSERT_EQ(device->CreateTexture2D(&d, nullptr, surface.put()), S_OK);
    D3D11Ref<D3D11RenderTargetView> target;
    D3D11Ref<D3D11ShaderResourceView> view;
    ASSERT_EQ(device->CreateRenderTargetView(surface.get(), nullptr, target.put()), S_OK);
    ASSERT_EQ(device->CreateShaderResourceView(surface.get(), nullptr, view.put()), S_OK);
    std::vector<uint8_t> ps = texturedPixelBlob();
    D3D11Ref<D3D11PixelShader> textured;
    ASSERT_EQ(device->CreatePixelShader(ps.data(), ps.size(), nullptr, textured.put()), S_OK);
    D3D11Ref<D3D11SamplerState> sampler = pointSampler(device.get());

    // A view bound for reading comes off the stage when its texture becomes the target.
    D3D11ShaderResourceView* views[] = {view.get()};
    context->PSSetShaderResources(0, 1, views);
    // The vertex stage uses slot 3, so the unbinding has to search the slots of both stages and
    // not just the first slot of the pixel stage.
    context->VSSetShaderResources(3, 1, views);
    D3D11RenderTargetView* targets[] = {target.get()};
    context->OMSetRenderTargets(1, targets, nullptr);
    D3D11ShaderResourceView* bound[2] = {};
    context->PSGetShaderResources(0, 1, &bound[0]);
    context->VSGetShaderResources(3, 1, &bound[1]);
    EXPECT_EQ(bound[0], nullptr);
    EXPECT_EQ(bound[1], nullptr);
    // And it cannot be bound while it is the target.
    context->PSSetShaderResources(0, 1, views);
    context->PSGetShaderResources(0, 1, &bound[0]);
    EXPECT_EQ(bound[0], nullptr);

    // The texture was made without initial data, so its contents are undefined until this clear;
    // the black is checked at row 40 in the end.
    float black[4] = {0, 0, 0, 1};
    context->ClearRenderTargetView(target.get(), black);
    useColourProgram();
    drawTriangles(quad(0, 0, 64, 16, 0.5f, GREEN));  // top rows of the surface

    D3D11RenderTargetView* back[] = {backView.get()};
    // The surface has to stop being the target before its view can be bound for reading, so this
    // comes before PSSetShaderResources.
    context->OMSetRenderTargets(1, back, nullptr);
    context->PSSetShaderResources(0, 1, views);
    context->PSGetShaderResources(0, 1, &bound[0]);
    EXPECT_EQ(bound[0], view.get());
    // The Get calls add a reference to what they return, so this one has to be given back. The
    // earlier calls returned null and owed nothing.
    if (bound[0]) bound[0]->Release();
    context->PSSetShader(textured.get(), nullptr, 0);
    D3D11SamplerState* samplers[] = {sampler.get()};
    context->PSSetSamplers(0, 1, samplers);
    // Blue goes to the back buffer, which is the target by now. The surface keeps its green and
    // black, and blue in the result would mean the second quad was not drawn.
    clear(BLUE);
    drawTriangles(quad(0, 0, 64, 64, 0.5f, WHITE));
    std::vector<uint32_t> image = readBack();
    EXPECT_EQ(pixel(image, 10, 4), GREEN);  // surface row 0 is sampled at v = 0, the top
    EXPECT_EQ(pixel(image, 10, 40), BLACK);
}

// Vertex stage t0 and b0 live apart from pixel stage t0 and b0.
TEST_F(GlDeviceTest, VertexStageTexturesAndConstantsAreSeparate) {
    // The vertex shader's texture and constants sit at binding 16 and the pixel shader's at 0, so
    // slot 0 of each stage has a GL binding point of its own. textureLod names its level because a
    // vertex shader has no derivatives to choose one from.
    std::vector<uint8_t> vs = blobOf(SHADER_STAGE_VERTEX, R"(#version 450
layout(location = 0) in vec3 a_pos;
layout(binding = 16) uniform sampler2D vtex;
layout(std140, binding = 16) uniform vs_constants { vec4 vscale; };
layout(location = 0) out vec4 v_col;
void main() { gl_Position = vec4(a_pos, 1.0); v_col = textureLod(vtex, vec2(0.5), 0.0) * vscale; }
)",
                                     {{"POSITION", 0, 0}}, {{0, 0, 16}}, {{0, 16}});
    // Adds its own texture, scaled by its own constants, to the interpolated vertex result, so the
    // two stages end up in different colour channels.
    std::vector<uint8_t> ps = blobOf(SHADER_STAGE_PIXEL, R"(#version 450
layout(location = 0) in vec4 v_col;
layout(binding = 0) uniform sampler2D ptex;
layout(std140, binding = 0) uniform ps_constants { vec4 pscale; };
layout(location = 0) out vec4 o_col;
void main() { o_col = v_col + textureLod(ptex, vec2(0.5), 0.0) * pscale; }
)",
                                     {}, {{0, 0, 0}}, {{0, 0}});
    D3D11Ref<D3D11VertexShader> vertex;
    D3D11Ref<D3D11PixelShader> pixelStage;
    D3D11Ref<D3D11InputLayout> positions;
    ASSERT_EQ(device->CreateVertexShader(vs.data(), vs.size(), nullptr, vertex.put()), S_OK);
    ASSERT_EQ(device->CreatePixelShader(ps.data(), ps.size(), nullptr, pixelStage.put()), S_OK);
    // The layout describes all three elements of the 24-byte vertex, although this shader reads
    // only the position; the other two are not consumed.
    ASSERT_EQ(device->CreateInputLayout(VERTEX_24, 3, vs.data(), vs.size(), positions.put()), S_OK);

    D3D11Ref<D3D11Texture2D> redTexture = makeTexture(device.get(), 1, 1, {RED});
    D3D11Ref<D3D11Texture2D> greenTexture = makeTexture(device.get(), 1, 1, {GREEN});
    D3D11Ref<D3D11ShaderResourceView> redView, greenView;
    ASSERT_EQ(device->CreateShaderResourceView(redTexture.get(), nullptr, redView.put()), S_OK);
    ASSERT_EQ(device->CreateShaderResourceView(greenTexture.get(), nullptr, greenView.put()), S_OK);
    const float vscale[4] = {1, 1, 1, 1}, pscale[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    // D3D11 requires constant buffer sizes to be multiples of 16 bytes; one vec4 is exactly that.
    D3D11_BUFFER_DESC cbd{16, D3D11_USAGE_DEFAULT, D3D11_BIND_CONSTANT_BUFFER, 0, 0, 0};
    D3D11_SUBRESOURCE_DATA vinit{vscale, 0, 0}, pinit{pscale, 0, 0};
    D3D11Ref<D3D11Buffer> vcb, pcb;
    ASSERT_EQ(device->CreateBuffer(&cbd, &vinit, vcb.put()), S_OK);
    ASSERT_EQ(device->CreateBuffer(&cbd, &pinit, pcb.put()), S_OK);
    D3D11Ref<D3D11SamplerState> sampler = pointSampler(device.get());

    clear(BLACK);
    context->IASetInputLayout(positions.get());
    context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    context->VSSetShader(vertex.get(), nullptr, 0);
    context->PSSetShader(pixelStage.get(), nullptr, 0);
    D3D11ShaderResourceView* vviews[] = {redView.get()};
    D3D11ShaderResourceView* pviews[] = {greenView.get()};
    D3D11Buffer* vcbs[] = {vcb.get()};
    D3D11Buffer* pcbs[] = {pcb.get()};
    D3D11SamplerState* samplers[] = {sampler.get()};
    // Both stages use slot 0 for textures, constants and samplers. If they shared bindings, the
    // later pixel-stage call would replace the red texture, and the red channel would read 0.
    context->VSSetShaderResources(0, 1, vviews);
    context->PSSetShaderResources(0, 1, pviews);
    context->VSSetConstantBuffers(0, 1, vcbs);
    context->PSSetConstantBuffers(0, 1, pcbs);
    context->VSSetSamplers(0, 1, samplers);
    context->PSSetSamplers(0, 1, samplers);
    drawTriangles(quad(0, 0, 64, 64, 0.5f, WHITE));
    uint32_t got = pixel(readBack(), 32, 32);
    EXPECT_EQ(got & 0xFF, 0xFFu);                  // red from the vertex texture at full scale
    EXPECT_NEAR(int((got >> 8) & 0xFF), 128, 2);   // green from the pixel texture at half scale
    EXPECT_EQ((got >> 16) & 0xFF, 0u);
}

// Shaders, layouts, buffers and textures made on eight threads are drawn by the thread that owns
// the context.
TEST_F(GlDeviceTest, ObjectsCreatedOnWorkerThreadsDrawOnTheMainThread) {
    // What one worker hands to the main thread: its objects and the first error it met.
    struct Made {
        D3D11Ref<D3D11VertexShader> vs;
        D3D11Ref<D3D11PixelShader> ps;
        D3D11Ref<D3D11InputLayout> layout;
        D3D11Ref<D3D11Buffer> vertices;
        D3D11Ref<D3D11ShaderResourceView> view;
        HRESULT hr = E_FAIL;
    };
    // The array has its full size before the first thread starts, and each worker writes only its
    // own element, so no lock is needed.
    Made made[8];
    const uint32_t colours[4] = {RED, GREEN, BLUE, WHITE};
    std::vector<std::thread> workers;
    for (int t = 0; t < 8; ++t) {
        // The index is captured by value, because the loop variable goes on changing while the
        // thread runs.
        workers.emplace_back([&, t] {
            Made& m = made[t];
            std::vector<uint8_t> vs = matrixVertexBlob(), ps = texturedPixelBlob();
            m.hr = device->CreateVertexShader(vs.data(), vs.size(), nullptr, m.vs.put());
            // After a failure the remaining creations are skipped, so hr keeps the first error.
            // The main thread asserts on it later, since an ASSERT inside the worker would only
            // leave the lambda.
            if (SUCCEEDED(m.hr)) m.hr = device->CreatePixelShader(ps.data(), ps.size(), nullptr, m.ps.put());
            if (SUCCEEDED(m.hr)) m.hr = device->CreateInputLayout(VERTEX_24, 3, vs.data(), vs.size(), m.layout.put());
            // Each worker covers its own stripe of eight columns: worker 3 draws columns 24 to 31.
            std::vector<uint8_t> bytes = vertexBytes(quad(float(t * 8), 0, float(t * 8 + 8), 64, 0.5f, WHITE));
            D3D11_BUFFER_DESC bd{uint32_t(bytes.size()), D3D11_USAGE_DEFAULT, D3D11_BIND_VERTEX_BUFFER, 0, 0, 0};
            D3D11_SUBRESOURCE_DATA init{bytes.data(), 0, 0};
            if (SUCCEEDED(m.hr)) m.hr = device->CreateBuffer(&bd, &init, m.vertices.put());
            uint32_t texel = colours[t % 4];
            D3D11_TEXTURE2D_DESC td{1, 1, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT,
                                    D3D11_BIND_SHADER_RESOURCE, 0, 0};
            D3D11_SUBRESOURCE_DATA tinit{&texel, 4, 0};
            // This reference is dropped when the lambda returns; from then on the view keeps the
            // texture alive.
            D3D11Ref<D3D11Texture2D> texture;
            if (SUCCEEDED(m.hr)) m.hr = device->CreateTexture2D(&td, &tinit, texture.put());
            if (SUCCEEDED(m.hr)) m.hr = device->CreateShaderResourceView(texture.get(), nullptr, m.view.put());
        });
    }
    // Joining first makes sure that the workers' writes are complete and visible before the
    // elements of made are read.
    for (std::thread& w : workers) w.join();

    clear(BLACK);
    D3D11Ref<D3D11SamplerState> sampler = pointSampler(device.get());
    D3D11SamplerState* samplers[] = {sampler.get()};
    D3D11Buffer* cbs[] = {matrixBuffer.get()};
    // The context is used by this thread alone. These bindings are common to the eight draws and
    // stay in place through the loop.
    context->PSSetSamplers(0, 1, samplers);
    context->VSSetConstantBuffers(0, 1, cbs);
    context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    for (Made& m : made) {
        ASSERT_EQ(m.hr, S_OK);
        context->IASetInputLayout(m.layout.get());
        context->VSSetShader(m.vs.get(), nullptr, 0);
        context->PSSetShader(m.ps.get(), nullptr, 0);
        D3D11ShaderResourceView* views[] = {m.view.get()};
        context->PSSetShaderResources(0, 1, views);
        D3D11Buffer* vbs[] = {m.vertices.get()};
        uint32_t stride = 24, offset = 0;
        context->IASetVertexBuffers(0, 1, vbs, &stride, &offset);
        context->Draw(6, 0);
    }
    std::vector<uint32_t> image = readBack();
    // Samples the middle of each stripe: stripe 3 at column 28 must be white, colours[3].
    for (int t = 0; t < 8; ++t) EXPECT_EQ(pixel(image, t * 8 + 4, 32), colours[t % 4]) << t;
}

TEST_F(GlDeviceTest, LineListDrawsWithoutIndices) {
    clear(BLACK);
    useColourProgram();
    // Set after the program so that the line list is the topology the draw uses. As a triangle
    // list, two vertices would draw nothing.
    context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_LINELIST);
    // Through the centre of pixel row 10, from the left edge to the right edge.
    float y = 1.0f - 10.5f / SIZE * 2.0f;
    drawTriangles({{-1, y, 0.5f, GREEN, 0, 0}, {1, y, 0.5f, GREEN, 0, 0}});
    std::vector<uint32_t> image = readBack();
    EXPECT_EQ(pixel(image, 5, 10), GREEN);
    EXPECT_EQ(pixel(image, 60, 10), GREEN);
    EXPECT_EQ(pixel(image, 5, 12), BLACK);
}

// Secondary surfaces without stencil use a 16-bit depth buffer; a stencil clear of it does nothing.
TEST_F(GlDeviceTest, SixteenBitDepthTarget) {
    D3D11_TEXTURE2D_DESC d{SIZE, SIZE, 1, 1, DXGI_FORMAT_D16_UNORM, {1, 0}, D3D11_USAGE_DEFAULT,
                           D3D11_BIND_DEPTH_STENCIL, 0, 0};
    D3D11Ref<D3D11Texture2D> depth16;
    D3D11Ref<D3D11DepthStencilView> view16;
    ASSERT_EQ(device->CreateTexture2D(&d, nullptr, depth16.put()), S_OK);
    ASSERT_EQ(device->CreateDepthStencilView(depth16.get(), nullptr, view16.put()), S_OK);
    D3D11RenderTargetView* targets[] = {backView.get()};
    // Replaces the depth view, so the depth tests below run against the 16-bit buffer.
    context->OMSetRenderTargets(1, targets, view16.get());
    float black[4] = {0, 0, 0, 1};
    context->ClearRenderTargetView(backView.get(), black);
    // Both flags are passed at once: the missing stencil must not keep the depth part of the clear
    // from happening, or the draws would be tested against undefined depth.
    context->ClearDepthStencilView(view16.get(), D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, 1.0f, 0);
    useColourProgram();
    drawTriangles(quad(0, 0, 64, 64, 0.5f, RED));
    drawTriangles(quad(0, 0, 32, 64, 0.25f, GREEN));  // in front
    // Loses against the 0.5 already stored, so red stays on the right. If no depth buffer were in
    // use, this half would be blue.
    drawTriangles(quad(32, 0, 64, 64, 0.75f, BLUE));  // behind
    std::vector<uint32_t> image = readBack();
    EXPECT_EQ(pixel(image, 16, 32), GREEN);
    EXPECT_EQ(pixel(image, 48, 32), RED);
}

TEST_F(GlDeviceTest, SlopeScaledDepthBiasPullsAFaceForward) {
    clear(BLACK);
    useColourProgram();
    // A face sloped in depth across the target, drawn twice at the same depths: with LESS the second
    // draw loses unless its bias moves it forward.
    auto sloped = [](uint32_t colour) {
        std::vector<TestVertex> v = quad(0, 0, 64, 64, 0.2f, colour);
        // Replaces the quad's flat depth with a slope from 0.2 at the left edge to 0.8 at the
        // right edge, which over 64 pixels is 0.6 / 64, about 0.0094 per pixel.
        for (TestVertex& p : v) p.z = 0.2f + 0.3f * (p.x + 1.0f);
        return v;
    };
    drawTriangles(sloped(RED));
    // The constant bias is 0 and the slope factor is -0.3 * 10 = -3, so the shift is about -3 *
    // 0.0094 = -0.028. Near the centre, depth 0.5 becomes about 0.47 and passes LESS; a face
    // without a slope would not move at all.
    D3D11_RASTERIZER_DESC rd{D3D11_FILL_SOLID, D3D11_CULL_BACK, 0, 0, 0, -0.3f * 10, 1, 0, 0, 0};
    D3D11Ref<D3D11RasterizerState> biased;
    ASSERT_EQ(device->CreateRasterizerState(&rd, biased.put()), S_OK);
    context->RSSetState(biased.get());
    drawTriangles(sloped(GREEN));
    EXPECT_EQ(pixel(readBack(), 32, 32), GREEN);
}
