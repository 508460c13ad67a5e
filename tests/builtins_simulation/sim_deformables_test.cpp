// Deformables, links and joints through their built-ins, on the environment fixture's floor with
// 12-bone world objects standing above it; and the sprite outlines of the 2D world.

#include "sim_environment_fixture.h"

#include "mesh/physics_body.h"
#include "physics/bodies/physics_motion.h"
#include "physics/constraints/physics_constraints.h"
#include "physics/deformables/physics_deformables.h"
#include "physics/physics_math.h"
#include "physics/physics_settings.h"
#include "render/frame/frame_helpers.h"
#include "scene/bones/bone_tree.h"
#include "scene/textures/texture_slot.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <map>
#include <thread>
#include <utility>
#include <vector>

namespace {

const char* const WO_DEFORMABLE = "int setWOtoDeformable(int env,int n)";
const char* const CLONE_DEFORMABLE = "int setCloneDeformable(int clone,int wo,int env)";
const char* const COUNT = "int numberDeformable()";
const char* const FIRST_PROP = "int getAddedDeformable(int n)";
const char* const END_PROP = "int getEndJointAddedDeformable(int n)";
const char* const FIRST_JOINT = "int getStartJointDeformable(int n)";
const char* const END_JOINT = "int getEndJointDeformable(int n)";
const char* const IS_STATIC = "int isStaticDeformable(int n)";
const char* const IS_STATIC_PARAM = "int isStaticDeformableParam(int n,float seuil)";
const char* const DELETE_DEFORMABLE = "int deleteDeformable(int n)";
const char* const LINK_JOINT = "int setLinkJoint(int env,int a,int b,vector p,int friction)";
const char* const LINK_FIXED = "int setLinkFixed(int env,int n,vector p)";
const char* const DELETE_LINK = "int deleteLink(int env,int n,int k)";
const char* const ADD_SPRITE = "int addSprite(int nt,float x1,float y1,float x2,float y2,int def,float scale)";

constexpr int32_t BONES = 12;
// Pi / 16, the angle limit that friction 1 gives a link.
constexpr float PI_16 = 0.19634955f;

// A figure of 12 bones: a spine of four from the root, two arms of two and two legs of two.
const int PARENTS[BONES] = {-1, 0, 1, 2, 2, 4, 2, 6, 0, 8, 0, 10};
// Positions in the figure's own space, not offsets from the parent: bone 5 at x -2 hangs on bone 4
// at x -1. As y points down, the spine rises from 0 to -3, the arms leave it at bone 2's height
// and the legs reach down to 2.
const Vec3 PIVOTS[BONES] = {{0, 0, 0},  {0, -1, 0},   {0, -2, 0},  {0, -3, 0}, {-1, -2, 0},  {-2, -2, 0},
                            {1, -2, 0}, {2, -2, 0},   {-0.5f, 1, 0}, {-0.5f, 2, 0}, {0.5f, 1, 0}, {0.5f, 2, 0}};

// Puts the values into arguments 0, 1, 2 and so on, in the order given. Built-ins that also take
// floats, vectors or text need their arguments built by hand.
BuiltinArgs ints(std::initializer_list<int32_t> values) {
    BuiltinArgs a;
    int k = 0;
    for (int32_t v : values) a.i(k++, v);
    return a;
}

void expectMatrixNear(const Mat4& got, const Mat4& want, const char* what, int32_t bone) {
    for (int32_t k = 0; k < 16; ++k) EXPECT_NEAR(got.m[k], want.m[k], 1e-4f) << what << " bone " << bone << " entry " << k;
}

}  // namespace

// Gives the deformable and link tests one environment with three prop bodies, and builders for the
// 12-bone figure and its clones. Since added objects 0 to 2 are taken, the first deformable's
// bones become props 3 to 14 and the second's 15 to 26, numbers that the tests rely on throughout.
class SimDeformableScene : public SimEnvironmentTest {
protected:
    void SetUp() override {
        SimEnvironmentTest::SetUp();
        // The deformable settings and the skeleton switch are global and outlive a scene. They are
        // reset here and the settings again in TearDown, so a test that changes them does not
        // affect the next one.
        deformableSettings = DeformableSettings{};
        call("int setLinksSkelet(int onoff)", ints({0}));
        ASSERT_EQ(env1(CREATE, 0), 0);
        world = scene->physicsWorlds[0];
        // The bodies must exist before a test links the objects, because a link to an object
        // without a body is refused with -1.
        for (int32_t n = 0; n < 3; ++n) ASSERT_TRUE(physicsCreatePropBody(scene, 0, n));
        for (int32_t n = 0; n < 3; ++n) scene->addedPhysicsEnv[n] = 0;
    }
    void TearDown() override {
        deformableSettings = DeformableSettings{};
        // Ends the merging of link chains that a test may have turned on, while the scene still
        // exists.
        call("int endLinksJointsMerge()");
        SimEnvironmentTest::TearDown();
    }

    // World object wo: a cube at p with the 12-bone figure as its tree.
    BoneTree* figure(int32_t wo, Vec3 p, Vec3 rotation = {}) {
        // The cube carries the object's place and rotation, and the tree only the bones. The
        // rotation matters later, since it enters the posed matrices.
        MeshObject* m = worldCube(wo, p);
        m->rotation = rotation;
        BoneTree* t = new BoneTree;
        boneTreeInit(t);
        t->ownedBones = new BoneNode*[BONES];
        t->ownedBoneCount = BONES;
        for (int i = 0; i < BONES; ++i) {
            // Every node is made before any is linked, so the second loop can reach a parent by
            // its number whatever the order of the list.
            t->ownedBones[i] = new BoneNode;
            boneNodeInit(t->ownedBones[i], nullptr, i);
            t->ownedBones[i]->pivot = PIVOTS[i];
        }
        for (int i = 0; i < BONES; ++i) {
            BoneNode* b = t->ownedBones[i];
            // The one bone with parent -1 becomes the root and gets no parent link, which is why a
            // figure of 12 bones has 11 links.
            if (PARENTS[i] < 0) {
                t->root = b;
                continue;
            }
            BoneNode* parent = t->ownedBones[PARENTS[i]];
            b->parent = parent;
            parent->children[parent->childCount++] = b;
        }
        // Both arrays need one matrix for each bone, as the posing writes the entry with the
        // bone's number.
        t->matrixCount = BONES;
        t->matrices = new Mat4[BONES];
        t->savedMatrices = new Mat4[BONES];
        for (int i = 0; i < BONES; ++i) {
            mat4InitIdentity(t->matrices[i]);
            mat4InitIdentity(t->savedMatrices[i]);
        }
        // From here the scene reaches the tree through the object's number. The returned pointer
        // is only for looking at the matrices.
        scene->worldBoneTrees[wo] = t;
        return t;
    }
    // Clone slot c showing world object wo at p.
    CloneSlot& cloneOf(int32_t c, int32_t wo, Vec3 p) {
        CloneSlot& slot = scene->cloneSlots[c];
        slot.source = int16_t(wo);
        // Kind 0 says that the source is a world object. The scale must be set as well, or the
        // clone could be left with a size of zero.
        slot.sourceKind = 0;
        slot.visible = 1;
        slot.position[0] = p.x;
        slot.position[1] = p.y;
        slot.position[2] = p.z;
        slot.scale[0] = slot.scale[1] = slot.scale[2] = 1.0f;
        return slot;
    }
    // Counts by following the next pointers. The chain number is not checked, so it must be below
    // the world's constraintChainCount.
    int32_t links(int32_t chain) const {
        int32_t n = 0;
        for (const PhysicsConstraint* r = world->constraintChains[chain]; r != nullptr; r = r->next) ++n;
        return n;
    }
    static int32_t query(const char* declaration, int32_t n) { return call(declaration, ints({n})); }

