#pragma once

// CUT: the faces of one mesh cut along the faces of another (both in world coordinates). Every face
// of the mesh that a closed cutter face crosses is split by that face's plane, the pieces again by
// the next crossing faces; the pieces behind every crossing face's plane go. A mesh no closed cutter
// face crosses comes back whole.

#include "foundation/maths/vec.h"

struct MeshFace;
struct MeshObject;

struct FaceBox {
    Vec3 min, max;
};

// The box of the face's three corner world positions (from +-10000); the face's corners linked.
FaceBox faceWorldBounds(const MeshFace& face);
// True when the two faces' world triangles share a point, touching and coplanar overlap included.
bool faceTriangleIntersect(const MeshFace& a, const MeshFace& b);

// A new mesh (the caller's): the cut mesh, placed and set like the source; a copy of the source when
// nothing of it stays. Both meshes get fresh world coordinates and the cutter its face neighbours. The
// copy grows as pieces are added, up to the size cap (then it stops adding pieces).
MeshObject* meshCutByMesh(MeshObject* mesh, MeshObject* cutter);
