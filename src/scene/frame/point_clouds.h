#pragma once

// World objects without faces drawn as point sprites (into a shadow map, or lit for one term), the
// two layers of merged world geometry the vegetation pass draws, and the per-frame point-cloud flag.

#include <cstdint>

struct SceneContext;

// Light codes of the lit draw besides device light numbers.
inline constexpr int32_t LIGHT_CODE_AMBIENT = -777;
inline constexpr int32_t LIGHT_CODE_SUN = -666;

void sceneDrawObjectPoints(SceneContext* scene, int32_t index);
void sceneDrawObjectPointsLit(SceneContext* scene, int32_t index, int32_t light, uint8_t shadowed);
void sceneDrawLightmapLayer(SceneContext* scene);
void sceneDrawPlantLightLayer(SceneContext* scene);
// hasPointClouds = 1 when some world object has no faces; a main scene also flags its registered
// secondary scenes and takes their answer into its own.
void sceneFlagPointClouds(SceneContext* scene);
