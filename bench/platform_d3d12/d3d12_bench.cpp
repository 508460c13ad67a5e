// The Direct3D 12 stand-in against the Direct3D 11 one in the same run (d3d11_reference.cpp): a
// cleared, presented off-screen frame with the back end's frame cycle (its fence waited for, as each
// present of the back end does; the GL reference flushes); 256-byte writes through an upload buffer
// that stays mapped against WRITE_DISCARD maps of a Direct3D 11 dynamic buffer; and batches of 100
// small indexed quads, with one pipeline state, and with another pipeline state and texture table at
// every draw (against a blend state and texture switched at every draw), each batch waited for.
// Root tables reach the shaders as push descriptors, the one way the stand-in has.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "batch_quads.h"
#include "d3d12_frames.h"
#include "platform/d3d12/d3d_compiler.h"
#include "ratio_reporter.h"

using Microsoft::WRL::ComPtr;

namespace {

// Measures the Direct3D 12 side and pairs each benchmark with its Direct3D 11 counterpart in
// main(). Frames adds a mapped upload buffer and the quad objects to D3D12Frames, whose device and
// queue it uses, and frames() builds the one shared instance on first use. A quad batch is
// recorded, submitted and waited for inside drawQuads(), so recording the command list is part of
// the measured time. Since one batch at most is in flight, a single allocator and a single fence
// are enough. The upload benchmark involves no GPU work and times only the CPU's copies.
constexpr UINT WIDTH = 320, HEIGHT = 240;
constexpr UINT64 UPLOAD_BYTES = 64 * 1024;

// The quad objects carry their own allocator, fence and event, and drawQuads() relies on the
// previous wait having finished before it reuses them. `mapped` points into `upload`, so it is
// usable only while that resource exists and stays mapped.
struct Frames : D3D12Frames {
    ComPtr<ID3D12Resource> upload;
    uint8_t* mapped = nullptr;
    // The quads.
    ComPtr<ID3D12RootSignature> rootSignature;
    // Indexed by the blend flag: 0 has blending off, 1 has it on. drawQuads() picks one by the
    // lowest bit of the draw number.
    ComPtr<ID3D12PipelineState> states[2];
    ComPtr<ID3D12DescriptorHeap> shaderHeap, quadRtvHeap;  // 0: the matrix, 1 and 2: the textures
    ComPtr<ID3D12Resource> target, vertices, indices, constants, textures[2];
    ComPtr<ID3D12CommandAllocator> quadAllocator;
    ComPtr<ID3D12Fence> quadFence;
    // The last value signalled. The fence starts at 0 and each wait adds one, so the first wait is
    // for 1 and no value is used twice.
    uint64_t quadFenceValue = 0;
    HANDLE quadEvent = nullptr;

    // The base has to be made first, because it supplies the device for everything below. A false
    // result at any stage reaches frames(), which aborts.
    bool make() {
        if (!D3D12Frames::make("platform_d3d12_bench", WIDTH, HEIGHT, nullptr)) return false;
        const CD3DX12_HEAP_PROPERTIES heap(D3D12_HEAP_TYPE_UPLOAD);
        const CD3DX12_RESOURCE_DESC bufferDesc = CD3DX12_RESOURCE_DESC::Buffer(UPLOAD_BYTES);
        device->CreateCommittedResource(&heap, D3D12_HEAP_FLAG_NONE, &bufferDesc, D3D12_RESOURCE_STATE_GENERIC_READ,
                                        nullptr, IID_PPV_ARGS(upload.ReleaseAndGetAddressOf()));
        // An empty range states that the CPU will not read through the pointer; the benchmark only
        // writes through it.
        const D3D12_RANGE nothingRead{0, 0};
        return SUCCEEDED(upload->Map(0, &nothingRead, reinterpret_cast<void**>(&mapped))) && makeQuads();
    }

