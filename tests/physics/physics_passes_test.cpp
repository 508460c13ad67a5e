#include <gtest/gtest.h>

#include <cmath>

#include "physics/collision/physics_static.h"
#include "physics/constraints/physics_constraints.h"
#include "physics/physics_math.h"
#include "physics/physics_passes.h"
#include "physics_static_fixture.h"
#include "physics_step_fixture.h"

namespace {

// A world ready for one body's passes: the broad phase marks, the snapshot and the sub-step time set
// as the step sets them.
struct PassWorld : StepWorld {
    PassWorld()
    {
        w->subSteps = 10;
        w->subStepTime = 0.0035f;
        w->topLevel = 20;
        physicsSquareRestThresholds();
    }
    void ready()
    {
        for (int32_t i = 0; i < w->bodyCount; ++i) {
            PhysicsBody* b = w->bodies[i];
            physicsUpdateBodyWorldFrame(b);
            w->pairCandidates[i][i] = 1;
            for (int32_t j = 0; j < w->bodyCount; ++j)
                w->pairCandidates[i][j] = 1;
            w->bodyStepVelocities[i] = b->velocity;
            w->bodyStepPositions[i] = b->position;
            w->bodyStepSpins[i] = b->angularVelocity;
            w->bodyOrder[i] = {b->position.y, i};
        }
    }
    ~PassWorld()
    {
        for (auto& list : w->threadContacts)
            listFreeAllNodes(list);
    }
};

} // namespace

TEST(PhysicsPasses, FallingSphereImpulseOnPlanesIsSpreadOverTheirCount)
{
    // j = -(1 + e) vn / invMass along the normal, divided by the count of plane contacts.
    for (int32_t planes : {1, 3}) {
        PassWorld s;
        // The floor, plus two more floors through the same point when three are wanted.
        for (int32_t p = 0; p < planes; ++p)
            physicsAddPlane(s.w.get(), 0, -1, 0, 0, 0.5f, 0.0f);
        PhysicsBody& b = s.sphere({0, -0.49f, 0}, 0.5f, 2.0f);
        b.velocity = {0, 3, 0};
        s.ready();
        physicsCollideBodyPass(s.w.get(), 0, 0);
        const float vn = -3.0f, j = -1.5f * vn / 0.5f;
        EXPECT_EQ(b.contactFlags, 1);
        // Each of the n contacts adds j / n: three coincident floors give one floor's force.
        EXPECT_NEAR(b.force.y, planes * (-j / (planes * 0.0035f)), 1e-2f) << planes;
        EXPECT_NEAR(b.torque.x, 0.0f, 1e-4f);
    }
}

TEST(PhysicsPasses, RestingContactStopsForcesAndReportsFlagsFive)
{
    PassWorld s;
    s.w->contactReporting = 1;
    s.floor(0.5f, 0.3f);
    PhysicsBody& b = s.box({0, -0.499f, 0});
    b.velocity = {0, 5e-6f, 0}; // -1e-5 < vn < 0
    b.force = {0, 9.81f, 0};
    b.torque = {1, 0, 0};
    s.ready();
    physicsCollideBodyPass(s.w.get(), 0, 0);
    EXPECT_EQ(b.force.y, 0.0f);
    EXPECT_EQ(b.torque.x, 0.0f);
    auto& reports = s.w->threadContactReports[0];
    ASSERT_EQ(reports.count, 4); // the four lower corners
    EXPECT_EQ(reports.first->value.reportFlags, 5);
    EXPECT_EQ(reports.first->value.reportKind, 2);
    listFreeAllNodes(reports);
}

TEST(PhysicsPasses, WaterPlanesDampAndBuoy)
{
    struct Case {
        float visco, factor;
    };
    for (const Case& k : {Case{5, 0.99525f}, Case{10, 0.9915f}, Case{40, 0.9915f}}) {
        PassWorld s;
        // Free space above y = -1 for the plane test, so a body below it is in the water.
        physicsAddWaterPlane(s.w.get(), 0, 1, 0, 1, k.visco, 0);
        PhysicsBody& b = s.box({0, 0, 0});
        b.velocity = {1, 0, 0};
        b.angularVelocity = {0, 1, 0};
        s.ready();
        physicsCollideBodyPass(s.w.get(), 0, 0);
        EXPECT_NEAR(b.velocity.x, k.factor, 1e-6f) << k.visco;
        EXPECT_NEAR(b.angularVelocity.y, k.factor, 1e-6f) << k.visco;
        // Area 0.25 of the flat face, depth min(1, radius).
        EXPECT_NEAR(b.force.y, 0.25f * std::min(1.0f, b.radius) * -4.0f / 0.0035f, 1e-2f);
    }
}

