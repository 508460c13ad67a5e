#include "foundation/maths/quat.h"

#include <cmath>

#include "foundation/maths/math_constants.h"

namespace {

// Minus half of DEG_TO_RAD: quatFromEulerDeg works with negated half angles.
constexpr float NEG_HALF_DEG_TO_RAD = -0.008726647f;

void scale(Quat& q, float k)
{
    q.w *= k;
    q.x *= k;
    q.y *= k;
    q.z *= k;
}

} // namespace

void quatIdentity(Quat& q) { q = {1.0f, 0.0f, 0.0f, 0.0f}; }

void quatFromAxisAngle(Quat& q, const Vec3& axis, float angle)
{
    Vec3 a = axis;
    vec3Normalize(a);
    const float s = std::sin(angle * 0.5f);
    q = {std::cos(angle * 0.5f), s * a.x, s * a.y, s * a.z};
}

Quat& quatConjugate(const Quat& q, Quat& out)
{
    out = {q.w, -q.x, -q.y, -q.z};
    return out;
}

void quatInverse(const Quat& q, Quat& out)
{
    const float norm = quatLength(q);
    out = {q.w / norm, -q.x / norm, -q.y / norm, -q.z / norm};
}

float quatDot(const Quat& a, const Quat& b) { return a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z; }

float quatLength(const Quat& q) { return std::sqrt(quatDot(q, q)); }

float quatNormalize(Quat& q)
{
    const float norm = quatLength(q);
    scale(q, 1.0f / norm);
    return norm;
}

void quatFromEulerDeg(Quat& q, float x, float y, float z)
{
    const float a = x * NEG_HALF_DEG_TO_RAD, b = y * NEG_HALF_DEG_TO_RAD, c = z * NEG_HALF_DEG_TO_RAD;
    const float sa = std::sin(a), ca = std::cos(a);
    const float sb = std::sin(b), cb = std::cos(b);
    const float sc = std::sin(c), cc = std::cos(c);
    q.w = ca * cb * cc + sa * sb * sc;
    q.x = sa * cb * cc - ca * sb * sc;
    q.y = ca * sb * cc + sa * cb * sc;
    q.z = ca * cb * sc - sa * sb * cc;
}

float quatToEulerDeg(const Quat& q, float& x, float& y, float& z)
{
    const float rx = std::atan2(2.0f * q.w * q.x + 2.0f * q.y * q.z,
                                1.0f - (2.0f * q.x * q.x + 2.0f * q.y * q.y));
    const float s = 2.0f * (q.w * q.y - q.x * q.z);
    const float ry = s >= 1.0f ? HALF_PI : (s <= -1.0f ? -HALF_PI : std::asin(s));
    const float rz = std::atan2(2.0f * q.x * q.y + 2.0f * q.w * q.z,
                                1.0f - (2.0f * q.z * q.z + 2.0f * q.y * q.y));
    x = rx * RAD_TO_DEG;
    y = ry * RAD_TO_DEG;
    z = rz * RAD_TO_DEG;
    return z;
}

float quatFromMat4(Quat& q, const Mat4& m)
{
    const float m00 = m.m[0], m01 = m.m[1], m02 = m.m[2];
    const float m10 = m.m[4], m11 = m.m[5], m12 = m.m[6];
    const float m20 = m.m[8], m21 = m.m[9], m22 = m.m[10];
    // 1 + trace is 4w^2. It is used only while it is above 1 (|w| > 0.5); otherwise the largest
    // diagonal element picks the largest of x, y, z. A smaller cut-off would divide rounding noise
    // by a tiny w near half turns and give a quaternion of another rotation.
    const float trace = 1.0f + m00 + m11 + m22;
    if (trace > 1.0f) {
        const float s = std::sqrt(trace), k = 0.5f / s;
        q = {s * 0.5f, (m12 - m21) * k, (m20 - m02) * k, (m01 - m10) * k};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22), k = 0.5f / s;
        q = {(m12 - m21) * k, s * 0.5f, (m01 + m10) * k, (m02 + m20) * k};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22), k = 0.5f / s;
        q = {(m20 - m02) * k, (m01 + m10) * k, s * 0.5f, (m12 + m21) * k};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11), k = 0.5f / s;
        q = {(m01 - m10) * k, (m02 + m20) * k, (m12 + m21) * k, s * 0.5f};
    }
    return quatNormalize(q);
}

Mat4& quatToMat4(const Quat& q, Mat4& out)
{
    const float w = q.w, x = q.x, y = q.y, z = q.z;
    mat4Identity(out);
    out.m[0] = 1.0f - 2.0f * y * y - 2.0f * z * z;
    out.m[1] = 2.0f * x * y + 2.0f * w * z;
    out.m[2] = 2.0f * x * z - 2.0f * w * y;
    out.m[4] = 2.0f * x * y - 2.0f * w * z;
    out.m[5] = 1.0f - 2.0f * x * x - 2.0f * z * z;
    out.m[6] = 2.0f * y * z + 2.0f * w * x;
    out.m[8] = 2.0f * x * z + 2.0f * w * y;
    out.m[9] = 2.0f * y * z - 2.0f * w * x;
    out.m[10] = 1.0f - 2.0f * x * x - 2.0f * y * y;
    return out;
}

void mat4MulQuat(Mat4& m, const Quat& q)
{
    Mat4 r;
    mat4PostMultiply(m, quatToMat4(q, r));
}

void mat4RotateByQuat(Mat4& m, const Quat& q) { mat4MulQuat(m, q); }

float quatSlerp(Quat& out, const Quat& a, const Quat& b, float t)
{
    // q and -q are the same rotation: interpolate towards whichever of b, -b is nearer a, with the
    // angle between a and that one.
    float d = quatDot(a, b);
    const float sign = d < 0.0f ? -1.0f : 1.0f;
    d *= sign;
    float s0 = 1.0f - t;
    float s1 = t;
    // Exact comparison with 1: the sine weights stay usable however close d comes.
    if (1.0f - d > 0.0f) {
        const float angle = std::acos(d);
        const float sinAngle = std::sin(angle);
        s0 = std::sin((1.0f - t) * angle) / sinAngle;
        s1 = std::sin(t * angle) / sinAngle;
    }
    s1 *= sign;
    out = {s0 * a.w + s1 * b.w, s0 * a.x + s1 * b.x, s0 * a.y + s1 * b.y, s0 * a.z + s1 * b.z};
    return quatNormalize(out);
}
