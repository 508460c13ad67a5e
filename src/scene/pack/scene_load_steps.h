#pragma once

// The scene steps the pack loader and project load call that live beside the lighting precalculation,
// the light split and the object buffers. Declared here for their callers; their bodies are built
// with those subsystems.

#include <cstdint>

struct EffectBuffer;
struct MeshObject;
struct SceneContext;

// The sun's occluder volumes (sunOccluders), rebuilt.
void sceneBuildOccluders(SceneContext* scene);
// The light's occluder volumes (lightOccluders[light]); keep <= 0 leaves the list as it is.
void sceneBuildLightOccluders(SceneContext* scene, int32_t light, float keep, float rangeScale);
// One step of the stepwise precalculation; true once the sequence is finished.
bool scenePrecalcStep(SceneContext* scene);
// The relighting reset before a precalculation.
void sceneResetLighting(SceneContext* scene);

// The plane-clipped buffer of a world object's precalculated copy, or the fallback when there is none.
EffectBuffer* sceneBuildPlaneClippedBuffer(SceneContext* scene, MeshObject* object, EffectBuffer* fallback);
EffectBuffer* sceneBuildPlaneClippedBufferLocked(SceneContext* scene, MeshObject* object, EffectBuffer* fallback);
void sceneBuildMorphBuffers(SceneContext* scene, int32_t index);
void sceneBuildWorldObjectBuffers(SceneContext* scene, int32_t index);
// mode 0 the ordinary build, 666 a main buffer with blend weights.
void sceneBuildAddedBuffersEx(SceneContext* scene, int32_t index, int32_t mode);
