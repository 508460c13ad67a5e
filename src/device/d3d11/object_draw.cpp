#include "device/d3d11/object_draw.h"

#include <string>

#include "device/d3d11/compiled_effect.h"
#include "device/d3d11/device_log.h"
#include "device/d3d11/effect_storage.h"
#include "device/d3d11/render_device.h"
#include "device/d3d11/state_switcher.h"
#include "device/d3d11/vertex_formats.h"

namespace {

// The input layout of E for the buffer's format, made on first use; null when none can be made (the
// failure is logged once per format).
D3D11InputLayout* layoutFor(RenderDevice& device, EffectBuffer& effect, const EffectBuffer& buffer,
                            EffectPass* pass0) {
    const int32_t code = buffer.formatCode;
    if (code < 0 || code >= EFFECT_LAYOUT_CODES) return nullptr;
    if (effect.formatLayouts[code]) return effect.formatLayouts[code];
    const uint64_t bit = uint64_t(1) << code;
    if (effect.failedLayouts & bit) return nullptr;
    D3D11_INPUT_ELEMENT_DESC elements[INPUT_LAYOUT_MAX_ELEMENTS];
    const int32_t count = devInputLayout(device, buffer, elements);
    EffectBytecode code0;
    devFxPassBytecode(pass0, &code0);
    D3D11InputLayout* layout = nullptr;
    if (count <= 0 || !device.device ||
        FAILED(device.device->CreateInputLayout(elements, uint32_t(count), code0.pointer, size_t(code0.size),
                                                &layout))) {
        effect.failedLayouts |= bit;
        devLog(("No input layout for vertex format " + std::to_string(code) + ".").c_str());
        return nullptr;
    }
    effect.formatLayouts[code] = layout;
    return layout;
}

void bindStreams(D3D11DeviceContext* context, EffectBuffer& buffer) {
    D3D11Buffer* streams[2] = {buffer.vertexBuffer, nullptr};
    uint32_t count = 1;
    if ((buffer.formatFlags & 0x80000) && buffer.keyBuffers && buffer.keyCount > 0) {
        count = 2;
        if (buffer.formatFlags & 0x1000000) {
            auto key = [&](int32_t k) {
                return k < 0 || k >= buffer.keyCount ? buffer.vertexBuffer : buffer.keyBuffers[k];
            };
            streams[0] = key(buffer.keyFrom);
            streams[1] = key(buffer.keyTo);
        } else {
            streams[1] = buffer.keyBuffers[0];
        }
    }
    const uint32_t strides[2] = {uint32_t(buffer.stride), uint32_t(buffer.stride)};
    const uint32_t offsets[2] = {0, 0};
    context->IASetVertexBuffers(0, count, streams, strides, offsets);
}

}  // namespace

void devSetGeometry(RenderDevice& device, EffectBuffer* buffer) {
    if (!device.lineFlushGuard) devFlushLines(device);
    if (device.lodEnabled && buffer && buffer->lodAlternate) buffer = buffer->lodAlternate;
    device.geometryBuffer = buffer;
}

void devSetHookTable(RenderDevice& device, DrawHookTable* table) { device.drawHookTable = table; }

void devDrawBuffer(RenderDevice& device) {
    EffectBuffer* buffer = device.geometryBuffer;
    if (!device.drawingEnabled || !buffer) return;
    device.drawnVertices += buffer->vertexCount;
    device.drawnTriangles += buffer->indexCount / 3;
    device.drawnThird += buffer->indexCapacity / 3;
    device.drawCalls += 1;
    if (!device.secondaryEnabled && device.currentTarget != TARGET_BACK_BUFFER) return;
    D3D11DeviceContext* context = device.context.get();
    if (!context) return;

    const int32_t cullAtStart = devOption(device, OPTION_CULL);
    EffectBuffer* effect = device.drawEffect ? device.drawEffect : buffer;
    if (!effect->compiledEffect) return;  // a row or buffer without an effect draws nothing
    EffectTechnique* technique = effect->technique ? effect->technique : devFxTechnique(effect->compiledEffect, "T0");
    int32_t passes = 0;
    devFxPassCount(technique, &passes);
    EffectPass* pass0 = devFxGetPass(technique, 0);
    D3D11InputLayout* layout = pass0 ? layoutFor(device, *effect, *buffer, pass0) : nullptr;
    if (!layout) return;

    context->IASetInputLayout(layout);
    bindStreams(context, *buffer);
    if (device.lineFlushGuard) {
        context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_LINELIST);
        for (int32_t p = 0; p < passes; ++p) {
            devFxApplyPass(devFxGetPass(technique, p), context);
            context->Draw(uint32_t(buffer->vertexCount), 0);
        }
        return;
    }
    context->IASetIndexBuffer(buffer->indexBuffer, DXGI_FORMAT_R32_UINT, 0);
    context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    for (int32_t p = 0; p < passes; ++p) {
        devFxApplyPass(devFxGetPass(technique, p), context);
        context->DrawIndexed(uint32_t(buffer->indexCount), 0, 0);
    }
    if (!device.keepStates) devSetState(device, 4, cullAtStart == 1 ? 5 : 4);
}
