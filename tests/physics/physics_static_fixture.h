#pragma once

// Meshes handed to worlds as static meshes. Declared before the world, so the world (which keeps
// pointers to them) is destroyed first.

#include <utility>
#include <vector>

#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"

struct StaticMeshes {
    std::vector<MeshObject*> meshes;
    ~StaticMeshes()
    {
        for (MeshObject* m : meshes)
            meshDelete(m);
    }
    // A size x size grid of n x n cells at height y, its faces wound the other way so their normals
    // are -y: their front is the free space above a floor of the y-down world.
    MeshObject* grid(float size, int32_t n, float y = 0.0f)
    {
        MeshObject* m = meshes.emplace_back(new MeshObject);
        meshBuildGrid(m, size, size, n);
        m->position = {0, y, 0};
        for (int32_t f = 0; f < m->faceCount; ++f) {
            MeshFace& face = m->faces[f];
            std::swap(face.v1, face.v2);
            std::swap(face.p1, face.p2);
            face.normal = {-face.normal.x, -face.normal.y, -face.normal.z};
        }
        return m;
    }
};
