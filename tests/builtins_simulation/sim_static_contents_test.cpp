// Static contents of environments: collision copies of added and world objects, impostor sources and
// clones, the replaced copies that worlds still list, the 128-mesh table, planes, moving static
// geometry and the impostor feed of the fixed objects.

#include "sim_environment_fixture.h"

#include "foundation/maths/mat4.h"
#include "physics/physics_math.h"

namespace {

const char* const ADD_ADDED = "int addAddedToEnvPhysic(int wo,int add)";


}  // namespace

using SimStaticContents = SimEnvironmentTest;

TEST_F(SimStaticContents, AnAddedObjectAddedTwiceKeepsBothCopiesColliding) {
    ASSERT_EQ(call(CREATE_VOID, BuiltinArgs().i(0, 0)), 0);
    PhysicsWorld* world = scene->physicsWorlds[0];
    // A ledge under box 1, added, then moved far away and added again.
    MeshObject* ledge = new MeshObject;
    buildFloor(ledge, 6);
    addedMesh(5, ledge, {0, 0, 0});
    ASSERT_EQ(call(ADD_ADDED, envAnd(0, 5)), 0);
    MeshObject* first = scene->addedEnvPhysics[5];
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(scene->addedCollisionSlot[5], 0);
    ledge->position = {100, 0, 0};
    ASSERT_EQ(call(ADD_ADDED, envAnd(0, 5)), 0);
    ASSERT_EQ(world->staticMeshCount, 2);
    EXPECT_EQ(scene->addedEnvPhysics[5], world->staticMeshes[1].mesh);
    EXPECT_EQ(world->staticMeshes[0].mesh, first);
    EXPECT_EQ(scene->addedCollisionSlot[5], 1);
    EXPECT_EQ(scene->envRetiredMeshes[0].count, 1);
    EXPECT_EQ(world->staticMeshes[1].mesh->position.x, 100.0f);
    EXPECT_EQ(world->staticMeshes[1].mesh->renderFlags0, 0);

    // Box 1 (at x = 0) falls onto the first copy: it is still collided against.
    makeProp(0, 1);
    scene->propBodies[1]->resting = 0;
    scene->propBodies[1]->staticCountdown = 100;
    for (int32_t i = 0; i < 30; ++i) ASSERT_EQ(step(0, 1.0f), 0);
    EXPECT_NEAR(scene->propBodies[1]->position.y, -0.5f, 0.05f);

    // Deleting frees the retired copy (LeakSanitizer sees the rest).
    EXPECT_EQ(call("int deleteEnvPhysic(int env)", BuiltinArgs().i(0, 0)), 0);
    EXPECT_EQ(scene->envRetiredMeshes[0].count, 0);
}