    PhysicsWorld* world = nullptr;
};

using SimDeformables = SimDeformableScene;

TEST_F(SimDeformables, MakingAnObjectTwiceMakesOneDeformable) {
    figure(1, {0, -4, 0});
    figure(2, {6, -4, 0});
    // The answer is the number of the deformable, not of the object: object 1 becomes deformable 0
    // and object 2 deformable 1.
    EXPECT_EQ(call(WO_DEFORMABLE, ints({0, 1})), 0);
    EXPECT_EQ(call(WO_DEFORMABLE, ints({0, 2})), 1);
    EXPECT_EQ(call(WO_DEFORMABLE, ints({0, 1})), 0) << "already deformable";
    EXPECT_EQ(call(COUNT), 2);
    // 3 cubes and 2 x 12 bones make 27 added objects.
    EXPECT_EQ(scene->addedCount, 3 + 2 * BONES);

    // Starts are inclusive and ends exclusive. Deformable 0 owns props 3 to 14 and chain 0, and
    // deformable 1 props 15 to 26 and chain 1, so each end equals the next start. Numbers 2 and -1
    // name no deformable and give -1.
    const struct {
        const char* declaration;
        int32_t first, second;
    } ranges[] = {
        {FIRST_PROP, 3, 15},
        {"int getStartJointAddedDeformable(int n)", 3, 15},
        {END_PROP, 15, 27},
        {"int getNbAddedDeformable(int n)", BONES, BONES},
        {FIRST_JOINT, 0, 1},
        {END_JOINT, 1, 2},
    };
    for (const auto& r : ranges) {
        EXPECT_EQ(query(r.declaration, 0), r.first) << r.declaration;
        EXPECT_EQ(query(r.declaration, 1), r.second) << r.declaration;
        EXPECT_EQ(query(r.declaration, 2), -1) << r.declaration;
        EXPECT_EQ(query(r.declaration, -1), -1) << r.declaration;
    }
    EXPECT_EQ(links(0), BONES - 1) << "a plain tree is one chain";
    // Unlike the range queries, the stillness queries answer 0 for a number that names no
    // deformable.
    EXPECT_EQ(query(IS_STATIC, 2), 0);
    EXPECT_EQ(call(IS_STATIC_PARAM, BuiltinArgs().i(0, -1).f(1, 1)), 0);
}

TEST_F(SimDeformables, DeletingRenumbersWhatComesAfter) {
    figure(1, {0, -4, 0});
    figure(2, {6, -4, 0});
    figure(3, {-6, -4, 0});
    ASSERT_EQ(call(WO_DEFORMABLE, ints({0, 1})), 0);
    ASSERT_EQ(call(WO_DEFORMABLE, ints({0, 2})), 1);
    // The third deformable is made from a clone, because a clone slot keeps its own copies of the
    // numbers and these must be lowered too.
    cloneOf(5, 3, {-6, -4, 0});
    ASSERT_EQ(call(CLONE_DEFORMABLE, ints({5, 3, 0})), 2);
    EXPECT_EQ(scene->cloneSlots[5].firstBoneProp, 27);
    // Node 4 of the clone is its first bone prop plus 4, so 27 + 4 = 31.
    EXPECT_EQ(call("int getCloneDeformablePivot(int clone,int node)", ints({5, 4})), 31);
    // The body of the second figure's root, kept by address so that it can be recognised at its
    // new index after the deletion.
    const PhysicsBody* secondRoot = scene->propBodies[15];
    ASSERT_EQ(world->bodyCount, 3 + 3 * BONES);
    ASSERT_EQ(world->constraintChainCount, 3);

    // Removes props 3 to 14 and chain 0. All that follows moves down by 12 props and one chain,
    // and every place that stores such a number has to follow.
    EXPECT_EQ(query(DELETE_DEFORMABLE, 0), 0);
    EXPECT_EQ(call(COUNT), 2);
    EXPECT_EQ(query(FIRST_PROP, 0), 3);
    EXPECT_EQ(query(END_PROP, 0), 15);
    EXPECT_EQ(query(FIRST_JOINT, 0), 0);
    EXPECT_EQ(query(END_JOINT, 0), 1);
    EXPECT_EQ(query(FIRST_PROP, 1), 15);
    EXPECT_EQ(scene->propBodies[3], secondRoot) << "the later props moved down with their bodies";
    EXPECT_EQ(scene->addedCount, 3 + 2 * BONES);
    // The three cubes and two figures fill indices 0 to 26, so the first index past them must be
    // empty again.
    EXPECT_EQ(scene->addedObjects[3 + 2 * BONES], nullptr);
    EXPECT_EQ(world->bodyCount, 3 + 2 * BONES);
    EXPECT_EQ(world->constraintChainCount, 2);
    // The slot's number falls from 2 to 1 and its first bone prop from 27 to 15.
    EXPECT_EQ(scene->cloneSlots[5].deformableNumber, 1);
    EXPECT_EQ(scene->cloneSlots[5].firstBoneProp, 15);
    // deformableIndex holds the first bone prop, not the number of the deformable: it was 15 and
    // is now 3. The deleted object's tree gets the marker 0xFFFFFF instead.
    EXPECT_EQ(scene->worldBoneTrees[2]->deformableIndex, 3);
    EXPECT_EQ(scene->worldBoneTrees[1]->deformableIndex, 0xFFFFFF);

    EXPECT_EQ(call(WO_DEFORMABLE, ints({0, 1})), 0) << "a deleted object's tree is never made again";
    // The 0 returned above could also be read as deformable 0, so the unchanged count is what
    // shows that nothing was made.
    EXPECT_EQ(call(COUNT), 2);
    // With two deformables left, 2 is one past the last number and the call changes nothing.
    EXPECT_EQ(query(DELETE_DEFORMABLE, 2), 0);
    EXPECT_EQ(call(COUNT), 2);
    // The survivors still step and pose.
    for (int32_t k = 0; k < 5; ++k) ASSERT_EQ(step(0, 1.0f), 0);
    // Posing reads the renumbered props through the tree and the clone slot, so both paths are run
    // once after the move.
    EXPECT_EQ(query("int setDeformableMatrices(int wo)", 2), 0);
    EXPECT_EQ(query("int setCloneDeformableMatrix(int clone)", 5), 0);
}

