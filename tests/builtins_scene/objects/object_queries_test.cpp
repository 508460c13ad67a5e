// Nearest-object, inside, distance and nearest-vertex queries, through compiled scripts on fixture
// scenes where the rule under test decides the answer, and the collision results they share.

#include "../scene_object_fixture.h"

#include "builtins/scene/collision_results.h"
#include "builtins/scene/objects/vertex_octants.h"
#include "host/builtin_constant_rows.h"
#include "host/builtin_table.h"
#include "physics/physics_settings.h"
#include "player/run/run_start.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using Queries = SceneObjects;

// One expected entry of a script's out array. Values are compared exactly, so they should be
// indices or distances that a float holds without rounding.
struct Expected {
    int slot;
    float value;
};

void expectOut(const std::vector<float>& out, std::initializer_list<Expected> expected) {
    // Guards the indexing below. ASSERT returns from this helper only; the calling test goes on.
    ASSERT_EQ(out.size(), 64u);
    for (const Expected& e : expected) EXPECT_EQ(out[size_t(e.slot)], e.value) << "out[" << e.slot << "]";
}

// The order is lowest and highest per axis: x, then y, then z. The box is written straight into
// the object and need not agree with its vertices or position, which lets a test choose the two
// independently.
void setBox(MeshObject* o, float x0, float x1, float y0, float y1, float z0, float z1) {
    const float b[6] = {x0, x1, y0, y1, z0, z1};
    std::memcpy(o->worldBounds, b, sizeof b);
}

// Returns the same object so that placing and adding fit in one expression. Only the position
// changes; the world matrix keeps what it had.
MeshObject* at(MeshObject* o, Vec3 p) {
    o->position = p;
    return o;
}

// The ordinary search starts from a distance of 100000 and accepts only something nearer. The box
// at exactly 100000 is not found from the origin, but from x = 1 it is 99999 away and is. The
// marker search reaches farther, since it returns the one at 500000.
TEST_F(Queries, NearestAddedStartingDistancesAndMarkers) {
    const int32_t farTag = addAdded(at(object("TAG"), {500000, 0, 0}));
    scene->objectFlagsA[farTag] = 0;  // markers are found hidden or not
    addAdded(at(object("box"), {100000, 0, 0}));
    const std::vector<float> out = runOpen(
        "v.x = 0.0; v.y = 0.0; v.z = 0.0;\n"
        "out[0] = addedCloserCoo(0.0, 0.0, 0.0);\n"
        "out[1] = addedTAGCloser(v);\n"
        "out[2] = addedCloserCoo(1.0, 0.0, 0.0);\n");
    expectOut(out, {{0, -1}, {1, float(farTag)}, {2, 1}});
}

// Right and left are both 10 from the origin, and the lower index wins. Starting from marker 1,
// left is 20 away and far about 900, so excluding one more marker at a time gives 2, then 0, then
// nothing. A start number of -1 is refused.
TEST_F(Queries, MarkersTieToTheLowerIndexAndFindExcludesStartAndPrevious) {
    const int32_t far = addAdded(at(object("TAG"), {0, 0, 900}));
    const int32_t right = addAdded(at(object("TAG"), {10, 0, 0}));
    const int32_t left = addAdded(at(object("TAG"), {-10, 0, 0}));
    const int32_t plain = addAdded(at(object("TAGS"), {1, 0, 0}));  // not exactly "TAG"
    // The script below names indices directly. This object is the nearest to the origin, so it
    // would win if its name passed as a marker.
    ASSERT_EQ(plain, 3);
    const std::vector<float> out = runOpen(
        "v.x = 0.0; v.y = 0.0; v.z = 0.0;\n"
        "out[0] = addedTAGCloser(v);\n"
        "out[1] = addedTAGCloserFind(1, 1);\n"
        "out[2] = addedTAGCloserFind(1, 2);\n"
        "out[3] = addedTAGCloserFind2(1, 2, 0);\n"
        "out[4] = addedTAGCloserFind(-1, 2);\n");
    expectOut(out, {{0, float(right)}, {1, float(left)}, {2, float(far)}, {3, -1}, {4, -1}});
}

