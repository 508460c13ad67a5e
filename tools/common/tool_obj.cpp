/*
 * Streams one mesh out as Wavefront OBJ text and reports success only if no write failed and the
 * file closed cleanly.
 */
#include "tool_obj.h"

#include <cstdio>

#include "mesh/mesh_object.h"

bool toolWriteObj(const MeshObject& m, const char* path, const char* name) {
    FILE* f = std::fopen(path, "w");
    if (f == nullptr) return false;
    std::fprintf(f, "o %s\n", name);
    for (int32_t v = 0; v < m.vertexCount; ++v) {
        const Vec3 p = m.vertices[v].position;
        std::fprintf(f, "v %g %g %g\n", double(p.x + m.position.x), double(p.y + m.position.y),
                     double(p.z + m.position.z));
    }
    for (int32_t v = 0; v < m.vertexCount; ++v) {
        const Vec3 n = m.vertices[v].normal;
        std::fprintf(f, "vn %g %g %g\n", double(n.x), double(n.y), double(n.z));
    }
    // OBJ indices count from 1 and each vertex has its own normal, so v0 = 0 is written as 1//1.
    for (int32_t t = 0; t < m.faceCount; ++t) {
        const MeshFace& face = m.faces[t];
        std::fprintf(f, "f %d//%d %d//%d %d//%d\n", face.v0 + 1, face.v0 + 1, face.v1 + 1, face.v1 + 1, face.v2 + 1,
                     face.v2 + 1);
    }
    // Buffered text may fail only when fclose flushes it, so both results count.
    const bool written = !std::ferror(f);
    return std::fclose(f) == 0 && written;
}
