// The object draw's graphics steps on Direct3D 10.1: the input layout from pass 0's input signature,
// the streams and index buffer bound on the device, and the technique's passes applied by the effect
// framework, each with its render-state block.

#include "device/draw/object_draw.h"

#include <string>

#include "device/buffers/group_binding.h"
#include "device/buffers/vertex_formats.h"
#include "device/d3d10/device_internal.h"
#include "device/d3d11/input_layouts.h"
#include "device/device_log.h"
#include "device/effects/compiled_effect.h"
#include "device/effects/device_effect_choice.h"
#include "device/render_device.h"
#include "device/state_switcher.h"

namespace {

// E's input layout for the buffer's format, made on first use from pass 0's input signature; null
// when none can be made (logged once per format).
D3D10InputLayout* layoutFor(RenderDevice& device, EffectBuffer& effect, const EffectBuffer& buffer, EffectPass* pass0) {
    const int32_t code = buffer.formatCode;
    if (code < 0 || code >= EFFECT_LAYOUT_CODES || !device.backend->device) return nullptr;
    if (!effect.backend) effect.backend = new EffectBufferBackend();
    EffectBufferBackend& made = *effect.backend;
    if (made.formatLayouts[code]) return made.formatLayouts[code];
    const uint64_t bit = uint64_t(1) << code;
    if (made.failedLayouts & bit) return nullptr;
    D3D10_INPUT_ELEMENT_DESC elements[INPUT_LAYOUT_MAX_ELEMENTS];
    const int32_t count = devInputLayout(device, buffer, elements);
    EffectBytecode signature;
    devFxPassBytecode(pass0, &signature);
    D3D10InputLayout* layout = nullptr;
    if (count <= 0 || !signature.pointer ||
        FAILED(device.backend->device->CreateInputLayout(elements, uint32_t(count), signature.pointer,
                                                         size_t(signature.size), &layout))) {
        made.failedLayouts |= bit;
        devLog(("No input layout for vertex format " + std::to_string(code) + ".").c_str());
        return nullptr;
    }
    made.formatLayouts[code] = layout;
    return layout;
}

// One stream, or two with morph keys: the two chosen keys (the base buffer for a negative one), else
// the base buffer and key 0.
void bindStreams(D3D10Device1* device, const EffectBuffer& buffer) {
    const EffectBufferBackend* d3d = buffer.backend;
    if (!d3d) return;
    D3D10Buffer* streams[2] = {d3d->vertexBuffer, nullptr};
    uint32_t count = 1;
    if ((buffer.formatFlags & FORMAT_KEYS) && d3d->keyBuffers && d3d->keyCount > 0) {
        count = 2;
        if (buffer.formatFlags & 0x1000000) {
            auto key = [&](int32_t k) { return k < 0 || k >= d3d->keyCount ? d3d->vertexBuffer : d3d->keyBuffers[k]; };
            streams[0] = key(buffer.keyFrom);
            streams[1] = key(buffer.keyTo);
        } else {
            streams[1] = d3d->keyBuffers[0];
        }
    }
    const uint32_t strides[2] = {uint32_t(buffer.stride), uint32_t(buffer.stride)};
    const uint32_t offsets[2] = {0, 0};
    device->IASetVertexBuffers(0, count, streams, strides, offsets);
}

struct Geometry {
    D3D10InputLayout* layout;
    const EffectBuffer* buffer;
    bool indexed;
};

// Bound again before each pass: a pass's render states may draw pending batches, which bind their own.
void bindGeometry(D3D10Device1* device, const Geometry& g) {
    device->IASetInputLayout(g.layout);
    bindStreams(device, *g.buffer);
    if (g.indexed)
        device->IASetIndexBuffer(g.buffer->backend ? g.buffer->backend->indexBuffer : nullptr, DXGI_FORMAT_R32_UINT, 0);
    device->IASetPrimitiveTopology(g.indexed ? D3D10_PRIMITIVE_TOPOLOGY_TRIANGLELIST : D3D10_PRIMITIVE_TOPOLOGY_LINELIST);
}

void forgetBlendCodes(RenderDevice& device) {
    device.passBlend = device.passSrcBlend = device.passDstBlend = CODE_UNDEFINED;
}

D3D10EffectPass* framePass(const CompiledEffect& fx, int32_t p) {
    return fx.backend && fx.backend->technique ? fx.backend->technique->GetPassByIndex(uint32_t(p)) : nullptr;
}

// Every pass over the index range, each with its render-state block (its STENCIL code applied every
// time, not compared with the last); the whole-buffer draw also applies each pass's blend and target
// again.
void drawPasses(RenderDevice& device, const CompiledEffect& fx, const Geometry& g, int32_t count, int32_t first,
                bool wholeBuffer) {
    D3D10Device1* d3d = device.backend->device.get();
    for (int32_t p = 0; p < fx.passCount; ++p) {
        if (wholeBuffer) {
            forgetBlendCodes(device);
            device.passRenderTarget = CODE_UNDEFINED;
        }
        device.passStencil = CODE_UNDEFINED;
        if (const int32_t* states = devFxPassStates(fx.passes[p])) devApplyPassStates(device, states);
        bindGeometry(d3d, g);
        if (D3D10EffectPass* pass = framePass(fx, p)) pass->Apply(0);
        d3d->DrawIndexed(uint32_t(count), uint32_t(first), 0);
    }
}

struct GroupDraw {
    RenderDevice* device;
    const CompiledEffect* fx;
    const Geometry* geometry;
};

void drawGroupRange(void* data, int32_t count, int32_t first) {
    const GroupDraw& d = *static_cast<const GroupDraw*>(data);
    drawPasses(*d.device, *d.fx, *d.geometry, count, first, false);
}

}  // namespace

