// World objects' bone-tree rows on a three-bone arm (bone 1 at (1, 0, 0) under the root, bone 2 at
// (2, 0, 0) under bone 1; key 1 turns bone 1 90 degrees about z): the setWOTree and WorldBones
// families, the structure queries, key editing, animation slots, pivot queries and pose measures,
// props, physics-driven poses and gaits; then tree mode of the immediate draws with its palette.

#include "../scene_object_fixture.h"

#include "bone_fixtures.h"
#include "builtins/scene/scene_handlers.h"
#include "builtins/scene/effects/script_effects.h"
#include "device/effects/compiled_effect.h"
#include "device/effects/effect_compile.h"
#include "device/render_device.h"
#include "device/d3d11/device_d3d11.h"
#include "foundation/maths/table_random.h"
#include "host/builtin_table.h"
#include "physics/deformables/physics_bones_tree.h"
#include "player/frame/keyframe_store.h"
#include "render/drawing/draw_device.h"
#include "scene/anim_slots.h"
#include "scene/bones/gait.h"
#include "script/current_function.h"
#include "device_test_support.h"
#include "effect_test_kit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace bone_tree_tests {

using Args = BuiltinArgs;
// Sine and cosine of 45 degrees, about 0.7071. Key 1 turns bone 1 by 90 degrees, so a blend at t =
// 0.5 gives 45, and bone 2's pivot lands at (1 + C45, -C45, 0).
const float C45 = std::sqrt(0.5f);