// The box must hold v in x and z and reach below it (y down); an object placed by its matrix is
// measured from the matrix by addedCloser and nonVisibleAddedCloser, from its position by the others.
TEST_F(Queries, BoxRuleAndTheExplicitMatrixObjectMeasuredTwoWays) {
    MeshObject* plain = at(object("plain"), {3, 0, 0});
    setBox(plain, -5, 5, 5, 6, -5, 5);  // entirely below v = origin in y-down terms, above in value
    MeshObject* placed = at(object("placed"), {50, 0, 0});
    setBox(placed, -5, 5, 5, 6, -5, 5);
    // Mode 512 marks the object as placed by its matrix. It now stands at x = 1 by the matrix and
    // at x = 50 by its position, with the plain object at 3 between them, so the winner reveals
    // which one was measured.
    placed->transformMode = 512;
    placed->worldMatrix.m[12] = 1.0f;
    addAdded(plain);
    const int32_t m = addAdded(placed);
    // From the origin the matrix gives 1 against 3 and object 1 wins; by position it is 50 against
    // 3 and object 0 wins. With y = 7 both boxes, ending at 6, lie above the point and nothing is
    // found. x = 5 is exactly on the box side, which doesn't count as inside.
    const std::vector<float> out = runOpen(
        "v.x = 0.0; v.y = 0.0; v.z = 0.0;\n"
        "out[0] = addedCloser(v);\n"
        "out[1] = addedCloserCoo(0.0, 0.0, 0.0);\n"
        "out[2] = distanceToAdded(1, v);\n"
        "v.y = 7.0;\n"
        "out[3] = addedCloser(v);\n"
        "v.y = 0.0; v.x = 5.0;\n"
        "out[4] = addedCloser(v);\n");
    expectOut(out, {{0, float(m)}, {1, 0}, {2, 50}, {3, -1}, {4, -1}});

    // With all three hidden, the visible search has to come back empty while the hidden one still
    // works.
    scene->objectFlagsA[0] = 0;
    scene->objectFlagsA[1] = 0;
    const int32_t third = addAdded(at(object("third"), {0, 0, 20}));
    scene->objectFlagsA[third] = 0;
    // The find from object 0, at x = 3, also uses the matrix: object 1 is 2 away by it but 47 by
    // its position, and the third object is about 20.2 away. Only the matrix makes object 1 the
    // answer. Excluding 0 and 1 leaves the third.
    const std::vector<float> hidden = runOpen(
        "v.x = 0.0; v.y = 0.0; v.z = 0.0;\n"
        "out[0] = nonVisibleAddedCloser(v);\n"
        "out[1] = nonVisibleAddedCloserFind(1, 0);\n"
        "out[2] = nonVisibleAddedCloserFind(0, 0);\n"
        "out[3] = addedCloser(v);\n");
    expectOut(hidden, {{0, float(m)}, {1, float(third)}, {2, float(m)}, {3, -1}});
}

