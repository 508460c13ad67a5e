// The Direct3D 11 side of the Direct3D 12 benchmarks: the same work on the GL stand-in, off screen.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/d3d11/d3d11_device.h"
#include "platform/hlsl/hlsl_compiler.h"
#include "batch_quads.h"

namespace {

// Times clears, buffer writes and quad batches through the Direct3D 11 interface, as the figures
// the Direct3D 12 ones are set against. One Reference, built on first use, holds the device
// objects, and the four benchmarks share its context, so state left by one is still bound when the
// next starts. The quad benchmarks therefore call bindQuads() before their loop and close each
// batch with finish(), which makes the CPU wait for the draws. The comparison holds only while
// target size, quads, draw count and shader sources match those in d3d12_bench.cpp.
constexpr uint32_t SIZE = 320;

// A program that does not compile ends the process once its messages are on stderr, so callers use
// the blob without a check. The entry point in `text` has to be called RenderPassVS0 or
// RenderPassPS0, according to `vertex`. The pixel flags are the same value the Direct3D 12 side
// passes, which keeps the two compiles alike.
HlslBlobPtr compiled(const char* text, bool vertex) {
    HlslBlobPtr code, errors;
    if (hlslCompile(text, std::strlen(text), nullptr, vertex ? "RenderPassVS0" : "RenderPassPS0",
                    vertex ? "vs_5_0" : "ps_5_0", vertex ? HLSL_COMPILE_PACK_MATRIX_ROW_MAJOR : 0x20000C, 0, &code,
                    &errors) != HLSL_OK) {
        std::fprintf(stderr, "%s", hlslBlobText(errors.get()));
        std::abort();
    }
    return code;
}

struct Reference {
    D3D11Ref<D3D11Device> device;
    D3D11Ref<D3D11DeviceContext> context;
    D3D11Ref<D3D11SwapChain> swapChain;
    // backBuffer is drawn to through `target` and is also the source of the copy in finish();
    // staging is where that copy lands.
    D3D11Ref<D3D11Texture2D> backBuffer, staging, textures[2];
    D3D11Ref<D3D11RenderTargetView> target;
    D3D11Ref<D3D11Buffer> dynamic, vertices, indices, constants;
    D3D11Ref<D3D11ShaderResourceView> views[2];
    D3D11Ref<D3D11BlendState> blends[2];
    D3D11Ref<D3D11SamplerState> sampler;
    D3D11Ref<D3D11InputLayout> layout;
    D3D11Ref<D3D11VertexShader> vs;
    D3D11Ref<D3D11PixelShader> ps;

    bool make() {
        DXGI_SWAP_CHAIN_DESC desc{};
        // The height is 320 * 3 / 4 = 240, equal to HEIGHT on the Direct3D 12 side.
        desc.BufferDesc = {SIZE, SIZE * 3 / 4, {60, 1}, DXGI_FORMAT_R8G8B8A8_UNORM, 0, 0};
        desc.SampleDesc = {1, 0};
        desc.BufferCount = 1;
        if (FAILED(D3D11CreateDeviceAndSwapChain(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, nullptr, 0, 7, &desc,
                                                 swapChain.put(), device.put(), nullptr, context.put()))) {
            std::fprintf(stderr, "no GL device: %s\n", d3d11LastCreateError().c_str());
            return false;
        }
        swapChain->GetBuffer(0, backBuffer.put());
        device->CreateRenderTargetView(backBuffer.get(), nullptr, target.put());
        // A WRITE_DISCARD map needs dynamic usage with CPU write access. The 256 bytes are exactly
        // what BM_D3D11WriteDiscard256 copies, so the two sizes have to change together.
        D3D11_BUFFER_DESC bd{256, D3D11_USAGE_DYNAMIC, D3D11_BIND_VERTEX_BUFFER, D3D11_CPU_ACCESS_WRITE, 0, 0};
        device->CreateBuffer(&bd, nullptr, dynamic.put());
        return makeQuads();
    }

