#pragma once

// The matrix formulas of the device: perspective, the 2D projection and the viewport mapping. Shared
// by every back end.

#include "foundation/maths/mat4.h"

// All 0 but P[0] = sx, P[5] = 1 / tan(fov / 2), P[10] = far / (far - near), P[11] = 1,
// P[14] = -near far / (far - near); fov is the vertical field of view in radians.
void perspectiveMatrix(Mat4& out, float fov, float sx, float nearPlane, float farPlane);
// The same with sx = c / aspect.
void devPerspective(Mat4& out, float fov, float aspect, float nearPlane, float farPlane);
// 2D drawing on a w x h target: x by 2 / w, y by -2 / h.
void devProjection2d(Mat4& out, float w, float h);
// Identity with the viewport's half size and centre in x and y and its depth range.
void devScreenMap(Mat4& out, float left, float top, float w, float h, float minDepth, float maxDepth);
// out = (p x M) / w with w the fourth component of p x M; out[3] = 1.
void devProjectPoint(float out[4], const float p[4], const Mat4& m);
