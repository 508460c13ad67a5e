// Physics environments: creation variants, deletion, the synchronous step with full processing, the
// threaded step and its hand-over, the collision function, information and settings.

#include "sim_environment_fixture.h"

#include "builtins/simulation/physics/sim_environments.h"
#include "mesh/physics_body.h"
#include "physics/physics_threaded_step.h"
#include "player/frame/keyframe_store.h"
#include "script/run/run_stop.h"

#include <cstring>
#include <thread>

namespace {

const char* const DELETE_ENV = "int deleteEnvPhysic(int env)";

const char* const COUNTER = "int hits;\nvoid onHit()\n{\n    hits = hits + 1;\n}\n";

std::string infos(int32_t env) {
    char text[64] = "untouched";
    BuiltinArgs args;
    args.i(0, env).text(1, text, int32_t(sizeof text));
    const BuiltinRow* row = builtinRowOf("int getEnvInfos(int n,char * _str)");
    EXPECT_EQ(row->intHandler(args.v, nullptr, nullptr), 0);
    return text;
}

}  // namespace

using SimEnvironments = SimEnvironmentTest;

TEST_F(SimEnvironments, CreationVariantsAndDeletion) {
    // A fresh environment: the fixed objects as its one static mesh, the settings in their order.
    physicsSetIterations(4);
    physicsStaticIterations.store(3);
    ASSERT_EQ(env1(CREATE, 5), 0);
    PhysicsWorld* world = scene->physicsWorlds[5];
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->staticMeshCount, 1);
    EXPECT_EQ(world->staticMeshes[0].mesh, scene->envCollisionMesh[5]);
    EXPECT_EQ(world->iterations, 5);
    EXPECT_EQ(world->staticIterations, 3);
    EXPECT_EQ(world->timeScale, 2.0f);
    EXPECT_EQ(world->contactReporting, 1);
    EXPECT_EQ(infos(5), "0 props in 1 env of g(9.810)");
    EXPECT_GT(physicsFixedObjects()->faceCount, 0) << "creating never empties the fixed objects";

    // Params and WOParams leave an existing environment alone.
    worldCube(0, {0, 0, 0});
    EXPECT_EQ(call("int createEnvPhysicParams(int wo,float r,float f)", BuiltinArgs().i(0, 5).f(1, 1).f(2, 1)), 0);
    EXPECT_EQ(call("int createEnvPhysicWOParams(int wo,int n,float r,float f)", BuiltinArgs().i(0, 5).i(1, 0)), 0);
    EXPECT_EQ(scene->physicsWorlds[5], world);
    EXPECT_EQ(world->staticMeshCount, 1);
    EXPECT_EQ(world->staticMeshes[0].response, 0.3f);

    // WOParams: a copy of the world object with its own response; -1 for a number outside the table.
    const BuiltinRow* fromObject = builtinRowOf("int createEnvPhysicWOParams(int wo,int n,float r,float f)");
    for (int32_t n : {-1, 1, 9000}) {
        BuiltinArgs args;
        args.i(0, 6).i(1, n).f(2, 0.7f).f(3, 0.2f);
        EXPECT_EQ(fromObject->intHandler(args.v, nullptr, nullptr), -1) << n;
    }
    EXPECT_EQ(scene->physicsWorlds[6], nullptr);
    BuiltinArgs args;
    args.i(0, 6).i(1, 0).f(2, 0.7f).f(3, 0.2f);
    ASSERT_EQ(fromObject->intHandler(args.v, nullptr, nullptr), 0);
    ASSERT_NE(scene->physicsWorlds[6], nullptr);
    EXPECT_EQ(scene->physicsWorlds[6]->staticMeshes[0].response, 0.7f);
    EXPECT_NE(scene->envCollisionMesh[6], scene->worldObjects[0]);

    // Void keeps the collision mesh it had and lists no static mesh.
    MeshObject* kept = scene->envCollisionMesh[5];
    scene->envFollowObject[5] = 7;
    ASSERT_EQ(env1(CREATE_VOID, 5), 0);
    EXPECT_NE(scene->physicsWorlds[5], nullptr);
    EXPECT_EQ(scene->physicsWorlds[5]->staticMeshCount, 0);
    EXPECT_EQ(scene->envCollisionMesh[5], kept);
    EXPECT_EQ(scene->envFollowObject[5], -1);

    // Deleting: the world and collision mesh go, the collision function stays.
    scene->envCollisionFunction[6] = 3;
    EXPECT_EQ(env1(DELETE_ENV, 6), 0);
    EXPECT_EQ(scene->physicsWorlds[6], nullptr);
    EXPECT_EQ(scene->envCollisionMesh[6], nullptr);
    EXPECT_EQ(scene->envCollisionFunction[6], 3);
    EXPECT_EQ(env1(DELETE_ENV, 6), 0) << "deleting an absent environment";

    // An empty builder: -1 and no world, even where one existed.
    physicsResetFixedObjects();
    EXPECT_EQ(env1(CREATE, 5), -1);
    EXPECT_EQ(scene->physicsWorlds[5], nullptr);
    EXPECT_EQ(call("int createEnvPhysicParams(int wo,float r,float f)", BuiltinArgs().i(0, 5)), -1);

    // Numbers outside the table: the creators refuse them, the others find no environment there.
    const struct {
        const char* declaration;
        int32_t result;
    } outside[] = {{CREATE, -1}, {CREATE_VOID, -1}, {DELETE_ENV, 0}, {"int calculateEnvPhysic(int env,float DT)", 0},
                   {"int calculateThreadedEnvPhysic(int env,float DT)", 0}, {"int waitThreadedEnvPhysic(int env)", 0},
                   {"int unsetCollisionFunctionEnvPhysic(int env)", 0}};
    for (const auto& o : outside)
        for (int32_t env : {-1, 8192}) EXPECT_EQ(env1(o.declaration, env), o.result) << o.declaration << " " << env;
}