TEST_F(SimStaticContents, CopiesArePlacedAsTheirObjectsAre) {
    ASSERT_EQ(call(CREATE_VOID, BuiltinArgs().i(0, 1)), 0);
    // A matrix-posed added object with a rotation gives its translation only.
    MeshObject* posed = scene->addedObjects[2];
    posed->transformMode = 512;
    mat4Identity(posed->worldMatrix);
    mat4RotateEulerDeg(posed->worldMatrix, 0, 45, 0);
    mat4AddTranslation(posed->worldMatrix, 3, 4, 5);
    posed->rotation = {10, 20, 30};
    ASSERT_EQ(call(ADD_ADDED, envAnd(1, 2)), 0);
    const MeshObject* copy = scene->addedEnvPhysics[2];
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->position.x, 3.0f);
    EXPECT_EQ(copy->position.z, 5.0f);
    EXPECT_EQ(copy->rotation.y, 0.0f);

    // A world object of non-zero kind is copied with its faces reversed; the copy's kind is 0.
    MeshObject* inverted = worldCube(4, {1, 2, 3});
    inverted->renderFlags0 = 2;
    inverted->rotation = {0, 30, 0};
    ASSERT_EQ(call("int addWorldToEnvPhysic(int wo,int obj)", envAnd(1, 4)), 0);
    const MeshObject* worldCopy = scene->worldObjPhysics[4];
    ASSERT_NE(worldCopy, nullptr);
    EXPECT_EQ(worldCopy->renderFlags0, 0);
    EXPECT_EQ(inverted->renderFlags0, 2);
    EXPECT_EQ(worldCopy->faces[0].v1, inverted->faces[0].v2);
    EXPECT_EQ(worldCopy->faces[0].v2, inverted->faces[0].v1);
    EXPECT_EQ(worldCopy->rotation.y, 30.0f);
    EXPECT_EQ(worldCopy->position.z, 3.0f);
    // A plain world object is copied as it is.
    worldCube(6, {0, 0, 0});
    ASSERT_EQ(call("int addObjToEnvPhysic(int wo,int obj)", envAnd(1, 6)), 0);
    EXPECT_EQ(scene->worldObjPhysics[6]->faces[0].v1, scene->worldObjects[6]->faces[0].v1);

    // Water takes the negative viscosity as its response.
    ASSERT_EQ(call("int addWaterAddedToEnvPhysic(int wo,int add,float visco)", envAnd(1, 0).f(2, 0.25f)), 0);
    PhysicsWorld* world = scene->physicsWorlds[1];
    EXPECT_EQ(world->staticMeshes[world->staticMeshCount - 1].response, -0.25f);
    EXPECT_EQ(world->staticMeshes[0].response, 0.3f);

    // Clones: only a clone of an added object, placed at the clone, kept in its source's entry.
    CloneSlot& clone = scene->cloneSlots[7];
    clone.source = 1;
    clone.sourceKind = 0;
    const int32_t before = world->staticMeshCount;
    ASSERT_EQ(call("int addCloneToEnvPhysic(int wo,int clone)", envAnd(1, 7)), 0);
    EXPECT_EQ(world->staticMeshCount, before);
    clone.sourceKind = 2;
    clone.position[0] = 9;
    ASSERT_EQ(call("int addCloneToEnvPhysic(int wo,int clone)", envAnd(1, 7)), 0);
    EXPECT_EQ(world->staticMeshCount, before + 1);
    EXPECT_EQ(scene->addedEnvPhysics[1]->position.x, 9.0f);

    // No environment (or a number outside the table): nothing added, 0; object numbers outside: -1.
    MeshObject* water = scene->addedEnvPhysics[0];
    EXPECT_EQ(call(ADD_ADDED, envAnd(3, 0)), 0);
    EXPECT_EQ(scene->addedEnvPhysics[0], water);
    EXPECT_EQ(call(ADD_ADDED, envAnd(1, 3)), -1);
    EXPECT_EQ(call(ADD_ADDED, envAnd(8192, 0)), 0);
    EXPECT_EQ(call("int addCloneToEnvPhysic(int wo,int clone)", envAnd(1, 16384)), -1);
    EXPECT_EQ(call("int addWaterVoxelToEnvPhysic(int wo,float visco)", BuiltinArgs().i(0, 1).f(1, 1)), 0);
    EXPECT_EQ(call("int addWaterVoxelDirectToEnvPhysic(int wo,float visco)", BuiltinArgs().i(0, 1).f(1, 1)), 0);
    EXPECT_EQ(scene->waterVoxelPhysics, nullptr) << "no voxel object yet";
}

