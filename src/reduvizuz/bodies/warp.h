#pragma once

// WARP: the focused world object bent along the closed path through the shape points, each vertex
// placed in the frame of the path segment found at its parameter along one axis. The path queries
// read the shape list (segment i runs from point i to point i + 1, the last back to the first).

#include "foundation/maths/vec.h"

struct SceneContext;

// Sum of the segment lengths; 0 for an empty list.
float shapePathLength();
// The first segment whose running length sum passes t x length: its start, its end, and the sum of
// the lengths before it over the length. (0, 0, 0) and 0 when none does.
Vec3 shapePathSegmentStart(float t);
Vec3 shapePathSegmentEnd(float t);
float shapePathSegmentParam(float t);

// The bodies on axis x, y or z; each vertex's parameter is left in its aux2 (as a float).
void genWarpX(SceneContext* scene);
void genWarpY(SceneContext* scene);
void genWarpZ(SceneContext* scene);
