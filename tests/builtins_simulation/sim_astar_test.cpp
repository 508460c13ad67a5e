/*
 * Drives the route-finding built-ins over one shared global graph, astarGraph, and checks the
 * first step they answer towards a goal. Built-ins are reached through the table by their
 * declaration, while the random graphs and some resets work on the graph and on astarSolve
 * directly. Points are numbered in the order they are registered, so a test's links mean something
 * only if it starts from an empty graph, which the fixture provides. Expected answers come from
 * small traced cases, from a separate Dijkstra search and from the same solver with its pruning
 * switched off. A search also leaves its answer in astarFirstStep.
 */
#include "builtins/simulation/ai/astar_graph.h"
#include "apps/player_setup.h"
#include "host/builtin_table.h"
#include "../host/builtin_call_args.h"
#include "script/run/run_stop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

// The declaration's text is the key to the table, so a spelling that finds no row fails the test
// here. The call then answers -12345, which no expectation in these tests accepts, instead of
// going through a null row.
int32_t astarCall(const char* declaration, BuiltinArgs args = BuiltinArgs()) {
    const BuiltinRow* row = builtinRowOf(declaration);
    EXPECT_NE(row, nullptr) << declaration;
    return row ? row->intHandler(args.v, nullptr, nullptr) : -12345;
}

// Answers 0 or -1, not the new point's number: the caller has to count registrations to know which
// number a point got.
int32_t astarPoint(float x, float y, float z) {
    return astarCall("int AstarRegisterPoint(float x,float y,float z)", BuiltinArgs().f(0, x).f(1, y).f(2, z));
}
int32_t astarLink(int32_t a, int32_t b) {
    return astarCall("int AstarRegisterLink(int a,int b)", BuiltinArgs().i(0, a).i(1, b));
}
int32_t astarSolveCall(Vec3 start, Vec3 dest) {
    // The vectors are passed as plain float arrays, kept in named locals so that they outlive the
    // call that reads them.
    float s[3] = {start.x, start.y, start.z}, d[3] = {dest.x, dest.y, dest.z};
    return astarCall("int AstarSolve(vector start,vector dest)", BuiltinArgs().vec(0, s).vec(1, d));
}

// The graph is global and survives a test, so it is emptied on both sides of each one. The banks
// and astarFirstStep are not reset here.
class SimAstar : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here ends SetUp and keeps the test body from running without the
        // player's set-up.
        ASSERT_TRUE(playerStaticSetup());
        astarCall("int AstarClearPoints()");
        astarCall("int AstarClearLinks()");
    }
    void TearDown() override {
        // Zero counts are enough to empty the graph: they bound what is live, and the old
        // coordinates and links stay behind them in the arrays.
        astarGraph.pointCount = 0;
        astarGraph.linkCount = 0;
    }
};

