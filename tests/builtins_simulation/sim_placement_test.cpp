#include "sim_probe_fixture.h"

#include "mesh/primitives/primitives.h"

#include <cmath>

namespace {

const char* const ON_WORLD = "int addedOnWorldPlacementGround(int add,int wld,vector coo,vector rot)";
const char* const ON_ADDED = "int addedOnAddedPlacementGround(int add,int addon,vector coo,vector rot,vector cooto,vector rotto)";
const char* const ON_CLONE = "int addedOnClonePlacementGround(int add,int clone,vector coo,vector rot)";
const char* const BALL_WORLD = "int ballWorld(int n,float x,float y,float z,float r)";
const char* const BALL_ADDED = "int ballAdded(int n,float x,float y,float z,float r)";
const char* const BALL_TAGGED_WORLD = "int ballTaggedWorld(float x,float y,float z,float r)";
const char* const BALL_TAGGED_ADDED = "int ballTaggedAdded(float x,float y,float z,float r)";
const char* const IMPACT = "int calcImpact(vector p,vector dir,vector imp,vector T,vector B)";
const char* const INTERSECTION = "int calcIntersection(vector p,vector dir,vector imp,vector T,vector B)";
const char* const PLACE_ADDED = "int placeAddedOn(int wo,int object,float dist)";
const char* const PLACE_OBJECT = "int placeObjectOn(int wo,int object,float dist)";
const char* const TEXTURE = "int textureBetween(int wo,float x,float y,float z,float dx,float dy,float dz)";
const char* const COLLIDING = "int isColliding(int wo,float x,float y,float z,float dx,float dy,float dz)";

constexpr Vec3 ZERO = {0, 0, 0};
constexpr Vec3 UP = {0, -1, 0};  // y grows downwards: ground faces look this way

class SimPlacement : public SimProbeTest {
protected:
    // A unit box around its origin, added object n (its top point, the largest y, is 0.5).
    MeshObject* box(int32_t n, Vec3 p = ZERO) { return cube(scene->addedObjects, scene->addedCount, n, {1, 1, 1}, p); }
    static MeshObject* cube(MeshObject** slots, int32_t& count, int32_t n, Vec3 size, Vec3 p) {
        MeshObject* m = new MeshObject;
        meshBuildCube(m, size.x, size.y, size.z);
        m->position = p;
        meshComputeFaceCentres(m);
        m->boundingRadius = meshGetRadius(m);
        sceneReleaseMesh(slots[n]);
        slots[n] = m;
        count = std::max(count, n + 1);
        return m;
    }
    static int32_t ground(const char* decl, int32_t add, int32_t on, Vec3 coo, Vec3 rot = ZERO, Vec3 cooto = ZERO,
                          Vec3 rotto = ZERO) {
        VecArgs a;
        a.i(0, add).i(1, on).v(2, coo).v(3, rot).v(4, cooto).v(5, rotto);
        return call(decl, a.args);
    }
    static int32_t ball(const char* decl, int32_t n, Vec3 c, float r) {
        BuiltinArgs a;
        int k = 0;
        if (n >= -1) a.i(k++, n);
        a.f(k, c.x).f(k + 1, c.y).f(k + 2, c.z).f(k + 3, r);
        return call(decl, a);
    }
    static int32_t tagged(const char* decl, Vec3 c, float r) { return ball(decl, -2, c, r); }
    static int32_t segment(const char* decl, int32_t wo, Vec3 p, Vec3 d) {
        return call(decl, BuiltinArgs().i(0, wo).f(1, p.x).f(2, p.y).f(3, p.z).f(4, d.x).f(5, d.y).f(6, d.z));
    }
    // World data of a mesh (positions and normals), to compare after a call.
    static std::vector<Vec3> worldData(const MeshObject* m) {
        std::vector<Vec3> out;
        for (int32_t i = 0; i < m->vertexCount; ++i) {
            out.push_back(m->vertices[i].worldPosition);
            out.push_back(m->vertices[i].worldNormal);
        }
        for (int32_t f = 0; f < m->faceCount; ++f) out.push_back(m->faces[f].worldNormal);
        return out;
    }
    static bool same(const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Vec3)) == 0;
    }
    // Floors looking up at y = 2 (faces 0, 1) and y = 5 (faces 2, 3), both under the box.
    static std::vector<Tri> twoGrounds() {
        std::vector<Tri> t;
        floorAt(t, 0, 5, 0, 3, UP);
        floorAt(t, 0, 2, 0, 3, UP);
        return t;
    }
};

