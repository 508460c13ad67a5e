// Quaternion built-ins. Every row is variadic: it knows its arguments by position and by each
// record's struct type (3 quaternion, 0 vector, 1 matrix, none for a plain int or float), and
// changes nothing when a type does not match.

#include "builtins/runtime/maths/script_matrix.h"
#include "builtins/runtime/runtime_handlers.h"
#include "foundation/maths/mat4.h"
#include "foundation/maths/quat.h"
#include "script/script_records.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace {

using Args = ScriptVariable*;

constexpr int32_t TYPE_VECTOR = 0;
constexpr int32_t TYPE_MATRIX = 1;
constexpr int32_t TYPE_QUATERNION = 3;

// The struct type is compared first, so scriptStructFloats is asked only about records of the
// wanted type. Null means that one of the two checks failed. The predicates below reduce this to
// yes or no, and the handlers must call them before they touch floatData.
float* typed(const ScriptVariable& v, int32_t type, int32_t floats) {
    return v.structType == type ? scriptStructFloats(v, floats) : nullptr;
}

bool isQuat(const ScriptVariable& v) { return typed(v, TYPE_QUATERNION, 4) != nullptr; }
bool isVec(const ScriptVariable& v) { return typed(v, TYPE_VECTOR, 3) != nullptr; }
bool isMatrix(const ScriptVariable& v) { return typed(v, TYPE_MATRIX, 16) != nullptr; }
// A plain value: anything that is not a struct.
bool isScalar(const ScriptVariable& v) { return v.kind != VAR_STRUCT; }

// Copies the record's floats in the member order of Quat, w first, so element 0 of the script's
// struct is the scalar part. Nothing is checked here: the caller must already have passed isQuat.
// The result is a copy, so later writes to the record do not change it.
Quat quatOf(const ScriptVariable& v) {
    Quat q;
    std::memcpy(&q, v.floatData, sizeof q);
    return q;
}

// Overwrites the record's floats in the same w-first order, with the same precondition as quatOf:
// isQuat must have held for v.
void setQuat(ScriptVariable& v, const Quat& q) { std::memcpy(v.floatData, &q, sizeof q); }

// Reads three floats unchecked, so isVec must have held for v.
Vec3 vecOf(const ScriptVariable& v) { return {v.floatData[0], v.floatData[1], v.floatData[2]}; }

// An int counts by its value, a float as it is, anything else as 0.
float scalarOf(const ScriptVariable& v) {
    // The conversion lets a script pass 2 or 2.0 with the same effect; the int and float members
    // are separate fields, so the kind decides which one is read.
    if (v.kind == VAR_INT) return float(v.intValue);
    if (v.kind == VAR_FLOAT) return v.floatValue;
    return 0.0f;
}

// The product depends on the order of its operands. With a = {0, 1, 0, 0} and b = {0, 0, 1, 0},
// only a.x * b.y is non-zero and the result is {0, 0, 0, 1}; swapped, the same product enters with
// a minus sign and gives {0, 0, 0, -1}.
Quat hamilton(const Quat& a, const Quat& b) {
    return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z, a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x};
}

Quat quaternionScaled(const Quat& q, float s) { return {q.w * s, q.x * s, q.y * s, q.z * s}; }

// A zero scalar part turns a vector into a quaternion that hamilton can multiply.
Quat pureOf(const Vec3& v) { return {0.0f, v.x, v.y, v.z}; }

int32_t YUB_MSABI quaternionId(Args a, int32_t*, const char*) {
    if (isQuat(a[0])) setQuat(a[0], {1, 0, 0, 0});
    return 0;
}

// Both operands are copied out before the result is stored, so the destination may also be one of
// the operands, as in q = q + r. The other handlers that write a quaternion keep this order too.
int32_t YUB_MSABI quaternionAdd(Args a, int32_t*, const char*) {
    if (!isQuat(a[0]) || !isQuat(a[1]) || !isQuat(a[2])) return 0;
    const Quat p = quatOf(a[1]), q = quatOf(a[2]);
    setQuat(a[0], {p.w + q.w, p.x + q.x, p.y + q.y, p.z + q.z});
    return 0;
}

int32_t YUB_MSABI quaternionSub(Args a, int32_t*, const char*) {
    if (!isQuat(a[0]) || !isQuat(a[1]) || !isQuat(a[2])) return 0;
    const Quat p = quatOf(a[1]), q = quatOf(a[2]);
    setQuat(a[0], {p.w - q.w, p.x - q.x, p.y - q.y, p.z - q.z});
    return 0;
}

