// Graphics pipeline states: the description checked as Direct3D 12 checks it where the back end
// relies on it (shaders against the root signature, the input layout against the vertex shader,
// enumerations in range), then one Vulkan pipeline for dynamic rendering into one RGBA8 target and
// a D24S8 depth buffer. Viewport, scissor, stencil reference, blend constants, the exact topology and
// the vertex strides are set at each draw, as Direct3D 12 sets them on the list.

#include <strings.h>

#include <cstring>

#include "platform/d3d12/d3d12_objects.h"
#include "platform/d3d12/d3d12_shadow_maps.h"
#include "platform/hlsl/hlsl_reflection.h"
#include "platform/hlsl/hlsl_spirv_output.h"

namespace {

// One row of the vertex format table: the Direct3D format, the Vulkan format of the same layout,
// and its size in bytes. The size is what places the next appended element of a slot, so a wrong
// one shifts the elements behind it.
struct VertexFormat {
    DXGI_FORMAT dxgi;
    VkFormat vk;
    uint32_t bytes;
};
// A format without a row here makes an input layout refused. A new row needs the exact byte count
// as well as the Vulkan format.
const VertexFormat VERTEX_FORMATS[] = {
    {DXGI_FORMAT_R32G32B32A32_FLOAT, VK_FORMAT_R32G32B32A32_SFLOAT, 16},
    {DXGI_FORMAT_R32G32B32_FLOAT, VK_FORMAT_R32G32B32_SFLOAT, 12},
    {DXGI_FORMAT_R32G32_FLOAT, VK_FORMAT_R32G32_SFLOAT, 8},
    {DXGI_FORMAT_R32_FLOAT, VK_FORMAT_R32_SFLOAT, 4},
    {DXGI_FORMAT_R8G8B8A8_UNORM, VK_FORMAT_R8G8B8A8_UNORM, 4},
    {DXGI_FORMAT_B8G8R8A8_UNORM, VK_FORMAT_B8G8R8A8_UNORM, 4},
    {DXGI_FORMAT_R32_UINT, VK_FORMAT_R32_UINT, 4},
};

// Gives null for a format that is not in the table. make tests for that once per layout element,
// and later looks the same element up again without a test.
const VertexFormat* vertexFormat(DXGI_FORMAT format) {
    for (const VertexFormat& f : VERTEX_FORMATS) {
        if (f.dxgi == format) return &f;
    }
    return nullptr;
}

// Direct3D 12's blend factors 1 to 21 (12 and 13 are not factors); false for anything else.
bool blendFactor(D3D12_BLEND blend, VkBlendFactor* out) {
    // Indexed directly by the Direct3D value, so the entries for 0, 12 and 13 must stay as
    // fillers. Without them SRC1_COLOR, value 16, would no longer land on its own entry.
    static const VkBlendFactor FACTORS[] = {
        VK_BLEND_FACTOR_ZERO,  // 0: not a factor
        VK_BLEND_FACTOR_ZERO,
        VK_BLEND_FACTOR_ONE,
        VK_BLEND_FACTOR_SRC_COLOR,
        VK_BLEND_FACTOR_ONE_MINUS_SRC_COLOR,
        VK_BLEND_FACTOR_SRC_ALPHA,
        VK_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA,
        VK_BLEND_FACTOR_DST_ALPHA,
        VK_BLEND_FACTOR_ONE_MINUS_DST_ALPHA,
        VK_BLEND_FACTOR_DST_COLOR,
        VK_BLEND_FACTOR_ONE_MINUS_DST_COLOR,
        VK_BLEND_FACTOR_SRC_ALPHA_SATURATE,
        VK_BLEND_FACTOR_ZERO,  // 12, 13: not factors
        VK_BLEND_FACTOR_ZERO,
        VK_BLEND_FACTOR_CONSTANT_COLOR,
        VK_BLEND_FACTOR_ONE_MINUS_CONSTANT_COLOR,
        VK_BLEND_FACTOR_SRC1_COLOR,
        VK_BLEND_FACTOR_ONE_MINUS_SRC1_COLOR,
        VK_BLEND_FACTOR_SRC1_ALPHA,
        VK_BLEND_FACTOR_ONE_MINUS_SRC1_ALPHA,
        VK_BLEND_FACTOR_CONSTANT_ALPHA,
        VK_BLEND_FACTOR_ONE_MINUS_CONSTANT_ALPHA,
    };
    // The range test comes before the table is read. On false *out keeps its old value.
    if (blend < 1 || blend > 21 || blend == 12 || blend == 13) return false;
    *out = FACTORS[blend];
    return true;
}

// Direct3D 12's blend operations, comparison functions and stencil operations all count from 1 in
// Vulkan's order.
template <class T>
bool fromOne(uint32_t value, uint32_t last, T* out) {
    // Zero, which a zero-filled description holds, is refused here, before the subtraction could
    // wrap. Example: comparison LESS_EQUAL is 4 in Direct3D 12 and becomes 3,
    // VK_COMPARE_OP_LESS_OR_EQUAL; with last = 8 a value of 9 is refused.
    if (value < 1 || value > last) return false;
    *out = T(value - 1);
    return true;
}

// The entry point's name in a SPIR-V module (its first OpEntryPoint).
std::string entryPointName(const std::vector<uint32_t>& spirv) {
    // A SPIR-V module starts with five header words, and instructions follow back to back. The
    // first word of an instruction holds its length in words in the high half and its opcode in
    // the low half.
    constexpr uint32_t OP_ENTRY_POINT = 15, HEADER_WORDS = 5;
    for (size_t i = HEADER_WORDS; i < spirv.size();) {
        const uint32_t words = spirv[i] >> 16;
        // A length of zero would keep the loop on the same word for ever, and one past the end
        // would read outside the vector. Both end the search, and the result is the empty name.
        if (words == 0 || i + words > spirv.size()) break;
        if ((spirv[i] & 0xFFFFu) == OP_ENTRY_POINT && words > 3) {
            // The name follows the instruction word, the execution model and the function's id,
            // hence word 3. It is padded to whole words: "main" with its terminator takes 5 bytes,
            // so two words, and strnlen stops at the terminator or at the instruction's end.
            const char* text = reinterpret_cast<const char*>(&spirv[i + 3]);
            return std::string(text, strnlen(text, (words - 3) * 4));
        }
        i += words;
    }
    return "";
}

// Used for the texts of refusals. Whatever is not the vertex stage is called "pixel", which
// suffices because make goes through these two stages only.
const char* stageName(HlslStage stage) { return stage == HlslStage::VERTEX ? "vertex" : "pixel"; }

}  // namespace

