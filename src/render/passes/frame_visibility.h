#pragma once

// The frame's visibility: which world and added objects are drawn (zoneMark) or near enough for
// shadows (nearView), which world object holds each added object and which three lights light it,
// the sun pass note, and the world matrices; with the small geometric tests these use and the frame's
// light list of the whole-scene renders.

#include <cstdint>

#include "foundation/maths/vec.h"
#include "scene/scene_context.h"

struct SceneContext;

// The node of light n, appended at the tail when the list has none.
FrameLight* findOrAddFrameLight(FrameLightList* list, int32_t n);
// Frees every light with its object list and empties the list.
void frameLightListClear(FrameLightList* list);

// Whether the sphere may be in view of the device's camera (the screen widened to the window's aspect).
bool renderSphereInView(const SceneContext* scene, const Vec3& centre, float radius);
// The nearest object whose centre lies strictly within 1.1 x its radius of the point; the lower index
// among equals; -1 none. World objects with a bone tree are left out.
int32_t sceneFindAddedObjectNear(const SceneContext* scene, const Vec3& point);
int32_t sceneFindWorldObjectNear(const SceneContext* scene, const Vec3& point);
// Whether the sphere's shadow along the light direction may reach the view (the frustum points).
bool sceneShadowSphereInView(const SceneContext* scene, const Vec3& light, const Vec3& centre, float radius);

void renderUpdateVisibility(SceneContext* scene);
