// The key-frame rows (keys of the main store, the interpolations at whole keys, the playback
// switches, the animated readers, skin samples and morph slots) and the detail rows (test flags,
// deferring switches, texture-detail votes and polls, the high-quality switch).

#include "../scene_object_fixture.h"
#include "bone_fixtures.h"

#include "builtins/scene/scene_handlers.h"
#include "builtins/scene/effects/script_effects.h"
#include "foundation/maths/crt_random.h"
#include "player/frame/keyframe_store.h"
#include "scene/anim_slots.h"
#include "scene/textures/detail_streaming.h"
#include "scene/secondary/secondary_build.h"
#include "scene/scene_context.h"
#include "scene/textures/texture_images.h"
#include "player/window/view_camera.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string>

namespace keyframe_detail_tests {

using Args = BuiltinArgs;

// Gives each test a main key-frame store with keys 0 to 3, one world object (wo) and one added
// object (add). The store and the animation offsets are globals, so TearDown has to undo what a
// test leaves in them.
class Keyframes : public SceneObjects {
protected:
    void SetUp() override {
        SceneObjects::SetUp();
        // Must be read before the allocation below, as TearDown puts this value back after freeing
        // the key arrays.
        keptLast = mainKeyframeStore.lastKey;
        ASSERT_TRUE(keyframeStoreAllocate(3));
        // Cleared so that a cut mark found later was set by the test itself.
        for (int32_t k = 0; k < 4; ++k) mainKeyframeStore.cut[k] = 0;
        scene->keyframes = &mainKeyframeStore;
        wo = addWorld(object("pole", {{1, 2, 3}}));
        add = addAdded(object("box", {{0, 0, 0}}));
    }
    void TearDown() override {
        keyframeFreeKeyArrays(mainKeyframeStore);
        for (int32_t k = 0; k < 4; ++k) mainKeyframeStore.cut[k] = 0;
        mainKeyframeStore.lastKey = keptLast;
        animationOffsetPosition = animationOffsetRotation = Vec3{};
        SceneObjects::TearDown();
    }
    static Vec3 vec(const Floats& f) { return {f.f[0], f.f[1], f.f[2]}; }
    static void expectNear(const Vec3& got, const Vec3& want, const std::string& what, float eps = 1e-4f) {
        EXPECT_NEAR(got.x, want.x, eps) << what;
        EXPECT_NEAR(got.y, want.y, eps) << what;
        EXPECT_NEAR(got.z, want.z, eps) << what;
    }
    // args and name are taken by value: the row needs a writable text, and the copy lives until
    // callInt returns. k is the argument number the name goes to; the caller fills the others.
    static int32_t named(const char* declaration, Args args, int k, std::string name) {
        args.text(k, name.data(), int32_t(name.size() + 1));
        return callInt(declaration, args);
    }

