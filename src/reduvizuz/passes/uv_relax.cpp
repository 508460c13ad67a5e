/*
 * Evens out the texture-space edge lengths of one face region on a flat float copy of a mesh.
 * After the copy is built, the region pass measures the longest edge once and alternates spread
 * and edge steps against that fixed length; applying then writes the result back. Both steps
 * change coordinates while the edges are walked, so later edges see earlier moves and face order
 * affects the outcome. Edges are picked by their face's region, whereas spreading and fitting pick
 * vertices by the vertex's own region.
 */
#include "reduvizuz/passes/uv_relax.h"

#include <algorithm>
#include <cmath>

#include "mesh/mesh_object.h"
#include "mesh/tolerances.h"

namespace {

// Five floats per vertex with u at offset 3: vertex 2 has u at index 13 and v at 14.
float* uvOf(UvRelaxMesh* r, int32_t vertex) { return &r->vertices[5 * size_t(vertex) + 3]; }

// Calls fn(first, second) for the three edges (corner 0 to 1, 1 to 2, 2 to 0) of every face of the
// region, in face order.
template <class Fn>
void forEachEdge(UvRelaxMesh* r, int32_t region, Fn fn)
{
    const size_t faces = r->faces.size() / 4;
    for (size_t f = 0; f < faces; ++f) {
        const int32_t* face = &r->faces[4 * f];
        if (face[3] != region)
            continue;
        // A side shared by two faces of the region is visited once for each of them.
        for (int k = 0; k < 3; ++k)
            fn(face[k], face[(k + 1) % 3]);
    }
}

} // namespace

void genUvRelaxBuild(UvRelaxMesh* r, const MeshObject* mesh)
{
    const int32_t nv = std::max(mesh->vertexCount, 0);
    r->vertexCount = nv;
    r->vertices.assign(5 * size_t(nv), 0.0f);
    // Vertices that no kept face uses stay in region 0.
    r->vertexRegion.assign(size_t(nv), 0);
    r->faces.clear();
    for (int32_t i = 0; i < nv; ++i) {
        const MeshVertex& v = mesh->vertices[i];
        const float e[5] = {v.position.x, v.position.y, v.position.z, v.uv.x, v.uv.y};
        std::copy(e, e + 5, &r->vertices[5 * size_t(i)]);
    }
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        const MeshFace& f = mesh->faces[i];
        const int32_t c[3] = {f.v0, f.v1, f.v2};
        if (std::any_of(c, c + 3, [nv](int32_t x) { return x < 0 || x >= nv; }))
            continue;
        r->faces.insert(r->faces.end(), {c[0], c[1], c[2], f.tag});
        for (const int32_t x : c)
            r->vertexRegion[size_t(x)] = f.tag;
    }
    r->faceCount = int32_t(r->faces.size() / 4);
}

void genUvRelaxSpreadStep(UvRelaxMesh* r, float limit, float rate, int32_t region)
{
    const float tol = tolFine();
    const size_t nv = r->vertexRegion.size();
    forEachEdge(r, region, [&](int32_t a, int32_t b) {
        const float *pa = uvOf(r, a), *pb = uvOf(r, b);
        const float d = std::hypot(pa[0] - pb[0], pa[1] - pb[1]);
        // The negated test also skips an edge of undefined length.
        if (!(d < limit))
            return;
        // Minimum and shift are fixed before the loop, because the loop can move the very ends pa
        // and pb point at. A length of 0.4 with limit 0.9 and rate 0.002 gives a shift of 0.001.
        // The tolerance leaves vertices level with the minimum in place.
        const float uMin = std::min(pa[0], pb[0]), vMin = std::min(pa[1], pb[1]);
        const float s = (limit - d) * rate;
        for (size_t i = 0; i < nv; ++i) {
            if (r->vertexRegion[i] != region)
                continue;
            float* uv = uvOf(r, int32_t(i));
            if (uv[0] > uMin + tol)
                uv[0] += s;
            if (uv[1] > vMin + tol)
                uv[1] += s;
        }
    });
}

