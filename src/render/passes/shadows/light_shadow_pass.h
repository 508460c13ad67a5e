#pragma once

// The shadow pass of one light before a script draws it: marks the objects the light reaches
// (neighbourMark) and makes its shadows as the lighting level uses them: stencil volumes at level 0,
// the four face maps turned into stencil marks at level 1, the maps bound to stages 0-3 at levels 2
// and 3. Both return 1 when a caster was drawn; with shadows false they only mark and return 0.

#include <cstdint>

#include "foundation/maths/vec.h"

struct SceneContext;

// Device light `light` (placed by the caller). details chooses the map surfaces (0, 1, 2).
int32_t renderShadowsForLight(SceneContext* scene, int32_t light, bool shadows, int32_t details);
// A directional light: placed in the slot lightCounter names (none past the last slot), at
// cameraTarget - daylightDistance x direction, attenuation 0, range 1000; one orthographic map.
int32_t renderShadowsDirectional(SceneContext* scene, const Vec3& direction, const Vec3& colour, bool shadows,
                                 int32_t details);
