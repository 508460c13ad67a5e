// Matrices and Euler angles in the script layout (the transpose of the engine's Mat4): every row
// converts on the way in and out, except convertMatrixToPosition, which reads elements as stored.

#include "builtins/runtime/maths/script_matrix.h"
#include "builtins/runtime/runtime_args.h"
#include "builtins/runtime/runtime_handlers.h"
#include "device/effects/effect_params.h"
#include "foundation/maths/mat4.h"
#include "foundation/maths/vec.h"
#include "scene/scene_context.h"
#include "script/current_function.h"
#include "script/script_records.h"

#include <cstdint>
#include <iterator>

namespace {

using Args = ScriptVariable*;

// The rotate, translate and orient calls below change the matrix they are given, so each build
// starts from this one.
Mat4 identity() {
    Mat4 m;
    mat4InitIdentity(m);
    return m;
}

// Radians to degrees the way the reading rows convert: x 180, then x 0.31830987.
Vec3 eulerDegreesOf(const Mat4& m) {
    Vec3 e;
    mat4ToEulerRad(m, e.x, e.y, e.z);
    // The second factor is 1 / pi, so pi / 2 becomes 90. The products run left to right; folding
    // the factors into one constant could change the last bit of the result.
    return {e.x * 180.0f * 0.31830987f, e.y * 180.0f * 0.31830987f, e.z * 180.0f * 0.31830987f};
}

// Reads the float without looking at the argument's kind; the declaration in matrixIntRows says
// which arguments are floats.
float arg(Args a, int k) { return a[k].floatValue; }

// ---- Building ----

int32_t YUB_MSABI matrixEulers(Args a, int32_t*, const char*) {
    Mat4 m = identity();
    mat4RotateEulerDeg(m, arg(a, 1), arg(a, 2), arg(a, 3));
    scriptWriteMatrix(a[0], m);
    return 0;
}

// Both rotations go into the same matrix, one after the other. Rotations do not commute in
// general, so swapping the calls changes the result.
int32_t YUB_MSABI matrixEulersTwo(Args a, int32_t*, const char*) {
    Mat4 m = identity();
    mat4RotateEulerDeg(m, arg(a, 1), arg(a, 2), arg(a, 3));
    mat4RotateEulerDeg(m, arg(a, 4), arg(a, 5), arg(a, 6));
    scriptWriteMatrix(a[0], m);
    return 0;
}

int32_t YUB_MSABI matrixEulersPerso(Args a, int32_t*, const char*) {
    Vec3 orient;
    // Read before anything is built, so an unreadable orient leaves the script's matrix untouched.
    if (!scriptReadVec3(a[2], orient)) return 0;
    Mat4 m = identity();
    // ang is the y angle of a first rotation, and orient is then applied to that result.
    mat4RotateEulerDeg(m, 0.0f, arg(a, 1), 0.0f);
    mat4RotateEulerVecDeg(m, orient);
    scriptWriteMatrix(a[0], m);
    return 0;
}

int32_t YUB_MSABI matrixTransform(Args a, int32_t*, const char*) {
    Mat4 m = identity();
    mat4RotateEulerDeg(m, arg(a, 1), arg(a, 2), arg(a, 3));
    mat4AddTranslation(m, arg(a, 4), arg(a, 5), arg(a, 6));
    scriptWriteMatrix(a[0], m);
    return 0;
}

int32_t YUB_MSABI matrixTranslate(Args a, int32_t*, const char*) {
    Mat4 m = identity();
    mat4AddTranslation(m, arg(a, 1), arg(a, 2), arg(a, 3));
    scriptWriteMatrix(a[0], m);
    return 0;
}

// The frame of two vectors: x along ux, y = uz x x, z = x x y, all normalised; rows x, y, z.
bool baseFrame(const ScriptVariable& uxArg, const ScriptVariable& uzArg, Mat4& out) {
    Vec3 x, z0;
    // On failure out is not written, and the callers then skip their own write.
    if (!scriptReadVec3(uxArg, x) || !scriptReadVec3(uzArg, z0)) return false;
    vec3Normalize(x);
    vec3Normalize(z0);
    Vec3 y, z;
    // uz need not be perpendicular to ux; it only picks the plane. With ux = (1, 0, 0) and uz =
    // (1, 0, 1), y becomes (0, 1, 0) and z is rebuilt as (0, 0, 1). The two must not be parallel,
    // because their cross product is then zero and gives no y.
    vec3Cross(y, z0, x);
    // The cross product of two unit vectors is as long as the sine of their angle, 0.707 at 45
    // degrees, so y has to be scaled back to 1.
    vec3Normalize(y);
    vec3Cross(z, x, y);
    vec3Normalize(z);
    out = identity();
    const Vec3 rows[3] = {x, y, z};
    for (int r = 0; r < 3; ++r) {
        // Row r starts at element 4 * r. The fourth element of each row and the whole last row
        // keep their identity values.
        out.m[4 * r] = rows[r].x;
        out.m[4 * r + 1] = rows[r].y;
        out.m[4 * r + 2] = rows[r].z;
    }
    return true;
}

int32_t YUB_MSABI getMatrixBaseVectors(Args a, int32_t*, const char*) {
    Mat4 m;
    if (baseFrame(a[0], a[1], m)) scriptWriteMatrix(a[2], m);
    return 0;
}

int32_t YUB_MSABI getMatrixBaseVectorsOrigin(Args a, int32_t*, const char*) {
    Mat4 m;
    Vec3 o;
    if (!scriptReadVec3(a[0], o) || !baseFrame(a[1], a[2], m)) return 0;
    // Elements 12 to 14 are the translation in the engine's layout, and o goes in unrotated. For o
    // = (5, 6, 7) the script's matrix holds 5, 6 and 7 at floats 3, 7 and 11.
    m.m[12] = o.x;
    m.m[13] = o.y;
    m.m[14] = o.z;
    scriptWriteMatrix(a[3], m);
    return 0;
}

// ---- Reading ----

int32_t YUB_MSABI convertMatrixToEulers(Args a, int32_t*, const char*) {  // and getEulersMatrix
    Mat4 m;
    if (scriptReadMatrix(a[0], m)) scriptWriteVec3(a[1], eulerDegreesOf(m));
    return 0;
}

int32_t YUB_MSABI getTranslationMatrix(Args a, int32_t*, const char*) {
    // Reads the script's floats directly, so the translation is at 3, 7 and 11, the transposed
    // places of engine elements 12, 13 and 14.
    if (const float* f = scriptStructFloats(a[0], 16)) scriptWriteVec3(a[1], {f[3], f[7], f[11]});
    return 0;
}

// Elements 12 to 14 as stored, not the translation.
int32_t YUB_MSABI convertMatrixToPosition(Args a, int32_t*, const char*) {
    // After tranposeMatrix these places hold what getTranslationMatrix would have read before it.
    if (const float* f = scriptStructFloats(a[0], 16)) scriptWriteVec3(a[1], {f[12], f[13], f[14]});
    return 0;
}

int32_t YUB_MSABI getEulersBaseVectors(Args a, int32_t*, const char*) {
    Mat4 m;
    if (baseFrame(a[0], a[1], m)) scriptWriteVec3(a[2], eulerDegreesOf(m));
    return 0;
}

int32_t YUB_MSABI convertVectorToEulers(Args a, int32_t*, const char*) {
    Vec3 d;
    if (!scriptReadVec3(a[0], d)) return 0;
    vec3Normalize(d);
    Mat4 m = identity();
    const Vec3 origin{0, 0, 0};
    // The orientation number picks which axis is turned towards d: 0 for x, 1 for y, 2 for z.
    switch (a[1].intValue) {
    case 0: mat4OrientXToDir(m, origin, d); break;
    case 1: mat4OrientYToDir(m, origin, d); break;
    case 2: mat4OrientZToDir(m, origin, d); break;
    default: break;  // the identity: (0, 0, 0)
    }
    scriptWriteVec3(a[2], eulerDegreesOf(m));
    return 0;
}

// eulers = angles of R(ang1) x R(ang2), in degrees or radians throughout.
void combine(Args a, bool radians) {
    Vec3 p, q;
    if (!scriptReadVec3(a[0], p) || !scriptReadVec3(a[1], q)) return;
    Mat4 r1 = identity(), r2 = identity(), r;
    (radians ? mat4RotateEulerVecRad : mat4RotateEulerVecDeg)(r1, p);
    (radians ? mat4RotateEulerVecRad : mat4RotateEulerVecDeg)(r2, q);
    // The rotations are multiplied as matrices because Euler angles do not add up in general; only
    // turns about one shared axis do, such as 30 and 40 degrees about z giving 70.
    mat4Multiply(r, r1, r2);
    Vec3 e;
    (radians ? mat4ToEulerRad : mat4ToEulerDeg)(r, e.x, e.y, e.z);
    scriptWriteVec3(a[2], e);
}

int32_t YUB_MSABI combineEulers(Args a, int32_t*, const char*) {
    combine(a, false);
    return 0;
}

int32_t YUB_MSABI combineEulersRadians(Args a, int32_t*, const char*) {
    combine(a, true);
    return 0;
}

// ---- Operations ----

int32_t YUB_MSABI inverseMatrix(Args a, int32_t*, const char*) {
    Mat4 m;
    if (!scriptReadMatrix(a[0], m)) return 0;
    // The matrix is both source and destination, so mat4Inverse has to accept the same object for
    // both.
    mat4Inverse(m, m);
    scriptWriteMatrix(a[0], m);
    return 0;
}

int32_t YUB_MSABI inverse3x3Matrix(Args a, int32_t*, const char*) {
    // f points at the script's own floats: they are the input here and receive the result at the
    // end.
    float* f = scriptStructFloats(a[0], 16);
    if (!f) return 0;
    // The foundation's 3 x 3 inversion gives the transpose of the inverse; given the transpose of
    // the Mat4 (the script floats as they stand) it gives the Mat4's own inverse.
    Mat4 transposed, inverse;
    for (int k = 0; k < 16; ++k) transposed.m[k] = f[k];
    mat4GetInverse3x3(transposed, inverse);
    mat4ToScriptMatrix(inverse, f);
    return 0;
}

int32_t YUB_MSABI tranposeMatrix(Args a, int32_t*, const char*) {
    float* f = scriptStructFloats(a[0], 16);
    if (!f) return 0;
    // c starts at r + 1 so that each pair off the diagonal is swapped once, for example floats 3
    // and 12. Starting at 0 would swap every pair twice and restore the original.
    for (int r = 0; r < 4; ++r)
        for (int c = r + 1; c < 4; ++c) {
            const float t = f[4 * r + c];
            f[4 * r + c] = f[4 * c + r];
            f[4 * c + r] = t;
        }
    return 0;
}

// The 16 floats of local qs of the calling function, when it holds that many.
const float* localSixteenFloats(int32_t qs) {
    // qs is looked up among the locals of the function now running, so the same number can mean
    // another variable in another function.
    const ScriptVariable* v = runtimeLocalAt(currentFunction(), qs);
    if (!v) return nullptr;
    if (v->kind == VAR_STRUCT) return scriptStructFloats(*v, 16);
    if (v->kind == VAR_FLOAT_ARRAY && v->floatData) {
        // A count2 of 0 or less marks a single dimension: 16 alone or 4 by 4 passes, 5 by 3 gives
        // 15 and is refused. The product is taken in 64 bits so that large counts cannot overflow.
        const int64_t n = int64_t(v->count) * (v->count2 > 0 ? v->count2 : 1);
        return n >= 16 ? v->floatData : nullptr;
    }
    return nullptr;
}

int32_t YUB_MSABI setVectorQuartersRaw(Args a, int32_t*, const char*) {
    const int32_t ns = a[0].intValue;
    SceneContext* scene = currentScene;
    // The number must be in range and its slot filled before the effect is dereferenced further
    // down.
    if (!scene || ns < 0 || ns >= SCENE_REGISTERED_EFFECTS || !scene->registeredEffects[ns]) return 0;
    const float* f = localSixteenFloats(a[1].intValue);
    if (!f) return 0;
    static const char* const names[4] = {"raw0", "raw1", "raw2", "raw3"};
    // Each vector takes four consecutive floats as stored, with no transposing: raw0 gets 0 to 3
    // and raw2 gets 8 to 11.
    for (int r = 0; r < 4; ++r) devBufferSetVector4(*scene->registeredEffects[ns], names[r], f + 4 * r);
    return 0;
}

// Handlers index their arguments in the declared order, so a changed declaration needs the
// matching change in its handler.
const RuntimeIntRow matrixIntRows[] = {
    {"int matrixEulers(matrix m,float rx,float ry,float rz)", matrixEulers},
    {"int matrixEulersTwo(matrix m,float rx,float ry,float rz,float rx2,float ry2,float rz2)", matrixEulersTwo},
    {"int matrixEulersPerso(matrix m,float ang,vector orient)", matrixEulersPerso},
    {"int matrixTransform(matrix m,float rx,float ry,float rz,float tx,float ty,float tz)", matrixTransform},
    {"int matrixTranslate(matrix m,float tx,float ty,float tz)", matrixTranslate},
    {"int getMatrixBaseVectors(vector ux,vector uz,matrix m)", getMatrixBaseVectors},
    {"int getMatrixBaseVectorsOrigin(vector o,vector ux,vector uz,matrix m)", getMatrixBaseVectorsOrigin},
    {"int convertMatrixToEulers(matrix m,vector eulers)", convertMatrixToEulers},
    {"int getEulersMatrix(matrix m,vector eulers)", convertMatrixToEulers},
    {"int getTranslationMatrix(matrix m,vector trans)", getTranslationMatrix},
    {"int convertMatrixToPosition(matrix m,vector p)", convertMatrixToPosition},
    {"int getEulersBaseVectors(vector ux,vector uz,vector e)", getEulersBaseVectors},
    {"int convertVectorToEulers(vector m,int orientation,vector eulers)", convertVectorToEulers},
    {"int combineEulers(vector ang1,vector ang2,vector eulers)", combineEulers},
    {"int combineEulersDegrees(vector ang1,vector ang2,vector eulers)", combineEulers},
    {"int combineEulersRadians(vector ang1,vector ang2,vector eulers)", combineEulersRadians},
    {"int inverseMatrix(matrix m)", inverseMatrix},
    {"int inverse3x3Matrix(matrix m)", inverse3x3Matrix},
    {"int tranposeMatrix(matrix m)", tranposeMatrix},
    {"int setVectorQuartersRaw(int ns,int qs)", setVectorQuartersRaw},
};

}  // namespace

// The list points into the static table and copies no rows. There are no float rows, hence the
// null and 0.
RuntimeRowList matrixBuiltinRows() { return {matrixIntRows, int32_t(std::size(matrixIntRows)), nullptr, 0}; }