TEST_F(SimDeformables, StillnessUsesTheScaledThreshold) {
    figure(1, {0, -4, 0});
    ASSERT_EQ(call(WO_DEFORMABLE, ints({0, 1})), 0);
    // Prop 7 is bone 4. A single moving bone must be enough to make the whole deformable count as
    // moving.
    PhysicsBody* moving = scene->propBodies[7];
    // The resting flags are cleared because a resting body counts as still at any speed, which
    // would hide the velocities set below.
    for (int32_t j = 3; j < 15; ++j) {
        scene->propBodies[j]->resting = 0;
        scene->propBodies[j]->velocity = {};
        scene->propBodies[j]->angularVelocity = {};
    }
    // The threshold is 0.25 x seuil, and the query without a parameter behaves like seuil 1. A
    // speed of 0.6 is too fast at seuil 2 (0.5) but still at seuil 4 (1.0), while a spin of 1.2
    // exceeds both.
    const struct {
        Vec3 velocity, spin;
        float seuil;
        int32_t still, stillParam;
    } cases[] = {
        {{0.25f, 0, 0}, {}, 1.0f, 1, 1},    // at most the threshold
        {{0.6f, 0, 0}, {}, 4.0f, 0, 1},     // seuil 4 is the threshold 1.0
        {{0, 0.6f, 0}, {}, 2.0f, 0, 0},
        {{}, {0, 0, 0.6f}, 4.0f, 0, 1},     // the spin counts as well
        {{}, {0, 0, 1.2f}, 4.0f, 0, 0},
    };
    for (const auto& c : cases) {
        moving->velocity = c.velocity;
        moving->angularVelocity = c.spin;
        EXPECT_EQ(query(IS_STATIC, 0), c.still) << c.velocity.x << " " << c.velocity.y << " " << c.spin.z;
        EXPECT_EQ(call(IS_STATIC_PARAM, BuiltinArgs().i(0, 0).f(1, c.seuil)), c.stillParam) << c.seuil;
    }
    // The last case left a spin of 1.2 on this body, well above the threshold, so only the flag
    // can explain the answer 1.
    moving->resting = 1;  // a resting body is still whatever it held
    EXPECT_EQ(query(IS_STATIC, 0), 1);
}

TEST_F(SimDeformables, PushesActOnEveryBoneAtTheirPoints) {
    figure(1, {0, -4, 0});
    figure(2, {6, -4, 0});
    ASSERT_EQ(call(WO_DEFORMABLE, ints({0, 1})), 0);
    cloneOf(5, 2, {6, -4, 0});
    ASSERT_EQ(call(CLONE_DEFORMABLE, ints({5, 2, 0})), 1);
    // A value chosen to be recognised: a push must wake each bone and start its countdown from
    // this setting.
    physicsStaticIterations.store(7);
    auto force = [](int32_t d, float x, float y, float z) { return BuiltinArgs().i(0, d).f(1, x).f(2, y).f(3, z); };
    // Checks the 12 bones from prop first on. Each must carry the force f times its own mass,
    // acting at the point that pointOf names, and so the torque r x F with r running from the
    // body's position to that point.
    auto expectPush = [&](int32_t first, Vec3 f, auto pointOf) {
        for (int32_t j = first; j < first + BONES; ++j) {
            const PhysicsBody* b = scene->propBodies[j];
            const Vec3 want = f * b->mass;
            const Vec3 r = pointOf(b) - b->position;
            const Vec3 torque{r.y * want.z - r.z * want.y, r.z * want.x - r.x * want.z, r.x * want.y - r.y * want.x};
            EXPECT_EQ(b->resting, 0) << j;
            EXPECT_EQ(b->staticCountdown, 7) << j;
            EXPECT_NEAR(b->force.y, want.y, 1e-5f) << j;
            EXPECT_NEAR(b->torque.z, torque.z, 1e-4f) << j;
            EXPECT_NEAR(b->torque.x, torque.x, 1e-4f) << j;
        }
    };
    // A push at the body's own position has r = 0 and therefore no torque.
    auto own = [](const PhysicsBody* b) { return b->position; };

    EXPECT_EQ(call("int setDeformableForce(int clone,float x,float y,float z)", force(0, 0, -2, 0)), 0);
    expectPush(3, {0, -2, 0}, own);
    // Copied before the call. This couple acts on every bone at the first bone's position, so
    // bones further away get a larger torque.
    const Vec3 firstBone = scene->propBodies[3]->position;
    EXPECT_EQ(call("int setDeformableCouple(int clone,float x,float y,float z)", force(0, 1, 0, 0)), 0);
    // The earlier push left a y force of -2 times the mass, and 0 is expected now: a push replaces
    // the force instead of adding to it.
    expectPush(3, {1, 0, 0}, [&](const PhysicsBody*) { return firstBone; });
    EXPECT_EQ(call("int setCloneDeformableForce(int clone,float x,float y,float z)", force(5, 0, 3, 0)), 0);
    expectPush(15, {0, 3, 0}, own);
    // The point G is given in world space and is shared by all bones.
    float g[3] = {6, -10, 1};
    EXPECT_EQ(call("int setCloneDeformableForceLocal(int clone,float x,float y,float z,vector G)", force(5, 2, 0, 0).vec(4, g)), 0);
    expectPush(15, {2, 0, 0}, [&](const PhysicsBody*) { return Vec3{6, -10, 1}; });
    EXPECT_EQ(call("int setCloneDeformableCouple(int clone,float x,float y,float z)", force(5, 0, 0, 1)), 0);
    // The clone's couple acts at the slot's position, (6, -4, 0) here.
    expectPush(15, {0, 0, 1}, [&](const PhysicsBody*) { return Vec3{6, -4, 0}; });

    // Numbers that name no deformable push nothing.
    for (int32_t j = 3; j < 27; ++j) scene->propBodies[j]->force = {};
    // Deformables 0 and 1 exist, so 2, 9 and -1 name none. Clone 4 was not made deformable, and
    // 16384 is no clone slot. The calls return 0 like accepted ones, so only the forces tell.
    const std::pair<const char*, int32_t> refused[] = {
        {"int setDeformableForce(int clone,float x,float y,float z)", 2},
        {"int setDeformableForce(int clone,float x,float y,float z)", -1},
        {"int setDeformableCouple(int clone,float x,float y,float z)", 9},
        {"int setCloneDeformableForce(int clone,float x,float y,float z)", 4},
        {"int setCloneDeformableCouple(int clone,float x,float y,float z)", 16384},
    };
    for (const auto& [declaration, n] : refused) EXPECT_EQ(call(declaration, force(n, 1, 1, 1)), 0) << declaration;
    for (int32_t j = 3; j < 27; ++j) EXPECT_EQ(scene->propBodies[j]->force.y, 0.0f) << j;
}

