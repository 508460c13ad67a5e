#include "mesh/bsp/mesh_boolean.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "mesh/bsp/bsp_cut.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_normals.h"
#include "mesh/primitives/primitives.h"
#include "mesh/tolerances.h"
#include "mesh_fixtures.h"

namespace {

MeshPtr cube(float size, const Vec3& at = {0, 0, 0})
{
    MeshPtr m(new MeshObject);
    meshBuildCube(m.get(), size, size, size);
    m->position = at;
    return m;
}

// (1/6) sum p0 . (p1 x p2) over world positions; 0 for null.
double worldVolume(MeshObject* m)
{
    if (m == nullptr)
        return 0;
    meshUpdateWorldCoords(m);
    double sum = 0;
    for (int32_t i = 0; i < m->faceCount; ++i) {
        const MeshFace& f = m->faces[i];
        const Vec3 &a = f.p0->worldPosition, &b = f.p1->worldPosition, &c = f.p2->worldPosition;
        sum += double(a.x) * (double(b.y) * c.z - double(b.z) * c.y) + double(a.y) * (double(b.z) * c.x - double(b.x) * c.z) +
               double(a.z) * (double(b.x) * c.y - double(b.y) * c.x);
    }
    return sum / 6.0;
}

struct Context {
    BspContext c;
    Context() { bspContextInit(&c); }
    ~Context()
    {
        bspTreeFree(&c);
        bspContextReleaseArrays(&c);
    }
};

MeshPtr boolean(MeshObject* a, MeshObject* b, int32_t rule, float sign, float bias, uint8_t exact, uint8_t* failed = nullptr)
{
    Context ctx;
    MeshPtr r(meshBooleanOp(&ctx.c, a, b, rule, sign, bias, exact));
    if (failed != nullptr)
        *failed = ctx.c.failed;
    return r;
}

struct VolumeCase {
    float sizeB;
    Vec3 at;
    double unionVolume, intersection, difference;
};

// Union, intersection and difference from the two workers' pieces, against the analytic volumes.
TEST(MeshBooleanTest, VolumesMatchTheSolids)
{
    const VolumeCase cases[] = {
        {2, {1, 0.5f, 0.25f}, 13.375, 2.625, 5.375},
        {2, {1, 0, 0}, 12, 4, 4}, // shared face planes
        {1, {1, 1, 1}, 8.875, 0.125, 7.875},
    };
    for (const VolumeCase& k : cases)
        for (uint8_t exact : {0, 1}) {
            MeshPtr a = cube(2), b = cube(k.sizeB, k.at);
            MeshPtr a1 = boolean(a.get(), b.get(), 1, 1, -1, exact), b1 = boolean(b.get(), a.get(), 1, 1, 1, exact);
            MeshPtr a2 = boolean(a.get(), b.get(), 2, 1, -1, exact), b2 = boolean(b.get(), a.get(), 2, 1, 1, exact);
            const double u = worldVolume(a1.get()) + worldVolume(b1.get());
            const double i = worldVolume(a2.get()) + worldVolume(b2.get());
            const double d = worldVolume(a1.get()) - worldVolume(b2.get());
            SCOPED_TRACE(testing::Message() << "at " << k.at.x << "," << k.at.y << "," << k.at.z << " exact " << int(exact));
            EXPECT_NEAR(u, k.unionVolume, 1e-3 * k.unionVolume);
            EXPECT_NEAR(i, k.intersection, 1e-3 * k.intersection);
            EXPECT_NEAR(d, k.difference, 1e-3 * k.difference);
        }
}

TEST(MeshBooleanTest, OperandsThatDoNotTouch)
{
    MeshPtr a = cube(2), b = cube(1, {5, 0, 0});
    uint8_t failed = 9;
    EXPECT_EQ(boolean(a.get(), b.get(), 1, 1, -1, 0, &failed), nullptr);
    EXPECT_EQ(failed, 0);
    Context ctx;
    MeshObject* kept = nullptr;
    MeshObject* rest = nullptr;
    meshBooleanSplit(&ctx.c, a.get(), b.get(), 1, 1, 0, &kept, &rest);
    EXPECT_EQ(kept, nullptr);
    EXPECT_EQ(rest, nullptr);
    // A plane through the local origin that misses the mesh: a copy and nothing else.
    MeshPtr off(new MeshObject);
    meshBuildCube(off.get(), 1, 1, 1);
    for (int32_t i = 0; i < off->vertexCount; ++i)
        off->vertices[i].position.x += 5;
    MeshObject* first = nullptr;
    MeshObject* second = nullptr;
    meshSplitByPlane(off.get(), 1, 0, 0, &first, &second);
    MeshPtr f(first), s(second);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(first->faceCount, off->faceCount);
}

// A cutting mesh whose touched faces are all too thin for the tree: nothing is cut, rule 1 keeps
// nothing and rule 2 keeps every face of the first mesh.
TEST(MeshBooleanTest, EmptyTreeKeepsNothingOrEverything)
{
    MeshPtr a = cube(2);
    MeshPtr sliver = makeMesh({{0, -2, 0}, {0, 2, 0}, {0.05f, 0, 0}}, {0, 1, 2});
    for (uint8_t exact : {0, 1}) {
        uint8_t failed = 9;
        EXPECT_EQ(boolean(a.get(), sliver.get(), 1, 1, -1, exact, &failed), nullptr);
        EXPECT_EQ(failed, 0);
        MeshPtr all = boolean(a.get(), sliver.get(), 2, 1, -1, exact);
        ASSERT_NE(all, nullptr);
        EXPECT_EQ(all->faceCount, a->faceCount);
        EXPECT_NEAR(worldVolume(all.get()), 8.0, 1e-4);
    }
}

// A face lying in a face plane of a cube goes to the front (the cube's inside) only with bias -1.
TEST(MeshBooleanTest, FaceInACuttingPlaneFollowsTheBias)
{
    MeshPtr b = cube(2);
    const struct {
        float bias;
        bool inFront;
    } cases[] = {{-1, true}, {0, false}, {1, false}};
    for (const auto& k : cases) {
        MeshPtr t = makeMesh({{-0.5f, 1, -0.5f}, {0.5f, 1, -0.5f}, {0, 1, 0.5f}}, {0, 1, 2});
        MeshPtr front = boolean(t.get(), b.get(), 2, 1, k.bias, 0);
        EXPECT_EQ(front != nullptr, k.inFront) << k.bias;
    }
}

// The cut routine on one triangle against one plane: snapping, lone corners, piece order and the
// colour sources of new vertices.
TEST(MeshBooleanTest, CutByOnePlane)
{
    struct Case {
        Vec3 p[3];
        int routeFront; // -2 front leaf, -1 back leaf for the original polygon
        int pieces;     // polygons afterwards
    };
    const Case cases[] = {
        {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, -2, 1},                      // wholly in front (x >= -0.5)
        {{{-1, 0, 0}, {1, 0, 0}, {1, 1, 0}}, -1, 3},                     // lone corner behind: cut
        {{{-0.5f - 4e-6f, 0, 0}, {1, 0, 0}, {1, 1, 0}}, -2, 1},          // corner within toleranceFine: majority
        {{{-0.5f, 0, 0}, {-0.5f, 1, 0}, {1, 0.5f, 0}}, -2, 1},           // two corners on the plane: the third's side
        {{{-0.5f, 0, 0}, {-0.5f, 1, 0}, {-2, 0.5f, 0}}, -1, 1},
    };
    for (const Case& k : cases) {
        Context ctx;
        BspContext& c = ctx.c;
        ASSERT_TRUE(bspContextReserve(&c, 3, 1));
        for (int i = 0; i < 3; ++i)
            c.vertices[i] = BspWorkVertex{k.p[i], k.p[i], {float(i), 0}, 0, 0, 10 + i};
        c.vertexCount = 3;
        c.polygons[0] = BspWorkPolygon{0, 1, 2, 7, 8, 9, 0, 0, 5};
        c.polygonCount = 1;
        c.root = new BspCutNode{new BspCutNode{nullptr, nullptr, {}, BSP_CUT_FRONT_LEAF},
                                new BspCutNode{nullptr, nullptr, {}, BSP_CUT_BACK_LEAF},
                                {1, 0, 0, 0.5f}, BSP_CUT_SPLIT};
        bspCutByTree(&c, 0, 0, c.root, 0);
        ASSERT_EQ(c.polygonCount, k.pieces);
        EXPECT_EQ(c.polygons[0].route, k.routeFront);
        if (k.pieces == 3) {
            // L = (-1,0,0) alone behind; X1 on L->A at t = 0.25, X2 on L->B at 0.25.
            EXPECT_EQ(c.vertexCount, 5);
            const BspWorkPolygon& p0 = c.polygons[0];
            EXPECT_EQ(p0.v0, 0);
            EXPECT_EQ(p0.v1, 3);
            EXPECT_EQ(p0.v2, 4);
            EXPECT_EQ(c.polygons[1].v0, 4);
            EXPECT_EQ(c.polygons[1].v1, 3);
            EXPECT_EQ(c.polygons[1].v2, 1);
            EXPECT_EQ(c.polygons[2].v1, 1);
            EXPECT_EQ(c.polygons[2].v2, 2);
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(c.polygons[i].splitPiece, 1);
                EXPECT_EQ(c.polygons[i].texture, 7);
                EXPECT_EQ(c.polygons[i].origin0, 9);
                EXPECT_EQ(c.polygons[i].ref, 5);
                EXPECT_EQ(c.polygons[i].route, i == 0 ? -1 : -2);
            }
            EXPECT_NEAR(c.vertices[3].worldPosition.x, -0.5f, 1e-6f);
            // t = 0.25 is nearer the lone corner: colour from the other end.
            EXPECT_EQ(c.vertices[3].sourceVertex, 11);
            EXPECT_EQ(c.vertices[4].sourceVertex, 12);
        }
    }
}

