// Drawing on lavapipe, read back at probe pixels: what the back end draws and Direct3D's conventions
// (rows from the top, clip-space y up, depth 0 to 1, clockwise front faces, scissors always on and
// clears outside them).

#include <cmath>

#include "draw_fixture.h"

namespace {

// Red sits in the lowest byte and alpha in the highest, the order used both for vertex colours and
// for the texels read back.
constexpr uint32_t RED = 0xFF0000FFu, GREEN = 0xFF00FF00u, BLUE = 0xFFFF0000u, WHITE = 0xFFFFFFFFu;
constexpr uint32_t YELLOW = 0xFF00FFFFu;

// x counts columns from the left, y counts rows from the top, and expected is a packed texel.
struct Probe {
    uint32_t x, y, expected;
};

void expectProbes(const std::vector<Probe>& probes, const uint32_t* pixels, uint32_t width) {
    for (const Probe& p : probes) {
        // A non-fatal check, so one run reports every wrong probe with its place. The default
        // tolerance of 1 per channel allows for rounding. x must be below width, or the index
        // would land in a later row.
        EXPECT_TRUE(texelNear(pixels[size_t(p.y) * width + p.x], p.expected)) << "at (" << p.x << ", " << p.y << ")";
    }
}

// Adds the matrix vertex shader, the vertex-colour pixel shader and a root signature with a single
// constant table. Tests with these take colourDesc, change a few fields, make the pipeline and
// record through start; tests with a program or signature of their own call beginDraw and bind the
// tables themselves.
class Draws : public DrawFixture {
protected:
    void SetUp() override {
        DrawFixture::SetUp();
        if (HasFatalFailure()) return;
        vs = compile(MATRIX_VS, "RenderPassVS0", "vs_5_0");
        colourPs = compile(COLOUR_PS, "RenderPassPS0", "ps_5_0");
        // The only table, root parameter 0, holds the constant buffer at b0 and is visible to the
        // vertex shader alone.
        signature = rootSignature({{D3D12_DESCRIPTOR_RANGE_TYPE_CBV, 0, D3D12_SHADER_VISIBILITY_VERTEX}});
        // compile and rootSignature record a failure but do not stop. The fatal assertion here
        // keeps the test body from running with a null object.
        ASSERT_TRUE(vs && colourPs && signature);
    }
    void TearDown() override {
        vs.Reset();
        colourPs.Reset();
        signature.Reset();
        DrawFixture::TearDown();
    }
    // The result points into vs, colourPs and signature, which live until TearDown, so a test may
    // copy and change it freely.
    D3D12_GRAPHICS_PIPELINE_STATE_DESC colourDesc() { return pipelineDesc(signature.Get(), vs.Get(), colourPs.Get()); }
    // A list drawing with the identity matrix at table 0.
    ComPtr<ID3D12GraphicsCommandList> start(ID3D12PipelineState* state) {
        ComPtr<ID3D12GraphicsCommandList> list = beginDraw(state, signature.Get());
        // Bound after beginDraw, which sets the root signature the table belongs to. Every call
        // writes heap slot 0 again, so the list from an earlier call must have finished by then.
        list->SetGraphicsRootDescriptorTable(0, identity(0));
        return list;
    }
    // Looks at pixels, which finish fills, so it has to come after finish.
    void check(const std::vector<Probe>& probes) { expectProbes(probes, pixels.data(), WIDTH); }

