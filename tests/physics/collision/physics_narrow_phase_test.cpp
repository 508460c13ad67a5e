#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "../physics_test_bodies.h"
#include "mesh/collision/deform_lattice.h"
#include "physics/bodies/physics_bodies.h"
#include "physics/collision/physics_box_box.h"
#include "physics/collision/physics_contact.h"
#include "physics/collision/physics_convex.h"
#include "physics/collision/physics_tree_sphere.h"
#include "physics/physics_math.h"
#include "physics/physics_settings.h"

namespace {

struct PhysicsNarrowPhase : ::testing::Test {
    WorldPtr w = makeWorld();
    BodySet set;
    ~PhysicsNarrowPhase() override { collisionEnvelope.store(0.0f); }

    int32_t add(PhysicsBody& b)
    {
        // Listed directly: insertion would run pair tests of its own.
        b.index = w->bodyCount;
        w->bodies[w->bodyCount++] = &b;
        return b.index;
    }
    PhysicsContactList& list(int32_t thread = 0) { return w->threadContacts[thread]; }
    std::vector<PhysicsContact> take(int32_t thread = 0)
    {
        std::vector<PhysicsContact> out;
        for (auto* n = list(thread).first; n != nullptr; n = n->next)
            out.push_back(n->value);
        listFreeAllNodes(list(thread));
        return out;
    }
    int32_t pair(int32_t a, int32_t b, int32_t mode, int32_t thread = 0)
    {
        return physicsCollideBodyPair(w.get(), a, b, mode, thread);
    }
};

// A one-triangle convex body (its corners in world space, the body at the origin).
PhysicsBody& triangleBody(BodySet& set, Vec3 a, Vec3 b, Vec3 c)
{
    MeshObject* m = new MeshObject;
    meshAllocArrays(m, 3, 1);
    m->vertices[0].position = a;
    m->vertices[1].position = b;
    m->vertices[2].position = c;
    faceSetVertexIndices(m->faces[0], 0, 1, 2);
    meshRelinkFaceVertices(m);
    meshCalculateNormals(m, -1);
    return set.convex({0, 0, 0}, m, {3, 3, 3});
}

} // namespace

TEST_F(PhysicsNarrowPhase, SpherePairs)
{
    struct Row {
        Vec3 second;
        int32_t touch;
        Vec3 normal;
    };
    const Row rows[] = {
        {{2, 0, 0}, 0, {}},            // centre distance equals the radii: apart
        {{1.5f, 0, 0}, 1, {-1, 0, 0}}, // closer: the normal points from the second toward the first
        {{0, 0, 0}, 1, {0, -1, 0}},    // same centre: a defined normal
    };
    for (const Row& row : rows) {
        const int32_t a = add(set.sphere({0, 0, 0}, 1));
        const int32_t b = add(set.sphere(row.second, 1));
        EXPECT_EQ(pair(a, b, 0), row.touch);
        EXPECT_EQ(list().count, 0);
        EXPECT_EQ(pair(a, b, 1), row.touch);
        const std::vector<PhysicsContact> c = take();
        ASSERT_EQ(int32_t(c.size()), row.touch);
        if (row.touch == 0)
            continue;
        EXPECT_NEAR(c[0].normal.x, row.normal.x, 1e-4f);
        EXPECT_NEAR(c[0].normal.y, row.normal.y, 1e-4f);
        EXPECT_NEAR(c[0].point.x, -row.normal.x, 1e-4f); // the first sphere's surface facing the second
        EXPECT_EQ(c[0].otherKind, PHYSICS_CONTACT_BODY);
        EXPECT_EQ(c[0].otherIndex, b);
    }
}

