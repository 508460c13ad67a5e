/*
 * Checks the sort that reorders a mesh's vertices along its longest axis by bucket and returns a
 * window, a bound on how far apart vertices at the same position can end up. The tests store
 * original indices in uv.x, and in a morph key, so that the permutation can be read back after
 * sorting. Geometry is compared through corner positions rather than indices, because indices are
 * expected to change. The sort also leaves each face's centroid along the chosen axis in its
 * radius field, which reveals the axis used.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "mesh/topology/spatial_sort.h"
#include "mesh_fixtures.h"

namespace {

using Triple = std::array<float, 9>;

// Corners are looked up through the indices, so renumbering the vertices does not alter the
// result. Callers sort the list to ignore face order too, but the corner order inside a face still
// counts.
std::vector<Triple> faceCorners(const MeshObject* m)
{
    std::vector<Triple> out;
    for (int32_t i = 0; i < m->faceCount; ++i) {
        const MeshFace& f = m->faces[i];
        Triple t;
        int k = 0;
        for (int32_t v : {f.v0, f.v1, f.v2}) {
            t[k++] = m->vertices[v].position.x;
            t[k++] = m->vertices[v].position.y;
            t[k++] = m->vertices[v].position.z;
        }
        out.push_back(t);
    }
    return out;
}

// A strip of n vertices along x (faces between consecutive triples), each vertex's uv holding its
// original index.
MeshPtr makeStrip(int32_t n, float step)
{
    std::vector<Vec3> p;
    std::vector<int32_t> idx;
    // 37 shares no factor with the sizes used here (255, 256, 300), so x runs through 0 to n - 1
    // once in scrambled order: vertex 1 gets 37 and, for n = 255, vertex 7 gets 259 - 255 = 4.
    for (int32_t i = 0; i < n; ++i)
        p.push_back({float((i * 37) % n) * step, float(i % 3), float(i % 5)});
    // Vertices left over after the last full triple belong to no face: with n = 256, that is
    // vertex 255.
    for (int32_t i = 0; i + 2 < n; i += 3)
        idx.insert(idx.end(), {i, i + 1, i + 2});
    MeshPtr m = makeMesh(p, idx);
    for (int32_t i = 0; i < n; ++i)
        m->vertices[i].uv = {float(i), 0};
    return m;
}

TEST(SpatialSort, SmallOrFlatMeshesStayInOrder)
{
    // One vertex below the size at which sorting starts, the order stays and the window is the
    // full vertex count, a bound that holds for any order.
    MeshPtr small = makeStrip(255, 1.0f);
    EXPECT_EQ(meshSpatialSortVertices(small.get()), 255);
    for (int32_t i = 0; i < 255; ++i)
        EXPECT_EQ(small->vertices[i].uv.x, float(i));

    MeshPtr big = makeStrip(256, 1.0f);
    const int32_t window = meshSpatialSortVertices(big.get());
    EXPECT_LT(window, 256);
    EXPECT_GE(window, 1);
    for (int32_t i = 1; i < 256; ++i)
        EXPECT_LE(big->vertices[i - 1].position.x, big->vertices[i].position.x);

    // x is the longest axis, but every face centroid lies at x = 0: only the radius fields change.
    std::vector<Vec3> p;
    std::vector<int32_t> idx;
    // Each face takes x values 500, -250 and -250, which sum to 0, while the x extent of 750
    // exceeds the 299 of y.
    for (int32_t i = 0; i < 300; ++i)
        p.push_back({(i % 3 == 0) ? 500.0f : -250.0f, float(i), float(i % 7)});
    for (int32_t i = 0; i + 2 < 300; i += 3)
        idx.insert(idx.end(), {i, i + 1, i + 2});
    MeshPtr flat = makeMesh(p, idx);
    EXPECT_EQ(meshSpatialSortVertices(flat.get()), 300);
    EXPECT_EQ(flat->faces[5].v0, 15);
    // Had y been the axis, face 5 (vertices 15, 16, 17) would hold 16 here.
    EXPECT_NEAR(flat->faces[5].radius, 0.0f, 1e-3f);
}

// On equal extents the earlier axis wins: x over y, then y over z. The last case has a clear
// longest axis, z.
TEST(SpatialSort, AxisChoiceOnTies)
{
    struct Case {
        Vec3 scale;
        int axis;
    } cases[] = {{{10, 10, 1}, 0}, {{1, 10, 10}, 1}, {{1, 1, 10}, 2}};
    for (const Case& c : cases) {
        std::mt19937 rng(3);
        std::uniform_real_distribution<float> u(0.0f, 1.0f);
        std::vector<Vec3> p;
        std::vector<int32_t> idx;
        for (int32_t i = 0; i < 300; ++i)
            p.push_back({u(rng) * c.scale.x, u(rng) * c.scale.y, u(rng) * c.scale.z});
        // The box corners fix the extents exactly.
        p[0] = {0, 0, 0};
        p[1] = c.scale;
        for (int32_t i = 0; i + 2 < 300; i += 3)
            idx.insert(idx.end(), {i, i + 1, i + 2});
        MeshPtr m = makeMesh(p, idx);
        meshSpatialSortVertices(m.get());
        const MeshFace& f = m->faces[7];
        const float centroid[3] = {(f.p0->position.x + f.p1->position.x + f.p2->position.x) * 0.33333334f,
                                   (f.p0->position.y + f.p1->position.y + f.p2->position.y) * 0.33333334f,
                                   (f.p0->position.z + f.p1->position.z + f.p2->position.z) * 0.33333334f};
        EXPECT_FLOAT_EQ(f.radius, centroid[c.axis]) << "axis " << c.axis;
    }
}

TEST(SpatialSort, NonFiniteVertexGoesToTheMiddleBucketInOrder)
{
    MeshPtr m = makeStrip(300, 1.0f);
    m->vertices[10].position.x = std::numeric_limits<float>::quiet_NaN();
    meshSpatialSortVertices(m.get());
    // The middle bucket holds the vertices near x = 150 and the NaN one, in original order.
    int32_t at = -1;
    // NaN differs from itself, so the vertex has to be found with isnan. The two ASSERTs below
    // then keep at - 1 and at + 1 inside the array.
    for (int32_t i = 0; i < m->vertexCount; ++i)
        if (std::isnan(m->vertices[i].position.x))
            at = i;
    ASSERT_GT(at, 0);
    ASSERT_LT(at, m->vertexCount - 1);
    EXPECT_LT(m->vertices[at - 1].position.x, 150.5f);
    EXPECT_GT(m->vertices[at + 1].position.x, 149.5f);
    // The width is about 0.585, so bucket 256 spans x from roughly 149.8 to 150.4 and holds x =
    // 150, which is original vertex 150. The NaN vertex has index 10 and must come before it.
    const float bucketWidth = (299.0f + 0.002f) / 511.0f;
    for (int32_t i = 0; i < m->vertexCount; ++i) {
        const float x = m->vertices[i].position.x;
        // NaN is ruled out first because converting it to an integer is undefined.
        if (std::isnan(x) || int32_t((x + 0.001f) / bucketWidth) != 256)
            continue;
        EXPECT_EQ(i < at, m->vertices[i].uv.x < 10.0f);
    }
}

TEST(SpatialSort, RandomMeshesWithTwinsStayValid)
{
    for (uint32_t seed : {1u, 2u, 3u}) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> u(-50.0f, 50.0f);
        std::vector<Vec3> p;
        for (int32_t i = 0; i < 2000; ++i)
            p.push_back({u(rng), u(rng) * 0.5f, u(rng) * 0.2f});
        std::vector<std::pair<int32_t, int32_t>> twins;
        // Twins copy a position under a new index, so both fall into the same bucket.
        for (int32_t i = 0; i < 300; ++i) {
            const int32_t of = int32_t(rng() % 2000);
            twins.push_back({of, int32_t(p.size())});
            p.push_back(p[size_t(of)]);
        }
        std::vector<int32_t> idx;
        for (int32_t i = 0; i < 3000; ++i)
            for (int k = 0; k < 3; ++k)
                idx.push_back(int32_t(rng() % p.size()));
        MeshPtr m = makeMesh(p, idx);
        const int32_t n = m->vertexCount;
        for (int32_t i = 0; i < n; ++i)
            m->vertices[i].uv = {float(i), 0};
        m->morphKeyCount = 1;
        m->morphKeys[0] = new MorphKeyEntry[size_t(n)];
        // The key's normal.x repeats the original index in uv.x, so a key entry that fails to move
        // with its vertex shows up as a mismatch.
        for (int32_t i = 0; i < n; ++i)
            m->morphKeys[0][i] = {{m->vertices[i].position.x + 1, 0, 0}, {float(i), 0, 0}};

        std::vector<Triple> before = faceCorners(m.get());
        const int32_t window = meshSpatialSortVertices(m.get());
        std::vector<Triple> after = faceCorners(m.get());
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(before, after);

        // Inverse permutation: original index to new position.
        std::vector<int32_t> place(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i) {
            place[size_t(m->vertices[i].uv.x)] = i;
            EXPECT_EQ(m->morphKeys[0][i].normal.x, m->vertices[i].uv.x);
        }
        for (int32_t i = 0; i < m->faceCount; ++i) {
            const MeshFace& f = m->faces[i];
            EXPECT_TRUE(f.p0 == m->vertices + f.v0 && f.p1 == m->vertices + f.v1 && f.p2 == m->vertices + f.v2);
        }
        for (auto [a, b] : twins)
            EXPECT_LT(std::abs(place[size_t(a)] - place[size_t(b)]), window);
    }
}

TEST(SpatialSort, FaceSortKeepsMeshValid)
{
    MeshPtr m = makeBumpyGrid(20, 20, false);
    std::vector<Triple> before = faceCorners(m.get());
    const int32_t window = meshSpatialSortFaces(m.get());
    EXPECT_GT(window, 0);
    std::vector<Triple> after = faceCorners(m.get());
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(before, after);
    // Faces are ordered by bucket, not by exact centroid, so one bucket of backward step is
    // allowed. A radius of 10 falls in bucket int(255.5) = 255.
    for (int32_t i = 1; i < m->faceCount; ++i)
        EXPECT_LE(int32_t(m->faces[i - 1].radius * 511 / 20.0f), int32_t(m->faces[i].radius * 511 / 20.0f) + 1);
}

} // namespace
