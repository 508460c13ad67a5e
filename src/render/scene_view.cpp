/*
 * Keeps a scene's eye, target and view matrix in step; the product is stored, so a later change of
 * viewTransform enters sceneView only when setSceneViewMatrices runs again.
 */
#include "render/scene_view.h"

#include "foundation/maths/mat4.h"
#include "scene/scene_context.h"

void setSceneViewMatrices(SceneContext* scene, const Vec3& eye, const Vec3& target) {
    scene->cameraEye = eye;
    scene->cameraTarget = target;
    Mat4 lookAt;
    mat4Identity(lookAt);
    mat4ViewFromDir(lookAt, eye, Vec3{target.x - eye.x, target.y - eye.y, target.z - eye.z}, 0.0f);
    mat4Multiply(scene->sceneView, lookAt, scene->viewTransform);
}

void setReflectionPlaneFlag(SceneContext* scene, int32_t value) { scene->reflectionPlaneFlag = value & 0xFF; }