TEST_F(SimEnvironments, InformationWithAndWithoutAnEnvironment) {
    EXPECT_EQ(infos(3), "untouched");
    EXPECT_EQ(infos(-4), "untouched");
    for (int32_t env : {3, -1, 8192}) EXPECT_EQ(callF("float ydownEnvPhysic(int wo)", BuiltinArgs().i(0, env)), 10000000.0f);
    ASSERT_EQ(env1(CREATE_VOID, 3), 0);
    EXPECT_EQ(call("int setEnvGravity(int wo,float g)", BuiltinArgs().i(0, 3).f(1, 2.5f)), 0);
    makeProp(3, 1);
    EXPECT_EQ(infos(3), "1 props in 0 env of g(2.500)");
    EXPECT_EQ(callF("float ydownEnvPhysic(int wo)", BuiltinArgs().i(0, 3)), scene->physicsWorlds[3]->topLevel);
    EXPECT_EQ(call("int setEnvParamsFluid(int wo,float visco,float temp,float dist)",
                   BuiltinArgs().i(0, 3).f(1, 0.4f).f(2, 30).f(3, 6)), 0);
    EXPECT_EQ(scene->physicsWorlds[3]->fluidVisco, 0.4f);
    EXPECT_EQ(scene->physicsWorlds[3]->fluidTemp, 30.0f);
}

