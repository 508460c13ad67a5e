/*
 * Runs the viewer's orbit camera and builds each frame's view matrix. frameInputBookkeeping hands
 * the device the current viewMatrix, then updates the double click, the zoom, the orbit and the
 * drag from inputState. frameCameraPlacement settles the eye and target from cameraPlacement and
 * rebuilds viewMatrix, which the next bookkeeping call passes on. The two share viewCamera, so an
 * eye or target that the placement settings leave alone keeps the value the orbit gave it.
 */
#include "player/window/view_input.h"

#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/view_matrices.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_record.h"
#include "player/frame/frame_drive.h"
#include "player/frame/scene_objects.h"
#include "player/frame/selection_state.h"
#include "player/run/run_control.h"
#include "player/window/input_state.h"
#include "player/window/view_camera.h"

#include <algorithm>
#include <cmath>

int32_t doubleClickFrames = 0;
int32_t clickCounter = 0;
int32_t lastLeftButton = 0;
float zoomSpeed = 0.0f;
int32_t dragState = 0;
int32_t dragLastX = 0;
int32_t dragLastY = 0;

CameraPlacement cameraPlacementDefaults() {
    CameraPlacement c{};
    // Zero would name the first added object, so both numbers need -1 to mean none.
    c.cameraObject = -1;
    c.focusObject = -1;
    return c;
}

CameraPlacement cameraPlacement = cameraPlacementDefaults();

namespace {

constexpr int32_t DRAG_UNITS_PER_PIXEL = 4;

Vec3 add(const Vec3& a, const Vec3& b) { return Vec3{a.x + b.x, a.y + b.y, a.z + b.z}; }

// The object in slot i when i names one within the table's count.
const MeshObject* objectIn(MeshObject** table, const int32_t* count, int32_t i) {
    // The count is limited to the table's slots, so a larger one cannot lead to a read past the
    // end. The slot itself may still hold null, which callers check.
    const int32_t n = std::clamp(*count, 0, SCENE_OBJECT_SLOTS);
    return table != nullptr && i >= 0 && i < n ? table[i] : nullptr;
}

const MeshObject* worldObject(int32_t i) {
    return objectIn(sceneObjects.worldObjects, sceneObjects.worldCount, i);
}
const MeshObject* addedObject(int32_t i) {
    return objectIn(sceneObjects.addedObjects, sceneObjects.addedCount, i);
}

// Press, release and press again must each follow within 17 frames. The first press sets the
// counter to 17 and it counts down; the release sets it to -17 and it counts up; a press while it
// is negative completes the double click. A counter that reaches 0 starts the sequence over.
void doubleClick() {
    const int32_t b = inputState.leftButton;
    if (b != lastLeftButton) {
        if (clickCounter == 0) {
            clickCounter = DOUBLE_CLICK_WINDOW;
        } else if (b == 0) {
            clickCounter = -DOUBLE_CLICK_WINDOW;
        } else if (clickCounter < 0) {
            doubleClickFrames = DOUBLE_CLICK_FRAMES;
            clickCounter = 0;
        }
    } else if (clickCounter < 0) {
        ++clickCounter;
    } else if (clickCounter > 0) {
        --clickCounter;
    }
    lastLeftButton = b;
}

void zoom() {
    const float dt = timeDt();
    // The speed decays by 0.8 per time unit, but not on steps of 0.5 or less. With dt at 1, one
    // wheel notch adds 0.4 to the speed, then 0.32, 0.256 and so on follow, moving the zoom by
    // about 2 in all.
    float s = dt > 0.5f ? zoomSpeed * std::pow(0.8f, dt) : zoomSpeed;
    s += dt * 4.0f * float(inputState.scroll) * 0.1f;
    // Consumed here, so a second frame before the next pump does not count the same notch again.
    inputState.scroll = 0;
    zoomSpeed = s;
    viewCamera.zoom += s * dt;
}

// The position the orbit follows; false when the target stays where it is (nothing to follow, or
// a slot without an object).
bool followedPosition(Vec3* p) {
    // A reference, because an index out of range is also corrected to 0 in the scene's own record.
    int32_t& current = *sceneObjects.currentObject;
    const int32_t worlds = *sceneObjects.worldCount;
    const int32_t addeds = *sceneObjects.addedCount;
    if (plantSelection != 0)
        return current >= 0 && current < *sceneObjects.plantCount && sceneObjects.plantPosition(current, p);
    const MeshObject* o = nullptr;
    if (currentObjectKind == 0 && worlds > 0) {
        if (current < 0 || current >= worlds) current = 0;
        o = worldObject(current);
    } else if (addeds <= 0) {
        return false;
    } else if (current < 0 || current > addeds) {
        // The index equal to the count is valid and stands for the origin. With 3 added objects,
        // 0..2 name objects, 3 is the origin, and 4 resets the index and answers with world object
        // 0, or the origin if there is none.
        current = 0;
        if (worlds <= 0) {
            *p = Vec3{0, 0, 0};
            return true;
        }
        o = worldObject(0);
    } else if (current == addeds) {
        *p = Vec3{0, 0, 0};
        return true;
    } else {
        o = addedObject(current);
    }
    if (o == nullptr) return false;
    *p = o->position;
    return true;
}

void drag() {
    if (inputState.rightButton == 0) {
        dragState = 0;
        return;
    }
    // The first frame of a drag only records the mouse position; otherwise the camera would jump
    // by the distance moved since the last drag.
    if (dragState == 0) {
        dragState = 1;
    } else if (inputState.mouseX != dragLastX || inputState.mouseY != dragLastY) {
        // Angles are 1/4096 of a turn, so 10 pixels turn by 40 units and 1024 pixels make a full
        // circle.
        viewCamera.yaw += (inputState.mouseX - dragLastX) * DRAG_UNITS_PER_PIXEL;
        viewCamera.pitch += (inputState.mouseY - dragLastY) * DRAG_UNITS_PER_PIXEL;
    }
    dragLastX = inputState.mouseX;
    dragLastY = inputState.mouseY;
}

}  // namespace

