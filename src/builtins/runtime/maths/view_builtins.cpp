// Points carried through the device's world, view, projection and viewport matrices and the kept
// products of them, the matrices themselves in script layout, a look-at view matrix, and world
// objects projected to view space or to the screen. The kept products change only when the frame
// (or matricesLoad) recomputes them, so a script that moves the world matrix sees it in mulWorld at
// once and in mulWorldView only later. Every transform divides by w, whatever its sign or size.
// The view is the camera's (cameraView), with which the viewport map gives the pixels the scene is
// drawn at.

#include "builtins/runtime/maths/script_matrix.h"
#include "builtins/runtime/runtime_handlers.h"

#include "builtins/scene/scene_access.h"
#include "device/render_device.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_record.h"
#include "player/frame/frame_step.h"
#include "render/drawing/draw_device.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

#include <iterator>

namespace {

using Args = ScriptVariable*;

// (x, y, z, 1) as a row vector times m, divided by its w.
Vec3 transformPoint(const Vec3& p, const Mat4& m) {
    const float* e = m.m;
    const float w = p.x * e[3] + p.y * e[7] + p.z * e[11] + e[15];
    return {(p.x * e[0] + p.y * e[4] + p.z * e[8] + e[12]) / w, (p.x * e[1] + p.y * e[5] + p.z * e[9] + e[13]) / w,
            (p.x * e[2] + p.y * e[6] + p.z * e[10] + e[14]) / w};
}

// The projected depth: column 2 over column 3.
float projectedDepth(const Vec3& p, const Mat4& m) {
    const float* e = m.m;
    return (p.x * e[2] + p.y * e[6] + p.z * e[10] + e[14]) / (p.x * e[3] + p.y * e[7] + p.z * e[11] + e[15]);
}

int32_t transformArg(ScriptVariable& arg, const Mat4& m) {
    Vec3 v;
    if (scriptReadVec3(arg, v)) scriptWriteVec3(arg, transformPoint(v, m));
    return 0;
}

int32_t YUB_MSABI mulWorld(Args a, int32_t*, const char*) { return transformArg(a[0], drawDevice().world); }
int32_t YUB_MSABI mulView(Args a, int32_t*, const char*) { return transformArg(a[0], drawDevice().cameraView); }
int32_t YUB_MSABI mulWorldView(Args a, int32_t*, const char*) { return transformArg(a[0], derivedMatrices.worldView); }
int32_t YUB_MSABI mulViewProj(Args a, int32_t*, const char*) {
    return transformArg(a[0], derivedMatrices.viewProjection);
}
int32_t YUB_MSABI mulViewProjViewport(Args a, int32_t*, const char*) {
    return transformArg(a[0], derivedMatrices.viewProjectionViewport);
}
int32_t YUB_MSABI mulWorldViewProjViewport(Args a, int32_t*, const char*) {
    return transformArg(a[0], derivedMatrices.worldViewProjectionViewport);
}

// The depth of v as passed in, then v carried to the screen.
float YUB_MSABI mulViewProjViewportZ(Args a, int32_t*, const char*) {
    Vec3 v;
    if (!scriptReadVec3(a[0], v)) return 0.0f;
    const float depth = projectedDepth(v, derivedMatrices.viewProjection);
    scriptWriteVec3(a[0], transformPoint(v, derivedMatrices.viewProjectionViewport));
    return depth;
}

float YUB_MSABI mulViewZ(Args a, int32_t*, const char*) {
    Vec3 v;
    if (!scriptReadVec3(a[0], v)) return 0.0f;
    const float* e = drawDevice().cameraView.m;
    return e[2] * v.x + e[6] * v.y + e[10] * v.z + e[14];
}

float YUB_MSABI mulViewProjZ(Args a, int32_t*, const char*) {
    Vec3 v;
    return scriptReadVec3(a[0], v) ? projectedDepth(v, derivedMatrices.viewProjection) : 0.0f;
}

float YUB_MSABI mulViewProjRHW(Args, int32_t*, const char*) { return 1.0f; }

int32_t YUB_MSABI getMatrix(Args a, int32_t*, const char*) {
    Mat4 m;
    mat4Identity(m);
    scriptWriteMatrix(a[0], m);
    return 0;
}

int32_t YUB_MSABI getMatrixWorld(Args a, int32_t*, const char*) {
    scriptWriteMatrix(a[0], drawDevice().world);
    return 0;
}

int32_t YUB_MSABI getProjection(Args a, int32_t*, const char*) {
    scriptWriteMatrix(a[0], drawDevice().projection);
    return 0;
}

int32_t YUB_MSABI getMatrixCameraTarget(Args a, int32_t*, const char*) {
    Vec3 c, t;
    if (!scriptReadVec3(a[0], c) || !scriptReadVec3(a[1], t)) return 0;
    Mat4 m;
    mat4ViewFromDir(m, c, {t.x - c.x, t.y - c.y, t.z - c.z}, a[2].floatValue);
    scriptWriteMatrix(a[3], m);
    return 0;
}

// A number that names no world object of the current scene leaves v as it was.
int32_t YUB_MSABI getObject(Args a, int32_t*, const char*) {
    const MeshObject* o = worldAt(currentScene, a[0].intValue);
    if (!o || !scriptStructFloats(a[1], 3)) return -1;
    scriptWriteVec3(a[1], transformPoint(o->position, drawDevice().cameraView));
    return 0;
}

int32_t YUB_MSABI getObject2d(Args a, int32_t*, const char*) {
    const MeshObject* o = worldAt(currentScene, a[0].intValue);
    if (!o || !scriptStructFloats(a[1], 3)) return -1;
    const RenderDevice& d = drawDevice();
    const Vec3 screen = transformPoint(transformPoint(transformPoint(o->position, d.cameraView), d.projection), d.screenMap);
    scriptWriteVec3(a[1], screen);
    return 0;
}

const RuntimeIntRow viewIntRows[] = {
    {"int mulWorld(vector v)", mulWorld},
    {"int mulView(vector v)", mulView},
    {"int mulWorldView(vector v)", mulWorldView},
    {"int mulViewProj(vector v)", mulViewProj},
    {"int mulViewProjViewport(vector v)", mulViewProjViewport},
    {"int mulWorldViewProjViewport(vector v)", mulWorldViewProjViewport},
    {"int getMatrix(matrix m)", getMatrix},
    {"int getMatrixWorld(matrix m)", getMatrixWorld},
    {"int getProjection(matrix m)", getProjection},
    {"int getMatrixCameraTarget(vector c,vector t,float roll,matrix m)", getMatrixCameraTarget},
    {"int getObject(int nobj,vector v)", getObject},
    {"int getObject2d(int nobj,vector v)", getObject2d},
};

const RuntimeFloatRow viewFloatRows[] = {
    {"float mulViewProjViewportZ(vector v)", mulViewProjViewportZ},
    {"float mulViewZ(vector v)", mulViewZ},
    {"float mulViewProjZ(vector v)", mulViewProjZ},
    {"float mulViewProjRHW(vector v)", mulViewProjRHW},
};

}  // namespace

RuntimeRowList projectionBuiltinRows() {
    return {viewIntRows, int32_t(std::size(viewIntRows)), viewFloatRows, int32_t(std::size(viewFloatRows))};
}