TEST_F(SimPlacement, GroundLowestYWinsAndResultSetsTheTopOnIt) {
    box(0);
    world(0, twoGrounds());
    const Vec3 coo = {0.3f, -4.0f, 0.2f};
    collisionResults.face = 42;
    ASSERT_EQ(ground(ON_WORLD, 0, 0, coo), 1);
    EXPECT_EQ(collisionResults.face / 2, 1) << "the floor at y 2, higher up than y 5";
    EXPECT_FLOAT_EQ(collisionResults.point.y, 2.0f);
    EXPECT_EQ(collisionResults.world, 0);
    EXPECT_EQ(collisionResults.added, -1);
    EXPECT_FLOAT_EQ(collisionResults.normal.y, -1.0f);
    // result + coo takes the top point (y 0.5 in the box's frame) onto the hit.
    EXPECT_FLOAT_EQ(coo.y + collisionResults.result.y + 0.5f, 2.0f);
    EXPECT_FLOAT_EQ(collisionResults.result.x, 0.0f);
    EXPECT_FLOAT_EQ(collisionResults.result.z, 0.0f);

    // Turned 90 degrees about x the box still has its top at 0.5 in y; moved off the floors nothing is met,
    // and the record's y is left at the start mark.
    EXPECT_EQ(ground(ON_WORLD, 0, 0, coo, {90, 0, 0}), 1);
    EXPECT_FLOAT_EQ(collisionResults.result.y, 2.0f - (coo.y + 0.5f));
    collisionResults.point = {7, 8, 9};
    EXPECT_EQ(ground(ON_WORLD, 0, 0, {40, 0, 0}), 0);
    EXPECT_FLOAT_EQ(collisionResults.point.x, 7.0f);
    EXPECT_FLOAT_EQ(collisionResults.point.y, 1000000.0f);
}

TEST_F(SimPlacement, GroundCandidatesLookUpMoreThanTheSlope) {
    box(0);
    std::vector<Tri> t;
    floorAt(t, 0, 2, 0, 3, UP);
    struct Row {
        Vec3 normal;  // of both faces, set on the world data as they stand
        int32_t inverted;
        int32_t found;
    } rows[] = {
        {{0, -0.3f, 0.9539392f}, 0, 0},       // exactly the slope: not a candidate
        {{0, -0.30001f, 0.9539392f}, 0, 1},
        {{0, 1, 0}, 0, 0},                    // looking down
        {{0, 1, 0}, 1, 1},                    // looking down on an object wound the other way
        {{0, -1, 0}, 1, 0},
    };
    for (const Row& r : rows) {
        MeshObject* w = world(0, t);
        w->meshFlags = r.inverted;
        for (int32_t f = 0; f < 2; ++f) w->faces[f].worldNormal = r.normal;
        EXPECT_EQ(ground(ON_WORLD, 0, 0, ZERO), r.found) << r.normal.y << " inverted " << r.inverted;
    }
}

