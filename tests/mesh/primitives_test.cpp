/*
 * Runs each mesh builder with small sizes and counts and compares the result with values that can
 * be worked out on paper. built creates an empty MeshObject, lets a builder fill it and returns
 * the owning pointer. Closed shapes go through checkManifold, which reports closure, Euler number
 * and signed volume, while the probe tests look at single positions, uvs and face indices and so
 * pin down the vertex layout. The remaining tests cover spherifying, the quad writers, the
 * attribute flags, the axis extent and the counts that builders refuse.
 */
#include "mesh/primitives/primitives.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "foundation/maths/crt_random.h"
#include "manifold_check.h"
#include "mesh/mesh_bounds.h"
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
    // Stops the read of faces[k] past the end. ASSERT returns from this helper only, so the
    // calling test goes on.
    ASSERT_LT(k, m->faceCount);
    // The corners must match in place: a rotated triple has the same winding but still fails.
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
    // Vertices - edges + faces: 2 for a surface like a sphere, 0 for the torus with its hole.
    int euler;
    double volume; // signed: the orientation's sign
    double tolerance;
};

TEST(Primitives, ClosedBuildersAreManifoldWithTheirOrientationsVolume)
{
    const double NO_VOLUME = 1e30; // orientation sign only
    // Low counts keep the volumes simple. The cylinder with 4 sides is a square inscribed in a
    // circle of radius 1, area 2, times height 2, which gives 4. The cone's square has radius 2
    // and area 8, so height 1 gives 8 / 3. The signs record which way each builder winds its
    // faces: cube and inward cube differ in nothing else here.
    const std::vector<ClosedCase> cases = {
        {"cube", [](MeshObject* m) { meshBuildCube(m, 2, 4, 6); }, 2, 48.0, 1e-4},
        {"box", [](MeshObject* m) { meshBuildBox(m, 2, 4, 6); }, 2, -48.0, 1e-4},
        {"inward cube", [](MeshObject* m) { meshBuildInwardCube(m, 2, 4, 6); }, 2, -48.0, 1e-4},
        {"prism", [](MeshObject* m) { meshBuildPrism(m, 1, 2); }, 2, 2.598076, 1e-5},
        {"cylinder", [](MeshObject* m) { meshBuildCylinder(m, 2, 1, 4); }, 2, 4.0, 1e-5},
        {"cone", [](MeshObject* m) { meshBuildCone(m, 1, 2, 4); }, 2, -8.0 / 3.0, 1e-5},
        {"half pipe", [](MeshObject* m) { meshBuildHalfPipe(m, 2, 3, 1, 4); }, 2, -14.142136, 1e-4},
        {"stairs", [](MeshObject* m) { meshBuildStairs(m, 3, 0.6f, 2, 1, 3, 0, 0); }, 2, 2.1, 1e-5},
        {"uv sphere", [](MeshObject* m) { meshBuildUvSphere(m, 1, 12); }, 2, NO_VOLUME, 1},
        {"sphere", [](MeshObject* m) { meshBuildSphere(m, 1, 12); }, 2, NO_VOLUME, 1},
        {"closed sphere", [](MeshObject* m) { meshBuildSphereClosed(m, 1, 12); }, 2, -NO_VOLUME, 1},
        {"sky sphere", [](MeshObject* m) { meshBuildSkySphere(m, 1, 12, 0); }, 2, NO_VOLUME, 1},
        {"torus", [](MeshObject* m) { meshBuildTorus(m, 2, 0.5f, 8); }, 0, NO_VOLUME, 1},
        {"tunnel", [](MeshObject* m) { meshBuildTunnel(m, 2, 3, 4, 3); }, 2, NO_VOLUME, 1},
        {"tunnel fan", [](MeshObject* m) { meshBuildTunnelFan(m, 2, 3, 4, 6); }, 2, NO_VOLUME, 1},
        {"arrow", [](MeshObject* m) { meshBuildArrow(m, 1.5f, 0.025f, 8); }, 2, -NO_VOLUME, 1},
    };
    for (const ClosedCase& c : cases) {
        SCOPED_TRACE(c.name);
        MeshPtr m = built(c.build);
        ASSERT_GT(m->faceCount, 0);
        // Some builders repeat vertices where the texture breaks, such as the cylinder between
        // wall and cap, so closure is a matter of equal positions and not of equal indices.
        const ManifoldReport r = checkManifold(m.get());
        EXPECT_TRUE(r.closed) << r.problem;
        EXPECT_EQ(r.euler, c.euler);
        // With the marker value only the sign counts: the product is positive when both signs
        // agree, and the case's tolerance is not used.
        if (std::fabs(c.volume) == NO_VOLUME)
            EXPECT_GT(r.volume * c.volume, 0.0) << r.volume;
        else
            EXPECT_NEAR(r.volume, c.volume, c.tolerance);
        EXPECT_STREQ(m->name, "OBJ");
    }
}

