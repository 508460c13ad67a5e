/*
 * Drives the planar solver to and past its limits (full tables, absent bodies, indexes out of
 * range, zero sizes, unusable time steps) and checks that it refuses the input or steps on with
 * finite numbers. A refusal shows as nullptr, -1 or false, and the counts read afterwards show
 * what the tables still hold. Where a step follows the bad input, finiteMotion or a direct
 * comparison judges the bodies it leaves.
 */
#include "physics/physics2d/physics2d_step.h"
#include "physics/physics2d/physics2d_world.h"

#include "../physics2d_test_world.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Accelerations and torque are tested along with position and speed, so a bad term shows even
// before it reaches the motion; isfinite refuses NaN as well as both infinities.
bool finiteMotion(const Physics2dBody& b) {
    for (float v : {b.x, b.y, b.vx, b.vy, b.ax, b.ay, b.angle, b.omega, b.torque, b.contactGain, b.turnResponse})
        if (!std::isfinite(v)) return false;
    return true;
}

TEST(Physics2dBadInput, WorldNumbersOutsideTheSixteenHaveNoWorld) {
    EXPECT_NE(physics2dWorld(0), nullptr);
    EXPECT_NE(physics2dWorld(15), nullptr);
    EXPECT_NE(physics2dWorld(0), physics2dWorld(15));
    EXPECT_EQ(physics2dWorld(16), nullptr);
    EXPECT_EQ(physics2dWorld(-1), nullptr);
}

TEST(Physics2dBadInput, FullClassRefusesAJoint) {
    TestWorld w;
    Physics2dBody* a = ballAt(*w, 1.0f, 0.0f, 0.0f);
    Physics2dBody* b = ballAt(*w, 1.0f, 1.0f, 0.0f);
    for (int32_t j = 0; j < PHYSICS2D_CLASS_JOINTS; ++j) ASSERT_EQ(physics2dAddJoint(*w, a, b, 0.0f, 0.0f), j);
    EXPECT_EQ(physics2dAddSpring(*w, a, b, 0.0f, 0.0f, 1.0f), -1);
    EXPECT_EQ(physics2dAddJointFixe(*w, a, 0.0f, 0.0f), -1);
    EXPECT_EQ(w->jointCounts[0], PHYSICS2D_CLASS_JOINTS);
    EXPECT_EQ(physics2dAddJoint(*w, a, nullptr, 0.0f, 0.0f), -1);
    EXPECT_EQ(physics2dAddJointFixe(*w, nullptr, 0.0f, 0.0f), -1);
}

TEST(Physics2dBadInput, FullTableRefusesABody) {
    TestWorld w;
    for (int32_t i = 0; i < PHYSICS2D_BODY_CAPACITY; ++i) ASSERT_NE(physics2dAddStatic(*w), nullptr);
    EXPECT_EQ(physics2dAddStatic(*w), nullptr);
    EXPECT_EQ(w->staticCount, PHYSICS2D_BODY_CAPACITY);
    EXPECT_NE(physics2dAddDynamic(*w), nullptr);  // the other table has its own room
}

TEST(Physics2dBadInput, DeletingABodyDropsItsJointsAndRenumbersTheRest) {
    TestWorld w;
    Physics2dBody* a = ballAt(*w, 1.0f, 0.0f, 0.0f);
    Physics2dBody* b = ballAt(*w, 1.0f, 5.0f, 0.0f);
    Physics2dBody* c = ballAt(*w, 1.0f, 10.0f, 0.0f);
    physics2dAddJoint(*w, a, c, 5.0f, 0.0f);
    physics2dAddJoint(*w, b, c, 7.0f, 0.0f);
    w->currentJointClass = 3;
    physics2dAddJointFixe(*w, b, 5.0f, 0.0f);
    physics2dAddPivot(*w, a, c, 5.0f, 0.0f);
    EXPECT_FALSE(physics2dDeleteDynamic(*w, 3));
    EXPECT_FALSE(physics2dDeleteDynamic(*w, -1));
    EXPECT_FALSE(physics2dDeleteStatic(*w, 0));
    ASSERT_TRUE(physics2dDeleteDynamic(*w, 1));  // b
    EXPECT_EQ(w->dynamicCount, 2);
    EXPECT_EQ(w->dynamicBodies[1], c);
    EXPECT_EQ(w->dynamicBodies[2], nullptr);
    // A dynamic body's identity is -1 minus its index, so c goes from -3 to -2 as it moves from
    // slot 2 to slot 1. A static body's identity is the index itself, hence 0 for s1 below.
    EXPECT_EQ(c->identity, -2);
    // Class 0 held a-c and b-c, class 3 held b's pin and the a-c pivot. One record of each goes
    // with b, so the deletion also reaches a class that is not the current one.
    EXPECT_EQ(w->jointCounts[0], 1);
    EXPECT_EQ(w->joints[0][0].bodyA, a);
    EXPECT_EQ(w->jointCounts[3], 1);
    EXPECT_TRUE(w->joints[3][0].isPivot);

    Physics2dBody* s0 = physics2dAddStatic(*w);
    Physics2dBody* s1 = physics2dAddStatic(*w);
    ASSERT_TRUE(physics2dDeleteStatic(*w, 0));
    EXPECT_EQ(w->staticBodies[0], s1);
    EXPECT_EQ(s1->identity, 0);
    (void)s0;
    // Contacts now name c by its new identity and the step reaches it.
    w->iterations = 2;
    c->x = 1.5f;
    physics2dProcess(*w, 0.1f);
    EXPECT_TRUE(finiteMotion(*a));
    EXPECT_TRUE(finiteMotion(*c));
}

