#pragma once

// Small meshes the mesh tests share. Every builder returns a heap mesh (free it with meshDelete) whose
// faces are relinked and whose normals are computed by index.

#include <cstdint>
#include <memory>
#include <vector>

#include "mesh/mesh_object.h"

struct MeshDeleter {
    void operator()(MeshObject* mesh) const { meshDelete(mesh); }
};
using MeshPtr = std::unique_ptr<MeshObject, MeshDeleter>;

// Takes ownership of a heap mesh a library call returned.
inline MeshPtr own(MeshObject* m) { return MeshPtr(m); }
// The bytes meshSerialize writes for `m`.
std::vector<uint8_t> serializeMesh(const MeshObject* m);

// The summed area of the faces.
double surfaceArea(const MeshObject* m);
// A mesh of the given positions and index triples.
MeshPtr makeMesh(const std::vector<Vec3>& positions, const std::vector<int32_t>& indices);
MeshPtr makeTetrahedron();
// Unit cube with four separate vertices per side (24 vertices, 12 faces), outward winding.
MeshPtr makeCube24(float size = 1.0f);
// Two triangles (0, 1, 2) and (0, 2, 3) over the unit square in the xy plane.
MeshPtr makeQuad();
// A height grid of cellsX by cellsZ quads (two faces each) with a bumpy y; when seam is set, the
// vertices of the middle column are duplicated and the faces right of it use the copies. dropFaces
// removes that many faces from the end.
MeshPtr makeBumpyGrid(int32_t cellsX, int32_t cellsZ, bool seam, int32_t dropFaces = 0);
