/*
 * Builds curved and stepped solids by deriving vertex and face counts from the parameters, handing
 * them to begin and filling the arrays through fixed index formulas. Surfaces that meet at an edge
 * mostly get vertices of their own there, so a change to an index formula must be matched in the
 * counts. The two tunnels share an outline and a side builder and differ in their end caps. The
 * sphere projection instead returns a new mesh and leaves its source alone.
 */
#include <cmath>
#include <cstring>
#include <vector>

#include "mesh/mesh_bounds.h"
#include "mesh/mesh_object.h"
#include "mesh/primitives/primitive_common.h"
#include "mesh/primitives/primitives.h"

using namespace primitive;

namespace {

// The single-precision sine at -pi: the end vertices meet the first ring exactly.
constexpr float SINE_AT_MINUS_PI = 8.742278e-8f;

struct Point2 {
    float x, y;
};

// The tunnel profile: the top right corner, the circle points, the top left corner.
std::vector<Point2> tunnelProfile(float a, float b, int32_t circlePoints, int32_t divisor)
{
    // f is the depth of the circle's centre below the top edge. With a = 2 and b = 4 it is 2.7, so
    // the centre lies at y = -0.7 and the lowest point at -1.7, which is 0.3 above -b / 2.
    const float f = 0.9f * (b - a / 2.0f);
    std::vector<Point2> p;
    p.push_back({a / 2.0f, b / 2.0f});
    for (int32_t j = 0; j < circlePoints; ++j) {
        // The divisor must be circlePoints - 1 for the arc to end at x = -a / 2 and meet the left
        // side; both callers keep this.
        const float theta = halfTurn(j, divisor);
        p.push_back({std::cos(theta) * a / 2.0f, b / 2.0f - f - std::sin(theta) * a / 2.0f});
    }
    p.push_back({-a / 2.0f, b / 2.0f});
    return p;
}

// Profile vertices at both ends and the side quads of every profile edge; caps are the caller's.
void tunnelBody(MeshObject* mesh, const std::vector<Point2>& profile, float a, float b, float c, int32_t firstSideFace)
{
    // Vertices 0 to P - 1 are the near outline, P to 2P - 1 the far one, and four per profile edge
    // follow, 6P in all. Side quads need their own because meshSetQuadFacesUv overwrites the uv of
    // its corners.
    const int32_t P = int32_t(profile.size());
    const float f = 0.9f * (b - a / 2.0f);
    const float near = -c / 2.0f, far = c / 2.0f;
    for (int32_t p = 0; p < P; ++p) {
        const Point2& q = profile[size_t(p)];
        const Vec2 uv = {(q.x + a / 2.0f) / a, (q.y + f / 2.0f + a / 2.0f) / b};
        mesh->vertices[p].position = {q.x, q.y, near};
        mesh->vertices[P + p].position = {q.x, q.y, far};
        mesh->vertices[p].uv = mesh->vertices[P + p].uv = uv;
    }
    for (int32_t j = 0; j < P; ++j) {
        const Point2& s = profile[size_t(j)];
        const Point2& e = profile[size_t((j + 1) % P)];
        const int32_t h = 2 * P + 4 * j;
        mesh->vertices[h].position = {s.x, s.y, near};
        mesh->vertices[h + 1].position = {e.x, e.y, near};
        mesh->vertices[h + 2].position = {e.x, e.y, far};
        mesh->vertices[h + 3].position = {s.x, s.y, far};
        meshSetQuadFacesUv(mesh, firstSideFace + 2 * j, h + 3, h + 2, h + 1, h);
    }
}

void closeTaggedBuild(MeshObject* mesh)
{
    clearOriginsAndTag(mesh);
    finish(mesh);
}

} // namespace