D3D12PipelineState::D3D12PipelineState(D3D12Device* device, D3D12RootSignature* rootSignature)
    : D3D12Child(device), rootSignature_(rootSignature) {
    // The state keeps its own reference, because make asks the signature for its coverage and its
    // pipeline layout. The destructor gives the reference back, also when make has failed.
    rootSignature_->AddRef();
}

// The pipeline is handed to the device's retire instead of being destroyed here. A state made
// without a Vulkan device, or whose pipeline creation failed, has nothing to hand over and just
// drops its root signature.
D3D12PipelineState::~D3D12PipelineState() {
    if (VulkanDevice* vk = device_->vk(); vk && pipeline_) {
        VulkanGarbage garbage;
        garbage.pipeline = pipeline_;
        vk->retire(std::move(garbage));
    }
    rootSignature_->Release();
}

// Clears the caller's pointer first, so that it holds no stale blob when the call reports that it
// is not implemented.
HRESULT D3D12PipelineState::GetCachedBlob(ID3DBlob** blob) {
    if (blob) *blob = nullptr;
    return device_->notImplemented("GetCachedBlob");
}

// Checks the description and fills the members on the way, then builds the pipeline. It appends to
// reads_ and slotMask_ without clearing them, so it is meant to run once per object. After false
// the members may be half filled, and the caller has to release the object. The refusals before
// the Vulkan part can return directly, because no Vulkan object exists yet.
bool D3D12PipelineState::make(const D3D12_GRAPHICS_PIPELINE_STATE_DESC& desc) {
    const char* call = "CreateGraphicsPipelineState";
    auto refuse = [&](const std::string& why) {
        device_->refuse(call, why);
        return false;
    };

    // Shaders: the stand-in's own compiled programs, each reading only what the root signature gives.
    if (desc.DS.BytecodeLength || desc.HS.BytecodeLength || desc.GS.BytecodeLength || desc.StreamOutput.NumEntries)
        return refuse("only vertex and pixel shaders are offered");
    // Both arrays are indexed by the stage's number, and the code below relies on vertex being 0
    // and pixel being 1.
    HlslReflection shaders[2];
    const D3D12_SHADER_BYTECODE* code[2] = {&desc.VS, &desc.PS};
    for (HlslStage stage : {HlslStage::VERTEX, HlslStage::PIXEL}) {
        HlslReflection& r = shaders[uint32_t(stage)];
        const D3D12_SHADER_BYTECODE& b = *code[uint32_t(stage)];
        // The order matters: the pointer is tested before it is read, and the stage is compared
        // only after the read has filled r. The stage test catches a pixel shader passed as VS, or
        // the reverse.
        if (!b.pShaderBytecode || !hlslReflectionRead(b.pShaderBytecode, b.BytecodeLength, r) || r.spirv.empty() ||
            r.stage != stage)
            return refuse(std::string("the ") + stageName(stage) +
                          " bytecode is not a D3DCompile program of its stage");
        // reads_ collects Vulkan binding numbers, not HLSL registers. Constant buffers and
        // textures carry theirs in the reflection, while a sampler's is computed from stage and
        // register.
        for (const HlslConstantBuffer& c : r.constantBuffers) reads_.push_back(c.binding);
        for (const HlslTextureBinding& t : r.textures) reads_.push_back(t.textureUnit);
        for (const HlslSamplerBinding& s : r.samplers)
            reads_.push_back(hlslSpirvBinding(stage, HlslRegisterKind::SAMPLER, s.samplerRegister));
        for (const HlslConstantBuffer& c : r.constantBuffers) {
            // The root signature is asked by stage, kind and HLSL register, so the register goes
            // in here and not the binding that was stored in reads_.
            if (!rootSignature_->covers(uint32_t(stage), uint32_t(HlslRegisterKind::CONSTANT_BUFFER), c.bufferRegister))
                return refuse(std::string("the ") + stageName(stage) + " shader reads b" +
                              std::to_string(c.bufferRegister) + ", which the root signature does not give");
        }
        for (const HlslTextureBinding& t : r.textures) {
            if (!rootSignature_->covers(uint32_t(stage), uint32_t(HlslRegisterKind::TEXTURE), t.textureRegister))
                return refuse(std::string("the ") + stageName(stage) + " shader reads t" +
                              std::to_string(t.textureRegister) + ", which the root signature does not give");
        }
        for (const HlslSamplerBinding& s : r.samplers) {
            if (!rootSignature_->covers(uint32_t(stage), uint32_t(HlslRegisterKind::SAMPLER), s.samplerRegister))
                return refuse(std::string("the ") + stageName(stage) + " shader reads s" +
                              std::to_string(s.samplerRegister) + ", which the root signature does not give");
        }
    }
    const HlslReflection& vs = shaders[0];
    const HlslReflection& ps = shaders[1];
    // Vulkan joins the stages by location, Direct3D by semantic, so both must agree. If the vertex
    // shader writes TEXCOORD0 at location 1 and the pixel shader reads it at 2, the pair is
    // refused. Vertex outputs that the pixel shader does not read are accepted.
    for (const HlslSignatureElement& in : ps.inputs) {
        const HlslSignatureElement* out = hlslFindSignatureElement(vs.outputs, in.semanticName, in.semanticIndex);
        if (!out || out->location != in.location)
            return refuse("the pixel shader's " + in.semanticName + std::to_string(in.semanticIndex) +
                          " is not the vertex shader's output of that place");
    }

    // Input layout: each input of the vertex shader from the element of its semantic.
    const D3D12_INPUT_LAYOUT_DESC& layout = desc.InputLayout;
    // An empty layout may have a null pointer, as a vertex shader without inputs needs no
    // elements.
    if (layout.NumElements > 32 || (layout.NumElements && !layout.pInputElementDescs))
        return refuse("an input layout has up to 32 elements");
    std::vector<uint32_t> offsets(layout.NumElements);
    // The end of the last element seen in each slot, in bytes. Offsets are worked out for the
    // whole layout, also for elements the shader does not read, because an appended element
    // depends on those before it in its slot.
    uint32_t slotEnd[D3D12_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT] = {};
    for (UINT i = 0; i < layout.NumElements; ++i) {
        const D3D12_INPUT_ELEMENT_DESC& e = layout.pInputElementDescs[i];
        const VertexFormat* format = vertexFormat(e.Format);
        // The slot limit also keeps the index into slotEnd and the shift for slotMask_ in range.
        if (!format || e.InputSlot >= 16 || !e.SemanticName)
            return refuse("element " + std::to_string(i) + " has a format, slot or name the stand-in does not offer");
        // The conditional chooses which step rate is wrong: anything but 1 for per-instance data,
        // anything but 0 for per-vertex data. The binding below carries no divisor, and Vulkan's
        // instance rate then advances by one element per instance.
        if (e.InputSlotClass == D3D12_INPUT_CLASSIFICATION_PER_INSTANCE_DATA ? e.InstanceDataStepRate != 1
                                                                             : e.InstanceDataStepRate != 0)
            return refuse("per-instance elements step by one instance, per-vertex ones by none");
        // Example: three appended elements in slot 0 of 12, 12 and 8 bytes get offsets 0, 12 and
        // 24, and slotEnd[0] ends at 32. An explicit offset moves the end too: 4 bytes at offset
        // 16 put the next appended element at 20.
        offsets[i] = e.AlignedByteOffset == D3D12_APPEND_ALIGNED_ELEMENT ? slotEnd[e.InputSlot] : e.AlignedByteOffset;
        slotEnd[e.InputSlot] = offsets[i] + format->bytes;
    }
    std::vector<VkVertexInputAttributeDescription> attributes;
    std::vector<VkVertexInputBindingDescription> bindings;
    // The loop follows the shader's inputs, not the layout, so elements that the shader does not
    // read yield neither an attribute nor a binding.
    for (const HlslSignatureElement& in : vs.inputs) {
        // The element count stands for "not found". It also stops the search at the first match,
        // so of two elements with the same semantic the earlier one is taken.
        UINT found = layout.NumElements;
        for (UINT i = 0; i < layout.NumElements && found == layout.NumElements; ++i) {
            const D3D12_INPUT_ELEMENT_DESC& e = layout.pInputElementDescs[i];
            // HLSL semantics ignore case, so "Position" in the layout matches POSITION in the
            // shader.
            if (e.SemanticIndex == in.semanticIndex && strcasecmp(e.SemanticName, in.semanticName.c_str()) == 0)
                found = i;
        }
        if (found == layout.NumElements)
            return refuse("the vertex shader reads " + in.semanticName + std::to_string(in.semanticIndex) +
                          ", which the input layout does not give");
        const D3D12_INPUT_ELEMENT_DESC& e = layout.pInputElementDescs[found];
        // The location comes from the shader, the binding number is the input slot. The format
        // lookup cannot give null, as the loop over the layout has already refused unknown
        // formats.
        attributes.push_back({in.location, e.InputSlot, vertexFormat(e.Format)->vk, offsets[found]});
        // Vulkan allows one description per binding number, so a slot is added the first time an
        // input uses it. Inputs from slots 0 and 2 leave slotMask_ at 5.
        if (!(slotMask_ & (1u << e.InputSlot))) {
            slotMask_ |= 1u << e.InputSlot;
            // The stride of 0 is a filler: the stride is dynamic state and comes with the draw.
            bindings.push_back({e.InputSlot, 0,
                                e.InputSlotClass == D3D12_INPUT_CLASSIFICATION_PER_INSTANCE_DATA
                                    ? VK_VERTEX_INPUT_RATE_INSTANCE
                                    : VK_VERTEX_INPUT_RATE_VERTEX});
        }
    }

    // Targets and topology.
    if (desc.NumRenderTargets > 1 || (desc.NumRenderTargets == 1 && desc.RTVFormats[0] != DXGI_FORMAT_R8G8B8A8_UNORM) ||
        (desc.DSVFormat != DXGI_FORMAT_UNKNOWN && desc.DSVFormat != DXGI_FORMAT_D24_UNORM_S8_UINT))
        return refuse("one target of format 28 and depth of format 45 are offered");
    if (desc.SampleDesc.Count != 1 || desc.SampleDesc.Quality != 0) return refuse("only one sample is offered");
    // These two flags decide further down which attachments the pipeline declares. With no render
    // target it becomes a depth-only pipeline, or one without attachments.
    hasTarget_ = desc.NumRenderTargets == 1;
    hasDepth_ = desc.DSVFormat == DXGI_FORMAT_D24_UNORM_S8_UINT;
    topologyType_ = desc.PrimitiveTopologyType;
    VkPrimitiveTopology topology;
    // The description gives only the class, so the list form stands for it. The topology set at
    // the draw has to be of the same class: a triangle strip goes with a pipeline made as a
    // triangle list. Patches and the undefined type are refused.
    switch (topologyType_) {
        case D3D12_PRIMITIVE_TOPOLOGY_TYPE_POINT:
            topology = VK_PRIMITIVE_TOPOLOGY_POINT_LIST;
            break;
        case D3D12_PRIMITIVE_TOPOLOGY_TYPE_LINE:
            topology = VK_PRIMITIVE_TOPOLOGY_LINE_LIST;
            break;
        case D3D12_PRIMITIVE_TOPOLOGY_TYPE_TRIANGLE:
            topology = VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST;
            break;
        default:
            return refuse("the topology type " + std::to_string(topologyType_) + " is not point, line or triangle");
    }

    // Fixed functions.
    const D3D12_RENDER_TARGET_BLEND_DESC& rt = desc.BlendState.RenderTarget[0];
    // Looking at entry 0 of the blend description is enough, because more than one target has been
    // refused above.
    if (desc.BlendState.AlphaToCoverageEnable || rt.LogicOpEnable)
        return refuse("alpha to coverage and logic operations are not offered");
    VkPipelineColorBlendAttachmentState blend{};
    blend.blendEnable = rt.BlendEnable ? VK_TRUE : VK_FALSE;
    // Red, green, blue and alpha are bits 1, 2, 4 and 8 in both interfaces, so the mask needs no
    // translation.
    blend.colorWriteMask = rt.RenderTargetWriteMask & 0xF;
    // With blending off, factors and operations are not checked, so a description that leaves them
    // at zero is accepted.
    if (rt.BlendEnable) {
        if (!blendFactor(rt.SrcBlend, &blend.srcColorBlendFactor) ||
            !blendFactor(rt.DestBlend, &blend.dstColorBlendFactor) ||
            !blendFactor(rt.SrcBlendAlpha, &blend.srcAlphaBlendFactor) ||
            !blendFactor(rt.DestBlendAlpha, &blend.dstAlphaBlendFactor))
            return refuse("blend factors " + std::to_string(rt.SrcBlend) + ", " + std::to_string(rt.DestBlend) + ", " +
                          std::to_string(rt.SrcBlendAlpha) + ", " + std::to_string(rt.DestBlendAlpha) +
                          " are not all Direct3D 12 factors");
        // Factors 16 to 19 take the pixel shader's second colour output, which is an optional
        // feature in Vulkan. With no Vulkan device there is nothing to ask, and the description
        // passes.
        const bool secondSource = rt.SrcBlend >= 16 && rt.SrcBlend <= 19;
        if ((secondSource || (rt.DestBlend >= 16 && rt.DestBlend <= 19)) && device_->vk() &&
            !device_->vk()->dualSourceBlend)
            return refuse("this device blends with no second source");
        if (!fromOne(rt.BlendOp, 5, &blend.colorBlendOp) || !fromOne(rt.BlendOpAlpha, 5, &blend.alphaBlendOp))
            return refuse("blend operations " + std::to_string(rt.BlendOp) + ", " + std::to_string(rt.BlendOpAlpha) +
                          " are not 1 to 5");
    }
    const D3D12_RASTERIZER_DESC& rs = desc.RasterizerState;
    // Cull modes 1, 2 and 3 are none, front and back. A zero-filled rasterizer description is
    // therefore refused, for its fill mode as well as its cull mode.
    if ((rs.FillMode != D3D12_FILL_MODE_WIREFRAME && rs.FillMode != D3D12_FILL_MODE_SOLID) || rs.CullMode < 1 ||
        rs.CullMode > 3 || rs.ForcedSampleCount != 0 ||
        rs.ConservativeRaster != D3D12_CONSERVATIVE_RASTERIZATION_MODE_OFF)
        return refuse("fill mode " + std::to_string(rs.FillMode) + " and cull mode " + std::to_string(rs.CullMode) +
                      " are not wireframe or solid and none, front or back");
    const D3D12_DEPTH_STENCIL_DESC& ds = desc.DepthStencilState;
    auto depthStencil =
        vulkanInfo<VkPipelineDepthStencilStateCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_DEPTH_STENCIL_STATE_CREATE_INFO);
    depthStencil.depthTestEnable = ds.DepthEnable ? VK_TRUE : VK_FALSE;
    // Depth is written only with the depth test on, even if the write mask says ALL.
    depthStencil.depthWriteEnable = ds.DepthEnable && ds.DepthWriteMask == D3D12_DEPTH_WRITE_MASK_ALL;
    // The comparison is translated inside the condition, so this line also fills depthCompareOp.
    // With depth off it is skipped, and a function of 0 does no harm.
    if (ds.DepthEnable && (!fromOne(ds.DepthFunc, 8, &depthStencil.depthCompareOp) || ds.DepthWriteMask > 1))
        return refuse("the depth function " + std::to_string(ds.DepthFunc) + " is not 1 to 8");
    depthStencil.stencilTestEnable = ds.StencilEnable ? VK_TRUE : VK_FALSE;
    if (ds.StencilEnable) {
        // The pairs hold pointers, so the loop writes straight into depthStencil. Both faces get
        // the same masks, since the description has one pair for the two. The reference value is
        // left out because it is dynamic.
        for (const auto& [face, out] :
             {std::pair{&ds.FrontFace, &depthStencil.front}, std::pair{&ds.BackFace, &depthStencil.back}}) {
            if (!fromOne(face->StencilFailOp, 8, &out->failOp) ||
                !fromOne(face->StencilDepthFailOp, 8, &out->depthFailOp) ||
                !fromOne(face->StencilPassOp, 8, &out->passOp) || !fromOne(face->StencilFunc, 8, &out->compareOp))
                return refuse("stencil operations and functions are 1 to 8, not " +
                              std::to_string(face->StencilFailOp) + ", " + std::to_string(face->StencilDepthFailOp) +
                              ", " + std::to_string(face->StencilPassOp) + ", " + std::to_string(face->StencilFunc));
            out->compareMask = ds.StencilReadMask;
            out->writeMask = ds.StencilWriteMask;
        }
    }

    // Logged before the test for a Vulkan device, so the call shows up in the log with and without
    // one.
    if (device_->logging()) {
        device_->logCall("CreateGraphicsPipelineState(root signature " + std::to_string(rootSignature_->id()) +
                         ", topology type " + std::to_string(topologyType_) + ") -> pipeline state " +
                         std::to_string(id()));
    }
    VulkanDevice* vk = device_->vk();
    // Without a Vulkan device the state is still valid: it has passed the checks above and its
    // members are filled, but it has no pipeline.
    if (!vk) return true;

    VkShaderModule modules[2] = {};
    // The stages point into these strings through pName, so they must live until the pipeline has
    // been created. That is why they stand outside the loop.
    std::string entries[2];
    VkPipelineShaderStageCreateInfo stages[2];
    for (int i = 0; i < 2; ++i) {
        // Works on the SPIR-V in place and must come before its size and address are taken below.
        d3d12PointSampleShadowMaps(shaders[i].spirv);
        auto info = vulkanInfo<VkShaderModuleCreateInfo>(VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO);
        // Vulkan wants the size in bytes, and a SPIR-V word has 4.
        info.codeSize = shaders[i].spirv.size() * 4;
        info.pCode = shaders[i].spirv.data();
        entries[i] = entryPointName(shaders[i].spirv);
        // A failure is only noted as a null module. Returning here would leak the other stage's
        // module; the common cleanup below handles both.
        if (vkCreateShaderModule(vk->device, &info, nullptr, &modules[i]) != VK_SUCCESS) modules[i] = VK_NULL_HANDLE;
        stages[i] = vulkanInfo<VkPipelineShaderStageCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO);
        stages[i].stage = i == 0 ? VK_SHADER_STAGE_VERTEX_BIT : VK_SHADER_STAGE_FRAGMENT_BIT;
        stages[i].module = modules[i];
        stages[i].pName = entries[i].c_str();
    }
    auto input =
        vulkanInfo<VkPipelineVertexInputStateCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_VERTEX_INPUT_STATE_CREATE_INFO);
    input.vertexBindingDescriptionCount = uint32_t(bindings.size());
    input.pVertexBindingDescriptions = bindings.data();
    input.vertexAttributeDescriptionCount = uint32_t(attributes.size());
    input.pVertexAttributeDescriptions = attributes.data();
    auto assembly =
        vulkanInfo<VkPipelineInputAssemblyStateCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_INPUT_ASSEMBLY_STATE_CREATE_INFO);
    assembly.topology = topology;
    auto viewport =
        vulkanInfo<VkPipelineViewportStateCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_VIEWPORT_STATE_CREATE_INFO);
    // The counts are fixed at one, while the rectangles themselves stay null because they are
    // dynamic.
    viewport.viewportCount = 1;
    viewport.scissorCount = 1;
    auto lineState = vulkanInfo<VkPipelineRasterizationLineStateCreateInfoEXT>(
        VK_STRUCTURE_TYPE_PIPELINE_RASTERIZATION_LINE_STATE_CREATE_INFO_EXT);
    lineState.lineRasterizationMode = VK_LINE_RASTERIZATION_MODE_BRESENHAM_EXT;
    // The structures form a chain: raster points to clip, and clip to lineState if the device
    // offers Bresenham lines. They are locals that must stay alive up to
    // vkCreateGraphicsPipelines.
    auto clip = vulkanInfo<VkPipelineRasterizationDepthClipStateCreateInfoEXT>(
        VK_STRUCTURE_TYPE_PIPELINE_RASTERIZATION_DEPTH_CLIP_STATE_CREATE_INFO_EXT,
        vk && vk->bresenhamLines ? &lineState : nullptr);
    clip.depthClipEnable = rs.DepthClipEnable ? VK_TRUE : VK_FALSE;
    auto raster = vulkanInfo<VkPipelineRasterizationStateCreateInfo>(
        VK_STRUCTURE_TYPE_PIPELINE_RASTERIZATION_STATE_CREATE_INFO, &clip);
    // Without clipping Direct3D clamps depth to the viewport's range.
    raster.depthClampEnable = rs.DepthClipEnable ? VK_FALSE : VK_TRUE;
    raster.polygonMode = rs.FillMode == D3D12_FILL_MODE_WIREFRAME ? VK_POLYGON_MODE_LINE : VK_POLYGON_MODE_FILL;
    raster.cullMode = rs.CullMode == D3D12_CULL_MODE_FRONT  ? VK_CULL_MODE_FRONT_BIT
                      : rs.CullMode == D3D12_CULL_MODE_BACK ? VK_CULL_MODE_BACK_BIT
                                                            : VK_CULL_MODE_NONE;
    // The viewport's negative height keeps Direct3D's rows, so its clockwise stays clockwise.
    raster.frontFace = rs.FrontCounterClockwise ? VK_FRONT_FACE_COUNTER_CLOCKWISE : VK_FRONT_FACE_CLOCKWISE;
    // A clamp alone does not turn the bias on. DepthBias 0 with a slope factor of 1.5 does.
    raster.depthBiasEnable = rs.DepthBias != 0 || rs.SlopeScaledDepthBias != 0.0f;
    raster.depthBiasConstantFactor = float(rs.DepthBias);  // both count in units of the format's depth step
    raster.depthBiasClamp = rs.DepthBiasClamp;
    raster.depthBiasSlopeFactor = rs.SlopeScaledDepthBias;
    raster.lineWidth = 1.0f;
    auto multisample =
        vulkanInfo<VkPipelineMultisampleStateCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_MULTISAMPLE_STATE_CREATE_INFO);
    multisample.rasterizationSamples = VK_SAMPLE_COUNT_1_BIT;
    // Vulkan takes the mask by pointer, so it needs a variable that outlives the creation call.
    // With one sample only bit 0 counts, and a mask of 0 lets no pixel through.
    const VkSampleMask sampleMask = desc.SampleMask;
    multisample.pSampleMask = &sampleMask;
    auto colour =
        vulkanInfo<VkPipelineColorBlendStateCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_COLOR_BLEND_STATE_CREATE_INFO);
    // Must equal the colour attachment count in the rendering structure below; both follow
    // hasTarget_.
    colour.attachmentCount = hasTarget_ ? 1 : 0;
    colour.pAttachments = &blend;
    // What is listed here has no value in the pipeline and has to be set on the command buffer
    // before a draw. Removing an entry would make the fixed values above count, such as the stride
    // of 0.
    const VkDynamicState dynamicStates[] = {
        VK_DYNAMIC_STATE_VIEWPORT,           VK_DYNAMIC_STATE_SCISSOR,
        VK_DYNAMIC_STATE_STENCIL_REFERENCE,  VK_DYNAMIC_STATE_BLEND_CONSTANTS,
        VK_DYNAMIC_STATE_PRIMITIVE_TOPOLOGY, VK_DYNAMIC_STATE_VERTEX_INPUT_BINDING_STRIDE};
    auto dynamic = vulkanInfo<VkPipelineDynamicStateCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_DYNAMIC_STATE_CREATE_INFO);
    dynamic.dynamicStateCount = uint32_t(std::size(dynamicStates));
    dynamic.pDynamicStates = dynamicStates;
    const VkFormat colourFormat = VK_FORMAT_R8G8B8A8_UNORM;
    auto rendering = vulkanInfo<VkPipelineRenderingCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_RENDERING_CREATE_INFO);
    rendering.colorAttachmentCount = hasTarget_ ? 1 : 0;
    rendering.pColorAttachmentFormats = &colourFormat;
    // D24S8 holds depth and stencil in one image, so both formats are the same, and both are
    // undefined without a depth buffer.
    rendering.depthAttachmentFormat = hasDepth_ ? VK_FORMAT_D24_UNORM_S8_UINT : VK_FORMAT_UNDEFINED;
    rendering.stencilAttachmentFormat = rendering.depthAttachmentFormat;
    // The rendering structure in the chain gives the attachment formats that a render pass would
    // otherwise supply; info.renderPass stays null.
    auto info = vulkanInfo<VkGraphicsPipelineCreateInfo>(VK_STRUCTURE_TYPE_GRAPHICS_PIPELINE_CREATE_INFO, &rendering);
    info.stageCount = 2;
    info.pStages = stages;
    info.pVertexInputState = &input;
    info.pInputAssemblyState = &assembly;
    info.pViewportState = &viewport;
    info.pRasterizationState = &raster;
    info.pMultisampleState = &multisample;
    info.pDepthStencilState = &depthStencil;
    info.pColorBlendState = &colour;
    info.pDynamicState = &dynamic;
    info.layout = rootSignature_->layout();
    // The short circuit keeps Vulkan from being called with a null module.
    const bool made =
        modules[0] && modules[1] &&
        vkCreateGraphicsPipelines(vk->device, VK_NULL_HANDLE, 1, &info, nullptr, &pipeline_) == VK_SUCCESS;
    // Modules are needed only while the pipeline is created, so they go on success and on failure
    // alike. A null one is passed over.
    for (VkShaderModule module : modules) {
        if (module) vkDestroyShaderModule(vk->device, module, nullptr);
    }
    if (!made) {
        // Keeps the destructor from retiring a handle that was never made.
        pipeline_ = VK_NULL_HANDLE;
        return refuse("Vulkan made no pipeline of the description");
    }
    return true;
}