// The room reaches from 0 to 10, so with the extra unit on each side positions from -1 to 11
// count. That accepts -0.5 and 10.5 and refuses -1.5. An object is never inside itself, and a
// number outside the table answers 0 here instead of -1.
TEST_F(Queries, InsideTestsWidenTheBoxByOne) {
    MeshObject* room = at(object("room"), {0, 0, 0});
    setBox(room, 0, 10, 0, 10, 0, 10);
    const int32_t r = addAdded(room);
    // This object also serves the distance check at the end: from (-0.5, 5, 5) to (2.5, 9, 5) the
    // steps are 3, 4 and 0, so the distance is 5.
    const int32_t in = addAdded(at(object("in"), {-0.5f, 5, 5}));
    const int32_t out = addAdded(at(object("out"), {-1.5f, 5, 5}));
    MeshObject* worldRoom = object("worldRoom");
    setBox(worldRoom, 0, 10, 0, 10, 0, 10);
    const int32_t w = addWorld(worldRoom);
    const int32_t wIn = addWorld(at(object("wIn"), {10.5f, 5, 5}));
    struct Case {
        const char* call;
        int32_t a, b, expected;
    } cases[] = {
        {"int isAddedInsideAdded(int add1,int add2)", in, r, 1},
        {"int isAddedInsideAdded(int add1,int add2)", out, r, 0},
        {"int isAddedInsideAdded(int add1,int add2)", r, r, 0},
        {"int isAddedInsideAdded(int add1,int add2)", in, 99, 0},
        {"int isAddedInsideWorld(int add,int wld)", in, w, 1},
        {"int isWorldInsideAdded(int wld,int add)", wIn, r, 1},
        {"int isWorldInsideWorld(int wld1,int wld2)", wIn, w, 1},
        {"int isWorldInsideWorld(int wld1,int wld2)", w, w, 0},
        {"int isWorldInsideWorld(int wld1,int wld2)", -1, w, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(callInt(c.call, BuiltinArgs().i(0, c.a).i(1, c.b)), c.expected) << c.call << " " << c.a << " " << c.b;
    // The world objects at a point: a NaN point finds none.
    Floats p;
    p.f[0] = 5, p.f[1] = 5, p.f[2] = 5;
    EXPECT_EQ(callInt("int worldCloser(vector v)", BuiltinArgs().vec(0, p.f)), w);
    // Comparisons with NaN are false, so no box can hold the point, although x and z would still
    // fit.
    p.f[1] = std::nanf("");
    EXPECT_EQ(callInt("int worldCloser(vector v)", BuiltinArgs().vec(0, p.f)), -1);
    EXPECT_EQ(callInt("int getWOInsider(vector v)", BuiltinArgs().vec(0, p.f)), -1);
    // The four-float row (reachable from the table, not by name from a script, which finds the vector row).
    EXPECT_FLOAT_EQ(callFloat("float distanceToAdded(int wo,float x,float y,float z)",
                              BuiltinArgs().i(0, in).f(1, 2.5f).f(2, 9).f(3, 5)), 5);
}

// Face 0 lies at x = 5 and face 1 at x = 2: the segment along x meets face 0 first in the array.
TEST_F(Queries, DistanceToTakesTheFirstFaceInTheArray) {
    // Both triangles cross the x axis. The nearer one comes second on purpose: an answer of 2
    // would mean the search looks for the nearest face, while 5 means it stops at the first one
    // hit.
    const int32_t n = addWorld(triangles("walls", {{5, -1, -1}, {5, 1, -1}, {5, 0, 2}, {2, -1, -1}, {2, 1, -1}, {2, 0, 2}},
                                         {{0, 1, 2}, {3, 4, 5}}));
    MeshObject* o = scene->worldObjects[n];
    const char* row = "float distanceTo(int wo,float x,float y,float z,float dx,float dy,float dz)";
    // The start is the origin, so (dx, 0, 0) is the same whether it is read as an end point or as
    // an offset.
    auto along = [&](int32_t wo, float dx) {
        return callFloat(row, BuiltinArgs().i(0, wo).f(1, 0).f(2, 0).f(3, 0).f(4, dx).f(5, 0).f(6, 0));
    };
    EXPECT_FLOAT_EQ(along(n, 10), 5);
    EXPECT_EQ(o->lastHitFace, 0);
    EXPECT_FLOAT_EQ(o->lastHitPoint.x, 5);
    EXPECT_EQ(along(n, -10), -1);  // a miss keeps the last hit
    EXPECT_FLOAT_EQ(o->lastHitPoint.x, 5);
    // One past the last object and -1 both answer -1, the same as a miss.
    EXPECT_EQ(along(n + 1, 10), -1);
    EXPECT_EQ(along(-1, 10), -1);
}

TEST_F(Queries, NearestVertexRows) {
    const int32_t empty = addWorld(object("empty"));
    // The third vertex lies at 4000, so a query at 8000 has a squared distance of 16000000 at best
    // and finds nothing.
    MeshObject* o = object("pair", {{-0.01f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {4000, 0, 0}});
    o->position = {100, 0, 0};
    // World positions are filled in by hand as the local ones shifted by 100 in x. The Calc query
    // at 100.01 then has to pick vertex 0, at 99.99, which shows that it works in world space.
    for (int32_t i = 0; i < o->vertexCount; ++i)
        o->vertices[i].worldPosition = {o->vertices[i].position.x + 100, o->vertices[i].position.y, o->vertices[i].position.z};
    const int32_t w = addWorld(o);
    // This object stays unplaced, so its local and world queries can share the same point and
    // answer.
    const int32_t a = addAdded(object("pair", {{-0.01f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}}));
    // Wraps a point in a script vector, so that each check reads as row, object and point.
    auto nearest = [&](const char* row, int32_t n, Vec3 p) {
        Floats q;
        q.f[0] = p.x, q.f[1] = p.y, q.f[2] = p.z;
        return callInt(row, BuiltinArgs().i(0, n).vec(1, q.f));
    };
    const char* local = "int getCloserVertex(int wo,vector p)";
    const char* calc = "int getCloserVertexCalc(int wo,vector p)";
    EXPECT_EQ(nearest(local, empty, {0, 0, 0}), -1);
    EXPECT_EQ(nearest(local, w, {0.01f, 0.5f, 0.5f}), 0);
    EXPECT_EQ(nearest(local, w, {8000, 0, 0}), -1);  // beyond the squared start of 10000000
    EXPECT_EQ(nearest(calc, w, {100.01f, 0.5f, 0.5f}), 0);
    EXPECT_EQ(nearest("int getCloserVertexAdded(int wo,vector p)", a, {0.4f, 0.5f, 0.5f}), 1);
    EXPECT_EQ(nearest("int getCloserVertexAddedCalc(int wo,vector p)", a, {0.4f, 0.5f, 0.5f}), 1);

    // With octant codes the query's octant (x >= 0) wins over the nearer vertex just across x = 0.
    MeshObject* coded = scene->addedObjects[a];
    // Set before the codes are built, because the octant codes are scaled by the radius.
    coded->boundingRadius = 1.0f;
    ASSERT_EQ(callInt("int setAddedPrecalc(int wo)", BuiltinArgs().i(0, a)), 0);
    // Vertex 0 is only 0.02 away and vertex 1 is 0.49 away, yet 1 is the answer because only
    // vertices with the query's code are looked at.
    EXPECT_EQ(nearest("int getCloserVertexAdded(int wo,vector p)", a, {0.01f, 0.5f, 0.5f}), 1);
    // With x below 0 the query falls into vertex 0's octant, and the answer changes.
    EXPECT_EQ(nearest("int getCloserVertexAdded(int wo,vector p)", a, {-0.02f, 0.5f, 0.5f}), 0);
    // A query at 1.5 R or farther scans everything; an empty octant falls back to the full scan.
    EXPECT_EQ(nearest("int getCloserVertexAdded(int wo,vector p)", a, {0.01f, 1.5f, 0.5f}), 0);
    EXPECT_EQ(nearest("int getCloserVertexAdded(int wo,vector p)", a, {0.01f, -0.5f, -0.5f}), 0);
    // A NaN point finds nothing.
    EXPECT_EQ(nearest("int getCloserVertexAdded(int wo,vector p)", a, {std::nanf(""), 0, 0}), -1);
}

// Compares the search with a plain loop over 10000 vertices for 1000 points. The seed is fixed, so
// a failure can be repeated on the same library.
TEST_F(Queries, NearestVertexWithoutCodesMatchesABruteForceScan) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-50.0f, 50.0f);
    MeshObject* o = object("cloud");
    // Vertices only, no faces: the search needs nothing else.
    meshAllocArrays(o, 10000, 0);
    for (int32_t i = 0; i < o->vertexCount; ++i)
        o->vertices[i].position = {coordinate(random), coordinate(random), coordinate(random)};
    for (int k = 0; k < 1000; ++k) {
        const Vec3 p{coordinate(random), coordinate(random), coordinate(random)};
        int32_t best = -1;
        // The same starting limit as the search. Inside a cube of side 100 the squared distance
        // stays at or below 30000, so a vertex is always found.
        float bestSquared = 10000000.0f;
        for (int32_t i = 0; i < o->vertexCount; ++i) {
            const Vec3& q = o->vertices[i].position;
            const float d = (q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y) + (q.z - p.z) * (q.z - p.z);
            // Strictly less, so of two equally near vertices the lower index is kept. The search
            // must settle ties the same way to pass.
            if (d < bestSquared) bestSquared = d, best = i;
        }
        ASSERT_EQ(nearestVertex(o, p, false), best) << k;
    }
    addWorld(o);
}

// The code is a sum: 1 for x, 2 for y and 4 for z, each added when that coordinate is not
// negative. (0.1, -0.1, 0.1) gives 1 + 4 = 5, zero counts as positive and gives 7, and a NaN in x
// adds nothing, leaving 2 + 4 = 6.
TEST_F(Queries, OctantCodesTruncateTowardsZero) {
    EXPECT_EQ(octantCode({0.1f, -0.1f, 0.1f}, 1.0f), 5);
    EXPECT_EQ(octantCode({-0.1f, -0.1f, -0.1f}, 1.0f), 0);
    EXPECT_EQ(octantCode({0.0f, 0.0f, 0.0f}, 1.0f), 7);
    EXPECT_EQ(octantCode({1.0f, 0.0f, 0.0f}, 0.0f), INT32_MAX);  // x c infinite, 0 c NaN: clamped, no trap
    EXPECT_EQ(octantCode({std::nanf(""), 0.0f, 0.0f}, 1.0f), 6);
}

// In the last three cases the line is the x axis, so a sphere's distance from it is its y value:
// 0.5 and 1 are within radius 1, 1.01 is not. The centres at x = 50 lie far beyond the second
// point at x = 1.
TEST_F(Queries, LineAndSphere) {
    struct Case {
        Vec3 a, b, c;
        float r;
        bool hit;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {1000, 5, 5}, 0.1f, true},  // equal points meet every sphere
        {{0, 0, 0}, {1, 0, 0}, {50, 0.5f, 0}, 1, true},    // the line, not the segment
        {{0, 0, 0}, {1, 0, 0}, {50, 1, 0}, 1, true},       // touching
        {{0, 0, 0}, {1, 0, 0}, {50, 1.01f, 0}, 1, false},
    };
    for (const Case& c : cases) EXPECT_EQ(testLineHitsSphere(c.a, c.b, c.c.x, c.c.y, c.c.z, c.r), c.hit) << c.c.x << "," << c.c.y;
}

