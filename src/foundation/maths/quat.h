#pragma once

// Rotation quaternions, the script language's `quaternion`. Stored w, x, y, z; identity (1, 0, 0, 0).
// Only the operations that say so normalise. The rotation matrix R(q) of every conversion has the
// upper 3x3 rows
//   (1 - 2y^2 - 2z^2, 2xy + 2wz, 2xz - 2wy)
//   (2xy - 2wz, 1 - 2x^2 - 2z^2, 2yz + 2wx)
//   (2xz + 2wy, 2yz - 2wx, 1 - 2x^2 - 2y^2)
// for row vectors, as Mat4 uses them.

#include "foundation/maths/mat4.h"
#include "foundation/maths/vec.h"

struct Quat {
    float w, x, y, z;
};
static_assert(sizeof(Quat) == 16);

void quatIdentity(Quat& q);
// The axis is normalised (a zero axis is used as it is); angle in radians.
void quatFromAxisAngle(Quat& q, const Vec3& axis, float angle);
Quat& quatConjugate(const Quat& q, Quat& out);
// The conjugate divided by the norm of q: the inverse for unit quaternions only.
void quatInverse(const Quat& q, Quat& out);
float quatDot(const Quat& a, const Quat& b);
float quatLength(const Quat& q);
// Divides q by its norm and returns that norm; a zero q is not tested for (it becomes NaN).
float quatNormalize(Quat& q);

// The quaternion of the rotation E(x, y, z) of mat4RotateEulerDeg, angles in degrees.
void quatFromEulerDeg(Quat& q, float x, float y, float z);
// Euler angles in degrees, read in the opposite sense to quatFromEulerDeg: for q of the rotation
// E(x, y, z) they are (-x, -y, -z) away from the gimbal. The middle angle is +-90 when 2(wy - xz)
// reaches +-1. Returns z.
float quatToEulerDeg(const Quat& q, float& x, float& y, float& z);

// The unit quaternion of the rotation in m's upper 3x3 (q or -q for m = R(q)); returns the norm
// found before normalising.
float quatFromMat4(Quat& q, const Mat4& m);
// out = R(q) with zero translation.
Mat4& quatToMat4(const Quat& q, Mat4& out);
// m = m x R(q); the two names are the same operation.
void mat4MulQuat(Mat4& m, const Quat& q);
void mat4RotateByQuat(Mat4& m, const Quat& q);

// Spherical interpolation from a (t = 0) to b (t = 1) along the shorter arc (towards -b when the
// dot product is negative), normalised; returns the norm before normalising.
float quatSlerp(Quat& out, const Quat& a, const Quat& b, float t);
