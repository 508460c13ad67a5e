// Pipeline states and root signatures on Direct3D 12. Every draw needs one pipeline state bundling the
// root signature, a pass's programs, the input layout, blend, rasterizer and depth-stencil state, the
// topology type and the target formats. The switcher edits one description; the part of it the
// switcher changes reduces to a 32-bit key, and each effect buffer keeps the states it was drawn with.
// A cached state is taken again only when everything it was made from is equal, not the key alone.

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstring>
#include <string>

#include "device/d3d12/device_internal.h"
#include "device/device_log.h"

#include <directx/d3dx12.h>

namespace {

// A blend factor's share of the key: 1..10 count, anything else (SRC_ALPHA_SAT, ...) is 0.
int32_t factor(D3D12_BLEND blend) { return blend >= 1 && blend <= 10 ? int32_t(blend) : 0; }

// The render-pass preset cell's share of the key, in units of 32768.
int32_t presetTerm(const RenderDevice& device) {
    // An unset cell and an unlisted value both give 0. The terms stay within 0 to 5, which leaves
    // room for the line-mode unit that devPipelineKey adds in the same place.
    if (!device.options[OPTION_PASS_PRESET].isSet) return 0;
    switch (device.options[OPTION_PASS_PRESET].value) {
    case 19: return 4;
    case 21: return 2;
    case 34: return 5;
    case 35: return 1;
    case 70: return 3;
    default: return 0;
    }
}

// The four members are the whole of a stencil face, so two faces that pass here behave alike.
bool sameFace(const D3D12_DEPTH_STENCILOP_DESC& a, const D3D12_DEPTH_STENCILOP_DESC& b) {
    return a.StencilFailOp == b.StencilFailOp && a.StencilDepthFailOp == b.StencilDepthFailOp &&
           a.StencilPassOp == b.StencilPassOp && a.StencilFunc == b.StencilFunc;
}

// Compares member by member because the one-byte write and stencil masks are followed by padding,
// whose bytes could differ between equal descriptions. A further blend, rasterizer or
// depth-stencil member that starts to vary between draws must be added here, or a look-up would
// return a state made with its earlier value.
bool sameFields(const PipelineFields& a, const PipelineFields& b) {
    const D3D12_RENDER_TARGET_BLEND_DESC &x = a.blend, &y = b.blend;
    const D3D12_RASTERIZER_DESC &r = a.rasterizer, &s = b.rasterizer;
    const D3D12_DEPTH_STENCIL_DESC &d = a.depthStencil, &e = b.depthStencil;
    return x.BlendEnable == y.BlendEnable && x.LogicOpEnable == y.LogicOpEnable && x.SrcBlend == y.SrcBlend &&
           x.DestBlend == y.DestBlend && x.BlendOp == y.BlendOp && x.SrcBlendAlpha == y.SrcBlendAlpha &&
           x.DestBlendAlpha == y.DestBlendAlpha && x.BlendOpAlpha == y.BlendOpAlpha && x.LogicOp == y.LogicOp &&
           x.RenderTargetWriteMask == y.RenderTargetWriteMask && r.FillMode == s.FillMode &&
           r.CullMode == s.CullMode && r.FrontCounterClockwise == s.FrontCounterClockwise &&
           r.DepthBias == s.DepthBias && r.DepthBiasClamp == s.DepthBiasClamp &&
           r.SlopeScaledDepthBias == s.SlopeScaledDepthBias && r.DepthClipEnable == s.DepthClipEnable &&
           d.DepthEnable == e.DepthEnable && d.DepthWriteMask == e.DepthWriteMask && d.DepthFunc == e.DepthFunc &&
           d.StencilEnable == e.StencilEnable && d.StencilReadMask == e.StencilReadMask &&
           d.StencilWriteMask == e.StencilWriteMask && sameFace(d.FrontFace, e.FrontFace) &&
           sameFace(d.BackFace, e.BackFace);
}

// The count is compared first, so the loop stays inside the elements the entry holds. Names are
// compared as text because the entry points at its own copies. The slot class and step rate are
// left out: devInputLayout writes the same two values for every element.
bool sameElements(const PipelineEntry& entry, const D3D12_INPUT_ELEMENT_DESC* elements, uint32_t count) {
    if (entry.elementCount != int32_t(count)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        const D3D12_INPUT_ELEMENT_DESC &a = entry.elements[i], &b = elements[i];
        if (std::strcmp(a.SemanticName, b.SemanticName) != 0 || a.SemanticIndex != b.SemanticIndex ||
            a.Format != b.Format || a.InputSlot != b.InputSlot || a.AlignedByteOffset != b.AlignedByteOffset)
            return false;
    }
    return true;
}

// Copies the three parts by value, so a cache entry keeps what its state was made from while the
// switcher goes on editing the description. Only render target 0 is taken, the one target each
// state is made with.
PipelineFields fieldsOf(const D3D12_GRAPHICS_PIPELINE_STATE_DESC& desc) {
    return PipelineFields{desc.BlendState.RenderTarget[0], desc.RasterizerState, desc.DepthStencilState};
}

// The state made for the entry's look-up, or null when it cannot be made (logged once per buffer).
ID3D12PipelineState* makeState(RenderDevice& device, EffectBuffer& buffer, int32_t pass,
                               const D3D12_INPUT_ELEMENT_DESC* elements, uint32_t count, bool lines) {
    RenderDeviceBackend& d3d = *device.backend;
    const CompiledEffect* fx = buffer.compiledEffect;
    const EffectBufferBackend* b = buffer.backend;
    // These cases return null without a log line. devPipelineState stores a null like any other
    // result, so a pass asked for before its bytecode or root signature exists stays without a
    // state for that same look-up. That is why its callers run devRootSignature first.
    if (!fx || !fx->backend || !b || !b->rootSignature || pass < 0 || pass >= fx->passCount ||
        !fx->backend->vertexBytecode[pass] || !fx->backend->pixelBytecode[pass])
        return nullptr;
    // Works on the device's shared description in place. Blend, rasterizer and depth-stencil stay
    // as the switcher left them, and everything else a pass needs is written again for each state.
    // The layout and bytecode pointers are borrowed and matter only until the create call below
    // returns.
    D3D12_GRAPHICS_PIPELINE_STATE_DESC& desc = d3d.pipelineDesc;
    desc.InputLayout = {elements, count};
    desc.pRootSignature = b->rootSignature;
    ID3DBlob* vs = fx->backend->vertexBytecode[pass];
    ID3DBlob* ps = fx->backend->pixelBytecode[pass];
    desc.VS = {vs->GetBufferPointer(), vs->GetBufferSize()};
    desc.PS = {ps->GetBufferPointer(), ps->GetBufferSize()};
    // A zero mask would discard every sample, so all bits are set.
    desc.SampleMask = 0xFFFFFFFFu;
    desc.PrimitiveTopologyType = lines ? D3D12_PRIMITIVE_TOPOLOGY_TYPE_LINE : D3D12_PRIMITIVE_TOPOLOGY_TYPE_TRIANGLE;
    // Target count, formats and sample count are the same for every state made here, and must
    // agree with the target and depth views that devPipelineState sets on the list.
    desc.NumRenderTargets = 1;
    desc.RTVFormats[0] = DXGI_FORMAT_R8G8B8A8_UNORM;
    desc.DSVFormat = DXGI_FORMAT_D24_UNORM_S8_UINT;
    desc.SampleDesc = {1, 0};
    ID3D12PipelineState* state = nullptr;
    if (FAILED(d3d.device->CreateGraphicsPipelineState(&desc, IID_PPV_ARGS(&state)))) {
        std::string line = "Direct3D 12: the pipeline state of pass " + std::to_string(pass) + " of effect \"" +
                           std::string(buffer.name) + "\" could not be made; its draws draw nothing.";
        devLog(line.c_str());
        return nullptr;
    }
    return state;
}

}  // namespace

