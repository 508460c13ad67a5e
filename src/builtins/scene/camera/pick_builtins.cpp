// Pointer picking through the physics ray pick, the head-mounted display emulation driven by the
// mouse and the camera, and the box visibility tests against the view pyramid.

#include "builtins/scene/scene_access.h"
#include "builtins/scene/scene_handlers.h"

#include "device/render_device.h"
#include "device/view_matrices.h"
#include "mesh/mesh_record.h"
#include "physics/physics_probes.h"
#include "player/frame/frame_drive.h"
#include "player/window/input_state.h"
#include "player/window/view_camera.h"
#include "render/camera.h"
#include "render/drawing/draw_device.h"
#include "scene/scene_context.h"
#include "scene/vec_ops.h"
#include "script/script_records.h"

#include <cmath>
#include <iterator>
#include <memory>

namespace {

using Args = ScriptVariable*;

// The answer is a constant true: the device fills in the point and this hook has no failing case
// of its own. It has the signature that pickViewHooksInstall stores in physicsViewHooks.
bool pickRay(float x, float y, float width, float height, Vec3& point) {
    devPickRay(drawDevice(), point, x, y, width, height);
    return true;
}

bool eyePosition(Vec3& eye) {
    eye = viewCamera.eye;
    return true;
}

// The whole view serves as the rectangle, so xm and ym count in view pixels. A script that draws
// into another area names its own size through setPointerXYWH.
int32_t YUB_MSABI setPointerXY(Args a, int32_t*, const char*) {
    return physicsPickFromScreen(currentScene, float(a[0].intValue), float(a[1].intValue), float(viewWidth),
                                 float(viewHeight));
}

int32_t YUB_MSABI setPointerXYWH(Args a, int32_t*, const char*) {
    return physicsPickFromScreen(currentScene, float(a[0].intValue), float(a[1].intValue), float(a[2].intValue),
                                 float(a[3].intValue));
}

// A first argument that yields no vector gives -1 before any pick is started.
int32_t YUB_MSABI setPointerVector(Args a, int32_t*, const char*) {
    Vec3 u;
    if (!argVec3(a[0], u)) return -1;
    return physicsPickAlongVector(currentScene, u);
}

int32_t YUB_MSABI getPointerNum(Args, int32_t*, const char*) { return pointerPick.pickObject; }
int32_t YUB_MSABI getPointerNumFace(Args, int32_t*, const char*) { return pointerPick.pickFace; }
int32_t YUB_MSABI getPointerVector(Args a, int32_t*, const char*) { return setArgVec3(a[0], pointerPick.pickPoint) ? 0 : -1; }
// This and isPointerAdded read the same pickKind, 1 for one and 2 for the other. Any other kind
// gives 0 from both, so a script needs both answers to tell that neither sort was picked.
int32_t YUB_MSABI isPointerWorld(Args, int32_t*, const char*) { return pointerPick.pickKind == 1 ? 1 : 0; }
int32_t YUB_MSABI isPointerAdded(Args, int32_t*, const char*) { return pointerPick.pickKind == 2 ? 1 : 0; }

// The direction runs from the camera eye through the mouse pixel: the device turns the pixel into
// a point, and the eye is subtracted before normalizing. No physics pick is made here and
// pointerPick stays as it was.
int32_t YUB_MSABI getPickVector(Args a, int32_t*, const char*) {
    Vec3 point;
    devPickRay(drawDevice(), point, float(inputState.mouseX), float(inputState.mouseY), float(viewWidth),
               float(viewHeight));
    Vec3 d = sv::sub(point, viewCamera.eye);
    vec3Normalize(d);
    return setArgVec3(a[0], d) ? 0 : -1;
}

int32_t YUB_MSABI xVirtual(Args, int32_t*, const char*) { return int32_t(inputState.virtualMouseX); }
int32_t YUB_MSABI yVirtual(Args, int32_t*, const char*) { return int32_t(inputState.virtualMouseY); }

// The emulated display draws one eye, the first, every frame.
int32_t YUB_MSABI getVREye(Args, int32_t*, const char*) { return 0; }

// The sign of projection element 8 is dropped, then it is scaled and offset before the cast cuts
// the fraction. An element of 0.25 or -0.25 gives 250 + 10 = 260, and a centred projection with 0
// gives 10.
int32_t YUB_MSABI getVRDecal(Args, int32_t*, const char*) {
    return int32_t(std::fabs(drawDevice().projection.m[8]) * 1000.0f + 10.0f);
}

// The finger, a[1], chooses the mouse button: 2 reads the right one, any other value the left one.
// The hand in a[0] is not read, so both hands answer alike.
int32_t YUB_MSABI getVRHandsInfos(Args a, int32_t*, const char*) {
    const int32_t button = a[1].intValue == 2 ? inputState.rightButton : inputState.leftButton;
    return button != 0 ? 1 : 0;
}

// This unit vector comes from the current scene's own eye and target, not from viewCamera, which
// the picking and box tests use. The hand position, angles and matrix are all built on it.
Vec3 cameraDirection() {
    Vec3 d = sv::sub(currentScene->cameraTarget, currentScene->cameraEye);
    vec3Normalize(d);
    return d;
}

// The hand is placed one unit ahead of the eye when the nearest added object is less than 2 units
// away, and at the zero vector otherwise. With the nearest object at 1.5 the result is eye +
// direction; at 5 it is (0, 0, 0). Finger 3 overrides both cases with the eye itself.
int32_t YUB_MSABI getVRHandsPosition(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    const Vec3 eye = s->cameraEye;
    Vec3 pos{};
    float nearest = 10000.0f;
    bool any = false;
    // The loop is bounded by the array size as well as by addedCount, and empty slots are skipped,
    // since a slot below the count may hold null.
    for (int32_t i = 0; i < s->addedCount && i < SCENE_OBJECTS; ++i) {
        const MeshObject* o = s->addedObjects[i];
        if (o == nullptr) continue;
        any = true;
        const Mat4& m = o->worldMatrix;
        // Elements 12, 13 and 14 hold the translation, so the distance is measured to the object's
        // origin and not to its surface.
        const float d = vec3Length(sv::sub(Vec3{m.m[12], m.m[13], m.m[14]}, eye));
        if (d < nearest) nearest = d;
    }
    if (any && nearest < 2.0f) pos = sv::add(eye, cameraDirection());
    if (a[1].intValue == 3) pos = eye;
    return setArgVec3(a[2], pos) ? 0 : -1;
}

int32_t YUB_MSABI getVRHandEulers(Args a, int32_t*, const char*) {
    const Vec3 d = cameraDirection();
    const float x = d.z / d.x;
    // The angle around y is worked out in radians and handed over in degrees. With d = (0.6, 0,
    // 0.8) the ratio is 1.333 and the result about 53.1; with d = (0.6, 0, -0.8) the second form
    // gives 360 - 53.1, about 306.9.
    const float angle = d.z > 0.0f ? std::atan(x) : 2.0f * 3.14159265f - std::atan(-x);
    return setArgVec3(a[1], Vec3{0.0f, angle * 57.295776f, 0.0f}) ? 0 : -1;
}

// The emulated hand sits one unit from the scene eye along the view direction, with its z axis
// turned to that direction. Both matrix built-ins start from this one.
Mat4 handMatrix() {
    const Vec3 d = cameraDirection();
    Mat4 m;
    mat4Identity(m);
    mat4OrientZToDir(m, sv::add(currentScene->cameraEye, d), d);
    return m;
}

int32_t YUB_MSABI getVRHandMatrix(Args a, int32_t*, const char*) { return setArgScriptMatrix(a[1], handMatrix()) ? 0 : -1; }

int32_t YUB_MSABI getVRHandMatrixOrientation(Args a, int32_t*, const char*) {
    Mat4 m = handMatrix();
    // Script elements 12, 13, 14 are engine elements 3, 7, 11.
    m.m[3] = m.m[7] = m.m[11] = 0.0f;
    m.m[15] = 1.0f;
    return setArgScriptMatrix(a[1], m) ? 0 : -1;
}

// The comparisons are strict, so an eye exactly on a face counts as outside. Both visibility tests
// ask this first and answer 1 without fetching the frustum.
bool eyeInside(const Vec3& lo, const Vec3& hi) {
    const Vec3& e = viewCamera.eye;
    return e.x > lo.x && e.x < hi.x && e.y > lo.y && e.y < hi.y && e.z > lo.z && e.z < hi.z;
}

void boxCorners(const Vec3& lo, const Vec3& hi, Vec3 (&out)[8]) {
    // Each bit of k chooses lo or hi on one axis, which covers the eight combinations. For k = 5,
    // bits 0 and 2 are set, giving (hi.x, lo.y, hi.z).
    for (int k = 0; k < 8; ++k) out[k] = Vec3{(k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z};
}

// A box is hidden only when all eight corners lie behind the same face. Corners that are split
// between faces are not enough, so the test leans towards visible: a large box near an edge of the
// pyramid can answer 1 while lying outside it.
int32_t boxVisible(const Vec3& lo, const Vec3& hi) {
    if (eyeInside(lo, hi)) return 1;
    // The returned array belongs to the caller. The unique_ptr releases it on the early return
    // inside the loop as well as at the end.
    const std::unique_ptr<Vec3[]> frustum(devFrustumPoints(drawDevice()));
    Vec3 corners[8];
    boxCorners(lo, hi, corners);
    for (int32_t face = 0; face < 4; ++face) {
        bool allBehind = true;
        for (const Vec3& c : corners) allBehind = allBehind && testPointBehindFacePlane(face, c, frustum.get());
        if (allBehind) return 0;
    }
    return 1;
}

int32_t YUB_MSABI isBoxVisible(Args a, int32_t*, const char*) {
    Vec3 lo, hi;
    // An argument that yields no vector gives 0, the same answer as a hidden box.
    if (!argVec3(a[0], lo) || !argVec3(a[1], hi)) return 0;
    return boxVisible(lo, hi);
}

int32_t YUB_MSABI isBoxPositionVisible(Args a, int32_t*, const char*) {
    Vec3 pos, lo, hi;
    if (!argVec3(a[0], pos) || !argVec3(a[1], lo) || !argVec3(a[2], hi)) return 0;
    // The bounds are relative to the position. With pos (10, 0, 0) and bounds of -1 to 1 on each
    // axis, the box tested runs from (9, -1, -1) to (11, 1, 1).
    return boxVisible(sv::add(pos, lo), sv::add(pos, hi));
}

// This is a coarser test than boxVisible: it uses a single plane through the eye, facing the
// middle of the view, and one corner ahead of it is enough. A box far to the side can pass here
// and fail there.
int32_t YUB_MSABI isBoxVisiblePlane(Args a, int32_t*, const char*) {
    Vec3 lo, hi;
    if (!argVec3(a[0], lo) || !argVec3(a[1], hi)) return 0;
    if (eyeInside(lo, hi)) return 1;
    const std::unique_ptr<Vec3[]> frustum(devFrustumPoints(drawDevice()));
    const Vec3& eye = viewCamera.eye;
    Vec3 mean{};
    // Points 1 to 4 are averaged into the middle of the view; point 0 stays out of the mean.
    for (int k = 1; k <= 4; ++k) mean = sv::add(mean, frustum[k]);
    Vec3 d = sv::sub(Vec3{mean.x * 0.25f, mean.y * 0.25f, mean.z * 0.25f}, eye);
    vec3Normalize(d);
    // The offset b puts the plane through the eye. With d = (0, 0, 1) and the eye at z = 5, b is
    // 5: a corner at z = 6 gives 1 and counts as visible, while one at z = 5 gives 0 and does not.
    const float b = vec3Dot(d, eye);
    Vec3 corners[8];
    boxCorners(lo, hi, corners);
    for (const Vec3& c : corners)
        if (vec3Dot(d, c) - b > 0.0f) return 1;
    return 0;
}

// The handlers index their arguments by position, so the parameter order in each signature must
// match the a[n] that the handler reads.
const BuiltinIntRow pickIntRows[] = {
    {"int setPointerXY(int xm,int ym)", setPointerXY},
    {"int setPointerXYWH(int xm,int ym,int sx,int sy)", setPointerXYWH},
    {"int setPointerVector(vector u)", setPointerVector},
    {"int getPointerNum()", getPointerNum},
    {"int getPointerNumFace()", getPointerNumFace},
    {"int getPointerVector(vector res)", getPointerVector},
    {"int isPointerWorld()", isPointerWorld},
    {"int isPointerAdded()", isPointerAdded},
    {"int getPickVector(vector pick)", getPickVector},
    {"int xVirtual()", xVirtual},
    {"int yVirtual()", yVirtual},
    {"int getVREye()", getVREye},
    {"int getVRDecal()", getVRDecal},
    {"int getVRHandsInfos(int hand,int finger)", getVRHandsInfos},
    {"int getVRHandsPosition(int hand,int finger,vector pos)", getVRHandsPosition},
    {"int getVRHandEulers(int hand,vector v)", getVRHandEulers},
    {"int getVRHandMatrix(int hand,matrix m)", getVRHandMatrix},
    {"int getVRHandMatrixOrientation(int hand,matrix m)", getVRHandMatrixOrientation},
    {"int isBoxVisible(vector mini,vector maxi)", isBoxVisible},
    {"int isBoxPositionVisible(vector pos,vector mini,vector maxi)", isBoxPositionVisible},
    {"int isBoxVisiblePlane(vector mini,vector maxi)", isBoxVisiblePlane},
};

}  // namespace

// These two pointers let the physics pick reach the device's ray and the camera eye without
// calling this code by name.
void pickViewHooksInstall() {
    physicsViewHooks.pickRay = pickRay;
    physicsViewHooks.eyePosition = eyePosition;
}

// The table has static storage, so the returned pointer stays valid. The null and 0 stand for an
// absent float table.
BuiltinRowList pickBuiltinRows() { return {pickIntRows, int32_t(std::size(pickIntRows)), nullptr, 0}; }
