#include <cmath>

#include "mesh/mesh_object.h"
#include "mesh/primitives/primitive_common.h"
#include "mesh/primitives/primitives.h"

using namespace primitive;

namespace {

// The two poles of the spheres about z: -z first, then +z.
void spherePoles(MeshObject* mesh, float r)
{
    MeshVertex* v = mesh->vertices;
    v[0].position = {0.0f, 0.0f, -r};
    v[0].uv = {-1.5f, 0.0f};
    v[0].colour = {0.0f, 0.0f, 0.0f, 1.0f};
    v[1].position = {0.0f, 0.0f, r};
    v[1].uv = {2.5f, 0.0f};
    v[1].colour = {1.0f, 1.0f, 1.0f, 1.0f};
}

// A ring vertex of the spheres about z: u follows the height, the colour is u cubed.
void sphereVertex(MeshVertex& v, float r, float phi, float theta, float vCoord)
{
    const float s = std::sin(phi);
    v.position = {r * s * std::cos(theta), r * s * std::sin(theta), -r * std::cos(phi)};
    // A zero radius gives every vertex the middle of the range, not 0/0.
    const float scale = r != 0.0f ? 0.5f / r : 0.0f;
    const float u = scale * v.position.z + 0.5f;
    v.uv = {u, vCoord};
    const float c = u * u * u;
    v.colour = {c, c, c, 1.0f};
}

int64_t sphereFaces(int64_t n) { return (2 * n - 2) * n; }

} // namespace

void meshBuildSphereClosed(MeshObject* mesh, float r, int32_t n)
{
    const int64_t nn = n;
    if (!begin(mesh, n >= 2, nn * (nn - 1) + 2, sphereFaces(nn)))
        return;
    spherePoles(mesh, r);
    for (int32_t i = 0; i <= n - 2; ++i) {
        const float phi = halfTurn(i + 1, n);
        for (int32_t j = 0; j < n; ++j)
            sphereVertex(mesh->vertices[2 + i * n + j], r, phi, turn(j, n), float(j) / float(n));
    }
    MeshFace* f = mesh->faces;
    int32_t at = 0;
    for (int32_t j = 0; j <= n - 3; ++j)
        for (int32_t k = 0; k < n; ++k) {
            const int32_t a = 2 + j * n + k, b = 2 + j * n + (k + 1) % n;
            setFace(f[at++], b, a, a + n);
            setFace(f[at++], b, a + n, b + n);
        }
    for (int32_t l = 0; l < n; ++l)
        setFace(f[at++], 0, 2 + l, 2 + (l + 1) % n);
    const int32_t last = n * (n - 2) + 2;
    for (int32_t l = 0; l < n; ++l)
        setFace(f[at++], 1, last + (l + 1) % n, last + l);
    finish(mesh);
}
