#include "foundation/maths/mat4.h"

#include <atomic>
#include <cmath>

#include "foundation/maths/math_constants.h"

namespace {

// Relaxed atomics: a reader on another thread may see a mix of old and new components, never a
// torn float. Setting it is rare (camera and scene set-up).
std::atomic<float> upX{0.0f};
std::atomic<float> upY{-1.0f};
std::atomic<float> upZ{0.0f};

float& mat4At(Mat4& m, int r, int c) { return m.m[4 * r + c]; }
float mat4At(const Mat4& m, int r, int c) { return m.m[4 * r + c]; }

Mat4 identity()
{
    Mat4 m;
    mat4Identity(m);
    return m;
}

// Upper 3x3 from three rows; the rest is the identity's.
Mat4 fromRows(const Vec3& r0, const Vec3& r1, const Vec3& r2)
{
    Mat4 m = identity();
    mat4At(m, 0, 0) = r0.x; mat4At(m, 0, 1) = r0.y; mat4At(m, 0, 2) = r0.z;
    mat4At(m, 1, 0) = r1.x; mat4At(m, 1, 1) = r1.y; mat4At(m, 1, 2) = r1.z;
    mat4At(m, 2, 0) = r2.x; mat4At(m, 2, 1) = r2.y; mat4At(m, 2, 2) = r2.z;
    return m;
}

Mat4 eulerMatrix(float x, float y, float z)
{
    const float sx = std::sin(x), cx = std::cos(x);
    const float sy = std::sin(y), cy = std::cos(y);
    const float sz = std::sin(z), cz = std::cos(z);
    return fromRows({cy * cz, -cy * sz, sy},
                    {cx * sz + sx * sy * cz, cx * cz - sx * sy * sz, -sx * cy},
                    {sx * sz - cx * sy * cz, sx * cz + cx * sy * sz, cx * cy});
}

Vec3 scaled(const Vec3& v, float k) { return {v.x * k, v.y * k, v.z * k}; }
Vec3 minus(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// True when u is zero or (within about 0.006 degrees) along the unit d: no axis can be taken from
// it. With the default up vector the references below never come this close; other up vectors can
// (the particle code sets it to an eye-to-target offset): a short one along the direction, a
// diagonal one, whose rotated components are itself, or one along Z, where the view's fixed
// fallback lies. A zero d (no direction mat4At all) is used as it comes.
bool degenerateReference(const Vec3& u, const Vec3& d)
{
    if (vec3LengthSq(d) == 0.0f)
        return false;
    Vec3 c;
    vec3Cross(c, u, d);
    return !(vec3LengthSq(c) > 1e-8f * vec3LengthSq(u));
}

// The world axis least aligned with the unit d, made perpendicular to d and unit length.
Vec3 perpendicularFallback(const Vec3& d)
{
    const float ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
    Vec3 a{0.0f, 0.0f, 0.0f};
    if (ax <= ay && ax <= az)
        a.x = 1.0f;
    else if (ay <= az)
        a.y = 1.0f;
    else
        a.z = 1.0f;
    Vec3 u = minus(a, scaled(d, vec3Dot(a, d)));
    vec3Normalize(u);
    return u;
}

enum class FrameAxis { X, Y, Z };

void orientToDir(Mat4& m, const Vec3& position, const Vec3& direction, FrameAxis axis)
{
    Vec3 d = direction;
    vec3Normalize(d);
    const Vec3 g = getOrientUpVector();
    // Along the up vector the projection below would vanish: take a reference off the up axis.
    const Vec3 r = std::fabs(vec3Dot(g, d)) > FRAME_PARALLEL_THRESHOLD ? Vec3{g.z, g.x, g.y} : g;
    Vec3 u = minus(r, scaled(d, vec3Dot(r, d)));
    if (degenerateReference(r, d))
        u = perpendicularFallback(d);
    vec3Normalize(u);
    Vec3 s;
    vec3Cross(s, d, u);
    vec3Normalize(s);
    Mat4 f;
    switch (axis) {
    case FrameAxis::X: f = fromRows(d, u, s); break;
    case FrameAxis::Y: f = fromRows(s, d, u); break;
    case FrameAxis::Z: f = fromRows(u, s, d); break;
    }
    mat4At(f, 3, 0) = position.x;
    mat4At(f, 3, 1) = position.y;
    mat4At(f, 3, 2) = position.z;
    mat4PostMultiply(m, f);
}

} // namespace

void setOrientUpVector(float x, float y, float z)
{
    upX.store(x, std::memory_order_relaxed);
    upY.store(y, std::memory_order_relaxed);
    upZ.store(z, std::memory_order_relaxed);
}

Vec3 getOrientUpVector()
{
    return {upX.load(std::memory_order_relaxed), upY.load(std::memory_order_relaxed),
            upZ.load(std::memory_order_relaxed)};
}

int32_t mat4Identity(Mat4& m)
{
    for (int i = 0; i < 16; ++i)
        m.m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    return 0;
}

Mat4& mat4InitIdentity(Mat4& m)
{
    mat4Identity(m);
    return m;
}

void mat4Multiply(Mat4& out, const Mat4& a, const Mat4& b)
{
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            mat4At(r, row, col) = mat4At(a, row, 0) * mat4At(b, 0, col) + mat4At(a, row, 1) * mat4At(b, 1, col) +
                              mat4At(a, row, 2) * mat4At(b, 2, col) + mat4At(a, row, 3) * mat4At(b, 3, col);
    out = r;
}

void mat4PostMultiply(Mat4& m, const Mat4& l) { mat4Multiply(m, m, l); }

void mat4Transpose(Mat4& out, const Mat4& m)
{
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            mat4At(r, row, col) = mat4At(m, col, row);
    out = r;
}

Mat4& mat4CopyNoTranslation(const Mat4& m, Mat4& out)
{
    out = m;
    out.m[12] = out.m[13] = out.m[14] = 0.0f;
    return out;
}

void mat4CopyFlipYZ(Mat4& out, const Mat4& m)
{
    out = m;
    for (int row = 0; row < 4; ++row) {
        mat4At(out, row, 1) = -mat4At(out, row, 1);
        mat4At(out, row, 2) = -mat4At(out, row, 2);
    }
}

Vec3& mat4GetTranslation(const Mat4& m, Vec3& out)
{
    vec3Set(out, m.m[12], m.m[13], m.m[14]);
    return out;
}

void mat4AddTranslation(Mat4& m, float x, float y, float z)
{
    m.m[12] += x;
    m.m[13] += y;
    m.m[14] += z;
}

void mat4AddTranslationVec(Mat4& m, const Vec3& v) { mat4AddTranslation(m, v.x, v.y, v.z); }

float mat4Determinant3x3(const Mat4& m)
{
    return mat4At(m, 0, 0) * (mat4At(m, 1, 1) * mat4At(m, 2, 2) - mat4At(m, 1, 2) * mat4At(m, 2, 1)) -
           mat4At(m, 0, 1) * (mat4At(m, 1, 0) * mat4At(m, 2, 2) - mat4At(m, 1, 2) * mat4At(m, 2, 0)) +
           mat4At(m, 0, 2) * (mat4At(m, 1, 0) * mat4At(m, 2, 1) - mat4At(m, 1, 1) * mat4At(m, 2, 0));
}

float mat4RowsSquaredSum(const Mat4& m)
{
    float sum = 0.0f;
    for (int i = 0; i < 12; ++i)
        sum += m.m[i] * m.m[i];
    return sum;
}

void mat4Inverse3x3(Mat4& out, const Mat4& m)
{
    const float det = mat4Determinant3x3(m);
    Mat4 r = identity();
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Cyclic indices give the signed cofactor without a sign table.
            const int r1 = (row + 1) % 3, r2 = (row + 2) % 3;
            const int c1 = (col + 1) % 3, c2 = (col + 2) % 3;
            const float cofactor = mat4At(m, r1, c1) * mat4At(m, r2, c2) - mat4At(m, r1, c2) * mat4At(m, r2, c1);
            mat4At(r, row, col) = cofactor / det;
        }
    }
    out = r;
}

