// The fur strand, the fracture face choice, the subdivision edge list and the pair sort.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "foundation/maths/vec.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "reduvizuz/shared_ops.h"
#include "rz_mesh_fixture.h"

namespace {

TEST(RzSharedOps, FurStrandHasTwoLayersWoundApart)
{
    MeshObject* s = genFurStrand(1.0f, 2.0f);
    ASSERT_EQ(s->vertexCount, 16);
    ASSERT_EQ(s->faceCount, 12);
    EXPECT_STREQ(s->name, "OBJ");
    const Vec3 v7 = s->vertices[7].position, v15 = s->vertices[15].position;
    EXPECT_EQ(v7.x, 1.0f);
    EXPECT_EQ(v7.y, 2.0f);
    EXPECT_EQ(v7.z, 3.0f);
    EXPECT_EQ(v15.x, 1.0f);
    EXPECT_NEAR(v15.y, 2.01f, 1e-6f);
    EXPECT_EQ(v15.z, 3.0f);
    EXPECT_NEAR(s->vertices[12].uv.y, 0.666f, 1e-6f);
    EXPECT_EQ(s->vertices[9].uv.x, 1.0f);
    const MeshFace& f6 = s->faces[6];
    EXPECT_EQ(f6.v0, 10);
    EXPECT_EQ(f6.v1, 11);
    EXPECT_EQ(f6.v2, 9);
    for (int32_t f = 0; f < 6; ++f) { // each upper face faces away from its lower twin
        EXPECT_LT(vec3Dot(s->faces[f].normal, s->faces[f + 6].normal), 0.0f);
        EXPECT_EQ(s->faces[f].tag, 0);
    }
    meshDelete(s);
}

TEST(RzSharedOps, PickFractureFace)
{
    MeshObject* cube = new MeshObject;
    meshBuildCube(cube, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(genPickFractureFace(cube, 0, 0, 0, 1), 0);
    meshDelete(cube);
    // Three faces in the y = 0 plane away from the origin: all qualify, face 1 is the first of the
    // two with the longest shortest edge.
    MeshObject* m = rzMeshOf({{5, 0, 0, 0, 0}, {5, 0, 0.1f, 0, 0}, {5.1f, 0, 0, 0, 0}, {5, 0, 2, 0, 0}, {5, 0, 4, 0, 0},
                              {7, 0, 2, 0, 0}, {8, 0, 2, 0, 0}, {8, 0, 4, 0, 0}, {10, 0, 2, 0, 0}},
                             {0, 1, 2, 3, 4, 5, 6, 7, 8});
    meshCalculateNormals(m, -1);
    EXPECT_EQ(genPickFractureFace(m, 0, 0, 0, 1), 1);
    // Turned by 90 degrees about z the centres point along y, the faces' own normal: none qualifies.
    EXPECT_EQ(genPickFractureFace(m, 0, 0, 90, 1), 0);
    meshDelete(m);
}

TEST(RzSharedOps, EdgeListKeepsDirectedPairsOnce)
{
    genEdgeListReset(3);
    genEdgeListAddUnique(3, 5);
    genEdgeListAddUnique(3, 5);
    EXPECT_EQ(genEdgeCount, 1);
    genEdgeListAddUnique(5, 3);
    ASSERT_EQ(genEdgeCount, 2);
    EXPECT_EQ(genEdgeList[1].a, 5);
    EXPECT_EQ(genEdgeList[1].b, 3);
    EXPECT_EQ(genEdgeList[1].key, 8);
    EXPECT_EQ(genEdgeList[1].flag, 0);
    genEdgeListAddUnique(1, 7); // same key, another edge
    genEdgeListAddUnique(2, 2); // past the capacity: dropped
    EXPECT_EQ(genEdgeCount, 3);
    genEdgeListFree();
    EXPECT_EQ(genEdgeCount, 0);
}

// The sort as a plain recursion, the order the stack version must reproduce, ties included.
void recursiveSort(GenPair* p, int32_t first, int32_t last)
{
    while (first < last) {
        const float x = p[first].key;
        int32_t i = first - 1, j = last + 1;
        for (;;) {
            do
                --j;
            while (p[j].key < x);
            do
                ++i;
            while (p[i].key > x);
            if (i >= j)
                break;
            std::swap(p[i], p[j]);
        }
        recursiveSort(p, first, j);
        first = j + 1;
    }
}

bool samePairs(const std::vector<GenPair>& a, const std::vector<GenPair>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(GenPair)) == 0;
}

TEST(RzSharedOps, SortPairsByKey)
{
    std::vector<GenPair> small = {{1, 10}, {3, 30}, {2, 20}};
    genSortPairsByKey(small.data(), 3, 0, 2);
    EXPECT_TRUE(samePairs(small, {{3, 30}, {2, 20}, {1, 10}}));
    // Ranges outside the array do nothing.
    std::vector<GenPair> kept = {{1, 0}, {2, 1}};
    genSortPairsByKey(kept.data(), 2, -1, 1);
    genSortPairsByKey(kept.data(), 2, 0, 2);
    EXPECT_TRUE(samePairs(kept, {{1, 0}, {2, 1}}));

    std::mt19937 rng(118);
    for (int round = 0; round < 10000; ++round) {
        const int32_t n = 1 + int32_t(rng() % 64);
        const uint32_t spread = 1 + rng() % 8; // few distinct keys: many ties
        std::vector<GenPair> p(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i)
            p[size_t(i)] = GenPair{float(rng() % spread), i};
        std::vector<GenPair> want = p;
        const int32_t first = int32_t(rng() % uint32_t(n)), last = first + int32_t(rng() % uint32_t(n - first));
        recursiveSort(want.data(), first, last);
        genSortPairsByKey(p.data(), n, first, last);
        ASSERT_TRUE(samePairs(p, want)) << "round " << round;
    }
}

TEST(RzSharedOps, SortPairsOnOrderedDataKeepsTheStackSmall)
{
    // Ascending keys are the deepest case for the recursion: as deep as the data.
    std::vector<GenPair> big(1000000);
    for (int32_t i = 0; i < int32_t(big.size()); ++i)
        big[size_t(i)] = GenPair{float(i), i};
    genSortPairsByKey(big.data(), int32_t(big.size()), 0, int32_t(big.size()) - 1);
    for (size_t i = 0; i < big.size(); ++i)
        ASSERT_EQ(big[i].value, int32_t(big.size() - 1 - i));
    // With ties the partition path runs: each key twice, ascending.
    std::vector<GenPair> tied(4000);
    for (int32_t i = 0; i < int32_t(tied.size()); ++i)
        tied[size_t(i)] = GenPair{float(i / 2), i};
    std::vector<GenPair> want = tied;
    recursiveSort(want.data(), 0, int32_t(want.size()) - 1);
    genSortPairsByKey(tied.data(), int32_t(tied.size()), 0, int32_t(tied.size()) - 1);
    EXPECT_TRUE(samePairs(tied, want));
}

} // namespace
