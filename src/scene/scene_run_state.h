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
