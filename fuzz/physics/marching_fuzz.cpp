// Arbitrary bytes as a script's image buffer for both marching builders: the first four bytes give
// the width, height, grid and height profile, the rest are the pixels, so the declared sizes may
// exceed the buffer. Whatever comes back must be a consistent mesh with finite positions.
#include "mesh/mesh_object.h"
#include "physics/physics2d/marching_squares.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>

namespace {

void check(MeshObject* m)
{
    if (m == nullptr)
        return;
    if (m->vertexCount <= 0 || m->faceCount <= 0)
        std::abort();
    for (int32_t i = 0; i < m->vertexCount; ++i) {
        const Vec3& p = m->vertices[i].position;
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            std::abort();
    }
    for (int32_t i = 0; i < m->faceCount; ++i) {
        const MeshFace& f = m->faces[i];
        for (int32_t v : {f.v0, f.v1, f.v2})
            if (v < 0 || v >= m->vertexCount)
                std::abort();
    }
    meshDelete(m);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    const int32_t w = data[0] % 48 + 1;
    const int32_t h = data[1] % 48 + 1;
    const int32_t grid = int32_t(data[2] % 12) - 1; // -1 .. 10
    const int32_t mode = data[3] % 9;
    const uint8_t* image = data + 4;
    const int64_t imageSize = int64_t(size - 4);
    check(physicsBuildReliefMesh(image, imageSize, w, h, grid, data[3], mode));
    check(physicsBuildSpriteMesh(image, imageSize, w, h, grid));
    return 0;
}
