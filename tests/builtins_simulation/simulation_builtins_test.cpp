/*
 * Drives the 2D physics and ibliss built-ins as table rows: a test finds a row by its declaration
 * text, fills an argument array by position and runs the row's handler. The rows are registered
 * once, in a global test environment that runs before the first test, and every lookup depends on
 * that. The built-ins keep state between calls, such as the chosen world, the current instance and
 * the default frame, so each physics test starts with useWorld on a number of its own. Refusals
 * show up as -1 from int rows and 0 from float rows.
 */
#include "builtins/simulation/builtins_simulation.h"

#include "foundation/maths/table_random.h"
#include "host/builtin_table.h"
#include "../host/builtin_call_args.h"
#include "script/script_records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// Registration happens once, before any test, so its effect on the pending rows can be seen.
struct Registration : ::testing::Environment {
    // Static, so the registration test can read the results without holding the environment
    // object.
    static inline int32_t pendingBefore = 0;
    static inline int32_t pendingAfter = 0;
    static inline bool result = false;
    void SetUp() override {
        pendingBefore = builtinPendingCount();
        // Must sit between the two counts: registering takes rows off the pending list, and the
        // difference is what the test compares with its sum.
        result = builtinsSimulationRegister();
        pendingAfter = builtinPendingCount();
    }
};
// The initialiser runs before main, early enough for GoogleTest to call SetUp ahead of the first
// test. GoogleTest owns the environment and deletes it, so nothing here may.
const auto* registration = ::testing::AddGlobalTestEnvironment(new Registration);

const BuiltinRow* rowOf(const char* declaration) { return builtinRowOf(declaration); }

using Args = BuiltinArgs;

// A missing row is recorded as a failure and gives -12345, a result no test expects, instead of a
// call through null. EXPECT is used because ASSERT needs a function returning void.
int32_t call(const char* declaration, Args args = Args()) {
    const BuiltinRow* row = rowOf(declaration);
    EXPECT_NE(row, nullptr) << declaration;
    return row ? row->intHandler(args.v, nullptr, nullptr) : -12345;
}

// For rows declared float only. Nothing checks that the row has a float handler, so the
// declaration's return type has to decide between this and call.
float callF(const char* declaration, Args args = Args()) {
    const BuiltinRow* row = rowOf(declaration);
    EXPECT_NE(row, nullptr) << declaration;
    return row ? row->floatHandler(args.v, nullptr, nullptr) : -12345.0f;
}

// A fresh world of its own for each test, with the default frame at rest.
void useWorld(int32_t n) {
    // Worlds run from 0 to 15. A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(call("int choose2DPhysics(int n)", Args().i(0, n)), 0);
    // Acts on the chosen world, so it has to follow the choice. It empties that world, which makes
    // the next body number 0.
    call("int init2DPhysics()");
    call("int setClassJoints(int p)", Args().i(0, 0));
    call("int setPropDefault(float x,float y,float w)", Args().f(0, 0).f(1, 0).f(2, 0));
}

TEST(BuiltinsSimulation, RegistrationTakesItsRowsOnce) {
    EXPECT_TRUE(Registration::result);
    // + environments, static contents, props, contacts, clones; deformables, links, sprite outlines;
    // the collide, stage and quarter probes; the placed, placement and ball probes; nav meshes,
    // the point graph and the rule words; particle systems, their emitters and fire over the scene; the six
    // drawing rows and the four of baked systems; fluid particles with five settings; stroke patterns and
    // handwriting; voxel volumes and their morphs; thick lines, the brush and the texture floods; voxel objects, metaballs,
    // volumetric balls, the effect draws, lightning; flames, patches and point sprites;
    // the modelling command queue and the marching-squares rows
    EXPECT_EQ(Registration::pendingBefore - Registration::pendingAfter,
              84 + 44 + 44 + 8 + 37 + 35 + 13 + 1 + 21 + 22 + 39 + 45 + 6 + 4 + 31 + 17 + 33 + 5 + 6 + 14 + 4 + 12 + 15 + 20 + 6 + 11 + 6 + 7);
    // A second registration must succeed and take no further rows, so the count stays where it is.
    const int32_t pending = builtinPendingCount();
    EXPECT_TRUE(builtinsSimulationRegister());
    EXPECT_EQ(builtinPendingCount(), pending);
}

