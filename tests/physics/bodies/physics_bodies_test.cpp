/*
 * Checks how a physics world keeps its fixed-size tables of bodies and planes. The tests build a
 * fresh world, insert bodies from a BodySet or planes by their coefficients, and then read the
 * arrays and counts directly. They cover slot order after removal, the choice and clearing of a
 * support body, and the refusal of entries that do not fit or are not finite.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../physics_test_bodies.h"
#include "physics/bodies/physics_bodies.h"

TEST(PhysicsBodies, RemovalMovesTheLastBodyIntoTheHole)
{
    WorldPtr w = makeWorld();
    BodySet set;
    PhysicsBody& a = set.sphere({0, 0, 0}, 1);
    PhysicsBody& b = set.sphere({10, 0, 0}, 1);
    PhysicsBody& c = set.sphere({20, 0, 0}, 1);
    for (PhysicsBody* body : {&a, &b, &c})
        ASSERT_EQ(physicsAddBodyToWorld(w.get(), body), 1);

    physicsRemoveBodyFromWorld(w.get(), &c); // the last one: only the count changes
    EXPECT_EQ(w->bodyCount, 2);
    EXPECT_EQ(w->bodies[0], &a);
    EXPECT_EQ(w->bodies[1], &b);

    physicsAddBodyToWorld(w.get(), &c);
    // The list a, b, c becomes c, b: the last entry fills slot 0, so removal does not keep the
    // order.
    physicsRemoveBodyFromWorld(w.get(), &a);
    EXPECT_EQ(w->bodyCount, 2);
    EXPECT_EQ(w->bodies[0], &c);
    // The body now sits in slot 0, so `index` cannot be used to find a body's slot after a
    // removal.
    EXPECT_EQ(c.index, 2); // not rewritten
    EXPECT_EQ(physicsWorldHasBody(w.get(), &a), 0);
    EXPECT_EQ(physicsWorldHasBody(w.get(), &c), 1);

    physicsRemoveBodyFromWorld(w.get(), &a); // not listed: nothing changes
    EXPECT_EQ(w->bodyCount, 2);
    EXPECT_EQ(w->bodies[1], &b);
}

TEST(PhysicsBodies, SupportIsTheLargestTouchingBodyAndIsClearedOnRemoval)
{
    WorldPtr w = makeWorld();
    BodySet set;
    PhysicsBody& left = set.sphere({-1.5f, 0, 0}, 1);
    PhysicsBody& right = set.sphere({1.5f, 0, 0}, 1);
    PhysicsBody& far = set.sphere({40, 0, 0}, 5);
    PhysicsBody& linked = set.sphere({0, -1, 0}, 3);
    physicsAddBodyToWorld(w.get(), &left);
    physicsAddBodyToWorld(w.get(), &right);
    physicsAddBodyToWorld(w.get(), &far);
    physicsInsertBody(w.get(), &linked, 1);
    EXPECT_EQ(linked.linked, 1);

    // Touches left, right and the larger linked body; equal radii keep the earlier one.
    PhysicsBody& top = set.sphere({0, -1.2f, 0}, 1);
    // The centres of top and left are sqrt(1.5² + 1.2²), about 1.92, apart, less than the radius
    // sum of 2. The linked body has radius 3 and overlaps too, yet it is passed over as a support.
    physicsAddBodyToWorld(w.get(), &top);
    EXPECT_EQ(top.supportBody, &left);

    // A larger touching body wins over earlier smaller ones.
    PhysicsBody& big = set.sphere({0, -3.5f, 0}, 1.5f);
    physicsAddBodyToWorld(w.get(), &big);
    PhysicsBody& top2 = set.sphere({0, -1.2f, 0}, 1);
    // The distance to big is 2.3, within 1.5 + 1, and its radius beats the 1 of the others.
    physicsAddBodyToWorld(w.get(), &top2);
    EXPECT_EQ(top2.supportBody, &big);

    physicsRemoveBodyFromWorld(w.get(), &left);
    // top rested on left, so its pointer must be cleared rather than left on a body outside the
    // world.
    for (int32_t i = 0; i < w->bodyCount; ++i)
        EXPECT_NE(w->bodies[i]->supportBody, &left);
}

TEST(PhysicsBodies, InsertionRaisesTopLevel)
{
    WorldPtr w = makeWorld();
    BodySet set;
    physicsAddBodyToWorld(w.get(), &set.sphere({0, 5, 0}, 1));
    EXPECT_EQ(w->topLevel, 15.0f);
    // A body at y = -30 must not pull the level back down from 15.
    physicsAddBodyToWorld(w.get(), &set.sphere({3, -30, 0}, 1));
    EXPECT_EQ(w->topLevel, 15.0f);
}

TEST(PhysicsBodies, TablesRefuseEntriesPastTheirCapacity)
{
    WorldPtr w = makeWorld();
    BodySet set;
    PhysicsBody& body = set.body({0, 0, 0}); // no shape: insertion tests nothing
    // The same body is added over and over: duplicates are accepted, so one body can fill the
    // table.
    for (int32_t i = 0; i < PHYSICS_MAX_STEP_BODIES; ++i)
        ASSERT_EQ(physicsAddBodyToWorld(w.get(), &body), 1);
    PhysicsBody& extra = set.body({0, 0, 0});
    EXPECT_EQ(physicsAddBodyToWorld(w.get(), &extra), 0);
    EXPECT_EQ(w->bodyCount, PHYSICS_MAX_STEP_BODIES);
    EXPECT_EQ(extra.index, 0); // untouched

    // A successful add returns the plane's slot; a full table returns -1.
    for (int32_t i = 0; i < PHYSICS_MAX_PLANES; ++i)
        ASSERT_EQ(physicsAddPlane(w.get(), 0, -1, 0, float(i), 0.3f, 0.3f), i);
    EXPECT_EQ(physicsAddPlane(w.get(), 0, -1, 0, 0, 0.3f, 0.3f), -1);
    EXPECT_EQ(w->planeCount, PHYSICS_MAX_PLANES);
}

TEST(PhysicsBodies, PlanesAreStoredNormalisedAndWaterPlanesNegative)
{
    WorldPtr w = makeWorld();
    // The normal has length 2, so all four coefficients are halved: b = -2 becomes -1 and d = 4
    // becomes 2.
    EXPECT_EQ(physicsAddPlane(w.get(), 0, -2, 0, 4, 0.5f, 0.25f), 0);
    // Water planes share the table with ordinary ones, so this takes slot 1. Only the sign of the
    // stored response, -0.7 here, sets it apart.
    EXPECT_EQ(physicsAddWaterPlane(w.get(), 0, 0, 3, 0, 0.7f, 0.1f), 1);
    EXPECT_EQ(physicsAddPlane(w.get(), 0, std::numeric_limits<float>::quiet_NaN(), 0, 0, 0.3f, 0.3f), -1);
    EXPECT_EQ(w->planeCount, 2);
    EXPECT_FLOAT_EQ(w->planes[0].b, -1.0f);
    EXPECT_FLOAT_EQ(w->planes[0].d, 2.0f);
    EXPECT_EQ(w->planeResponse[0], 0.5f);
    EXPECT_EQ(w->planeFriction[0], 0.25f);
    EXPECT_FLOAT_EQ(w->planes[1].c, 1.0f);
    EXPECT_EQ(w->planeResponse[1], -0.7f);
}
