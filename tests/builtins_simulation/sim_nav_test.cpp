#include "builtins/simulation/ai/nav_routes.h"
#include "script/run/run_stop.h"
#include "host/main_program.h"
#include "mesh/topology/face_adjacency.h"
#include "sim_probe_fixture.h"

#include <cmath>
#include <queue>
#include <random>
#include <string>

namespace {

// A nav mesh with shared corners: cell (i, j) of a w x h grid of 3 x 3 squares in the x-z plane is
// the faces 2(jw + i) (corners (i, j), (i+1, j), (i+1, j+1)) and 2(jw + i) + 1 ((i, j), (i+1, j+1),
// (i, j+1)). Scale 3 makes every face centre a whole number.
MeshObject* navGridMesh(int32_t w, int32_t h) {
    MeshObject* m = new MeshObject;
    m->vertexCount = (w + 1) * (h + 1);
    m->faceCount = 2 * w * h;
    m->vertices = new MeshVertex[size_t(m->vertexCount)]();
    m->faces = new MeshFace[size_t(m->faceCount)]();
    auto at = [w](int32_t i, int32_t j) { return j * (w + 1) + i; };
    for (int32_t j = 0; j <= h; ++j)
        for (int32_t i = 0; i <= w; ++i) {
            MeshVertex& v = m->vertices[at(i, j)];
            v.position = v.worldPosition = Vec3{3.0f * float(i), 0.0f, 3.0f * float(j)};
        }
    auto face = [m](int32_t f, int32_t a, int32_t b, int32_t c) {
        MeshFace& face = m->faces[f];
        face.v0 = a, face.v1 = b, face.v2 = c;
        face.p0 = &m->vertices[a], face.p1 = &m->vertices[b], face.p2 = &m->vertices[c];
        const Vec3 &A = face.p0->position, &B = face.p1->position, &C = face.p2->position;
        Vec3 n;
        vec3Cross(n, Vec3{C.x - A.x, C.y - A.y, C.z - A.z}, Vec3{B.x - A.x, B.y - A.y, B.z - A.z});
        vec3Normalize(n);
        face.normal = face.worldNormal = n;
    };
    for (int32_t j = 0; j < h; ++j)
        for (int32_t i = 0; i < w; ++i) {
            const int32_t f = 2 * (j * w + i);
            face(f, at(i, j), at(i + 1, j), at(i + 1, j + 1));
            face(f + 1, at(i, j), at(i + 1, j + 1), at(i, j + 1));
        }
    return m;
}

// A strip of n faces, each joined to the one before and the one after it only.
MeshObject* navStripMesh(int32_t n) {
    MeshObject* m = new MeshObject;
    const int32_t columns = n / 2 + 2;
    m->vertexCount = 2 * columns;
    m->faceCount = n;
    m->vertices = new MeshVertex[size_t(m->vertexCount)]();
    m->faces = new MeshFace[size_t(n)]();
    for (int32_t k = 0; k < columns; ++k) {
        m->vertices[2 * k].position = m->vertices[2 * k].worldPosition = Vec3{float(k), 0, 0};
        m->vertices[2 * k + 1].position = m->vertices[2 * k + 1].worldPosition = Vec3{float(k), 0, 1};
    }
    for (int32_t f = 0; f < n; ++f) {
        const int32_t k = f / 2;
        const int32_t c[3] = {f % 2 == 0 ? 2 * k : 2 * k + 2, f % 2 == 0 ? 2 * k + 2 : 2 * k + 3, 2 * k + 1};
        MeshFace& face = m->faces[f];
        face.v0 = c[0], face.v1 = c[1], face.v2 = c[2];
        face.p0 = &m->vertices[c[0]], face.p1 = &m->vertices[c[1]], face.p2 = &m->vertices[c[2]];
        face.normal = face.worldNormal = Vec3{0, 1, 0};
    }
    return m;
}

constexpr const char* NAV_ROUTE = "int getAddedRecNavMeshNextFromVector(int wo,int start,int end,vector pos,vector dest,int max,vector res)";
constexpr const char* NAV_ROUTE_AVOID = "int getAddedRecNavMeshNextFromVectorAvoid(int wo,int start,int end,vector pos,vector dest,int max,char * evict,vector res)";

// A face of the 6 x 6 grid: the lower (0) or upper (1) triangle of cell (i, j).
int32_t gridFace(int32_t i, int32_t j, int32_t upper) { return 2 * (j * 6 + i) + upper; }

class SimNav : public SimProbeTest {
protected:
    MeshObject* grid = nullptr;

