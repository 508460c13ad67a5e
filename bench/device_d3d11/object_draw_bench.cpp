// The device's own drawing on the GL device, each as a ratio to the same geometry drawn raw (one
// buffer, one effect applied once, DrawIndexed) in the same run: 1,000 small quads queued with
// devQuad and drawn by devFlushBatches against one prepared buffer of the same quads; and 100 draws
// of a small box through devDrawBuffer (the device effect chosen and filled per draw, pass states,
// the restore) against 100 raw DrawIndexed calls of the same box. Rows are compiled from the device
// tests' HLSL kit. Every batch ends by waiting for the GPU, so queued work is paid for.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "device/effects/compiled_effect.h"
#include "device/effects/device_effect_table.h"
#include "device/effects/effect_params.h"
#include "device/buffers/effect_storage.h"
#include "device/buffers/mesh_buffers.h"
#include "device/draw/object_draw.h"
#include "device/draw/quad_batches.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "device/buffers/vertex_formats.h"
#include "device/d3d11/device_d3d11.h"
#include "effect_test_kit.h"
#include "ratio_reporter.h"

namespace {

// Times the device's queueing and drawing calls beside hand-bound Direct3D 11 calls, on one device
// shared by every benchmark here. The first call of bench() builds that device with its effect
// rows, texture, box and prepared quads, so the setup falls outside the timed loops. The raw runs
// fill a row's parameters before their loop and call bindRaw once per iteration; the others go
// through devQuad or devDrawBuffer. Each iteration ends in finish(), and main pairs the results by
// benchmark name.
constexpr int QUADS = 1000;
constexpr int DRAWS = 100;

struct Bench {
    // Declared first and so destroyed last: the buffers and Direct3D references below go away
    // while the device object still exists.
    std::unique_ptr<RenderDevice> dev;
    EffectBuffer quads;  // the raw reference's 1,000 quads
    EffectBuffer box;
    D3D11Ref<D3D11Texture2D> staging;
    D3D11Ref<D3D11InputLayout> layout;

    bool make() {
        dev = std::make_unique<RenderDevice>();
        // Only a result of 1 counts as success. The size must equal that of the staging texture
        // below, because CopyResource needs matching dimensions.
        if (devCreateOrResize(*dev, 256, 256) != 1) return false;
        devConstructEffectTable(*dev);
        devSetState(*dev, 9, 13);
        devViewportFull(*dev);
        // Sixteen texels of four bytes, all 255: sampling gives 1 in each channel, so the pixel
        // shader's product leaves the vertex colour unchanged.
        std::vector<uint8_t> white(16 * 4, 255);
        devTextureSet(*dev, 1, 4, 4, white.data(), 4, 4, 0);
        devBindStage0(*dev, 1);
        // Both rows are written into the device's own effect table, from which the raw runs also
        // take theirs.
        if (!compile(ROW_QUADS, "PROJ", nullptr, "o.p0 = mul(float4(i.v0.xyz, 1.0), PROJ);\no.v0 = i.v5;\n"
                                                 "o.t0 = float4(i.v7, 0.0, 0.0);"))
            return false;
        if (!compile(ROW_DIFFUSE, "WORLD", "VIEWPROJ",
                     "o.p0 = mul(mul(float4(i.v0.xyz, 1.0), WORLD), VIEWPROJ);\no.v0 = i.v5;\n"
                     "o.t0 = float4(i.v7, 0.0, 0.0);"))
            return false;
        Mat4 scale;
        mat4InitIdentity(scale);
        mat4Scale(scale, 0.2f, 0.2f, 0.2f);
        // View and projection stay identity, so this scale alone places the box: a corner
        // coordinate of 1 lands at 0.2.
        dev->world = scale;
        mat4InitIdentity(dev->view);
        mat4InitIdentity(dev->projection);
        devBufferAttach(box, *dev);
        devBufferUnitMesh(box);
        makeQuads();
        // Staging usage with CPU read access and no bind flags, so that finish() can map the
        // copied back buffer.
        D3D11_TEXTURE2D_DESC sd{256, 256, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_STAGING, 0,
                                D3D11_CPU_ACCESS_READ, 0};
        return SUCCEEDED(dev->backend->device->CreateTexture2D(&sd, nullptr, staging.put()));
    }

