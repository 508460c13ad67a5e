/*
 * Fills row-vector matrices, with the translation in elements 12 to 14, and applies one to a point
 * with the divide by w.
 */
#include "device/device_matrices.h"

#include <cmath>
#include <cstring>

void perspectiveMatrix(Mat4& out, float fov, float sx, float nearPlane, float farPlane) {
    std::memset(out.m, 0, sizeof out.m);
    out.m[0] = sx;
    out.m[5] = 1.0f / std::tan(fov / 2.0f);
    // With element 14 this maps depth to 0..1 after the divide by w = z: z = nearPlane gives 0, z
    // = farPlane gives 1, so the two planes must differ.
    out.m[10] = farPlane / (farPlane - nearPlane);
    out.m[11] = 1.0f;
    out.m[14] = -(nearPlane * farPlane) / (farPlane - nearPlane);
}

void devPerspective(Mat4& out, float fov, float aspect, float nearPlane, float farPlane) {
    perspectiveMatrix(out, fov, 1.0f / std::tan(fov / 2.0f) / aspect, nearPlane, farPlane);
}

void devProjection2d(Mat4& out, float w, float h) {
    std::memset(out.m, 0, sizeof out.m);
    out.m[0] = 2.0f / w;
    out.m[5] = -2.0f / h;
    out.m[10] = 1.0f;
    out.m[15] = 1.0f;
}

void devScreenMap(Mat4& out, float left, float top, float w, float h, float minDepth, float maxDepth) {
    mat4Identity(out);
    // x = -1 lands on left and x = 1 on left + w.
    out.m[0] = w / 2.0f;
    out.m[12] = w / 2.0f + left;
    out.m[5] = h / 2.0f;
    out.m[13] = h / 2.0f + top;
    out.m[14] = minDepth;
    out.m[10] = maxDepth - minDepth;
}

void devProjectPoint(float out[4], const float p[4], const Mat4& m) {
    // The product is complete before out is written, so out may be the same array as p.
    float r[4];
    for (int c = 0; c < 4; ++c) r[c] = p[0] * m.m[c] + p[1] * m.m[4 + c] + p[2] * m.m[8 + c] + p[3] * m.m[12 + c];
    for (int c = 0; c < 3; ++c) out[c] = r[c] / r[3];
    out[3] = 1.0f;
}