// Gives each test a world object with the three-bone arm and one without a tree. The tests call
// the builtin rows by declaration and check the result on the bones through the borrowed tree
// pointer.
class BoneTrees : public SceneObjects {
protected:
    // The base SetUp has to come first, because the tree and both objects go into the scene it
    // prepares.
    void SetUp() override {
        SceneObjects::SetUp();
        // The first list is each bone's parent number with -1 for the root, the second its pivot
        // in model space, not relative to the parent.
        TreePtr t = makeTree({-1, 0, 1}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
        // Key 0 keeps its zero angles, so key 0 is the rest pose and key 1 the turned one.
        bone(t, 1)->keyAngles[1] = {0, 0, 90};
        tree = t.get();
        MeshObject* o = object("arm", {{0, 3, 0}, {2, 0, 0}, {3, 0, 4}});
        // Vertex 1 follows bone 2, while the other two stay on bone 0. The ground and radius
        // measures depend on this split.
        o->vertices[1].blendIndices[0] = 2;
        wo = addWorld(o);
        // The scene's table holds a raw pointer, so release() hands the tree over. The fixture's
        // tree member only borrows it from here on.
        scene->worldBoneTrees[wo] = t.release();
        plain = addWorld(object("plain", {{1, 0, 0}}));
    }
    // Takes the bone number without a range check, so callers stay within 0 to 2.
    BoneNode* b(int32_t i) { return tree->ownedBones[i]; }
    // Takes the first three floats of a result buffer. Check untouched() on the buffer itself when
    // the row may have written nothing.
    static Vec3 vec(const Floats& f) { return {f.f[0], f.f[1], f.f[2]}; }
    // Compares by component with an absolute tolerance, since angles pass through sines and
    // cosines. The label names the failing case.
    static void expectNear(const Vec3& got, const Vec3& want, const std::string& what, float eps = 1e-4f) {
        EXPECT_NEAR(got.x, want.x, eps) << what;
        EXPECT_NEAR(got.y, want.y, eps) << what;
        EXPECT_NEAR(got.z, want.z, eps) << what;
    }
    // Puts the text in argument k and calls the int row. Both args and name are taken by value, so
    // the row gets a writable buffer that lives through the call, and the length counts the
    // terminating zero.
    static int32_t named(const char* declaration, Args args, int k, std::string name) {
        args.text(k, name.data(), int32_t(name.size() + 1));
        return callInt(declaration, args);
    }

    // Valid only while the scene keeps this tree in slot wo. A test that replaces the tree must
    // not use this pointer or b() afterwards.
    BoneTree* tree = nullptr;
    // World object numbers: wo carries the arm, plain has no tree and serves for the refusals.
    int32_t wo = -1, plain = -1;
};

TEST_F(BoneTrees, EveryRowIsRegistered) {
    // For each list f = 0 walks the int rows and f = 1 the float rows, so a declaration added to
    // either table is covered without touching this test.
    for (const BuiltinRowList& list : {boneTreeBuiltinRows(), bonePropGaitBuiltinRows(), treeDrawBuiltinRows()})
        for (int32_t f = 0; f < 2; ++f)
            for (int32_t i = 0; i < (f ? list.floatCount : list.intCount); ++i)
                expectRowsRegistered(f ? list.floatRows[i].declaration : list.intRows[i].declaration);
    // These pairs are two declarations for one behaviour. Comparing the handler pointers lets
    // later tests exercise either spelling for both.
    for (auto [a, b] : {std::pair{"int getEulersPivotBonesTree(int tree,int pivot,vector p)",
                                  "int getLocalEulersPivotBonesTree(int tree,int pivot,vector p)"},
                        {"int drawTreeSetWO(int wo)", "int drawWorldSetWOTree(int wo)"},
                        {"int drawTreeAnimMatrix(int add)", "int drawWorldAnimMatrix(int add)"}})
        EXPECT_EQ(builtinRowOf(a)->intHandler, builtinRowOf(b)->intHandler) << a;
}

// Each row's own answers for node -1, no tree and a missing bone.
TEST_F(BoneTrees, TheSetWOTreeFamilyAnswers) {
    const char* eulers = "int setWOTreeNodeEulers(int wo,int node,float ex,float ey,float ez)";
    // Node -1 is answered before the tree is looked up: the same object gives 0 for node -1 and -1
    // for node 0.
    EXPECT_EQ(callInt(eulers, Args().i(0, plain).i(1, -1)), 0) << "node -1 without a tree";
    EXPECT_EQ(callInt(eulers, Args().i(0, plain).i(1, 0)), -1);
    EXPECT_EQ(callInt(eulers, Args().i(0, wo).i(1, 7)), -1);
    EXPECT_EQ(callInt(eulers, Args().i(0, wo).i(1, 2).f(2, 1).f(3, 2).f(4, 3)), 0);
    EXPECT_EQ(b(2)->angles.z, 3.0f);

    // A missing bone: the pivot row writes (0, 0, 0) and answers 0, the position row writes nothing.
    Floats p, q;
    EXPECT_EQ(callInt("int getWOTreeNodePivot(int wo,int node,vector p)", Args().i(0, wo).i(1, 7).vec(2, p.f)), 0);
    expectNear(vec(p), {0, 0, 0}, "missing bone");
    EXPECT_EQ(callInt("int setWOTreeGetNodePosition(int wo,int node,vector pos)", Args().i(0, wo).i(1, 7).vec(2, q.f)), 0);
    EXPECT_TRUE(q.untouched());
    // Without a tree the pivot row also answers 0 but leaves the vector alone, unlike the missing
    // bone above. The return value can't tell the two apart.
    Floats untouched;
    EXPECT_EQ(callInt("int getWOTreeNodePivot(int wo,int node,vector p)", Args().i(0, plain).i(1, 0).vec(2, untouched.f)), 0);
    EXPECT_TRUE(untouched.untouched()) << "no tree";
    // Nothing has been posed yet, so bone 2's pivot comes back where makeTree put it. Success is 1
    // for this row, not 0.
    EXPECT_EQ(callInt("int getWOTreeNodePivot(int wo,int node,vector p)", Args().i(0, wo).i(1, 2).vec(2, p.f)), 1);
    expectNear(vec(p), {2, 0, 0}, "the current matrices (identity)");

    // Three rows report the same bone count and give 0 for an object without a tree.
    for (auto [declaration, noTree] : {std::pair{"int getWOTreeNBNode(int wo)", 0}, {"int getNbTreeBones(int wo)", 0},
                                       {"int getNbNodesBonesTree(int wo)", 0}}) {
        EXPECT_EQ(callInt(declaration, Args().i(0, wo)), 3) << declaration;
        EXPECT_EQ(callInt(declaration, Args().i(0, plain)), noTree) << declaration;
    }
    EXPECT_EQ(callInt("int getNbNodesBonesTree(int wo)", Args().i(0, -1)), 0);
    // Bone 1 has one child, so child index 0 gives bone 2 and index 1 is past the end. Bone 2 is a
    // leaf, so even index 0 gives -1.
    EXPECT_EQ(callInt("int getWOTreeNodeNBNext(int wo,int node)", Args().i(0, wo).i(1, 1)), 1);
    EXPECT_EQ(callInt("int getWOTreeNodeNBNext(int wo,int node)", Args().i(0, plain).i(1, 1)), 0);
    EXPECT_EQ(callInt("int getWOTreeNodeIDNext(int wo,int node,int next)", Args().i(0, wo).i(1, 1).i(2, 0)), 2);
    EXPECT_EQ(callInt("int getWOTreeNodeIDNext(int wo,int node,int next)", Args().i(0, wo).i(1, 1).i(2, 1)), -1);
    EXPECT_EQ(callInt("int getWOTreeNodeIDNext(int wo,int node,int next)", Args().i(0, wo).i(1, 2).i(2, 0)), -1);
    // The answers for a missing tree differ by row: converting gives 0, reading a key gives -1.
    EXPECT_EQ(callInt("int setWOTreeConvertToEulers(int wo)", Args().i(0, plain)), 0);
    EXPECT_EQ(callInt("int setWOTreeReadKey(int wo,int pose)", Args().i(0, plain).i(1, 1)), -1);
    // Keys run from 0 to 1023, so 1024 is the first one refused.
    EXPECT_EQ(callInt("int setWOTreeStoreKey(int wo,int pose)", Args().i(0, wo).i(1, 1024)), -1);
    // A missing bone is no error for the inverse kinematics row, which answers 0.
    EXPECT_EQ(callInt("int setWOTreeInverseCinematic(int wo,int node,float depx,float depy,float depz)", Args().i(0, wo).i(1, 9)), 0);
    // The lookup returns the bone's number, or -1 when the object has no tree.
    EXPECT_EQ(named("int getWOTreeIndexBoneByName(int wo,char *name)", Args().i(0, wo), 1, "node2"), 2);
    EXPECT_EQ(named("int getWOTreeIndexBoneByName(int wo,char *name)", Args().i(0, plain), 1, "node2"), -1);
}

TEST_F(BoneTrees, PosesKeysAndBranches) {
    // Interpolated half way: bone 2's pivot turned 45 degrees about bone 1's.
    EXPECT_EQ(callInt("int setWOTreeInterpolate(int wo,int k1,int k2,float t)", Args().i(0, wo).i(1, 0).i(2, 1).f(3, 0.5f)), 0);
    Floats p;
    EXPECT_EQ(callInt("int getWOTreeNodePivot(int wo,int node,vector p)", Args().i(0, wo).i(1, 2).vec(2, p.f)), 1);
    // Bone 2 sits one unit along x from bone 1. A positive turn about z carries +x towards -y
    // here, so 45 degrees puts it at (1 + 0.7071, -0.7071, 0).
    expectNear(vec(p), {1 + C45, -C45, 0}, "bone 2 at t = 0.5");
    // The first pair is key 0 with itself, the second key 1 with itself. The last argument mixes
    // the two pairs, and t = 1 takes the second alone, which is the full 90 degrees.
    EXPECT_EQ(callInt("int setWOTreeTwoInterpolate(int wo,int k1,int k2,float t1,int sk1,int sk2,float t2,float t)",
                      Args().i(0, wo).i(1, 0).i(2, 0).f(3, 0).i(4, 1).i(5, 1).f(6, 0).f(7, 1)),
              0);
    EXPECT_EQ(callInt("int getWOTreeNodePivot(int wo,int node,vector p)", Args().i(0, wo).i(1, 2).vec(2, p.f)), 1);
    expectNear(vec(p), {1, -1, 0}, "the second pair, fully");
    // The refused call must leave the 90 degree pose in place, because the store below writes the
    // current angles into key 5.
    EXPECT_EQ(callInt("int setWOTreeInterpolate(int wo,int k1,int k2,float t)", Args().i(0, wo).i(1, 0).i(2, 1024).f(3, 0.5f)), -1);

    // Stored and read back as a key.
    EXPECT_EQ(callInt("int setWOTreeStoreKey(int wo,int pose)", Args().i(0, wo).i(1, 5)), 0);
    EXPECT_EQ(b(1)->keyAngles[5].z, 90.0f);
    // Clears the live angle, so the 90 seen after the read can only have come from key 5.
    b(1)->angles = {0, 0, 0};
    EXPECT_EQ(callInt("int setWOTreeReadKey(int wo,int pose)", Args().i(0, wo).i(1, 5)), 0);
    EXPECT_EQ(b(1)->angles.z, 90.0f);

    // Branches go by bone number: reset from bone 1 leaves the root, from bone 0 resets all.
    for (int32_t i = 0; i < 3; ++i) {
        // Angles and orientation are both made non-zero so that each kind of reset shows which of
        // the two it clears.
        b(i)->angles = {5, 6, 7};
        quatFromEulerDeg(b(i)->orientation, 10, 0, 0);
    }
    // The Eulers-only form clears the angles and keeps the orientation, whose w stays below 1
    // after the 10 degree turn.
    EXPECT_EQ(callInt("int setWOTreeResetEulersOnly(int wo,int node)", Args().i(0, wo).i(1, 2)), 0);
    EXPECT_EQ(b(2)->angles.x, 0.0f);
    EXPECT_NE(b(2)->orientation.w, 1.0f);
    // Starting at bone 1 clears its orientation too, back to the identity with w = 1. The root's 5
    // shows that the reset runs down the tree, not up.
    EXPECT_EQ(callInt("int setWOTreeReset(int wo,int node)", Args().i(0, wo).i(1, 1)), 0);
    EXPECT_EQ(b(0)->angles.x, 5.0f);
    EXPECT_EQ(b(1)->orientation.w, 1.0f);
    EXPECT_EQ(callInt("int setWOTreeReset(int wo,int node)", Args().i(0, wo).i(1, 0)), 0);
    EXPECT_EQ(b(0)->angles.x, 0.0f);
    EXPECT_EQ(b(0)->orientation.w, 1.0f);

    // Random angles from the table, three draws a bone from the bone's number up; ang <= 0 refused.
    tableRandomSetPosition(100);
    EXPECT_EQ(callInt("int setWOTreeRandom(int wo,int node,int ang)", Args().i(0, wo).i(1, 1).i(2, 30)), 0);
    // Reads the table at the places the row has just used, without moving the position.
    const int32_t r[6] = {tableRandomAt(100), tableRandomAt(101), tableRandomAt(102), tableRandomAt(103), tableRandomAt(104), tableRandomAt(105)};
    // The draws fill z, then y, then x, so r[0] is the z angle. With ang = 30 the range is -30 to
    // 29: a draw of 75 gives 75 % 60 - 30 = -15.
    expectNear(b(1)->angles, {float(r[2] % 60 - 30), float(r[1] % 60 - 30), float(r[0] % 60 - 30)}, "bone 1");
    expectNear(b(2)->angles, {float(r[5] % 60 - 30), float(r[4] % 60 - 30), float(r[3] % 60 - 30)}, "bone 2");
    EXPECT_EQ(b(0)->angles.x, 0.0f);
    // Two bones at three draws each move the position from 100 to 106. A draw spent on the root
    // would show here.
    EXPECT_EQ(tableRandomPosition(), 106);
    // An angle of 0 would make the modulus zero, so the row refuses it and the root keeps its
    // angles.
    EXPECT_EQ(callInt("int setWOTreeRandom(int wo,int node,int ang)", Args().i(0, wo).i(1, 0).i(2, 0)), -1);
    EXPECT_EQ(b(0)->angles.x, 0.0f);

    // Euler angles and orientation folded into angles alone.
    b(1)->angles = {0, 0, 30};
    // The live angles hold 30 degrees and the orientation 15 about the same axis, so the folded
    // result is a plain sum of 45.
    quatFromEulerDeg(b(1)->orientation, 0, 0, 15);
    EXPECT_EQ(callInt("int setWOTreeConvertToEulers(int wo)", Args().i(0, wo)), 0);
    expectNear(b(1)->angles, {0, 0, 45}, "30 then 15 about z");
    // The orientation has to return to the identity, or the 15 degrees would count twice at the
    // next pose.
    EXPECT_EQ(b(1)->orientation.w, 1.0f);
}

// Inverse kinematics towards a reachable goal ends nearer it than it began.
TEST_F(BoneTrees, InverseKinematicsMovesTowardsTheGoal) {
    // The solver turns the chain's inner joints below a root with more than one child.
    TreePtr forked = makeTree({-1, 0, 1, 0}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}});
    // The table holds a raw pointer, so the old arm is deleted before its slot is overwritten.
    // From here tree and b() refer to the deleted bones, and the test works through the builtins
    // alone.
    boneTreeDelete(scene->worldBoneTrees[wo]);
    scene->worldBoneTrees[wo] = forked.release();
    Floats before, after;
    // This row recomputes the matrices before it reads them, so it serves for both the starting
    // and the final position.
    callInt("int setWOTreeGetNodePosition(int wo,int node,vector pos)", Args().i(0, wo).i(1, 2).vec(2, before.f));
    // From (2, 0, 0) the goal is (1.2, 0.8, 0). It lies about 1.44 from the root, within the arm's
    // reach of 2.
    const Vec3 goal{vec(before).x - 0.8f, vec(before).y + 0.8f, 0};
    // The row takes a displacement, not a target: (-0.1, 0.1, 0) is an eighth of the way to the
    // goal and points straight at it.
    EXPECT_EQ(callInt("int setWOTreeInverseCinematic(int wo,int node,float depx,float depy,float depz)",
                      Args().i(0, wo).i(1, 2).f(2, -0.1f).f(3, 0.1f).f(4, 0)),
              0);
    callInt("int setWOTreeGetNodePosition(int wo,int node,vector pos)", Args().i(0, wo).i(1, 2).vec(2, after.f));
    auto distance = [&](const Vec3& v) { return std::hypot(v.x - goal.x, v.y - goal.y, v.z - goal.z); };
    // Only the direction of progress is tested. The exact end position depends on the solver's
    // steps and is left open.
    EXPECT_LT(distance(vec(after)), distance(vec(before)));
}

