/*
 * Places the shared view camera by trying its sources in a fixed order, where a later source
 * overwrites an earlier one and a source that names nothing leaves eye and target as they were.
 */
#include "scene/frame/camera_placement.h"

#include "mesh/mesh_record.h"
#include "player/window/view_camera.h"
#include "player/window/view_input.h"
#include "scene/scene_context.h"

namespace {

const MeshObject* addedAt(const SceneContext* s, int32_t n)
{
    return n >= 0 && n < s->addedCount && n < SCENE_OBJECTS ? s->addedObjects[n] : nullptr;
}

Vec3 sum(const Vec3& a, const Vec3& b) { return Vec3{a.x + b.x, a.y + b.y, a.z + b.z}; }

} // namespace

void cameraResetTargetPlacement(const SceneContext* s)
{
    CameraPlacement& c = cameraPlacement;
    Vec3& eye = viewCamera.eye;
    Vec3& target = viewCamera.target;
    if (c.cameraMode == CAMERA_MODE_SCENE) {
        eye = s->cameraEye;
        target = s->cameraTarget;
    } else {
        if (const MeshObject* o = addedAt(s, c.cameraObject))
            eye = o->position;
        if (const MeshObject* o = addedAt(s, s->selectedObject))
            target = o->position;
        // Numbers from -2 down name clone slots: -2 is slot 0 and -5 is slot 3. -1 falls to the
        // other branch, where addedAt returns null and the target stays.
        if (c.focusObject <= -2) {
            // Clone numbers outside the table name nothing.
            const int64_t clone = -2 - int64_t(c.focusObject);
            if (clone < SCENE_CLONE_SLOTS) {
                const float* p = s->cloneSlots[clone].position;
                target = Vec3{p[0], p[1], p[2]};
                eye = sum(c.followOffset, target);
            }
        } else if (const MeshObject* o = addedAt(s, c.focusObject)) {
            target = o->position;
        }
        if (c.focusPointSet != 0) {
            target = c.focusPoint;
            eye = sum(c.focusPoint, c.followOffset);
        }
        // This comes last because the offset has to be added to the final target, whichever source
        // chose it.
        if (c.cameraMode == CAMERA_MODE_FOLLOW)
            eye = sum(target, c.followOffset);
    }
    c.cameraEyeCopy = eye;
    c.cameraTargetCopy = target;
}
