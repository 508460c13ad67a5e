#pragma once

// The step before each light's object passes in the shadowed whole-scene renders: the light's shadow
// constants, its shadow maps (the sun's one map, a device light's four), the active effect slots
// pointed at the variants that sample those maps, the camera and target of the render back, the maps
// on the texture stages and the view on the lit effects. Level 1 marks the light's shadow in the
// stencil instead and re-points nothing.

#include <cstdint>

#include "foundation/maths/mat4.h"

struct FrameLight;
struct SceneContext;

// The render's entry target and view the step returns to.
struct LightStepView {
    int32_t target;
    Mat4 view;
};

// True when the light cast a shadow (its object passes follow); false leaves it to the unshadowed
// passes. rank is the light's list (the shadow passes' ordinal).
bool renderLightShadowSetup(SceneContext* scene, int32_t level, int32_t rank, FrameLight* light,
                            const LightStepView& entry);

// The active slots back on the opaque pass's effects (levels 3 and 2; level 1 re-points nothing), in
// the scene and, from the main scene, in every registered secondary scene.
void renderRestoreOpaqueSlots(SceneContext* scene, int32_t level);