TEST(MeshBooleanTest, NewVertexBeyondHalfwayTakesTheLoneCornersColour)
{
    Context ctx;
    BspContext& c = ctx.c;
    ASSERT_TRUE(bspContextReserve(&c, 3, 1));
    const Vec3 p[3] = {{-3, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    for (int i = 0; i < 3; ++i)
        c.vertices[i] = BspWorkVertex{p[i], p[i], {0, 0}, 0, 0, i};
    c.vertexCount = 3;
    c.polygons[0] = BspWorkPolygon{0, 1, 2, 0, 0, 0, 0, 0, 0};
    c.polygonCount = 1;
    BspCutNode front{nullptr, nullptr, {}, BSP_CUT_FRONT_LEAF}, back{nullptr, nullptr, {}, BSP_CUT_BACK_LEAF};
    BspCutNode split{&front, &back, {1, 0, 0, 0}, BSP_CUT_SPLIT};
    bspCutByTree(&c, 0, 0, &split, 0);
    ASSERT_EQ(c.vertexCount, 5);
    EXPECT_EQ(c.vertices[3].sourceVertex, 0); // t = 0.75
    EXPECT_EQ(c.vertices[4].sourceVertex, 0);
}

TEST(MeshBooleanTest, CoincidingPlanesAreListedOnce)
{
    Context ctx;
    BspContext& c = ctx.c;
    // Root x = 1; its front holds the same plane turned over, its back the same plane again and y = 0.
    auto leaf = [](int32_t t) { return new BspCutNode{nullptr, nullptr, {}, t}; };
    BspCutNode* yNode = new BspCutNode{leaf(2), leaf(3), {0, 2, 0, 0}, BSP_CUT_SPLIT};
    BspCutNode* same = new BspCutNode{leaf(2), yNode, {1, 0, 0, -1}, BSP_CUT_SPLIT};
    BspCutNode* turned = new BspCutNode{leaf(2), leaf(3), {-1, 0, 0, 1}, BSP_CUT_SPLIT};
    c.root = new BspCutNode{turned, same, {1, 0, 0, -1}, BSP_CUT_SPLIT};
    bspCollectCutPlanes(&c, c.root);
    ASSERT_EQ(c.cutPlanes.count, 2);
    EXPECT_FLOAT_EQ(c.cutPlanes.last->value.b, 1.0f); // normalised
}

// The plane-list mode cuts by every distinct plane and sorts by the same tree: the same volumes.
TEST(MeshBooleanTest, PlaneListModeGivesTheSameVolume)
{
    MeshPtr a = cube(2), b = cube(2, {1, 0.5f, 0.25f});
    Context ctx;
    ctx.c.planeListMode = 1;
    MeshPtr a1(meshBooleanOp(&ctx.c, a.get(), b.get(), 1, 1, -1, 0));
    MeshPtr b1(meshBooleanOp(&ctx.c, b.get(), a.get(), 1, 1, 1, 0));
    EXPECT_EQ(ctx.c.cutPlanes.count, 0);
    EXPECT_NEAR(worldVolume(a1.get()) + worldVolume(b1.get()), 13.375, 13.375e-3);
}

TEST(MeshBooleanTest, SplitGivesKeptAndRest)
{
    MeshPtr a = cube(2), b = cube(2, {1, 0.5f, 0.25f});
    for (int32_t i = 0; i < a->vertexCount; ++i)
        a->vertices[i].colour = {float(i), 0, 0, 1};
    Context ctx;
    MeshObject* kept = nullptr;
    MeshObject* rest = nullptr;
    meshBooleanSplit(&ctx.c, a.get(), b.get(), 1, 1, 0, &kept, &rest);
    MeshPtr k(kept), r(rest);
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(rest, nullptr);
    // Every work vertex is in both results: A's own first, then the cut vertices, whose colour comes
    // from one end of the edge they lie on.
    ASSERT_EQ(kept->vertexCount, rest->vertexCount);
    ASSERT_GT(kept->vertexCount, a->vertexCount);
    for (int32_t i = 0; i < kept->vertexCount; ++i) {
        const float c = kept->vertices[i].colour.x;
        if (i < a->vertexCount)
            EXPECT_EQ(c, float(i));
        else
            EXPECT_TRUE(c == std::floor(c) && c >= 0 && c < float(a->vertexCount)) << i;
    }
    // Together the whole surface of A; kept pieces outside B, the rest inside.
    EXPECT_NEAR(worldVolume(kept) + worldVolume(rest), 8.0, 8e-3);
    // B spans [0, 2] x [-0.5, 1.5] x [-0.75, 1.25]; margin m > 0 widens it, m < 0 shrinks it.
    auto insideB = [](const Vec3& c, float m) {
        return c.x > -m && c.x < 2 + m && c.y > -0.5f - m && c.y < 1.5f + m && c.z > -0.75f - m && c.z < 1.25f + m;
    };
    for (MeshObject* m : {kept, rest})
        for (int32_t i = 0; i < m->faceCount; ++i) {
            const MeshFace& f = m->faces[i];
            const Vec3 c{(f.p0->worldPosition.x + f.p1->worldPosition.x + f.p2->worldPosition.x) / 3,
                         (f.p0->worldPosition.y + f.p1->worldPosition.y + f.p2->worldPosition.y) / 3,
                         (f.p0->worldPosition.z + f.p1->worldPosition.z + f.p2->worldPosition.z) / 3};
            if (m == kept)
                EXPECT_FALSE(insideB(c, -1e-4f)) << i;
            else
                EXPECT_TRUE(insideB(c, 1e-4f)) << i;
        }
    // A split whose every piece is kept still gives a rest, without faces.
    // (A cube inside another with one face in the other's face plane, that face sent to the front.)
    MeshPtr big = cube(6, {0, 0, 0});
    MeshPtr small = cube(1, {2.5f, 0, 0});
    meshBooleanSplit(&ctx.c, small.get(), big.get(), 2, 1, -1, &kept, &rest);
    MeshPtr k2(kept), r2(rest);
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest->faceCount, 0);
}

// A half-space clipper of the test's own: the volume of the mesh's solid on one side of the plane
// through the origin, by clipping each face against the plane and closing with a fan on the plane.
double halfSpaceVolume(MeshObject* m, const Vec3& n, bool front)
{
    meshUpdateWorldCoords(m);
    double sum = 0;
    const double s = front ? 1 : -1;
    for (int32_t i = 0; i < m->faceCount; ++i) {
        const MeshFace& f = m->faces[i];
        std::vector<Vec3> in;
        const Vec3 p[3] = {f.p0->position, f.p1->position, f.p2->position};
        for (int k = 0; k < 3; ++k) {
            const Vec3 &a = p[k], &b = p[(k + 1) % 3];
            const double da = s * vec3Dot(n, a), db = s * vec3Dot(n, b);
            if (da >= 0)
                in.push_back(a);
            if ((da >= 0) != (db >= 0)) {
                const float t = float(da / (da - db));
                in.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)});
            }
        }
        // Fan about the origin (on the plane): the cap's contribution is zero.
        for (size_t k = 1; k + 1 < in.size(); ++k) {
            const Vec3 &a = in[0], &b = in[k], &c = in[k + 1];
            sum += double(a.x) * (double(b.y) * c.z - double(b.z) * c.y) + double(a.y) * (double(b.z) * c.x - double(b.x) * c.z) +
                   double(a.z) * (double(b.x) * c.y - double(b.y) * c.x);
        }
    }
    return sum / 6.0;
}

