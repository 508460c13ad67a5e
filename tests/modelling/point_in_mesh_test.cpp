/*
 * Checks which points count as inside a triangle mesh, through the script built-ins World, Added
 * and Scene and through direct calls of meshContainsPoint. A Soup gathers triangles with a chosen
 * winding, and its mesh() turns them into a new MeshObject with stored world coordinates. The
 * fixture puts such objects into the tables of the global mainScene, then empties the tables and
 * deletes the objects after each test. The torus test compares the answers with an independently
 * computed winding number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "../host/builtin_call_args.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_object.h"
#include "modelling/modelling_install.h"
#include "modelling/point_in_mesh.h"
#include "scene/scene_context.h"

namespace {

Vec3 sub(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Triangles whose normal (C - A) x (B - A) is turned toward `out` (outward) or away from it.
struct Soup {
    std::vector<Vec3> v;
    std::vector<int32_t> f;
    void triangle(Vec3 a, Vec3 b, Vec3 c, Vec3 out, bool outward = true) {
        const int32_t k = int32_t(v.size());
        v.insert(v.end(), {a, b, c});
        // With a = (0, 0, 0), b = (0, 1, 0) and c = (1, 0, 0) the normal is (0, 0, 1); for `out` =
        // (0, 0, 1) the order is kept, and outward = false swaps the last two corners.
        const bool along = dot(cross(sub(c, a), sub(b, a)), out) > 0;
        if (along == outward) f.insert(f.end(), {k, k + 1, k + 2});
        else f.insert(f.end(), {k, k + 2, k + 1});
    }
    // The corners must run round the outline, since the quad is cut along the diagonal from a to
    // c.
    void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 out, bool outward) {
        triangle(a, b, c, out, outward);
        triangle(a, c, d, out, outward);
    }
    void box(Vec3 lo, Vec3 hi, bool outward = true) {
        const Vec3 c{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
        // Bits of the corner number pick hi or lo: 4 for x, 2 for y, 1 for z, so p(5) is (hi.x,
        // lo.y, hi.z). Each row of `sides` goes round one side, as quad() needs.
        auto p = [&](int i) { return Vec3{i & 4 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 1 ? hi.z : lo.z}; };
        const int sides[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
        for (const auto& s : sides) {
            const Vec3 a = p(s[0]), b = p(s[1]), cc = p(s[2]), d = p(s[3]);
            const Vec3 mid{(a.x + cc.x) / 2, (a.y + cc.y) / 2, (a.z + cc.z) / 2};
            quad(a, b, cc, d, sub(mid, c), outward);
        }
    }
    // Face normals from the winding, world coordinates at `position`.
    MeshObject* mesh(Vec3 position = {0, 0, 0}, int32_t kind = 1) const {
        auto* m = meshObjectInit(new MeshObject);
        meshAllocArrays(m, int32_t(v.size()), int32_t(f.size() / 3));
        for (size_t i = 0; i < v.size(); ++i) m->vertices[i].position = v[i];
        for (int32_t t = 0; t < m->faceCount; ++t) {
            MeshFace& face = m->faces[t];
            faceSetVertexIndices(face, f[size_t(t) * 3], f[size_t(t) * 3 + 1], f[size_t(t) * 3 + 2]);
            // Same order of the cross product as in triangle(), so the normals follow the chosen
            // facing. A triangle without area would divide by zero below.
            const Vec3 n = cross(sub(v[size_t(face.v2)], v[size_t(face.v0)]), sub(v[size_t(face.v1)], v[size_t(face.v0)]));
            const float l = std::sqrt(dot(n, n));
            face.normal = {n.x / l, n.y / l, n.z / l};
        }
        meshRelinkFaceVertices(m);
        m->position = position;
        m->renderFlags0 = kind;
        // Must come after the position is set, because the stored world coordinates do not follow
        // a later change of position.
        meshUpdateWorldCoords(m);
        return m;
    }
};

// Objects put into the main scene's tables for one test.
struct PointInMeshTest : ::testing::Test {
    std::vector<MeshObject*> owned;
    static void SetUpTestSuite() { modellingInstall(); }
    MeshObject* addWorld(MeshObject* m) {
        mainScene.worldObjects[mainScene.worldCount++] = m;
        owned.push_back(m);
        return m;
    }
    MeshObject* addAdded(MeshObject* m) {
        mainScene.addedObjects[mainScene.addedCount++] = m;
        owned.push_back(m);
        return m;
    }
    ~PointInMeshTest() override {
        // The tables are emptied before the meshes are deleted, so mainScene keeps no pointers to
        // freed objects and the next test starts from counts of 0.
        for (int32_t i = 0; i < mainScene.worldCount; ++i) mainScene.worldObjects[i] = nullptr;
        for (int32_t i = 0; i < mainScene.addedCount; ++i) mainScene.addedObjects[i] = nullptr;
        mainScene.worldCount = mainScene.addedCount = 0;
        for (MeshObject* m : owned) meshDelete(m);
    }
    static float call(const char* declaration, Vec3 p, int32_t n = 0) {
        BuiltinArgs args;
        // Arguments go by slot: the point in 0 to 2, the object index in 3. Scene declares no
        // index and just carries the default 0. The declaration must match an installed row.
        args.f(0, p.x).f(1, p.y).f(2, p.z).i(3, n);
        return builtinRowOf(declaration)->floatHandler(args.v, nullptr, nullptr);
    }
    static float world(Vec3 p, int32_t n) { return call("float World(float x,float y,float z,int n)", p, n); }
    static float added(Vec3 p, int32_t n) { return call("float Added(float x,float y,float z,int n)", p, n); }
    static float scene(Vec3 p) { return call("float Scene(float x,float y,float z)", p); }
};

} // namespace

// Placed at x = 10, the box spans x from 9 to 11. Index -1 finds the object too, while -2 and the
// unused index 1 give 0.
TEST_F(PointInMeshTest, CubeWorldObject) {
    Soup s;
    s.box({-1, -1, -1}, {1, 1, 1});
    addWorld(s.mesh({10, 0, 0}, 2));
    EXPECT_EQ(world({10, 0, 0}, 0), 1.0f);
    EXPECT_EQ(world({10.5f, 0.9f, -0.9f}, -1), 1.0f);
    EXPECT_EQ(scene({10, 0, 0}), 1.0f);
    EXPECT_EQ(world({12, 0, 0}, 0), 0.0f);
    EXPECT_EQ(world({0, 0, 0}, 0), 0.0f); // local coordinates do not count
    EXPECT_EQ(world({10, 0, 0}, 1), 0.0f); // no object 1
    EXPECT_EQ(world({10, 0, 0}, -2), 0.0f);
    EXPECT_EQ(added({10, 0, 0}, -1), 0.0f); // no added objects
    EXPECT_EQ(added({10, 0, 0}, 0), 0.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(world({nan, 0, 0}, 0), 0.0f);
    EXPECT_EQ(world({10, nan, 0}, -1), 0.0f);
}

TEST_F(PointInMeshTest, TheStoredWorldCoordinatesAreUsed) {
    Soup s;
    s.box({-1, -1, -1}, {1, 1, 1});
    MeshObject* m = addAdded(s.mesh());
    // The stored coordinates still lie round the origin, so (0, 0, 0) counts as inside until the
    // refresh below.
    m->position = {5, 0, 0}; // moved but not refreshed
    EXPECT_EQ(added({0, 0, 0}, 0), 1.0f);
    EXPECT_EQ(added({5, 0, 0}, -1), 0.0f);
    meshUpdateWorldCoords(m);
    EXPECT_EQ(added({5, 0, 0}, 0), 1.0f);
    EXPECT_EQ(scene({5, 0, 0}), 1.0f);
}

TEST_F(PointInMeshTest, ALineThroughASharedEdgeCountsOnce) {
    Soup s;
    s.box({-1, -1, -1}, {1, 1, 1});
    MeshObject* m = addWorld(s.mesh());
    // The X line through (y, z) = (0, 0) runs through the diagonal edge of both x faces.
    CrossingList list;
    for (int32_t f = 0; f < m->faceCount; ++f) faceAxisCrossing(m, f, {-1e6f, 0, 0}, {1e6f, 0, 0}, list, 0, 0);
    ASSERT_EQ(list.count(), 4);
    // box() adds the lower x side first, so entries 0 and 1 are the two halves of that side. Their
    // equal signs belong to one passage through the surface, not two.
    EXPECT_EQ(list.sign[0] * list.sign[1], 1);
    EXPECT_TRUE(meshContainsPoint(m, 0, 0, 0, 0));
    EXPECT_TRUE(meshContainsPoint(m, 0.5f, 0, 0, 0));
    EXPECT_FALSE(meshContainsPoint(m, 1.5f, 0, 0, 0));
}

TEST_F(PointInMeshTest, TwoBoxesInOneMesh) {
    Soup s;
    s.box({-3, -1, -1}, {-1, 1, 1});
    s.box({1, -1, -1}, {3, 1, 1});
    MeshObject* m = addWorld(s.mesh());
    // From the gap the X line meets a whole box in each direction, yet the point is outside. With
    // y = 0.2 and z = 0.3 it stays off the diagonals, where y equals z.
    EXPECT_FALSE(meshContainsPoint(m, 0, 0.2f, 0.3f, 0));
    EXPECT_TRUE(meshContainsPoint(m, 2, 0.2f, 0.3f, 0));
    EXPECT_TRUE(meshContainsPoint(m, -2, 0.2f, 0.3f, 0));
    EXPECT_FALSE(meshContainsPoint(m, 4, 0.2f, 0.3f, 0));
}

TEST_F(PointInMeshTest, EmptyRoomWithInwardFaces) {
    Soup s;
    // The normals point into the room, yet a point within it must still give 1.
    s.box({-5, -5, -5}, {5, 5, 5}, false);
    addWorld(s.mesh({0, 0, 0}, 0));
    EXPECT_EQ(world({1, 2, 3}, 0), 1.0f);
    EXPECT_EQ(scene({1, 2, 3}), 1.0f);
    EXPECT_EQ(world({6, 0, 0}, 0), 0.0f);
}

TEST_F(PointInMeshTest, TheLastHitIsTheLastCrossingOfTheLastAxisTried) {
    Soup s;
    s.box({-1, -1, -1}, {1, 1, 1});
    MeshObject* m = addWorld(s.mesh());
    // Inside along X at once: the last face in face order that crosses the X line.
    ASSERT_TRUE(meshContainsPoint(m, 0.5f, 0.2f, 0.3f, 0));
    const Vec3 hit = m->lastHitPoint;
    EXPECT_FLOAT_EQ(std::fabs(hit.x), 1);
    EXPECT_FLOAT_EQ(hit.y, 0.2f);
    EXPECT_FLOAT_EQ(hit.z, 0.3f);
    EXPECT_EQ(m->lastHitNormal.x, hit.x); // the face's normal, outward
    // Outside: every axis is tried; the Z line at (x, y) = (0.5, 0.2) is the last and crosses.
    ASSERT_FALSE(meshContainsPoint(m, 0.5f, 0.2f, 3, 0));
    EXPECT_FLOAT_EQ(std::fabs(m->lastHitPoint.z), 1);
    EXPECT_FLOAT_EQ(m->lastHitPoint.x, 0.5f);
}

TEST_F(PointInMeshTest, CrossingListsGrowPast8192) {
    // 10,000 thin slabs along X, each a pair of faces facing away from each other.
    Soup s;
    // Each slab has two x sides and none on y or z. The X line at y = 0.3, z = 0.2 is off the
    // diagonals and meets one triangle per side: 2 x 5000 = 10,000 crossings, more than 8192.
    for (int i = 0; i < 5000; ++i) {
        const float x0 = float(i) * 0.01f, x1 = x0 + 0.005f;
        s.quad({x0, -1, -1}, {x0, 1, -1}, {x0, 1, 1}, {x0, -1, 1}, {-1, 0, 0}, true);
        s.quad({x1, -1, -1}, {x1, 1, -1}, {x1, 1, 1}, {x1, -1, 1}, {1, 0, 0}, true);
    }
    MeshObject* m = addWorld(s.mesh());
    EXPECT_TRUE(meshContainsPoint(m, 49.9925f, 0.3f, 0.2f, 0)); // inside the last slab
    EXPECT_FALSE(meshContainsPoint(m, 49.9975f, 0.3f, 0.2f, 0)); // between the last two
}

// Generalised winding number of a closed triangle mesh: the sum of the signed solid angles.
double windingNumber(const MeshObject* m, Vec3 p) {
    double total = 0;
    for (int32_t t = 0; t < m->faceCount; ++t) {
        const MeshFace& f = m->faces[t];
        const Vec3 q[3] = {m->vertices[f.v0].worldPosition, m->vertices[f.v1].worldPosition,
                           m->vertices[f.v2].worldPosition};
        double a[3][3], l[3];
        for (int k = 0; k < 3; ++k) {
            a[k][0] = double(q[k].x) - p.x;
            a[k][1] = double(q[k].y) - p.y;
            a[k][2] = double(q[k].z) - p.z;
            l[k] = std::sqrt(a[k][0] * a[k][0] + a[k][1] * a[k][1] + a[k][2] * a[k][2]);
        }
        const double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                           a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                           a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
        auto d = [&](int i, int j) { return a[i][0] * a[j][0] + a[i][1] * a[j][1] + a[i][2] * a[j][2]; };
        const double div = l[0] * l[1] * l[2] + d(0, 1) * l[2] + d(0, 2) * l[1] + d(1, 2) * l[0];
        // The tangent of half the solid angle is det / div; atan2 also gets it right when div is
        // negative, for a triangle seen very large. From the centre of a cube each side adds 4 pi
        // / 6 in size, so the six make 1 after the division below.
        total += 2 * std::atan2(det, div);
    }
    return total / (4 * M_PI);
}

// Distance from p to triangle abc (closest point by region tests).
double triangleDistance(Vec3 p, Vec3 a, Vec3 b, Vec3 c) {
    auto dd = [](Vec3 u, Vec3 v) { return double(u.x) * v.x + double(u.y) * v.y + double(u.z) * v.z; };
    auto segment = [&](Vec3 u, Vec3 v) {
        const Vec3 e = sub(v, u);
        double t = dd(sub(p, u), e) / dd(e, e);
        t = t < 0 ? 0 : t > 1 ? 1 : t;
        const Vec3 x{float(u.x + e.x * t), float(u.y + e.y * t), float(u.z + e.z * t)};
        return std::sqrt(dd(sub(p, x), sub(p, x)));
    };
    const Vec3 n = cross(sub(b, a), sub(c, a));
    const double nn = dd(n, n);
    // h is measured in lengths of n: with n = (0, 0, 2) and p 3 above the plane it is 6 / 4 = 1.5,
    // and 1.5 x 2 gives the distance 3.
    const double h = dd(sub(p, a), n) / nn;
    const Vec3 proj{float(p.x - n.x * h), float(p.y - n.y * h), float(p.z - n.z * h)};
    const bool inside = dd(cross(sub(b, a), sub(proj, a)), n) >= 0 && dd(cross(sub(c, b), sub(proj, b)), n) >= 0 &&
                        dd(cross(sub(a, c), sub(proj, c)), n) >= 0;
    if (inside) return std::fabs(h) * std::sqrt(nn);
    return std::fmin(segment(a, b), std::fmin(segment(b, c), segment(c, a)));
}

// The edge test's fixed tolerance of 0.1 (in length x edge length) lets a line pass up to 0.1 / edge
// beside a face and still cross it: with edges of over 100 that stays below the 1e-3 kept from the
// surface.
TEST_F(PointInMeshTest, TorusAgreesWithAWindingNumberTest) {
    const float major = 1200, minor = 500;
    // The shortest edges lie on the inner ring of radius 700: 2 x 700 x sin(7.5 degrees) is about
    // 183. A line can thus pass about 0.00055 beside a face, within the 1e-3 margin; finer rings
    // would raise that.
    const int rings = 24, sides = 12;
    auto at = [&](int i, int k) {
        // The modulo makes the closing ring and side reuse the exact coordinates of the first, so
        // rounding of 2 pi leaves no gap in the surface.
        const float th = float(i % rings) * 2 * float(M_PI) / rings, ph = float(k % sides) * 2 * float(M_PI) / sides;
        const float rho = major + minor * std::cos(ph);
        return Vec3{rho * std::cos(th), minor * std::sin(ph), rho * std::sin(th)};
    };
    auto ringCentre = [&](Vec3 p) {
        const float r = std::sqrt(p.x * p.x + p.z * p.z);
        return Vec3{p.x / r * major, 0, p.z / r * major};
    };
    Soup s;
    for (int i = 0; i < rings; ++i)
        for (int k = 0; k < sides; ++k) {
            const Vec3 a = at(i, k), b = at(i + 1, k), c = at(i + 1, k + 1), d = at(i, k + 1);
            const Vec3 mid{(a.x + c.x) / 2, (a.y + c.y) / 2, (a.z + c.z) / 2};
            // Outward is taken from the tube's centre circle, not from the torus centre, which
            // would turn the faces round the hole the wrong way.
            s.quad(a, b, c, d, sub(mid, ringCentre(mid)), true);
        }
    MeshObject* m = addWorld(s.mesh({50, -25, 100}));
    std::mt19937 random(154);
    // At its position the torus stays within x -1650 to 1750, y -525 to 475 and z -1600 to 1800,
    // so the samples cover it and some space around it.
    std::uniform_real_distribution<float> box(-2000, 2000), height(-600, 600);
    int tested = 0, inside = 0;
    for (int n = 0; n < 1000; ++n) {
        const Vec3 p{box(random), height(random), box(random)};
        double nearest = 1e9;
        for (int32_t t = 0; t < m->faceCount; ++t) {
            const MeshFace& f = m->faces[t];
            nearest = std::fmin(nearest, triangleDistance(p, m->vertices[f.v0].worldPosition,
                                                          m->vertices[f.v1].worldPosition,
                                                          m->vertices[f.v2].worldPosition));
        }
        if (nearest <= 1e-3) continue;
        // The size is about 1 inside and 0 outside; fabs drops the sign, which depends on the
        // winding.
        const bool expected = std::fabs(windingNumber(m, p)) > 0.5;
        EXPECT_EQ(meshContainsPoint(m, p.x, p.y, p.z, 0), expected)
            << p.x << ", " << p.y << ", " << p.z << " at " << nearest;
        ++tested;
        inside += expected;
    }
    // Without these limits the test could pass on skipped points or on outside points alone. The
    // torus fills about 0.3 of the sampled box, so some 300 points should be inside.
    EXPECT_GT(tested, 990);
    EXPECT_GT(inside, 100);
}
