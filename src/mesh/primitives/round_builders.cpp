/*
 * Builds spheres, tori, cylinders, cones, tubes and an arrow by placing rings of vertices about an
 * axis and joining neighbouring rings with triangles. Exact vertex and face counts go to begin
 * first, and a refused count ends the build; the index arithmetic that follows must match those
 * counts. Spheres, tubes and the arrow run along z, while the torus, cylinder and cone stand about
 * y. The closing steps differ: several shapes go through finish, the sky sphere smooths its
 * normals, the arrow only relinks and computes normals, and the tubes stop after their faces.
 */
#include <cmath>

#include "foundation/maths/crt_random.h"
#include "mesh/mapping/texture_projection.h"
#include "mesh/mesh_normals.h"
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
    // Black and white are what u cubed gives at u = 0 and u = 1, so the poles continue the colours
    // of the rings between them.
    v[0].colour = {0.0f, 0.0f, 0.0f, 1.0f};
    v[1].position = {0.0f, 0.0f, r};
    v[1].uv = {2.5f, 0.0f};
    v[1].colour = {1.0f, 1.0f, 1.0f, 1.0f};
}

// A ring vertex of the spheres about z: u follows the height, the colour is u cubed.
void sphereVertex(MeshVertex& v, float r, float phi, float theta, float vCoord)
{
    // phi is measured from the -z pole: 0 gives z = -r and half a turn gives z = r.
    const float s = std::sin(phi);
    v.position = {r * s * std::cos(theta), r * s * std::sin(theta), -r * std::cos(phi)};
    // A zero radius gives every vertex the middle of the range, not 0/0.
    const float scale = r != 0.0f ? 0.5f / r : 0.0f;
    // Maps the height to 0 .. 1. With r = 2 and z = 1 the scale is 0.25, u is 0.75 and the colour
    // 0.421875.
    const float u = scale * v.position.z + 0.5f;
    v.uv = {u, vCoord};
    const float c = u * u * u;
    v.colour = {c, c, c, 1.0f};
}

// n - 2 bands of 2n faces and two caps of n: n = 4 gives 16 + 8 = 24.
int64_t sphereFaces(int64_t n) { return (2 * n - 2) * n; }
// n - 1 rings of n + 1 vertices and the two poles: 17 for n = 4.
int64_t seamSphereVertices(int64_t n) { return (n + 1) * (n - 1) + 2; }

// Bands and caps of the spheres whose rings hold n + 1 vertices; odd bands of the staggered sphere
// take the other diagonal.
void seamSphereFaces(MeshObject* mesh, int32_t n, bool staggered)
{
    MeshFace* f = mesh->faces;
    int32_t at = 0;
    for (int32_t j = 0; j <= n - 3; ++j)
        for (int32_t k = 0; k < n; ++k) {
            // Ring j starts at 2 + j * (n + 1), after the poles. a + 1 is the next vertex on the
            // ring; a + n + 1 and a + n + 2 are their neighbours on ring j + 1. With n = 2 there
            // is no band and both caps use the one ring.
            const int32_t a = 2 + j * (n + 1) + k;
            // In an odd band ring j is turned half a step ahead of ring j + 1, so a to a + n + 2
            // is the shorter diagonal; in an even band it is a + 1 to a + n + 1. Both branches
            // keep the same winding.
            if (staggered && (j % 2) == 1) {
                setFace(f[at++], a, a + 1, a + n + 2);
                setFace(f[at++], a, a + n + 2, a + n + 1);
            } else {
                setFace(f[at++], a + 1, a + n + 1, a);
                setFace(f[at++], a + 1, a + n + 2, a + n + 1);
            }
        }
    for (int32_t l = 0; l < n; ++l)
        setFace(f[at++], 0, l + 3, l + 2);
    // The last ring starts at last + 2, which for n = 4 is 12, and ends at 16, the final vertex.
    // Its cap runs the rim in the opposite order to the first cap, so both match the winding of
    // the bands.
    const int32_t last = (n + 1) * (n - 2);
    for (int32_t l = 0; l < n; ++l)
        setFace(f[at++], 1, last + l + 2, last + l + 3);
}