// Sweeps a rectangular section along the lower half circle from -x to +x. Each ring stores its
// four corners twice: copies 0 to 3 serve the curved faces, 4 to 7 the flat z sides. With n = 4
// that makes 40 ring vertices, 8 for the ends and 36 faces.
void meshBuildHalfPipe(MeshObject* mesh, float inner, float outer, float halfDepth, int32_t n)
{
    const int64_t nn = n;
    if (!begin(mesh, n >= 1, 8 * (nn + 1) + 8, 8 * nn + 4))
        return;
    MeshVertex* v = mesh->vertices;
    const float hz = halfDepth;
    for (int32_t i = 0; i <= n; ++i) {
        const float phi = halfTurn(i, n) - HALF_TURN;
        const float c = std::cos(phi), s = std::sin(phi), o = float(i) / float(n);
        const int32_t b = 8 * i;
        const Vec3 ring[4] = {{inner * c, inner * s, -hz}, {inner * c, inner * s, hz}, {outer * c, outer * s, -hz}, {outer * c, outer * s, hz}};
        static constexpr float V[4] = {0.5f, 0.0f, 0.5f, 1.0f};
        for (int k = 0; k < 8; ++k) {
            v[b + k].position = ring[k % 4];
            v[b + k].uv = {o, V[k % 4]};
        }
    }
    const int32_t E = 8 * n + 8;
    v[E].position = {-inner, inner * SINE_AT_MINUS_PI, -hz};
    v[E + 1].position = {-inner, inner * SINE_AT_MINUS_PI, hz};
    v[E + 2].position = {-outer, outer * SINE_AT_MINUS_PI, -hz};
    v[E + 3].position = {-outer, outer * SINE_AT_MINUS_PI, hz};
    v[E + 4].position = {inner, 0.0f, -hz};
    v[E + 5].position = {inner, 0.0f, hz};
    v[E + 6].position = {outer, 0.0f, -hz};
    v[E + 7].position = {outer, 0.0f, hz};
    // Lifts the rim from y = 0 to hz / 2 + inner. The end vertices must move too, or they would
    // part from the first and last ring.
    for (int32_t i = 0; i < mesh->vertexCount; ++i)
        v[i].position.y += hz * 0.5f + inner;
    MeshFace* f = mesh->faces;
    int32_t at = 0;
    auto pair = [&](int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t g) {
        setFace(f[at], a, b, c);
        setFace(f[at + 1], d, e, g);
        standardCornerUvs(f, at);
        at += 2;
    };
    for (int32_t i = 0; i < n; ++i) {
        const int32_t b = 8 * i;
        pair(b, b + 8, b + 9, b, b + 9, b + 1);
        pair(b + 3, b + 11, b + 10, b + 3, b + 10, b + 2);
        pair(b + 5, b + 13, b + 15, b + 5, b + 15, b + 7);
        pair(b + 6, b + 14, b + 12, b + 6, b + 12, b + 4);
    }
    pair(E, E + 1, E + 3, E, E + 3, E + 2);
    pair(E + 6, E + 7, E + 5, E + 6, E + 5, E + 4);
    finish(mesh);
}

void meshBuildArc(MeshObject* mesh, float inner, float width, int32_t n)
{
    // The width is both wall thickness and half depth: inner 3 and width 1 give an outer radius of
    // 4 and z from -1 to 1.
    meshBuildHalfPipe(mesh, inner, inner + width, width, n);
}

void meshBuildTunnel(MeshObject* mesh, float a, float b, float c, int32_t d)
{
    const int64_t dd = d;
    if (!begin(mesh, d >= 1, 12 * dd + 12, 8 * dd + 4))
        return;
    // An even number of circle points lets point k pair with its mirror P - 1 - k, so each cap is
    // d strips from the top down. With d = 2 these are 0, 1, 4, 5 and 1, 2, 3, 4.
    const std::vector<Point2> profile = tunnelProfile(a, b, 2 * d, 2 * d - 1);
    const int32_t P = int32_t(profile.size());
    tunnelBody(mesh, profile, a, b, c, 4 * d);
    MeshFace* f = mesh->faces;
    for (int32_t k = 0; k < d; ++k) {
        setFace(f[4 * k], k, k + 1, P - 2 - k);
        setFace(f[4 * k + 1], k, P - 2 - k, P - 1 - k);
        setFace(f[4 * k + 2], 2 * P - 1 - k, 2 * P - 2 - k, P + k + 1);
        setFace(f[4 * k + 3], 2 * P - 1 - k, P + k + 1, P + k);
        standardCornerUvs(f, 4 * k);
        standardCornerUvs(f, 4 * k + 2);
    }
    closeTaggedBuild(mesh);
}

