#include "scene/bones/bone_tree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "../bone_fixtures.h"

namespace {

constexpr float C45 = 0.70710678f;

void expectVec(const Vec3& got, const Vec3& want, float tolerance = 1e-5f)
{
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

// Root -> elbow -> hand along x; key 1 turns the elbow 90 degrees about z.
TreePtr arm()
{
    TreePtr tree = makeTree({-1, 0, 1}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    bone(tree, 1)->keyAngles[1] = Vec3{0, 0, 90};
    return tree;
}

TEST(BoneTree, ArmPosedHalfwayCarriesTheHandAndASkinPointOnHandWorkedPoints)
{
    TreePtr tree = arm();
    boneTreePoseBetweenKeys(tree.get(), 0, 1, 0.5f);
    boneTreeComputeMatrices(tree.get());
    EXPECT_FLOAT_EQ(bone(tree, 1)->angles.z, 45);
    // About the elbow (1, 0, 0), row vectors: (1, 0, 0) turns to (cos 45, -sin 45, 0).
    expectVec(transformPoint(Vec3{2, 0, 0}, tree->matrices[2]), Vec3{1 + C45, -C45, 0});
    // A skin point weighted 0.5 / 0.5 on bones 0 and 1.
    const Vec3 p{1.5f, 0.5f, 0};
    const Vec3 a = transformPoint(p, tree->matrices[0]), b = transformPoint(p, tree->matrices[1]);
    const Vec3 mean{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
    // (0.5, 0.5) about the elbow: (0.5 c + 0.5 s, -0.5 s + 0.5 c) + (1, 0).
    const Vec3 turned{1 + 0.5f * C45 + 0.5f * C45, -0.5f * C45 + 0.5f * C45, 0};
    expectVec(mean, Vec3{(1.5f + turned.x) / 2, (0.5f + turned.y) / 2, 0});
}

TEST(BoneTree, OneBoneMatrixIsItsLocalMatrix)
{
    TreePtr tree = makeTree({-1}, {{1, 2, 3}});
    BoneNode* b = bone(tree, 0);
    b->angles = Vec3{10, 20, 30};
    b->scale = Vec3{2, 1, 0.5f};
    b->offset = Vec3{0, 5, 0};
    int32_t n = 0;
    boneTreeCountNodes(tree.get(), tree->root, &n);
    EXPECT_EQ(n, 1);
    boneTreeComputeMatrices(tree.get());
    Mat4 local;
    boneLocalMatrix(b, local);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(tree->matrices[0].m[i], local.m[i]);
    // The pivot stays put under scale and turn; the offset moves it last.
    expectVec(transformPoint(b->pivot, local), Vec3{1, 7, 3});
}

TEST(BoneTree, WalksHandleEachBoneOnceWhenChildListsLeadBack)
{
    TreePtr tree = makeTree({-1, 0, 1});
    // The root listed under bone 2, and bone 2 listed twice (under 0 and 1).
    bone(tree, 2)->children[bone(tree, 2)->childCount++] = tree->root;
    bone(tree, 0)->children[bone(tree, 0)->childCount++] = bone(tree, 2);
    int32_t n = 0;
    boneTreeCountNodes(tree.get(), tree->root, &n);
    EXPECT_EQ(n, 3);
    float scaledOnce = 0;
    bone(tree, 2)->pivot = Vec3{1, 0, 0};
    boneTreeScalePivots(tree.get(), 2, 2, 2);
    boneTreeMaxPivotX(tree.get(), tree->root, &scaledOnce);
    EXPECT_FLOAT_EQ(scaledOnce, 2);
    BoneNode* found = nullptr;
    boneTreeFindNode(tree.get(), tree->root, &found, 7);
    EXPECT_EQ(found, nullptr);
    boneTreeFindNode(tree.get(), tree->root, &found, 2);
    EXPECT_EQ(found, bone(tree, 2));
}

TEST(BoneTree, DeepChainsDoNotGrowTheStack)
{
    std::vector<int> parents(1536);
    for (int i = 0; i < 1536; ++i) parents[size_t(i)] = i - 1;
    TreePtr tree = makeTree(parents);
    int32_t n = 0;
    boneTreeCountNodes(tree.get(), tree->root, &n);
    EXPECT_EQ(n, 1536);
    EXPECT_TRUE(boneTreeCheckLimits(tree.get()));
}

TEST(BoneTree, SwingIsAHalfSinePerModulo)
{
    TreePtr tree = makeTree({-1});
    BoneNode* b = bone(tree, 0);
    b->alteration = Vec3{10, 0, 0};
    b->alterationModulo = 4;
    const float want[4] = {0, std::sin(3.1415927f / 4), 1, std::sin(3 * 3.1415927f / 4)};
    for (int key = 0; key < 4; ++key) {
        boneTreePoseBetweenKeys(tree.get(), key, key + 1, 0);
        EXPECT_NEAR(b->alterationAngles.x, 10 * want[key], 1e-5) << key;
    }
    boneTreeResetMotion(tree.get());
    boneTreePoseBetweenKeys(tree.get(), 1, 2, 0.3f);
    expectVec(b->alterationAngles, Vec3{0, 0, 0}, 0);
}

TEST(BoneTree, PosesBetweenKeysAndKeyPairs)
{
    TreePtr tree = makeTree({-1});
    BoneNode* b = bone(tree, 0);
    b->keyAngles[3] = Vec3{10, 20, 30};
    b->keyOffsets[3] = Vec3{1, 2, 3};
    b->keyScales[3] = Vec3{2, 2, 2};
    b->keyAngles[5] = Vec3{40, 0, 0};
    boneTreePoseBetweenKeys(tree.get(), 3, 4, 0);
    expectVec(b->angles, Vec3{10, 20, 30}, 0);
    expectVec(b->offset, Vec3{1, 2, 3}, 0);
    expectVec(b->scale, Vec3{2, 2, 2}, 0);
    EXPECT_EQ(tree->lastKeyA, 3);
    EXPECT_EQ(tree->lastTwoPairs, 0);
    // u = halfway 3 -> 4 = (5, 10, 15); v = key 5 -> 6 at 0 = (40, 0, 0); blend 0.5.
    boneTreePoseTwoKeyPairs(tree.get(), 3, 4, 0.5f, 5, 6, 0, 0.5f);
    expectVec(b->angles, Vec3{22.5f, 5, 7.5f});
    EXPECT_EQ(tree->lastTwoPairs, 1);
    EXPECT_EQ(tree->lastKeyD, 6);
    // Keys outside 0 to 1023 are refused: nothing changes.
    boneTreePoseBetweenKeys(tree.get(), 0, 1024, 0.5f);
    expectVec(b->angles, Vec3{22.5f, 5, 7.5f});
    EXPECT_EQ(tree->lastKeyA, 3);
}

TEST(BoneTree, SaveThenApplyKeepsThePose)
{
    TreePtr tree = makeTree({-1, 0});
    BoneNode* b = bone(tree, 1);
    b->angles = Vec3{1, 2, 3};
    quatFromEulerDeg(b->orientation, 10, 20, 30);
    b->scale = Vec3{1, 3, 1};
    b->offset = Vec3{4, 5, 6};
    const BoneNode before = *b;
    boneTreeSaveKey(tree.get(), 1023);
    b->angles = Vec3{0, 0, 0};
    boneTreeApplyKey(tree.get(), 1023);
    EXPECT_EQ(std::memcmp(&b->angles, &before.angles, sizeof(Vec3)), 0);
    EXPECT_EQ(std::memcmp(&b->orientation, &before.orientation, sizeof(Quat)), 0);
    EXPECT_EQ(std::memcmp(&b->offset, &before.offset, sizeof(Vec3)), 0);
    EXPECT_EQ(std::memcmp(&b->scale, &before.scale, sizeof(Vec3)), 0);
}

TEST(BoneTree, KeyExtentsTakeTheStrictlyLongestOffset)
{
    TreePtr tree = makeTree({-1, 0, 0});
    boneTreeComputeKeyExtents(tree.get());
    expectVec(tree->keyExtents[0], Vec3{0, 0, 0}, 0);
    expectVec(tree->keyExtents[1023], Vec3{0, 0, 0}, 0);
    bone(tree, 1)->keyOffsets[7] = Vec3{3, 0, 0};
    bone(tree, 2)->keyOffsets[7] = Vec3{0, -3, 0};  // as long: the earlier bone stays
    bone(tree, 2)->keyOffsets[8] = Vec3{0, 0, 1};
    boneTreeComputeKeyExtents(tree.get());
    expectVec(tree->keyExtents[7], Vec3{3, 0, 0}, 0);
    expectVec(tree->keyExtents[8], Vec3{0, 0, 1}, 0);
}

TEST(BoneTree, LimitsAllow1536BonesAnd128Children)
{
    std::vector<int> flat(1537, 0);
    flat[0] = -1;
    TreePtr wide = makeTree(std::vector<int>(flat.begin(), flat.begin() + 129));
    EXPECT_TRUE(boneTreeCheckLimits(wide.get()));
    TreePtr tooMany = makeTree(std::vector<int>(1537, -1));
    // 1537 bones reachable: chain them so every bone is in the tree.
    for (int i = 1; i < 1537; ++i) {
        bone(tooMany, i - 1)->children[0] = bone(tooMany, i);
        bone(tooMany, i - 1)->childCount = 1;
        bone(tooMany, i)->parent = bone(tooMany, i - 1);
    }
    tooMany->root = bone(tooMany, 0);
    EXPECT_FALSE(boneTreeCheckLimits(tooMany.get()));
    TreePtr empty = makeTree({});
    EXPECT_TRUE(boneTreeCheckLimits(empty.get()));
    boneTreeComputeMatrices(empty.get());  // no root: nothing happens
}

TEST(BoneTree, EulerFromRotationCombinesAnglesAndOrientation)
{
    Quat q;
    quatFromEulerDeg(q, 0, 0, 30);
    Vec3 out;
    boneEulerFromRotation(Vec3{0, 0, 15}, q, out);
    expectVec(out, Vec3{0, 0, 45}, 1e-3f);
    quatIdentity(q);
    boneEulerFromRotation(Vec3{20, 0, 0}, q, out);
    expectVec(out, Vec3{20, 0, 0}, 1e-3f);
}

}  // namespace