TEST_F(SimPlacement, GroundOnAddedAndCloneRestoresBothObjects) {
    MeshObject* add = box(0, {20, 0, 0});
    std::vector<Tri> t;
    floorAt(t, 0, 2, 0, 3, UP);
    MeshObject* addon = added(1, t, {-30, 0, 0});
    addon->rotation = {0, 45, 0};
    meshUpdateWorldCoords(addon);
    const auto addWorld = worldData(add), addonWorld = worldData(addon);

    // The ground turned upside down (180 about x: its floor at y -2 looking down) finds nothing.
    // The segment reaches the ground's radius (sqrt 22) either side of the box's top point at y 0.5.
    EXPECT_EQ(ground(ON_ADDED, 0, 1, ZERO, ZERO, {0, 0, 0}, {180, 0, 0}), 0);
    ASSERT_EQ(ground(ON_ADDED, 0, 1, ZERO, ZERO, {0, 3, 0}, {0, 30, 0}), 1);
    EXPECT_FLOAT_EQ(collisionResults.point.y, 5.0f);
    EXPECT_FLOAT_EQ(collisionResults.result.y, 5.0f - 0.5f);
    EXPECT_EQ(collisionResults.world, 1);
    EXPECT_EQ(collisionResults.added, -1);
    EXPECT_TRUE(same(worldData(add), addWorld));
    EXPECT_TRUE(same(worldData(addon), addonWorld));

    // A clone of added object 1 at (0, 1, 0): its floor at y 3.
    CloneSlot& c = scene->cloneSlots[5];
    c.source = 1;
    c.position[1] = 1.0f;
    collisionResults.point.y = 77.0f;
    EXPECT_EQ(ground(ON_CLONE, 0, 5, ZERO), 0) << "a slot that is not a clone of an added object";
    EXPECT_FLOAT_EQ(collisionResults.point.y, 77.0f);
    c.sourceKind = 2;
    ASSERT_EQ(ground(ON_CLONE, 0, 5, ZERO), 1);
    EXPECT_FLOAT_EQ(collisionResults.point.y, 3.0f);
    EXPECT_EQ(collisionResults.world, 1) << "the clone's source";
    EXPECT_TRUE(same(worldData(add), addWorld));
    EXPECT_TRUE(same(worldData(addon), addonWorld));
}

TEST_F(SimPlacement, GroundRefusesWhatNamesNothing) {
    box(0);
    world(0, twoGrounds());
    added(1, twoGrounds());
    added(2, {});  // a moving object without vertices has no top point
    collisionResults.point = {7, 8, 9};
    for (int32_t bad : {-1, 3, SCENE_OBJECTS}) {
        EXPECT_EQ(ground(ON_WORLD, bad, 0, ZERO), 0);
        EXPECT_EQ(ground(ON_WORLD, 0, bad, ZERO), 0);
        EXPECT_EQ(ground(ON_ADDED, 0, bad, ZERO), 0);
    }
    for (int32_t bad : {-1, SCENE_CLONE_SLOTS}) EXPECT_EQ(ground(ON_CLONE, 0, bad, ZERO), 0);
    EXPECT_EQ(ground(ON_WORLD, 2, 0, ZERO), 0);
    EXPECT_EQ(ground(ON_ADDED, 2, 1, ZERO), 0);
    EXPECT_FLOAT_EQ(collisionResults.point.y, 8.0f);
    EXPECT_EQ(collisionResults.face, -1);
}

TEST_F(SimPlacement, BallKeepsTheLastFaceWithinItsRadius) {
    // Floors looking up at y 0 (faces 0, 1) and y 0.2 (faces 2, 3); the ball's centre 0.1 above the first.
    std::vector<Tri> t;
    floorAt(t, 0, 0, 0, 1, UP);
    floorAt(t, 0, 0.2f, 0, 1, UP);
    world(0, t);
    const Vec3 c = {0.3f, -0.1f, 0.2f};
    collisionResults.result = {5, 5, 5};
    ASSERT_EQ(ball(BALL_WORLD, 0, c, 1.0f), 1);
    EXPECT_EQ(collisionResults.face / 2, 1);
    EXPECT_FLOAT_EQ(collisionResults.point.y, 0.2f);
    EXPECT_EQ(collisionResults.world, 0);
    EXPECT_EQ(collisionResults.added, -1);
    EXPECT_FLOAT_EQ(collisionResults.result.x, 0.0f);
    EXPECT_EQ(ball(BALL_WORLD, 0, c, 0.25f), 1);
    EXPECT_EQ(collisionResults.face / 2, 0) << "the farther floor lies outside the ball";
    EXPECT_EQ(ball(BALL_WORLD, 0, c, 0.05f), 0);
    // The segment starts TEST_UP (1) behind the centre against the face's normal: a floor more than that
    // below the centre is missed, however large the ball.
    EXPECT_EQ(ball(BALL_WORLD, 0, {0.3f, -1.5f, 0.2f}, 5.0f), 0);
    scene->worldObjects[0]->faces[2].texture = scene->worldObjects[0]->faces[3].texture = 6;
    scene->textureCollides[6] = 0;
    EXPECT_EQ(ball(BALL_WORLD, 0, c, 1.0f), 1);
    EXPECT_EQ(collisionResults.face / 2, 0) << "the texture flag hides the later floor";
    EXPECT_EQ(ball(BALL_WORLD, 1, c, 1.0f), 0);
    EXPECT_EQ(ball(BALL_WORLD, -1, c, 1.0f), 0);
}