void seamSphere(MeshObject* mesh, float r, int32_t n, bool staggered)
{
    if (!begin(mesh, n >= 2, seamSphereVertices(countArg(n)), sphereFaces(countArg(n))))
        return;
    spherePoles(mesh, r);
    for (int32_t i = 0; i <= n - 2; ++i) {
        // i + 1 keeps the rings off the poles: n = 4 gives 45, 90 and 135 degrees.
        const float phi = halfTurn(i + 1, n);
        // j = n returns to the place of j = 0, up to rounding, but with v = 1 instead of 0, so the
        // last strip does not run the texture backwards.
        for (int32_t j = 0; j <= n; ++j) {
            const float theta = staggered ? (float(j) * TURN + float(i % 2) * HALF_TURN) * (1.0f / float(n)) : turn(j, n);
            sphereVertex(mesh->vertices[2 + i * (n + 1) + j], r, phi, theta, float(j) / float(n));
        }
    }
    seamSphereFaces(mesh, n, staggered);
    finish(mesh);
}

// Rings of n + 1 vertices along z, ring q at height z[q] with radius rho[q] and v coordinate vq[q];
// quads between consecutive rings. The seam vertex copies vertex 0 of its ring.
void ringTube(MeshObject* mesh, int32_t n, int32_t rings, const float* z, const float* rho, const float* vq)
{
    // Vertex n of each ring is not written here; ringTubeSeamsAndFaces fills it.
    for (int32_t q = 0; q < rings; ++q) {
        for (int32_t j = 0; j < n; ++j) {
            const float theta = turn(j, n);
            MeshVertex& v = mesh->vertices[q * (n + 1) + j];
            v.position = {rho[q] * std::cos(theta), rho[q] * std::sin(theta), z[q]};
            v.uv = {float(j) / float(n), vq[q]};
        }
    }
}

// Call this once all ring positions are final: the seam vertex is a copy, so a later change to
// vertex 0 of a ring would open the tube there.
void ringTubeSeamsAndFaces(MeshObject* mesh, int32_t n, int32_t rings)
{
    for (int32_t q = 0; q < rings; ++q) {
        const MeshVertex& first = mesh->vertices[q * (n + 1)];
        MeshVertex& seam = mesh->vertices[q * (n + 1) + n];
        seam.position = first.position;
        seam.uv = first.uv;
    }
    int32_t at = 0;
    for (int32_t q = 0; q + 1 < rings; ++q)
        for (int32_t j = 0; j < n; ++j) {
            const int32_t c = q * (n + 1) + j;
            quad(mesh->faces, at, c, c + 1, c + n + 2, c + n + 1);
            at += 2;
        }
}

} // namespace

