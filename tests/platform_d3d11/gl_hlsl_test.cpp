/*
 * Compiles HLSL text to bytecode at run time, builds shaders and input layouts from it, draws to a
 * 64 by 64 target and checks the pixels read back. The first test sends a textured quad through a
 * matrix, so matrix packing, the bindings of both stages and texture orientation show up as
 * colours in known places. The second compiles and creates its shaders on several threads, joins
 * them, and only then draws from the main thread, one strip per thread. Both use the same vertex
 * program, whose bytecode also goes into creating the input layout.
 */
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "d3d11_test_support.h"
#include "platform/hlsl/hlsl_compiler.h"

namespace {

// The position is a row vector on the left of mul, so translation has to sit in the fourth row of
// WORLD. A vertex stage has no derivatives to pick a mip from, hence SampleLevel with an explicit
// level 0.
const char* VERTEX_TEXT = R"(
cbuffer vs_constants : register(b0) { float4x4 WORLD; };
Texture2D shift : register(t0);
SamplerState smpvs : register(s0);
struct VsIn { float3 pos : POSITION; float4 col : COLOR0; float2 uv : TEXCOORD0; };
struct VsOut { float4 pos : SV_POSITION; float4 col : COLOR0; float2 uv : TEXCOORD0; };
VsOut RenderPassVS0(VsIn i) {
  VsOut o;
  o.pos = mul(float4(i.pos, 1), WORLD);
  o.col = i.col * shift.SampleLevel(smpvs, float2(0.5, 0.5), 0);
  o.uv = i.uv;
  return o;
}
)";

// Slots b0, t0 and s0 are also used by the vertex program, but each stage has its own set, so both
// must be bound separately.
const char* PIXEL_TEXT = R"(
cbuffer ps_constants : register(b0) { float4 tint; };
Texture2D tex : register(t0);
SamplerState smp : register(s0);
float4 RenderPassPS0(float4 pos : SV_POSITION, float4 col : COLOR0, float2 uv : TEXCOORD0) : SV_Target {
  return tex.Sample(smp, uv) * col * tint;
}
)";

// A failed compile is only a non-fatal expectation here, so callers must test the returned pointer
// before using it.
HlslBlobPtr compile(const char* text, const char* entry, const char* target, uint32_t flags) {
    HlslBlobPtr code, errors;
    int32_t hr = hlslCompile(text, std::strlen(text), nullptr, entry, target, flags, 0, &code, &errors);
    EXPECT_EQ(hr, HLSL_OK) << hlslBlobText(errors.get());
    return code;
}

}  // namespace

