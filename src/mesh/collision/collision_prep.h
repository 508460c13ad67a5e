#pragma once

// Preparing a mesh for the rigid-body solver: face sizes, the shared-edge list with its owners, and
// the coarse point lattice of a prop body.

#include <cstdint>

struct MeshObject;
struct DeformLattice;

// World coordinates; every face's radius (local) and halfExtent (world box about the world centroid);
// edgePairs rebuilt with each undirected edge once, between canonical vertices (the last earlier
// vertex closer than toleranceFine that is its own canonical), in the direction of the first face that
// has it; each face's edgeOwner flags set where the list holds its edge in the face's own direction.
void meshPrepareCollision(MeshObject* mesh);
// Up to 4 cells per axis, `cells` along the longest; vertex group and face cell written. The caller
// owns the lattice (delete).
DeformLattice* meshBuildDeformLattice(MeshObject* mesh, int32_t cells);
