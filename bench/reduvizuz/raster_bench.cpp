// The raster-based surface bodies against their core: QUICK UNSEEN of a 100,352-face grid against two
// plain rasterising passes of its faces into a 4096 x 4096 grid, and BORDER SMOOTH of a 49,928-face
// terrain against one smoothing pass over the whole 512 x 512 field.

#include "ratio_reporter.h"

#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "player/window/view_camera.h"
#include "reduvizuz/passes/raster.h"
#include "reduvizuz/surfaces/raster_surface.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Times two surface operations on hilly grids beside the bare raster and filter loops at their
// core, and prints both ratios. The source meshes are built once and shared, so the operations
// that alter a mesh get a fresh clone in each iteration, made and deleted outside the timed part.
// main checks the face counts first, which also builds both meshes before any timing starts.
MeshObject* grid(int32_t n, bool hilly)
{
    MeshObject* m = new MeshObject;
    meshBuildGrid(m, 10.0f, 10.0f, n);
    if (hilly)
        for (int32_t i = 0; i < m->vertexCount; ++i) {
            Vec3& p = m->vertices[i].position;
            p.y = 0.3f * std::sin(p.x * 1.7f) * std::cos(p.z * 1.3f);
        }
    return m;
}

MeshObject* unseenMesh()
{
    // Kept for the whole program and read by both unseen and rasterTwice; neither may change it.
    static MeshObject* m = grid(224, true);  // 2 x 224 x 224 = 100,352 faces
    return m;
}

MeshObject* terrain()
{
    // 2 x 158 x 158 = 49,928, the count that main insists on.
    static MeshObject* m = grid(158, true);  // 49,928 faces
    return m;
}

void unseen(benchmark::State& state)
{
    // The camera is global state and looks up at the grid from below, slightly off the vertical.
    viewCamera.eye = {0.5f, -20.0f, 0.25f};
    viewCamera.target = {0, 0, 0};
    for (auto _ : state) {
        state.PauseTiming();
        // Faces are removed from the clone, so without a new one the second iteration would work
        // on an already reduced mesh.
        MeshObject* copy = meshClone(unseenMesh());
        state.ResumeTiming();
        genRemoveUnseen(copy, 0.0f);
        benchmark::DoNotOptimize(copy->faceCount);
        state.PauseTiming();
        meshDelete(copy);
        state.ResumeTiming();
    }
}
BENCHMARK(unseen)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void rasterTwice(benchmark::State& state)
{
    const MeshObject* m = unseenMesh();
    const int32_t N = GEN_UNSEEN_GRID;
    std::vector<Vec3> cells(static_cast<size_t>(m->vertexCount));
    for (int32_t i = 0; i < m->vertexCount; ++i) {
        const Vec3& p = m->vertices[i].position;
        // Maps x and z from -5..5 to cell coordinates 0..N - 1 and puts the height in the third
        // component: x = 0 lands in the middle, at (N - 1) / 2. The shift and the divisor follow
        // from the 10 x 10 size given to grid. Done once, outside the timed loop.
        cells[size_t(i)] = {(p.x + 5.0f) * float(N - 1) / 10.0f, (p.z + 5.0f) * float(N - 1) / 10.0f, p.y};
    }
    std::vector<float> depth(size_t(N) * N);
    for (auto _ : state) {
        // The hills stay within 0.3 of zero, so 1.0 lies above all of them. The refill is timed,
        // since every iteration needs a fresh depth grid.
        std::fill(depth.begin(), depth.end(), 1.0f);
        int32_t hidden = 0;
        // The second pass runs over the depths the first one left, so the order of the two loops
        // matters: all faces go through pass 0 before any goes through pass 1.
        for (int pass = 0; pass < 2; ++pass)
            for (int32_t f = 0; f < m->faceCount; ++f) {
                const MeshFace& face = m->faces[f];
                hidden += genRasterTriangle(&cells[size_t(face.v0)], &cells[size_t(face.v1)], &cells[size_t(face.v2)],
                                            depth.data(), N, pass, 0.0f);
            }
        benchmark::DoNotOptimize(hidden);
    }
}
BENCHMARK(rasterTwice)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void border(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // Smoothing a mesh that is already smoothed would be different work, so each iteration
        // starts from the untouched terrain.
        MeshObject* copy = meshClone(terrain());
        state.ResumeTiming();
        genBorderSmooth(copy, 0.0f);
        benchmark::DoNotOptimize(copy->vertices[0].position.y);
        state.PauseTiming();
        meshDelete(copy);
        state.ResumeTiming();
    }
}
BENCHMARK(border)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void filterPass(benchmark::State& state)
{
    const int32_t N = GEN_BORDER_GRID;
    std::vector<float> field(size_t(N) * N), smoothed(size_t(N) * N);
    // A repeating ramp from 0 to 0.96, so that the field is not constant.
    for (int32_t i = 0; i < N * N; ++i)
        field[size_t(i)] = float(i % 97) * 0.01f;
    for (auto _ : state) {
        for (int32_t row = 0; row < N; ++row)
            for (int32_t col = 0; col < N; ++col)
                smoothed[size_t(col + N * row)] = genGridFilter(field.data(), col, row, 24, 24, N, N);
        benchmark::DoNotOptimize(smoothed.data());
    }
}
BENCHMARK(filterPass)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The labels printed below state these sizes, so a grid builder that yields others stops the
    // run.
    if (unseenMesh()->faceCount != 100352 || terrain()->faceCount != 49928) {
        std::fprintf(stderr, "raster_bench: unexpected mesh sizes %d, %d\n", unseenMesh()->faceCount, terrain()->faceCount);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter(true);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("QUICK UNSEEN of a 100,352-face grid", "unseen/raster", "unseen/process_time",
                        "rasterTwice/process_time");
    reporter.printRatio("BORDER SMOOTH of a 49,928-face terrain", "border/filter", "border/process_time",
                        "filterPass/process_time");
    benchmark::Shutdown();
    return 0;
}