TEST(BuiltinsSimulation, BodiesCountFromZeroInTheirOwnTables) {
    useWorld(1);
    // The second dynamic body gets 1, while the first static one starts again at 0: each kind has
    // its own numbering.
    EXPECT_EQ(call("int addDynamic()"), 0);
    EXPECT_EQ(call("int addDynamicBall(float R)", Args().f(0, 2.0f)), 1);
    EXPECT_EQ(call("int addStatic()"), 0);
    EXPECT_EQ(call("int setDynamicInstance(int obj)", Args().i(0, 1)), 0);
    EXPECT_EQ(call("int isBall()"), 1);
    EXPECT_EQ(callF("float getPropR()"), 2.0f);
    EXPECT_EQ(call("int setStaticInstance(int obj)", Args().i(0, 0)), 0);
    EXPECT_EQ(call("int isBall()"), 0);
    // Goes to static 0, the instance selected last. The segment from (0, 0) to (3, 4) reaches 5
    // from the origin, which getPropR then reports.
    EXPECT_EQ(call("int add(float x1,float y1,float x2,float y2)", Args().f(0, 0).f(1, 0).f(2, 3).f(3, 4)), 0);
    EXPECT_EQ(call("int getNBSegments()"), 1);
    EXPECT_EQ(callF("float getPropR()"), 5.0f);
    // Moves the segment's midpoint (1.5, 2) to the origin, so x1 becomes 0 - 1.5 = -1.5 and y2
    // becomes 4 - 2 = 2.
    EXPECT_EQ(call("int center()"), 0);
    EXPECT_EQ(callF("float getSegmentsBaseX1(int n)", Args().i(0, 0)), -1.5f);
    EXPECT_EQ(callF("float getSegmentsBaseY2(int n)", Args().i(0, 0)), 2.0f);
}