    ComPtr<ID3DBlob> vs, colourPs;
    ComPtr<ID3D12RootSignature> signature;
};

TEST_F(Draws, IndexedTexturedQuadUnderARowMajorMatrix) {
    ComPtr<ID3DBlob> ps = compile(TEXTURED_PS, "RenderPassPS0", "ps_5_0");
    // Root parameter 0 is the matrix for the vertex shader and parameter 1 the texture at t0 for
    // the pixel shader. Point filtering keeps the four texels as sharp blocks, so probes right
    // beside their borders still give exact colours.
    ComPtr<ID3D12RootSignature> textured =
        rootSignature({{D3D12_DESCRIPTOR_RANGE_TYPE_CBV, 0, D3D12_SHADER_VISIBILITY_VERTEX},
                       {D3D12_DESCRIPTOR_RANGE_TYPE_SRV, 0, D3D12_SHADER_VISIBILITY_PIXEL}},
                      D3D12_FILTER_MIN_MAG_MIP_POINT);
    ComPtr<ID3D12PipelineState> state = pipeline(pipelineDesc(textured.Get(), vs.Get(), ps.Get()));
    // Points are rows times WORLD: the fourth row moves the quad a quarter of the width to the right.
    const float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.25f, 0, 0, 1};
    // Read the other way round, the 0.25 would go into w instead of x: the corner at x = 0.5 would
    // get w = 1.125 and land at 0.44, not at 0.75, and the edge probes would fail.
    const D3D12_GPU_DESCRIPTOR_HANDLE matrix = constants(0, world, sizeof world);
    // Made before beginDraw because texture runs a list of its own and resets the allocator. The
    // texels go row by row from the top: red and green, then blue and white.
    const D3D12_GPU_DESCRIPTOR_HANDLE texels = texture(1, 2, 2, {RED, GREEN, BLUE, WHITE});

    ComPtr<ID3D12GraphicsCommandList> list = beginDraw(state.Get(), textured.Get());
    list->SetGraphicsRootDescriptorTable(0, matrix);
    list->SetGraphicsRootDescriptorTable(1, texels);
    const uint32_t tint = rgba(255, 255, 128, 255);  // blue at half: 128 bytes reach the shader as 128/255
    const BatchVertex corners[4] = {{-0.5f, 0.5f, 0.5f, tint, 0, 0},
                                    {0.5f, 0.5f, 0.5f, tint, 1, 0},
                                    {0.5f, -0.5f, 0.5f, tint, 1, 1},
                                    {-0.5f, -0.5f, 0.5f, tint, 0, 1}};
    // The same two clockwise triangles that quad builds, here with the two shared corners stored
    // once.
    const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
    // The size is the whole array, 4 x 24 = 96 bytes, and the stride is one vertex.
    const D3D12_VERTEX_BUFFER_VIEW vertices{upload(corners, sizeof corners), sizeof corners, sizeof(BatchVertex)};
    const D3D12_INDEX_BUFFER_VIEW index{upload(indices, sizeof indices), sizeof indices, DXGI_FORMAT_R32_UINT};
    list->IASetVertexBuffers(0, 1, &vertices);
    list->IASetIndexBuffer(&index);
    list->DrawIndexedInstanced(6, 1, 0, 0, 0);
    // A column is (x + 1) / 2 x 320 and a row is (1 - y) / 2 x 240. The moved quad spans x from
    // -0.25 to 0.75, which gives 120 to 280, and y from 0.5 down to -0.5, which gives 60 to 180.
    // The texels meet at column 200 and row 120, so (199, 119) is the last red pixel.
    finish(list.Get());
    // The quad covers columns 120..279 and rows 60..179; each texel a quarter of it.
    check({{121, 61, RED},
           {199, 119, RED},
           {240, 90, GREEN},
           {160, 150, rgba(0, 0, 128, 255)},
           {278, 178, rgba(255, 255, 128, 255)},
           {119, 90, CLEAR},
           {280, 90, CLEAR},
           {200, 59, CLEAR},
           {200, 180, CLEAR}});
}

