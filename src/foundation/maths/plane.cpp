/*
 * Rescales a plane equation in place, after which planeDistance gives true distances with the same
 * sign.
 */
#include "foundation/maths/plane.h"

#include <cmath>

void planeNormalize(Plane& plane)
{
    const float length = std::sqrt(plane.a * plane.a + plane.b * plane.b + plane.c * plane.c);
    // Negated so that a NaN length returns too.
    if (!(length > 0.0f))
        return;
    plane.a /= length;
    plane.b /= length;
    plane.c /= length;
    plane.d /= length;
}