TEST_F(PhysicsNarrowPhase, ShapelessBodiesAndBadArgumentsNeverTouch)
{
    const int32_t none = add(set.body({0, 0, 0}));
    const int32_t ball = add(set.sphere({0, 0, 0}, 1));
    const int32_t box = add(set.box({0, 0, 0}, {1, 1, 1}));
    for (int32_t mode : {0, 1}) {
        for (int32_t other : {ball, box, none}) {
            EXPECT_EQ(pair(none, other, mode), 0);
            EXPECT_EQ(pair(other, none, mode), 0);
        }
        EXPECT_EQ(pair(ball, 9, mode), 0);
        EXPECT_EQ(pair(ball, box, mode, 32), 0);
        EXPECT_EQ(pair(-1, box, mode), 0);
    }
    EXPECT_EQ(list().count, 0);
}

TEST_F(PhysicsNarrowPhase, SphereFirstAgainstACompoundBody)
{
    const int32_t box = add(set.box({0, 0, 0}, {1, 1, 1}));
    const int32_t near = add(set.sphere({0, -1.4f, 0}, 0.5f));
    const int32_t far = add(set.sphere({0, -3, 0}, 0.5f));
    physicsAppendContact(list()) = PhysicsContact{1.5f, {1, 2, 3}, {4, 5, 6}, 1, 7};

    // Apart: the list keeps exactly its earlier contact.
    EXPECT_EQ(pair(far, box, 1), 0);
    ASSERT_EQ(list().count, 1);

    EXPECT_EQ(pair(near, box, 1), 1);
    const std::vector<PhysicsContact> c = take();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].otherIndex, 7); // earlier contacts are left as they were
    EXPECT_EQ(c[0].normal.x, 1.0f);
    EXPECT_EQ(c[1].otherIndex, box);
    EXPECT_FLOAT_EQ(c[1].normal.y, -1.0f); // toward the sphere
    EXPECT_FLOAT_EQ(c[1].point.y, -1.0f);
}