TEST_F(Draws, ClipSpaceYIsUpAndDepthRunsFromZeroToOne) {
    D3D12_GRAPHICS_PIPELINE_STATE_DESC desc = colourDesc();
    // The default description leaves all of these fields zero, so enabling the test is not enough:
    // without the write mask the red half would leave no depth behind, and the white quad would
    // show.
    desc.DepthStencilState.DepthEnable = TRUE;
    desc.DepthStencilState.DepthWriteMask = D3D12_DEPTH_WRITE_MASK_ALL;
    // Equality has to pass for two of the quads below: the blue one at 1.0 against the cleared
    // depth, and the yellow one at 0.5 over the red half.
    desc.DepthStencilState.DepthFunc = D3D12_COMPARISON_FUNC_LESS_EQUAL;
    ComPtr<ID3D12PipelineState> state = pipeline(desc);
    ComPtr<ID3D12GraphicsCommandList> list = start(state.Get());
    drawTriangles(list.Get(), quad(-1, 0, 1, 1, 0.5f, RED));                  // the upper half: rows 0..119
    drawTriangles(list.Get(), quad(-1, -1, 0, 0, -0.25f, GREEN));             // in front of depth 0: clipped
    drawTriangles(list.Get(), quad(0, -1, 1, 0, 1.0f, BLUE));                 // at the far plane, equal to the clear
    drawTriangles(list.Get(), quad(-0.9f, 0.2f, -0.6f, 0.8f, 0.75f, WHITE));  // behind the red half
    drawTriangles(list.Get(), quad(0.6f, 0.2f, 0.9f, 0.8f, 0.5f, YELLOW));    // at the red half's depth
    finish(list.Get());
    // (160, 10) is red only if y points up. (80, 200) lies inside the green quad and stays clear
    // because its depth is below 0; with a depth range of -1 to 1 it would be green. (40, 60) lies
    // inside the white quad and keeps the red that is nearer.
    check({{160, 10, RED}, {159, 121, CLEAR}, {80, 200, CLEAR}, {240, 200, BLUE}, {40, 60, RED}, {280, 60, YELLOW}});
}

TEST_F(Draws, CullingKeepsClockwiseFrontFaces) {
    // One culling mode with one winding, and whether the quad should then appear.
    struct Case {
        D3D12_CULL_MODE cull;
        bool clockwise;
        bool drawn;
    };
    const Case cases[] = {
        {D3D12_CULL_MODE_NONE, true, true},   {D3D12_CULL_MODE_NONE, false, true},
        {D3D12_CULL_MODE_BACK, true, true},   {D3D12_CULL_MODE_BACK, false, false},
        {D3D12_CULL_MODE_FRONT, true, false}, {D3D12_CULL_MODE_FRONT, false, true},
    };
    // Each case records a fresh list, and beginDraw clears the target again, so the quad of an
    // earlier case cannot pass for this one's.
    for (const Case& c : cases) {
        D3D12_GRAPHICS_PIPELINE_STATE_DESC desc = colourDesc();
        desc.RasterizerState.CullMode = c.cull;
        ComPtr<ID3D12PipelineState> state = pipeline(desc);
        std::vector<BatchVertex> triangles = quad(-0.5f, -0.5f, 0.5f, 0.5f, 0.5f, GREEN);
        // Reversing the six vertices reverses the winding of both triangles while they cover the
        // same pixels.
        if (!c.clockwise) std::reverse(triangles.begin(), triangles.end());
        ComPtr<ID3D12GraphicsCommandList> list = start(state.Get());
        drawTriangles(list.Get(), triangles);
        finish(list.Get());
        // Gives back the memory of the finished list before the next case records on the same
        // allocator. It has to follow finish, because Reset fails while the allocator is still in
        // use.
        ASSERT_EQ(allocator->Reset(), S_OK);
        // The quad covers columns 80 to 239 and rows 60 to 179, so this pixel lies well inside it.
        EXPECT_TRUE(texelNear(pixel(160, 120), c.drawn ? GREEN : CLEAR))
            << "cull " << c.cull << (c.clockwise ? " clockwise" : " counter-clockwise");
    }
}