Mat4& mat4GetInverse3x3(const Mat4& m, Mat4& out)
{
    mat4Inverse3x3(out, m);
    return out;
}

void mat4Inverse(Mat4& out, const Mat4& m)
{
    Mat4 w = m;
    Mat4 r = identity();
    for (int i = 0; i < 4; ++i) {
        // Every later row that beats the diagonal takes the pivot, so the last such row wins.
        int p = i;
        for (int k = i + 1; k < 4; ++k)
            if (std::fabs(mat4At(w, k, i)) > std::fabs(mat4At(w, i, i)))
                p = k;
        if (p != i) {
            for (int c = 0; c < 4; ++c) {
                float t = mat4At(w, i, c); mat4At(w, i, c) = mat4At(w, p, c); mat4At(w, p, c) = t;
                t = mat4At(r, i, c); mat4At(r, i, c) = mat4At(r, p, c); mat4At(r, p, c) = t;
            }
        }
        const float h = 1.0f / mat4At(w, i, i);
        for (int c = 0; c < 4; ++c) {
            mat4At(w, i, c) *= h;
            mat4At(r, i, c) *= h;
        }
        for (int k = 0; k < 4; ++k) {
            if (k == i)
                continue;
            const float f = mat4At(w, k, i);
            for (int c = 0; c < 4; ++c) {
                mat4At(w, k, c) -= f * mat4At(w, i, c);
                mat4At(r, k, c) -= f * mat4At(r, i, c);
            }
        }
    }
    out = r;
}

