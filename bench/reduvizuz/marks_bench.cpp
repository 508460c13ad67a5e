// VERTICES CLOSE FACES on flat grids of 10,082 and 100,352 faces (every 50th face marked), each against
// meshCalculateNormals of the same grid in the same run: the face window of the spatial sort keeps the
// search near linear, so the two ratios stay close as the grid grows.

#include "ratio_reporter.h"

#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "reduvizuz/marks.h"

#include <string>

namespace {

MeshObject* markedGrid(int32_t n)
{
    MeshObject* g = new MeshObject;
    meshBuildGrid(g, 10.0f, 10.0f, n);
    for (int32_t f = 0; f < g->faceCount; f += 50)
        g->faces[f].mark = 1;
    return g;
}

void closeFaces(benchmark::State& state)
{
    MeshObject* g = markedGrid(int32_t(state.range(0)));
    for (auto _ : state) {
        genTagVerticesNearMarkedFaces(g, 2.0f);
        benchmark::DoNotOptimize(g->vertices);
    }
    meshDelete(g);
}
BENCHMARK(closeFaces)->Arg(71)->Arg(224)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void normals(benchmark::State& state)
{
    MeshObject* g = markedGrid(int32_t(state.range(0)));
    for (auto _ : state) {
        meshCalculateNormals(g, -1);
        benchmark::DoNotOptimize(g->vertices);
    }
    meshDelete(g);
}
BENCHMARK(normals)->Arg(71)->Arg(224)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runRatioBenchmarks(argc, argv, true,
                              {{"VERTICES CLOSE FACES, 10,082 faces", "close/normals 10k", "closeFaces/71/process_time",
                                "normals/71/process_time"},
                               {"VERTICES CLOSE FACES, 100,352 faces", "close/normals 100k",
                                "closeFaces/224/process_time", "normals/224/process_time"}});
}