void genUvRelaxEdgeStep(UvRelaxMesh* r, float target, float factor, int32_t region)
{
    forEachEdge(r, region, [&](int32_t a, int32_t b) {
        float *p = uvOf(r, a), *q = uvOf(r, b);
        const float dx = p[0] - q[0], dy = p[1] - q[1];
        const float d = std::hypot(dx, dy);
        // With a target of zero or more, an edge that gets past this has a length above zero, so
        // the divisions below are defined.
        if (!(d > target) || !std::isfinite(d))
            return;
        const float ex = dx / d, ey = dy / d;
        const float mx = (p[0] + q[0]) * 0.5f, my = (p[1] + q[1]) * 0.5f;
        const float half = factor * 0.5f * target, whole = factor * target;
        // p goes halfway towards its place on an edge shortened about the midpoint, and q is then
        // set at the full wanted distance from it. With p (4, 0), q (0, 0), target 2 and factor 1,
        // p lands at 3.5 and q at 1.5: the length is 2, and the middle has drifted from 2 to 2.5.
        const float px = (mx + ex * half + p[0]) * 0.5f, py = (my + ey * half + p[1]) * 0.5f;
        p[0] = px;
        p[1] = py;
        q[0] = px - ex * whole;
        q[1] = py - ey * whole;
    });
}

void genUvRelaxRegion(UvRelaxMesh* r, int32_t iterations, int32_t steps, int32_t region, float uLow, float vLow,
                      float uHigh, float vHigh)
{
    r->longestEdge = 0.0f;
    forEachEdge(r, region, [&](int32_t a, int32_t b) {
        const float *pa = uvOf(r, a), *pb = uvOf(r, b);
        const float d = std::hypot(pb[0] - pa[0], pb[1] - pa[1]);
        if (d > r->longestEdge)
            r->longestEdge = d;
    });
    for (int32_t it = 0; it < iterations; ++it) {
        // If all edges have zero length the limit is 0 and neither step moves anything.
        genUvRelaxSpreadStep(r, r->longestEdge * 0.9f, 0.002f, region);
        for (int32_t s = 0; s < steps; ++s)
            genUvRelaxEdgeStep(r, r->longestEdge, 1.0f, region);
    }
    if (region <= 0)
        return;
    float uMin = 0, uMax = 0, vMin = 0, vMax = 0;
    bool any = false;
    const size_t nv = r->vertexRegion.size();
    for (size_t i = 0; i < nv; ++i) {
        if (r->vertexRegion[i] != region)
            continue;
        const float* uv = uvOf(r, int32_t(i));
        // The first vertex seeds the bounds; starting from 0 would stretch them to the origin.
        uMin = any ? std::min(uMin, uv[0]) : uv[0];
        uMax = any ? std::max(uMax, uv[0]) : uv[0];
        vMin = any ? std::min(vMin, uv[1]) : uv[1];
        vMax = any ? std::max(vMax, uv[1]) : uv[1];
        any = true;
    }
    // A region with a single u (or v) has no extent to scale: it goes to the rectangle's middle.
    const float uSpan = uMax - uMin, vSpan = vMax - vMin;
    for (size_t i = 0; i < nv; ++i) {
        if (r->vertexRegion[i] != region)
            continue;
        float* uv = uvOf(r, int32_t(i));
        // Fitting u from the span 2 to 6 into 0 to 0.5 takes u = 3 to (3 - 2) / 4 * 0.5 = 0.125.
        uv[0] = uSpan > 0 ? (uv[0] - uMin) / uSpan * (uHigh - uLow) + uLow : (uLow + uHigh) * 0.5f;
        uv[1] = vSpan > 0 ? (uv[1] - vMin) / vSpan * (vHigh - vLow) + vLow : (vLow + vHigh) * 0.5f;
    }
}

void genUvRelaxApply(UvRelaxMesh* r, MeshObject* mesh)
{
    r->vertexCount = mesh->vertexCount;
    r->faceCount = mesh->faceCount;
    // Only the entries the copy holds are written back.
    const int32_t n = int32_t(std::min<int64_t>(std::max(mesh->vertexCount, 0), int64_t(r->vertexRegion.size())));
    if (n == 0)
        return;
    double su = 0, sv = 0;
    for (int32_t i = 0; i < n; ++i) {
        su += uvOf(r, i)[0];
        sv += uvOf(r, i)[1];
    }
    // One mean for all regions, so they keep their places relative to each other: values 0.25 and
    // 0.75 become -0.25 and 0.25.
    const float mu = float(su / n), mv = float(sv / n);
    for (int32_t i = 0; i < n; ++i)
        mesh->vertices[i].uv = Vec2{uvOf(r, i)[0] - mu, uvOf(r, i)[1] - mv};
}