TEST_F(Draws, ScissorsAlwaysApplyAndClearsIgnoreThem) {
    ComPtr<ID3D12PipelineState> state = pipeline(colourDesc());
    ComPtr<ID3D12GraphicsCommandList> list = start(state.Get());
    // Replaces the full-size rectangle set by beginDraw. Right and bottom are exclusive: columns
    // 100 to 199 and rows 50 to 149 can be drawn.
    const D3D12_RECT scissor{100, 50, 200, 150};
    list->RSSetScissorRects(1, &scissor);
    drawTriangles(list.Get(), quad(-1, -1, 1, 1, 0.5f, RED));
    const float green[4] = {0, 1, 0, 1};
    // With no rectangles given the clear covers the whole target, so it wipes out the red inside
    // the scissor and also colours everything outside it.
    list->ClearRenderTargetView(rtvs->GetCPUDescriptorHandleForHeapStart(), green, 0, nullptr);
    // The scissor is still in force after the clear, so this full-screen quad fills only the
    // rectangle.
    drawTriangles(list.Get(), quad(-1, -1, 1, 1, 0.5f, BLUE));
    finish(list.Get());
    // Probes on both sides of the edges: 199 and 149 are the last blue column and row, while 200
    // and 150 are green.
    check({{100, 50, BLUE}, {199, 149, BLUE}, {99, 100, GREEN}, {200, 100, GREEN}, {150, 150, GREEN}, {5, 5, GREEN}});
}

TEST_F(Draws, TheFiveBlendModes) {
    // The factors for the colour channels and, separately, for alpha; the operation is always
    // addition.
    struct Mode {
        D3D12_BLEND src, dst, srcAlpha, dstAlpha;
    };
    // The switcher's five modes: alpha, additive alpha, multiply, inverted alpha, additive.
    const Mode modes[] = {
        {D3D12_BLEND_SRC_ALPHA, D3D12_BLEND_INV_SRC_ALPHA, D3D12_BLEND_SRC_ALPHA, D3D12_BLEND_INV_SRC_ALPHA},
        {D3D12_BLEND_SRC_ALPHA, D3D12_BLEND_ONE, D3D12_BLEND_SRC_ALPHA, D3D12_BLEND_ONE},
        {D3D12_BLEND_DEST_COLOR, D3D12_BLEND_ZERO, D3D12_BLEND_DEST_ALPHA, D3D12_BLEND_ZERO},
        {D3D12_BLEND_INV_SRC_ALPHA, D3D12_BLEND_SRC_ALPHA, D3D12_BLEND_INV_SRC_ALPHA, D3D12_BLEND_SRC_ALPHA},
        {D3D12_BLEND_ONE, D3D12_BLEND_ONE, D3D12_BLEND_ONE, D3D12_BLEND_ONE},
    };
    // src is the vertex colour of the strips below as fractions and dst is the clear colour; both
    // must follow if those change.
    const float src[4] = {1.0f, 128 / 255.0f, 0.0f, 64 / 255.0f};
    const float dst[4] = {0.2f, 0.4f, 0.6f, 1.0f};
    // Works out a blend factor on the CPU. The channel matters only for DEST_COLOR, which differs
    // between red, green and blue; the other factors have one value for all channels.
    auto factor = [&](D3D12_BLEND f, int channel) {
        switch (f) {
            case D3D12_BLEND_ZERO:
                return 0.0f;
            case D3D12_BLEND_ONE:
                return 1.0f;
            case D3D12_BLEND_SRC_ALPHA:
                return src[3];
            case D3D12_BLEND_INV_SRC_ALPHA:
                return 1 - src[3];
            case D3D12_BLEND_DEST_COLOR:
                return dst[channel];
            case D3D12_BLEND_DEST_ALPHA:
                return dst[3];
            default:
                return -1.0f;
        }
    };
    std::vector<ComPtr<ID3D12PipelineState>> states;
    for (const Mode& m : modes) {
        D3D12_GRAPHICS_PIPELINE_STATE_DESC desc = colourDesc();
        // The default description leaves independent blending off, so the first entry governs the
        // target and the others may stay as they are.
        desc.BlendState.RenderTarget[0] = {TRUE,
                                           FALSE,
                                           m.src,
                                           m.dst,
                                           D3D12_BLEND_OP_ADD,
                                           m.srcAlpha,
                                           m.dstAlpha,
                                           D3D12_BLEND_OP_ADD,
                                           D3D12_LOGIC_OP_NOOP,
                                           15};
        states.push_back(pipeline(desc));
    }
    ComPtr<ID3D12GraphicsCommandList> list = start(states[0].Get());
    for (size_t i = 0; i < states.size(); ++i) {
        // The pipelines share one root signature, so the matrix table bound by start stays valid
        // across the switch.
        list->SetPipelineState(states[i].Get());
        // Each mode gets a strip of its own, 0.4 wide in clip space or 64 columns: mode 3, at i =
        // 2, starts at -0.2, which is column 128. No strip overlaps another, so each one blends
        // with the clear colour alone.
        const float x0 = -1.0f + 0.4f * float(i);
        drawTriangles(list.Get(), quad(x0, -1, x0 + 0.4f, 1, 0.5f, rgba(255, 128, 0, 64)));
    }
    finish(list.Get());
    for (size_t i = 0; i < std::size(modes); ++i) {
        uint32_t expected = 0;
        for (int c = 0; c < 4; ++c) {
            const bool alpha = c == 3;
            // For the first mode's red this is 1 x 0.251 + 0.2 x 0.749 = 0.401, or 102 of 255. For
            // the last mode it is 1 + 0.2 = 1.2, which the clamp brings to 255, as the target
            // itself does.
            const float value = src[c] * factor(alpha ? modes[i].srcAlpha : modes[i].src, c) +
                                dst[c] * factor(alpha ? modes[i].dstAlpha : modes[i].dst, c);
            expected |= uint32_t(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)) << (8 * c);
        }
        // 32 + 64 x i is the middle column of strip i: 32, 96, 160, 224 and 288.
        EXPECT_TRUE(texelNear(pixel(uint32_t(32 + 64 * i), 120), expected)) << "mode " << i + 1;
    }
}

