/*
 * Makes the Direct3D 12 objects a drawing test needs, records draws into an offscreen target and
 * reads the result back as a vector of texels. SetUp creates the target, the depth buffer and the
 * descriptor heaps; the compile, root signature and pipeline helpers then build on the same
 * device. Buffers and textures go into kept, because a recorded list refers to them without owning
 * them. A test makes its textures first, calls beginDraw, binds its descriptor tables, draws, and
 * calls finish, after which pixels holds the frame.
 */
#include "draw_fixture.h"

#include <directx/d3dx12.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// The appended offsets work out as 12 for the colour and 16 for the coordinates, 24 bytes in all.
// The layout must change together with BatchVertex, whose size drawTriangles passes as the stride.
const D3D12_INPUT_ELEMENT_DESC BATCH_ELEMENTS[3] = {
    {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D12_INPUT_CLASSIFICATION_PER_VERTEX_DATA, 0},
    {"COLOR", 0, DXGI_FORMAT_R8G8B8A8_UNORM, 0, D3D12_APPEND_ALIGNED_ELEMENT,
     D3D12_INPUT_CLASSIFICATION_PER_VERTEX_DATA, 0},
    {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, D3D12_APPEND_ALIGNED_ELEMENT,
     D3D12_INPUT_CLASSIFICATION_PER_VERTEX_DATA, 0},
};

// t is declared though not read, so that the inputs line up with a vertex shader output that has
// all three members.
const char* const COLOUR_PS = R"(struct VS_OUTPUT { float4 p : SV_POSITION; float4 c : COLOR0; float2 t : TEXCOORD0; };
float4 RenderPassPS0(VS_OUTPUT i) : SV_Target
{
  return i.c;
}
)";

// Both triangles share the diagonal from top left to bottom right. They are clockwise only while
// x0 < x1 and y0 < y1; reversing the whole list turns both counter-clockwise.
std::vector<BatchVertex> quad(float x0, float y0, float x1, float y1, float z, uint32_t colour) {
    const BatchVertex tl{x0, y1, z, colour, 0, 0}, tr{x1, y1, z, colour, 1, 0};
    const BatchVertex br{x1, y0, z, colour, 1, 1}, bl{x0, y0, z, colour, 0, 1};
    return {tl, tr, br, tl, br, bl};
}

std::string texelText(uint32_t t) {
    char text[32];
    // Red is the lowest byte: 0xFF996633 prints as (51, 102, 153, 255).
    std::snprintf(text, sizeof text, "(%u, %u, %u, %u)", t & 0xFF, (t >> 8) & 0xFF, (t >> 16) & 0xFF, t >> 24);
    return text;
}

