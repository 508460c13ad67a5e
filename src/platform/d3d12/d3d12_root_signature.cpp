// Root signatures: the serialisers write a byte form of our own (versions 1.0 and 1.1 alike), which
// CreateRootSignature reads back and turns into one push-descriptor set layout. Each range register
// of each stage lands at the binding the HLSL bridge gives that register (hlsl_spirv_output.h);
// static samplers are samplers of the root signature, pushed at every draw as descriptors.

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <type_traits>

#include "platform/d3d12/d3d12_objects.h"
#include "platform/d3d12/d3d12_shadow_maps.h"
#include "platform/hlsl/hlsl_spirv_output.h"

namespace {

// The first word of a blob; parse refuses data that starts with anything else.
constexpr uint32_t TAG = 0x47535259u;  // "YRSG"
// serialise and parse both apply these limits, so what one writes the other accepts, and an
// oversized count is refused before its entries are read.
constexpr uint32_t MAX_PARAMETERS = 64;
constexpr uint32_t MAX_RANGES = 256;
constexpr uint32_t MAX_SAMPLERS = 2032;

struct Writer {
    std::vector<uint32_t> words;
    void u32(uint32_t v) { words.push_back(v); }
    // Stores the float's bits unchanged, so Reader::f32 gets back exactly the same value.
    void f32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        words.push_back(bits);
    }
};

// Every read checks the words left; after the first failure everything reads as zero.
struct Reader {
    const uint32_t* words;
    size_t count, at = 0;
    // Once false it stays false, so a caller can read a whole structure and test it once
    // afterwards.
    bool ok = true;
    uint32_t u32() {
        if (!ok || at >= count) {
            ok = false;
            return 0;
        }
        return words[at++];
    }
    float f32() {
        const uint32_t bits = u32();
        float v;
        std::memcpy(&v, &bits, 4);
        return v;
    }
};

// What a range or descriptor of either version says.
struct Range {
    // offset is the range's first slot in its table, counted in descriptors, or
    // D3D12_DESCRIPTOR_RANGE_OFFSET_APPEND to follow the range before it.
    uint32_t type, count, base, space, offset;
};
struct Parameter {
    uint32_t type, visibility;
    std::vector<Range> ranges;  // tables; one entry (count 1) for a root descriptor or constants
};
// The result parse fills and make reads, in the same shape for both versions. It may be partly
// filled when parse returns false.
struct Parsed {
    uint32_t version = 0, flags = 0;
    std::vector<Parameter> parameters;
    std::vector<D3D12_STATIC_SAMPLER_DESC> samplers;
};

// Writes thirteen words in an order that readSampler must repeat exactly, as the blob carries no
// field names that would show a mismatch.
void writeSampler(Writer& w, const D3D12_STATIC_SAMPLER_DESC& s) {
    w.u32(s.Filter);
    w.u32(s.AddressU);
    w.u32(s.AddressV);
    w.u32(s.AddressW);
    w.f32(s.MipLODBias);
    w.u32(s.MaxAnisotropy);
    w.u32(s.ComparisonFunc);
    w.u32(s.BorderColor);
    w.f32(s.MinLOD);
    w.f32(s.MaxLOD);
    w.u32(s.ShaderRegister);
    w.u32(s.RegisterSpace);
    w.u32(s.ShaderVisibility);
}

// Casts the words to their enums without checking them; make decides which values are offered.
D3D12_STATIC_SAMPLER_DESC readSampler(Reader& r) {
    D3D12_STATIC_SAMPLER_DESC s;
    s.Filter = D3D12_FILTER(r.u32());
    s.AddressU = D3D12_TEXTURE_ADDRESS_MODE(r.u32());
    s.AddressV = D3D12_TEXTURE_ADDRESS_MODE(r.u32());
    s.AddressW = D3D12_TEXTURE_ADDRESS_MODE(r.u32());
    s.MipLODBias = r.f32();
    s.MaxAnisotropy = r.u32();
    s.ComparisonFunc = D3D12_COMPARISON_FUNC(r.u32());
    s.BorderColor = D3D12_STATIC_BORDER_COLOR(r.u32());
    s.MinLOD = r.f32();
    s.MaxLOD = r.f32();
    s.ShaderRegister = r.u32();
    s.RegisterSpace = r.u32();
    s.ShaderVisibility = D3D12_SHADER_VISIBILITY(r.u32());
    return s;
}

