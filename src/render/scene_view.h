#pragma once

// A scene's stored camera and view matrix, and the flag that its objects are drawn mirrored.

#include "foundation/maths/vec.h"

#include <cstdint>

struct SceneContext;

// The scene's cameraEye and cameraTarget become eye and target; sceneView = the look-at of them
// (roll 0) x the scene's viewTransform.
void setSceneViewMatrices(SceneContext* scene, const Vec3& eye, const Vec3& target);
// reflectionPlaneFlag = the low byte of value (1: the object draws flip their cull mode).
void setReflectionPlaneFlag(SceneContext* scene, int32_t value);