void meshBuildSphereClosed(MeshObject* mesh, float r, int32_t n)
{
    // A ring has n vertices and no seam, so n = 4 gives 14 vertices and the faces close each ring
    // with % n.
    const int64_t nn = countArg(n);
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
            // The winding is the reverse of seamSphereFaces, which makes this surface face inward.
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

void meshBuildUvSphere(MeshObject* mesh, float r, int32_t n) { seamSphere(mesh, r, n, false); }

void meshBuildSphere(MeshObject* mesh, float r, int32_t n) { seamSphere(mesh, r, n, true); }

void meshBuildSkySphere(MeshObject* mesh, float r, int32_t n, int32_t mirror)
{
    // The minimum is 3 here because the ring spacing below divides by n - 2.
    if (!begin(mesh, n >= 3, seamSphereVertices(countArg(n)), sphereFaces(countArg(n))))
        return;
    MeshVertex* v = mesh->vertices;
    v[0].position = {0.0f, 0.0f, -r};
    v[1].position = {0.0f, 0.0f, r};
    v[0].colour = v[1].colour = {1.0f, 1.0f, 1.0f, 1.0f};
    const int32_t halfCount = n / 2;
    const float h = 1.0f / float(halfCount);
    // A quarter of the column step: n = 4 steps by 90 degrees and shifts the odd columns by 22.5.
    const float zigzag = HALF_TURN * (1.0f / float(2 * int64_t(n)));
    const float inverseR = r != 0.0f ? 1.0f / r : 0.0f;
    for (int32_t i = 0; i <= n - 2; ++i) {
        // Unlike in seamSphere, the first and last rings lie on the poles (n = 4 gives 0, 90 and
        // 180 degrees), so the cap faces have practically no area.
        const float phi = float(i) * HALF_TURN * (1.0f / float(n - 2));
        const float s = std::sin(phi);
        for (int32_t j = 0; j <= n; ++j) {
            const float theta = turn(j, n) + ((j % 2) == 1 ? zigzag : 0.0f);
            MeshVertex& w = v[2 + i * (n + 1) + j];
            w.position = {r * s * std::cos(theta), r * s * std::sin(theta), -r * std::cos(phi)};
            // The mirrored u climbs to 1 and comes back, which for an even n makes both sides of
            // the seam equal: n = 4 gives 0, 0.5, 1, 0.5, 0.
            const float u = mirror == 0 ? float(j) / float(n)
                                        : (j < halfCount ? float(j) * h : 1.0f - float(j - halfCount) * h);
            // Clamped: rounding may put |z / r| a hair above 1 at the poles.
            const float height = std::fmax(-1.0f, std::fmin(1.0f, w.position.z * inverseR));
            // The factor is 1 / pi, so for a positive radius v runs from 0 at -z to 1 at +z. A
            // zero radius gives 0.5 everywhere.
            w.uv = {u, std::asin(height) * 0.31830987f + 0.5f};
            w.colour = {1.0f, 1.0f, 1.0f, 1.0f};
        }
    }
    seamSphereFaces(mesh, n, false);
    // The same closing steps as finish, with smoothed normals in place of normals by index.
    meshRelinkFaceVertices(mesh);
    meshSmoothNormals(mesh);
    meshClearFaceAttributes(mesh);
}

void meshBuildEnviroSphere(MeshObject* mesh, float r, int32_t n) { meshBuildSkySphere(mesh, r, n, 0); }

void meshBuildTorus(MeshObject* mesh, float major, float minor, int32_t n)
{
    // There are one and a half times as many segments around the ring as around the tube: n = 8
    // gives 12 segments, 96 vertices and 192 faces.
    const int64_t nn = countArg(n), m = (3 * nn) / 2;
    if (!begin(mesh, n >= 1, nn * m, 2 * nn * m))
        return;
    const int32_t segments = int32_t(m);
    for (int32_t i = 0; i < segments; ++i) {
        const float theta = turn(i, segments);
        for (int32_t k = 0; k < n; ++k) {
            const float phi = turn(k, n);
            const float rho = major + minor * std::cos(phi);
            MeshVertex& v = mesh->vertices[i * n + k];
            v.position = {rho * std::cos(theta), minor * std::sin(phi), rho * std::sin(theta)};
            v.uv = {float(i) / float(segments), float(k) / float(n)};
            v.colour = {1.0f, 1.0f, 1.0f, 1.0f};
        }
    }
    int32_t at = 0;
    for (int32_t i = 0; i < segments; ++i)
        for (int32_t k = 0; k < n; ++k) {
            // Both directions wrap to index 0, so no seam vertices exist and the surface is
            // closed.
            const int32_t i1 = (i + 1) % segments, k1 = (k + 1) % n;
            quad(mesh->faces, at, i * n + k, i * n + k1, i1 * n + k1, i1 * n + k);
            at += 2;
        }
    finish(mesh);
}

void meshBuildCylinder(MeshObject* mesh, float h, float r, int32_t n)
{
    // Widened before multiplying, so 6 * n cannot overflow 32 bits ahead of the limit check in
    // begin.
    const int64_t nn = n;
    if (!begin(mesh, n >= 1, 6 * nn + 2, 4 * nn))
        return;
    MeshVertex* v = mesh->vertices;
    const float top = h / 2.0f, bottom = -h / 2.0f;
    v[0].position = {0.0f, top, 0.0f};
    v[1].position = {0.0f, bottom, 0.0f};
    for (int32_t l = 0; l < n; ++l) {
        // Each side panel has four vertices of its own, and the caps get a separate rim below, so
        // normals computed by index do not mix panels or blend sides with caps.
        const float a = turn(l, n), b = turn(l + 1, n);
        v[2 + 4 * l].position = {r * std::cos(a), top, r * std::sin(a)};
        v[3 + 4 * l].position = {r * std::cos(b), top, r * std::sin(b)};
        v[4 + 4 * l].position = {r * std::cos(b), bottom, r * std::sin(b)};
        v[5 + 4 * l].position = {r * std::cos(a), bottom, r * std::sin(a)};
        meshSetQuadFacesUv(mesh, 2 * l, 2 + 4 * l, 3 + 4 * l, 4 + 4 * l, 5 + 4 * l);
    }
    for (int32_t l = 0; l < n; ++l) {
        const float a = turn(l, n);
        // Places the cap as a disc in the unit square: angle 0 gives (1, 0.5), a quarter turn
        // (0.5, 1).
        const Vec2 uv = {(1.0f + std::cos(a)) / 2.0f, (1.0f + std::sin(a)) / 2.0f};
        v[4 * n + 2 + l].position = {r * std::cos(a), top, r * std::sin(a)};
        v[4 * n + 2 + l].uv = uv;
        v[5 * n + 2 + l].position = {r * std::cos(a), bottom, r * std::sin(a)};
        v[5 * n + 2 + l].uv = uv;
        // The two caps take the rim in opposite orders so that the top faces up and the bottom
        // faces down.
        setFace(mesh->faces[2 * n + 2 * l], 0, 4 * n + 2 + (l + 1) % n, 4 * n + 2 + l);
        setFace(mesh->faces[2 * n + 2 * l + 1], 1, 5 * n + 2 + l, 5 * n + 2 + (l + 1) % n);
    }
    clearOriginsAndTag(mesh);
    finish(mesh);
    // The flips come last, when all texture coordinates have been written.
    meshMappingInvertV(mesh);
    meshMappingInvertU(mesh);
}

void meshBuildCone(MeshObject* mesh, float h, float r, int32_t n)
{
    const int64_t nn = n;
    if (!begin(mesh, n >= 1, 2 * nn + 2, 2 * nn))
        return;
    MeshVertex* v = mesh->vertices;
    // Vertex 0 is the apex, at -h / 2; vertex 1 is the centre of the flat end, at h / 2.
    v[0].position = {0.0f, -h / 2.0f, 0.0f};
    v[1].position = {0.0f, h / 2.0f, 0.0f};
    for (int32_t l = 0; l < n; ++l) {
        const float a = turn(l, n);
        // The rim is stored twice, once for the slope and once for the flat end, so their normals
        // stay separate. n = 3 gives 8 vertices and 6 faces.
        v[2 + l].position = v[n + 2 + l].position = {r * std::cos(a), h / 2.0f, r * std::sin(a)};
        setFace(mesh->faces[l], 0, 2 + (l + 1) % n, 2 + l);
        setFace(mesh->faces[n + l], 1, n + 2 + l, n + 2 + (l + 1) % n);
    }
    for (int32_t i = 0; i < mesh->faceCount; ++i)
        mesh->faces[i].mark = 0;
    clearOriginsAndTag(mesh);
    finish(mesh);
}

void meshBuildTube(MeshObject* mesh, float length, float top, float bottom, int32_t n)
{
    const int64_t nn = n;
    if (!begin(mesh, n >= 1, 2 * nn + 2, 2 * nn))
        return;
    const float z[2] = {length / 2.0f, -length / 2.0f}, rho[2] = {top, bottom}, vq[2] = {0.0f, 1.0f};
    ringTube(mesh, n, 2, z, rho, vq);
    ringTubeSeamsAndFaces(mesh, n, 2);
}

void meshBuildTrunkSegment(MeshObject* mesh, float length, float top, float bottom, int32_t n)
{
    const int64_t nn = n;
    if (!begin(mesh, n >= 1, 4 * nn + 4, 6 * nn))
        return;
    const float half = length / 2.0f;
    // The rings lie 0, 60, 80 and 100 percent of the way down, matching vq. With length 10, top 1
    // and bottom 2 the heights are 5, -1, -3, -5 and the radii 1, 1.3, 1.5, 3.
    const float z[4] = {half, half - 0.6f * length, half - 0.8f * length, -half};
    const float rho[4] = {top, 0.3f * bottom + 0.7f * top, (top + bottom) / 2.0f, 1.5f * bottom};
    const float vq[4] = {0.0f, 0.6f, 0.8f, 1.0f};
    ringTube(mesh, n, 4, z, rho, vq);
    // A three-sided trunk gets an uneven foot: a remainder of 0 gives the radius bottom, 14 about
    // 1.47 times bottom. This must stay between ringTube, which it overwrites, and the seam copy,
    // which has to pick up the new vertex 0.
    if (n == 3)
        for (int32_t j = 0; j < 3; ++j) {
            // Three draws of this thread's sequence, in vertex order.
            const float radius = (1.0f + float(crtRand() % 15) * 0.033333335f) * bottom;
            const float theta = turn(j, n);
            mesh->vertices[3 * (n + 1) + j].position = {radius * std::cos(theta), radius * std::sin(theta), z[3]};
        }
    ringTubeSeamsAndFaces(mesh, n, 4);
}

void meshBuildArrow(MeshObject* mesh, float length, float r, int32_t n)
{
    const int64_t nn = n;
    // Faces are n for the head, 6n for three bands and n - 2 for the end fan: n = 4 gives 17
    // vertices and 30 faces.
    if (!begin(mesh, n >= 2, 4 * nn + 1, 8 * nn - 2))
        return;
    // Per ring: radius factor, fraction of the length, brightness. Rings 0 and 1 coincide at the
    // tail, ring 2 ends the shaft, and ring 3 is the head's rim at twice the radius.
    static constexpr float F[4] = {1, 1, 1, 2}, Z[4] = {0, 0, 0.8f, 0.8f}, E[4] = {1, 1, 1, 0.75f};
    MeshVertex* v = mesh->vertices;
    for (int32_t q = 0; q < 4; ++q)
        for (int32_t j = 0; j < n; ++j) {
            const float theta = turn(j, n);
            MeshVertex& w = v[1 + q * n + j];
            w.position = {F[q] * r * std::cos(theta), F[q] * r * std::sin(theta), Z[q] * length};
            w.colour = {E[q], E[q], E[q], 1.0f};
            w.uv = {(std::cos(theta) + 1.0f) / 2.0f, (std::sin(theta) + 1.0f) / 2.0f};
        }
    v[0].position = {0.0f, 0.0f, length};
    v[0].colour = {1.0f, 1.0f, 1.0f, 1.0f};
    MeshFace* f = mesh->faces;
    for (int32_t j = 0; j < n; ++j)
        setFace(f[j], 3 * n + 1 + j, 0, 3 * n + 1 + (j + 1) % n);
    int32_t at = n;
    for (int32_t q = 0; q < 3; ++q)
        for (int32_t j = 0; j < n; ++j) {
            const int32_t j1 = (j + 1) % n;
            meshSetQuadFacesUv(mesh, at, 1 + q * n + j, 1 + (q + 1) * n + j, 1 + (q + 1) * n + j1, 1 + q * n + j1);
            at += 2;
        }
    // Closes the tail with a fan from vertex 1 over ring 0, whose indices are 1 .. n; n = 2 needs
    // no triangle.
    for (int32_t k = 2; k <= n - 1; ++k)
        setFace(f[at++], 1, k, k + 1);
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        f[i].origin0 = 0;
        f[i].texture = 0;
        f[i].ref = 0;
        f[i].tag = 0;
    }
    relinkAndNormals(mesh);
}
