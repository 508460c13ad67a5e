// Static collision geometry: the face tree's sphere query plus exact sphere-triangle tests on a
// 131,072-face height grid against the exact test of every face for the same spheres (same hits
// checked at set-up); and the cut-tree build from every face of a 10,224-face sphere against
// std::sort of its triangles by centroid. Ratios are time over reference time.
#include "../ratio_reporter.h"

#include "mesh/bsp/bsp_cut.h"
#include "mesh/bsp/bsp_environment.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

Vec3 sub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// Squared distance from p to the triangle's closest point.
float distanceSq(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c)
{
    // Finds which part of the triangle is nearest: a corner, an edge or the inside. d1 to d6 are
    // the dot products of ab and ac with the vectors from a, b and c to p. The tests run in order,
    // and the later ones rely on the earlier ones having failed.
    const Vec3 ab = sub(b, a), ac = sub(c, a), ap = sub(p, a);
    auto to = [&](const Vec3& q) { return vec3LengthSq(sub(p, q)); };
    const float d1 = vec3Dot(ab, ap), d2 = vec3Dot(ac, ap);
    // p lies behind a along both edges, so the corner itself is nearest.
    if (d1 <= 0 && d2 <= 0)
        return to(a);
    const Vec3 bp = sub(p, b);
    const float d3 = vec3Dot(ab, bp), d4 = vec3Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3)
        return to(b);
    // vc is c's unscaled weight in the projection of p. At zero or below, p lies on or beyond edge
    // ab, and the signs of d1 and d3 place it between the ends.
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) {
        // d1 - d3 is the squared length of ab, so v is the fraction of the way from a to b. With a
        // = (0,0,0), b = (4,0,0), c = (0,0,4) and p = (1,0,-1), d1 = 4 and d3 = -12, so v = 4/16,
        // the nearest point is (1,0,0) and the result is 1.
        const float v = d1 / (d1 - d3);
        return to({a.x + ab.x * v, a.y + ab.y * v, a.z + ab.z * v});
    }
    const Vec3 cp = sub(p, c);
    const float d5 = vec3Dot(ab, cp), d6 = vec3Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6)
        return to(c);
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) {
        const float w = d2 / (d2 - d6);
        return to({a.x + ac.x * w, a.y + ac.y * w, a.z + ac.z * w});
    }
    const float va = d3 * d6 - d5 * d4;
    // Edge bc: d4 - d3 is p's projection along bc measured from b, d5 - d6 the one measured back
    // from c, and their sum is the squared length of bc.
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
        const float w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        return to({b.x + (c.x - b.x) * w, b.y + (c.y - b.y) * w, b.z + (c.z - b.z) * w});
    }
    // The projection falls inside the triangle. Dividing by the sum turns vb and vc into the
    // weights of b and c; a takes the rest.
    const float denom = 1 / (va + vb + vc);
    const float v = vb * denom, w = vc * denom;
    return to({a.x + ab.x * v + ac.x * w, a.y + ab.y * v + ac.y * w, a.z + ab.z * v + ac.z * w});
}

struct Sphere {
    Vec3 centre;
    float radius;
};

// One mesh with two face trees over it, so both trees and the naive test answer for the same faces
// and spheres.
struct Grid {
    MeshObject mesh;
    BspEnvironment env;
    BspEnvironment env2D; // built with the 2D axis setting (x and z only)
    Mat4 matrix;
    std::vector<Sphere> spheres;
};

// Compares squares to avoid a root, and a sphere that just reaches the triangle counts as
// touching. It reads world positions, which must be current.
bool touches(const MeshObject& m, int32_t f, const Sphere& s)
{
    const MeshFace& face = m.faces[f];
    return distanceSq(s.centre, face.p0->worldPosition, face.p1->worldPosition, face.p2->worldPosition) <= s.radius * s.radius;
}

// Counts touching sphere-face pairs. The tree may offer faces that are merely near, which the
// exact test drops; a face it missed would lower the count and one listed twice would raise it, so
// comparing with naiveHits shows either.
int64_t treeHits(Grid& g, BspEnvironment& env)
{
    int64_t hits = 0;
    for (const Sphere& s : g.spheres) {
        const IntList* list = faceTreeQuerySphere(&env, s.centre, s.radius, g.matrix, 0);
        for (const IntListNode* n = list->first; n != nullptr; n = n->next)
            hits += touches(g.mesh, n->value, s) ? 1 : 0;
    }
    return hits;
}

// 64 spheres against 131,072 faces is 8,388,608 exact tests per call.
int64_t naiveHits(const Grid& g)
{
    int64_t hits = 0;
    for (const Sphere& s : g.spheres)
        for (int32_t f = 0; f < g.mesh.faceCount; ++f)
            hits += touches(g.mesh, f, s) ? 1 : 0;
    return hits;
}

