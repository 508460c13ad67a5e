/*
 * Borrows the mesh's own storage to compute face neighbours, copies them out and restores the
 * bytes.
 */
#include "reduvizuz/passes/pass_common.h"

#include <cstring>

#include "mesh/mesh_object.h"
#include "mesh/topology/face_adjacency.h"

std::vector<int32_t> genNeighboursBeside(MeshObject* mesh)
{
    // A negative face count is treated as no faces.
    const size_t n = size_t(mesh->faceCount > 0 ? mesh->faceCount : 0);
    constexpr size_t block = sizeof(MeshFace::corner);
    std::vector<unsigned char> kept(n * block);
    for (size_t i = 0; i < n; ++i)
        std::memcpy(&kept[i * block], mesh->faces[i].corner, block);
    const uint8_t navReady = mesh->navReady;
    meshComputeFaceNeighbours(mesh);
    mesh->navReady = navReady;
    std::vector<int32_t> neighbours(3 * n);
    for (size_t i = 0; i < n; ++i) {
        for (int k = 0; k < 3; ++k)
            neighbours[3 * i + size_t(k)] = faceNeighbour(mesh->faces[i], k);
        // Restored only after this face's three neighbours are read, since the copy overwrites
        // them.
        std::memcpy(mesh->faces[i].corner, &kept[i * block], block);
    }
    return neighbours;
}
