// Clone bone queries on a hand-worked arm: a world object of two bones (bone 1 at pivot (0, 1, 0)
// under the root), key 1 turning the root 90 degrees about z; its clones scaled 2, turned 90 degrees
// about y and moved to (10, 0, 0).

#include "../scene_object_fixture.h"

#include "bone_fixtures.h"
#include "builtins/scene/scene_handlers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace clone_bone_tests {

using Args = BuiltinArgs;

// Two clones share one world object and therefore one bone tree. The pose is kept in that tree,
// not in the clone, so what a query reads can depend on which clone was posed last.
class CloneBones : public SceneObjects {
protected:
    void SetUp() override {
        SceneObjects::SetUp();
        // The first list gives the parents: bone 0 is the root (-1) and bone 1 hangs from bone 0.
        // The second list gives their pivots.
        TreePtr t = makeTree({-1, 0}, {{0, 0, 0}, {0, 1, 0}});
        // Only key 1 is turned. At key 0 the arm stands straight up, which is how the tests tell
        // the two clones' poses apart.
        bone(t, 0)->keyAngles[1] = {0, 0, 90};
        tree = t.get();
        // Vertex 0 follows the root and vertex 1, at (0, 2, 0), follows bone 1; the vertex queries
        // depend on this binding.
        MeshObject* o = object("arm", {{0, 1, 0}, {0, 2, 0}});
        o->vertices[0].blendIndices[0] = 0;
        o->vertices[1].blendIndices[0] = 1;
        wo = addWorld(o);
        // The unique pointer gives the tree up to the scene's table; the member tree is a plain
        // second pointer to it, so tests can change it or put it back.
        scene->worldBoneTrees[wo] = t.release();
        // Both clones get the same scale, turn and position, so a difference between their answers
        // can come only from the pose.
        for (int32_t n : {0, 1}) {
            EXPECT_EQ(callInt("int setCloneWO(int clone,int wo)", Args().i(0, n).i(1, wo)), 0);
            CloneSlot& c = scene->cloneSlots[n];
            c.scale[0] = c.scale[1] = c.scale[2] = 2;
            c.rotation[1] = 90;
            c.position[0] = 10;
        }
        // Clone 0 at key 1, clone 1 at key 0.
        callInt("int setCloneAnim(int clone,int key1,int key2,float t)", Args().i(0, 0).i(1, 1).i(2, 1).f(3, 0));
        callInt("int setCloneAnim(int clone,int key1,int key2,float t)", Args().i(0, 1).i(1, 0).i(2, 0).f(3, 0));
    }
    // The clones are reset while the scene still exists, before the base class takes its own
    // objects down.
    void TearDown() override {
        clonesResetAll(scene.get());
        SceneObjects::TearDown();
    }
    static Vec3 vec(const Floats& f) { return {f.f[0], f.f[1], f.f[2]}; }
    static void expectNear(const Vec3& got, const Vec3& want, const std::string& what) {
        EXPECT_NEAR(got.x, want.x, 1e-4) << what;
        EXPECT_NEAR(got.y, want.y, 1e-4) << what;
        EXPECT_NEAR(got.z, want.z, 1e-4) << what;
    }
    // Checks for a result of 0 and returns the vector. A refused pivot also returns 0, so the
    // refusal tests call the row themselves and look at whether the vector was written.
    static Vec3 query(const char* declaration, int32_t clone, int32_t pivot) {
        Floats p;
        EXPECT_EQ(callInt(declaration, Args().i(0, clone).i(1, pivot).vec(2, p.f)), 0) << declaration;
        return vec(p);
    }

    BoneTree* tree = nullptr;
    int32_t wo = -1;
};

const char* const POSITION = "int getClonePositionPivotBone(int clone,int pivot,vector p)";
const char* const POSITION_N = "int getClonePositionPivotBoneN(int clone,int pivot,vector p)";
const char* const ROTATION = "int getCloneRotationPivotBone(int clone,int pivot,vector r)";
const char* const XYZ = "int getXYZPivotBonesTreeClone(int clone,int pivot,vector p)";

