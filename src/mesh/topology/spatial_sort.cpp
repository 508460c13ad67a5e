/*
 * Reorders a mesh's faces and vertices along its longest axis by a counting sort into buckets, and
 * returns a window size taken from how full the buckets are. Both entries write each face's
 * centroid coordinate into its radius, bucket the faces by it and then call sortVertices, which
 * moves vertices and morph keys and renumbers the faces to match. For a mesh with too few vertices
 * or too little spread they return the vertex count and leave the order alone.
 */
#include "mesh/topology/spatial_sort.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "mesh/mesh_object.h"
#include "mesh/tolerances.h"

namespace {

float axisOf(const Vec3& p, int axis) { return axis == 0 ? p.x : (axis == 1 ? p.y : p.z); }

// x when its extent is at least y's and z's, else y when at least x's and z's, else z.
int sortAxis(const MeshObject* mesh)
{
    Vec3 lo = {10000000.0f, 10000000.0f, 10000000.0f};
    Vec3 hi = {-10000000.0f, -10000000.0f, -10000000.0f};
    for (int32_t i = 0; i < mesh->vertexCount; ++i) {
        const Vec3& p = mesh->vertices[i].position;
        // The running bound comes first because std::min and std::max return their first argument
        // when the comparison fails, so a NaN coordinate is passed over.
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    const float ex = hi.x - lo.x, ey = hi.y - lo.y, ez = hi.z - lo.z;
    if (ex >= ey && ex >= ez)
        return 0;
    if (ey >= ex && ey >= ez)
        return 1;
    return 2;
}

// Bucket mapping over [lo - tol, hi + tol]; anything outside 0..511, non-finite included, is 256.
struct Buckets {
    float base = 0.0f;
    float scale = 0.0f;

    // With lo = 0, hi = 9 and tol = 0.5 the scale is 51.1, so 0 falls in bucket 25 and 9 in bucket
    // 485. A positive tol also keeps the divisor above zero when lo equals hi, which sortVertices
    // doesn't rule out.
    Buckets(float lo, float hi, float tol) : base(lo - tol), scale(511.0f * (1.0f / ((hi + tol) - (lo - tol)))) {}

    int32_t of(float x) const
    {
        const float b = (x - base) * scale;
        // Negated so that NaN takes this branch too, before a conversion to int that would be
        // undefined for it.
        if (!(b >= 0.0f && b < float(SPATIAL_SORT_BUCKETS)))
            return SPATIAL_SORT_BUCKETS / 2;
        return int32_t(b);
    }
};

// Stable counting order: the indices grouped by bucket, each group in index order.
std::vector<int32_t> bucketOrder(const std::vector<int32_t>& bucket, std::vector<int32_t>& counts)
{
    // Buckets [2,0,2,1] give counts 1, 1, 2, starts 0, 1, 2 and the order [1,3,0,2]: order[new] is
    // the old index. The starts advance as slots fill, while counts stays intact for the caller.
    counts.assign(SPATIAL_SORT_BUCKETS, 0);
    for (int32_t b : bucket)
        ++counts[size_t(b)];
    std::vector<int32_t> start(SPATIAL_SORT_BUCKETS, 0);
    for (int32_t b = 1; b < SPATIAL_SORT_BUCKETS; ++b)
        start[size_t(b)] = start[size_t(b - 1)] + counts[size_t(b - 1)];
    std::vector<int32_t> order(bucket.size());
    for (size_t i = 0; i < bucket.size(); ++i)
        order[size_t(start[size_t(bucket[i])]++)] = int32_t(i);
    return order;
}

float centroidOnAxis(const MeshObject* mesh, const MeshFace& f, int axis)
{
    const MeshVertex* v = mesh->vertices;
    return (axisOf(v[f.v0].position, axis) + axisOf(v[f.v1].position, axis) + axisOf(v[f.v2].position, axis)) *
           0.33333334f;
}

void reorderFaces(MeshObject* mesh, const std::vector<int32_t>& order)
{
    // A full copy, as writing in place would overwrite faces that are still to be read.
    std::vector<MeshFace> old(mesh->faces, mesh->faces + mesh->faceCount);
    for (size_t i = 0; i < order.size(); ++i)
        mesh->faces[i] = old[size_t(order[i])];
}

// Buckets the vertices by their own coordinate, rebuilds the vertex array and every morph key in
// that order, renumbers the faces and relinks them. Returns the largest bucket.
int32_t sortVertices(MeshObject* mesh, int axis)
{
    float lo = 10000000.0f, hi = -10000000.0f;
    for (int32_t i = 0; i < mesh->vertexCount; ++i) {
        const float x = axisOf(mesh->vertices[i].position, axis);
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    const Buckets buckets(lo, hi, tolMedium());
    std::vector<int32_t> bucket(size_t(mesh->vertexCount));
    for (int32_t i = 0; i < mesh->vertexCount; ++i)
        bucket[size_t(i)] = buckets.of(axisOf(mesh->vertices[i].position, axis));
    std::vector<int32_t> counts;
    const std::vector<int32_t> order = bucketOrder(bucket, counts);

    // The inverse of order, from old position to new. Faces store old vertex numbers and need this
    // direction, while the arrays are filled through order.
    std::vector<int32_t> newIndex(order.size());
    for (size_t i = 0; i < order.size(); ++i)
        newIndex[size_t(order[i])] = int32_t(i);
    std::vector<MeshVertex> old(mesh->vertices, mesh->vertices + mesh->vertexCount);
    for (size_t i = 0; i < order.size(); ++i)
        mesh->vertices[i] = old[size_t(order[i])];
    std::vector<MorphKeyEntry> key;
    for (int32_t k = 0; k < mesh->morphKeyCount; ++k) {
        // Morph key entries run parallel to the vertices, so each key needs the same permutation
        // or its entries would apply to the wrong vertices.
        key.assign(mesh->morphKeys[k], mesh->morphKeys[k] + mesh->vertexCount);
        for (size_t i = 0; i < order.size(); ++i)
            mesh->morphKeys[k][i] = key[size_t(order[i])];
    }
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        MeshFace& f = mesh->faces[i];
        faceSetVertexIndices(f, newIndex[size_t(f.v0)], newIndex[size_t(f.v1)], newIndex[size_t(f.v2)]);
    }
    // Has to follow both the move of the vertices and the renumbering of the faces, since it works
    // from their new state.
    meshRelinkFaceVertices(mesh);
    return *std::max_element(counts.begin(), counts.end());
}

} // namespace

int32_t meshSpatialSortVertices(MeshObject* mesh)
{
    if (mesh->vertexCount < SPATIAL_SORT_MIN_VERTICES)
        return mesh->vertexCount;
    const int axis = sortAxis(mesh);
    float lo = 10000000.0f, hi = -10000000.0f;
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        MeshFace& f = mesh->faces[i];
        // The radius serves as the sort key, and its former value is lost even when the spread
        // test below returns early.
        f.radius = centroidOnAxis(mesh, f, axis);
        lo = std::min(lo, f.radius);
        hi = std::max(hi, f.radius);
    }
    const float tol = tolMedium();
    // Also true without faces, where hi - lo is negative.
    if (!(hi - lo > tol))
        return mesh->vertexCount;
    const Buckets buckets(lo, hi, tol);
    std::vector<int32_t> bucket(size_t(mesh->faceCount));
    for (int32_t i = 0; i < mesh->faceCount; ++i)
        bucket[size_t(i)] = buckets.of(mesh->faces[i].radius);
    std::vector<int32_t> counts;
    reorderFaces(mesh, bucketOrder(bucket, counts));
    return sortVertices(mesh, axis);
}