// A static mesh with a negative response is water: no contacts, but buoyancy along the normal of the
// face above or below the body and the damping of its level. The mesh's own last-hit fields stay
// as they were (the hit is the worker's).
TEST(PhysicsPasses, WaterMeshesBuoyAlongTheSurfaceNormal)
{
    struct Case {
        const char* what;
        Vec3 position;
        bool wet;
    };
    for (const Case& k : {Case{"under the surface", {0.3f, 0, 0.1f}, true},
                          Case{"above it", {0.3f, -2.5f, 0.1f}, false},
                          Case{"beside the mesh", {5, 0, 0.1f}, false}}) {
        StaticMeshes meshes;
        PassWorld s;
        MeshObject* water = meshes.grid(4, 2, -1.0f); // surface at y = -1, its front above
        physicsAddStaticMesh(s.w.get(), water, -5.0f, 0.0f, 4);
        water->lastHitFace = -7;
        PhysicsBody& b = s.box(k.position);
        b.velocity = {1, 0, 0};
        s.ready();
        physicsCollideBodyPass(s.w.get(), 0, 0);
        EXPECT_EQ(b.contactFlags, 0) << k.what;
        EXPECT_EQ(water->lastHitFace, -7);
        if (!k.wet) {
            EXPECT_EQ(b.velocity.x, 1.0f) << k.what;
            EXPECT_EQ(b.force.y, 0.0f) << k.what;
            continue;
        }
        EXPECT_NEAR(b.velocity.x, 0.99525f, 1e-6f);
        // Area 0.25 of the flat face; depth min(radius, 1 x |normal.y|); along the normal (0, -1, 0).
        EXPECT_NEAR(b.force.y, -0.25f * std::min(b.radius, 1.0f) / 0.0035f, 1e-2f);
        EXPECT_NEAR(b.force.x, 0.0f, 1e-3f);
    }
}

TEST(PhysicsPasses, BodyPairsAnswerOnlyWhenApproachingAndNotJoined)
{
    struct Case {
        const char* name;
        bool joined, sameDeformable, collisionOff;
        bool expectForce;
    };
    const Case cases[] = {{"free", false, false, false, true},
                          {"joined", true, false, false, false},
                          {"deformable", false, true, false, false},
                          {"collision off", false, false, true, false}};
    for (const Case& k : cases) {
        PassWorld s;
        PhysicsBody& a = s.sphere({0, -1, 0}, 0.5f);
        PhysicsBody& b = s.sphere({0, -0.01f, 0}, 0.5f);
        a.velocity = {0, 1, 0};
        if (k.joined)
            physicsConstraintNewDynamicLink(s.w.get(), &a, &b, {}, {});
        if (k.sameDeformable)
            a.linked = b.linked = 1, a.addedIndex = b.addedIndex = 4;
        a.bodyCollisionOff = k.collisionOff;
        s.ready();
        if (k.joined)
            physicsMarkConstraintPairs(s.w.get());
        physicsCollideBodyPass(s.w.get(), 0, 0);
        EXPECT_EQ(a.force.y != 0.0f, k.expectForce) << k.name;
        EXPECT_EQ(a.contactFlags, k.expectForce ? 2 : 0) << k.name;
        EXPECT_EQ(a.supportBody, k.expectForce ? &b : nullptr) << k.name;
    }
}

TEST(PhysicsPasses, WakePassMarksTouchedRestingBodies)
{
    PassWorld s;
    PhysicsBody& a = s.sphere({0, -1, 0}, 0.5f);
    PhysicsBody& b = s.sphere({0, -0.01f, 0}, 0.5f);
    PhysicsBody& far = s.sphere({5, 0, 0}, 0.5f);
    b.resting = far.resting = 1;
    s.ready();
    physicsWakeBodyPass(s.w.get(), 0, 0); // a is still: nothing
    EXPECT_EQ(b.touchedStatic, 0);
    a.velocity = {0, 1, 0};
    physicsWakeBodyPass(s.w.get(), 0, 0);
    EXPECT_EQ(b.touchedStatic, 1);
    EXPECT_EQ(far.touchedStatic, 0);
}

TEST(PhysicsPasses, SettlePushesOutOfPlanesAndDampsOnSupports)
{
    PassWorld s;
    s.floor(0.5f, 0.3f);
    PhysicsBody& b = s.sphere({0, -0.4f, 0}, 0.5f); // 0.1 into the floor
    s.ready();
    b.contactFlags = 1;
    physicsSettleBodyPass(s.w.get(), 0, 0);
    EXPECT_NEAR(b.position.y, -0.4f - 0.05f * 0.1f, 1e-5f);

    PhysicsBody& top = s.sphere({0, -2, 0}, 0.5f);
    top.contactFlags = 2;
    top.supportBody = &b;
    top.previousPosition = {0, -2.1f, 0};
    top.sweptPosition = {0, -2, 0};
    top.stepDisplacement = {0, 0, 0};
    top.velocity = {0, 1, 0};
    physicsSettleBodyPass(s.w.get(), 1, 0);
    EXPECT_EQ(top.velocity.y, 0.0f); // g below 1e-5: stopped, m = 0.2
    EXPECT_NEAR(top.position.y, -2.1f, 1e-6f);
}
