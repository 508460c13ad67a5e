#include "device/d3d11/object_draw.h"

#include <cmath>
#include <cstring>
#include <utility>
#include <string>

#include "device/d3d11/compiled_effect.h"
#include "device/d3d11/device_effect_table.h"
#include "device/d3d11/device_log.h"
#include "device/d3d11/effect_compile.h"
#include "device/d3d11/effect_params.h"
#include "device/d3d11/effect_storage.h"
#include "device/d3d11/render_device.h"
#include "device/d3d11/state_switcher.h"
#include "device/d3d11/texture_store.h"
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

constexpr int32_t TNL_LIGHTS = 8;
constexpr int32_t TNL_CANDIDATES = 64;

EffectBuffer& row(RenderDevice& device, const char* name) { return *devEffectRow(device, name); }

// A row compiled now when its effect is not ready yet.
EffectBuffer& ensured(RenderDevice& device, const char* name) {
    EffectBuffer& e = row(device, name);
    devEnsureBuiltinEffect(device, e);
    return e;
}

// The eight lights of a vertex-lit draw: up to 64 in-use slots in slot order, nearest first (an
// exchange sort, so equal distances keep slot order), the rest at the object with no colour.
void setTnlLights(RenderDevice& device, EffectBuffer& e) {
    const Vec3 o{device.objectMatrix.m[12], device.objectMatrix.m[13], device.objectMatrix.m[14]};
    int32_t slots[TNL_CANDIDATES];
    float distances[TNL_CANDIDATES];
    int32_t count = 0;
    for (int32_t i = 0; i < LIGHT_SLOT_COUNT && count < TNL_CANDIDATES; ++i) {
        const LightSlot& l = device.lights[i];
        if (l.inUse != 1) continue;
        const Vec3 d = l.directional ? l.position : Vec3{l.position.x - o.x, l.position.y - o.y, l.position.z - o.z};
        slots[count] = i;
        distances[count++] = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    }
    // Neighbours exchanged only when the later one is strictly nearer: equal distances stay in slot order.
    for (int32_t end = count - 1; end > 0; --end)
        for (int32_t j = 0; j < end; ++j)
            if (distances[j + 1] < distances[j]) {
                std::swap(distances[j], distances[j + 1]);
                std::swap(slots[j], slots[j + 1]);
            }
    for (int32_t i = 0; i < TNL_LIGHTS; ++i) {
        const std::string light = "LIGHT" + std::to_string(i + 1), colour = "COUL" + std::to_string(i + 1);
        if (i < count) {
            const LightSlot& l = device.lights[slots[i]];
            const Vec3 p = l.directional ? Vec3{o.x - 100 * l.position.x, o.y - 100 * l.position.y,
                                                o.z - 100 * l.position.z}
                                         : l.position;
            devBufferSetVector(e, light.c_str(), p);
            devBufferSetPoint(e, colour.c_str(), Vec3{l.colour[0], l.colour[1], l.colour[2]});
        } else {
            devBufferSetVector(e, light.c_str(), o);
            devBufferSetVector4f(e, colour.c_str(), 0, 0, 0, 0);
        }
    }
}

float stagePower(RenderDevice& device) {
    const int32_t slot = device.stageSlots[0];
    if (slot < 0 || !device.currentStore) return 20.0f;
    const DeviceTexture* t = devTextureGet(*device.currentStore, slot);
    return t && t->texture && t->material ? float(t->material->power) : 20.0f;
}

// The device effect of a buffer without an effect of its own (stage C: plain, vertex-lit and
// multi-texture geometry); null when none applies. *refuse is set when the draw must draw nothing.
EffectBuffer* chooseDeviceEffect(RenderDevice& device, EffectBuffer& buffer, bool* refuse) {
    const int32_t flags = buffer.formatFlags, format = buffer.baseFormat;
    if (flags & 0x1000) return nullptr;  // stencil volumes: not chosen here
    const bool alphaTest = device.alphaTestEnabled != 0;
    if (format == 2) {
        EffectBuffer& e = row(device, "DIFFUSEONLY");
        devBufferSetWorldViewProj(e, "MODEL");
        return &e;
    }
    if (format == 0 || format == 1 || format == 3) {
        EffectBuffer& e = ensured(device, alphaTest ? "DIFFUSEAT" : "DIFFUSE");
        if (!buffer.grouped) devBufferSetTexture(e, "Tex", device.stageSlots[0]);
        devBufferSetWorld(e, "WORLD");
        devBufferSetViewProj(e, "VIEWPROJ");
        return &e;
    }
    if (format == 5 && !(flags & 0x800)) {
        if (!device.lightingEnabled) {
            *refuse = true;
            return nullptr;
        }
        const bool morph = flags & 0x80000, specular = device.specularEnabled != 0;
        const char* name = specular ? (morph ? (alphaTest ? "TNL SPECULAR MORPH AT" : "TNL SPECULAR MORPH")
                                             : (alphaTest ? "TNL SPECULAR_ALPHA" : "TNL SPECULAR"))
                                    : (morph ? (alphaTest ? "TNL MORPH AT" : "TNL MORPH")
                                             : (alphaTest ? "TNL ALPHA" : "TNL"));
        EffectBuffer& e = ensured(device, name);
        if (morph) devBufferSetFloat(e, "Interpolant", buffer.interpolant);
        if (specular) {
            Mat4 inverse;
            mat4Inverse(inverse, device.cameraView);
            devBufferSetVector(e, "CAMERA", Vec3{inverse.m[12], inverse.m[13], inverse.m[14]});
        }
        devBufferSetWorld(e, "WORLD");
        devBufferSetViewProj(e, "VIEWPROJ");
        if (!buffer.grouped) devBufferSetTexture(e, "Tex", device.stageSlots[0]);
        setTnlLights(device, e);
        devBufferSetVector3f(e, "AMBIENT", device.ambient[0], device.ambient[1], device.ambient[2]);
        if (alphaTest) devBufferSetFloat(e, "ALPHA", device.alphaReference);
        if (!buffer.grouped && specular) devBufferSetFloat(e, "POWER", stagePower(device));
        return &e;
    }
    if (format == 4 || format == 6) {
        char name[12] = "MULTI00";
        name[5] = char('0' + (device.modeWordA ? 1 : 0));
        name[6] = char('0' + (device.modeWordB ? 1 : 0));
        if (alphaTest) std::strcat(name, "AT");
        EffectBuffer& e = ensured(device, name);
        if (!buffer.grouped) {
            devBufferSetTexture(e, "Tex1", device.stageSlots[0]);
            devBufferSetTexture(e, "Tex2", device.stageSlots[1]);
        }
        devBufferSetWorldViewProj(e, "MODEL");
        if (alphaTest) devBufferSetFloat(e, "ALPHA", device.alphaReference);
        return &e;
    }
    return nullptr;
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
    EffectBuffer* chosen = nullptr;
    if (!(buffer->formatFlags & 0x4000) && !device.drawEffect && !device.lineFlushGuard) {
        bool refuse = false;
        chosen = chooseDeviceEffect(device, *buffer, &refuse);
        if (refuse) return;
    }
    if (!chosen && !device.drawEffect && !(buffer->formatFlags & 0x4000)) return;
    EffectBuffer* effect = chosen ? chosen : device.drawEffect ? device.drawEffect : buffer;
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
    devSetState(device, 4, cullAtStart == 1 ? 5 : 4);
}
