// Presents frames through the Direct3D 12 stand-in, with the frame cycle the back end uses: per
// frame the allocator of its back buffer is reset, the buffer goes to the render-target state, is
// cleared (and with --picture quad a textured quad is drawn), goes back to the present state, and
// the present's fence is waited for. Off screen by default; with --window in a window made for
// Vulkan (under Xvfb: xvfb-run d3d12_demo --window).

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "batch_quads.h"
#include "d3d12_frames.h"
#include "platform/d3d12/d3d_compiler.h"
#include "platform/window/window_system.h"
#include "tool_args.h"

using Microsoft::WRL::ComPtr;

namespace {

// The defaults and picture names told here are set separately in main(), and the colours in Demo,
// so a change there has to be repeated in this text.
const char* USAGE =
    "usage: d3d12_demo [--size WxH] [--frames N] [--capture FILE.ppm] [--window] [--picture clear|quad]\n"
    "                  [--angle A]\n"
    "Clears to (0.2, 0.4, 0.6, 1) and presents N frames (3 by default; with --window and no --frames,\n"
    "until the window is closed) through the Direct3D 12 stand-in, off screen or in a window, and\n"
    "writes the last frame as a PPM. --picture quad draws over the clear a quad with corners at\n"
    "(+-0.5, +-0.5) of a 2 x 2 texture, point-sampled: red top left, green top right, blue bottom left,\n"
    "white bottom right; turned by A degrees, or turning frame by frame without --angle. Prints the\n"
    "adapter's name first. Status 1 when the device, the window or the capture fails, 2 for a wrong\n"
    "command line.\n";

// Destroying the window only posts a quit message; the render loop learns of it when pumpWindow()
// takes that message from the queue.
intptr_t windowProcedure(WinWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == WM_DESTROY) winPostQuitMessage(0);
    return winDefWindowProc(window, message, wParam, lParam);
}

// False once the window was closed.
bool pumpWindow() {
    WinMessage message;
    // Drains all waiting messages before a frame is drawn and returns true once the queue is
    // empty. A quit message ends the drain at once, leaving anything behind it undispatched.
    while (winPeekMessage(&message)) {
        if (message.message == WM_QUIT) return false;
        winTranslateMessage(&message);
        winDispatchMessage(&message);
    }
    return true;
}

// Holds the frame cycle and the resources of the quad. Set width, height and quad before make(),
// which reads them; frame() may be called only after make() succeeded. Members are destroyed in
// reverse order, so the quad's resources, declared after frames, are released before it.
struct Demo {
    int width = 320, height = 240;
    D3D12Frames frames;
    // Borrowed, not counted: valid only as long as frames keeps its own reference.
    ID3D12Device* device = nullptr;  // the frames' device
    // The quad picture.
    bool quad = false;
    ComPtr<ID3D12RootSignature> rootSignature;
    ComPtr<ID3D12PipelineState> pipelineState;
    // Shader visible, and its slot order is relied on twice: makeQuad() writes the two views in
    // this order and drawQuad() points root parameters 0 and 1 at them.
    ComPtr<ID3D12DescriptorHeap> shaderHeap;  // 0: the matrix, 1: the texture
    ComPtr<ID3D12Resource> vertices, indices, constants, texture;
    // Stays mapped for the whole run; drawQuad() writes each frame's matrix through it.
    uint8_t* mappedConstants = nullptr;

    // The frames come first because everything else is made from their device. With the clear
    // picture makeQuad() is skipped and the quad's members stay null, which is why frame() tests
    // quad before drawing.
    bool make(void* window) {
        if (!frames.make("d3d12_demo", UINT(width), UINT(height), window)) return false;
        device = frames.device.Get();
        std::printf("adapter: %s\n", d3d12AdapterName(device).c_str());
        return !quad || makeQuad();
    }

