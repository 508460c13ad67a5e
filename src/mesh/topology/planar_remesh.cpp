/*
 * Splits a mesh into regions whose faces point one way and carry one continuous texture mapping,
 * and builds a new mesh in which no two regions share a vertex. A region grows from a seed over
 * searched neighbours: normals are compared with the seed face, texture coordinates with what the
 * face being left predicts. The tag holds the region number and doubles as the visited flag, so
 * free faces must have tag 0 and numbering starts at 1. The source keeps those tags, and its
 * vertex group and mark fields are overwritten.
 */
#include "mesh/topology/planar_remesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "foundation/maths/mat4.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/tolerances.h"
#include "mesh/topology/searched_neighbours.h"

namespace {

// The texture coordinate the affine mapping of face d predicts at point x.
Vec2 predictUv(const MeshObject* mesh, const MeshFace& d, const Mat4& inverseT, const Vec3& x)
{
    // inverseT is the transpose of the inverse of the matrix whose rows are the corners, so the
    // coefficients of x = l0 P0 + l1 P1 + l2 P2 are its rows dotted with x.
    float l[3];
    for (int r = 0; r < 3; ++r)
        l[r] = inverseT.m[4 * r] * x.x + inverseT.m[4 * r + 1] * x.y + inverseT.m[4 * r + 2] * x.z;
    const Vec2 uv[3] = {mesh->vertices[d.v0].uv, mesh->vertices[d.v1].uv, mesh->vertices[d.v2].uv};
    // The coefficients add up to 1 for a point in the face's plane, and the division rescales them
    // for a point off it. At the first corner they are (1, 0, 0), which gives back that corner's
    // own coordinate.
    const float sum = l[0] + l[1] + l[2];
    return {(l[0] * uv[0].x + l[1] * uv[1].x + l[2] * uv[2].x) / sum,
            (l[0] * uv[0].y + l[1] * uv[1].y + l[2] * uv[2].y) / sum};
}

// The vertex of t across the edge it shares with d.
int32_t oppositeVertex(const MeshObject* mesh, const SearchedNeighbours& nb, int32_t t, int32_t d, int32_t a,
                       int32_t b)
{
    const MeshFace& f = mesh->faces[t];
    int32_t x = -1;
    // Slot 0 joins v0 and v1, so the corner opposite is v2. If several slots lead to d, the last
    // one decides.
    if (nb.across(t, 0) == d)
        x = f.v2;
    if (nb.across(t, 1) == d)
        x = f.v0;
    if (nb.across(t, 2) == d)
        x = f.v1;
    // Links need not be mutual: where three faces share an edge, t may name the third one instead
    // of d.
    if (x >= 0)
        return x;
    for (int32_t v : {f.v0, f.v1, f.v2}) // no edge of t leads back to d: the corner off the shared edge
        if (v != a && v != b)
            return v;
    return f.v0;
}

// r must not be 0: the tag is the only visited flag, and neighbours left at 0 could push each
// other without end.
void grow(MeshObject* mesh, const SearchedNeighbours& nb, int32_t start, int32_t s, int32_t r)
{
    MeshFace* faces = mesh->faces;
    const Vec3 ns = faces[s].normal;
    const float fine = tolFine(), coarse = tolCoarse();
    std::vector<int32_t> stack = {start};
    while (!stack.empty()) {
        const int32_t d = stack.back();
        stack.pop_back();
        MeshFace& face = faces[d];
        // Several neighbours may push the same face before it is popped, so the tests run here.
        if (face.tag != 0)
            continue;
        // Normals shorter than 0.1 skip the direction test, so slivers do not cut a region apart.
        if (!(vec3Dot(face.normal, ns) > 1.0f - fine) && vec3Length(face.normal) >= 0.1f)
            continue;
        face.tag = r;
        const int32_t t[3] = {nb.across(d, 0), nb.across(d, 1), nb.across(d, 2)};
        if (t[0] < 0 && t[1] < 0 && t[2] < 0)
            continue;
        Mat4 rows, inverseT;
        mat4Identity(rows);
        const Vec3 p[3] = {mesh->vertices[face.v0].position, mesh->vertices[face.v1].position,
                           mesh->vertices[face.v2].position};
        for (int k = 0; k < 3; ++k) {
            rows.m[4 * k] = p[k].x;
            rows.m[4 * k + 1] = p[k].y;
            rows.m[4 * k + 2] = p[k].z;
        }
        mat4Inverse3x3(inverseT, rows);
        const int32_t corner[3] = {face.v0, face.v1, face.v2};
        for (int e = 0; e < 3; ++e) {
            if (t[e] < 0)
                continue;
            const int32_t x = oppositeVertex(mesh, nb, t[e], d, corner[e], corner[(e + 1) % 3]);
            // Only the far corner needs checking, since both faces use the same vertices along the
            // shared edge. If u equals x on this face and the far corner has x = 2, a stored u of
            // 2 gives gap 0 and a stored 0.5 gives 1.5. A neighbour turned down here may still
            // enter over another edge.
            const Vec2 want = predictUv(mesh, face, inverseT, mesh->vertices[x].position);
            const Vec2 have = mesh->vertices[x].uv;
            const float du = want.x - have.x, dv = want.y - have.y;
            const float gap = std::sqrt(du * du + dv * dv);
            if (!(gap >= coarse)) // a prediction that is not a number lets the neighbour in
                stack.push_back(t[e]);
        }
    }
}

} // namespace