// The first step of the shortest route from a to b by Dijkstra over the links, -1 when b cannot be
// reached from a or a is b; `unique` false when two first steps come within a hair of each other.
int32_t astarDijkstraFirstStep(const AstarGraph& g, int32_t a, int32_t b, bool& unique) {
    const double inf = std::numeric_limits<double>::infinity();
    // Distances run from the goal b, not from a, so that one search gives the rest of the route
    // from every neighbour of a. Points b cannot reach stay at infinity.
    std::vector<double> dist(size_t(g.pointCount), inf);
    std::vector<bool> done(size_t(g.pointCount), false);
    dist[size_t(b)] = 0;
    for (;;) {
        int32_t u = -1;
        // Picks the nearest point not yet settled. Infinite ones are passed over, so u stays -1
        // and the loop ends once everything connected to b is settled.
        for (int32_t i = 0; i < g.pointCount; ++i)
            if (!done[size_t(i)] && dist[size_t(i)] < inf && (u < 0 || dist[size_t(i)] < dist[size_t(u)])) u = i;
        if (u < 0) break;
        done[size_t(u)] = true;
        for (int32_t l = 0; l < g.linkCount; ++l) {
            const AstarLink& k = g.links[l];
            const Vec3 &p = g.points[k.a], &q = g.points[k.b];
            const double len = std::sqrt(double(p.x - q.x) * (p.x - q.x) + double(p.y - q.y) * (p.y - q.y) +
                                         double(p.z - q.z) * (p.z - q.z));
            // A link serves both ways, so it is tried from either end. One that joins a point to
            // itself has length 0 and improves nothing.
            if (k.a == u && dist[size_t(u)] + len < dist[size_t(k.b)]) dist[size_t(k.b)] = dist[size_t(u)] + len;
            if (k.b == u && dist[size_t(u)] + len < dist[size_t(k.a)]) dist[size_t(k.a)] = dist[size_t(u)] + len;
        }
    }
    unique = true;
    if (a == b || dist[size_t(a)] == inf) return -1;
    // Through each link leaving a: the length of the best route that starts with it.
    double best = inf, second = inf;
    int32_t step = -1;
    for (int32_t l = 0; l < g.linkCount; ++l) {
        const AstarLink& k = g.links[l];
        // Only links touching a can be a first step. If the graph holds a link from a to itself,
        // its route length equals dist[a] and ties with the real step, so the result is reported
        // as not unique.
        if (k.a != a && k.b != a) continue;
        const int32_t next = k.b == a ? k.a : k.b;
        const Vec3 &p = g.points[k.a], &q = g.points[k.b];
        const double len = std::sqrt(double(p.x - q.x) * (p.x - q.x) + double(p.y - q.y) * (p.y - q.y) +
                                     double(p.z - q.z) * (p.z - q.z));
        const double via = len + dist[size_t(next)];
        // Another link to the same neighbour is the same first step, not a rival, so it must not
        // move second; otherwise a doubled link would make a clear answer look ambiguous.
        if (next == step) {
            best = std::min(best, via);
        } else if (via < best) {
            second = best;
            best = via;
            step = next;
        } else {
            second = std::min(second, via);
        }
    }
    // With a single neighbour second is still infinite and the step counts as unique. Routes of 8
    // and 8 are a tie; 8 and 8.25 are not.
    unique = second - best > 1e-3;
    return step;
}

// A random graph of `points` points with whole coordinates and `links` links between them.
void astarRandomGraph(std::mt19937& random, int32_t points, int32_t links) {
    // Starts over from nothing, so the caller can use it once per round without clearing the graph
    // itself.
    astarGraph.pointCount = 0;
    astarGraph.linkCount = 0;
    // Repeats until enough different points are in. Searches are given coordinates and start from
    // the nearest point, so two points in one place would leave it unclear which number was meant.
    // There are 40 x 40 x 3 = 4800 places, far more than the callers ask for.
    while (astarGraph.pointCount < points) {
        const Vec3 p{float(random() % 40), float(random() % 40), float(random() % 3)};
        bool fresh = true;
        for (int32_t i = 0; i < astarGraph.pointCount; ++i)
            fresh = fresh && (astarGraph.points[i].x != p.x || astarGraph.points[i].y != p.y || astarGraph.points[i].z != p.z);
        if (fresh) astarAddPoint(p);
    }
    // Ends are drawn independently, so a pair may come up twice or join a point to itself.
    for (int32_t l = 0; l < links; ++l) astarAddLink(int32_t(random() % uint32_t(points)), int32_t(random() % uint32_t(points)));
}

}  // namespace

