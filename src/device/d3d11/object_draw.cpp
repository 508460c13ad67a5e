/*
 * Draws one buffer's geometry with the passes of one effect. devDrawWithEffect picks the technique
 * and gets an input layout matched to the first pass, then takes one of three paths: a plain line
 * list, a walk over face groups, or the whole index range. Both indexed paths end in drawPasses,
 * which sets a pass's render states, binds the geometry again, applies the pass and draws. Layouts
 * are cached in the effect, not in the buffer drawn.
 */
#include "device/draw/object_draw.h"

#include <string>

#include "device/effects/compiled_effect.h"
#include "device/effects/device_effect_choice.h"
#include "device/d3d11/device_internal.h"
#include "device/device_log.h"
#include "device/buffers/effect_storage.h"
#include "device/buffers/face_group.h"
#include "device/buffers/group_binding.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/buffers/vertex_formats.h"

namespace {

// The input layout of E for the buffer's format, made on first use; null when none can be made (the
// failure is logged once per format).
D3D11InputLayout* layoutFor(RenderDevice& device, EffectBuffer& effect, const EffectBuffer& buffer,
                            EffectPass* pass0) {
    const int32_t code = buffer.formatCode;
    if (code < 0 || code >= EFFECT_LAYOUT_CODES) return nullptr;
    const EffectBufferBackend& made = bufferD3D11(effect);
    if (made.formatLayouts[code]) return made.formatLayouts[code];
    // One bit per format code, so code 5 uses 0x20; codes must stay below 64 to fit the set.
    const uint64_t bit = uint64_t(1) << code;
    if (made.failedLayouts & bit) return nullptr;
    D3D11_INPUT_ELEMENT_DESC elements[INPUT_LAYOUT_MAX_ELEMENTS];
    const int32_t count = devInputLayout(device, buffer, elements);
    // Direct3D checks the elements against a shader's input signature, hence the bytecode. The
    // layout from pass 0 is bound for the later passes too, so they have to accept the same
    // inputs.
    EffectBytecode code0;
    devFxPassBytecode(pass0, &code0);
    D3D11InputLayout* layout = nullptr;
    if (count <= 0 || !device.backend->device ||
        FAILED(device.backend->device->CreateInputLayout(elements, uint32_t(count), code0.pointer, size_t(code0.size),
                                                &layout))) {
        // With the bit set, later draws leave at the test above without trying or logging again.
        devBufferBackend(effect).failedLayouts |= bit;
        devLog(("No input layout for vertex format " + std::to_string(code) + ".").c_str());
        return nullptr;
    }
    devBufferBackend(effect).formatLayouts[code] = layout;
    return layout;
}

// Binds one stream, or two when flag 0x80000 is set and there are key buffers. Flag 0x1000000 then
// selects the pair keyFrom and keyTo, where an index out of range means the base vertices: with 3
// keys, keyFrom -1 and keyTo 2 bind vertexBuffer and keyBuffers[2]. Without that flag the base
// vertices go with key 0.
void bindStreams(D3D11DeviceContext* context, EffectBuffer& buffer) {
    const EffectBufferBackend& d3d = bufferD3D11(buffer);
    D3D11Buffer* streams[2] = {d3d.vertexBuffer, nullptr};
    uint32_t count = 1;
    if ((buffer.formatFlags & 0x80000) && d3d.keyBuffers && buffer.keyCount > 0) {
        count = 2;
        if (buffer.formatFlags & 0x1000000) {
            auto key = [&](int32_t k) {
                return k < 0 || k >= buffer.keyCount ? d3d.vertexBuffer : d3d.keyBuffers[k];
            };
            streams[0] = key(buffer.keyFrom);
            streams[1] = key(buffer.keyTo);
        } else {
            streams[1] = d3d.keyBuffers[0];
        }
    }
    // Key buffers are made with the vertex buffer's size and share its stride.
    const uint32_t strides[2] = {uint32_t(buffer.stride), uint32_t(buffer.stride)};
    const uint32_t offsets[2] = {0, 0};
    context->IASetVertexBuffers(0, count, streams, strides, offsets);
}

// What the draw needs to bind the geometry again before each pass (a pass's render states may draw
// pending batches in between, which bind their own).
struct Geometry {
    // Borrowed pointers, valid for the one draw call that fills the struct.
    D3D11InputLayout* layout;
    EffectBuffer* buffer;
    // False selects a line list without an index buffer, true an indexed triangle list.
    bool indexed;
};

void bindGeometry(D3D11DeviceContext* context, const Geometry& g) {
    context->IASetInputLayout(g.layout);
    bindStreams(context, *g.buffer);
    if (g.indexed) context->IASetIndexBuffer(bufferD3D11(*g.buffer).indexBuffer, DXGI_FORMAT_R32_UINT, 0);
    context->IASetPrimitiveTopology(g.indexed ? D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST
                                              : D3D11_PRIMITIVE_TOPOLOGY_LINELIST);
}

// Replaces the recorded depth codes, so values left by an earlier draw do not count as current in
// this one.
void invalidateDepthCaches(RenderDevice& device) {
    device.passZBuffer = device.passZBufferWrite = CODE_UNDEFINED;
}

void invalidateBlendCaches(RenderDevice& device) {
    device.passBlend = device.passSrcBlend = device.passDstBlend = CODE_UNDEFINED;
}


// Draws the index range with every pass of the technique, each with its render states.
void drawPasses(RenderDevice& device, EffectTechnique* technique, int32_t passes, const Geometry& g, int32_t count,
                int32_t first, bool resetPreset) {
    D3D11DeviceContext* context = device.backend->context.get();
    for (int32_t p = 0; p < passes; ++p) {
        EffectPass* pass = devFxGetPass(technique, p);
        // Reset for each pass of a whole-buffer draw; the face-group path passes false and keeps
        // the recorded value.
        if (resetPreset) device.passRenderTarget = CODE_UNDEFINED;
        // A pass without a state list is drawn with the states already in force.
        if (const int32_t* states = devFxPassStates(pass)) devApplyPassStates(device, states);
        bindGeometry(context, g);
        devFxApplyPass(pass, context);
        context->DrawIndexed(uint32_t(count), uint32_t(first), 0);
    }
}

// Carries the draw's arguments through the void pointer of the face-group walk. It points at
// locals of devDrawWithEffect, so it must not be kept after the walk returns.
struct GroupDraw {
    RenderDevice* device;
    EffectTechnique* technique;
    int32_t passes;
    const Geometry* geometry;
};

void drawGroupRange(void* data, int32_t count, int32_t first) {
    const GroupDraw& d = *static_cast<const GroupDraw*>(data);
    drawPasses(*d.device, d.technique, d.passes, *d.geometry, count, first, false);
}

}  // namespace