void faceGrowPlanarTextureRegion(MeshObject* mesh, int32_t d, int32_t s, int32_t r)
{
    if (d < 0 || d >= mesh->faceCount || s < 0 || s >= mesh->faceCount)
        return;
    const SearchedNeighbours nb(mesh);
    grow(mesh, nb, d, s, r);
}

MeshObject* meshRemeshPlanarRegions(MeshObject* mesh)
{
    MeshFace* faces = mesh->faces;
    for (int32_t i = 0; i < mesh->faceCount; ++i)
        faces[i].tag = 0;
    const SearchedNeighbours nb(mesh);
    int32_t regions = 0;
    for (int32_t seed = 0; seed < mesh->faceCount; ++seed) {
        if (faces[seed].tag != 0)
            continue;
        ++regions;
        // The seed can fail against itself: a normal of length 0.5 gives a dot product of 0.25 but
        // is too long to count as a sliver. Such a seed forms a region alone.
        grow(mesh, nb, seed, seed, regions);
        faces[seed].tag = regions; // also when its own test refused it
    }
    // Faces of each region in source order.
    std::vector<std::vector<int32_t>> members(size_t(regions) + 1);
    for (int32_t i = 0; i < mesh->faceCount; ++i)
        members[size_t(faces[i].tag)].push_back(i);
    // Region by region: its vertices in ascending index, then its faces.
    std::vector<int32_t> stamp(size_t(mesh->vertexCount), 0), index(size_t(mesh->vertexCount), -1);
    std::vector<std::vector<int32_t>> regionVertices(size_t(regions) + 1);
    int64_t total = 0;
    for (int32_t r = 1; r <= regions; ++r) {
        std::vector<int32_t>& used = regionVertices[size_t(r)];
        for (int32_t f : members[size_t(r)])
            for (int32_t v : {faces[f].v0, faces[f].v1, faces[f].v2})
                if (stamp[size_t(v)] != r) {
                    // Stamping with the region number avoids clearing the array between regions; 0
                    // matches none of them.
                    stamp[size_t(v)] = r;
                    used.push_back(v);
                }
        std::sort(used.begin(), used.end());
        // A border vertex counts once per region: two quads sharing an edge use 6 source vertices,
        // but need 8 as two regions.
        total += int64_t(used.size());
    }
    MeshObject* result = new MeshObject;
    meshAllocArrays(result, int32_t(total), mesh->faceCount);
    int32_t nextVertex = 0, nextFace = 0;
    for (int32_t r = 1; r <= regions; ++r) {
        for (int32_t v : regionVertices[size_t(r)]) {
            result->vertices[nextVertex] = mesh->vertices[v];
            // Entries from earlier regions need no reset, because each corner this region's faces
            // use is rewritten before those faces are copied.
            index[size_t(v)] = nextVertex;
            // For a vertex used by several regions, the copy made for the last of them is the one
            // recorded.
            mesh->vertices[v].group = int16_t(nextVertex);
            ++nextVertex;
        }
        for (int32_t f : members[size_t(r)]) {
            MeshFace& g = result->faces[nextFace++];
            g = faces[f];
            faceSetVertexIndices(g, index[size_t(g.v0)], index[size_t(g.v1)], index[size_t(g.v2)]);
        }
    }
    for (int32_t i = 0; i < mesh->vertexCount; ++i)
        mesh->vertices[i].mark = 0;
    // Leaves only the last region's vertices marked in the source; a mesh without faces has no
    // region to mark.
    if (regions > 0)
        for (int32_t v : regionVertices[size_t(regions)])
            mesh->vertices[v].mark = 1;
    meshRelinkFaceVertices(result);
    meshCalculateNormals(result, -1);
    result->position = mesh->position;
    result->rotation = mesh->rotation;
    // sizeof gives the full size only while planes is an array member of the mesh.
    std::memcpy(result->planes, mesh->planes, sizeof(result->planes));
    result->planeCount = mesh->planeCount;
    std::memcpy(result->intTableA, mesh->intTableA, sizeof(result->intTableA));
    result->renderFlags0 = mesh->renderFlags0;
    result->renderFlags2 = mesh->renderFlags2;
    result->renderFlags3 = mesh->renderFlags3;
    result->renderFlagByte = mesh->renderFlagByte;
    result->packWordA = mesh->packWordA;
    result->packWordB = mesh->packWordB;
    return result;
}