int32_t meshSpatialSortFaces(MeshObject* mesh)
{
    if (mesh->vertexCount < SPATIAL_SORT_MIN_VERTICES)
        return mesh->vertexCount;
    const int axis = sortAxis(mesh);
    MeshVertex* v = mesh->vertices;
    float lo = 10000000.0f, hi = -10000000.0f;
    for (int32_t i = 0; i < mesh->vertexCount; ++i) {
        const float x = axisOf(v[i].position, axis);
        // Stores the coordinate's bit pattern in aux2, replacing what was there. sortVertices
        // moves whole vertex records, so it travels with its vertex.
        std::memcpy(&v[i].aux2, &x, 4);
    }
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        MeshFace& f = mesh->faces[i];
        f.radius = centroidOnAxis(mesh, f, axis);
        for (int32_t c : {f.v0, f.v1, f.v2}) {
            // The range covers the corners, not just the centroids, because both are bucketed
            // below. Vertices that no face uses don't stretch it.
            lo = std::min(lo, axisOf(v[c].position, axis));
            hi = std::max(hi, axisOf(v[c].position, axis));
        }
    }
    const float tol = tolMedium();
    if (!(hi - lo > tol))
        return mesh->vertexCount;
    const Buckets buckets(lo, hi, tol);
    std::vector<int32_t> bucket(size_t(mesh->faceCount));
    // Counts a face once for its centroid and once for each corner, so a face lying within one
    // bucket adds 4 there.
    std::vector<int64_t> reach(SPATIAL_SORT_BUCKETS, 0);
    float minEdge = 100000.0f, maxEdge = 0.0f;
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        const MeshFace& f = mesh->faces[i];
        bucket[size_t(i)] = buckets.of(f.radius);
        ++reach[size_t(bucket[size_t(i)])];
        const Vec3* p[3] = {&v[f.v0].position, &v[f.v1].position, &v[f.v2].position};
        for (int k = 0; k < 3; ++k) {
            ++reach[size_t(buckets.of(axisOf(*p[k], axis)))];
            const Vec3& a = *p[k];
            const Vec3& b = *p[(k + 1) % 3];
            const Vec3 d = {b.x - a.x, b.y - a.y, b.z - a.z};
            const float lengthSq = vec3LengthSq(d);
            minEdge = std::min(minEdge, lengthSq);
            maxEdge = std::max(maxEdge, lengthSq);
        }
    }
    std::vector<int32_t> counts;
    reorderFaces(mesh, bucketOrder(bucket, counts));
    // Its result is not used here; the window comes from reach. Edge lengths and bucket counts are
    // complete by now, so moving the vertices doesn't affect them.
    sortVertices(mesh, axis);
    // The factor grows with the spread of edge lengths; a zero shortest edge would make it infinite,
    // so it is held to the face count, past which a window cannot grow.
    const float factor = 0.01f / std::sqrt(minEdge) * std::sqrt(maxEdge);
    int64_t times = 1;
    // Negated so that an infinite or NaN factor, as from zero-length edges, also takes the face
    // count. Otherwise the fraction is cut off: shortest edge 0.1 and longest 55 give 5.5, so 5
    // times, and a factor below 1 leaves times at 1.
    if (!(factor < float(mesh->faceCount)))
        times = std::max<int64_t>(1, mesh->faceCount);
    else if (factor >= 1.0f)
        times = int64_t(factor);
    const int64_t window = *std::max_element(reach.begin(), reach.end()) * times;
    return int32_t(std::min<int64_t>(window, INT32_MAX));
}