TEST(MeshBooleanTest, SplitByPlaneClosesBothHalves)
{
    const Vec3 planes[] = {{0, 1, 0}, {1, 0, 0}, {0.3f, 0.8f, 0.52f}};
    for (bool box : {true, false})
        for (const Vec3& n0 : planes) {
            MeshPtr m(new MeshObject);
            (box ? meshBuildBox : meshBuildCube)(m.get(), 2, 2, 2);
            m->renderFlags1 = 7;
            std::strcpy(m->name, "rock");
            Vec3 n = n0;
            vec3Normalize(n);
            MeshObject* first = nullptr;
            MeshObject* second = nullptr;
            meshSplitByPlane(m.get(), n0.x, n0.y, n0.z, &first, &second);
            MeshPtr f(first), s(second);
            SCOPED_TRACE(testing::Message() << (box ? "box" : "cube") << " plane " << n.x << "," << n.y << "," << n.z);
            ASSERT_NE(first, nullptr);
            ASSERT_NE(second, nullptr);
            // The first half lies behind the cutter's face normal; find which side that is from its centre.
            const bool firstInFront = vec3Dot(n, first->position) > 0;
            const double v1 = halfSpaceVolume(m.get(), n, firstInFront), v2 = halfSpaceVolume(m.get(), n, !firstInFront);
            EXPECT_NEAR(worldVolume(first), v1, 1e-3 * std::fabs(v1));
            EXPECT_NEAR(worldVolume(second), v2, 1e-3 * std::fabs(v2));
            if (n0.y == 1) {
                EXPECT_NEAR(v1, box ? -4 : 4, 1e-4);
            }
            for (MeshObject* h : {first, second}) {
                EXPECT_STREQ(h->name, "rock");
                EXPECT_EQ(h->renderFlags1, 7);
                for (int32_t i = 0; i < h->vertexCount; ++i)
                    ASSERT_TRUE(std::isfinite(h->vertices[i].position.x + h->vertices[i].position.y + h->vertices[i].position.z));
            }
        }
}