    // Attaches an effect to one table row from the given vertex text and a pixel text common to
    // both rows. m2 may be null for a row with a single matrix. The raw runs set the constants and
    // "Tex" by these same names, so a rename has to be made in both places.
    bool compile(int32_t row, const char* m1, const char* m2, const char* vertex) {
        EffectBuffer& b = dev->effectTable.buffers[row];
        devBufferAttach(b, *dev);
        KitTranslator t = kitTranslator();
        kitVertexConstant(*t, m1, 1);
        if (m2) kitVertexConstant(*t, m2, 1);
        kitTexture(*t, 0, "Tex");
        return kitAttachEffect(b, std::move(t), vertex, "o.Out = Tex.Sample(smp, i.t0.xy) * i.v0;") == 0;
    }

    // The quads devQuad writes, in the 2D projection's space, as one format-3 buffer.
    void makeQuads() {
        quads.formatFlags = FORMAT_COLOUR | FORMAT_UV;
        devBufferAttach(quads, *dev);
        // Quads share no vertices: 4 corners and 6 indices each make 4,000 vertices and 6,000
        // indices.
        devBufferAlloc(quads, 4 * QUADS, 6 * QUADS);
        devBufferMap(quads);
        devBufferMapIndices(quads);
        for (int q = 0; q < QUADS; ++q) {
            // Cells of 8 units, 32 to a row, shifted by 128 so that the origin is the middle of
            // the 256-unit target. Quad 999 is column 7 of row 31: x = 56 - 128 = -72 and y = 248
            // - 128 = 120.
            const float x = float(q % 32) * 8 - 128, y = float(q / 32) * 8 - 128;
            const float corners[4][2] = {{x, y}, {x + 6, y}, {x + 6, y + 6}, {x, y + 6}};
            for (int v = 0; v < 4; ++v) {
                devBufferSetPosition(quads, 4 * q + v, corners[v][0], corners[v][1], 0.999f);
                devBufferSetColour(quads, 4 * q + v, 1, 0.5f, 0.25f);
                // Corners 0 to 3 get (0,0), (1,0), (1,1) and (0,1).
                devBufferSetUv(quads, 4 * q + v, float(v == 1 || v == 2), float(v >= 2));
            }
            // Two triangles share the diagonal from corner 0 to corner 2. Quad 5 owns vertices 20
            // to 23 and triangles 10 (20, 21, 22) and 11 (20, 22, 23).
            devBufferSetTriangle(quads, 2 * q, 4 * q, 4 * q + 1, 4 * q + 2);
            devBufferSetTriangle(quads, 2 * q + 1, 4 * q, 4 * q + 2, 4 * q + 3);
        }
        devBufferUnmap(quads);
        devBufferUnmapIndices(quads);
    }

    // The raw stand-in: the buffer and the row's pass 0 bound once.
    void bindRaw(EffectBuffer& buffer, EffectBuffer& row) {
        // The pass bytecode is fetched first because CreateInputLayout matches the elements
        // against the vertex shader's input signature.
        EffectPass* pass = devFxGetPass(row.technique, 0);
        EffectBytecode code;
        devFxPassBytecode(pass, &code);
        D3D11_INPUT_ELEMENT_DESC elements[INPUT_LAYOUT_MAX_ELEMENTS];
        const int32_t count = devInputLayout(*dev, buffer, elements);
        layout.reset();
        dev->backend->device->CreateInputLayout(elements, uint32_t(count), code.pointer, size_t(code.size), layout.put());
        D3D11DeviceContext* c = dev->backend->context.get();
        c->IASetInputLayout(layout.get());
        D3D11Buffer* vb = bufferD3D11(buffer).vertexBuffer;
        const uint32_t stride = uint32_t(buffer.stride), offset = 0;
        c->IASetVertexBuffers(0, 1, &vb, &stride, &offset);
        c->IASetIndexBuffer(bufferD3D11(buffer).indexBuffer, DXGI_FORMAT_R32_UINT, 0);
        c->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
        // Whatever parameters the row holds now are what the draws use, so callers set matrices
        // and texture before bindRaw.
        devFxApplyPass(pass, c);
    }

