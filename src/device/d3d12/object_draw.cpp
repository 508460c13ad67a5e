// The object draw on Direct3D 12: each pass of the effect recorded on the pending list with the
// pipeline state of the current description, the effect's tables and the geometry's views. A buffer
// drawn again with nothing changed keeps the state and root signature already on the list. The list
// is submitted every 257 draws, so the GPU starts on long frames before they end.

#include "device/draw/object_draw.h"

#include <algorithm>
#include <cstring>

#include "device/buffers/group_binding.h"
#include "device/d3d12/device_internal.h"
#include "device/draw/quad_batches.h"
#include "device/effects/compiled_effect.h"
#include "device/effects/device_effect_choice.h"
#include "device/effects/effect_params.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"

namespace {

constexpr int32_t DRAWS_PER_LIST = 256;  // the next draw submits the list
constexpr int32_t FLAG_SHADOW_VOLUME = 0x1000;
constexpr int32_t FLAG_KEYS = 0x80000;
constexpr int32_t FLAG_TWO_KEYS = 0x1000000;

// Blend modes 0 to 5 as render-target blend descriptions; other modes write nothing.
void writeBlendMode(RenderDevice& device, int32_t mode) {
    struct Mode {
        BOOL enable;
        D3D12_BLEND src, dst, srcAlpha, dstAlpha;
    };
    static constexpr Mode MODES[6] = {
        {FALSE, D3D12_BLEND_ONE, D3D12_BLEND_ZERO, D3D12_BLEND_ONE, D3D12_BLEND_ZERO},
        {TRUE, D3D12_BLEND_SRC_ALPHA, D3D12_BLEND_INV_SRC_ALPHA, D3D12_BLEND_SRC_ALPHA, D3D12_BLEND_INV_SRC_ALPHA},
        {TRUE, D3D12_BLEND_SRC_ALPHA, D3D12_BLEND_ONE, D3D12_BLEND_SRC_ALPHA, D3D12_BLEND_ONE},
        {TRUE, D3D12_BLEND_DEST_COLOR, D3D12_BLEND_ZERO, D3D12_BLEND_DEST_ALPHA, D3D12_BLEND_ZERO},
        {TRUE, D3D12_BLEND_INV_SRC_ALPHA, D3D12_BLEND_SRC_ALPHA, D3D12_BLEND_INV_SRC_ALPHA, D3D12_BLEND_SRC_ALPHA},
        {TRUE, D3D12_BLEND_ONE, D3D12_BLEND_ONE, D3D12_BLEND_ONE, D3D12_BLEND_ONE},
    };
    if (mode < 0 || mode > 5) return;
    RenderDeviceBackend& d3d = *device.backend;
    D3D12_RENDER_TARGET_BLEND_DESC& t = d3d.pipelineDesc.BlendState.RenderTarget[0];
    const Mode& m = MODES[mode];
    const D3D12_RENDER_TARGET_BLEND_DESC before = t;
    t.BlendEnable = m.enable;
    t.SrcBlend = m.src;
    t.DestBlend = m.dst;
    t.SrcBlendAlpha = m.srcAlpha;
    t.DestBlendAlpha = m.dstAlpha;
    if (mode != 0) t.BlendOp = t.BlendOpAlpha = D3D12_BLEND_OP_ADD;
    if (std::memcmp(&before, &t, sizeof t) != 0) {
        d3d.pipelineKeyDirty = 1;
        d3d.lastDrawnBuffer = nullptr;
    }
}

void forgetPassCodes(RenderDevice& device) {
    device.passZBuffer = device.passZBufferWrite = CODE_UNDEFINED;
    device.passBlend = device.passSrcBlend = device.passDstBlend = CODE_UNDEFINED;
}

// The geometry's vertex streams: its vertices alone, with a morph key, or two keys (a negative or
// missing key index stands for the vertices).
uint32_t streams(const EffectBuffer& geometry, D3D12_VERTEX_BUFFER_VIEW* views) {
    const EffectBufferBackend& b = *geometry.backend;
    views[0] = b.vertexView;
    if (!(geometry.formatFlags & FLAG_KEYS)) return 1;
    auto key = [&](int32_t k) { return k < 0 || k >= int32_t(b.keyViews.size()) ? b.vertexView : b.keyViews[size_t(k)]; };
    if (geometry.formatFlags & FLAG_TWO_KEYS) {
        views[0] = key(geometry.keyFrom);
        views[1] = key(geometry.keyTo);
    } else {
        views[1] = key(0);
    }
    return 2;
}

struct Draw {
    RenderDevice* device;
    EffectBuffer* geometry;
    EffectBuffer* effect;
    EffectTechnique* technique;
    int32_t passes;
    D3D12_INPUT_ELEMENT_DESC elements[INPUT_LAYOUT_MAX_ELEMENTS];
    uint32_t elementCount;
};

// The list with the pipeline state and root signature of the effect's pass 0 still in force, when
// the buffer drawn last was this effect with nothing changed since; null otherwise.
ID3D12GraphicsCommandList* reusedList(const Draw& d) {
    RenderDevice& device = *d.device;
    RenderDeviceBackend& d3d = *device.backend;
    if (d3d.lastDrawnBuffer != d.effect || !d3d.lastDrawnState || d3d.pipelineKeyDirty || device.pipelineStale)
        return nullptr;
    if (d3d.pendingList) {
        if (d3d.lastPipelineState != d3d.lastDrawnState) return nullptr;
        if (d3d.viewportDirty) {
            d3d.pendingList->RSSetViewports(1, &d3d.listViewport);
            d3d.pendingList->RSSetScissorRects(1, &d3d.listScissor);
            d3d.viewportDirty = 0;
        }
        return d3d.pendingList;
    }
    // Submitted since: a new list that starts where the last one was.
    if (d3d.listPipelineState != d3d.lastDrawnState || !d.effect->backend || !d.effect->backend->rootSignature)
        return nullptr;
    ID3D12GraphicsCommandList* list = devNewList(device, d3d.listPipelineState, "a draw");
    if (!list) return nullptr;
    ID3D12DescriptorHeap* heaps[] = {d3d.shaderHeap.descriptorHeap};
    list->SetDescriptorHeaps(1, heaps);
    list->SetGraphicsRootSignature(d.effect->backend->rootSignature);
    d3d.boundTables = 0;
    list->OMSetRenderTargets(1, &d3d.targetRtv, FALSE, &d3d.targetDsv);
    list->OMSetStencilRef(UINT(device.stencilRef));
    list->RSSetViewports(1, &d3d.listViewport);
    list->RSSetScissorRects(1, &d3d.listScissor);
    d3d.viewportDirty = 0;
    list->IASetPrimitiveTopology(D3D_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    d3d.pendingList = list;
    d3d.lastPipelineState = d3d.listPipelineState;
    return list;
}

// Pass j over count indices from first; whole: the buffer as a whole (not one of its face groups).
void recordPass(Draw& d, int32_t j, int32_t count, int32_t first, bool whole) {
    RenderDevice& device = *d.device;
    RenderDeviceBackend& d3d = *device.backend;
    // A buffer whose indices never reached the GPU has nothing to draw.
    if (!d.geometry->backend->indexView.BufferLocation) return;
    if (whole) device.passRenderTarget = CODE_UNDEFINED;
    if (const int32_t* states = devFxPassStates(devFxGetPass(d.technique, j))) devApplyPassStates(device, states);
    ID3D12GraphicsCommandList* list = j == 0 ? reusedList(d) : nullptr;
    if (!list) {
        if (!devRootSignature(device, *d.effect)) return;
        list = devPipelineState(device, *d.effect, d3d.pendingList, j, d.elements, d.elementCount, false);
        if (!list) return;
        d3d.pendingList = list;
    }
    devBindRootTables(device, *d.effect, list);
    D3D12_VERTEX_BUFFER_VIEW views[2];
    list->IASetVertexBuffers(0, streams(*d.geometry, views), views);
    list->IASetIndexBuffer(&d.geometry->backend->indexView);
    list->DrawIndexedInstanced(UINT(std::max(count, 0)), 1, UINT(std::max(first, 0)), 0, 0);
    d3d.allocatorUsed[d3d.frameIndex % FRAME_COUNT] = 1;
    if (j == 0) d3d.lastDrawnState = d3d.lastPipelineState;
}

void recordPasses(Draw& d, int32_t count, int32_t first, bool whole) {
    for (int32_t j = 0; j < d.passes; ++j) recordPass(d, j, count, first, whole);
    d.device->backend->lastDrawnBuffer = d.effect;
}

// A group's constants (its alpha reference, its texture sizes) are set just before its draw: they
// reach the GPU with it.
void drawGroup(void* data, int32_t count, int32_t first) {
    Draw& d = *static_cast<Draw*>(data);
    CompiledEffect& fx = *d.effect->compiledEffect;
    if (fx.vertexDirty || fx.pixelDirty) devFxUploadConstants(fx);
    recordPasses(d, count, first, false);
}

// Every pass in line-list mode, not indexed; the list's state is not kept for reuse.
void drawLines(Draw& d) {
    RenderDevice& device = *d.device;
    RenderDeviceBackend& d3d = *device.backend;
    for (int32_t j = 0; j < d.passes; ++j) {
        if (!devRootSignature(device, *d.effect)) return;
        ID3D12GraphicsCommandList* list =
            devPipelineState(device, *d.effect, d3d.pendingList, j, d.elements, d.elementCount, true);
        if (!list) return;
        d3d.pendingList = list;
        devBindRootTables(device, *d.effect, list);
        D3D12_VERTEX_BUFFER_VIEW views[2];
        list->IASetVertexBuffers(0, streams(*d.geometry, views), views);
        list->DrawInstanced(UINT(std::max(d.geometry->vertexCount, 0)), 1, 0, 0);
    }
}

}  // namespace

bool devDrawWithEffect(RenderDevice& device, EffectBuffer& buffer, EffectBuffer& effect,
                       const DeviceEffectChoice& choice, int32_t, int32_t blendAtStart) {
    RenderDeviceBackend& d3d = *device.backend;
    if (device.deviceLost || !buffer.backend || !effect.compiledEffect) return false;
    Draw d{&device, &buffer, &effect, effect.technique ? effect.technique : devFxTechnique(effect.compiledEffect, "T0"),
           0, {}, 0};
    devFxPassCount(d.technique, &d.passes);
    d.elementCount = uint32_t(std::max(devInputLayout(device, buffer, d.elements), 0));
    devFxUploadConstants(*effect.compiledEffect);
    if (device.lineFlushGuard) {
        drawLines(d);
        return false;
    }
    const bool volume = buffer.formatFlags & FLAG_SHADOW_VOLUME;
    // The volume's states (written when its effect was chosen) are applied again by the first pass.
    if (volume) forgetPassCodes(device);
    if (buffer.grouped)
        return devWalkFaceGroups(device, effect, buffer, blendAtStart, true,
                                 GroupDrawCase{choice.effect != nullptr, choice.lit}, drawGroup, &d);
    recordPasses(d, buffer.indexCount, 0, true);
    if (volume) {
        writeBlendMode(device, 0);
        D3D12_RENDER_TARGET_BLEND_DESC& t = d3d.pipelineDesc.BlendState.RenderTarget[0];
        t.BlendOp = t.BlendOpAlpha = D3D12_BLEND_OP_ADD;
    }
    return false;
}

void devBindBlendPreset(RenderDevice& device, int32_t preset) { writeBlendMode(device, preset); }

// Every admitted draw counts; the 257th since the last submission submits the pending list.
void devDrawDone(RenderDevice& device) {
    RenderDeviceBackend& d3d = *device.backend;
    if (++d3d.drawsSinceSubmit <= DRAWS_PER_LIST) return;
    devSubmitPending(device);
    d3d.drawsSinceSubmit = 0;
    d3d.lastDrawnBuffer = nullptr;
    d3d.listPipelineState = nullptr;
    d3d.lastPipelineState = nullptr;
}

// Materials bind by parameter name, as any texture of the effect: "Tex" and "Bump" (an empty slot
// leaves the parameter as it was).
void devBindMaterialTextures(EffectBuffer& buffer, int32_t n, int32_t bump) {
    devBufferSetTexture(buffer, "Tex", n);
    if (bump >= 0) devBufferSetTexture(buffer, "Bump", bump);
}

// Plain quads lie at depth 0.5; the immediate quad at exactly 1, on any target.
float devPlainQuadDepth() { return 0.5f; }
bool devImmediateQuadAtFarPlane() { return true; }

// Queued quads keep the textures of every stage they were queued with.
bool devStageChangeFlushesBatches() { return true; }
