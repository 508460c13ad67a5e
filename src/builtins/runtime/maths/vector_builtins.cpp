// Vector lengths, frames around a direction, headings in the horizontal plane and the sampling box
// of the isosurface modeller. Vectors are read and written in the caller's storage.

#include "builtins/runtime/maths/script_matrix.h"
#include "builtins/runtime/runtime_handlers.h"
#include "foundation/maths/triangle.h"
#include "foundation/maths/vec.h"
#include "mesh/tolerances.h"
#include "modelling/modelling_install.h"
#include "modelling/script_surface.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

#include <cmath>
#include <cstdint>
#include <iterator>

namespace {

using Args = ScriptVariable*;

// This factor and RAD_TO_DEG let scripts speak degrees while the trigonometry runs in radians;
// HALF_PI serves only as headingOf's fallback for a blend on the z axis.
constexpr float DEG_TO_RAD = 0.0174532942f;
constexpr float RAD_TO_DEG = 57.2957764f;
constexpr float HALF_PI = 1.5707964f;

float lengthOf(const Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// v / length(v) without a test for zero (a zero vector gives NaN, as scripts expect).
Vec3 divided(const Vec3& v, float length) { return {v.x / length, v.y / length, v.z / length}; }

// An argument that is not a struct of three floats answers 0, the same as a zero vector.
float YUB_MSABI norm(Args a, int32_t*, const char*) {
    Vec3 v;
    return scriptReadVec3(a[0], v) ? lengthOf(v) : 0.0f;
}

// Works in place and returns 0 whatever happens: (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8).
int32_t YUB_MSABI normalise(Args a, int32_t*, const char*) {
    Vec3 v;
    if (scriptReadVec3(a[0], v)) scriptWriteVec3(a[0], divided(v, lengthOf(v)));
    return 0;
}

// The returned length is the one before the division. After a zero vector the result is 0 and the
// storage holds NaN; for an argument that is no vector the result is also 0 but nothing is
// written.
float YUB_MSABI valuenormalize(Args a, int32_t*, const char*) {
    Vec3 v;
    if (!scriptReadVec3(a[0], v)) return 0.0f;
    const float length = lengthOf(v);
    scriptWriteVec3(a[0], divided(v, length));
    return length;
}

// Summed y, x, z, in that order.
float YUB_MSABI dot(Args a, int32_t*, const char*) {
    Vec3 p, q;
    if (!scriptReadVec3(a[0], p) || !scriptReadVec3(a[1], q)) return 0.0f;
    // Float addition rounds after each step, so another order could change the last bits of the
    // result.
    return p.y * q.y + p.x * q.x + p.z * q.z;
}

// Both ends are copied into locals before the write, so res may be the same record as a or b. t is
// not clamped: from 2 to 10, t = 0.25 gives 4 and t = 1.5 gives 14.
int32_t YUB_MSABI interpolation(Args a, int32_t*, const char*) {
    Vec3 p, q;
    if (!scriptReadVec3(a[1], p) || !scriptReadVec3(a[2], q)) return 0;
    const float t = a[3].floatValue;
    scriptWriteVec3(a[0], {(q.x - p.x) * t + p.x, (q.y - p.y) * t + p.y, (q.z - p.z) * t + p.z});
    return 0;
}

float YUB_MSABI areaTriangle(Args a, int32_t*, const char*) {
    Vec3 p, q, r;
    if (!scriptReadVec3(a[0], p) || !scriptReadVec3(a[1], q) || !scriptReadVec3(a[2], r)) return 0.0f;
    return triangleArea(p, q, r);
}

// Writes the up (flag 0) or side (flag 1) axis of the direction in record `from` into `to`; the
// direction itself is not changed.
void frameAxis(ScriptVariable& from, ScriptVariable& to, int32_t flag) {
    Vec3 d, axis;
    if (!scriptReadVec3(from, d)) return;
    vec3OrthoAxisFromDir(axis, d, flag);
    scriptWriteVec3(to, axis);
}

int32_t YUB_MSABI upAxis(Args a, int32_t*, const char*) {  // tangent, base1
    frameAxis(a[0], a[1], 0);
    return 0;
}

int32_t YUB_MSABI sideAxis(Args a, int32_t*, const char*) {  // binormal, base2
    frameAxis(a[0], a[1], 1);
    return 0;
}

// The source is read again for the second axis, so T has to be a different record from N;
// otherwise B would be built from the tangent just written.
int32_t YUB_MSABI baseFromNormal(Args a, int32_t*, const char*) {
    frameAxis(a[0], a[1], 0);
    frameAxis(a[0], a[2], 1);
    return 0;
}

// dir is taken by value, so normalising it leaves the caller's copy alone; frameAxis skips that
// step. Axis number 0 selects flag 0, and every other number, negative ones included, selects flag
// 1.
void intrinsicAxis(int32_t axe, Vec3 dir, ScriptVariable& res) {
    vec3Normalize(dir);
    Vec3 axis;
    vec3OrthoAxisFromDir(axis, dir, axe == 0 ? 0 : 1);
    scriptWriteVec3(res, axis);
}

int32_t YUB_MSABI getVectorIntrinsics(Args a, int32_t*, const char*) {
    Vec3 dir;
    if (scriptReadVec3(a[1], dir)) intrinsicAxis(a[0].intValue, dir, a[2]);
    return 0;
}

int32_t YUB_MSABI getCameraIntrinsics(Args a, int32_t*, const char*) {
    Vec3 dir{0, 0, 0};  // no scene: the frame of a zero direction
    if (const SceneContext* s = currentScene) {
        // The viewing direction runs from eye to target: eye (0, 0, 5) and target (0, 0, 0) give
        // (0, 0, -5), which intrinsicAxis then normalises.
        dir = {s->cameraTarget.x - s->cameraEye.x, s->cameraTarget.y - s->cameraEye.y,
               s->cameraTarget.z - s->cameraEye.z};
    }
    intrinsicAxis(a[0].intValue, dir, a[1]);
    return 0;
}

// ---- Headings ----

Vec3 headingDirection(float degrees) {
    // Heading 0 points along +x and heading 90 along +z, matching the atan2(z, x) in headingOf.
    return {std::cos(degrees * DEG_TO_RAD), 0.0f, std::sin(degrees * DEG_TO_RAD)};
}

// v's horizontal direction, divided by its length without a test.
Vec3 horizontal(const Vec3& v) {
    // A vector with no x or z part has length 0 here and yields NaN. In headingOf both comparisons
    // then fail, so the three heading built-ins answer -90 for it.
    const Vec3 h{v.x, 0.0f, v.z};
    return divided(h, lengthOf(h));
}

// The heading in degrees of the unit blend b; near the z axis the sign of hz decides.
float headingOf(float bx, float bz, float hz) {
    // hz comes from the script's vector, not from the blend, and a zero hz counts as positive.
    // With bx = 0 and hz = 0.5 the answer is 90.
    const float radians = std::fabs(bx) > tolMedium() ? std::atan2(bz, bx) : (hz >= 0.0f ? HALF_PI : -HALF_PI);
    return radians * RAD_TO_DEG;
}

// Turns the given angle about a quarter of the way towards v by blending three parts of the
// angle's direction with one part of v's. For v along +z and angle 0 the blend is (3, 0, 1), whose
// heading is about 18.4.
float YUB_MSABI angleRotateY(Args a, int32_t*, const char*) {
    Vec3 v;
    if (!scriptReadVec3(a[0], v)) return 0.0f;
    const Vec3 h = horizontal(v);
    const Vec3 d = headingDirection(a[1].floatValue);
    Vec3 b{3.0f * d.x + h.x, 3.0f * d.y + h.y, 3.0f * d.z + h.z};
    // 0.0625 is 0.25 squared, so this is the length of b / 4, the same scale as the next line
    // divides. Two unit vectors weighted 3 to 1 cannot cancel, so it stays near 0.5 or above.
    const float length = std::sqrt(vec3LengthSq(b) * 0.0625f);
    b = {b.x * 0.25f / length, b.y * 0.25f / length, b.z * 0.25f / length};
    return headingOf(b.x, b.z, h.z);
}

// t is the weight of the angle, not of v: 0 gives v's own heading, 1 gives the angle brought into
// atan2's range, and 0.75 gives the same weights as angleRotateY. It is not clamped.
float YUB_MSABI angleRotateYInterpole(Args a, int32_t*, const char*) {
    Vec3 v;
    if (!scriptReadVec3(a[0], v)) return 0.0f;
    const Vec3 h = horizontal(v);
    const Vec3 d = headingDirection(a[1].floatValue);
    const float t = a[2].floatValue;
    Vec3 b{(1.0f - t) * h.x + t * d.x, (1.0f - t) * h.y + t * d.y, (1.0f - t) * h.z + t * d.z};
    b = divided(b, lengthOf(b));
    return headingOf(b.x, b.z, h.z);
}

// Exactly 32 turning steps from 0, each closing about a quarter of the remaining difference.
float YUB_MSABI angleRotateSetY(Args a, int32_t*, const char*) {
    Vec3 v;
    if (!scriptReadVec3(a[0], v)) return 0.0f;
    const Vec3 h = horizontal(v);
    float angle = 0.0f;
    // Each result is the start of the next step, so a vector along +z takes the angle through 0,
    // 18.4, 34.4 and on towards 90. A vector along -x lies exactly opposite the start and leaves
    // it at 0.
    for (int step = 0; step < 32; ++step) {
        const float x = (3.0f * std::cos(angle * DEG_TO_RAD) + h.x) * 0.25f;
        const float z = (3.0f * std::sin(angle * DEG_TO_RAD) + h.z) * 0.25f;
        angle = headingOf(x, z, h.z);
    }
    return angle;
}

// ---- Sampling box ----

ScriptSurfaceBuilder* surfaceBuilder() {
    // The setup runs on first use, so a script can set the box before anything else has needed the
    // modeller. The pointer is read after that call, not before.
    if (!scriptSurfaceMain) modellingStaticSetup();
    return scriptSurfaceMain;
}

// The two corners are set by separate calls, and neither handler compares its corner with the
// other one.
int32_t YUB_MSABI borneInf(Args a, int32_t*, const char*) {
    scriptSurfaceSetBoxMin(surfaceBuilder(), {a[0].floatValue, a[1].floatValue, a[2].floatValue});
    return 0;
}

int32_t YUB_MSABI borneSup(Args a, int32_t*, const char*) {
    scriptSurfaceSetBoxMax(surfaceBuilder(), {a[0].floatValue, a[1].floatValue, a[2].floatValue});
    return 0;
}

// Handlers read arguments by position, so the parameter order in each text must agree with the
// a[n] indexes in its handler.
const RuntimeIntRow vectorIntRows[] = {
    {"int normalise(vector v)", normalise},
    {"int normalize(vector v)", normalise},
    {"int interpolation(vector res,vector a,vector b,float t)", interpolation},
    {"int tangent(vector N,vector T)", upAxis},
    {"int binormal(vector N,vector B)", sideAxis},
    {"int base1(vector v,vector res)", upAxis},
    {"int base2(vector v,vector res)", sideAxis},
    {"int baseFromNormal(vector N,vector T,vector B)", baseFromNormal},
    {"int getVectorIntrinsics(int axe,vector dir,vector res)", getVectorIntrinsics},
    {"int getCameraIntrinsics(int axe,vector cam)", getCameraIntrinsics},
    {"int borneInf(float x,float y,float z)", borneInf},
    {"int borneSup(float x,float y,float z)", borneSup},
};

const RuntimeFloatRow vectorFloatRows[] = {
    {"float norme(vector v)", norm},
    {"float norm(vector v)", norm},
    {"float valuenormalize(vector v)", valuenormalize},
    {"float dot(vector a,vector b)", dot},
    {"float areaTriangle(vector A,vector B,vector C)", areaTriangle},
    {"float angleRotateY(vector v,float angle)", angleRotateY},
    {"float angleRotateYInterpole(vector v,float angle,float t)", angleRotateYInterpole},
    {"float angleRotateSetY(vector v)", angleRotateSetY},
};

}  // namespace

RuntimeRowList vectorBuiltinRows() {
    return {vectorIntRows, int32_t(std::size(vectorIntRows)), vectorFloatRows, int32_t(std::size(vectorFloatRows))};
}