TEST_F(Draws, StencilIncrementAndDecrementWrap) {
    // Makes a pipeline that differs only in its stencil comparison and in what happens to the
    // stored value when that comparison passes. Depth testing stays off, so a passed comparison
    // always leads to the pass operation.
    auto stencilState = [&](D3D12_COMPARISON_FUNC func, D3D12_STENCIL_OP pass) {
        D3D12_GRAPHICS_PIPELINE_STATE_DESC desc = colourDesc();
        desc.DepthStencilState.StencilEnable = TRUE;
        // Both masks are zero in the default description; a zero write mask would leave the
        // stencil unchanged.
        desc.DepthStencilState.StencilReadMask = desc.DepthStencilState.StencilWriteMask = 0xFF;
        desc.DepthStencilState.FrontFace = {D3D12_STENCIL_OP_KEEP, D3D12_STENCIL_OP_KEEP, pass, func};
        // Culling is off, so the back faces get the same rules and the winding makes no
        // difference.
        desc.DepthStencilState.BackFace = desc.DepthStencilState.FrontFace;
        return pipeline(desc);
    };
    ComPtr<ID3D12PipelineState> decrement = stencilState(D3D12_COMPARISON_FUNC_ALWAYS, D3D12_STENCIL_OP_DECR);
    ComPtr<ID3D12PipelineState> increment = stencilState(D3D12_COMPARISON_FUNC_ALWAYS, D3D12_STENCIL_OP_INCR);
    // Compares and keeps, so the red and green passes below do not disturb the values they test.
    ComPtr<ID3D12PipelineState> equal = stencilState(D3D12_COMPARISON_FUNC_EQUAL, D3D12_STENCIL_OP_KEEP);
    ComPtr<ID3D12GraphicsCommandList> list = start(decrement.Get());
    drawTriangles(list.Get(), quad(-1, -1, 0, 1, 0.5f, WHITE));  // columns 0..159: 0 wraps to 255
    list->SetPipelineState(increment.Get());
    drawTriangles(list.Get(), quad(-1, -1, -0.5f, 1, 0.5f, WHITE));  // columns 0..79: 255 wraps to 0
    list->SetPipelineState(equal.Get());
    // Red goes only where 255 is stored, columns 80 to 159. The next pass, with reference 0,
    // colours columns 0 to 79 and the untouched right half green.
    list->OMSetStencilRef(255);
    drawTriangles(list.Get(), quad(-1, -1, 1, 1, 0.5f, RED));
    list->OMSetStencilRef(0);
    drawTriangles(list.Get(), quad(-1, -1, 1, 1, 0.5f, GREEN));
    finish(list.Get());
    // Clamping operations would fail the first two probes: column 40 would go from 0 to 0 to 1,
    // match neither reference and stay white, and column 120 would keep 0 and turn green.
    check({{40, 120, GREEN}, {120, 120, RED}, {240, 120, GREEN}});
}

