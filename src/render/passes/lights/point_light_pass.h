#pragma once

// The additive pass of one light over a picture that holds the scene's ambient pass: the light's
// shadows as the lighting level uses them (stencil volumes at level 0, its maps turned into stencil
// marks at level 1, its maps on the texture stages at levels 2 and 3), then every object the light
// reaches drawn again with the light-pass effects, which blend additively. The spot-light and
// spot-map passes (spot_passes.h) are the same pass with their own maps, effects and contexts.

#include <cstdint>

#include "foundation/maths/vec.h"

struct SceneContext;

// Device light slot `light`, placed by the caller.
void renderPointLightPass(SceneContext* scene, int32_t light, bool shadows);

enum class LightPassKind { Point, Spot, SpotMap };
// The pass of each kind: the spot kinds shine along `direction`; the spot map projects texture code
// `texture` (bound to stage 1 before every lit draw).
void renderLightPassOfKind(SceneContext* scene, int32_t light, bool shadows, LightPassKind kind, const Vec3& direction,
                           int32_t texture);

// The reflection form of the point and spot-map passes, drawn while a mirror's reflection matrix is
// set: no shadows, REFLEC = that matrix, front faces culled, world objects lit by the zone marks the
// mirror left; registered secondary scenes and clones only when asked.
void renderReflectionLightPass(SceneContext* scene, int32_t light, LightPassKind kind, const Vec3& direction,
                               int32_t texture, bool secondaries, bool clones);
