#pragma once

// The camera placement that re-targets without recomputing the orbit: the eye keeps its value unless
// the scene's camera, a followed object, a clone target, a focus point or tracking places it.

struct SceneContext;

// Places viewCamera's eye and target from the camera settings and scene's objects (follow, focus and
// target numbers outside the scene's added count are ignored) and records them as the last placement.
void cameraResetTargetPlacement(const SceneContext* scene);
