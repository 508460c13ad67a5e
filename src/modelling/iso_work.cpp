/*
 * Fills a mesh with finished vertex and triangle arrays, shifting each vertex by an offset and
 * relinking the faces last.
 */
#include "modelling/iso_work.h"

#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"

void isoFillMesh(MeshObject* mesh, int32_t* meshMade, const Vec3* vertices, int32_t vertexCount,
                 const int32_t* triangles, int32_t triangleCount, Vec3 offset) {
    // The flag lives with the caller, so a first fill frees nothing and a refill releases the old
    // arrays before allocating.
    if (*meshMade) meshFree(mesh);
    meshAllocArrays(mesh, vertexCount, triangleCount);
    *meshMade = 1;
    for (int32_t t = 0; t < triangleCount; ++t)
        faceSetVertexIndices(mesh->faces[t], triangles[size_t(t) * 3], triangles[size_t(t) * 3 + 1],
                             triangles[size_t(t) * 3 + 2]);
    for (int32_t v = 0; v < vertexCount; ++v) {
        const Vec3 p = vertices[size_t(v)];
        mesh->vertices[v].position = {p.x - offset.x, p.y - offset.y, p.z - offset.z};
    }
    meshRelinkFaceVertices(mesh);
}