TEST_F(SimPlacement, BallOnTheFaceNeedsATestUp) {
    std::vector<Tri> t;
    floorAt(t, 0, 0, 0, 1, UP);
    world(0, t);
    const Vec3 on = {0.3f, 0.0f, 0.2f};
    EXPECT_EQ(ball(BALL_WORLD, 0, on, 0.5f), 1) << "the hit's fraction is above 0";
    collisionSettings.testUp = 0.0f;
    EXPECT_EQ(ball(BALL_WORLD, 0, on, 0.5f), 0) << "the hit lies at the segment's start";
}

TEST_F(SimPlacement, BallThroughAProxyReportsTheProxyFaceAndTheObject) {
    // Added 0 has nothing under the ball; its proxy 1 has a floor in its faces 2 and 3, with face radii of
    // 0 so that the box cull (not applied to a proxy) would drop them.
    std::vector<Tri> far, proxy;
    floorAt(far, 50, 0, 0, 1, UP);
    floorAt(proxy, 50, 0, 0, 1, UP);
    floorAt(proxy, 0, 0, 0, 20, UP);
    for (Tri& x : proxy) x.texture = 6;
    scene->textureCollides[6] = 0;
    added(0, far)->navObject = 1;
    MeshObject* p = added(1, proxy);
    for (int32_t f = 0; f < p->faceCount; ++f) p->faces[f].radius = 0.0f;
    const Vec3 c = {0.3f, -0.1f, 0.2f};
    ASSERT_EQ(ball(BALL_ADDED, 0, c, 1.0f), 1);
    EXPECT_EQ(collisionResults.face / 2, 1);
    EXPECT_EQ(collisionResults.world, 0);
    EXPECT_EQ(collisionResults.added, -1);
    EXPECT_EQ(ball(BALL_ADDED, 1, c, 1.0f), 0) << "the proxy's own faces, culled and texture-filtered";
    scene->addedObjects[0]->navObject = 9;  // names nothing
    EXPECT_EQ(ball(BALL_ADDED, 0, c, 1.0f), 0);
}