    // Makes a buffer in CPU-writable memory and copies `bytes` bytes from `data`, which must hold
    // that many; with null `data` the caller fills it later. Returns null when creation or mapping
    // fails. The buffer is left mapped, which Direct3D 12 allows while the GPU reads it, and
    // upload heaps require the GENERIC_READ state given here.
    ComPtr<ID3D12Resource> uploadBuffer(const void* data, UINT64 bytes) {
        const CD3DX12_HEAP_PROPERTIES heap(D3D12_HEAP_TYPE_UPLOAD);
        const CD3DX12_RESOURCE_DESC desc = CD3DX12_RESOURCE_DESC::Buffer(bytes);
        ComPtr<ID3D12Resource> buffer;
        void* mapped = nullptr;
        if (FAILED(device->CreateCommittedResource(&heap, D3D12_HEAP_FLAG_NONE, &desc,
                                                   D3D12_RESOURCE_STATE_GENERIC_READ, nullptr,
                                                   IID_PPV_ARGS(buffer.ReleaseAndGetAddressOf()))) ||
            FAILED(buffer->Map(0, nullptr, &mapped)))
            return nullptr;
        if (data) std::memcpy(mapped, data, size_t(bytes));
        return buffer;
    }

    // Prints the compiler's messages on failure, or an empty text when no error blob came back.
    // The status itself is not returned, so makeQuad() goes by a null blob.
    static ComPtr<ID3DBlob> compile(const char* text, const char* entry, const char* target, UINT flags) {
        ComPtr<ID3DBlob> code, errors;
        if (FAILED(D3DCompile(text, std::strlen(text), nullptr, nullptr, nullptr, entry, target, flags, 0,
                              code.ReleaseAndGetAddressOf(), errors.ReleaseAndGetAddressOf())))
            std::fprintf(stderr, "d3d12_demo: %s\n",
                         errors ? static_cast<const char*>(errors->GetBufferPointer()) : "");
        return code;
    }