TEST(Primitives, SphereVolumesApproachTheBallAsCountsDouble)
{
    const double ball = 4.0 * 3.14159265358979 / 3.0;
    double lastError = 0.0;
    for (int32_t n : {8, 16, 32, 64}) {
        MeshPtr m = built([n](MeshObject* m) { meshBuildSphere(m, 1, n); });
        const double error = ball - checkManifold(m.get()).volume;
        // The vertices lie on the sphere, so the flat faces cut inside it and the mesh volume
        // stays below the ball's.
        EXPECT_GT(error, 0.0);
        if (lastError > 0.0) {
            // The error falls with the square of the count, so doubling it should leave about a
            // quarter; 0.2 to 0.3 brackets that. The first round has no earlier error and skips
            // the check.
            EXPECT_LT(error, lastError * 0.3) << n;
            EXPECT_GT(error, lastError * 0.2) << n;
        }
        lastError = error;
    }
}

TEST(Primitives, CubeProbeValues)
{
    MeshPtr m = built([](MeshObject* m) { meshBuildCube(m, 2, 4, 6); });
    expectVec(m->vertices[0].position, {1, -2, -3});
    EXPECT_EQ(m->vertices[0].uv.x, 1.0f);
    EXPECT_EQ(m->vertices[0].uv.y, 0.0f);
    EXPECT_EQ(m->vertices[2].uv.x, 0.0f); // corner 2: (0, 1)
    EXPECT_EQ(m->vertices[2].uv.y, 1.0f);
    expectFace(m.get(), 0, 0, 2, 1);
    expectFace(m.get(), 4, 11, 10, 9);
    for (int32_t i = 0; i < 12; ++i)
        EXPECT_EQ(m->faces[i].tag, 1);
    EXPECT_EQ(m->vertices[5].mark, 1);
    EXPECT_EQ(faceCornerUv(m->faces[1], 2).y, 1.0f);

    // Against the cube above, u at vertex 0 is 0 instead of 1 and the faces keep tag 0 instead of
    // 1.
    MeshPtr inward = built([](MeshObject* m) { meshBuildInwardCube(m, 2, 4, 6); });
    EXPECT_EQ(inward->vertices[0].uv.x, 0.0f);
    EXPECT_EQ(inward->faces[3].tag, 0);
    expectFace(inward.get(), 3, 4, 6, 7);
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
    // The sides share 8 corners, so one uv per vertex cannot suit all three sides that meet there;
    // the faces carry their own corner uvs, checked apart from the vertices.
    EXPECT_EQ(faceCornerUv(m->faces[5], 2).y, 1.0f);
    // Faces hold raw pointers into the vertex array beside their indices, so the pointers must be
    // set again whenever that array is replaced.
    EXPECT_EQ(m->faces[2].p1, &m->vertices[2]);
    // Normals are computed; a stored normal runs against the winding, so an inward face's points out.
    EXPECT_NEAR(m->faces[0].normal.z, 1.0f, 1e-6f);
}

