// Props: static until set moving, removal back to position-and-rotation placement, the script matrix
// layout, switches and setters, the mass at the run-start settings, contact reports against the floor
// and between props, and the bounded wait for a threaded step.

#include "sim_environment_fixture.h"

#include "builtins/scene/effects/script_effects.h"
#include "mesh/physics_body.h"
#include "physics/bodies/physics_bodies.h"
#include "physics/bodies/physics_motion.h"

#include <atomic>
#include <cmath>
#include <thread>

namespace {

const char* const ADD_PROP = "int addProp(int env,int n)";
const char* const DEL_PROP = "int delProp(int env,int n)";
const char* const DYNAMIC = "int propDynamic(int n)";
const char* const TEST_STATIC = "int testStaticProp(int n)";
const char* const PROP_GET = "int propGet(int n,vector p,vector r)";


}  // namespace

class SimProps : public SimEnvironmentTest {
protected:
    // Environment 0 from the fixed objects (the floor), with added objects listed as props.
    void propsOf(std::initializer_list<int32_t> added, const char* create = CREATE) {
        ASSERT_EQ(env1(create, 0), 0);
        for (int32_t n : added) ASSERT_EQ(call(ADD_PROP, envAnd(0, n)), 0);
    }
    PhysicsBody* body(int32_t n) { return scene->propBodies[n]; }
};

TEST_F(SimProps, AFreshPropIsStaticUntilSetMoving) {
    propsOf({1});
    EXPECT_EQ(scene->addedPhysicsEnv[1], 0);
    ASSERT_NE(body(1), nullptr);
    EXPECT_EQ(env1(TEST_STATIC, 1), 1);
    float p[3] = {9, 9, 9}, r[3] = {9, 9, 9};
    EXPECT_EQ(call(PROP_GET, BuiltinArgs().i(0, 1).vec(1, p).vec(2, r)), 1);
    EXPECT_FLOAT_EQ(p[0], 0.0f);
    EXPECT_FLOAT_EQ(p[1], -2.0f);
    EXPECT_FLOAT_EQ(r[1], 0.0f);

    ASSERT_EQ(env1(DYNAMIC, 1), 0);
    EXPECT_EQ(env1(TEST_STATIC, 1), 0);
    EXPECT_EQ(call(PROP_GET, BuiltinArgs().i(0, 1).vec(1, p).vec(2, r)), 0);
    EXPECT_FLOAT_EQ(body(1)->force.y, body(1)->mass * 9.81f);
    EXPECT_EQ(body(1)->staticCountdown, physicsStaticIterations.load());

    // Objects that are no props answer absent: -1.0 for the speed, nothing written.
    EXPECT_EQ(callF("float getPropVitesseNorm(int n)", BuiltinArgs().i(0, 0)), -1.0f);
    EXPECT_EQ(callF("float getPropVitesseNorm(int n)", BuiltinArgs().i(0, 9000)), -1.0f);
    EXPECT_EQ(env1(TEST_STATIC, -1), 0);
    p[0] = 7;
    EXPECT_EQ(call(PROP_GET, BuiltinArgs().i(0, 2).vec(1, p).vec(2, r)), 0);
    EXPECT_EQ(p[0], 7.0f);
}

TEST_F(SimProps, TheTwoByTwoBoxWeighsTheRootOfItsVolumeTimesTen) {
    addedCube(2, {0, -5, 0}, 2, 2, 2);
    propsOf({2});
    EXPECT_NEAR(callF("float propGetMass(int n)", BuiltinArgs().i(0, 2)), 28.28427f, 1e-3f);
    ASSERT_EQ(call("int propSetMass(int n,float m)", BuiltinArgs().i(0, 2).f(1, 3.0f)), 0);
    EXPECT_FLOAT_EQ(body(2)->mass, 3.0f * propSettings.massScale);
    EXPECT_FLOAT_EQ(body(2)->response, propSettings.response);
}

