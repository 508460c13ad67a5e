#pragma once

#include "foundation/maths/vec.h"

// Signed distance of p is a*p.x + b*p.y + c*p.z + d; (a, b, c) need not be unit length.
struct Plane {
    float a, b, c, d;
};
static_assert(sizeof(Plane) == 16);

inline float planeDistance(const Plane& plane, const Vec3& p)
{
    return plane.a * p.x + plane.b * p.y + plane.c * p.z + plane.d;
}

// Scales all four coefficients so the normal is unit length; a zero normal is left as it is.
void planeNormalize(Plane& plane);