TEST_F(SimPlacement, TaggedBallsWalkTheTablesWithClones) {
    std::vector<Tri> t;
    floorAt(t, 0, 0, 0, 1, UP);
    const Vec3 c = {0.3f, -0.1f, 0.2f};
    world(0, t);
    world(1, t);
    EXPECT_EQ(tagged(BALL_TAGGED_WORLD, c, 1.0f), 0) << "nothing tagged";
    scene->worldTags[0] = scene->worldTags[1] = 1;
    EXPECT_EQ(tagged(BALL_TAGGED_WORLD, c, 1.0f), 1);
    EXPECT_EQ(collisionResults.world, 1) << "the later object in table order";

    // Added 0 the clone source at x 50; 1 a clone instance at the origin; 2 tagged but without collision.
    added(0, t, {50, 0, 0});
    MeshObject* inst = added(1, {});
    inst->cloneSource = 0;
    inst->rotation = {0, 90, 0};
    added(2, t)->noCollide = 1;
    scene->addedTags[1] = scene->addedTags[2] = 1;
    ASSERT_EQ(tagged(BALL_TAGGED_ADDED, c, 1.0f), 1);
    EXPECT_EQ(collisionResults.world, 1);
    EXPECT_EQ(collisionResults.added, -1);
    EXPECT_FLOAT_EQ(collisionResults.normal.y, -1.0f);
    scene->addedObjects[0]->faces[0].texture = scene->addedObjects[0]->faces[1].texture = 6;
    scene->textureCollides[6] = 0;
    EXPECT_EQ(tagged(BALL_TAGGED_ADDED, c, 1.0f), 0) << "the source's own faces are texture-filtered";
    // The source's proxy 3 stands in for it, without the texture flag.
    std::vector<Tri> pt = t;
    for (Tri& x : pt) x.texture = 6;
    added(3, pt, {70, 0, 0});
    scene->addedObjects[0]->navObject = 3;
    ASSERT_EQ(tagged(BALL_TAGGED_ADDED, c, 1.0f), 1);
    EXPECT_EQ(collisionResults.world, 1);
    EXPECT_FLOAT_EQ(collisionResults.point.x, 0.3f);
}

TEST_F(SimPlacement, ImpactTakesTheNearestTaggedHitAndItsFrame) {
    float imp[3], tan[3], bin[3];
    auto impact = [&](const char* decl, Vec3 p, Vec3 dir) {
        VecArgs a;
        a.v(0, p).v(1, dir);
        a.args.vec(2, imp).vec(3, tan).vec(4, bin);
        return call(decl, a.args);
    };
    std::vector<Tri> t;
    floorAt(t, 0, 0, 0, 1, UP);
    world(0, t, {0, 2, 0});
    added(0, t, {0, 1, 0});
    const Vec3 p = {0.3f, -1.0f, 0.2f}, down = {0, 1, 0};

    collisionResults.point = {4, 5, 6};
    collisionResults.normal = {1, 0, 0};
    EXPECT_EQ(impact(IMPACT, p, down), 0) << "nothing tagged";
    EXPECT_EQ(imp[0], 4.0f);
    EXPECT_EQ(imp[2], 6.0f);
    Vec3 frame;
    vec3OrthoAxisFromDir(frame, {1, 0, 0}, 0);
    EXPECT_EQ(tan[0], frame.x);
    EXPECT_EQ(tan[1], frame.y);

    scene->worldTags[0] = 1;
    ASSERT_EQ(impact(IMPACT, p, down), 1);
    EXPECT_FLOAT_EQ(imp[1], 2.0f);
    EXPECT_EQ(collisionResults.world, 0);
    EXPECT_EQ(collisionResults.added, -1);
    vec3OrthoAxisFromDir(frame, {0, -1, 0}, 1);
    EXPECT_FLOAT_EQ(bin[0], frame.x);
    EXPECT_FLOAT_EQ(bin[2], frame.z);

    scene->addedTags[0] = 1;
    scene->addedObjects[0]->noCollide = 1;  // not consulted
    ASSERT_EQ(impact(INTERSECTION, p, down), 1);
    EXPECT_FLOAT_EQ(imp[1], 1.0f) << "the nearer added floor";
    EXPECT_EQ(collisionResults.added, 0);
    EXPECT_EQ(collisionResults.world, -1);
    EXPECT_EQ(impact(IMPACT, {0.3f, 5.0f, 0.2f}, {0, -1, 0}), 0) << "from below both floors look away from the ray";

    // A clone instance at y 0.5 of the added floor, nearer still; its source's faces placed by its matrix.
    MeshObject* inst = added(1, {}, {0, -0.5f, 0});
    inst->cloneSource = 0;
    scene->addedTags[1] = 1;
    ASSERT_EQ(impact(IMPACT, p, down), 1);
    EXPECT_FLOAT_EQ(imp[1], -0.5f);
    EXPECT_EQ(collisionResults.added, 1);
    scene->addedObjects[0]->faces[0].texture = scene->addedObjects[0]->faces[1].texture = 6;
    scene->textureCollides[6] = 0;
    ASSERT_EQ(impact(IMPACT, p, down), 1);
    EXPECT_FLOAT_EQ(imp[1], 2.0f) << "the texture flag hides the added floor and its clone";
}

