/*
 * Probes the nine quarter collision built-ins, which send a segment from O along dir at an added
 * object whose height a grid of values can raise. A test adds floors to the scene, sets the global
 * quarterGrid where the height matters, fills a Quarter with one call's arguments and passes it to
 * quarter(), which appends the last argument that the declaration asks for. The answer is the
 * return value, while the hit lands in the global collisionResults, so a test that compares two
 * hits must copy the first record before the second call.
 */
#include "sim_probe_fixture.h"

#include <cmath>

namespace {

// The nine quarter declarations share these eight parameters, joined to a name and a tail by
// literal concatenation. The parenthesis stays open so that a tail can add a ninth parameter or
// simply close the list.
#define QUARTER_ARGS "(int add,vector O,vector dir,vector dec,vector mini,vector maxi,vector bound,vector coo"
const char* const Q = "int collideAddedQuarter" QUARTER_ARGS ",vector rot)";
const char* const Q_LOD = "int collideAddedQuarterLOD" QUARTER_ARGS ",vector rot)";
const char* const Q_POS = "int collideAddedQuarterPosition" QUARTER_ARGS ")";
const char* const Q_LOD_POS = "int collideAddedQuarterLODPosition" QUARTER_ARGS ")";
const char* const Q_SIN = "int collideAddedQuarterPositionSin" QUARTER_ARGS ",float keof)";
const char* const Q_LOD_SIN = "int collideAddedQuarterLODPositionSin" QUARTER_ARGS ",float keof)";
const char* const Q_NO_TEST = "int collideAddedQuarterPositionSinNoTest" QUARTER_ARGS ",float keof)";
const char* const Q_STAGE = "int collideAddedQuarterStage" QUARTER_ARGS ",vector rot)";
const char* const Q_WALL = "int collideAddedQuarterWallStage" QUARTER_ARGS ",vector rot)";
#undef QUARTER_ARGS
const char* const STAGE = "int collideAddedStage(int add,vector O,vector dir,vector coo,vector rot)";

enum class Last { Rot, Keof, None };

// The closing parenthesis in the search text ties the match to the last parameter. None means that
// the call takes eight arguments.
Last lastOf(const char* decl) {
    if (std::strstr(decl, "vector rot)")) return Last::Rot;
    if (std::strstr(decl, "float keof)")) return Last::Keof;
    return Last::None;
}

// One quarter call's arguments; the grid rectangle is x, z in [-2, 2].
struct Quarter {
    Vec3 o{0.1f, -1, 0.2f}, dir{0, 1, 0}, dec{0, 0, 0}, mini{-2, 0, -2}, maxi{0, 0, 0}, bound{4, 0, 4}, coo{0, 0, 0},
        rot{0, 0, 0};
    float keof = 0;
};

class SimQuarterProbes : public SimProbeTest {
protected:
    // Slots 0 to 7 are the same for the nine members; slot 8 gets rot or keof, or stays unset, as
    // lastOf decides. A member with another kind of tail needs its own Last value and a line here,
    // or its ninth argument would not be passed.
    int32_t quarter(const char* decl, const Quarter& q, int32_t n = 0) {
        VecArgs a;
        a.i(0, n).v(1, q.o).v(2, q.dir).v(3, q.dec).v(4, q.mini).v(5, q.maxi).v(6, q.bound).v(7, q.coo);
        if (lastOf(decl) == Last::Rot) a.v(8, q.rot);
        if (lastOf(decl) == Last::Keof) a.f(8, q.keof);
        return call(decl, a.args);
    }
    // The grid is global, so these values stay in force for later calls until something writes it
    // again.
    static void grid(float v) {
        for (auto& row : quarterGrid)
            for (float& x : row) x = v;
    }
};

const char* const ALL[] = {Q, Q_LOD, Q_POS, Q_LOD_POS, Q_SIN, Q_LOD_SIN, Q_NO_TEST, Q_STAGE, Q_WALL};

TEST_F(SimQuarterProbes, FlatGridPlacesPlainlyAndOnesRaiseByDec) {
    std::vector<Tri> t;
    floorAt(t, 0, 0, 0, 1.5f);
    added(0, t);
    struct Row {
        float value;
        Vec3 dec;
        float y;  // the floor's height after the placement at coo.y = 2
    } rows[] = {{0, {0, 5, 0}, 2}, {1, {0, 2, 0}, 4}, {0.5f, {0, 2, 0}, 3}};
    // The expected height is coo.y + grid value x dec.y: 2 + 0 x 5 = 2, 2 + 1 x 2 = 4 and 2 + 0.5
    // x 2 = 3. The first row has a large dec to show that a zero grid cancels it.
    for (const Row& r : rows) {
        grid(r.value);
        Quarter q;
        q.dec = r.dec;
        q.coo = {0, 2, 0};
        for (const char* decl : ALL) {
            // This compares pointers, not text, which works because ALL holds copies of the same
            // constants.
            if (decl == Q_WALL) continue;  // a floor is no wall
            collisionResults = CollisionResults{};
            ASSERT_EQ(quarter(decl, q), 1) << decl << " grid " << r.value;
            EXPECT_FLOAT_EQ(collisionResults.point.y, r.y) << decl;
            EXPECT_FLOAT_EQ(collisionResults.normal.y, -1.0f) << decl;
            EXPECT_EQ(collisionResults.added, 0);
            EXPECT_EQ(collisionResults.world, -1);
        }
        EXPECT_EQ(quarter(Q_WALL, q), 0);
    }
    // The members with rot turn the object before moving it; the flat grid equals the stage probe.
    grid(0);
    Quarter q;
    q.coo = {0, 2, 0};
    // Half a turn about x flips the floor, so the segment has to come from above: it starts at y =
    // 3 and runs down, and the normal read back is +1 instead of -1.
    q.rot = {180, 0, 0};
    q.dir = {0, -1, 0};
    q.o = {0.1f, 3, 0.2f};
    ASSERT_EQ(quarter(Q_STAGE, q), 1);
    const CollisionResults bent = collisionResults;
    VecArgs a;
    a.i(0, 0).v(1, q.o).v(2, q.dir).v(3, q.coo).v(4, q.rot);
    ASSERT_EQ(call(STAGE, a.args), 1);
    EXPECT_EQ(std::memcmp(&bent, &collisionResults, sizeof bent), 0);
    EXPECT_FLOAT_EQ(bent.normal.y, 1.0f);
}

TEST_F(SimQuarterProbes, ColumnsBeyondTheRectangleAreClamped) {
    // Column 3 (largest x) is 1, column 0 is 0; a floor beyond either side takes its column.
    grid(0);
    for (auto& row : quarterGrid) row[3] = 1;
    std::vector<Tri> t;
    floorAt(t, 10, 0, 0, 0.5f);   // x beyond mini.x + bound.x
    floorAt(t, -10, 0, 0, 0.5f);  // x below mini.x
    added(0, t);
    Quarter q;
    q.dec = {0, 3, 0};
    // Half of |bound| is now about 20.1, which lets O through at x = 10.1 and -9.9. With the
    // default {4, 0, 4} the limit would be 2.83 and both probes would be refused.
    q.bound = {4, 0, 40};  // its length also sizes the object test
    q.o = {10.1f, -1, 0.1f};
    ASSERT_EQ(quarter(Q_POS, q), 1);
    // The rectangle ends at x = -2 + 4 = 2, so the probe at 10.1 takes column 3 and rises by 1 x
    // 3; the one at -9.9 takes column 0 and rises by 0 x 3.
    EXPECT_FLOAT_EQ(collisionResults.point.y, 3.0f);
    q.o = {-9.9f, -1, 0.1f};
    ASSERT_EQ(quarter(Q_POS, q), 1);
    EXPECT_FLOAT_EQ(collisionResults.point.y, 0.0f);
}

TEST_F(SimQuarterProbes, TwinsAnswerAlikeAndMaxiIsNotRead) {
    // A bumpy 10 x 10 grid under a random Quarter grid; every probe's answer and record from the
    // Sin members at keof 0, the LOD members without a LOD mesh and any maxi equal their twins'.
    std::vector<Tri> t;
    for (int i = 0; i < 10; ++i)
        for (int k = 0; k < 10; ++k) floorAt(t, -1.8f + 0.4f * float(i), 0.05f * float((i * 7 + k * 3) % 5), -1.8f + 0.4f * float(k), 0.2f);
    added(0, t);
    uint32_t seed = 12345;
    // A fixed seed makes each run draw the same numbers. The top 24 bits fit a float exactly, so
    // the result lies in [0, 1), and braced initialisers evaluate left to right, which keeps the
    // order of the draws defined.
    auto rnd = [&] {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1 << 24);
    };
    for (auto& row : quarterGrid)
        for (float& x : row) x = rnd();
    const std::pair<const char*, const char*> twins[] = {{Q_SIN, Q_POS}, {Q_LOD_SIN, Q_POS}, {Q_LOD_POS, Q_POS}, {Q_LOD, Q}};
    int32_t hits = 0;
    for (int i = 0; i < 60; ++i) {
        Quarter q;
        q.o = {rnd() * 4 - 2, -1, rnd() * 4 - 2};
        q.dec = {0, rnd() * 2, 0};
        q.coo = {rnd() - 0.5f, rnd(), rnd() - 0.5f};
        q.rot = {0, rnd() * 40, 0};
        for (const auto& [member, twin] : twins) {
            collisionResults = CollisionResults{};
            const int32_t a = quarter(twin, q);
            hits += a;
            const CollisionResults expected = collisionResults;
            collisionResults = CollisionResults{};
            // Only the member's call gets this fresh maxi; the twin has already answered with the
            // previous one. Equal records therefore show that neither depends on it.
            q.maxi = {rnd() * 100, -rnd() * 100, rnd()};
            EXPECT_EQ(quarter(member, q), a) << member;
            EXPECT_EQ(std::memcmp(&expected, &collisionResults, sizeof expected), 0) << member;
        }
    }
    // Two misses also compare equal, so the test needs real hits to mean something. The loops make
    // 60 x 4 = 240 twin calls, and more than 100 of them must hit.
    EXPECT_GT(hits, 100) << "most probes meet the grid";
}