    void SetUp() override {
        SimProbeTest::SetUp();
        grid = place(0, navGridMesh(6, 6));
    }
    void TearDown() override {
        dropMainProgram();
        mainProgramText.clear();
        SimProbeTest::TearDown();
    }

    MeshObject* place(int32_t n, MeshObject* mesh) {
        sceneReleaseMesh(scene->addedObjects[n]);
        scene->addedObjects[n] = mesh;
        scene->addedCount = std::max(scene->addedCount, n + 1);
        return mesh;
    }

    // A route query through the built-in: its result, and res (left at -7 when not written).
    int32_t route(int32_t start, int32_t end, Vec3 pos, Vec3 dest, int32_t max, Vec3& res, const char* avoid = nullptr) {
        VecArgs a;
        a.i(0, 0).i(1, start).i(2, end).v(3, pos).v(4, dest).i(5, max);
        char name[64] = {};
        if (avoid) {
            std::snprintf(name, sizeof name, "%s", avoid);
            a.args.text(6, name, sizeof name);
        }
        a.v(avoid ? 7 : 6, Vec3{-7, -7, -7});
        const int32_t r = call(avoid ? NAV_ROUTE_AVOID : NAV_ROUTE, a.args);
        const float* out = a.store[avoid ? 7 : 6];
        res = Vec3{out[0], out[1], out[2]};
        return r;
    }
};

void expectVec(const Vec3& got, const Vec3& want) {
    EXPECT_FLOAT_EQ(got.x, want.x);
    EXPECT_FLOAT_EQ(got.y, want.y);
    EXPECT_FLOAT_EQ(got.z, want.z);
}

// Faces of the grid from `start` within the avoid marks, by fewest edges; -1 for unreachable.
std::vector<int32_t> navBreadthFirst(const MeshObject* m, int32_t start, const std::vector<int32_t>& avoid) {
    std::vector<int32_t> dist(size_t(m->faceCount), -1);
    std::queue<int32_t> open;
    dist[size_t(start)] = 0;
    open.push(start);
    while (!open.empty()) {
        const int32_t f = open.front();
        open.pop();
        for (int e = 0; e < 3; ++e) {
            const int32_t n = faceNeighbour(m->faces[f], e);
            if (n < 0 || avoid[size_t(n)] != 0 || dist[size_t(n)] >= 0) continue;
            dist[size_t(n)] = dist[size_t(f)] + 1;
            open.push(n);
        }
    }
    return dist;
}

}  // namespace