TEST_F(BoneTrees, StructureAndWorldBones) {
    // Depth counts the links up to the root: 0, 1 and 2 along the arm. A missing bone or object
    // gives -1.
    EXPECT_EQ(callInt("int getDepthNodeBonesTree(int wo,int node)", Args().i(0, wo).i(1, 0)), 0);
    EXPECT_EQ(callInt("int getDepthNodeBonesTree(int wo,int node)", Args().i(0, wo).i(1, 1)), 1);
    EXPECT_EQ(callInt("int getDepthNodeBonesTree(int wo,int node)", Args().i(0, wo).i(1, 2)), 2);
    EXPECT_EQ(callInt("int getDepthNodeBonesTree(int wo,int node)", Args().i(0, wo).i(1, 3)), -1);
    EXPECT_EQ(callInt("int getDepthNodeBonesTree(int wo,int node)", Args().i(0, -1).i(1, 0)), -1);

    // Children into a named int array, at most its elements.
    b(0)->children[b(0)->childCount++] = b(2);
    // Both elements start at -5, so a value that was never written is visible. The array is named
    // by a string and looked up in the script, which allows for one too short, missing or of the
    // wrong type.
    const std::vector<float> out = runOpen(
        "kids[0] = -5;\nkids[1] = -5;\nout[0] = getChildsNodeBonesTree(" + std::to_string(wo) +
            ", 0, \"kids\");\nout[1] = kids[0];\nout[2] = kids[1];\nout[3] = getChildsNodeBonesTree(" + std::to_string(wo) +
            ", 0, \"one\");\nout[4] = one[0];\nout[5] = getChildsNodeBonesTree(" + std::to_string(wo) +
            ", 0, \"missing\");\nout[6] = getChildsNodeBonesTree(" + std::to_string(wo) + ", 0, \"f\");\n",
        "int kids[4];\nint one[1];\nfloat f[4];\n");
    // Takes bone 2 off the root's list again, so the rest of the test sees the plain arm.
    b(0)->childCount--;
    // Guards the indexing below, since out would be too short if the script had not delivered its
    // full array.
    ASSERT_EQ(out.size(), 64u);
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[1], 1);
    EXPECT_EQ(out[2], 2);
    EXPECT_EQ(out[3], 2) << "the count, though one fits";
    EXPECT_EQ(out[4], 1);
    EXPECT_EQ(out[5], -1);
    EXPECT_EQ(out[6], -1) << "not an int array";

    // The WorldBones family changes the bones and no matrix: seen after a recompute.
    Floats v(0.0f), p;
    v.f[2] = 90;
    EXPECT_EQ(callInt("int setWorldBonesEulers(int N,int np,vector angles)", Args().i(0, wo).i(1, 1).vec(2, v.f)), 0);
    // A turn of 90 degrees would make this element cos 90 = 0. It is still 1, so the setter
    // touched the bone and not its matrix.
    EXPECT_EQ(tree->matrices[2].m[0], 1.0f) << "not recomputed";
    callInt("int setWOTreeGetNodePosition(int wo,int node,vector pos)", Args().i(0, wo).i(1, 2).vec(2, p.f));
    expectNear(vec(p), {1, -1, 0}, "after the recompute");
    // The vector is now (0, 0, 1). Adding it twice must give 2, where a setter would leave 1.
    v.f[2] = 1;
    EXPECT_EQ(callInt("int addWorldBonesTranslate(int N,int np,vector trans)", Args().i(0, wo).i(1, 2).vec(2, v.f)), 0);
    EXPECT_EQ(callInt("int addWorldBonesTranslate(int N,int np,vector trans)", Args().i(0, wo).i(1, 2).vec(2, v.f)), 0);
    Floats got;
    EXPECT_EQ(callInt("int getWorldBonesTranslate(int N,int np,vector trans)", Args().i(0, wo).i(1, 2).vec(2, got.f)), 0);
    EXPECT_EQ(got.f[2], 2.0f);
    EXPECT_EQ(callInt("int setWorldBonesScale(int N,int np,vector scale)", Args().i(0, wo).i(1, 2).vec(2, v.f)), 0);
    EXPECT_EQ(b(2)->scale.z, 1.0f);
    // Posing from a key overwrites the live offset. Key 1 has none for bone 2, so the 2 added
    // above becomes 0.
    EXPECT_EQ(callInt("int setWorldBones(int wo,int key1,int key2,float t)", Args().i(0, wo).i(1, 1).i(2, 1).f(3, 0)), 0);
    EXPECT_EQ(b(2)->offset.z, 0.0f) << "posed from key 1";
    // One buffer serves a missing bone and a missing tree: both calls answer 0 and neither may
    // write to it.
    Floats none;
    EXPECT_EQ(callInt("int getWorldBonesEulers(int N,int np,vector angles)", Args().i(0, wo).i(1, 8).vec(2, none.f)), 0);
    EXPECT_EQ(callInt("int getWorldBonesEulers(int N,int np,vector angles)", Args().i(0, plain).i(1, 0).vec(2, none.f)), 0);
    EXPECT_TRUE(none.untouched());
}