// Checks the root signature, builds the state and hands it out through QueryInterface. Wherever it
// fails, *out has already been cleared.
HRESULT D3D12Device::CreateGraphicsPipelineState(const D3D12_GRAPHICS_PIPELINE_STATE_DESC* desc, REFIID riid,
                                                 void** out) {
    if (out) *out = nullptr;
    if (!desc) return E_INVALIDARG;
    auto* signature = desc->pRootSignature ? dynamic_cast<D3D12RootSignature*>(desc->pRootSignature) : nullptr;
    // The cast gives null for a root signature of another implementation, and the device test
    // refuses one made by a different device, whose layout would not be valid here.
    if (!signature || signature->device() != this) {
        refuse("CreateGraphicsPipelineState", "the root signature is not one of this device");
        return E_INVALIDARG;
    }
    auto* state = new D3D12PipelineState(this, signature);
    if (!state->make(*desc)) {
        state->Release();
        return E_INVALIDARG;
    }
    // A null out asks only whether the description is good. The state is built in full and
    // released again, and S_FALSE says that it would have worked.
    if (!out) {
        state->Release();
        return S_FALSE;
    }
    // QueryInterface takes the caller's reference, then the one from new is dropped. If the
    // interface is not supported, that release destroys the state and the error is returned.
    const HRESULT hr = state->QueryInterface(riid, out);
    state->Release();
    return hr;
}
