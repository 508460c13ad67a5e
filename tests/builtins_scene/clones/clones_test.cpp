// Clone rows: binding in the current and a secondary scene, counts and resets, placement, keys and
// their immediate pose, per-clone palettes from bone edits, the camera on a clone, and the draw
// settings, values and scene switches.

#include "../scene_object_fixture.h"

#include "bone_fixtures.h"
#include "builtins/scene/scene_handlers.h"
#include "host/builtin_table.h"
#include "mesh/physics_body.h"
#include "player/window/view_input.h"
#include "scene/frame/camera_placement.h"
#include "scene/secondary/secondary_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// The scn argument the secondary rows get in these tests. It has to differ from 17, which the
// binder test uses as an empty slot, and stay below 8192, which that test expects to be refused.
constexpr int32_t SECONDARY_SLOT = 4100;

// Gives each test two scenes: the inherited one, which the plain rows act on, and a second one,
// which the Secondary rows reach by its number in secondarySceneTable.
class Clones : public SceneObjects {
protected:
    void SetUp() override {
        SceneObjects::SetUp();
        second = makeScene();
        // The record borrows the scene by raw pointer while the ScenePtr member keeps ownership,
        // so TearDown has to separate the two before either goes away.
        record = secondarySceneInit(new SecondaryScene);
        record->scene = second.get();
        // The rows take a number and not a pointer, so the record must be in the table before a
        // test can bind anything in the second scene.
        secondarySceneTable[SECONDARY_SLOT] = record;
    }
    void TearDown() override {
        // Palettes and bodies are the slots' own: a scene's release resets its clones first.
        clonesResetAll(scene.get());
        clonesResetAll(second.get());
        // The table entry goes first, so the table does not hold a pointer to a destroyed record.
        secondarySceneTable[SECONDARY_SLOT] = nullptr;
        // Cleared before the destroy call, which then has no way to the scene that second still
        // owns and frees on its own below.
        record->scene = nullptr;
        secondarySceneDestroy(record, 1);
        second.reset();
        SceneObjects::TearDown();
    }
    // No bounds check here, so n must be 0 to 16383. The reference points into the scene's own
    // table and shows what later calls do to the slot.
    CloneSlot& slot(int32_t n) { return scene->cloneSlots[n]; }
    // A world object of two bones (bone 1 a child of the root at pivot (1, 0, 0)) whose keys 0 and 1
    // turn and move bone 1.
    int32_t boned() {
        TreePtr tree = makeTree({-1, 0}, {{0, 0, 0}, {1, 0, 0}});
        // Only key 1 is filled in and key 0 stays at zero, so a pose between keys 0 and 1 at t
        // turns bone 1 by 90 * t degrees and moves it by 4 * t. At 0.25 the angle is 22.5; the
        // tests below rely on this.
        bone(tree, 1)->keyAngles[1] = {0, 90, 0};
        bone(tree, 1)->keyOffsets[1] = {4, 0, 0};
        bone(tree, 0)->keyAngles[1] = {0, 0, 30};
        const int32_t n = addWorld(object("boned", {{0, 0, 2}}));
        // release() hands the tree to the scene; freeing it here as well would be a double delete.
        scene->worldBoneTrees[n] = tree.release();
        return n;
    }
    // Makes an object with one zeroed morph key. That is enough for the secondary AsMorph binders
    // to accept it and for the secondary plain world binder to turn it down.
    static MeshObject* morphing(const char* name) {
        MeshObject* o = object(name, {{0, 3, 0}});
        o->morphKeyCount = 1;
        o->morphKeys[0] = new MorphKeyEntry[1]();
        return o;
    }

    ScenePtr second;
    SecondaryScene* record = nullptr;
};

// The index is also the number the binder stores in sourceKind: 0 world object, 1 world object as
// morph, 2 added object, 3 added object as morph. Reordering the rows would break the sourceKind
// checks.
const char* const BIND[4] = {"int setCloneWO(int clone,int wo)", "int setCloneWOAsMorph(int clone,int wo)",
                             "int setCloneWOAsAdditionnal(int clone,int add)",
                             "int setCloneWOAddedAsMorph(int clone,int add)"};
// Same order as BIND, so a kind means the same in both arrays; these rows take the scene number as
// an extra first argument.
const char* const BIND2[4] = {"int setSecondaryCloneWO(int scn,int clone,int wo)",
                              "int setSecondaryCloneWOAsMorph(int scn,int clone,int wo)",
                              "int setSecondaryCloneWOAsAdditionnal(int scn,int clone,int add)",
                              "int setSecondaryCloneWOAddedAsMorph(int scn,int clone,int add)"};

// Binds through the registered row and returns its answer. The kind must be 0 to 3, since nothing
// checks it before it indexes the array.
int32_t bind(int kind, int32_t clone, int32_t object) {
    return callInt(BIND[kind], BuiltinArgs().i(0, clone).i(1, object));
}
int32_t bind2(int kind, int32_t scn, int32_t clone, int32_t object) {
    return callInt(BIND2[kind], BuiltinArgs().i(0, scn).i(1, clone).i(2, object));
}
int32_t anim(int32_t clone, int32_t k1, int32_t k2, float t) {
    return callInt("int setCloneAnim(int clone,int key1,int key2,float t)", BuiltinArgs().i(0, clone).i(1, k1).i(2, k2).f(3, t));
}
// Runs any pivot row of the shape (clone, np, vector). The vector argument is passed as a pointer,
// so the values are copied into a local array that lives until the call returns.
int32_t pivot(const char* row, int32_t clone, int32_t np, Vec3 v) {
    float f[3] = {v.x, v.y, v.z};
    return callInt(row, BuiltinArgs().i(0, clone).i(1, np).vec(2, f));
}
const char* const PIVOT_EULERS = "int setClonePivotEulers(int clone,int np,vector v)";

