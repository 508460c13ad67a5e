#pragma once

// Small meshes written out corner by corner for the mesh-operation tests.

#include <cstdint>
#include <vector>

#include "mesh/mesh_object.h"

struct RzCorner {
    float x, y, z, u, v;
};

// A mesh of one vertex per listed corner and faces over them (three indices each); marks per face.
inline MeshObject* rzMeshOf(const std::vector<RzCorner>& corners, const std::vector<int32_t>& faces,
                     const std::vector<int16_t>& marks = {})
{
    MeshObject* m = new MeshObject;
    meshAllocArrays(m, int32_t(corners.size()), int32_t(faces.size() / 3));
    for (size_t i = 0; i < corners.size(); ++i) {
        m->vertices[i].position = Vec3{corners[i].x, corners[i].y, corners[i].z};
        m->vertices[i].uv = Vec2{corners[i].u, corners[i].v};
    }
    for (size_t f = 0; f < faces.size() / 3; ++f) {
        faceSetVertexIndices(m->faces[f], faces[3 * f], faces[3 * f + 1], faces[3 * f + 2]);
        m->faces[f].mark = f < marks.size() ? marks[f] : 0;
        m->faces[f].origin0 = 100 + int32_t(f);
    }
    meshRelinkFaceVertices(m);
    return m;
}

// Signed volume of the faces over the local positions (the divergence theorem): the enclosed volume
// of a closed mesh wound outwards.
inline double rzSignedVolume(const MeshObject* m)
{
    double sum = 0;
    for (int32_t f = 0; f < m->faceCount; ++f) {
        const MeshFace& face = m->faces[f];
        const Vec3 &a = m->vertices[face.v0].position, &b = m->vertices[face.v1].position,
                   &c = m->vertices[face.v2].position;
        sum += double(a.x) * (double(b.y) * c.z - double(b.z) * c.y) + double(a.y) * (double(b.z) * c.x - double(b.x) * c.z) +
               double(a.z) * (double(b.x) * c.y - double(b.y) * c.x);
    }
    return sum / 6.0;
}