// HLSL through the compiler bridge, drawn with the engine's vertex, a row-major matrix with
// translation, and one texture and constant buffer on each stage.
TEST_F(GlDeviceTest, CompiledHlslDrawsTheTexturedQuad) {
    // Row-major packing makes the shader read the sixteen floats in the order they are written;
    // with HLSL's default column-major packing the translation would end up in w.
    HlslBlobPtr vs = compile(VERTEX_TEXT, "RenderPassVS0", "vs_5_0", HLSL_COMPILE_PACK_MATRIX_ROW_MAJOR);
    HlslBlobPtr ps = compile(PIXEL_TEXT, "RenderPassPS0", "ps_5_0",
                             HLSL_COMPILE_PACK_MATRIX_ROW_MAJOR | HLSL_COMPILE_SKIP_OPTIMIZATION);
    // The bytecode is dereferenced from here on, so a failed compile has to end the test.
    ASSERT_TRUE(vs && ps);
    D3D11Ref<D3D11VertexShader> vertex;
    D3D11Ref<D3D11PixelShader> pixelStage;
    D3D11Ref<D3D11InputLayout> inputs;
    ASSERT_EQ(device->CreateVertexShader(vs->bytes.data(), vs->bytes.size(), nullptr, vertex.put()), S_OK);
    ASSERT_EQ(device->CreatePixelShader(ps->bytes.data(), ps->bytes.size(), nullptr, pixelStage.put()), S_OK);
    // The layout is matched against the input signature in the vertex bytecode, which is why it
    // takes vs and not ps.
    ASSERT_EQ(device->CreateInputLayout(VERTEX_24, 3, vs->bytes.data(), vs->bytes.size(), inputs.put()), S_OK);
    // A pixel program is no vertex program.
    EXPECT_EQ(device->CreateVertexShader(ps->bytes.data(), ps->bytes.size(), nullptr, nullptr), E_INVALIDARG);

    // Texture rows top to bottom: red, green / blue, white; the vertex texture halves green.
    const uint32_t texels[4] = {RED, GREEN, BLUE, WHITE}, halfGreen = 0xFFFF80FFu;
    D3D11_TEXTURE2D_DESC td{2, 2, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT,
                            D3D11_BIND_SHADER_RESOURCE, 0, 0};
    // The row pitch of 8 is two texels of four bytes.
    D3D11_SUBRESOURCE_DATA tinit{texels, 8, 0};
    D3D11Ref<D3D11Texture2D> texture, vertexTexture;
    ASSERT_EQ(device->CreateTexture2D(&td, &tinit, texture.put()), S_OK);
    // The first texture already exists, so the description can be reused for the 1 by 1 one.
    td.Width = td.Height = 1;
    D3D11_SUBRESOURCE_DATA vinit{&halfGreen, 4, 0};
    ASSERT_EQ(device->CreateTexture2D(&td, &vinit, vertexTexture.put()), S_OK);
    D3D11Ref<D3D11ShaderResourceView> view, vertexView;
    ASSERT_EQ(device->CreateShaderResourceView(texture.get(), nullptr, view.put()), S_OK);
    ASSERT_EQ(device->CreateShaderResourceView(vertexTexture.get(), nullptr, vertexView.put()), S_OK);
    // Point filtering keeps the four texels unblended, so the checks can expect pure colours.
    D3D11_SAMPLER_DESC sd{D3D11_FILTER_MIN_MAG_MIP_POINT, D3D11_TEXTURE_ADDRESS_WRAP, D3D11_TEXTURE_ADDRESS_WRAP,
                          D3D11_TEXTURE_ADDRESS_WRAP, 0, 1, D3D11_COMPARISON_NEVER, {0, 0, 0, 0}, 0, D3D11_FLOAT32_MAX};
    D3D11Ref<D3D11SamplerState> sampler;
    ASSERT_EQ(device->CreateSamplerState(&sd, sampler.put()), S_OK);

    const float tint[4] = {1, 1, 1, 1};
    D3D11_BUFFER_DESC cbd{16, D3D11_USAGE_DEFAULT, D3D11_BIND_CONSTANT_BUFFER, 0, 0, 0};
    D3D11_SUBRESOURCE_DATA cinit{tint, 0, 0};
    D3D11Ref<D3D11Buffer> pixelConstants;
    ASSERT_EQ(device->CreateBuffer(&cbd, &cinit, pixelConstants.put()), S_OK);
    // Halves the quad, then moves it by 0.5 in x and y: x = -1 becomes 0 and x = 1 becomes 1,
    // likewise y. The quad therefore fills the top right quarter, columns 32 to 63 and rows 0 to
    // 31.
    const float m[16] = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1, 0, 0.5f, 0.5f, 0, 1};
    setMatrix(m);

    std::vector<TestVertex> v = {{-1, 1, 0.5f, WHITE, 0, 0}, {1, 1, 0.5f, WHITE, 1, 0},
                                 {1, -1, 0.5f, WHITE, 1, 1}, {-1, -1, 0.5f, WHITE, 0, 1}};
    std::vector<uint8_t> bytes = vertexBytes(v);
    // Two triangles sharing the diagonal from corner 0 to corner 2, both clockwise on screen.
    const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
    D3D11_BUFFER_DESC vbd{uint32_t(bytes.size()), D3D11_USAGE_DEFAULT, D3D11_BIND_VERTEX_BUFFER, 0, 0, 0};
    D3D11_BUFFER_DESC ibd{sizeof indices, D3D11_USAGE_DEFAULT, D3D11_BIND_INDEX_BUFFER, 0, 0, 0};
    D3D11_SUBRESOURCE_DATA vbinit{bytes.data(), 0, 0}, ibinit{indices, 0, 0};
    D3D11Ref<D3D11Buffer> vb, ib;
    ASSERT_EQ(device->CreateBuffer(&vbd, &vbinit, vb.put()), S_OK);
    ASSERT_EQ(device->CreateBuffer(&ibd, &ibinit, ib.put()), S_OK);

    clear(BLACK);
    context->IASetInputLayout(inputs.get());
    context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    D3D11Buffer* vbs[] = {vb.get()};
    // 12 bytes of position, 4 of packed colour and 8 of texture coordinates.
    uint32_t stride = 24, offset = 0;
    context->IASetVertexBuffers(0, 1, vbs, &stride, &offset);
    context->IASetIndexBuffer(ib.get(), DXGI_FORMAT_R32_UINT, 0);
    context->VSSetShader(vertex.get(), nullptr, 0);
    context->PSSetShader(pixelStage.get(), nullptr, 0);
    D3D11Buffer* vcbs[] = {matrixBuffer.get()};
    D3D11Buffer* pcbs[] = {pixelConstants.get()};
    context->VSSetConstantBuffers(0, 1, vcbs);
    context->PSSetConstantBuffers(0, 1, pcbs);
    D3D11ShaderResourceView* pviews[] = {view.get()};
    D3D11ShaderResourceView* vviews[] = {vertexView.get()};
    context->PSSetShaderResources(0, 1, pviews);
    context->VSSetShaderResources(0, 1, vviews);
    D3D11SamplerState* samplers[] = {sampler.get()};
    context->PSSetSamplers(0, 1, samplers);
    context->VSSetSamplers(0, 1, samplers);
    context->DrawIndexed(6, 0, 0);

    std::vector<uint32_t> image = readBack();
    // Column 34 gives u = 2.5 / 32, about 0.08, and row 2 the same v, so the top left texel is
    // sampled. Halving green leaves red as it is.
    EXPECT_EQ(pixel(image, 34, 2), RED);
    EXPECT_NEAR(int((pixel(image, 61, 2) >> 8) & 0xFF), 128, 2);  // green, halved by the vertex stage
    EXPECT_EQ(pixel(image, 61, 2) & 0xFF, 0u);
    EXPECT_EQ(pixel(image, 34, 29), BLUE);
    EXPECT_EQ(pixel(image, 16, 48), BLACK);
    // One column left of the quad's edge, so a wrong offset or scale in x shows here.
    EXPECT_EQ(pixel(image, 31, 16), BLACK);
}