    // The root signature, pipeline state, buffers and texture of the quad, as the back end makes them.
    bool makeQuad() {
        // Row-major packing matches the array in drawQuad(), which is copied into the constant
        // buffer as it stands.
        ComPtr<ID3DBlob> vs = compile(BATCH_MATRIX_VS, "RenderPassVS0", "vs_5_0", D3DCOMPILE_PACK_MATRIX_ROW_MAJOR);
        ComPtr<ID3DBlob> ps = compile(BATCH_TEXTURED_PS, "RenderPassPS0", "ps_5_0", 0x20000C);
        if (!vs || !ps) return false;
        // Two tables of one descriptor each, the matrix for the vertex stage and the texture for
        // the pixel stage. Both use register 0 without a clash, since b and t registers are
        // numbered apart. The descriptions below keep pointers to these arrays, so they must live
        // until the signature is serialized.
        CD3DX12_DESCRIPTOR_RANGE1 ranges[2];
        ranges[0].Init(D3D12_DESCRIPTOR_RANGE_TYPE_CBV, 1, 0, 0, D3D12_DESCRIPTOR_RANGE_FLAG_DATA_STATIC);
        ranges[1].Init(D3D12_DESCRIPTOR_RANGE_TYPE_SRV, 1, 0, 0, D3D12_DESCRIPTOR_RANGE_FLAG_DATA_STATIC);
        CD3DX12_ROOT_PARAMETER1 parameters[2];
        parameters[0].InitAsDescriptorTable(1, &ranges[0], D3D12_SHADER_VISIBILITY_VERTEX);
        parameters[1].InitAsDescriptorTable(1, &ranges[1], D3D12_SHADER_VISIBILITY_PIXEL);
        const CD3DX12_STATIC_SAMPLER_DESC sampler(0, D3D12_FILTER_MIN_MAG_MIP_POINT);
        CD3DX12_VERSIONED_ROOT_SIGNATURE_DESC signatureDesc;
        signatureDesc.Init_1_1(2, parameters, 1, &sampler, D3D12_ROOT_SIGNATURE_FLAGS(0x1D));
        ComPtr<ID3DBlob> blob, errors;
        // The signature is described in the 1.1 form but serialized as 1.0, which has no
        // descriptor range flags; the helper converts it and drops them.
        if (FAILED(D3DX12SerializeVersionedRootSignature(&signatureDesc, D3D_ROOT_SIGNATURE_VERSION_1_0,
                                                         blob.ReleaseAndGetAddressOf(),
                                                         errors.ReleaseAndGetAddressOf())) ||
            FAILED(device->CreateRootSignature(0, blob->GetBufferPointer(), blob->GetBufferSize(),
                                               IID_PPV_ARGS(rootSignature.ReleaseAndGetAddressOf()))))
            return false;

        const D3D12_INPUT_ELEMENT_DESC elements[3] = {
            {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D12_INPUT_CLASSIFICATION_PER_VERTEX_DATA, 0},
            {"COLOR", 0, DXGI_FORMAT_R8G8B8A8_UNORM, 0, D3D12_APPEND_ALIGNED_ELEMENT,
             D3D12_INPUT_CLASSIFICATION_PER_VERTEX_DATA, 0},
            {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, D3D12_APPEND_ALIGNED_ELEMENT,
             D3D12_INPUT_CLASSIFICATION_PER_VERTEX_DATA, 0}};
        // Zeroing leaves the depth test off and the depth format unknown, in keeping with
        // drawQuad(), which binds no depth view.
        D3D12_GRAPHICS_PIPELINE_STATE_DESC desc{};
        desc.pRootSignature = rootSignature.Get();
        desc.VS = {vs->GetBufferPointer(), vs->GetBufferSize()};
        desc.PS = {ps->GetBufferPointer(), ps->GetBufferSize()};
        desc.BlendState = CD3DX12_BLEND_DESC(D3D12_DEFAULT);
        desc.SampleMask = 0xFFFFFFFFu;
        desc.RasterizerState = CD3DX12_RASTERIZER_DESC(D3D12_DEFAULT);
        // Both windings are drawn, so the index order below cannot make the quad vanish.
        desc.RasterizerState.CullMode = D3D12_CULL_MODE_NONE;
        desc.InputLayout = {elements, 3};
        desc.PrimitiveTopologyType = D3D12_PRIMITIVE_TOPOLOGY_TYPE_TRIANGLE;
        desc.NumRenderTargets = 1;
        // Must be the format of the render-target view that frames.rtv() hands to drawQuad(); a
        // pipeline made for another format does not fit it.
        desc.RTVFormats[0] = DXGI_FORMAT_R8G8B8A8_UNORM;
        desc.SampleDesc = {1, 0};
        if (FAILED(device->CreateGraphicsPipelineState(&desc, IID_PPV_ARGS(pipelineState.ReleaseAndGetAddressOf()))))
            return false;

        const uint32_t white = 0xFFFFFFFFu;
        const BatchVertex corners[4] = {{-0.5f, 0.5f, 0.5f, white, 0, 0},
                                        {0.5f, 0.5f, 0.5f, white, 1, 0},
                                        {0.5f, -0.5f, 0.5f, white, 1, 1},
                                        {-0.5f, -0.5f, 0.5f, white, 0, 1}};
        // Two triangles sharing the diagonal from top left (0) to bottom right (2).
        const uint32_t order[6] = {0, 1, 2, 0, 2, 3};
        vertices = uploadBuffer(corners, sizeof corners);
        indices = uploadBuffer(order, sizeof order);
        // Constant buffer views are sized in multiples of 256 bytes, so the 64-byte matrix takes a
        // whole 256.
        constants = uploadBuffer(nullptr, 256);
        if (!vertices || !indices || !constants ||
            FAILED(constants->Map(0, nullptr, reinterpret_cast<void**>(&mappedConstants))))
            return false;

        const D3D12_DESCRIPTOR_HEAP_DESC heapDesc{D3D12_DESCRIPTOR_HEAP_TYPE_CBV_SRV_UAV, 2,
                                                  D3D12_DESCRIPTOR_HEAP_FLAG_SHADER_VISIBLE, 0};
        if (FAILED(device->CreateDescriptorHeap(&heapDesc, IID_PPV_ARGS(shaderHeap.ReleaseAndGetAddressOf()))))
            return false;
        // The distance between descriptors depends on the device, so slot 1 is found by adding
        // this step and not by a fixed size.
        const UINT step = device->GetDescriptorHandleIncrementSize(D3D12_DESCRIPTOR_HEAP_TYPE_CBV_SRV_UAV);
        const D3D12_CONSTANT_BUFFER_VIEW_DESC view{constants->GetGPUVirtualAddress(), 256};
        device->CreateConstantBufferView(&view, shaderHeap->GetCPUDescriptorHandleForHeapStart());

        // The 2 x 2 texture, uploaded as the back end uploads its textures.
        const uint32_t texels[4] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu};
        const CD3DX12_HEAP_PROPERTIES heap(D3D12_HEAP_TYPE_DEFAULT);
        const CD3DX12_RESOURCE_DESC textureDesc = CD3DX12_RESOURCE_DESC::Tex2D(DXGI_FORMAT_R8G8B8A8_UNORM, 2, 2, 1, 1);
        if (FAILED(device->CreateCommittedResource(&heap, D3D12_HEAP_FLAG_NONE, &textureDesc,
                                                   D3D12_RESOURCE_STATE_COMMON, nullptr,
                                                   IID_PPV_ARGS(texture.ReleaseAndGetAddressOf()))))
            return false;
        // The CPU cannot write the texture's default heap directly, so the texels pass through
        // this buffer. Its size comes from the helper because rows in it are padded to a 256-byte
        // pitch, more than the 16 bytes of the texels.
        ComPtr<ID3D12Resource> staging = uploadBuffer(nullptr, GetRequiredIntermediateSize(texture.Get(), 0, 1));
        ComPtr<ID3D12GraphicsCommandList> list;
        // Borrows the allocator of back buffer 0, which no frame is using yet. The new list is
        // already open for recording.
        if (!staging || FAILED(device->CreateCommandList(0, D3D12_COMMAND_LIST_TYPE_DIRECT, frames.allocators[0].Get(),
                                                         nullptr, IID_PPV_ARGS(list.ReleaseAndGetAddressOf()))))
            return false;
        auto barrier = CD3DX12_RESOURCE_BARRIER::Transition(texture.Get(), D3D12_RESOURCE_STATE_COMMON,
                                                            D3D12_RESOURCE_STATE_COPY_DEST);
        list->ResourceBarrier(1, &barrier);
        // Row pitch 8 (2 texels of 4 bytes) and slice pitch 16 (2 rows) describe the source array;
        // UpdateSubresources() spreads the rows to the padded pitch.
        const D3D12_SUBRESOURCE_DATA data{texels, 8, 16};
        UpdateSubresources(list.Get(), texture.Get(), staging.Get(), 0, 0, 1, &data);
        // Back to COMMON, from which Direct3D 12 promotes a texture to a shader-read state by
        // itself when the quad samples it; drawQuad() therefore needs no barrier for it.
        barrier = CD3DX12_RESOURCE_BARRIER::Transition(texture.Get(), D3D12_RESOURCE_STATE_COPY_DEST,
                                                       D3D12_RESOURCE_STATE_COMMON);
        list->ResourceBarrier(1, &barrier);
        list->Close();
        ID3D12CommandList* lists[] = {list.Get()};
        frames.queue->ExecuteCommandLists(1, lists);
        frames.queue->Signal(frames.fences[0].Get(), frames.fenceValues[0]);
        // The wait has to come before the return: the staging buffer is released there, and
        // allocator 0 is reset by the frame cycle, neither of which may happen while the GPU still
        // runs this copy.
        if (!frames.waitFor("d3d12_demo", 0)) return false;
        D3D12_CPU_DESCRIPTOR_HANDLE slot = shaderHeap->GetCPUDescriptorHandleForHeapStart();
        slot.ptr += step;
        device->CreateShaderResourceView(texture.Get(), nullptr, slot);
        return true;
    }

    // The quad turned by `degrees` about the screen's centre, as a square on screen.
    void drawQuad(ID3D12GraphicsCommandList* list, UINT f, float degrees) {
        // With row vectors, x' = x * c - y * s * aspect and y' = x * s / aspect + y * c. At 320 x
        // 240 the aspect is 0.75; 0 degrees gives the identity, a quad of 160 x 120 pixels, and 90
        // degrees takes corner (0.5, 0.5) to (-0.375, 0.667), the same shape standing 120 x 160.
        const float a = degrees * 3.14159265f / 180.0f, c = std::cos(a), s = std::sin(a);
        const float aspect = float(height) / float(width);
        // Row vectors: widen x to the screen's proportions, turn, narrow x back.
        const float world[16] = {c, s / aspect, 0, 0, -s * aspect, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        // This copy happens now, while the draw reads the buffer only when the list executes. One
        // matrix therefore serves a whole list: a second drawQuad() in the same frame would
        // overwrite the first one's. It also relies on the GPU being done with the previous frame.
        std::memcpy(mappedConstants, world, sizeof world);
        list->SetPipelineState(pipelineState.Get());
        ID3D12DescriptorHeap* heaps[] = {shaderHeap.Get()};
        // The heap and the root signature have to be set before the tables, which are offsets into
        // that heap and would be lost on a change of signature.
        list->SetDescriptorHeaps(1, heaps);
        list->SetGraphicsRootSignature(rootSignature.Get());
        const D3D12_GPU_DESCRIPTOR_HANDLE start = shaderHeap->GetGPUDescriptorHandleForHeapStart();
        list->SetGraphicsRootDescriptorTable(0, start);
        list->SetGraphicsRootDescriptorTable(
            1, {start.ptr + device->GetDescriptorHandleIncrementSize(D3D12_DESCRIPTOR_HEAP_TYPE_CBV_SRV_UAV)});
        const D3D12_CPU_DESCRIPTOR_HANDLE target = frames.rtv(f);
        list->OMSetRenderTargets(1, &target, FALSE, nullptr);
        const D3D12_VIEWPORT viewport{0, 0, float(width), float(height), 0, 1};
        list->RSSetViewports(1, &viewport);
        // Direct3D 12 has no switch for the scissor test, so without a rectangle covering the
        // target nothing would be drawn.
        const D3D12_RECT scissor{0, 0, LONG(width), LONG(height)};
        list->RSSetScissorRects(1, &scissor);
        list->IASetPrimitiveTopology(D3D_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
        const D3D12_VERTEX_BUFFER_VIEW vertexView{vertices->GetGPUVirtualAddress(), 4 * sizeof(BatchVertex),
                                                  sizeof(BatchVertex)};
        // 24 bytes are the six 32-bit indices.
        const D3D12_INDEX_BUFFER_VIEW indexView{indices->GetGPUVirtualAddress(), 24, DXGI_FORMAT_R32_UINT};
        list->IASetVertexBuffers(0, 1, &vertexView);
        list->IASetIndexBuffer(&indexView);
        list->DrawIndexedInstanced(6, 1, 0, 0, 0);
    }

    // One frame; with `capture` the finished buffer is also copied out as RGBA rows.
    bool frame(std::vector<uint8_t>* capture, float degrees) {
        ComPtr<ID3D12Resource> readback;
        D3D12_PLACED_SUBRESOURCE_FOOTPRINT layout{};
        const bool shown = frames.frame("d3d12_demo", [&](ID3D12GraphicsCommandList* list, UINT f) {
            const float colour[4] = {0.2f, 0.4f, 0.6f, 1.0f};
            list->ClearRenderTargetView(frames.rtv(f), colour, 0, nullptr);
            if (quad) drawQuad(list, f, degrees);
            // The returned state tells frames.frame() how the back buffer was left, so it can go
            // on to the present state from there. It has to match the barriers recorded here:
            // still a render target without a copy, a copy source after one.
            if (!capture) return D3D12_RESOURCE_STATE_RENDER_TARGET;
            ID3D12Resource* buffer = frames.backBuffers[f].Get();
            const D3D12_RESOURCE_DESC desc = buffer->GetDesc();
            UINT64 total = 0;
            device->GetCopyableFootprints(&desc, 0, 1, 0, &layout, nullptr, nullptr, &total);
            const CD3DX12_HEAP_PROPERTIES heap(D3D12_HEAP_TYPE_READBACK);
            const CD3DX12_RESOURCE_DESC bufferDesc = CD3DX12_RESOURCE_DESC::Buffer(total);
            // When the readback buffer cannot be made the frame is still presented; the null
            // buffer makes frame() return false afterwards.
            if (FAILED(device->CreateCommittedResource(&heap, D3D12_HEAP_FLAG_NONE, &bufferDesc,
                                                       D3D12_RESOURCE_STATE_COPY_DEST, nullptr,
                                                       IID_PPV_ARGS(readback.ReleaseAndGetAddressOf()))))
                return D3D12_RESOURCE_STATE_RENDER_TARGET;
            const auto barrier = CD3DX12_RESOURCE_BARRIER::Transition(buffer, D3D12_RESOURCE_STATE_RENDER_TARGET,
                                                                      D3D12_RESOURCE_STATE_COPY_SOURCE);
            list->ResourceBarrier(1, &barrier);
            const CD3DX12_TEXTURE_COPY_LOCATION to(readback.Get(), layout), from(buffer, 0);
            list->CopyTextureRegion(&to, 0, 0, 0, &from, nullptr);
            return D3D12_RESOURCE_STATE_COPY_SOURCE;
        });
        if (!shown || !capture) return shown;
        uint8_t* bytes = nullptr;
        // Reading here depends on the frame's fence having been waited for; before that the copy
        // may not have run.
        if (!readback || FAILED(readback->Map(0, nullptr, reinterpret_cast<void**>(&bytes)))) return false;
        capture->resize(size_t(width) * height * 4);
        // Copied row by row because the readback pitch is rounded up to 256 bytes: 300 pixels are
        // 1200 bytes in a row of 1280, and the 80 spare bytes must not reach the packed result. At
        // 320 pixels the row is exactly 1280.
        for (int y = 0; y < height; ++y) {
            std::memcpy(capture->data() + size_t(y) * width * 4, bytes + uint64_t(y) * layout.Footprint.RowPitch,
                        size_t(width) * 4);
        }
        readback->Unmap(0, nullptr);
        return true;
    }
};

}  // namespace

