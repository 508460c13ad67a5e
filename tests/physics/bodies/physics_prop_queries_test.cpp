/*
 * Checks the queries that tell whether a prop touches the static floor, another listed body or one
 * given prop. The fixture puts a floor mesh into environment 0, and prop() adds a cube and gives
 * it a sphere body in that environment. Tests then move bodies by writing `position` directly and
 * rely on the query to refresh the world matrix before it tests. The answers depend on the body
 * being listed in the world and, in the last test, on `stepDone`.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "../physics_scene_fixture.h"
#include "physics/bodies/physics_bodies.h"
#include "physics/bodies/physics_prop_queries.h"
#include "physics/collision/physics_static.h"

namespace {

// A 20 x 20 floor at y = 0 whose faces look up (-y) into the free space of the y-down world.
MeshObject* floorGrid()
{
    MeshObject* m = new MeshObject;
    meshBuildGrid(m, 20, 20, 2);
    for (int32_t f = 0; f < m->faceCount; ++f) {
        MeshFace& face = m->faces[f];
        // Swapping two corners reverses the winding; p1 and p2 go with them, and the normal is
        // negated to agree with the new winding.
        std::swap(face.v1, face.v2);
        std::swap(face.p1, face.p2);
        face.normal = {-face.normal.x, -face.normal.y, -face.normal.z};
    }
    return m;
}

} // namespace

class PhysicsPropQueries : public PhysicsSceneTest {
protected:
    PhysicsWorld* w = nullptr;
    MeshObject* floor = nullptr;
    void SetUp() override
    {
        PhysicsSceneTest::SetUp();
        w = environment(0);
        floor = placeWorld(0, floorGrid(), {0, 0, 0});
        physicsAddStaticMesh(w, floor, 0.5f, 0.3f, 4);
        // Set before prop() runs, because the shape is needed when the body is created.
        for (int32_t n = 0; n < 3; ++n)
            scene->propShapes[n] = 4; // spheres
    }
    PhysicsBody* prop(int32_t n, Vec3 p)
    {
        addedCube(n, p);
        EXPECT_TRUE(physicsCreatePropBody(scene, 0, n));
        return scene->propBodies[n];
    }
};

TEST_F(PhysicsPropQueries, EnvironmentAnswersWhetherThePropTouchesAStaticMesh)
{
    PhysicsBody* b = prop(0, {0, -1.5f, 0}); // radius sqrt(3) reaches below the floor
    EXPECT_EQ(physicsPropCollidingEnv(scene, 0, 0), 1);
    // The sphere's lowest point is now at about y = -3.27, clear of the floor at 0. The matrix is
    // still the old one until the query runs.
    b->position = {0, -5, 0};
    EXPECT_EQ(physicsPropCollidingEnv(scene, 0, 0), 0);
    EXPECT_EQ(b->worldMatrix.m[13], -5.0f); // refreshed before the test
}

TEST_F(PhysicsPropQueries, ObjectsAndPropAnswerForOtherListedBodies)
{
    prop(0, {0, -5, 0});
    EXPECT_EQ(physicsPropCollidingObjs(scene, 0, 0), 0); // alone in its environment
    PhysicsBody* far = prop(1, {10, -5, 0});
    EXPECT_EQ(physicsPropCollidingObjs(scene, 0, 0), 0);
    EXPECT_EQ(physicsPropCollidingProp(scene, 0, 0, 1), 0);
    // Two spheres of radius sqrt(3) touch below a distance of about 3.46: 10 apart they miss, 2
    // apart they overlap. At y = -5 the floor plays no part.
    far->position = {2, -5, 0};
    EXPECT_EQ(physicsPropCollidingObjs(scene, 0, 0), 1);
    EXPECT_EQ(physicsPropCollidingProp(scene, 0, 0, 1), 1);
    EXPECT_EQ(far->worldMatrix.m[12], 2.0f);
}

TEST_F(PhysicsPropQueries, APropNotListedAnswersZeroWithoutTouchingAnything)
{
    PhysicsBody* a = prop(0, {0, -1.5f, 0});
    PhysicsBody* b = prop(1, {1, -1.5f, 0});
    // The body stays in the scene's prop table and leaves only the world's list, which is what the
    // queries go by.
    physicsRemoveBodyFromWorld(w, a);
    a->position = {3, 3, 3};
    EXPECT_EQ(physicsPropCollidingEnv(scene, 0, 0), 0);
    EXPECT_EQ(physicsPropCollidingObjs(scene, 0, 0), 0);
    EXPECT_EQ(physicsPropCollidingProp(scene, 0, 0, 1), 0);
    // One unlisted prop is enough for a 0, in either argument order.
    EXPECT_EQ(physicsPropCollidingProp(scene, 0, 1, 0), 0);
    EXPECT_EQ(a->worldMatrix.m[12], 0.0f); // not refreshed
    EXPECT_EQ(physicsPropCollidingEnv(scene, 0, 1), 1);
    EXPECT_EQ(b->worldMatrix.m[12], 1.0f);
    // Numbers out of range and environments without world.
    for (auto [env, n] : {std::pair{1, 1}, {-1, 1}, {SCENE_OBJECTS, 1}, {0, -1}, {0, SCENE_OBJECTS}, {0, 7}})
        EXPECT_EQ(physicsPropCollidingEnv(scene, env, n), 0);
}

TEST_F(PhysicsPropQueries, AQueryWaitsForAThreadedStep)
{
    prop(0, {0, -1.5f, 0});
    // Marks a step as still running; the query has to wait until this is set again.
    w->stepDone = 0;
    std::atomic<bool> ended{false};
    std::thread step([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Set before `stepDone`, so a query that waited properly must find it true.
        ended = true;
        w->stepDone = 1;
    });
    EXPECT_EQ(physicsPropCollidingEnv(scene, 0, 0), 1);
    EXPECT_TRUE(ended.load());
    step.join();
}