TEST(Physics2dBadInput, ContactsPastTheArraysAreDropped) {
    TestWorld w;
    Physics2dBody* ball = ballAt(*w, 5.0f, 0.0f, 0.0f);
    Physics2dBody* comb = physics2dAddStatic(*w);
    // 600 segments through the ball: two rim crossings each.
    for (int i = 0; i < 600; ++i) physics2dAddSegment(*comb, -10.0f, -4.0f + i * 0.01f, 10.0f, -4.0f + i * 0.01f);
    physics2dUpdateShapes(*w);
    // The heights run from -4 to 1.99, inside the radius of 5, and the ends at x = -10 and 10 lie
    // outside the ball, so the segments offer 1200 crossings in all.
    EXPECT_TRUE(physics2dCollideBodies(*w, *ball, *comb));
    EXPECT_EQ(w->contactCount, PHYSICS2D_CONTACT_CAPACITY);
    // Nothing has moved, so the same pair reports false now because no further contact could be
    // stored.
    EXPECT_FALSE(physics2dCollideBodies(*w, *ball, *comb));
    w->iterations = 1;
    physics2dProcess(*w, 0.1f);
    EXPECT_TRUE(finiteMotion(*ball));
}

TEST(Physics2dBadInput, ZeroDivisorsGiveZeroTerms) {
    TestWorld w;
    w->gravity = 10.0f;
    w->iterations = 3;
    Physics2dBody* dot = ballAt(*w, 0.0f, 0.0f, 0.0f);      // a ball of radius 0
    Physics2dBody* same = ballAt(*w, 1.0f, 0.0f, 0.0f);     // on the same centre
    Physics2dBody* flat = physics2dAddDynamic(*w);          // an outline without extent
    physics2dAddSegment(*flat, 1.0f, 1.0f, 1.0f, 1.0f);
    Physics2dBody* empty = physics2dAddDynamic(*w);         // no outline at all
    Physics2dBody* floor = physics2dAddStatic(*w);
    physics2dAddSegment(*floor, -5.0f, -0.5f, 5.0f, -0.5f);
    Physics2dBody* spring = ballAt(*w, 1.0f, 0.0f, 0.0f);
    physics2dAddSpring(*w, spring, same, 0.0f, 0.0f, 1.0f);  // rest length 0, bodies on one point
    // Sixty sub-steps in all. A NaN in a position or speed survives later additions, so one look
    // at the end is enough.
    for (int k = 0; k < 20; ++k) physics2dProcess(*w, 0.1f);
    for (const Physics2dBody* b : {dot, same, flat, empty, spring}) EXPECT_TRUE(finiteMotion(*b));
}

TEST(Physics2dBadInput, BadTimeStepsStepNothing) {
    TestWorld w;
    w->gravity = 10.0f;
    w->iterations = 2;
    Physics2dBody* ball = ballAt(*w, 1.0f, 0.0f, 0.0f);
    // NaN fails every ordering comparison, so a test such as dt <= 0 would not stop it.
    for (float dt : {0.0f, -1.0f, NAN, INFINITY}) {
        ball->hitGround = 1;
        physics2dProcess(*w, dt);
        EXPECT_EQ(ball->y, 0.0f);
        EXPECT_EQ(ball->vy, 0.0f);
        EXPECT_EQ(ball->hitGround, 0);
    }
}

TEST(Physics2dBadInput, StepRunsAtMostAThousandSubSteps) {
    auto fall = [](int32_t iterations) {
        TestWorld w;
        w->gravity = 10.0f;
        w->iterations = iterations;
        Physics2dBody* ball = ballAt(*w, 1.0f, 0.0f, 0.0f);
        physics2dProcess(*w, 1.0f);
        return ball->y;
    };
    // With g = 10 and n sub-steps over one second the ball ends near -5 * (1 + 1/n): about -5.0001
    // for 50000 against -5.005 for 1000. Equal heights therefore show the cap, and the 999 run
    // shows that one sub-step more or less is still visible.
    EXPECT_EQ(fall(50000), fall(PHYSICS2D_MAX_ITERATIONS));
    EXPECT_NE(fall(999), fall(PHYSICS2D_MAX_ITERATIONS));
}

TEST(Physics2dBadInput, LimitOfAFixedPinHasNoEffect) {
    auto swing = [](float limit) {
        TestWorld w;
        w->gravity = 10.0f;
        w->iterations = 5;
        Physics2dBody* ball = ballAt(*w, 0.5f, 2.0f, 0.0f);
        ball->omega = 3.0f;
        physics2dAddJointFixeLim(*w, ball, 0.0f, 0.0f, limit);
        for (int k = 0; k < 30; ++k) physics2dProcess(*w, 1.0f / 60);
        return std::make_pair(ball->x, ball->omega);
    };
    // Exact equality holds only if the limit stays out of the arithmetic. The starting spin of 3
    // gives a bend limit something to reduce, should it act.
    EXPECT_EQ(swing(10.0f), swing(-1.0f));
}

}  // namespace