TEST_F(BoneTrees, KeysAcrossTheTree) {
    b(1)->keyOffsets[1] = {1, 2, 3};
    // quats then eulers: the same rotation, in Euler angles with an identity quaternion.
    quatFromEulerDeg(b(1)->keyOrientations[1], 0, 0, 10);
    // Merges the key's 90 degree angle and its 10 degree quaternion into one quaternion of 100
    // degrees and zeroes the angles.
    EXPECT_EQ(callInt("int quatsKeyBonesTree(int wo,int key)", Args().i(0, wo).i(1, 1)), 0);
    EXPECT_EQ(b(1)->keyAngles[1].z, 0.0f);
    // A quaternion holds the half angle, so 100 degrees gives z = sin 50, about 0.766. The
    // absolute value is taken because q and -q are the same rotation.
    EXPECT_NEAR(std::fabs(b(1)->keyOrientations[1].z), std::sin(50.0f * 3.14159265f / 180.0f), 1e-5);
    EXPECT_EQ(callInt("int eulersKeyBonesTree(int wo,int key)", Args().i(0, wo).i(1, 1)), 0);
    EXPECT_EQ(b(1)->keyOrientations[1].w, 1.0f);
    // The angles are turned back into a quaternion before the check, because different Euler
    // triples can describe one rotation.
    Quat back;
    quatFromEulerDeg(back, b(1)->keyAngles[1].x, b(1)->keyAngles[1].y, b(1)->keyAngles[1].z);
    EXPECT_NEAR(std::fabs(back.z), std::sin(50.0f * 3.14159265f / 180.0f), 1e-4) << "100 degrees about z";

    // Add with key = from doubles angles and offset.
    b(1)->keyAngles[2] = {0, 0, 20};
    b(1)->keyOffsets[2] = {1, 0, 0};
    quatFromEulerDeg(b(1)->keyOrientations[2], 0, 0, 30);
    // Source and target are the same key, so each value is added to itself: 20 becomes 40 and the
    // offset 1 becomes 2. The quaternions are combined as rotations, 30 and 30 giving 60 degrees,
    // or z = sin 30 = 0.5.
    EXPECT_EQ(callInt("int addKeyBonesTree(int wo,int key,int from)", Args().i(0, wo).i(1, 2).i(2, 2)), 0);
    EXPECT_EQ(b(1)->keyAngles[2].z, 40.0f);
    EXPECT_EQ(b(1)->keyOffsets[2].x, 2.0f);
    EXPECT_NEAR(std::fabs(b(1)->keyOrientations[2].z), std::sin(30.0f * 3.14159265f / 180.0f), 1e-5) << "60 degrees";

    // Copies key 2 into key 7, which the reset then clears. Key 2 keeps its values for the
    // single-node reset further on.
    EXPECT_EQ(callInt("int copyKeyBonesTree(int wo,int key,int from)", Args().i(0, wo).i(1, 7).i(2, 2)), 0);
    EXPECT_EQ(b(1)->keyAngles[7].z, 40.0f);
    EXPECT_EQ(callInt("int resetKeyBonesTree(int wo,int key)", Args().i(0, wo).i(1, 7)), 0);
    EXPECT_EQ(b(1)->keyAngles[7].z, 0.0f);
    // A marker no default pose would hold, to show what the single-node reset leaves alone.
    b(1)->keyScales[2] = {3, 3, 3};
    EXPECT_EQ(callInt("int resetNodeKeyBonesTree(int wo,int key,int node)", Args().i(0, wo).i(1, 2).i(2, 1)), 0);
    EXPECT_EQ(b(1)->keyAngles[2].z, 0.0f);
    EXPECT_EQ(b(1)->keyScales[2].x, 3.0f) << "the node form keeps scale";
    for (const char* d : {"int copyKeyBonesTree(int wo,int key,int from)", "int addKeyBonesTree(int wo,int key,int from)"})
        EXPECT_EQ(callInt(d, Args().i(0, wo).i(1, 1024).i(2, 0)), -1) << d;

    // nb -1 from 1000 to 10 copies 24 keys (all that fit), between two trees sharing numbers.
    TreePtr other = makeTree({-1, 0}, {{0, 0, 0}, {1, 0, 0}});
    // Each source key carries its own number as its x angle, so a copied key tells where it came
    // from.
    for (int32_t k = 990; k < 1024; ++k) bone(other, 1)->keyAngles[k] = {float(k), 0, 0};
    const int32_t src = addWorld(object("src", {{1, 0, 0}}));
    // The second tree has only bones 0 and 1. Bones are paired by number, so bone 1 receives keys
    // and bone 2 of the arm does not.
    scene->worldBoneTrees[src] = other.release();
    // The source has 1024 - 1000 = 24 keys left and the target far more room. Keys 1000 to 1023
    // therefore land on 10 to 33, and key 34 stays empty.
    EXPECT_EQ(callInt("int copyKeysBonesTree(int dest,int start,int src,int from,int nb)",
                      Args().i(0, wo).i(1, 10).i(2, src).i(3, 1000).i(4, -1)),
              0);
    EXPECT_EQ(b(1)->keyAngles[10].x, 1000.0f);
    EXPECT_EQ(b(1)->keyAngles[33].x, 1023.0f);
    EXPECT_EQ(b(1)->keyAngles[34].x, 0.0f);
    EXPECT_EQ(b(2)->keyAngles[10].x, 0.0f) << "bone 2 is not in both trees";
    // An explicit count is not shortened as -1 is: 1000 + 25 passes 1024, so the whole call is
    // refused.
    EXPECT_EQ(callInt("int copyKeysBonesTree(int dest,int start,int src,int from,int nb)",
                      Args().i(0, wo).i(1, 10).i(2, src).i(3, 1000).i(4, 25)),
              -1);

    Floats e(0.0f), got;
    e.f[1] = 12;
    EXPECT_EQ(callInt("int setEulersKeyBonesTree(int wo,int key,int node,vector eulers)", Args().i(0, wo).i(1, 4).i(2, 2).vec(3, e.f)), 0);
    EXPECT_EQ(b(2)->keyAngles[4].y, 12.0f);
    EXPECT_EQ(callInt("int getEulersKeyBonesTree(int wo,int key,int node,vector eulers)", Args().i(0, wo).i(1, 4).i(2, 2).vec(3, got.f)), 0);
    EXPECT_EQ(got.f[1], 12.0f);
    // Despite its name, this row writes the bone's offset in that key. The pivot belongs to the
    // bone and is shared by all keys.
    EXPECT_EQ(callInt("int setPivotsKeyBonesTree(int wo,int key,int node,vector trans)", Args().i(0, wo).i(1, 4).i(2, 2).vec(3, e.f)), 0);
    EXPECT_EQ(b(2)->keyOffsets[4].y, 12.0f);
    EXPECT_EQ(b(2)->pivot.y, 0.0f) << "the key's offset, not the pivot";
    EXPECT_EQ(callInt("int getPivotsKeyBonesTree(int wo,int key,int node,vector trans)", Args().i(0, wo).i(1, 1024).i(2, 2).vec(3, got.f)), -1);

    // Alteration: period raised to 1; node = count changes nothing.
    const char* alteration = "int setAlterationBones(int wo,int node,float rx,float ry,float rz,int modulo)";
    // A modulo of 0 is stored as 1.
    EXPECT_EQ(callInt(alteration, Args().i(0, wo).i(1, 1).f(2, 5).f(3, 0).f(4, 0).i(5, 0)), 0);
    EXPECT_EQ(b(1)->alteration.x, 5.0f);
    EXPECT_EQ(b(1)->alterationModulo, 1);
    // Node 3 equals the bone count and is accepted with 0 but ignored. The next call with node 2
    // does reach the last bone.
    EXPECT_EQ(callInt(alteration, Args().i(0, wo).i(1, 3).f(2, 9).f(3, 0).f(4, 0).i(5, 4)), 0);
    EXPECT_EQ(callInt(alteration, Args().i(0, wo).i(1, 2).f(2, 9).f(3, 0).f(4, 0).i(5, 4)), 0);
    EXPECT_EQ(b(2)->alterationModulo, 4);

    // The flag is the reverse of the argument: 1 clears it, while 0 and 2 both set it. The order
    // makes it change both ways, so a setter that did nothing would be caught.
    for (auto [toggle, free] : {std::pair{1, 0}, {2, 1}, {0, 1}, {1, 0}}) {
        EXPECT_EQ(callInt("int setBonesTreeRootFixed(int toggle)", Args().i(0, toggle)), 0);
        EXPECT_EQ(bonesRootReset, free) << toggle;
    }
    // The flag is global and the loop ends with the root fixed, so it is released again for the
    // tests that follow.
    physicsSetBonesRootFixed(0);
}

