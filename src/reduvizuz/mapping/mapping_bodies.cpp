/*
 * Writes texture coordinates for a whole mesh, either by wrapping it on a sphere or by relaxing it
 * flat with the UvRelaxMesh passes. The relaxing paths share one order: vertex marks are set
 * first, the relaxation mesh is built from the object, regions are relaxed, and the result is
 * copied back. genFitTextureRect then stretches the outcome over the unit square, except in the
 * atlas, where each region is given its target cell directly. Vertex and face marks and tags serve
 * as working storage here, so their earlier contents are lost.
 */
#include "reduvizuz/mapping/mapping_bodies.h"

#include "mesh/mesh_object.h"
#include "mesh/mesh_swap.h"
#include "mesh/topology/face_adjacency.h"
#include "reduvizuz/bodies/join_split.h"
#include "reduvizuz/passes/uv_relax.h"
#include "reduvizuz/rz_mesh.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float PI = 3.14159265f;

// The relaxed coordinates as they are (no recentring).
void copyUnfolded(const UvRelaxMesh& r, MeshObject* o)
{
    // The smaller of the two counts is used, so neither array is read past its end if they differ.
    const int32_t n = int32_t(std::min<size_t>(size_t(std::max(o->vertexCount, 0)), r.vertexRegion.size()));
    // A relaxed vertex takes five floats, and the last two are its texture coordinates.
    for (int32_t i = 0; i < n; ++i)
        o->vertices[i].uv = {r.vertices[5 * size_t(i) + 3], r.vertices[5 * size_t(i) + 4]};
}

} // namespace

void genFitTextureRect(MeshObject* o, float u0, float v0, float w, float h)
{
    if (o == nullptr || o->vertexCount <= 0)
        return;
    float umin = 10000.0f, umax = -10000.0f, vmin = 10000.0f, vmax = -10000.0f;
    for (int32_t i = 0; i < o->vertexCount; ++i) {
        const Vec2& t = o->vertices[i].uv;
        umin = std::min(umin, t.x), umax = std::max(umax, t.x);
        vmin = std::min(vmin, t.y), vmax = std::max(vmax, t.y);
    }
    const float us = umax - umin, vs = vmax - vmin;
    for (int32_t i = 0; i < o->vertexCount; ++i) {
        Vec2& t = o->vertices[i].uv;
        // Example: u from 2 to 6 fitted to u0 = 0.5, w = 0.25 turns 3 into 1/4 * 0.25 + 0.5 =
        // 0.5625. The zero-extent case is split off because it would divide by zero.
        t.x = us > 0.0f ? (t.x - umin) / us * w + u0 : u0 + 0.5f * w;
        t.y = vs > 0.0f ? (t.y - vmin) / vs * h + v0 : v0 + 0.5f * h;
    }
}