TEST_F(SimPlacement, DropsSetObjectsOnAStair) {
    // Steps looking up: x in [-1, 1] at y 0 (faces 0, 1), x in [1, 3] at y -1, x in [3, 5] at y -2.
    std::vector<Tri> stair;
    floorAt(stair, 0, 0, 0, 1, UP);
    floorAt(stair, 2, -1, 0, 1, UP);
    floorAt(stair, 4, -2, 0, 1, UP);
    world(0, stair);
    MeshObject* b = box(0);
    MeshObject* w = cube(scene->worldObjects, scene->worldCount, 1, {1, 2, 1}, ZERO);  // its largest local y is 1
    struct Row {
        float x;
        float dist;
        int32_t placed;
        float y;  // the box's and the world object's y after the drop
    } rows[] = {
        {0.3f, 10, 1, 0.0f}, {2.2f, 10, 1, -1.0f}, {4.1f, 10, 1, -2.0f}, {8.0f, 10, 0, -9.0f}, {0.3f, 3, 0, -9.0f},
    };
    for (const Row& r : rows) {
        b->position = {r.x, -9, 0.2f};
        w->position = {r.x, -9, 0.2f};
        collisionResults.face = 42;
        EXPECT_EQ(call(PLACE_ADDED, BuiltinArgs().i(0, 0).i(1, 0).f(2, r.dist)), r.placed) << r.x;
        EXPECT_FLOAT_EQ(b->position.y, r.placed ? r.y - 0.5f : -9.0f) << r.x;
        EXPECT_FLOAT_EQ(b->position.x, r.x);
        EXPECT_EQ(call(PLACE_OBJECT, BuiltinArgs().i(0, 0).i(1, 1).f(2, r.dist)), r.placed) << r.x;
        EXPECT_FLOAT_EQ(w->position.y, r.placed ? r.y - 1.0f : -9.0f) << r.x;
        EXPECT_EQ(collisionResults.face, 42) << "the record is not touched";
    }
    added(1, {});
    EXPECT_EQ(call(PLACE_ADDED, BuiltinArgs().i(0, 0).i(1, 1).f(2, 10)), 0) << "an object without vertices";
    EXPECT_EQ(call(PLACE_ADDED, BuiltinArgs().i(0, 2).i(1, 0).f(2, 10)), 0);
    EXPECT_EQ(call(PLACE_OBJECT, BuiltinArgs().i(0, 0).i(1, -1).f(2, 10)), 0);
}

TEST_F(SimPlacement, TextureBetweenLooksPastTheEndPoint) {
    std::vector<Tri> t;
    floorAt(t, 0, 5, 0, 1, UP);
    floorAt(t, 0, 8, 0, 1, {0, 1, 0});
    for (size_t i = 0; i < t.size(); ++i) t[i].texture = int16_t(i < 2 ? 7 : 9);
    world(0, t);
    scene->textureCollides[7] = 0;  // not consulted
    const Vec3 p = {0.3f, -1.0f, 0.2f};
    collisionResults.face = 42;
    for (const char* decl : {TEXTURE, COLLIDING}) {
        EXPECT_EQ(segment(decl, 0, p, {0, 1, 0}), 7) << "the nearer face, beyond the end point, either way it looks";
        EXPECT_EQ(segment(decl, 0, {0.3f, 6, 0.2f}, {0, 1, 0}), 9);
        EXPECT_EQ(segment(decl, 0, p, {0, -1, 0}), -1) << "behind the start";
        EXPECT_EQ(segment(decl, 0, p, ZERO), -1);
        EXPECT_EQ(segment(decl, 1, p, {0, 1, 0}), -1);
        EXPECT_EQ(segment(decl, -1, p, {0, 1, 0}), -1);
    }
    EXPECT_EQ(collisionResults.face, 42);
}

}  // namespace