TEST_F(Queries, CollisionResultsAndSettings) {
    // The results are shared by all queries, so they are saved here and put back once the
    // reflexion checks are done. A fresh value has both indices at -1 and zero vectors.
    const CollisionResults saved = collisionResults;
    collisionResults = CollisionResults{};
    EXPECT_EQ(callInt("int addedI()"), -1);
    EXPECT_EQ(callInt("int worldI()"), -1);
    // reflexion before any query: P and N zero, so the result is -v.
    Floats v;
    v.f[0] = 1, v.f[1] = 2, v.f[2] = 3;
    EXPECT_EQ(callInt("int reflexion(vector v)", BuiltinArgs().vec(0, v.f)), 0);
    EXPECT_EQ(collisionResults.result.x, -1);
    EXPECT_EQ(collisionResults.result.z, -3);
    // P = (0, 10, 0), N = (0, -1, 0), v = (1, 0, 0): d = (-1, 10, 0), result = P + d + 2 (d.N) N.
    collisionResults.point = {0, 10, 0};
    collisionResults.normal = {0, -1, 0};
    v.f[0] = 1, v.f[1] = 0, v.f[2] = 0;
    EXPECT_EQ(callInt("int reflexion(vector v)", BuiltinArgs().vec(0, v.f)), 0);
    EXPECT_FLOAT_EQ(collisionResults.result.x, -1);
    // d.N is -10, so the last term is 2 * -10 * -1 = 20 in y. Added to 10 from P and 10 from d,
    // this makes 40.
    EXPECT_FLOAT_EQ(collisionResults.result.y, 40);
    collisionResults = saved;

    EXPECT_EQ(callInt("int setDepthEnv(int n)", BuiltinArgs().i(0, 6)), 0);
    EXPECT_EQ(envDepth.load(), 6);
    physicsResetSettings();

    // TEST_UP and TEST_DOWN are the settings' floats; run start puts them back.
    EXPECT_EQ(builtinFloatCell(BUILTIN_CONST_TEST_UP), &collisionSettings.testUp);
    EXPECT_EQ(builtinFloatCell(BUILTIN_CONST_TEST_DOWN), &collisionSettings.testDown);
    collisionSettings.testUp = 4;
    collisionSettings.testDown = 5;
    // Not one of the two script constants. The run-start reset must leave it at 6 while the others
    // return to 1 and 100.
    collisionSettings.collideMargin = 6;
    collisionSettingsRunStartReset();
    EXPECT_EQ(collisionSettings.testUp, 1.0f);
    EXPECT_EQ(collisionSettings.testDown, 100.0f);
    EXPECT_EQ(collisionSettings.collideMargin, 6.0f);
    collisionSettings.collideMargin = 3;
    // The assignment in the script reaches the setting and is still there after the script has
    // ended, until the next reset.
    const std::vector<float> out = runOpen("TEST_UP = 2.5;\nout[0] = TEST_DOWN;\n");
    expectOut(out, {{0, 100}});
    EXPECT_EQ(collisionSettings.testUp, 2.5f);
    collisionSettingsRunStartReset();
}

}  // namespace
