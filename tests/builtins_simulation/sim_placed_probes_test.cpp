/*
 * Checks the built-ins that probe an object along a segment as if it stood at a pose given in the
 * call. A table of members drives the tests: a row holds the declaration, the way the scale is
 * passed, the object table and whether the nearest hit is kept, and one helper lays out the
 * arguments from it. Answers come back as the return value and in the shared collisionResults,
 * which several tests mark or reset before a call. The last test compares random poses with a
 * plain search over a transformed copy.
 */
#include "sim_probe_fixture.h"

#include "mesh/collision/segment_hits.h"
#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"

#include <cmath>

namespace {

const char* const PLACED_ADDED = "int collideAddedPlaced(int wo,vector p,vector r,vector base,vector dir)";
const char* const ADDED_CLOSEST = "int collideAddedPlacedClosest(int wo,vector p,vector r,vector base,vector dir)";
const char* const ADDED_SCALE = "int collideAddedPlacedScale(int wo,vector p,vector r,vector s,vector base,vector dir)";
const char* const LOD = "int collideAddedLODPlaced(int wo,vector p,vector r,vector base,vector dir)";
const char* const LOD_SCALE = "int collideAddedLODPlacedScale(int wo,vector p,vector r,vector s,vector base,vector dir)";
const char* const PLACED_WORLD = "int collideWorldPlaced(int wo,vector p,vector r,vector base,vector dir)";
const char* const WORLD_CLOSEST = "int collideWorldPlacedClosest(int wo,vector p,vector r,vector base,vector dir)";
const char* const WORLD_SCALE = "int collideWorldPlacedScale(int wo,vector p,vector r,vector base,vector dir,float scale)";
const char* const WORLD_SCALE_CLOSEST =
    "int collideWorldPlacedScaleClosest(int wo,vector p,vector r,vector base,vector dir,float scale)";

constexpr Vec3 PLACED_DOWN = {0, 1, 0};  // y grows downwards
constexpr Vec3 PLACED_ZERO = {0, 0, 0};
constexpr Vec3 ONE = {1, 1, 1};

// How a member takes its scale: not at all, as a vector between rotation and base, or as one float
// after the direction.
enum class Shape { Plain, Vector, Uniform };

struct Member {
    const char* decl;
    Shape shape;
    bool world;
    bool closest;
};
// The order matters, since tests pick rows by index: 0 is the plain added member, 2 the
// vector-scaled one, 5 and 6 the plain and closest world members, 7 the uniformly scaled one.
const Member MEMBERS[] = {
    {PLACED_ADDED, Shape::Plain, false, false},          {ADDED_CLOSEST, Shape::Plain, false, true},
    {ADDED_SCALE, Shape::Vector, false, false},   {LOD, Shape::Plain, false, false},
    {LOD_SCALE, Shape::Vector, false, false},     {PLACED_WORLD, Shape::Plain, true, false},
    {WORLD_CLOSEST, Shape::Plain, true, true},    {WORLD_SCALE, Shape::Uniform, true, false},
    {WORLD_SCALE_CLOSEST, Shape::Uniform, true, true},
};

class SimPlacedProbes : public SimProbeTest {
protected:
    // The test framework builds a new fixture for each test, so the sequence starts from this
    // value every time and a failing trial can be repeated.
    uint32_t seed = 1812;
    // The seed wraps modulo 2^32; its upper 24 bits, which a float holds exactly, become a
    // fraction from 0 up to but not including 1 that is spread over lo to hi.
    float rnd(float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * float(seed >> 8) / float(1 << 24);
    }

