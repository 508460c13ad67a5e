#pragma once

// The light setters and searches on the device's 1024 slots. Slots outside 0..1023 are ignored. The
// setters do not enable a slot: callers enable it separately.

#include <cstdint>

#include "foundation/maths/vec.h"

struct RenderDevice;

void devSetLight(RenderDevice& device, int32_t n, const Vec3& position, float r, float g, float b, float attenuation,
                 float range);
void devSetLightDirection(RenderDevice& device, int32_t n, const Vec3& direction, float r, float g, float b);
void devLightEnable(RenderDevice& device, int32_t n);
// Also restores the colour last given to a setter.
void devLightDisable(RenderDevice& device, int32_t n);
void devSetAmbient(RenderDevice& device, float r, float g, float b);
// The in-use slot among 0..63 nearest to the point, or -1.
int32_t devNearestLights(const RenderDevice& device, const Vec3& point);
int32_t devSecondNearestLight(const RenderDevice& device, int32_t excluded, const Vec3& point);
