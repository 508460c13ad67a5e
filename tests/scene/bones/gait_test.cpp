#include "scene/bones/gait.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../bone_fixtures.h"
#include "scene/bones/bone_section.h"

namespace {

enum { ROOT, THIGH_L, THIGH_R, KNEE_L, KNEE_R, FOOT_L, FOOT_R, SPINE, ARM_L, ELBOW_L, HAND_L, ARM_R, ELBOW_R, HAND_R };

// A biped standing on y = 2 (y points down), shoulders apart along x (or along z when mirrored).
TreePtr biped(bool alongZ = false, float height = 3.5f)
{
    const float top = 2 - height;
    std::vector<Vec3> pivots = {{0, 0, 0},  {0.3f, 0, 0},  {-0.3f, 0, 0}, {0.3f, 1, 0}, {-0.3f, 1, 0},
                                {0.3f, 2, 0}, {-0.3f, 2, 0}, {0, -1, 0},   {1, top, 0},  {1.5f, top, 0},
                                {2, top, 0},  {-1, top, 0},  {-1.5f, top, 0}, {-2, top, 0}};
    if (height == 0)
        for (Vec3& p : pivots) p.y = 0;
    if (alongZ)
        for (Vec3& p : pivots) std::swap(p.x, p.z);
    return makeTree({-1, ROOT, ROOT, THIGH_L, THIGH_R, KNEE_L, KNEE_R, ROOT, SPINE, ARM_L, ELBOW_L, SPINE, ARM_R, ELBOW_R},
                    pivots);
}

int32_t gait(const TreePtr& tree, int32_t kind, int32_t key, int32_t n, float steplen, float bassin = 0.5f,
             float gap = 0.25f, int32_t kneeL = KNEE_L)
{
    return boneTreeBuildGait(tree.get(), kind, key, n, steplen, bassin, gap, ELBOW_L, ELBOW_R, kneeL, KNEE_R);
}

TEST(Gait, WalkBipedWritesFourKeysAndRotatesThem)
{
    TreePtr tree = biped();
    const float h = 3.5f, B = std::atan(1.0f / h), Bd = B * 57.2957763f, R = std::sin(B) * h * 0.125f;
    ASSERT_EQ(gait(tree, GAIT_WALK_BIPED, 0, 2, 1.0f), 1);
    const BoneNode* thigh = bone(tree, THIGH_L);
    // Computed keys 0..3 moved down one place: key 3 holds computed key 0, key 1 computed key 2.
    EXPECT_NEAR(thigh->keyAngles[3].x, Bd, 1e-4);
    EXPECT_NEAR(thigh->keyAngles[1].x, -Bd, 1e-4);
    EXPECT_NEAR(thigh->keyAngles[0].x, 0, 1e-4);  // computed key 1: p = 0.5
    EXPECT_NEAR(thigh->keyAngles[3].z, (0 - 1) * 0.25f, 1e-6);  // side angle (s - 1) g v
    EXPECT_NEAR(bone(tree, THIGH_R)->keyAngles[3].z, 0.25f, 1e-6);
    EXPECT_NEAR(bone(tree, KNEE_L)->keyAngles[0].x, 1.6f * Bd, 1e-4);  // s = 1 at p = 0.5
    EXPECT_NEAR(bone(tree, ROOT)->keyOffsets[3].y, -R, 1e-5);
    EXPECT_NEAR(bone(tree, ROOT)->keyOffsets[0].y, 0, 1e-5);
    EXPECT_NEAR(bone(tree, ROOT)->keyAngles[3].z, (0 - 0.5f), 1e-6);          // pelvis (2pb - b) v
    EXPECT_NEAR(bone(tree, SPINE)->keyAngles[3].z, 1.05f * 0.5f, 1e-6);      // spine (S - 2pS) v
    EXPECT_EQ(thigh->keyAngles[4].x, 0);  // past the cycle: untouched
}

TEST(Gait, MirroredRigSwingsOnZ)
{
    TreePtr tree = biped(true);
    const float B = std::atan(1.0f / 3.5f), Bd = B * 57.2957763f;
    ASSERT_EQ(gait(tree, GAIT_WALK_BIPED, 0, 2, 1.0f), 1);
    EXPECT_NEAR(bone(tree, THIGH_L)->keyAngles[3].z, Bd, 1e-4);
    EXPECT_NEAR(bone(tree, THIGH_L)->keyAngles[3].x, -0.25f, 1e-6);
}

TEST(Gait, ZeroStepLeavesOnlyTheSideAngles)
{
    TreePtr tree = biped();
    ASSERT_EQ(gait(tree, GAIT_RUN_BIPED, 10, 3, 0), 1);
    for (int key = 10; key < 16; ++key) {
        EXPECT_EQ(bone(tree, THIGH_L)->keyAngles[key].x, 0) << key;
        EXPECT_EQ(bone(tree, ELBOW_L)->keyAngles[key].x, 0) << key;
        EXPECT_EQ(bone(tree, ROOT)->keyOffsets[key].y, 0) << key;
    }
    // Computed key 10 (p = 0, s = 0) is at key 13 after three rotations of six keys.
    EXPECT_NEAR(bone(tree, THIGH_L)->keyAngles[13].z, -0.25f, 1e-6);
}

TEST(Gait, WalkQuadrupedLowersTheRootEachRun)
{
    TreePtr tree = biped();
    const float h = 3.5f, B = std::atan(2.0f / h), R = std::sin(0.30000004f * B) * h * 0.075f;
    ASSERT_EQ(gait(tree, GAIT_WALK_QUADRUPED, 0, 4, 2.0f), 1);
    ASSERT_EQ(gait(tree, GAIT_WALK_QUADRUPED, 0, 4, 2.0f), 1);
    EXPECT_NEAR(bone(tree, ROOT)->keyOffsets[0].y, -2 * R, 1e-5);
    const float H = B * 17.188734f;
    EXPECT_NEAR(bone(tree, HAND_L)->keyAngles[1].x, H * 0.25f, 1e-4);  // each hand: H p v
}

TEST(Gait, RunQuadrupedTurnsTheRootAndBothHindLegsTogether)
{
    TreePtr tree = biped();
    const float B = std::atan(1.0f / 3.5f);
    ASSERT_EQ(gait(tree, GAIT_RUN_QUADRUPED, 0, 2, 1.0f), 1);
    // Computed key 3 (w of p = 0.5) is at key 2 after one rotation.
    EXPECT_NEAR(bone(tree, ROOT)->keyAngles[2].x, 6.383234f * B * 3.1415927f * 0.5f, 1e-4);
    EXPECT_NEAR(bone(tree, THIGH_R)->keyAngles[3].z, bone(tree, THIGH_L)->keyAngles[3].z, 0);
}

TEST(Gait, JumpInterpolatesThePhaseTable)
{
    TreePtr tree = biped();
    const float J = (1.0f / 3.5f) * -260.0f;
    ASSERT_EQ(gait(tree, GAIT_JUMP_BIPED, 100, 5, 1.0f), 1);
    const float kneeRow[6] = {-0.5f, -0.4f, 0.1f, 0, -0.65f, 0};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(bone(tree, KNEE_L)->keyAngles[100 + i].x, kneeRow[i] * J, 1e-3) << i;
    EXPECT_NEAR(bone(tree, ELBOW_R)->keyAngles[104].x, 0.2f * J, 1e-4);
    EXPECT_EQ(bone(tree, KNEE_L)->keyAngles[105].x, 0);
    EXPECT_NE(bone(tree, ROOT)->keyOffsets[104].y, 0);  // the jump arc lifts the body
    // n = 4 interpolates between entries: pose 1 has q = 1.25.
    TreePtr between = biped();
    ASSERT_EQ(gait(between, GAIT_JUMP_BIPED, 0, 4, 1.0f), 1);
    EXPECT_NEAR(bone(between, KNEE_L)->keyAngles[1].x, (-0.4f + 0.5f * 0.25f) * J, 1e-3);
}

TEST(Gait, RefusalsWriteNothing)
{
    struct Case {
        const char* what;
        int32_t kind, key, n;
        float steplen;
        int32_t kneeL;
        float height;
        int32_t want;
    };
    const Case cases[] = {
        {"negative step", 0, 0, 2, -1, KNEE_L, 3.5f, 0},
        {"step not a number", 0, 0, 2, NAN, KNEE_L, 3.5f, 0},
        {"knee outside the tree", 0, 0, 2, 1, 14, 3.5f, -1},
        {"keys past 1023", 0, 1021, 2, 1, KNEE_L, 3.5f, -1},
        {"keys up to 1023", 3, 1020, 2, 1, KNEE_L, 3.5f, 1},
        {"jump keys past 1023", 4, 1020, 5, 1, KNEE_L, 3.5f, -1},
        {"knee without a thigh", 0, 0, 2, 1, ROOT, 3.5f, -1},
        {"rig of height 0", 0, 0, 2, 1, KNEE_L, 0, -1},
        {"unknown kind", 9, 0, 2, 1, KNEE_L, 3.5f, 1},
    };
    for (const Case& c : cases) {
        TreePtr tree = biped(false, c.height);
        const std::vector<uint8_t> before = boneTreeSectionBytes(tree.get());
        EXPECT_EQ(gait(tree, c.kind, c.key, c.n, c.steplen, 0.5f, 0.25f, c.kneeL), c.want) << c.what;
        if (c.want != 1 || c.kind > 4) {
            EXPECT_EQ(boneTreeSectionBytes(tree.get()), before) << c.what;
        }
    }
    // A jump needs the left foot.
    TreePtr footless = makeTree({-1, 0, 0, 1, 2, 0, 5, 6, 0, 8, 9}, {{0, 0, 0}, {0, 1, 0}});
    EXPECT_EQ(boneTreeBuildGait(footless.get(), GAIT_JUMP_BIPED, 0, 5, 1, 0, 0, 7, 10, 3, 4), -1);
}

TEST(Gait, KeyRotationAndHeightAtKey)
{
    TreePtr tree = makeTree({-1, 0}, {{0, 0, 0}, {0, 1, 0}});
    for (int k = 0; k < 4; ++k) {
        bone(tree, 1)->keyAngles[k] = Vec3{float(k), 0, 0};
        bone(tree, 1)->keyScales[k] = Vec3{float(k + 1), 1, 1};
    }
    boneTreeRotateKeys(tree.get(), 0, 4);
    EXPECT_EQ(bone(tree, 1)->keyAngles[0].x, 1);
    EXPECT_EQ(bone(tree, 1)->keyAngles[3].x, 0);
    EXPECT_EQ(bone(tree, 1)->keyScales[0].x, 1);  // scales stay
    bone(tree, 0)->keyOffsets[5] = Vec3{0, 3, 0};
    bone(tree, 1)->angles = Vec3{7, 0, 0};
    EXPECT_FLOAT_EQ(boneTreeBoneHeightAtKey(tree.get(), 1, 5), 3);
    EXPECT_EQ(bone(tree, 1)->angles.x, 7);  // pose put back
    EXPECT_EQ(bone(tree, 0)->offset.y, 0);
    EXPECT_FLOAT_EQ(tree->matrices[0].m[13], 0);  // matrices recomputed from the kept pose
}

}  // namespace
