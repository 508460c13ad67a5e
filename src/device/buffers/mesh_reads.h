#pragma once

// Reads of a mesh's records that the buffer builders share.

#include <cstdint>

#include "foundation/maths/vec.h"
#include "mesh/mesh_record.h"

inline bool devVertexInMesh(const MeshObject* mesh, int32_t v) { return v >= 0 && v < mesh->vertexCount; }
// The three floats of a position or normal, as the vertex copies take them.
inline const float* devXyz(const Vec3& v) { return &v.x; }
