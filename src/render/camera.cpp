/*
 * Turns two orbit angles and a distance into an eye and a target, then into the view matrix and
 * five products of it with the device's matrices. cameraApplySettings runs the chain, and its
 * steps pass their results on through viewCamera. cameraComputeDirection must come first: it
 * leaves the eye as an offset from the origin, which cameraFollowTarget then makes absolute by
 * adding the target.
 */
#include "render/camera.h"

#include "device/render_device.h"
#include "device/view_matrices.h"
#include "mesh/mesh_record.h"
#include "player/frame/frame_drive.h"
#include "player/run/run_control.h"
#include "player/window/input_state.h"
#include "player/window/view_camera.h"
#include "player/window/view_input.h"
#include "render/drawing/draw_device.h"
#include "render/editing_state.h"
#include "scene/frame/camera_placement.h"
#include "scene/scene_context.h"

#include <algorithm>
#include <cmath>

uint8_t cameraPositionMode = 0;
float cameraTheta = 0.0f;
float cameraPhi = 0.0f;
float cameraPositionZoom = 0.0f;
float& cameraZoomInertia = zoomSpeed;
Mat4 matWorldView;
Mat4 matWorldViewProj;
Mat4 matWorldViewProjViewport;
Mat4 matViewProj;
Mat4 matViewProjViewport;

namespace {

Vec3 add(const Vec3& a, const Vec3& b) { return Vec3{a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 sub(const Vec3& a, const Vec3& b) { return Vec3{a.x - b.x, a.y - b.y, a.z - b.z}; }

// Holds a stored count within the table's slots, so that an index below the result can be read.
int32_t tableCount(int32_t count) { return std::clamp(count, 0, SCENE_OBJECTS); }

// The position of slot n of a table, or false when the slot holds no object.
bool positionIn(MeshObject* const* table, int32_t n, Vec3* out) {
    if (table[n] == nullptr) return false;
    *out = table[n]->position;
    return true;
}

// Step 5 of the follow: the position followed; the scene's selection is reset to 0 where it names
// nothing. An empty slot, like a scene without objects, keeps the target where it is.
Vec3 followedPosition(SceneContext* s) {
    Vec3 p = viewCamera.target;
    // A reference, so the resets below are written into the scene's record and last beyond this
    // call.
    int32_t& n = s->selectedObject;
    const int32_t worlds = tableCount(s->worldCount), addeds = tableCount(s->addedCount);
    if (addedSelectionMode == 0 && worlds > 0) {
        if (n < 0 || n >= worlds) n = 0;
        positionIn(s->worldObjects, n, &p);
    } else if (addeds > 0) {
        // A selection equal to the count is accepted and aims at the origin. With 3 added objects,
        // 0 to 2 follow an object, 3 is kept and gives (0, 0, 0), while -1 or 4 is reset to 0 and
        // takes world object 0's position for this call.
        if (n < 0 || n > addeds) {
            n = 0;
            p = Vec3{0, 0, 0};
            if (worlds > 0) positionIn(s->worldObjects, 0, &p);
        } else if (n == addeds) {
            p = Vec3{0, 0, 0};
        } else {
            positionIn(s->addedObjects, n, &p);
        }
    }
    return p;
}

}  // namespace

// The pointers lead into live state, so a write through them changes that scene's orbit.
CameraOrbit cameraOrbitOf(SceneContext* scene) {
    if (scene == &mainScene) return CameraOrbit{&viewCamera.yaw, &viewCamera.pitch, &viewCamera.zoom};
    return CameraOrbit{&scene->cameraX, &scene->cameraY, &scene->cameraZoom};
}

void cameraComputeDirection() {
    const CameraOrbit orbit = cameraOrbitOf(&mainScene);
    // Stored back through the pointer, so the orbit itself changes. cameraPositionZoom is not held
    // to this minimum.
    if (*orbit.zoom < CAMERA_MIN_ZOOM) *orbit.zoom = CAMERA_MIN_ZOOM;
    float a, b, d;
    if (cameraPositionMode) {
        a = cameraPhi * CAMERA_ANGLE_TO_RADIANS;
        b = cameraTheta * CAMERA_ANGLE_TO_RADIANS;
        d = cameraPositionZoom;
    } else {
        a = float(*orbit.ydep) * CAMERA_ANGLE_TO_RADIANS;
        b = float(*orbit.xdep) * CAMERA_ANGLE_TO_RADIANS;
        d = *orbit.zoom;
    }
    // Here a is the pitch and b the yaw. Pitch 0, yaw 1024 (a quarter turn) and distance 2 give
    // about (2, 0, 0).
    viewCamera.eye = Vec3{d * std::sin(b) * std::cos(a), d * std::sin(a), d * std::cos(b) * std::cos(a)};
}

void cameraFollowTarget() {
    SceneContext* s = currentScene;
    const float dt = timeDt();
    // One wheel step with dt 1 adds 0.4 to the velocity. The scroll is cleared below so that a
    // step counts once.
    cameraZoomInertia += float(inputState.scroll) * 4.0f * dt * 0.1f;
    *cameraOrbitOf(s).zoom += cameraZoomInertia;
    inputState.scroll = 0;
    // Raising to dt keeps the decay independent of the frame rate: two frames of dt 1 and one of
    // dt 2 both leave 0.64 of the velocity.
    cameraZoomInertia *= std::pow(0.8f, dt);
    // Placed after the zoom, so the wheel still works while the script has the camera; the target
    // is left alone and the eye is not made absolute here.
    if (runControl.running && playerParam(PARAM_CAMERA) != 0) return;
    viewCamera.target = add(followedPosition(s), viewCamera.targetOffset);
    viewCamera.eye = add(viewCamera.eye, viewCamera.target);
}

void cameraApplySettings() {
    cameraComputeDirection();
    cameraFollowTarget();
    SceneContext* s = currentScene;
    // The overrides, with the current scene's selection as the added object targeted, and the copies.
    cameraResetTargetPlacement(s);
    // Read only after the placement step, so the scene's copies and the matrices include its
    // overrides.
    const Vec3 eye = viewCamera.eye, target = viewCamera.target;
    s->cameraEye = eye;
    s->cameraTarget = target;

    mat4Identity(viewMatrix);
    mat4ViewFromDir(viewMatrix, eye, sub(target, eye), cameraPlacement.cameraRoll);
    RenderDevice& device = drawDevice();
    devSetView(device, viewMatrix);
    // Each product builds on an earlier one, so these lines must keep their order.
    mat4Multiply(matWorldView, device.objectMatrix, device.cameraView);
    mat4Multiply(matWorldViewProj, matWorldView, device.mainProjection);
    mat4Multiply(matWorldViewProjViewport, matWorldViewProj, device.screenMap);
    mat4Multiply(matViewProj, device.cameraView, device.mainProjection);
    mat4Multiply(matViewProjViewport, matViewProj, device.screenMap);
}

bool testPointBehindFacePlane(int32_t face, const Vec3& point, const Vec3* corners) {
    if (face < 0 || face > 3) return false;
    const Vec3& a = corners[0];
    const Vec3& b = corners[face + 1];
    // The modulo closes the ring of four corners: face 0 uses corners 1 and 2, face 3 uses corners
    // 4 and 1.
    const Vec3& c = corners[(face + 1) % 4 + 1];
    Vec3 n;
    vec3Cross(n, sub(b, a), sub(c, a));
    vec3Normalize(n);
    const float side = vec3Dot(n, point) - vec3Dot(n, a);
    return !(side > 0.0f);
}