// After 300 frames on the floor the bone matrices are T(-pivot) x R x the body matrix of each bone's
// prop, R the object's rotation (world objects) or the clone's.
TEST_F(SimDeformables, PosedMatricesFollowTheSteppedBodies) {
    BoneTree* tree = figure(1, {0, -6, 0}, {0, 30, 0});
    figure(2, {8, -6, 0});
    ASSERT_EQ(call(WO_DEFORMABLE, ints({0, 1})), 0);
    CloneSlot& clone = cloneOf(5, 2, {8, -6, 0});
    // Differs from the world object's 30 degrees, and is set before the clone is made deformable.
    // Posing a clone with the wrong rotation would show in the matrices.
    clone.rotation[1] = 45;
    ASSERT_EQ(call(CLONE_DEFORMABLE, ints({5, 2, 0})), 1);
    // A copy, as the steps move the body.
    const Vec3 start = scene->propBodies[3]->position;
    // Bone props start at rest; an empty push sets them falling.
    ASSERT_EQ(call("int setDeformableForce(int clone,float x,float y,float z)", BuiltinArgs().i(0, 0)), 0);
    ASSERT_EQ(call("int setCloneDeformableForce(int clone,float x,float y,float z)", BuiltinArgs().i(0, 5)), 0);
    for (int32_t frame = 0; frame < 300; ++frame) ASSERT_EQ(step(0, 1.0f), 0);
    EXPECT_GT(scene->propBodies[3]->position.y, start.y + 1.0f) << "the figure fell";
    for (int32_t j = 3; j < 3 + 2 * BONES; ++j) {
        const PhysicsBody* b = scene->propBodies[j];
        EXPECT_TRUE(std::isfinite(b->position.y)) << j;
        EXPECT_LE(b->position.y, b->radius + 0.05f) << j << ": not through the floor (its top at y 0)";
    }

    // Builds the matrix independently of the built-ins. Bone 4 has its pivot at (-1, -2, 0): the
    // translation takes that point to the origin, the rotation leaves it there, and the body
    // matrix carries it to the prop's position. Changing the order of the factors would turn the
    // bone about the wrong point.
    auto expected = [&](int32_t prop, int32_t bone, Vec3 rotation) {
        Mat4 t, r, tr, body, m;
        mat4InitIdentity(t);
        mat4AddTranslation(t, -PIVOTS[bone].x, -PIVOTS[bone].y, -PIVOTS[bone].z);
        mat4InitIdentity(r);
        mat4RotateEulerDeg(r, rotation.x, rotation.y, rotation.z);
        mat4Multiply(tr, t, r);
        mat4Multiply(m, tr, physicsComposeBodyMatrix(scene->propBodies[prop], body));
        return m;
    };
    // Cleared to identity before each posing, so a call that writes nothing cannot pass on the
    // results of an earlier one.
    for (int32_t i = 0; i < BONES; ++i) mat4InitIdentity(tree->matrices[i]);
    EXPECT_EQ(query("int setDeformableMatrices(int wo)", 1), 0);
    for (int32_t i = 0; i < BONES; ++i) expectMatrixNear(tree->matrices[i], expected(3 + i, i, {0, 30, 0}), "world", i);
    // The renderer reaches the same walk through its hook each frame.
    for (int32_t i = 0; i < BONES; ++i) mat4InitIdentity(tree->matrices[i]);
    // The hook gets the first bone prop, which is what deformableIndex stores, whereas the
    // built-in above takes the world object's number.
    renderLaterHooks.deformableComputeMatrices(tree->deformableIndex, scene, 1);
    for (int32_t i = 0; i < BONES; ++i) expectMatrixNear(tree->matrices[i], expected(3 + i, i, {0, 30, 0}), "render", i);

    // A clone is posed into matrices of its own slot, one for each bone. The tree of its source
    // object is not used for the comparison.
    Mat4* pivots = static_cast<Mat4*>(clone.pivots);
    for (int32_t i = 0; i < BONES; ++i) mat4InitIdentity(pivots[i]);
    EXPECT_EQ(query("int setCloneDeformableMatrix(int clone)", 5), 0);
    // The clone's bones start at prop 15, after the 12 of the world object.
    for (int32_t i = 0; i < BONES; ++i) expectMatrixNear(pivots[i], expected(15 + i, i, {0, 45, 0}), "clone", i);
}

