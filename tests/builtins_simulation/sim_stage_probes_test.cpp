#include "sim_probe_fixture.h"

#include <cmath>

namespace {

const char* const ADDED_STAGE = "int collideAddedStage(int add,vector O,vector dir,vector coo,vector rot)";
const char* const ADDED_WALL = "int collideAddedWallStage(int add,vector O,vector dir,vector coo,vector rot)";
const char* const WORLD_STAGE = "int collideWorldStage(int add,vector O,vector dir,vector coo,vector rot)";
const char* const WORLD_WALL = "int collideWorldWallStage(int add,vector O,vector dir,vector coo,vector rot)";

class SimStageProbes : public SimProbeTest {
protected:
    int32_t stage(const char* decl, int32_t n, Vec3 o, Vec3 dir, Vec3 coo = {0, 0, 0}, Vec3 rot = {0, 0, 0}) {
        VecArgs a;
        a.i(0, n).v(1, o).v(2, dir).v(3, coo).v(4, rot);
        return call(decl, a.args);
    }
    // Two storeys looking up (-y, as y grows downwards): faces 0 and 1 the upper floor at y = -3,
    // faces 2 and 3 the lower floor at y = 0.
    static std::vector<Tri> storeys() {
        std::vector<Tri> t;
        floorAt(t, 0, -3, 0, 2);
        floorAt(t, 0, 0, 0, 2);
        return t;
    }
};

TEST_F(SimStageProbes, PairRuleChoosesAmongTheStoreys) {
    // Both floors' unit normals are n = (0, -1, 0), so for entry p the plane value at O is
    // a = n.O - n.p = p.y - O.y. Sorted by y: entry 0 the upper floor (-3), entry 1 the lower (0).
    world(0, storeys());
    collisionSettings.testUp = 10.0f;  // reach both floors from anywhere between them
    struct Row {
        float oy;
        float pointY;   // the entry the rule picks, or the last hit when no pair qualifies
        const char* why;
    } rows[] = {
        // O.y = -1.5: a = -3 + 1.5 = -1.5 <= 0, b = 0 + 1.5 = 1.5 > 0: entry 0.
        {-1.5f, -3.0f, "between the floors"},
        // O.y = -5: a = -3 + 5 = 2 > 0: no pair, the last hit in face order (the lower floor) stays.
        {-5.0f, 0.0f, "above both"},
        // O.y = 1: a = -4 <= 0, b = -1 <= 0: no pair.
        {1.0f, 0.0f, "below both"},
    };
    for (const Row& r : rows) {
        for (Vec3 dir : {Vec3{0, -1, 0}, Vec3{0, 1, 0}}) {  // either side: no facing filter
            collisionResults = CollisionResults{};
            collisionResults.result = {1, 1, 1};
            const int32_t hit = stage(WORLD_STAGE, 0, {0.2f, r.oy, 0.1f}, dir);
            ASSERT_EQ(hit, 1) << r.why;
            EXPECT_FLOAT_EQ(collisionResults.point.y, r.pointY) << r.why << " dir.y " << dir.y;
            EXPECT_FLOAT_EQ(collisionResults.normal.y, -1.0f) << r.why;
            EXPECT_EQ(collisionResults.world, 0);
            EXPECT_EQ(collisionResults.added, -1);
            EXPECT_FLOAT_EQ(collisionResults.result.x, 0.0f);
        }
    }
    // faceI names the last face hit (the lower floor) while pointI is the selected upper floor.
    stage(WORLD_STAGE, 0, {0.2f, -1.5f, 0.1f}, {0, -1, 0});
    EXPECT_EQ(collisionResults.face / 2, 1);
    EXPECT_FLOAT_EQ(collisionResults.point.y, -3.0f);
    // One floor crossed: that one.
    collisionSettings.testUp = 1.0f;
    ASSERT_EQ(stage(WORLD_STAGE, 0, {0.2f, -1.5f, 0.1f}, {0, -1, 0}), 1);
    EXPECT_FLOAT_EQ(collisionResults.point.y, -3.0f);
    EXPECT_EQ(collisionResults.face / 2, 0);
}

TEST_F(SimStageProbes, PlacedByPoseAndInvertedFlagIgnored) {
    MeshObject* w = world(0, storeys());
    collisionSettings.testUp = 10.0f;
    // Moved by (10, 5, 0) and turned half a turn about x (the floors swap heights and look down).
    const Vec3 coo = {10, 5, 0}, rot = {180, 0, 0};
    ASSERT_EQ(stage(WORLD_STAGE, 0, {10.2f, 6.5f, -0.1f}, {0, 1, 0}, coo, rot), 1);
    const CollisionResults plain = collisionResults;
    w->meshFlags = 1;
    ASSERT_EQ(stage(WORLD_STAGE, 0, {10.2f, 6.5f, -0.1f}, {0, 1, 0}, coo, rot), 1);
    EXPECT_EQ(std::memcmp(&plain, &collisionResults, sizeof plain), 0);
    // The floors now lie at y = 8 (faces 0, 1) and y = 5 (faces 2, 3) with n = (0, 1, 0), so
    // a = O.y - p.y = 6.5 - 5 = 1.5 > 0 for entry 0: no pair, the last hit in face order stays.
    EXPECT_FLOAT_EQ(plain.normal.y, 1.0f);
    EXPECT_EQ(plain.face / 2, 1);
    EXPECT_FLOAT_EQ(plain.point.y, 5.0f);
    // The world data is untouched.
    EXPECT_FLOAT_EQ(w->vertices[0].worldPosition.y, -3.0f);
}

TEST_F(SimStageProbes, OutsideTheSquareLeavesTheRecord) {
    added(0, storeys());  // radius sqrt(4 + 9 + 4)
    collisionResults.face = 42;
    const float r = std::sqrt(17.0f);
    EXPECT_EQ(stage(ADDED_STAGE, 0, {r + 0.01f, -5, 0}, {0, 1, 0}), 0);
    EXPECT_EQ(stage(ADDED_STAGE, 0, {100, -5, 0}, {0, 1, 0}, {100 - r - 0.01f, 0, 0}), 0);
    EXPECT_EQ(collisionResults.face, 42);
    EXPECT_EQ(stage(ADDED_STAGE, 0, {0, -5, 0}, {0, 1, 0}), 1);
    EXPECT_EQ(collisionResults.added, 0);
    EXPECT_EQ(collisionResults.world, -1);
    for (int32_t bad : {-1, 1, SCENE_OBJECTS}) EXPECT_EQ(stage(ADDED_STAGE, bad, {0, -5, 0}, {0, 1, 0}), 0);
}

TEST_F(SimStageProbes, WallsKeepOnlyUprightFaces) {
    // A wall across the x axis at x = 1, tilted about z so its unit normal's y is sin(angle).
    struct Row {
        float degrees;
        int32_t hit;
    } rows[] = {{0.0f, 1}, {16.86f, 1} /* y = 0.29 */, {17.46f, 0} /* y = 0.300 */};
    std::vector<Tri> t = {{{1, -1, -1}, {1, 1, -1}, {1, 0, 1}, {-1, 0, 0}}};
    for (const Row& r : rows) {
        added(0, t);
        world(0, t);
        for (const char* decl : {ADDED_WALL, WORLD_WALL})
            EXPECT_EQ(stage(decl, 0, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 0, r.degrees}), r.hit) << r.degrees;
        EXPECT_EQ(stage(ADDED_STAGE, 0, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 0, r.degrees}), 1);
    }
    // A floor crossed from above: the plain form hits it, the wall forms skip it.
    std::vector<Tri> floor;
    floorAt(floor, 0, 1, 0, 1);
    added(0, floor);
    world(0, floor);
    EXPECT_EQ(stage(ADDED_STAGE, 0, {0.1f, 0, 0.1f}, {0, 1, 0}), 1);
    for (const char* decl : {ADDED_WALL, WORLD_WALL}) EXPECT_EQ(stage(decl, 0, {0.1f, 0, 0.1f}, {0, 1, 0}), 0);
}

