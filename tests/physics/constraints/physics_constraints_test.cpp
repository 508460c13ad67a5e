#include <gtest/gtest.h>

#include <cmath>

#include "../physics_step_fixture.h"
#include "foundation/maths/mat_n.h"
#include "physics/constraints/physics_chain_step.h"
#include "physics/constraints/physics_constraints.h"
#include "physics/physics_math.h"

TEST(PhysicsConstraints, CreatorsFillTheTableAndAppendAfterTheLastRecord)
{
    StepWorld s;
    PhysicsBody& a = s.sphere({0, 0, 0}, 0.5f);
    PhysicsBody& b = s.sphere({0, 0, 0}, 0.5f);
    PhysicsBody& c = s.sphere({3, 0, 0}, 0.5f);
    PhysicsConstraint* head = physicsConstraintNewDynamicSpring(s.w.get(), &a, &b, {0, 1, 0}, {0, 0, 0}, 2.0f);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(s.w->constraintChainCount, 1);
    EXPECT_EQ(head->restLength, 0.0f); // both bodies at one point
    EXPECT_EQ(head->strength, 2.0f);
    EXPECT_TRUE(a.linked && b.linked);
    EXPECT_EQ(a.anchors[0].y, 1.0f);
    EXPECT_EQ(b.anchors[0].y, 0.0f); // a zero anchor enters as zero

    PhysicsConstraint* middle = physicsConstraintAppendStaticLink(head, {0, -5, 0}, &c, {1, 0, 0});
    PhysicsConstraint* last = physicsConstraintAppendStaticSpring(head, {3, -2, 0}, &c, {2, 0, 0}, 1.0f);
    ASSERT_NE(last, nullptr);
    PhysicsConstraint* through = physicsConstraintAppendDynamicBall(middle, &a, &c, {}, {});
    EXPECT_EQ(last->next, through); // appending through a middle record links after the last
    EXPECT_EQ(last->restLength, 2.0f); // appended kind 7: distance from body to world point
    EXPECT_EQ(middle->bodyB, &physicsWorldAnchorBody);
    EXPECT_TRUE(physicsWorldAnchorBody.immovable);

    EXPECT_EQ(physicsPrepareConstraintChain(head), 4 + 4 + 4 + 3);
    EXPECT_EQ(head->constraintCount, 4);
    // a, b, c, the anchor body once per static record.
    ASSERT_EQ(head->chainBodyCount, 5);
    EXPECT_EQ(head->chainBodies[3], &physicsWorldAnchorBody);
    EXPECT_EQ(head->chainBodies[4], &physicsWorldAnchorBody);
    EXPECT_EQ(c.chainIndex, 2);
    const int32_t offsets[] = {0, 4, 8, 12};
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(head->rowOffsets[i], offsets[i]);

    PhysicsConstraint* second = physicsConstraintNewStaticSpring(s.w.get(), {0, -5, 0}, &a, {0, 4, 0}, 1.0f);
    EXPECT_EQ(s.w->constraintChains[1], second);
    EXPECT_EQ(second->restLength, 4.0f); // new kind 7: the anchor's length
}

TEST(PhysicsConstraints, CapacitiesAreRefused)
{
    StepWorld s;
    PhysicsBody& a = s.sphere({0, 0, 0}, 0.5f);
    std::deque<PhysicsBody> many(40);
    PhysicsConstraint* head = physicsConstraintNewDynamicLink(s.w.get(), &a, &many[0], {}, {});
    for (int32_t i = 1; i < 31; ++i)
        ASSERT_NE(physicsConstraintAppendDynamicLink(head, &many[i - 1], &many[i], {}, {}), nullptr);
    // 32 bodies now: a 33rd is refused and nothing changes.
    const int32_t anchors = many[30].anchorCount;
    EXPECT_EQ(physicsConstraintAppendDynamicLink(head, &many[30], &many[31], {}, {}), nullptr);
    EXPECT_EQ(many[30].anchorCount, anchors);
    EXPECT_EQ(many[31].linked, 0);

    PhysicsBody& hub = s.sphere({0, 0, 0}, 0.5f);
    hub.anchorCount = 32;
    EXPECT_EQ(physicsConstraintNewStaticLink(s.w.get(), {}, &hub, {}), nullptr);

    s.w->constraintChainCount = PHYSICS_MAX_CHAINS; // a full table (the slots past 1 are null)
    EXPECT_EQ(physicsConstraintNewStaticLink(s.w.get(), {}, &a, {}), nullptr);
    s.w->constraintChainCount = 1;
}