TEST_F(SimDeformables, NumbersAndObjectsWithoutTreesAreRefused) {
    worldCube(1, {0, -4, 0});  // no bone tree
    // The answer 0 looks like the number of a first deformable. The count checked further down
    // shows that none was made.
    EXPECT_EQ(call(WO_DEFORMABLE, ints({0, 1})), 0);
    EXPECT_EQ(call("int setWOtoDeformableSpring(int env,int n,float k)", BuiltinArgs().i(0, 0).i(1, 1).f(2, 2)), 0);
    EXPECT_EQ(call(WO_DEFORMABLE, ints({0, 9000})), 0);
    cloneOf(5, 1, {0, -4, 0});
    // The clone built-in answers -1 where the world object ones answer 0.
    EXPECT_EQ(call(CLONE_DEFORMABLE, ints({5, 1, 0})), -1);
    EXPECT_EQ(call(CLONE_DEFORMABLE, ints({16384, 1, 0})), -1);
    EXPECT_EQ(call(COUNT), 0);
    EXPECT_EQ(scene->addedCount, 3);

    // A clone never made deformable: its number is not read.
    scene->cloneSlots[5].deformableNumber = 0;
    // The slot holds number 0, which would be a valid one, so the refusal must come from the slot
    // not being marked as deformable.
    EXPECT_EQ(call("int getCloneDeformablePivot(int clone,int node)", ints({5, 1})), -1);
    EXPECT_EQ(query("int setCloneDeformableMatrix(int clone)", 5), 0);
    EXPECT_EQ(query("int setDeformableMatrices(int wo)", 1), 0);
    EXPECT_EQ(call("int deleteJointDeformable(int n,int add)", ints({0, 3})), -1);
    EXPECT_EQ(query(DELETE_DEFORMABLE, 0), 0);
    // A missing environment makes nothing either.
    figure(2, {0, -4, 0});
    // Object 2 has a proper tree, so the missing environment 7 is the only reason for the -1.
    EXPECT_EQ(call(WO_DEFORMABLE, ints({7, 2})), -1);
    EXPECT_EQ(call(COUNT), 0);
}

TEST_F(SimDeformables, SettingsAsTabled) {
    // The two values are judged separately: here the first is taken and the negative one ignored,
    // and the next call does the reverse. Zero is accepted.
    call("int setDeformableFriction(float normal,float fixed)", BuiltinArgs().f(0, 0.5f).f(1, -1));
    EXPECT_FLOAT_EQ(deformableSettings.normalFriction, 0.5f);
    EXPECT_FLOAT_EQ(deformableSettings.fixedFriction, 0.1f) << "a negative value changes nothing";
    call("int setDeformableFriction(float normal,float fixed)", BuiltinArgs().f(0, -0.1f).f(1, 0));
    EXPECT_FLOAT_EQ(deformableSettings.normalFriction, 0.5f);
    EXPECT_FLOAT_EQ(deformableSettings.fixedFriction, 0.0f);
    // Only 1 switches collision on. Each 1 in the list comes before a value that must switch it
    // off, so the change to 0 can be seen.
    for (const auto& [value, on] : {std::pair{1, 1}, {2, 0}, {1, 1}, {0, 0}}) {
        call("int setDeformableCollision(int onoff)", ints({value}));
        EXPECT_EQ(deformableSettings.collision, on) << value;
    }
    call("int setDeformablesParams(int reallink,int relax)", ints({0, 1}));
    EXPECT_EQ(deformableSettings.realLinks, 0);
    EXPECT_EQ(deformableSettings.relaxLinks, 1);
    call("int setSizeDeformable(float sz)", BuiltinArgs().f(0, 2.5f));
    EXPECT_FLOAT_EQ(deformableSettings.boneSize, 2.5f);
    call("int setDeformablesProp(int prp)", ints({3}));
    call("int setDeformableRelaxation(int toggle)", ints({1}));
    EXPECT_EQ(deformableSettings.propShape, 3);
    EXPECT_EQ(deformableSettings.relaxation, 1);

    // Each creator sets the springs and the fixed-up switch just before it makes.
    figure(1, {0, -4, 0});
    // Turns the parameters set to 0 and 1 above round again before the figure is made.
    call("int setDeformablesParams(int reallink,int relax)", ints({1, 0}));
    ASSERT_EQ(call("int setWOtoDeformableSpringFixedUp(int env,int n,float k)", BuiltinArgs().i(0, 0).i(1, 1).f(2, 3)), 0);
    EXPECT_FLOAT_EQ(deformableSettings.springStrength, 3.0f);
    EXPECT_EQ(deformableSettings.fixedUp, 1);
    EXPECT_EQ(scene->deformableMode[0], 0);
    // The spring creator must reach the constraints too: the links it makes are springs, not just
    // the setting changed.
    EXPECT_EQ(world->constraintChains[0]->kind, PHYSICS_DYNAMIC_SPRING);
}

TEST_F(SimDeformables, CuttingAJointOfOneBone) {
    figure(1, {0, -4, 0});
    ASSERT_EQ(call(WO_DEFORMABLE, ints({0, 1})), 0);
    const PhysicsBody* p = scene->propBodies[3 + 4];  // the left upper arm
    // The second argument is the index of the added object, so first bone prop 3 plus bone 4. The
    // bone's link to its parent goes, and the links of other bones stay.
    ASSERT_EQ(call("int deleteJointDeformable(int n,int add)", ints({0, 3 + 4})), 0);
    int32_t total = 0;
    // The cut can split a chain, so all chains are searched. No link may still have the cut bone
    // as its body A, and 11 - 1 = 10 links must remain.
    for (int32_t c = 0; c < world->constraintChainCount; ++c) {
        total += links(c);
        for (const PhysicsConstraint* r = world->constraintChains[c]; r != nullptr; r = r->next)
            EXPECT_NE(r->bodyA, p) << c;
    }
    EXPECT_EQ(total, BONES - 2);
    EXPECT_EQ(world->constraintChainCount, 2) << "the links after the cut became a chain of their own";
    // The deformable's joint range still ends at 1, although the world now has two chains.
    EXPECT_EQ(query(END_JOINT, 0), 1);
}

