#pragma once

// Bounds-checked reads of the main scene's object tables and the small vector sums the frame's draws
// share: a count is never read past the table, an index outside its table gives no object.

#include "foundation/maths/mat4.h"
#include "foundation/maths/vec.h"
#include "scene/scene_context.h"

#include <algorithm>

inline int32_t sceneTableCount(int32_t count) { return std::clamp(count, 0, SCENE_OBJECTS); }

inline MeshObject* mainWorldObject(int32_t i) {
    return i >= 0 && i < sceneTableCount(mainScene.worldCount) ? mainScene.worldObjects[i] : nullptr;
}
inline MeshObject* mainAddedObject(int32_t i) {
    return i >= 0 && i < sceneTableCount(mainScene.addedCount) ? mainScene.addedObjects[i] : nullptr;
}

// Rotation by Euler angles in degrees, then translation to the position.
inline Mat4 placementMatrix(const Vec3& rotation, const Vec3& position) {
    Mat4 m;
    mat4Identity(m);
    mat4RotateEulerDeg(m, rotation.x, rotation.y, rotation.z);
    mat4AddTranslationVec(m, position);
    return m;
}

inline Vec3 vecAdd(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 vecSub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 vecScale(const Vec3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
