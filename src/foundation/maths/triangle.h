#pragma once

#include "foundation/maths/vec.h"

// 0.5 * |(b - a) x (c - a)|.
float triangleArea(const Vec3& a, const Vec3& b, const Vec3& c);

// Whether the segment from start to end crosses the triangle (a, b, c) whose normal is normal
// (any length; it points to the side from which a, b, c run clockwise, i.e. along (c - a) x (b - a)).
// A segment with an end on the triangle's plane does not cross. hit receives the crossing point and
// is written only when the result is true.
bool segmentHitsTriangle(const Vec3& start, const Vec3& end, const Vec3& a, const Vec3& b,
                         const Vec3& c, const Vec3& normal, Vec3& hit);