TEST_F(BoneTrees, AnimationSlotsAndTheKeyframeStore) {
    // The slots are global, so slot 5 is saved here and put back once the checks are done.
    const AnimSlot kept = animSlots[5];
    // Both names contain "walker", one at the start and one at the end, so the search has to match
    // inside the name. The second object has the higher number.
    addWorld(object("walker one", {{1, 0, 0}}));
    const int32_t second = addWorld(object("a walker", {{1, 0, 0}}));
    EXPECT_EQ(named("int resetBonesAnim(int n,char * name,float speed)", Args().i(0, 5).f(2, 2.5f), 1, "walker"), 0);
    EXPECT_EQ(animSlots[5].object, second) << "the highest-numbered match";
    EXPECT_EQ(animSlots[5].flags, ANIM_BONES);
    EXPECT_EQ(animSlots[5].speed, 2.5f);
    EXPECT_EQ(animSlots[5].partKey1[63], -1);
    // Each call appends a segment to the slot: this one takes part 0 and the next part 1.
    EXPECT_EQ(callInt("int setBonesAnim(int n,int k1,int k2,int ka1,int ka2,int loop)",
                      Args().i(0, 5).i(1, 0).i(2, 10).i(3, 1).i(4, 4).i(5, 1)),
              0);
    EXPECT_EQ(callInt("int setBonesAnim(int n,int k1,int k2,int ka1,int ka2,int loop)",
                      Args().i(0, 5).i(1, 10).i(2, 20).i(3, 4).i(4, 8).i(5, 0)),
              0);
    EXPECT_EQ(animSlots[5].segmentCount, 2);
    EXPECT_EQ(animSlots[5].partKey2[1], 20);
    EXPECT_EQ(animSlots[5].partZoomKey1[1], 4);
    // The loop argument is kept in the part's zoom value: 1 for a looping segment, -1 for one that
    // plays without a loop.
    EXPECT_EQ(animSlots[5].partZoom1[0], 1.0f);
    EXPECT_EQ(animSlots[5].partZoom1[1], -1.0f);
    // A name without a match still answers 0. The slot is cleared all the same, with object -1 and
    // the earlier segments gone.
    EXPECT_EQ(named("int resetBonesAnim(int n,char * name,float speed)", Args().i(0, 5).f(2, 1), 1, "nobody"), 0);
    EXPECT_EQ(animSlots[5].object, -1);
    EXPECT_EQ(animSlots[5].partKey2[1], -1);
    // Sets the count to the capacity directly, so the next call finds no free part without filling
    // them one by one.
    animSlots[5].segmentCount = ANIM_SLOT_PARTS;
    EXPECT_EQ(callInt("int setBonesAnim(int n,int k1,int k2,int ka1,int ka2,int loop)", Args().i(0, 5)), -1) << "full";
    // Slot number 128 is out of range and refused.
    EXPECT_EQ(callInt("int setBonesAnim(int n,int k1,int k2,int ka1,int ka2,int loop)", Args().i(0, 128)), -1);
    animSlots[5] = kept;

    KeyframeStore& store = mainKeyframeStore;
    // The store is global too. Its last key is saved here and restored at the end.
    const int32_t keptLast = store.lastKey;
    store.lastKey = 9;
    // A last key of 9 means keys 0 to 9, hence ten elements. Only wo gets a row, so plain can show
    // the refusal for an object without one.
    store.keyArrays.worldBoneKey[wo].assign(10, 0.0f);
    EXPECT_EQ(callInt("int setAnimBonesKey(int key,int nobj,int val)", Args().i(0, 4).i(1, wo).i(2, 7)), 0);
    EXPECT_EQ(store.keyArrays.worldBoneKey[wo][4], 7.0f);
    // Writing the key also marks it as used in cut. The test clears the mark itself, since
    // restoring lastKey would not.
    EXPECT_EQ(store.cut[4], 1);
    store.cut[4] = 0;
    // Key 10 is one past the last key.
    EXPECT_EQ(callInt("int setAnimBonesKey(int key,int nobj,int val)", Args().i(0, 10).i(1, wo).i(2, 7)), -1);
    EXPECT_EQ(callInt("int setAnimBonesKey(int key,int nobj,int val)", Args().i(0, 4).i(1, plain).i(2, 7)), -1) << "no row";
    store.keyArrays.worldBoneKey[wo].clear();
    store.lastKey = keptLast;
}

// The key conversions keep the pose: with turns about all three axes in both the angles and the
// orientation of key 3, every pivot posed from that key is where it was before each conversion.
TEST_F(BoneTrees, KeyConversionsKeepThePivots) {
    quatFromEulerDeg(b(1)->keyOrientations[3], 20, -35, 50);
    b(1)->keyAngles[3] = {-15, 40, 25};
    quatFromEulerDeg(b(2)->keyOrientations[3], -60, 10, 30);
    b(2)->keyAngles[3] = {70, -20, 5};
    // Poses from key 3 to key 3 at t = 0, which is that key alone, and reads all three pivots.
    // Every call poses afresh, so it sees what a conversion has just written.
    auto pivots = [&] {
        std::vector<Vec3> out;
        for (int32_t pivot = 0; pivot < 3; ++pivot) {
            Floats p;
            EXPECT_EQ(callInt("int getPositionPivotBonesObjTree(int tree,int pivot,int key1,int key2,float t,vector p)",
                              Args().i(0, wo).i(1, pivot).i(2, 3).i(3, 3).f(4, 0).vec(5, p.f)),
                      0);
            out.push_back(vec(p));
        }
        return out;
    };
    const std::vector<Vec3> before = pivots();
    // Guards the test itself: in a flat pose a mistake in the turns about x or y could pass
    // unseen.
    EXPECT_GT(std::fabs(before[2].z), 0.1f) << "the pose leaves the z = 0 plane";
    // Runs both directions, each on the other's output. Every round is compared with the first
    // pose, so small errors can't add up unnoticed from one step to the next.
    for (const char* conversion : {"int eulersKeyBonesTree(int wo,int key)", "int quatsKeyBonesTree(int wo,int key)",
                                   "int eulersKeyBonesTree(int wo,int key)"}) {
        EXPECT_EQ(callInt(conversion, Args().i(0, wo).i(1, 3)), 0);
        const std::vector<Vec3> after = pivots();
        for (int32_t pivot = 0; pivot < 3; ++pivot)
            expectNear(after[size_t(pivot)], before[size_t(pivot)], std::string(conversion) + " pivot " + std::to_string(pivot));
    }
    EXPECT_EQ(b(2)->keyOrientations[3].w, 1.0f) << "Euler angles with an identity quaternion";
}