TEST_F(SimEnvironments, FullProcessingRunsUnitSubStepsWithTheCallbackEach) {
    compile(COUNTER);
    ASSERT_EQ(env1(CREATE, 0), 0);
    ASSERT_EQ(setCollisionFunction(0, "onHit"), 0);
    EXPECT_GE(scene->envCollisionFunction[0], 0);

    // Plain mode: one step and one callback per call.
    ASSERT_EQ(step(0, 1.0f), 0);
    EXPECT_EQ(global("hits"), 1);

    call("int setFullProcessingPhysic(int toggle)", BuiltinArgs().i(0, 1));
    struct Row {
        float dt;
        int32_t hits;       // callbacks so far: one per sub-step
        float accumulator;  // what stays for the next call
    } rows[] = {{0.5f, 1, 0.5f}, {0.5f, 1, 1.0f}, {0.5f, 2, 0.5f}, {2.5f, 4, 1.0f}, {2.0f, 6, 1.0f}};
    for (const Row& r : rows) {
        ASSERT_EQ(step(0, r.dt), 0);
        EXPECT_EQ(global("hits"), r.hits) << r.dt;
        EXPECT_EQ(scene->envStepAccumulator[0], r.accumulator) << r.dt;
    }
    // 3.0 from nothing runs two sub-steps and keeps 1.0.
    scene->envStepAccumulator[0] = 0.0f;
    ASSERT_EQ(step(0, 3.0f), 0);
    EXPECT_EQ(global("hits"), 8);
    EXPECT_EQ(scene->envStepAccumulator[0], 1.0f);
    // A time step without end runs a bounded number of sub-steps.
    ASSERT_EQ(step(0, 1e30f), 0);
    EXPECT_EQ(global("hits"), 8 + 1000);

    // A name the program does not define clears the function; nothing runs afterwards.
    EXPECT_EQ(setCollisionFunction(0, "missing"), 0);
    EXPECT_EQ(scene->envCollisionFunction[0], -1);
    EXPECT_EQ(setCollisionFunction(0, "createEnvPhysic"), 0);
    EXPECT_EQ(scene->envCollisionFunction[0], -1);
    ASSERT_EQ(step(0, 2.5f), 0);
    EXPECT_EQ(global("hits"), 1008);
}

// A stop request (the run is ending) ends a step before its next sub-step, in both modes: -1, the
// prop where it was; once it is cleared the same world steps on.
TEST_F(SimEnvironments, AStopRequestEndsAStepWithMinusOne) {
    ASSERT_EQ(env1(CREATE, 2), 0);
    makeProp(2, 0);
    PhysicsBody* body = scene->propBodies[0];
    body->resting = 0;
    body->staticCountdown = 100;
    const float startY = body->position.y;
    scriptRequestStop(STOP_FOR_WAIT);
    EXPECT_EQ(step(2, 1.0f), -1);
    call("int setFullProcessingPhysic(int toggle)", BuiltinArgs().i(0, 1));
    EXPECT_EQ(step(2, 1e30f), -1);
    scriptClearStop(STOP_FOR_WAIT);
    EXPECT_EQ(body->position.y, startY);
    EXPECT_EQ(scene->physicsWorlds[2]->stepDone.load(), 1);
    EXPECT_EQ(step(2, 1.0f), 0);
    EXPECT_NE(body->position.y, startY);
    call("int setFullProcessingPhysic(int toggle)", BuiltinArgs().i(0, 0));
}

TEST_F(SimEnvironments, StepsDeliverThePropsAtPlacement512) {
    ASSERT_EQ(env1(CREATE, 2), 0);
    makeProp(2, 0);
    makeProp(2, 1);
    scene->addedPhysicsEnv[1] = 7;  // a prop of another environment is left alone
    scene->propBodies[0]->resting = 0;  // a new prop rests until it is set moving
    scene->propBodies[0]->staticCountdown = 100;
    const float startY = scene->addedObjects[0]->position.y;
    for (int32_t i = 0; i < 30; ++i) ASSERT_EQ(step(2, 1.0f), 0);
    const MeshObject* o = scene->addedObjects[0];
    EXPECT_EQ(o->transformMode, 512);
    EXPECT_EQ(std::memcmp(&o->worldMatrix, &scene->propBodies[0]->worldMatrix, sizeof(Mat4)), 0);
    EXPECT_GT(o->worldMatrix.m[13], startY) << "it fell";
    EXPECT_NEAR(o->worldMatrix.m[13], -0.5f, 0.05f) << "onto the floor";
    EXPECT_EQ(scene->addedObjects[1]->transformMode, 0);
    EXPECT_EQ(scene->physicsWorlds[2]->stepDone.load(), 1);
    EXPECT_EQ(scene->physicsWorlds[2]->delivered, 1);
}