    // A member's call; s is the vector scale or (x) the uniform one.
    static int32_t placed(const Member& m, int32_t n, Vec3 p, Vec3 r, Vec3 s, Vec3 base, Vec3 dir) {
        VecArgs a;
        a.i(0, n).v(1, p).v(2, r);
        // The vector scale moves base and dir from arguments 3 and 4 to 4 and 5; a uniform scale
        // leaves them in place and takes argument 5. Plain members ignore s.
        if (m.shape == Shape::Vector) a.v(3, s).v(4, base).v(5, dir);
        else a.v(3, base).v(4, dir);
        if (m.shape == Shape::Uniform) a.f(5, s.x);
        return call(m.decl, a.args);
    }
    // The floor at y 0 comes first, so for a downward probe the last face met is also the farther
    // one, and keeping the nearest gives a different answer from keeping the last.
    static std::vector<Tri> twoFloors() {
        std::vector<Tri> t;
        floorAt(t, 0, 0, 0, 1);
        floorAt(t, 0, 1, 0, 1);
        return t;
    }
    // World data of a mesh, bit for bit.
    static bool sameWorld(const MeshObject* a, const MeshObject* b) {
        for (int32_t i = 0; i < a->vertexCount; ++i)
            if (std::memcmp(&a->vertices[i].worldPosition, &b->vertices[i].worldPosition, sizeof(Vec3)) != 0 ||
                std::memcmp(&a->vertices[i].worldNormal, &b->vertices[i].worldNormal, sizeof(Vec3)) != 0)
                return false;
        for (int32_t f = 0; f < a->faceCount; ++f)
            if (std::memcmp(&a->faces[f].worldNormal, &b->faces[f].worldNormal, sizeof(Vec3)) != 0) return false;
        return true;
    }
};

const Vec3 PLACED_ABOVE = {0.3f, -1.0f, 0.2f};

TEST_F(SimPlacedProbes, TwoFloorsClosestKeepsTheNearerOthersTheLater) {
    // Floors at y = 0 (faces 0, 1) and y = 1 (faces 2, 3), each object standing at the origin.
    added(0, twoFloors());
    world(0, twoFloors());
    struct Row {
        Vec3 base;
        float closestY;  // the nearer floor along dir; from base y 0.5 the y = 0 hit lies behind base
    } rows[] = {{PLACED_ABOVE, 0.0f}, {{0.3f, 0.5f, 0.2f}, 0.0f}};
    // From base y -1 the floors lie 1 and 2 along the probe. From 0.5 they lie at -0.5 and 0.5;
    // the first is still met because the segment starts 1 behind base, and the smaller signed
    // distance wins.
    for (const Row& row : rows)
        for (const Member& m : MEMBERS) {
            SCOPED_TRACE(testing::Message() << m.decl << " base y " << row.base.y);
            collisionResults = CollisionResults{};
            // A mark other than zero, so that the zero expected below has to come from the call.
            collisionResults.result = {5, 5, 5};
            ASSERT_EQ(placed(m, 0, PLACED_ZERO, PLACED_ZERO, ONE, row.base, PLACED_DOWN), 1);
            EXPECT_FLOAT_EQ(collisionResults.point.y, m.closest ? row.closestY : 1.0f);
            // Each floor is two triangles, so halving the face number gives the floor: faces 2 and
            // 3 give 1.
            EXPECT_EQ(collisionResults.face / 2, m.closest ? 0 : 1);
            EXPECT_EQ(collisionResults.world, 0) << "added objects too are reported in world";
            EXPECT_EQ(collisionResults.added, -1);
            EXPECT_FLOAT_EQ(collisionResults.normal.y, -1.0f);
            EXPECT_EQ(collisionResults.result.x, 0.0f);
        }
}

TEST_F(SimPlacedProbes, PoseMovesTurnsAndScalesTheObject) {
    added(0, twoFloors());
    world(0, twoFloors());
    // Moved 10 along x: the probe at the origin misses, the one at x 10.3 meets it.
    const Member& plain = MEMBERS[0];
    collisionResults.face = 42;
    EXPECT_EQ(placed(plain, 0, {10, 0, 0}, PLACED_ZERO, ONE, PLACED_ABOVE, PLACED_DOWN), 0);
    EXPECT_EQ(collisionResults.face, 42) << "a miss records nothing";
    EXPECT_EQ(placed(plain, 0, {10, 0, 0}, PLACED_ZERO, ONE, {10.3f, -1, 0.2f}, PLACED_DOWN), 1);
    // Turned 180 degrees about x the floors look down and lie at y 0 and -1: the downward probe no longer
    // faces them, the upward one does.
    EXPECT_EQ(placed(plain, 0, PLACED_ZERO, {180, 0, 0}, ONE, PLACED_ABOVE, PLACED_DOWN), 0);
    // The half turn about x also negates z, hence the -0.2. Going up, the floor at y -1 is the
    // later one in face order, so this member reports it although y 0 is nearer.
    EXPECT_EQ(placed(plain, 0, PLACED_ZERO, {180, 0, 0}, ONE, {0.3f, 2.0f, -0.2f}, {0, -1, 0}), 1);
    EXPECT_FLOAT_EQ(collisionResults.point.y, -1.0f);
    // A scale of 3 spreads the floors to y 0 and 3, wide enough for x 2.5; the uniform one follows the
    // rotation, the vector one comes before it.
    EXPECT_EQ(placed(MEMBERS[2], 0, PLACED_ZERO, {180, 0, 0}, {3, 3, 3}, {2.5f, 5, 0}, {0, -1, 0}), 1);
    EXPECT_FLOAT_EQ(collisionResults.point.y, -3.0f);
    EXPECT_EQ(placed(MEMBERS[7], 0, PLACED_ZERO, PLACED_ZERO, {3, 3, 3}, {2.5f, -1, 0}, PLACED_DOWN), 1);
    EXPECT_FLOAT_EQ(collisionResults.point.y, 3.0f);
    // The counterpart without a scale: a floor reaching only to x 1 is missed at 2.5, so the hits
    // above are owed to the scale.
    EXPECT_EQ(placed(MEMBERS[5], 0, PLACED_ZERO, PLACED_ZERO, ONE, {2.5f, -1, 0}, PLACED_DOWN), 0);
}

TEST_F(SimPlacedProbes, InvertedWorldObjectsAreMetFromTheOtherSide) {
    world(0, twoFloors())->meshFlags = 1;
    added(0, twoFloors())->meshFlags = 1;  // not read for added objects
    for (const Member& m : MEMBERS) {
        SCOPED_TRACE(m.decl);
        // The floors' normals point to negative y, so a downward probe meets them face on. The
        // flag swaps the accepted side for world objects, and the upward probe from y 2 below
        // shows the reverse.
        EXPECT_EQ(placed(m, 0, PLACED_ZERO, PLACED_ZERO, ONE, PLACED_ABOVE, PLACED_DOWN), m.world ? 0 : 1);
        EXPECT_EQ(placed(m, 0, PLACED_ZERO, PLACED_ZERO, ONE, {0.3f, 2.0f, 0.2f}, {0, -1, 0}), m.world ? 1 : 0);
    }
}

TEST_F(SimPlacedProbes, ClosestNeverKeepsAHitAMillionAlong) {
    std::vector<Tri> far;
    floorAt(far, 0, 2000000.0f, 0, 50);
    added(0, far);
    world(0, far);
    // The usual reach of 100 ahead would end far short of the floor. With this one every member
    // can reach it, but its distance of about 2000001 is not below the 1000000 from which the
    // closest search starts.
    collisionSettings.testDown = 3000000.0f;
    for (const Member& m : MEMBERS) EXPECT_EQ(placed(m, 0, PLACED_ZERO, PLACED_ZERO, ONE, PLACED_ABOVE, PLACED_DOWN), m.closest ? 0 : 1) << m.decl;
}

TEST_F(SimPlacedProbes, LodMembersTestAndRebuildTheLodMesh) {
    // The object's own floor lies at y 0, its level-of-detail mesh's at y 4.
    std::vector<Tri> own, lod;
    floorAt(own, 0, 0, 0, 1);
    floorAt(lod, 0, 4, 0, 1);
    MeshObject* o = added(0, own);
    o->lodMesh = meshOf(lod);
    // The world data are deliberately not updated after the move: any rebuild of the object itself
    // would shift its vertices by 7 and show up against the copy taken next.
    o->position = {7, 7, 7};  // the own mesh's world data are left as they were
    const Vec3 stale = o->vertices[0].worldPosition;
    for (const char* decl : {LOD, LOD_SCALE}) {
        // Comparing pointers is enough here, because the loop runs over the very constants it is
        // compared with.
        const Member m = {decl, decl == LOD ? Shape::Plain : Shape::Vector, false, false};
        ASSERT_EQ(placed(m, 0, PLACED_ZERO, PLACED_ZERO, ONE, PLACED_ABOVE, PLACED_DOWN), 1) << decl;
        EXPECT_FLOAT_EQ(collisionResults.point.y, 4.0f);
        EXPECT_EQ(collisionResults.world, 0);
        EXPECT_EQ(std::memcmp(&o->vertices[0].worldPosition, &stale, sizeof(Vec3)), 0);
    }
    EXPECT_EQ(placed(MEMBERS[0], 0, PLACED_ZERO, PLACED_ZERO, ONE, PLACED_ABOVE, PLACED_DOWN), 1);
    EXPECT_FLOAT_EQ(collisionResults.point.y, 0.0f) << "the plain member tests the object itself";
    EXPECT_FLOAT_EQ(o->vertices[0].worldPosition.x, o->vertices[0].position.x + 7.0f) << "then rebuilt at its pose";
}

TEST_F(SimPlacedProbes, NumbersNamingNothingTouchNothing) {
    added(0, twoFloors());
    world(0, twoFloors());
    for (const Member& m : MEMBERS)
        for (int32_t bad : {-1, 1, SCENE_OBJECTS}) EXPECT_EQ(placed(m, bad, PLACED_ZERO, PLACED_ZERO, ONE, PLACED_ABOVE, PLACED_DOWN), 0) << m.decl;
    for (const Member& m : MEMBERS) EXPECT_EQ(placed(m, 0, PLACED_ZERO, PLACED_ZERO, ONE, PLACED_ABOVE, PLACED_ZERO), 0) << "zero direction";
    EXPECT_EQ(collisionResults.face, -1);
}

// For random poses and scales the placed answer equals a plain test (facing filter, segment test,
// the Closest key) on a copy transformed in place to that pose; after every call, hit or miss, the
// object's world data equal what its own pose gives, bit for bit. Unit scales equal the unscaled twins.
TEST_F(SimPlacedProbes, PlacedAnswerEqualsAPlainTestOfATransformedCopy) {
    // Counted so that the test cannot pass on misses alone.
    int32_t hits = 0, calls = 0;
    for (int trial = 0; trial < 40; ++trial) {
        MeshObject* shape = new MeshObject;
        if (trial % 2 == 0) meshBuildSphere(shape, rnd(0.5f, 2.5f), 8);
        else meshBuildCube(shape, rnd(1, 4), rnd(1, 4), rnd(1, 4));
        shape->position = {rnd(-3, 3), rnd(-3, 3), rnd(-3, 3)};
        shape->rotation = {rnd(0, 360), rnd(0, 360), rnd(0, 360)};
        meshUpdateWorldCoords(shape);
        // Kept apart from the scene's clones as the reference for the check after each call; the
        // calls work on the clones.
        MeshObject* own = meshClone(shape);  // the world data its own pose gives
        sceneReleaseMesh(scene->addedObjects[0]);
        sceneReleaseMesh(scene->worldObjects[0]);
        scene->addedObjects[0] = meshClone(shape);
        scene->worldObjects[0] = meshClone(shape);
        scene->addedCount = scene->worldCount = 1;
        // Trials 1, 5, 9 and so on set the flag on both objects, though only the world members are
        // expected to heed it.
        scene->worldObjects[0]->meshFlags = scene->addedObjects[0]->meshFlags = trial % 4 == 1 ? 1 : 0;

        const Vec3 p = {rnd(-2, 2), rnd(-2, 2), rnd(-2, 2)}, r = {rnd(0, 360), rnd(0, 360), rnd(0, 360)};
        const float u = rnd(0.5f, 2.0f);
        const Vec3 sv = {rnd(0.5f, 2), rnd(0.5f, 2), rnd(0.5f, 2)};
        for (const Member& m : MEMBERS) {
            const Vec3 s = m.shape == Shape::Vector ? sv : Vec3{u, u, u};
            // M places the vertices and N, a rotation alone, turns the normals, so neither scale
            // nor translation reaches them. A uniform scale gives the same pose before or after
            // the rotation except for rounding, but the results are compared bit for bit, so the
            // order has to match the member's.
            Mat4 M, N;
            mat4Identity(M);
            if (m.shape == Shape::Vector) mat4ScaleVec(M, s);
            mat4RotateEulerVecDeg(M, r);
            if (m.shape == Shape::Uniform) mat4ScaleVec(M, s);
            mat4AddTranslationVec(M, p);
            mat4Identity(N);
            mat4RotateEulerVecDeg(N, r);
            MeshObject* copy = meshClone(shape);
            meshTransformInPlace(copy, M, N);
            // The pose is now part of the vertices themselves. Leaving the position and rotation
            // cloned from shape would apply a second pose on top of it.
            copy->position = PLACED_ZERO;
            copy->rotation = PLACED_ZERO;
            meshUpdateWorldCoords(copy);
            const bool inverted = m.world && trial % 4 == 1;
            MeshObject* tested = m.world ? scene->worldObjects[0] : scene->addedObjects[0];

            for (int k = 0; k < 6; ++k) {
                const Vec3 base = {p.x + rnd(-2, 2), p.y + rnd(-2, 2), p.z + rnd(-2, 2)};
                const Vec3 dir = {rnd(-1, 1), rnd(-1, 1), rnd(-1, 1)};
                // The plain test on the copy.
                struct {
                    Vec3 dir, start, end;
                } seg;
                seg.dir = dir;
                vec3Normalize(seg.dir);  // TEST_UP 1 behind base, TEST_DOWN 100 ahead
                seg.start = {base.x - seg.dir.x, base.y - seg.dir.y, base.z - seg.dir.z};
                seg.end = {base.x + 100.0f * seg.dir.x, base.y + 100.0f * seg.dir.y, base.z + 100.0f * seg.dir.z};
                int32_t face = -1;
                Vec3 point{};
                float best = 1000000.0f;
                for (int32_t f = 0; f < copy->faceCount; ++f) {
                    const float d = vec3Dot(seg.dir, copy->faces[f].worldNormal);
                    // A face edge-on to the segment, with d equal to 0, is refused for either
                    // winding. The intersection test leaves its point in the copy's lastHitPoint,
                    // which is read straight away, before the next face can replace it.
                    if (!(inverted ? d > 0 : d < 0) || !faceSegmentIntersect(copy, seg.start, seg.end, f)) continue;
                    const Vec3 h = copy->lastHitPoint;
                    const float key = vec3Dot(Vec3{h.x - base.x, h.y - base.y, h.z - base.z}, seg.dir);
                    // The strict comparison leaves the earlier face in place on a tie. Other
                    // members skip this check, so each later hit replaces the one before.
                    if (m.closest && !(key < best)) continue;
                    best = key;
                    face = f;
                    point = h;
                }
                // A fresh record has face -1, the same value the plain search keeps on a miss, so
                // one comparison of the face serves both outcomes.
                collisionResults = CollisionResults{};
                SCOPED_TRACE(testing::Message() << m.decl << " trial " << trial << " probe " << k);
                ASSERT_EQ(placed(m, 0, p, r, s, base, dir), face >= 0 ? 1 : 0);
                ++calls;
                EXPECT_EQ(collisionResults.face, face);
                if (face >= 0) {
                    ++hits;
                    EXPECT_EQ(std::memcmp(&collisionResults.point, &point, sizeof(Vec3)), 0);
                    EXPECT_EQ(std::memcmp(&collisionResults.normal, &copy->faces[face].worldNormal, sizeof(Vec3)), 0);
                }
                if (m.shape != Shape::Plain) {
                    // With a unit scale the member answers as its unscaled twin.
                    const Member& twin = m.world ? MEMBERS[m.closest ? 6 : 5] : MEMBERS[0];
                    collisionResults = CollisionResults{};
                    const int32_t unit = placed(m, 0, p, r, ONE, base, dir);
                    const CollisionResults one = collisionResults;
                    // Cleared again, so that the twin's answer cannot be mistaken for what the
                    // scaled call left behind.
                    collisionResults = CollisionResults{};
                    EXPECT_EQ(placed(twin, 0, p, r, ONE, base, dir), unit);
                    EXPECT_EQ(collisionResults.face, one.face);
                    EXPECT_EQ(std::memcmp(&collisionResults.point, &one.point, sizeof(Vec3)), 0);
                }
                EXPECT_TRUE(sameWorld(tested, own)) << "world data rebuilt from the object's own pose";
            }
            sceneReleaseMesh(copy);
        }
        sceneReleaseMesh(own);
        sceneReleaseMesh(shape);
    }
    // With 40 trials, 9 members and 6 probes there are 2160 calls, so more than 432 must hit.
    EXPECT_GT(hits, calls / 5) << "the segments meet the objects often";
}

}  // namespace