// Bytes of a result mesh's geometry, for comparing runs.
std::vector<unsigned char> geometryBytes(const MeshObject* m)
{
    std::vector<unsigned char> out;
    if (m == nullptr)
        return out;
    for (int32_t i = 0; i < m->vertexCount; ++i) {
        const auto* b = reinterpret_cast<const unsigned char*>(&m->vertices[i].position);
        out.insert(out.end(), b, b + 12);
    }
    for (int32_t i = 0; i < m->faceCount; ++i) {
        const int32_t v[3] = {m->faces[i].v0, m->faces[i].v1, m->faces[i].v2};
        const auto* b = reinterpret_cast<const unsigned char*>(v);
        out.insert(out.end(), b, b + 12);
    }
    return out;
}

TEST(MeshBooleanTest, TwoThreadsGiveTheBytesOfTwoCallsInTurn)
{
    auto operands = [] {
        MeshPtr a(new MeshObject), b(new MeshObject);
        meshBuildSphere(a.get(), 1, 12);
        meshBuildSphere(b.get(), 1, 12);
        b->position = {0.6f, 0.2f, 0.1f};
        return std::make_pair(std::move(a), std::move(b));
    };
    auto [a, b] = operands();
    MeshPtr ab = boolean(a.get(), b.get(), 1, 1, -1, 0), ba = boolean(b.get(), a.get(), 1, 1, 1, 0);
    auto [a2, b2] = operands();
    MeshPtr ab2, ba2;
    MeshPtr ac(meshClone(a2.get())), bc(meshClone(b2.get()));
    std::thread t1([&] { ab2 = boolean(a2.get(), b2.get(), 1, 1, -1, 0); });
    std::thread t2([&] { ba2 = boolean(bc.get(), ac.get(), 1, 1, 1, 0); });
    t1.join();
    t2.join();
    ASSERT_NE(ab, nullptr);
    ASSERT_NE(ba, nullptr);
    EXPECT_EQ(geometryBytes(ab.get()), geometryBytes(ab2.get()));
    EXPECT_EQ(geometryBytes(ba.get()), geometryBytes(ba2.get()));
}