TEST_F(SimEnvironments, ThreadedStepHandsOverOnTheScriptsThread) {
    compile(COUNTER);
    ASSERT_EQ(env1(CREATE, 4), 0);
    makeProp(4, 0);
    makeProp(4, 2);
    ASSERT_EQ(setCollisionFunction(4, "onHit"), 0);
    const BuiltinArgs go = BuiltinArgs().i(0, 4).f(1, 1.0f);
    ASSERT_EQ(call("int calculateThreadedEnvPhysic(int env,float DT)", go), 0);
    PhysicsThreadedStep* threaded = scene->envThreadedStep[4];
    ASSERT_NE(threaded, nullptr);
    // The step may have ended already: its collision function still waits for the hand-over.
    EXPECT_EQ(global("hits"), 0);
    ASSERT_EQ(env1("int waitThreadedEnvPhysic(int env)", 4), 0);
    EXPECT_EQ(global("hits"), 1);
    EXPECT_NE(threaded->stepThreadId.load(), std::this_thread::get_id());
    EXPECT_NE(threaded->stepThreadId.load(), std::thread::id());
    for (int32_t n : {0, 2}) {
        EXPECT_EQ(scene->addedObjects[n]->transformMode, 512) << n;
        EXPECT_EQ(std::memcmp(&scene->addedObjects[n]->worldMatrix, &scene->propBodies[n]->worldMatrix, sizeof(Mat4)), 0);
    }
    EXPECT_EQ(scene->addedObjects[1]->transformMode, 0);
    EXPECT_EQ(physicsMultithreaded.load(), 1) << "the threaded step leaves the setting alone";

    // A second call without a wait completes the first hand-over before it starts.
    ASSERT_EQ(call("int calculateThreadedEnvPhysic(int env,float DT)", go), 0);
    ASSERT_EQ(call("int calculateThreadedEnvPhysic(int env,float DT)", go), 0);
    EXPECT_EQ(global("hits"), 2);
    ASSERT_EQ(env1("int waitThreadedEnvPhysic(int env)", 4), 0);
    EXPECT_EQ(global("hits"), 3);

    // Deleting waits for a running step and joins its thread.
    ASSERT_EQ(call("int calculateThreadedEnvPhysic(int env,float DT)", go), 0);
    EXPECT_EQ(env1(DELETE_ENV, 4), 0);
    EXPECT_EQ(scene->envThreadedStep[4], nullptr);
    EXPECT_EQ(env1("int calculateThreadedEnvPhysic(int env,float DT)", 4), 0) << "no environment";
}

TEST_F(SimEnvironments, KeyFramePathMovesTheCollisionMesh) {
    KeyframeStore* store = new KeyframeStore();
    keyframeStoreInit(*store);
    store->lastKey = 1;
    store->speed = 500;  // half a key per step
    worldCube(3, {0, 0, 0});
    store->keyArrays.worldPosition[3] = {{0, 0, 0}, {10, 0, 0}};
    store->keyArrays.worldRotation[3] = {{0, 0, 0}, {0, 90, 0}};
    KeyframeStore* kept = scene->keyframes;
    scene->keyframes = store;
    ASSERT_EQ(env1(CREATE, 1), 0);
    ASSERT_EQ(call("int setEnvTransformationWO(int env,int wo)", BuiltinArgs().i(0, 1).i(1, 3)), 0);
    EXPECT_EQ(scene->envFollowObject[1], 3);
    scene->envKeyTime[1] = 0.5f;
    ASSERT_EQ(step(1, 1.0f), 0);
    // The pose at key time 0.5, then the time advanced by speed x 0.001.
    EXPECT_FLOAT_EQ(scene->worldObjects[3]->position.x, 5.0f);
    EXPECT_FLOAT_EQ(scene->envCollisionMesh[1]->rotation.y, 45.0f);
    EXPECT_FLOAT_EQ(scene->envKeyTime[1], 1.0f);
    ASSERT_EQ(step(1, 1.0f), 0);
    EXPECT_FLOAT_EQ(scene->envCollisionMesh[1]->position.x, 10.0f);
    EXPECT_FLOAT_EQ(scene->envKeyTime[1], 1.5f);
    ASSERT_EQ(step(1, 1.0f), 0);  // key 1 to key 0 (wrapping), halfway
    EXPECT_FLOAT_EQ(scene->envCollisionMesh[1]->position.x, 5.0f);
    EXPECT_FLOAT_EQ(scene->envKeyTime[1], 2.0f);
    ASSERT_EQ(step(1, 1.0f), 0);  // past the key count: one count taken off
    EXPECT_FLOAT_EQ(scene->envKeyTime[1], 0.5f);
    // The animated flag is read at the environment's number.
    scene->worldAnimMode[1] = 0;
    ASSERT_EQ(step(1, 1.0f), 0);
    EXPECT_FLOAT_EQ(scene->worldObjects[3]->position.x, 0.0f);
    scene->keyframes = kept;
    keyframeFreeKeyArrays(*store);
    delete store;
}