// The operand types choose the product. A vector enters as a pure quaternion and keeps its side,
// because hamilton is not commutative; a scalar may stand on either side, as scaling gives the
// same result. Pairs without a quaternion, such as vector by vector, and pairs with a matrix match
// no branch and leave the destination as it was.
int32_t YUB_MSABI quaternionMul(Args a, int32_t*, const char*) {
    if (!isQuat(a[0])) return 0;
    const ScriptVariable &p = a[1], &q = a[2];
    if (isQuat(p) && isQuat(q)) setQuat(a[0], hamilton(quatOf(p), quatOf(q)));
    else if (isQuat(p) && isVec(q)) setQuat(a[0], hamilton(quatOf(p), pureOf(vecOf(q))));
    else if (isVec(p) && isQuat(q)) setQuat(a[0], hamilton(pureOf(vecOf(p)), quatOf(q)));
    else if (isQuat(p) && isScalar(q)) setQuat(a[0], quaternionScaled(quatOf(p), scalarOf(q)));
    else if (isScalar(p) && isQuat(q)) setQuat(a[0], quaternionScaled(quatOf(q), scalarOf(p)));
    return 0;
}

int32_t YUB_MSABI quaternionDiv(Args a, int32_t*, const char*) {
    if (!isQuat(a[0]) || !isQuat(a[1]) || !isScalar(a[2])) return 0;
    // The reciprocal is taken once and applied to all four components: dividing {4, 0, 8, 0} by an
    // int or float 4 multiplies by 0.25 and gives {1, 0, 2, 0}.
    setQuat(a[0], quaternionScaled(quatOf(a[1]), 1.0f / scalarOf(a[2])));
    return 0;
}

float YUB_MSABI quaternionDot(Args a, int32_t*, const char*) {
    if (!isQuat(a[0]) || !isQuat(a[1])) return 0.0f;
    return quatDot(quatOf(a[0]), quatOf(a[1]));
}

// The square root of the sum of the four squares: {1, 1, 1, 1} gives 2. A record of another type
// gives 0, the same answer as an all-zero quaternion.
float YUB_MSABI quaternionNorm(Args a, int32_t*, const char*) {
    if (!isQuat(a[0])) return 0.0f;
    const Quat q = quatOf(a[0]);
    return std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
}

int32_t YUB_MSABI quaternionNormalize(Args a, int32_t*, const char*) {
    if (!isQuat(a[0])) return 0;
    Quat q = quatOf(a[0]);
    quatNormalize(q);
    setQuat(a[0], q);
    return 0;
}

int32_t YUB_MSABI quaternionConjugate(Args a, int32_t*, const char*) {
    if (!isQuat(a[0]) || !isQuat(a[1])) return 0;
    Quat q;
    // quatConjugate and quatInverse take the source first and the result second, while the other
    // two-sided quat helpers here take the result first.
    quatConjugate(quatOf(a[1]), q);
    setQuat(a[0], q);
    return 0;
}

// The conjugate over the norm (not its square): the inverse of unit quaternions only.
int32_t YUB_MSABI quaternionInverse(Args a, int32_t*, const char*) {
    if (!isQuat(a[0]) || !isQuat(a[1])) return 0;
    Quat q;
    quatInverse(quatOf(a[1]), q);
    setQuat(a[0], q);
    return 0;
}

int32_t YUB_MSABI quaternionFromAxisAngle(Args a, int32_t*, const char*) {
    if (!isQuat(a[0]) || !isVec(a[1]) || !isScalar(a[2])) return 0;
    Quat q;
    // The axis is handed on exactly as the script gave it, with no normalising at this level.
    quatFromAxisAngle(q, vecOf(a[1]), scalarOf(a[2]));
    setQuat(a[0], q);
    return 0;
}

void fromEulerDegrees(ScriptVariable& out, const Vec3& e) {
    Quat q;
    quatFromEulerDeg(q, e.x, e.y, e.z);
    setQuat(out, q);
}

int32_t YUB_MSABI quaternionFromEulers(Args a, int32_t*, const char*) {
    if (!isQuat(a[0]) || !isVec(a[1])) return 0;
    const Vec3 e = vecOf(a[1]);
    // The shared helper works in degrees, so radians are converted by 180 / pi first: 1.5708
    // becomes about 90.
    fromEulerDegrees(a[0], {e.x * 57.295776f, e.y * 57.295776f, e.z * 57.295776f});
    return 0;
}