// Compares byte for byte with no tolerance, which suits a palette that should be a straight copy
// of the tree's matrices. Both sides must hold at least n matrices.
bool sameMatrices(const void* a, const Mat4* b, int32_t n) { return std::memcmp(a, b, sizeof(Mat4) * size_t(n)) == 0; }

TEST_F(Clones, EveryRowIsRegisteredAndTwinNamesShareAHandler) {
    // The inner loops walk both halves of each list: f = 0 covers the rows that return int, f = 1
    // those that return float.
    for (const BuiltinRowList& list : {cloneBuiltinRows(), cloneSettingBuiltinRows()})
        for (int32_t f = 0; f < 2; ++f)
            for (int32_t i = 0; i < (f ? list.floatCount : list.intCount); ++i)
                expectRowsRegistered(f ? list.floatRows[i].declaration : list.intRows[i].declaration);
    EXPECT_EQ(builtinRowOf("int focusClone(int n)")->intHandler, builtinRowOf("int FocusClone(int n)")->intHandler);
    EXPECT_EQ(builtinRowOf("int followClone(float x,float y,float z)")->intHandler,
              builtinRowOf("int FollowClone(float x,float y,float z)")->intHandler);
    // These two rows have the same signature shape, so a handler registered twice by mistake would
    // only show up by comparing the pointers.
    EXPECT_NE(builtinRowOf("int getSecondaryCloneKey1(int scn,int clone)")->intHandler,
              builtinRowOf("int getSecondaryCloneKey2(int scn,int clone)")->intHandler);
}

TEST_F(Clones, BindingCountsAndResets) {
    const int32_t w = addWorld(object("w", {{0, 0, 4}}));
    const int32_t a = addAdded(object("a", {{3, 0, 0}}));
    // Binding clone 10 in an empty scene raises the count to 10 + 1 = 11, and slots 0 to 9 are
    // counted although they stay unbound with source -1.
    EXPECT_EQ(bind(0, 10, w), 0);
    EXPECT_EQ(callInt("int getNumClones()"), 11);
    for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(slot(i).source, -1) << i;
    EXPECT_EQ(slot(10).source, w);
    EXPECT_EQ(slot(10).sourceKind, 0);
    EXPECT_EQ(slot(10).active, 1);
    EXPECT_EQ(slot(10).visible, 1);
    // The height comes from the source's radius: the single vertex (0, 0, 4) gives 4. The added
    // object below has radius 3, so a lookup in the wrong table would be noticed.
    EXPECT_FLOAT_EQ(slot(10).height, 4.0f);
    EXPECT_EQ(bind(2, 3, a), 0);
    EXPECT_FLOAT_EQ(slot(3).height, 3.0f) << "the added table's radius";
    EXPECT_EQ(slot(3).sourceKind, 2);
    EXPECT_EQ(callInt("int getNumClones()"), 11) << "a lower clone keeps the count";

    // The count can go below a bound row; the rows the clone pass reads never do.
    for (auto [nb, want] : {std::pair{3, 3}, {20, 20}, {99999, 16384}, {-5, 0}}) {
        // The requested count is clamped to 0 to 16384, so 99999 becomes 16384 and -5 becomes 0,
        // and the call still answers 0.
        EXPECT_EQ(callInt("int setNBClones(int nb)", BuiltinArgs().i(0, nb)), 0);
        EXPECT_EQ(scene->cloneCount, want) << nb;
        EXPECT_EQ(scene->cloneRowsBound, 11) << nb;
    }

    // A rebind frees the body and the palette and puts the placement back.
    slot(10).body = new PhysicsBody{};
    slot(10).pivots = std::malloc(sizeof(Mat4) * 2);
    slot(10).position[0] = 5;
    slot(10).scale[1] = 3;
    slot(10).forceDraw = 888;
    EXPECT_EQ(bind(1, 10, w), 0);
    EXPECT_EQ(slot(10).body, nullptr);
    EXPECT_EQ(slot(10).pivots, nullptr);
    EXPECT_EQ(slot(10).position[0], 0.0f);
    // Scale goes back to 1 and not to 0, unlike position and forceDraw.
    EXPECT_EQ(slot(10).scale[1], 1.0f);
    EXPECT_EQ(slot(10).forceDraw, 0.0f);
    EXPECT_EQ(slot(10).sourceKind, 1);

    EXPECT_EQ(callInt("int resetClones()"), 0);
    EXPECT_EQ(scene->cloneCount, 0);
    EXPECT_EQ(scene->cloneRowsBound, 0);
    for (int32_t i : {3, 10}) EXPECT_EQ(slot(i).source, -1) << i;
}