    // Creates a buffer in CPU-visible memory that the GPU can read directly, so vertices, indices
    // and constants need no copy command. With null `data` the contents are left for the caller to
    // fill, as makeQuads() does for the texture staging. The buffer is left mapped, which Direct3D
    // 12 permits while the GPU reads it.
    ComPtr<ID3D12Resource> uploadBuffer(const void* data, UINT64 bytes) {
        const CD3DX12_HEAP_PROPERTIES heap(D3D12_HEAP_TYPE_UPLOAD);
        const CD3DX12_RESOURCE_DESC desc = CD3DX12_RESOURCE_DESC::Buffer(bytes);
        ComPtr<ID3D12Resource> buffer;
        void* at = nullptr;
        device->CreateCommittedResource(&heap, D3D12_HEAP_FLAG_NONE, &desc, D3D12_RESOURCE_STATE_GENERIC_READ, nullptr,
                                        IID_PPV_ARGS(buffer.ReleaseAndGetAddressOf()));
        buffer->Map(0, nullptr, &at);
        if (data) std::memcpy(at, data, size_t(bytes));
        return buffer;
    }

    // The GPU handle of descriptor i, the kind a command list takes when it binds a table. The
    // distance between descriptors depends on the device, so it is queried: slot(2), the second
    // texture, lies two increments past the start of the heap.
    D3D12_GPU_DESCRIPTOR_HANDLE slot(UINT i) {
        return {shaderHeap->GetGPUDescriptorHandleForHeapStart().ptr +
                i * device->GetDescriptorHandleIncrementSize(D3D12_DESCRIPTOR_HEAP_TYPE_CBV_SRV_UAV)};
    }
    // The CPU handle of the same descriptor, the kind the device takes when it writes a view. An
    // index means the same entry here as in slot().
    D3D12_CPU_DESCRIPTOR_HANDLE cpuSlot(UINT i) {
        return {shaderHeap->GetCPUDescriptorHandleForHeapStart().ptr +
                i * device->GetDescriptorHandleIncrementSize(D3D12_DESCRIPTOR_HEAP_TYPE_CBV_SRV_UAV)};
    }

    // Waits for everything submitted on the queue so far.
    void waitForQueue() {
        // The queue reaches this signal only after the work submitted before it, so the fence
        // arriving at the new value means that work is done.
        queue->Signal(quadFence.Get(), ++quadFenceValue);
        // If the fence has already reached the value, the event is set at once, so a GPU that
        // finishes early does not leave the wait hanging.
        quadFence->SetEventOnCompletion(quadFenceValue, quadEvent);
        WaitForSingleObjectEx(quadEvent, 10000, FALSE);
    }

