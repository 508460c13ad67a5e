#pragma once

// What a script run leaves in a scene and what a run starts from: the settings block, the run-time
// objects, the run settings and the effect a script put on an object's buffer.

struct SceneContext;

// The render and lighting settings block of source copied into destination.
void sceneCopySettings(SceneContext* destination, const SceneContext* source);
// Two bytes 0, then 10000, -1, 10000, -666, 0, 0.
void sceneResetRunSettings(SceneContext* scene);
// Every run-time object slot emptied: the object with its physics body deleted, the slot null.
void sceneFreeRunObjects(SceneContext* scene);
// The two extra run objects freed: the mesh with its physics body, and the effect buffer.
void sceneFreeRunExtras(SceneContext* scene);

// The detail pair of level 1 of the water and reflection effects: -6 and the sixth secondary surface.
constexpr int SCENE_DETAIL_LEVEL1_A = -6;
constexpr int SCENE_DETAIL_LEVEL1_B = 50043;
void sceneResetReflectionDetails(SceneContext* scene);
// A run starts from the shared MULTI vector: the scene's own values off, the shared vector
// recomputed and copied into them, and both detail pairs at level 1.
void sceneResetOwnMulti(SceneContext* scene);
// Prop bodies and physics environments (through physics; an environment goes before the copies its
// static meshes point at), then the scene's meshes made for physics.
void sceneReleasePhysics(SceneContext* scene);
