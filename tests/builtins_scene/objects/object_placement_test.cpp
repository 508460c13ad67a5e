/*
 * Checks how an object's position, rotation and stored world matrix relate, and which builtins
 * touch which of them. Some setters compose the matrix at once and put 512 in transformMode,
 * others change only the placement and leave the matrix bytes alone, and getters read from one
 * side or the other. Scripts see matrices with rows and columns exchanged against the engine's
 * layout. The last tests cover the stored placement records, object notes and the selection
 * variables, which have to change together.
 */
#include "../scene_object_fixture.h"

#include "builtins/scene/scene_access.h"
#include "player/frame/keyframe_store.h"

#include <gtest/gtest.h>

namespace {

using Placement = SceneObjects;

// The whole declaration text, parameter names included, picks the builtin row, so the spelling
// here must match the table exactly.
constexpr const char* GET_ADDED_MATRIX = "int getAddedMatrix(int n,matrix m)";

TEST_F(Placement, SetObjectComposesTheMatrixTheScriptSeesTransposed) {
    MeshObject* o = object("box");
    const int32_t n = addAdded(o);
    // A turn of 90 about y gives elements 2 and 8 opposite signs. A matrix handed over without
    // exchanging rows and columns would therefore fail the comparison below.
    EXPECT_EQ(callInt("int setObjectAddedRotation(int nwod,float rx,float ry,float rz)", BuiltinArgs().i(0, n).f(1, 0).f(2, 90).f(3, 0)), 0);
    EXPECT_EQ(callInt("int setObjectAddedPosition(int nwod,float x,float y,float z)", BuiltinArgs().i(0, n).f(1, 1).f(2, 2).f(3, 3)), 0);
    EXPECT_EQ(o->transformMode, 512);
    EXPECT_FLOAT_EQ(o->worldMatrix.m[12], 1);
    EXPECT_FLOAT_EQ(o->worldMatrix.m[13], 2);
    EXPECT_FLOAT_EQ(o->worldMatrix.m[14], 3);
    Floats m(0);
    ASSERT_EQ(callInt(GET_ADDED_MATRIX, BuiltinArgs().i(0, n).vec(1, m.f)), 0);
    // The translation sits at 12, 13 and 14 in the engine and at 3, 7 and 11 in the script's
    // matrix.
    EXPECT_FLOAT_EQ(m.f[3], 1);
    EXPECT_FLOAT_EQ(m.f[7], 2);
    EXPECT_FLOAT_EQ(m.f[11], 3);
    EXPECT_NEAR(m.f[2], o->worldMatrix.m[8], 1e-6);  // script 4r + c is engine 4c + r

    // setAddedXYZ hands the object back to its placement: word 0, the stored matrix kept.
    const Mat4 before = o->worldMatrix;
    // The new position is 7, 8, 9 while the stored matrix still holds 1, 2, 3. The difference is
    // what lets the next calls show which source they read.
    EXPECT_EQ(callInt("int setAddedXYZ(int add,float x,float y,float z)", BuiltinArgs().i(0, n).f(1, 7).f(2, 8).f(3, 9)), 0);
    EXPECT_EQ(o->transformMode, 0);
    EXPECT_EQ(std::memcmp(&before, &o->worldMatrix, sizeof before), 0);
    EXPECT_FLOAT_EQ(callFloat("float getAddX(int n)", BuiltinArgs().i(0, n)), 7);

    // addedMatrix composes from the placement, not from the stored matrix.
    Floats c(0);
    ASSERT_EQ(callInt("int addedMatrix(int n,matrix m)", BuiltinArgs().i(0, n).vec(1, c.f)), 0);
    EXPECT_FLOAT_EQ(c.f[3], 7);
    EXPECT_FLOAT_EQ(c.f[11], 9);
    ASSERT_EQ(callInt("int addedOrientationMatrix(int n,matrix m)", BuiltinArgs().i(0, n).vec(1, c.f)), 0);
    EXPECT_FLOAT_EQ(c.f[3], 0);
    // Moving the object left its rotation at 90, so the composed orientation agrees with the
    // matrix read earlier.
    EXPECT_NEAR(c.f[2], m.f[2], 1e-6);
}

TEST_F(Placement, SetAddedMatrixRoundTripsAndKeepsTheWord) {
    MeshObject* o = object("box");
    const int32_t n = addAdded(o);
    // A value other than 0 and 512, so that a setter writing either of them would be noticed.
    o->transformMode = 7;
    Floats in(0);
    // Sixteen different values, 1 to 16, so any element that lands in the wrong place shows up by
    // its index.
    for (int k = 0; k < 16; ++k) in.f[k] = float(k + 1);
    ASSERT_EQ(callInt("int setAddedMatrix(int wo,matrix m)", BuiltinArgs().i(0, n).vec(1, in.f)), 0);
    Floats out(0);
    ASSERT_EQ(callInt(GET_ADDED_MATRIX, BuiltinArgs().i(0, n).vec(1, out.f)), 0);
    for (int k = 0; k < 16; ++k) EXPECT_EQ(out.f[k], in.f[k]) << k;
    EXPECT_EQ(o->transformMode, 7);
    // The orientation is the same matrix without its translation.
    ASSERT_EQ(callInt("int getAddedOrientationMatrix(int n,matrix m)", BuiltinArgs().i(0, n).vec(1, out.f)), 0);
    EXPECT_EQ(out.f[3], 0);
    EXPECT_EQ(out.f[7], 0);
    EXPECT_EQ(out.f[11], 0);
    EXPECT_EQ(out.f[0], in.f[0]);
    Floats t(0);
    ASSERT_EQ(callInt("int getAddedMatrixXYZ(int wo,vector coo)", BuiltinArgs().i(0, n).vec(1, t.f)), 0);
    // Elements 3, 7 and 11 of the input hold k + 1, which gives 4, 8 and 12.
    EXPECT_EQ(t.f[0], 4);
    EXPECT_EQ(t.f[1], 8);
    EXPECT_EQ(t.f[2], 12);
}

// The two start calls differ: the world one copies position and rotation only, the added one also
// composes the matrix and sets the mode to 512.
TEST_F(Placement, StartPlacements) {
    MeshObject* w = object("w");
    MeshObject* a = object("a");
    const int32_t nw = addWorld(w), na = addAdded(a);
    mainKeyframeStore.worldBasePosition[nw] = {1, 2, 3};
    mainKeyframeStore.worldBaseRotation[nw] = {0, 45, 0};
    mainKeyframeStore.addedBasePosition[na] = {4, 5, 6};
    mainKeyframeStore.addedBaseRotation[na] = {0, 0, 0};
    const Mat4 before = w->worldMatrix;
    EXPECT_EQ(callInt("int setObjectStartPosition(int nwod)", BuiltinArgs().i(0, nw)), 0);
    EXPECT_FLOAT_EQ(w->position.z, 3);
    EXPECT_FLOAT_EQ(w->rotation.y, 45);
    EXPECT_EQ(std::memcmp(&before, &w->worldMatrix, sizeof before), 0);  // no matrix composed
    EXPECT_NE(w->transformMode, 512);
    EXPECT_EQ(callInt("int setObjectAddedStartPosition(int nwod)", BuiltinArgs().i(0, na)), 0);
    EXPECT_EQ(a->transformMode, 512);
    EXPECT_FLOAT_EQ(a->worldMatrix.m[14], 6);
}

TEST_F(Placement, PlacementRecordsAndNotes) {
    MeshObject* a = object("a");
    const int32_t n = addAdded(a);
    auto* p = static_cast<AddedPlacement*>(std::malloc(sizeof(AddedPlacement)));
    *p = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    // The builtins count records from 1 and the array from 0, so index 2 is what the calls ending
    // in 3 read. The record is malloc memory handed over to the scene, and the test doesn't free
    // it.
    scene->addedPlacements[n][2] = p;
    Floats v;
    EXPECT_EQ(callInt("int getScalingAdded3(int nobj,vector v)", BuiltinArgs().i(0, n).vec(1, v.f)), 0);
    EXPECT_EQ(v.f[0], 7);
    EXPECT_EQ(v.f[2], 9);
    EXPECT_EQ(callInt("int getRotationAdded3(int nobj,vector v)", BuiltinArgs().i(0, n).vec(1, v.f)), 0);
    EXPECT_EQ(v.f[0], 4);
    // Record 1 was never set for this object. The call must answer -1 and leave the vector's fill
    // pattern in place.
    Floats missing;
    EXPECT_EQ(callInt("int getPositionAdded1(int nobj,vector v)", BuiltinArgs().i(0, n).vec(1, missing.f)), -1);
    EXPECT_TRUE(missing.untouched());

    char note[] = "first";
    // Longer than the first note, 20 characters against 5, so replacing a note can't count on the
    // room the earlier one took.
    char second[] = "a longer second note";
    EXPECT_EQ(callInt("int setObjectAddedText(int nwod,char *str)", BuiltinArgs().i(0, n).text(1, note, sizeof note)), 0);
    EXPECT_EQ(callInt("int setObjectAddedText(int nwod,char *str)", BuiltinArgs().i(0, n).text(1, second, sizeof second)), 0);
}

TEST_F(Placement, Selection) {
    MeshObject* a = object("a");
    addAdded(a);
    const int32_t empty = addEmptyAdded();
    MeshObject* w = object("w");
    const int32_t nw = addWorld(w);
    // Cleared first, so the 1 found below can only come from the selection.
    a->changed = 0;
    EXPECT_EQ(callInt("int selectObject(int wo)", BuiltinArgs().i(0, 0)), 0);
    EXPECT_EQ(selectedObject, a);
    EXPECT_EQ(selectedAddedIndex, 0);
    EXPECT_EQ(selectedWorldIndex, -1);
    EXPECT_EQ(a->changed, 1);
    // Out of range keeps the selection; an empty slot in range clears it.
    EXPECT_EQ(callInt("int selectObject(int wo)", BuiltinArgs().i(0, scene->addedCount)), -1);
    EXPECT_EQ(selectedObject, a);
    EXPECT_EQ(callInt("int selectObject(int wo)", BuiltinArgs().i(0, empty)), -1);
    EXPECT_EQ(selectedObject, nullptr);
    // Works on the current selection, and there is none after the empty slot was chosen.
    EXPECT_EQ(callInt("int boundCentered()"), -1);
    EXPECT_EQ(callInt("int selectWorldObject(int wo)", BuiltinArgs().i(0, nw)), 0);
    EXPECT_EQ(selectedObject, w);
    EXPECT_EQ(selectedWorldIndex, nw);
    // Selecting in one table resets the other table's index to -1, so at most one index names the
    // object.
    EXPECT_EQ(selectedAddedIndex, -1);
    // Drops the pointer to w so that the selection doesn't outlast this test's objects.
    selectedObject = nullptr;
}

}  // namespace