TEST_F(SimAstar, RegistrationCountsAndReadBack) {
    EXPECT_EQ(astarPoint(1, 2, 3), 0);
    float v[3] = {4, 5, 6};
    EXPECT_EQ(astarCall("int AstarRegisterPointV(vector v)", BuiltinArgs().vec(0, v)), 0);
    EXPECT_EQ(astarLink(0, 1), 0);
    EXPECT_EQ(astarCall("int AstarNbPoints()"), 2);
    EXPECT_EQ(astarCall("int AstarNbLinks()"), 1);
    float out[3] = {};
    EXPECT_EQ(astarCall("int AstarGetPoint(int n,vector v)", BuiltinArgs().i(0, 1).vec(1, out)), 0);
    EXPECT_EQ(out[2], 6.0f);
    EXPECT_EQ(astarCall("int AstarLinkB(int n)", BuiltinArgs().i(0, 0)), 1);
    float p[3] = {3.9f, 5, 6};
    // The query lies 0.1 from point 1 at (4, 5, 6) and more than 4 from point 0 at (1, 2, 3).
    EXPECT_EQ(astarCall("int AstarClosest(vector p)", BuiltinArgs().vec(0, p)), 1);

    // Refusals change nothing: numbers outside the graph, full tables, a bank outside 0 .. 63.
    out[2] = -7;
    // Two points are held, so 2 is the first number outside. The -7 put in beforehand shows that a
    // refused read leaves the caller's vector alone.
    EXPECT_EQ(astarCall("int AstarGetPoint(int n,vector v)", BuiltinArgs().i(0, 2).vec(1, out)), -1);
    EXPECT_EQ(out[2], -7.0f);
    EXPECT_EQ(astarCall("int AstarLinkA(int n)", BuiltinArgs().i(0, 1)), -1);
    EXPECT_EQ(astarCall("int AstarLinkA(int n)", BuiltinArgs().i(0, -1)), -1);
    EXPECT_EQ(astarLink(0, 512), -1);
    EXPECT_EQ(astarLink(-1, 0), -1);
    for (int32_t bank : {-1, 64})
        EXPECT_EQ(astarCall("int AstarPushBank(int bank)", BuiltinArgs().i(0, bank)), -1) << bank;
    while (astarGraph.pointCount < ASTAR_POINTS) astarPoint(0, 0, 0);
    // The loop above filled the table with points all at the origin, which also shows that
    // registration accepts duplicates.
    EXPECT_EQ(astarPoint(0, 0, 0), -1);
    while (astarGraph.linkCount < ASTAR_LINKS) astarLink(0, 1);
    EXPECT_EQ(astarLink(0, 1), -1);
    EXPECT_EQ(astarGraph.linkCount, ASTAR_LINKS);
    // More than 128 links in a search.
    EXPECT_EQ(astarSolveCall(Vec3{1, 2, 3}, Vec3{4, 5, 6}), -1);
    astarCall("int AstarClearPoints()");
    astarCall("int AstarClearLinks()");
    // With no points there is no nearest one, and the answer is -1 rather than a leftover number.
    EXPECT_EQ(astarCall("int AstarClosest(vector p)", BuiltinArgs().vec(0, p)), -1);
}

TEST_F(SimAstar, SolveAnswersTheFirstStepOfTheShortestRoute) {
    struct Case {
        const char* what;
        std::vector<Vec3> points;
        std::vector<AstarLink> links;
        Vec3 start, dest;
        // Number of the expected first point after the start, or -1 for no step.
        int32_t step;
    };
    // A straight link is never longer than a detour; on a straight detour (4 + 4 against 8) the
    // chain found first stays, so the order of the links decides.
    const std::vector<Vec3> line{{0, 0, 0}, {8, 0, 0}, {4, 0, 0}};
    // Start and goal are first taken to their nearest points: (1, 0, 0) and (9, 0, 0) become
    // points 0 and 1. The bent detour is 2 x sqrt(17), about 8.25, against 8 for the direct link;
    // round the square it is 12 against 4.
    const Case cases[] = {
        {"one link", {{0, 0, 0}, {10, 0, 0}}, {{0, 1}}, {1, 0, 0}, {9, 0, 0}, 1},
        {"a link given the other way round", {{0, 0, 0}, {10, 0, 0}}, {{1, 0}}, {0, 0, 0}, {10, 0, 0}, 1},
        {"the detour listed first", line, {{0, 2}, {2, 1}, {0, 1}}, {0, 0, 0}, {8, 0, 0}, 2},
        {"the direct link listed first", line, {{0, 1}, {0, 2}, {2, 1}}, {0, 0, 0}, {8, 0, 0}, 1},
        {"the detour bent", {{0, 0, 0}, {8, 0, 0}, {4, 1, 0}}, {{0, 2}, {2, 1}, {0, 1}}, {0, 0, 0}, {8, 0, 0}, 1},
        {"a longer way round a square", {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}},
         {{0, 3}, {3, 2}, {2, 1}, {0, 1}}, {0, 0, 0}, {4, 0, 0}, 1},
        {"start and dest nearest the same point", {{0, 0, 0}, {10, 0, 0}}, {{0, 1}}, {1, 0, 0}, {2, 0, 0}, -1},
        {"no chain reaches the goal", {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}}, {{0, 1}, {2, 3}, {1, 0}},
         {0, 0, 0}, {30, 0, 0}, -1},
        {"no points", {}, {}, {0, 0, 0}, {1, 0, 0}, -1},
        {"every point a million away", {{2000000, 0, 0}}, {}, {0, 0, 0}, {1, 0, 0}, -1},
    };
    for (const Case& c : cases) {
        astarGraph.pointCount = 0;
        astarGraph.linkCount = 0;
        for (const Vec3& p : c.points) astarPoint(p.x, p.y, p.z);
        for (const AstarLink& l : c.links) astarLink(l.a, l.b);
        EXPECT_EQ(astarSolveCall(c.start, c.dest), c.step) << c.what;
        // The stored step must follow the answer on failures too, or a reader would see the step
        // of the previous case.
        EXPECT_EQ(astarFirstStep, c.step) << c.what;
    }
}