// Both versions' descriptions through one writer: `range` and `descriptor` give a parameter's
// entries in the version's own structures; version 1.1 adds their flags.
template <class Desc, class Param, class DescRange>
HRESULT serialise(const Desc& desc, uint32_t version, ID3DBlob** blob, ID3DBlob** error) {
    // Returns E_INVALIDARG for the caller to pass on, and builds the text only if an error blob
    // was asked for. The extra byte is the terminating zero.
    auto refuse = [&](const char* why) {
        if (error) {
            const std::string text = std::string("root signature: ") + why;
            auto* e = new D3D12Blob(text.size() + 1);
            std::memcpy(e->bytes.data(), text.c_str(), text.size() + 1);
            *error = e;
        }
        return E_INVALIDARG;
    };
    // A null array is accepted as long as its count is 0.
    if ((desc.NumParameters && !desc.pParameters) || (desc.NumStaticSamplers && !desc.pStaticSamplers))
        return refuse("a count without its array");
    if (desc.NumParameters > MAX_PARAMETERS) return refuse("more than 64 parameters");
    if (desc.NumStaticSamplers > MAX_SAMPLERS) return refuse("more than 2032 static samplers");
    Writer w;
    // Five header words come first, then the parameters, then the samplers. One table with one
    // range and no samplers takes 5 + 2 + 1 + 5 = 13 words, or 52 bytes; in version 1.1 the
    // range's flags make it 14 words, or 56 bytes.
    w.u32(TAG);
    w.u32(version);
    w.u32(desc.Flags);
    w.u32(desc.NumParameters);
    w.u32(desc.NumStaticSamplers);
    for (UINT i = 0; i < desc.NumParameters; ++i) {
        const Param& p = desc.pParameters[i];
        w.u32(p.ParameterType);
        w.u32(p.ShaderVisibility);
        switch (p.ParameterType) {
            case D3D12_ROOT_PARAMETER_TYPE_DESCRIPTOR_TABLE: {
                const UINT n = p.DescriptorTable.NumDescriptorRanges;
                if ((n && !p.DescriptorTable.pDescriptorRanges) || n > MAX_RANGES)
                    return refuse("a table's ranges are missing");
                w.u32(n);
                for (UINT k = 0; k < n; ++k) {
                    const DescRange& range = p.DescriptorTable.pDescriptorRanges[k];
                    w.u32(range.RangeType);
                    w.u32(range.NumDescriptors);
                    w.u32(range.BaseShaderRegister);
                    w.u32(range.RegisterSpace);
                    w.u32(range.OffsetInDescriptorsFromTableStart);
                    // The 1.0 structure has no Flags member, so this must not even be compiled for
                    // it. parse reads the extra word under the same condition, and the two have to
                    // change together.
                    if constexpr (std::is_same_v<DescRange, D3D12_DESCRIPTOR_RANGE1>) w.u32(range.Flags);
                }
                break;
            }
            case D3D12_ROOT_PARAMETER_TYPE_32BIT_CONSTANTS:
                w.u32(p.Constants.ShaderRegister);
                w.u32(p.Constants.RegisterSpace);
                w.u32(p.Constants.Num32BitValues);
                break;
            case D3D12_ROOT_PARAMETER_TYPE_CBV:
            case D3D12_ROOT_PARAMETER_TYPE_SRV:
            case D3D12_ROOT_PARAMETER_TYPE_UAV:
                w.u32(p.Descriptor.ShaderRegister);
                w.u32(p.Descriptor.RegisterSpace);
                if constexpr (std::is_same_v<Param, D3D12_ROOT_PARAMETER1>) w.u32(p.Descriptor.Flags);
                break;
            default:
                return refuse("an unknown parameter type");
        }
    }
    for (UINT i = 0; i < desc.NumStaticSamplers; ++i) writeSampler(w, desc.pStaticSamplers[i]);
    // The description has been checked in full by now, so a call without blob works as a
    // validation and gets S_FALSE.
    if (!blob) return S_FALSE;
    auto* made = new D3D12Blob(w.words.size() * 4);
    std::memcpy(made->bytes.data(), w.words.data(), made->bytes.size());
    *blob = made;
    return S_OK;
}

