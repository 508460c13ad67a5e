// Draw calls per second for small batches on the GL device. The reference is the plainest draw (one
// static buffer bound once); the others add what the engine's batches do per draw: rewrite a
// dynamic buffer with WRITE_DISCARD, or switch blend state and texture. On llvmpipe a state change
// between draws costs far more than the draw itself (the rasterizer stores a new state block per
// change); hardware drivers do not pay that.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/d3d11/d3d11_device.h"

namespace {

constexpr uint32_t SIZE = 64;
// The read-back in finish is paid once per batch, so each draw carries a hundredth of it.
constexpr int DRAWS_PER_BATCH = 100;

// The layout is 24 bytes without padding: position at 0, colour at 12, texture coordinates at 16.
// ELEMENTS repeats these offsets and bindVertices takes the stride from here, so a changed field
// must be changed there too.
struct Vertex {
    float x, y, z;
    // Red is in the lowest byte on a little-endian machine, so 0xFF0000FF is opaque red.
    uint32_t colour;
    float u, v;
};

const D3D11_INPUT_ELEMENT_DESC ELEMENTS[3] = {
    {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
    {"COLOR", 0, DXGI_FORMAT_R8G8B8A8_UNORM, 0, 12, D3D11_INPUT_PER_VERTEX_DATA, 0},
    {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 16, D3D11_INPUT_PER_VERTEX_DATA, 0},
};

// Places quad i in a 16 by 16 grid over clip space, wrapping after 256. Quad 17 has its top left
// corner at (-0.875, 0.875). A side of 0.1 is about 3 pixels on the 64-pixel target, which keeps
// the fill work small next to the cost of the call.
std::vector<Vertex> smallQuad(int i) {
    float x = -1.0f + float(i % 16) * 0.125f, y = 1.0f - float(i / 16 % 16) * 0.125f, s = 0.1f;
    Vertex a{x, y, 0.5f, 0xFF0000FFu, 0, 0}, b{x + s, y, 0.5f, 0xFF00FF00u, 1, 0};
    Vertex c{x + s, y - s, 0.5f, 0xFFFF0000u, 1, 1}, d{x, y - s, 0.5f, 0xFFFFFFFFu, 0, 1};
    // Two triangles that share the diagonal from a to c, written out as six vertices because the
    // draws use no index buffer.
    return {a, b, c, a, c, d};
}

// One instance serves all three benchmarks, so whatever one of them leaves bound on the context is
// still bound for the next.
struct Scene {
    D3D11Ref<D3D11Device> device;
    D3D11Ref<D3D11DeviceContext> context;
    D3D11Ref<D3D11SwapChain> swapChain;
    D3D11Ref<D3D11Texture2D> backBuffer, staging, texture[2];
    D3D11Ref<D3D11RenderTargetView> target;
    D3D11Ref<D3D11ShaderResourceView> views[2];
    D3D11Ref<D3D11BlendState> blends[2];
    D3D11Ref<D3D11Buffer> staticBuffer, dynamicBuffer;
    D3D11Ref<D3D11VertexShader> vs;
    D3D11Ref<D3D11PixelShader> ps;
    D3D11Ref<D3D11InputLayout> layout;
    D3D11Ref<D3D11SamplerState> sampler;

    // Creates the resources and binds the state the benchmarks have in common. What is left to
    // them is the vertex buffer and whatever they switch per draw. Returns false when no device
    // can be created.
    bool make() {
        DXGI_SWAP_CHAIN_DESC desc{};
        desc.BufferDesc = {SIZE, SIZE, {60, 1}, DXGI_FORMAT_R8G8B8A8_UNORM, 0, 0};
        desc.SampleDesc = {1, 0};
        desc.BufferCount = 1;
        if (FAILED(D3D11CreateDeviceAndSwapChain(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, nullptr, 0, 7, &desc,
                                                 swapChain.put(), device.put(), nullptr, context.put()))) {
            std::fprintf(stderr, "no GL device: %s\n", d3d11LastCreateError().c_str());
            return false;
        }
        swapChain->GetBuffer(0, backBuffer.put());
        device->CreateRenderTargetView(backBuffer.get(), nullptr, target.put());
        // Matches the back buffer in size and format, as CopyResource requires, and is readable by
        // the CPU so that finish can map it.
        D3D11_TEXTURE2D_DESC sd{SIZE, SIZE, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_STAGING, 0,
                                D3D11_CPU_ACCESS_READ, 0};
        device->CreateTexture2D(&sd, nullptr, staging.put());

        ShaderBlob vsBlob;
        vsBlob.stage = SHADER_STAGE_VERTEX;
        vsBlob.glsl = "#version 450\nlayout(location=0) in vec3 p; layout(location=1) in vec4 c; layout(location=2) in vec2 t;\n"
                      "layout(location=0) out vec4 vc; layout(location=1) out vec2 vt;\n"
                      "void main() { gl_Position = vec4(p, 1.0); vc = c; vt = t; }\n";
        // The last number of each entry is the location declared in the GLSL above, which ties the
        // semantic names in ELEMENTS to the shader's inputs.
        vsBlob.inputs = {{"POSITION", 0, 0}, {"COLOR", 0, 1}, {"TEXCOORD", 0, 2}};
        ShaderBlob psBlob;
        psBlob.stage = SHADER_STAGE_PIXEL;
        psBlob.glsl = "#version 450\nlayout(location=0) in vec4 vc; layout(location=1) in vec2 vt;\n"
                      "layout(binding=0) uniform sampler2D tex; layout(location=0) out vec4 o;\n"
                      "void main() { o = texture(tex, vt) * vc; }\n";
        psBlob.textures = {{0, 0, 0}};
        std::vector<uint8_t> vsBytes = shaderBlobEncode(vsBlob), psBytes = shaderBlobEncode(psBlob);
        device->CreateVertexShader(vsBytes.data(), vsBytes.size(), nullptr, vs.put());
        device->CreatePixelShader(psBytes.data(), psBytes.size(), nullptr, ps.put());
        // The encoded vertex shader is passed along because the layout is matched against that
        // shader's inputs.
        device->CreateInputLayout(ELEMENTS, 3, vsBytes.data(), vsBytes.size(), layout.put());

        for (int i = 0; i < 2; ++i) {
            // Sixteen texels fill a 4 by 4 texture, white for the first and grey for the second.
            // The row pitch of 16 below is 4 texels of 4 bytes.
            std::vector<uint32_t> texels(16, i ? 0xFF808080u : 0xFFFFFFFFu);
            D3D11_TEXTURE2D_DESC td{4, 4, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT,
                                    D3D11_BIND_SHADER_RESOURCE, 0, 0};
            D3D11_SUBRESOURCE_DATA init{texels.data(), 16, 0};
            device->CreateTexture2D(&td, &init, texture[i].put());
            device->CreateShaderResourceView(texture[i].get(), nullptr, views[i].put());
            D3D11_BLEND_DESC bd{};
            // The index doubles as the blend enable: state 0 writes directly and state 1 blends by
            // source alpha. Vertices and texels here all have full alpha, so both give the same
            // colour and the switch changes only state.
            bd.RenderTarget[0] = {i, D3D11_BLEND_SRC_ALPHA, D3D11_BLEND_INV_SRC_ALPHA, D3D11_BLEND_OP_ADD,
                                  D3D11_BLEND_ONE, D3D11_BLEND_ZERO, D3D11_BLEND_OP_ADD, 15};
            device->CreateBlendState(&bd, blends[i].put());
        }
        D3D11_SAMPLER_DESC smp{D3D11_FILTER_MIN_MAG_MIP_LINEAR, 1, 1, 1, 0, 1, 1, {0, 0, 0, 0}, 0, D3D11_FLOAT32_MAX};
        device->CreateSamplerState(&smp, sampler.put());

        std::vector<Vertex> quad = smallQuad(0);
        // Six vertices of 24 bytes make 144 bytes, the size of both vertex buffers.
        D3D11_BUFFER_DESC bd{uint32_t(quad.size() * sizeof(Vertex)), D3D11_USAGE_DEFAULT, D3D11_BIND_VERTEX_BUFFER, 0, 0, 0};
        D3D11_SUBRESOURCE_DATA init{quad.data(), 0, 0};
        device->CreateBuffer(&bd, &init, staticBuffer.put());
        // The same description is reused for the dynamic buffer, which needs CPU write access to
        // be mapped. It gets no initial data, since its benchmark fills it before each draw.
        bd.Usage = D3D11_USAGE_DYNAMIC;
        bd.CPUAccessFlags = D3D11_CPU_ACCESS_WRITE;
        device->CreateBuffer(&bd, nullptr, dynamicBuffer.put());

        D3D11RenderTargetView* targets[] = {target.get()};
        context->OMSetRenderTargets(1, targets, nullptr);
        D3D11_VIEWPORT v{0, 0, float(SIZE), float(SIZE), 0, 1};
        context->RSSetViewports(1, &v);
        context->IASetInputLayout(layout.get());
        context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
        context->VSSetShader(vs.get(), nullptr, 0);
        context->PSSetShader(ps.get(), nullptr, 0);
        D3D11SamplerState* samplers[] = {sampler.get()};
        context->PSSetSamplers(0, 1, samplers);
        D3D11ShaderResourceView* v0[] = {views[0].get()};
        context->PSSetShaderResources(0, 1, v0);
        return true;
    }

    void bindVertices(D3D11Buffer* buffer) {
        D3D11Buffer* vbs[] = {buffer};
        uint32_t stride = sizeof(Vertex), offset = 0;
        context->IASetVertexBuffers(0, 1, vbs, &stride, &offset);
    }

    // Waits for the GPU by reading the target back, so queued draws are paid for in the batch.
    void finish() {
        // Mapping the copy for reading, without the flag that forbids waiting, blocks until the
        // GPU has done the copy and the draws queued before it.
        context->CopyResource(staging.get(), backBuffer.get());
        D3D11_MAPPED_SUBRESOURCE mapped;
        if (SUCCEEDED(context->Map(staging.get(), 0, D3D11_MAP_READ, 0, &mapped))) context->Unmap(staging.get(), 0);
    }
};

Scene& scene() {
    // Both statics are initialised on the first call, the scene before the flag that builds it, so
    // the device is created once and only when a benchmark runs.
    static Scene s;
    static bool made = s.make();
    // Without a device there is nothing to measure, so the whole process ends here.
    if (!made) std::abort();
    return s;
}

void BM_DrawStaticReference(benchmark::State& state) {
    Scene& s = scene();
    // Bound once outside the loop, which leaves Draw as the only call repeated within a batch.
    s.bindVertices(s.staticBuffer.get());
    for (auto _ : state) {
        for (int i = 0; i < DRAWS_PER_BATCH; ++i) s.context->Draw(6, 0);
        s.finish();
    }
    state.SetItemsProcessed(state.iterations() * DRAWS_PER_BATCH);
}
BENCHMARK(BM_DrawStaticReference);

void BM_DrawWriteDiscardEachDraw(benchmark::State& state) {
    Scene& s = scene();
    s.bindVertices(s.dynamicBuffer.get());
    std::vector<std::vector<Vertex>> quads;
    // The vertices are built before the timed loop, so it pays for mapping, copying and drawing
    // but not for computing them.
    for (int i = 0; i < DRAWS_PER_BATCH; ++i) quads.push_back(smallQuad(i));
    for (auto _ : state) {
        for (int i = 0; i < DRAWS_PER_BATCH; ++i) {
            D3D11_MAPPED_SUBRESOURCE mapped;
            // Discarding hands out fresh memory, so draws already queued keep the vertices they
            // were issued with. The old contents are lost, which is why the whole quad is copied
            // each time.
            s.context->Map(s.dynamicBuffer.get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped);
            std::memcpy(mapped.pData, quads[i].data(), quads[i].size() * sizeof(Vertex));
            s.context->Unmap(s.dynamicBuffer.get(), 0);
            s.context->Draw(6, 0);
        }
        s.finish();
    }
    state.SetItemsProcessed(state.iterations() * DRAWS_PER_BATCH);
}
BENCHMARK(BM_DrawWriteDiscardEachDraw);

void BM_DrawSwitchingBlendAndTexture(benchmark::State& state) {
    Scene& s = scene();
    s.bindVertices(s.staticBuffer.get());
    for (auto _ : state) {
        for (int i = 0; i < DRAWS_PER_BATCH; ++i) {
            // The index alternates 0 and 1, and a batch ends on 1 while the next starts on 0, so
            // texture and blend state also change across batches.
            D3D11ShaderResourceView* v[] = {s.views[i & 1].get()};
            s.context->PSSetShaderResources(0, 1, v);
            s.context->OMSetBlendState(s.blends[i & 1].get(), nullptr, 0xFFFFFFFF);
            s.context->Draw(6, 0);
        }
        s.finish();
    }
    // The context is shared, so the default blend state is put back for whichever benchmark runs
    // next.
    s.context->OMSetBlendState(nullptr, nullptr, 0xFFFFFFFF);
    // Items are draws, so the reported rate is draws per second with the read-back included.
    state.SetItemsProcessed(state.iterations() * DRAWS_PER_BATCH);
}
BENCHMARK(BM_DrawSwitchingBlendAndTexture);

}  // namespace