TEST_F(SimProps, RemovalLeavesTheObjectAtTheBodysLastPose) {
    propsOf({0, 1});
    // Not matrix-posed: position and rotation stay as they are.
    body(1)->position = {5, 5, 5};
    ASSERT_EQ(call(DEL_PROP, envAnd(0, 1)), 0);
    EXPECT_EQ(scene->addedObjects[1]->position.x, 0.0f);
    EXPECT_EQ(scene->addedObjects[1]->transformMode, 0);
    EXPECT_FALSE(physicsWorldHasBody(scene->physicsWorlds[0], body(1)));
    EXPECT_NE(body(1), nullptr) << "the body stays in its slot";

    // Posed by the step: back to position and rotation at the body's pose.
    ASSERT_EQ(env1(DYNAMIC, 0), 0);
    for (int32_t i = 0; i < 5; ++i) ASSERT_EQ(step(0, 1.0f), 0);
    ASSERT_EQ(scene->addedObjects[0]->transformMode, 512);
    const Vec3 at = body(0)->position;
    ASSERT_EQ(call(DEL_PROP, envAnd(0, 0)), 0);
    const MeshObject* o = scene->addedObjects[0];
    EXPECT_EQ(o->transformMode, 0);
    EXPECT_NEAR(o->position.y, at.y, 1e-4f);
    EXPECT_NEAR(o->position.x, at.x, 1e-4f);
    // A second removal finds nothing listed.
    EXPECT_EQ(call(DEL_PROP, envAnd(0, 0)), 0);
}

TEST_F(SimProps, MatricesSwitchesAndSetters) {
    propsOf({1});
    float e[3] = {0, 90, 0};
    ASSERT_EQ(call("int setPropOrientation(int n,vector eulers)", BuiltinArgs().i(0, 1).vec(1, e)), 0);
    float m[16] = {};
    ASSERT_EQ(call("int getPropMatrix(int n,matrix m)", BuiltinArgs().i(0, 1).vec(1, m)), 0);
    EXPECT_FLOAT_EQ(m[3], 0.0f);
    EXPECT_FLOAT_EQ(m[7], -2.0f);
    EXPECT_FLOAT_EQ(m[11], 0.0f);
    EXPECT_FLOAT_EQ(m[15], 1.0f);
    float back[3] = {};
    ASSERT_EQ(call("int getPropOrientation(int n,vector eulers)", BuiltinArgs().i(0, 1).vec(1, back)), 0);
    EXPECT_NEAR(std::fabs(back[1]), 90.0f, 1e-2f);

    struct {
        int32_t argument;
        int16_t off;
    } const colliding[] = {{1, 0}, {0, 1}, {2, 1}};
    for (const auto& c : colliding) {
        ASSERT_EQ(call("int propColliding(int n,int env)", envAnd(1, c.argument)), 0);
        EXPECT_EQ(body(1)->bodyCollisionOff, c.off) << c.argument;
    }

    // A push acts at the far side of the body; a zero push stays zero.
    ASSERT_EQ(call("int propDynamicPush(int n,float x,float y,float z)", BuiltinArgs().i(0, 1).f(1, 2).f(2, 0).f(3, 0)), 0);
    EXPECT_FLOAT_EQ(body(1)->force.x, 2.0f * body(1)->mass * 9.81f);
    EXPECT_EQ(body(1)->resting, 0);
    ASSERT_EQ(call("int propDynamicPush(int n,float x,float y,float z)", BuiltinArgs().i(0, 1)), 0);
    EXPECT_EQ(body(1)->force.x, 0.0f);
    EXPECT_TRUE(std::isfinite(body(1)->torque.x));

    float v[3] = {3, 4, 0};
    ASSERT_EQ(call("int setPropVitesse(int n,vector vitesse)", BuiltinArgs().i(0, 1).vec(1, v)), 0);
    EXPECT_FLOAT_EQ(callF("float getPropVitesseNorm(int n)", BuiltinArgs().i(0, 1)), 5.0f);
    ASSERT_EQ(env1("int propStatique(int n)", 1), 0);
    EXPECT_EQ(env1(TEST_STATIC, 1), 1);
    EXPECT_FLOAT_EQ(callF("float getPropVitesseNorm(int n)", BuiltinArgs().i(0, 1)), 0.0f);
}