TEST_F(SimNav, FaceQueriesTakeTheFirstFaceThatPassesElseTheNearestCentre) {
    struct Case {
        const char* what;
        Vec3 pos;
        int32_t face;
        int32_t hit;
    };
    const Case cases[] = {
        {"inside a lower triangle", {4.5f, 0, 3.5f}, gridFace(1, 1, 0), 1},
        {"on the diagonal both triangles share", {4.5f, 0, 4.5f}, gridFace(1, 1, 0), 1},
        {"above the plane still inside (no projection)", {4.5f, -50, 3.5f}, gridFace(1, 1, 0), 1},
        {"beyond the mesh: the nearest centre", {-10, 0, 1}, gridFace(0, 0, 1), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(call("int getAddedNavMeshFace(int wo,vector pos)", VecArgs().i(0, 0).v(1, c.pos).args), c.face) << c.what;
        EXPECT_EQ(call("int intersectedNavMeshFace()", BuiltinArgs()), c.hit) << c.what;
    }
    // The vertical probe crosses the plane only when it reaches it.
    const Vec3 above{4.5f, -5, 3.5f};
    EXPECT_EQ(call("int getAddedNavMeshFace3D(int wo,vector pos,float h)", VecArgs().i(0, 0).v(1, above).f(2, 10).args),
              gridFace(1, 1, 0));
    EXPECT_EQ(call("int intersectedNavMeshFace()", BuiltinArgs()), 1);
    EXPECT_EQ(call("int getAddedNavMeshFace3D(int wo,vector pos,float h)", VecArgs().i(0, 0).v(1, above).f(2, 4).args),
              gridFace(1, 1, 0));
    EXPECT_EQ(call("int intersectedNavMeshFace()", BuiltinArgs()), 0);
    EXPECT_EQ(call("int getAddedNavMeshFace3DVector(int wo,vector pos,vector N)",
                   VecArgs().i(0, 0).v(1, Vec3{16.5f, 5, 9.5f}).v(2, Vec3{0, -6, 0}).args),
              gridFace(5, 3, 0));
    EXPECT_EQ(call("int intersectedNavMeshFace()", BuiltinArgs()), 1);

    // Numbers naming nothing, and a mesh without faces.
    place(1, new MeshObject);
    for (int32_t wo : {1, 2, -1, 100000}) {
        EXPECT_EQ(call("int getAddedNavMeshFace(int wo,vector pos)", VecArgs().i(0, wo).v(1, above).args), -1) << wo;
        EXPECT_EQ(call("int getWorldNavMeshFace(int wo,vector pos)", VecArgs().i(0, wo).v(1, above).args), -1) << wo;
    }
}

TEST_F(SimNav, IsNavMeshComparesTheFirstSixCharacters) {
    struct Case {
        const char* name;
        int32_t result;
    };
    for (const Case c : {Case{"NAVADD", 1}, Case{"NAVADD_floor", 1}, Case{"NAVAD", 0}, Case{"navadd1", 0}, Case{"", 0}}) {
        std::snprintf(grid->name, sizeof grid->name, "%s", c.name);
        EXPECT_EQ(call("int isNavMesh(int n)", BuiltinArgs().i(0, 0)), c.result) << c.name;
    }
    EXPECT_EQ(call("int isNavMesh(int n)", BuiltinArgs().i(0, 5)), 0);
}

TEST_F(SimNav, NextEdgeMidpointTakesTheNeighbouredEdgeNearestTheDestination) {
    const int32_t f = gridFace(2, 2, 0);  // corners (6,6) (9,6) (9,9); edges z=6, x=9, the diagonal
    struct Case {
        const char* what;
        Vec3 pos, dest, res;
    };
    const Case cases[] = {
        {"towards +x", {8, 0, 7}, {30, 0, 7}, {9, 0, 7.5f}},
        {"towards -z", {8, 0, 7}, {7.5f, 0, -20}, {7.5f, 0, 6}},
        {"standing on the nearest midpoint skips it", {9, 0, 7.5f}, {30, 0, 7}, {7.5f, 0, 7.5f}},
    };
    for (const Case& c : cases) {
        VecArgs a;
        a.i(0, 0).i(1, f).v(2, c.pos).v(3, c.dest).v(4, Vec3{});
        EXPECT_EQ(call("int getAddedNavMeshNextFromVector(int wo,int nf,vector pos,vector dest,vector res)", a.args), 0);
        expectVec(Vec3{a.store[4][0], a.store[4][1], a.store[4][2]}, c.res);
    }
    // Every edge open: the face's centre.
    MeshObject* single = place(1, navGridMesh(1, 1));
    single->faceCount = 1;
    VecArgs a;
    a.i(0, 1).i(1, 0).v(2, Vec3{}).v(3, Vec3{50, 0, 50}).v(4, Vec3{});
    call("int getAddedNavMeshNextFromVector(int wo,int nf,vector pos,vector dest,vector res)", a.args);
    expectVec(Vec3{a.store[4][0], a.store[4][1], a.store[4][2]}, Vec3{2, 0, 1});
    // A face number outside the mesh writes nothing.
    VecArgs bad;
    bad.i(0, 0).i(1, 72).v(2, Vec3{}).v(3, Vec3{}).v(4, Vec3{-7, -7, -7});
    EXPECT_EQ(call("int getAddedNavMeshNextFromVector(int wo,int nf,vector pos,vector dest,vector res)", bad.args), 0);
    EXPECT_EQ(bad.store[4][0], -7.0f);
}

TEST_F(SimNav, RouteQueriesFollowTheirStepsOnTheGrid) {
    Vec3 res;
    const int32_t s = gridFace(2, 2, 0);  // centre (8, 7)
    const Vec3 pos{8, 0, 7};
    // The start is the target: 1, and the midpoint towards dest.
    EXPECT_EQ(route(s, s, pos, Vec3{30, 0, 7}, 5, res), 1);
    expectVec(res, Vec3{9, 0, 7.5f});
    // max 0: nothing found, the midpoint towards dest, 0.
    EXPECT_EQ(route(s, gridFace(5, 5, 1), pos, Vec3{7.5f, 0, -20}, 0, res), 0);
    expectVec(res, Vec3{7.5f, 0, 6});
    // The next cell along +x, two faces away, met exactly at the limit under edge 1 (x = 9) only.
    EXPECT_EQ(route(s, gridFace(3, 2, 0), pos, Vec3{}, 2, res), 0);
    expectVec(res, Vec3{9, 0, 7.5f});
    // Standing on that midpoint: the centre of the face across it.
    EXPECT_EQ(route(s, gridFace(3, 2, 0), Vec3{9, 0, 7.55f}, Vec3{}, 2, res), 0);
    expectVec(res, Vec3{10, 0, 8});
    // Numbers outside the mesh answer 0 and write nothing.
    for (const int32_t bad : {-1, 72}) {
        EXPECT_EQ(route(bad, s, pos, pos, 3, res), 0);
        EXPECT_EQ(res.x, -7.0f);
        EXPECT_EQ(route(s, bad, pos, pos, 3, res), 0);
        EXPECT_EQ(res.x, -7.0f);
    }
}

TEST_F(SimNav, EqualDistancesAtTheLimitTakeTheLaterStartEdge) {
    // From the lower triangle of cell (2, 2) the faces across edge 0 (centre (7, 5)) and edge 1
    // (centre (10, 8)) lie equally far from the centre of the lower triangle of cell (3, 1), (11, 4).
    NavRouteState state;
    navRoute(grid, gridFace(2, 2, 0), gridFace(3, 1, 0), Vec3{8, 0, 7}, Vec3{}, 1, nullptr, state);
    EXPECT_FALSE(state.targetWithinLimit);
    EXPECT_EQ(state.firstEdge, 1);
    EXPECT_FLOAT_EQ(state.bestDistance, std::sqrt(17.0f));
}

TEST_F(SimNav, AvoidedFacesAndTheDepthLimit) {
    MeshObject* strip = place(1, navStripMesh(12));
    struct Case {
        const char* what;
        int32_t end, max;
        std::vector<int32_t> avoid;
        bool found;
    };
    const Case cases[] = {
        {"plain", 5, 8, {}, true},
        {"an avoided face blocks the way", 5, 8, {0, 0, 1}, false},
        {"the start's mark is cleared", 5, 8, {1}, true},
        {"an avoided target below the limit", 5, 8, {0, 0, 0, 0, 0, 1}, false},
        {"an avoided target met exactly at the limit", 5, 5, {0, 0, 0, 0, 0, 1}, true},
        {"a target beyond the limit", 5, 4, {}, false},
        {"a short array reads 0 beyond its end", 9, 12, {0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        NavRouteState state;
        const NavAvoid avoid{c.avoid.data(), int64_t(c.avoid.size())};
        navRoute(strip, 0, c.end, Vec3{}, Vec3{}, c.max, &avoid, state);
        EXPECT_EQ(state.targetWithinLimit, c.found) << c.what;
        // Found, the way leads across edge 1 to face 1; else nothing lies at the limit but in the
        // case that stops one face short of the target, where walk B accepts face 4.
        EXPECT_EQ(state.firstEdge, c.found || c.max == 4 ? 1 : -1) << c.what;
    }
}

TEST_F(SimNav, AvoidFormsLookTheArrayUpInTheMainProgram) {
    mainProgramText =
        "int blocked[3] = {0, 0, 1};\nint single;\nvoid OPEN()\n{\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
    ASSERT_TRUE(compileMainProgram(1));
    place(0, navStripMesh(12));
    Vec3 res;
    // Missing or not an int array: 1, res untouched.
    for (const char* name : {"nothing", "single"}) {
        EXPECT_EQ(route(0, 5, Vec3{}, Vec3{}, 8, res, name), 1) << name;
        EXPECT_EQ(res.x, -7.0f) << name;
    }
    // Face 2 avoided: the target is not met and no face lies at the limit, so the midpoint towards
    // dest is written.
    EXPECT_EQ(route(0, 5, Vec3{}, Vec3{10, 0, 0}, 8, res, "blocked"), 0);
    EXPECT_NE(res.x, -7.0f);
    NavRouteState state;
    const int32_t values[3] = {0, 0, 1};
    const NavAvoid avoid{values, 3};
    const Vec3 viaBuiltin = res;
    const Vec3 direct = navRoute(scene->addedObjects[0], 0, 5, Vec3{}, Vec3{10, 0, 0}, 8, &avoid, state);
    expectVec(viaBuiltin, direct);
}

TEST_F(SimNav, ALongStripIsWalkedWithoutRecursion) {
    MeshObject* strip = place(1, navStripMesh(100000));
    NavRouteState state;
    navRoute(strip, 0, 99999, Vec3{}, Vec3{}, 90000, nullptr, state);
    EXPECT_FALSE(state.targetWithinLimit);
    EXPECT_EQ(state.firstEdge, 1);  // walk B accepts face 90,000, the only face at the limit
    navRoute(strip, 0, 99999, Vec3{}, Vec3{}, 100000, nullptr, state);
    EXPECT_TRUE(state.targetWithinLimit);
}

// A stop request ends a route walk over a long strip part way: the built-in answers 0 and leaves
// res alone; once it is cleared the same query walks to the end.
TEST_F(SimNav, AStopRequestEndsARouteWalk) {
    place(1, navStripMesh(100000));
    VecArgs a;
    a.i(0, 1).i(1, 0).i(2, 99999).v(3, Vec3{}).v(4, Vec3{}).i(5, 100000).v(6, Vec3{-7, -7, -7});
    scriptRequestStop(STOP_FOR_WAIT);
    EXPECT_EQ(call(NAV_ROUTE, a.args), 0);
    EXPECT_EQ(a.store[6][0], -7.0f);
    NavRouteState state;
    navRoute(scene->addedObjects[1], 0, 99999, Vec3{}, Vec3{}, 100000, nullptr, state);
    EXPECT_TRUE(state.stopped);
    EXPECT_FALSE(state.targetWithinLimit);
    scriptClearStop(STOP_FOR_WAIT);
    navRoute(scene->addedObjects[1], 0, 99999, Vec3{}, Vec3{}, 100000, nullptr, state);
    EXPECT_FALSE(state.stopped);
    EXPECT_TRUE(state.targetWithinLimit);
}

TEST_F(SimNav, ReachabilityAgreesWithABreadthFirstSearch) {
    std::mt19937 random(115);
    meshComputeFaceNeighbours(grid);
    const int32_t faces = grid->faceCount;
    for (int32_t round = 0; round < 200; ++round) {
        const int32_t start = int32_t(random() % uint32_t(faces));
        const int32_t end = int32_t(random() % uint32_t(faces));
        std::vector<int32_t> avoid(static_cast<size_t>(faces), 0);
        for (int32_t& a : avoid) a = random() % 4 == 0 ? 1 : 0;
        avoid[size_t(start)] = 0;
        avoid[size_t(end)] = 0;
        const std::vector<int32_t> dist = navBreadthFirst(grid, start, avoid);
        const int32_t max = round % 2 == 0 ? faces : int32_t(random() % 12);
        NavRouteState state;
        const NavAvoid view{avoid.data(), int64_t(avoid.size())};
        navRoute(grid, start, end, Vec3{}, Vec3{}, max, &view, state);
        const int32_t d = dist[size_t(end)];
        if (max >= faces) {
            EXPECT_EQ(state.targetWithinLimit, d >= 0) << round;
        }
        if (state.targetWithinLimit) {
            EXPECT_LE(d, max) << round;
        }
        EXPECT_EQ(state.startIsTarget, start == end) << round;
    }
}