// The caller's array must have room for INPUT_LAYOUT_MAX_ELEMENTS. Semantic names are passed on as
// pointers, not copied. With a count of zero or less nothing is written and the count is returned
// as it is, which is why devDrawWithEffect clamps it to 0.
int32_t devInputLayout(RenderDevice&, const EffectBuffer& buffer, D3D12_INPUT_ELEMENT_DESC* elements) {
    InputElement shared[INPUT_LAYOUT_MAX_ELEMENTS];
    const int32_t count = devInputElements(buffer.formatCode, buffer.formatFlags, shared);
    for (int32_t i = 0; i < count; ++i)
        elements[i] = D3D12_INPUT_ELEMENT_DESC{shared[i].semantic, shared[i].index, DXGI_FORMAT(shared[i].format),
                                               shared[i].slot, shared[i].offset,
                                               D3D12_INPUT_CLASSIFICATION_PER_VERTEX_DATA, 0};
    return count;
}

// Returns the stored key until pipelineKeyDirty or pipelineStale is set, then rebuilds it and
// clears both. Code that edits the description has to set one of them: besides an old key here,
// reusedList would otherwise take the state already on the list as still right.
int32_t devPipelineKey(RenderDevice& device) {
    RenderDeviceBackend& d3d = *device.backend;
    if (!d3d.pipelineKeyDirty && !device.pipelineStale) return d3d.pipelineKey;
    const D3D12_RENDER_TARGET_BLEND_DESC& rt0 = d3d.pipelineDesc.BlendState.RenderTarget[0];
    const D3D12_DEPTH_STENCIL_DESC& ds = d3d.pipelineDesc.DepthStencilState;
    const D3D12_CULL_MODE cull = d3d.pipelineDesc.RasterizerState.CullMode;
    int32_t key = 0;
    // Source factor in the low four bits, destination in the next four, 256 for blending itself.
    // SRC_ALPHA (5) with INV_SRC_ALPHA (6) gives 5 + 96 + 256 = 357. The alpha factors and the
    // blend operations are not in the key; sameFields tells those apart.
    if (rt0.BlendEnable) key += factor(rt0.SrcBlend) + 16 * factor(rt0.DestBlend) + 256;
    if (ds.DepthWriteMask == D3D12_DEPTH_WRITE_MASK_ALL) key += 512;
    if (ds.DepthEnable) key += 1024;
    // Only the two "greater" tests are marked. LESS and LESS_EQUAL, for example, share a key and
    // are separated by sameFields.
    if (ds.DepthFunc == D3D12_COMPARISON_FUNC_GREATER || ds.DepthFunc == D3D12_COMPARISON_FUNC_GREATER_EQUAL)
        key += 2048;
    if (cull == D3D12_CULL_MODE_FRONT) key += 4096;
    if (cull == D3D12_CULL_MODE_BACK) key += 8192;
    if (d3d.depthBiasLevel != 0) key += 16384;
    // Preset and line mode share one three-bit field. Preset value 34 with line mode gives (5 + 1)
    // * 32768 = 196608, still below the stencil unit of 262144. Value 35 alone and line mode alone
    // both give 32768, so the look-up compares the entry's lines flag too.
    key += 32768 * presetTerm(device);
    if (device.lineFlushGuard) key += 32768;
    // The operation and comparison values run from 1 to 8, so the largest sum is 8 + 64 + 512 +
    // 512 = 1096. Times 262144 that is about 287 million, which fits in 32 bits with the lower
    // terms added.
    if (ds.StencilEnable)
        key += 262144 * (int32_t(ds.FrontFace.StencilDepthFailOp) + 8 * int32_t(ds.FrontFace.StencilFunc) +
                         64 * int32_t(ds.BackFace.StencilFunc) +
                         512 * (ds.FrontFace.StencilPassOp == D3D12_STENCIL_OP_KEEP ? 1 : 0));
    d3d.pipelineKey = key;
    d3d.pipelineKeyDirty = 0;
    device.pipelineStale = 0;
    return key;
}