// Clone numbers outside the table, objects past the table and empty object slots change nothing.
TEST_F(Clones, BadNumbersAreRefused) {
    const int32_t w = addWorld(object("w", {{1, 0, 0}}));
    const int32_t emptyW = addEmptyWorld();
    const int32_t a = addAdded(object("a", {{1, 0, 0}}));
    const int32_t emptyA = addEmptyAdded();
    struct Case {
        int kind;
        int32_t clone, object;
    };
    // Covers each way to fail: clone numbers just outside 0 to 16383, object numbers that are
    // negative or past the table, and the numbers of empty object slots.
    for (const Case& c : {Case{0, -1, w}, {0, 16384, w}, {0, 0, 9000}, {0, 0, emptyW}, {1, 0, -1}, {2, -1, a},
                          {2, 0, 8192}, {3, 0, emptyA}, {3, 16384, a}}) {
        EXPECT_EQ(bind(c.kind, c.clone, c.object), -1) << c.kind << " " << c.clone << " " << c.object;
        EXPECT_EQ(scene->cloneCount, 0);
        // Several cases use the valid clone 0 with a bad object, so this shows that the object is
        // checked before the slot is written.
        EXPECT_EQ(slot(0).source, -1);
    }
    // Serves as output of getClonePosition and as input of the VNB row. The refused calls must
    // leave it as it was built, which untouched() checks after the loop.
    Floats v;
    for (int32_t n : {-1, 16384}) {
        EXPECT_EQ(callInt("int setClonePosition(int clone,float x,float y,float z)", BuiltinArgs().i(0, n).f(1, 1).f(2, 2).f(3, 3)), -1);
        EXPECT_EQ(callInt("int getClonePosition(int clone,vector v)", BuiltinArgs().i(0, n).vec(1, v.f)), -1);
        EXPECT_EQ(callInt("int getCloneKey1(int clone)", BuiltinArgs().i(0, n)), -1);
        EXPECT_EQ(callFloat("float getCloneInterpolate(int clone)", BuiltinArgs().i(0, n)), -1.0f);
        EXPECT_EQ(callInt("int setCloneValue(int clone,int n,int val)", BuiltinArgs().i(0, n).i(1, 0).i(2, 5)), -1);
        EXPECT_EQ(callFloat("float getCloneVSParam(int clone,int p)", BuiltinArgs().i(0, n).i(1, 0)), -1.0f);
        EXPECT_EQ(callInt("int setCloneVSParamVNB(int clone,int nb,vector v,float s)", BuiltinArgs().i(0, n).i(1, 2).vec(2, v.f).f(3, 1)), -1);
        EXPECT_EQ(callInt("int focusClone(int n)", BuiltinArgs().i(0, n)), -1);
        EXPECT_EQ(pivot(PIVOT_EULERS, n, 0, {1, 2, 3}), -1);
    }
    EXPECT_TRUE(v.untouched());
    // An empty slot in range answers what it holds.
    EXPECT_EQ(callInt("int getClonePosition(int clone,vector v)", BuiltinArgs().i(0, 77).vec(1, v.f)), 0);
    // Clone 77 was never bound, yet reading it succeeds: the range of the number is tested, not
    // whether the slot has a source.
    EXPECT_EQ(v.f[0], 0.0f);
    EXPECT_EQ(callInt("int getCloneKey2(int clone)", BuiltinArgs().i(0, 77)), 0);
}

TEST_F(Clones, SecondaryBindersTestTheSourceAndKeepThePlacement) {
    SceneContext* s = second.get();
    s->worldObjects[0] = object("plain", {{0, 2, 0}});
    s->worldObjects[1] = morphing("keyed");
    s->worldCount = 2;
    s->addedObjects[0] = object("added", {{0, 0, 5}});
    s->addedObjects[1] = morphing("addedKeyed");
    // An empty entry below addedCount. Binding it answers 0 without binding, while number 3, past
    // the count, answers -1 further down.
    s->addedObjects[2] = nullptr;
    s->addedCount = 3;
    struct Case {
        int kind;
        int32_t object;
        bool binds;
    };
    // Whether an object has morph keys decides the result. Kind 0 takes only an object without
    // keys, kinds 1 and 3 only one with keys, and kind 2 takes the keyed object too. A mismatch
    // still returns 0, so only the slot tells whether it bound.
    for (const Case& c : {Case{0, 1, false}, {1, 1, true}, {1, 0, false}, {0, 0, true}, {2, 2, false}, {2, 1, true},
                          {3, 0, false}, {3, 1, true}}) {
        CloneSlot& cs = s->cloneSlots[7];
        // Each case starts from an unbound slot and a zero count; otherwise the source left by the
        // previous case could pass for a successful bind.
        clonesResetSlot(s, 7);
        s->cloneCount = 0;
        EXPECT_EQ(bind2(c.kind, SECONDARY_SLOT, 7, c.object), 0) << c.kind << " " << c.object;
        EXPECT_EQ(cs.source, c.binds ? c.object : -1) << c.kind << " " << c.object;
        EXPECT_EQ(s->cloneCount, c.binds ? 8 : 0);
        if (c.binds) {
            EXPECT_EQ(cs.sourceKind, c.kind);
        }
    }
    // A rebind keeps position, rotation, scale, method, palette and the two pass bytes; clears the rest.
    CloneSlot& cs = s->cloneSlots[7];
    cs.position[0] = 9;
    cs.rotation[1] = 45;
    cs.scale[2] = 2;
    // The address of the slot is just a convenient non-null value; the test only compares it
    // afterwards.
    cs.registeredMethod = &cs;
    cs.preShaderFunction = &cs;
    cs.pivots = std::malloc(sizeof(Mat4));
    // Remembered so that the check after the rebind proves the same allocation was kept, not freed
    // and made again.
    void* palette = cs.pivots;
    cs.active = 0;
    cs.pivotFlags = 2;
    cs.shader = 5;
    cs.values[2] = 4;
    cs.forceDraw = 888;
    cs.vsParam[3] = 1;
    EXPECT_EQ(bind2(0, SECONDARY_SLOT, 7, 0), 0);
    EXPECT_EQ(cs.position[0], 9.0f);
    EXPECT_EQ(cs.rotation[1], 45.0f);
    EXPECT_EQ(cs.scale[2], 2.0f);
    EXPECT_EQ(cs.registeredMethod, &cs);
    EXPECT_EQ(cs.pivots, palette);
    EXPECT_EQ(cs.active, 0);
    EXPECT_EQ(cs.preShaderFunction, nullptr);
    EXPECT_EQ(cs.pivotFlags, 0);
    EXPECT_EQ(cs.shader, -1);
    EXPECT_EQ(cs.values[2], 0);
    EXPECT_EQ(cs.forceDraw, 0.0f);
    EXPECT_EQ(cs.vsParam[3], 0.0f);
    // Height is worked out anew on a rebind: object 0 has its vertex at (0, 2, 0), hence 2.
    EXPECT_FLOAT_EQ(cs.height, 2.0f);
    EXPECT_EQ(callInt("int getSecondaryNumClones(int scn)", BuiltinArgs().i(0, SECONDARY_SLOT)), 8);

    // Empty slots, bad scene numbers and bad objects.
    EXPECT_EQ(bind2(0, 17, 7, 0), -1) << "empty secondary slot";
    EXPECT_EQ(bind2(0, 8192, 7, 0), -1);
    EXPECT_EQ(bind2(0, SECONDARY_SLOT, 16384, 0), -1);
    EXPECT_EQ(bind2(2, SECONDARY_SLOT, 7, 3), -1) << "past the added table";
    // The answer for an empty secondary slot depends on the row: the binder gives -1, the count
    // gives 0 and the shadow setter gives 0. A scene number out of range gives -1 for the count as
    // well.
    EXPECT_EQ(callInt("int getSecondaryNumClones(int scn)", BuiltinArgs().i(0, 17)), 0);
    EXPECT_EQ(callInt("int getSecondaryNumClones(int scn)", BuiltinArgs().i(0, -1)), -1);
    EXPECT_EQ(callInt("int setSecondaryCloneShadow(int scn,int clone,int on)", BuiltinArgs().i(0, 17).i(1, 7).i(2, 0)), 0);

    EXPECT_EQ(callInt("int resetSecondaryClones(int scn)", BuiltinArgs().i(0, SECONDARY_SLOT)), 0);
    EXPECT_EQ(s->cloneCount, 0);
    EXPECT_EQ(cs.source, -1);
    // A reset, unlike a rebind in a secondary scene, also gives up the palette.
    EXPECT_EQ(cs.pivots, nullptr);
}

