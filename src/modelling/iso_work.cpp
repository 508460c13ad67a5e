#include "modelling/iso_work.h"

#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"

void isoFillMesh(MeshObject* mesh, int32_t* meshMade, const IsoWork& work, Vec3 offset) {
    if (*meshMade) meshFree(mesh);
    meshAllocArrays(mesh, work.vertexCount(), work.triangleCount());
    *meshMade = 1;
    for (int32_t t = 0; t < work.triangleCount(); ++t)
        faceSetVertexIndices(mesh->faces[t], work.triangles[size_t(t) * 3], work.triangles[size_t(t) * 3 + 1],
                             work.triangles[size_t(t) * 3 + 2]);
    for (int32_t v = 0; v < work.vertexCount(); ++v) {
        const Vec3 p = work.vertices[size_t(v)];
        mesh->vertices[v].position = {p.x - offset.x, p.y - offset.y, p.z - offset.z};
    }
    meshRelinkFaceVertices(mesh);
}