TEST_F(SimDeformables, DeletingWaitsForAThreadedStep) {
    figure(1, {0, -4, 0});
    ASSERT_EQ(call(WO_DEFORMABLE, ints({0, 1})), 0);
    // Puts the world in the state it has while a step runs on another thread. Deleting must not
    // free bodies until this becomes 1 again.
    world->stepDone.store(0);  // a threaded step runs
    // Tells the main thread that the deleter has started, so the checks below do not run before
    // the thread exists.
    std::atomic<bool> entered{false};
    std::thread deleter([&] {
        entered.store(true);
        call(DELETE_DEFORMABLE, ints({0}));
    });
    while (!entered.load()) std::this_thread::yield();
    EXPECT_EQ(scene->deformableCount, 1) << "deleted under the running step";
    EXPECT_EQ(world->bodyCount, 3 + BONES);
    // Lets the waiting call go on. The join must come before the next checks, since the deleter
    // changes the counts they read.
    world->stepDone.store(1);
    deleter.join();
    EXPECT_EQ(scene->deformableCount, 0);
    EXPECT_EQ(world->bodyCount, 3);
    EXPECT_EQ(scene->addedCount, 3);
}

// ---- links and joints

class SimLinks : public SimDeformableScene {
protected:
    // The environment comes last here so that it can default to 0, although the built-in takes it
    // first. The answer is the number of the chain that got the link, or -1.
    static int32_t link(int32_t a, int32_t b, Vec3 p, int32_t friction, int32_t env = 0) {
        float v[3] = {p.x, p.y, p.z};
        return call(LINK_JOINT, BuiltinArgs().i(0, env).i(1, a).i(2, b).vec(3, v).i(4, friction));
    }
};

TEST_F(SimLinks, LinksWithOneSecondObjectShareItsChain) {
    EXPECT_EQ(link(0, 1, {-1.5f, -2, 0}, 0), 0);
    EXPECT_EQ(link(2, 1, {1.5f, -2, 0}, 1), 0) << "the same chain";
    ASSERT_EQ(world->constraintChainCount, 1);
    ASSERT_EQ(links(0), 2);
    // The head of the chain is the link made first, and the second one is appended after it.
    const PhysicsConstraint* first = world->constraintChains[0];
    EXPECT_EQ(first->kind, PHYSICS_DYNAMIC_LINK);
    EXPECT_EQ(first->bodyA, scene->propBodies[0]);
    EXPECT_EQ(first->bodyB, scene->propBodies[1]);
    // Anchors are the point in each object's frame (cubes at x -3, 0, 3; y -2).
    EXPECT_NEAR(first->anchorA.x, 1.5f, 1e-5f);
    // The point x -1.5 lies 1.5 to the right of object 0 at x -3 and 1.5 to the left of object 1
    // at x 0. For the second link, 1.5 - 3 gives -1.5.
    EXPECT_NEAR(first->anchorB.x, -1.5f, 1e-5f);
    EXPECT_NEAR(first->next->anchorA.x, -1.5f, 1e-5f);
    // The friction was passed with the second link, yet it lands on the head, and the new link
    // keeps -1.
    EXPECT_FLOAT_EQ(first->angleLimit, PI_16) << "friction 1 goes to the chain's first link";
    EXPECT_FLOAT_EQ(first->next->angleLimit, -1.0f);
    // The second object remembers the head of its chain, which is how a further link finds the
    // chain to join.
    EXPECT_EQ(scene->addedObjects[1]->linkChain, first);

    float p[3] = {0, -5, 0};
    // Object 2 already hangs in chain 0 as a body A. Only the second object of a link owns the
    // chain, so a new one is made. Its anchor is -5 - (-2) = -3 in y.
    EXPECT_EQ(call(LINK_FIXED, BuiltinArgs().i(0, 0).i(1, 2).vec(2, p)), 1) << "a chain of object 2's own";
    EXPECT_EQ(world->constraintChains[1]->kind, PHYSICS_STATIC_LINK);
    EXPECT_NEAR(world->constraintChains[1]->anchorA.y, -3.0f, 1e-5f);

    // Refused: a missing environment, objects that are no props.
    EXPECT_EQ(link(0, 1, {}, 0, 3), -1);
    // There are only added objects 0 to 2, so 7 has no body to link.
    EXPECT_EQ(link(0, 7, {}, 0), -1);
    EXPECT_EQ(call(LINK_FIXED, BuiltinArgs().i(0, 3).i(1, 2).vec(2, p)), -1);
    EXPECT_EQ(world->constraintChainCount, 2);
}

// Follows the chain numbers through cuts and removals. Three things must stay in step: the world's
// list of chains, the joint ranges of deformables, and the chain head that an added object
// remembers.
TEST_F(SimLinks, DeletingLinksAndChains) {
    // Chain 0: three links hanging from object 1; then a deformable with its chain 1.
    ASSERT_EQ(link(0, 1, {-1.5f, -2, 0}, 0), 0);
    ASSERT_EQ(link(2, 1, {1.5f, -2, 0}, 0), 0);
    ASSERT_EQ(link(0, 1, {-1.5f, -2.5f, 0}, 0), 0);
    figure(1, {0, -8, 0});
    ASSERT_EQ(call(WO_DEFORMABLE, ints({0, 1})), 0);
    // The deformable's chain lies behind chain 0, so its range shows whether a removal lowers
    // later numbers.
    ASSERT_EQ(query(FIRST_JOINT, 0), 1);

    // The chain has links 0 to 2, so 3 is just past its end.
    EXPECT_EQ(call(DELETE_LINK, ints({0, 0, 3})), 0) << "beyond the chain's end";
    EXPECT_EQ(links(0), 3);
    EXPECT_EQ(call(DELETE_LINK, ints({0, 0, 1})), 0);  // the second link goes, the third moves out
    EXPECT_EQ(links(0), 1);
    ASSERT_EQ(world->constraintChainCount, 3);
    // The rest of the cut chain is put at the end of the list as chain 2. Chain 1 therefore keeps
    // its number and the deformable's range remains right.
    EXPECT_EQ(links(2), 1);
    // The moved link is the third one made, from object 0 to object 1.
    EXPECT_EQ(world->constraintChains[2]->bodyA, scene->propBodies[0]);
    EXPECT_EQ(query(FIRST_JOINT, 0), 1) << "a cut changes no joint range";

    // Freeing the head of a one-link chain removes it and lowers the ranges after it.
    EXPECT_EQ(call(DELETE_LINK, ints({0, 0, 0})), 0);
    // The deformable's chain moves from 1 to 0 and the cut-off one from 2 to 1, so the range
    // becomes 0 to 1.
    EXPECT_EQ(world->constraintChainCount, 2);
    EXPECT_EQ(query(FIRST_JOINT, 0), 0);
    EXPECT_EQ(query(END_JOINT, 0), 1);
    EXPECT_EQ(scene->addedObjects[1]->linkChain, nullptr) << "the freed head is forgotten";

    // A new link for object 1 makes a new chain rather than writing the freed one.
    EXPECT_EQ(link(2, 1, {1.5f, -2, 0}, 1), 2);
    // Chains 0 and 1 are still in use by the deformable and the cut-off link, so the new chain is
    // number 2.
    EXPECT_EQ(links(2), 1);
    EXPECT_EQ(scene->addedObjects[1]->linkChain, world->constraintChains[2]);

    EXPECT_EQ(call("int deleteLinkJoint(int env,int j)", ints({0, 3})), 0) << "no chain 3";
    EXPECT_EQ(world->constraintChainCount, 3);
    // Removes a whole chain, while deleteLink takes out a single link. The object's remembered
    // head must be cleared here as well.
    EXPECT_EQ(call("int deleteLinkJoint(int env,int j)", ints({0, 2})), 0);
    EXPECT_EQ(world->constraintChainCount, 2);
    EXPECT_EQ(scene->addedObjects[1]->linkChain, nullptr);
    EXPECT_EQ(call(DELETE_LINK, ints({0, 5, 0})), 0);
    EXPECT_EQ(world->constraintChainCount, 2);
    // Stepping solves every remaining chain and would run into a freed link that was left in one.
    for (int32_t k = 0; k < 3; ++k) ASSERT_EQ(step(0, 1.0f), 0);
}