TEST_F(SimStaticContents, The129thStaticMeshAndPlaneAreNotAdded) {
    ASSERT_EQ(call(CREATE_VOID, BuiltinArgs().i(0, 2)), 0);
    PhysicsWorld* world = scene->physicsWorlds[2];
    for (int32_t i = 0; i < PHYSICS_MAX_STATIC_MESHES; ++i) ASSERT_EQ(call(ADD_ADDED, envAnd(2, 0)), 0);
    ASSERT_EQ(world->staticMeshCount, 128);
    MeshObject* last = scene->addedEnvPhysics[0];
    EXPECT_EQ(call(ADD_ADDED, envAnd(2, 0)), 0);
    EXPECT_EQ(world->staticMeshCount, 128);
    EXPECT_EQ(scene->addedEnvPhysics[0], last) << "the entry keeps its copy";
    EXPECT_EQ(scene->envRetiredMeshes[2].count, 127);

    const BuiltinRow* plane = builtinRowOf("int addPlane(int wo,float a,float b,float c,float d)");
    for (int32_t i = 0; i <= PHYSICS_MAX_PLANES; ++i) {
        BuiltinArgs args;
        args.i(0, 2).f(1, 0).f(2, -1).f(3, 0).f(4, float(i));
        ASSERT_EQ(plane->intHandler(args.v, nullptr, nullptr), 0);
    }
    EXPECT_EQ(world->planeCount, 128);
    EXPECT_EQ(world->planeResponse[0], 0.3f);
    BuiltinArgs water;
    water.i(0, 4).f(2, -1).f(5, 0.5f);
    EXPECT_EQ(call("int addPlaneWater(int wo,float a,float b,float c,float d,float visco)", water), 0);
}

TEST_F(SimStaticContents, MovingStaticGeometry) {
    ASSERT_EQ(call("int createEnvPhysic(int wo)", BuiltinArgs().i(0, 3)), 0);
    ASSERT_EQ(call("int setEnvPosition(int env,float x,float y,float z)", BuiltinArgs().i(0, 3).f(1, 1).f(2, 2).f(3, 3)), 0);
    EXPECT_EQ(scene->envCollisionMesh[3]->position.y, 2.0f);
    EXPECT_EQ(scene->envCollisionMesh[3]->renderFlags0, 1);
    ASSERT_EQ(call("int setEnvRotation(int env,float x,float y,float z)", BuiltinArgs().i(0, 3).f(2, 45)), 0);
    EXPECT_EQ(scene->envCollisionMesh[3]->rotation.y, 45.0f);

    // An added object and its copy move together; the environment then follows nothing (666).
    ASSERT_EQ(call(ADD_ADDED, envAnd(3, 1)), 0);
    ASSERT_EQ(call("int setEnvAddPosition(int env,int add,float x,float y,float z)",
                   envAnd(3, 1).f(2, 7).f(3, -4).f(4, 0)), 0);
    EXPECT_EQ(scene->addedObjects[1]->position.x, 7.0f);
    EXPECT_EQ(scene->addedEnvPhysics[1]->position.x, 7.0f);
    EXPECT_EQ(scene->addedEnvPhysics[1]->renderFlags0, 1);
    EXPECT_EQ(scene->envFollowObject[3], 666);
    // The moved copy is seen moving by the step and interpolated in full processing.
    call("int setFullProcessingPhysic(int toggle)", BuiltinArgs().i(0, 1));
    EXPECT_EQ(step(3, 2.5f), 0);
    EXPECT_EQ(scene->addedEnvPhysics[1]->position.x, 7.0f) << "the last sub-step reaches the pose";

    // A world object and its copy: the environment follows that object.
    worldCube(2, {0, 0, 0});
    ASSERT_EQ(call("int addObjToEnvPhysic(int wo,int obj)", envAnd(3, 2)), 0);
    ASSERT_EQ(call("int setEnvWORotation(int env,int wo,float x,float y,float z)", envAnd(3, 2).f(2, 0).f(3, 90).f(4, 0)), 0);
    EXPECT_EQ(scene->worldObjPhysics[2]->rotation.y, 90.0f);
    EXPECT_EQ(scene->worldObjects[2]->rotation.y, 90.0f);
    EXPECT_EQ(scene->envFollowObject[3], 2);

    // The pose and keys of an added object's copy alone.
    float pos[3] = {4, 5, 6}, rot[3] = {0, 0, 10};
    ASSERT_EQ(call("int setPositionRotationAddedEnvPhysic(int wo,vector pos,vector rot)",
                   BuiltinArgs().i(0, 1).vec(1, pos).vec(2, rot)), 0);
    EXPECT_EQ(scene->addedEnvPhysics[1]->position.z, 6.0f);
    EXPECT_EQ(scene->addedEnvPhysics[1]->rotation.z, 10.0f);
    EXPECT_EQ(scene->addedObjects[1]->position.z, 0.0f);
    EXPECT_EQ(call("int setKeysAddedEnvPhysic(int wo,int key1,int key2,float t)", BuiltinArgs().i(0, 1).i(1, 0).i(2, 1)), -1)
        << "the copy has no morph keys";
    EXPECT_EQ(call("int setPositionRotationAddedEnvPhysic(int wo,vector pos,vector rot)",
                   BuiltinArgs().i(0, 0).vec(1, pos).vec(2, rot)), 0) << "no copy: nothing changes";

    // Without the environment the moving built-ins do nothing.
    EXPECT_EQ(call("int setEnvPosition(int env,float x,float y,float z)", BuiltinArgs().i(0, 9).f(1, 1)), 0);
    EXPECT_EQ(call("int setEnvAddPosition(int env,int add,float x,float y,float z)", envAnd(9, 1).f(2, 1)), 0);
    EXPECT_EQ(scene->addedObjects[1]->position.x, 7.0f);
}

