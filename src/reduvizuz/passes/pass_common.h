#pragma once

// Pieces the mesh passes share.

#include <cstdint>
#include <vector>

struct MeshObject;

// The stored face neighbours (three per face, edge corner 0 to 1, 1 to 2, 2 to 0; -1 an open edge),
// returned beside the mesh: the faces' corner blocks, where the neighbours and the corner texture
// coordinates share their bytes, and navReady are left as they were.
std::vector<int32_t> genNeighboursBeside(MeshObject* mesh);