TEST(PhysicsConstraints, SplitRecreatesTheRestAndReleasesTheOldRecords)
{
    StepWorld s;
    PhysicsBody& a = s.sphere({0, 0, 0}, 0.5f);
    PhysicsBody& b = s.sphere({0, 1, 0}, 0.5f);
    PhysicsConstraint* head = physicsConstraintNewDynamicLink(s.w.get(), &a, &b, {}, {});
    head->relaxation = 1;
    PhysicsConstraint* kind7 = physicsConstraintAppendStaticSpring(head, {0, -3, 0}, &b, {0, 0.5f, 0}, 1.0f);
    kind7->pooled = 1;
    kind7->angleLimit = 0.5f;
    physicsConstraintAppendStaticSpring(head, {0, -3, 0}, &a, {0, 0.5f, 0}, 1.0f);
    head->next = nullptr; // cut after the head, as the deleting handlers do
    EXPECT_EQ(physicsSplitConstraintChain(s.w.get(), nullptr), nullptr);
    PhysicsConstraint* split = physicsSplitConstraintChain(s.w.get(), kind7);
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(s.w->constraintChains[1], split);
    EXPECT_EQ(split->restLength, 0.5f);        // head of kind 7: the anchor's length
    EXPECT_EQ(split->next->restLength, 3.0f);  // further down: body to world point
    EXPECT_EQ(split->relaxation, 0);
    EXPECT_EQ(split->pooled, 1);
    EXPECT_EQ(split->angleLimit, 0.5f);
    EXPECT_EQ(split->relaxLength, -1.0f);
    // The world frees the chains (ASan reports the old records if the split had not).
}

TEST(PhysicsConstraints, SpringsPullTowardTheirRestLength)
{
    StepWorld s;
    s.w->subSteps = 10;
    PhysicsBody& a = s.sphere({0, 0, 0}, 0.5f, 2.0f);
    PhysicsBody& b = s.sphere({1, 0, 0}, 0.5f);
    PhysicsBody& c = s.sphere({0, 5, 0}, 0.5f);
    physicsConstraintNewDynamicSpring(s.w.get(), &a, &b, {}, {}, 0.5f);
    PhysicsConstraint* fixed = physicsConstraintNewStaticSpring(s.w.get(), {0, 2, 0}, &c, {0, 1, 0}, 1.0f);
    physicsApplySpringForces(s.w.get());
    EXPECT_EQ(a.force.x, 0.0f); // at rest length
    b.position.x = 2.0f;
    c.position.y = 4.0f; // 2 from the world point, rest length 1
    c.force = {};
    physicsApplySpringForces(s.w.get());
    EXPECT_FLOAT_EQ(a.force.x, 1.0f * 0.5f * 10 * 10 * 2.0f);  // body A's mass scales both
    EXPECT_FLOAT_EQ(b.force.x, -100.0f);
    EXPECT_FLOAT_EQ(c.force.y, -1.0f * 1.0f * 1.0f * 15.0f);
    EXPECT_FLOAT_EQ(fixed->extension, 1.0f);
}

TEST(PhysicsChainSolver, BallJointSystemHasFifteenUnknownsAndKeepsTheAnchorsTogether)
{
    StepWorld s;
    PhysicsBody& a = s.sphere({0, 0, 0}, 0.5f);
    PhysicsBody& b = s.sphere({1, 0, 0}, 0.5f, 2.0f);
    PhysicsConstraint* head = physicsConstraintNewDynamicBall(s.w.get(), &a, &b, {0.5f, 0, 0}, {-0.5f, 0, 0});
    physicsPrepareConstraintChain(head);
    a.velocity = {0, 1, 0};
    b.angularVelocity = {0, 0, 2};
    for (PhysicsBody* p : {&a, &b})
        physicsUpdateBodyTensors(p);
    const int32_t n = head->rowTotal + 6 * head->chainBodyCount;
    EXPECT_EQ(n, 15);
    MatN sm, r;
    matNResize(sm, n, n);
    matNResize(r, n, 1);
    physicsChainVelocityStage(head, sm, r, 0.0f);
    const Vec3 pointA = a.velocity + cross(a.angularVelocity, Vec3{0.5f, 0, 0});
    const Vec3 pointB = b.velocity + cross(b.angularVelocity, Vec3{-0.5f, 0, 0});
    EXPECT_LT(vec3Length(pointA - pointB), 1e-4f);
}

TEST(PhysicsChainSolver, StaticLinkHoldsItsAnchorAndImmovableChainsStay)
{
    StepWorld s(0.035f, 10);
    PhysicsBody& b = s.sphere({0, 2, 0}, 0.5f);
    b.staticCountdown = 100;
    physicsConstraintNewStaticLink(s.w.get(), {0, 0, 0}, &b, {0, -2, 0});
    s.step(20);
    EXPECT_LT(vec3Length(b.position - Vec3{0, 2, 0}), 1e-3f); // hangs still under gravity
    EXPECT_LT(vec3Length(b.velocity), 1e-3f);

    // A chain of immovable bodies only gets its damping axes.
    StepWorld t;
    PhysicsBody& x = t.sphere({0, 0, 0}, 0.5f);
    PhysicsBody& y = t.sphere({2, 0, 0}, 0.5f);
    PhysicsConstraint* head = physicsConstraintNewDynamicLink(t.w.get(), &x, &y, {}, {});
    x.immovable = y.immovable = 1;
    x.velocity = {1, 0, 0};
    x.angularVelocity = {0, 3, 0};
    physicsPrepareConstraintChain(head);
    physicsStepConstraintChain(t.w.get(), 0, 0.1f);
    EXPECT_EQ(x.position.x, 0.0f);
    EXPECT_EQ(x.velocity.x, 1.0f);
    EXPECT_EQ(x.dampingAxis.y, 1.0f);
}