// False does not mean failure: it is returned when no layout can be had, but also after a finished
// line or whole-buffer draw. Only the face-group path passes on the walk's own result.
bool devDrawWithEffect(RenderDevice& device, EffectBuffer& buffer, EffectBuffer& effect,
                       const DeviceEffectChoice& choice, int32_t cullAtStart, int32_t blendAtStart) {
    // The effect's chosen technique wins; "T0" is looked up when none is set.
    EffectTechnique* technique = effect.technique ? effect.technique : devFxTechnique(effect.compiledEffect, "T0");
    int32_t passes = 0;
    devFxPassCount(technique, &passes);
    EffectPass* pass0 = devFxGetPass(technique, 0);
    D3D11InputLayout* layout = pass0 ? layoutFor(device, effect, buffer, pass0) : nullptr;
    if (!layout) return false;
    D3D11DeviceContext* context = device.backend->context.get();
    invalidateDepthCaches(device);
    // Lines are drawn straight from vertexCount vertices without indices, and the passes' render
    // state lists are not applied here.
    if (device.lineFlushGuard) {
        invalidateBlendCaches(device);
        const Geometry g{layout, &buffer, false};
        bindGeometry(context, g);
        for (int32_t p = 0; p < passes; ++p) {
            devFxApplyPass(devFxGetPass(technique, p), context);
            context->Draw(uint32_t(buffer.vertexCount), 0);
        }
        return false;
    }
    const Geometry g{layout, &buffer, true};
    if (buffer.grouped) {
        GroupDraw d{&device, technique, passes, &g};
        return devWalkFaceGroups(device, effect, buffer, blendAtStart, false,
                                 GroupDrawCase{choice.effect != nullptr, choice.lit}, drawGroupRange, &d);
    }
    invalidateBlendCaches(device);
    drawPasses(device, technique, passes, g, buffer.indexCount, 0, true);
    // A run of draws that keeps its states keeps its culling too.
    if (!device.keepStates) devSetState(device, 4, cullAtStart == 1 ? 5 : 4);
    if (buffer.formatFlags & 0x1000) {
        // The stencil volume's blend is left to the description's next user as plain opaque writes.
        D3D11_RENDER_TARGET_BLEND_DESC& t = device.backend->blendDesc.RenderTarget[0];
        // Changes the description only; no state object is created or bound here, and the write
        // mask keeps its value.
        t.BlendEnable = 0;
        t.SrcBlend = D3D11_BLEND_ONE;
        t.DestBlend = D3D11_BLEND_ZERO;
        t.BlendOp = D3D11_BLEND_OP_ADD;
        t.SrcBlendAlpha = D3D11_BLEND_ONE;
        t.DestBlendAlpha = D3D11_BLEND_ZERO;
        t.BlendOpAlpha = D3D11_BLEND_OP_ADD;
    }
    return false;
}

// Presets count from 1 but are stored from 0, so b = 3 binds blendPresets[2]. Values outside 1 to
// 5, such as 0, bind the opaque default.
void devBindBlendPreset(RenderDevice& device, int32_t b) {
    devBindBlend(device,
                 b >= 1 && b <= 5 ? device.backend->blendPresets[b - 1].get() : device.backend->blendDefault.get());
}