TEST_F(SimStageProbes, TwoHundredFacesCrossedKeepTheFirst128) {
    // Floors i = 0 .. 199 at y = i / 10 looking up: with all 200 listed the pair rule would pick the
    // floor just above O (y = 15); the first 128 reach y = 12.7 only, so no pair qualifies and the
    // record keeps the last hit, floor 199.
    std::vector<Tri> t;
    for (int i = 0; i < 200; ++i) t.push_back({{-1, i * 0.1f, -1}, {1, i * 0.1f, -1}, {0, i * 0.1f, 1}, {0, -1, 0}});
    world(0, t);
    collisionSettings.testUp = 100.0f;
    ASSERT_EQ(stage(WORLD_STAGE, 0, {0, 15.05f, 0}, {0, 1, 0}), 1);
    EXPECT_EQ(collisionResults.face, 199);
    EXPECT_FLOAT_EQ(collisionResults.point.y, 19.9f);
    // With the first 128 crossing below and above O the rule picks among them.
    ASSERT_EQ(stage(WORLD_STAGE, 0, {0, 5.05f, 0}, {0, 1, 0}), 1);
    EXPECT_EQ(collisionResults.face, 199);
    EXPECT_NEAR(collisionResults.point.y, 5.0f, 1e-5f);
}

}  // namespace
