// Opens a window and presents frames through the Direct3D 11 stand-in: a spinning textured quad from
// HLSL over a slowly changing clear colour. Usage: d3d11_demo [frames] (0 or nothing: until closed).
// Under Xvfb: xvfb-run -s "-screen 0 800x600x24" d3d11_demo 120, then take a screenshot.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/d3d11/d3d11_device.h"
#include "platform/d3d11/demo_window.h"
#include "tool_args.h"
#include "platform/hlsl/hlsl_compiler.h"

namespace {

// Points are row vectors here: mul(v, WORLD) takes the translation from the matrix's fourth row,
// which is where main() puts it. The entry names in both shader texts must agree with those passed
// to compile().
const char* VERTEX_TEXT = R"(
cbuffer vs_constants : register(b0) { float4x4 WORLD; };
struct VsIn { float3 pos : POSITION; float4 col : COLOR0; float2 uv : TEXCOORD0; };
struct VsOut { float4 pos : SV_POSITION; float4 col : COLOR0; float2 uv : TEXCOORD0; };
VsOut RenderPassVS0(VsIn i) {
  VsOut o;
  o.pos = mul(float4(i.pos, 1), WORLD);
  o.col = i.col;
  o.uv = i.uv;
  return o;
}
)";

// The sampled texel is multiplied by the interpolated corner colour, so the white checker squares
// show the corner gradient and the dark ones (0x30 of 0xFF, about 0.19) show it dimmed.
const char* PIXEL_TEXT = R"(
Texture2D tex : register(t0);
SamplerState smp : register(s0);
float4 RenderPassPS0(float4 pos : SV_POSITION, float4 col : COLOR0, float2 uv : TEXCOORD0) : SV_Target {
  return tex.Sample(smp, uv) * col;
}
)";

// One 24-byte vertex: position at 0, colour at 12, texture coordinates at 16. The input layout in
// main() spells out the same order and formats, so a change to one needs the other changed too.
struct Vertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};