// Bone 1's pivot (0, 1, 0) turned by the root to (1, 0, 0), scaled to (2, 0, 0), turned about y to
// (0, 0, 2), moved to (10, 0, 2). Its rotation Rz(90) Ry(90) is E(-90, 0, 90).
TEST_F(CloneBones, TheHandWorkedArm) {
    expectNear(query(POSITION, 0, 1), {10, 0, 2}, "position");
    // This row reaches the same joint by walking the chain of bones, so it has to agree with the
    // position row above.
    expectNear(query(XYZ, 0, 1), {10, 0, 2}, "chain joint");
    expectNear(query(ROTATION, 0, 1), {-90, 0, 90}, "rotation");
    // Tree space stops before the clone's placement: the turned pivot (1, 0, 0), without the scale
    // of 2 or the move to x = 10.
    expectNear(query("int getLocalXYZPivotBonesTreeClone(int clone,int pivot,vector p)", 0, 1), {1, 0, 0}, "tree space");
    // Bone 1 points from the root's pivot to its own.
    expectNear(query("int getLocalOrientationPivotBonesTreeClone(int clone,int pivot,vector p)", 0, 1), {1, 0, 0},
               "local orientation");
    expectNear(query("int getEulersPivotBonesTreeClone(int clone,int pivot,vector p)", 0, 0), {0, 0, 90},
               "the root's own angles");
    expectNear(query("int getOrientationEulersPivotBonesTreeClone(int clone,int pivot,vector p)", 0, 1), {0, 0, 90},
               "bone 1's matrix from the identity");
    Floats p, r;
    EXPECT_EQ(callInt("int getCloneTransformationPivotBone(int clone,int pivot,vector p,vector r)",
                      Args().i(0, 0).i(1, 1).vec(2, p.f).vec(3, r.f)),
              0);
    expectNear(vec(p), {10, 0, 2}, "transformation p");
    expectNear(vec(r), {-90, 0, 90}, "transformation r");

    // The clone's last world matrix: its placement one unit further along x.
    Mat4 w;
    // The matrix is built by hand because no draw fills it here. Its x of 11, against the slot's
    // position of 10, shows whether a row reads this stored matrix or works from the position.
    mat4Identity(w);
    // The order matters: scale, then turn, then move. Moving first would let the scale and the
    // turn act on the 11 as well.
    mat4Scale(w, 2, 2, 2);
    mat4RotateEulerDeg(w, 0, 90, 0);
    mat4AddTranslation(w, 11, 0, 0);
    std::memcpy(scene->cloneSlots[0].worldMatrix, w.m, sizeof w.m);
    // (1, 0, 0) scaled by 2 and turned about y gives (0, 0, 2); had the translation taken part, x
    // would be 11.
    expectNear(query("int getOrientationPivotBonesTreeClone(int clone,int pivot,vector p)", 0, 1), {0, 0, 2},
               "(1, 0, 0) turned by the world matrix's 3 x 3");
    Floats m;
    EXPECT_EQ(callInt("int getMatrixPivotBonesTreeClone(int clone,int pivot,matrix m)", Args().i(0, 0).i(1, 1).vec(2, m.f)), 0);
    EXPECT_NEAR(m.f[3], 11, 1e-4) << "script matrices keep the translation in 3, 7, 11";
    // The bone's turn is about the root's pivot at the origin and adds no translation, so the
    // clone's own (11, 0, 0) is all that remains.
    EXPECT_NEAR(m.f[11], 0, 1e-4);
    EXPECT_EQ(callInt("int getLocalMatrixPivotBonesTreeClone(int clone,int pivot,matrix m)", Args().i(0, 0).i(1, 1).vec(2, m.f)), 0);
    // The root's turn takes y to x, which puts the 1 in row 1, column 0 of the engine's matrix;
    // the script's layout is the transpose.
    EXPECT_NEAR(m.f[1], 1, 1e-4) << "Rz(90): engine element 4 is script element 1";
    EXPECT_NEAR(m.f[3], 0, 1e-4);
}

// The N variants keep the tree's current pose; the plain ones pose from their own clone first.
TEST_F(CloneBones, PosingVariantsAndTwoPairs) {
    expectNear(query(POSITION, 0, 1), {10, 0, 2}, "clone 0 posed");
    // Clone 1 stands at key 0, so this leaves the shared tree straight, and the N query for clone
    // 0 that follows reads that pose.
    EXPECT_EQ(callInt("int setCloneBonesPose(int clone)", Args().i(0, 1)), 0);
    expectNear(query(POSITION_N, 0, 1), {10, 2, 0}, "the pose clone 1 left: (0, 1, 0) scaled, turned about y");
    expectNear(query(POSITION, 0, 1), {10, 0, 2}, "posed again from clone 0");
    // The line above posed the tree from clone 0. Both clones have the same placement, so the
    // unposed read for clone 1 gives clone 0's answer.
    expectNear(query(POSITION_N, 1, 1), {10, 0, 2}, "clone 1 read in clone 0's pose");
    expectNear(query(POSITION, 1, 1), {10, 2, 0}, "clone 1's own");

    // Two pairs: the first pair at key 0, the second at key 1, blended all the way to the second.
    callInt("int setCloneAnimTwo(int clone,int key1,int key2,float t1,int sndkey1,int sndkey2,float t2,float t)",
            Args().i(0, 1).i(1, 0).i(2, 0).f(3, 0).i(4, 1).i(5, 1).f(6, 0).f(7, 1));
    EXPECT_EQ(callInt("int setCloneBonesPose(int clone)", Args().i(0, 0)), 0);
    // With the blend t at 1 the second pair, key 1, decides alone, so clone 1 now answers as clone
    // 0 does. Both rows pose the clone themselves and have to know the two-pair form.
    for (const char* d : {POSITION, XYZ}) expectNear(query(d, 1, 1), {10, 0, 2}, d);
}