    // The quads of quad_programs.h, their two textures and two pipeline states (blending off, on).
    bool makeQuads() {
        ComPtr<ID3DBlob> vs, ps, errors;
        if (FAILED(D3DCompile(BATCH_MATRIX_VS, std::strlen(BATCH_MATRIX_VS), nullptr, nullptr, nullptr, "RenderPassVS0",
                              "vs_5_0", D3DCOMPILE_PACK_MATRIX_ROW_MAJOR, 0, vs.ReleaseAndGetAddressOf(),
                              errors.ReleaseAndGetAddressOf())) ||
            FAILED(D3DCompile(BATCH_TEXTURED_PS, std::strlen(BATCH_TEXTURED_PS), nullptr, nullptr, nullptr,
                              "RenderPassPS0", "ps_5_0", 0x20000C, 0, ps.ReleaseAndGetAddressOf(),
                              errors.ReleaseAndGetAddressOf())))
            return false;
        CD3DX12_DESCRIPTOR_RANGE ranges[2];
        ranges[0].Init(D3D12_DESCRIPTOR_RANGE_TYPE_CBV, 1, 0);
        ranges[1].Init(D3D12_DESCRIPTOR_RANGE_TYPE_SRV, 1, 0);
        CD3DX12_ROOT_PARAMETER parameters[2];
        // The parameter order fixes the root indices used in drawQuads(): 0 is the matrix table
        // for the vertex shader, 1 the texture table for the pixel shader. Each table holds a
        // single descriptor at register 0 of its kind.
        parameters[0].InitAsDescriptorTable(1, &ranges[0], D3D12_SHADER_VISIBILITY_VERTEX);
        parameters[1].InitAsDescriptorTable(1, &ranges[1], D3D12_SHADER_VISIBILITY_PIXEL);
        // A static sampler is part of the root signature, so it takes no descriptor and needs no
        // binding per batch. It filters by point, like the sampler on the Direct3D 11 side.
        const CD3DX12_STATIC_SAMPLER_DESC sampler(0, D3D12_FILTER_MIN_MAG_MIP_POINT);
        const CD3DX12_ROOT_SIGNATURE_DESC signatureDesc(2, parameters, 1, &sampler, D3D12_ROOT_SIGNATURE_FLAGS(0x1D));
        ComPtr<ID3DBlob> blob;
        if (FAILED(D3D12SerializeRootSignature(&signatureDesc, D3D_ROOT_SIGNATURE_VERSION_1,
                                               blob.ReleaseAndGetAddressOf(), errors.ReleaseAndGetAddressOf())) ||
            FAILED(device->CreateRootSignature(0, blob->GetBufferPointer(), blob->GetBufferSize(),
                                               IID_PPV_ARGS(rootSignature.ReleaseAndGetAddressOf()))))
            return false;
        const D3D12_INPUT_ELEMENT_DESC elements[3] = {
            {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D12_INPUT_CLASSIFICATION_PER_VERTEX_DATA, 0},
            {"COLOR", 0, DXGI_FORMAT_R8G8B8A8_UNORM, 0, 12, D3D12_INPUT_CLASSIFICATION_PER_VERTEX_DATA, 0},
            {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 16, D3D12_INPUT_CLASSIFICATION_PER_VERTEX_DATA, 0}};
        for (int i = 0; i < 2; ++i) {
            D3D12_GRAPHICS_PIPELINE_STATE_DESC desc{};
            desc.pRootSignature = rootSignature.Get();
            desc.VS = {vs->GetBufferPointer(), vs->GetBufferSize()};
            desc.PS = {ps->GetBufferPointer(), ps->GetBufferSize()};
            desc.BlendState = CD3DX12_BLEND_DESC(D3D12_DEFAULT);
            // This flag is the only difference between the two pipeline states; the factors below
            // have no effect while it is 0.
            desc.BlendState.RenderTarget[0].BlendEnable = i;
            desc.BlendState.RenderTarget[0].SrcBlend = D3D12_BLEND_SRC_ALPHA;
            desc.BlendState.RenderTarget[0].DestBlend = D3D12_BLEND_INV_SRC_ALPHA;
            desc.SampleMask = 0xFFFFFFFFu;
            desc.RasterizerState = CD3DX12_RASTERIZER_DESC(D3D12_DEFAULT);
            // Without culling, the winding of the quads does not matter.
            desc.RasterizerState.CullMode = D3D12_CULL_MODE_NONE;
            desc.InputLayout = {elements, 3};
            desc.PrimitiveTopologyType = D3D12_PRIMITIVE_TOPOLOGY_TYPE_TRIANGLE;
            desc.NumRenderTargets = 1;
            desc.RTVFormats[0] = DXGI_FORMAT_R8G8B8A8_UNORM;
            desc.SampleDesc = {1, 0};
            if (FAILED(device->CreateGraphicsPipelineState(&desc, IID_PPV_ARGS(states[i].ReleaseAndGetAddressOf()))))
                return false;
        }
        const std::vector<BatchVertex> quads = benchQuads();
        vertices = uploadBuffer(quads.data(), quads.size() * sizeof(BatchVertex));
        indices = uploadBuffer(QUAD_INDICES, sizeof QUAD_INDICES);
        // The size of a constant buffer view has to be a multiple of 256, so the matrix is placed
        // at the front of a zero-filled block of that size.
        std::vector<uint8_t> identity(256);
        std::memcpy(identity.data(), QUAD_IDENTITY, sizeof QUAD_IDENTITY);
        constants = uploadBuffer(identity.data(), 256);
        const D3D12_DESCRIPTOR_HEAP_DESC heapDesc{D3D12_DESCRIPTOR_HEAP_TYPE_CBV_SRV_UAV, 3,
                                                  D3D12_DESCRIPTOR_HEAP_FLAG_SHADER_VISIBLE, 0};
        device->CreateDescriptorHeap(&heapDesc, IID_PPV_ARGS(shaderHeap.ReleaseAndGetAddressOf()));
        const D3D12_CONSTANT_BUFFER_VIEW_DESC view{constants->GetGPUVirtualAddress(), 256};
        device->CreateConstantBufferView(&view, cpuSlot(0));
        device->CreateCommandAllocator(D3D12_COMMAND_LIST_TYPE_DIRECT,
                                       IID_PPV_ARGS(quadAllocator.ReleaseAndGetAddressOf()));
        // The fence and the event have to exist before the first waitForQueue(), which comes at
        // the end of the texture upload below.
        device->CreateFence(0, D3D12_FENCE_FLAG_NONE, IID_PPV_ARGS(quadFence.ReleaseAndGetAddressOf()));
        // The event resets itself when a wait is released and starts unsignalled, so each
        // waitForQueue() needs a new signal.
        quadEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        ComPtr<ID3D12GraphicsCommandList> list;
        device->CreateCommandList(0, D3D12_COMMAND_LIST_TYPE_DIRECT, quadAllocator.Get(), nullptr,
                                  IID_PPV_ARGS(list.ReleaseAndGetAddressOf()));
        // Keeps the staging buffers alive until the GPU has copied from them. A command list holds
        // no reference to the resources it uses, so releasing one inside the loop would pull it
        // from under the pending copy.
        std::vector<ComPtr<ID3D12Resource>> staging;
        for (int i = 0; i < 2; ++i) {
            const CD3DX12_HEAP_PROPERTIES heap(D3D12_HEAP_TYPE_DEFAULT);
            const CD3DX12_RESOURCE_DESC desc = CD3DX12_RESOURCE_DESC::Tex2D(DXGI_FORMAT_R8G8B8A8_UNORM, 2, 2, 1, 1);
            device->CreateCommittedResource(&heap, D3D12_HEAP_FLAG_NONE, &desc, D3D12_RESOURCE_STATE_COMMON, nullptr,
                                            IID_PPV_ARGS(textures[i].ReleaseAndGetAddressOf()));
            // The size is queried because rows in the intermediate buffer are padded to the copy
            // alignment, so it is more than the 16 bytes of texels.
            staging.push_back(uploadBuffer(nullptr, GetRequiredIntermediateSize(textures[i].Get(), 0, 1)));
            // The source is tightly packed: 2 texels * 4 bytes = 8 bytes a row, and 2 rows = 16
            // bytes for the slice.
            const D3D12_SUBRESOURCE_DATA data{QUAD_TEXELS[i], 8, 16};
            UpdateSubresources(list.Get(), textures[i].Get(), staging.back().Get(), 0, 0, 1, &data);
            // Slot 0 holds the matrix, so texture i goes to slot 1 + i, the same sum drawQuads()
            // uses when it switches.
            device->CreateShaderResourceView(textures[i].Get(), nullptr, cpuSlot(1 + i));
        }
        list->Close();
        ID3D12CommandList* lists[] = {list.Get()};
        queue->ExecuteCommandLists(1, lists);
        // Two things depend on this wait: `staging` is released when the function returns, and the
        // first drawQuads() resets the allocator this list was recorded from.
        waitForQueue();

        const CD3DX12_HEAP_PROPERTIES heap(D3D12_HEAP_TYPE_DEFAULT);
        CD3DX12_RESOURCE_DESC targetDesc =
            CD3DX12_RESOURCE_DESC::Tex2D(DXGI_FORMAT_R8G8B8A8_UNORM, WIDTH, HEIGHT, 1, 1);
        targetDesc.Flags = D3D12_RESOURCE_FLAG_ALLOW_RENDER_TARGET;
        // Created directly in the render target state and kept there, so drawQuads() records no
        // barrier for it.
        device->CreateCommittedResource(&heap, D3D12_HEAP_FLAG_NONE, &targetDesc, D3D12_RESOURCE_STATE_RENDER_TARGET,
                                        nullptr, IID_PPV_ARGS(target.ReleaseAndGetAddressOf()));
        const D3D12_DESCRIPTOR_HEAP_DESC rtvDesc{D3D12_DESCRIPTOR_HEAP_TYPE_RTV, 1, D3D12_DESCRIPTOR_HEAP_FLAG_NONE, 0};
        device->CreateDescriptorHeap(&rtvDesc, IID_PPV_ARGS(quadRtvHeap.ReleaseAndGetAddressOf()));
        device->CreateRenderTargetView(target.Get(), nullptr, quadRtvHeap->GetCPUDescriptorHandleForHeapStart());
        return target != nullptr;
    }