    // A read Map without the do-not-wait flag blocks until the copy is done, and the copy comes
    // after the draws already submitted. Nothing is read from the pixels; Unmap is skipped when
    // Map fails.
    void finish() {
        dev->backend->context->CopyResource(staging.get(), dev->backend->backBuffer.get());
        D3D11_MAPPED_SUBRESOURCE mapped;
        if (SUCCEEDED(dev->backend->context->Map(staging.get(), 0, D3D11_MAP_READ, 0, &mapped)))
            dev->backend->context->Unmap(staging.get(), 0);
    }
};

Bench& bench() {
    static Bench b;
    // Function-local statics run make() once, on the first call; a failed setup ends the program,
    // so callers never see a half-built Bench.
    static bool made = b.make();
    if (!made) {
        std::fprintf(stderr, "no GL device or effect\n");
        std::abort();
    }
    return b;
}

void quadsThroughTheBatch(benchmark::State& state) {
    Bench& b = bench();
    for (auto _ : state) {
        for (int q = 0; q < QUADS; ++q)
            devQuad(*b.dev, float(q % 32) * 8, float(q / 32) * 8, 6, 6, 0, 0, 1, 1, 1, 0.5f, 0.25f, 1);
        // Must precede finish(): quads still queued on the CPU would not be covered by its wait.
        devFlushBatches(*b.dev);
        b.finish();
    }
    state.SetItemsProcessed(state.iterations() * QUADS);
}
BENCHMARK(quadsThroughTheBatch);

void quadsRaw(benchmark::State& state) {
    Bench& b = bench();
    EffectBuffer& row = b.dev->effectTable.buffers[ROW_QUADS];
    // Set once outside the loop, so the timed raw work is binding, one draw and the wait.
    devBufferSetMatrix(row, "PROJ", b.dev->projection2d.m);
    devBufferSetTexture(row, "Tex", 1);
    for (auto _ : state) {
        b.bindRaw(b.quads, row);
        b.dev->backend->context->DrawIndexed(6 * QUADS, 0, 0);
        b.finish();
    }
    state.SetItemsProcessed(state.iterations() * QUADS);
}
BENCHMARK(quadsRaw);

void boxThroughDrawBuffer(benchmark::State& state) {
    Bench& b = bench();
    for (auto _ : state) {
        for (int i = 0; i < DRAWS; ++i) {
            devSetGeometry(*b.dev, &b.box);
            devDrawBuffer(*b.dev);
        }
        b.finish();
    }
    state.SetItemsProcessed(state.iterations() * DRAWS);
}
BENCHMARK(boxThroughDrawBuffer);

void boxRaw(benchmark::State& state) {
    Bench& b = bench();
    EffectBuffer& row = b.dev->effectTable.buffers[ROW_DIFFUSE];
    devBufferSetWorld(row, "WORLD");
    devBufferSetViewProj(row, "VIEWPROJ");
    devBufferSetTexture(row, "Tex", 1);
    for (auto _ : state) {
        // One bind serves all 100 draws, whereas boxThroughDrawBuffer selects the geometry anew
        // for each of its draws.
        b.bindRaw(b.box, row);
        for (int i = 0; i < DRAWS; ++i) b.dev->backend->context->DrawIndexed(uint32_t(b.box.indexCount), 0, 0);
        b.finish();
    }
    state.SetItemsProcessed(state.iterations() * DRAWS);
}
BENCHMARK(boxRaw);

// The box drawn 100 times with the depth bias switched between two values before each draw (as a
// script calling setZBias per object does), against the same draws under one bias.
void boxDraws(benchmark::State& state, int32_t biases) {
    Bench& b = bench();
    for (auto _ : state) {
        for (int i = 0; i < DRAWS; ++i) {
            // With biases = 2 the values run 1, 2, 1, 2; with 1 the remainder is 0 each time and
            // the value stays 1. Both cases make the same number of devSetState calls.
            devSetState(*b.dev, 11, 1 + i % biases);
            devSetGeometry(*b.dev, &b.box);
            devDrawBuffer(*b.dev);
        }
        b.finish();
    }
    // The device is shared, so the bias goes back to 0 for whichever benchmark runs next.
    devSetState(*b.dev, 11, 0);
    state.SetItemsProcessed(state.iterations() * DRAWS);
}
void boxWithSwitchedBias(benchmark::State& state) { boxDraws(state, 2); }
BENCHMARK(boxWithSwitchedBias);
void boxWithOneBias(benchmark::State& state) { boxDraws(state, 1); }
BENCHMARK(boxWithOneBias);

}  // namespace

int main(int argc, char** argv) {
    // The last two strings of each row must match the registered function names. Much of the time
    // here is spent waiting in finish(), which processor time would miss.
    return runRatioBenchmarks(argc, argv, false, {
        {"1,000 quads", "devQuad + devFlushBatches / one raw DrawIndexed", "quadsThroughTheBatch", "quadsRaw"},
        {"100 box draws", "devDrawBuffer / raw DrawIndexed", "boxThroughDrawBuffer", "boxRaw"},
        {"100 box draws, bias switched", "two depth biases in turn / one bias", "boxWithSwitchedBias",
         "boxWithOneBias"},
    });
}