int main(int argc, char** argv) {
    ToolArgs args(
        "d3d12_demo", USAGE,
        {{"--size", 1}, {"--frames", 1}, {"--capture", 1}, {"--window", 0}, {"--picture", 1}, {"--angle", 1}});
    if (!args.read(argc, argv, 0, 0)) return args.status();
    int width = 320, height = 240;
    if (!toolSizeOption(args, 16384, &width, &height)) return TOOL_USAGE;
    const bool windowed = args.has("--window");
    // 0 stands for no limit and can come only from this default, since number() accepts 1 at the
    // least and leaves the value alone when the option is not given.
    long frames = windowed && !args.has("--frames") ? 0 : 3;
    if (!args.number("--frames", 1, 1000000, &frames)) return TOOL_USAGE;
    const char* capture = args.value("--capture");
    const char* picture = args.value("--picture");
    if (picture && std::strcmp(picture, "clear") != 0 && std::strcmp(picture, "quad") != 0)
        return args.usageError(std::string("no picture \"") + picture + "\": clear or quad");
    const bool turning = !args.has("--angle");
    long angle = 0;
    if (!args.number("--angle", -360, 360, &angle)) return TOOL_USAGE;

    WinWindow* window = nullptr;
    void* surface = nullptr;
    if (windowed) {
        winUseVulkanWindows();
        const WinWindowClass windowClass{0, windowProcedure, nullptr, 0, "d3d12_demo"};
        winRegisterClass(windowClass);
        window = winCreateWindow("d3d12_demo", "d3d12 demo", 0, 0, 0, width, height);
        if (!window) return args.refuse("no window could be made");
        winShowWindow(window, 1);
        surface = winVulkanWindow(window);
        // A null surface is not fatal: make() then works off screen, while the loop still pumps
        // the window and ends when it is closed.
        if (!surface) std::fprintf(stderr, "d3d12_demo: the window carries no Vulkan: presenting off screen\n");
    }
    int status = TOOL_OK;
    {
        Demo demo;  // gone before the window
        demo.width = width;
        demo.height = height;
        demo.quad = picture && std::strcmp(picture, "quad") == 0;
        if (!demo.make(surface)) {
            status = TOOL_REFUSED;
        } else {
            std::vector<uint8_t> pixels;
            for (long frame = 0; frames == 0 || frame < frames; ++frame) {
                if (window && !pumpWindow()) break;
                const bool last = frames != 0 && frame + 1 == frames;
                // One degree per frame, starting again after a full turn: frame 450 is drawn at 90
                // degrees. A given --angle holds for all frames.
                const float degrees = turning ? float(frame % 360) : float(angle);
                if (!demo.frame(last && capture ? &pixels : nullptr, degrees)) {
                    status = TOOL_REFUSED;
                    break;
                }
            }
            if (status == TOOL_OK && capture && !toolWritePpm(capture, pixels.data(), width, height))
                status = args.refuse(std::string("\"") + capture + "\" could not be written");
        }
    }
    // Runs after the block above has destroyed the Demo, so nothing is still presenting to the
    // window when the platform shuts down.
    if (window) winPlatformShutdown();
    return status;
}