// Mirrors serialise word for word. Root constants and root descriptors are accepted here although
// make refuses them, so the caller hears the actual reason instead of being told that the blob is
// unreadable.
bool parse(const void* data, size_t length, Parsed* out) {
    if (!data || length % 4 != 0) return false;
    // Reads from a copy, because the caller's bytes need not be aligned for uint32_t.
    std::vector<uint32_t> words(length / 4);
    std::memcpy(words.data(), data, length);
    Reader r{words.data(), words.size()};
    // Also catches an empty blob: its first read fails and gives 0, which is not TAG.
    if (r.u32() != TAG) return false;
    out->version = r.u32();
    if (out->version != D3D_ROOT_SIGNATURE_VERSION_1_0 && out->version != D3D_ROOT_SIGNATURE_VERSION_1_1) return false;
    const bool v11 = out->version == D3D_ROOT_SIGNATURE_VERSION_1_1;
    out->flags = r.u32();
    const uint32_t parameters = r.u32(), samplers = r.u32();
    if (parameters > MAX_PARAMETERS || samplers > MAX_SAMPLERS) return false;
    // Testing r.ok ends the loop at the first missing word instead of going on with zeros.
    for (uint32_t i = 0; i < parameters && r.ok; ++i) {
        // Braces evaluate their reads from left to right, and the word order depends on that. As
        // the arguments of an ordinary function call they could run in any order.
        Parameter p{r.u32(), r.u32(), {}};
        if (p.type == D3D12_ROOT_PARAMETER_TYPE_DESCRIPTOR_TABLE) {
            const uint32_t n = r.u32();
            if (n > MAX_RANGES) return false;
            for (uint32_t k = 0; k < n && r.ok; ++k) {
                Range range{r.u32(), r.u32(), r.u32(), r.u32(), r.u32()};
                if (v11) r.u32();  // the range's flags: the stand-in reads descriptors at each draw anyway
                p.ranges.push_back(range);
            }
        } else if (p.type == D3D12_ROOT_PARAMETER_TYPE_32BIT_CONSTANTS) {
            const Range range{D3D12_DESCRIPTOR_RANGE_TYPE_CBV, 1, r.u32(), r.u32(), 0};
            // The number of constants is read to stay in step with the writer and then dropped.
            r.u32();
            p.ranges.push_back(range);
        } else if (p.type <= D3D12_ROOT_PARAMETER_TYPE_UAV) {
            p.ranges.push_back({0, 1, r.u32(), r.u32(), 0});
            if (v11) r.u32();
        } else {
            return false;
        }
        out->parameters.push_back(std::move(p));
    }
    for (uint32_t i = 0; i < samplers && r.ok; ++i) out->samplers.push_back(readSampler(r));
    // Leftover words fail the parse even if every read succeeded, since serialise writes none.
    return r.ok && r.at == r.count;
}

const char* visibilityName(uint32_t v) {
    switch (v) {
        case D3D12_SHADER_VISIBILITY_ALL:
            return "all";
        case D3D12_SHADER_VISIBILITY_VERTEX:
            return "vertex";
        case D3D12_SHADER_VISIBILITY_PIXEL:
            return "pixel";
        default:
            return "other";
    }
}

// The stages a visibility reaches; 0 for those the stand-in has no shaders for.
VkShaderStageFlags stagesOf(uint32_t visibility) {
    switch (visibility) {
        case D3D12_SHADER_VISIBILITY_ALL:
            return VK_SHADER_STAGE_VERTEX_BIT | VK_SHADER_STAGE_FRAGMENT_BIT;
        case D3D12_SHADER_VISIBILITY_VERTEX:
            return VK_SHADER_STAGE_VERTEX_BIT;
        case D3D12_SHADER_VISIBILITY_PIXEL:
            return VK_SHADER_STAGE_FRAGMENT_BIT;
        default:
            return 0;
    }
}

// make places a sampler's twin at the sampler's binding plus this shift. With a shift as large as
// the number of sampler registers, no twin can land on the binding of another sampler.
static_assert(D3D12_POINT_SAMPLER_SHIFT == HLSL_SAMPLER_REGISTERS, "the samplers' twins lie above every sampler");

// Packs the three numbers so that they sort by stage, then kind, then register. kind and reg must
// stay below 256 or they would spill into the field above: stage 1, kind 2, register 3 gives
// 0x10203.
uint32_t packCovered(uint32_t stage, uint32_t kind, uint32_t reg) { return stage << 16 | kind << 8 | reg; }

