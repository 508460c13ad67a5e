// The device's effects on lavapipe: every row compiles and makes its pipeline states, compiles run on
// many threads at once, and a quad drawn through the pipeline state, root tables and a draw shows the
// texture times the colour.

#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "d3d12_device_fixture.h"
#include "device/buffers/effect_storage.h"
#include "device/d3d12/device_internal.h"
#include "device/effects/device_effect_table.h"
#include "device/effects/effect_compile.h"
#include "device/state_switcher.h"
#include "effect_kit.h"
#include "shader/translator.h"

#include <directx/d3dx12.h>

namespace {

using LavapipeEffects = LavapipeD3D12;

// Every name the effect declares, as its translator wrote it.
std::vector<std::string> declaredNames(const ShaderTranslator& t) {
    // Three sources feed the list: vertex constants, pixel vectors and the two texture tables. The
    // caller looks up each name by text in the compiled effect, so the order here does not matter.
    std::vector<std::string> names;
    // A vertex name counts only when devFxImageConstant accepts its register and the low 16 bits
    // of its code are 1 or 2. The upper bits are masked off first: 0x30002 is taken, 0x30003 is
    // not.
    for (int32_t reg = 0; reg < SHT_MAX_TABLE_NAMES; ++reg)
        if (devFxImageConstant(t, reg) && ((t.vertexConstantCodes[reg] & 0xFFFF) == 1 ||
                                           (t.vertexConstantCodes[reg] & 0xFFFF) == 2))
            names.emplace_back(t.vertexConstantNames[reg]);
    for (int32_t i = 0; i < t.pixelVectorCount; ++i) names.emplace_back(t.pixelVectorNames[i]);
    // The texture tables may have gaps. A null entry is skipped and does not end the walk, so a
    // name at index 3 is found even when index 2 is empty.
    for (char* const* table : {t.textureNames, t.vertexTextureNames})
        for (int32_t i = 0; i < SHT_MAX_TEXTURES; ++i)
            if (table[i]) names.emplace_back(table[i]);
    return names;
}

TEST_F(LavapipeEffects, EveryDeviceEffectCompilesFindsItsNamesAndMakesItsPipelineStates) {
    // The table ends at the first row whose buffer is null; the walk has no count to go by.
    for (const DeviceEffectRow* row = dev->effectTable.rows; row->buffer; ++row) {
        SCOPED_TRACE(row->name);
        devEnsureBuiltinEffect(*dev, *row->buffer);
        CompiledEffect* fx = row->buffer->compiledEffect;
        // fx is dereferenced below, so a failed compile must stop the test here and not merely be
        // noted.
        ASSERT_NE(fx, nullptr);
        // The names come from the translator but are looked up in the compiled effect, so a name
        // lost between translation and compile shows as a null parameter.
        for (const std::string& name : declaredNames(*row->buffer->translator)) {
            EffectParam* found = devFxFindParam(fx, name.c_str());
            ASSERT_NE(found, nullptr) << name;
            EXPECT_EQ(found->effect, fx) << name;
            EXPECT_STREQ(found->desc->name, name.c_str());
        }
        EXPECT_TRUE(devFxPrepareDraw(*dev, *row->buffer));
        // One pipeline state per pass: an effect of two passes must leave exactly two entries in
        // its buffer's cache.
        EXPECT_EQ(row->buffer->backend->pipelineCache.count, fx->passCount);
    }
    // The open list goes to the queue first, because a wait covers only work the queue has been
    // given.
    devSubmitPending(*dev);
    EXPECT_TRUE(devWaitForQueue(*dev));
}

TEST_F(LavapipeEffects, SeventeenBuffersCompileOnSeventeenThreadsAtOnce) {
    constexpr int N = 17;
    std::vector<std::unique_ptr<EffectBuffer>> buffers;
    // Construction and attachment run one after another on this thread, so devBufferSetEffect is
    // the only device call the workers make in parallel. Each buffer sits behind a unique_ptr and
    // keeps its address while the vector grows.
    for (int i = 0; i < N; ++i) {
        buffers.push_back(std::make_unique<EffectBuffer>());
        constructEffectBuffer(buffers.back().get());
        devBufferAttach(*buffers.back(), *dev);
    }
    // Counted beforehand because the device may already hold effects of its own; the checks below
    // compare differences.
    const int32_t effectsBefore = dev->backend->compiledEffects.count;
    const std::string script = kitScript("\tPSVECTOR TINT;\n\tTEXTURE Tex;\n", "Out = sample(0,Tex0) * TINT;",
                                         "\t\t\tTexture[0] Tex\n");
    // Sized up front: each worker writes only its own element, so no lock is needed, and the
    // vector never reallocates under them.
    std::vector<char*> errors(N, nullptr);
    std::vector<std::thread> workers;
    // The index is captured by value since the loop variable moves on while the worker runs.
    // Everything else is captured by reference and outlives the workers because of the joins.
    for (int i = 0; i < N; ++i)
        workers.emplace_back([&, i] { errors[size_t(i)] = devBufferSetEffect(*buffers[size_t(i)], script.c_str()); });
    // The joins must come before errors or compiledEffect are read, and a std::thread destroyed
    // while still joinable would end the process.
    for (std::thread& w : workers) w.join();
    std::vector<int32_t> slots;
    for (int i = 0; i < N; ++i) {
        EXPECT_EQ(errors[size_t(i)], nullptr) << i;
        // An error text belongs to the caller; on success the pointer is null, which free accepts.
        std::free(errors[size_t(i)]);
        const CompiledEffect* fx = buffers[size_t(i)]->compiledEffect;
        ASSERT_NE(fx, nullptr);
        // Each effect takes two slots, one for vertex and one for pixel constants, so 17 effects
        // give 34 indices to compare.
        slots.push_back(fx->backend->vertexConstantUpload->slot.index);
        slots.push_back(fx->backend->pixelConstantUpload->slot.index);
    }
    // adjacent_find sees only neighbours, so equal indices must be brought together first: 5, 9, 5
    // becomes 5, 5, 9.
    std::sort(slots.begin(), slots.end());
    EXPECT_EQ(std::adjacent_find(slots.begin(), slots.end()), slots.end());  // no slot handed out twice
    // An exact count: an entry lost when two threads append at once would leave fewer than 17 new
    // ones.
    EXPECT_EQ(dev->backend->compiledEffects.count, effectsBefore + N);
    for (auto& b : buffers) devBufferFree(*b);
    EXPECT_EQ(dev->backend->compiledEffects.count, effectsBefore);
}

// A committed buffer of the upload heap holding the bytes.
D3D12Ref<ID3D12Resource> uploadBuffer(ID3D12Device* device, const void* bytes, size_t size) {
    const D3D12_HEAP_PROPERTIES heap = devHeapProperties(D3D12_HEAP_TYPE_UPLOAD);
    const D3D12_RESOURCE_DESC desc = devBufferDesc(size);
    D3D12Ref<ID3D12Resource> buffer;
    // EXPECT and not ASSERT, since ASSERT can only be used in a function returning void. After a
    // failure the Ref stays null and is returned so. GENERIC_READ is the state Direct3D 12
    // requires for a buffer of the upload heap.
    EXPECT_EQ(device->CreateCommittedResource(&heap, D3D12_HEAP_FLAG_NONE, &desc, D3D12_RESOURCE_STATE_GENERIC_READ,
                                              nullptr, IID_PPV_ARGS(buffer.GetAddressOf())),
              S_OK);
    void* mapped = nullptr;
    if (buffer && SUCCEEDED(buffer->Map(0, nullptr, &mapped))) {
        std::memcpy(mapped, bytes, size);
        buffer->Unmap(0, nullptr);
    }
    return buffer;
}

TEST_F(LavapipeEffects, AQuadOfTheQuadsEffectShowsTextureTimesColour) {
    RenderDeviceBackend& d3d = *dev->backend;
    ID3D12Device* device = d3d.device.Get();
    // A 2 x 2 texture of (200, 100, 50, 255) with its view in a slot of the heap.
    const uint8_t texel[4] = {200, 100, 50, 255};
    // A copy from a buffer wants each texture row to start at a multiple of 256 bytes. The two
    // rows hold 8 bytes of texels each, at offsets 0 and 256, and the rest is padding.
    uint8_t rows[2 * D3D12_TEXTURE_DATA_PITCH_ALIGNMENT] = {};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) std::memcpy(rows + y * D3D12_TEXTURE_DATA_PITCH_ALIGNMENT + 4 * x, texel, 4);
    D3D12Ref<ID3D12Resource> pixels = uploadBuffer(device, rows, sizeof rows);
    const D3D12_HEAP_PROPERTIES defaultHeap = devHeapProperties(D3D12_HEAP_TYPE_DEFAULT);
    const D3D12_RESOURCE_DESC textureDesc = devTexture2dDesc(2, 2, 1, DXGI_FORMAT_R8G8B8A8_UNORM, D3D12_RESOURCE_FLAG_NONE);
    ID3D12Resource* texture = nullptr;
    // Made in COMMON, the state the barriers below start from and return to. The pointer is handed
    // to devViewMake, and the test lets go of it through devViewDrop at the end.
    ASSERT_EQ(device->CreateCommittedResource(&defaultHeap, D3D12_HEAP_FLAG_NONE, &textureDesc,
                                              D3D12_RESOURCE_STATE_COMMON, nullptr, IID_PPV_ARGS(&texture)),
              S_OK);
    TextureView* view = devViewMake(*dev, texture, nullptr, 1);
    // The quad (-0.5, -0.5) to (0.5, 0.5) in clip space, coloured (1, 0.5, 0).
    struct Vertex {
        // 12 bytes of position, 4 of colour and 8 of uv make the 24 bytes of format 3; the order
        // of the fields must follow that layout.
        float x, y, z;
        uint8_t rgba[4];
        float u, v;
    };
    const Vertex quad[4] = {{-0.5f, 0.5f, 0.5f, {255, 128, 0, 255}, 0, 0},
                            {0.5f, 0.5f, 0.5f, {255, 128, 0, 255}, 1, 0},
                            {0.5f, -0.5f, 0.5f, {255, 128, 0, 255}, 1, 1},
                            {-0.5f, -0.5f, 0.5f, {255, 128, 0, 255}, 0, 1}};
    const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
    D3D12Ref<ID3D12Resource> vertices = uploadBuffer(device, quad, sizeof quad);
    D3D12Ref<ID3D12Resource> triangles = uploadBuffer(device, indices, sizeof indices);