TEST(MeshBooleanTest, WorkCapAndBadInputFailAsAWhole)
{
    MeshPtr a(new MeshObject), b(new MeshObject);
    meshBuildSphere(a.get(), 1, 12);
    meshBuildSphere(b.get(), 1, 12);
    b->position = {0.6f, 0.2f, 0.1f};
    const int64_t saved = bspWorkCap;
    // Room for the operands, not for the pieces.
    bspWorkCap = std::max(a->vertexCount, a->faceCount) + 1;
    uint8_t failed = 0;
    EXPECT_EQ(boolean(a.get(), b.get(), 1, 1, -1, 0, &failed), nullptr);
    EXPECT_EQ(failed, 1);
    Context ctx;
    MeshObject* kept = nullptr;
    MeshObject* rest = nullptr;
    meshBooleanSplit(&ctx.c, a.get(), b.get(), 1, 1, 0, &kept, &rest);
    EXPECT_EQ(kept, nullptr);
    EXPECT_EQ(rest, nullptr);
    EXPECT_EQ(ctx.c.failed, 1);
    bspWorkCap = saved;
    MeshPtr ok = boolean(a.get(), b.get(), 1, 1, -1, 0, &failed);
    EXPECT_NE(ok, nullptr);
    EXPECT_EQ(failed, 0);
    // A non-finite position is refused.
    b->vertices[3].position.x = NAN;
    EXPECT_EQ(boolean(a.get(), b.get(), 1, 1, -1, 0, &failed), nullptr);
    EXPECT_EQ(failed, 1);
}