TEST_F(Draws, TwoVertexStreamsBlendedByAConstant) {
    const char* morph = R"(cbuffer vs_constants : register(b0)
{
  float4 BLEND;
};
struct VS_INPUT { float3 a : POSITION0; float4 c : COLOR0; float3 b : POSITION1; };
struct VS_OUTPUT { float4 p : SV_POSITION; float4 c : COLOR0; float2 t : TEXCOORD0; };
VS_OUTPUT RenderPassVS0(VS_INPUT i)
{
  VS_OUTPUT o;
  o.p = float4(lerp(i.a, i.b, BLEND.x), 1.0f);
  o.c = i.c;
  o.t = float2(0.0f, 0.0f);
  return o;
}
)";
    ComPtr<ID3DBlob> morphVs = compile(morph, "RenderPassVS0", "vs_5_0");
    // The semantic index tells the two positions apart: POSITION0 and the colour come from input
    // slot 0, POSITION1 from slot 1.
    const D3D12_INPUT_ELEMENT_DESC elements[3] = {
        {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D12_INPUT_CLASSIFICATION_PER_VERTEX_DATA, 0},
        {"COLOR", 0, DXGI_FORMAT_R8G8B8A8_UNORM, 0, D3D12_APPEND_ALIGNED_ELEMENT,
         D3D12_INPUT_CLASSIFICATION_PER_VERTEX_DATA, 0},
        {"POSITION", 1, DXGI_FORMAT_R32G32B32_FLOAT, 1, 0, D3D12_INPUT_CLASSIFICATION_PER_VERTEX_DATA, 0},
    };
    D3D12_GRAPHICS_PIPELINE_STATE_DESC desc = pipelineDesc(signature.Get(), morphVs.Get(), colourPs.Get());
    desc.InputLayout = {elements, 3};
    ComPtr<ID3D12PipelineState> state = pipeline(desc);
    // 16 bytes with the colour at offset 12, matching the first two elements above.
    struct First {
        float x, y, z;
        uint32_t colour;
    };
    std::vector<First> first;
    std::vector<float> second;
    for (const BatchVertex& v : quad(-1, -0.5f, -0.5f, 0.5f, 0.5f, GREEN)) {
        first.push_back({v.x, v.y, v.z, v.colour});
        second.insert(second.end(), {v.x + 1.5f, v.y, v.z});  // the same quad at columns 240..319
    }
    const float blend[4] = {0.5f, 0, 0, 0};
    // Not start, because table 0 has to hold BLEND here: start would bind the identity matrix at
    // b0, and its first value, 1, would show the second position instead of the halfway one.
    ComPtr<ID3D12GraphicsCommandList> list = beginDraw(state.Get(), signature.Get());
    list->SetGraphicsRootDescriptorTable(0, constants(0, blend, sizeof blend));
    // Six vertices in each stream: 6 x 16 = 96 bytes, and 6 x 12 = 72 bytes for the three-float
    // positions.
    const D3D12_VERTEX_BUFFER_VIEW streams[2] = {
        {upload(first.data(), first.size() * sizeof(First)), UINT(first.size() * sizeof(First)), sizeof(First)},
        {upload(second.data(), second.size() * 4), UINT(second.size() * 4), 12}};
    list->IASetVertexBuffers(0, 2, streams);
    list->DrawInstanced(6, 1, 0, 0);
    // Both streams advance together, so each left edge lies halfway between column 0 and column
    // 240, at 120. The probes at 40 and 280 lie inside the two source quads, which must not be
    // drawn themselves.
    finish(list.Get());
    // Halfway: columns 120..199.
    check({{121, 120, GREEN}, {198, 120, GREEN}, {40, 120, CLEAR}, {280, 120, CLEAR}});
}

