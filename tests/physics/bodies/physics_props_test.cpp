/*
 * Checks how rigid bodies are made for scene props, clone slots and impostor records, and how they
 * are taken out again. The tests share one pattern: the fixture makes a world for an environment
 * index, objects are added, a create call builds the body, and the result is read back from the
 * scene's slots and the world's body list. Creating again for the same slot replaces the former
 * body, so the tests look at what is left behind as well as at what is new: list entries,
 * constraint chains, source tags. The later tests follow replacement and release, where a stale
 * pointer in a world would be met by the next step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "foundation/maths/quat.h"
#include "mesh/collision/deform_lattice.h"
#include "mesh/mesh_swap.h"
#include "physics/bodies/physics_bodies.h"
#include "physics/constraints/physics_constraints.h"
#include "physics/bodies/physics_motion.h"
#include "../physics_scene_fixture.h"
#include "physics/physics_step.h"
#include "scene/objects/clone_slots.h"

namespace {

// Counts matches instead of stopping at the first, so a body entered twice gives 2 and fails the
// checks that expect 1.
int32_t listed(const PhysicsWorld* w, const PhysicsBody* b)
{
    return static_cast<int32_t>(std::count(w->bodies, w->bodies + w->bodyCount, b));
}

int32_t largestDivision(const DeformLattice* l) { return std::max({l->nx, l->ny, l->nz}); }

MeshObject* sphere40()
{
    MeshObject* m = new MeshObject;
    meshBuildSphere(m, 1.0f, 5); // 2 n (n - 1) = 40 faces
    return m;
}

// Compares addresses and never reads through b, so it can be asked about a body that has already
// been replaced.
bool chainsName(const PhysicsWorld* w, const PhysicsBody* b)
{
    for (int32_t c = 0; c < w->constraintChainCount; ++c)
        for (const PhysicsConstraint* r = w->constraintChains[c]; r != nullptr; r = r->next)
            if (r->bodyA == b || r->bodyB == b)
                return true;
    return false;
}

} // namespace

using PhysicsProps = PhysicsSceneTest;

// Every row rebuilds the body of object 1, so each code is also tried as a replacement of the one
// before. Code 6 alone gives a convex mesh; 7 and 200 give no shape, yet still carry the convex
// flag, a collision copy and a lattice.
TEST_F(PhysicsProps, ShapeCodesPickShapeAndCollisionCopy)
{
    environment(0);
    addedCube(1);
    struct Row {
        uint8_t code;
        int16_t kind;
        uint8_t convex;
        bool copy;
    };
    const Row rows[] = {{0, PHYSICS_SHAPE_COMPOUND, 0, false}, {1, PHYSICS_SHAPE_MESH, 0, true},
                        {2, PHYSICS_SHAPE_MESH, 0, true},      {3, PHYSICS_SHAPE_MESH, 0, true},
                        {4, PHYSICS_SHAPE_SPHERE, 0, false},   {5, PHYSICS_SHAPE_MESH, 0, true},
                        {6, PHYSICS_SHAPE_MESH, 1, true},      {7, PHYSICS_SHAPE_NONE, 1, true},
                        {200, PHYSICS_SHAPE_NONE, 1, true}};
    for (const Row& row : rows) {
        scene->propShapes[1] = row.code;
        ASSERT_TRUE(physicsCreatePropBody(scene, 0, 1));
        const PhysicsBody* b = scene->propBodies[1];
        EXPECT_EQ(b->shapeKind, row.kind) << int(row.code);
        EXPECT_EQ(b->convex, row.convex) << int(row.code);
        EXPECT_EQ(b->convexMesh != nullptr, row.copy) << int(row.code);
        EXPECT_EQ(b->deformLattice != nullptr, row.copy) << int(row.code);
        EXPECT_NE(b->obbTree, nullptr);
        EXPECT_EQ(b->staticCountdown, 0);
    }
}

// Clone kinds are numbered apart from prop shape codes: a sphere is kind 1 here but code 4 for a
// prop, and the unknown kind 9 makes no collision copy where the unknown code 200 does. Clones
// also start with a countdown of 10, where props start at 0.
TEST_F(PhysicsProps, CloneKindsPickShapeAndCollisionCopy)
{
    environment(3);
    addedCube(2);
    scene->cloneSlots[5].source = 2;
    scene->cloneSlots[5].sourceKind = 2;
    struct Row {
        int32_t kind;
        int16_t shape;
        bool copy;
    };
    const Row rows[] = {{0, PHYSICS_SHAPE_COMPOUND, false},
                        {1, PHYSICS_SHAPE_SPHERE, false},
                        {2, PHYSICS_SHAPE_MESH, true},
                        {3, PHYSICS_SHAPE_MESH, true},
                        {9, PHYSICS_SHAPE_NONE, false}};
    for (const Row& row : rows) {
        ASSERT_TRUE(physicsCreateClonePropBody(scene, 3, 5, row.kind));
        const PhysicsBody* b = scene->cloneSlots[5].body;
        EXPECT_EQ(b->shapeKind, row.shape) << row.kind;
        EXPECT_EQ(b->convexMesh != nullptr, row.copy) << row.kind;
        EXPECT_EQ(b->staticCountdown, 10);
        EXPECT_EQ(listed(scene->physicsWorlds[3], b), 1);
    }
    // Five bodies were made for the same slot, so a count of 1 shows that each new one displaced
    // its predecessor.
    EXPECT_EQ(scene->physicsWorlds[3]->bodyCount, 1);
    // Slot indices end at SCENE_CLONE_SLOTS - 1, so this is the first one out of range.
    EXPECT_FALSE(physicsCreateClonePropBody(scene, 3, SCENE_CLONE_SLOTS, 0));
}

// The lattice is sized by the mesh it is built for: 40 faces give 4 divisions along the largest
// side, 12 faces give 3. A compound body gets neither collision copy nor lattice, whatever its
// face count.
TEST_F(PhysicsProps, LatticeDivisionsFollowTheFaceCount)
{
    environment(0);
    placeAdded(1, sphere40(), {0, 0, 0});
    addedCube(2); // 12 faces
    scene->propShapes[1] = 0;
    ASSERT_TRUE(physicsCreatePropBody(scene, 0, 1));
    EXPECT_EQ(scene->propBodies[1]->shapeKind, PHYSICS_SHAPE_COMPOUND);
    EXPECT_EQ(scene->propBodies[1]->convexMesh, nullptr);
    EXPECT_EQ(scene->propBodies[1]->deformLattice, nullptr);

    scene->propShapes[1] = scene->propShapes[2] = 5;
    ASSERT_TRUE(physicsCreatePropBody(scene, 0, 1));
    ASSERT_TRUE(physicsCreatePropBody(scene, 0, 2));
    ASSERT_NE(scene->propBodies[1]->deformLattice, nullptr);
    EXPECT_EQ(scene->propBodies[1]->convexMesh->faceCount, 40);
    EXPECT_EQ(largestDivision(scene->propBodies[1]->deformLattice), 4);
    EXPECT_EQ(largestDivision(scene->propBodies[2]->deformLattice), 3);

    // A degree of 0 turns off the lattice alone; the collision copy is still made.
    propSettings.partitionDegree = 0;
    ASSERT_TRUE(physicsCreatePropBody(scene, 0, 1));
    EXPECT_EQ(scene->propBodies[1]->deformLattice, nullptr);
    EXPECT_NE(scene->propBodies[1]->convexMesh, nullptr);
    propSettings.partitionDegree = -1;
}

// Mass is scale * factor * sqrt(box volume). The 2 x 2 x 2 cube has volume 8 and root 2.828427,
// which the default settings multiply by 10. The second box has volume 16 and root 4, so 2 * 5 * 4
// = 40.
TEST_F(PhysicsProps, MassGrowsWithTheRootOfTheBoxVolume)
{
    environment(0);
    MeshObject* o = addedCube(1);
    ASSERT_TRUE(physicsCreatePropBody(scene, 0, 1));
    EXPECT_NEAR(scene->propBodies[1]->mass, 28.28427f, 1e-4f);
    EXPECT_FLOAT_EQ(o->boundingVolume, 8.0f);
    EXPECT_NEAR(o->boundingRadius, std::sqrt(3.0f), 1e-5f);
    EXPECT_EQ(scene->propBodies[1]->radius, o->boundingRadius);

    addedCube(2, {5, 0, 0}, 2, 2, 4); // box volume 16
    propSettings.massScale = 2;       // setMulMass
    propSettings.massFactor = 5;      // setKMass
    ASSERT_TRUE(physicsCreatePropBody(scene, 0, 2));
    EXPECT_NEAR(scene->propBodies[2]->mass, 40.0f, 1e-4f);
}

// A refused call must fail before it touches the existing body: the pointer, the recorded
// environment and the list entry all stay as they were.
TEST_F(PhysicsProps, AnEnvironmentWithoutWorldChangesNothing)
{
    PhysicsWorld* w = environment(0);
    addedCube(1);
    ASSERT_TRUE(physicsCreatePropBody(scene, 0, 1));
    PhysicsBody* b = scene->propBodies[1];
    for (int32_t env : {1, -1, SCENE_OBJECTS})
        EXPECT_FALSE(physicsCreatePropBody(scene, env, 1));
    EXPECT_FALSE(physicsCreatePropBody(scene, 0, 7)); // no object
    EXPECT_EQ(scene->propBodies[1], b);
    EXPECT_EQ(scene->propEnvironments[1], 0);
    EXPECT_EQ(listed(w, b), 1);
}

TEST_F(PhysicsProps, MakingAPropAgainLeavesOneFreshBodyTurnedLikeTheObject)
{
    PhysicsWorld* w = environment(0);
    MeshObject* o = addedCube(1, {1, 2, 3});
    o->rotation = {0, 90, 0};
    ASSERT_TRUE(physicsCreatePropBody(scene, 0, 1));
    // State left on the first body would show up if the second one were a reuse of it; the new
    // body must be resting with no velocity.
    scene->propBodies[1]->velocity = {5, 0, 0};
    scene->propBodies[1]->resting = 0;
    ASSERT_TRUE(physicsCreatePropBody(scene, 0, 1));
    const PhysicsBody* b = scene->propBodies[1];
    EXPECT_EQ(w->bodyCount, 1);
    EXPECT_EQ(w->bodies[0], b);
    EXPECT_EQ(b->resting, 1);
    EXPECT_EQ(b->velocity.x, 0.0f);
    EXPECT_EQ(b->position.y, 2.0f);
    Quat expected;
    quatFromEulerDeg(expected, 0, 90, 0);
    // A quaternion and its negation are the same turn, so the sign of the dot product is dropped
    // before it is compared with 1.
    EXPECT_NEAR(std::fabs(quatDot(b->orientation, expected)), 1.0f, 1e-6f);
    // The two earlier orientations start at identity even though the body itself is already turned
    // by 90 degrees.
    EXPECT_EQ(b->previousOrientation.w, 1.0f);
    EXPECT_EQ(b->lastOrientation.w, 1.0f);
    EXPECT_FLOAT_EQ(b->friction, 0.3f);
    EXPECT_FLOAT_EQ(b->response, 0.5f);

    // Made for another environment: it leaves the first one.
    PhysicsWorld* other = environment(4);
    ASSERT_TRUE(physicsCreatePropBody(scene, 4, 1));
    EXPECT_EQ(w->bodyCount, 0);
    EXPECT_EQ(listed(other, scene->propBodies[1]), 1);
}

// Geometry and placement come from different objects: the 40 faces are those of object 2, while
// position and rotation are those of object 1. Object 2 sits at the origin, so an x of 10 cannot
// have come from it.
TEST_F(PhysicsProps, ANavigationObjectGivesTheShape)
{
    environment(0);
    MeshObject* o = addedCube(1, {10, 0, 0});
    o->rotation = {0, 45, 0};
    placeAdded(2, sphere40(), {0, 0, 0});
    o->navObject = 2;
    scene->propShapes[1] = 5;
    ASSERT_TRUE(physicsCreatePropBody(scene, 0, 1));
    const PhysicsBody* b = scene->propBodies[1];
    EXPECT_EQ(b->convexMesh->faceCount, 40);
    EXPECT_EQ(b->convexMesh->position.x, 10.0f);
    EXPECT_EQ(b->convexMesh->rotation.y, 45.0f);
    EXPECT_EQ(b->position.x, 10.0f);
}

TEST_F(PhysicsProps, ImpostorPropsStartCountingDown)
{
    environment(2);
    addedCube(1);
    CloneSlot* record = new CloneSlot;
    propImpostorInit(record);
    record->source = 1;
    record->sourceKind = 2;
    record->position[0] = 7;
    record->rotation[1] = 30;
    scene->propImpostors[0] = record;
    // The last argument is not the record's place in propImpostors, which is 0 here. Position is
    // taken from the record, hence the 7 checked below.
    ASSERT_TRUE(physicsCreateImpostorPropBody(scene, 2, record, 1));
    EXPECT_EQ(record->body->staticCountdown, 10);
    EXPECT_EQ(record->body->position.x, 7.0f);
    EXPECT_EQ(record->body->shapeKind, PHYSICS_SHAPE_SPHERE);
    EXPECT_EQ(scene->propEnvironments[1], 0); // no environment recorded
}

TEST_F(PhysicsProps, ASleepingSourceIsWokenBeforeItIsCopied)
{
    environment(0);
    MeshObject* o = addedCube(1);
    scene->propShapes[1] = 6;
    // The mesh must really have been packed, or the checks below would say nothing about waking
    // it.
    ASSERT_EQ(meshPack(o) > 0, true);
    ASSERT_TRUE(physicsCreatePropBody(scene, 0, 1));
    const PhysicsBody* b = scene->propBodies[1];
    EXPECT_EQ(b->convexMesh->faceCount, 12);
    EXPECT_FLOAT_EQ(o->boundingVolume, 8.0f);
    // A box without size would have no finite inverse inertia, so finite entries show that the
    // mesh was measured after it was unpacked.
    for (int k = 0; k < 16; ++k)
        EXPECT_TRUE(std::isfinite(b->invInertiaBody.m[k]));
}

// The box tree takes in only the faces that carry the tag it is asked for, so tags on the source
// matter to the build. The copy gets tag 0 on its own faces, and the source must keep its value
// through both a compound and a mesh clone.
TEST_F(PhysicsProps, CloneBoxesLeaveTheSourceTagsAlone)
{
    environment(0);
    MeshObject* o = addedCube(1);
    for (int32_t f = 0; f < o->faceCount; ++f)
        o->faces[f].tag = 3 << 14;
    scene->cloneSlots[0].source = 1;
    scene->cloneSlots[0].sourceKind = 2;
    ASSERT_TRUE(physicsCreateClonePropBody(scene, 0, 0, 0));
    ASSERT_TRUE(physicsCreateClonePropBody(scene, 0, 0, 3));
    for (int32_t f = 0; f < o->faceCount; ++f)
        EXPECT_EQ(o->faces[f].tag, 3 << 14);
    EXPECT_EQ(scene->cloneSlots[0].body->convexMesh->faces[0].tag, 0);
}

// Body b sits in the middle of the chain a-b, b-c, c-d and also hangs from a static link.
// Replacing it must drop the three links that name it and keep c-d, which then has to become a
// chain head although it was the tail.
TEST_F(PhysicsProps, ReplacingALinkedBodyLeavesNoChainNamingIt)
{
    PhysicsWorld* w = environment(0);
    for (int32_t n = 1; n <= 4; ++n) {
        addedCube(n, {3.0f * n, 0, 0});
        ASSERT_TRUE(physicsCreatePropBody(scene, 0, n));
    }
    PhysicsBody* a = scene->propBodies[1];
    PhysicsBody* b = scene->propBodies[2];
    PhysicsBody* c = scene->propBodies[3];
    PhysicsBody* d = scene->propBodies[4];
    PhysicsConstraint* head = physicsConstraintNewDynamicLink(w, a, b, {1, 0, 0}, {-1, 0, 0});
    ASSERT_NE(physicsConstraintAppendDynamicLink(head, b, c, {1, 0, 0}, {-1, 0, 0}), nullptr);
    ASSERT_NE(physicsConstraintAppendDynamicLink(head, c, d, {1, 0, 0}, {-1, 0, 0}), nullptr);
    ASSERT_NE(physicsConstraintNewStaticLink(w, {6, -5, 0}, b, {0, 0, 0}), nullptr);
    // The object holds its own pointer to the chain, which has to be cleared along with the links
    // or it would outlive them.
    scene->addedObjects[2]->linkChain = head;

    ASSERT_TRUE(physicsCreatePropBody(scene, 0, 2));
    EXPECT_EQ(scene->addedObjects[2]->linkChain, nullptr);
    EXPECT_FALSE(chainsName(w, b));
    // a keeps nothing; c and d stay linked as a chain of their own.
    ASSERT_EQ(w->constraintChainCount, 1);
    EXPECT_EQ(w->constraintChains[0]->bodyA, c);
    EXPECT_EQ(w->constraintChains[0]->bodyB, d);
    EXPECT_EQ(w->constraintChains[0]->next, nullptr);
    // A step walks every chain: under ASan it would find a freed body.
    physicsSetWorldTimeValue(w, 0.01f);
    calcEnvPhysicStep(w);
}

// One world holds a prop, a clone and an impostor body. Resetting the clone slot removes just its
// body, 3 to 2; releasing the scene's objects removes the other two. The world is still read after
// that release, so it has to outlive the objects.
TEST_F(PhysicsProps, CloneResetAndSceneReleaseTakeTheBodiesOutOfTheEnvironments)
{
    PhysicsWorld* w = environment(0);
    addedCube(1);
    ASSERT_TRUE(physicsCreatePropBody(scene, 0, 1));
    scene->cloneSlots[0].source = 1;
    scene->cloneSlots[0].sourceKind = 2;
    ASSERT_TRUE(physicsCreateClonePropBody(scene, 0, 0, 2));
    CloneSlot* record = new CloneSlot;
    propImpostorInit(record);
    record->source = 1;
    scene->propImpostors[3] = record;
    ASSERT_TRUE(physicsCreateImpostorPropBody(scene, 0, record, 3));
    ASSERT_EQ(w->bodyCount, 3);

    clonesResetSlot(scene, 0);
    EXPECT_EQ(w->bodyCount, 2);

    sceneFreeObjects(scene, 0);
    EXPECT_EQ(w->bodyCount, 0);
    EXPECT_EQ(scene->propBodies[1], nullptr);
    EXPECT_EQ(scene->propImpostors[3], nullptr);
}