    int32_t keptLast = 0, wo = -1, add = -1;
};

TEST_F(Keyframes, EveryRowIsRegistered) {
    for (const BuiltinRowList& list : {keyframeBuiltinRows(), detailBuiltinRows()})
        for (int32_t i = 0; i < list.intCount; ++i) expectRowsRegistered(list.intRows[i].declaration);
}

// Writes go to the main store whatever scene is current and mark cuts; keys past lastKey, negative
// keys, objects past the slots and a store without arrays are refused with nothing written.
TEST_F(Keyframes, KeysWrittenAndReadBackAndRefusedOutsideTheStore) {
    KeyframeStore& store = mainKeyframeStore;
    // With no store on the scene, a row that went through the scene instead of the main store
    // would fail the checks below.
    scene->keyframes = nullptr;
    // Set to something other than zero so that the reset done by setAnimCamera on the same key can
    // be seen.
    store.targetOffsetKeys[2] = {5, 5, 5};
    EXPECT_EQ(callInt("int setAnimCamera(int key,float x,float y,float z)", Args().i(0, 2).f(1, 1).f(2, 2).f(3, 3)), 0);
    EXPECT_EQ(store.cut[2], 1);
    expectNear(store.targetOffsetKeys[2], {0, 0, 0}, "follow offset");
    Floats v;
    callInt("int getAnimCamera(int key,vector v)", Args().i(0, 2).vec(1, v.f));
    expectNear(vec(v), {1, 2, 3}, "camera key");
    callInt("int setAnimTarget(int key,float x,float y,float z)", Args().i(0, 1).f(1, 4).f(2, 5).f(3, 6));
    callInt("int getAnimTarget(int key,vector v)", Args().i(0, 1).vec(1, v.f));
    expectNear(vec(v), {4, 5, 6}, "target key");

    // Each setter is paired with the getter for the same array, so a value that lands in the wrong
    // one of the four is not read back.
    const struct {
        const char* set;
        const char* get;
    } rows[] = {
        {"int setAnimPositions(int key,int nobj,float x,float y,float z)", "int getAnimPositions(int key,int nobj,vector v)"},
        {"int setAnimPositionsAdded(int key,int nobj,float x,float y,float z)",
         "int getAnimPositionsAdded(int key,int nobj,vector v)"},
        {"int setAnimRotations(int key,int nobj,float x,float y,float z)", "int getAnimRotations(int key,int nobj,vector v)"},
        {"int setAnimRotationsAdded(int key,int nobj,float x,float y,float z)",
         "int getAnimRotationsAdded(int key,int nobj,vector v)"},
    };
    for (const auto& r : rows) {
        store.cut[3] = 0;
        EXPECT_EQ(callInt(r.set, Args().i(0, 3).i(1, 9).f(2, 7).f(3, 8).f(4, 9)), 0) << r.set;
        EXPECT_EQ(store.cut[3], 1) << r.set;
        Floats got;
        callInt(r.get, Args().i(0, 3).i(1, 9).vec(2, got.f));
        expectNear(vec(got), {7, 8, 9}, r.get);
        // In each pair only one index is bad, by one step: key 4 follows the last key 3, and
        // object 8192 follows the last slot 8191. The other index is valid, so it cannot be the
        // cause of the refusal.
        for (auto [key, n] : {std::pair{4, 9}, {-1, 9}, {3, 8192}, {3, -1}}) {
            store.cut[4] = 0;
            EXPECT_EQ(callInt(r.set, Args().i(0, key).i(1, n).f(2, 1).f(3, 1).f(4, 1)), 0);
            Floats untouched;
            // A refused read answers 0 just like a good one; only the untouched vector shows that
            // nothing was written.
            EXPECT_EQ(callInt(r.get, Args().i(0, key).i(1, n).vec(2, untouched.f)), 0);
            EXPECT_TRUE(untouched.untouched()) << r.get << " " << key << " " << n;
        }
        EXPECT_EQ(store.cut[4], 0);
    }
    EXPECT_EQ(callInt("int setAnimMorphKey(int key,int nobj,int val)", Args().i(0, 1).i(1, 9).i(2, 6)), 0);
    // The arrays are indexed by object and then key, the reverse of the row's arguments, and the
    // int value is held as a float.
    EXPECT_EQ(store.keyArrays.addedMorphKey[9][1], 6.0f);
    // An object row without arrays.
    store.keyArrays.worldPosition[9].clear();
    Floats untouched;
    callInt("int getAnimPositions(int key,int nobj,vector v)", Args().i(0, 3).i(1, 9).vec(2, untouched.f));
    EXPECT_TRUE(untouched.untouched());

    // The readers use the current scene's store: none here.
    Floats none;
    EXPECT_EQ(callInt("int positionAnimWorldObjectAdded(int add,int key,vector res)", Args().i(0, 9).i(1, 3).vec(2, none.f)), 0);
    EXPECT_TRUE(none.untouched());
    scene->keyframes = &store;
    // Reads what the setAnimPositionsAdded round stored for object 9 at key 3; the array cleared
    // above belongs to the world objects, not the added ones.
    callInt("int positionAnimWorldObjectAdded(int add,int key,vector res)", Args().i(0, 9).i(1, 3).vec(2, none.f));
    expectNear(vec(none), {7, 8, 9}, "the reader on the scene's store");

    // The speed is cut towards zero, not rounded down: -2.9 becomes -2, where a floor would give
    // -3.
    for (auto [speed, want] : {std::pair{2.9f, 2}, {-2.9f, -2}, {0.5f, 0}}) {
        callInt("int setAnimSpeed(float speed)", Args().f(0, speed));
        EXPECT_EQ(store.speed, want) << speed;
    }
    // 3e10 is above the largest 32-bit int, about 2.1e9, and the speed stays at the 0 left by the
    // last round above.
    callInt("int setAnimSpeed(float speed)", Args().f(0, 3e10f));
    EXPECT_EQ(store.speed, 0) << "a speed no int holds is refused";
    store.speed = 10;
}

// t is cut to a whole key: 0.99 stays on key k1, 1.0 reaches k2; a key written by a row is a cut,
// so the pair plays as a hold on k1.
TEST_F(Keyframes, InterpolationAtWholeKeysAndWrittenKeysAsHolds) {
    KeyframeStore& store = mainKeyframeStore;
    // Written straight into the arrays, which leaves the cut marks at 0. Going through
    // setAnimPositions would mark the keys as cuts and turn the pair into a hold.
    store.keyArrays.worldPosition[wo][0] = {0, 0, 0};
    store.keyArrays.worldPosition[wo][1] = {10, 0, 0};
    const char* const ROW = "int interpolationAnimWorldObject(int wo,int k1,int k2,float t)";
    for (auto [t, want] : {std::pair{0.99f, 0.0f}, {1.0f, 10.0f}, {0.5f, 0.0f}}) {
        EXPECT_EQ(callInt(ROW, Args().i(0, wo).i(1, 0).i(2, 1).f(3, t)), 0);
        EXPECT_EQ(scene->worldObjects[wo]->position.x, want) << t;
    }
    // Goes through the row this time, so key 0 gets x = 2 and a cut mark. With t = 1 the object
    // then stays at 2 instead of reaching the 10 of key 1.
    callInt("int setAnimPositions(int key,int nobj,float x,float y,float z)", Args().i(0, 0).i(1, wo).f(2, 2).f(3, 0).f(4, 0));
    callInt(ROW, Args().i(0, wo).i(1, 0).i(2, 1).f(3, 1.0f));
    EXPECT_EQ(scene->worldObjects[wo]->position.x, 2.0f) << "a cut holds key 0";
    EXPECT_EQ(callInt(ROW, Args().i(0, 55).i(1, 0).i(2, 1).f(3, 1.0f)), 0);

    // Cut marks belong to a key, not to an object, so the mark left by the row above would also
    // hold the camera on key 0.
    store.cut[0] = 0;
    store.cameraKeys[0] = {0, 0, 0};
    store.cameraKeys[1] = {0, 4, 0};
    for (auto [t, want] : {std::pair{0.99f, 0.0f}, {1.0f, 4.0f}}) {
        callInt("int interpolationAnimCamera(int k1,int k2,float t)", Args().i(0, 0).i(1, 1).f(2, t));
        EXPECT_EQ(viewCamera.eye.y, want) << t;
    }
    store.keyArrays.addedPosition[add][2] = {0, 0, 6};
    callInt("int interpolationAnimWorldObjectAdded(int add,int k1,int k2,float t)", Args().i(0, add).i(1, 1).i(2, 2).f(3, 1.0f));
    // An added object is placed through its matrix: the row switches it to mode 512 and puts the z
    // of key 2 into element 14, leaving the caller nothing to rebuild.
    EXPECT_EQ(scene->addedObjects[add]->transformMode, 512);
    EXPECT_EQ(scene->addedObjects[add]->worldMatrix.m[14], 6.0f);
}

TEST_F(Keyframes, PlaybackSwitchesAndModeBytes) {
    const char* const ON = "int toggleAddedAnim(int n,int on)";
    const char* const ROT = "int toggleAddedAnimRotation(int n,int on)";
    const char* const IS = "int isAddedAnimated(int add)";
    // Switching rotation off turns mode 1 into 111, and switching it on again does not bring 1
    // back; only toggleAddedAnim does. On an object that is not animated the rotation switch
    // leaves 0. The mode is one byte, so 300 is kept as 300 - 256 = 44.
    const std::pair<const char*, int32_t> steps[] = {{ON, 1}, {ROT, 0}, {ROT, 1}, {ON, 1}, {ON, 0}, {ROT, 0}, {ON, 300}};
    const int32_t want[] = {1, 111, 111, 1, 0, 0, 44};
    for (size_t i = 0; i < std::size(steps); ++i) {
        callInt(steps[i].first, Args().i(0, add).i(1, steps[i].second));
        EXPECT_EQ(callInt(IS, Args().i(0, add)), want[i]) << i;
    }
    callInt("int toggleWorldAnim(int n,int on)", Args().i(0, wo).i(1, 1));
    EXPECT_EQ(callInt("int isWorldAnimated(int wo)", Args().i(0, wo)), 1);
    EXPECT_EQ(callInt("int isWorldAnimated(int wo)", Args().i(0, 77)), 0);
    // 9 is a value none of these calls would store, so a write to the empty slot would show.
    scene->addedAnimMode[77] = 9;
    callInt(ON, Args().i(0, 77).i(1, 1));
    EXPECT_EQ(scene->addedAnimMode[77], 9) << "no object there";

    // The scene keeps the opposite flag: 0 disables animation, and a nonzero toggle such as 5
    // enables it just as 1 does.
    for (auto [toggle, disabled] : {std::pair{0, 1}, {5, 0}, {0, 1}, {1, 0}}) {
        callInt("int activateAnimation(int toggle)", Args().i(0, toggle));
        EXPECT_EQ(scene->animationDisabled, disabled) << toggle;
    }
    callInt("int globalAnimationCoo(float x,float y,float z)", Args().f(0, 1).f(1, 2).f(2, 3));
    callInt("int globalAnimationRot(float x,float y,float z)", Args().f(0, 4).f(1, 5).f(2, 6));
    expectNear(animationOffsetPosition, {1, 2, 3}, "position offset");
    expectNear(animationOffsetRotation, {4, 5, 6}, "rotation offset");
}

// The Matrix rows read the present matrix whatever the key; the script's matrix is the transpose.
TEST_F(Keyframes, AnimatedMatricesAndOrientations) {
    MeshObject* o = scene->addedObjects[add];
    mat4InitIdentity(o->worldMatrix);
    mat4RotateEulerDeg(o->worldMatrix, 0, 30, 0);
    mat4AddTranslation(o->worldMatrix, 4, 5, 6);
    // Differs from the matrix translation (4, 5, 6), so the checks can tell which of the two a row
    // read.
    o->position = {1, 1, 1};
    for (int32_t key : {0, 3, 999}) {
        Floats e, p;
        callInt("int orientationMatrixAnimWorldObjectAdded(int add,int key,vector res)", Args().i(0, add).i(1, key).vec(2, e.f));
        callInt("int positionMatrixAnimWorldObjectAdded(int add,int key,vector res)", Args().i(0, add).i(1, key).vec(2, p.f));
        expectNear(vec(e), {0, 30, 0}, "orientation", 1e-3f);
        expectNear(vec(p), {4, 5, 6}, "position");
    }
    Floats pos;
    callInt("int getPositionAnimAdded(int add,vector v)", Args().i(0, add).vec(1, pos.f));
    expectNear(vec(pos), {1, 1, 1}, "not placed by its matrix");
    o->transformMode = 512;
    callInt("int getPositionAnimAdded(int add,vector v)", Args().i(0, add).vec(1, pos.f));
    expectNear(vec(pos), {4, 5, 6}, "placed by its matrix");
    Floats m;
    callInt("int getMatrixAnimAdded(int add,matrix m)", Args().i(0, add).vec(1, m.f));
    // The engine keeps the translation in elements 12 to 14; in the script's transposed matrix it
    // is in 3, 7 and 11. Element 2 against 8 checks the rotation part too, since those two have
    // opposite signs in a turn about y.
    EXPECT_EQ(m.f[3], 4.0f);
    EXPECT_EQ(m.f[7], 5.0f);
    EXPECT_EQ(m.f[11], 6.0f);
    EXPECT_NEAR(m.f[2], o->worldMatrix.m[8], 1e-6f);
    callInt("int drawAddedAnimMatrix(int add)", Args().i(0, add));
    EXPECT_EQ(immediateDrawState.matrix.m[13], 5.0f);
    // The immediate draw matrix is global and drawAddedAnimMatrix has just overwritten it, so it
    // goes back to the identity for later tests.
    mat4InitIdentity(immediateDrawState.matrix);

    // A 90-degree turn about y from the rotation key, then a 90-degree one about x from the
    // orientation key.
    KeyframeStore& store = mainKeyframeStore;
    store.keyArrays.addedRotation[add][1] = {0, 90, 0};
    // The half angle of a 90-degree turn is 45 degrees, whose sine and cosine are both the square
    // root of 0.5.
    const float h = std::sqrt(0.5f);
    store.keyArrays.addedOrientation[add][1] = Quat{h, h, 0, 0};
    Floats e;
    callInt("int orientationAnimWorldObjectAdded(int add,int key,vector res)", Args().i(0, add).i(1, 1).vec(2, e.f));
    // Different Euler angles can describe one rotation, so the returned angles are not compared
    // directly. They are turned back into a matrix and checked against the product of the two key
    // rotations.
    Mat4 a, b, both, back;
    mat4InitIdentity(a);
    mat4RotateEulerDeg(a, 0, 90, 0);
    mat4InitIdentity(b);
    mat4MulQuat(b, store.keyArrays.addedOrientation[add][1]);
    mat4Multiply(both, a, b);
    mat4InitIdentity(back);
    mat4RotateEulerDeg(back, e.f[0], e.f[1], e.f[2]);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(back.m[i], both.m[i], 1e-4f) << i;
    // Without this, a row that ignored the orientation key could go unnoticed if the combined
    // matrix happened to equal the rotation key's own.
    EXPECT_GT(std::fabs(both.m[4] - a.m[4]) + std::fabs(both.m[6] - a.m[6]), 0.5f) << "the orientation key counts";
}

TEST_F(Keyframes, MorphSlotsTargetTheHighestNameMatch) {
    // animSlots is global, so the slot is saved here and put back at the end of the test.
    const AnimSlot kept = animSlots[6];
    // Two names contain "crowd", and the match with the higher index must win. "nobody" is added
    // last so that simply taking the newest object would fail.
    addAdded(object("crowd one"));
    const int32_t last = addAdded(object("the crowd"));
    addAdded(object("nobody"));
    EXPECT_EQ(named("int resetMorphAnim(int n,char * name,float speed)", Args().i(0, 6).f(2, 1.5f), 1, "crowd"), 0);
    EXPECT_EQ(animSlots[6].object, last);
    EXPECT_EQ(animSlots[6].flags, ANIM_MORPH);
    EXPECT_EQ(animSlots[6].speed, 1.5f);
    // Entry 63 is the last of the slot's parts, so the reset is seen to reach the end of the
    // array.
    EXPECT_EQ(animSlots[6].partZoomKey2[63], -1);
    // Each call appends one segment instead of replacing the last. The start morph key goes to
    // partZoomKey1, 5 for the second segment, and the loop flag is stored as 1.0 or -1.0.
    callInt("int setMorphAnim(int n,int k1,int k2,int ka1,int ka2,int loop)", Args().i(0, 6).i(1, 0).i(2, 10).i(3, 2).i(4, 5).i(5, 1));
    callInt("int setMorphAnim(int n,int k1,int k2,int ka1,int ka2,int loop)", Args().i(0, 6).i(1, 10).i(2, 20).i(3, 5).i(4, 1).i(5, 0));
    EXPECT_EQ(animSlots[6].segmentCount, 2);
    EXPECT_EQ(animSlots[6].partZoomKey1[1], 5);
    EXPECT_EQ(animSlots[6].partZoom1[0], 1.0f);
    EXPECT_EQ(animSlots[6].partZoom1[1], -1.0f);
    // Sets the count to full directly, which reaches the limit without 64 calls.
    animSlots[6].segmentCount = ANIM_SLOT_PARTS;
    EXPECT_EQ(callInt("int setMorphAnim(int n,int k1,int k2,int ka1,int ka2,int loop)", Args().i(0, 6).i(1, 99)), 0);
    EXPECT_EQ(animSlots[6].segmentCount, ANIM_SLOT_PARTS) << "a 65th entry is refused";
    EXPECT_EQ(named("int resetMorphAnim(int n,char * name,float speed)", Args().i(0, 6).f(2, 1), 1, "zzz"), 0);
    // When no name matches, the slot is reset all the same and loses its former target.
    EXPECT_EQ(animSlots[6].object, -1);
    animSlots[6] = kept;
}

// The vertex by its first blend bone, else between two morph keys, else (0, 0, 0); the random
// sample draws the bone, the child and the fraction in that order.
TEST_F(Keyframes, SkinSamples) {
    // The first list gives the parents: bone 0 is the root, bone 1 its child, and bones 2 and 3
    // are children of bone 1. The second list gives the pivots.
    TreePtr t = makeTree({-1, 0, 1, 1}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 2, 0}});
    // Only key 1 of bone 1 has a turn, so key 0 gives the rest pose.
    t->ownedBones[1]->keyAngles[1] = {0, 0, 90};
    MeshObject* o = object("arm", {{2, 0, 0}, {0, 0, 0}});
    o->vertices[0].blendIndices[0] = 1;
    const int32_t tree = addWorld(o);
    // release() gives up ownership, so the tree is not deleted when t goes out of scope while the
    // scene still points to it.
    scene->worldBoneTrees[tree] = t.release();
    const char* const COO = "int getAnimWorldVertexCoo(int wo,int nv,int k1,int k2,float t,vector res)";
    Floats r;
    // Vertex 0 is at (2, 0, 0), one unit in x from the pivot (1, 0, 0). The turn takes that unit
    // to -y, which gives (1, -1, 0).
    callInt(COO, Args().i(0, tree).i(1, 0).i(2, 1).i(3, 1).f(4, 0).vec(5, r.f));
    expectNear(vec(r), {1, -1, 0}, "turned 90 degrees about bone 1's pivot (z: x towards -y)");
    Floats untouched;
    callInt(COO, Args().i(0, tree).i(1, 2).i(2, 1).i(3, 1).f(4, 0).vec(5, untouched.f));
    EXPECT_TRUE(untouched.untouched()) << "no vertex 2";

    MeshObject* morph = object("morph", {{0, 0, 0}});
    morph->morphKeyCount = 2;
    for (int32_t k = 0; k < 2; ++k) {
        // One entry for the single vertex, at x = 0 in key 0 and x = 4 in key 1, so t = 0.25 gives
        // x = 1.
        morph->morphKeys[k] = new MorphKeyEntry[1]{};
        morph->morphKeys[k][0].position = {float(4 * k), 0, 0};
    }
    const int32_t m = addWorld(morph);
    callInt(COO, Args().i(0, m).i(1, 0).i(2, 0).i(3, 1).f(4, 0.25f).vec(5, r.f));
    expectNear(vec(r), {1, 0, 0}, "a quarter of the way between the morph keys");
    Floats zero;
    // The pole's vertex is stored at (1, 2, 3), so the zeros show that the stored position is not
    // used as a fallback.
    callInt(COO, Args().i(0, wo).i(1, 0).i(2, 0).i(3, 1).f(4, 0.5f).vec(5, zero.f));
    expectNear(vec(zero), {0, 0, 0}, "neither");

    // crtSrand(1): 41 % 4 = bone 1; 18467 % 2 = its second child, bone 3; 6334 % 1000 = 0.334. At
    // key 0 every matrix is the identity: (1, 0, 0) + ((1, 2, 0) - (1, 0, 0)) x 0.334.
    const char* const RANDOM = "int getAnimWorldVertexRandomHomogeneCoo(int wo,int k1,int k2,float t,vector res)";
    // The seed fixes the whole sequence, and the second call goes on where the first one stopped.
    // A draw added between them would change the bone, child and fraction worked out in the
    // comments.
    crtSrand(1);
    callInt(RANDOM, Args().i(0, tree).i(1, 0).i(2, 0).f(3, 0).vec(4, r.f));
    expectNear(vec(r), {1, 0.668f, 0}, "bone 1 towards bone 3");
    // Next: 26500 % 4 = the root, 19169 % 1 = its only child, bone 1, 15724 % 1000 = 0.724; posed at
    // key 1 only bone 1 turns, and both pivots go through the root's matrix, the identity.
    callInt(RANDOM, Args().i(0, tree).i(1, 1).i(2, 1).f(3, 0).vec(4, r.f));
    expectNear(vec(r), {0.724f, 0, 0}, "the root towards bone 1");
    crtSrand(4);  // 51 % 4 = bone 3, a leaf
    // Key 1 turns bone 1, which would carry the pivot of bone 3 to (3, 0, 0); the expected (1, 2,
    // 0) shows that a leaf is not posed.
    callInt(RANDOM, Args().i(0, tree).i(1, 1).i(2, 1).f(3, 0).vec(4, r.f));
    expectNear(vec(r), {1, 2, 0}, "a leaf gives its pivot as stored");
    callInt(RANDOM, Args().i(0, wo).i(1, 0).i(2, 0).f(3, 0).vec(4, zero.f));
    expectNear(vec(zero), {0, 0, 0}, "no tree");
}

