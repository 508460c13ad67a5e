// The projection, matrix and view built-ins: focal distance and depth range, projection rebuilds,
// the device's matrices read back (transposed, as scripts hold matrices), points projected to the
// screen, planar projection matrices, a view prepared for drawing apart from the frame's camera,
// and world objects placed by matrix or vector.

#include "builtins/scene/camera/camera_view.h"
#include "builtins/scene/scene_access.h"
#include "builtins/scene/scene_handlers.h"

#include "device/draw/quad_batches.h"
#include "device/render_device.h"
#include "device/textures/render_targets.h"
#include "device/view_matrices.h"
#include "mesh/mesh_record.h"
#include "player/frame/frame_drive.h"
#include "player/window/view_camera.h"
#include "player/window/view_input.h"
#include "render/camera.h"
#include "render/drawing/draw_device.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

#include <cmath>
#include <iterator>

namespace {

using Args = ScriptVariable*;

constexpr float PI = 3.14159265f;

// The two rendering-view backups: what setViewForRendering and setMatrixViewForRendering replace.
struct RenderingViewBackup {
    // The window camera and the scene each hold their own eye and target, and these can differ.
    // All four are kept so that resetViewForRendering can put each back separately.
    Vec3 eye, sceneEye, target, sceneTarget;
    Mat4 view;
};
RenderingViewBackup viewBackup{};
// This second copy holds the window camera's eye and target only. restoreViewForRendering builds
// from it, while resetViewForRendering uses the full record.
Vec3 backupEye{}, backupTarget{};
// The stored position and rotation getPosition and getRotation read; nothing writes them.
const Vec3 storedPosition{}, storedRotation{};

// The field of view is in degrees, and dividing by 360 instead of 180 gives half the angle in
// radians. The result is half the height over the tangent of that half angle: height 1080 and fov
// 90 give 1080 / 1 * 0.5 = 540.
float focalFor(float height, float fov) { return height / std::tan(fov * PI / 360.0f) * 0.5f; }

// The height is the main view's, whatever target is selected. Only the focal distance is stored;
// the projection matrix is not rebuilt here.
int32_t YUB_MSABI setFov(Args a, int32_t*, const char*) {
    drawDevice().focal = focalFor(float(viewHeight), a[0].floatValue);
    return 0;
}

int32_t YUB_MSABI setFovBase(Args a, int32_t*, const char*) {
    RenderDevice& device = drawDevice();
    // While a secondary surface is the target, its own height is used, so the same angle spans
    // that surface from top to bottom.
    const float h = devIsBackBufferTarget(device) ? float(viewHeight) : float(devTargetHeight(device));
    device.focal = focalFor(h, a[0].floatValue);
    return 0;
}

int32_t YUB_MSABI setDistanceToScreen(Args a, int32_t*, const char*) {
    drawDevice().focal = a[0].floatValue;
    return 0;
}

float YUB_MSABI getDistanceToScreen(Args, int32_t*, const char*) { return drawDevice().focal; }

int32_t YUB_MSABI setDistancePerspective(Args a, int32_t*, const char*) {
    // A negative distance stands for the default of 768, while 0 is taken as given.
    const float d = a[0].floatValue < 0.0f ? 768.0f : a[0].floatValue;
    // The factor is 1/1920, so the distance is scaled by the view width relative to 1920. At width
    // 1920 the focal distance equals d; at width 960 a d of 768 gives 384.
    drawDevice().focal = 0.00052083336f * float(viewWidth) * d;
    return 0;
}

// Both distances are stored as given and the projection is left alone, so matrices already built
// keep the old range.
int32_t YUB_MSABI setNearFar(Args a, int32_t*, const char*) {
    drawDevice().nearPlane = a[0].floatValue;
    drawDevice().farPlane = a[1].floatValue;
    return 0;
}

float YUB_MSABI nearValue(Args, int32_t*, const char*) { return drawDevice().nearPlane; }
float YUB_MSABI farValue(Args, int32_t*, const char*) { return drawDevice().farPlane; }

// The camera settings are applied after the reset, so they act on the fresh projection.
// setProjectionXY keeps the same order.
int32_t YUB_MSABI setProjection(Args, int32_t*, const char*) {
    devResetProjection(drawDevice());
    cameraApplySettings();
    return 0;
}

int32_t YUB_MSABI setProjectionXY(Args a, int32_t*, const char*) {
    RenderDevice& device = drawDevice();
    devSetProjection(device, a[0].intValue, a[1].intValue);
    // The size is recorded after the projection call, so these fields end up with the script's
    // values whatever the call left in them.
    device.projectionWidth = a[0].intValue;
    device.projectionHeight = a[1].intValue;
    cameraApplySettings();
    return 0;
}

// Unlike the two projection built-ins above, this one does not apply the camera settings
// afterwards.
int32_t YUB_MSABI setOrthoProjection(Args a, int32_t*, const char*) {
    devSetOrtho(drawDevice(), a[0].floatValue, a[1].floatValue);
    return 0;
}

int32_t YUB_MSABI setMatrixWorldId(Args, int32_t*, const char*) {
    devSetWorldIdentity(drawDevice());
    return 0;
}

// This serves the built-ins whose matrix is their first argument. A destination that cannot take a
// matrix turns into the -1 result.
int32_t handOut(Args a, const Mat4& m) { return setArgScriptMatrix(a[0], m) ? 0 : -1; }

int32_t YUB_MSABI loadView(Args a, int32_t*, const char*) { return handOut(a, drawDevice().cameraView); }
int32_t YUB_MSABI loadViewport(Args a, int32_t*, const char*) { return handOut(a, drawDevice().screenMap); }
int32_t YUB_MSABI loadProj(Args a, int32_t*, const char*) { return handOut(a, drawDevice().projection); }
// The combined matrices here and in the next line come from globals, not from the device fields
// read above. They are not recomputed from the device's current view and projection at this point.
int32_t YUB_MSABI loadViewProj(Args a, int32_t*, const char*) { return handOut(a, matViewProj); }
int32_t YUB_MSABI loadViewProjViewport(Args a, int32_t*, const char*) { return handOut(a, matViewProjViewport); }

// p x m for a row vector, then divided by w (IEEE results when w is 0).
void transformDivide(float p[4], const Mat4& m) {
    // The products are collected in r because p is both input and output: writing p[0] early would
    // spoil the sums for the other three components.
    float r[4];
    for (int c = 0; c < 4; ++c) r[c] = p[0] * m.m[c] + p[1] * m.m[4 + c] + p[2] * m.m[8 + c] + p[3] * m.m[12 + c];
    // A result of (4, 2, 1, 2) becomes (2, 1, 0.5, 1). With a nonzero w, the next matrix in a
    // chain therefore starts from w = 1 again.
    for (int c = 0; c < 4; ++c) p[c] = r[c] / r[3];
}

void projectToScreen(Args a, float p[4]) {
    const RenderDevice& device = drawDevice();
    p[0] = a[0].floatValue;
    p[1] = a[1].floatValue;
    p[2] = a[2].floatValue;
    p[3] = 1.0f;
    // The order is fixed: world to camera, camera to projection, then projection to screen. Each
    // step takes the output of the one before.
    transformDivide(p, device.cameraView);
    transformDivide(p, device.projection);
    transformDivide(p, device.screenMap);
}

// The whole chain runs for one coordinate. A script that calls xProj and yProj for the same point
// has it computed twice, and both calls must see the same matrices to agree.
float YUB_MSABI xProj(Args a, int32_t*, const char*) {
    float p[4];
    projectToScreen(a, p);
    return p[0];
}

float YUB_MSABI yProj(Args a, int32_t*, const char*) {
    float p[4];
    projectToScreen(a, p);
    return p[1];
}

// There is one level of backup. A second set call before a reset overwrites it with the view the
// first call installed, so set and reset calls cannot be nested.
void backUpView() {
    viewBackup = RenderingViewBackup{viewCamera.eye, currentScene->cameraEye, viewCamera.target,
                                     currentScene->cameraTarget, viewMatrix};
    backupEye = viewCamera.eye;
    backupTarget = viewCamera.target;
}

int32_t YUB_MSABI setViewForRendering(Args a, int32_t*, const char*) {
    Vec3 eye, target;
    // Both vectors are read before the backup is taken, so a failed call leaves the camera and the
    // earlier backup untouched.
    if (!argVec3(a[0], eye) || !argVec3(a[1], target)) return -1;
    backUpView();
    viewCamera.eye = currentScene->cameraEye = eye;
    viewCamera.target = currentScene->cameraTarget = target;
    // The matrix is built from the same eye and target just stored, so code that reads the
    // positions and code that reads the matrix agree.
    cameraBuildView(viewMatrix, eye, target, a[2].floatValue, false);
    return 0;
}

int32_t YUB_MSABI setMatrixViewForRendering(Args a, int32_t*, const char*) {
    Mat4 m;
    if (!argScriptMatrix(a[0], m)) return -1;
    backUpView();
    // Only the matrix changes here. The eye and target keep their old values, so anything computed
    // from them still follows the previous camera.
    viewMatrix = m;
    return 0;
}

// The saved matrix is copied back exactly, roll included. The scene values go to whichever scene
// is current now, so it must be the same scene as when the view was set. The backup is not
// consumed, and a second reset gives the same view.
int32_t YUB_MSABI resetViewForRendering(Args, int32_t*, const char*) {
    viewCamera.eye = viewBackup.eye;
    currentScene->cameraEye = viewBackup.sceneEye;
    viewCamera.target = viewBackup.target;
    currentScene->cameraTarget = viewBackup.sceneTarget;
    viewMatrix = viewBackup.view;
    return 0;
}

// This rebuilds the view where resetViewForRendering copies it: the window camera's saved eye and
// target go to both the camera and the scene, and the roll comes from cameraPlacement as it is
// now. A scene eye that differed from the window's is not brought back.
int32_t YUB_MSABI restoreViewForRendering(Args, int32_t*, const char*) {
    viewCamera.eye = currentScene->cameraEye = backupEye;
    viewCamera.target = currentScene->cameraTarget = backupTarget;
    cameraBuildView(viewMatrix, backupEye, backupTarget, cameraPlacement.cameraRoll, false);
    return 0;
}

// The planar projection from point l onto plane p: q maps to (p . l) q - (p . q) l.
Mat4 planarProjection(const float l[4], const float p[4]) {
    // For l = (0, 10, 0, 1) and the plane y = 0, p = (0, 1, 0, 0), s is 10. The point (3, 5, 0, 1)
    // then maps to (30, 0, 0, 5), which is (6, 0, 0) after the division by w: where the line from
    // l through the point meets the plane.
    const float s = p[0] * l[0] + p[1] * l[1] + p[2] * l[2] + p[3] * l[3];
    Mat4 m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m.m[4 * r + c] = (r == c ? s : 0.0f) - p[r] * l[c];
    return m;
}

int32_t YUB_MSABI planeMatrixProjection(Args a, int32_t*, const char*) {
    Vec3 base;
    if (!argVec3(a[0], base)) return -1;
    // The fourth component of 1 makes the base a point that the projection lines leave from; a 0
    // there would make it a direction. The four floats are the plane's a, b, c and d in a*x + b*y
    // + c*z + d = 0.
    const float l[4] = {base.x, base.y, base.z, 1.0f};
    const float p[4] = {a[1].floatValue, a[2].floatValue, a[3].floatValue, a[4].floatValue};
    return setArgScriptMatrix(a[5], planarProjection(l, p)) ? 0 : -1;
}

// The plane lies across the view axis just past the near distance, and the lines start at the
// scene's eye. Geometry is thus flattened in front of the camera along its own lines of sight.
int32_t YUB_MSABI frustumMatrixProjection(Args a, int32_t*, const char*) {
    const RenderDevice& device = drawDevice();
    const Vec3 eye = currentScene->cameraEye;
    const float l[4] = {eye.x, eye.y, eye.z, 1.0f};
    Mat4 inverse;
    mat4Inverse(inverse, device.cameraView);
    // In the inverse view, elements 8 to 10 give the camera's z axis in world space and elements
    // 12 to 14 its position.
    Vec3 n{inverse.m[8], inverse.m[9], inverse.m[10]};
    vec3Normalize(n);
    // The extra 0.1 keeps the plane beyond the near plane; exactly on it, the flattened points
    // would sit at the clipping limit.
    const float step = device.nearPlane + 0.1f;
    const Vec3 o{inverse.m[12] + n.x * step, inverse.m[13] + n.y * step, inverse.m[14] + n.z * step};
    // The fourth term is chosen so that o satisfies the plane equation. With n = (0, 0, 1), the
    // camera at the origin and a near distance of 1, o.z is 1.1 and the term is -1.1.
    const float p[4] = {n.x, n.y, n.z, -(o.x * n.x + o.y * n.y + o.z * n.z)};
    return handOut(a, planarProjection(l, p));
}

int32_t YUB_MSABI setWorldMatrix(Args a, int32_t*, const char*) {
    MeshObject* o = worldAt(currentScene, a[0].intValue);
    Mat4 m;
    // The object is tested first, and nothing is written unless the matrix was read as well.
    if (o == nullptr || !argScriptMatrix(a[1], m)) return -1;
    o->worldMatrix = m;
    // matrixA takes the same matrix without its translation, so the two must be updated together
    // to describe the same orientation.
    mat4CopyNoTranslation(m, o->matrixA);
    return 0;
}

int32_t YUB_MSABI setWorldVectorXYZ(Args a, int32_t*, const char*) {
    MeshObject* o = worldAt(currentScene, a[0].intValue);
    Vec3 v;
    if (o == nullptr || !argVec3(a[1], v)) return -1;
    // The mode goes to 0 together with the stored position. setWorldMatrix leaves the mode alone,
    // so a position set after a matrix changes more than the one vector.
    o->transformMode = 0;
    o->position = v;
    return 0;
}

// The counterpart for the rotation: it has the same checks and also resets the mode, while the
// position keeps its value.
int32_t YUB_MSABI setWorldVectorRXYZ(Args a, int32_t*, const char*) {
    MeshObject* o = worldAt(currentScene, a[0].intValue);
    Vec3 v;
    if (o == nullptr || !argVec3(a[1], v)) return -1;
    o->transformMode = 0;
    o->rotation = v;
    return 0;
}

// This works on the selected object instead of an indexed one, and gives -1 when none is selected.
// It replaces all three angles and does not touch transformMode.
int32_t YUB_MSABI setRot(Args a, int32_t*, const char*) {
    if (selectedObject == nullptr) return -1;
    selectedObject->rotation = Vec3{a[0].floatValue, a[1].floatValue, a[2].floatValue};
    return 0;
}

// The source is a constant, so moving the camera or an object does not change the answer. Only a
// destination that takes no vector gives a different result, -1.
int32_t YUB_MSABI getPosition(Args a, int32_t*, const char*) { return setArgVec3(a[0], storedPosition) ? 0 : -1; }
int32_t YUB_MSABI getRotation(Args a, int32_t*, const char*) { return setArgVec3(a[0], storedRotation) ? 0 : -1; }

int32_t YUB_MSABI setScale(Args a, int32_t*, const char*) {
    // The scale applies to text, not to the selected object that setRot changes.
    textScale = a[0].floatValue;
    return 0;
}

// Two handlers appear under two names each: getView and loadView hand out the same matrix, as do
// getViewport and loadViewport. A change to either handler reaches both names.
const BuiltinIntRow viewIntRows[] = {
    {"int setFov(float fov)", setFov},
    {"int setFovBase(float fov)", setFovBase},
    {"int setDistanceToScreen(float dist)", setDistanceToScreen},
    {"int setDistancePerspective(float d)", setDistancePerspective},
    {"int setNearFar(float near,float far)", setNearFar},
    {"int setProjection()", setProjection},
    {"int setProjectionXY(int w,int h)", setProjectionXY},
    {"int setOrthoProjection(float sx,float sy)", setOrthoProjection},
    {"int setMatrixWorldId()", setMatrixWorldId},
    {"int getView(matrix m)", loadView},
    {"int loadView(matrix m)", loadView},
    {"int getViewport(matrix m)", loadViewport},
    {"int loadViewport(matrix m)", loadViewport},
    {"int loadProj(matrix m)", loadProj},
    {"int loadViewProj(matrix m)", loadViewProj},
    {"int loadViewProjViewport(matrix m)", loadViewProjViewport},
    {"int setViewForRendering(vector cam,vector targ,float roll)", setViewForRendering},
    {"int setMatrixViewForRendering(matrix m)", setMatrixViewForRendering},
    {"int resetViewForRendering()", resetViewForRendering},
    {"int restoreViewForRendering()", restoreViewForRendering},
    {"int planeMatrixProjection(vector base,float a,float b,float c,float d,matrix result)", planeMatrixProjection},
    {"int frustumMatrixProjection(matrix result)", frustumMatrixProjection},
    {"int setWorldMatrix(int wo,matrix m)", setWorldMatrix},
    {"int setWorldVectorXYZ(int n,vector v)", setWorldVectorXYZ},
    {"int setWorldVectorRXYZ(int n,vector v)", setWorldVectorRXYZ},
    {"int setRot(float x,float y,float z)", setRot},
    {"int getPosition(vector v)", getPosition},
    {"int getRotation(vector v)", getRotation},
    {"int setScale(float sc)", setScale},
};

// Handlers that return float have a different function type, so they need their own row type and
// table and cannot join the int rows above.
const BuiltinFloatRow viewFloatRows[] = {
    {"float getDistanceToScreen()", getDistanceToScreen},
    {"float near()", nearValue},
    {"float far()", farValue},
    {"float xProj(float x,float y,float z)", xProj},
    {"float yProj(float x,float y,float z)", yProj},
};

}  // namespace

// Both tables are filled here, each with its own count, where the other three row lists of this
// group pass null and 0 for the float part.
BuiltinRowList viewBuiltinRows() {
    return {viewIntRows, int32_t(std::size(viewIntRows)), viewFloatRows, int32_t(std::size(viewFloatRows))};
}