// Pivots outside 0 .. count - 1 write nothing; the PivotBone rows read the count the tree caches,
// the BonesTreeClone rows count each time; a root bone has no orientation.
TEST_F(CloneBones, RefusedPivotsWriteNothing) {
    for (const char* d : {POSITION, POSITION_N, ROTATION, XYZ, "int getLocalXYZPivotBonesTreeClone(int clone,int pivot,vector p)",
                          "int getEulersPivotBonesTreeClone(int clone,int pivot,vector p)",
                          "int getOrientationEulersPivotBonesTreeClone(int clone,int pivot,vector p)"})
        for (int32_t pivot : {-1, 2}) {
            Floats p;
            // A pivot out of range still returns 0, so the untouched vector is the sign of the
            // refusal.
            EXPECT_EQ(callInt(d, Args().i(0, 0).i(1, pivot).vec(2, p.f)), 0) << d;
            EXPECT_TRUE(p.untouched()) << d << " " << pivot;
        }
    // Orientation runs from the parent's pivot to the bone's own, and bone 0 has no parent, so the
    // vector is left as it was.
    for (const char* d : {"int getLocalOrientationPivotBonesTreeClone(int clone,int pivot,vector p)",
                          "int getOrientationPivotBonesTreeClone(int clone,int pivot,vector p)"}) {
        Floats p;
        EXPECT_EQ(callInt(d, Args().i(0, 0).i(1, 0).vec(2, p.f)), 0) << d;
        EXPECT_TRUE(p.untouched()) << d;
    }
    EXPECT_EQ(tree->boneCountCache, 2);
    // With the cached count lowered to 1, pivot 1 is out of range for the rows that read the cache
    // but still valid for those that count the bones.
    tree->boneCountCache = 1;
    Floats p;
    EXPECT_EQ(callInt(POSITION, Args().i(0, 0).i(1, 1).vec(2, p.f)), 0);
    EXPECT_TRUE(p.untouched()) << "the cached count";
    expectNear(query(XYZ, 0, 1), {10, 0, 2}, "counted again");
    // A clone whose source has no tree, and clone numbers outside the table.
    scene->worldBoneTrees[wo] = nullptr;
    // Without a tree the vector rows return 0 and write nothing, while the name lookup returns -1.
    // The same p serves the whole run of checks, as it has stayed untouched so far.
    EXPECT_EQ(callInt(POSITION, Args().i(0, 0).i(1, 1).vec(2, p.f)), 0);
    EXPECT_EQ(callInt(XYZ, Args().i(0, 0).i(1, 1).vec(2, p.f)), 0);
    EXPECT_EQ(callInt("int getCloneIndexBoneByName(int clone,char *name)", Args().i(0, 0)), -1);
    EXPECT_TRUE(p.untouched());
    // The saved pointer puts the tree back, so the -1 results below come from the clone number and
    // not from a tree that is absent.
    scene->worldBoneTrees[wo] = tree;
    // 16384 is the first number past the clone table. A bad clone number returns -1, unlike a bad
    // pivot, which returns 0.
    EXPECT_EQ(callInt(POSITION, Args().i(0, 16384).i(1, 1).vec(2, p.f)), -1);
    EXPECT_EQ(callInt(XYZ, Args().i(0, -1).i(1, 1).vec(2, p.f)), -1);
    EXPECT_TRUE(p.untouched());
}