TEST_F(SimProps, ContactReportsAgainstTheFloorAndBetweenProps) {
    propsOf({0, 1});
    // Before any step nothing is reported; the mean point of no report is the origin.
    float p[3] = {9, 9, 9};
    EXPECT_EQ(call("int testCollisionPropEnv(int n,int a)", envAnd(0, 1)), 0);
    EXPECT_EQ(call("int getCollisionPropEnv(int n,int a,vector p)", BuiltinArgs().i(0, 0).i(1, 1).vec(2, p)), 0);
    EXPECT_EQ(p[0], 0.0f);
    EXPECT_EQ(p[1], 0.0f);

    // Box 1 dropped onto the floor reports against the static mesh.
    ASSERT_EQ(env1(DYNAMIC, 1), 0);
    bool floorHit = false;
    for (int32_t i = 0; i < 40 && !floorHit; ++i) {
        ASSERT_EQ(step(0, 1.0f), 0);
        floorHit = call("int testCollisionPropEnv(int n,int a)", envAnd(0, 1)) == 1;
    }
    ASSERT_TRUE(floorHit);
    EXPECT_EQ(call("int testCollisionPropObjs(int n,int a)", envAnd(0, 1)), 0);
    EXPECT_EQ(call("int testCollisionPropEnv(int n,int a)", envAnd(0, 0)), 0) << "box 0 rests in the air";
    ASSERT_EQ(call("int getCollisionPropEnv(int n,int a,vector p)", BuiltinArgs().i(0, 0).i(1, 1).vec(2, p)), 0);
    EXPECT_NEAR(p[1], 0.0f, 0.2f) << "on the floor";
    EXPECT_NEAR(p[0], 0.0f, 0.6f);
}

TEST_F(SimProps, PropsPushedTogetherReportEachOther) {
    addedCube(0, {-1.5f, -2, 0});
    addedCube(1, {0, -2, 0});
    addedCube(2, {0, -2, 3});
    propsOf({0, 1, 2}, CREATE_VOID);
    for (int32_t n : {0, 1}) ASSERT_EQ(env1("int propDynamicNoGravity(int n)", n), 0);
    float toward[3] = {1, 0, 0}, back[3] = {-1, 0, 0};
    ASSERT_EQ(call("int setPropVelocity(int n,vector velocity)", BuiltinArgs().i(0, 0).vec(1, toward)), 0);
    ASSERT_EQ(call("int setPropVelocity(int n,vector velocity)", BuiltinArgs().i(0, 1).vec(1, back)), 0);
    bool met = false;
    for (int32_t i = 0; i < 60 && !met; ++i) {
        ASSERT_EQ(step(0, 1.0f), 0);
        met = call("int testCollisionPropProp(int n,int a,int b)", BuiltinArgs().i(0, 0).i(1, 0).i(2, 1)) == 1;
    }
    ASSERT_TRUE(met);
    EXPECT_EQ(call("int testCollisionPropProp(int n,int a,int b)", BuiltinArgs().i(0, 0).i(1, 1).i(2, 0)), 1);
    EXPECT_EQ(call("int testCollisionPropProp(int n,int a,int b)", BuiltinArgs().i(0, 0).i(1, 0).i(2, 2)), 0);
    EXPECT_EQ(call("int testCollisionPropObjs(int n,int a)", envAnd(0, 1)), 1);
    float p[3] = {};
    ASSERT_EQ(call("int getCollisionPropProp(int n,int a,int b,vector p)", BuiltinArgs().i(0, 0).i(1, 1).i(2, 0).vec(3, p)), 0);
    EXPECT_NEAR(p[1], -2.0f, 0.6f) << "between the two";

    // The touching prop wakes; the untouched one stays put.
    for (int32_t n : {1, 2}) ASSERT_EQ(env1("int propStatique(int n)", n), 0);
    EXPECT_EQ(call("int propDynamicCollidingObjs(int env,int n)", envAnd(0, 0)), 1);
    EXPECT_EQ(env1(TEST_STATIC, 1), 0);
    EXPECT_EQ(env1(TEST_STATIC, 2), 1);
    EXPECT_EQ(call("int propDynamicCollidingObjs(int env,int n)", envAnd(5, 0)), 1) << "no environment";
}

