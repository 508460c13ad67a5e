#pragma once

// 4x4 float matrices, the script language's `matrix`. Row-major: element (r, c) is m[4r + c], the
// translation is m[12..14]. Points are row vectors (p' = p x M), so A x B applies A first. Rotate,
// scale and orient operations post-multiply (M = M x R): the new transform applies after the one
// held. Angles are degrees unless the name ends in Rad.

#include <cstdint>

#include "foundation/maths/plane.h"
#include "foundation/maths/vec.h"

struct Mat4 {
    float m[16];
};
static_assert(sizeof(Mat4) == 64);

// The process-wide up vector, initially (0, -1, 0), read by the direction-frame builders and
// mat4ViewFromDir. Set from the main thread; each component is read and written atomically.
void setOrientUpVector(float x, float y, float z);
Vec3 getOrientUpVector();

int32_t mat4Identity(Mat4& m); // returns 0
Mat4& mat4InitIdentity(Mat4& m);

// out = a x b; out may be a or b.
void mat4Multiply(Mat4& out, const Mat4& a, const Mat4& b);
// m = m x l; l may be m.
void mat4PostMultiply(Mat4& m, const Mat4& l);
void mat4Transpose(Mat4& out, const Mat4& m);

// out = m with m[12..14] cleared.
Mat4& mat4CopyNoTranslation(const Mat4& m, Mat4& out);
// out = m with columns 1 and 2 negated in every row (model-file axis conversion).
void mat4CopyFlipYZ(Mat4& out, const Mat4& m);

Vec3& mat4GetTranslation(const Mat4& m, Vec3& out);
void mat4AddTranslation(Mat4& m, float x, float y, float z);
void mat4AddTranslationVec(Mat4& m, const Vec3& v);

float mat4Determinant3x3(const Mat4& m);
// Sum of the squares of the 12 elements of rows 0-2.
float mat4RowsSquaredSum(const Mat4& m);

// out = identity whose upper 3x3 is the transpose of the inverse of m's upper 3x3 (the normal
// matrix): element (r, c) is the cofactor of m[r][c] over the determinant. A singular upper 3x3
// gives non-finite elements.
void mat4Inverse3x3(Mat4& out, const Mat4& m);
Mat4& mat4GetInverse3x3(const Mat4& m, Mat4& out);

// out = inverse of m by Gauss-Jordan elimination with row exchanges. A singular m is not detected:
// the result then has non-finite elements. out may be m.
void mat4Inverse(Mat4& out, const Mat4& m);
Mat4& mat4GetInverse(const Mat4& m, Mat4& out);

// m = m x E(x, y, z), where E = Rx(x) Ry(y) Rz(z) with the upper 3x3 rows
// (cy cz, -cy sz, sy), (cx sz + sx sy cz, cx cz - sx sy sz, -sx cy), (sx sz - cx sy cz, sx cz + cx sy sz, cx cy).
void mat4RotateEulerDeg(Mat4& m, float x, float y, float z);
void mat4RotateEulerRad(Mat4& m, float x, float y, float z);
void mat4RotateEulerVecDeg(Mat4& m, const Vec3& angles);
void mat4RotateEulerVecRad(Mat4& m, const Vec3& angles);

// m = m x A(axis, angle); the axis is used as given (not normalised).
void mat4RotateAxisDeg(Mat4& m, const Vec3& axis, float angle);
void mat4RotateAxisRad(Mat4& m, const Vec3& axis, float angle);

void mat4Scale(Mat4& m, float sx, float sy, float sz);
void mat4ScaleVec(Mat4& m, const Vec3& s);

// m = m x F, F a right-handed orthonormal frame placed at position whose X, Y or Z axis is the
// normalised direction; the other axes come from the global up vector.
void mat4OrientXToDir(Mat4& m, const Vec3& position, const Vec3& direction);
void mat4OrientYToDir(Mat4& m, const Vec3& position, const Vec3& direction);
void mat4OrientZToDir(Mat4& m, const Vec3& position, const Vec3& direction);

// out = the view matrix of an eye at position looking along direction, its basis from the global up
// vector, turned by roll + 90 degrees about Z.
void mat4ViewFromDir(Mat4& out, const Vec3& position, const Vec3& direction, float roll);

// m = the reflection about the plane (a, b, c, d); the normal is used as given.
void mat4SetReflection(Mat4& m, float a, float b, float c, float d);
// out = the projection of points onto plane from light (w = 0 for a direction).
void mat4PlanarShadow(Mat4& out, const Vec4& light, const Plane& plane);

// Euler angles (x, y, z) with m's rotation = E(x, y, z). Beyond the gimbal threshold (|m02| > 0.9995,
// or m02 NaN) the middle angle is +-90 exactly and x, z come from m x E(0, 90 degrees, 0).
void mat4ToEulerRad(const Mat4& m, float& x, float& y, float& z);
void mat4ToEulerDeg(const Mat4& m, float& x, float& y, float& z);
// The same three angles in degrees (each radian angle x 180 x 0.31830987) as one vector.
void mat4ToEulerDegVec(const Mat4& m, Vec3& out);