TEST_F(SimAstar, FirstStepMatchesDijkstraWhereTheShortestRouteIsUnique) {
    std::mt19937 random(114);
    int32_t compared = 0;
    for (int32_t round = 0; round < 300; ++round) {
        const int32_t points = 3 + int32_t(random() % 6);
        astarRandomGraph(random, points, 1 + int32_t(random() % 14));
        const int32_t a = int32_t(random() % uint32_t(points));
        const int32_t b = int32_t(random() % uint32_t(points));
        bool unique = true;
        const int32_t expected = astarDijkstraFirstStep(astarGraph, a, b, unique);
        const int32_t got = astarSolve(astarGraph.points[a], astarGraph.points[b]);
        // On a tie the solver keeps the chain it found first and Dijkstra the neighbour it met
        // first, so both may be right and still differ. Rounds without a route stay in and compare
        // -1 with -1.
        if (!unique) continue;
        EXPECT_EQ(got, expected) << round;
        ++compared;
    }
    // Keeps the test from passing on a handful of rounds, should nearly all of them be skipped as
    // ties.
    EXPECT_GT(compared, 200);
}

TEST_F(SimAstar, PrunedSearchEqualsThePlainOne) {
    std::mt19937 random(1140);
    for (int32_t round = 0; round < 1000; ++round) {
        const int32_t points = 3 + int32_t(random() % 5);
        astarRandomGraph(random, points, 1 + int32_t(random() % 10));
        const Vec3 start{float(random() % 40), float(random() % 40), 0};
        const Vec3 dest{float(random() % 40), float(random() % 40), 0};
        // Ties are not skipped here: among equally short routes, pruning must leave the same first
        // step as the full search.
        EXPECT_EQ(astarSolve(start, dest, true), astarSolve(start, dest, false)) << round;
    }
}

TEST_F(SimAstar, ASearchWithTooManyRoutesGivesUp) {
    // A dense graph whose goal no link reaches: every chain is tried and none completes.
    for (int32_t i = 0; i < 8; ++i) astarPoint(float(i), 0, 0);
    astarPoint(100, 0, 0);
    // Makes 28 links, within the 128 a search accepts. Point 8 gets none, and (0, 1) comes first
    // among the links leaving point 0.
    for (int32_t i = 0; i < 8; ++i)
        for (int32_t j = i + 1; j < 8; ++j) astarLink(i, j);
    EXPECT_EQ(astarSolve(Vec3{0, 0, 0}, Vec3{100, 0, 0}, true, 100000), -1);
    EXPECT_EQ(astarFirstStep, -1);
    // A reachable goal: the points lie on a line, so the first chain found (0, 1, .. 7) is as short
    // as any and its first step stays.
    EXPECT_EQ(astarSolve(Vec3{0, 0, 0}, Vec3{7, 0, 0}, true), 1);
}

TEST_F(SimAstar, AStopRequestEndsTheSearchWithMinusOne) {
    // Every pair of six points linked: thousands of chains to try before the answer.
    for (int32_t i = 0; i < 6; ++i) astarPoint(float(i), float(i * i % 5), 0);
    for (int32_t i = 0; i < 6; ++i)
        for (int32_t j = i + 1; j < 6; ++j) astarLink(i, j);
    const int32_t answer = astarSolve(Vec3{0, 0, 0}, Vec3{5, 0, 0}, false);
    // Fatal on purpose, and placed before the request: if it fails the test ends with no stop left
    // standing.
    ASSERT_GE(answer, 0);
    scriptRequestStop(STOP_FOR_WAIT);
    EXPECT_EQ(astarSolve(Vec3{0, 0, 0}, Vec3{5, 0, 0}, false), -1);
    EXPECT_EQ(astarFirstStep, -1);
    // A standing request would make the next search answer -1 as well; the same answer as before
    // shows that the interrupted search left nothing behind.
    scriptClearStop(STOP_FOR_WAIT);
    EXPECT_EQ(astarSolve(Vec3{0, 0, 0}, Vec3{5, 0, 0}, false), answer);
}