TEST_F(SimLinks, DescriptionTexts) {
    // An array rather than a pointer to a literal, because the text argument is passed as a
    // writable buffer with its size.
    char script[] = "SLINK (THIS)";
    EXPECT_EQ(call("int setLinksAdded(int wo,int add)", ints({0, 1})), 0) << "no property text";
    // 0 is a valid chain number too, so the empty world is what shows that no link was made.
    EXPECT_EQ(world->constraintChainCount, 0);
    EXPECT_EQ(call("int setLinksAddedString(int wo,int add,float friction,char *script)",
                   BuiltinArgs().i(0, 0).i(1, -1).f(2, 0.2f).text(3, script, sizeof script)), 0);
    EXPECT_EQ(world->constraintChainCount, 0);

    scene->addedObjects[2]->text = static_cast<char*>(std::malloc(sizeof script));
    // sizeof script includes the terminating zero, so the copy is a complete string.
    std::memcpy(scene->addedObjects[2]->text, script, sizeof script);
    EXPECT_EQ(call("int setLinksAddedString(int wo,int add,float friction,char *script)",
                   BuiltinArgs().i(0, 0).i(1, 1).f(2, 0.2f).text(3, script, sizeof script)), 0);
    EXPECT_EQ(world->constraintChainCount, 1);
    // The friction given with the text is stored in the body of the object.
    EXPECT_FLOAT_EQ(scene->propBodies[1]->linkFriction, 0.2f);
    // Stays on for the calls that follow. It affects only chains made from now on, so chain 0
    // keeps its mark 0.
    call("int setLinksSkelet(int onoff)", ints({1}));
    EXPECT_EQ(call("int setLinksAdded(int wo,int add)", ints({0, 2})), 1) << "the first chain the text adds";
    ASSERT_EQ(world->constraintChainCount, 2);
    EXPECT_EQ(world->constraintChains[1]->pooled, 1) << "the skeleton marks the chain merged";
    EXPECT_EQ(world->constraintChains[0]->pooled, 0);
    // Object 2 already has chain 1 from the same text, and the call adds another instead of
    // changing it.
    EXPECT_EQ(call("int setLinksSpringAdded(int wo,int add,float K)", BuiltinArgs().i(0, 0).i(1, 2).f(2, 4)), 2);
    EXPECT_EQ(call("int setLinksBallAdded(int wo,int add)", ints({9, 2})), -1) << "no environment 9";

    // Only the tag 1 turns the collision on, and 2 turns it off again.
    EXPECT_EQ(call("int setAddedLinkCollision(int add,int tag)", ints({2, 1})), 0);
    EXPECT_EQ(scene->propBodies[2]->deformableCollision, 1);
    EXPECT_EQ(call("int setAddedLinkCollision(int add,int tag)", ints({2, 2})), 0);
    EXPECT_EQ(scene->propBodies[2]->deformableCollision, 0);
}

// A prop hung from a world point swings about it: over ten periods its anchor stays within a
// thousandth of the length of the point.
TEST_F(SimLinks, AFixedPropSwingsAtItsDistance) {
    addedCube(2, {0, -20, 0}, 0.5f, 0.5f, 0.5f);
    ASSERT_TRUE(physicsCreatePropBody(scene, 0, 2));
    // The point lies 2 away from the prop, 30 degrees off the vertical and above it, as y points
    // down: (-1, -21.73, 0) for a prop at (0, -20, 0).
    const float L = 2.0f, a = 30.0f * 0.017453292f;
    const Vec3 pivot{-L * std::sin(a), -20 - L * std::cos(a), 0};
    float p[3] = {pivot.x, pivot.y, pivot.z};
    ASSERT_EQ(call(LINK_FIXED, BuiltinArgs().i(0, 0).i(1, 2).vec(2, p)), 0);
    // A static count far above the number of frames below, so the prop is not put to rest at the
    // turning points of its swing, where it is slow.
    ASSERT_EQ(call("int propDynamicWait(int n,int static)", ints({2, 1 << 30})), 0);
    const PhysicsConstraint* c = world->constraintChains[0];
    // One small swing lasts 2 pi x sqrt(2 / 9.81) = 2.84 seconds. Ten of them at 0.035 seconds a
    // frame take 811 frames.
    const int32_t frames = int32_t(std::ceil(10 * 2 * M_PI * std::sqrt(L / 9.81) / 0.035));
    double worst = 0, lowest = -1e9;
    for (int32_t frame = 0; frame < frames; ++frame) {
        ASSERT_EQ(step(0, 1.0f), 0);
        Mat4 m;
        // Takes the anchor from the body's frame to the world, where it should coincide with the
        // pivot. The distance between the two is the error of the constraint.
        const Vec3 at = transformPoint(c->anchorA, physicsComposeBodyMatrix(scene->propBodies[2], m));
        worst = std::max<double>(worst, vec3Length(at - pivot));
        // The largest y is the lowest point, hence max with a very small start value.
        lowest = std::max<double>(lowest, scene->propBodies[2]->position.y);
    }
    EXPECT_LE(worst, 1e-3 * L);
    // Directly below the pivot y is -21.73 + 2 = -19.73, lower than the starting -20. Reaching it
    // proves that the prop moved, since a prop that hung still would pass the distance check as
    // well.
    EXPECT_NEAR(lowest, pivot.y + L, 0.05) << "it swung through the bottom";
}