void genMapSpherical(MeshObject* o, int32_t axis, bool organic)
{
    if (o == nullptr || axis < 0 || axis > 2)
        return;
    meshWakeIfSwapped(o);
    meshComputeFaceNeighbours(o);
    for (int32_t i = 0; i < o->vertexCount; ++i)
        o->vertices[i].aux = 0;
    o->changed = 1;
    for (int32_t i = 0; i < o->vertexCount; ++i) {
        const Vec3& p = o->vertices[i].position;
        // The three coordinates rotate with the axis number: 0 takes the latitude from y, 1 from z
        // and 2 from x, and the longitude runs in the plane of the other two.
        const float b = axis == 0 ? p.x : axis == 1 ? p.y : p.z;
        const float e = axis == 0 ? p.z : axis == 1 ? p.x : p.y;
        const float d = axis == 0 ? p.y : axis == 1 ? p.z : p.x;
        const float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        // Rounding can push the quotient just past 1, where asin would give NaN, hence the clamp.
        const float phi = length > 0.0f ? std::asin(std::clamp(d / length, -1.0f, 1.0f)) : 0.0f;
        float lambda;
        if (b > 0.0f) {
            // The branches together bring the longitude into 0 to 2 pi. With axis 0, the point (1,
            // 0, -1) gives atan(-1) = -pi/4, raised to 7 pi/4, so v = 0.875 and u = 0.5.
            lambda = std::atan(e / b);
            if (lambda < 0.0f)
                lambda += 2.0f * PI;
        } else if (b == 0.0f) {
            // A vertex on the pole line has b and e both 0 and lands here with 3 pi/2, so its v is
            // 0.75.
            lambda = e > 0.0f ? PI / 2.0f : 3.0f * PI / 2.0f;
        } else {
            lambda = PI - std::atan(-e / b);
        }
        o->vertices[i].uv = {phi / PI + 0.5f, lambda / (2.0f * PI)};
    }
    // Each fix duplicates the wrapped corners; a handful of rounds is the most a mesh needs.
    for (int32_t round = 0; round < 64 && meshFixWrappedUV(o) != 0; ++round) {
    }
    rzClearTagsAndMarks(o);
    if (organic) {
        // Marks are zeroed before the build to go with region 0, the one relaxed below.
        for (int32_t i = 0; i < o->vertexCount; ++i)
            o->vertices[i].mark = 0;
        UvRelaxMesh r;
        genUvRelaxBuild(&r, o);
        genUvRelaxRegion(&r, 32, 4, 0, 0.0f, 0.0f, 1.0f, 1.0f);
        genUvRelaxApply(&r, o);
    }
    // Fitted before the unused vertices are dropped, so those still count in the bounds.
    genFitTextureRect(o, 0.0f, 0.0f, 1.0f, 1.0f);
    meshDropUnusedVertices(o);
    o->changed = 1;
}

void genMapParadize(MeshObject* o)
{
    if (o == nullptr || o->faceCount <= 0)
        return;
    rzClearTagsAndMarks(o);
    for (int32_t i = 0; i < o->vertexCount; ++i)
        o->vertices[i].mark = 0;
    UvRelaxMesh r;
    genUvRelaxBuild(&r, o);
    genUvRelaxRegion(&r, 16, 4, 0, 0.0f, 0.0f, 1.0f, 1.0f);
    copyUnfolded(r, o);
    // The whole-object region is not scaled by the relaxation: this puts it into the unit square.
    genFitTextureRect(o, 0.0f, 0.0f, 1.0f, 1.0f);
}

void genAtlasGrid(int32_t n, int32_t& a, int32_t& b)
{
    static constexpr int32_t A[17] = {1, 1, 2, 2, 2, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4};
    static constexpr int32_t B[17] = {1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4};
    if (n <= 16) {
        a = A[std::max(n, 0)];
        b = B[std::max(n, 0)];
        return;
    }
    // Above the table a * b is larger than n, so there is a cell for each region: n = 17 gives a =
    // 4 and b = 17 / 4 + 1 = 5, which is 20 cells.
    a = int32_t(std::sqrt(double(n)));
    b = n / a + 1;
}

void genMapParadizeAtlas(MeshObject* o)
{
    if (o == nullptr || o->faceCount <= 0)
        return;
    for (int32_t f = 0; f < o->faceCount; ++f)
        o->faces[f].mark = 0;
    // The labelling returns one more than the highest label, so regions are numbered 1 to N.
    const int32_t N = meshLabelFaceRegionsPlain(o) - 1;
    for (int32_t f = 0; f < o->faceCount; ++f) {
        const MeshFace& face = o->faces[f];
        // The region label travels to the relaxation through the vertex marks, so this must
        // precede the build. A vertex shared by two regions goes to the one whose face comes last.
        o->vertices[face.v0].mark = o->vertices[face.v1].mark = o->vertices[face.v2].mark = face.tag;
    }
    int32_t a = 1, b = 1;
    genAtlasGrid(N, a, b);
    UvRelaxMesh r;
    genUvRelaxBuild(&r, o);
    for (int32_t k = 1; k <= N; ++k) {
        // Cells fill row by row: with N = 6 the grid is 3 by 2, and region 5 gets c = 1, d = 1,
        // the rectangle from (1/3, 1/2) to (2/3, 1).
        const int32_t c = (k - 1) % a, d = (k - 1) / a;
        genUvRelaxRegion(&r, 8, 4, k, float(c) / float(a), float(d) / float(b), float(c + 1) / float(a),
                         float(d + 1) / float(b));
    }
    copyUnfolded(r, o);
}