TEST(Primitives, FlatShapes)
{
    MeshPtr grid = built([](MeshObject* m) { meshBuildGrid(m, 6, 6, 3); });
    // 3 cells a side give 4 x 4 = 16 vertices and 3 x 3 x 2 = 18 triangles. Vertex 5 is row 1,
    // column 1: -3 + 2 = -1 on both axes and a third of the way in u and v.
    ASSERT_EQ(grid->vertexCount, 16);
    ASSERT_EQ(grid->faceCount, 18);
    expectVec(grid->vertices[5].position, {-1, 0, -1});
    EXPECT_NEAR(grid->vertices[5].uv.x, 1.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(grid->vertices[5].uv.y, 1.0f / 3.0f, 1e-6f);
    expectFace(grid.get(), 0, 0, 1, 5);
    EXPECT_NEAR(grid->faces[0].normal.y, 1.0f, 1e-6f); // winding toward -y

    MeshPtr disk = built([](MeshObject* m) { meshBuildDisk(m, 2, 3, 2); });
    // 3 segments and 2 steps outwards: (3 + 1) * (2 + 1) = 12 vertices, one extra per ring, and 3
    // * 2 * 2 = 12 triangles. Vertex 5 is ring 1, segment 1: 120 degrees at radius 1.
    ASSERT_EQ(disk->vertexCount, 12);
    ASSERT_EQ(disk->faceCount, 12);
    expectVec(disk->vertices[5].position, {-0.5f, 0, 0.866f});
    EXPECT_EQ(disk->vertices[5].uv.x, 0.5f);
    EXPECT_EQ(disk->vertices[5].uv.y, 0.5f);
    EXPECT_EQ(disk->vertices[3].uv.x, 1.5f);

    MeshPtr quad = built([](MeshObject* m) { meshBuildQuad(m, 2); });
    expectFace(quad.get(), 0, 3, 2, 1);
    EXPECT_EQ(quad->vertices[2].uv.x, 10.0f);
    EXPECT_EQ(quad->vertices[0].uv.y, -10.0f);
    EXPECT_NEAR(quad->faces[0].normal.y, -1.0f, 1e-6f); // winding toward +y

    const Vec3 a = {1, 0, 0}, b = {3, 0, 0}, c = {3, 0, 2}, d = {1, 0, 2.5f};
    MeshPtr points = built([&](MeshObject* m) { meshBuildQuadFromPoints(m, a, b, c, d); });
    EXPECT_STREQ(points->name, "QUAD");
    // The mesh is placed at the mean of the four points, z = (0 + 0 + 2 + 2.5) / 4 = 1.125.
    // Vertices are stored relative to it, while worldPosition keeps the point as given.
    expectVec(points->position, {2, 0, 1.125f});
    expectVec(points->vertices[0].position, {-1, 0, -1.125f});
    expectVec(points->vertices[0].worldPosition, {1, 0, 0});
    EXPECT_EQ(points->vertices[3].colour.w, 1.0f);

    MeshPtr tri = built([](MeshObject* m) { meshBuildTriangle(m, 2); });
    expectVec(tri->vertices[1].position, {-1.7320505f, 0, -1.0000004f});
    EXPECT_EQ(tri->vertices[2].uv.x, 0.9330127f);
    EXPECT_NEAR(tri->faces[0].normal.y, 1.0f, 1e-6f); // winding toward -y
}

TEST(Primitives, RoundShapeProbeValues)
{
    MeshPtr uv = built([](MeshObject* m) { meshBuildUvSphere(m, 1, 4); });
    // Two poles and 3 rings of 4 + 1 vertices make 17. The two bands between rings have 16 faces,
    // and the pole fans add 4 each from face 16 on, 24 in all.
    ASSERT_EQ(uv->vertexCount, 17);
    ASSERT_EQ(uv->faceCount, 24);
    expectVec(uv->vertices[2].position, {0.7071f, 0, -0.7071f});
    EXPECT_NEAR(uv->vertices[2].uv.x, 0.1464f, 1e-4f);
    EXPECT_NEAR(uv->vertices[2].colour.x, 0.0031f, 1e-4f);
    EXPECT_EQ(uv->vertices[0].uv.x, -1.5f);
    EXPECT_EQ(uv->vertices[1].uv.x, 2.5f);
    expectFace(uv.get(), 0, 3, 7, 2);
    expectFace(uv.get(), 16, 0, 3, 2);

    MeshPtr sphere = built([](MeshObject* m) { meshBuildSphere(m, 1, 4); });
    expectVec(sphere->vertices[7].position, {0.7071f, 0.7071f, 0});
    expectFace(sphere.get(), 8, 7, 8, 13);

    MeshPtr sky = built([](MeshObject* m) { meshBuildSkySphere(m, 1, 6, 0); });
    // A ring has 6 + 1 vertices, and the whole first ring, 2 to 8, falls on the pole. The next one
    // starts at 9, 45 degrees further, so its v is 45 / 180 = 0.25.
    for (int32_t i = 2; i <= 8; ++i) {
        expectVec(sky->vertices[i].position, {0, 0, -1});
        EXPECT_NEAR(sky->vertices[i].uv.y, 0.0f, 1e-6f);
    }
    expectVec(sky->vertices[10].position, {0.183f, 0.683f, -0.7071f});
    EXPECT_NEAR(sky->vertices[10].uv.y, 0.25f, 1e-5f);
    EXPECT_EQ(sky->vertices[0].uv.x, 0.0f);
    EXPECT_EQ(sky->vertices[0].colour.x, 1.0f);
    MeshPtr mirrored = built([](MeshObject* m) { meshBuildSkySphere(m, 1, 6, 1); });
    // Mirrored, u climbs to 1 halfway round the ring and comes back down, so columns 2 and 4 share
    // 2 / 3 and the texture meets itself without a jump.
    EXPECT_NEAR(mirrored->vertices[9 + 2].uv.x, 2.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(mirrored->vertices[9 + 4].uv.x, 2.0f / 3.0f, 1e-6f); // 1 - (4 - 3) / 3

    MeshPtr torus = built([](MeshObject* m) { meshBuildTorus(m, 2, 0.5f, 4); });
    ASSERT_EQ(torus->vertexCount, 24);
    // Twice the vertex count, as a closed triangle surface with Euler number 0 must have when no
    // vertex is repeated. Face 6 shows the wrap: after vertex 3 the ring goes back to 0.
    ASSERT_EQ(torus->faceCount, 48);
    expectVec(torus->vertices[1].position, {2, 0.5f, 0});
    expectFace(torus.get(), 6, 3, 0, 4);

    MeshPtr cylinder = built([](MeshObject* m) { meshBuildCylinder(m, 2, 1, 4); });
    expectVec(cylinder->vertices[2].position, {1, 1, 0});
    EXPECT_EQ(cylinder->vertices[2].uv.x, 1.0f);
    EXPECT_EQ(cylinder->vertices[2].uv.y, 1.0f);
    // The same place as vertex 2 but with another uv: 2 belongs to the wall and 18 to the cap,
    // whose fan starts from vertex 0.
    expectVec(cylinder->vertices[18].position, {1, 1, 0});
    EXPECT_NEAR(cylinder->vertices[18].uv.x, 0.0f, 1e-6f);
    EXPECT_NEAR(cylinder->vertices[18].uv.y, 0.5f, 1e-6f);
    expectFace(cylinder.get(), 8, 0, 19, 18);
    for (int32_t i = 0; i < cylinder->faceCount; ++i)
        EXPECT_EQ(cylinder->faces[i].tag, 1);
    EXPECT_EQ(cylinder->vertices[0].uv.x, 1.0f); // the cap centres go through both inversions too

    MeshPtr cone = built([](MeshObject* m) { meshBuildCone(m, 1, 2, 4); });
    expectFace(cone.get(), 0, 0, 3, 2);
    expectFace(cone.get(), 4, 1, 6, 7);

    MeshPtr trunk = built([](MeshObject* m) { meshBuildTrunkSegment(m, 2, 0.5f, 1, 4); });
    ASSERT_EQ(trunk->vertexCount, 20);
    ASSERT_EQ(trunk->faceCount, 24);
    expectVec(trunk->vertices[5].position, {0.65f, 0, -0.2f});
    expectVec(trunk->vertices[15].position, {1.5f, 0, -1});
    // A ring of 4 segments stores 5 vertices; the fifth repeats the first position so that u can
    // end at its own value.
    expectVec(trunk->vertices[4].position, trunk->vertices[0].position);
    EXPECT_EQ(trunk->vertices[4].uv.x, 0.0f);
    EXPECT_EQ(trunk->faces[0].p0, nullptr); // neither relinked nor given normals

    MeshPtr tube = built([](MeshObject* m) { meshBuildTube(m, 2, 0.5f, 1, 4); });
    // Wall triangles only, 4 * 2; the ends stay open, which is why the tube is not among the
    // closed cases.
    ASSERT_EQ(tube->faceCount, 8);
    expectFace(tube.get(), 0, 0, 1, 6);
    EXPECT_EQ(tube->vertices[6].uv.y, 1.0f);

    MeshPtr arrow = built([](MeshObject* m) { meshBuildArrow(m, 1.5f, 0.025f, 4); });
    // The tip and 4 rings of 4 give 17. Faces run from the tip fan (4) through three bands (3 * 8
    // = 24) to the flat end (4 - 2 = 2), 30 in all, so face 28 is the first of the end.
    ASSERT_EQ(arrow->vertexCount, 17);
    ASSERT_EQ(arrow->faceCount, 30);
    expectVec(arrow->vertices[13].position, {0.05f, 0, 1.2f});
    EXPECT_EQ(arrow->vertices[13].colour.x, 0.75f);
    expectFace(arrow.get(), 0, 13, 0, 14);
    expectFace(arrow.get(), 28, 1, 2, 3);
    EXPECT_EQ(arrow->vertices[1].uv.y, 1.0f); // ring 0: (0,1) at j = 0, (0,0) elsewhere
    EXPECT_EQ(arrow->vertices[2].uv.y, 0.0f);
    EXPECT_EQ(arrow->vertices[13].uv.x, 1.0f);
}

TEST(Primitives, TrunkOfThreeDrawsItsThreadsRandomRadii)
{
    // The seed must be set right before the build on the same thread; any draw in between would
    // shift the radii.
    crtSrand(1);
    MeshPtr trunk = built([](MeshObject* m) { meshBuildTrunkSegment(m, 2, 0.5f, 1, 3); });
    // 41, 18467, 6334 are the sequence's first draws: k mod 15 = 11, 2, 4.
    const float expected[3] = {1.0f + 11 * 0.033333335f, 1.0f + 2 * 0.033333335f, 1.0f + 4 * 0.033333335f};
    for (int j = 0; j < 3; ++j) {
        const Vec3 p = trunk->vertices[12 + j].position;
        EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y), expected[j], 1e-5f) << j;
    }
    // The closing vertex copies the first one's radius instead of drawing again, or the ring would
    // gape at the seam.
    expectVec(trunk->vertices[15].position, trunk->vertices[12].position);
}