TEST_F(SimQuarterProbes, LodMembersTestTheLodMesh) {
    std::vector<Tri> t, lod;
    floorAt(t, 0, 0, 0, 1.5f);
    floorAt(lod, 0, 0.5f, 0, 1.5f);
    MeshObject* m = added(0, t);
    m->lodMesh = meshOf(lod);
    // dec is zero here, so the grid adds nothing and the heights 0.5 and 0 tell directly which
    // mesh was tested.
    Quarter q;
    for (const char* decl : {Q_LOD, Q_LOD_POS, Q_LOD_SIN}) {
        ASSERT_EQ(quarter(decl, q), 1) << decl;
        EXPECT_FLOAT_EQ(collisionResults.point.y, 0.5f) << decl;
    }
    ASSERT_EQ(quarter(Q, q), 1);
    EXPECT_FLOAT_EQ(collisionResults.point.y, 0.0f);
}

TEST_F(SimQuarterProbes, NoTestHitsBackFacesFarAlongTheSegment) {
    grid(0);
    std::vector<Tri> t;
    floorAt(t, 0, 40, 0, 1, {0, 1, 0});  // looks down, 41 units ahead of O: seen from behind, far off
    MeshObject* m = added(0, t);
    Quarter q;
    // Half of |bound| is about 283, so the square test cannot be what makes the Sin member return
    // 0.
    q.bound = {400, 0, 400};
    EXPECT_EQ(quarter(Q_SIN, q), 0);
    ASSERT_EQ(quarter(Q_NO_TEST, q), 1);
    EXPECT_FLOAT_EQ(collisionResults.point.y, 40.0f);
    EXPECT_FLOAT_EQ(collisionResults.normal.y, 1.0f);
    // NoTest has no square test either: O far off the rectangle along x and z.
    q.bound = {1, 0, 1};
    q.coo = {0, 0, 0};
    q.o = {0.5f, -1, 0.5f};
    // NoTest must still hit with both radii this small, so its answer does not hang on the faces'
    // radius.
    m->faces[0].radius = m->faces[1].radius = 0.01f;
    EXPECT_EQ(quarter(Q_NO_TEST, q), 1);
    EXPECT_EQ(quarter(Q_SIN, q), 0);
}

