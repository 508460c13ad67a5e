#pragma once

// The scene's lighting level and its two copies (interior lights: lightingLevelCopyA, dynamic lights:
// lightingLevelCopyB): the changes behind the script's shader-method rows, which create the built-in
// effects a level needs, build or drop the level-0 buffers in high-quality mode and share the main
// scene's effects with its registered secondary scenes; and the spot radius sent to the spot-map
// effects.

#include <cstdint>

struct SceneContext;

void sceneSetLightingLevel(SceneContext* scene, int32_t level);
void sceneSetDynamicLightingLevel(SceneContext* scene, int32_t level);
void sceneSetInteriorLightingLevel(SceneContext* scene, int32_t level);
// The spot-map effects by the dynamic level that has them: always, above 1, from 3.
extern const int32_t SPOT_RADIUS_EFFECTS[3][5];
// "Radius" = (1 / r, -1 / r, 0) on the spot-map effects the dynamic level has.
void effectsBroadcastSpotRadius(SceneContext* scene, float radius);
