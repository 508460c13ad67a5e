#pragma once

// Small mesh steps several command families share: index checks, clearing the face flags and the
// owner that deletes a mesh the way the mesh library built it.

#include <cstdint>
#include <memory>

#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"

inline bool rzHasFaces(const MeshObject* m) { return m != nullptr && m->faceCount > 0; }
inline bool rzValidFace(const MeshObject* m, int32_t f) { return f >= 0 && f < m->faceCount; }
inline bool rzValidVertex(const MeshObject* m, int32_t v) { return v >= 0 && v < m->vertexCount; }
// All three corners index vertices of m.
inline bool rzValidCorners(const MeshObject* m, const MeshFace& f)
{
    return rzValidVertex(m, f.v0) && rzValidVertex(m, f.v1) && rzValidVertex(m, f.v2);
}

// Every face's tag and mark to 0.
inline void rzClearTagsAndMarks(MeshObject* m)
{
    for (int32_t f = 0; f < m->faceCount; ++f) {
        m->faces[f].tag = 0;
        m->faces[f].mark = 0;
    }
}

struct RzMeshDelete {
    void operator()(MeshObject* m) const { meshDelete(m); }
};
using RzOwnedMesh = std::unique_ptr<MeshObject, RzMeshDelete>;
