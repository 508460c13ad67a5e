// The programs of the device's 45 effect texts make pipeline states on the Vulkan device, each with a
// root signature of the tables its programs read (as the back end builds them) and the elements its
// vertex program takes, under the validation layer.

#include <strings.h>

#include "device_effect_programs.h"
#include "draw_fixture.h"
#include "platform/hlsl/hlsl_reflection.h"

namespace {

using DeviceEffects = DrawFixture;

// The element the back end's vertex formats give for a semantic: colours as bytes, the rest floats.
D3D12_INPUT_ELEMENT_DESC elementFor(const HlslSignatureElement& input) {
    const bool colour = strcasecmp(input.semanticName.c_str(), "COLOR") == 0;
    return {input.semanticName.c_str(),
            input.semanticIndex,
            colour ? DXGI_FORMAT_R8G8B8A8_UNORM : DXGI_FORMAT_R32G32B32A32_FLOAT,
            0,
            D3D12_APPEND_ALIGNED_ELEMENT,
            D3D12_INPUT_CLASSIFICATION_PER_VERTEX_DATA,
            0};
}

TEST_F(DeviceEffects, EveryPassMakesAPipelineState) {
    const std::vector<DeviceEffectProgram> programs = deviceEffectPrograms();
    ASSERT_GE(programs.size(), 90u);
    for (size_t i = 0; i + 1 < programs.size(); i += 2) {
        const DeviceEffectProgram& vp = programs[i];
        const DeviceEffectProgram& pp = programs[i + 1];
        ASSERT_TRUE(vp.vertex && !pp.vertex && vp.effect == pp.effect);
        const std::string label = vp.effect + " pass " + std::to_string(vp.pass);
        ComPtr<ID3DBlob> vs = compile(vp.text.c_str(), vp.entry.c_str(), "vs_5_0");
        ComPtr<ID3DBlob> ps = compile(pp.text.c_str(), pp.entry.c_str(), "ps_5_0");
        ASSERT_TRUE(vs && ps) << label;
        HlslReflection vertex, pixel;
        ASSERT_TRUE(hlslReflectionRead(vs->GetBufferPointer(), vs->GetBufferSize(), vertex));
        ASSERT_TRUE(hlslReflectionRead(ps->GetBufferPointer(), ps->GetBufferSize(), pixel));

        std::vector<RootTable> tables;
        bool sampled = false;
        for (const auto& [r, visibility] :
             {std::pair{&vertex, D3D12_SHADER_VISIBILITY_VERTEX}, std::pair{&pixel, D3D12_SHADER_VISIBILITY_PIXEL}}) {
            for (const HlslConstantBuffer& b : r->constantBuffers)
                tables.push_back({D3D12_DESCRIPTOR_RANGE_TYPE_CBV, b.bufferRegister, visibility});
            for (const HlslTextureBinding& t : r->textures)
                tables.push_back({D3D12_DESCRIPTOR_RANGE_TYPE_SRV, t.textureRegister, visibility});
            for (const HlslSamplerBinding& s : r->samplers) {
                ASSERT_EQ(s.samplerRegister, 0u) << label;  // the one static sampler serves them all
                sampled = true;
            }
        }
        ComPtr<ID3D12RootSignature> signature =
            rootSignature(tables, sampled ? int(D3D12_FILTER_MIN_MAG_MIP_LINEAR) : -1);
        ASSERT_TRUE(signature) << label;
        std::vector<D3D12_INPUT_ELEMENT_DESC> elements;
        for (const HlslSignatureElement& input : vertex.inputs) elements.push_back(elementFor(input));
        D3D12_GRAPHICS_PIPELINE_STATE_DESC desc = pipelineDesc(signature.Get(), vs.Get(), ps.Get());
        desc.InputLayout = {elements.data(), UINT(elements.size())};
        ComPtr<ID3D12PipelineState> state;
        EXPECT_EQ(device->CreateGraphicsPipelineState(&desc, IID_PPV_ARGS(state.ReleaseAndGetAddressOf())), S_OK)
            << label;
        const std::vector<std::string> messages = takeMessages();
        EXPECT_TRUE(messages.empty()) << label << ": " << (messages.empty() ? "" : messages[0]);
    }
}

}  // namespace