TEST_F(Clones, SecondaryTwinsAndResetOfAllScenes) {
    SceneContext* s = second.get();
    s->worldObjects[0] = object("w", {{1, 0, 0}});
    s->worldCount = 1;
    EXPECT_EQ(bind2(0, SECONDARY_SLOT, 2, 0), 0);
    float v[3] = {1, 2, 3};
    // The scene and clone arguments shared by the calls below. It is const, so each call that
    // needs more arguments extends its own copy and none leaks into the next call.
    const BuiltinArgs at = BuiltinArgs().i(0, SECONDARY_SLOT).i(1, 2);
    EXPECT_EQ(callInt("int setSecondaryClonePosition(int scn,int clone,vector v)", BuiltinArgs(at).vec(2, v)), 0);
    EXPECT_EQ(callInt("int setSecondaryCloneScaleValues(int scn,int clone,float x,float y,float z)", BuiltinArgs(at).f(2, 4).f(3, 5).f(4, 6)), 0);
    EXPECT_EQ(callInt("int setSecondaryCloneRotationValues(int scn,int clone,float x,float y,float z)", BuiltinArgs(at).f(2, 7).f(3, 8).f(4, 9)), 0);
    EXPECT_EQ(callInt("int setSecondaryCloneAnim(int scn,int clone,int key1,int key2,float t)", BuiltinArgs(at).i(2, 3).i(3, 8).f(4, 1.7f)), 0);
    Floats got;
    EXPECT_EQ(callInt("int getSecondaryClonePosition(int scn,int clone,vector v)", BuiltinArgs(at).vec(2, got.f)), 0);
    EXPECT_EQ(got.f[2], 3.0f);
    EXPECT_EQ(callInt("int getSecondaryCloneScale(int scn,int clone,vector v)", BuiltinArgs(at).vec(2, got.f)), 0);
    EXPECT_EQ(got.f[0], 4.0f);
    EXPECT_EQ(callInt("int getSecondaryCloneRotation(int scn,int clone,vector v)", BuiltinArgs(at).vec(2, got.f)), 0);
    EXPECT_EQ(got.f[1], 8.0f);
    EXPECT_EQ(callInt("int getSecondaryCloneKey1(int scn,int clone)", at), 3);
    EXPECT_EQ(callInt("int getSecondaryCloneKey2(int scn,int clone)", at), 8) << "the second key, not the first";
    // The secondary row stores 1.7 as given, while setCloneAnim in the main scene cuts it to 1.
    EXPECT_FLOAT_EQ(callFloat("float getSecondaryCloneInterpolate(int scn,int clone)", at), 1.7f) << "not clamped";
    EXPECT_EQ(s->cloneSlots[2].blended, 0);
    EXPECT_EQ(callInt("int setSecondaryCloneDrawEnviro(int scn,int clone,int on)", BuiltinArgs(at).i(2, 0)), 0);
    EXPECT_EQ(s->cloneSlots[2].inEnviroPass, 0);
    // The flag is kept in one byte: 258 is 256 + 2, so 2 is left.
    EXPECT_EQ(callInt("int setSecondaryCloneShadow(int scn,int clone,int on)", BuiltinArgs(at).i(2, 258)), 0);
    EXPECT_EQ(s->cloneSlots[2].castsShadow, 2);

    // Per-instance clones: the work lands in the saved copies too.
    record->perInstanceClones = 1;
    EXPECT_EQ(callInt("int setSecondaryClonePositionValues(int scn,int clone,float x,float y,float z)", BuiltinArgs(at).f(2, 11).f(3, 0).f(4, 0)), 0);
    // The position call itself has to bring the saved copies into being. These are ASSERTs because
    // the check after them reads through both pointers.
    ASSERT_NE(record->savedClones, nullptr);
    ASSERT_NE(record->savedClones[2], nullptr);
    EXPECT_EQ(record->savedClones[2]->position[0], 11.0f);
    record->perInstanceClones = 0;

    const int32_t w = addWorld(object("w", {{1, 0, 0}}));
    EXPECT_EQ(bind(0, 5, w), 0);
    EXPECT_EQ(callInt("int resetAllScenesClones()"), 0);
    EXPECT_EQ(scene->cloneCount, 0);
    EXPECT_EQ(s->cloneCount, 0);
    EXPECT_EQ(s->cloneSlots[2].source, -1);
}

