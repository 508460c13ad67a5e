#pragma once

// The end of the shadowed whole-scene renders: every enabled light that had no shadowed pass drawn
// once without shadows (the sun and each device light, over world objects, point clouds, clones,
// skinned objects, the secondary scenes and the added objects), the added objects of render kind 4
// last, and the final states. Under a reflection view the reflection-view branch comes first in place
// of the light step.

#include <cstdint>

#include "render/renders/light_shadow_setup.h"

struct SceneContext;

// The unshadowed pass of light h (-666 the sun, else a device light slot): its announcement, world
// objects, point clouds, clones, skinned objects, secondary scenes and added objects. lastWater
// carries the last water surface met from one light to the next.
// Level 0 draws it with depth bias 4.
void renderUnshadowedLight(SceneContext* scene, int32_t level, int32_t light, int32_t* lastWater);
// Every world object without faces that is shown and visible, drawn as point sprites with only the
// ambient light (-777): the reflection view's first step (not at level 1).
void renderReflectionPointClouds(SceneContext* scene);
// The reflection view's objects in place of the light step: point clouds (not at level 1), clones and
// skinned objects without lights, and the secondary scenes' objects.
void renderReflectionViewBranch(SceneContext* scene, int32_t level);
// Level 0 makes no return to the entry target and view (entry is unused) and sets no cull state
// after the unshadowed passes.
void renderClosingPasses(SceneContext* scene, int32_t level, const LightStepView& entry);
