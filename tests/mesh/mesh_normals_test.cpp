#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include "mesh/mesh_normals.h"
#include "mesh/tolerances.h"
#include "mesh_fixtures.h"

namespace {

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void expectNear(const Vec3& a, const Vec3& b, float tol, const char* what = "")
{
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// Smoothing by exact shared position, face by face, written plainly (positions looked up in a map).
std::vector<Vec3> bruteForceSmooth(const MeshObject* m)
{
    std::map<std::tuple<float, float, float>, std::vector<int32_t>> at;
    for (int32_t j = 0; j < m->vertexCount; ++j) {
        const Vec3& p = m->vertices[j].position;
        at[{p.x, p.y, p.z}].push_back(j);
    }
    std::vector<Vec3> sum(size_t(m->vertexCount), Vec3{0, 0, 0});
    for (int32_t f = 0; f < m->faceCount; ++f) {
        const MeshFace& face = m->faces[f];
        const Vec3 a = m->vertices[face.v0].position, b = m->vertices[face.v1].position,
                   c = m->vertices[face.v2].position;
        Vec3 n;
        vec3Cross(n, Vec3{c.x - a.x, c.y - a.y, c.z - a.z}, Vec3{b.x - a.x, b.y - a.y, b.z - a.z});
        vec3Normalize(n);
        std::set<int32_t> receivers;
        for (const Vec3* p : {&a, &b, &c})
            for (int32_t j : at[{p->x, p->y, p->z}])
                receivers.insert(j);
        for (int32_t j : receivers) {
            sum[size_t(j)].x += n.x;
            sum[size_t(j)].y += n.y;
            sum[size_t(j)].z += n.z;
        }
    }
    for (Vec3& s : sum)
        vec3Normalize(s);
    return sum;
}

TEST(MeshNormals, RobustFaceNormalAndDegenerateFaces)
{
    struct Case {
        Vec3 a, b, c;
        bool ok;
        Vec3 normal;
    } cases[] = {
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, true, {0, 0, -1}},         // (C - A) x (B - A)
        {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, true, {0, 0, 1}},
        {{0, 0, 0}, {0, 0, 0}, {0, 1, 0}, false, {0, 0, 0}},         // two corners coincide
        {{0, 0, 0}, {1, 0, 0}, {2, 1e-7f, 0}, false, {0, 0, 0}},     // nearly collinear
        {{0, 0, 0}, {1e-6f, 0, 0}, {0, 1, 0}, false, {0, 0, 0}},     // a short edge spoils every corner
        {{0, 0, 0}, {1, 0, 0}, {1, 1e-4f, 0}, true, {0, 0, -1}},     // thin angle at A: B decides
    };
    for (const Case& c : cases) {
        MeshPtr m = makeMesh({c.a, c.b, c.c}, {0, 1, 2});
        for (int32_t i = 0; i < 3; ++i)
            m->vertices[i].normal = {0, 0, 0};
        EXPECT_EQ(faceAccumulateNormal(m->faces[0], m.get()), c.ok);
        expectNear(m->faces[0].normal, c.normal, 1e-6f);
        expectNear(m->vertices[1].normal, c.normal, 1e-6f);
    }
}

TEST(MeshNormals, CalculateByIndexAndByTag)
{
    MeshPtr empty = makeMesh({{1, 2, 3}}, {});
    empty->vertices[0].normal = {5, 5, 5};
    meshCalculateNormals(empty.get(), -1);
    EXPECT_EQ(empty->vertices[0].normal.x, 5.0f);

    // Two faces of the quad share vertices 0 and 2; tilt face 1 so their normals differ.
    MeshPtr m = makeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 1}}, {0, 1, 2, 0, 2, 3});
    m->faces[0].tag = 4;
    m->faces[1].tag = 5;
    const Vec3 n1 = m->faces[1].normal;
    m->vertices[3].normal = {9, 9, 9};
    meshCalculateNormals(m.get(), 4);
    expectNear(m->vertices[0].normal, m->faces[0].normal, 1e-6f, "only tag 4 faces");
    expectNear(m->vertices[2].normal, {0, 0, -1}, 1e-6f);
    EXPECT_EQ(m->vertices[3].normal.x, 9.0f); // not a tag-4 vertex
    expectNear(m->faces[1].normal, n1, 0.0f);
}

TEST(MeshNormals, SmoothingJoinsSeparateVerticesAtOnePosition)
{
    MeshPtr cube = makeCube24();
    // By index every corner copy keeps its own side's normal.
    expectNear(cube->vertices[0].normal, {0, 0, 1}, 1e-6f);
    meshSmoothNormals(cube.get());
    const float d = 1.0f / std::sqrt(3.0f);
    for (int32_t i = 0; i < cube->vertexCount; ++i)
        if (cube->vertices[i].position.x == 0 && cube->vertices[i].position.y == 0 && cube->vertices[i].position.z == 0)
            expectNear(cube->vertices[i].normal, {d, d, d}, 1e-5f);

    // Vertices closer than the tolerance but in different key cells stay apart.
    MeshPtr split = makeMesh({{0, 0, 0}, {1, 0, 0}, {0.5f - 1e-4f, 1, 0}, {0.5f + 1e-4f, 1, 0}, {0.5f, 2, 1}},
                             {0, 1, 2, 1, 3, 4});
    meshSmoothNormals(split.get());
    EXPECT_NE(split->vertices[2].aux2, split->vertices[3].aux2);
    EXPECT_GT(std::fabs(split->vertices[2].normal.z - split->vertices[3].normal.z), 0.1f);
}