// Bone 1 turned 45 degrees (half of key 1): the pivot of bone 2 at (1 + cos 45, -sin 45, 0).
TEST_F(BoneTrees, PivotQueriesAndPoseMeasures) {
    MeshObject* o = scene->worldObjects[wo];
    // The offset of 10 in x separates the two families: local rows give 1 + C45, placed rows 11 +
    // C45.
    o->position = {10, 0, 0};
    // Serves two argument layouts. Posing rows take keys 0 and 1 and t = 0.5 before the vector.
    // The others take the vector at index 2 and read the pose left by the last posing call, so the
    // order of the queries matters.
    auto query = [&](const char* declaration, int32_t pivot, bool posed) {
        Floats p;
        Args args;
        args.i(0, wo).i(1, pivot);
        if (posed) args.i(2, 0).i(3, 1).f(4, 0.5f).vec(5, p.f);
        else args.vec(2, p.f);
        EXPECT_EQ(callInt(declaration, args), 0) << declaration;
        return p;
    };
    const Vec3 j0{1 + C45, -C45, 0};
    // This call sets the pose that the next two queries read.
    expectNear(vec(query("int getLocalApplyXYZPivotBonesTree(int tree,int pivot,int key1,int key2,float t,vector p)", 2, true)), j0, "J0");
    expectNear(vec(query("int getLocalXYZPivotBonesTree(int tree,int pivot,vector p)", 2, false)), j0, "the pose stays");
    expectNear(vec(query("int getXYZPivotBonesTree(int tree,int pivot,vector p)", 2, false)), {11 + C45, -C45, 0}, "placed");
    expectNear(vec(query("int getPositionPivotBonesObjTree(int tree,int pivot,int key1,int key2,float t,vector p)", 2, true)),
               {11 + C45, -C45, 0}, "posed and placed");
    expectNear(vec(query("int getLocalApplyEulersPivotBonesTree(int tree,int pivot,int key1,int key2,float t,vector p)", 1, true)),
               {0, 0, 45}, "bone 1's angles");
    expectNear(vec(query("int getEulersPivotBonesTree(int tree,int pivot,vector p)", 1, false)), {0, 0, 45}, "no pose");
    // The object's own 30 degrees come on top of the 45 that bone 2 inherits from bone 1, which
    // makes 75. It is cleared afterwards so that later checks see the arm unturned.
    o->rotation = {0, 0, 30};
    expectNear(vec(query("int getRotationEulersPivotBonesObjTree(int tree,int pivot,int key1,int key2,float t,vector p)", 2, true)),
               {0, 0, 75}, "bone 2 turned with bone 1, then the object");
    o->rotation = {0, 0, 0};
    // A pivot at the count writes nothing.
    for (const char* d : {"int getLocalXYZPivotBonesTree(int tree,int pivot,vector p)", "int getEulersPivotBonesTree(int tree,int pivot,vector p)"}) {
        // A fresh buffer for each row, so a write by the first can't be charged to the second.
        Floats p;
        EXPECT_EQ(callInt(d, Args().i(0, wo).i(1, 3).vec(2, p.f)), 0);
        EXPECT_TRUE(p.untouched()) << d;
    }

    // The clone-numbered pair: the same number picks the tree and the clone's world matrix.
    Mat4 w;
    mat4Identity(w);
    // The turn comes before the translation, so the 5 in y is not rotated.
    mat4RotateEulerDeg(w, 0, 90, 0);
    mat4AddTranslation(w, 0, 5, 0);
    std::memcpy(scene->cloneSlots[wo].worldMatrix, w.m, sizeof w.m);
    // The result is a direction, the difference of two pivots, so the clone's translation of 5
    // does not enter. The quarter turn about y carries the x part into z.
    Floats d = query("int getLocalOrientationPivotBonesTree(int clone,int pivot,int key1,int key2,float t,vector p)", 2, true);
    expectNear(vec(d), {0, -C45, C45}, "J0 - J1 = (cos 45, -sin 45, 0) turned 90 degrees about y");
    // The direction runs from the parent's pivot to the bone's own. The root has no parent, so
    // nothing is written.
    Floats root = query("int getLocalOrientationPivotBonesTree(int clone,int pivot,int key1,int key2,float t,vector p)", 0, true);
    EXPECT_TRUE(root.untouched()) << "a root bone has no orientation";
    Floats m = query("int getLocalMatrixPivotBonesTree(int clone,int pivot,int key1,int key2,float t,matrix m)", 2, true);
    // Bone 2's chain matrix moves the origin to (1 - cos 45, sin 45, 0); the clone's matrix adds 5 in y.
    EXPECT_NEAR(m.f[7], 5 + C45, 1e-4) << "script element 7: the translation's y";

    // Measures over the vertices moved by their first blend bone: bone 2 carries (2, 0, 0).
    const char* ground = "float getDistanceToGroundBonesTree(int tree,int key1,int key2,float t)";
    const char* radius = "float getHorizontalRadiusBonesTree(int tree,int key1,int key2,float t)";
    // The answer is the largest y, as y points down. Vertex 0 gives 3, vertex 2 gives 0 and the
    // vertex on bone 2 about -0.71.
    EXPECT_FLOAT_EQ(callFloat(ground, Args().i(0, wo).i(1, 0).i(2, 1).f(3, 0.5f)), 3.0f);
    // The radius is measured in x and z around the object's own origin: (3, 0, 4) gives 9 + 16 =
    // 25. The object's position of 10 does not count, and the root is not taken.
    EXPECT_FLOAT_EQ(callFloat(radius, Args().i(0, wo).i(1, 0).i(2, 1).f(3, 0.5f)), 25.0f) << "the square";
    // With vertex 0 lifted to -3, the largest y left is the 0 of the vertex at (3, 0, 4).
    o->vertices[0].position = {0, -3, 0};
    EXPECT_NEAR(callFloat(ground, Args().i(0, wo).i(1, 0).i(2, 1).f(3, 0.5f)), 0.0f, 1e-5) << "the lowest is bone 0's (3, 0, 4)";
    // The object has a tree but no vertices, so each measure keeps its starting value, -10000 or
    // 0. A missing object gives -1 instead.
    const int32_t empty = addWorld(object("empty"));
    scene->worldBoneTrees[empty] = makeTree({-1}).release();
    EXPECT_FLOAT_EQ(callFloat(ground, Args().i(0, empty).i(1, 0).i(2, 0).f(3, 0)), -10000.0f);
    EXPECT_FLOAT_EQ(callFloat(radius, Args().i(0, empty).i(1, 0).i(2, 0).f(3, 0)), 0.0f);
    EXPECT_FLOAT_EQ(callFloat(ground, Args().i(0, -1).i(1, 0).i(2, 0).f(3, 0)), -1.0f);
}

