/*
 * Checks the motion of single bodies: mass and inertia, one integration sub-step, coming to rest
 * and waking, and the world-space matrices derived from the pose. Most tests set body fields by
 * hand, call one function and compare the fields it wrote, so the bodies need not be listed in the
 * world. Mass and shape have to be set before the inertia is computed, and a changed pose reaches
 * the world matrices only through physicsUpdateBodyWorldFrame. Exact comparisons pin the order of
 * the arithmetic; tolerances appear where rotations round.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../physics_test_bodies.h"
#include "mesh/collision/deform_lattice.h"
#include "physics/bodies/physics_bodies.h"
#include "physics/physics_settings.h"

namespace {

// Elements 0, 5 and 10 of the 16-element array are the diagonal of the 3 x 3 part.
float diag(const Mat4& m, int i) { return m.m[5 * i]; }

} // namespace

TEST(PhysicsMotion, InertiaOfSphereAndBox)
{
    BodySet set;
    PhysicsBody& sphere = set.sphere({0, 0, 0}, 1);
    physicsSetBodyMass(&sphere, 2);
    physicsComputeBodyInertia(&sphere);
    for (int i = 0; i < 3; ++i) {
        // A solid sphere has 2/5 · m · r² = 0.4 · 2 · 1 = 0.8, and the inverse is 1.25.
        EXPECT_FLOAT_EQ(diag(sphere.inertiaBody, i), 0.8f);
        EXPECT_FLOAT_EQ(diag(sphere.invInertiaBody, i), 1.25f);
    }

    // A compound body whose box the builder made from a 2 x 4 x 6 cube mesh.
    MeshObject* boxMesh = set.meshes.emplace_back(new MeshObject);
    meshBuildCube(boxMesh, 2, 4, 6);
    PhysicsBody& box = set.body({0, 0, 0});
    physicsSetShapeCompound(&box);
    box.obbTree = set.builtBox(boxMesh);
    EXPECT_EQ(physicsSetBodyMass(&box, 12), 1.0f / 12.0f);
    physicsComputeBodyInertia(&box);
    // A solid box has m/12 times the sum of the squares of the two other full sides: 12/12 · (4² +
    // 6²) = 52 about x, 2² + 6² = 40 about y and 2² + 4² = 20 about z.
    EXPECT_FLOAT_EQ(diag(box.inertiaBody, 0), 52.0f);
    EXPECT_FLOAT_EQ(diag(box.inertiaBody, 1), 40.0f);
    EXPECT_FLOAT_EQ(diag(box.inertiaBody, 2), 20.0f);
    EXPECT_FLOAT_EQ(diag(box.invInertiaBody, 2), 0.05f);
    EXPECT_EQ(box.inertiaBody.m[15], 1.0f);
    EXPECT_EQ(box.inertiaBody.m[1], 0.0f);

    // A mesh body approximated as a sphere, and a body without shape keeping its tensor.
    PhysicsBody& mesh = set.box({0, 0, 0}, {1, 2, 3});
    physicsSetShapeMesh(&mesh);
    // The sphere formula replaces the box one: 0.4 · 1 · 2² = 1.6, with the mass still at 1.
    mesh.sphereApprox = 1;
    physicsSetBodyRadius(&mesh, 2);
    physicsComputeBodyInertia(&mesh);
    EXPECT_FLOAT_EQ(diag(mesh.inertiaBody, 2), 1.6f);
    PhysicsBody& none = set.body({0, 0, 0});
    // Without a shape the tensor is taken as it stands and only its inverse is derived, 1/4.
    none.inertiaBody.m[0] = 4;
    physicsComputeBodyInertia(&none);
    EXPECT_EQ(diag(none.inertiaBody, 0), 4.0f);
    EXPECT_EQ(diag(none.invInertiaBody, 0), 0.25f);
}

TEST(PhysicsMotion, MassThatIsNotPositiveOrFiniteMakesTheBodyImmovable)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // 1e-45f is positive and finite, but its reciprocal overflows to infinity, so it has to be
    // treated like the invalid masses.
    for (float m : {0.0f, -3.0f, nan, inf, 1e-45f}) {
        BodySet set;
        PhysicsBody& b = set.sphere({0, 0, 0}, 1);
        EXPECT_EQ(physicsSetBodyMass(&b, m), 0.0f) << m;
        EXPECT_EQ(b.invMass, 0.0f);
        // A NaN or infinite argument must not end up in the stored mass either.
        EXPECT_TRUE(std::isfinite(b.mass));
        physicsComputeBodyInertia(&b);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(diag(b.invInertiaBody, i), 0.0f);
    }
    // A zero dimension gives a zero inverse term instead of an infinite one.
    BodySet set;
    // The term about x depends only on the y and z sizes, both 0 here; the term about y also uses
    // the x size and stays positive.
    PhysicsBody& flat = set.box({0, 0, 0}, {1, 0, 0});
    physicsComputeBodyInertia(&flat);
    EXPECT_EQ(diag(flat.invInertiaBody, 0), 0.0f);
    EXPECT_GT(diag(flat.invInertiaBody, 1), 0.0f);
}

TEST(PhysicsMotion, ImmovableBodyStaysPutUnderForce)
{
    WorldPtr w = makeWorld();
    BodySet set;
    PhysicsBody& b = set.sphere({1, 2, 3}, 1);
    physicsSetBodyMass(&b, 0);
    // A running countdown keeps the motionless body from being put to rest at once, so the force
    // really goes through the integration.
    b.staticCountdown = 3;
    for (int i = 0; i < 3; ++i) {
        b.force = {0, 98.1f, 0};
        physicsIntegrateBody(w.get(), &b, 0.1f);
    }
    EXPECT_EQ(b.position.x, 1.0f);
    EXPECT_EQ(b.position.y, 2.0f);
    EXPECT_EQ(b.velocity.y, 0.0f);
}

TEST(PhysicsMotion, ConstantVelocityMovesExactlyDtTimesVelocityPerSubStep)
{
    WorldPtr w = makeWorld();
    BodySet set;
    PhysicsBody& b = set.sphere({1, -2, 0.5f}, 1);
    const Vec3 v{0.5f, -0.25f, 2.0f};
    b.velocity = v;
    const float dt = 0.01f;
    for (int i = 0; i < 20; ++i) {
        // Taken anew for each sub-step, so rounding from earlier ones does not enter the exact
        // comparison.
        const Vec3 start = b.position;
        physicsIntegrateBody(w.get(), &b, dt);
        EXPECT_EQ(b.position.x, start.x + dt * v.x);
        EXPECT_EQ(b.position.y, start.y + dt * v.y);
        EXPECT_EQ(b.position.z, start.z + dt * v.z);
        // Compared with the difference of the stored positions, which may differ from dt · v in
        // the last bits.
        EXPECT_EQ(b.stepDisplacement.z, b.position.z - start.z);
        EXPECT_EQ(b.sweptPosition.x, b.position.x);
    }
    // No force and no damping acts, so the velocity has to come through unchanged.
    EXPECT_EQ(b.velocity.x, v.x);
}

TEST(PhysicsMotion, PositionUsesTheOldVelocityAndSpinUsesTheLastWorldInverse)
{
    WorldPtr w = makeWorld();
    BodySet set;
    PhysicsBody& b = set.sphere({0, 0, 0}, 1);
    b.velocity = {1, 0, 0};
    b.force = {0, 10, 0};
    b.torque = {0, 0, 3};
    b.invInertiaWorld.m[10] = 2; // as left by the last refresh
    // Position moves by 0.5 · (1, 0, 0), so the force does not show in it yet; velocity y then
    // becomes 0.5 · 10 = 5. The spin gets 2 · 3 = 6 as acceleration and 0.5 · 6 = 3 as velocity.
    physicsIntegrateBody(w.get(), &b, 0.5f);
    EXPECT_EQ(b.position.x, 0.5f);
    EXPECT_EQ(b.position.y, 0.0f);
    EXPECT_EQ(b.velocity.y, 5.0f);
    EXPECT_EQ(b.angularAcceleration.z, 6.0f);
    EXPECT_EQ(b.angularVelocity.z, 3.0f);
    EXPECT_EQ(b.previousVelocity.y, 0.0f);
    EXPECT_EQ(b.lastAngularVelocity.z, 3.0f);
}

TEST(PhysicsMotion, SlowBodyRestsAtOnceWithoutCountdown)
{
    WorldPtr w = makeWorld();
    BodySet set;
    PhysicsBody& b = set.sphere({0, 0, 0}, 1);
    // Slow enough to count as still. With the countdown at 0 the body rests within this call:
    // velocity and force are cleared and the position does not move.
    b.velocity = {0.01f, 0, 0};
    b.force = {0, 5, 0};
    physicsIntegrateBody(w.get(), &b, 0.1f);
    EXPECT_EQ(b.resting, 1);
    EXPECT_EQ(b.velocity.x, 0.0f);
    EXPECT_EQ(b.force.y, 0.0f);
    EXPECT_EQ(b.position.x, 0.0f);
}

TEST(PhysicsMotion, CountdownKeepsASlowBodyIntegratingForStaticIterations)
{
    WorldPtr w = makeWorld();
    physicsSetWorldStaticIterations(w.get(), 5);
    BodySet set;
    PhysicsBody& b = set.sphere({0, 0, 0}, 1);
    b.velocity = {1, 0, 0};
    // A sub-step at speed 1 reloads the countdown to at least the world's five static iterations.
    physicsIntegrateBody(w.get(), &b, 0.1f);
    EXPECT_GE(b.staticCountdown, 5);
    b.velocity = {0.01f, 0, 0};
    // Each slow sub-step uses up one count but still moves the body by about 0.001; the sixth
    // finds the countdown at 0 and puts the body to rest.
    for (int i = 0; i < 5; ++i) {
        const float x = b.position.x;
        physicsIntegrateBody(w.get(), &b, 0.1f);
        EXPECT_GT(b.position.x, x) << i;
        EXPECT_EQ(b.resting, 0);
    }
    physicsIntegrateBody(w.get(), &b, 0.1f);
    EXPECT_EQ(b.resting, 1);
    EXPECT_EQ(b.staticCountdown, 0);
}

TEST(PhysicsMotion, WakingSubStepDiscardsTheMotion)
{
    WorldPtr w = makeWorld();
    BodySet set;
    PhysicsBody& b = set.sphere({0, 0, 0}, 1);
    // A resting body with a nonzero push wakes, but this sub-step only clears the resting flag and
    // drops the force of 3; no displacement comes of it.
    b.resting = 1;
    b.push = {1, 0, 0};
    b.velocity = {0, 0, 0};
    b.force = {3, 0, 0};
    physicsIntegrateBody(w.get(), &b, 0.1f);
    EXPECT_EQ(b.resting, 0);
    EXPECT_EQ(b.position.x, 0.0f);
    EXPECT_EQ(b.force.x, 0.0f);
    EXPECT_EQ(b.stepDisplacement.x, 0.0f);
}

TEST(PhysicsMotion, OrientationFollowsTheSpinAndStaysUnit)
{
    WorldPtr w = makeWorld();
    BodySet set;
    PhysicsBody& b = set.sphere({0, 0, 0}, 1);
    b.angularVelocity = {0, 1, 0};
    // 100 sub-steps of 0.01 at one radian per unit of time add up to one radian. Without
    // renormalisation the quaternion's length would drift over so many updates.
    for (int i = 0; i < 100; ++i)
        physicsIntegrateBody(w.get(), &b, 0.01f);
    EXPECT_NEAR(quatLength(b.orientation), 1.0f, 1e-6f);
    // About one radian about y.
    EXPECT_NEAR(2.0f * std::atan2(b.orientation.y, b.orientation.w), 1.0f, 0.01f);

    // A body built without an orientation gets the identity instead of a NaN.
    PhysicsBody& zero = set.body({0, 0, 0});
    // Normalising a zero quaternion would divide by zero, and the NaN would spread to the
    // matrices.
    zero.orientation = {0, 0, 0, 0};
    zero.velocity = {1, 0, 0};
    physicsIntegrateBody(w.get(), &zero, 0.1f);
    EXPECT_EQ(zero.orientation.w, 1.0f);
}

TEST(PhysicsMotion, WorldFrameOfATranslatedAndOfARotatedBody)
{
    BodySet set;
    PhysicsBody& b = set.body({1, 2, 3});
    b.inertiaBody.m[0] = 1;
    b.inertiaBody.m[5] = 2;
    b.inertiaBody.m[10] = 3;
    physicsUpdateBodyWorldFrame(&b);
    for (int k = 0; k < 16; ++k) {
        // With the identity orientation the rotation has ones at 0, 5, 10 and 15, and the world
        // tensor equals the body tensor.
        EXPECT_EQ(b.rotationMatrix.m[k], (k % 5 == 0) ? 1.0f : 0.0f);
        EXPECT_EQ(b.inertiaWorld.m[k], b.inertiaBody.m[k]);
    }
    EXPECT_EQ(b.worldMatrix.m[12], 1.0f);
    EXPECT_EQ(b.worldMatrix.m[14], 3.0f);

    // A quarter turn about y exchanges the x and z axes, so the diagonal 1, 2, 3 becomes 3, 2, 1.
    b.orientation = quatAxis({0, 1, 0}, 90);
    physicsUpdateBodyWorldFrame(&b);
    EXPECT_NEAR(diag(b.inertiaWorld, 0), 3.0f, 1e-5f);
    EXPECT_NEAR(diag(b.inertiaWorld, 1), 2.0f, 1e-5f);
    EXPECT_NEAR(diag(b.inertiaWorld, 2), 1.0f, 1e-5f);

    physicsStoreDisplayMatrices(&b);
    EXPECT_EQ(b.displayMatrix.m[13], 2.0f);
    // The display rotation leaves out the translation that the display matrix carries.
    EXPECT_EQ(b.displayRotation.m[13], 0.0f);
}

TEST(PhysicsMotion, WorldFrameMovesAConvexCopyOnlyWhileTheBodyIsAwake)
{
    BodySet set;
    PhysicsBody& b = set.convex({0, 0, 0}, octahedronMesh(1), {1, 1, 1});
    b.deformLattice = new DeformLattice{};
    // One cell is enough to see whether the lattice centres follow the body.
    b.deformLattice->nx = b.deformLattice->ny = b.deformLattice->nz = 1;
    b.deformLattice->cells[0].cellLocalCentre = {0, 0.5f, 0};
    b.position = {10, 0, 0};
    physicsUpdateBodyWorldFrame(&b);
    const MeshObject* m = b.convexMesh;
    // The local vertex at x = 1 moves to 11, and the face centre to 10 plus the mean of 1, 0 and
    // 0.
    EXPECT_FLOAT_EQ(m->vertices[0].worldPosition.x, 11.0f);
    EXPECT_NEAR(faceCollisionCentre(m->faces[0]).x, 10.0f + 1.0f / 3.0f, 1e-5f);
    EXPECT_EQ(b.deformLattice->cells[0].cellCentre.x, 10.0f);
    EXPECT_EQ(b.deformLattice->cells[0].cellCentre.y, 0.5f);

    // At rest the matrix still follows the position to 20, but vertices and cell centres keep the
    // values from x = 10. Code that moves a resting body cannot count on its convex copy being
    // current.
    b.resting = 1;
    b.position = {20, 0, 0};
    physicsUpdateBodyWorldFrame(&b);
    EXPECT_EQ(b.worldMatrix.m[12], 20.0f);
    EXPECT_FLOAT_EQ(m->vertices[0].worldPosition.x, 11.0f);
    EXPECT_EQ(b.deformLattice->cells[0].cellCentre.x, 10.0f);
}

TEST(PhysicsMotion, ResetAndSettersKeepFiniteValues)
{
    WorldPtr w = makeWorld();
    BodySet set;
    PhysicsBody& b = set.sphere({0, 0, 0}, 1);
    b.velocity = {1, 2, 3};
    b.dampingAxis = {1, 0, 0};
    b.orientation = quatAxis({1, 0, 0}, 30);
    physicsAddBodyToWorld(w.get(), &b);
    physicsSetBodyMass(&b, 2);
    // Clears velocity and damping axis, copies the orientation into lastOrientation and recomputes
    // the inertia from the new mass: 0.4 · 2 · 1² = 0.8.
    physicsResetWorldBodies(w.get());
    EXPECT_EQ(b.velocity.y, 0.0f);
    EXPECT_EQ(b.dampingAxis.x, 0.0f);
    EXPECT_EQ(b.lastOrientation.x, b.orientation.x);
    EXPECT_FLOAT_EQ(diag(b.inertiaBody, 1), 0.8f);

    // Values that are not finite are ignored, so the radius of 1 and the last valid response of
    // 0.5 survive.
    physicsSetBodyRadius(&b, std::numeric_limits<float>::infinity());
    physicsSetBodyResponse(&b, 0.5f);
    physicsSetBodyResponse(&b, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(b.radius, 1.0f);
    EXPECT_EQ(b.response, 0.5f);
}
