// COMPLETE of a 20,000-face flat piece against two welds of the same piece: what the ring walk and
// the inflation cost over the welds that COMPLETE runs anyway.

#include "ratio_reporter.h"

#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "mesh/tolerances.h"
#include "mesh/topology/vertex_weld.h"
#include "reduvizuz/bodies/inflate.h"

#include <cstdio>

namespace {

MeshObject* flatPiece()
{
    static MeshObject* piece = [] {
        MeshObject* m = new MeshObject;
        meshBuildGrid(m, 10.0f, 10.0f, 100); // 20,000 faces in the xz plane
        return m;
    }();
    return piece;
}

void complete(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        MeshObject* copy = meshClone(flatPiece());
        state.ResumeTiming();
        genComplete(copy, 1);
        benchmark::DoNotOptimize(copy->faceCount);
        state.PauseTiming();
        meshDelete(copy);
        state.ResumeTiming();
    }
}
BENCHMARK(complete)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void twoWelds(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        MeshObject* copy = meshClone(flatPiece());
        state.ResumeTiming();
        for (int k = 0; k < 2; ++k) {
            MeshObject* welded = meshWeldMarkedVertices(copy, tolFine(), 100.0f, 1);
            benchmark::DoNotOptimize(welded);
            meshDelete(welded);
        }
        state.PauseTiming();
        meshDelete(copy);
        state.ResumeTiming();
    }
}
BENCHMARK(twoWelds)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The piece must close into twice its faces for the ratio to mean anything.
    MeshObject* check = meshClone(flatPiece());
    genComplete(check, 1);
    const bool closed = check->faceCount == 2 * flatPiece()->faceCount;
    meshDelete(check);
    if (!closed) {
        std::fprintf(stderr, "inflate_bench: COMPLETE did not double the piece\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter(true); // processor time: the machine is shared
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("COMPLETE of a 20,000-face flat piece", "complete/two welds", "complete/process_time",
                        "twoWelds/process_time");
    benchmark::Shutdown();
    return 0;
}