bool devDrawWithEffect(RenderDevice& device, EffectBuffer& buffer, EffectBuffer& effect,
                       const DeviceEffectChoice& choice, int32_t cullAtStart, int32_t blendAtStart) {
    const CompiledEffect* fx = effect.compiledEffect;
    D3D10Device1* d3d = device.backend->device.get();
    if (!fx || !d3d || fx->passCount <= 0) return false;
    D3D10InputLayout* layout = layoutFor(device, effect, buffer, fx->passes[0]);
    if (!layout) return false;
    device.passZBuffer = device.passZBufferWrite = CODE_UNDEFINED;
    if (device.lineFlushGuard) {
        // The line batches: line lists drawn whole, no index buffer and no render-state block.
        forgetBlendCodes(device);
        const Geometry g{layout, &buffer, false};
        bindGeometry(d3d, g);
        for (int32_t p = 0; p < fx->passCount; ++p) {
            if (D3D10EffectPass* pass = framePass(*fx, p)) pass->Apply(0);
            d3d->Draw(uint32_t(buffer.vertexCount), 0);
        }
        return false;
    }
    const Geometry g{layout, &buffer, true};
    if (buffer.grouped) {
        GroupDraw d{&device, fx, &g};
        bindGeometry(d3d, g);
        return devWalkFaceGroups(device, effect, buffer, blendAtStart, true,
                                 GroupDrawCase{choice.effect != nullptr, choice.lit}, drawGroupRange, &d);
    }
    forgetBlendCodes(device);
    drawPasses(device, *fx, g, buffer.indexCount, 0, true);
    if (!device.keepStates) devSetState(device, 4, cullAtStart == 1 ? 5 : 4);
    if (buffer.formatFlags & 0x1000) {
        // The stencil volume's blend is left to the description's next user as plain opaque writes.
        D3D10_BLEND_DESC& b = device.backend->blendDesc;
        b.BlendEnable[0] = 0;
        b.SrcBlend = D3D10_BLEND_ONE;
        b.DestBlend = D3D10_BLEND_ZERO;
        b.BlendOp = D3D10_BLEND_OP_ADD;
        b.SrcBlendAlpha = D3D10_BLEND_ONE;
        b.DestBlendAlpha = D3D10_BLEND_ZERO;
        b.BlendOpAlpha = D3D10_BLEND_OP_ADD;
    }
    return false;
}
