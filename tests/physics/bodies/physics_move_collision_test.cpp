#include <gtest/gtest.h>

#include <cmath>

#include "../physics_scene_fixture.h"
#include "physics/bodies/physics_motion.h"
#include "physics/bodies/physics_move_collide.h"

namespace {

// The world box of the mesh's vertices (the scene keeps it current for its objects).
void worldBox(MeshObject* m)
{
    meshUpdateWorldCoords(m);
    for (int axis = 0; axis < 3; ++axis) {
        m->worldBounds[2 * axis] = 1e30f;
        m->worldBounds[2 * axis + 1] = -1e30f;
    }
    for (int32_t i = 0; i < m->vertexCount; ++i) {
        const float* p = &m->vertices[i].worldPosition.x;
        for (int axis = 0; axis < 3; ++axis) {
            m->worldBounds[2 * axis] = std::min(m->worldBounds[2 * axis], p[axis]);
            m->worldBounds[2 * axis + 1] = std::max(m->worldBounds[2 * axis + 1], p[axis]);
        }
    }
}

} // namespace

class PhysicsMoveCollision : public PhysicsSceneTest {
protected:
    MeshObject* mover = nullptr;
    void SetUp() override
    {
        PhysicsSceneTest::SetUp();
        mover = addedCube(0, {0, 0, 0}, 1, 1, 1);
    }
    void TearDown() override
    {
        PhysicsSceneTest::TearDown();
        EXPECT_EQ(moveCollisionCache.body, nullptr); // released with its scene
    }
    // A 1 x 4 x 4 block as world object n whose near face is the plane x = nearX (the inward
    // builder's winding turns the faces' fronts away from the block).
    MeshObject* wall(int32_t n, float nearX)
    {
        MeshObject* m = new MeshObject;
        meshBuildInwardCube(m, 1, 4, 4);
        placeWorld(n, m, {nearX + 0.5f, 0, 0});
        worldBox(m);
        return m;
    }
};

TEST_F(PhysicsMoveCollision, AMoveIntoFreeSpaceEndsAtTheTarget)
{
    MeshObject* far = wall(0, 10);
    mover->rotation = {0, 30, 0};
    physicsMoveObjectWithCollision(scene, 0, {0.5f, -0.25f, 0.125f});
    EXPECT_EQ(mover->position.x, 0.5f);
    EXPECT_EQ(mover->position.y, -0.25f);
    EXPECT_EQ(mover->position.z, 0.125f);
    EXPECT_NEAR(mover->rotation.x, 0.0f, 1e-3f);
    EXPECT_NEAR(mover->rotation.y, 30.0f, 1e-3f);
    EXPECT_NEAR(mover->rotation.z, 0.0f, 1e-3f);
    EXPECT_EQ(far->gatherMark, 0);
    EXPECT_EQ(moveCollisionCache.object, 0);
}

TEST_F(PhysicsMoveCollision, TheFirstCallMakesTheBodyFromTheObject)
{
    int32_t sentinel = 0;
    mover->linkChain = reinterpret_cast<PhysicsConstraint*>(&sentinel); // forgotten, never followed
    for (int32_t f = 0; f < mover->faceCount; ++f)
        mover->faces[f].tag = 5;
    MeshObject* near = wall(0, 1.2f);
    MeshObject* far = wall(1, 30);
    MeshObject* other = addedCube(1, {0, 40, 0});
    worldBox(other);
    for (MeshObject* m : {near, far, other, mover})
        m->gatherMark = 7;
    physicsMoveObjectWithCollision(scene, 0, {0.1f, 0, 0});
    EXPECT_EQ(mover->linkChain, nullptr);
    for (int32_t f = 0; f < mover->faceCount; ++f)
        EXPECT_EQ(mover->faces[f].tag, 0);
    const float r = mover->boundingRadius;
    EXPECT_NEAR(r, std::sqrt(0.75f), 1e-6f);
    EXPECT_FLOAT_EQ(mover->boundingVolume, 4.1887903f * r * r * r);
    EXPECT_EQ(near->gatherMark, 1);
    EXPECT_EQ(far->gatherMark, 0);
    EXPECT_EQ(other->gatherMark, 0);
    EXPECT_EQ(mover->gatherMark, 0);
    EXPECT_FLOAT_EQ(mover->worldBounds[1], 1.5f * r);
}

TEST_F(PhysicsMoveCollision, TheSameObjectReusesItsBodyAnotherGetsANewOne)
{
    physicsMoveObjectWithCollision(scene, 0, {0.5f, 0, 0});
    PhysicsBody* body = moveCollisionCache.body;
    ASSERT_NE(body, nullptr);
    body->velocity = {0.25f, 0, 0};
    physicsMoveObjectWithCollision(scene, 0, {0.5f, 0, 0});
    EXPECT_EQ(moveCollisionCache.body, body);
    EXPECT_EQ(body->velocity.x, 0.25f); // motion state kept between calls
    EXPECT_EQ(mover->position.x, 1.0f);

    addedCube(1, {0, 20, 0}, 1, 1, 1);
    physicsMoveObjectWithCollision(scene, 1, {0, 0, 1});
    EXPECT_EQ(moveCollisionCache.object, 1);
    EXPECT_EQ(scene->addedObjects[1]->position.z, 1.0f);
    physicsMoveObjectWithCollision(scene, SCENE_OBJECTS, {0, 0, 1}); // ignored
    physicsMoveObjectWithCollision(scene, 5, {0, 0, 1});
    EXPECT_EQ(moveCollisionCache.object, 1);
}

TEST_F(PhysicsMoveCollision, AMoveIntoAWallSlidesAlongIt)
{
    wall(0, 0.7f);
    // The cached body answers the static test as a sphere of radius 0.5, so the slide runs on the
    // sphere-against-face routine.
    physicsMoveObjectWithCollision(scene, 0, {0, 0, 0});
    PhysicsBody* body = moveCollisionCache.body;
    body->shapeKind = PHYSICS_SHAPE_SPHERE;
    body->radius = 0.5f;
    physicsMoveObjectWithCollision(scene, 0, {2, 0, 1});
    // Refused as a plain move; after the passes the wall-ward part is gone and the sideways part
    // stays (a free body would cover half the displacement).
    EXPECT_LT(mover->position.x, 0.25f);
    EXPECT_GT(mover->position.x, 0.0f);
    EXPECT_GT(mover->position.z, 0.2f);
    EXPECT_LT(mover->position.z, 0.5f);
    EXPECT_GT(body->velocity.z, 0.0f);
    const Vec3 before = mover->position;
    const Vec3 velocity = body->velocity;
    // The next call goes on with the velocity the body kept.
    physicsMoveObjectWithCollision(scene, 0, {2, 0, 0});
    EXPECT_EQ(moveCollisionCache.body, body);
    EXPECT_GT(mover->position.z, before.z + 0.5f * velocity.z);
    EXPECT_LT(mover->position.x, 0.25f);
}

// The cached convex body itself against the wall's static faces.
TEST_F(PhysicsMoveCollision, TheObjectsOwnConvexBodyStopsAtAWall)
{
    wall(0, 0.7f);
    physicsMoveObjectWithCollision(scene, 0, {2, 0, 1});
    EXPECT_LT(mover->position.x, 0.3f);
    EXPECT_GT(mover->position.z, 0.2f);
    EXPECT_LT(mover->position.z, 0.5f);
}