// --- detail

using Detail = SceneObjects;

TEST_F(Detail, TestFlagsAndDeferringSwitchesTakeOnlyTheirValues) {
    // Each entry holds the texture, the switch, the slot to look at and its expected flag. For -1
    // and 8192 the nearest real slot is checked, and 8191 is switched off only after 8192 has been
    // seen to leave it at 1.
    for (auto [nt, on, slot, want] : {std::array{5, 0, 5, 0}, {-1, 0, 0, 1}, {8192, 0, 8191, 1}, {8191, 0, 8191, 0}}) {
        EXPECT_EQ(callInt("int setTexturesTest(int nt,int on)", Args().i(0, nt).i(1, on)), 0);
        EXPECT_EQ(scene->textureCollides[slot], want) << nt;
    }
    const int32_t keptDefer = deferredTextureLoading, keptStart = deferredUploadStart;
    const char* const DEFER = "int sceneLoadActivateDeferring(int onoff)";
    const char* const START = "int sceneLoadDeferringStart(int onoff)";
    // The two rows work in opposite directions: 1 sets the deferring flag but clears the start
    // flag, and 0 does the reverse. 2 and -1 leave both flags as the round before set them.
    for (auto [onoff, defer, start] : {std::array{1, 1, 0}, {2, 1, 0}, {0, 0, 1}, {-1, 0, 1}, {1, 1, 0}}) {
        callInt(DEFER, Args().i(0, onoff));
        callInt(START, Args().i(0, onoff));
        EXPECT_EQ(deferredTextureLoading, defer) << onoff;
        EXPECT_EQ(deferredUploadStart, start) << onoff;
    }
    deferredTextureLoading = keptDefer;
    deferredUploadStart = keptStart;
    EXPECT_EQ(callInt("int sceneDeferring()"), 0) << "nothing pending";
}