// The sweep finds exactly the touched faces that testing every pair finds.
TEST(MeshBooleanTest, BroadPhaseMatchesAllPairs)
{
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> u(-1.5f, 1.5f);
    for (int round = 0; round < 6; ++round)
        for (uint8_t exact : {0, 1}) {
            MeshPtr a(new MeshObject), b(new MeshObject);
            meshBuildSphere(a.get(), 1, 6 + round);
            meshBuildCube(b.get(), 1 + u(rng) * 0.3f, 1.2f, 0.7f);
            b->position = {u(rng), u(rng), u(rng)};
            b->rotation = {u(rng) * 60, u(rng) * 60, 0};
            std::vector<int32_t> tags[2][2];
            for (bool all : {false, true}) {
                MeshPtr q(meshClone(a.get())), r(meshClone(b.get()));
                meshUpdateWorldCoords(q.get());
                meshUpdateWorldCoords(r.get());
                bspDetectTouchedFaces(q.get(), r.get(), exact, all);
                for (int32_t i = 0; i < q->faceCount; ++i)
                    tags[all][0].push_back(q->faces[i].tag);
                for (int32_t i = 0; i < r->faceCount; ++i)
                    tags[all][1].push_back(r->faces[i].tag);
            }
            EXPECT_EQ(tags[0][0], tags[1][0]) << round;
            EXPECT_EQ(tags[0][1], tags[1][1]) << round;
        }
}

} // namespace

