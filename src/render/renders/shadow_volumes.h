#pragma once

// The stencil shadow volumes of one frame light at lighting level 0: the stencil cleared, then the
// volumes of every added object, clone and skinned world object (of the scene and of its registered
// secondary scenes) whose light for the rank is this light, drawn into it. The light's additive pass
// that follows lights only where the stencil lets it through.

#include <cstdint>

#include "foundation/maths/vec.h"

struct SceneContext;

// Light: a device light slot or the sun (-666); rank 0 to 2, the frame-light list being drawn; eye:
// the render's camera. True when any volume was drawn (the light then gets its shadowed pass). Ends
// with the stencil's test states, depth bias off and the cull state reset whether it drew or not.
bool renderLightShadowVolumes(SceneContext* scene, int32_t light, int32_t rank, const Vec3& eye);
