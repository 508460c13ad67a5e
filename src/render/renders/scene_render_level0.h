#pragma once

// The whole-scene render of lighting level 0: the level-1 render with a light's shadows drawn as
// stencil shadow volumes instead of shadow maps. For every light of the frame-light lists (ranks 2,
// 1, 0, all drawn and emptied) the stencil is cleared, the light's volumes drawn into it, and, when
// any was drawn, the light's object passes follow, confined by the stencil to the unshadowed pixels.

#include <cstdint>

#include "foundation/maths/vec.h"

struct SceneContext;
struct FrameLightPasses;

// The level-0 walk over the three lists: ranks 2, 1, 0, each light in list order through
// passes.shadowMaps (its shadow volumes: false when none was drawn, and then no object passes), the
// world objects' neighbour marks cleared after it, then passes.objectPasses; each rank emptied after
// it, no "MULTI" kept or sent. Ends with the default state preset.
void renderWalkFrameLightsLevel0(SceneContext* scene, const FrameLightPasses& passes);

void renderSceneLevel0Frame(SceneContext* scene, const Vec3& eye, const Vec3& target, float width, float height,
                            bool withMirrors, bool shadowsOn, bool withReflections, int32_t shadowLevel);

// The hook signature: (scene, eye, target, width, height, unused, unused, withMirrors, shadowsOn,
// withReflections, shadowLevel).
void renderSceneLevel0(SceneContext* scene, Vec3* eye, Vec3* target, float width, float height, int32_t, uint8_t,
                       uint8_t withMirrors, uint8_t shadowsOn, uint8_t withReflections, int32_t shadowLevel);