// Finds or makes the state, then puts it on the given list, or on a new one when list is null, and
// returns that list for the caller to keep as the pending one. On null the given list has not been
// touched. The root signature must have been made before the call.
ID3D12GraphicsCommandList* devPipelineState(RenderDevice& device, EffectBuffer& buffer,
                                            ID3D12GraphicsCommandList* list, int32_t pass,
                                            const D3D12_INPUT_ELEMENT_DESC* elements, uint32_t elementCount,
                                            bool lines) {
    RenderDeviceBackend& d3d = *device.backend;
    const int32_t key = devPipelineKey(device);
    EffectBufferBackend& b = devBufferBackend(buffer);
    const PipelineFields fields = fieldsOf(d3d.pipelineDesc);
    const PipelineEntry* found = nullptr;
    // The key comes early as a cheap filter; layout and fields decide. The walk ends at the first
    // match, and a match may hold a null state from an earlier failure.
    for (ListNode<PipelineEntry>* node = b.pipelineCache.first; node && !found; node = node->next) {
        const PipelineEntry& e = node->value;
        if (e.key == key && e.pass == pass && e.lines == uint8_t(lines) && sameElements(e, elements, elementCount) &&
            sameFields(e.fields, fields))
            found = &e;
    }
    ID3D12PipelineState* state = found ? found->state : nullptr;
    if (!found) {
        PipelineEntry entry;
        entry.state = makeState(device, buffer, pass, elements, elementCount, lines);
        entry.key = key;
        entry.pass = pass;
        entry.lines = uint8_t(lines);
        entry.elementCount = int32_t(std::min<uint32_t>(elementCount, INPUT_LAYOUT_MAX_ELEMENTS));
        entry.fields = fields;
        // The entry keeps its own copy of the element names: callers' names may not outlive the call.
        PipelineEntry& kept = listAppend(b.pipelineCache, entry)->value;
        // Done on the appended entry, not the local one: the name pointers must lead into the
        // semantics array that stays in the cache, and pointers into the local entry would dangle
        // after this block.
        for (int32_t i = 0; i < kept.elementCount; ++i) {
            kept.elements[i] = elements[i];
            std::snprintf(kept.semantics[i], sizeof kept.semantics[i], "%s", elements[i].SemanticName);
            kept.elements[i].SemanticName = kept.semantics[i];
        }
        state = entry.state;
        std::lock_guard<std::mutex> hold(d3d.listsLock);
        // The flag is tested and set under the same lock as the append, so a buffer enters the
        // device-wide list once however many states it gathers. The lock ends with this block,
        // before a new list is asked for.
        if (!b.onCompiledList) {
            listAppend(d3d.compiledBuffers, &buffer);
            b.onCompiledList = 1;
        }
    }
    if (!state) return nullptr;  // remembered as failed: its draws draw nothing
    const bool given = list != nullptr;
    // The state came from this buffer's cache with the same lines flag, so the topology, root
    // signature and tables on the list already go with it. Only a changed viewport needs
    // recording.
    if (given && state == d3d.lastPipelineState) {
        if (d3d.viewportDirty) {
            list->RSSetViewports(1, &d3d.listViewport);
            list->RSSetScissorRects(1, &d3d.listScissor);
            d3d.viewportDirty = 0;
        }
        return list;
    }
    if (!given) {
        list = devNewList(device, state, "a draw");
        if (!list) return nullptr;
        // The descriptor heap has to be set before any table that points into it. A list already
        // in use had it set when it was begun.
        ID3D12DescriptorHeap* heaps[] = {d3d.shaderHeap.descriptorHeap};
        list->SetDescriptorHeaps(1, heaps);
    } else {
        list->SetPipelineState(state);
    }
    // Remembered apart from the pending list, so that reusedList can begin the next list with this
    // state after a submission.
    d3d.listPipelineState = state;
    list->IASetPrimitiveTopology(lines ? D3D_PRIMITIVE_TOPOLOGY_LINELIST : D3D_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    list->SetGraphicsRootSignature(b.rootSignature);
    // Tables bound under another root signature no longer count, so the mask is cleared and
    // devBindRootTables fills every texture table again, if need be with a fallback view.
    d3d.boundTables = 0;
    // A new command list inherits no targets, stencil reference, viewport or scissor from the one
    // before it, so all are recorded here.
    list->OMSetRenderTargets(1, &d3d.targetRtv, FALSE, &d3d.targetDsv);
    list->OMSetStencilRef(UINT(device.stencilRef));
    list->RSSetViewports(1, &d3d.listViewport);
    list->RSSetScissorRects(1, &d3d.listScissor);
    d3d.lastPipelineState = state;
    return list;
}

// Makes one root signature per effect buffer, shared by all its passes. A failure while making it
// is remembered and logged once; a missing effect or device returns false without being
// remembered, so a later call can still succeed.
bool devRootSignature(RenderDevice& device, EffectBuffer& buffer) {
    EffectBufferBackend& b = devBufferBackend(buffer);
    if (b.rootSignature) return true;
    const CompiledEffect* fx = buffer.compiledEffect;
    if (b.rootSignatureFailed || !fx || !device.backend->device) return false;
    // Room for two constant tables and one table per texture name in each of the two stages, the
    // most the calls below can add.
    D3D12_DESCRIPTOR_RANGE1 ranges[2 + 2 * FX_TEXTURES];
    D3D12_ROOT_PARAMETER1 parameters[2 + 2 * FX_TEXTURES];
    uint32_t count = 0;
    // Each parameter points at its own range, so both arrays must stay in place until the
    // signature is serialized. The order of the calls fixes the parameter indices, and
    // devBindRootTables counts through the same order.
    auto table = [&](D3D12_DESCRIPTOR_RANGE_TYPE type, uint32_t reg, D3D12_SHADER_VISIBILITY visibility) {
        ranges[count] = {type, 1, reg, 0, D3D12_DESCRIPTOR_RANGE_FLAG_DATA_STATIC,
                         D3D12_DESCRIPTOR_RANGE_OFFSET_APPEND};
        parameters[count].ParameterType = D3D12_ROOT_PARAMETER_TYPE_DESCRIPTOR_TABLE;
        parameters[count].DescriptorTable = {1, &ranges[count]};
        parameters[count].ShaderVisibility = visibility;
        ++count;
    };
    // Both constant tables use register 0; the visibility keeps the stages apart. With pixel
    // constants, pixel textures in slots 0 and 3 and a vertex texture in slot 0, the parameters
    // are 0 and 1 for constants, 2 and 3 for pixel textures and 4 for the vertex texture.
    table(D3D12_DESCRIPTOR_RANGE_TYPE_CBV, 0, D3D12_SHADER_VISIBILITY_VERTEX);
    if (fx->pixelParamCount > 0) table(D3D12_DESCRIPTOR_RANGE_TYPE_CBV, 0, D3D12_SHADER_VISIBILITY_PIXEL);
    // Each texture's range names the register its program declares: its slot among the 16 names.
    bool textures = false;
    for (int32_t i = 0; i < FX_TEXTURES; ++i)
        if (fx->pixelTextureParams[i]) {
            table(D3D12_DESCRIPTOR_RANGE_TYPE_SRV, uint32_t(i), D3D12_SHADER_VISIBILITY_PIXEL);
            textures = true;
        }
    for (int32_t i = 0; i < FX_TEXTURES; ++i)
        if (fx->vertexTextureParams[i]) {
            table(D3D12_DESCRIPTOR_RANGE_TYPE_SRV, uint32_t(i), D3D12_SHADER_VISIBILITY_VERTEX);
            textures = true;
        }
    D3D12_STATIC_SAMPLER_DESC sampler{};
    sampler.Filter = D3D12_FILTER_MIN_MAG_MIP_LINEAR;
    sampler.AddressU = sampler.AddressV = sampler.AddressW = D3D12_TEXTURE_ADDRESS_MODE_WRAP;
    sampler.ComparisonFunc = D3D12_COMPARISON_FUNC_NEVER;
    sampler.BorderColor = D3D12_STATIC_BORDER_COLOR_TRANSPARENT_BLACK;
    // Left at zero, the limit would hold sampling to the largest mip level.
    sampler.MaxLOD = FLT_MAX;
    sampler.ShaderRegister = 0;
    sampler.ShaderVisibility = D3D12_SHADER_VISIBILITY_ALL;
    D3D12_VERSIONED_ROOT_SIGNATURE_DESC desc{};
    desc.Version = D3D_ROOT_SIGNATURE_VERSION_1_1;
    desc.Desc_1_1.NumParameters = count;
    desc.Desc_1_1.pParameters = parameters;
    desc.Desc_1_1.NumStaticSamplers = textures ? 1 : 0;
    desc.Desc_1_1.pStaticSamplers = textures ? &sampler : nullptr;
    // Without the first flag a pipeline state with an input layout cannot use this signature. The
    // denied stages are ones makeState never fills.
    desc.Desc_1_1.Flags = D3D12_ROOT_SIGNATURE_FLAG_ALLOW_INPUT_ASSEMBLER_INPUT_LAYOUT |
                          D3D12_ROOT_SIGNATURE_FLAG_DENY_HULL_SHADER_ROOT_ACCESS |
                          D3D12_ROOT_SIGNATURE_FLAG_DENY_DOMAIN_SHADER_ROOT_ACCESS |
                          D3D12_ROOT_SIGNATURE_FLAG_DENY_GEOMETRY_SHADER_ROOT_ACCESS;
    ID3DBlob* blob = nullptr;
    ID3DBlob* error = nullptr;
    // The description is written as 1.1 but serialized as 1.0, and the helper drops the range
    // flags on the way. Under 1.0 rules the data behind a table may change between draws.
    HRESULT hr = D3DX12SerializeVersionedRootSignature(&desc, D3D_ROOT_SIGNATURE_VERSION_1_0, &blob, &error);
    if (SUCCEEDED(hr) && blob)
        hr = device.backend->device->CreateRootSignature(0, blob->GetBufferPointer(), blob->GetBufferSize(),
                                                         IID_PPV_ARGS(&b.rootSignature));
    if (blob) blob->Release();
    if (error) error->Release();
    if (FAILED(hr) || !b.rootSignature) {
        b.rootSignature = nullptr;
        b.rootSignatureFailed = 1;
        const std::string line =
            "Direct3D 12: the root signature of effect \"" + std::string(buffer.name) + "\" could not be made.";
        devLog(line.c_str());
        return false;
    }
    return true;
}

// Points the list's root parameters at the effect's current constants and textures. It runs after
// the root signature is on the list and before the draw, and does nothing when the vertex
// constants have no upload.
void devBindRootTables(RenderDevice& device, EffectBuffer& buffer, ID3D12GraphicsCommandList* list) {
    RenderDeviceBackend& d3d = *device.backend;
    const CompiledEffect* fx = buffer.compiledEffect;
    if (!list || !fx || !fx->backend || !fx->backend->vertexConstantUpload) return;
    const CompiledEffectBackend& e = *fx->backend;
    // One bit per parameter since the root signature was last set. The 64-bit mask covers the
    // largest signature as long as FX_TEXTURES is at most 31.
    auto bind = [&](uint32_t index, uint64_t gpu) {
        list->SetGraphicsRootDescriptorTable(index, D3D12_GPU_DESCRIPTOR_HANDLE{gpu});
        d3d.boundTables |= uint64_t(1) << index;
    };
    bind(0, e.vertexConstantUpload->slot.gpu);
    uint32_t index = 1;
    if (fx->pixelParamCount > 0 && e.pixelConstantUpload) bind(index++, e.pixelConstantUpload->slot.gpu);
    EffectParam* const* sides[2] = {fx->pixelTextureParams, fx->vertexTextureParams};
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t i = 0; i < FX_TEXTURES; ++i) {
            EffectParam* const param = sides[side][i];
            // A slot without a parameter got no table in devRootSignature, so it must not advance
            // the index.
            if (!param) continue;
            // The views lie parallel to the effect's parameter handles, so the parameter's
            // position among the handles finds its view.
            TextureView* view = e.textureViews[param - fx->handles];
            // A reference into the device, so the assignment below is seen by later draws of any
            // effect using this stage and slot.
            TextureView*& last = d3d.lastTextures[side][i];
            if (view && view->slot.valid) {
                bind(index, view->slot.gpu);
                // The device keeps a hold on one view per stage and slot. The new one is held
                // before the old one is dropped, and a repeated view changes nothing.
                if (view != last) {
                    devViewHold(view);
                    devViewDrop(last);
                    last = view;
                }
            } else if (!(d3d.boundTables & (uint64_t(1) << index))) {
                // Nothing bound: the view last bound at this texture index, else the default view.
                if (last && last->slot.valid)
                    bind(index, last->slot.gpu);
                else if (d3d.defaultView.valid)
                    bind(index, d3d.defaultView.gpu);
            }
            // Advances even when nothing could be bound, so the textures after this one still meet
            // their own parameters.
            ++index;
        }
}