::testing::AssertionResult texelNear(uint32_t actual, uint32_t expected, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8) {
        // Each byte is compared by itself as a signed int, so 0x7F against 0x80 differs by 1 and
        // no borrow runs into the next channel.
        if (std::abs(int((actual >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > tolerance)
            return ::testing::AssertionFailure() << texelText(actual) << " is not " << texelText(expected);
    }
    return ::testing::AssertionSuccess();
}

void DrawFixture::SetUp() {
    D3D12Fixture::SetUp();
    // A fatal assertion in the base returns only from the base's own SetUp, so it has to be
    // checked before the device is used here.
    if (HasFatalFailure()) return;
    // Both textures start in the states drawing needs, since beginDraw clears them without
    // recording a barrier.
    target = makeTexture(WIDTH, HEIGHT, 1, D3D12_RESOURCE_FLAG_ALLOW_RENDER_TARGET, D3D12_RESOURCE_STATE_RENDER_TARGET);
    depth = makeTexture(WIDTH, HEIGHT, 1, D3D12_RESOURCE_FLAG_ALLOW_DEPTH_STENCIL, D3D12_RESOURCE_STATE_DEPTH_WRITE,
                        DXGI_FORMAT_D24_UNORM_S8_UINT);
    rtvs = makeHeap(D3D12_DESCRIPTOR_HEAP_TYPE_RTV, 1);
    dsvs = makeHeap(D3D12_DESCRIPTOR_HEAP_TYPE_DSV, 1);
    // Room for 64 views: the slot given to constants, texture or identity must stay below that.
    shaderHeap = makeHeap(D3D12_DESCRIPTOR_HEAP_TYPE_CBV_SRV_UAV, 64, true);
    device->CreateRenderTargetView(target.Get(), nullptr, rtvs->GetCPUDescriptorHandleForHeapStart());
    device->CreateDepthStencilView(depth.Get(), nullptr, dsvs->GetCPUDescriptorHandleForHeapStart());
}

void DrawFixture::TearDown() {
    // Everything is let go before the base tears down; left alone, these members would hold on
    // until the fixture object is destroyed.
    kept.clear();
    target.Reset();
    depth.Reset();
    rtvs.Reset();
    dsvs.Reset();
    shaderHeap.Reset();
    D3D12Fixture::TearDown();
}

ComPtr<ID3DBlob> DrawFixture::compile(const char* text, const char* entry, const char* targetName) {
    ComPtr<ID3DBlob> code, errors;
    const bool vertex = targetName[0] == 'v';
    // The first letter of the profile picks the flags. Row-major packing is common to both stages
    // and lets a float[16] written row by row be uploaded without a transpose.
    const UINT flags =
        vertex ? D3DCOMPILE_PACK_MATRIX_ROW_MAJOR
               : D3DCOMPILE_ALL_RESOURCES_BOUND | D3DCOMPILE_PACK_MATRIX_ROW_MAJOR | D3DCOMPILE_SKIP_OPTIMIZATION;
    const HRESULT hr = D3DCompile(text, std::strlen(text), nullptr, nullptr, nullptr, entry, targetName, flags, 0,
                                  code.ReleaseAndGetAddressOf(), errors.ReleaseAndGetAddressOf());
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a value. errors stays null when the compiler has no messages.
    EXPECT_EQ(hr, S_OK) << (errors ? static_cast<const char*>(errors->GetBufferPointer()) : "");
    return code;
}

// Table i becomes root parameter i, so the order of the tables fixes the index a test passes to
// SetGraphicsRootDescriptorTable.
ComPtr<ID3D12RootSignature> DrawFixture::rootSignature(const std::vector<RootTable>& tables, int filter) {
    // Sized once, before the loop: each parameter keeps a pointer to its range, and a growing
    // vector would move the ranges.
    std::vector<D3D12_DESCRIPTOR_RANGE> ranges(tables.size());
    std::vector<D3D12_ROOT_PARAMETER> parameters(tables.size());
    for (size_t i = 0; i < tables.size(); ++i) {
        ranges[i] = {tables[i].type, 1, tables[i].reg, 0, D3D12_DESCRIPTOR_RANGE_OFFSET_APPEND};
        parameters[i].ParameterType = D3D12_ROOT_PARAMETER_TYPE_DESCRIPTOR_TABLE;
        parameters[i].DescriptorTable = {1, &ranges[i]};
        parameters[i].ShaderVisibility = tables[i].visibility;
    }
    D3D12_STATIC_SAMPLER_DESC sampler{D3D12_FILTER(filter < 0 ? 0 : filter),
                                      D3D12_TEXTURE_ADDRESS_MODE_WRAP,
                                      D3D12_TEXTURE_ADDRESS_MODE_WRAP,
                                      D3D12_TEXTURE_ADDRESS_MODE_WRAP,
                                      0.0f,
                                      0,
                                      D3D12_COMPARISON_FUNC_NEVER,
                                      D3D12_STATIC_BORDER_COLOR_TRANSPARENT_BLACK,
                                      0.0f,
                                      D3D12_FLOAT32_MAX,
                                      0,
                                      0,
                                      D3D12_SHADER_VISIBILITY_ALL};
    // With a negative filter the sampler above is filled in but not used: the description counts
    // no samplers and passes null.
    const D3D12_ROOT_SIGNATURE_DESC desc{UINT(parameters.size()), parameters.data(), filter < 0 ? 0u : 1u,
                                         filter < 0 ? nullptr : &sampler, D3D12_ROOT_SIGNATURE_FLAGS(0x1D)};
    ComPtr<ID3DBlob> blob, errors;
    EXPECT_EQ(D3D12SerializeRootSignature(&desc, D3D_ROOT_SIGNATURE_VERSION_1, blob.ReleaseAndGetAddressOf(),
                                          errors.ReleaseAndGetAddressOf()),
              S_OK);
    ComPtr<ID3D12RootSignature> signature;
    EXPECT_EQ(device->CreateRootSignature(0, blob->GetBufferPointer(), blob->GetBufferSize(),
                                          IID_PPV_ARGS(signature.ReleaseAndGetAddressOf())),
              S_OK);
    return signature;
}

D3D12_GRAPHICS_PIPELINE_STATE_DESC DrawFixture::pipelineDesc(ID3D12RootSignature* signature, ID3DBlob* vs,
                                                             ID3DBlob* ps) {
    // Zeroed, so the depth and stencil tests start off with their masks and functions zero as
    // well; a test that turns one on has to fill in the other fields. The description borrows the
    // signature and the shader bytes, which must live until pipeline has run.
    D3D12_GRAPHICS_PIPELINE_STATE_DESC desc{};
    desc.pRootSignature = signature;
    desc.VS = {vs->GetBufferPointer(), vs->GetBufferSize()};
    desc.PS = {ps->GetBufferPointer(), ps->GetBufferSize()};
    // FrontCounterClockwise is FALSE, which makes clockwise triangles the front faces, and
    // DepthClipEnable is TRUE, which cuts off what lies outside depth 0 to 1.
    desc.RasterizerState = {D3D12_FILL_MODE_SOLID,
                            D3D12_CULL_MODE_NONE,
                            FALSE,
                            0,
                            0.0f,
                            0.0f,
                            TRUE,
                            FALSE,
                            FALSE,
                            0,
                            D3D12_CONSERVATIVE_RASTERIZATION_MODE_OFF};
    for (D3D12_RENDER_TARGET_BLEND_DESC& rt : desc.BlendState.RenderTarget) {
        rt = {FALSE,
              FALSE,
              D3D12_BLEND_ONE,
              D3D12_BLEND_ZERO,
              D3D12_BLEND_OP_ADD,
              D3D12_BLEND_ONE,
              D3D12_BLEND_ZERO,
              D3D12_BLEND_OP_ADD,
              D3D12_LOGIC_OP_NOOP,
              15};
    }
    // A zero mask would discard every sample.
    desc.SampleMask = 0xFFFFFFFFu;
    desc.InputLayout = {BATCH_ELEMENTS, 3};
    // Has to agree with the topology set on the list; ALineList changes both.
    desc.PrimitiveTopologyType = D3D12_PRIMITIVE_TOPOLOGY_TYPE_TRIANGLE;
    desc.NumRenderTargets = 1;
    desc.RTVFormats[0] = DXGI_FORMAT_R8G8B8A8_UNORM;
    desc.DSVFormat = DXGI_FORMAT_D24_UNORM_S8_UINT;
    desc.SampleDesc = {1, 0};
    return desc;
}

ComPtr<ID3D12PipelineState> DrawFixture::pipeline(const D3D12_GRAPHICS_PIPELINE_STATE_DESC& desc) {
    ComPtr<ID3D12PipelineState> state;
    EXPECT_EQ(device->CreateGraphicsPipelineState(&desc, IID_PPV_ARGS(state.ReleaseAndGetAddressOf())), S_OK);
    return state;
}

D3D12_GPU_VIRTUAL_ADDRESS DrawFixture::upload(const void* data, size_t bytes) {
    ComPtr<ID3D12Resource> buffer = makeBuffer(D3D12_HEAP_TYPE_UPLOAD, bytes, D3D12_RESOURCE_STATE_GENERIC_READ);
    void* mapped = nullptr;
    EXPECT_EQ(buffer->Map(0, nullptr, &mapped), S_OK);
    std::memcpy(mapped, data, bytes);
    buffer->Unmap(0, nullptr);
    // The list records only the GPU address, so the buffer must outlive the list's execution.
    kept.push_back(buffer);
    return buffer->GetGPUVirtualAddress();
}

D3D12_GPU_DESCRIPTOR_HANDLE DrawFixture::constants(uint32_t slot, const void* data, size_t bytes) {
    // The size of a constant buffer view must be a multiple of 256: 64 bytes become 256, and 300
    // become 512. The added bytes are zero.
    std::vector<uint8_t> padded((bytes + 255) / 256 * 256);
    std::memcpy(padded.data(), data, bytes);
    const D3D12_CONSTANT_BUFFER_VIEW_DESC view{upload(padded.data(), padded.size()), UINT(padded.size())};
    const UINT step = device->GetDescriptorHandleIncrementSize(D3D12_DESCRIPTOR_HEAP_TYPE_CBV_SRV_UAV);
    D3D12_CPU_DESCRIPTOR_HANDLE cpu = shaderHeap->GetCPUDescriptorHandleForHeapStart();
    // The descriptor size depends on the device. The same offset gives the CPU address to write
    // the view and the GPU address to bind it. A slot must not be rewritten while a list that
    // reads it is still pending.
    cpu.ptr += SIZE_T(slot) * step;
    device->CreateConstantBufferView(&view, cpu);
    return {shaderHeap->GetGPUDescriptorHandleForHeapStart().ptr + uint64_t(slot) * step};
}

D3D12_GPU_DESCRIPTOR_HANDLE DrawFixture::texture(uint32_t slot, uint32_t w, uint32_t h,
                                                 const std::vector<uint32_t>& texels) {
    ComPtr<ID3D12Resource> made = makeTexture(w, h, 1, D3D12_RESOURCE_FLAG_NONE, D3D12_RESOURCE_STATE_COMMON);
    // Rows in an upload buffer are padded to 256 bytes, so a 2 x 2 texture needs more than its 16
    // bytes of texels. UpdateSubresources copies row by row from the tightly packed source.
    ComPtr<ID3D12Resource> staging = makeBuffer(D3D12_HEAP_TYPE_UPLOAD, GetRequiredIntermediateSize(made.Get(), 0, 1),
                                                D3D12_RESOURCE_STATE_GENERIC_READ);
    ComPtr<ID3D12GraphicsCommandList> list = newList();
    const D3D12_SUBRESOURCE_DATA data{texels.data(), LONG_PTR(w * 4), LONG_PTR(w * h * 4)};
    UpdateSubresources(list.Get(), made.Get(), staging.Get(), 0, 0, 1, &data);
    run(list.Get());
    // Reset fails while a list is being recorded on the allocator, so texture has to be called
    // before beginDraw, not between it and finish.
    EXPECT_EQ(allocator->Reset(), S_OK);
    kept.push_back(made);
    kept.push_back(staging);
    const UINT step = device->GetDescriptorHandleIncrementSize(D3D12_DESCRIPTOR_HEAP_TYPE_CBV_SRV_UAV);
    D3D12_CPU_DESCRIPTOR_HANDLE cpu = shaderHeap->GetCPUDescriptorHandleForHeapStart();
    cpu.ptr += SIZE_T(slot) * step;
    device->CreateShaderResourceView(made.Get(), nullptr, cpu);
    return {shaderHeap->GetGPUDescriptorHandleForHeapStart().ptr + uint64_t(slot) * step};
}

D3D12_GPU_DESCRIPTOR_HANDLE DrawFixture::identity(uint32_t slot) {
    const float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    return constants(slot, world, sizeof world);
}

ComPtr<ID3D12GraphicsCommandList> DrawFixture::beginDraw(ID3D12PipelineState* state, ID3D12RootSignature* signature) {
    ComPtr<ID3D12GraphicsCommandList> list;
    EXPECT_EQ(device->CreateCommandList(0, D3D12_COMMAND_LIST_TYPE_DIRECT, allocator.Get(), state,
                                        IID_PPV_ARGS(list.ReleaseAndGetAddressOf())),
              S_OK);
    const D3D12_CPU_DESCRIPTOR_HANDLE rtv = rtvs->GetCPUDescriptorHandleForHeapStart();
    const D3D12_CPU_DESCRIPTOR_HANDLE dsv = dsvs->GetCPUDescriptorHandleForHeapStart();
    // 0.2, 0.4 and 0.6 times 255 are 51, 102 and 153, the bytes of CLEAR; the two must change
    // together.
    const float colour[4] = {0.2f, 0.4f, 0.6f, 1.0f};
    list->ClearRenderTargetView(rtv, colour, 0, nullptr);
    list->ClearDepthStencilView(dsv, D3D12_CLEAR_FLAGS(3), 1.0f, 0, 0, nullptr);
    ID3D12DescriptorHeap* heaps[] = {shaderHeap.Get()};
    list->SetDescriptorHeaps(1, heaps);
    // Setting a root signature drops earlier table bindings, so callers bind their tables after
    // beginDraw returns.
    list->SetGraphicsRootSignature(signature);
    list->OMSetRenderTargets(1, &rtv, FALSE, &dsv);
    const D3D12_VIEWPORT viewport{0, 0, float(WIDTH), float(HEIGHT), 0, 1};
    list->RSSetViewports(1, &viewport);
    // Scissoring cannot be turned off in Direct3D 12 and the rectangle starts out empty, so
    // without this nothing would be drawn.
    const D3D12_RECT scissor{0, 0, LONG(WIDTH), LONG(HEIGHT)};
    list->RSSetScissorRects(1, &scissor);
    list->IASetPrimitiveTopology(D3D_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    return list;
}

// Sends the vertices in order under whatever topology the list has, so ALineList draws its two
// points through it as well.
void DrawFixture::drawTriangles(ID3D12GraphicsCommandList* list, const std::vector<BatchVertex>& vertices) {
    const size_t bytes = vertices.size() * sizeof(BatchVertex);
    const D3D12_VERTEX_BUFFER_VIEW view{upload(vertices.data(), bytes), UINT(bytes), sizeof(BatchVertex)};
    list->IASetVertexBuffers(0, 1, &view);
    list->DrawInstanced(UINT(vertices.size()), 1, 0, 0);
}

void DrawFixture::finish(ID3D12GraphicsCommandList* list) {
    run(list);
    pixels = readTexture(target.Get(), 0);
    // pixel indexes this vector without a check of its own, so the count has to be exactly 320 x
    // 240 = 76800.
    ASSERT_EQ(pixels.size(), size_t(WIDTH) * HEIGHT);
}