TEST_F(Clones, PlacementGroundAndHeight) {
    // The highest y is 2.5. The kind 2 clone placed on the ground at y = 10 therefore ends at 10 -
    // 2.5 = 7.5, and the object's own position of 100 plays no part.
    MeshObject* box = object("box", {{0, -1, 0}, {0, 2.5f, 0}, {1, 0, 0}});
    box->position = {100, 100, 100};  // the box is taken relative to the object
    const int32_t a = addAdded(box);
    const int32_t w = addWorld(object("w", {{0, 6, 0}}));
    EXPECT_EQ(bind(2, 0, a), 0);
    EXPECT_EQ(bind(3, 1, a), 0);
    EXPECT_EQ(bind(0, 2, w), 0);
    // Only the kind 2 clone is lowered. Clone 1 uses the same object as kind 3 and clone 2 a world
    // object, and both keep y at 10, though onGround is set for all three.
    for (auto [n, want] : {std::pair{0, 7.5f}, {1, 10.0f}, {2, 10.0f}}) {
        EXPECT_EQ(callInt("int setClonePositionGround(int clone,float x,float y,float z)", BuiltinArgs().i(0, n).f(1, 1).f(2, 10).f(3, 2)), 0);
        EXPECT_FLOAT_EQ(slot(n).position[1], want) << n;
        EXPECT_EQ(slot(n).onGround, 1);
    }
    float p[3] = {4, 10, 6};
    EXPECT_EQ(callInt("int setClonePositionGroundV(int clone,vector pos)", BuiltinArgs().i(0, 0).vec(1, p)), 0);
    EXPECT_FLOAT_EQ(slot(0).position[1], 7.5f);
    // The single angle goes into rotation[1] with rotation[0] at zero, and the single scale fills
    // the axes.
    EXPECT_EQ(callInt("int setClonePositionBOTScale(int clone,vector pos,float ang,float scale)", BuiltinArgs().i(0, 2).vec(1, p).f(2, 33).f(3, 2)), 0);
    EXPECT_EQ(slot(2).position[2], 6.0f);
    EXPECT_EQ(slot(2).rotation[0], 0.0f);
    EXPECT_EQ(slot(2).rotation[1], 33.0f);
    EXPECT_EQ(slot(2).scale[2], 2.0f);
    EXPECT_EQ(callInt("int setCloneScaleS(int clone,float s)", BuiltinArgs().i(0, 2).f(1, 0.5f)), 0);
    Floats got;
    EXPECT_EQ(callInt("int getCloneScale(int clone,vector v)", BuiltinArgs().i(0, 2).vec(1, got.f)), 0);
    EXPECT_EQ(got.f[1], 0.5f);

    const char* height = "int setCloneHeight(int clone,float h)";
    // A height of -1 asks for the source's radius, 2.5 for the box and 6 for w. Zero and positive
    // heights are stored as given, so 0 does not mean "use the default".
    for (auto [n, h, want] : {std::tuple{0, 0.0f, 0.0f}, {0, -1.0f, 2.5f}, {2, -1.0f, 6.0f}, {2, 3.0f, 3.0f}}) {
        EXPECT_EQ(callInt(height, BuiltinArgs().i(0, n).f(1, h)), 0);
        EXPECT_FLOAT_EQ(slot(n).height, want) << n << " " << h;
    }
    EXPECT_EQ(callInt(height, BuiltinArgs().i(0, 50).f(1, -1)), -1) << "an empty slot has no source radius";
    // The call answers -1, and the slot reads 1.5 afterwards instead of the -1 passed in.
    EXPECT_FLOAT_EQ(slot(50).height, 1.5f);
}

