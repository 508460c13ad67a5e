#pragma once

// Octant codes that cut a nearest-vertex search to one eighth of an object's vertices. A point q of an
// object of radius R gets int(q.x c + 1) + 2 int(q.y c + 1) + 4 int(q.z c + 1), c = 0.6666667 / R,
// truncating: for |q| < 1.5 R that is (x >= 0) + 2 (y >= 0) + 4 (z >= 0).

#include "foundation/maths/vec.h"

#include <cstdint>

struct MeshObject;

int32_t octantCode(const Vec3& q, float radius);

// Writes every vertex's code into its aux word, from its position or (fromWorld) its world position
// minus the object's position, with the cached radius (computed and cached first when there is none),
// and sets the object's codes-ready flag.
void setOctantCodes(MeshObject* o, bool fromWorld);

// The vertex nearest to p (positions, or world positions for `world`; the query's octant from p, or p
// minus the object's position) within squared distance 10000000; -1 when none. With codes ready and the
// query within 1.5 R of the origin only the query's octant is scanned first, so a nearer vertex just
// across an octant boundary is not found; the whole array is scanned when that octant holds none.
int32_t nearestVertex(const MeshObject* o, const Vec3& p, bool world);
