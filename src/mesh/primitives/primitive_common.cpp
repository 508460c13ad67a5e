/*
 * Gives the builders their common start and end: begin writes the name and allocates, the builder
 * fills vertices and faces, and the closing helpers reset face fields, relink and compute normals.
 */
#include "mesh/primitives/primitive_common.h"

#include <cstring>

#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"

namespace primitive {

bool begin(MeshObject* mesh, bool valid, int64_t nv, int64_t nf)
{
    std::memset(mesh->name, 0, sizeof(mesh->name));
    std::memcpy(mesh->name, "OBJ", 4);
    if (!valid || nv < 0 || nf < 0 || nv > MAX_ELEMENTS || nf > MAX_ELEMENTS) {
        mesh->vertices = nullptr;
        mesh->faces = nullptr;
        mesh->vertexCount = 0;
        mesh->faceCount = 0;
        return false;
    }
    // Both counts are at most 2^24 here, so narrowing them to 32 bits loses nothing.
    meshAllocArrays(mesh, int32_t(nv), int32_t(nf));
    return true;
}

void standardCornerUvs(MeshFace* faces, int32_t k)
{
    // The two faces agree along their shared diagonal, whose ends are (0,0) and (1,1) in each.
    faceSetCornerUv(faces[k], 0, {0.0f, 0.0f});
    faceSetCornerUv(faces[k], 1, {1.0f, 0.0f});
    faceSetCornerUv(faces[k], 2, {1.0f, 1.0f});
    faceSetCornerUv(faces[k + 1], 0, {0.0f, 0.0f});
    faceSetCornerUv(faces[k + 1], 1, {1.0f, 1.0f});
    faceSetCornerUv(faces[k + 1], 2, {0.0f, 1.0f});
}

void clearOriginsAndTag(MeshObject* mesh)
{
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        mesh->faces[i].origin0 = 0;
        mesh->faces[i].texture = 0;
    }
    meshSetAttributesByFlags(mesh, 0x2000000);
}

void relinkAndNormals(MeshObject* mesh)
{
    // Faces are linked to the current vertices before the normals are computed.
    meshRelinkFaceVertices(mesh);
    meshCalculateNormals(mesh, -1);
}

void finish(MeshObject* mesh)
{
    relinkAndNormals(mesh);
    meshClearFaceAttributes(mesh);
}

} // namespace primitive