TEST(Primitives, TroughTunnelAndStairProbeValues)
{
    MeshPtr arc = built([](MeshObject* m) { meshBuildArc(m, 2, 1, 2); });
    MeshPtr pipe = built([](MeshObject* m) { meshBuildHalfPipe(m, 2, 3, 1, 2); });
    ASSERT_EQ(arc->vertexCount, 32);
    ASSERT_EQ(arc->faceCount, 20);
    // Compares every byte, so fields that no probe looks at have to agree too.
    EXPECT_EQ(std::memcmp(arc->vertices, pipe->vertices, sizeof(MeshVertex) * 32), 0);
    // Faces are compared by index because they can also hold pointers into their own mesh's
    // vertices, which differ between two equal meshes.
    for (int32_t i = 0; i < 20; ++i)
        expectFace(arc.get(), i, pipe->faces[i].v0, pipe->faces[i].v1, pipe->faces[i].v2);
    expectVec(arc->vertices[0].position, {-2, 2.5f, -1});
    expectVec(arc->vertices[8].position, {0, 0.5f, -1});
    EXPECT_EQ(arc->vertices[8].uv.x, 0.5f);
    EXPECT_EQ(arc->vertices[8].uv.y, 0.5f);
    expectFace(arc.get(), 16, 24, 25, 27);

    MeshPtr fan = built([](MeshObject* m) { meshBuildTunnelFan(m, 2, 3, 4, 4); });
    const Vec3 profile[5] = {{1, 1.5f, -2}, {1, -0.3f, -2}, {0, -1.3f, -2}, {-1, -0.3f, -2}, {-1, 1.5f, -2}};
    for (int i = 0; i < 5; ++i)
        expectVec(fan->vertices[i].position, profile[i]);
    EXPECT_NEAR(fan->vertices[0].uv.x, 1.0f, 1e-6f);
    EXPECT_NEAR(fan->vertices[0].uv.y, 1.1333f, 1e-4f);
    // The 5 profile points make 5 - 2 = 3 triangles per end. The ends alternate, and the far one
    // adds 5 to each index and swaps the last two, so that it faces the other way: 0, 1, 2 becomes
    // 5, 7, 6.
    const int32_t caps[6][3] = {{0, 1, 2}, {5, 7, 6}, {0, 2, 3}, {5, 8, 7}, {0, 3, 4}, {5, 9, 8}};
    for (int i = 0; i < 6; ++i)
        expectFace(fan.get(), i, caps[i][0], caps[i][1], caps[i][2]);

    MeshPtr tunnel = built([](MeshObject* m) { meshBuildTunnel(m, 2, 3, 4, 2); });
    ASSERT_EQ(tunnel->vertexCount, 36);
    ASSERT_EQ(tunnel->faceCount, 20);
    expectVec(tunnel->vertices[2].position, {0.5f, -1.166f, -2});
    expectFace(tunnel.get(), 0, 0, 1, 4);
    expectFace(tunnel.get(), 8, 15, 14, 13);

    MeshPtr stairs = built([](MeshObject* m) { meshBuildStairs(m, 3, 0.2f, 2, 1, 3, 0, 0); });
    ASSERT_EQ(stairs->vertexCount, 68);
    ASSERT_EQ(stairs->faceCount, 36);
    expectVec(stairs->vertices[7].position, {1, 0.4f, -1});
    expectVec(stairs->vertices[30].position, {1, 0.6f, -1});
    EXPECT_EQ(stairs->vertices[30].uv.x, 0.0f);
    EXPECT_EQ(stairs->vertices[30].uv.y, 0.0f);
    expectFace(stairs.get(), 16, 29, 30, 31);
    expectFace(stairs.get(), 34, 67, 66, 65);
    expectFace(stairs.get(), 35, 67, 65, 64);

    MeshPtr spiral = built([](MeshObject* m) { meshBuildStairs(m, 3, 0.2f, 2, 1, 3, 5, 30); });
    // Radius 4 turned 30 degrees away from the z axis: 4 * sin 30 = 2 and 4 * cos 30 = 3.4641.
    expectVec(spiral->vertices[6].position, {2, 0.1f, 3.4641f});
}

