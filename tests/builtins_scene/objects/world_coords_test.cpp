// World-slot refreshes (placement, impostor placement, morph keys, a posed bone tree), octant codes,
// the surface above a point and the voxel lines' refusals.

#include "../scene_object_fixture.h"

#include "bone_fixtures.h"
#include "builtins/scene/collision_results.h"

#include <gtest/gtest.h>

namespace {

using WorldCoords = SceneObjects;

// Compares each component to within a few units in the last place, and labels a failure with the
// caller's text, since the line reported is the one in here.
void expectVec(const Vec3& got, Vec3 want, const char* what) {
    EXPECT_FLOAT_EQ(got.x, want.x) << what;
    EXPECT_FLOAT_EQ(got.y, want.y) << what;
    EXPECT_FLOAT_EQ(got.z, want.z) << what;
}

// Adds one morph key for each pair, a position offset and a normal, and returns the same object.
// The object's vertices must be final by then, because the keys are sized and computed from them.
MeshObject* keyed(MeshObject* o, std::initializer_list<std::pair<Vec3, Vec3>> perKeyOffsets) {
    int32_t k = 0;
    for (const auto& [dp, dn] : perKeyOffsets) {
        o->morphKeys[k] = new MorphKeyEntry[size_t(o->vertexCount)]();
        for (int32_t i = 0; i < o->vertexCount; ++i) {
            const Vec3& p = o->vertices[i].position;
            // Keys hold whole positions, not offsets: a vertex at (1, 0, 0) with offset (4, 0, 0)
            // is stored as (5, 0, 0). The normal is stored as given, with no normalising.
            o->morphKeys[k][i].position = {p.x + dp.x, p.y + dp.y, p.z + dp.z};
            o->morphKeys[k][i].normal = dn;
        }
        ++k;
    }
    o->morphKeyCount = k;
    return o;
}

TEST_F(WorldCoords, PlacementAndImpostorRefreshes) {
    MeshObject* o = triangles("o", {{0, 0, 0}, {3, 0, 0}, {0, 3, 0}}, {{0, 1, 2}});
    o->position = {10, 0, 0};
    const int32_t w = addWorld(o);
    EXPECT_EQ(callInt("int worldCalculate(int n)", BuiltinArgs().i(0, w)), 0);
    expectVec(o->vertices[1].worldPosition, {13, 0, 0}, "world position");
    // The mean of the placed corners: x is (10 + 13 + 10) / 3 = 11 and y is (0 + 0 + 3) / 3 = 1.
    expectVec(faceCentre(o->faces[0]), {11, 1, 0}, "face world centre");

    MeshObject* src = object("src", {{1, 0, 0}});
    // Far from the impostor, so a result built from the wrong position cannot pass by chance.
    src->position = {500, 0, 0};
    const int32_t s = addAdded(src);
    MeshObject* imp = object("imp");
    imp->impostorSourceIndex = s;
    imp->position = {0, 0, 7};
    const int32_t n = addAdded(imp);
    EXPECT_EQ(callInt("int addedCalculate(int n)", BuiltinArgs().i(0, n)), 0);
    // Calculating the impostor writes the source's vertices, using the impostor's position: (1, 0,
    // 0) + (0, 0, 7). Calculating the source writes the same slots again, so they hold whichever
    // call came last.
    expectVec(src->vertices[0].worldPosition, {1, 0, 7}, "source placed where the impostor stands");
    EXPECT_EQ(callInt("int addedCalculate(int n)", BuiltinArgs().i(0, s)), 0);
    expectVec(src->vertices[0].worldPosition, {501, 0, 0}, "source placed by itself");
    EXPECT_EQ(callInt("int calculateAll()"), 0);
}

TEST_F(WorldCoords, MorphKeysIntoWorldSlots) {
    MeshObject* o = triangles("o", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    // Key 0 is the rest shape and key 1 lies 4 further along x. For vertex 1, halfway between x =
    // 1 and x = 5 is 3, and the normals (0, 0, 2) and (0, 2, 0) blend to (0, 1, 1).
    keyed(o, {{{0, 0, 0}, {0, 0, 2}}, {{4, 0, 0}, {0, 2, 0}}});
    o->position = {0, 0, 100};
    // A marker no calculation here would produce, to show that the morph row writes vertices and
    // leaves the face slots alone.
    o->faces[0].worldNormal = {9, 9, 9};
    const int32_t n = addAdded(o);
    const char* row = "int addedCalculateTreeMorph(int wo,int key1,int key2,float t)";
    EXPECT_EQ(callInt(row, BuiltinArgs().i(0, n).i(1, 0).i(2, 1).f(3, 0)), 0);
    expectVec(o->vertices[1].worldPosition, {1, 0, 100}, "t = 0 is the first key");
    EXPECT_EQ(callInt(row, BuiltinArgs().i(0, n).i(1, 0).i(2, 1).f(3, 0.5f)), 0);
    expectVec(o->vertices[1].worldPosition, {3, 0, 100}, "halfway");
    expectVec(o->vertices[1].worldNormal, {0, 1, 1}, "normal blended, not normalised");
    expectVec(o->faces[0].worldNormal, {9, 9, 9}, "faces untouched");
    // Two keys exist, so index 2 is the first one out of range. The refusal comes before any
    // vertex is written, as the next check shows.
    EXPECT_EQ(callInt(row, BuiltinArgs().i(0, n).i(1, 0).i(2, 2).f(3, 0.5f)), -1);
    expectVec(o->vertices[1].worldPosition, {3, 0, 100}, "a refused key changes nothing");

    Floats p, r;
    p.f[0] = 0, p.f[1] = 50, p.f[2] = 0;
    r.f[0] = r.f[1] = r.f[2] = 0;
    // Both keys are 1, so t has no effect and vertex 1 sits at x = 5. The passed position (0, 50,
    // 0) replaces the object's own (0, 0, 100) instead of adding to it.
    EXPECT_EQ(callInt("int addedCalculateTreeMorphMatrix(int wo,vector p,vector r,int key1,int key2,float t)",
                      BuiltinArgs().i(0, n).vec(1, p.f).vec(2, r.f).i(3, 1).i(4, 1).f(5, 0.3f)), 0);
    expectVec(o->vertices[1].worldPosition, {5, 50, 0}, "given placement");

    // Without keys the morph rows give plain world coordinates (faces included).
    MeshObject* plain = triangles("plain", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    plain->position = {0, 8, 0};
    const int32_t w = addWorld(plain);
    // Keys 5 and 6 do not exist, but a mesh without any keys ignores them and does not refuse the
    // call.
    EXPECT_EQ(callInt("int worldCalculateTreeMorph(int wo,int key1,int key2,float t)", BuiltinArgs().i(0, w).i(1, 5).i(2, 6).f(3, 0.5f)), 0);
    expectVec(plain->vertices[2].worldPosition, {0, 9, 0}, "plain");
}

// Bone 1 (pivot (1, 0, 0), child of the root) scales by 1 -> 3 and moves by 0 -> (10, 0, 0) between
// keys 0 and 1; at t = 0.5: p' = (p - pivot) 2 + pivot + (5, 0, 0), then the object's (100, 0, 0).
TEST_F(WorldCoords, BoneDrivenRefreshOfATwoBoneTree) {
    // The first list gives each bone's parent, with -1 for the root; the second gives the pivots.
    TreePtr tree = makeTree({-1, 0}, {{0, 0, 0}, {1, 0, 0}});
    bone(tree, 1)->keyScales[1] = {3, 3, 3};
    bone(tree, 1)->keyOffsets[1] = {10, 0, 0};
    MeshObject* o = object("skinned", {{2, 0, 0}, {2, 0, 0}, {2, 0, 0}});
    o->position = {100, 0, 0};
    // The vertices share one position and differ only in their bone, so any difference in the
    // results comes from the bone choice. Vertex 0 gives (2 - 1) * 2 + 1 + 5 = 8, then 108 with
    // the object's position.
    o->vertices[0].blendIndices[0] = 1;
    o->vertices[0].normal = {1, 0, 0};
    o->vertices[1].blendIndices[0] = 0;
    o->vertices[2].blendIndices[0] = 7;  // no such bone: keeps its slots
    // A marker that must survive, because a vertex whose bone is outside the tree is skipped and
    // not placed at the origin.
    o->vertices[2].worldPosition = {-1, -1, -1};
    const int32_t n = addWorld(o);
    // release() gives up the tree, so the local pointer does not free what the scene's slot now
    // holds.
    scene->worldBoneTrees[n] = tree.release();
    const char* row = "int worldCalculateTreeMorph(int wo,int key1,int key2,float t)";
    EXPECT_EQ(callInt(row, BuiltinArgs().i(0, n).i(1, 0).i(2, 1).f(3, 0.5f)), 0);
    expectVec(o->vertices[0].worldPosition, {108, 0, 0}, "bone 1");
    expectVec(o->vertices[0].worldNormal, {2, 0, 0}, "normal by the bone's rotation part, not normalised");
    expectVec(o->vertices[1].worldPosition, {102, 0, 0}, "root");
    expectVec(o->vertices[2].worldPosition, {-1, -1, -1}, "outside the tree");
    EXPECT_EQ(callInt(row, BuiltinArgs().i(0, n).i(1, 0).i(2, 1024).f(3, 0.5f)), -1);
}

TEST_F(WorldCoords, OctantCodesIntoTheAuxWord) {
    MeshObject* o = object("o", {{0.1f, -0.1f, 0.1f}, {-0.5f, 0.5f, -0.5f}});
    o->boundingRadius = 1.0f;
    o->position = {50, 0, 0};
    // Chosen to lie in another octant than the vertex's own position, so the two rows must give
    // different codes for the same vertex.
    o->vertices[0].worldPosition = {49.9f, 0.1f, -0.1f};
    const int32_t n = addAdded(o);
    EXPECT_EQ(callInt("int setAddedPrecalc(int wo)", BuiltinArgs().i(0, n)), 0);
    // The code adds 1 for x, 2 for y and 4 for z when that component is not negative. (0.1, -0.1,
    // 0.1) gives 1 + 4 = 5, and (-0.5, 0.5, -0.5) gives 2.
    EXPECT_EQ(o->vertices[0].aux, 5);
    EXPECT_EQ(o->vertices[1].aux, 2);
    EXPECT_EQ(o->precalcFlag, 1);
    // This row reads the stored world position less the object's position, without refreshing it
    // first; a refresh would bring back 5.
    EXPECT_EQ(callInt("int setAddedPrecalcCalc(int wo)", BuiltinArgs().i(0, n)), 0);
    EXPECT_EQ(o->vertices[0].aux, 2);  // (-0.1, 0.1, -0.1)
    // Without a cached radius the radius is computed first.
    MeshObject* w = object("w", {{2, 0, 0}, {-1, 0, 0}});
    const int32_t k = addWorld(w);
    EXPECT_EQ(callInt("int setWorldPrecalc(int wo)", BuiltinArgs().i(0, k)), 0);
    EXPECT_FLOAT_EQ(w->boundingRadius, 2);
    // Zero counts as not negative: (-1, 0, 0) gives 2 + 4 = 6.
    EXPECT_EQ(w->vertices[1].aux, 6);
}

// The collision results are global, so they are saved after the base set-up and put back after
// each test.
class Heights : public SceneObjects {
protected:
    // A floor triangle at y = 2 facing y < 0 (the top in y-down terms), inside the box x, z in
    // -5 .. 5, y 0 .. 4; a second, lower one at y = 3 comes first in the face array.
    int32_t floor(int32_t status = 0) {
        MeshObject* o = triangles("floor", {{-5, 3, -5}, {5, 3, -5}, {0, 3, 5}, {-5, 2, -5}, {5, 2, -5}, {0, 2, 5}},
                                  {{0, 1, 2}, {3, 4, 5}});
        for (int32_t f = 0; f < 2; ++f) o->faces[f].radius = 10;
        // The box is laid out as a minimum and maximum for each axis in turn: x, then y, then z.
        const float b[6] = {-5, 5, 0, 4, -5, 5};
        std::memcpy(o->worldBounds, b, sizeof b);
        o->renderFlags0 = status;
        return addWorld(o);
    }
    int32_t height(Vec3 p) {
        Floats v;
        v.f[0] = p.x, v.f[1] = p.y, v.f[2] = p.z;
        return callInt("int heightWorlds(vector v)", BuiltinArgs().vec(0, v.f));
    }
    void SetUp() override {
        SceneObjects::SetUp();
        saved = collisionResults;
    }
    void TearDown() override {
        collisionResults = saved;
        SceneObjects::TearDown();
    }
    CollisionResults saved;
};

TEST_F(Heights, TheHighestFaceAboveThePointFillsTheResults) {
    // Takes a slot ahead of the floor, so the index returned is not simply the first one.
    addWorld(object("other"));
    const int32_t n = floor();
    // Stale values from an earlier query: a hit on a world object must reset the added index to -1
    // and clear the result vector.
    collisionResults.added = 12;
    collisionResults.result = {1, 1, 1};
    EXPECT_EQ(height({0, 1, 0}), n);
    expectVec(collisionResults.point, {0, 2, 0}, "hit point");
    expectVec(collisionResults.normal, {0, -1, 0}, "hit normal");
    // Both faces lie under the point at y = 1. Face 0 at y = 3 is met first in the array, yet face
    // 1 at y = 2 is nearer and wins, so the search does not stop at the first hit.
    EXPECT_EQ(collisionResults.face, 1);
    EXPECT_EQ(collisionResults.world, n);
    EXPECT_EQ(collisionResults.added, -1);
    expectVec(collisionResults.result, {0, 0, 0}, "result vector");
}

TEST_F(Heights, FiltersThatLeaveNoSurface) {
    const int32_t n = floor();
    // A marker that a miss must leave in place; it is checked after several misses in a row.
    collisionResults.world = 42;
    EXPECT_EQ(height({6, 1, 0}), -1);     // outside the box in x
    EXPECT_EQ(height({0, -0.5f, 0}), -1);  // above the box's top
    // The faces use texture 0, so switching off its collision removes them both. Each filter is
    // undone before the next is tried, so every miss has a single cause.
    scene->textureCollides[0] = 0;
    EXPECT_EQ(height({0, 1, 0}), -1);
    scene->textureCollides[0] = 1;
    scene->worldObjects[n]->renderFlags0 = 2;  // such objects keep faces whose normal has y > 0
    EXPECT_EQ(height({0, 1, 0}), -1);
    EXPECT_EQ(collisionResults.world, 42);
    scene->worldObjects[n]->renderFlags0 = 0;
    collisionSettings.collideMargin = -20;  // no face centre lies near enough
    EXPECT_EQ(height({0, 1, 0}), -1);
    // The fixture puts back only the collision results, so the margin is set again by hand.
    collisionSettings.collideMargin = 3;
}

TEST_F(WorldCoords, VoxelLinesNeedAVoxelObject) {
    scene->voxelMesh = nullptr;
    EXPECT_EQ(callInt("int drawStuffsObjects()"), 0);
    MeshObject empty;
    scene->voxelMesh = &empty;
    empty.faceCount = 0;
    EXPECT_EQ(callInt("int drawStuffsObjects()"), 0);
    // The mesh is a local, so the scene must let go of its address before the test returns.
    scene->voxelMesh = nullptr;
}

}  // namespace
