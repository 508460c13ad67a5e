// The point-graph search with its pruning over the plain exhaustive search on grid graphs of 12 to
// 24 links (the answers must agree), and a nav-mesh route query over a breadth-first search of the
// same 10,082-face grid (both visit every face; the route query also prepares its marks twice).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <queue>
#include <vector>

#include "builtins/simulation/ai/astar_graph.h"
#include "builtins/simulation/ai/nav_routes.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "mesh/primitives/primitives.h"
#include "mesh/topology/face_adjacency.h"
#include "ratio_reporter.h"

namespace {

// Points on a rows x columns grid joined to their right and lower neighbours.
void gridGraph(int32_t rows, int32_t columns) {
    // The graph is a global shared by all sizes; zeroing both counts empties it, so the new points
    // are numbered from 0 again.
    astarGraph.pointCount = 0;
    astarGraph.linkCount = 0;
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < columns; ++c) astarAddPoint(Vec3{float(c) * 3.0f, 0.0f, float(r) * 2.0f + float(c % 2)});
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < columns; ++c) {
            // Point (r, c) has index r * columns + c, which relies on the points having been added
            // row by row. The last column has no right link and the last row no lower one: 3 x 4
            // gives 3 * 3 + 2 * 4 = 17 links.
            if (c + 1 < columns) astarAddLink(r * columns + c, r * columns + c + 1);
            if (r + 1 < rows) astarAddLink(r * columns + c, (r + 1) * columns + c);
        }
}

// The sizes by link count: 3 x 3 has 12 links, 3 x 4 17, 4 x 4 24.
void sizedGraph(int64_t links) {
    // Only these three counts build a graph; another value would leave the previous one in place,
    // so a new Arg needs its own line here.
    if (links == 12) gridGraph(3, 3);
    if (links == 17) gridGraph(3, 4);
    if (links == 24) gridGraph(4, 4);
}

// Times one search mode and checks it against the other. The expected step comes from the opposite
// mode, solved once before the timed loop on the same graph and end points.
void solveWith(benchmark::State& state, bool prune) {
    sizedGraph(state.range(0));
    const Vec3 start = astarGraph.points[0];
    // The last point added is the corner opposite the start: in the 3 x 4 grid it is point 11,
    // with r = 2 and c = 3, at (9, 0, 5).
    const Vec3 dest = astarGraph.points[astarGraph.pointCount - 1];
    const int32_t expected = astarSolve(start, dest, !prune);
    for (auto _ : state) {
        const int32_t step = astarSolve(start, dest, prune);
        // A ratio between searches that give different answers would mean nothing, so a mismatch
        // ends the whole run.
        if (step != expected) {
            std::fprintf(stderr, "pruned and plain searches disagree: %d against %d\n", step, expected);
            std::abort();
        }
        benchmark::DoNotOptimize(step);
    }
}

void astarPruned(benchmark::State& state) { solveWith(state, true); }
void astarPlain(benchmark::State& state) { solveWith(state, false); }

MeshObject* navGrid() {
    // Built once by the lambda on first use and then shared by both nav benchmarks, which only
    // fetch it before timing. The 71 is the number of squares along a side: 71 * 71 * 2 = 10,082
    // faces.
    static MeshObject* grid = [] {
        MeshObject* m = meshObjectInit(new MeshObject);
        meshBuildGrid(m, 100.0f, 100.0f, 71);
        // World positions and normals are copied from the local ones, as for a mesh that stands
        // unturned at the origin.
        for (int32_t i = 0; i < m->vertexCount; ++i) m->vertices[i].worldPosition = m->vertices[i].position;
        for (int32_t f = 0; f < m->faceCount; ++f) m->faces[f].worldNormal = m->faces[f].normal;
        // Must come before either search runs: navBreadthFirst walks the mesh through the
        // neighbours stored here.
        meshComputeFaceNeighbours(m);
        return m;
    }();
    return grid;
}

void navRouteQuery(benchmark::State& state) {
    MeshObject* m = navGrid();
    const int32_t last = m->faceCount - 1;
    for (auto _ : state) {
        // A new state for each iteration, so no query can continue from the marks of the one
        // before.
        NavRouteState route;
        const Vec3 next = navRoute(m, 0, last, Vec3{}, Vec3{}, m->faceCount, nullptr, route);
        benchmark::DoNotOptimize(next);
    }
}

void navBreadthFirst(benchmark::State& state) {
    MeshObject* m = navGrid();
    std::vector<int32_t> dist(size_t(m->faceCount));
    for (auto _ : state) {
        // -1 marks a face not reached yet. The reset is inside the timed loop because each search
        // needs it.
        std::fill(dist.begin(), dist.end(), -1);
        std::queue<int32_t> open;
        dist[0] = 0;
        open.push(0);
        while (!open.empty()) {
            const int32_t f = open.front();
            open.pop();
            for (int e = 0; e < 3; ++e) {
                const int32_t n = faceNeighbour(m->faces[f], e);
                // A negative index means there is no neighbour across that edge, and a distance of
                // 0 or more means the face was already queued. Each face therefore enters the
                // queue at most once and the loop ends.
                if (n < 0 || dist[size_t(n)] >= 0) continue;
                dist[size_t(n)] = dist[size_t(f)] + 1;
                open.push(n);
            }
        }
        benchmark::DoNotOptimize(dist.back());
    }
}

}  // namespace

// Each Arg becomes part of the benchmark's name, as in astarPruned/12/process_time. The sizes
// here, in sizedGraph and in main's loop must stay the same.
BENCHMARK(astarPruned)->Arg(12)->Arg(17)->Arg(24)->MeasureProcessCPUTime();
BENCHMARK(astarPlain)->Arg(12)->Arg(17)->Arg(24)->MeasureProcessCPUTime();
BENCHMARK(navRouteQuery)->MeasureProcessCPUTime();
BENCHMARK(navBreadthFirst)->MeasureProcessCPUTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter(true);  // processor time: the machine is shared
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* size : {"12", "17", "24"}) {
        const std::string label = std::string("pruned/plain (") + size + " links)";
        // Both names are put together from the size, so each pruned run is divided by the plain
        // run on the same graph.
        reporter.printRatio("astar", label.c_str(), std::string("astarPruned/") + size + "/process_time",
                            std::string("astarPlain/") + size + "/process_time", 4);
    }
    reporter.printRatio("nav", "route/bfs", "navRouteQuery", "navBreadthFirst");
    benchmark::Shutdown();
    return 0;
}
