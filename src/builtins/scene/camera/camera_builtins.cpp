// The camera built-ins: the orbit of the current scene, the follow, target, focus-point and track
// settings, and the immediate rebuilds that place the camera and hand its view to the device at once.
// The settings live in cameraPlacement and viewCamera; the frame applies them unless a built-in here
// does it first.

#include "builtins/scene/camera/camera_view.h"
#include "builtins/scene/scene_access.h"
#include "builtins/scene/scene_handlers.h"

#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/view_matrices.h"
#include "mesh/mesh_record.h"
#include "player/frame/frame_drive.h"
#include "player/window/view_camera.h"
#include "player/window/view_input.h"
#include "render/camera.h"
#include "render/drawing/draw_device.h"
#include "render/editing_state.h"
#include "render/scene_view.h"
#include "scene/frame/camera_placement.h"
#include "scene/scene_context.h"
#include "scene/vec_ops.h"
#include "script/script_records.h"

#include <cmath>
#include <iterator>

float textScale = 1.0f;
float particleDrawScale = 1.0f;
void renderControlsRunStartReset() {
    mainScene.staticLightingLevel = -1;
    mainScene.lightingLevelOverride = -1;
}

// The direction handed on is target minus eye, not normalised here: eye (0, 0, 10) and target (0,
// 0, 0) give (0, 0, -10). With adjust set, out is both the destination and the left operand of the
// product, so mat4Multiply has to cope with that overlap.
void cameraBuildView(Mat4& out, const Vec3& eye, const Vec3& target, float roll, bool adjust) {
    mat4Identity(out);
    mat4ViewFromDir(out, eye, Vec3{target.x - eye.x, target.y - eye.y, target.z - eye.z}, roll);
    if (adjust) mat4Multiply(out, out, currentScene->viewTransform);
}

// Changes viewMatrix only. The device keeps its former view until cameraSendView runs.
void cameraRebuildView(float roll) { cameraBuildView(viewMatrix, viewCamera.eye, viewCamera.target, roll, true); }

void cameraSendView() { devSetView(drawDevice(), viewMatrix); }

// Viewport and projection are set from the same width and height, so they agree after a change of
// window size. The view itself is left alone.
void cameraScreenViewport() {
    RenderDevice& device = drawDevice();
    devSetViewport(device, 0, 0, viewWidth, viewHeight);
    devSetProjection(device, viewWidth, viewHeight);
}

