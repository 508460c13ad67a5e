#pragma once

// The mirror image of the scene for one reflection plane, drawn while the caller has the plane's
// reflection matrix set on the device and its surface marked in the stencil: the world, added, glass
// and skinned objects in front of the plane in the zones marked through the mirror, the script's
// reflection-interior function, the carried lights in the reflection, and a glare quad per light in
// front of the plane.

#include "foundation/maths/mat4.h"
#include "foundation/maths/plane.h"

struct SceneContext;

// A point p is in front of the plane when a p.x + b p.y + c p.z + d > 0. width and height are handed
// on to the reflection's carried lights.
void renderObjectsFrontOfPlane(SceneContext* scene, const Plane& plane, const Mat4& reflection, float width,
                               float height);
