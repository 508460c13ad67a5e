#pragma once

// The shadowed whole-scene renders of lighting levels 3, 2 and 1, which the scene's per-view set-up
// calls by the scene's lighting level: the frame set-up, the mirror planes and added-object order,
// the mirror pre-pass, the opaque pass, then (shadows on) each light of the frame with its shadow
// maps and object passes, and the closing passes with the lights left unshadowed.

#include <cstdint>

#include "foundation/maths/vec.h"

struct LightStepView;
struct SceneContext;

void renderSceneShadowed(SceneContext* scene, int32_t level, const Vec3& eye, const Vec3& target, float width,
                         float height, bool withMirrors, bool shadowsOn, bool withReflections, int32_t shadowLevel);

// The frame-light step: the lists built, each light's shadow maps and object passes, the lists
// emptied; view is the render's entry target and view.
void renderSceneLightStep(SceneContext* scene, int32_t level, int32_t shadowLevel, const LightStepView& view);

// The hook signature: (scene, eye, target, width, height, unused, unused, withMirrors, shadowsOn,
// withReflections, shadowLevel).
void renderSceneLevel1(SceneContext* scene, Vec3* eye, Vec3* target, float width, float height, int32_t,
                       uint8_t, uint8_t withMirrors, uint8_t shadowsOn, uint8_t withReflections, int32_t shadowLevel);
void renderSceneLevel2(SceneContext* scene, Vec3* eye, Vec3* target, float width, float height, int32_t,
                       uint8_t, uint8_t withMirrors, uint8_t shadowsOn, uint8_t withReflections, int32_t shadowLevel);
void renderSceneLevel3(SceneContext* scene, Vec3* eye, Vec3* target, float width, float height, int32_t,
                       uint8_t, uint8_t withMirrors, uint8_t shadowsOn, uint8_t withReflections, int32_t shadowLevel);
