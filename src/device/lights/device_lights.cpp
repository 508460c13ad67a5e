/*
 * Writes light values into the device's slots and passes nearest-light searches to lightNearest.
 * Positional and directional lights share the position field, and the directional flag tells which
 * meaning it has.
 */
#include "device/lights/device_lights.h"

#include <initializer_list>

#include "device/render_device.h"

namespace {

LightSlot* slotOf(RenderDevice& device, int32_t n) {
    return n >= 0 && n < LIGHT_SLOT_COUNT ? &device.lights[n] : nullptr;
}

void setColours(LightSlot& slot, float r, float g, float b) {
    slot.colour[0] = r;
    slot.colour[1] = g;
    slot.colour[2] = b;
    // The current colour may change while the light is on; the saved one lets devLightDisable put
    // it back. Both get alpha 1.
    for (float* c : {slot.currentColour, slot.savedColour}) {
        c[0] = r;
        c[1] = g;
        c[2] = b;
        c[3] = 1.0f;
    }
    for (float& f : slot.factors) f = 1.0f;
}

}  // namespace

void devSetLight(RenderDevice& device, int32_t n, const Vec3& position, float r, float g, float b, float attenuation,
                 float range) {
    LightSlot* slot = slotOf(device, n);
    if (!slot) return;
    device.lightSet[n] = 1;
    slot->position = position;
    setColours(*slot, r, g, b);
    slot->attenuation = attenuation;
    slot->range = range;
    // Cleared so that a slot last used for a direction becomes positional again.
    slot->directional = 0;
}

void devSetLightDirection(RenderDevice& device, int32_t n, const Vec3& direction, float r, float g, float b) {
    LightSlot* slot = slotOf(device, n);
    if (!slot) return;
    device.lightSet[n] = 1;
    setColours(*slot, r, g, b);
    slot->position = direction;
    // The slot's copy is normalised, not the caller's vector. The slot's range keeps its former
    // value, as a direction has none.
    vec3Normalize(slot->position);
    slot->directional = 1;
    slot->attenuation = 0.0f;
}

void devLightEnable(RenderDevice& device, int32_t n) {
    if (LightSlot* slot = slotOf(device, n)) slot->inUse = 1;
}

void devLightDisable(RenderDevice& device, int32_t n) {
    LightSlot* slot = slotOf(device, n);
    if (!slot) return;
    slot->inUse = 0;
    // A slot enabled again without a new setter call therefore starts from its set colour.
    for (int i = 0; i < 4; ++i) slot->currentColour[i] = slot->savedColour[i];
}

void devSetAmbient(RenderDevice& device, float r, float g, float b) {
    device.ambient[0] = r;
    device.ambient[1] = g;
    device.ambient[2] = b;
}

// No slot has index -1, so nothing is excluded.
int32_t devNearestLights(const RenderDevice& device, const Vec3& point) { return lightNearest(device.lights, point, -1); }

int32_t devSecondNearestLight(const RenderDevice& device, int32_t excluded, const Vec3& point) {
    return lightNearest(device.lights, point, excluded);
}