int32_t YUB_MSABI quaternionFromEulersDegrees(Args a, int32_t*, const char*) {
    if (!isQuat(a[0]) || !isVec(a[1])) return 0;
    fromEulerDegrees(a[0], vecOf(a[1]));
    return 0;
}

// The identity post-multiplied by the rotation of q, q used as it is.
Mat4 rotationOf(const Quat& q) {
    Mat4 m;
    mat4InitIdentity(m);
    mat4MulQuat(m, q);
    return m;
}

int32_t YUB_MSABI eulersFromQuaternion(Args a, int32_t*, const char*) {
    if (!isVec(a[0]) || !isQuat(a[1])) return 0;
    Vec3 e;
    // The angles are read from the matrix form of the quaternion, not from its components; the
    // degree variant differs only in the final extraction.
    mat4ToEulerRad(rotationOf(quatOf(a[1])), e.x, e.y, e.z);
    scriptWriteVec3(a[0], e);
    return 0;
}

int32_t YUB_MSABI eulersFromQuaternionDegrees(Args a, int32_t*, const char*) {
    if (!isVec(a[0]) || !isQuat(a[1])) return 0;
    Vec3 e;
    mat4ToEulerDeg(rotationOf(quatOf(a[1])), e.x, e.y, e.z);
    scriptWriteVec3(a[0], e);
    return 0;
}

int32_t YUB_MSABI matrixFromQuaternion(Args a, int32_t*, const char*) {
    if (!isMatrix(a[0]) || !isQuat(a[1])) return 0;
    scriptWriteMatrix(a[0], rotationOf(quatOf(a[1])));
    return 0;
}

// The matrix passes through scriptReadMatrix, the counterpart of the scriptWriteMatrix call in
// matrixFromQuaternion, instead of being copied raw like a quaternion.
int32_t YUB_MSABI quaternionFromMatrix(Args a, int32_t*, const char*) {
    if (!isQuat(a[0]) || !isMatrix(a[1])) return 0;
    Mat4 m;
    scriptReadMatrix(a[1], m);
    Quat q;
    quatFromMat4(q, m);
    setQuat(a[0], q);
    return 0;
}

// t is read as a float whatever the record holds.
int32_t YUB_MSABI quaternionSlerp(Args a, int32_t*, const char*) {
    if (!isQuat(a[0]) || !isQuat(a[1]) || !isQuat(a[2]) || !isScalar(a[3])) return 0;
    Quat q;
    // Gives q a defined value before quatSlerp receives it.
    quatIdentity(q);
    quatSlerp(q, quatOf(a[1]), quatOf(a[2]), a[3].floatValue);
    setQuat(a[0], q);
    return 0;
}

// The rows are split by return type, since the handlers' function types differ: those returning
// int go here, dot and norm in the float table. The "(...)" signatures name no parameter types, so
// each handler has to check its own records.
const RuntimeIntRow quaternionIntRows[] = {
    {"int quaternionId(...)", quaternionId},
    {"int quaternionAdd(...)", quaternionAdd},
    {"int quaternionSub(...)", quaternionSub},
    {"int quaternionMul(...)", quaternionMul},
    {"int quaternionDiv(...)", quaternionDiv},
    {"int quaternionNormalize(...)", quaternionNormalize},
    {"int quaternionConjugate(...)", quaternionConjugate},
    {"int quaternionInverse(...)", quaternionInverse},
    {"int quaternionFromAxisAngle(...)", quaternionFromAxisAngle},
    {"int quaternionFromEulers(...)", quaternionFromEulers},
    {"int quaternionFromEulersDegrees(...)", quaternionFromEulersDegrees},
    {"int eulersFromQuaternion(...)", eulersFromQuaternion},
    {"int eulersFromQuaternionDegrees(...)", eulersFromQuaternionDegrees},
    {"int matrixFromQuaternion(...)", matrixFromQuaternion},
    {"int quaternionFromMatrix(...)", quaternionFromMatrix},
    {"int quaternionSlerp(...)", quaternionSlerp},
};

const RuntimeFloatRow quaternionFloatRows[] = {
    {"float quaternionDot(...)", quaternionDot},
    {"float quaternionNorm(...)", quaternionNorm},
};

}  // namespace

RuntimeRowList quaternionBuiltinRows() {
    // The counts come from the arrays themselves, so a new row needs no other change here.
    return {quaternionIntRows, int32_t(std::size(quaternionIntRows)), quaternionFloatRows, int32_t(std::size(quaternionFloatRows))};
}
