#pragma once

// The additive passes of one carried light inside a mirror's reflection (the reduced point-light and
// spot-map passes, without shadows).

#include <cstdint>

#include "foundation/maths/vec.h"

struct SceneContext;

void renderReflectionPointLight(SceneContext* scene, int32_t light, int32_t secondaries, int32_t clones);
void renderReflectionSpotMap(SceneContext* scene, int32_t light, const Vec3& direction, int32_t texture,
                             int32_t secondaries, int32_t clones);
