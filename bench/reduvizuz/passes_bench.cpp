// The modelling mesh passes against plain work on the same data: genSimplifyRun of a 200,000-face
// sphere down to half its faces against std::sort of its triangles by centroid, and genSubdivideNurbs
// of a 20,000-face mesh against meshTesselate of the same mesh.

#include "ratio_reporter.h"

#include "mesh/mapping/texture_projection.h"
#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "mesh/refine/tessellate.h"
#include "mesh/tolerances.h"
#include "mesh/topology/vertex_weld.h"
#include "reduvizuz/passes/simplify.h"
#include "reduvizuz/passes/subdivide.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <vector>

namespace {

// A welded sphere of at least `faces` faces with its corner texture coordinates stored, as the
// reduction commands hand it to the simplifier.
MeshObject* sphereOf(int32_t faces)
{
    // About 2 n^2 faces: start just below and step up.
    int32_t n = std::max(2, int32_t(std::sqrt(double(faces) / 2.0)) - 4);
    // For 200,000 faces the search starts at int(316.2) - 4 = 312, for 20,000 at 100 - 4 = 96. It
    // stops at the first n that reaches the wanted count, so the result may be somewhat larger but
    // not smaller.
    for (;; ++n) {
        MeshObject probe;
        meshBuildSphere(&probe, 1.0f, n);
        // The count is copied out before the probe's contents are freed.
        const int32_t count = probe.faceCount;
        // The probe lives on the stack, so its contents are released by these two calls and not by
        // meshDelete, which is used for meshes made with new.
        meshFree(&probe);
        meshPhysicsBodyRelease(&probe);
        if (count >= faces)
            break;
    }
    MeshObject* m = new MeshObject;
    meshBuildSphere(m, 1.0f, n);
    // The coordinates are stored per corner before the weld, while each face still has its own
    // vertices' values; once vertices are joined, faces that share one could no longer differ
    // there.
    meshStoreCornerUVs(m);
    // The weld returns a separate mesh, so the unwelded one is deleted and the caller owns the
    // result.
    MeshObject* welded = meshWeldVertices(m, tolFine(), 100.0f);
    meshDelete(m);
    return welded;
}

MeshObject* bigSphere()
{
    static MeshObject* mesh = sphereOf(200000);
    return mesh;
}

MeshObject* smallSphere()
{
    static MeshObject* mesh = sphereOf(20000);
    return mesh;
}

void simplifyHalf(benchmark::State& state)
{
    const MeshObject* m = bigSphere();
    for (auto _ : state) {
        state.PauseTiming();
        SimplifyMesh s;
        // Simplifying uses up the loaded data, so it is loaded anew for each iteration, untimed.
        // The sphere is shared with sortByCentroid and must come through unchanged; the cast is
        // there because the loader takes a non-const pointer.
        genSimplifyLoad(&s, const_cast<MeshObject*>(m), 0);
        state.ResumeTiming();
        // The target is an integer division, so an odd face count is rounded down: 200,001 would
        // give 100,000.
        genSimplifyRun(&s, m->faceCount / 2, 7.0f);
        benchmark::DoNotOptimize(s.triangleCount);
        state.PauseTiming();
        genSimplifyFree(&s);
        state.ResumeTiming();
    }
}
BENCHMARK(simplifyHalf)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void sortByCentroid(benchmark::State& state)
{
    const MeshObject* m = bigSphere();
    std::vector<float> key(size_t(m->faceCount));
    for (int32_t i = 0; i < m->faceCount; ++i) {
        const MeshFace& f = m->faces[i];
        // The key is the sum of the three x values, three times the centroid's x. Corners at 0.1,
        // 0.2 and 0.6 give 0.9 for a centroid of 0.3; leaving out the division does not change the
        // order.
        key[size_t(i)] = m->vertices[f.v0].position.x + m->vertices[f.v1].position.x + m->vertices[f.v2].position.x;
    }
    std::vector<int32_t> order(size_t(m->faceCount));
    for (auto _ : state) {
        // The indices go back to 0, 1, 2, ... each time; otherwise every iteration after the first
        // would sort data already in order.
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return key[size_t(a)] < key[size_t(b)]; });
        benchmark::DoNotOptimize(order.data());
    }
}
BENCHMARK(sortByCentroid)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void subdivideNine(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // The subdivision gets a copy, so the shared sphere stays the same for later iterations
        // and for tesselate. The result is a mesh of its own, and both are deleted below.
        MeshObject* copy = meshClone(smallSphere());
        state.ResumeTiming();
        MeshObject* r = genSubdivideNurbs(copy);
        benchmark::DoNotOptimize(r);
        state.PauseTiming();
        meshDelete(r);
        meshDelete(copy);
        state.ResumeTiming();
    }
}
BENCHMARK(subdivideNine)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void tesselate(benchmark::State& state)
{
    for (auto _ : state) {
        MeshObject* r = meshTesselate(smallSphere());
        benchmark::DoNotOptimize(r);
        state.PauseTiming();
        meshDelete(r);
        state.ResumeTiming();
    }
}
BENCHMARK(tesselate)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Besides printing the sizes, these calls build both static spheres before the benchmarks run.
    // Without them the slow search and weld in sphereOf would fall into the first use, which for
    // smallSphere can be inside tesselate's timed loop.
    std::printf("simplified sphere: %d faces; subdivided sphere: %d faces\n", bigSphere()->faceCount,
                smallSphere()->faceCount);
    RatioReporter reporter(true); // processor time: the machine is shared
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("genSimplifyRun of a 200,000-face sphere to 50%", "simplify/sort", "simplifyHalf/process_time",
                        "sortByCentroid/process_time");
    reporter.printRatio("genSubdivideNurbs of a 20,000-face mesh", "nurbs/tesselate", "subdivideNine/process_time",
                        "tesselate/process_time");
    benchmark::Shutdown();
    return 0;
}