    // One batch of quads, submitted and waited for; with `switching` the other pipeline state and
    // texture table at every draw.
    void drawQuads(bool switching) {
        // An allocator may be reset only when the GPU has finished the lists recorded from it,
        // which the wait at the end of the previous batch, or of makeQuads(), provides.
        quadAllocator->Reset();
        ComPtr<ID3D12GraphicsCommandList> list;
        // The list starts with states[0], the state the whole batch uses when `switching` is
        // false.
        device->CreateCommandList(0, D3D12_COMMAND_LIST_TYPE_DIRECT, quadAllocator.Get(), states[0].Get(),
                                  IID_PPV_ARGS(list.ReleaseAndGetAddressOf()));
        ID3D12DescriptorHeap* heaps[] = {shaderHeap.Get()};
        // The heap has to be set before the tables, since their handles point into it, and the
        // root signature before them too, since it defines what indices 0 and 1 mean.
        list->SetDescriptorHeaps(1, heaps);
        list->SetGraphicsRootSignature(rootSignature.Get());
        list->SetGraphicsRootDescriptorTable(0, slot(0));
        list->SetGraphicsRootDescriptorTable(1, slot(1));
        const D3D12_CPU_DESCRIPTOR_HANDLE rtv = quadRtvHeap->GetCPUDescriptorHandleForHeapStart();
        list->OMSetRenderTargets(1, &rtv, FALSE, nullptr);
        const D3D12_VIEWPORT viewport{0, 0, float(WIDTH), float(HEIGHT), 0, 1};
        list->RSSetViewports(1, &viewport);
        // Scissoring cannot be turned off in Direct3D 12, and a list starts with an empty
        // rectangle, so without this one no pixel would be drawn.
        const D3D12_RECT scissor{0, 0, LONG(WIDTH), LONG(HEIGHT)};
        list->RSSetScissorRects(1, &scissor);
        list->IASetPrimitiveTopology(D3D_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
        // The view covers four vertices a draw: with 100 draws, 400 vertices. benchQuads() has to
        // supply at least that many.
        const D3D12_VERTEX_BUFFER_VIEW vertexView{vertices->GetGPUVirtualAddress(),
                                                  UINT(QUAD_DRAWS * 4 * sizeof(BatchVertex)), sizeof(BatchVertex)};
        const D3D12_INDEX_BUFFER_VIEW indexView{indices->GetGPUVirtualAddress(), sizeof QUAD_INDICES,
                                                DXGI_FORMAT_R32_UINT};
        list->IASetVertexBuffers(0, 1, &vertexView);
        list->IASetIndexBuffer(&indexView);
        for (int i = 0; i < QUAD_DRAWS; ++i) {
            if (switching) {
                // Draw 0 takes state 0 with slot 1, draw 1 state 1 with slot 2, draw 2 state 0
                // again, so each draw differs from the one before in both. Setting a pipeline
                // state with the same root signature keeps the matrix table bound.
                list->SetPipelineState(states[i & 1].Get());
                list->SetGraphicsRootDescriptorTable(1, slot(1 + (i & 1)));
            }
            // The fourth argument is the base vertex: draw 99 adds 396 to the same six indices and
            // so reaches the last quad.
            list->DrawIndexedInstanced(6, 1, 0, 4 * i, 0);
        }
        list->Close();
        ID3D12CommandList* lists[] = {list.Get()};
        queue->ExecuteCommandLists(1, lists);
        waitForQueue();
    }

    void frame() {
        D3D12Frames::frame("platform_d3d12_bench", [&](ID3D12GraphicsCommandList* list, UINT f) {
            // The same colour as in BM_D3D11ClearPresentFrame, so both sides clear to equal
            // contents.
            const float colour[4] = {0.2f, 0.4f, 0.6f, 1.0f};
            list->ClearRenderTargetView(rtv(f), colour, 0, nullptr);
            return D3D12_RESOURCE_STATE_RENDER_TARGET;
        });
    }
};

Frames& frames() {
    static Frames f;
    // make() runs once, on the first call, so device creation and shader compiles stay outside the
    // timed loops, which start after frames() has returned.
    static bool made = f.make();
    if (!made) std::abort();
    return f;
}

void BM_D3D12ClearPresentFrame(benchmark::State& state) {
    Frames& f = frames();
    for (auto _ : state) f.frame();
}
BENCHMARK(BM_D3D12ClearPresentFrame);

void BM_D3D12MappedUploadWrite256(benchmark::State& state) {
    Frames& f = frames();
    uint8_t bytes[256];
    std::memset(bytes, 7, sizeof bytes);
    uint64_t at = 0;
    for (auto _ : state) {
        std::memcpy(f.mapped + at, bytes, sizeof bytes);
        // Makes the compiler treat the written memory as observed, so the copies cannot be dropped
        // or merged across iterations.
        benchmark::ClobberMemory();
        // Walks the buffer in 256 steps and wraps: 65280 + 256 = 65536 becomes 0. The buffer size
        // is a multiple of 256, so a write never runs past its end. No fence guards the reuse, as
        // no command list here reads this buffer.
        at = (at + 256) % UPLOAD_BYTES;
        ++bytes[0];
    }
}
BENCHMARK(BM_D3D12MappedUploadWrite256);

void BM_D3D12IndexedDrawsOneState(benchmark::State& state) {
    Frames& f = frames();
    for (auto _ : state) f.drawQuads(false);
    // Counts quads rather than batches: 10 iterations of 100 draws report 1000 items, the same
    // unit as the Direct3D 11 side.
    state.SetItemsProcessed(state.iterations() * QUAD_DRAWS);
}
BENCHMARK(BM_D3D12IndexedDrawsOneState);

void BM_D3D12IndexedDrawsSwitching(benchmark::State& state) {
    Frames& f = frames();
    for (auto _ : state) f.drawQuads(true);
    state.SetItemsProcessed(state.iterations() * QUAD_DRAWS);
}
BENCHMARK(BM_D3D12IndexedDrawsSwitching);

}  // namespace

int main(int argc, char** argv) {
    // In each row the Direct3D 12 benchmark comes first and its reference second, in the order of
    // the ratio label. The names are the strings BENCHMARK derives from the function names, so a
    // renamed function has to be renamed here as well.
    return runRatioBenchmarks(
        argc, argv, false,
        {{"cleared, presented frame", "d3d12 / d3d11", "BM_D3D12ClearPresentFrame", "BM_D3D11ClearPresentFrame"},
         {"256-byte write", "d3d12 mapped upload / d3d11 write-discard", "BM_D3D12MappedUploadWrite256",
          "BM_D3D11WriteDiscard256"},
         {"100 indexed quads, one state", "d3d12 / d3d11", "BM_D3D12IndexedDrawsOneState",
          "BM_D3D11IndexedDrawsOneState"},
         {"100 indexed quads, state and texture changed at every draw", "d3d12 / d3d11",
          "BM_D3D12IndexedDrawsSwitching", "BM_D3D11IndexedDrawsSwitching"}});
}