TEST_F(Clones, KeysAreClampedAndPoseAtOnce) {
    const int32_t w = boned();
    const int32_t a = addAdded(object("a", {{1, 0, 0}}));
    EXPECT_EQ(bind(0, 0, w), 0);
    EXPECT_EQ(bind(2, 1, a), 0);
    // The blend is held to 0 to 1. NaN fails every ordered comparison, so its result depends on
    // how the clamp is written; 1 is the expected outcome. The 0.25 pair must stay last, because
    // the angle check below reads the pose it leaves.
    for (auto [t, want] : {std::pair{1.7f, 1.0f}, {-0.2f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 1.0f}, {0.25f, 0.25f}}) {
        EXPECT_EQ(anim(0, 0, 1, t), 0);
        EXPECT_EQ(callFloat("float getCloneInterpolate(int clone)", BuiltinArgs().i(0, 0)), want) << t;
    }
    BoneTree* tree = scene->worldBoneTrees[w];
    EXPECT_FLOAT_EQ(tree->ownedBones[1]->angles.y, 22.5f) << "posed at 0.25";
    EXPECT_EQ(anim(1, 1, 0, 0.9f), 0);
    EXPECT_EQ(callInt("int getCloneKey1(int clone)", BuiltinArgs().i(0, 1)), 1);
    EXPECT_EQ(callInt("int getCloneKey2(int clone)", BuiltinArgs().i(0, 1)), 0);
    EXPECT_FLOAT_EQ(tree->ownedBones[1]->angles.y, 22.5f) << "a clone of an added object poses nothing";
    // 70000 does not fit in 16 bits and wraps to 70000 - 65536 = 4464.
    EXPECT_EQ(anim(0, 70000, 1, 0.5f), 0);
    EXPECT_EQ(slot(0).keyA, int16_t(70000)) << "stored as 16 bits";

    float eul[3] = {0, 5, 0};
    const char* plus = "int setCloneAnimPlus(int clone,int key1,int key2,float t,int node,vector eul)";
    // The pose at 0.5 gives 45 degrees and the extra 5 are added to bone 1 after it, which makes
    // 50.
    EXPECT_EQ(callInt(plus, BuiltinArgs().i(0, 0).i(1, 0).i(2, 1).f(3, 0.5f).i(4, 1).vec(5, eul)), 0);
    EXPECT_FLOAT_EQ(tree->ownedBones[1]->angles.y, 50.0f);
    EXPECT_EQ(callInt(plus, BuiltinArgs().i(0, 1).i(1, 0).i(2, 1).f(3, 0.5f).i(4, 1).vec(5, eul)), 0);
    EXPECT_FLOAT_EQ(tree->ownedBones[1]->angles.y, 50.0f) << "nothing posed, nothing added";
    // Posing again starts from the keys, so the 5 degrees added earlier are gone and the angle is
    // back at 45.
    EXPECT_EQ(callInt(plus, BuiltinArgs().i(0, 0).i(1, 0).i(2, 1).f(3, 0.5f).i(4, 9).vec(5, eul)), 0);
    EXPECT_FLOAT_EQ(tree->ownedBones[1]->angles.y, 45.0f) << "a missing bone: only the pose";

    const char* two = "int setCloneAnimTwo(int clone,int key1,int key2,float t1,int sndkey1,int sndkey2,float t2,float t)";
    // The first pair (0, 1) has its t of 2 clamped to 1, which is key 1. The second pair (1, 0)
    // has -1 clamped to 0, which is key 1 too. Blending 90 with 90 at 0.5 leaves 90.
    EXPECT_EQ(callInt(two, BuiltinArgs().i(0, 0).i(1, 0).i(2, 1).f(3, 2).i(4, 1).i(5, 0).f(6, -1).f(7, 0.5f)), 0);
    EXPECT_EQ(slot(0).tPair, 1.0f);
    EXPECT_EQ(slot(0).t2, 0.0f);
    EXPECT_EQ(slot(0).t, 0.5f);
    EXPECT_EQ(slot(0).blended, 1);
    EXPECT_EQ(slot(0).keyC, 1);
    EXPECT_FLOAT_EQ(tree->ownedBones[1]->angles.y, 90.0f) << "pair 1 at key 1, pair 2 at key 1, blended";
    // A plain animation call has to clear the flag, or the slot would still be marked as blending
    // two pairs.
    EXPECT_EQ(anim(0, 0, 1, 0.0f), 0);
    EXPECT_EQ(slot(0).blended, 0);
}

// A kind-0 clone at keys (0, 1), blend 0.5 poses the tree as the pose routine does; a pivot edit
// snapshots the tree's matrices into the clone's palette, which a later pose leaves alone.
TEST_F(Clones, HandWorkedPoseAndPalette) {
    const int32_t w = boned();
    BoneTree* tree = scene->worldBoneTrees[w];
    EXPECT_EQ(bind(0, 0, w), 0);
    EXPECT_EQ(anim(0, 0, 1, 0.5f), 0);
    boneTreeComputeMatrices(tree);
    // A separate tree with the same bones and keys as boned() builds, posed by calling the routine
    // directly. If boned() changes, this copy must change with it.
    TreePtr ref = makeTree({-1, 0}, {{0, 0, 0}, {1, 0, 0}});
    bone(ref, 1)->keyAngles[1] = {0, 90, 0};
    bone(ref, 1)->keyOffsets[1] = {4, 0, 0};
    bone(ref, 0)->keyAngles[1] = {0, 0, 30};
    boneTreePoseBetweenKeys(ref.get(), 0, 1, 0.5f);
    boneTreeComputeMatrices(ref.get());
    for (int32_t b = 0; b < 2; ++b)
        for (int32_t k = 0; k < 16; ++k) EXPECT_FLOAT_EQ(tree->matrices[b].m[k], ref->matrices[b].m[k]) << b << " " << k;

    EXPECT_EQ(pivot(PIVOT_EULERS, 0, 1, {10, 0, 0}), 0);
    EXPECT_EQ(slot(0).pivotFlags, 2);
    EXPECT_FLOAT_EQ(tree->ownedBones[1]->angles.x, 10.0f) << "the shared tree keeps the edit";
    // An ASSERT, since the comparison and the memcpy below read through this pointer.
    ASSERT_NE(slot(0).pivots, nullptr);
    EXPECT_EQ(clonePivotCount(&slot(0)), 2);
    EXPECT_TRUE(sameMatrices(slot(0).pivots, tree->matrices, 2));
    Mat4 snapshot[2];
    // Copied by value because a later check needs the palette as it was at this moment; the array
    // holds exactly the two matrices counted above.
    std::memcpy(static_cast<void*>(snapshot), slot(0).pivots, sizeof snapshot);

    // A second clone of the same source gets its own palette at its own moment.
    EXPECT_EQ(bind(0, 1, w), 0);
    EXPECT_EQ(pivot("int addClonePivotTranslate(int clone,int np,vector v)", 1, 1, {0, 3, 0}), 0);
    EXPECT_TRUE(sameMatrices(slot(1).pivots, tree->matrices, 2));
    // Clone 1's edit moved bone 1 in the shared tree, so clone 0's palette is now older than the
    // tree and must differ from it.
    EXPECT_FALSE(sameMatrices(slot(0).pivots, tree->matrices, 2));
    EXPECT_NE(slot(0).pivots, slot(1).pivots);

    // Going from key 1 to key 0 at 0.2 leaves 0.8 of the offset: 4 * 0.8 = 3.2. This replaces the
    // 3 units that clone 1 put on the shared bone.
    EXPECT_EQ(anim(0, 1, 0, 0.2f), 0);
    boneTreeComputeMatrices(tree);
    EXPECT_TRUE(sameMatrices(slot(0).pivots, snapshot, 2)) << "a later pose leaves the palette";

    Floats got;
    // Asks through clone 1, yet gets what clone 0's pose wrote, because the getter reads the
    // shared tree and not the clone's palette.
    EXPECT_EQ(callInt("int getClonePivotTranslate(int clone,int np,vector v)", BuiltinArgs().i(0, 1).i(1, 1).vec(2, got.f)), 0);
    EXPECT_FLOAT_EQ(got.f[0], 3.2f) << "the offset the last pose wrote";
    EXPECT_EQ(callInt("int getClonePivotEulers(int clone,int np,vector v)", BuiltinArgs().i(0, 1).i(1, 5).vec(2, got.f)), 0);
    EXPECT_FLOAT_EQ(got.f[0], 3.2f) << "a missing bone leaves v";

    // A missing bone or a source without a tree changes nothing.
    EXPECT_EQ(bind(0, 2, w), 0);
    // The call answers 0 even though the tree has no bone 7, so only the untouched flags and
    // palette show that nothing was done.
    EXPECT_EQ(pivot(PIVOT_EULERS, 2, 7, {1, 1, 1}), 0);
    EXPECT_EQ(slot(2).pivotFlags, 0);
    EXPECT_EQ(slot(2).pivots, nullptr);
    const int32_t plain = addWorld(object("plain", {{1, 0, 0}}));
    EXPECT_EQ(bind(0, 3, plain), 0);
    EXPECT_EQ(pivot("int setClonePivotScale(int clone,int np,vector v)", 3, 0, {2, 2, 2}), 0);
    EXPECT_EQ(slot(3).pivotFlags, 0);

    // A palette smaller than the tree grows to it; the new entry is the tree's matrix.
    slot(2).pivots = std::malloc(sizeof(Mat4));
    mat4Identity(*static_cast<Mat4*>(slot(2).pivots));
    EXPECT_EQ(pivot("int setClonePivotTranslate(int clone,int np,vector v)", 2, 0, {0, 0, 1}), 0);
    EXPECT_EQ(clonePivotCount(&slot(2)), 2);
    // Both entries must match the tree, so the identity matrix put into entry 0 has to be replaced
    // and not merely kept beside the new one.
    EXPECT_TRUE(sameMatrices(slot(2).pivots, tree->matrices, 2));
}