TEST_F(CloneBones, NodeEulersVerticesAndNames) {
    // The angles start at zero and only z is set; p and r start out marked, so the checks see
    // values the row wrote.
    Floats eul(0.0f), p, r;
    eul.f[2] = 90;
    // The root turned through the row, read without posing.
    EXPECT_EQ(callInt("int setCloneBonesNodeEulers(int clone,int node,vector eul,vector p,vector r)",
                      Args().i(0, 1).i(1, 0).vec(2, eul.f).vec(3, p.f).vec(4, r.f)),
              0);
    expectNear(vec(p), {10, 0, 0}, "the root's pivot stays at the origin");
    // Clone 1 is at key 0, where the root is not turned, so the 90 about z comes from the angles
    // passed in.
    expectNear(vec(r), {-90, 0, 90}, "root rotation");
    // The angles are written into the shared tree and stay there, so the vertex queries for clone
    // 0 below can use them.
    EXPECT_FLOAT_EQ(tree->ownedBones[0]->angles.z, 90.0f);

    // Vertex 1 moves with bone 1; p is cleared before a refusal.
    expectNear(query("int getClonePositionVertexBoneBase(int clone,int nv,vector p)", 0, 1), {2, 0, 0}, "tree space");
    // Vertex 1 goes from (0, 2, 0) to (2, 0, 0) with the bone, to (4, 0, 0) by the scale, to (0,
    // 0, 4) by the turn and then to x = 10.
    expectNear(query("int getClonePositionVertexBone(int clone,int nv,vector p)", 0, 1), {10, 0, 4}, "placed");
    // Vertex 2 is one past the last. Here the refusal leaves zeros behind, where the pivot rows
    // leave the vector alone.
    expectNear(query("int getClonePositionVertexBone(int clone,int nv,vector p)", 0, 2), {0, 0, 0}, "past the vertices");
    EXPECT_EQ(callInt("int getCloneNbVerticesBone(int clone)", Args().i(0, 0)), 2);
    // An added-object clone reads the world object of the same number.
    addAdded(object("added", {{1, 0, 0}}));
    EXPECT_EQ(callInt("int setCloneWOAsAdditionnal(int clone,int add)", Args().i(0, 2).i(1, 0)), 0);
    // The added object has one vertex, so the answer of 2 is the arm's count.
    EXPECT_EQ(callInt("int getCloneNbVerticesBone(int clone)", Args().i(0, 2)), 2);
    EXPECT_EQ(callInt("int getCloneNbPivots(int clone)", Args().i(0, 2)), 0);

    auto byName = [](std::string name) {
        return callInt("int getCloneIndexBoneByName(int clone,char *name)",
                       Args().i(0, 0).text(1, name.data(), int32_t(name.size() + 1)));
    };
    // Bone 1 gets a name and the root's is emptied: an unnamed bone is found as "node" and its
    // number, while "node1" fails because bone 1 has a name.
    std::strcpy(scene->worldBoneTrees[wo]->ownedBones[1]->name, "Hand");
    scene->worldBoneTrees[wo]->ownedBones[0]->name[0] = 0;
    EXPECT_EQ(byName("Hand"), 1);
    EXPECT_EQ(byName("hand"), -1) << "case counts";
    EXPECT_EQ(byName("node0"), 0) << "a bone without a name";
    EXPECT_EQ(byName("node1"), -1);
}

TEST_F(CloneBones, DeformableBonePropsShowAndHide) {
    for (int32_t i = 0; i < 4; ++i) addAdded(object("prop", {{1, 0, 0}}));
    scene->deformableCount = 2;
    // The pair is a first object and an end that is not included: {1, 3} covers added objects 1
    // and 2, so 0 and 3 keep their flag.
    scene->deformableProps[1] = {1, 3};
    EXPECT_EQ(callInt("int setDrawBonesDeformable(int d,int onoff)", Args().i(0, 1).i(1, 0)), 0);
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(scene->objectFlagsA[i], i == 1 || i == 2 ? 0 : 1) << i;
    // Number 2 equals the count and is therefore one past the last valid entry.
    EXPECT_EQ(callInt("int setDrawBonesDeformable(int d,int onoff)", Args().i(0, 2).i(1, 0)), -1);
    EXPECT_EQ(callInt("int setDrawCloneBonesDeformable(int clone,int onoff)", Args().i(0, 0).i(1, 1)), -1)
        << "never made deformable";
    // The clone row goes through these two fields: the flag must be set, and the number chooses
    // the entry, here the same range 1 to 2 hidden above.
    scene->cloneSlots[0].deformable = 1;
    scene->cloneSlots[0].deformableNumber = 1;
    EXPECT_EQ(callInt("int setDrawCloneBonesDeformable(int clone,int onoff)", Args().i(0, 0).i(1, 1)), 0);
    EXPECT_EQ(scene->objectFlagsA[2], 1);
}

}  // namespace clone_bone_tests
