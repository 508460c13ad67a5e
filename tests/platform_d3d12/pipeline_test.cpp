// Compiles, root signatures and pipeline states: their creation, refusals and threads, and the
// recording double's log of a draw.

#include <cstring>
#include <thread>

#include "draw_fixture.h"

// After the stand-in's headers, which bring the Linux stubs DirectX-Headers need first.
#include <directx/d3dx12.h>

namespace {

using Pipelines = DrawFixture;

TEST_F(Pipelines, SeventeenThreadsMakePipelineStatesAtOnce) {
    ComPtr<ID3DBlob> vs = compile(MATRIX_VS, "RenderPassVS0", "vs_5_0");
    ComPtr<ID3DBlob> ps = compile(TEXTURED_PS, "RenderPassPS0", "ps_5_0");
    ComPtr<ID3D12RootSignature> signature =
        rootSignature({{D3D12_DESCRIPTOR_RANGE_TYPE_CBV, 0, D3D12_SHADER_VISIBILITY_VERTEX},
                       {D3D12_DESCRIPTOR_RANGE_TYPE_SRV, 0, D3D12_SHADER_VISIBILITY_PIXEL}},
                      D3D12_FILTER_MIN_MAG_MIP_LINEAR);
    const D3D12_GRAPHICS_PIPELINE_STATE_DESC base = pipelineDesc(signature.Get(), vs.Get(), ps.Get());
    constexpr int THREADS = 17;
    HRESULT results[THREADS];
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&, t] {
            D3D12_GRAPHICS_PIPELINE_STATE_DESC desc = base;
            desc.RasterizerState.CullMode = D3D12_CULL_MODE(1 + t % 3);
            desc.DepthStencilState.DepthEnable = t % 2;
            desc.DepthStencilState.DepthFunc = D3D12_COMPARISON_FUNC_LESS_EQUAL;
            ID3D12PipelineState* state = nullptr;
            results[t] = device->CreateGraphicsPipelineState(&desc, IID_PPV_ARGS(&state));
            if (state) state->Release();
        });
    }
    for (std::thread& t : threads) t.join();
    for (int t = 0; t < THREADS; ++t) EXPECT_EQ(results[t], S_OK) << "thread " << t;
}

TEST_F(Pipelines, DescriptionsDirect3D12RefusesAreRefused) {
    ComPtr<ID3DBlob> vs = compile(MATRIX_VS, "RenderPassVS0", "vs_5_0");
    ComPtr<ID3DBlob> ps = compile(COLOUR_PS, "RenderPassPS0", "ps_5_0");
    ComPtr<ID3D12RootSignature> signature =
        rootSignature({{D3D12_DESCRIPTOR_RANGE_TYPE_CBV, 0, D3D12_SHADER_VISIBILITY_VERTEX}});
    ComPtr<ID3D12RootSignature> pixelOnly =
        rootSignature({{D3D12_DESCRIPTOR_RANGE_TYPE_CBV, 0, D3D12_SHADER_VISIBILITY_PIXEL}});
    const D3D12_INPUT_ELEMENT_DESC noCoordinates[2] = {BATCH_ELEMENTS[0], BATCH_ELEMENTS[1]};
    struct Case {
        const char* what;
        void (*edit)(D3D12_GRAPHICS_PIPELINE_STATE_DESC&, ID3D12RootSignature*, const D3D12_INPUT_ELEMENT_DESC*);
        const char* message;
    };
    const Case cases[] = {
        {"blend factor 0",
         [](D3D12_GRAPHICS_PIPELINE_STATE_DESC& d, ID3D12RootSignature*, const D3D12_INPUT_ELEMENT_DESC*) {
             d.BlendState.RenderTarget[0].BlendEnable = TRUE;
             d.BlendState.RenderTarget[0].SrcBlend = D3D12_BLEND(0);
         },
         "are not all Direct3D 12 factors"},
        {"the vertex b0 seen by the pixel stage only",
         [](D3D12_GRAPHICS_PIPELINE_STATE_DESC& d, ID3D12RootSignature* s, const D3D12_INPUT_ELEMENT_DESC*) {
             d.pRootSignature = s;
         },
         "the vertex shader reads b0"},
        {"an input the layout lacks",
         [](D3D12_GRAPHICS_PIPELINE_STATE_DESC& d, ID3D12RootSignature*, const D3D12_INPUT_ELEMENT_DESC* e) {
             d.InputLayout = {e, 2};
         },
         "reads TEXCOORD0, which the input layout does not give"},
        {"an enabled stencil with operation 0",
         [](D3D12_GRAPHICS_PIPELINE_STATE_DESC& d, ID3D12RootSignature*, const D3D12_INPUT_ELEMENT_DESC*) {
             d.DepthStencilState.StencilEnable = TRUE;
         },
         "stencil operations and functions are 1 to 8"},
        {"pixel bytecode as the vertex shader",
         [](D3D12_GRAPHICS_PIPELINE_STATE_DESC& d, ID3D12RootSignature*, const D3D12_INPUT_ELEMENT_DESC*) {
             d.VS = d.PS;
         },
         "the vertex bytecode is not a D3DCompile program of its stage"},
    };
    for (const Case& c : cases) {
        D3D12_GRAPHICS_PIPELINE_STATE_DESC desc = pipelineDesc(signature.Get(), vs.Get(), ps.Get());
        c.edit(desc, pixelOnly.Get(), noCoordinates);
        ComPtr<ID3D12PipelineState> state;
        EXPECT_EQ(device->CreateGraphicsPipelineState(&desc, IID_PPV_ARGS(state.ReleaseAndGetAddressOf())),
                  E_INVALIDARG)
            << c.what;
        expectMessage(c.message);
    }
    // The description the back end starts from, depth and stencil off with their fields zero, is made.
    EXPECT_TRUE(pipeline(pipelineDesc(signature.Get(), vs.Get(), ps.Get())));
}

