#pragma once

// Splits a mesh into two closed pieces along a plane: a copy, scaled into the unit box, is cut by a
// large triangle lying in the plane, each half is closed with the cross-section cap and simplified,
// and both come back in the source's frame, centred on their own vertex means.

#include "foundation/maths/vec.h"

struct MeshObject;

// The plane passes through p with normal s x n (only the sign of s matters). The first piece lies on
// one side, the second on the other; either may be null (a piece left without faces). When the plane
// misses the mesh, or the cut cannot be computed, the first is a copy of the source and the second
// null. The source is not changed; the pieces are the caller's.
void genSplitByPlane(const MeshObject* source, const Vec3& p, const Vec3& n, float s, MeshObject** first,
                     MeshObject** second);
