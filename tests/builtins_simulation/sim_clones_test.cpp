// Clone props (type-2 clones only), impostor records with their bodies, the clean-up of records whose
// bodies several worlds list, and impostor added objects.

#include "sim_environment_fixture.h"

#include "mesh/physics_body.h"
#include "physics/bodies/physics_bodies.h"

#include <string>

namespace {

const char* const ADD_IMPOSTOR = "int addPropImpostor(int wo,int n,int add,vector p,vector r,int flags)";
const char* const IMPOSTOR_GET = "int impostorGet(int n,vector p,vector r)";

}  // namespace

// Works on clone slots and impostor records of the scene that the base fixture sets up. The
// helpers fill in or create them, and the tests then compare three places that must agree: the
// slot or record, its body pointer, and the body count of the world that lists the body.
class SimClones : public SimEnvironmentTest {
protected:
    // Clone n shows added object `source` (type 2) at p.
    void cloneOfAdded(int32_t n, int32_t source, Vec3 p, uint8_t kind = 2) {
        // Writes the slot directly instead of going through a built-in, so a test can also give it
        // a kind that the prop built-ins refuse. The default kind 2 marks an added object as the
        // source, and 0 a world object.
        CloneSlot& c = scene->cloneSlots[n];
        c.source = int16_t(source);
        c.sourceKind = kind;
        c.active = 1;
        c.position[0] = p.x;
        c.position[1] = p.y;
        c.position[2] = p.z;
    }
    // Hands back the built-in's own result. That is 0 for a made record, for a record without a
    // body and for a number outside the table, so callers must look at scene->propImpostors to
    // tell these apart.
    int32_t addImpostor(int32_t env, int32_t n, int32_t add, Vec3 p) {
        float pos[3] = {p.x, p.y, p.z}, rot[3] = {};
        return call(ADD_IMPOSTOR, BuiltinArgs().i(0, env).i(1, n).i(2, add).vec(3, pos).vec(4, rot).i(5, 0));
    }
};

TEST_F(SimClones, OnlyClonesOfAddedObjectsBecomeProps) {
    ASSERT_EQ(env1(CREATE, 0), 0);
    // Added object 1 is a valid source, so the kind 0 alone causes the -1 below, and the slot must
    // stay without a body.
    cloneOfAdded(3, 1, {0, -8, 0}, 0);
    EXPECT_EQ(call("int addPropClone(int env,int n,int flag)", BuiltinArgs().i(0, 0).i(1, 3).i(2, 0)), -1);
    EXPECT_EQ(scene->cloneSlots[3].body, nullptr);
    EXPECT_EQ(call("int addPropClone(int env,int n,int flag)", BuiltinArgs().i(0, 0).i(1, 16384).i(2, 0)), -1);

    cloneOfAdded(4, 1, {0, -8, 0});
    ASSERT_EQ(call("int addPropClone(int env,int n,int flag)", BuiltinArgs().i(0, 0).i(1, 4).i(2, 2)), 0);
    PhysicsBody* body = scene->cloneSlots[4].body;
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(physicsWorldHasBody(scene->physicsWorlds[0], body));
    EXPECT_EQ(env1("int testStaticClone(int n)", 4), 1);
    // A velocity is enough to end the static state: the next query already answers 0, with no step
    // in between.
    float v[3] = {0, 0, 2};
    ASSERT_EQ(call("int cloneSetVelocity(int n,vector velocity)", BuiltinArgs().i(0, 4).vec(1, v)), 0);
    EXPECT_EQ(env1("int testStaticClone(int n)", 4), 0);
    ASSERT_EQ(env1("int cloneDynamic(int n)", 4), 0);
    for (int32_t i = 0; i < 10; ++i) ASSERT_EQ(step(0, 1.0f), 0);
    float p[3] = {}, r[3] = {};
    EXPECT_EQ(call("int propCloneGet(int n,vector p,vector r)", BuiltinArgs().i(0, 4).vec(1, p).vec(2, r)), 0);
    // The y axis points down, so falling from -8 gives a larger y.
    EXPECT_GT(p[1], -8.0f) << "it fell";

    // Removal poses the slot where the body was and frees the body.
    ASSERT_EQ(call("int delPropClone(int env,int n)", BuiltinArgs().i(0, 0).i(1, 4)), 0);
    EXPECT_EQ(scene->cloneSlots[4].body, nullptr);
    EXPECT_EQ(scene->physicsWorlds[0]->bodyCount, 0);
    // No step runs between reading p and the removal, so the slot must take over nearly the same
    // height. It still held -8 from its set-up if the removal forgot to write the pose.
    EXPECT_NEAR(scene->cloneSlots[4].position[1], p[1], 0.5f);
}