Mat4& mat4GetInverse(const Mat4& m, Mat4& out)
{
    mat4Inverse(out, m);
    return out;
}

void mat4RotateEulerRad(Mat4& m, float x, float y, float z) { mat4PostMultiply(m, eulerMatrix(x, y, z)); }

void mat4RotateEulerDeg(Mat4& m, float x, float y, float z)
{
    mat4RotateEulerRad(m, x * DEG_TO_RAD, y * DEG_TO_RAD, z * DEG_TO_RAD);
}

void mat4RotateEulerVecDeg(Mat4& m, const Vec3& angles) { mat4RotateEulerDeg(m, angles.x, angles.y, angles.z); }

void mat4RotateEulerVecRad(Mat4& m, const Vec3& angles) { mat4RotateEulerRad(m, angles.x, angles.y, angles.z); }

void mat4RotateAxisRad(Mat4& m, const Vec3& axis, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
    const float x = axis.x, y = axis.y, z = axis.z;
    mat4PostMultiply(m, fromRows({t * x * x + c, t * x * y + z * s, t * x * z - y * s},
                                 {t * y * x - z * s, t * y * y + c, t * y * z + x * s},
                                 {t * z * x + y * s, t * z * y - x * s, t * z * z + c}));
}

void mat4RotateAxisDeg(Mat4& m, const Vec3& axis, float angle) { mat4RotateAxisRad(m, axis, angle * DEG_TO_RAD); }

void mat4Scale(Mat4& m, float sx, float sy, float sz)
{
    mat4PostMultiply(m, fromRows({sx, 0.0f, 0.0f}, {0.0f, sy, 0.0f}, {0.0f, 0.0f, sz}));
}

void mat4ScaleVec(Mat4& m, const Vec3& s) { mat4Scale(m, s.x, s.y, s.z); }

void mat4OrientXToDir(Mat4& m, const Vec3& position, const Vec3& direction)
{
    orientToDir(m, position, direction, FrameAxis::X);
}

void mat4OrientYToDir(Mat4& m, const Vec3& position, const Vec3& direction)
{
    orientToDir(m, position, direction, FrameAxis::Y);
}

void mat4OrientZToDir(Mat4& m, const Vec3& position, const Vec3& direction)
{
    orientToDir(m, position, direction, FrameAxis::Z);
}