TEST_F(Draws, ALineList) {
    D3D12_GRAPHICS_PIPELINE_STATE_DESC desc = colourDesc();
    // The pipeline names the kind of primitive and the list the exact topology. Both have to say
    // line, so the triangle list set by beginDraw is replaced below.
    desc.PrimitiveTopologyType = D3D12_PRIMITIVE_TOPOLOGY_TYPE_LINE;
    ComPtr<ID3D12PipelineState> state = pipeline(desc);
    ComPtr<ID3D12GraphicsCommandList> list = start(state.Get());
    list->IASetPrimitiveTopology(D3D_PRIMITIVE_TOPOLOGY_LINELIST);
    // Row 100 has its centre at 100.5, which gives y = 1 - 201 / 240 = 0.1625. A line on the
    // border between two rows could fall into either.
    const float y = 1.0f - 2.0f * 100.5f / HEIGHT;  // through the centres of row 100
    drawTriangles(list.Get(), {{-0.9f, y, 0.5f, RED, 0, 0}, {0.9f, y, 0.5f, RED, 0, 0}});
    finish(list.Get());
    // The line runs from column 16 to column 304, so column 5 is clear, and so are the rows two
    // above and two below.
    check({{160, 100, RED}, {40, 100, RED}, {160, 98, CLEAR}, {160, 102, CLEAR}, {5, 100, CLEAR}});
}

TEST_F(Draws, APixelTextureAtT3AfterAGap) {
    const char* later = R"(Texture2D Later : register(t3);
SamplerState smp : register(s0);
struct VS_OUTPUT { float4 p : SV_POSITION; float4 c : COLOR0; float2 t : TEXCOORD0; };
float4 RenderPassPS0(VS_OUTPUT i) : SV_Target
{
  return Later.Sample(smp, i.t);
}
)";
    // The shader declares t3 and leaves t0 to t2 unused.
    ComPtr<ID3DBlob> ps = compile(later, "RenderPassPS0", "ps_5_0");
    // The range names the register the program declares (t3), not the texture's place among the set ones.
    ComPtr<ID3D12RootSignature> withT3 =
        rootSignature({{D3D12_DESCRIPTOR_RANGE_TYPE_CBV, 0, D3D12_SHADER_VISIBILITY_VERTEX},
                       {D3D12_DESCRIPTOR_RANGE_TYPE_SRV, 3, D3D12_SHADER_VISIBILITY_PIXEL}},
                      D3D12_FILTER_MIN_MAG_MIP_POINT);
    ComPtr<ID3D12PipelineState> state = pipeline(pipelineDesc(withT3.Get(), vs.Get(), ps.Get()));
    const D3D12_GPU_DESCRIPTOR_HANDLE texels = texture(1, 2, 2, {RED, GREEN, BLUE, WHITE});
    ComPtr<ID3D12GraphicsCommandList> list = beginDraw(state.Get(), withT3.Get());
    list->SetGraphicsRootDescriptorTable(0, identity(0));
    list->SetGraphicsRootDescriptorTable(1, texels);
    // The quad covers columns 80 to 239 and rows 60 to 179, with the texels meeting at column 160
    // and row 120. The shader does not read the vertex colour.
    drawTriangles(list.Get(), quad(-0.5f, -0.5f, 0.5f, 0.5f, 0.5f, WHITE));
    finish(list.Get());
    check({{120, 90, RED}, {200, 90, GREEN}, {120, 150, BLUE}, {200, 150, WHITE}});

    // Without t3 in the root signature the pipeline state cannot be made.
    ComPtr<ID3D12RootSignature> withT0 =
        rootSignature({{D3D12_DESCRIPTOR_RANGE_TYPE_CBV, 0, D3D12_SHADER_VISIBILITY_VERTEX},
                       {D3D12_DESCRIPTOR_RANGE_TYPE_SRV, 0, D3D12_SHADER_VISIBILITY_PIXEL}},
                      D3D12_FILTER_MIN_MAG_MIP_POINT);
    // The same shaders with a signature whose only texture range is at t0.
    const D3D12_GRAPHICS_PIPELINE_STATE_DESC lacking = pipelineDesc(withT0.Get(), vs.Get(), ps.Get());
    ComPtr<ID3D12PipelineState> refused;
    // Calls the device directly, because pipeline expects S_OK and would record the refusal as a
    // failure.
    EXPECT_EQ(device->CreateGraphicsPipelineState(&lacking, IID_PPV_ARGS(refused.ReleaseAndGetAddressOf())),
              E_INVALIDARG);
    EXPECT_EQ(refused.Get(), nullptr);
    expectMessage("the pixel shader reads t3, which the root signature does not give");
}