// ---- sprite outlines of the 2D world

class SimSprite : public SimEnvironmentTest {
protected:
    static constexpr int32_t SLOT = 3, SIDE = 32;
    static constexpr float RADIUS = 12.0f;
    // Draws an opaque disc of radius 12 into the middle of a 32 x 32 texture, then prepares an
    // empty 2D world with one body. The sprite outlines are added to that current body, so it has
    // to be made and selected last.
    void SetUp() override {
        SimEnvironmentTest::SetUp();
        TextureSlot& slot = scene->textureSlots[SLOT];
        slot.width = slot.height = SIDE;
        // Four bytes for each texel, all zero, so everything outside the disc is transparent.
        slot.pixels = static_cast<uint8_t*>(std::calloc(size_t(SIDE) * SIDE, 4));
        slot.inUse = 1;
        for (int32_t y = 0; y < SIDE; ++y)
            for (int32_t x = 0; x < SIDE; ++x) {
                // Measured from the centre of the texel to the centre of the texture: texel 16
                // lies at 0.5 and texel 15 at -0.5, which makes the disc symmetric.
                const float dx = float(x) + 0.5f - SIDE / 2, dy = float(y) + 0.5f - SIDE / 2;
                // Only the fourth byte, the alpha, is set. The colour stays black.
                if (dx * dx + dy * dy <= RADIUS * RADIUS) slot.pixels[(y * SIDE + x) * 4 + 3] = 255;
            }
        call("int choose2DPhysics(int n)", ints({7}));
        call("int init2DPhysics()");
        call("int addDynamic()");
        call("int setDynamicInstance(int obj)", ints({0}));
    }
    void TearDown() override {
        // The 2D world is not part of the scene, so it is emptied here for the next test.
        call("int init2DPhysics()");
        SimEnvironmentTest::TearDown();
    }
    static int32_t sprite(int32_t nt, float x1, float y1, float x2, float y2, int32_t def, float scale) {
        return call(ADD_SPRITE, BuiltinArgs().i(0, nt).f(1, x1).f(2, y1).f(3, x2).f(4, y2).i(5, def).f(6, scale));
    }
};

// Closedness is tested by counting: in a closed outline each point ends exactly two edges. The
// distance check separately makes sure that the outline follows the disc.
TEST_F(SimSprite, AnOpaqueDiscGivesAClosedOutline) {
    const float scale = 0.5f;
    ASSERT_EQ(sprite(SLOT, 0, 0, 1, 1, 8, scale), 0);
    const int32_t n = call("int getNBSegments()");
    ASSERT_GT(n, 8);
    // The grid has a point every 32 / 8 = 4 texels, and an outline point may be off by about one
    // cell. One more texel is allowed for the edge of the disc.
    const float step = float(SIDE / 8 + 1);
    // The key is the exact pair of floats, so two edges meet only if both give bit for bit the
    // same coordinates for their common point.
    std::map<std::pair<float, float>, int32_t> ends;
    for (int32_t k = 0; k < n; ++k) {
        const BuiltinArgs at = ints({k});
        const float pts[2][2] = {{callF("float getSegmentsBaseX1(int n)", at), callF("float getSegmentsBaseY1(int n)", at)},
                                 {callF("float getSegmentsBaseX2(int n)", at), callF("float getSegmentsBaseY2(int n)", at)}};
        // A crossing that falls on a grid point leaves a zero-length edge; it closes nothing.
        if (pts[0][0] == pts[1][0] && pts[0][1] == pts[1][1]) continue;
        for (const auto& pt : pts) {
            ++ends[{pt[0], pt[1]}];
            // Back to texels: 8 units span the sprite's 32 texels, y flipped, then scaled.
            const float tx = pt[0] / scale * SIDE / 8.0f, ty = -pt[1] / scale * SIDE / 8.0f;
            // With scale 0.5 a point on the disc's edge is 12 x 8 / 32 x 0.5 = 1.5 units from the
            // centre, and the conversion above turns this back into 12 texels.
            EXPECT_NEAR(std::sqrt(tx * tx + ty * ty), RADIUS, step) << k;
        }
    }
    for (const auto& [point, uses] : ends) EXPECT_EQ(uses, 2) << point.first << " " << point.second;
}

TEST_F(SimSprite, RefusedSlotsAndRectanglesAddNothing) {
    // Besides the bad slots, the list has a grid of zero or fewer cells, a rectangle without
    // width, one with y1 above y2 and one far too large.
    const struct {
        int32_t nt;
        float x1, y1, x2, y2;
        int32_t def;
    } refused[] = {
        {448, 0, 0, 1, 1, 8}, {-1, 0, 0, 1, 1, 8}, {5, 0, 0, 1, 1, 8},  // no texture in slot 5
        {SLOT, 0, 0, 1, 1, 0}, {SLOT, 0, 0, 1, 1, -3}, {SLOT, 0.5f, 0, 0.5f, 1, 8}, {SLOT, 0, 1, 1, 0, 8},
        {SLOT, 0, 0, 1e30f, 1, 8},
    };
    for (const auto& r : refused) {
        // A refusal returns 0 like a sprite that was added, so the segment count has to show that
        // nothing came in.
        EXPECT_EQ(sprite(r.nt, r.x1, r.y1, r.x2, r.y2, r.def, 1.0f), 0) << r.nt << " " << r.def;
        EXPECT_EQ(call("int getNBSegments()"), 0) << r.nt << " " << r.def;
    }
    // A rectangle reaching past the texture reads transparent there: the disc is still closed.
    EXPECT_EQ(sprite(SLOT, -0.5f, -0.5f, 1.5f, 1.5f, 16, 1.0f), 0);
    // The rectangle spans two textures in each direction, and with 16 cells the grid points are
    // again 4 texels apart.
    EXPECT_GT(call("int getNBSegments()"), 8);
    call("int init2DPhysics()");
    // Emptying the world also removed the current body. The arguments are good ones, so the -1 can
    // only come from that.
    EXPECT_EQ(sprite(SLOT, 0, 0, 1, 1, 8, 1.0f), -1) << "no current body";
}