TEST_F(Clones, CameraOnAClone) {
    cameraPlacement.focusPointSet = 1;
    EXPECT_EQ(callInt("int FocusClone(int n)", BuiltinArgs().i(0, 12)), 0);
    // Clone 12 reads back as -14, that is -(12 + 2), which stays apart from the -1 the test puts
    // back at the end.
    EXPECT_EQ(cameraPlacement.focusObject, -14);
    EXPECT_EQ(cameraPlacement.focusPointSet, 0);
    EXPECT_EQ(callInt("int followClone(float x,float y,float z)", BuiltinArgs().f(0, 1).f(1, -2).f(2, 3)), 0);
    EXPECT_EQ(cameraPlacement.followOffset.y, -2.0f);
    // Put back by hand so that the focus and offset do not carry over into later tests. The checks
    // above are EXPECTs, which do not stop the test, so this runs even after a mismatch.
    cameraPlacement.focusObject = -1;
    cameraPlacement.followOffset = {0, 0, 0};
}

TEST_F(Clones, DrawSettingsParametersAndValues) {
    const char* setValue = "int setCloneValue(int clone,int n,int val)";
    const char* getValue = "int getCloneValue(int clone,int n)";
    const char* setFloat = "int setCloneFloatValue(int clone,int n,float val)";
    const char* getFloat = "float getCloneFloatValue(int clone,int n)";
    // A slot has four values of each type, n = 0 to 3. Outside that range a setter answers 0 and
    // writes nothing, and a getter answers 0, so the result alone cannot tell a bad index from a
    // stored zero.
    for (int32_t n : {-1, 0, 3, 4}) {
        EXPECT_EQ(callInt(setValue, BuiltinArgs().i(0, 5).i(1, n).i(2, 40 + n)), 0);
        EXPECT_EQ(callInt(setFloat, BuiltinArgs().i(0, 5).i(1, n).f(2, 0.5f + float(n))), 0);
        const bool in = n >= 0 && n < 4;
        EXPECT_EQ(callInt(getValue, BuiltinArgs().i(0, 5).i(1, n)), in ? 40 + n : 0) << n;
        EXPECT_EQ(callFloat(getFloat, BuiltinArgs().i(0, 5).i(1, n)), in ? 0.5f + float(n) : 0.0f) << n;
    }
    EXPECT_EQ(slot(5).values[1], 0) << "n = 4 wrote nowhere";
    EXPECT_EQ(callInt("int setCloneParam(int clone,int p)", BuiltinArgs().i(0, 5).i(1, -9)), 0);
    EXPECT_EQ(callInt("int getCloneParam(int clone)", BuiltinArgs().i(0, 5)), -9);

    EXPECT_EQ(callInt("int setCloneVSParam(int clone,float x,float y,float z,float w)", BuiltinArgs().i(0, 5).f(1, 1).f(2, 2).f(3, 3).f(4, 4)), 0);
    for (auto [p, want] : {std::pair{0, 1.0f}, {3, 4.0f}, {4, 0.0f}, {-1, 0.0f}})
        EXPECT_EQ(callFloat("float getCloneVSParam(int clone,int p)", BuiltinArgs().i(0, 5).i(1, p)), want) << p;
    float v[3] = {7, 8, 9};
    // The vector fills components 0 to 2 and s becomes component 3.
    EXPECT_EQ(callInt("int setClonePSParamV(int clone,vector v,float s)", BuiltinArgs().i(0, 5).vec(1, v).f(2, 6)), 0);
    EXPECT_EQ(callFloat("float getClonePSParam(int clone,int p)", BuiltinArgs().i(0, 5).i(1, 3)), 6.0f);
    EXPECT_EQ(callFloat("float getClonePSParam(int clone,int p)", BuiltinArgs().i(0, 5).i(1, 2)), 9.0f);

    const char* vnb = "int setCloneVSParamVNB(int clone,int nb,vector v,float s)";
    // nb counts slots from the given clone on, so 10 with nb 3 writes 10, 11 and 12 and leaves 13
    // alone.
    EXPECT_EQ(callInt(vnb, BuiltinArgs().i(0, 10).i(1, 3).vec(2, v).f(3, 5)), 0);
    for (int32_t n : {10, 11, 12}) EXPECT_EQ(slot(n).vsParam[3], 5.0f) << n;
    EXPECT_EQ(slot(13).vsParam[3], 0.0f);
    EXPECT_EQ(callInt(vnb, BuiltinArgs().i(0, 13).i(1, 0).vec(2, v).f(3, 5)), 0);
    EXPECT_EQ(slot(13).vsParam[3], 0.0f) << "nb 0";
    // Fifty slots from 16382 would run to 16431, but the last valid slot is 16383, so only two are
    // written.
    EXPECT_EQ(callInt("int setClonePSParamVNB(int clone,int nb,vector v,float s)", BuiltinArgs().i(0, 16382).i(1, 50).vec(2, v).f(3, 2)), 0);
    EXPECT_EQ(slot(16383).psParam[3], 2.0f) << "the range stops at the last slot";

    struct Case {
        const char* row;
        int32_t value;
        // A pointer to member lets one table check different flag bytes of the slot.
        uint8_t CloneSlot::*field;
        uint8_t want;
    };
    // The three rows treat the same number differently. Shadow keeps the low byte, so 256 becomes
    // 0 and 2 stays 2; only-shadow is on for exactly 1, so 2 gives 0; the enviro row turns a
    // nonzero value into 1.
    for (const Case& c : {Case{"int setCloneShadow(int clone,int on)", 256, &CloneSlot::castsShadow, 0},
                          {"int setCloneShadow(int clone,int on)", 2, &CloneSlot::castsShadow, 2},
                          {"int setCloneOnlyShadow(int clone,int shd)", 2, &CloneSlot::onlyShadow, 0},
                          {"int setCloneOnlyShadow(int clone,int shd)", 1, &CloneSlot::onlyShadow, 1},
                          {"int setCloneDrawEnviro(int clone,int on)", 0, &CloneSlot::inEnviroPass, 0},
                          {"int setCloneDrawEnviro(int clone,int on)", 2, &CloneSlot::inEnviroPass, 1}}) {
        EXPECT_EQ(callInt(c.row, BuiltinArgs().i(0, 5).i(1, c.value)), 0);
        EXPECT_EQ(slot(5).*c.field, c.want) << c.row << " " << c.value;
    }
    for (int32_t draw : {888, -666, -1, 10}) {
        EXPECT_EQ(callInt("int setCloneForceDraw(int clone,int draw)", BuiltinArgs().i(0, 5).i(1, draw)), 0);
        // The row takes an int while the field is a float; values this small convert exactly, so
        // comparing with == is sound.
        EXPECT_EQ(slot(5).forceDraw, float(draw));
    }
    // Written straight into the slot, so the two getters are tested without depending on a setter;
    // a negative shader number must come back unchanged.
    slot(5).shader = -666;
    slot(5).shadowShader = 12;
    EXPECT_EQ(callInt("int getCloneShader(int clone)", BuiltinArgs().i(0, 5)), -666);
    EXPECT_EQ(callInt("int getCloneShaderShadow(int clone)", BuiltinArgs().i(0, 5)), 12);
}

