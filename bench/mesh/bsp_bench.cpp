// Point tests against a BSP tree of a closed convex 2,000-face mesh, against the naive test of the same
// points against every face plane, in the same run; and the tree build against std::sort of the same
// triangles by centroid. Ratios are time over reference time.
#include "../ratio_reporter.h"

#include "mesh/bsp/bsp_list.h"
#include "mesh/tolerances.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

constexpr int kRings = 26, kSegments = 40; // 2 x 40 cap triangles + 2 x 40 x 24 band triangles = 2000

// triangles, planes and groups are filled in step, so entry i in each describes the same face.
// Both point tests therefore work from the same normals.
struct Fixture {
    std::vector<BspTriangle> triangles;
    std::vector<Plane> planes; // unit normals, outward
    LinkedList<BspPolygonGroup> groups;
    std::vector<Vec3> points;
};

Fixture& fixture()
{
    static Fixture* f = [] {
        auto* fx = new Fixture;
        // A point on the unit sphere with y as its axis: ring 0 is the pole (0, 1, 0), ring 26 the
        // opposite pole, and seg goes round the axis.
        auto at = [](int ring, int seg) {
            const float t = 3.14159265f * float(ring) / kRings, p = 6.2831853f * float(seg) / kSegments;
            return Vec3{std::sin(t) * std::cos(p), std::cos(t), std::sin(t) * std::sin(p)};
        };
        for (int r = 0; r < kRings; ++r)
            for (int s = 0; s < kSegments; ++s) {
                const Vec3 a = at(r, s), b = at(r, s + 1), c = at(r + 1, s), d = at(r + 1, s + 1);
                // On ring 0, a and b are both the pole, so this triangle would have no area and
                // its normal would be divided by zero. The last ring has the same case with c and
                // d. Leaving both out gives 40 + 2 x 40 x 24 + 40 = 2000.
                if (r > 0)
                    fx->triangles.push_back({{a, b, c}});
                if (r < kRings - 1)
                    fx->triangles.push_back({{b, d, c}});
            }
        for (const BspTriangle& t : fx->triangles) {
            const Vec3 u{t.p[1].x - t.p[0].x, t.p[1].y - t.p[0].y, t.p[1].z - t.p[0].z};
            const Vec3 v{t.p[2].x - t.p[0].x, t.p[2].y - t.p[0].y, t.p[2].z - t.p[0].z};
            Vec3 n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
            // The origin lies inside the mesh, so an outward normal has a positive dot product
            // with a corner of its face. A negative one is turned round; the triangle's own
            // winding stays as it was.
            if (vec3Dot(n, t.p[0]) < 0)
                n = {-n.x, -n.y, -n.z};
            const float len = std::sqrt(vec3Dot(n, n));
            n = {n.x / len, n.y / len, n.z / len};
            // The fourth term makes the distance zero on the face and negative inside. A face with
            // normal (0, 1, 0) through (0, 1, 0) gets -1, so the origin lies at -1.
            fx->planes.push_back({n.x, n.y, n.z, -vec3Dot(n, t.p[0])});
            // Each triangle gets a group of its own, and listAppend returns the node so that the
            // triangle can be added to the stored group.
            ListNode<BspPolygonGroup>* g = listAppend(fx->groups, BspPolygonGroup{{}, n, t.p[0], 0});
            triangleListAppend(g->value.triangles, t);
        }
        std::mt19937 rng(3);
        // The fixed seed repeats the same points in each run. The cube has a volume of 2.4^3 =
        // 13.8 against about 4.2 for the sphere, so roughly 30 percent of them fall inside and
        // both answers are exercised.
        std::uniform_real_distribution<float> u(-1.2f, 1.2f);
        for (int i = 0; i < 1000; ++i)
            fx->points.push_back({u(rng), u(rng), u(rng)});
        return fx;
    }();
    return *f;
}

// Valid for convex meshes alone: a point is inside when it lies behind all the planes. An outside
// point leaves at the first plane that rejects it, while an inside point pays for all 2000. Points
// within tolFine() of a plane count as outside.
bool naiveInside(const std::vector<Plane>& planes, const Vec3& p)
{
    for (const Plane& q : planes)
        if (planeDistance(q, p) >= -tolFine())
            return false;
    return true;
}

// Builds the tree once and compares its answer with naiveInside for each of the 1000 points,
// aborting on the first difference, so the timings compare two methods that agree.
BspList& tree()
{
    static BspList* list = [] {
        auto* l = new BspList;
        bspListAddTree(l, fixture().groups);
        for (const Vec3& p : fixture().points)
            if (bspListContainsPoint(l, p) != naiveInside(fixture().planes, p)) {
                std::fprintf(stderr, "tree and naive test disagree\n");
                std::abort();
            }
        return l;
    }();
    return *list;
}

void treeQueries(benchmark::State& state)
{
    // Fetched before the loop, so the build and the check are not timed.
    BspList& l = tree();
    for (auto _ : state)
        for (const Vec3& p : fixture().points)
            benchmark::DoNotOptimize(bspListContainsPoint(&l, p));
    // Counts points rather than passes, 1000 to an iteration, so the reported rate is point tests
    // per second.
    state.SetItemsProcessed(state.iterations() * int64_t(fixture().points.size()));
}
BENCHMARK(treeQueries);

void naiveQueries(benchmark::State& state)
{
    const Fixture& f = fixture();
    for (auto _ : state)
        for (const Vec3& p : f.points)
            benchmark::DoNotOptimize(naiveInside(f.planes, p));
    state.SetItemsProcessed(state.iterations() * int64_t(f.points.size()));
}
BENCHMARK(naiveQueries);

void treeBuild(benchmark::State& state)
{
    for (auto _ : state) {
        // The same group list goes in on each pass, so the build has to leave it usable. Freeing
        // the tree is timed with it and keeps memory level.
        BspNode* root = bspTreeBuild(fixture().groups);
        benchmark::DoNotOptimize(root);
        bspNodeFree(root);
    }
}
BENCHMARK(treeBuild)->Unit(benchmark::kMillisecond);

void sortByCentroid(benchmark::State& state)
{
    std::vector<BspTriangle> t;
    for (auto _ : state) {
        state.PauseTiming();
        // A new unsorted copy for each pass, taken with the clock stopped, since sorting already
        // ordered triangles would be a different reference.
        t = fixture().triangles;
        state.ResumeTiming();
        std::sort(t.begin(), t.end(), [](const BspTriangle& a, const BspTriangle& b) {
            // Compares three times the centroid's x, which orders the triangles as the centroid
            // itself would.
            return a.p[0].x + a.p[1].x + a.p[2].x < b.p[0].x + b.p[1].x + b.p[2].x;
        });
        benchmark::DoNotOptimize(t.data());
    }
}
BENCHMARK(sortByCentroid)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // These strings must equal the registered function names. No timing option was set on these
    // benchmarks, so the names carry no suffix.
    return runRatioBenchmarks(
        argc, argv, true,
        {{"point test, 2,000-face convex tree", "time / naive plane test", "treeQueries", "naiveQueries"},
         {"tree build, 2,000 groups", "time / std::sort by centroid", "treeBuild", "sortByCentroid"}});
}
