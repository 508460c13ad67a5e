// Contact queries over hand-made reports (the threshold, the kinds, body A only, the mean depth and
// point), the collision margin, moving an added object with collision, and a copy's static slot.

#include "sim_environment_fixture.h"

#include "builtins/scene/collision_results.h"
#include "foundation/lists/linked_list.h"

namespace {

const char* const WO = "float testCollisionWo(int env,int wo)";
const char* const ENV_WO = "float testCollisionEnvWo(int env,int wo)";
const char* const OBJS_WO = "float testCollisionObjsWo(int env,int wo)";


}  // namespace

class SimContacts : public SimEnvironmentTest {
protected:
    // Fetched in SetUp after the environment is made. The tests put reports straight into its
    // list, so no step has to produce a real collision.
    PhysicsWorld* world = nullptr;
    void SetUp() override {
        SimEnvironmentTest::SetUp();
        ASSERT_EQ(env1("int createEnvPhysicVoid(int wo)", 0), 0);
        world = scene->physicsWorlds[0];
        // The limit is shared beyond this scene, so each test starts by storing it again. At 1.5 a
        // depth of -4.8 is just not enough, and at 1.0 it counts.
        physicsCollisionLimit.store(1.5f);
    }
    // Takes the depth before the point, while the report itself stores the point first. Depths are
    // negative for penetration, and the queries answer them with the sign turned round.
    void report(uint8_t kind, int32_t a, int32_t b, float depth, Vec3 point) {
        listAppend(world->contactReports, PhysicsContactReport{kind, 1, point, a, b, depth});
    }
};

TEST_F(SimContacts, NoWorldOrNoReportsAnswerNone) {
    EXPECT_EQ(env1("int testCollisionEnv(int env)", 0), 0);
    EXPECT_EQ(callF(WO, envAnd(0, 0)), -666.0f);
    EXPECT_EQ(callF(WO, envAnd(3, 0)), -666.0f);
    EXPECT_EQ(callF(WO, envAnd(-1, 0)), -666.0f);
    EXPECT_EQ(env1("int testCollisionObjs(int env)", 9000), 0);
}

TEST_F(SimContacts, OnlyReportsDeeperThanTheThresholdCount) {
    // A recognisable value, so that a query without a match can be seen to leave the point
    // untouched.
    lastContactPoint = {7, 7, 7};
    report(2, 0, 0, -4.8f, {1, 1, 1});  // exactly at the threshold
    EXPECT_EQ(env1("int testCollisionEnv(int env)", 0), 0);
    EXPECT_EQ(callF(WO, envAnd(0, 0)), -666.0f);
    EXPECT_EQ(lastContactPoint.x, 7.0f) << "left alone without a match";

    report(3, 0, 0, -6.0f, {0, 2, 0});
    report(3, 0, 0, -10.0f, {4, 0, 0});
    report(1, 1, 0, -20.0f, {9, 9, 9});  // body 0 only as B: not counted for 0
    EXPECT_EQ(env1("int testCollisionEnv(int env)", 0), 1);
    EXPECT_EQ(env1("int testCollisionObjs(int env)", 0), 1);
    // Mean of 6 and 10, and the points (0, 2, 0) and (4, 0, 0) average to (2, 1, 0). Counting the
    // kind 1 report for body 0 as well would give 12.
    EXPECT_FLOAT_EQ(callF(WO, envAnd(0, 0)), 8.0f);
    EXPECT_FLOAT_EQ(lastContactPoint.x, 2.0f);
    EXPECT_FLOAT_EQ(lastContactPoint.y, 1.0f);
    EXPECT_FLOAT_EQ(callF(ENV_WO, envAnd(0, 0)), 8.0f);
    EXPECT_EQ(callF(OBJS_WO, envAnd(0, 0)), -666.0f);
    EXPECT_FLOAT_EQ(callF(OBJS_WO, envAnd(0, 1)), 20.0f);
    EXPECT_FLOAT_EQ(lastContactPoint.z, 9.0f);

    // A lower limit counts the shallow report too.
    physicsCollisionLimit.store(1.0f);
    // Reports of kinds 2 and 3 both count as environment contacts, so the mean is 20.8 / 3.
    EXPECT_FLOAT_EQ(callF(ENV_WO, envAnd(0, 0)), (4.8f + 6.0f + 10.0f) / 3.0f);
}

TEST_F(SimContacts, MarginMoveAndCollisionSlot) {
    // A negative margin selects 3.0, while zero is a real value and is kept.
    struct {
        float r, margin;
    } const margins[] = {{-1.0f, 3.0f}, {0.0f, 0.0f}, {2.5f, 2.5f}};
    for (const auto& m : margins) {
        ASSERT_EQ(call("int minimalCollide(float r)", BuiltinArgs().f(0, m.r)), 0);
        EXPECT_EQ(collisionSettings.collideMargin, m.margin) << m.r;
    }
    collisionSettings.collideMargin = 3.0f;

    // Into free space the object ends at position + dep.
    MeshObject* box = scene->addedObjects[2];
    // A copy, because the move changes box->position.
    const Vec3 start = box->position;
    float dep[3] = {0.5f, -1.0f, 0.25f};
    ASSERT_EQ(call("int movePhysicCollision(int add,vector dep)", BuiltinArgs().i(0, 2).vec(1, dep)), 0);
    EXPECT_NEAR(box->position.x, start.x + 0.5f, 1e-3f);
    EXPECT_NEAR(box->position.y, start.y - 1.0f, 1e-3f);
    EXPECT_NEAR(box->position.z, start.z + 0.25f, 1e-3f);
    // An unknown object answers 0 just as a successful move does.
    EXPECT_EQ(call("int movePhysicCollision(int add,vector dep)", BuiltinArgs().i(0, 99).vec(1, dep)), 0);

    const char* const SLOT = "int getAddedIndexCollisionMesh(int add)";
    EXPECT_EQ(env1(SLOT, 1), 0) << "no copy";
    EXPECT_EQ(env1(SLOT, -5), 0);
    // Object 0 is added first and gets slot 0, the same answer as for no copy. Only object 1 with
    // slot 1 proves that the lookup works.
    for (int32_t n : {0, 1}) ASSERT_EQ(call("int addAddedToEnvPhysic(int wo,int add)", envAnd(0, n)), 0);
    EXPECT_EQ(env1(SLOT, 0), 0);
    EXPECT_EQ(env1(SLOT, 1), 1);
}