TEST_F(SimProps, ASetterWaitsForAThreadedStepInFlight) {
    propsOf({1});
    PhysicsWorld* world = scene->physicsWorlds[0];
    const float before = body(1)->mass;
    world->stepDone.store(0);  // a threaded step runs
    std::atomic<bool> entered{false};
    std::thread setter([&] {
        entered.store(true);
        call("int propSetMass(int n,float m)", BuiltinArgs().i(0, 1).f(1, 2.0f));
    });
    while (!entered.load()) std::this_thread::yield();
    EXPECT_EQ(body(1)->mass, before) << "changed under the running step";
    world->stepDone.store(1);
    setter.join();
    EXPECT_FLOAT_EQ(body(1)->mass, 2.0f * propSettings.massScale);
}

// The scripted drop as a player runs it: environment 0 from the floor, a 2 x 2 x 2 box ten units
// above it made a prop and set moving, then 200 frames of calculateEnvPhysic(0, 1). The first frames
// follow y0 + g t^2 / 2 (t = frames x 0.035) within the sub-step error of the integrator; the last 20
// rest with the box's lowest point on the floor.
TEST_F(SimProps, ABoxDroppedOnTheFloorFallsThenRests) {
    addedCube(2, {0, -11, 0}, 2, 2, 2);
    propsOf({2});
    ASSERT_EQ(env1(DYNAMIC, 2), 0);
    const double g = 9.81, h = 0.035 / double(physicsIterations.load());
    float p[3] = {};
    for (int32_t frame = 1; frame <= 200; ++frame) {
        ASSERT_EQ(step(0, 1.0f), 0);
        ASSERT_EQ(call("int getPropPosition(int n,vector position)", BuiltinArgs().i(0, 2).vec(1, p)), 0);
        const double t = frame * 0.035;
        if (frame <= 20) {
            EXPECT_LE(std::fabs((double(p[1]) + 11.0) - g * t * t / 2), g * t * h / 2 + 1e-4) << frame;
        }
        if (frame > 180) {
            EXPECT_NEAR(p[1] + 1.0f, 0.0f, 0.05f) << frame;
        }
    }
}

// The three names fill the immediate draw's matrix with the prop's pose, translation in 12 to 14 as
// the draw expects; numbers naming no prop leave it alone.
TEST_F(SimProps, DrawMatricesTakeThePropsPose) {
    propsOf({1});
    float e[3] = {0, 90, 0};
    ASSERT_EQ(call("int setPropOrientation(int n,vector eulers)", BuiltinArgs().i(0, 1).vec(1, e)), 0);
    Mat4 pose;
    physicsComposeBodyMatrix(body(1), pose);
    ASSERT_NEAR(std::fabs(pose.m[2]), 1.0f, 1e-5f) << "the pose is turned, so a transpose would show";
    const Mat4 marker = {{7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7}};
    const ImmediateDrawState kept = immediateDrawState;

    for (const char* declaration : {"int drawAddedPropMatrix(int prop)", "int drawTreePropMatrix(int prop)",
                                    "int drawWorldPropMatrix(int prop)"}) {
        immediateDrawState.matrix = marker;
        ASSERT_EQ(env1(declaration, 1), 0) << declaration;
        for (int32_t i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(immediateDrawState.matrix.m[i], pose.m[i]) << declaration << " " << i;
        EXPECT_FLOAT_EQ(immediateDrawState.matrix.m[13], -2.0f) << declaration;

        // No body (object 0), below zero, past the count, past the table.
        for (int32_t n : {0, -1, 3, SCENE_OBJECTS}) {
            immediateDrawState.matrix = marker;
            EXPECT_EQ(env1(declaration, n), 0) << declaration << " " << n;
            EXPECT_EQ(immediateDrawState.matrix.m[5], 7.0f) << declaration << " " << n;
        }
    }
    immediateDrawState = kept;
}
