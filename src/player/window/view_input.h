#pragma once

// The viewer camera and the mouse bookkeeping that run before each frame (the view refreshed on the
// device, the left button's double click, the default up vector, the orbit around the current object
// that the wheel zooms and a right-button drag turns), and the camera placement of the frame (the
// script's followed objects and points, then the view matrix).

#include "foundation/maths/vec.h"

#include <cstdint>

inline constexpr int32_t DOUBLE_CLICK_WINDOW = 17;  // frames between the transitions of a double click
inline constexpr int32_t DOUBLE_CLICK_FRAMES = 50;  // frames the double click stays visible
inline constexpr int32_t CAMERA_MODE_FOLLOW = 1;
inline constexpr int32_t CAMERA_MODE_SCENE = 666;

extern int32_t doubleClickFrames;  // 50 after a double click; the frame driver counts it down
extern int32_t clickCounter;       // 17 after a first transition, -17 waiting for the second press
extern int32_t lastLeftButton;
extern float zoomSpeed;
extern int32_t dragState;          // 1 while a right-button drag turns the camera
extern int32_t dragLastX, dragLastY;

// What the camera built-ins set for the frame's camera placement.
struct CameraPlacement {
    Vec3 followOffset;      // the eye's offset from the target when it follows
    Vec3 focusPoint;
    int32_t focusPointSet;  // non-zero: the target is focusPoint
    int32_t cameraObject;   // added object whose position is the eye; -1 none
    int32_t focusObject;    // added object at the target; -1 none; below -1 clone (-2 - value)
    int32_t cameraMode;     // 1 the eye follows the target; 666 the scene's own camera
    float cameraRoll;       // degrees
    Vec3 cameraEyeCopy, cameraTargetCopy;  // the final eye and target of the frame
};
extern CameraPlacement cameraPlacement;
CameraPlacement cameraPlacementDefaults();

void frameInputBookkeeping();
// The eye and target placed from the settings above, then viewMatrix built from them.
void frameCameraPlacement();
