/*
 * Checks the narrow test of one body against one plane, for spheres, compound boxes and convex
 * meshes. Each test places a body by height, adds it to the world and passes its index to the
 * plane test in mode 0, which only answers hit or no hit, or mode 1, which also appends contacts.
 * Free space lies towards -y, so a larger y means deeper. Contacts pile up in one worker's list
 * across runs, so a test empties it before counting afresh and before it ends.
 */
#include <gtest/gtest.h>

#include "../physics_test_bodies.h"
#include "physics/bodies/physics_bodies.h"
#include "physics/collision/physics_planes.h"
#include "physics/physics_settings.h"

namespace {

// A floor at y = 0 (free space towards -y) and the envelope restored after each test.
struct PhysicsPlanes : ::testing::Test {
    WorldPtr w = makeWorld();
    BodySet set;
    PhysicsPlanes() { physicsAddPlane(w.get(), 0, -1, 0, 0, 0.3f, 0.3f); }
    ~PhysicsPlanes() override { collisionEnvelope.store(0.0f); }

    int32_t add(PhysicsBody& b)
    {
        physicsAddBodyToWorld(w.get(), &b);
        return b.index;
    }
    PhysicsContactList& contacts() { return w->threadContacts[2]; }
    // The last argument picks the worker whose list receives the contacts; it must match the index
    // in contacts().
    int32_t run(int32_t body, int32_t mode) { return physicsCollideBodyPlanes(w.get(), body, 0, mode, 2); }
};

} // namespace

TEST_F(PhysicsPlanes, SphereWithinTheEnvelopeTouchesOnlyInContactMode)
{
    collisionEnvelope.store(0.1f);
    const int32_t near = add(set.sphere({0, -1.05f, 0}, 1));
    EXPECT_EQ(run(near, 0), 0);
    EXPECT_EQ(contacts().count, 0);
    EXPECT_EQ(run(near, 1), 1);
    ASSERT_EQ(contacts().count, 1);
    const PhysicsContact& c = contacts().first->value;
    // Depth is radius minus distance, 1 - 1.05 = -0.05: negative means a gap still inside the 0.1
    // envelope.
    EXPECT_NEAR(c.depth, -0.05f, 1e-6f);
    EXPECT_EQ(c.normal.y, -1.0f);
    // The point is the sphere's own lowest point, -1.05 + 1, not its foot on the plane.
    EXPECT_NEAR(c.point.y, -0.05f, 1e-6f);
    EXPECT_EQ(c.otherKind, PHYSICS_CONTACT_PLANE);
    EXPECT_EQ(c.otherIndex, 0);

    collisionEnvelope.store(0.0f);
    const int32_t exact = add(set.sphere({0, -1, 0}, 1));
    EXPECT_EQ(run(exact, 0), 0);
    EXPECT_EQ(run(exact, 1), 0);
    // Still the contact of the first sphere, as the list was not emptied: the exact touch added
    // none.
    EXPECT_EQ(contacts().count, 1);
    listFreeAllNodes(contacts());
}

TEST_F(PhysicsPlanes, CompoundBoxCornersWithinTheEnvelopeGiveNegativeDepths)
{
    collisionEnvelope.store(0.1f);
    const int32_t box = add(set.box({0, -1.05f, 0}, {1, 1, 1}));
    EXPECT_EQ(run(box, 0), 0);
    EXPECT_EQ(run(box, 1), 1);
    ASSERT_EQ(contacts().count, 4); // the four lower corners
    for (auto* n = contacts().first; n != nullptr; n = n->next) {
        EXPECT_NEAR(n->value.depth, -0.05f, 1e-6f);
        EXPECT_EQ(n->value.point.y, 0.0f); // the corner's foot on the plane
    }
    listFreeAllNodes(contacts());
}

TEST_F(PhysicsPlanes, CompoundCornerExactlyOnThePlaneIsNoHit)
{
    const int32_t box = add(set.box({0, -1, 0}, {1, 1, 1}));
    EXPECT_EQ(run(box, 0), 0);
    EXPECT_EQ(run(box, 1), 0);
    EXPECT_EQ(contacts().count, 0);
    // Sunk a little: every lower corner counts in contact mode, the first ends a test.
    const int32_t sunk = add(set.box({0, -0.5f, 0}, {1, 1, 1}));
    // The lower corners are at y = -0.5 + 1 = 0.5, behind the plane even with a zero envelope.
    EXPECT_EQ(run(sunk, 0), 1);
    EXPECT_EQ(contacts().count, 0);
    EXPECT_EQ(run(sunk, 1), 1);
    EXPECT_EQ(contacts().count, 4);
    listFreeAllNodes(contacts());
}

TEST_F(PhysicsPlanes, ConvexBodyGetsOneContactPerCrossingEdge)
{
    PhysicsBody& sunk = set.convex({0, -0.5f, 0}, octahedronMesh(1), {1, 1, 1});
    physicsSetBodyRadius(&sunk, 1.5f);
    const int32_t s = add(sunk);
    EXPECT_EQ(run(s, 0), 1);
    EXPECT_EQ(run(s, 1), 1);
    ASSERT_EQ(contacts().count, 4); // the four edges to the lowest vertex
    for (auto* n = contacts().first; n != nullptr; n = n->next) {
        // All four edges share the vertex at y = -0.5 + 1 = 0.5, hence one depth for all.
        EXPECT_NEAR(n->value.depth, 0.5f, 1e-6f);
        EXPECT_NEAR(n->value.point.y, 0.0f, 1e-6f);
    }
    listFreeAllNodes(contacts());

    // The lowest vertex exactly on the plane: no edge crosses.
    PhysicsBody& touching = set.convex({0, -1, 0}, octahedronMesh(1), {1, 1, 1});
    // A sphere of radius 1.5 would cross the plane 1 away, so the miss below is decided by the
    // mesh.
    physicsSetBodyRadius(&touching, 1.5f);
    const int32_t t = add(touching);
    EXPECT_EQ(run(t, 1), 0);
    EXPECT_EQ(contacts().count, 0);
}

TEST_F(PhysicsPlanes, BadIndicesAndShapelessBodiesGiveNothing)
{
    const int32_t none = add(set.body({0, 0, 0}));
    EXPECT_EQ(run(none, 1), 0);
    const int32_t ball = add(set.sphere({0, 0, 0}, 1));
    // The ball's centre is on plane 0, so only the bad plane, body or worker index makes these
    // three calls return 0.
    EXPECT_EQ(physicsCollideBodyPlanes(w.get(), ball, 1, 1, 0), 0);
    EXPECT_EQ(physicsCollideBodyPlanes(w.get(), 7, 0, 1, 0), 0);
    EXPECT_EQ(physicsCollideBodyPlanes(w.get(), ball, 0, 1, 32), 0);
    EXPECT_EQ(contacts().count, 0);
}