TEST_F(SimAstar, SubdivisionSplitsLinksByTheShortestOne) {
    astarPoint(0, 0, 0), astarPoint(1, 0, 0), astarPoint(1, 0, 3);
    astarLink(0, 1), astarLink(1, 2);
    EXPECT_EQ(astarCall("int AstarNormalize()"), 0);
    // The step is half the shortest link, 0.5: length 1 gives 2 pieces and 1 new point, length 3
    // gives 6 pieces and 5 new points. New points go after the old ones, whose numbers stay valid.
    ASSERT_EQ(astarGraph.linkCount, 8);
    ASSERT_EQ(astarGraph.pointCount, 3 + 1 + 5);
    // The first link becomes (0, 3), (3, 1); the second the chain 1, 4 .. 8, 2.
    const AstarLink expected[8] = {{0, 3}, {3, 1}, {1, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 2}};
    for (int32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(astarGraph.links[i].a, expected[i].a) << i;
        EXPECT_EQ(astarGraph.links[i].b, expected[i].b) << i;
    }
    EXPECT_FLOAT_EQ(astarGraph.points[3].x, 0.5f);
    EXPECT_FLOAT_EQ(astarGraph.points[5].z, 1.0f);
    EXPECT_FLOAT_EQ(astarGraph.points[8].z, 2.5f);

    // The finer step: prm 1 cuts each link of the shortest length into three.
    astarGraph.pointCount = 2;
    // Lowering the counts brings back the first link alone: points 0 and 1 still hold their
    // coordinates, as subdivision only appended to them.
    astarGraph.linkCount = 1;
    astarGraph.links[0] = {0, 1};
    EXPECT_EQ(astarCall("int AstarNormalizeCoef(int prm)", BuiltinArgs().i(0, 1)), 0);
    EXPECT_EQ(astarGraph.linkCount, 3);
    EXPECT_EQ(astarGraph.pointCount, 4);

    // A result past the capacities changes nothing.
    astarGraph.pointCount = 2;
    astarGraph.linkCount = 1;
    astarGraph.links[0] = {0, 1};
    EXPECT_EQ(astarCall("int AstarNormalizeCoef(int prm)", BuiltinArgs().i(0, 600)), -1);
    EXPECT_EQ(astarGraph.linkCount, 1);
    EXPECT_EQ(astarGraph.pointCount, 2);
}

TEST_F(SimAstar, BanksKeepCopiesAndAnUnpushedBankEmptiesTheGraph) {
    astarPoint(0, 0, 0), astarPoint(5, 0, 0);
    astarLink(0, 1);
    EXPECT_EQ(astarCall("int AstarPushBank(int bank)", BuiltinArgs().i(0, 3)), 0);
    astarCall("int AstarClearLinks()");
    astarPoint(9, 9, 9);
    // The live graph now has three points and no links, so the counts below can only come from the
    // bank's copy.
    EXPECT_EQ(astarCall("int AstarPopBank(int bank)", BuiltinArgs().i(0, 3)), 0);
    EXPECT_EQ(astarGraph.pointCount, 2);
    EXPECT_EQ(astarGraph.linkCount, 1);
    EXPECT_EQ(astarSolveCall(Vec3{0, 0, 0}, Vec3{5, 0, 0}), 1);
    // Popping a bank that holds nothing is not refused: it answers 0 and replaces the live graph
    // with an empty one.
    EXPECT_EQ(astarCall("int AstarPopBank(int bank)", BuiltinArgs().i(0, 63)), 0);
    EXPECT_EQ(astarCall("int AstarNbPoints()"), 0);
    EXPECT_EQ(astarCall("int AstarNbLinks()"), 0);
}