TEST_F(Pipelines, CompileErrorsNameTheirLines) {
    const char* text = "float4 RenderPassPS0() : SV_Target\n{\n  return nothing;\n}\n";
    ComPtr<ID3DBlob> code, errors;
    EXPECT_EQ(D3DCompile(text, std::strlen(text), nullptr, nullptr, nullptr, "RenderPassPS0", "ps_5_0", 0x20000C, 0,
                         code.ReleaseAndGetAddressOf(), errors.ReleaseAndGetAddressOf()),
              E_FAIL);
    EXPECT_EQ(code.Get(), nullptr);
    ASSERT_TRUE(errors);
    EXPECT_NE(std::string(static_cast<const char*>(errors->GetBufferPointer())).find("(3,"), std::string::npos);
}

class RecordedPipelines : public DrawFixture {
protected:
    bool recordingDevice() const override { return true; }
};

TEST_F(RecordedPipelines, VersionedRootSignaturesReadBackWithTheirTables) {
    // The back end's 1.1 form: the vertex and pixel constants, pixel textures t0 and t3, the sampler.
    D3D12_DESCRIPTOR_RANGE1 ranges[4] = {
        {D3D12_DESCRIPTOR_RANGE_TYPE_CBV, 1, 0, 0, D3D12_DESCRIPTOR_RANGE_FLAG_DATA_STATIC,
         D3D12_DESCRIPTOR_RANGE_OFFSET_APPEND},
        {D3D12_DESCRIPTOR_RANGE_TYPE_CBV, 1, 0, 0, D3D12_DESCRIPTOR_RANGE_FLAG_DATA_STATIC,
         D3D12_DESCRIPTOR_RANGE_OFFSET_APPEND},
        {D3D12_DESCRIPTOR_RANGE_TYPE_SRV, 1, 0, 0, D3D12_DESCRIPTOR_RANGE_FLAG_DATA_STATIC,
         D3D12_DESCRIPTOR_RANGE_OFFSET_APPEND},
        {D3D12_DESCRIPTOR_RANGE_TYPE_SRV, 1, 3, 0, D3D12_DESCRIPTOR_RANGE_FLAG_DATA_STATIC,
         D3D12_DESCRIPTOR_RANGE_OFFSET_APPEND},
    };
    const D3D12_SHADER_VISIBILITY visibility[4] = {D3D12_SHADER_VISIBILITY_VERTEX, D3D12_SHADER_VISIBILITY_PIXEL,
                                                   D3D12_SHADER_VISIBILITY_PIXEL, D3D12_SHADER_VISIBILITY_PIXEL};
    D3D12_ROOT_PARAMETER1 parameters[4];
    for (int i = 0; i < 4; ++i) {
        parameters[i].ParameterType = D3D12_ROOT_PARAMETER_TYPE_DESCRIPTOR_TABLE;
        parameters[i].DescriptorTable = {1, &ranges[i]};
        parameters[i].ShaderVisibility = visibility[i];
    }
    const D3D12_STATIC_SAMPLER_DESC sampler{D3D12_FILTER_MIN_MAG_MIP_LINEAR,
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
    D3D12_VERSIONED_ROOT_SIGNATURE_DESC desc{};
    desc.Version = D3D_ROOT_SIGNATURE_VERSION_1_1;
    desc.Desc_1_1 = {4, parameters, 1, &sampler, D3D12_ROOT_SIGNATURE_FLAGS(0x1D)};

    ComPtr<ID3DBlob> asOne, asOneOne, errors;
    ASSERT_EQ(D3DX12SerializeVersionedRootSignature(&desc, D3D_ROOT_SIGNATURE_VERSION_1_0,
                                                    asOne.ReleaseAndGetAddressOf(), errors.ReleaseAndGetAddressOf()),
              S_OK);
    ASSERT_EQ(
        D3D12SerializeVersionedRootSignature(&desc, asOneOne.ReleaseAndGetAddressOf(), errors.ReleaseAndGetAddressOf()),
        S_OK);
    log.clear();
    for (ID3DBlob* blob : {asOne.Get(), asOneOne.Get()}) {
        ComPtr<ID3D12RootSignature> signature;
        EXPECT_EQ(device->CreateRootSignature(0, blob->GetBufferPointer(), blob->GetBufferSize(),
                                              IID_PPV_ARGS(signature.ReleaseAndGetAddressOf())),
                  S_OK);
    }
    const std::string tables =
        "CreateRootSignature(0: b0 vertex, 1: b0 pixel, 2: t0 pixel, 3: t3 pixel, sampler s0 all)";
    const std::vector<std::string> lines = log.lines();
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines) EXPECT_EQ(line.substr(0, tables.size()), tables);

    const uint32_t notOurs[4] = {1, 2, 3, 4};
    ComPtr<ID3D12RootSignature> refused;
    EXPECT_EQ(device->CreateRootSignature(0, notOurs, sizeof notOurs, IID_PPV_ARGS(refused.ReleaseAndGetAddressOf())),
              E_INVALIDARG);
    expectMessage("the blob is not a root signature the stand-in serialised");
}