TEST_F(PhysicsNarrowPhase, TreeAgainstSphere)
{
    const int32_t box = add(set.box({0, 0, 0}, {1, 1, 1}));
    struct Row {
        const char* name;
        Vec3 centre;
        float envelope;
        std::vector<Vec3> points; // expected contact points, in order
    };
    const Row rows[] = {
        // Resting on the middle of a face: one contact straight below the centre.
        {"face", {0.2f, -1.4f, 0.1f}, 0.0f, {{0.2f, -1.0f, 0.1f}}},
        // Beside a corner: where the three edges at the corner cross the sphere.
        {"corner", {1.2f, 1.2f, 1.2f}, 0.0f, {{0.78769f, 1, 1}, {1, 0.78769f, 1}, {1, 1, 0.78769f}}},
        // A little short of the face, reached through the envelope.
        {"envelope", {0, -1.55f, 0}, 0.1f, {{0, -1.1f, 0}}},
        // Centre inside the box: no face contact, only the centre line along x.
        {"inside", {0.9f, 0, 0}, 0.0f, {{0.4f, 0, 0}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        collisionEnvelope.store(row.envelope);
        const int32_t ball = add(set.sphere(row.centre, 0.5f));
        EXPECT_EQ(pair(box, ball, 0), 1);
        EXPECT_EQ(list().count, 0);
        EXPECT_EQ(pair(box, ball, 1), 1);
        const std::vector<PhysicsContact> c = take();
        ASSERT_EQ(c.size(), row.points.size());
        for (size_t i = 0; i < c.size(); ++i) {
            EXPECT_NEAR(c[i].point.x, row.points[i].x, 1e-4f);
            EXPECT_NEAR(c[i].point.y, row.points[i].y, 1e-4f);
            EXPECT_NEAR(c[i].point.z, row.points[i].z, 1e-4f);
            EXPECT_EQ(c[i].otherIndex, ball);
        }
        if (std::string(row.name) == "face") {
            EXPECT_EQ(c[0].normal.y, 1.0f); // the inward face normal
        }
        if (std::string(row.name) == "inside") {
            EXPECT_NEAR(c[0].normal.x, -1.0f, 1e-6f);
        }
    }
}

TEST_F(PhysicsNarrowPhase, BoxAgainstBox)
{
    const int32_t large = add(set.box({0, 0, 0}, {2, 2, 2}));
    const int32_t inside = add(set.box({0.2f, 0, 0}, {0.5f, 0.5f, 0.5f}, quatAxis({1, 1, 0}, 30)));
    const int32_t above = add(set.box({0, -2.6f, 0}, {0.5f, 0.5f, 0.5f}));

    // Wholly inside: no segment crosses a face.
    for (int32_t mode : {0, 1}) {
        EXPECT_EQ(pair(inside, large, mode), 0);
        EXPECT_EQ(pair(large, inside, mode), 0);
    }
    // A gap of 0.1 facing the middle of the top face: apart without envelope, touching with 0.1.
    EXPECT_EQ(pair(above, large, 1), 0);
    collisionEnvelope.store(0.1f);
    EXPECT_EQ(pair(above, large, 0), 1);
    EXPECT_EQ(list().count, 0);
    EXPECT_EQ(pair(above, large, 1), 1);
    const std::vector<PhysicsContact> c = take();
    // The small box's four side edges and eight side diagonals cross the large box's top face (normal
    // toward the small box); the large box's two top diagonals cross the small box's four side faces
    // (normal into the small box).
    ASSERT_EQ(c.size(), 20u);
    int32_t fromTop = 0;
    for (const PhysicsContact& k : c) {
        fromTop += k.normal.y == -1.0f;
        EXPECT_NEAR(k.point.y, -2.1f, 1e-5f);
        EXPECT_EQ(k.otherIndex, large);
        EXPECT_EQ(k.depth, 0.0f);
    }
    EXPECT_EQ(fromTop, 12);
    EXPECT_LT(c[12].normal.x * c[12].point.x + c[12].normal.z * c[12].point.z, 0.0f);
}

TEST_F(PhysicsNarrowPhase, ConvexEdgeCrossings)
{
    PhysicsBody& floor = triangleBody(set, {-2, 0, -2}, {2, 0, -2}, {0, 0, 3});
    const int32_t f = add(floor);
    struct Row {
        const char* name;
        Vec3 a, b, c;
        int32_t crossings;
    };
    const Row rows[] = {
        {"through", {0, -1, 0}, {0, 1, 0}, {0.5f, 1, 0}, 2},
        {"coplanar", {-1, 0, 0}, {1, 0, 0}, {0, 0, 1}, 0},
        {"end on the plane", {0, 0, 0}, {0, 1, 0}, {0.5f, 1, 0}, 0},
        {"on the border", {0, -1, -2}, {0, 1, -2}, {0, 1, -5}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const int32_t e = add(triangleBody(set, row.a, row.b, row.c));
        EXPECT_EQ(physicsConvexEdgeContacts(w.get(), e, 0, f, 0, 0, 0), row.crossings > 0 ? 1 : 0);
        EXPECT_EQ(physicsConvexEdgeContacts(w.get(), e, 0, f, 0, 1, 0), row.crossings > 0 ? 1 : 0);
        EXPECT_EQ(physicsConvexEdgeContactsReverse(w.get(), f, 0, e, 0, 1, 1), row.crossings > 0 ? 1 : 0);
        const std::vector<PhysicsContact> forward = take(0), reverse = take(1);
        ASSERT_EQ(int32_t(forward.size()), row.crossings);
        ASSERT_EQ(int32_t(reverse.size()), row.crossings);
        for (int32_t i = 0; i < row.crossings; ++i) {
            EXPECT_EQ(forward[i].point.y, 0.0f);
            EXPECT_EQ(forward[i].otherIndex, f);
            EXPECT_EQ(reverse[i].otherIndex, e);
            EXPECT_EQ(reverse[i].normal.y, -forward[i].normal.y);
        }
    }
}

TEST_F(PhysicsNarrowPhase, ConvexCandidatesFollowDistanceAndLattice)
{
    PhysicsBody& a = set.convex({0, 0, 0}, octahedronMesh(1), {1, 1, 1});
    PhysicsBody& b = set.convex({1.5f, 0, 0}, octahedronMesh(1), {1, 1, 1});
    physicsSetBodyRadius(&a, 1);
    physicsSetBodyRadius(&b, 1);
    const int32_t ia = add(a), ib = add(b);
    for (int32_t f = 0; f < 8; ++f) // the fixture's faces face outwards
        EXPECT_GT(vec3Dot(a.convexMesh->faces[f].worldNormal, faceCollisionCentre(a.convexMesh->faces[f])), 0.0f);

    // Without lattices, exactly the four faces of a on the +x side are near b.
    EXPECT_EQ(physicsCollideConvexConvex(w.get(), ia, ib, 0, 3), 1);
    for (int32_t f = 0; f < 8; ++f)
        EXPECT_EQ(a.convexFaceMarks[f].workerMarks[3], faceCollisionCentre(a.convexMesh->faces[f]).x > 0 ? 1 : 0);
    EXPECT_EQ(list(3).count, 0);

    // A lattice whose only cell is far from b makes no candidate, whatever the face distances.
    physicsSetBodyRadius(&b, 0.7f);
    a.deformLattice = new DeformLattice{};
    a.deformLattice->nx = a.deformLattice->ny = a.deformLattice->nz = 1;
    a.deformLattice->cells[0].cellRadius = 0.1f;
    physicsUpdateBodyWorldFrame(&a);
    EXPECT_EQ(physicsCollideConvexConvex(w.get(), ia, ib, 1, 3), 0);
    for (int32_t f = 0; f < 8; ++f)
        EXPECT_EQ(a.convexFaceMarks[f].workerMarks[3], 0);
    EXPECT_EQ(list(3).count, 0);
}

TEST_F(PhysicsNarrowPhase, MeshPairsUseTheBoxTestUnlessBothAreConvex)
{
    // Boxes that cross at a corner around octahedra that stay apart.
    PhysicsBody& a = set.convex({0, 0, 0}, octahedronMesh(1), {1, 1, 1});
    PhysicsBody& b = set.convex({1.8f, 1.8f, 0}, octahedronMesh(1), {1, 1, 1});
    const int32_t ia = add(a), ib = add(b);
    EXPECT_EQ(pair(ia, ib, 0), 0);
    b.convex = 0;
    EXPECT_EQ(pair(ia, ib, 0), 1);
    EXPECT_EQ(pair(ia, ib, 1), 1);
    for (const PhysicsContact& c : take())
        EXPECT_EQ(c.otherIndex, ib);

    // Both convex with boxes apart: the detailed test does not run (its marks stay as they were).
    b.convex = 1;
    b.position = {5, 0, 0};
    physicsUpdateBodyWorldFrame(&b);
    a.convexFaceMarks[0].workerMarks[4] = 7;
    EXPECT_EQ(pair(ia, ib, 1, 4), 0);
    EXPECT_EQ(a.convexFaceMarks[0].workerMarks[4], 7);
    b.position = {1.5f, 0, 0};
    physicsUpdateBodyWorldFrame(&b);
    EXPECT_EQ(pair(ia, ib, 1, 4), 1);
    EXPECT_NE(a.convexFaceMarks[0].workerMarks[4], 7);
    take(4);
}

namespace {

Quat randomOrientation(std::mt19937& rng)
{
    std::normal_distribution<float> g(0.0f, 1.0f);
    Quat q{g(rng), g(rng), g(rng), g(rng)};
    quatNormalize(q);
    return q;
}

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

enum RandomShape { SPHERE, BOX, CONVEX };

struct RandomRoute {
    RandomShape first, second;
};

struct PhysicsNarrowPhaseRandom : PhysicsNarrowPhase, ::testing::WithParamInterface<RandomRoute> {};

// Random placed pairs of each route (convex bodies are closed sphere meshes with their built boxes):
// the touch result does not depend on the order, mode 0 leaves the list byte-equal, and mode 1
// contacts are finite, unit, name the second body and point toward the first body where they touch.
TEST_P(PhysicsNarrowPhaseRandom, PairsAreSymmetricAndWellFormed)
{
    const RandomRoute route = GetParam();
    std::mt19937 rng(51);
    std::uniform_real_distribution<float> pos(-1.6f, 1.6f), size(0.3f, 1.0f);
    PhysicsBody* bodies[2];
    for (int k = 0; k < 2; ++k) {
        const float s = 0.7f;
        switch (k == 0 ? route.first : route.second) {
        case SPHERE: bodies[k] = &set.sphere({0, 0, 0}, s); break;
        case BOX: bodies[k] = &set.box({0, 0, 0}, {s, s, s}); break;
        case CONVEX: bodies[k] = &convexFromMesh(set, {0, 0, 0}, sphereMesh(s, 5)); break;
        }
    }
    const int32_t a = add(*bodies[0]), b = add(*bodies[1]);
    int touches = 0;
    for (int trial = 0; trial < 10000; ++trial) {
        collisionEnvelope.store(trial % 4 == 0 ? 0.05f : 0.0f);
        for (int k = 0; k < 2; ++k) {
            PhysicsBody& body = *bodies[k];
            body.position = k == 0 ? Vec3{0, 0, 0} : Vec3{pos(rng), pos(rng), pos(rng)};
            body.orientation = randomOrientation(rng);
            const float s = size(rng);
            if (body.shapeKind == PHYSICS_SHAPE_SPHERE)
                body.radius = s;
            else if (body.shapeKind == PHYSICS_SHAPE_COMPOUND)
                const_cast<ObbTreeNode*>(body.obbTree)->halfExtent = {s, size(rng), size(rng)};
            physicsUpdateBodyWorldFrame(&body);
        }
        PhysicsContactList& l = list(5);
        physicsAppendContact(l) = PhysicsContact{0.5f, {1, 0, 0}, {2, 2, 2}, 3, 99};
        const PhysicsContact before = l.first->value;
        const int32_t ab = pair(a, b, 0, 5);
        const int32_t ba = pair(b, a, 0, 5);
        ASSERT_EQ(ab, ba) << trial;
        ASSERT_EQ(l.count, 1);
        ASSERT_EQ(l.first, l.last);
        ASSERT_EQ(std::memcmp(&before, &l.first->value, sizeof before), 0);
        touches += ab;

        const int32_t contacted = pair(a, b, 1, 5);
        if (contacted == 1) {
            ASSERT_EQ(ab, 1) << trial;
        }
        ASSERT_EQ(l.count > 1, contacted == 1) << trial;
        const Vec3 towardFirst = bodies[0]->position - bodies[1]->position;
        for (auto* n = l.first->next; n != nullptr; n = n->next) {
            const PhysicsContact& c = n->value;
            ASSERT_TRUE(finite(c.normal) && finite(c.point)) << trial;
            ASSERT_NEAR(vec3Length(c.normal), 1.0f, 1e-3f) << trial;
            ASSERT_EQ(c.otherIndex, b);
            ASSERT_EQ(c.otherKind, PHYSICS_CONTACT_BODY);
            // At the contact point the normal leaves the second body or enters the first (both
            // bodies are centred on their positions).
            const bool leavesSecond = vec3Dot(c.normal, c.point - bodies[1]->position) > 1e-4f;
            const bool entersFirst = vec3Dot(c.normal, c.point - bodies[0]->position) < -1e-4f;
            ASSERT_TRUE(leavesSecond || entersFirst) << trial;
            if (route.first == SPHERE && route.second == SPHERE) {
                ASSERT_GT(vec3Dot(c.normal, towardFirst), 0.0f) << trial;
            }
        }
        listFreeAllNodes(l);
    }
    EXPECT_GT(touches, 500);
    EXPECT_LT(touches, 9500);
}

std::string routeName(const ::testing::TestParamInfo<RandomRoute>& info)
{
    static const char* const names[] = {"Sphere", "Box", "Convex"};
    return std::string(names[info.param.first]) + names[info.param.second];
}

INSTANTIATE_TEST_SUITE_P(Routes, PhysicsNarrowPhaseRandom,
                         ::testing::Values(RandomRoute{SPHERE, SPHERE}, RandomRoute{SPHERE, BOX}, RandomRoute{BOX, BOX},
                                           RandomRoute{CONVEX, CONVEX}, RandomRoute{BOX, CONVEX}),
                         routeName);
