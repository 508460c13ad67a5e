#pragma once

// Cutting an added object by a plane into two new added objects (the scene built-in that splits added
// objects calls this). The object itself stays as it was.

#include <cstdint>

#include "foundation/maths/vec.h"

struct SceneContext;

// Added object `index` of scene is copied, its parts numbered and its coplanar faces simplified, its
// pose baked into the vertices, and the copy cut by the plane through `point` (in the object's placed
// frame, as its world positions) with normal sign x normal into two closed halves. Each half that has
// faces (the second first) is appended to the added table: vertices relative to their mean, position
// that mean, rotation 0, the source's name, renderFlags0 0 and renderFlags1 2. A half finding the table
// full (8192) is released. Returns the number of halves appended; an index naming no added object
// appends nothing.
int32_t genSplitAddedByPlane(SceneContext* scene, int32_t index, const Vec3& point, const Vec3& normal, float sign);