TEST_F(BoneTrees, PropsPhysicsAndGaits) {
    // A prop whose tree has two bones stays as it was.
    MeshObject* prop = object("prop", {{1000, 0, 0}, {1001, 0, 0}});
    const int32_t p = addWorld(prop);
    // Kept as a raw pointer so that the test can later see that the slot still holds this very
    // tree. The scene's table owns it.
    BoneTree* own = makeTree({-1, 0}).release();
    scene->worldBoneTrees[p] = own;
    // A mark that no binding would produce with a three-bone arm, so any rebinding shows.
    prop->vertices[0].blendIndices[0] = 7;
    EXPECT_EQ(callInt("int createPropBonesTree(int prop,int wo)", Args().i(0, p).i(1, wo)), 0);
    EXPECT_EQ(callInt("int createPropNodeBonesTree(int prop,int wo,int affect)", Args().i(0, p).i(1, wo).i(2, -1)), 0);
    EXPECT_EQ(scene->worldBoneTrees[p], own);
    EXPECT_EQ(prop->vertices[0].blendIndices[0], 7);
    // A one-bone prop far from every pivot binds to bone 0.
    boneTreeDelete(own);
    // One bone is the condition for taking over another tree. The two-bone tree above was left
    // alone for that reason.
    scene->worldBoneTrees[p] = makeTree({-1}).release();
    EXPECT_EQ(callInt("int createPropNodeBonesTree(int prop,int wo,int affect)", Args().i(0, p).i(1, wo).i(2, -1)), 0);
    // The prop now shares the arm's tree by pointer. It does not get a copy.
    EXPECT_EQ(scene->worldBoneTrees[p], tree);
    EXPECT_EQ(prop->vertices[0].blendIndices[0], 0);
    EXPECT_EQ(prop->vertices[1].blendIndices[0], 0);
    // Two slots point at one tree here. Clearing this one leaves the arm's slot as the only owner.
    scene->worldBoneTrees[p] = nullptr;  // shared: the arm's
    EXPECT_EQ(callInt("int createPropBonesTree(int prop,int wo)", Args().i(0, p).i(1, 9000)), -1);

    // The short physics rows are the full one with base 0 or 1, momentum and velocity 1, gravity
    // (0, 0.1, 0).
    for (int32_t i = 0; i < 3; ++i) {
        // The bones get different angles of 0, 10 and 20 degrees in key 3, and key 4 gets values
        // of its own, so a change to either key shows in the comparison.
        b(i)->keyAngles[3] = {0, 0, float(10 * i)};
        b(i)->keyAngles[4] = {1, 2, 3};
        b(i)->keyOffsets[4] = {0.5f, 0, 0};
    }
    // Every call starts from the same bones.
    std::vector<std::unique_ptr<BoneNode>> start;
    // Copies whole bones, with keys, live pose and links. The links stay valid because each copy
    // is only ever written back to the bone it came from.
    for (int32_t i = 0; i < 3; ++i) start.push_back(std::make_unique<BoneNode>(*b(i)));
    // Restores the bones, runs one row and returns angles and offsets of keys 3 and 4 as 36
    // floats: 3 bones, 4 vectors, 3 components. Without the restore the second call would start
    // from the first one's result.
    auto poseKey = [&](auto call) {
        for (int32_t i = 0; i < 3; ++i) *b(i) = *start[size_t(i)];
        EXPECT_EQ(call(), 0);
        std::vector<float> key;
        for (int32_t i = 0; i < 3; ++i)
            for (const Vec3& v : {b(i)->keyAngles[3], b(i)->keyAngles[4], b(i)->keyOffsets[3], b(i)->keyOffsets[4]})
                key.insert(key.end(), {v.x, v.y, v.z});
        return key;
    };
    // Only the full row takes a gravity argument. The short rows supply the same vector
    // themselves, which the comparison proves.
    float move[3] = {0.1f, 0, 0}, gravity[3] = {0, 0.1f, 0};
    const char* full = "int calcPhysicFullBonesTree(int wo,int key,int vit,vector move,float dt,int base,float momentum,float velocity,vector gravity)";
    for (int32_t base : {0, 1}) {
        const char* shortRow = base == 0 ? "int calcPhysicBaseBonesTree(int wo,int key,int vit,vector move,float dt)"
                                         : "int calcPhysicBonesTree(int wo,int key,int vit,vector move,float dt)";
        const auto viaShort = poseKey([&] { return callInt(shortRow, Args().i(0, wo).i(1, 3).i(2, 4).vec(3, move).f(4, 0.1f)); });
        const auto viaFull = poseKey([&] {
            return callInt(full, Args().i(0, wo).i(1, 3).i(2, 4).vec(3, move).f(4, 0.1f).i(5, base).f(6, 1).f(7, 1).vec(8, gravity));
        });
        // Compared exactly, without a tolerance: from equal bones and equal arguments both rows
        // must do the same arithmetic.
        EXPECT_EQ(viaShort, viaFull) << base;
    }
    // Shows that base changes the result. Otherwise the equality above would hold even if the
    // short rows passed the wrong base.
    const auto base0 = poseKey([&] { return callInt("int calcPhysicBaseBonesTree(int wo,int key,int vit,vector move,float dt)", Args().i(0, wo).i(1, 3).i(2, 4).vec(3, move).f(4, 0.1f)); });
    const auto base1 = poseKey([&] { return callInt("int calcPhysicBonesTree(int wo,int key,int vit,vector move,float dt)", Args().i(0, wo).i(1, 3).i(2, 4).vec(3, move).f(4, 0.1f)); });
    EXPECT_NE(base0, base1) << "base 0 versus 1";
    EXPECT_EQ(callInt("int calcPhysicBonesTree(int wo,int key,int vit,vector move,float dt)", Args().i(0, plain).i(1, 3).i(2, 4).vec(3, move)), -1);

    // Gaits: nbposes 1 makes the same cycle as 2.
    enum { ROOT, THIGH_L, THIGH_R, KNEE_L, KNEE_R, FOOT_L, FOOT_R, SPINE, ARM_L, ELBOW_L, HAND_L, ARM_R, ELBOW_R, HAND_R };
    // Builds the same two-legged skeleton twice, once for the direct call and once for the
    // builtin. The parent list follows the order of the enum, so a bone's place in it is its
    // number.
    auto rig = [] {
        return makeTree({-1, ROOT, ROOT, THIGH_L, THIGH_R, KNEE_L, KNEE_R, ROOT, SPINE, ARM_L, ELBOW_L, SPINE, ARM_R, ELBOW_R},
                        {{0, 0, 0}, {0.4f, 0, 0}, {-0.4f, 0, 0}, {0.4f, 1, 0}, {-0.4f, 1, 0}, {0.4f, 2, 0}, {-0.4f, 2, 0},
                         {0, -1, 0}, {1, -1.5f, 0}, {1.5f, -1.5f, 0}, {2, -1.5f, 0}, {-1, -1.5f, 0}, {-1.5f, -1.5f, 0},
                         {-2, -1.5f, 0}});
    };
    TreePtr reference = rig();
    // The expected cycle, made directly with 2 poses. The builtin below is asked for 1 and must
    // arrive at the same keys.
    ASSERT_EQ(boneTreeBuildGait(reference.get(), GAIT_WALK_BIPED, 0, 2, 1.0f, 0.5f, 0.25f, ELBOW_L, ELBOW_R, KNEE_L, KNEE_R), 1);
    const int32_t walker = addWorld(object("walker", {{1, 0, 0}}));
    scene->worldBoneTrees[walker] = rig().release();
    const char* walk = "int setupWalkBiped(int wo,int key,int elbowL,int elbowR,int kneeL,int kneeR,int nbposes,float steplen,float bassin,float gap)";
    EXPECT_EQ(callInt(walk, Args().i(0, walker).i(1, 0).i(2, ELBOW_L).i(3, ELBOW_R).i(4, KNEE_L).i(5, KNEE_R).i(6, 1).f(7, 1).f(8, 0.5f).f(9, 0.25f)), 0);
    BoneTree* made = scene->worldBoneTrees[walker];
    // The cycle fills keys 0 to 4 from the start key 0. One thigh is enough to compare the swing.
    for (int32_t k = 0; k < 5; ++k)
        expectNear(made->ownedBones[THIGH_L]->keyAngles[k], bone(reference, THIGH_L)->keyAngles[k], "key " + std::to_string(k));
    // Without this check two cycles that were both empty would pass.
    EXPECT_NE(made->ownedBones[THIGH_L]->keyAngles[3].x, 0.0f);
    // Joint 99 does not exist in the rig, so the row refuses it. The next call is refused for the
    // missing tree.
    EXPECT_EQ(callInt(walk, Args().i(0, walker).i(1, 0).i(2, ELBOW_L).i(3, ELBOW_R).i(4, 99).i(5, KNEE_R).i(6, 2).f(7, 1)), -1);
    EXPECT_EQ(callInt(walk, Args().i(0, plain).i(1, 0).i(6, 2).f(7, 1)), -1);
}

// --- tree mode of the immediate draws

char* paletteEffect(EffectBuffer& buffer, const char*, int32_t) {
    // Stands in for the effect compiler and ignores the source text. It builds an effect with two
    // matrix array parameters, so the tests can tell which one an upload goes to.
    KitTranslator t = kitTranslator();
    kitVertexConstant(*t, "PALETTE", 1, 4);
    kitVertexConstant(*t, "BONES", 1, 4);
    EXPECT_EQ(kitAttachEffect(buffer, std::move(t)), 0);
    // A null result means no error message, so the compile counts as a success.
    return nullptr;
}

// Adds to the arm a recording device shared by the whole suite and, for each test, an effect in
// slot 3. The draw rows upload bone matrices to that effect, and palette() reads them back.
class TreeDraws : public BoneTrees {
protected:
    static void SetUpTestSuite() {
        // The recording creator has to be in place before the device is built, or a real one would
        // be made.
        useRecordingCreator(&log);
        dev = std::make_unique<RenderDevice>();
        devCreateOrResize(*dev, 64, 64);
    }
    static void TearDownTestSuite() {
        // The device goes first, while the creator it was made with is still installed.
        dev.reset();
        useRealCreator();
    }
    void SetUp() override {
        BoneTrees::SetUp();
        drawDeviceUse(dev.get());
        // The compile hook is replaced before the string is compiled, so the source "x" need not
        // be valid effect code.
        scriptEffectCompile = paletteEffect;
        immediateDrawState = ImmediateDrawState();
        ASSERT_EQ(compileShaderString(scene.get(), 3, "x", 0), 1);
    }
    void TearDown() override {
        // The effect is freed while the scene and the draw device are still there. After that the
        // global hooks and the draw state go back to their defaults, and the base comes last.
        scriptEffectFree(scene.get(), 3);
        scriptEffectCompile = devBufferCompileEffect;
        immediateDrawState = ImmediateDrawState();
        drawDeviceUse(nullptr);
        BoneTrees::TearDown();
    }
    // Copies matrix i of the named parameter out of the effect's constants. The offset counts
    // floats, so matrix 2 starts 32 floats after it. A copy is returned because the tests compare
    // it with later uploads.
    std::vector<float> palette(const char* name, int32_t i) {
        EffectBuffer* e = scriptEffectAt(scene.get(), 3);
        EffectParam* p = devFxFindParam(e->compiledEffect, name);
        const float* image = e->compiledEffect->vertexConstants + p->desc->offset + 16 * i;
        return {image, image + 16};
    }
    // Selecting a tree resets the effect to -1, so the effect index must be set after it. The
    // other way round no palette would go up.
    void select() {
        ASSERT_EQ(callInt("int drawTreeSetWO(int wo)", Args().i(0, wo)), 0);
        immediateDrawState.effectIndex = 3;
    }
    // The recording creator keeps a pointer to this log, so it must live as long as the suite's
    // device.
    static inline D3D11CallLog log;
    static inline std::unique_ptr<RenderDevice> dev;
};