    EffectBuffer& effect = dev->effectTable.buffers[ROW_QUADS];
    ASSERT_NE(effect.compiledEffect, nullptr);
    // With PROJ as the identity, the vertex positions are clip space coordinates as they stand.
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    devFxSetMatrix(devFxFindParam(effect.compiledEffect, "PROJ"), identity);
    devFxSetTextureView(devFxFindParam(effect.compiledEffect, "Tex"), devViewHandle(view));
    // This buffer only carries a vertex format for devInputLayout. It is never attached or
    // allocated; the vertices come from the upload buffer above.
    EffectBuffer geometry;
    constructEffectBuffer(&geometry);
    geometry.formatCode = 3;  // position, colour, uv: 24 bytes

    ASSERT_TRUE(devFrameBegin(*dev));
    devClearRgba(*dev, 0, 0, 0, 1);
    devSetState(*dev, 1, 0);  // no depth test
    devSetState(*dev, 4, 0);  // no culling
    ID3D12GraphicsCommandList* list = d3d.pendingList;
    ASSERT_NE(list, nullptr);
    const CD3DX12_TEXTURE_COPY_LOCATION to(texture, 0);
    D3D12_PLACED_SUBRESOURCE_FOOTPRINT footprint{0, {DXGI_FORMAT_R8G8B8A8_UNORM, 2, 2, 1,
                                                     D3D12_TEXTURE_DATA_PITCH_ALIGNMENT}};
    const CD3DX12_TEXTURE_COPY_LOCATION from(pixels.Get(), footprint);
    D3D12_RESOURCE_BARRIER barrier = devTransition(texture, D3D12_RESOURCE_STATE_COMMON, D3D12_RESOURCE_STATE_COPY_DEST);
    list->ResourceBarrier(1, &barrier);
    list->CopyTextureRegion(&to, 0, 0, 0, &from, nullptr);
    // Back to COMMON, from which Direct3D 12 promotes a texture to a shader resource by itself
    // when the draw reads it.
    barrier = devTransition(texture, D3D12_RESOURCE_STATE_COPY_DEST, D3D12_RESOURCE_STATE_COMMON);
    list->ResourceBarrier(1, &barrier);
    ASSERT_TRUE(devRootSignature(*dev, effect));
    D3D12_INPUT_ELEMENT_DESC elements[INPUT_LAYOUT_MAX_ELEMENTS];
    const int32_t n = devInputLayout(*dev, geometry, elements);
    // The answer must be the same list: the texture copy is already recorded on it, and the draw
    // has to follow on it.
    ASSERT_EQ(devPipelineState(*dev, effect, list, 0, elements, uint32_t(n), false), list);
    // After the last parameter is set and before the draw, so that the uploaded constants include
    // PROJ.
    devFxUploadConstants(*effect.compiledEffect);
    devBindRootTables(*dev, effect, list);
    const D3D12_VERTEX_BUFFER_VIEW stream{vertices->GetGPUVirtualAddress(), sizeof quad, sizeof(Vertex)};
    const D3D12_INDEX_BUFFER_VIEW index{triangles->GetGPUVirtualAddress(), sizeof indices, DXGI_FORMAT_R32_UINT};
    list->IASetVertexBuffers(0, 1, &stream);
    list->IASetIndexBuffer(&index);
    list->DrawIndexedInstanced(6, 1, 0, 0, 0);
    devFrameEndFlush(*dev);
    int32_t w = 0, h = 0;
    uint8_t* frame = devReadBackBuffer(*dev, &w, &h);
    devPresent(*dev);
    ASSERT_NE(frame, nullptr);
    // In a 320 x 240 frame this is pixel (160, 120), at byte (120 x 320 + 160) x 4 = 154240. The
    // quad covers x 80 to 240 and y 60 to 180, so the pixel at (2, 2) lies outside it.
    const uint8_t* centre = frame + (size_t(h / 2) * size_t(w) + size_t(w / 2)) * 4;
    const uint8_t* corner = frame + 4 * (2 * size_t(w) + 2);
    EXPECT_NEAR(centre[0], 200, 2);
    EXPECT_NEAR(centre[1], 50, 2);  // 100 x 128 / 255
    EXPECT_NEAR(centre[2], 0, 1);
    EXPECT_EQ(corner[0], 0);  // outside the quad: the clear
    std::free(frame);
    // The effect belongs to the device's table and outlives this test, so it must let go of the
    // view before the view is dropped.
    devFxSetTextureView(devFxFindParam(effect.compiledEffect, "Tex"), nullptr);
    devSetState(*dev, 1, 1);
    devSetState(*dev, 4, 5);
    devViewDrop(view);
    // The vertex, index and pixel buffers are released when the test returns, so the GPU must be
    // done with them by then.
    ASSERT_TRUE(devWaitForQueue(*dev));
}

}  // namespace