// Slot 7 is already at full detail and its bump still decoding, so raising starts nothing (0) and
// lowering answers 1: a near object's vote keeps it up against a far one.
TEST_F(Detail, NearObjectsOutvoteFarOnesAndDecodedSlotsGoUp) {
    TextureSlot& slot = scene->textureSlots[7];
    slot.inUse = 1;
    slot.stateFlags = TEXTURE_OPTION_STREAM;
    slot.fullDetail = 1;
    scene->slotCountersB[7].store(DETAIL_DECODING);
    // Adds an object that uses texture slot 7 and stands at the given x. The distance comes from
    // the world matrix, so the translation is put there and not in the position.
    auto listing = [&](float x) {
        MeshObject* o = object("user");
        o->detailSlotCount = 1;
        o->detailSlots[0] = 7;
        mat4InitIdentity(o->worldMatrix);
        mat4AddTranslation(o->worldMatrix, x, 0, 0);
        return addAdded(o);
    };
    // With the test point at the origin and a radius of 10, the object at 100 votes for lowering
    // and the one added later at 3 votes for keeping the detail.
    const int32_t far = listing(100);
    float p[3] = {0, 0, 0};
    const char* const VOTE = "int processAddedTexturesDetails(vector p,float r)";
    EXPECT_EQ(callInt(VOTE, Args().vec(0, p).f(1, 10)), 1) << "only the far object: lowered";
    // The vote above lowered the slot, so full detail is set again before the near object joins.
    slot.fullDetail = 1;
    listing(3);
    EXPECT_EQ(callInt(VOTE, Args().vec(0, p).f(1, 10)), 0) << "the near object keeps it up";
    // far + 1 is the near object, which was added right after the far one. With both flags cleared
    // nobody votes, and the slot is left as it is.
    scene->objectFlagsA[far] = 0;
    scene->objectFlagsA[far + 1] = 0;
    EXPECT_EQ(callInt(VOTE, Args().vec(0, p).f(1, 10)), 0) << "invisible objects do not vote";

    EXPECT_EQ(callInt("int setTextureBumpDetails(int nt,int state,int tex,int bump)", Args().i(0, 7).i(1, 1).i(2, 0).i(3, 0)), 0);
    EXPECT_EQ(callInt("int setTexturesDetails(int nt,int state)", Args().i(0, 8).i(1, 1)), 0) << "a slot not in use";
}

