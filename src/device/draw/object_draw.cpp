/*
 * Draws the device's current geometry buffer and then puts the blend and cull options back where
 * the draw may have moved them. The buffer is handed over through device.geometryBuffer, so it
 * must be set before devDrawBuffer runs. That function tests and counts the buffer, settles which
 * effect applies and passes both to devDrawWithEffect.
 */
#include "device/draw/object_draw.h"

#include "device/buffers/face_group.h"
#include "device/buffers/vertex_formats.h"
#include "device/effects/device_effect_choice.h"
#include "device/render_device.h"
#include "device/state_switcher.h"

namespace {

void invalidateBlendCaches(RenderDevice& device) {
    device.passBlend = device.passSrcBlend = device.passDstBlend = CODE_UNDEFINED;
}

// A grouped buffer is drawn only when no group has a negative texture and some group passes the filter.
bool groupsAdmitted(const RenderDevice& device, const EffectBuffer& buffer) {
    // Stays false for an empty group list, so a grouped buffer without groups is not drawn.
    bool matched = false;
    for (const ListNode<ListRecord48>* node = buffer.groups.first; node; node = node->next) {
        const FaceGroup group = faceGroupRead(node->value);
        if (group.texture < 0) return false;
        matched |= group.groupNumber == device.groupFilter;
    }
    return matched;
}

}  // namespace

void devSetGeometry(RenderDevice& device, EffectBuffer* buffer) {
    if (!device.lineFlushGuard) devFlushLines(device);
    // One step only: the alternate's own alternate is not followed. A null buffer is stored as it
    // is and makes devDrawBuffer return at its first test.
    if (device.lodEnabled && buffer && buffer->lodAlternate) buffer = buffer->lodAlternate;
    device.geometryBuffer = buffer;
}

void devSetHookTable(RenderDevice& device, DrawHookTable* table) { device.drawHookTable = table; }

void devDrawBuffer(RenderDevice& device) {
    EffectBuffer* buffer = device.geometryBuffer;
    if (!device.drawingEnabled || !buffer) return;
    if (buffer->grouped && !groupsAdmitted(device, *buffer)) return;
    // Counted before the target and readiness tests, so a draw they turn away is still in the
    // totals. 24 vertices and 36 indices add 24 and 12.
    device.drawnVertices += buffer->vertexCount;
    device.drawnTriangles += buffer->indexCount / 3;
    device.drawnThird += buffer->indexCapacity / 3;
    device.drawCalls += 1;
    if (!device.secondaryEnabled && device.currentTarget != TARGET_BACK_BUFFER) return;
    if (!devGraphicsReady(device)) return;

    const int32_t cullAtStart = devOption(device, OPTION_CULL);
    const int32_t blendAtStart = devOption(device, OPTION_BLEND_PRESET);
    const int32_t signatureAtStart = device.blendSignature;
    DeviceEffectChoice choice;
    const bool ready = buffer->formatFlags & FORMAT_EFFECT_READY;
    // The choice is made only when neither the buffer nor the draw-effect override supplies an
    // effect and no line flush is under way.
    if (!ready && !device.drawEffect && !device.lineFlushGuard) {
        choice = devChooseDeviceEffect(device, *buffer);
        if (choice.refuse) {
            devDrawDone(device);
            return;
        }
    }
    EffectBuffer* effect = choice.effect ? choice.effect : device.drawEffect ? device.drawEffect : ready ? buffer : nullptr;
    // A row or buffer without an effect draws nothing; the restore runs all the same.
    const bool forced = effect && effect->compiledEffect &&
                        devDrawWithEffect(device, *buffer, *effect, choice, cullAtStart, blendAtStart);

    // The cached blend values are made undefined first, so none of them can match the preset bound
    // next.
    if (!device.keepStates || device.blendSignature != signatureAtStart || forced) {
        invalidateBlendCaches(device);
        devBindBlendPreset(device, blendAtStart);
        if (!device.keepStates) devSetState(device, 4, cullAtStart == 1 ? 5 : 4);
    }
    devDrawDone(device);
}

// Weak: a back end that counts its draws defines its own.
__attribute__((weak)) void devDrawDone(RenderDevice&) {}