TEST_F(Clones, SceneSwitches) {
    // These first checks pin the values a fresh scene starts with, so they have to come before the
    // switches are changed.
    EXPECT_EQ(scene->clonesEnabled, 1);
    EXPECT_EQ(scene->drawClonesInShadows, 1);
    EXPECT_EQ(scene->drawClonesInShadowsFourty, 1);
    EXPECT_EQ(scene->drawClonesInReflections, 0);
    struct Case {
        const char* row;
        int32_t value;
        int32_t want;
        // The fields differ in type, so each case brings a small reader that returns int32_t. The
        // lambdas capture nothing, which is what lets them convert to a plain function pointer.
        int32_t (*read)(const SceneContext&);
    };
    // The toggle rows set a switch and do not flip it: clonesEnabled starts at 1 and 7 leaves it
    // at 1. They reduce nonzero values to 1, so -3 gives 1, while the last two rows store the
    // number itself, 5 and -2.
    for (const Case& c : {Case{"int toggleDrawClones(int onoff)", 7, 1, [](const SceneContext& s) { return int32_t(s.clonesEnabled); }},
                          {"int toggleDrawClones(int onoff)", 0, 0, [](const SceneContext& s) { return int32_t(s.clonesEnabled); }},
                          {"int toggleDrawClonesInShadows(int onoff)", 0, 0, [](const SceneContext& s) { return int32_t(s.drawClonesInShadows); }},
                          {"int toggleDrawClonesInShadowsFourty(int onoff)", -3, 1, [](const SceneContext& s) { return int32_t(s.drawClonesInShadowsFourty); }},
                          {"int setupDrawReflectionsClones(int onoff)", 5, 5, [](const SceneContext& s) { return s.drawClonesInReflections; }},
                          {"int setSelfShadowedClones(int on)", -2, -2, [](const SceneContext& s) { return s.selfShadowedClones; }}}) {
        EXPECT_EQ(callInt(c.row, BuiltinArgs().i(0, c.value)), 0);
        EXPECT_EQ(c.read(*scene), c.want) << c.row << " " << c.value;
    }
}

}  // namespace
