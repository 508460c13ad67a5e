#include <cstring>

#include "mesh/mesh_object.h"
#include "mesh/primitives/primitive_common.h"
#include "mesh/primitives/primitives.h"

using namespace primitive;

void meshBuildBox(MeshObject* mesh, float x, float y, float z)
{
    if (!begin(mesh, true, 8, 12))
        return;
    const float hx = x * 0.5f, hy = y * 0.5f, hz = z * 0.5f;
    static constexpr float SIGN[8][3] = {{-1, 1, 1},  {1, 1, 1},  {1, -1, 1},  {-1, -1, 1},
                                         {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}, {-1, -1, -1}};
    static constexpr float UV[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 8; ++i) {
        MeshVertex& v = mesh->vertices[i];
        v.position = {SIGN[i][0] * hx, SIGN[i][1] * hy, SIGN[i][2] * hz};
        v.uv = {UV[i % 4][0], UV[i % 4][1]};
    }
    static constexpr int32_t FACES[12][3] = {{0, 1, 2}, {0, 2, 3}, {3, 2, 6}, {3, 6, 7}, {0, 3, 7}, {0, 7, 4},
                                             {1, 0, 4}, {1, 4, 5}, {2, 1, 5}, {2, 5, 6}, {4, 7, 6}, {4, 6, 5}};
    for (int i = 0; i < 12; ++i)
        setFace(mesh->faces[i], FACES[i][0], FACES[i][1], FACES[i][2]);
    for (int i = 0; i < 12; i += 2)
        standardCornerUvs(mesh->faces, i);
    finish(mesh);
}