TEST(Primitives, SpherifyPushesToTheRadiusAndKeepsNormals)
{
    MeshPtr box = built([](MeshObject* m) { meshBuildBox(m, 2, 2, 2); });
    // Not a unit vector, and not what the shape would give, so it shows that normals are carried
    // over without being recomputed.
    box->vertices[3].normal = {0, 9, 0};
    // The radius is the distance of the farthest vertex. A cube's corners are all equally far out
    // and stay put; in the second mesh the farthest is 2 away, so (0, 0.5, 0) moves to (0, 2, 0).
    MeshPtr same(meshSpherify(box.get()));
    for (int32_t i = 0; i < 8; ++i)
        expectVec(same->vertices[i].position, box->vertices[i].position);
    EXPECT_EQ(same->vertices[3].normal.y, 9.0f);
    // The result must point into its own vertices; pointers to the box's array would dangle once
    // the box is freed.
    EXPECT_EQ(same->faces[4].p2, &same->vertices[same->faces[4].v2]);

    MeshPtr m = makeMesh({{0, 0, 0}, {2, 0, 0}, {0, 0.5f, 0}}, {0, 1, 2});
    MeshPtr round(meshSpherify(m.get()));
    expectVec(round->vertices[0].position, {0, 0, 0}); // no direction: stays
    expectVec(round->vertices[2].position, {0, 2, 0});
}

