// Placeholder bodies of the steps declared in scene_load_steps.h, until the precalculation, light
// split and object-buffer code that owns them is linked in (delete this file then). Each does the
// least that keeps a load sound: no occluders, no buffers, a precalculation that is already done.

#include "scene/scene_load_steps.h"

void sceneBuildOccluders(SceneContext*) {}
void sceneBuildLightOccluders(SceneContext*, int32_t, float, float) {}
bool scenePrecalcStep(SceneContext*) { return true; }
void sceneResetLighting(SceneContext*) {}
