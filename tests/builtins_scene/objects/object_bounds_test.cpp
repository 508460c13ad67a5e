/*
 * Checks the script rows that measure objects: boxes in world and in local space, radius, greatest
 * height, and the same for morph keys. Each test builds small objects through the shared fixture,
 * puts them into the world or added table and calls the rows by their declaration text with the
 * index it got back. Results arrive either as the return value or in vectors that the row fills.
 * Objects without vertices matter as much as filled ones, since they show the start values of the
 * search, which differ between the rows.
 */
#include "../scene_object_fixture.h"

#include "builtins/scene/scene_access.h"

#include <gtest/gtest.h>

namespace {

using Bounds = SceneObjects;

struct Box {
    Floats mini, maxi;
};

// Calls a bounds row that takes its two output vectors as arguments 1 and 2, and expects success.
// Calls that should fail go through callInt directly.
Box box(const char* declaration, int32_t n) {
    Box b;
    EXPECT_EQ(callInt(declaration, BuiltinArgs().i(0, n).vec(1, b.mini.f).vec(2, b.maxi.f)), 0) << declaration;
    return b;
}

TEST_F(Bounds, LocalAndWorldBoxes) {
    MeshObject* o = object("o", {{-5, -1, -2}, {5, 1, 2}, {0, 3, 0}});
    o->position = {100, 0, 0};
    const int32_t n = addWorld(o);
    // The world box includes the position, 100 - 5 = 95 to 100 + 5 = 105. The base box below
    // leaves it out.
    const Box w = box("int worldGetBounds(int add,vector mini,vector maxi)", n);
    EXPECT_FLOAT_EQ(w.mini.f[0], 95);
    EXPECT_FLOAT_EQ(w.maxi.f[0], 105);
    const Box l = box("int worldGetBaseBounds(int add,vector mini,vector maxi)", n);
    EXPECT_FLOAT_EQ(l.mini.f[0], -5);
    EXPECT_FLOAT_EQ(l.maxi.f[0], 5);
    EXPECT_FLOAT_EQ(l.maxi.f[1], 3);

    // The search for the maximum starts at -10000, but coordinates beyond 10000 must still come
    // through unclipped.
    const int32_t far = addWorld(object("far", {{20000, 0, 0}}));
    EXPECT_FLOAT_EQ(box("int worldGetBounds(int add,vector mini,vector maxi)", far).maxi.f[0], 20000);
    const int32_t empty = addWorld(object("empty"));
    const Box e = box("int worldGetBounds(int add,vector mini,vector maxi)", empty);
    // Without vertices the start values remain, so the box is inverted, with its minimum above its
    // maximum.
    EXPECT_EQ(e.mini.f[1], 10000);
    EXPECT_EQ(e.maxi.f[2], -10000);

    Floats mini, maxi, size;
    EXPECT_EQ(callInt("int boundingsWorld(int wo,vector mini,vector maxi,vector bound)",
                      BuiltinArgs().i(0, empty).vec(1, mini.f).vec(2, maxi.f).vec(3, size.f)), 0);
    // This row starts from limits a thousand times wider. The size is maximum minus minimum, so an
    // empty object gets a negative one.
    EXPECT_EQ(mini.f[0], 10000000);
    EXPECT_EQ(maxi.f[0], -10000000);
    EXPECT_EQ(size.f[0], -20000000);
    EXPECT_EQ(callInt("int boundingsWorldCalc(int wo,vector mini,vector maxi,vector bound)",
                      BuiltinArgs().i(0, n).vec(1, mini.f).vec(2, maxi.f).vec(3, size.f)), 0);
    EXPECT_FLOAT_EQ(mini.f[0], 95);
    EXPECT_FLOAT_EQ(size.f[0], 10);
    // The third vertex raises the top to 3 and the bottom is -1, so the height is 4.
    EXPECT_FLOAT_EQ(size.f[1], 4);
}

TEST_F(Bounds, ImpostorMeasuresItsSourceAtItsOwnPlacement) {
    // The source is added first because the impostor refers to it by index.
    const int32_t src = addAdded(object("source", {{-1, 0, 0}, {1, 0, 0}}));
    MeshObject* imp = object("impostor");
    imp->impostorSourceIndex = src;
    imp->position = {10, 0, 0};
    const int32_t n = addAdded(imp);
    const Box b = box("int addedGetBounds(int add,vector mini,vector maxi)", n);
    EXPECT_FLOAT_EQ(b.mini.f[0], 9);
    EXPECT_FLOAT_EQ(b.maxi.f[0], 11);
    // Measuring writes the source's world positions as if it stood at the impostor's place: 1 + 10
    // = 11.
    EXPECT_FLOAT_EQ(scene->addedObjects[src]->vertices[1].worldPosition.x, 11);
    EXPECT_FLOAT_EQ(box("int addedGetBaseBounds(int add,vector mini,vector maxi)", n).maxi.f[0], 1);
    // This row does not follow the source. It sees the impostor's own empty mesh and returns the
    // start values.
    EXPECT_EQ(box("int getAddedBounds(int add,vector mini,vector maxi)", n).maxi.f[0], -10000);
    imp->impostorSourceIndex = 99;  // a source outside the table is refused
    Floats mini, maxi;
    EXPECT_EQ(callInt("int addedGetBaseBounds(int add,vector mini,vector maxi)", BuiltinArgs().i(0, n).vec(1, mini.f).vec(2, maxi.f)), -1);
    // A refused call must leave the output vectors unwritten.
    EXPECT_TRUE(mini.untouched());
}

TEST_F(Bounds, RadiusIsCachedUnlessRecalculated) {
    MeshObject* o = object("o", {{3, 4, 0}});
    const int32_t n = addWorld(o);
    EXPECT_FLOAT_EQ(callFloat("float radius(int n)", BuiltinArgs().i(0, n)), 5);
    // Moving a vertex does not drop the stored radius, so the next call still gives 5. radiusCalc
    // measures again, sqrt(36 + 64) = 10, and stores the result for later radius calls.
    o->vertices[0].position = {6, 8, 0};
    EXPECT_FLOAT_EQ(callFloat("float radius(int n)", BuiltinArgs().i(0, n)), 5);
    EXPECT_FLOAT_EQ(callFloat("float radiusCalc(int n)", BuiltinArgs().i(0, n)), 10);
    EXPECT_FLOAT_EQ(callFloat("float radius(int n)", BuiltinArgs().i(0, n)), 10);
}

TEST_F(Bounds, HeightsAndKeys) {
    MeshObject* o = object("o", {{0, 2, 0}, {0, 7, 0}});
    const int32_t n = addWorld(o);
    EXPECT_FLOAT_EQ(callFloat("float getWorldMaxY(int n)", BuiltinArgs().i(0, n)), 7);
    EXPECT_FLOAT_EQ(callFloat("float getWorldDistanceToGround(int wo)", BuiltinArgs().i(0, n)), 7);
    EXPECT_FLOAT_EQ(callFloat("float getWorldMaxY(int n)", BuiltinArgs().i(0, addWorld(object("e")))), -10000);
    o->morphKeyCount = 2;
    // Each key holds one entry per vertex. Vertex 0 is at height 0 in key 0 and 10 in key 1,
    // vertex 1 at 1 in both.
    for (int k = 0; k < 2; ++k) {
        o->morphKeys[k] = new MorphKeyEntry[2]();
        o->morphKeys[k][0].position.y = float(k * 10);
        o->morphKeys[k][1].position.y = 1;
    }
    const char* keyed = "float getWorldMaxY(int n,int key1,int key2,float t)";
    // Halfway between the keys vertex 0 is at 5 and vertex 1 at 1, so the greatest height is 5.
    EXPECT_FLOAT_EQ(callFloat(keyed, BuiltinArgs().i(0, n).i(1, 0).i(2, 1).f(3, 0.5f)), 5);
    // With two keys the valid numbers are 0 and 1. A bad number in either place gives the same
    // -10000 as an empty object.
    EXPECT_FLOAT_EQ(callFloat(keyed, BuiltinArgs().i(0, n).i(1, 2).i(2, 1).f(3, 0.5f)), -10000);
    EXPECT_FLOAT_EQ(callFloat(keyed, BuiltinArgs().i(0, n).i(1, 0).i(2, -1).f(3, 0.5f)), -10000);
    Floats mini, maxi;
    EXPECT_EQ(callInt("int worldGetBaseKeyBounds(int add,int key,vector mini,vector maxi)",
                      BuiltinArgs().i(0, n).i(1, 1).vec(2, mini.f).vec(3, maxi.f)), 0);
    EXPECT_FLOAT_EQ(maxi.f[1], 10);
    EXPECT_FLOAT_EQ(mini.f[1], 1);
}

TEST_F(Bounds, BoundCenteredMovesTheSelection) {
    MeshObject* o = object("o", {{2, 0, 0}, {4, 0, 0}});
    selectedObject = o;
    addAdded(o);
    EXPECT_EQ(callInt("int boundCentered()"), 0);
    // The box centre is at x = 3 and is moved to the origin by shifting the vertices themselves: 2
    // - 3 = -1.
    EXPECT_FLOAT_EQ(o->vertices[0].position.x, -1);
    selectedObject = nullptr;
}

}  // namespace