TEST_F(SimClones, ImpostorRecordsAndTheirBodies) {
    // Without a body: 0 and two zero vectors.
    float p[3] = {5, 5, 5}, r[3] = {5, 5, 5};
    // Both vectors start at 5, so the zeros read afterwards prove that the built-in wrote them
    // even though it answered 0.
    EXPECT_EQ(call(IMPOSTOR_GET, BuiltinArgs().i(0, 7).vec(1, p).vec(2, r)), 0);
    EXPECT_EQ(p[0], 0.0f);
    EXPECT_EQ(r[2], 0.0f);
    // A missing environment makes the record without a body.
    ASSERT_EQ(addImpostor(6, 7, 1, {1, -6, 0}), 0);
    ASSERT_NE(scene->propImpostors[7], nullptr);
    EXPECT_EQ(scene->propImpostors[7]->body, nullptr);
    EXPECT_EQ(scene->propImpostors[7]->source, 1);
    // The record stores the same kind number 2 that clone slots use for added objects.
    EXPECT_EQ(scene->propImpostors[7]->sourceKind, 2);

    ASSERT_EQ(env1(CREATE, 0), 0);
    ASSERT_EQ(addImpostor(0, 7, 1, {1, -6, 0}), 0);
    // The call was the same as the one before except for the environment, and it too returned 0.
    // Only the body pointer shows that world 0 was found this time.
    ASSERT_NE(scene->propImpostors[7]->body, nullptr);
    EXPECT_EQ(call(IMPOSTOR_GET, BuiltinArgs().i(0, 7).vec(1, p).vec(2, r)), 1);
    EXPECT_FLOAT_EQ(p[0], 1.0f);
    EXPECT_FLOAT_EQ(p[1], -6.0f);
    char text[256] = {};
    ASSERT_EQ(call("int impostorGetInfos(int imp,char * _str)", BuiltinArgs().i(0, 7).text(1, text, 256)), 0);
    const std::string infos = text;
    // rfind with start 0 can match only at the very beginning, so this is a prefix test. The
    // velocity after "v: " is left open.
    EXPECT_EQ(infos.rfind("pos: 1.000 -6.000 0.000 v: ", 0), 0u) << infos;
    EXPECT_EQ(infos.substr(infos.size() - 6), "STATIC") << infos;

    ASSERT_EQ(env1("int impostorDynamic(int n)", 7), 0);
    for (int32_t i = 0; i < 10; ++i) ASSERT_EQ(step(0, 1.0f), 0);
    ASSERT_EQ(call("int delPropImpostor(int wo,int n)", BuiltinArgs().i(0, 0).i(1, 7)), 0);
    // Deleting the prop drops the body but keeps the record, which takes over the last pose.
    // impostorsClean in the next test removes the records themselves.
    EXPECT_EQ(scene->propImpostors[7]->body, nullptr);
    EXPECT_GT(scene->propImpostors[7]->position[1], -6.0f) << "posed where it fell to";
    EXPECT_EQ(scene->physicsWorlds[0]->bodyCount, 0);
    // Out of the table: absent.
    EXPECT_EQ(addImpostor(0, 8192, 1, {}), 0);
    EXPECT_EQ(call("int delPropImpostor(int wo,int n)", BuiltinArgs().i(0, 0).i(1, -1)), 0);
}