void mat4ViewFromDir(Mat4& out, const Vec3& position, const Vec3& direction, float roll)
{
    Vec3 d = direction;
    vec3Normalize(d);
    const Vec3 g = getOrientUpVector();
    const float k = vec3Dot(g, d);
    Vec3 u;
    if (std::fabs(k) > 1.0f - NEAR_PARALLEL_EPSILON) {
        vec3Set(u, 0.0f, 0.0f, k > 0.0f ? -1.0f : 1.0f);
        if (degenerateReference(u, d))
            u = perpendicularFallback(d);
    } else if (degenerateReference(g, d)) {
        u = perpendicularFallback(d);
    } else {
        u = minus(g, scaled(d, k));
        vec3Normalize(u);
    }
    Vec3 s;
    vec3Cross(s, d, u);
    vec3Normalize(s);
    // Columns u, s, d: the transpose of the frame with those rows.
    Mat4 l;
    mat4Transpose(l, fromRows(u, s, d));
    Mat4 t = identity();
    t.m[12] = -position.x;
    t.m[13] = -position.y;
    t.m[14] = -position.z;
    mat4Multiply(out, t, l);
    mat4RotateEulerDeg(out, 0.0f, 0.0f, roll + 90.0f);
}

void mat4SetReflection(Mat4& m, float a, float b, float c, float d)
{
    m = fromRows({1.0f - 2.0f * a * a, -2.0f * a * b, -2.0f * a * c},
                 {-2.0f * a * b, 1.0f - 2.0f * b * b, -2.0f * b * c},
                 {-2.0f * a * c, -2.0f * b * c, 1.0f - 2.0f * c * c});
    m.m[12] = -2.0f * d * a;
    m.m[13] = -2.0f * d * b;
    m.m[14] = -2.0f * d * c;
}

void mat4PlanarShadow(Mat4& out, const Vec4& light, const Plane& plane)
{
    const float p[4] = {plane.a, plane.b, plane.c, plane.d};
    const float l[4] = {light.x, light.y, light.z, light.w};
    const float k = p[0] * l[0] + p[1] * l[1] + p[2] * l[2] + p[3] * l[3];
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            mat4At(out, row, col) = (row == col ? k : 0.0f) - p[row] * l[col];
}

void mat4ToEulerRad(const Mat4& m, float& x, float& y, float& z)
{
    const float q = mat4At(m, 0, 2);
    if (q > EULER_GIMBAL_THRESHOLD || !(q >= -EULER_GIMBAL_THRESHOLD)) {
        // At +-90 degrees only x + z (or z - x) is defined: fold the middle turn back out and read
        // the remaining pair from the result.
        y = q > EULER_GIMBAL_THRESHOLD ? HALF_PI : -HALF_PI;
        Mat4 c = m;
        mat4RotateEulerDeg(c, 0.0f, 90.0f, 0.0f);
        x = std::atan2(-mat4At(c, 1, 2), mat4At(c, 2, 2));
        z = std::atan2(-mat4At(c, 0, 1), mat4At(c, 0, 0));
        return;
    }
    x = std::atan2(-mat4At(m, 1, 2), mat4At(m, 2, 2));
    y = std::asin(q);
    z = std::atan2(-mat4At(m, 0, 1), mat4At(m, 0, 0));
}

void mat4ToEulerDeg(const Mat4& m, float& x, float& y, float& z)
{
    mat4ToEulerRad(m, x, y, z);
    x *= RAD_TO_DEG;
    y *= RAD_TO_DEG;
    z *= RAD_TO_DEG;
}

void mat4ToEulerDegVec(const Mat4& m, Vec3& out)
{
    // The factor the object rotations have always been written with (1 / pi to eight places).
    constexpr float PER_RADIAN = 180.0f * 0.31830987f;
    mat4ToEulerRad(m, out.x, out.y, out.z);
    out.x *= PER_RADIAN;
    out.y *= PER_RADIAN;
    out.z *= PER_RADIAN;
}