// The one linear static sampler filters every texture but the shadow maps (Shd, Shd1 to Shd4), whose
// texels hold a distance packed in bytes: those are read unfiltered. A 2 x 1 texture, black then
// white, read at u = 0.375: filtered a quarter of the white (64), unfiltered the black texel.
TEST_F(Draws, ShadowMapsAreReadUnfilteredThroughTheLinearSampler) {
    // The coordinate is a constant, so every pixel of the quad gets the same result, and each of
    // the four textures fills one channel: Shd red, Shd4 green, Tex blue, Shd5 alpha.
    const char* reads = R"(Texture2D Tex : register(t1);
Texture2D Shd : register(t6);
Texture2D Shd4 : register(t9);
Texture2D Shd5 : register(t10);
SamplerState smp : register(s0);
struct VS_OUTPUT { float4 p : SV_POSITION; float4 c : COLOR0; float2 t : TEXCOORD0; };
float4 RenderPassPS0(VS_OUTPUT i) : SV_Target
{
  const float2 at = float2(0.375, 0.5);
  return float4(Shd.Sample(smp, at).r, Shd4.Sample(smp, at).r, Tex.Sample(smp, at).r, Shd5.Sample(smp, at).r);
}
)";
    ComPtr<ID3DBlob> ps = compile(reads, "RenderPassPS0", "ps_5_0");
    // In the order of the output channels, not of the registers. Entry k becomes root parameter 1
    // + k, after the matrix, and its texture takes heap slot 1 + k.
    const UINT registers[] = {6, 9, 1, 10};
    std::vector<RootTable> tables{{D3D12_DESCRIPTOR_RANGE_TYPE_CBV, 0, D3D12_SHADER_VISIBILITY_VERTEX}};
    for (UINT r : registers) tables.push_back({D3D12_DESCRIPTOR_RANGE_TYPE_SRV, r, D3D12_SHADER_VISIBILITY_PIXEL});
    ComPtr<ID3D12RootSignature> linear = rootSignature(tables, D3D12_FILTER_MIN_MAG_MIP_LINEAR);
    ComPtr<ID3D12PipelineState> state = pipeline(pipelineDesc(linear.Get(), vs.Get(), ps.Get()));
    // pipeline only records a failure, so the test stops here rather than record a list with a
    // null state.
    ASSERT_TRUE(state);
    D3D12_GPU_DESCRIPTOR_HANDLE textures[4];
    // All four textures hold the same two texels, so a difference between the channels can come
    // only from how each one is sampled.
    for (UINT k = 0; k < 4; ++k) textures[k] = texture(1 + k, 2, 1, {0xFF000000u, WHITE});
    ComPtr<ID3D12GraphicsCommandList> list = beginDraw(state.Get(), linear.Get());
    list->SetGraphicsRootDescriptorTable(0, identity(0));
    for (UINT k = 0; k < 4; ++k) list->SetGraphicsRootDescriptorTable(1 + k, textures[k]);
    drawTriangles(list.Get(), quad(-1, -1, 1, 1, 0.5f, WHITE));
    // At u = 0.375 the position is 0.375 x 2 - 0.5 = 0.25 of the way from the black texel to the
    // white one, which filtered gives 0.25 x 255, about 64 or 0x40. Unfiltered, 0.375 x 2 = 0.75
    // still falls in texel 0. Hence 0 in red and green, and 0x40 in blue and alpha.
    finish(list.Get());
    // Shd and Shd4 unfiltered; Tex and Shd5 (no shadow map's name) filtered.
    EXPECT_TRUE(texelNear(pixel(160, 120), 0x40400000u, 2));
}

}  // namespace
