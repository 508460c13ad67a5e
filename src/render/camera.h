#pragma once

// The orbit camera: the eye placed from two angles (1/4096 of a turn) and a distance around the
// target, the wheel zoom with inertia, the target following the selected object of the current scene,
// the eye and target overrides of the camera settings, and the view and derived matrices.
//
// The eye, target and target offset are viewCamera's (player/window/view_camera.h), the placement settings
// cameraPlacement's (player/window/view_input.h) and the view matrix the player's viewMatrix. The main
// scene's orbit is viewCamera's yaw, pitch and zoom; a secondary scene keeps its own in its record.

#include "foundation/maths/mat4.h"
#include "foundation/maths/vec.h"

#include <cstdint>

struct SceneContext;

inline constexpr float CAMERA_ANGLE_TO_RADIANS = 0.0015339808f;  // 2 pi / 4096
inline constexpr float CAMERA_DEGREES_TO_ANGLE = 11.377778f;     // 4096 / 360
inline constexpr float CAMERA_MIN_ZOOM = 0.5f;

// Position mode: the orbit takes cameraTheta, cameraPhi (1/4096 turn) and cameraPositionZoom.
extern uint8_t cameraPositionMode;
extern float cameraTheta;
extern float cameraPhi;
extern float cameraPositionZoom;
// The zoom velocity the wheel feeds; the same value the player's own wheel zoom keeps.
extern float& cameraZoomInertia;

// W x V, W x V x P, W x V x P x S, V x P and V x P x S of the device's kept matrices, as the last
// cameraApplySettings left them.
extern Mat4 matWorldView;
extern Mat4 matWorldViewProj;
extern Mat4 matWorldViewProjViewport;
extern Mat4 matViewProj;
extern Mat4 matViewProjViewport;

// Where a scene keeps its orbit: the main scene's in viewCamera, a secondary scene's in its record.
struct CameraOrbit {
    int32_t* xdep;  // yaw
    int32_t* ydep;  // pitch
    float* zoom;
};
CameraOrbit cameraOrbitOf(SceneContext* scene);

// viewCamera.eye = the orbit offset of the main scene's angles and distance (the distance raised to
// 0.5 and stored back first, also in position mode).
void cameraComputeDirection();
// The wheel zoom of the current scene, then (unless the script owns the camera during a run) the
// target moved to the selected object plus the target offset and the eye made absolute.
void cameraFollowTarget();
// Both steps above, the overrides of cameraPlacement, the result stored in viewCamera, the placement
// copies and the current scene's camera, then viewMatrix, the device view and the derived matrices.
void cameraApplySettings();
// Side plane `face` (0 to 3) of the view pyramid through corners[0] (the eye) and two of the frustum
// corners corners[1..4]: true when the point lies on the plane or behind it (also for NaN and a
// degenerate face). A face outside 0 to 3 names no plane: false.
bool testPointBehindFacePlane(int32_t face, const Vec3& point, const Vec3* corners);