TEST_F(SimQuarterProbes, SquareAndNumbersRefusedBeforeAnythingIsWritten) {
    std::vector<Tri> t;
    floorAt(t, 0, 0, 0, 1.5f);
    MeshObject* m = added(0, t);
    // The 7s are a marker: a probe that placed the vertices before refusing would overwrite them.
    // The 42 in the record's face serves the same purpose for the results.
    m->vertices[0].position2 = {7, 7, 7};
    Quarter q;
    q.o = {2.9f, -1, 0};  // outside 0.5 x |bound| = 2.83 on x
    collisionResults.face = 42;
    for (const char* decl : ALL) {
        if (decl == Q_NO_TEST) continue;
        EXPECT_EQ(quarter(decl, q), 0) << decl;
        EXPECT_FLOAT_EQ(m->vertices[0].position2.x, 7.0f) << decl;
    }
    q.o = {0.1f, -1, 0.2f};
    // O is back inside the square, so the object number alone is left to cause the refusal: one
    // below the range, one with no object added and one just past the end. NoTest joins in, since
    // it checks the number too.
    for (const char* decl : ALL)
        for (int32_t bad : {-1, 1, SCENE_OBJECTS}) EXPECT_EQ(quarter(decl, q, bad), 0) << decl;
    EXPECT_EQ(collisionResults.face, 42);
}

}  // namespace