    // The quads of quad_programs.h with their two textures and blend states.
    bool makeQuads() {
        // The vertex blob is used twice: for the shader, and for the input layout, which is
        // checked against the shader's input signature.
        const HlslBlobPtr vsCode = compiled(BATCH_MATRIX_VS, true), psCode = compiled(BATCH_TEXTURED_PS, false);
        device->CreateVertexShader(vsCode->bytes.data(), vsCode->bytes.size(), nullptr, vs.put());
        device->CreatePixelShader(psCode->bytes.data(), psCode->bytes.size(), nullptr, ps.put());
        // The offsets follow from the formats: 12 bytes of position, 4 of colour, then 8 of
        // texture coordinates, ending at byte 24. They have to agree with the layout of
        // BatchVertex, whose size is the stride in bindQuads().
        const D3D11_INPUT_ELEMENT_DESC elements[3] = {
            {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
            {"COLOR", 0, DXGI_FORMAT_R8G8B8A8_UNORM, 0, 12, D3D11_INPUT_PER_VERTEX_DATA, 0},
            {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 16, D3D11_INPUT_PER_VERTEX_DATA, 0}};
        device->CreateInputLayout(elements, 3, vsCode->bytes.data(), vsCode->bytes.size(), layout.put());
        const std::vector<BatchVertex> quads = benchQuads();
        D3D11_BUFFER_DESC vbd{
            uint32_t(quads.size() * sizeof(BatchVertex)), D3D11_USAGE_DEFAULT, D3D11_BIND_VERTEX_BUFFER, 0, 0, 0};
        D3D11_BUFFER_DESC ibd{sizeof QUAD_INDICES, D3D11_USAGE_DEFAULT, D3D11_BIND_INDEX_BUFFER, 0, 0, 0};
        D3D11_BUFFER_DESC cbd{64, D3D11_USAGE_DEFAULT, D3D11_BIND_CONSTANT_BUFFER, 0, 0, 0};
        D3D11_SUBRESOURCE_DATA vinit{quads.data(), 0, 0}, iinit{QUAD_INDICES, 0, 0}, cinit{QUAD_IDENTITY, 0, 0};
        device->CreateBuffer(&vbd, &vinit, vertices.put());
        device->CreateBuffer(&ibd, &iinit, indices.put());
        device->CreateBuffer(&cbd, &cinit, constants.put());
        for (int i = 0; i < 2; ++i) {
            D3D11_TEXTURE2D_DESC td{
                2, 2, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT, D3D11_BIND_SHADER_RESOURCE, 0, 0};
            // The row pitch is 2 texels * 4 bytes = 8.
            D3D11_SUBRESOURCE_DATA init{QUAD_TEXELS[i], 8, 0};
            device->CreateTexture2D(&td, &init, textures[i].put());
            device->CreateShaderResourceView(textures[i].get(), nullptr, views[i].put());
            D3D11_BLEND_DESC blend{};
            // The loop index doubles as the blend enable flag: blends[0] writes the source colour
            // as it is, blends[1] mixes it by source alpha.
            blend.RenderTarget[0] = {i,
                                     D3D11_BLEND_SRC_ALPHA,
                                     D3D11_BLEND_INV_SRC_ALPHA,
                                     D3D11_BLEND_OP_ADD,
                                     D3D11_BLEND_ONE,
                                     D3D11_BLEND_ZERO,
                                     D3D11_BLEND_OP_ADD,
                                     15};
            device->CreateBlendState(&blend, blends[i].put());
        }
        D3D11_SAMPLER_DESC smp{D3D11_FILTER_MIN_MAG_MIP_POINT, 1, 1, 1, 0, 1, 1, {0, 0, 0, 0}, 0, D3D11_FLOAT32_MAX};
        device->CreateSamplerState(&smp, sampler.put());
        // CopyResource neither scales nor converts, so this texture repeats the size and format of
        // the back buffer.
        D3D11_TEXTURE2D_DESC sd{
            SIZE, SIZE * 3 / 4,          1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_STAGING,
            0,    D3D11_CPU_ACCESS_READ, 0};
        device->CreateTexture2D(&sd, nullptr, staging.put());
        return vs && ps && layout;
    }

    // Called once before a timed loop, because the context keeps its bindings from draw to draw
    // and the copy and map in finish() do not touch them. It also puts back texture 0 and the
    // default blend state, so a run that follows the switching benchmark starts from the same
    // state as any other.
    void bindQuads() {
        D3D11RenderTargetView* targets[] = {target.get()};
        context->OMSetRenderTargets(1, targets, nullptr);
        D3D11_VIEWPORT v{0, 0, float(SIZE), float(SIZE * 3 / 4), 0, 1};
        context->RSSetViewports(1, &v);
        context->IASetInputLayout(layout.get());
        context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
        D3D11Buffer* vbs[] = {vertices.get()};
        uint32_t stride = sizeof(BatchVertex), offset = 0;
        context->IASetVertexBuffers(0, 1, vbs, &stride, &offset);
        context->IASetIndexBuffer(indices.get(), DXGI_FORMAT_R32_UINT, 0);
        context->VSSetShader(vs.get(), nullptr, 0);
        context->PSSetShader(ps.get(), nullptr, 0);
        D3D11Buffer* cbs[] = {constants.get()};
        context->VSSetConstantBuffers(0, 1, cbs);
        D3D11SamplerState* samplers[] = {sampler.get()};
        context->PSSetSamplers(0, 1, samplers);
        D3D11ShaderResourceView* v0[] = {views[0].get()};
        context->PSSetShaderResources(0, 1, v0);
        // A null blend state selects the default one, with blending off, which matches states[0]
        // on the Direct3D 12 side.
        context->OMSetBlendState(nullptr, nullptr, 0xFFFFFFFF);
    }

    // Waits for the GPU by reading the target back, so the draws are paid for in the batch.
    void finish() {
        context->CopyResource(staging.get(), backBuffer.get());
        D3D11_MAPPED_SUBRESOURCE mapped;
        // A read map without the do-not-wait flag blocks until the copy is done, and the copy
        // comes after the draws. The pixels themselves are not looked at.
        if (SUCCEEDED(context->Map(staging.get(), 0, D3D11_MAP_READ, 0, &mapped))) context->Unmap(staging.get(), 0);
    }
};

Reference& reference() {
    // `r` is constructed before make() fills it, and both happen once, on the first call, so a run
    // whose filter leaves these benchmarks out creates no device here.
    static Reference r;
    static bool made = r.make();
    if (!made) std::abort();
    return r;
}

void BM_D3D11ClearPresentFrame(benchmark::State& state) {
    Reference& r = reference();
    const float colour[4] = {0.2f, 0.4f, 0.6f, 1.0f};
    for (auto _ : state) {
        r.context->ClearRenderTargetView(r.target.get(), colour);
        r.swapChain->Present(0, 0);
        r.context->Flush();  // the GL stand-in's way of handing a frame over
    }
}
BENCHMARK(BM_D3D11ClearPresentFrame);

void BM_D3D11WriteDiscard256(benchmark::State& state) {
    Reference& r = reference();
    uint8_t bytes[256];
    std::memset(bytes, 7, sizeof bytes);
    for (auto _ : state) {
        D3D11_MAPPED_SUBRESOURCE mapped;
        // Discarding gives up the old contents, so the driver can hand out fresh storage instead
        // of waiting for the GPU; in return the whole buffer has to be rewritten.
        r.context->Map(r.dynamic.get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped);
        std::memcpy(mapped.pData, bytes, sizeof bytes);
        r.context->Unmap(r.dynamic.get(), 0);
        ++bytes[0];
    }
}
BENCHMARK(BM_D3D11WriteDiscard256);

void BM_D3D11IndexedDrawsOneState(benchmark::State& state) {
    Reference& r = reference();
    r.bindQuads();
    for (auto _ : state) {
        // Each draw reuses the same six indices and moves the base vertex: draw 3 adds 12 and so
        // reads from vertex 12 onwards.
        for (int i = 0; i < QUAD_DRAWS; ++i) r.context->DrawIndexed(6, 0, 4 * i);
        r.finish();
    }
    state.SetItemsProcessed(state.iterations() * QUAD_DRAWS);
}
BENCHMARK(BM_D3D11IndexedDrawsOneState);

void BM_D3D11IndexedDrawsSwitching(benchmark::State& state) {
    Reference& r = reference();
    r.bindQuads();
    for (auto _ : state) {
        for (int i = 0; i < QUAD_DRAWS; ++i) {
            // Even draws take texture 0 with blending off, odd draws texture 1 with blending on,
            // so both bindings change at every draw.
            D3D11ShaderResourceView* v[] = {r.views[i & 1].get()};
            r.context->PSSetShaderResources(0, 1, v);
            r.context->OMSetBlendState(r.blends[i & 1].get(), nullptr, 0xFFFFFFFF);
            r.context->DrawIndexed(6, 0, 4 * i);
        }
        r.finish();
    }
    r.context->OMSetBlendState(nullptr, nullptr, 0xFFFFFFFF);
    state.SetItemsProcessed(state.iterations() * QUAD_DRAWS);
}
BENCHMARK(BM_D3D11IndexedDrawsSwitching);

}  // namespace