// The palette is bone i x the draw's matrix; the recorded constants hold it as the device takes it.
TEST_F(TreeDraws, PosesUploadThePalette) {
    Floats v(0.0f);
    v.f[2] = 90;
    EXPECT_EQ(callInt("int drawTreeSetEulers(int np,vector v)", Args().i(0, 1).vec(1, v.f)), 0);
    EXPECT_EQ(b(1)->angles.z, 0.0f) << "outside tree mode nothing happens";
    EXPECT_EQ(callInt("int drawWorldIsTree(int wo)", Args().i(0, wo)), 1);
    EXPECT_EQ(callInt("int drawWorldIsTree(int wo)", Args().i(0, plain)), 0);
    EXPECT_EQ(callInt("int drawTreeSetWO(int wo)", Args().i(0, 9000)), -1);

    select();
    // Moves the draw 7 along z, a direction the arm's own turns about z never produce, so it marks
    // the draw's matrix in each result.
    mat4AddTranslation(immediateDrawState.matrix, 0, 0, 7);
    // Poses key 0 and uploads at once. This image is the reference for the rest pose in the checks
    // that follow.
    EXPECT_EQ(callInt("int drawTreeInterpolateKeys(int key1,int key2,float t)", Args().i(0, 0).i(1, 0).f(2, 0)), 0);
    const std::vector<float> before = palette("PALETTE", 2);
    EXPECT_EQ(before[14], 7.0f) << "at rest: the draw's matrix";
    // A single edit also recomputes the tree and uploads it. Turning bone 1 changes the matrix of
    // its child, bone 2.
    EXPECT_EQ(callInt("int drawTreeSetEulers(int np,vector v)", Args().i(0, 1).vec(1, v.f)), 0);
    EXPECT_EQ(b(1)->angles.z, 90.0f);
    const std::vector<float> turned = palette("PALETTE", 2);
    EXPECT_NE(turned, before);
    Floats p;
    EXPECT_EQ(callInt("int drawTreeGetPositionPivotBone(int pivot,vector p)", Args().i(0, 2).vec(1, p.f)), 0);
    expectNear(vec(p), {1, -1, 7}, "bone 2's pivot in the draw's frame");
    EXPECT_EQ(callInt("int drawTreeGetRotationPivotBone(int pivot,vector p)", Args().i(0, 2).vec(1, p.f)), 0);
    expectNear(vec(p), {0, 0, 90}, "turned with bone 1");
    // Added twice, 2 must become 4. This also leaves an offset on bone 2 that the next pose has to
    // remove.
    Floats t(0.0f);
    t.f[0] = 2;
    EXPECT_EQ(callInt("int drawTreeAddTranslate(int np,vector v)", Args().i(0, 2).vec(1, t.f)), 0);
    EXPECT_EQ(callInt("int drawTreeAddTranslate(int np,vector v)", Args().i(0, 2).vec(1, t.f)), 0);
    Floats got;
    EXPECT_EQ(callInt("int drawTreeGetTranslate(int np,vector v)", Args().i(0, 2).vec(1, got.f)), 0);
    EXPECT_EQ(got.f[0], 4.0f);
    Floats none;
    EXPECT_EQ(callInt("int drawTreeGetEulers(int np,vector v)", Args().i(0, 8).vec(1, none.f)), 0);
    EXPECT_TRUE(none.untouched());

    // key2 1024 poses key 0 alone; in range, the keys.
    EXPECT_EQ(callInt("int drawTreeInterpolateKeys(int key1,int key2,float t)", Args().i(0, 1).i(1, 1024).f(2, 1)), 0);
    EXPECT_EQ(b(1)->angles.z, 0.0f);
    // Equal to the first image although bone 2 was moved by 4 in between: posing from a key
    // replaces the live offsets as well.
    EXPECT_EQ(palette("PALETTE", 2), before);
    EXPECT_EQ(callInt("int drawTreeInterpolateKeys(int key1,int key2,float t)", Args().i(0, 0).i(1, 1).f(2, 1)), 0);
    EXPECT_EQ(palette("PALETTE", 2), turned);
    // The last argument is 0, so the first pair counts alone, which is key 0. Taking the second
    // pair would give the turned image.
    EXPECT_EQ(callInt("int drawTreeInterpolateTwoKeys(int k1,int k2,float t1,int sk1,int sk2,float t2,float t)",
                      Args().i(0, 0).i(1, 0).f(2, 0).i(3, 1).i(4, 1).f(5, 0).f(6, 0)),
              0);
    EXPECT_EQ(palette("PALETTE", 2), before);

    // The Name form into another parameter, and with "PALETTE" as the plain form.
    EXPECT_EQ(named("int drawTreeInterpolateKeysName(char *_namevar,int key1,int key2,float t)", Args().i(1, 0).i(2, 1).f(3, 1), 0, "BONES"), 0);
    EXPECT_EQ(palette("BONES", 2), turned);
    // The named upload leaves the other parameter as it was, still at the rest pose.
    EXPECT_EQ(palette("PALETTE", 2), before);
    EXPECT_EQ(named("int drawTreeInterpolateKeysName(char *_namevar,int key1,int key2,float t)", Args().i(1, 0).i(2, 1).f(3, 1), 0, "PALETTE"), 0);
    EXPECT_EQ(palette("PALETTE", 2), turned);

    // A new selection drops the effect: the edits still pose, no palette goes up.
    EXPECT_EQ(callInt("int drawWorldSetWOTree(int wo)", Args().i(0, wo)), 0);
    EXPECT_EQ(immediateDrawState.effectIndex, -1);
    EXPECT_EQ(callInt("int drawTreeInterpolateKeys(int key1,int key2,float t)", Args().i(0, 0).i(1, 0).f(2, 0)), 0);
    EXPECT_EQ(b(1)->angles.z, 0.0f);
    // The bones are back at key 0 but the image still shows the turned pose, so nothing was
    // uploaded.
    EXPECT_EQ(palette("PALETTE", 2), turned);

    // The world table's placement matrix, whatever the name says.
    scene->worldObjects[wo]->position = {3, 4, 5};
    // The argument is used as a world object number. Element 13 is the translation's y, the 4 set
    // above.
    EXPECT_EQ(callInt("int drawTreeAnimMatrix(int add)", Args().i(0, wo)), 0);
    EXPECT_EQ(immediateDrawState.matrix.m[13], 4.0f);
}

// The script's matrices carry the draw's matrix already and go up as they are.
TEST_F(TreeDraws, OwnerMatrixUploadsTheWalksMatrices) {
    // The script function runs once for each bone with Num as its number and moves the matrix by
    // Num along y: 0 for the root, 1 for bone 1 and 2 for bone 2.
    mainProgramText = "void bones(int Iter,int Num,matrix Mat)\n{\nmatrixTranslate(Mat,0.0,Num * 1.0,0.0);\n}\n"
                      "void OPEN()\n{\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
    ASSERT_TRUE(compileMainProgram(1)) << (mainProgramErrors.empty() ? "" : mainProgramErrors[0]);
    setCurrentFunction(mainProgram->openFn);
    select();
    // The 100 in x must appear once in the result. Applying the draw's matrix again at upload
    // would give 200.
    mat4AddTranslation(immediateDrawState.matrix, 100, 0, 0);
    // An unknown function name is answered with 0, like a successful call, so the checks below
    // look at the matrices.
    EXPECT_EQ(named("int drawTreeOwnerMatrix(char * _sfn)", Args(), 0, "missing"), 0);
    EXPECT_EQ(named("int drawTreeOwnerMatrix(char * _sfn)", Args(), 0, "bones"), 0);
    // Bone 2: its own 2 plus bone 1's 1 in y, the parent's 100 in x, once.
    Vec3 t;
    mat4GetTranslation(tree->matrices[2], t);
    expectNear(t, {100, 3, 0}, "the walk's matrix");
    const std::vector<float> image = palette("PALETTE", 2);
    // The expected image is the walk's matrix alone, with no further multiplication by the draw's
    // matrix.
    Mat4 m;
    mat4Identity(m);
    mat4AddTranslation(m, 100, 3, 0);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(image[size_t(i)], m.m[i], 1e-4) << i;
    // The current function belongs to the main program, so it is cleared before the program is
    // dropped.
    setCurrentFunction(nullptr);
    dropMainProgram();
    mainProgramText.clear();
}

}  // namespace bone_tree_tests
