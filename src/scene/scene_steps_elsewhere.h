#pragma once

// Scene operations built with the pack loader and the object buffers, which the secondary scenes, the
// prop binding and the housekeeping call. Until their code is linked in, weak placeholders in
// scene_steps_elsewhere.cpp stand for them (a load that refuses, a build that makes nothing).

#include <cstdint>
#include <string>

struct SceneContext;

// Loads the pack at path (or the memory image set by scenePackSetMemorySource) into the scene; false
// with the refusal when it cannot be read or is refused.
bool scenePackLoad(SceneContext* scene, const char* path, int32_t options, std::string* refusal = nullptr);
void sceneBuildWorldObjectBuffers(SceneContext* scene, int32_t index);
// Puts back the placements saved at a script restart.
void sceneRestoreWorldPlacements(SceneContext* scene);
// Scene mode commands and the two stored values of the precalculation settings.
void sceneApplyModeCommand(SceneContext* scene, int32_t command);
void sceneSetEnvPrecalcTexture(SceneContext* scene, int32_t slot);
void sceneSetLightMargin(SceneContext* scene, float margin);