// Clears *ok for a mode that is not offered and otherwise leaves it alone, so make can pass all
// three axes through one flag and test it once.
VkSamplerAddressMode addressMode(uint32_t mode, bool* ok) {
    switch (mode) {
        case D3D12_TEXTURE_ADDRESS_MODE_WRAP:
            return VK_SAMPLER_ADDRESS_MODE_REPEAT;
        case D3D12_TEXTURE_ADDRESS_MODE_MIRROR:
            return VK_SAMPLER_ADDRESS_MODE_MIRRORED_REPEAT;
        case D3D12_TEXTURE_ADDRESS_MODE_CLAMP:
            return VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
        case D3D12_TEXTURE_ADDRESS_MODE_BORDER:
            return VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_BORDER;
        default:
            *ok = false;
            return VK_SAMPLER_ADDRESS_MODE_REPEAT;
    }
}

}  // namespace

// The out pointers are cleared before the checks, so a refused call leaves the caller no stale
// pointer. This entry point takes version 1.0 alone; 1.1 has to come through the versioned one.
HRESULT WINAPI D3D12SerializeRootSignature(const D3D12_ROOT_SIGNATURE_DESC* desc, D3D_ROOT_SIGNATURE_VERSION version,
                                           ID3DBlob** blob, ID3DBlob** error) {
    if (blob) *blob = nullptr;
    if (error) *error = nullptr;
    if (!desc || version != D3D_ROOT_SIGNATURE_VERSION_1_0) return E_INVALIDARG;
    return serialise<D3D12_ROOT_SIGNATURE_DESC, D3D12_ROOT_PARAMETER, D3D12_DESCRIPTOR_RANGE>(
        *desc, D3D_ROOT_SIGNATURE_VERSION_1_0, blob, error);
}

HRESULT WINAPI D3D12SerializeVersionedRootSignature(const D3D12_VERSIONED_ROOT_SIGNATURE_DESC* desc, ID3DBlob** blob,
                                                    ID3DBlob** error) {
    if (blob) *blob = nullptr;
    if (error) *error = nullptr;
    if (!desc) return E_INVALIDARG;
    // The two descriptions share storage in a union, so Version has to decide which one is read.
    switch (desc->Version) {
        case D3D_ROOT_SIGNATURE_VERSION_1_0:
            return serialise<D3D12_ROOT_SIGNATURE_DESC, D3D12_ROOT_PARAMETER, D3D12_DESCRIPTOR_RANGE>(
                desc->Desc_1_0, D3D_ROOT_SIGNATURE_VERSION_1_0, blob, error);
        case D3D_ROOT_SIGNATURE_VERSION_1_1:
            return serialise<D3D12_ROOT_SIGNATURE_DESC1, D3D12_ROOT_PARAMETER1, D3D12_DESCRIPTOR_RANGE1>(
                desc->Desc_1_1, D3D_ROOT_SIGNATURE_VERSION_1_1, blob, error);
        default:
            return E_INVALIDARG;
    }
}

// Also cleans up after a make that failed halfway: setLayout_ is added only if it was made, and
// samplers_ names the samplers created up to then.
D3D12RootSignature::~D3D12RootSignature() {
    if (VulkanDevice* vk = device_->vk()) {
        VulkanGarbage garbage;
        garbage.layout = layout_;
        if (setLayout_) garbage.setLayouts.push_back(setLayout_);
        for (const Sampler& s : samplers_) garbage.samplers.push_back(s.sampler);
        vk->retire(std::move(garbage));
    }
}

// Tells whether the signature binds a register for a stage. The binary search relies on make
// having sorted covered_, and stage and kind must be the numeric values of HlslStage and
// HlslRegisterKind, as make packs them.
bool D3D12RootSignature::covers(uint32_t stage, uint32_t kind, uint32_t reg) const {
    return std::binary_search(covered_.begin(), covered_.end(), packCovered(stage, kind, reg));
}