namespace {

using Args = ScriptVariable*;

// Copies of eye and target taken by setCameraV and setTargetV (retrieveCameraTarget2 puts them back).
Vec3 savedEye;
// The two copies are taken separately: a script that calls setTargetV alone leaves savedEye as an
// earlier setCameraV left it, and retrieveCameraTarget2 restores both.
Vec3 savedTarget;

CameraPlacement& placement() { return cameraPlacement; }

// The orbit offset of the current scene into the eye; a zoom below 0.5 is raised and stored first.
void orbitIntoEye() {
    // The orbit holds pointers, so the raised zoom below is written through to the value
    // getZoomCamera reads.
    const CameraOrbit orbit = cameraOrbitOf(currentScene);
    if (*orbit.zoom < CAMERA_MIN_ZOOM) *orbit.zoom = CAMERA_MIN_ZOOM;
    float a = float(*orbit.xdep) * CAMERA_ANGLE_TO_RADIANS;
    float b = float(*orbit.ydep) * CAMERA_ANGLE_TO_RADIANS;
    float d = *orbit.zoom;
    // Position mode swaps in its own angles and distance but leaves the stored orbit alone, which
    // is why unSetCameraPosition can return to that orbit just by clearing the flag.
    if (cameraPositionMode) {
        a = cameraTheta * CAMERA_ANGLE_TO_RADIANS;
        b = cameraPhi * CAMERA_ANGLE_TO_RADIANS;
        d = cameraPositionZoom;
    }
    // b is the elevation and a the turn about the y axis. With d = 10, a = b = 0 gives (0, 0, 10),
    // a quarter turn of a gives (10, 0, 0) and a quarter turn of b gives (0, 10, 0). The result is
    // an offset from the origin until placeWithOrbit adds a target to it.
    viewCamera.eye = Vec3{std::cos(b) * std::sin(a) * d, std::sin(b) * d, std::cos(b) * std::cos(a) * d};
}

const MeshObject* placedAdded(int32_t n) { return addedAt(currentScene, n); }

// Placement P1: the orbit offset, then the scene camera, the follow, the target, the focus point and
// the track, each ignoring numbers that name no added object.
void placeWithOrbit() {
    CameraPlacement& c = placement();
    SceneContext* s = currentScene;
    Vec3& eye = viewCamera.eye;
    Vec3& target = viewCamera.target;
    orbitIntoEye();
    // Scene mode uses the pair stored by setCameraV and setTargetV and skips the objects, the
    // focus point and the follow offset. The orbit eye computed above is dropped, though its zoom
    // limit has already been stored.
    if (c.cameraMode == CAMERA_MODE_SCENE) {
        eye = s->cameraEye;
        target = s->cameraTarget;
    } else {
        // Tells an absolute eye from an orbit offset. An eye taken from the camera object must not
        // have the selected object's position added to it.
        bool eyePlaced = false;
        if (const MeshObject* o = placedAdded(c.cameraObject)) {
            eye = o->position;
            eyePlaced = true;
        }
        // The sign picks the kind of target: 0 and up an added object, -1 the selected object, -2
        // and down a clone.
        if (c.focusObject >= 0) {
            if (const MeshObject* o = placedAdded(c.focusObject)) target = o->position;
        } else if (c.focusObject == -1) {
            if (const MeshObject* o = placedAdded(s->selectedObject)) {
                target = o->position;
                // Turns the orbit offset into a position: offset (0, 0, 10) around an object at
                // (5, 0, 0) gives the eye (5, 0, 10). If the selection names no added object, the
                // eye stays relative to the origin and the target keeps its last value.
                if (!eyePlaced) eye = sv::add(eye, target);
            }
        } else {
            // Focus -2 is clone 0 and -5 is clone 3. The value is at most -2 in this branch, so
            // the index cannot be negative and only the upper bound needs a test.
            const int64_t clone = -2 - int64_t(c.focusObject);
            if (clone < SCENE_CLONE_SLOTS) {
                const float* p = s->cloneSlots[clone].position;
                target = Vec3{p[0], p[1], p[2]};
                eye = sv::add(c.followOffset, target);
            }
        }
        // A focus point overrides whatever target was found above, and the eye with it. It uses
        // followOffset even when the mode is not follow.
        if (c.focusPointSet != 0) {
            target = c.focusPoint;
            eye = sv::add(c.focusPoint, c.followOffset);
        }
        // Comes last so that it works from the target that won, and it also replaces an eye taken
        // from the camera object. Target (5, 0, 0) with offset (0, 2, -6) puts the eye at (5, 2,
        // -6).
        if (c.cameraMode == CAMERA_MODE_FOLLOW) eye = sv::add(target, c.followOffset);
    }
    // retrieveCameraTarget reads these copies, so they have to hold the finished placement and not
    // a step on the way.
    c.cameraEyeCopy = eye;
    c.cameraTargetCopy = target;
}

// Callers set the eye and target first, as the matrix is built from viewCamera. The fixed 0 lets a
// handler return this call directly as its success value.
int32_t rebuildAndSend(float roll) {
    cameraRebuildView(roll);
    cameraSendView();
    return 0;
}

// Only the orbit is stored; the view changes at the next placement. A zoom of 0 is kept as 0 here
// and raised by orbitIntoEye when the orbit is used.
int32_t YUB_MSABI camera(Args a, int32_t*, const char*) {
    const CameraOrbit orbit = cameraOrbitOf(currentScene);
    *orbit.xdep = a[0].intValue;
    *orbit.ydep = a[1].intValue;
    *orbit.zoom = float(a[2].intValue);
    return 0;
}

int32_t YUB_MSABI setXYDep(Args a, int32_t*, const char*) {
    const CameraOrbit orbit = cameraOrbitOf(currentScene);
    *orbit.xdep = a[0].intValue;
    *orbit.ydep = a[1].intValue;
    return 0;
}

int32_t YUB_MSABI setZoom(Args a, int32_t*, const char*) {
    *cameraOrbitOf(currentScene).zoom = a[0].floatValue;
    return 0;
}

int32_t YUB_MSABI getXCamera(Args, int32_t*, const char*) { return *cameraOrbitOf(currentScene).xdep; }
int32_t YUB_MSABI getYCamera(Args, int32_t*, const char*) { return *cameraOrbitOf(currentScene).ydep; }
float YUB_MSABI getZoomCamera(Args, int32_t*, const char*) { return *cameraOrbitOf(currentScene).zoom; }

// Angles arrive in degrees and are stored in the same units as the orbit's xdep and ydep, so
// orbitIntoEye can convert either source with one factor. The roll goes into the shared placement
// and stays there after unSetCameraPosition.
int32_t YUB_MSABI cameraPosition(Args a, int32_t*, const char*) {
    cameraPositionMode = 1;
    cameraTheta = a[0].floatValue * CAMERA_DEGREES_TO_ANGLE;
    cameraPhi = a[1].floatValue * CAMERA_DEGREES_TO_ANGLE;
    cameraPositionZoom = a[2].floatValue;
    placement().cameraRoll = a[3].floatValue;
    return 0;
}

int32_t YUB_MSABI unSetCameraPosition(Args, int32_t*, const char*) {
    cameraPositionMode = 0;
    return 0;
}

int32_t YUB_MSABI setRoll(Args a, int32_t*, const char*) {
    placement().cameraRoll = a[0].floatValue;
    return 0;
}

// Selects a world object, while focusAdded selects an added one; addedSelectionMode records which
// kind the number in selectedObject means. The number is checked first, so a bad one leaves the
// old selection in place.
int32_t YUB_MSABI focus(Args a, int32_t*, const char*) {
    if (worldAt(currentScene, a[0].intValue) == nullptr) return -1;
    addedSelectionMode = 0;
    currentScene->selectedObject = a[0].intValue;
    return 0;
}

// Clears each setting that would outrank the selection in placeWithOrbit, so that the branch for
// focus -1 is the one that runs. followOffset is kept.
int32_t YUB_MSABI focusAdded(Args a, int32_t*, const char*) {
    if (addedAt(currentScene, a[0].intValue) == nullptr) return -1;
    CameraPlacement& c = placement();
    c.cameraObject = -1;
    c.focusPointSet = 0;
    c.cameraMode = 0;
    c.focusObject = -1;
    addedSelectionMode = 1;
    currentScene->selectedObject = a[0].intValue;
    return 0;
}

// The eye then sits at the point plus followOffset, so cameraTrack decides the viewing distance.
// The point holds until focusAdded, cameraAdded, targetAdded or one of the camerAdded calls clears
// it, and placeWithOrbit ignores it in scene mode.
int32_t YUB_MSABI focusXYZ(Args a, int32_t*, const char*) {
    CameraPlacement& c = placement();
    c.focusPointSet = 1;
    c.focusObject = -1;
    c.focusPoint = Vec3{a[0].floatValue, a[1].floatValue, a[2].floatValue};
    return 0;
}

// -1 detaches the camera from its object and needs no lookup. A number that names nothing returns
// -1 before any setting changes.
int32_t YUB_MSABI cameraAdded(Args a, int32_t*, const char*) {
    const int32_t n = a[0].intValue;
    if (n != -1 && addedAt(currentScene, n) == nullptr) return -1;
    placement().focusPointSet = 0;
    placement().cameraObject = n;
    return 0;
}

// -1 none, an added object, or clone k as -2 - k.
int32_t YUB_MSABI targetAdded(Args a, int32_t*, const char*) {
    const int32_t n = a[0].intValue;
    // Uses the same arithmetic and bound as placeWithOrbit, so a clone number accepted here is
    // also found there: -2 is clone 0, -4 is clone 2.
    const bool clone = n <= -2 && -2 - int64_t(n) < SCENE_CLONE_SLOTS;
    if (n != -1 && !clone && addedAt(currentScene, n) == nullptr) return -1;
    placement().focusPointSet = 0;
    placement().focusObject = n;
    return 0;
}

// The offset is relative to the target, so the eye moves along with it. Setting this mode also
// ends scene mode.
int32_t YUB_MSABI cameraTrack(Args a, int32_t*, const char*) {
    placement().cameraMode = CAMERA_MODE_FOLLOW;
    placement().followOffset = Vec3{a[0].floatValue, a[1].floatValue, a[2].floatValue};
    return 0;
}

// The offset itself survives and still places the eye for a focus point or a clone target.
int32_t YUB_MSABI noCameraTrack(Args, int32_t*, const char*) {
    placement().cameraMode = 0;
    return 0;
}

Mat4 rotationOf(const MeshObject* o) {
    Mat4 r;
    mat4Identity(r);
    mat4RotateEulerVecDeg(r, o->rotation);
    return r;
}

// The eye one unit behind added object add along its local axis `row`, tracking it.
int32_t cameraBehindAdded(Args a, int row) {
    const MeshObject* o = addedAt(currentScene, a[0].intValue);
    if (o == nullptr) return -1;
    const Mat4 r = rotationOf(o);
    CameraPlacement& c = placement();
    // The same settings as in focusAdded are cleared, so the target becomes the selected object.
    // Follow mode is switched on only after the offset is ready.
    c.cameraMode = 0;
    c.focusPointSet = 0;
    c.cameraObject = -1;
    c.focusObject = -1;
    addedSelectionMode = 1;
    currentScene->selectedObject = a[0].intValue;
    // Each axis takes four floats, so row 2 reads m[8] to m[10]. For an unrotated object that axis
    // is (0, 0, 1) and the offset (0, 0, -1). The offset is a snapshot: the camera follows the
    // object's later moves, but a later turn needs another call.
    c.followOffset = Vec3{-(r.m[4 * row] + r.m[12]), -(r.m[4 * row + 1] + r.m[13]), -(r.m[4 * row + 2] + r.m[14])};
    c.cameraMode = CAMERA_MODE_FOLLOW;
    return 0;
}

int32_t YUB_MSABI camerAddedX(Args a, int32_t*, const char*) { return cameraBehindAdded(a, 0); }
int32_t YUB_MSABI camerAddedY(Args a, int32_t*, const char*) { return cameraBehindAdded(a, 1); }
int32_t YUB_MSABI camerAddedZ(Args a, int32_t*, const char*) { return cameraBehindAdded(a, 2); }

// Hands the object's rotated local axis to the script's vector and leaves the camera settings
// alone.
int32_t cameraObjectAxis(Args a, int row) {
    const MeshObject* o = addedAt(currentScene, a[0].intValue);
    if (o == nullptr) return -1;
    const Mat4 r = rotationOf(o);
    setArgVec3(a[1], Vec3{r.m[4 * row], r.m[4 * row + 1], r.m[4 * row + 2]});
    return 0;
}

int32_t YUB_MSABI cameraObjectX(Args a, int32_t*, const char*) { return cameraObjectAxis(a, 0); }
int32_t YUB_MSABI cameraObjectY(Args a, int32_t*, const char*) { return cameraObjectAxis(a, 1); }
int32_t YUB_MSABI cameraObjectZ(Args a, int32_t*, const char*) { return cameraObjectAxis(a, 2); }

// Writes the live eye and not the placement, so it shows at once but lasts only until the camera
// is next placed from its settings. setCameraV is the lasting form.
int32_t YUB_MSABI setCamera(Args a, int32_t*, const char*) {
    viewCamera.eye = Vec3{a[0].floatValue, a[1].floatValue, a[2].floatValue};
    return rebuildAndSend(placement().cameraRoll);
}

int32_t YUB_MSABI setTarget(Args a, int32_t*, const char*) {
    viewCamera.target = Vec3{a[0].floatValue, a[1].floatValue, a[2].floatValue};
    return rebuildAndSend(placement().cameraRoll);
}

// The live eye is saved before the mode changes, for retrieveCameraTarget2. Nothing is sent to the
// device here. Scene mode uses both stored vectors, so after this call alone the target is
// whatever cameraTarget already held.
int32_t YUB_MSABI setCameraV(Args a, int32_t*, const char*) {
    Vec3 v;
    if (!argVec3(a[0], v)) return -1;
    savedEye = viewCamera.eye;
    placement().cameraMode = CAMERA_MODE_SCENE;
    currentScene->cameraEye = v;
    return 0;
}

int32_t YUB_MSABI setTargetV(Args a, int32_t*, const char*) {
    Vec3 v;
    if (!argVec3(a[0], v)) return -1;
    savedTarget = viewCamera.target;
    placement().cameraMode = CAMERA_MODE_SCENE;
    currentScene->cameraTarget = v;
    return 0;
}

// getCamera and getTarget read the pair stored in the scene; the Basic versions read the live one.
// A position given to setCamera therefore shows up only in getCameraBasic.
int32_t YUB_MSABI getCamera(Args a, int32_t*, const char*) { return setArgVec3(a[0], currentScene->cameraEye) ? 0 : -1; }
int32_t YUB_MSABI getTarget(Args a, int32_t*, const char*) { return setArgVec3(a[0], currentScene->cameraTarget) ? 0 : -1; }
int32_t YUB_MSABI getCameraBasic(Args a, int32_t*, const char*) { return setArgVec3(a[0], viewCamera.eye) ? 0 : -1; }
int32_t YUB_MSABI getTargetBasic(Args a, int32_t*, const char*) { return setArgVec3(a[0], viewCamera.target) ? 0 : -1; }

int32_t YUB_MSABI restoreCameraSettings(Args, int32_t*, const char*) {
    cameraApplySettings();
    return 0;
}

int32_t YUB_MSABI cameraViewUpdate(Args, int32_t*, const char*) {
    // Has to come first, because it writes the eye and target from which the matrix is then built.
    placeWithOrbit();
    cameraRebuildView(placement().cameraRoll);
    cameraScreenViewport();
    cameraSendView();
    return 0;
}

int32_t YUB_MSABI resetCameraTargetView(Args, int32_t*, const char*) {
    cameraResetTargetPlacement(currentScene);
    return rebuildAndSend(placement().cameraRoll);
}

int32_t YUB_MSABI setOwnView(Args a, int32_t*, const char*) {
    Vec3 eye, target;
    // Both vectors are read before anything is changed, so a bad second argument does not leave
    // half a view behind.
    if (!argVec3(a[0], eye) || !argVec3(a[1], target)) return -1;
    CameraPlacement& c = placement();
    // The live pair must be copied before it is overwritten below. Two calls in a row leave the
    // first own view in the copies, and retrieveCameraTarget then returns to that one.
    c.cameraEyeCopy = viewCamera.eye;
    c.cameraTargetCopy = viewCamera.target;
    viewCamera.eye = eye;
    viewCamera.target = target;
    setSceneViewMatrices(currentScene, eye, target);
    // The roll serves this view only. cameraRoll is untouched, so retrieveCameraTarget comes back
    // with the former roll.
    return rebuildAndSend(a[2].floatValue);
}

int32_t YUB_MSABI retrieveCameraTarget(Args, int32_t*, const char*) {
    CameraPlacement& c = placement();
    viewCamera.eye = c.cameraEyeCopy;
    viewCamera.target = c.cameraTargetCopy;
    c.cameraMode = 0;
    setSceneViewMatrices(currentScene, viewCamera.eye, viewCamera.target);
    return rebuildAndSend(c.cameraRoll);
}

// Goes back to the copies made by setCameraV and setTargetV, whereas retrieveCameraTarget uses
// those made by setOwnView or the last placement. Leaving scene mode keeps the next placement from
// bringing the stored pair back.
int32_t YUB_MSABI retrieveCameraTarget2(Args, int32_t*, const char*) {
    viewCamera.eye = savedEye;
    viewCamera.target = savedTarget;
    placement().cameraMode = 0;
    return rebuildAndSend(placement().cameraRoll);
}

// Builds into a local matrix without the scene's adjustment, so viewMatrix and viewCamera still
// describe the normal camera. setCameraTargetView ends the detour by sending viewMatrix again.
int32_t YUB_MSABI setCameraTarget(Args a, int32_t*, const char*) {
    Vec3 eye, target;
    if (!argVec3(a[0], eye) || !argVec3(a[1], target)) return -1;
    Mat4 view;
    cameraBuildView(view, eye, target, a[2].floatValue, false);
    devSetView(drawDevice(), view);
    return 0;
}

int32_t YUB_MSABI setCameraTargetView(Args, int32_t*, const char*) {
    cameraSendView();
    return 0;
}

// Rows are looked up by this declaration text, so spelling, spacing and capitals are part of the
// key. That is why camerAddedX keeps its form and why some handlers appear under two spellings.
const BuiltinIntRow cameraIntRows[] = {
    {"int camera(int xdep,int ydep,int zoom)", camera},
    {"int setXYDep(int xdep,int ydep)", setXYDep},
    {"int setZoom(float zoom)", setZoom},
    {"int getXCamera()", getXCamera},
    {"int getYCamera()", getYCamera},
    {"int cameraPosition(float theta,float phi,float zoom,float roll)", cameraPosition},
    {"int unSetCameraPosition()", unSetCameraPosition},
    {"int setRoll(float roll)", setRoll},
    {"int focus(int n)", focus},
    {"int Focus(int n)", focus},
    {"int focusAdded(int n)", focusAdded},
    {"int FocusAdded(int n)", focusAdded},
    {"int focusXYZ(float x,float y,float z)", focusXYZ},
    {"int FocusXYZ(float x,float y,float z)", focusXYZ},
    {"int cameraAdded(int n)", cameraAdded},
    {"int targetAdded(int n)", targetAdded},
    {"int cameraTrack(float x,float y,float z)", cameraTrack},
    {"int CameraTrack(float x,float y,float z)", cameraTrack},
    {"int noCameraTrack()", noCameraTrack},
    {"int camerAddedX(int add)", camerAddedX},
    {"int camerAddedY(int add)", camerAddedY},
    {"int camerAddedZ(int add)", camerAddedZ},
    {"int cameraObjectX(int add,vector dir)", cameraObjectX},
    {"int cameraObjectY(int add,vector dir)", cameraObjectY},
    {"int cameraObjectZ(int add,vector dir)", cameraObjectZ},
    {"int setCamera(float x,float y,float z)", setCamera},
    {"int setTarget(float x,float y,float z)", setTarget},
    {"int setCameraV(vector camera)", setCameraV},
    {"int setTargetV(vector target)", setTargetV},
    {"int getCamera(vector camera)", getCamera},
    {"int getTarget(vector target)", getTarget},
    {"int getCameraBasic(vector v)", getCameraBasic},
    {"int getTargetBasic(vector v)", getTargetBasic},
    {"int restoreCameraSettings()", restoreCameraSettings},
    {"int cameraViewUpdate()", cameraViewUpdate},
    {"int resetCameraTargetVIEW()", resetCameraTargetView},
    {"int setOwnView(vector camera,vector target,float roll)", setOwnView},
    {"int retrieveCameraTarget()", retrieveCameraTarget},
    {"int retrieveCameraTarget2()", retrieveCameraTarget2},
    {"int setCameraTarget(vector c,vector t,float roll)", setCameraTarget},
    {"int setCameraTargetView()", setCameraTargetView},
};

// Handlers returning a float have a different function type and so need a table of their own.
const BuiltinFloatRow cameraFloatRows[] = {
    {"float getZoomCamera()", getZoomCamera},
};

}  // namespace

BuiltinRowList cameraBuiltinRows() {
    return {cameraIntRows, int32_t(std::size(cameraIntRows)), cameraFloatRows, int32_t(std::size(cameraFloatRows))};
}