TEST_F(RecordedPipelines, ADrawIsLoggedCallByCall) {
    ComPtr<ID3DBlob> vs = compile(MATRIX_VS, "RenderPassVS0", "vs_5_0");
    ComPtr<ID3DBlob> ps = compile(COLOUR_PS, "RenderPassPS0", "ps_5_0");
    ComPtr<ID3D12RootSignature> signature =
        rootSignature({{D3D12_DESCRIPTOR_RANGE_TYPE_CBV, 0, D3D12_SHADER_VISIBILITY_VERTEX}});
    ComPtr<ID3D12PipelineState> state = pipeline(pipelineDesc(signature.Get(), vs.Get(), ps.Get()));
    const D3D12_GPU_DESCRIPTOR_HANDLE matrix = identity(2);
    const std::vector<BatchVertex> vertices = quad(-1, -1, 1, 1, 0.5f, 0xFFFFFFFFu);
    const D3D12_VERTEX_BUFFER_VIEW view{upload(vertices.data(), 144), 144, sizeof(BatchVertex)};
    ComPtr<ID3D12GraphicsCommandList> list = beginDraw(state.Get(), signature.Get());
    log.clear();
    list->SetGraphicsRootDescriptorTable(0, matrix);
    list->IASetVertexBuffers(0, 1, &view);
    list->DrawInstanced(6, 1, 0, 0);
    list->DrawInstanced(3, 1, 0, 0);
    const std::vector<std::string> lines = log.lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].substr(0, 36), "SetGraphicsRootDescriptorTable(0, cb");
    EXPECT_EQ(lines[1].substr(0, 21), "IASetVertexBuffers(0;");
    EXPECT_EQ(lines[2], "DrawInstanced(6, 1, 0, 0)");
    EXPECT_EQ(lines[3], "DrawInstanced(3, 1, 0, 0)");
    run(list.Get());
}

}  // namespace