TEST(PhysicsChainSolver, RestTestCountsStillSubSteps)
{
    struct Case {
        float speed;
        uint8_t push;
        int32_t subStepsToRest; // -1 never within 6
    };
    const Case cases[] = {{0.01f, 0, 4}, {0.0101f, 0, -1}, {0.0f, 1, -1}};
    for (const Case& k : cases) {
        StepWorld s;
        s.w->gravity = 0;
        PhysicsBody& b = s.sphere({0, 0, 0}, 0.5f);
        PhysicsConstraint* head = physicsConstraintNewStaticLink(s.w.get(), {0, 0, 0}, &b, {});
        head->freeIntegration = 0;
        head->relaxation = 1; // positions only, so the speed stays as set
        physicsMeasureRelaxLengths(s.w.get());
        physicsPrepareConstraintChain(head);
        b.staticCountdown = 3;
        b.pushAccumulate = k.push;
        int32_t rested = -1;
        for (int32_t i = 1; i <= 6 && rested < 0; ++i) {
            b.velocity = {k.speed, 0, 0};
            b.angularVelocity = {};
            b.resting = 0;
            physicsUpdateBodyTensors(&b);
            // Free integration keeps the velocity; only the rest test is under test here.
            head->freeIntegration = 1;
            s.w->staticIterations = 0;
            physicsStepConstraintChain(s.w.get(), 0, 0.0f);
            if (b.resting)
                rested = i;
        }
        EXPECT_EQ(rested, k.subStepsToRest) << k.speed << " push " << int(k.push);
    }
}

TEST(PhysicsChainSolver, FreeIntegrationWithRelaxationFallsAndIsPulledBack)
{
    StepWorld s(0.035f, 10);
    s.w->staticIterations = 50;
    PhysicsBody& b = s.sphere({0, 1, 0}, 0.5f);
    b.staticCountdown = 50;
    PhysicsConstraint* head = physicsConstraintNewStaticLink(s.w.get(), {0, 0, 0}, &b, {0, -1, 0});
    head->freeIntegration = 1;
    head->relaxation = 1;
    s.step();
    EXPECT_NEAR(b.velocity.y, 9.81f * 0.035f, 1e-5f); // the free-fall speed stays
    EXPECT_EQ(head->relaxLength, 1.0f);
    // Each sub-step's fall of about v h is pulled back by 16 passes of 5 %.
    EXPECT_LT(b.position.y - 1.0f, 0.5f * 9.81f * 0.035f * 0.035f);
    EXPECT_GT(b.position.y, 1.0f);
    EXPECT_EQ(b.staticCountdown, 50); // reloaded every sub-step
}

TEST(PhysicsChainSolver, AngleLimitTiltsTheDampingAxisOnlyPastTheLimit)
{
    struct Case {
        float limit;
        float degrees; // angle between anchor A and the reversed anchor B
        bool tilted;
    };
    const Case cases[] = {{0.19634955f, 30, true}, {0.19634955f, 5, false}, {-1.0f, 30, false}, {0.0f, 30, false}};
    for (const Case& k : cases) {
        StepWorld s;
        s.w->gravity = 0;
        PhysicsBody& a = s.sphere({0, 0, 0}, 0.5f);
        PhysicsBody& b = s.sphere({0, 1, 0}, 0.5f);
        const float r = k.degrees * 0.017453292f;
        PhysicsConstraint* head =
            physicsConstraintNewDynamicLink(s.w.get(), &a, &b, {0, 0.5f, 0}, {0.5f * std::sin(r), -0.5f * std::cos(r), 0});
        head->angleLimit = k.limit;
        physicsPrepareConstraintChain(head);
        a.angularVelocity = {0, 0, 1};
        for (PhysicsBody* p : {&a, &b})
            physicsUpdateBodyTensors(p);
        physicsStepConstraintChain(s.w.get(), 0, 0.0f);
        // The axis starts as the normalised spin (0, 0, 1); the pass adds (limit - theta) along c.
        const bool tilted = std::fabs(a.dampingAxis.z - 1.0f) > 1e-4f;
        EXPECT_EQ(tilted, k.tilted) << k.limit << " " << k.degrees;
    }
}
