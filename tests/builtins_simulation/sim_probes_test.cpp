#include "sim_probe_fixture.h"

#include "physics/physics_settings.h"

#include <cmath>

namespace {

const char* const ADDED = "int collideAdded(int n,vector v,vector dir)";
const char* const ADDED_UP = "int collideAddedUp(int n,vector v,vector dir)";
const char* const WORLD = "int collideWorld(int n,vector v,vector dir)";
const char* const TAGGED = "int collideTagged(vector v,vector dir)";
const char* const CLONE = "int collideClone(int clone,vector v,vector dir)";
const char* const VOXEL = "int collideVoxel(vector v,vector dir)";
const char* const BOUNDS = "int collideBounds(vector v,vector dir,vector mini,vector maxi)";
const char* const ENVELOPE = "int setCollisionEnveloppe(float coef)";

constexpr Vec3 DOWN = {0, 1, 0};  // y grows downwards

class SimProbes : public SimProbeTest {
protected:
    int32_t numbered(const char* decl, int32_t n, Vec3 v, Vec3 dir) {
        VecArgs a;
        a.i(0, n).v(1, v).v(2, dir);
        return call(decl, a.args);
    }
    int32_t free(const char* decl, Vec3 v, Vec3 dir) {
        VecArgs a;
        a.v(0, v).v(1, dir);
        return call(decl, a.args);
    }
    // Two floors under (0.3, 0.2): faces 0 and 1 at y = 0, faces 2 and 3 at y = 1 (further down).
    static std::vector<Tri> twoFloors(int16_t texture = 0) {
        std::vector<Tri> t;
        floorAt(t, 0, 0, 0, 1);
        floorAt(t, 0, 1, 0, 1);
        for (Tri& x : t) x.texture = texture;
        return t;
    }
};

const Vec3 ABOVE = {0.3f, -1.0f, 0.2f};

TEST_F(SimProbes, TwoFacesCrossedKeepTheLastOrTheLowest) {
    added(0, twoFloors());
    world(0, twoFloors());
    EXPECT_EQ(numbered(ADDED, 0, ABOVE, DOWN), 1);
    EXPECT_EQ(collisionResults.face / 2, 1) << "the later face in the array";
    EXPECT_FLOAT_EQ(collisionResults.point.y, 1.0f);
    EXPECT_EQ(collisionResults.added, 0);
    EXPECT_EQ(collisionResults.world, -1);

    EXPECT_EQ(numbered(ADDED_UP, 0, ABOVE, DOWN), 1);
    EXPECT_EQ(collisionResults.face / 2, 0) << "the lower hit (smaller y)";
    EXPECT_FLOAT_EQ(collisionResults.point.y, 0.0f);

    EXPECT_EQ(numbered(WORLD, 0, ABOVE, DOWN), 1);
    EXPECT_EQ(collisionResults.face / 2, 1);
    EXPECT_EQ(collisionResults.added, -1);
    EXPECT_EQ(collisionResults.world, 0);

    // Tagged: the world object and an added copy at the same heights; the first tested stays.
    scene->worldTags[0] = 1;
    scene->addedTags[0] = 1;
    collisionResults.result = {5, 5, 5};
    EXPECT_EQ(free(TAGGED, ABOVE, DOWN), 1);
    EXPECT_EQ(collisionResults.face / 2, 0);
    EXPECT_EQ(collisionResults.world, 0);
    EXPECT_EQ(collisionResults.added, -1);
    EXPECT_FLOAT_EQ(collisionResults.result.x, 0.0f);
    EXPECT_FLOAT_EQ(collisionResults.normal.y, -1.0f);
}

TEST_F(SimProbes, TaggedSkipsNoCollideAddedObjectsOnly) {
    std::vector<Tri> low, high;
    floorAt(low, 0, 0, 0, 1);
    floorAt(high, 0, 1, 0, 1);
    world(0, high);
    scene->worldTags[0] = 1;
    MeshObject* a = added(0, low);
    scene->addedTags[0] = 1;
    EXPECT_EQ(free(TAGGED, ABOVE, DOWN), 1);
    EXPECT_EQ(collisionResults.added, 0) << "the added floor is lower";
    a->noCollide = 1;
    EXPECT_EQ(free(TAGGED, ABOVE, DOWN), 1);
    EXPECT_EQ(collisionResults.world, 0);
    EXPECT_EQ(collisionResults.added, -1);
    // A tagged world object with the keyword is still tested.
    scene->worldObjects[0]->noCollide = 1;
    collisionResults.world = 77;
    EXPECT_EQ(free(TAGGED, ABOVE, DOWN), 1);
    EXPECT_EQ(collisionResults.world, 0);
}

TEST_F(SimProbes, ProximityPassesAtExactlyTheHalfWidth) {
    // A wall at x = 5 looking back at the probe; its centre radius is set to make |c - v| = 3 + r.
    std::vector<Tri> t = {{{5, -1, -1}, {5, 1, -1}, {5, 0, 1}, {-1, 0, 0}}};
    struct Row {
        float radius;
        int32_t hit;
    } rows[] = {{2.0f, 1}, {1.99f, 0}};
    for (const Row& r : rows) {
        MeshObject* m = added(0, t);
        m->faces[0].radius = r.radius;
        EXPECT_EQ(numbered(ADDED, 0, {0, 0, 0}, {1, 0, 0}), r.hit) << r.radius;
    }
    // The margin widens it.
    collisionSettings.collideMargin = 3.5f;
    EXPECT_EQ(numbered(ADDED, 0, {0, 0, 0}, {1, 0, 0}), 1);
}

TEST_F(SimProbes, TextureFlagHidesFacesExceptThroughAProxyOrTheVoxelObject) {
    scene->textureCollides[5] = 0;
    added(0, twoFloors(5));
    world(0, twoFloors(5));
    scene->worldTags[0] = 1;
    scene->addedTags[0] = 1;
    CloneSlot& c = scene->cloneSlots[3];
    c.sourceKind = 2;
    c.source = 0;
    EXPECT_EQ(numbered(ADDED, 0, ABOVE, DOWN), 0);
    EXPECT_EQ(numbered(WORLD, 0, ABOVE, DOWN), 0);
    EXPECT_EQ(free(TAGGED, ABOVE, DOWN), 0);
    EXPECT_EQ(numbered(CLONE, 3, ABOVE, DOWN), 0);
    EXPECT_EQ(collisionResults.face, -1);

    // Added object 1 stands in for 2 as its proxy: no texture filter there.
    added(1, twoFloors(5));
    added(2, twoFloors(5))->navObject = 1;
    EXPECT_EQ(numbered(ADDED, 2, ABOVE, DOWN), 1);
    EXPECT_EQ(collisionResults.added, 2);

    scene->voxelMesh = meshOf(twoFloors(5));
    EXPECT_EQ(free(VOXEL, ABOVE, DOWN), 1);
    EXPECT_EQ(collisionResults.added, -666);
    EXPECT_EQ(collisionResults.world, -1);
}

TEST_F(SimProbes, AddedUpWithoutHitLeavesTheHeightMark) {
    added(0, twoFloors());
    collisionResults.point = {7, 8, 9};
    collisionResults.face = 42;
    EXPECT_EQ(numbered(ADDED_UP, 0, ABOVE, {0, -1, 0}), 0);
    EXPECT_FLOAT_EQ(collisionResults.point.x, 7.0f);
    EXPECT_FLOAT_EQ(collisionResults.point.y, 10000.0f);
    EXPECT_FLOAT_EQ(collisionResults.point.z, 9.0f);
    EXPECT_EQ(collisionResults.face, 42);
}

TEST_F(SimProbes, CloneSourceHitReportsTheSourceFaceAndTheProbedNumber) {
    std::vector<Tri> t;
    floorAt(t, 0, 0, 0, 1);
    floorAt(t, 0, 0, 0, 1);  // faces 2 and 3 lie on 0 and 1
    added(0, t, {50, 0, 0});
    MeshObject* a = added(1, twoFloors());
    a->cloneSource = 0;
    a->transformMode = 512;
    mat4Identity(a->worldMatrix);
    mat4AddTranslation(a->worldMatrix, 10, 0, 0);
    const Vec3 v = {10.3f, -1.0f, 0.2f};
    EXPECT_EQ(numbered(ADDED, 1, v, DOWN), 1);
    EXPECT_EQ(collisionResults.added, 1);
    EXPECT_EQ(collisionResults.face / 2, 1);
    EXPECT_FLOAT_EQ(collisionResults.point.x, 10.3f);
    // Nothing at the source's own place.
    EXPECT_EQ(numbered(ADDED, 1, ABOVE, DOWN), 0);
}

TEST_F(SimProbes, CloneProbesByType) {
    added(0, twoFloors());
    CloneSlot& c = scene->cloneSlots[7];
    c.source = 0;
    c.worldMatrix[13] = 2.0f;  // moved down by 2
    collisionResults.face = 42;
    EXPECT_EQ(numbered(CLONE, 7, ABOVE, DOWN), 0) << "type 0 is not tested";
    EXPECT_EQ(collisionResults.face, 42);
    c.sourceKind = 2;
    EXPECT_EQ(numbered(CLONE, 7, ABOVE, DOWN), 1);
    EXPECT_EQ(collisionResults.face / 2, 1);
    EXPECT_FLOAT_EQ(collisionResults.point.y, 3.0f);
    EXPECT_EQ(collisionResults.added, 0);
    EXPECT_EQ(numbered(CLONE, 7, {5, -1, 0}, DOWN), 0) << "outside the clone's square";
    for (int32_t bad : {-1, SCENE_CLONE_SLOTS}) EXPECT_EQ(numbered(CLONE, bad, ABOVE, DOWN), 0);
    c.sourceKind = 3;
    EXPECT_EQ(numbered(CLONE, 7, ABOVE, DOWN), 0) << "a morph clone of a source without keys";
}

TEST_F(SimProbes, NumbersNamingNothingAnswerZero) {
    added(0, twoFloors());
    world(0, twoFloors());
    for (int32_t bad : {-1, 1, SCENE_OBJECTS}) {
        EXPECT_EQ(numbered(ADDED, bad, ABOVE, DOWN), 0);
        EXPECT_EQ(numbered(ADDED_UP, bad, ABOVE, DOWN), 0);
        EXPECT_EQ(numbered(WORLD, bad, ABOVE, DOWN), 0);
    }
    EXPECT_EQ(free(VOXEL, ABOVE, DOWN), 0) << "no voxel object";
    EXPECT_EQ(numbered(ADDED, 0, ABOVE, {0, 0, 0}), 0) << "a zero direction";
    EXPECT_EQ(collisionResults.face, -1);
}

TEST_F(SimProbes, InvertedWorldObjectsAreHitFromTheOtherSide) {
    world(0, twoFloors())->meshFlags = 1;
    EXPECT_EQ(numbered(WORLD, 0, ABOVE, DOWN), 0);
    EXPECT_EQ(numbered(WORLD, 0, {0.3f, 2.0f, 0.2f}, {0, -1, 0}), 1);
    EXPECT_EQ(collisionResults.face / 2, 1) << "both floors, the later in the array stays";
}

TEST_F(SimProbes, BoundsAndEnvelope) {
    collisionResults.face = 42;
    float box[2][3] = {{-1, -1, -1}, {1, 1, 1}};
    VecArgs a;
    a.v(0, {0, 0.5f, 0}).v(1, {0, 0, 0});
    a.args.vec(2, box[0]).vec(3, box[1]);
    EXPECT_EQ(call(BOUNDS, a.args), 1) << "the segment's ends lie inside";
    a.v(0, {5, 5, 5}).v(1, {1, 0, 0});
    EXPECT_EQ(call(BOUNDS, a.args), 0);
    a.v(0, {-5, 0, 0});
    EXPECT_EQ(call(BOUNDS, a.args), 1);
    EXPECT_EQ(collisionResults.face, 42);

    for (float coef : {-2.5f, 0.25f}) {
        EXPECT_EQ(call(ENVELOPE, BuiltinArgs().f(0, coef)), 0);
        EXPECT_EQ(collisionEnvelope.load(), coef);
    }
    EXPECT_EQ(call(ENVELOPE, BuiltinArgs().f(0, NAN)), 0);
    EXPECT_EQ(collisionEnvelope.load(), 0.25f);
    collisionEnvelope.store(0.0f);
}

}  // namespace