void meshBuildTunnelFan(MeshObject* mesh, float a, float b, float c, int32_t n)
{
    const int64_t nn = n;
    if (!begin(mesh, n >= 3, 6 * nn + 6, 4 * nn))
        return;
    // n must be at least 3 to keep the divisor n - 2 above zero.
    const std::vector<Point2> profile = tunnelProfile(a, b, n - 1, n - 2);
    tunnelBody(mesh, profile, a, b, c, 2 * n - 2);
    MeshFace* f = mesh->faces;
    int32_t at = 0;
    // Each cap is a fan of n - 1 triangles from the top right corner. This needs a convex outline,
    // which holds while b exceeds a / 2.
    for (int32_t k = 2; k <= n; ++k) {
        setFace(f[at++], 0, k - 1, k);
        setFace(f[at++], n + 1, n + k + 1, n + k);
    }
    closeTaggedBuild(mesh);
}

// Step 0 takes 20 vertices and 10 faces, each later step 22 and 12, and the end wall 4 and 2. With
// n = 2 that gives 46 vertices and 24 faces.
void meshBuildStairs(MeshObject* mesh, float a, float b, float c, float e, int32_t n, float radius, float turnDegrees)
{
    const int64_t nn = n;
    if (!begin(mesh, n >= 2, 22 * nn + 2, 12 * nn))
        return;
    // e is the climb from the first tread to the last, hence n - 1 rises and at least two steps: e
    // = 3 with n = 4 gives 1.
    const float rise = e / float(n - 1);
    auto x = [&](int32_t i) { return float(i) * a / float(n); };
    // The underside slopes while the treads are flat, so the wall left at the end of the flight is
    // b - rise high; b must exceed the rise or that quad turns over.
    auto yB = [&](int32_t i) { return float(i) * rise - b / 2.0f; };
    auto yT = [&](int32_t i) { return float(i) * rise + b / 2.0f; };
    // side +1 is z+, -1 is z-; a spiral flight bends x round the radius.
    auto point = [&](int32_t i, float y, int side) -> Vec3 {
        const float z = float(side) * c / 2.0f;
        if (radius <= 0.0f)
            return {x(i), y, z};
        // In a spiral a has no effect and turnDegrees is the turn per step: with 30, i = 3 stands
        // at 90 degrees, where x is rho and z almost 0.
        const float rho = radius + z;
        const float angle = float(i) * turnDegrees * 0.017453294f;
        return {rho * std::sin(angle), y, rho * std::cos(angle)};
    };
    MeshVertex* v = mesh->vertices;
    auto put = [&](int32_t k, const Vec3& p) { v[k].position = p; };
    // Step 0.
    put(0, point(0, yB(0), 1));
    put(1, point(0, yT(0), 1));
    put(2, point(0, yB(0), -1));
    put(3, point(0, yT(0), -1));
    meshSetQuadFacesUv(mesh, 0, 1, 3, 2, 0);
    for (int side : {-1, 1}) {
        const int32_t o = side < 0 ? 4 : 8;
        put(o, point(0, yB(0), side));
        put(o + 1, point(0, yT(0), side));
        put(o + 2, point(1, yT(0), side));
        put(o + 3, point(1, yB(1), side));
    }
    meshSetQuadFacesUv(mesh, 2, 4, 5, 6, 7);
    meshSetQuadFacesUv(mesh, 4, 11, 10, 9, 8);
    put(12, point(0, yB(0), 1));
    put(13, point(0, yB(0), -1));
    put(14, point(1, yB(1), -1));
    put(15, point(1, yB(1), 1));
    meshSetQuadFacesUv(mesh, 6, 12, 13, 14, 15);
    put(16, point(0, yT(0), 1));
    put(17, point(1, yT(0), 1));
    put(18, point(1, yT(0), -1));
    put(19, point(0, yT(0), -1));
    meshSetQuadFacesUv(mesh, 8, 16, 17, 18, 19);
    // Steps 1 .. n - 1.
    for (int32_t i = 1; i < n; ++i) {
        const int32_t o = 22 * i, j = 12 * i - 2;
        put(o - 2, point(i, yB(i), 1));
        put(o - 1, point(i, yB(i), -1));
        put(o, point(i + 1, yB(i + 1), -1));
        put(o + 1, point(i + 1, yB(i + 1), 1));
        meshSetQuadFacesUv(mesh, j, o - 2, o - 1, o, o + 1);
        put(o + 2, point(i, yT(i), 1));
        put(o + 3, point(i + 1, yT(i), 1));
        put(o + 4, point(i + 1, yT(i), -1));
        put(o + 5, point(i, yT(i), -1));
        meshSetQuadFacesUv(mesh, j + 2, o + 2, o + 3, o + 4, o + 5);
        for (int side : {-1, 1}) {
            // The side outline has five corners, one of them at the previous tread's height so
            // that it meets that step's edge. A quad and a triangle fill it.
            const int32_t s = side < 0 ? o + 6 : o + 11;
            put(s, point(i, yB(i), side));
            put(s + 1, point(i, yT(i - 1), side));
            put(s + 2, point(i, yT(i), side));
            put(s + 3, point(i + 1, yT(i), side));
            put(s + 4, point(i + 1, yB(i + 1), side));
        }
        meshSetQuadFacesUv(mesh, j + 4, o + 6, o + 7, o + 9, o + 10);
        setFace(mesh->faces[j + 6], o + 7, o + 8, o + 9);
        meshSetQuadFacesUv(mesh, j + 7, o + 15, o + 14, o + 12, o + 11);
        setFace(mesh->faces[j + 9], o + 14, o + 13, o + 12);
        put(o + 16, point(i, yT(i - 1), -1));
        put(o + 17, point(i, yT(i), -1));
        put(o + 18, point(i, yT(i), 1));
        put(o + 19, point(i, yT(i - 1), 1));
        meshSetQuadFacesUv(mesh, j + 10, o + 19, o + 18, o + 17, o + 16);
        if (i == n - 1) {
            put(o + 20, point(n, yB(n), 1));
            put(o + 21, point(n, yT(n - 1), 1));
            put(o + 22, point(n, yT(n - 1), -1));
            put(o + 23, point(n, yB(n), -1));
            meshSetQuadFacesUv(mesh, j + 12, o + 23, o + 22, o + 21, o + 20);
        }
    }
    closeTaggedBuild(mesh);
}

MeshObject* meshSpherify(const MeshObject* source)
{
    // Moves each vertex along its direction from the origin: with radius 10, (3, 4, 0) has length
    // 5 and goes to (6, 8, 0). The caller owns the result.
    const float radius = meshGetRadius(source);
    MeshObject* out = new MeshObject;
    meshCopyName(out, source);
    meshAllocArrays(out, source->vertexCount, source->faceCount);
    for (int32_t i = 0; i < source->vertexCount; ++i) {
        MeshVertex& v = out->vertices[i];
        v = source->vertices[i];
        const float length = vec3Length(v.position);
        if (length > 0.0f) { // a vertex at the origin has no direction and stays
            const float scale = radius / length;
            v.position = {v.position.x * scale, v.position.y * scale, v.position.z * scale};
        }
    }
    if (source->faceCount > 0)
        std::memcpy(static_cast<void*>(out->faces), source->faces, sizeof(MeshFace) * size_t(source->faceCount));
    // The copied faces still point at the source's vertices, so they must be relinked to the new
    // ones.
    meshRelinkFaceVertices(out);
    meshCopySettings(out, source);
    return out;
}