void frameInputBookkeeping() {
    RenderDevice& device = renderDevice();
    viewHeight = device.height;
    devSetViewport(device, 0, 0, viewWidth, viewHeight);
    devSetProjection(device, viewWidth, viewHeight);
    devSetView(device, viewMatrix);
    doubleClick();
    setOrientUpVector(0.0f, -1.0f, 0.0f);
    // The script takes the camera over with CAMERA 1 during a run.
    const bool viewer = runControl.running == 0 || playerParam(PARAM_CAMERA) == 0;
    if (viewer) cameraComputeDirectionHook();
    // Runs after the orbit, so a wheel move shows in the eye on the next call. It also runs while
    // the script holds the camera, which keeps the scroll consumed.
    zoom();
    if (viewer) {
        Vec3 p;
        if (followedPosition(&p)) viewCamera.target = add(p, viewCamera.targetOffset);
        // Up to here the eye is relative to the target, so the target must be settled first.
        viewCamera.eye = add(viewCamera.eye, viewCamera.target);
    }
    drag();
}

void frameCameraPlacement() {
    CameraPlacement& c = cameraPlacement;
    Vec3& eye = viewCamera.eye;
    Vec3& target = viewCamera.target;
    if (c.cameraMode == CAMERA_MODE_SCENE) {
        eye = *sceneObjects.cameraEye;
        target = *sceneObjects.cameraTarget;
    } else {
        // Numbers that name no object leave the eye or the target where it was.
        if (c.cameraObject >= 0)
            if (const MeshObject* o = addedObject(c.cameraObject)) eye = o->position;
        Vec3 clone;
        if (c.focusObject >= 0) {
            if (const MeshObject* o = addedObject(c.focusObject)) target = o->position;
        } else if (c.focusObject < -1 && sceneObjects.clonePosition(-2 - c.focusObject, &clone)) {
            // Clone numbers start at -2: -2 is clone 0 and -5 is clone 3. The eye follows a clone
            // in any mode but the scene's own, replacing a camera object's position.
            target = clone;
            eye = add(target, c.followOffset);
        }
        // Tested after the objects, so a focus point wins over them for both eye and target.
        if (c.focusPointSet != 0) {
            target = c.focusPoint;
            eye = add(c.focusPoint, c.followOffset);
        }
        // Comes last because it needs the final target.
        if (c.cameraMode == CAMERA_MODE_FOLLOW) eye = add(target, c.followOffset);
    }
    c.cameraEyeCopy = eye;
    c.cameraTargetCopy = target;
    const Vec3 direction{target.x - eye.x, target.y - eye.y, target.z - eye.z};
    mat4Identity(viewMatrix);
    mat4ViewFromDir(viewMatrix, eye, direction, c.cameraRoll);
    mat4Multiply(viewMatrix, viewMatrix, *sceneObjects.viewAdjustment);
}
