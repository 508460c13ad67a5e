#include "mesh/primitives/primitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "manifold_check.h"
#include "mesh_fixtures.h"

namespace {

MeshPtr built(const std::function<void(MeshObject*)>& build)
{
    MeshPtr m(new MeshObject);
    build(m.get());
    return m;
}

void expectVec(const Vec3& a, const Vec3& b, float tol = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

void expectFace(const MeshObject* m, int32_t k, int32_t a, int32_t b, int32_t c)
{
    ASSERT_LT(k, m->faceCount);
    EXPECT_EQ(m->faces[k].v0, a) << "face " << k;
    EXPECT_EQ(m->faces[k].v1, b) << "face " << k;
    EXPECT_EQ(m->faces[k].v2, c) << "face " << k;
}

void expectEmpty(const MeshObject* m)
{
    EXPECT_EQ(m->vertexCount, 0);
    EXPECT_EQ(m->faceCount, 0);
    EXPECT_EQ(m->vertices, nullptr);
    EXPECT_EQ(m->faces, nullptr);
    EXPECT_STREQ(m->name, "OBJ");
}

struct ClosedCase {
    std::string name;
    std::function<void(MeshObject*)> build;
    int euler;
    double volume; // signed: the orientation's sign
    double tolerance;
};

TEST(Primitives, ClosedBuildersAreManifoldWithTheirOrientationsVolume)
{
    const std::vector<ClosedCase> cases = {
        {"box", [](MeshObject* m) { meshBuildBox(m, 2, 4, 6); }, 2, -48.0, 1e-4},
        {"closed sphere", [](MeshObject* m) { meshBuildSphereClosed(m, 1, 16); }, 2, -4.0, 0.3},
    };
    for (const ClosedCase& c : cases) {
        SCOPED_TRACE(c.name);
        MeshPtr m = built(c.build);
        const ManifoldReport r = checkManifold(m.get());
        EXPECT_TRUE(r.closed) << r.problem;
        EXPECT_EQ(r.euler, c.euler);
        EXPECT_NEAR(r.volume, c.volume, c.tolerance);
        EXPECT_STREQ(m->name, "OBJ");
    }
}

TEST(Primitives, BoxVerticesFacesAndCorners)
{
    MeshPtr m = built([](MeshObject* m) { meshBuildBox(m, 2, 4, 6); });
    ASSERT_EQ(m->vertexCount, 8);
    ASSERT_EQ(m->faceCount, 12);
    expectVec(m->vertices[0].position, {-1, 2, 3});
    expectVec(m->vertices[6].position, {1, -2, -3});
    EXPECT_EQ(m->vertices[5].uv.x, 1.0f);
    EXPECT_EQ(m->vertices[7].uv.y, 1.0f);
    expectFace(m.get(), 4, 0, 3, 7);
    EXPECT_EQ(faceCornerUv(m->faces[5], 2).y, 1.0f);
    EXPECT_EQ(m->faces[2].p1, &m->vertices[2]);
    // Normals are computed; a stored normal runs against the winding, so an inward face's points out.
    EXPECT_NEAR(m->faces[0].normal.z, 1.0f, 1e-6f);
}

TEST(Primitives, ClosedSphereProbeValues)
{
    MeshPtr m = built([](MeshObject* m) { meshBuildSphereClosed(m, 1, 4); });
    ASSERT_EQ(m->vertexCount, 14);
    ASSERT_EQ(m->faceCount, 24);
    expectFace(m.get(), 0, 3, 2, 6);
    expectFace(m.get(), 16, 0, 2, 3);
    expectVec(m->vertices[2].position, {0.7071f, 0, -0.7071f});
    EXPECT_NEAR(m->vertices[2].uv.x, 0.1464f, 1e-4f);
    EXPECT_NEAR(m->vertices[2].colour.x, 0.0031f, 1e-4f);
}

TEST(Primitives, CountsTooSmallOrTooLargeGiveEmptyMeshes)
{
    const std::vector<std::function<void(MeshObject*)>> builds = {
        [](MeshObject* m) { meshBuildSphereClosed(m, 1, 1); },
        [](MeshObject* m) { meshBuildSphereClosed(m, 1, -5); },
        [](MeshObject* m) { meshBuildSphereClosed(m, 1, 5000); },
    };
    for (size_t i = 0; i < builds.size(); ++i) {
        SCOPED_TRACE(i);
        expectEmpty(built(builds[i]).get());
    }
    // The smallest valid sphere stays inside its arrays (two flat caps); three segments close.
    MeshPtr two = built([](MeshObject* m) { meshBuildSphereClosed(m, 1, 2); });
    EXPECT_EQ(two->vertexCount, 4);
    EXPECT_EQ(two->faceCount, 4);
    MeshPtr three = built([](MeshObject* m) { meshBuildSphereClosed(m, 1, 3); });
    EXPECT_TRUE(checkManifold(three.get()).closed);
}

} // namespace