TEST(Primitives, QuadWritersAttributeFlagsAndAxisExtent)
{
    MeshPtr m = built([](MeshObject* m) { meshBuildGrid(m, 2, 2, 2); });
    meshSetQuadFaces(m.get(), 2, 8, 7, 6, 5);
    // A quad fills two faces from the given index on: face 2 and then face 3, which takes its
    // first, third and fourth corner.
    expectFace(m.get(), 3, 8, 6, 5);
    EXPECT_EQ(faceCornerUv(m->faces[3], 2).y, 1.0f);
    meshSetQuadFacesUv(m.get(), 0, 4, 3, 2, 1);
    EXPECT_EQ(m->vertices[2].uv.x, 1.0f);
    EXPECT_EQ(m->vertices[1].uv.y, 1.0f);
    meshSetQuadFacesUv(m.get(), 7, 0, 1, 2, 3); // face 8 does not exist: nothing
    // The grid has 9 vertices, so corner 99 gets the call refused and face 0 keeps the indices
    // written above.
    meshSetQuadFaces(m.get(), 0, 0, 1, 2, 99);
    expectFace(m.get(), 0, 4, 3, 2);

    EXPECT_EQ(meshSetAttributesByFlags(m.get(), 0x2000000 | 5), 0);
    for (int32_t i = 0; i < m->faceCount; ++i)
        EXPECT_EQ(m->faces[i].tag, 5);
    // High bits choose the fields and low bits carry the value, so several fields can be set in
    // one call. ref takes only the low byte, 0x34, while mark keeps 0x1234.
    EXPECT_EQ(meshSetAttributesByFlags(m.get(), 0x4000000 | 0x8000000 | 0x10000000 | 0x1234), 0);
    EXPECT_EQ(m->faces[1].ref, 0x34);
    EXPECT_EQ(m->faces[1].mark, 0x1234);
    EXPECT_EQ(m->vertices[1].mark, 0x1234);

    MeshPtr cube = built([](MeshObject* m) { meshBuildBox(m, 1, 1, 1); });
    // The result is one more than the number of groups: 6 sides give 7. Flags that only set a
    // value return 0.
    EXPECT_EQ(meshSetAttributesByFlags(cube.get(), 0x1000000), 7); // six flat sides
    EXPECT_EQ(cube->faces[0].tag, cube->faces[1].tag);
    EXPECT_NE(cube->faces[1].tag, cube->faces[2].tag);
    // Planes group faces of one plane, connected or not.
    MeshPtr two = built([](MeshObject* m) { meshBuildBox(m, 1, 1, 1); });
    MeshPtr other = built([](MeshObject* m) { meshBuildBox(m, 1, 1, 1); });
    for (int32_t i = 0; i < 8; ++i)
        other->vertices[i].position.x += 3.0f;
    meshAppend(two.get(), other.get());
    // Planes y = +-0.5 and z = +-0.5 are shared, x = -0.5, 0.5, 2.5, 3.5 are not: 8 groups.
    EXPECT_EQ(meshSetAttributesByFlags(two.get(), 0x20000000 | 0x1000000), 1 + 8);
    // The second box's faces start at 12, so 14 is its copy of face 2; both lie in one plane and
    // share a group without touching.
    EXPECT_EQ(two->faces[2].tag, two->faces[14].tag);

    EXPECT_EQ(meshGetAxisExtent(cube.get(), 2), 1.0f);
    MeshPtr empty(new MeshObject);
    // An empty mesh and an axis outside 0 to 2 both give a negative extent, so test the sign
    // before using the result as a size.
    EXPECT_EQ(meshGetAxisExtent(empty.get(), 0), -20000000.0f);
    EXPECT_EQ(meshGetAxisExtent(empty.get(), 3), -1.0f);
}