// The poll takes every decoded slot to full detail and answers 1 only when one got there: a bump
// decode that gave no heights leaves the reduced copy (a later raise decodes again).
TEST_F(Detail, PollRaisesDecodedSlotsAndCountsOnlyRealUploads) {
    const char* const POLL = "int pollAddedTexturesDetails()";
    TextureSlot& slot = scene->textureSlots[7];
    TextureSlot& bump = scene->bumpSlots[7];
    slot.inUse = bump.inUse = 1;
    slot.stateFlags = TEXTURE_OPTION_STREAM;
    bump.stateFlags = TEXTURE_OPTION_STREAM | 2;  // full heights released once up
    slot.width = slot.height = bump.width = bump.height = 4;
    slot.fullDetail = bump.fullDetail = 0;  // both at the reduced copy
    // Four bytes per pixel for the 4 x 4 texture; the bump heights further down take one byte
    // each.
    slot.pixels = static_cast<uint8_t*>(std::calloc(4 * 4 * 4, 1));
    // slotCountersA follows the decoding of the texture and slotCountersB that of the bump map, so
    // the two can be raised independently.
    scene->slotCountersA[7].store(DETAIL_DECODED);
    EXPECT_EQ(callInt(POLL), 1);
    EXPECT_EQ(slot.fullDetail, 1);
    EXPECT_EQ(scene->slotCountersA[7].load(), DETAIL_IDLE);
    EXPECT_EQ(callInt(POLL), 0) << "nothing decoded";

    scene->slotCountersB[7].store(DETAIL_DECODED);  // the decode gave no heights
    // The slot has no heights to upload, so the poll answers 0 and leaves the reduced copy. The
    // counter still returns to idle; otherwise the same empty result would be met again at each
    // poll.
    EXPECT_EQ(callInt(POLL), 0);
    EXPECT_EQ(bump.fullDetail, 0);
    EXPECT_EQ(scene->slotCountersB[7].load(), DETAIL_IDLE);

    bump.pixels = static_cast<uint8_t*>(std::calloc(4 * 4, 1));
    scene->slotCountersB[7].store(DETAIL_DECODED);
    EXPECT_EQ(callInt(POLL), 1);
    EXPECT_EQ(bump.fullDetail, 1);
    // The extra state flag set above has the poll free the heights after the upload, so the test
    // must not free them itself.
    EXPECT_EQ(bump.pixels, nullptr);
}