namespace {

// A chain of 100,000 split nodes is cut down, classified against, collected and freed on a thread
// with a 128 KiB stack: nothing recurses as deep as the tree.
TEST(MeshBooleanTest, DeepTreesNeedNoDeepStack)
{
    auto run = [](void* arg) -> void* {
        bool& ok = *static_cast<bool*>(arg);
        Context ctx;
        BspContext& c = ctx.c;
        BspCutNode* root = nullptr;
        BspCutNode** slot = &root;
        for (int i = 0; i < 100000; ++i) {
            BspCutNode* n = new BspCutNode{new BspCutNode{nullptr, nullptr, {}, BSP_CUT_FRONT_LEAF}, nullptr,
                                           {1, 0, 0, -1 - float(i % 2) * 1e-7f}, BSP_CUT_SPLIT};
            *slot = n;
            slot = &n->back;
        }
        *slot = new BspCutNode{nullptr, nullptr, {}, BSP_CUT_BACK_LEAF};
        c.root = root;
        bspContextReserve(&c, 3, 1);
        const Vec3 p[3] = {{0, 0, 0}, {0.5f, 0, 0}, {0, 1, 0}};
        for (int i = 0; i < 3; ++i)
            c.vertices[i] = BspWorkVertex{p[i], p[i], {0, 0}, 0, 0, i};
        c.vertexCount = 3;
        c.polygons[0] = BspWorkPolygon{0, 1, 2, 0, 0, 0, 0, 0, 0};
        c.polygonCount = 1;
        bspCutByTree(&c, 0, 0, c.root, 0);
        bspCollectCutPlanes(&c, c.root);
        ok = c.polygons[0].route == -1 && bspClassifyPoint(&c, c.root, p[0], p[1], p[2], 0) && c.cutPlanes.count == 1;
        return nullptr; // the context's destructor frees the chain
    };
    bool ok = false;
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 128 * 1024);
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attr, run, &ok), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    EXPECT_TRUE(ok);
}

} // namespace

// A large triangle through a round solid: the part inside is cut down a long chain of face planes, and
// its pieces stay about as many as the cross-section has corners (they used to multiply at every plane
// into hundreds of thousands of slivers), tiling the cross-section.
TEST(MeshBooleanTest, TriangleThroughASphereKeepsFewPieces)
{
    MeshPtr sphere(new MeshObject);
    meshBuildSphere(sphere.get(), 1, 16);
    const Vec3 directions[] = {{0.3f, 0.8f, 0.2f}, {0, 1, 0}, {1, 0, 0}};
    for (Vec3 d : directions) {
        vec3Normalize(d);
        MeshPtr cutter(new MeshObject);
        Mat4 m;
        mat4Identity(m);
        mat4OrientYToDir(m, Vec3{0, 0, 0}, d);
        meshBuildTriangle(cutter.get(), 3.5f);
        meshTransformInPlace(cutter.get(), m, m);
        MeshPtr cap = boolean(cutter.get(), sphere.get(), 2, 1, -0.1f, 1);
        ASSERT_NE(cap, nullptr);
        EXPECT_LE(cap->faceCount, sphere->faceCount);
        const double area = surfaceArea(cap.get());
        // Between the disc through the 16-gon's edge midpoints and the unit disc.
        const double inner = std::cos(M_PI / 16) * std::cos(M_PI / 16);
        EXPECT_GT(area, M_PI * inner * inner);
        EXPECT_LT(area, M_PI);
    }
}

// Pieces of a round solid cut again and again: a cut face's rim lies on its plane only to rounding, and
// the pieces' caps must still be bounded by every face of the piece they cut, so the volumes add up.
TEST(MeshBooleanTest, RepeatedSplitsOfASphereKeepTheVolume)
{
    MeshPtr sphere(new MeshObject);
    meshBuildSphere(sphere.get(), 1, 16);
    const double whole = worldVolume(sphere.get());
    const Vec3 planes[] = {{0.3f, 0.8f, 0.52f}, {0.9f, -0.2f, 0.4f}, {-0.1f, 0.5f, -0.85f}, {0.6f, 0.6f, -0.3f}};
    std::vector<MeshPtr> pieces;
    pieces.emplace_back(meshClone(sphere.get()));
    for (const Vec3& n : planes) {
        SCOPED_TRACE(testing::Message() << "plane " << n.x << "," << n.y << "," << n.z);
        std::vector<MeshPtr> next;
        for (const MeshPtr& p : pieces) {
            MeshObject *first = nullptr, *second = nullptr;
            meshSplitByPlane(p.get(), n.x, n.y, n.z, &first, &second);
            next.emplace_back(first);
            if (second != nullptr)
                next.emplace_back(second);
        }
        pieces = std::move(next);
        double sum = 0;
        for (const MeshPtr& p : pieces) {
            const double v = worldVolume(p.get());
            EXPECT_GT(v * whole, 0.0);
            sum += v;
        }
        EXPECT_NEAR(sum, whole, 1e-3 * std::fabs(whole));
    }
}
