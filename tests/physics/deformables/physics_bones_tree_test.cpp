/*
 * Builds small bone trees by hand, runs physicsSolveBonesTreePose on them and checks the
 * orientation, angle and offset keys it leaves on the bones. In these calls key 0 is the pose that
 * is stepped and key 1 receives the solved velocities, so repeated solves carry on from the keys
 * of the last one. The remaining tests cover adding one key to another, refused calls that must
 * write nothing, and binding a prop to a bone of another object's tree.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../physics_scene_fixture.h"
#include "foundation/maths/quat.h"
#include "physics/deformables/physics_bones_tree.h"
#include "physics/physics_math.h"
#include "scene/bones/bone_tree.h"

namespace {

class PhysicsBonesTree : public PhysicsSceneTest {
protected:
    void TearDown() override
    {
        // The setting is made without naming a scene, so it would reach the next test if it were
        // left on.
        physicsSetBonesRootFixed(0);
        PhysicsSceneTest::TearDown();
    }
    // World object wo (a cube) with a tree whose bone i hangs from parents[i] (-1 the root); the scene
    // owns the tree.
    BoneTree* tree(int32_t wo, const std::vector<int>& parents, const std::vector<Vec3>& pivots = {})
    {
        MeshObject* m = new MeshObject;
        meshBuildCube(m, 2, 2, 2);
        placeWorld(wo, m, Vec3{0, 0, 0});
        BoneTree* t = new BoneTree;
        boneTreeInit(t);
        const int n = int(parents.size());
        t->ownedBones = new BoneNode*[size_t(n)];
        t->ownedBoneCount = n;
        for (int i = 0; i < n; ++i) {
            t->ownedBones[i] = new BoneNode;
            boneNodeInit(t->ownedBones[i], nullptr, i);
            if (i < int(pivots.size()))
                t->ownedBones[i]->pivot = pivots[size_t(i)];
        }
        // Linking waits until all bones exist, so a parent may stand later in the list than its
        // child. Children are appended in index order, and the parent index is not checked.
        for (int i = 0; i < n; ++i) {
            BoneNode* b = t->ownedBones[i];
            if (parents[size_t(i)] < 0) {
                t->root = b;
            } else {
                BoneNode* p = t->ownedBones[parents[size_t(i)]];
                b->parent = p;
                p->children[p->childCount++] = b;
            }
        }
        t->matrixCount = n;
        t->matrices = new Mat4[size_t(n)];
        t->savedMatrices = new Mat4[size_t(n)];
        for (int i = 0; i < n; ++i) {
            mat4InitIdentity(t->matrices[i]);
            mat4InitIdentity(t->savedMatrices[i]);
        }
        // Stored without looking at what the slot held, so a test gives each of its trees a world
        // object of its own.
        scene->worldBoneTrees[wo] = t;
        return t;
    }
};

Quat turned(const Quat& q, const Vec3& w, float dt)
{
    const float t = 0.5f * dt;
    // A first-order step q + dt / 2 * (0, w) * q, with w on the left and so in world axes. From
    // the identity with w = (0.3, -0.2, 0.1) and dt = 0.5 it gives w, x, y, z = (1, 0.075, -0.05,
    // 0.025), slightly longer than 1, hence the normalising.
    Quat r{q.w - t * (q.x * w.x + q.y * w.y + q.z * w.z), q.x + t * (q.w * w.x + q.z * w.y - q.y * w.z),
           q.y + t * (q.w * w.y + q.x * w.z - q.z * w.x), q.z + t * (q.w * w.z + q.y * w.x - q.x * w.y)};
    quatNormalize(r);
    return r;
}

// Compares component by component, so q and -q count as different although they describe the same
// turn.
void expectQuat(const Quat& a, const Quat& b)
{
    EXPECT_NEAR(a.w, b.w, 1e-5f);
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

bool finite(const Quat& q) { return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z); }

} // namespace

// A single bone has no joint to satisfy, so key 1 takes the drive and the gravity unchanged.
TEST_F(PhysicsBonesTree, OneBoneSolvesToTheRightHandSide)
{
    BoneTree* t = tree(1, {-1});
    BoneNode* root = t->root;
    BonesTreeStep s;
    s.rootDrive = Vec3{0.3f, -0.2f, 0.1f};
    s.dt = 0.5f;
    // Starts away from zero so that the check for a cleared angle key after the solve means
    // something.
    root->keyAngles[0] = Vec3{5, 5, 5};
    ASSERT_EQ(physicsSolveBonesTreePose(scene, 1, 0, 1, s), 0);
    expectNear(root->keyAngles[1], s.rootDrive);
    expectNear(root->keyOffsets[1], s.gravity);
    Quat identity;
    quatIdentity(identity);
    const Quat expected = turned(identity, s.rootDrive, s.dt);
    expectQuat(root->keyOrientations[1], expected);
    expectQuat(root->keyOrientations[0], expected); // the root's pose resets to the new orientation
    expectNear(root->keyAngles[0], Vec3{0, 0, 0});

    s.base = 2; // base 2 resets the root to identity
    ASSERT_EQ(physicsSolveBonesTreePose(scene, 1, 0, 1, s), 0);
    expectQuat(root->keyOrientations[0], identity);

    physicsSetBonesRootFixed(1); // the root's pose stays
    root->keyAngles[0] = Vec3{5, 5, 5};
    s.base = 0;
    ASSERT_EQ(physicsSolveBonesTreePose(scene, 1, 0, 1, s), 0);
    expectQuat(root->keyOrientations[0], identity);
    expectNear(root->keyAngles[0], Vec3{5, 5, 5});
}

TEST_F(PhysicsBonesTree, ChildFollowsItsParentsPoint)
{
    BoneTree* t = tree(1, {-1, 0}, {{0, 0, 0}, {0.5f, 1, 0}});
    BonesTreeStep s;
    s.rootDrive = Vec3{0.3f, 0.2f, -0.4f};
    s.dt = 0.1f;
    ASSERT_EQ(physicsSolveBonesTreePose(scene, 1, 0, 1, s), 0);
    const BoneNode* p = t->ownedBones[0];
    const BoneNode* c = t->ownedBones[1];
    const Vec3 r{0.5f, 1, 0}; // the velocity key's orientation was the identity
    const Vec3 w = p->keyAngles[1];
    expectNear(c->keyOffsets[1], p->keyOffsets[1] + cross(w, r));
    // The drive has 0.3 * 0.5 + 0.2 * 1 = 0.35 along r, so a zero here comes from the solve, which
    // takes out the turn about the line to the child.
    EXPECT_NEAR(w.x * r.x + w.y * r.y + w.z * r.z, 0.0f, 1e-4f);
    // A root that does not turn at all would also pass the check above.
    EXPECT_GT(std::fabs(w.x) + std::fabs(w.y) + std::fabs(w.z), 0.01f);
}

TEST_F(PhysicsBonesTree, RootModeCapsTheRootOffset)
{
    BoneTree* t = tree(1, {-1, 0}, {{0, 0, 0}, {0, 1, 0}});
    BonesTreeStep s;
    s.rootMode = 1;
    s.gravity = Vec3{0, 5, 0};
    s.ymax = 0;
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(physicsSolveBonesTreePose(scene, 1, 0, 1, s), 0);
    EXPECT_LE(t->root->keyOffsets[0].y, 0.0f);
    // With the pull reversed the root must sink below the cap: ymax bounds it from above and does
    // not hold it in place.
    s.gravity = Vec3{0, -5, 0};
    ASSERT_EQ(physicsSolveBonesTreePose(scene, 1, 0, 1, s), 0);
    EXPECT_LT(t->root->keyOffsets[0].y, 0.0f);
}

TEST_F(PhysicsBonesTree, AddingAnIdentityKeyChangesNothing)
{
    BoneTree* t = tree(1, {-1, 0, 0});
    for (int i = 0; i < 3; ++i) {
        BoneNode* b = t->ownedBones[i];
        // 0.64 + 0.36 = 1, so this is a unit quaternion already and normalising leaves it alone.
        // Key 3 is not touched here and stays as boneNodeInit left it.
        b->keyOrientations[2] = Quat{0.8f, 0.6f, 0, 0};
        b->keyAngles[2] = Vec3{1, 2, 3};
        b->keyOffsets[2] = Vec3{-1, 0, 4};
    }
    ASSERT_EQ(physicsAddBonesTreeKey(t, 2, 3), 0);
    for (int i = 0; i < 3; ++i) {
        const BoneNode* b = t->ownedBones[i];
        expectQuat(b->keyOrientations[2], Quat{0.8f, 0.6f, 0, 0});
        expectNear(b->keyAngles[2], Vec3{1, 2, 3});
        expectNear(b->keyOffsets[2], Vec3{-1, 0, 4});
    }
    EXPECT_EQ(physicsAddBonesTreeKey(t, 1024, 3), -1);
    EXPECT_EQ(physicsAddBonesTreeKey(t, 2, -1), -1);
}

TEST_F(PhysicsBonesTree, ThirtyBonesGiveFiniteKeys)
{
    std::vector<int> parents;
    std::vector<Vec3> pivots;
    for (int i = 0; i < 30; ++i) {
        // Bone 0 gets parent -1 and becomes the root. The small x shifts of 0, 0.1 and 0.2 keep
        // the bones from lying on one straight line.
        parents.push_back(i - 1);
        pivots.push_back(Vec3{0.1f * float(i % 3), float(i), 0});
    }
    BoneTree* t = tree(1, parents, pivots);
    BonesTreeStep s;
    s.rootDrive = Vec3{0.1f, 0, 0.2f};
    s.dt = 0.05f;
    s.base = 1;
    for (int step = 0; step < 5; ++step)
        ASSERT_EQ(physicsSolveBonesTreePose(scene, 1, 0, 1, s), 0);
    for (int i = 0; i < 30; ++i) {
        const BoneNode* b = t->ownedBones[i];
        for (int k : {0, 1}) {
            EXPECT_TRUE(finite(b->keyOrientations[k])) << i;
            // One sum covers three components, since a NaN or an infinity in one of them cannot
            // add up to a finite number.
            EXPECT_TRUE(std::isfinite(b->keyOffsets[k].x + b->keyOffsets[k].y + b->keyOffsets[k].z)) << i;
            EXPECT_TRUE(std::isfinite(b->keyAngles[k].x + b->keyAngles[k].y + b->keyAngles[k].z)) << i;
        }
    }
}

TEST_F(PhysicsBonesTree, RefusedCallsChangeNothing)
{
    BoneTree* t = tree(1, {-1, 0});
    BonesTreeStep s;
    // A solve that went through would leave this drive in key 1, which is zero as long as nothing
    // has been written.
    s.rootDrive = Vec3{1, 1, 1};
    EXPECT_EQ(physicsSolveBonesTreePose(scene, 1, 1024, 1, s), -1);
    EXPECT_EQ(physicsSolveBonesTreePose(scene, 1, 0, -1, s), -1);
    EXPECT_EQ(physicsSolveBonesTreePose(scene, 2, 0, 1, s), -1); // no tree
    EXPECT_EQ(physicsSolveBonesTreePose(scene, -1, 0, 1, s), -1);
    EXPECT_EQ(physicsSolveBonesTreePose(scene, SCENE_OBJECTS, 0, 1, s), -1);
    expectNear(t->root->keyAngles[1], Vec3{0, 0, 0});

    // 411 bones in a row need 6 * 411 + 4 * 410 = 4,106 unknowns.
    std::vector<int> parents;
    // A further bone adds ten unknowns, so 410 bones would need 4,096 and this row is one bone
    // past that.
    for (int i = 0; i < 411; ++i)
        parents.push_back(i - 1);
    BoneTree* big = tree(2, parents);
    EXPECT_EQ(physicsSolveBonesTreePose(scene, 2, 0, 1, s), -1);
    expectNear(big->root->keyAngles[1], Vec3{0, 0, 0});
}

TEST_F(PhysicsBonesTree, BinderTakesTheBoneNearestTheVertexCentre)
{
    std::vector<Vec3> pivots;
    for (int i = 0; i < 8; ++i)
        pivots.push_back(Vec3{2.0f * float(i - 5), 0, 0}); // bone 5 sits at the cube's centre
    BoneTree* shared = tree(1, {-1, 0, 1, 2, 3, 4, 5, 6}, pivots);
    tree(2, {-1});
    // The -1 asks for the nearest bone. The prop's own one-bone tree gives way to the shared one,
    // and the borrowed mark records that world object 2 does not own it.
    physicsBindPropToBone(scene, 2, 1, -1);
    EXPECT_EQ(scene->worldBoneTrees[2], shared);
    EXPECT_EQ(scene->worldBoneTreeBorrowed[2], 1);
    const MeshObject* prop = scene->worldObjects[2];
    for (int32_t i = 0; i < prop->vertexCount; ++i) {
        const MeshVertex& v = prop->vertices[i];
        EXPECT_EQ(v.blendIndices[0], 5);
        EXPECT_EQ(v.blendIndices[1], 5);
        EXPECT_EQ(v.blendIndices[2], 0);
        EXPECT_FLOAT_EQ(v.colour.x, 1.0f);
        EXPECT_FLOAT_EQ(v.colour.y, 0.0f);
    }

    // Placed: the prop moved to bone 2's pivot binds to bone 2; a named bone is taken as it is.
    tree(3, {-1});
    // Bone 2's pivot lies at 2 * (2 - 5) = -6 on x, which is where the prop is placed. The turn of
    // 45 degrees about y leaves its centre there.
    physicsBindPlacedPropToBone(scene, 3, 1, Vec3{-6, 0, 0}, Vec3{0, 45, 0}, -1);
    EXPECT_EQ(scene->worldObjects[3]->vertices[0].blendIndices[0], 2);
    EXPECT_EQ(scene->worldObjects[3]->placementBaked, 1);
    EXPECT_EQ(scene->worldObjects[2]->placementBaked, 0);
    tree(4, {-1});
    // Bone 7 lies at x = 4 while the cube is centred on bone 5, so a nearest search would not have
    // chosen it.
    physicsBindPropToBone(scene, 4, 1, 7);
    EXPECT_EQ(scene->worldObjects[4]->vertices[0].blendIndices[0], 7);

    // A prop whose tree has two bones, or a bone the tree lacks, binds nothing.
    BoneTree* two = tree(5, {-1, 0});
    physicsBindPropToBone(scene, 5, 1, -1);
    EXPECT_EQ(scene->worldBoneTrees[5], two);
    BoneTree* one = tree(6, {-1});
    // The shared tree has bones 0 to 7, so 8 is the first index past its end.
    physicsBindPropToBone(scene, 6, 1, 8);
    EXPECT_EQ(scene->worldBoneTrees[6], one);
}