TEST_F(Detail, TheHighQualitySwitchAnswersMinusOneForItsPresentState) {
    scene->lightingLevel = scene->lightingLevelCopyA = scene->lightingLevelCopyB = 0;
    const char* const ROW = "int ToggleSuperRendu(int toggle)";
    // A change answers 1 and a repeat of the present value answers -1, so the order of the rows
    // matters. Values above 1 are kept as given: 3 followed by 2 counts as a change.
    for (auto [toggle, want, state] : {std::array{1, 1, 1}, {1, -1, 1}, {0, 1, 0}, {0, -1, 0}, {3, 1, 3}, {2, 1, 2}}) {
        EXPECT_EQ(callInt(ROW, Args().i(0, toggle)), want) << toggle;
        EXPECT_EQ(scene->highQualityMode, state) << toggle;
    }
    EXPECT_EQ(scene->lightingLevelCopyB, startupQualitySetting);
    EXPECT_EQ(callInt("int hasAddedLOD(int add)", Args().i(0, 0)), 0);
    for (const char* row : {"int AddedAwake(int n)", "int WorldPack(int n)"})
        EXPECT_EQ(callInt(row, Args().i(0, 0)), -1) << row << ": no object";
    callInt("int setEnviroPrecalc(int nt)", Args().i(0, 12));
    EXPECT_EQ(scene->envPrecalcTexture, 12);
    // A texture of -1 means the scene's environment target, so the second call stores 40 and not
    // -1.
    scene->environmentTargetTexture = 40;
    callInt("int setEnviroPrecalc(int nt)", Args().i(0, -1));
    EXPECT_EQ(scene->envPrecalcTexture, 40);
}

}  // namespace keyframe_detail_tests