// The built-in effects compile on worker threads: here eight threads each compile their own pixel
// program and create both shaders and the input layout; the main thread draws with all of them.
TEST_F(GlDeviceTest, HlslCompiledOnEightThreadsDrawsOnTheMainThread) {
    // The result starts as a failure, so a worker that returns early after a failed compile is
    // still noticed by the main thread.
    struct Made {
        D3D11Ref<D3D11VertexShader> vs;
        D3D11Ref<D3D11PixelShader> ps;
        D3D11Ref<D3D11InputLayout> layout;
        HRESULT hr = E_FAIL;
    };
    // All eight differ, so a shader that ended up in the wrong element would colour the wrong
    // strip.
    const uint32_t colours[8] = {RED, GREEN, BLUE, WHITE, 0xFF00FFFFu, 0xFFFF00FFu, 0xFFFFFF00u, 0xFF000080u};
    Made made[8];
    std::vector<std::thread> workers;
    for (int t = 0; t < 8; ++t) {
        // The index is captured by value because the loop changes it while workers run. Everything
        // else is by reference and outlives them, as they are joined below.
        workers.emplace_back([&, t] {
            char text[256];
            uint32_t c = colours[t];
            // Red is the lowest byte: 0xFF000080 becomes float4(128, 0, 0, 255) / 255.0.
            std::snprintf(text, sizeof text,
                          "float4 RenderPassPS0(float4 pos : SV_POSITION, float4 col : COLOR0, float2 uv : TEXCOORD0)"
                          " : SV_Target { return float4(%u, %u, %u, 255) / 255.0; }",
                          c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
            HlslBlobPtr vs, ps, errors;
            if (hlslCompile(VERTEX_TEXT, std::strlen(VERTEX_TEXT), nullptr, "RenderPassVS0", "vs_5_0",
                            HLSL_COMPILE_PACK_MATRIX_ROW_MAJOR, 0, &vs, &errors) != HLSL_OK ||
                hlslCompile(text, std::strlen(text), nullptr, "RenderPassPS0", "ps_5_0",
                            HLSL_COMPILE_PACK_MATRIX_ROW_MAJOR, 0, &ps, &errors) != HLSL_OK)
                return;
            // Each worker writes only its own element, so no lock is needed.
            Made& m = made[t];
            // Each step runs only if the one before succeeded, so hr keeps the first failure.
            m.hr = device->CreateVertexShader(vs->bytes.data(), vs->bytes.size(), nullptr, m.vs.put());
            if (SUCCEEDED(m.hr)) m.hr = device->CreatePixelShader(ps->bytes.data(), ps->bytes.size(), nullptr, m.ps.put());
            if (SUCCEEDED(m.hr))
                m.hr = device->CreateInputLayout(VERTEX_24, 3, vs->bytes.data(), vs->bytes.size(), m.layout.put());
        });
    }
    // The results may be read only after this, and destroying a thread that is still joinable
    // would terminate the program.
    for (std::thread& w : workers) w.join();

    // The vertex program samples t0 through s0; give it a white texel.
    const uint32_t white = WHITE;
    D3D11_TEXTURE2D_DESC td{1, 1, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT,
                            D3D11_BIND_SHADER_RESOURCE, 0, 0};
    D3D11_SUBRESOURCE_DATA init{&white, 4, 0};
    D3D11Ref<D3D11Texture2D> texture;
    D3D11Ref<D3D11ShaderResourceView> view;
    ASSERT_EQ(device->CreateTexture2D(&td, &init, texture.put()), S_OK);
    ASSERT_EQ(device->CreateShaderResourceView(texture.get(), nullptr, view.put()), S_OK);
    D3D11ShaderResourceView* views[] = {view.get()};
    context->VSSetShaderResources(0, 1, views);

    clear(BLACK);
    // Comes before the loop so that the layout and shaders set there are the ones in force at each
    // draw.
    useColourProgram();
    for (int t = 0; t < 8; ++t) {
        ASSERT_EQ(made[t].hr, S_OK) << t;
        context->IASetInputLayout(made[t].layout.get());
        context->VSSetShader(made[t].vs.get(), nullptr, 0);
        context->PSSetShader(made[t].ps.get(), nullptr, 0);
        // Strip t covers columns 8t to 8t + 7, so thread 3 fills 24 to 31.
        drawTriangles(quad(float(t * 8), 0, float(t * 8 + 8), 64, 0.5f, WHITE));
    }
    std::vector<uint32_t> image = readBack();
    // Samples inside each strip, away from its edges: column 28 for thread 3.
    for (int t = 0; t < 8; ++t) EXPECT_EQ(pixel(image, t * 8 + 4, 32), colours[t]) << t;
}
