// The object draw on Direct3D 12.

#include "device/object_draw.h"

#include "device/d3d12/device_internal.h"

bool devDrawWithEffect(RenderDevice&, EffectBuffer&, EffectBuffer&, const DeviceEffectChoice&, int32_t, int32_t) {
    return false;
}

void devBindBlendPreset(RenderDevice&, int32_t) {}