TEST_F(SimStaticContents, ImpostorSourcesAndTheFixedObjectsFeed) {
    MeshBuilder* fixed = physicsFixedObjects();
    const int32_t floorFaces = fixed->faceCount;
    // Added object 2 has its own geometry: appended at its pose.
    ASSERT_EQ(call("int addFixedObjectAddedImpostors(int n)", BuiltinArgs().i(0, 2)), 0);
    ASSERT_EQ(fixed->faceCount, floorFaces + 12);
    float lowestX = 1e9f;
    for (int32_t v = fixed->vertexCount - 24; v < fixed->vertexCount; ++v)
        lowestX = std::min(lowestX, fixed->vertices[v].position.x);
    EXPECT_FLOAT_EQ(lowestX, 2.5f);

    // A clone (object 1 shows object 0's geometry) is placed by its own matrix.
    scene->addedObjects[1]->cloneSource = 0;
    scene->addedObjects[1]->rotation = {0, 90, 0};
    ASSERT_EQ(call("int addFixedObjectAddedImpostors(int n)", BuiltinArgs().i(0, 1)), 0);
    ASSERT_EQ(fixed->faceCount, floorFaces + 24);

    // A navigation proxy: nothing is added.
    addedCube(6, {0, 0, 0}, 2, 2, 2);
    scene->addedObjects[1]->navObject = 6;
    ASSERT_EQ(call("int addFixedObjectAddedImpostors(int n)", BuiltinArgs().i(0, 1)), 0);
    EXPECT_EQ(fixed->faceCount, floorFaces + 24);
    EXPECT_EQ(call("int addFixedObjectAddedImpostors(int n)", BuiltinArgs().i(0, 40)), -1);

    // As an environment's static mesh: the proxy first, else the clone source, else nothing.
    ASSERT_EQ(call(CREATE_VOID, BuiltinArgs().i(0, 5)), 0);
    const BuiltinRow* impostors = builtinRowOf("int addAddedImpostorsToEnvPhysic(int wo,int add)");
    BuiltinArgs args = envAnd(5, 1);
    ASSERT_EQ(impostors->intHandler(args.v, nullptr, nullptr), 0);
    EXPECT_EQ(scene->addedEnvPhysics[1]->vertexCount, scene->addedObjects[6]->vertexCount);
    EXPECT_EQ(scene->addedEnvPhysics[1]->position.x, scene->addedObjects[1]->position.x);
    BuiltinArgs plain = envAnd(5, 2);
    ASSERT_EQ(impostors->intHandler(plain.v, nullptr, nullptr), 0);
    EXPECT_EQ(scene->addedEnvPhysics[2], nullptr) << "neither proxy nor clone source";
    EXPECT_EQ(scene->physicsWorlds[5]->staticMeshCount, 1);
}