TEST_F(SimEnvironments, SettingsAndRunStart) {
    const struct {
        const char* declaration;
        float value;
    } floats[] = {{"int setCollisionLimit(float f)", 2.5f}, {"int setMulMass(float mul)", 3.0f}, {"int setKMass(float m)", 4.0f}};
    for (const auto& f : floats) EXPECT_EQ(call(f.declaration, BuiltinArgs().f(0, f.value)), 0) << f.declaration;
    EXPECT_EQ(physicsCollisionLimit.load(), 2.5f);
    EXPECT_EQ(propSettings.massScale, 3.0f);
    EXPECT_EQ(propSettings.massFactor, 4.0f);
    EXPECT_EQ(call("int setEnvParams(float response,float friction)", BuiltinArgs().f(0, 0.6f).f(1, 0.7f)), 0);
    EXPECT_EQ(envResponse.load(), 0.6f);
    EXPECT_EQ(envFriction.load(), 0.7f);
    // The switches: each row's argument and the value it leaves.
    const struct {
        const char* declaration;
        int32_t argument;
        int32_t expected;
        int32_t (*read)();
    } switches[] = {
        {"int setSingleThreadPhysic(int toggle)", 1, 0, [] { return physicsMultithreaded.load(); }},
        {"int setSingleThreadPhysic(int toggle)", 2, 1, [] { return physicsMultithreaded.load(); }},
        {"int setFullProcessingPhysic(int toggle)", 2, 0, [] { return physicsFullProcessing.load(); }},
        {"int setFullProcessingPhysic(int toggle)", 1, 1, [] { return physicsFullProcessing.load(); }},
        {"int setApproximation(int approx)", 5, 1, [] { return physicsApproximation.load(); }},
        {"int setStatic(int iter)", 6, 6, [] { return physicsStaticIterations.load(); }},
        {"int setSpherePartitionDegree(int level)", 2, 2, [] { return propSettings.partitionDegree; }},
        {"int activateLODforPhysic(int onoff)", 3, 1, [] { return int32_t(propSettings.lodForPhysics); }},
    };
    for (const auto& s : switches) {
        EXPECT_EQ(call(s.declaration, BuiltinArgs().i(0, s.argument)), 0);
        EXPECT_EQ(s.read(), s.expected) << s.declaration << " " << s.argument;
    }
    ASSERT_EQ(env1(CREATE_VOID, 0), 0);
    EXPECT_EQ(scene->physicsWorlds[0]->approximation, 1);

    // Run start: the run values back, no collision function in the main scene.
    physicsSetDepthEnv(4);
    mainScene.envCollisionFunction[9] = 2;
    mainScene.envStepAccumulator[9] = 0.5f;
    simEnvironmentsRunStartReset();
    EXPECT_EQ(mainScene.envCollisionFunction[9], -1);
    EXPECT_EQ(mainScene.envStepAccumulator[9], 0.0f);
    EXPECT_EQ(physicsMultithreaded.load(), 1);
    EXPECT_EQ(physicsStaticIterations.load(), 1);
    EXPECT_EQ(physicsIterations.load(), 10);
    EXPECT_EQ(envResponse.load(), 0.3f);
    EXPECT_EQ(envDepth.load(), 1);
    propSettings = PropSettings{};
}
