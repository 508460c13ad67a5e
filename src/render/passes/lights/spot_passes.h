#pragma once

// The spot-light pass (a light shining along a direction, its shadows one spot map) and the
// spot-map pass (the same, projecting a texture from the light like a slide projector): the
// point-light pass with their own maps, effect families and contexts.

#include <cstdint>

#include "foundation/maths/vec.h"

struct MeshObject;
struct SceneContext;

void renderSpotLightPass(SceneContext* scene, int32_t light, const Vec3& direction, bool shadows);
// texture: a texture slot, or a secondary surface as its complement (as devBindStage1 takes it).
void renderSpotMapPass(SceneContext* scene, int32_t light, const Vec3& direction, bool shadows, int32_t texture);
// Along the object's second axis (its placement's second row), against it for a negative axisSign.
void renderSpotMapFromObject(SceneContext* scene, int32_t light, const MeshObject& object, int32_t axisSign,
                             bool shadows, int32_t texture);