TEST_F(SimClones, CleaningAndReplacingLeaveNoWorldWithAFreedBody) {
    ASSERT_EQ(env1(CREATE, 0), 0);
    ASSERT_EQ(env1(CREATE, 1), 0);
    ASSERT_EQ(addImpostor(0, 3, 1, {0, -6, 0}), 0);
    ASSERT_EQ(addImpostor(1, 4, 2, {3, -6, 0}), 0);
    // Impostor 3's body listed in the second world as well.
    physicsAddBodyToWorld(scene->physicsWorlds[1], scene->propImpostors[3]->body);
    // The world lists its own impostor 4 and, in addition, the body of impostor 3, which belongs
    // to world 0 too. Cleaning has to find such a body in both lists before it is freed.
    ASSERT_EQ(scene->physicsWorlds[1]->bodyCount, 2);
    // Replaced twice: each replaced record and body is freed (LeakSanitizer) and leaves its world.
    ASSERT_EQ(addImpostor(0, 5, 1, {0, -9, 0}), 0);
    ASSERT_EQ(addImpostor(0, 5, 1, {0, -9, 0}), 0);
    ASSERT_EQ(addImpostor(0, 5, 2, {0, -9, 0}), 0);
    // Impostor 3 and the latest impostor 5. Had the replaced bodies stayed listed, the count would
    // be 4.
    EXPECT_EQ(scene->physicsWorlds[0]->bodyCount, 2);

    // Made dynamic first, so the bodies take part in the simulation when they are cleaned away.
    for (int32_t n : {3, 4, 5}) ASSERT_EQ(env1("int impostorDynamic(int n)", n), 0);
    ASSERT_EQ(call("int impostorsClean()"), 0);
    for (int32_t n : {3, 4, 5}) EXPECT_EQ(scene->propImpostors[n], nullptr);
    EXPECT_EQ(scene->physicsWorlds[0]->bodyCount, 0);
    EXPECT_EQ(scene->physicsWorlds[1]->bodyCount, 0);
    // Stepping walks the body lists of both worlds, so a pointer left to a freed body would be
    // used here.
    for (int32_t env : {0, 1}) ASSERT_EQ(step(env, 1.0f), 0);
}

TEST_F(SimClones, ImpostorAddedObjectsShowTheirSource) {
    const char* const IMPOSTOR_ADDED = "int impostorAdded(int add,vector pos,vector rot)";
    // For an object with its own geometry the query answers the object's own number, 2. For an
    // impostor it answers the source, as the check near the end shows with 1.
    EXPECT_EQ(env1("int addedImpostor(int n)", 2), 2) << "own geometry";
    EXPECT_EQ(env1("int isAddedImpostor(int add)", 2), -1);

    // Leaves room for exactly one object: the first call takes the last index and raises the count
    // to SCENE_OBJECTS, and the second must be refused.
    scene->addedCount = SCENE_OBJECTS - 1;  // the last free index
    scene->sceneId = 2;                     // new objects join the current scene id
    float pos[3] = {1, 2, 3}, rot[3] = {0, 45, 0};
    const int32_t made = call(IMPOSTOR_ADDED, BuiltinArgs().i(0, 1).vec(1, pos).vec(2, rot));
    ASSERT_EQ(made, SCENE_OBJECTS - 1);
    EXPECT_EQ(scene->addedCount, SCENE_OBJECTS);
    const MeshObject* o = scene->addedObjects[made];
    ASSERT_NE(o, nullptr);
    EXPECT_STREQ(o->name, "TAG");
    EXPECT_EQ(o->cloneSource, 1);
    EXPECT_EQ(o->faces[0].texture, 1023);
    EXPECT_EQ(o->position.z, 3.0f);
    EXPECT_EQ(o->rotation.y, 45.0f);
    EXPECT_EQ(o->sceneId, 2);
    EXPECT_EQ(env1("int isAddedImpostor(int add)", made), 1);
    EXPECT_EQ(env1("int addedImpostor(int n)", made), 1);
    EXPECT_EQ(call(IMPOSTOR_ADDED, BuiltinArgs().i(0, 1).vec(1, pos).vec(2, rot)), -1) << "the table is full";
}