// Gives back only the blob; the status just decides whether the error text is printed, so callers
// test the result for null. The row-major flag lets main() upload its float array without
// transposing it.
HlslBlobPtr compile(const char* text, const char* entry, const char* target) {
    HlslBlobPtr code, errors;
    if (hlslCompile(text, std::strlen(text), "demo", entry, target, HLSL_COMPILE_PACK_MATRIX_ROW_MAJOR, 0, &code,
                    &errors) != HLSL_OK)
        std::fprintf(stderr, "%s", hlslBlobText(errors.get()));
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    ToolArgs args("d3d11_demo",
                  "usage: d3d11_demo [FRAMES]\n"
                  "Opens a window and presents FRAMES frames (0 or nothing: until closed) through the\n"
                  "Direct3D 11 stand-in. Status 1 when the window or device fails, 2 for a wrong command line.\n",
                  {});
    if (!args.read(argc, argv, 0, 1)) return args.status();
    long frames = 0;
    if (args.file(0) != nullptr) {
        char* end = nullptr;
        frames = std::strtol(args.file(0), &end, 10);
        // Refuses text without digits (end stays at the start), leftovers as in "12x" (end stops
        // at the x) and a negative count. 0 passes and means no limit.
        if (end == args.file(0) || *end != '\0' || frames < 0)
            return args.usageError(std::string("FRAMES is a whole number, not \"") + args.file(0) + "\"");
    }
    const int width = 640, height = 480;
    void* window = demoWindowOpen("d3d11 demo", width, height);
    if (!window) {
        std::fprintf(stderr, "d3d11_demo: no window: %s\n", demoWindowError());
        return 1;
    }
    // Zeroed first, so the fields not set below, such as the swap effect and the flags, are 0.
    DXGI_SWAP_CHAIN_DESC desc{};
    desc.BufferDesc = {width, height, {60, 1}, DXGI_FORMAT_R8G8B8A8_UNORM, 0, 0};
    desc.SampleDesc = {1, 0};
    desc.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
    desc.BufferCount = 1;
    desc.OutputWindow = window;
    desc.Windowed = 1;
    // The only feature level offered, so creation fails rather than settling for a lower one that
    // could not run vs_5_0 and ps_5_0 shaders.
    D3D_FEATURE_LEVEL level = D3D_FEATURE_LEVEL_11_0;
    D3D11Ref<D3D11SwapChain> swapChain;
    D3D11Ref<D3D11Device> device;
    D3D11Ref<D3D11DeviceContext> context;
    if (FAILED(D3D11CreateDeviceAndSwapChain(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, &level, 1,
                                             D3D11_SDK_VERSION, &desc, swapChain.put(), device.put(), nullptr,
                                             context.put()))) {
        std::fprintf(stderr, "no device: %s\n", d3d11LastCreateError().c_str());
        demoWindowClose(window);
        return 1;
    }
    {
        // The objects made from the device live in this block, so their handles are released at
        // its closing brace, before the context, swap chain and device are reset.
        D3D11Ref<D3D11Texture2D> backBuffer;
        D3D11Ref<D3D11RenderTargetView> target;
        swapChain->GetBuffer(0, backBuffer.put());
        device->CreateRenderTargetView(backBuffer.get(), nullptr, target.put());

        HlslBlobPtr vs = compile(VERTEX_TEXT, "RenderPassVS0", "vs_5_0");
        HlslBlobPtr ps = compile(PIXEL_TEXT, "RenderPassPS0", "ps_5_0");
        if (!vs || !ps) return 1;
        D3D11Ref<D3D11VertexShader> vertexShader;
        D3D11Ref<D3D11PixelShader> pixelShader;
        D3D11Ref<D3D11InputLayout> layout;
        const D3D11_INPUT_ELEMENT_DESC elements[3] = {
            {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
            {"COLOR", 0, DXGI_FORMAT_R8G8B8A8_UNORM, 0, D3D11_APPEND_ALIGNED_ELEMENT, D3D11_INPUT_PER_VERTEX_DATA, 0},
            {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, D3D11_APPEND_ALIGNED_ELEMENT, D3D11_INPUT_PER_VERTEX_DATA, 0}};
        device->CreateVertexShader(vs->bytes.data(), vs->bytes.size(), nullptr, vertexShader.put());
        device->CreatePixelShader(ps->bytes.data(), ps->bytes.size(), nullptr, pixelShader.put());
        // Takes the vertex shader's bytecode because the layout is matched against its input
        // signature: "COLOR" with index 0 pairs with COLOR0 in the HLSL.
        device->CreateInputLayout(elements, 3, vs->bytes.data(), vs->bytes.size(), layout.put());

        // An 8 x 8 checker texture.
        std::vector<uint32_t> texels(64);
        // Row plus column picks the square: i = 1 (0 + 1, odd) is white, i = 9 (1 + 1, even) is
        // dark.
        for (int i = 0; i < 64; ++i) texels[i] = ((i / 8 + i % 8) & 1) ? 0xFFFFFFFFu : 0xFF303030u;
        D3D11_TEXTURE2D_DESC td{8, 8, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT,
                                D3D11_BIND_SHADER_RESOURCE, 0, 0};
        // 32 is the length of a texel row in bytes: 8 texels of 4 bytes.
        D3D11_SUBRESOURCE_DATA tinit{texels.data(), 32, 0};
        D3D11Ref<D3D11Texture2D> texture;
        D3D11Ref<D3D11ShaderResourceView> view;
        device->CreateTexture2D(&td, &tinit, texture.put());
        device->CreateShaderResourceView(texture.get(), nullptr, view.put());
        D3D11_SAMPLER_DESC sd{D3D11_FILTER_MIN_MAG_MIP_POINT, 1, 1, 1, 0, 1, 1, {0, 0, 0, 0}, 0, D3D11_FLOAT32_MAX};
        D3D11Ref<D3D11SamplerState> sampler;
        device->CreateSamplerState(&sd, sampler.put());

        // In R8G8B8A8 the low byte is red, so 0xFF0000FF is opaque red; clockwise from the top
        // left the corners are red, green, blue and white.
        const Vertex quad[4] = {{-0.5f, 0.5f, 0.5f, 0xFF0000FFu, 0, 0}, {0.5f, 0.5f, 0.5f, 0xFF00FF00u, 1, 0},
                                {0.5f, -0.5f, 0.5f, 0xFFFF0000u, 1, 1}, {-0.5f, -0.5f, 0.5f, 0xFFFFFFFFu, 0, 1}};
        const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
        D3D11_BUFFER_DESC vbd{sizeof quad, D3D11_USAGE_DEFAULT, D3D11_BIND_VERTEX_BUFFER, 0, 0, 0};
        D3D11_BUFFER_DESC ibd{sizeof indices, D3D11_USAGE_DEFAULT, D3D11_BIND_INDEX_BUFFER, 0, 0, 0};
        // 64 bytes hold the sixteen floats of WORLD. The buffer is made without data, and the loop
        // fills it before the first draw.
        D3D11_BUFFER_DESC cbd{64, D3D11_USAGE_DEFAULT, D3D11_BIND_CONSTANT_BUFFER, 0, 0, 0};
        D3D11_SUBRESOURCE_DATA vinit{quad, 0, 0}, iinit{indices, 0, 0};
        D3D11Ref<D3D11Buffer> vb, ib, cb;
        device->CreateBuffer(&vbd, &vinit, vb.put());
        device->CreateBuffer(&ibd, &iinit, ib.put());
        device->CreateBuffer(&cbd, nullptr, cb.put());

        D3D11RenderTargetView* targets[] = {target.get()};
        // What is bound from here to the loop stays bound, since nothing in the loop replaces it;
        // a frame only has to update the matrix, clear and draw.
        context->OMSetRenderTargets(1, targets, nullptr);
        D3D11_VIEWPORT viewport{0, 0, float(width), float(height), 0, 1};
        context->RSSetViewports(1, &viewport);
        // Without culling the quad shows whatever the winding of its two triangles.
        D3D11_RASTERIZER_DESC rd{D3D11_FILL_SOLID, D3D11_CULL_NONE, 0, 0, 0, 0, 1, 0, 0, 0};
        D3D11Ref<D3D11RasterizerState> rasterizer;
        device->CreateRasterizerState(&rd, rasterizer.put());
        context->RSSetState(rasterizer.get());
        context->IASetInputLayout(layout.get());
        context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
        D3D11Buffer* vbs[] = {vb.get()};
        uint32_t stride = sizeof(Vertex), offset = 0;
        context->IASetVertexBuffers(0, 1, vbs, &stride, &offset);
        context->IASetIndexBuffer(ib.get(), DXGI_FORMAT_R32_UINT, 0);
        context->VSSetShader(vertexShader.get(), nullptr, 0);
        context->PSSetShader(pixelShader.get(), nullptr, 0);
        D3D11Buffer* cbs[] = {cb.get()};
        context->VSSetConstantBuffers(0, 1, cbs);
        D3D11ShaderResourceView* views[] = {view.get()};
        context->PSSetShaderResources(0, 1, views);
        D3D11SamplerState* samplers[] = {sampler.get()};
        context->PSSetSamplers(0, 1, samplers);

        // The pump stands first in the test, so window events are handled before each frame and a
        // closed window ends the loop even with frames left to show.
        for (long frame = 0; demoWindowPump(window) && (frames <= 0 || frame < frames); ++frame) {
            // Time is counted in frames, not read from a clock: frame 60 gives t = 1 at any
            // display rate. The aspect is 480 / 640 = 0.75, so the unturned quad's half-width, 0.5
            // * 0.75 * 320 = 120 pixels, equals its half-height, 0.5 * 240.
            float t = float(frame) / 60.0f, c = std::cos(t), s = std::sin(t), aspect = float(height) / width;
            // Row-major, points as row vectors: rotate, squash x by the aspect, then move.
            const float world[16] = {c * aspect, s, 0, 0, -s * aspect, c, 0, 0, 0, 0, 1, 0,
                                     0.3f * std::sin(t * 0.7f), 0, 0, 1};
            context->UpdateSubresource(cb.get(), 0, nullptr, world, 0, 0);
            const float clear[4] = {0.1f, 0.15f + 0.1f * std::sin(t), 0.3f, 1.0f};
            context->ClearRenderTargetView(target.get(), clear);
            context->DrawIndexed(6, 0, 0);
            swapChain->Present(1, 0);
        }
        // The context keeps references to whatever is bound; clearing it lets the objects above go
        // when their handles leave the block.
        context->ClearState();
    }
    // The window is closed last because the swap chain presents into it.
    context.reset();
    swapChain.reset();
    device.reset();
    demoWindowClose(window);
    return 0;
}