Grid& grid()
{
    static Grid* g = [] {
        auto* grid = new Grid;
        meshBuildGrid(&grid->mesh, 64, 64, 256); // 256 x 256 cells, 131,072 faces
        for (int32_t i = 0; i < grid->mesh.vertexCount; ++i) {
            Vec3& p = grid->mesh.vertices[i].position;
            // Heights stay within 0.8 of zero. With the mesh moved down by 2 they span -2.8 to
            // -1.2 in the world, which encloses the sphere centres' -2.5 to -1.5.
            p.y = 0.8f * std::sin(p.x * 0.4f) * std::cos(p.z * 0.3f);
        }
        // The shape and position are settled before the normals, world positions and matrix are
        // taken from them, and those are ready before the trees are built.
        grid->mesh.position = {5, -2, 3};
        meshCalculateNormals(&grid->mesh, -1);
        meshUpdateWorldCoords(&grid->mesh);
        meshObjectMatrix(&grid->mesh, grid->matrix);
        bspEnvInit(&grid->env);
        faceTreeBuild(&grid->env, 14, &grid->mesh);
        bspEnvInit(&grid->env2D);
        // orthoDimension2D is a global, so it is raised for this one build and put back at once;
        // later builds would otherwise see the 2D setting as well.
        orthoDimension2D = 1;
        faceTreeBuild(&grid->env2D, 14, &grid->mesh);
        orthoDimension2D = 0;
        std::mt19937 rng(5);
        std::uniform_real_distribution<float> u(-27, 37), h(-2.5f, -1.5f), r(0.2f, 1.0f);
        // Braced lists are evaluated from left to right, so the random draws fall in a fixed
        // order, and with the fixed seed the spheres are the same in each run.
        for (int i = 0; i < 64; ++i)
            grid->spheres.push_back({{u(rng), h(rng), u(rng)}, r(rng)});
        const int64_t tree = treeHits(*grid, grid->env), naive = naiveHits(*grid);
        // Zero hits is refused as well, because methods that find nothing would agree without
        // proving anything.
        if (tree != naive || naive == 0 || treeHits(*grid, grid->env2D) != naive) {
            std::fprintf(stderr, "face tree finds %lld hits, the naive test %lld\n", (long long)tree, (long long)naive);
            std::abort();
        }
        std::printf("sphere hits: %lld\n", (long long)naive);
        return grid;
    }();
    return *g;
}

void faceTreeQueries(benchmark::State& state)
{
    Grid& g = grid();
    for (auto _ : state)
        benchmark::DoNotOptimize(treeHits(g, g.env));
    // Counts spheres, 64 to an iteration, so the reported rate is queries per second.
    state.SetItemsProcessed(state.iterations() * int64_t(g.spheres.size()));
}
BENCHMARK(faceTreeQueries)->Unit(benchmark::kMicrosecond);

// The query code is that of faceTreeQueries; the difference is the tree, built with the 2D
// setting.
void faceTreeQueries2D(benchmark::State& state)
{
    Grid& g = grid();
    for (auto _ : state)
        benchmark::DoNotOptimize(treeHits(g, g.env2D));
    state.SetItemsProcessed(state.iterations() * int64_t(g.spheres.size()));
}
BENCHMARK(faceTreeQueries2D)->Unit(benchmark::kMicrosecond);

void naiveQueries(benchmark::State& state)
{
    const Grid& g = grid();
    for (auto _ : state)
        benchmark::DoNotOptimize(naiveHits(g));
    state.SetItemsProcessed(state.iterations() * int64_t(g.spheres.size()));
}
BENCHMARK(naiveQueries)->Unit(benchmark::kMicrosecond);

// Shared by the cut-tree build and the sort, so both work on the same faces. The benchmarks here
// change nothing but the face tags, which the sort does not read.
MeshObject& sphere()
{
    static MeshObject* m = [] {
        auto* s = new MeshObject;
        meshBuildSphere(s, 1, 72);
        meshCalculateNormals(s, -1);
        meshUpdateWorldCoords(s);
        return s;
    }();
    return *m;
}

void cutTreeBuild(benchmark::State& state)
{
    MeshObject& s = sphere();
    BspContext c;
    bspContextInit(&c);
    // Set after bspContextInit, so the initialisation cannot overwrite it. The context then serves
    // all the passes.
    c.regionMode = 1;
    for (auto _ : state) {
        // Sets each face's tag back to 0 so that the whole sphere goes into each build, whatever
        // the previous pass left there. The loop is part of the timed work.
        for (int32_t i = 0; i < s.faceCount; ++i)
            s.faces[i].tag = 0;
        bspBuildFromMesh(&c, &s, 1, 1);
        benchmark::DoNotOptimize(c.root);
        // Frees this pass's tree before the next build stores a new root in the same context.
        bspTreeFree(&c);
    }
}
BENCHMARK(cutTreeBuild)->Unit(benchmark::kMillisecond);

void sortByCentroid(benchmark::State& state)
{
    const MeshObject& s = sphere();
    std::vector<BspTriangle> source;
    // The corners are copied out of the mesh once, so the sort runs over a plain array without
    // following face pointers.
    for (int32_t i = 0; i < s.faceCount; ++i)
        source.push_back({{s.faces[i].p0->worldPosition, s.faces[i].p1->worldPosition, s.faces[i].p2->worldPosition}});
    std::vector<BspTriangle> t;
    for (auto _ : state) {
        state.PauseTiming();
        // Undoes the previous pass's sorting while the clock is stopped.
        t = source;
        state.ResumeTiming();
        std::sort(t.begin(), t.end(), [](const BspTriangle& a, const BspTriangle& b) {
            return a.p[0].x + a.p[1].x + a.p[2].x < b.p[0].x + b.p[1].x + b.p[2].x;
        });
        benchmark::DoNotOptimize(t.data());
    }
}
BENCHMARK(sortByCentroid)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter(true); // processor time: the machine is shared
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The two query ratios share naiveQueries as their reference, so they also show how the 2D
    // tree compares with the ordinary one.
    reporter.printRatio("64 sphere queries, 131,072-face grid", "face tree + exact tests / exact test of every face",
                        "faceTreeQueries", "naiveQueries", 4);
    reporter.printRatio("the same, tree built with the 2D setting", "face tree + exact tests / exact test of every face",
                        "faceTreeQueries2D", "naiveQueries", 4);
    reporter.printRatio("cut tree of a 10,224-face sphere", "time / std::sort by centroid", "cutTreeBuild",
                        "sortByCentroid");
    benchmark::Shutdown();
    return 0;
}