// Turns the parsed blob into the Vulkan layouts, the table entries in parameters_ that say which
// heap slot feeds which binding, the list behind covers, and two texts, description_ and
// layoutKey_. Most checks come before the first Vulkan call and run without a device too, so
// unsupported signatures are refused there as well. After false the object is part built and fit
// only for release.
bool D3D12RootSignature::make(const void* blob, size_t length) {
    const char* call = "CreateRootSignature";
    Parsed parsed;
    if (!parse(blob, length, &parsed)) {
        device_->refuse(call, "the blob is not a root signature the stand-in serialised");
        return false;
    }
    // binding -> stages, so that no binding is filled twice.
    std::map<uint32_t, VkDescriptorType> types;
    std::vector<VkDescriptorSetLayoutBinding> bindings;
    auto addBinding = [&](uint32_t binding, VkDescriptorType type, VkShaderStageFlags stages) {
        // emplace reports false when the binding is already in the map, which is how a register
        // named twice is found.
        if (!types.emplace(binding, type).second) {
            device_->refuse(call, "two parameters or samplers name the same register of one stage");
            return false;
        }
        bindings.push_back({binding, type, 1, stages, nullptr});
        return true;
    };
    description_ = "";
    for (size_t i = 0; i < parsed.parameters.size(); ++i) {
        const Parameter& p = parsed.parameters[i];
        if (p.type != D3D12_ROOT_PARAMETER_TYPE_DESCRIPTOR_TABLE) {
            device_->refuse(call, "root constants and root descriptors are not offered, only descriptor tables");
            return false;
        }
        const VkShaderStageFlags stages = stagesOf(p.visibility);
        if (!stages) {
            device_->refuse(call,
                            "only vertex, pixel and all visibilities are offered, not " + std::to_string(p.visibility));
            return false;
        }
        std::vector<D3D12TableBinding> table;
        uint32_t next = 0;
        description_ += (i ? ", " : "") + std::to_string(i) + ":";
        for (const Range& range : p.ranges) {
            const bool cbv = range.type == D3D12_DESCRIPTOR_RANGE_TYPE_CBV;
            // base + count is one past the last register: b12 with count 2 gives 14 and passes,
            // b13 with count 2 gives 15 and is refused. UINT(-1) marks an unbounded range, which
            // cannot be given a fixed number of bindings.
            if ((!cbv && range.type != D3D12_DESCRIPTOR_RANGE_TYPE_SRV) || range.space != 0 || range.count == 0 ||
                range.count == UINT(-1) || range.base + range.count > (cbv ? 14u : 16u)) {
                device_->refuse(call, "table ranges are constant buffers b0-b13 or textures t0-t15 of space 0");
                return false;
            }
            // Appended ranges follow the one before: if t0-t2 come first they take slots 0 to 2,
            // and an appended b0 then gets slot 3.
            const uint32_t start = range.offset == D3D12_DESCRIPTOR_RANGE_OFFSET_APPEND ? next : range.offset;
            description_ += std::string(" ") + (cbv ? "b" : "t") + std::to_string(range.base) +
                            (range.count > 1 ? "+" + std::to_string(range.count) : "");
            for (uint32_t k = 0; k < range.count; ++k) {
                // Each stage gets its own binding, though both read the same table slot: b0
                // visible to all becomes two bindings and two table entries. This also lets one
                // parameter give b0 to the vertex shader and another give a different b0 to the
                // pixel shader.
                for (HlslStage stage : {HlslStage::VERTEX, HlslStage::PIXEL}) {
                    const VkShaderStageFlags bit =
                        stage == HlslStage::VERTEX ? VK_SHADER_STAGE_VERTEX_BIT : VK_SHADER_STAGE_FRAGMENT_BIT;
                    if (!(stages & bit)) continue;
                    const HlslRegisterKind kind = cbv ? HlslRegisterKind::CONSTANT_BUFFER : HlslRegisterKind::TEXTURE;
                    const uint32_t binding = hlslSpirvBinding(stage, kind, range.base + k);
                    if (!addBinding(binding, cbv ? VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER : VK_DESCRIPTOR_TYPE_SAMPLED_IMAGE,
                                    bit))
                        return false;
                    table.push_back(
                        {binding, cbv ? D3D12DescriptorKind::CBV : D3D12DescriptorKind::SRV, start + k, bit});
                    covered_.push_back(packCovered(uint32_t(stage), uint32_t(kind), range.base + k));
                }
            }
            // Counted from start, so an append also works after an explicit offset: offset 10 with
            // 2 descriptors makes the next slot 12.
            next = start + range.count;
        }
        // Ends the parameter's part of the log text; t0-t2 and b0 for pixel shaders read "0: t0+3
        // b0 pixel".
        description_ += std::string(" ") + visibilityName(p.visibility);
        parameters_.push_back(std::move(table));
    }

    VulkanDevice* vk = device_->vk();
    for (const D3D12_STATIC_SAMPLER_DESC& s : parsed.samplers) {
        const VkShaderStageFlags stages = stagesOf(s.ShaderVisibility);
        // Filter bits 0x10, 0x04 and 0x01 select linear for minifying, magnifying and mips. Other
        // bits, as in anisotropic and comparison filters, are refused. A filter of 0x14 is linear
        // for the first two and nearest between mips.
        bool ok = stages != 0 && s.RegisterSpace == 0 && s.ShaderRegister < 16 && (s.Filter & ~0x15u) == 0;
        VkSamplerCreateInfo info = vulkanInfo<VkSamplerCreateInfo>(VK_STRUCTURE_TYPE_SAMPLER_CREATE_INFO);
        info.minFilter = (s.Filter & 0x10) ? VK_FILTER_LINEAR : VK_FILTER_NEAREST;
        info.magFilter = (s.Filter & 0x04) ? VK_FILTER_LINEAR : VK_FILTER_NEAREST;
        info.mipmapMode = (s.Filter & 0x01) ? VK_SAMPLER_MIPMAP_MODE_LINEAR : VK_SAMPLER_MIPMAP_MODE_NEAREST;
        info.addressModeU = addressMode(s.AddressU, &ok);
        info.addressModeV = addressMode(s.AddressV, &ok);
        info.addressModeW = addressMode(s.AddressW, &ok);
        info.mipLodBias = s.MipLODBias;
        info.minLod = s.MinLOD;
        // D3D12 callers express "no upper limit" as FLT_MAX, for which Vulkan has a constant of
        // its own.
        info.maxLod = s.MaxLOD >= FLT_MAX ? VK_LOD_CLAMP_NONE : s.MaxLOD;
        info.borderColor = s.BorderColor == D3D12_STATIC_BORDER_COLOR_OPAQUE_WHITE ? VK_BORDER_COLOR_FLOAT_OPAQUE_WHITE
                           : s.BorderColor == D3D12_STATIC_BORDER_COLOR_OPAQUE_BLACK
                               ? VK_BORDER_COLOR_FLOAT_OPAQUE_BLACK
                               : VK_BORDER_COLOR_FLOAT_TRANSPARENT_BLACK;
        // Tested only now because the addressMode calls can still clear ok; info has not reached
        // Vulkan yet.
        if (!ok) {
            device_->refuse(call,
                            "static samplers of point and linear filters, wrap, mirror, clamp or border "
                            "addressing at s0-s15 of space 0 are offered");
            return false;
        }
        // Unlike table registers, a sampler takes a single binding for whichever stages see it,
        // and the stage flags on that binding tell them apart.
        const uint32_t binding = hlslSpirvBinding(HlslStage::PIXEL, HlslRegisterKind::SAMPLER, s.ShaderRegister);
        if (!addBinding(binding, VK_DESCRIPTOR_TYPE_SAMPLER, stages)) return false;
        for (HlslStage stage : {HlslStage::VERTEX, HlslStage::PIXEL}) {
            const VkShaderStageFlags bit =
                stage == HlslStage::VERTEX ? VK_SHADER_STAGE_VERTEX_BIT : VK_SHADER_STAGE_FRAGMENT_BIT;
            if (stages & bit)
                covered_.push_back(packCovered(uint32_t(stage), uint32_t(HlslRegisterKind::SAMPLER), s.ShaderRegister));
        }
        // The sampler, and its point-filtered twin for the shadow maps' reads (d3d12_shadow_maps.cpp).
        const uint32_t twinBinding = binding + D3D12_POINT_SAMPLER_SHIFT;
        if (!addBinding(twinBinding, VK_DESCRIPTOR_TYPE_SAMPLER, stages)) return false;
        VkSampler sampler = VK_NULL_HANDLE, twin = VK_NULL_HANDLE;
        if (vk && vkCreateSampler(vk->device, &info, nullptr, &sampler) != VK_SUCCESS) {
            device_->refuse(call, "Vulkan made no sampler");
            return false;
        }
        // Stored before the twin is made, so that the destructor finds this sampler if the twin
        // fails. Without Vulkan the entry holds a null handle.
        samplers_.push_back({binding, stages, sampler});
        // The twin differs in its filters alone; addressing, LOD range and border colour stay
        // those of the sampler.
        info.minFilter = info.magFilter = VK_FILTER_NEAREST;
        info.mipmapMode = VK_SAMPLER_MIPMAP_MODE_NEAREST;
        if (vk && vkCreateSampler(vk->device, &info, nullptr, &twin) != VK_SUCCESS) {
            device_->refuse(call, "Vulkan made no sampler");
            return false;
        }
        samplers_.push_back({twinBinding, stages, twin});
        description_ += (description_.empty() ? "" : ", ") + std::string("sampler s") +
                        std::to_string(s.ShaderRegister) + " " + visibilityName(s.ShaderVisibility);
    }
    std::sort(covered_.begin(), covered_.end());

    // Layouts that bind the same things in the same bindings are alike.
    std::sort(bindings.begin(), bindings.end(),
              [](const VkDescriptorSetLayoutBinding& a, const VkDescriptorSetLayoutBinding& b) {
                  return a.binding < b.binding;
              });
    // The bindings were sorted first, so the order of the parameters does not affect the key. A
    // uniform buffer at binding 5 for pixel shaders adds "5:6:16;". Sampler settings are left out
    // because samplers are pushed at draws and are no part of the layout.
    for (const VkDescriptorSetLayoutBinding& b : bindings) {
        layoutKey_ += std::to_string(b.binding) + ":" + std::to_string(b.descriptorType) + ":" +
                      std::to_string(b.stageFlags) + ";";
    }
    // Without Vulkan the signature is complete at this point: tables, covered_, description and
    // key are all filled.
    if (!vk) return true;
    // The count is of bindings, not registers, and a sampler brings its twin: a table of b0 and t0
    // visible to all plus one static sampler makes 2 + 2 + 2 = 6.
    if (bindings.size() > vk->pushDescriptorLimit) {
        device_->refuse(call, std::to_string(bindings.size()) + " descriptors are more than the " +
                                  std::to_string(vk->pushDescriptorLimit) + " a draw can push on this device");
        return false;
    }
    VkDescriptorSetLayoutCreateInfo setInfo =
        vulkanInfo<VkDescriptorSetLayoutCreateInfo>(VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO);
    // Push descriptors are written straight into the command buffer, so no descriptor pool or set
    // has to be kept alive for a draw.
    setInfo.flags = VK_DESCRIPTOR_SET_LAYOUT_CREATE_PUSH_DESCRIPTOR_BIT_KHR;
    setInfo.bindingCount = uint32_t(bindings.size());
    setInfo.pBindings = bindings.data();
    if (vkCreateDescriptorSetLayout(vk->device, &setInfo, nullptr, &setLayout_) != VK_SUCCESS) {
        setLayout_ = VK_NULL_HANDLE;
        device_->refuse(call, "Vulkan made no descriptor set layout");
        return false;
    }
    VkPipelineLayoutCreateInfo layoutInfo =
        vulkanInfo<VkPipelineLayoutCreateInfo>(VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO);
    layoutInfo.setLayoutCount = 1;
    layoutInfo.pSetLayouts = &setLayout_;
    if (vkCreatePipelineLayout(vk->device, &layoutInfo, nullptr, &layout_) != VK_SUCCESS) {
        layout_ = VK_NULL_HANDLE;
        device_->refuse(call, "Vulkan made no pipeline layout");
        return false;
    }
    return true;
}

// The new signature starts with a reference held here. QueryInterface adds the caller's, and the
// last Release drops ours; if the interface is not found, that Release destroys the signature.
HRESULT D3D12Device::CreateRootSignature(UINT nodeMask, const void* blob, SIZE_T length, REFIID riid, void** out) {
    if (out) *out = nullptr;
    // Node masks 0 and 1 both mean the first GPU node, so either is accepted.
    if (nodeMask > 1 || !blob) return E_INVALIDARG;
    auto* signature = new D3D12RootSignature(this);
    if (!signature->make(blob, length)) {
        // The destructor run by this Release retires whatever make had created before it failed.
        signature->Release();
        return E_INVALIDARG;
    }
    logCall("CreateRootSignature(" + signature->description() + ") -> root signature " +
            std::to_string(signature->id()));
    // With nowhere to put the result the blob has still been checked in full, which S_FALSE
    // reports.
    if (!out) {
        signature->Release();
        return S_FALSE;
    }
    const HRESULT hr = signature->QueryInterface(riid, out);
    signature->Release();
    return hr;
}