TEST(MeshNormals, NoNaNOnDegenerateFacesOrUnusedVertices)
{
    MeshPtr m = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {7, 7, 7}}, {0, 1, 2, 0, 3, 1, 3, 3, 3});
    using Op = void (*)(MeshObject*);
    const Op ops[] = {[](MeshObject* x) { meshCalculateNormals(x, -1); }, meshSmoothNormals, meshCalculateNormalsAll,
                      meshCalculateNormalsPerTag, meshAverageNormalsPose, meshAreaWeightedNormals,
                      [](MeshObject* x) { meshSmoothNormalsInTag(x, -1); }};
    for (Op op : ops) {
        op(m.get());
        for (int32_t i = 0; i < m->vertexCount; ++i)
            EXPECT_TRUE(finite(m->vertices[i].normal));
        for (int32_t i = 0; i < m->faceCount; ++i)
            EXPECT_TRUE(finite(m->faces[i].normal));
    }
}

TEST(MeshNormals, MorphKeyPassesAndWhatTheyLeave)
{
    MeshPtr m = makeQuad();
    m->morphKeyCount = 2;
    for (int k = 0; k < 2; ++k) {
        m->morphKeys[k] = new MorphKeyEntry[4]();
        for (int32_t i = 0; i < 4; ++i) {
            m->morphKeys[k][i].position = m->vertices[i].position;
            m->morphKeys[k][i].position.z = (k == 1 && i == 2) ? 1.0f : 0.0f;
        }
    }
    meshCalculateNormals(m.get(), -1);
    // The base pose is back, and waits in the world slots too.
    EXPECT_EQ(m->vertices[2].position.z, 0.0f);
    EXPECT_EQ(m->vertices[2].worldPosition.z, 0.0f);
    expectNear(m->vertices[2].worldNormal, m->vertices[2].normal, 0.0f);
    expectNear(m->morphKeys[0][0].normal, {0, 0, -1}, 1e-6f);
    EXPECT_GT(std::fabs(m->morphKeys[1][2].normal.x), 0.1f);
    EXPECT_EQ(m->vertices[0].mark, 0);
    EXPECT_EQ(m->vertices[0].aux, 1);

    // Smoothing leaves the last key's positions in the vertices.
    meshSmoothNormals(m.get());
    EXPECT_EQ(m->vertices[2].position.z, 1.0f);
}

TEST(MeshNormals, AreaWeightedAndSmoothedKeys)
{
    MeshPtr t = makeMesh({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {0, 1, 2});
    meshAreaWeightedNormals(t.get());
    expectNear(t->faces[0].normal, {0, 0, -4}, 1e-6f); // twice the area, not normalised
    expectNear(t->vertices[1].normal, {0, 0, -1}, 1e-6f);

    // Tag -2 smooths the morph keys; the base pose keeps its normals by index (no face is tagged -2).
    MeshPtr cube = makeCube24();
    cube->morphKeyCount = 1;
    cube->morphKeys[0] = new MorphKeyEntry[24];
    for (int32_t i = 0; i < 24; ++i)
        cube->morphKeys[0][i] = {cube->vertices[i].position, {0, 0, 0}};
    meshCalculateNormals(cube.get(), -2);
    const float d = 1.0f / std::sqrt(3.0f);
    expectNear(cube->morphKeys[0][0].normal, {d, d, d}, 1e-5f);
    expectNear(cube->vertices[0].normal, {0, 0, 1}, 1e-6f);
    meshCalculateNormals(cube.get(), -1);
    expectNear(cube->morphKeys[0][0].normal, {0, 0, 1}, 1e-6f); // by index again
}

class NormalsOfLargeGrids : public ::testing::TestWithParam<int32_t> {};

// 128 x 128 cells give 32,768 faces: one face fewer takes the window search, as many the grid.
TEST_P(NormalsOfLargeGrids, CalculateAllEqualsBruteForceSmoothing)
{
    MeshPtr m = makeBumpyGrid(128, 128, true, GetParam());
    ASSERT_EQ(m->faceCount, 32768 - GetParam());
    meshCalculateNormalsAll(m.get());
    EXPECT_GT(m->normalSearchWindow, 0);
    EXPECT_LT(m->normalSearchWindow, m->vertexCount);
    EXPECT_EQ(m->normalGrid, nullptr);
    const std::vector<Vec3> expected = bruteForceSmooth(m.get());
    int32_t wrong = 0;
    for (int32_t i = 0; i < m->vertexCount; ++i) {
        const Vec3& n = m->vertices[i].normal;
        const Vec3& e = expected[size_t(i)];
        if (!(std::fabs(n.x - e.x) <= 1e-5f && std::fabs(n.y - e.y) <= 1e-5f && std::fabs(n.z - e.z) <= 1e-5f))
            ++wrong;
    }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(WindowAndGrid, NormalsOfLargeGrids, ::testing::Values(1, 0));

TEST(MeshNormals, GridCountsStayInRange)
{
    // All faces degenerate (zero mean edge length) and a flat mesh: 1..64 cells per axis.
    MeshPtr m = makeMesh({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {0, 1, 2});
    auto grid = std::make_unique<NormalGrid>();
    meshBuildNormalGrid(grid.get(), m.get());
    for (int32_t n : {grid->nx, grid->ny, grid->nz}) {
        EXPECT_GE(n, 1);
        EXPECT_LE(n, 64);
    }
    MeshPtr flat = makeBumpyGrid(10, 10, false);
    for (int32_t i = 0; i < flat->vertexCount; ++i)
        flat->vertices[i].position.y = 0;
    auto grid2 = std::make_unique<NormalGrid>();
    meshBuildNormalGrid(grid2.get(), flat.get());
    EXPECT_EQ(grid2->nx, grid2->nz); // x wins the tie and z follows it
    EXPECT_EQ(grid2->ny, 1);
}

} // namespace