TEST(BuiltinsSimulation, DefaultFramePlacesPositionsAndAnchors) {
    useWorld(2);
    call("int addDynamic()");
    call("int setDynamicInstance(int obj)", Args().i(0, 0));
    // The frame is turned by 90 degrees, so the position (1, 0) set next lands on (0, -1), and its
    // angle 0 reads back as a quarter turn in radians.
    call("int setPropDefaultDegrees(float x,float y,float w)", Args().f(0, 0).f(1, 0).f(2, 90));
    EXPECT_EQ(call("int setProp(float x,float y,float w)", Args().f(0, 1).f(1, 0).f(2, 0)), 0);
    EXPECT_NEAR(callF("float getPropX()"), 0.0f, 1e-6f);
    EXPECT_NEAR(callF("float getPropY()"), -1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(callF("float getPropW()"), 1.5707965f);

    // Two-body joints place their point; fixed pins take it as it is.
    call("int setPropDefault(float x,float y,float w)", Args().f(0, 10).f(1, 0).f(2, 0));
    call("int addDynamic()");
    // With the frame moved by 10 in x, the point (1, 2) is stored as (11, 2). The pin added below
    // with the same numbers keeps x at 1.
    EXPECT_EQ(call("int addJoint(int a,int b,float x,float y)", Args().i(0, 0).i(1, 1).f(2, 1).f(3, 2)), 0);
    EXPECT_FLOAT_EQ(callF("float getJointX(int j)", Args().i(0, 0)), 11.0f);
    EXPECT_FLOAT_EQ(callF("float getJointY(int j)", Args().i(0, 0)), 2.0f);
    EXPECT_EQ(call("int addJointFixe(int n,float x,float y)", Args().i(0, 1).f(1, 1).f(2, 2)), 1);
    EXPECT_FLOAT_EQ(callF("float getJointX(int j)", Args().i(0, 1)), 1.0f);
    // The anchor follows its body.
    call("int setDynamicInstance(int obj)", Args().i(0, 1));
    // Back to a zero frame, so the next setProp puts the body at exactly 5. The pin was set at x 1
    // with the body at 0 and now reads 5 + 1 = 6.
    call("int setPropDefault(float x,float y,float w)", Args().f(0, 0).f(1, 0).f(2, 0));
    call("int setProp(float x,float y,float w)", Args().f(0, 5).f(1, 0).f(2, 0));
    EXPECT_FLOAT_EQ(callF("float getJointX(int j)", Args().i(0, 1)), 6.0f);
}

TEST(BuiltinsSimulation, JointTypesQueriesAndDeletion) {
    useWorld(3);
    call("int addDynamic()");
    call("int addDynamic()");
    // The bodies and point shared by the two-body joints. Each call that needs more copies this
    // and adds its own values from index 4 on.
    const Args ab = Args().i(0, 0).i(1, 1).f(2, 0).f(3, 0);
    EXPECT_EQ(call("int addJointFixe(int n,float x,float y)", Args().i(0, 0).f(1, 0).f(2, 0)), 0);
    EXPECT_EQ(call("int addSpring(int a,int b,float x,float y,float Kl)", Args(ab).f(4, 1.0f)), 1);
    EXPECT_EQ(call("int addPivot(int a,int b,float x,float y)", ab), 2);
    EXPECT_EQ(call("int addJointLim(int a,int b,float x,float y,float lim)", Args(ab).f(4, 5.0f)), 3);
    EXPECT_EQ(call("int addSpringLim(int a,int b,float x,float y,float Kl,float lim)", Args(ab).f(4, 1).f(5, 5)), 4);
    EXPECT_EQ(call("int addPivotLim(int a,int b,float x,float y,float lim)", Args(ab).f(4, 5.0f)), 5);
    EXPECT_EQ(call("int addJointFixeLim(int n,float x,float y,float lim)", Args().i(0, 1).f(1, 0).f(2, 0).f(3, 1)), 6);
    // In order of creation. A limited joint reports the type of its plain form: both pins 0, both
    // springs 2, and the pivots 1 together with addJointLim.
    const int32_t types[] = {0, 2, 1, 1, 2, 1, 0};
    for (int32_t j = 0; j < 7; ++j) EXPECT_EQ(call("int getJointType(int j)", Args().i(0, j)), types[j]) << j;
    EXPECT_EQ(call("int getNbJoints()"), 7);

    // Joint 1 is the spring between bodies 0 and 1, so this makes body 1 current. The 7 written
    // next is read back after selecting body 1 by number.
    EXPECT_EQ(call("int setJointDynamicInstanceObj2(int j)", Args().i(0, 1)), 0);
    call("int setProp(float x,float y,float w)", Args().f(0, 7).f(1, 0).f(2, 0));
    EXPECT_EQ(call("int setDynamicInstance(int obj)", Args().i(0, 1)), 0);
    EXPECT_EQ(callF("float getPropX()"), 7.0f);
    EXPECT_EQ(call("int setJointDynamicInstanceObj2(int j)", Args().i(0, 0)), -1);  // a fixed pin has none

    // Returns 0 even when nothing matches, so only the joint count shows that the order of the two
    // bodies matters.
    EXPECT_EQ(call("int delJoint(int a,int b)", Args().i(0, 1).i(1, 0)), 0);  // (b, a): not found
    EXPECT_EQ(call("int getNbJoints()"), 7);
    EXPECT_EQ(call("int delJoint(int a,int b)", Args().i(0, 0).i(1, 1)), 0);
    EXPECT_EQ(call("int delJointFixe(int n)", Args().i(0, 0)), 0);
    // Two deletions have left five joints, so index 4 is the last one. The same index is then out
    // of range, and 7 - 3 = 4 remain.
    EXPECT_EQ(call("int delJointByIndex(int n)", Args().i(0, 4)), 0);
    EXPECT_EQ(call("int delJointByIndex(int n)", Args().i(0, 4)), -1);
    EXPECT_EQ(call("int getNbJoints()"), 4);

    // Joints are counted per class. Class 5 of this world holds none, although four were just
    // counted in class 0.
    call("int setClassJoints(int p)", Args().i(0, 5));
    EXPECT_EQ(call("int getNbJoints()"), 0);
}

TEST(BuiltinsSimulation, InstanceFlagsAndSetters) {
    useWorld(4);
    call("int setGravity(float g)", Args().f(0, 4.0f));
    call("int addDynamicBall(float R)", Args().f(0, 1.0f));
    call("int setDynamicInstance(int obj)", Args().i(0, 0));
    EXPECT_EQ(call("int enableCollision(int onoff)", Args().i(0, 0)), 0);
    EXPECT_EQ(call("int setMass(float m)", Args().f(0, 2.0f)), 0);
    EXPECT_EQ(call("int setPropVel(float vx,float vy,float vw)", Args().f(0, 1).f(1, 2).f(2, 3)), 0);
    EXPECT_EQ(callF("float getPropVY()"), 2.0f);
    EXPECT_EQ(callF("float getPropVW()"), 3.0f);
    // Changed while the ball already exists; setFalling is called after it, on the current
    // instance.
    call("int setGravity(float g)", Args().f(0, 6.0f));
    EXPECT_EQ(call("int setFalling()"), 0);
    // One iteration, so the process call below makes a single sub-step of the whole half second.
    EXPECT_EQ(call("int setIter(int it)", Args().i(0, 1)), 0);
    EXPECT_EQ(call("int reset()"), 0);  // accelerations and spin to 0, the velocity stays
    EXPECT_EQ(callF("float getPropVW()"), 0.0f);
    EXPECT_EQ(callF("float getPropVX()"), 1.0f);
    // The ball starts at y 0 with a velocity of 2, so 0.5 seconds bring it to 2 * 0.5 = 1 exactly,
    // with no share from gravity in this step.
    EXPECT_EQ(call("int process(float dt)", Args().f(0, 0.5f)), 0);
    // reset cleared the falling value; the step sets it again for the next sub-step.
    EXPECT_FLOAT_EQ(callF("float getPropY()"), 1.0f);
    // The ball is the only body in this world, so there is nothing for it to touch.
    EXPECT_EQ(call("int isCollisionsGround()"), 0);
    EXPECT_EQ(call("int isCollisionsObject()"), 0);
    EXPECT_EQ(call("int isStatic()"), 0);
}

TEST(BuiltinsSimulation, RefusedCallsReturnMinusOneAndChangeNothing) {
    useWorld(5);
    // 16 is one past the last world and -1 one before the first. Body number 0 below shows that
    // the choice stayed on the empty world 5.
    EXPECT_EQ(call("int choose2DPhysics(int n)", Args().i(0, 16)), -1);
    EXPECT_EQ(call("int choose2DPhysics(int n)", Args().i(0, -1)), -1);
    EXPECT_EQ(call("int addDynamic()"), 0);  // still world 5
    EXPECT_EQ(call("int setClassJoints(int p)", Args().i(0, 64)), -1);
    EXPECT_EQ(call("int setDynamicInstance(int obj)", Args().i(0, 1)), -1);
    EXPECT_EQ(call("int setStaticInstance(int obj)", Args().i(0, 0)), -1);
    EXPECT_EQ(call("int delDynamic(int obj)", Args().i(0, 1)), -1);
    // Body 1 does not exist yet, so the joint is refused for its second end.
    EXPECT_EQ(call("int addJoint(int a,int b,float x,float y)", Args().i(0, 0).i(1, 1)), -1);
    EXPECT_EQ(call("int addJoint(int a,int b,float x,float y)", Args().i(0, 0).i(1, 0)), -1);  // to itself
    EXPECT_EQ(call("int addSpring(int a,int b,float x,float y,float Kl)", Args().i(0, 0).i(1, 0).f(4, 1)), -1);
    EXPECT_EQ(call("int getJointType(int j)", Args().i(0, 0)), -1);
    // Float rows have no error value: a joint that does not exist reads as 0, the same as a real
    // coordinate of 0.
    EXPECT_EQ(callF("float getJointX(int j)", Args().i(0, 0)), 0.0f);
    // Values that are not finite are refused on entry, here a NaN gravity and below it an infinite
    // time step.
    EXPECT_EQ(call("int setGravity(float g)", Args().f(0, NAN)), -1);
    EXPECT_EQ(call("int process(float dt)", Args().f(0, INFINITY)), -1);

    // Deleting the current instance forgets it; without one the property built-ins are refused.
    call("int addDynamic()");
    EXPECT_EQ(call("int setDynamicInstance(int obj)", Args().i(0, 1)), 0);
    // Body 0 is still in the world afterwards, so the refusals that follow come from having no
    // current instance, not from an empty world.
    EXPECT_EQ(call("int delDynamic(int obj)", Args().i(0, 1)), 0);
    EXPECT_EQ(call("int setProp(float x,float y,float w)", Args()), -1);
    EXPECT_EQ(call("int add(float x1,float y1,float x2,float y2)", Args()), -1);
    EXPECT_EQ(call("int isBall()"), -1);
    EXPECT_EQ(call("int getNBSegments()"), -1);
    EXPECT_EQ(callF("float getPropX()"), 0.0f);

    call("int setDynamicInstance(int obj)", Args().i(0, 0));
    // Mass has to be above zero, so 0 itself is refused, as are a negative momentum and a NaN
    // mass.
    EXPECT_EQ(call("int setMass(float m)", Args().f(0, 0.0f)), -1);
    EXPECT_EQ(call("int setMomentum(float m)", Args().f(0, -1.0f)), -1);
    EXPECT_EQ(call("int setMass(float m)", Args().f(0, NAN)), -1);
    // Only vy is bad, yet vx must still read 0 afterwards: the three values are checked before one
    // of them is stored.
    EXPECT_EQ(call("int setPropVel(float vx,float vy,float vw)", Args().f(0, 1).f(1, NAN).f(2, 0)), -1);
    EXPECT_EQ(callF("float getPropVX()"), 0.0f);
    EXPECT_EQ(callF("float getSegmentsX1(int n)", Args().i(0, 0)), 0.0f);

    // Emptying the world of the current instance forgets it too.
    call("int init2DPhysics()");
    EXPECT_EQ(call("int isBall()"), -1);
}

TEST(BuiltinsSimulation, IblissSlots) {
    float v[3] = {1.0f, 2.0f, 3.0f};
    // The slots outlive a test, so they are emptied here and again at the end.
    call("int iblissReset()");
    // Reading an empty slot is no error: K and D read 0, and iblissGet returns 0 as well. Only a
    // slot number out of range gives -1.
    EXPECT_EQ(call("int iblissGetK(int i)", Args().i(0, 3)), 0);  // empty
    EXPECT_EQ(callF("float iblissGetD(int i)", Args().i(0, 3)), 0.0f);
    EXPECT_EQ(call("int iblissGet(int i,int x,int y,int z,vector p)", Args().i(0, 3).vec(4, v)), 0);
    EXPECT_EQ(call("int iblissNew(int i)", Args().i(0, 3)), 0);
    // A filled slot refuses both ways of creating it anew; it has to be emptied first.
    EXPECT_EQ(call("int iblissNew(int i)", Args().i(0, 3)), -1);
    EXPECT_EQ(call("int iblissNewCia(int i)", Args().i(0, 3)), -1);
    EXPECT_EQ(call("int iblissGetK(int i)", Args().i(0, 3)), 24);
    // Resizes the filled slot from its default K of 24 to 2, which also narrows the coordinates
    // accepted below.
    EXPECT_EQ(call("int iblissSetKD(int i,int K,float D)", Args().i(0, 3).i(1, 2).f(2, 10.0f)), 0);
    EXPECT_EQ(callF("float iblissGetD(int i)", Args().i(0, 3)), 10.0f);
    EXPECT_EQ(call("int iblissSet(int i,int x,int y,int z,vector p)", Args().i(0, 3).i(1, 3).i(2, 2).i(3, 1).vec(4, v)), 0);
    // Zeroed first, so the 3 found in it must have come out of the slot.
    float back[3] = {};
    EXPECT_EQ(call("int iblissGet(int i,int x,int y,int z,vector p)", Args().i(0, 3).i(1, 3).i(2, 2).i(3, 1).vec(4, back)), 0);
    EXPECT_EQ(back[2], 3.0f);
    // With K at 2, x 3 was accepted above and 4 is refused, so the highest coordinate is K + 1.
    EXPECT_EQ(call("int iblissGet(int i,int x,int y,int z,vector p)", Args().i(0, 3).i(1, 4).vec(4, back)), -1);
    EXPECT_EQ(call("int iblissAdd(int i,float x,float y,float z,float R)", Args().i(0, 3).f(4, 1.0f)), 0);
    EXPECT_EQ(call("int iblissAdd(int i,float x,float y,float z,float R)", Args().i(0, 3).f(2, NAN).f(4, 1.0f)), -1);
    EXPECT_EQ(call("int iblissAdd(int i,float x,float y,float z,float R)", Args().i(0, 3).f(4, INFINITY)), -1);
    EXPECT_EQ(call("int iblissZero(int i)", Args().i(0, 3)), 0);

    // The position in the random table is shared state, so a refused call must leave it alone or
    // later draws would shift.
    const int32_t start = tableRandomPosition();
    EXPECT_EQ(call("int iblissCalc(int i,int K1,int K2,float dt)", Args().i(0, 3).i(1, 0).i(2, 1).f(3, 1)), -1);
    EXPECT_EQ(call("int iblissNewWith(int i,int K,float D)", Args().i(0, 4).i(1, 65).f(2, 1.0f)), -1);
    EXPECT_EQ(tableRandomPosition(), start);  // nothing drawn
    // The accepted call draws six numbers. The expected position wraps, as the start may lie
    // within six of the table's end.
    EXPECT_EQ(call("int iblissCalc(int i,int K1,int K2,float dt)", Args().i(0, 3).i(1, 1).i(2, 1).f(3, 1)), 0);
    EXPECT_EQ(tableRandomPosition(), (start + 6) % TABLE_RANDOM_SIZE);

    // Slots run from 0 to 7; the numbers just outside are refused by creating, reading and
    // clearing alike.
    for (const char* d : {"int iblissNew(int i)", "int iblissGetK(int i)", "int iblissZero(int i)"}) {
        EXPECT_EQ(call(d, Args().i(0, 8)), -1) << d;
        EXPECT_EQ(call(d, Args().i(0, -1)), -1) << d;
    }
    EXPECT_EQ(call("int iblissNewWith(int i,int K,float D)", Args().i(0, 5).i(1, 2).f(2, 1.0f)), 0);
    EXPECT_EQ(call("int iblissGetK(int i)", Args().i(0, 5)), 2);
    EXPECT_EQ(call("int iblissReset()"), 0);
    EXPECT_EQ(call("int iblissGetK(int i)", Args().i(0, 5)), 0);
    // Slot 3 was filled before the reset, so creating it again proves that the reset emptied every
    // slot used here.
    EXPECT_EQ(call("int iblissNew(int i)", Args().i(0, 3)), 0);
    call("int iblissReset()");
}

}  // namespace

// An end with no start before it in this test returns 0, just like the one that closes a started
// merge.
TEST(BuiltinsSimulation, LinkJointMergeRows) {
    EXPECT_EQ(call("int endLinksJointsMerge()"), 0);
    EXPECT_EQ(call("int startLinksJointsMerge()"), 0);
    EXPECT_EQ(call("int endLinksJointsMerge()"), 0);
}
