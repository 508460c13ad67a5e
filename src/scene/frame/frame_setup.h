#pragma once

// The per-view set-up of a scene: frustum points, the camera, sun and ambient sent to the built-in
// effects, the fixed lighting level, the whole-scene render of the level, the fixed lights of
// registered secondary scenes; and the switch between the back buffer and off-screen targets.

#include <cstdint>

#include "foundation/maths/vec.h"

struct SceneContext;

// Puts back the lighting level, shadow precision, penumbra, the device's light-slot count and its
// scene-drawing flag before it returns.
void scenePrepareFrame(SceneContext* scene, Vec3 eye, Vec3 target, float width, float height, int32_t option1,
                       uint8_t option2, uint8_t option3, uint8_t option4, uint8_t option5, int32_t option6,
                       uint8_t forcePrecision);
// Target 13 the back buffer, 14 surface 0, 50038 + i surface i.
void sceneSetRenderTarget(SceneContext* scene, int32_t target);
// Every built-in effect reached through the registry gets the value as its cached light number.
void effectsSetCachedLight(SceneContext* scene, int32_t value);
