#pragma once

// Texture coordinates by projection (cylinder, sphere, box, axis pair, principal axes, a world box)
// and edits of the coordinates there (mirrors, quarter turns, a free turn, scale, the per-corner
// copy). Every operation except meshScaleUVs and meshStoreCornerUVs first takes the working
// selection: every face tag := 1, or := its mark when any face is marked; the per-vertex operations
// then set vertex mark 1 on the selected faces' corners and 0 elsewhere. Projections leave tags and
// marks cleared; edits leave the selection in place. Nothing here sets `changed`: callers do. A zero
// extent or divisor gives 0 for that quotient.

#include <cstdint>

#include "foundation/maths/vec.h"

struct MeshObject;

// Projections about an axis, face by face (a face across the seam gets u + 1 on its low corners).
void meshMappingCylindrical(MeshObject* mesh);      // about y
void meshMappingCylindricalOrtho(MeshObject* mesh); // about the longest axis of the box (ties: x)
void meshMappingSpherical(MeshObject* mesh);
// Per vertex, the box of the selected vertices, the pair picked by the normal's largest component (a
// vertex without one keeps its uv).
void meshMappingPlanarBounds(MeshObject* mesh);
// Along the principal axes of the faces whose tag is 1.
void meshMappingPlanarBoundsOrtho(MeshObject* mesh);
// By world position in the world box mini .. maxi; also clears every face mark and vertex aux.
void meshMappingPlanarBoundsXYZ(MeshObject* mesh, const Vec3& mini, const Vec3& maxi);
// type 0: (x, z), 1: (y, z), 2: (x, y) in the selected vertices' box; another type writes nothing.
void meshMappingAxisPlanar(MeshObject* mesh, int32_t type);

void meshMappingScale(MeshObject* mesh, float su, float sv);
void meshScaleUVs(MeshObject* mesh, float su, float sv); // every vertex, no selection
void meshMappingInvertU(MeshObject* mesh);
void meshMappingInvertV(MeshObject* mesh);
void meshMappingInvertLocalX(MeshObject* mesh);
void meshMappingInvertLocalY(MeshObject* mesh);
void meshMappingRotateLeft(MeshObject* mesh);
void meshMappingRotateRight(MeshObject* mesh);
void meshMappingRotateLocalLeft(MeshObject* mesh);
void meshMappingRotateLocalRight(MeshObject* mesh);
void meshMappingRotateDegrees(MeshObject* mesh, float degrees);
// Every face's corner texture coordinates := its vertices' uv (overwrites stored neighbours).
void meshStoreCornerUVs(MeshObject* mesh);
