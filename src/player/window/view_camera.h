#pragma once

// The camera state the shell and the key-frame animation place: eye, target and target offset, and
// the main scene's orbit (distance and two angles in 1/4096 of a turn).

#include "foundation/maths/vec.h"

#include <cstdint>

struct ViewCamera {
    Vec3 eye;           // cameraEye
    Vec3 target;        // cameraTarget
    Vec3 targetOffset;  // cameraTargetOffset
    float zoom;         // the main scene's cameraZoom
    int32_t yaw;        // cameraYaw
    int32_t pitch;      // cameraPitch
};
extern ViewCamera viewCamera;

// Places viewCamera.eye on the orbit; the render layer installs it. Until then the eye stays.
using CameraOrbitFn = void (*)();
extern CameraOrbitFn cameraComputeDirectionHook;