TEST(Primitives, CountsTooSmallOrTooLargeGiveEmptyMeshes)
{
    // Counts just below the minimum, zero, negative or far too large are all refused before
    // anything is allocated. For the grid, 65536 cells a side would need 65537 * 65537 vertices,
    // about 4.3 billion, which does not fit an int32_t.
    const std::vector<std::function<void(MeshObject*)>> builds = {
        [](MeshObject* m) { meshBuildSphereClosed(m, 1, 1); },
        [](MeshObject* m) { meshBuildSphereClosed(m, 1, -5); },
        [](MeshObject* m) { meshBuildSphereClosed(m, 1, 5000); },
        [](MeshObject* m) { meshBuildUvSphere(m, 1, 1); },
        [](MeshObject* m) { meshBuildSphere(m, 1, 0); },
        [](MeshObject* m) { meshBuildSkySphere(m, 1, 2, 0); },
        [](MeshObject* m) { meshBuildTorus(m, 2, 1, 0); },
        [](MeshObject* m) { meshBuildTorus(m, 2, 1, 4000); },
        [](MeshObject* m) { meshBuildCylinder(m, 1, 1, 0); },
        [](MeshObject* m) { meshBuildCone(m, 1, 1, -1); },
        [](MeshObject* m) { meshBuildTube(m, 1, 1, 1, 0); },
        [](MeshObject* m) { meshBuildTrunkSegment(m, 1, 1, 1, 0); },
        [](MeshObject* m) { meshBuildArrow(m, 1, 1, 1); },
        [](MeshObject* m) { meshBuildGrid(m, 1, 1, 0); },
        [](MeshObject* m) { meshBuildGrid(m, 1, 1, 1 << 16); },
        [](MeshObject* m) { meshBuildDisk(m, 1, 0, 3); },
        [](MeshObject* m) { meshBuildDisk(m, 1, 3, 0); },
        [](MeshObject* m) { meshBuildHalfPipe(m, 1, 2, 1, 0); },
        [](MeshObject* m) { meshBuildArc(m, 1, 2, -3); },
        [](MeshObject* m) { meshBuildTunnel(m, 2, 3, 4, 0); },
        [](MeshObject* m) { meshBuildTunnelFan(m, 2, 3, 4, 2); },
        [](MeshObject* m) { meshBuildStairs(m, 3, 0.2f, 2, 1, 1, 0, 0); },
        [](MeshObject* m) { meshBuildStairs(m, 3, 0.2f, 2, 1, INT32_MAX, 0, 0); },
    };
    for (size_t i = 0; i < builds.size(); ++i) {
        SCOPED_TRACE(i);
        // The temporary MeshPtr lives until the end of this statement, so the raw pointer stays
        // valid throughout the helper.
        expectEmpty(built(builds[i]).get());
    }
    // The smallest valid sphere stays inside its arrays (two flat caps); three segments close.
    MeshPtr two = built([](MeshObject* m) { meshBuildSphereClosed(m, 1, 2); });
    EXPECT_EQ(two->vertexCount, 4);
    EXPECT_EQ(two->faceCount, 4);
    MeshPtr three = built([](MeshObject* m) { meshBuildSphereClosed(m, 1, 3); });
    EXPECT_TRUE(checkManifold(three.get()).closed);
    // Zero sizes give finite coordinates.
    MeshPtr flat = built([](MeshObject* m) { meshBuildUvSphere(m, 0, 4); });
    // With radius 0 a uv worked out as position over radius would be 0 / 0; isfinite rejects both
    // NaN and infinity.
    for (int32_t i = 0; i < flat->vertexCount; ++i)
        EXPECT_TRUE(std::isfinite(flat->vertices[i].uv.x) && std::isfinite(flat->vertices[i].uv.y)) << i;
}

} // namespace
