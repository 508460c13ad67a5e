/*
 * Checks the bone chain and the inverse kinematics solver on small trees made by makeTree. The
 * chain is reached through boneChain(), which takes no tree, so its contents are shared by the
 * tests: boneChainBuild selects tree and bone, a joint computation follows, and then the results
 * are read. Solver results are judged by the bones' orientations or by building the chain again.
 */
#include "scene/bones/bone_chain.h"

#include <gtest/gtest.h>

#include <cstring>

#include "../bone_fixtures.h"
#include "scene/bones/bone_tree.h"

namespace {

// Compares bits, not values, so even a tiny turn or a change from 0 to -0 counts as a difference.
bool sameOrientation(const BoneNode* a, const Quat& q) { return std::memcmp(&a->orientation, &q, sizeof(Quat)) == 0; }

float distance(const Vec3& a, const Vec3& b)
{
    const Vec3 d{a.x - b.x, a.y - b.y, a.z - b.z};
    return vec3Length(d);
}

Quat identity()
{
    Quat q;
    quatIdentity(q);
    return q;
}

// Root 0 with children 1 and 4; 1 -> 2 -> 3 along x.
TreePtr twoBranchArm()
{
    // Bone 4 is there to give the root its second child, the condition under which bones 1 and 2
    // may turn.
    return makeTree({-1, 0, 1, 2, 0}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {0, 1, 0}});
}

TEST(BoneChain, SolverTurnsOnlyTheInnerBonesItMay)
{
    // Three bones under a single-child root: nothing may turn.
    TreePtr single = makeTree({-1, 0, 1}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    boneTreeInverseCinematic(single.get(), 2, 0, 0.1f, 0);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(sameOrientation(bone(single, i), identity())) << i;

    // Four bones under a root with two children: chain bones 1 and 2 turn.
    TreePtr tree = twoBranchArm();
    boneTreeInverseCinematic(tree.get(), 3, 0, 0.05f, 0);
    EXPECT_TRUE(sameOrientation(bone(tree, 3), identity()));
    EXPECT_TRUE(sameOrientation(bone(tree, 0), identity()));
    EXPECT_FALSE(sameOrientation(bone(tree, 2), identity()));
    EXPECT_FALSE(sameOrientation(bone(tree, 1), identity()));

    // No displacement: every joint is skipped.
    TreePtr still = twoBranchArm();
    boneTreeInverseCinematic(still.get(), 3, 0, 0, 0);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(sameOrientation(bone(still, i), identity())) << i;
}

TEST(BoneChain, AReachableGoalIsApproached)
{
    TreePtr tree = twoBranchArm();
    ASSERT_TRUE(boneChainBuild(tree.get(), 3));
    boneChainComputeJointsRigid();
    // Entry 0 is the bone the chain was built for, here bone 3. It is copied because the chain is
    // built again after the solver.
    const Vec3 start = boneChain().jointPositions[0];
    // The goal lies 8 * 0.05 = 0.4 above the start, so the last check wants the bone within 0.25 *
    // 0.4 = 0.1 of it.
    const Vec3 goal{start.x, start.y + 8 * 0.05f, start.z};
    boneTreeInverseCinematic(tree.get(), 3, 0, 0.05f, 0);
    ASSERT_TRUE(boneChainBuild(tree.get(), 3));
    boneChainComputeJointsRigid();
    const float after = distance(boneChain().jointPositions[0], goal);
    EXPECT_LT(after, distance(start, goal));
    EXPECT_LT(after, 0.25f * distance(start, goal));
}

TEST(BoneChain, RootQueryAndFullTransform)
{
    TreePtr tree = twoBranchArm();
    bone(tree, 0)->pivot = Vec3{1, 1, 1};
    bone(tree, 0)->offset = Vec3{0, 2, 0};
    ASSERT_TRUE(boneChainBuild(tree.get(), 0));
    EXPECT_EQ(boneChain().chainCount, 1);
    boneChainComputeJoints();
    const Vec3 p = boneChain().jointPositions[0];
    // Pivot 1 plus offset 2.
    EXPECT_FLOAT_EQ(p.y, 3);
    // The full transform of a chain matches the bone matrices.
    bone(tree, 2)->angles = Vec3{0, 0, 30};
    bone(tree, 1)->scale = Vec3{2, 2, 2};
    boneTreeComputeMatrices(tree.get());
    ASSERT_TRUE(boneChainBuild(tree.get(), 3));
    // The chain counts both ends: bones 3, 2, 1 and 0.
    EXPECT_EQ(boneChain().chainCount, 4);
    boneChainComputeJoints();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(boneChain().chainMatrices[0].m[i], tree->matrices[3].m[i], 1e-5);
}

TEST(BoneChain, BonesDeeperThan127LevelsAreRefused)
{
    std::vector<int> parents(200);
    // One straight line of bones; bone 0 gets parent -1 and is the root.
    for (int i = 0; i < 200; ++i) parents[size_t(i)] = i - 1;
    TreePtr tree = makeTree(parents);
    // Bone 126 has 127 bones on its path to the root, itself included, and just fits; bone 127
    // would need 128. Index 500 is not in the tree at all.
    EXPECT_TRUE(boneChainBuild(tree.get(), 126));
    EXPECT_EQ(boneChain().chainCount, 127);
    EXPECT_FALSE(boneChainBuild(tree.get(), 127));
    EXPECT_FALSE(boneChainBuild(tree.get(), 500));
    boneTreeInverseCinematic(tree.get(), 199, 1, 1, 1);
    for (int i = 0; i < 200; ++i) EXPECT_TRUE(sameOrientation(bone(tree, i), identity()));
}

}  // namespace
