// The window weld of 100,000 vertices, 30 % of them twins of other vertices, against std::sort of the
// same positions in the same run. Each iteration welds a fresh copy (the weld reorders its source);
// the copy is made with the timer paused. Ratios are time over reference time.
#include "../ratio_reporter.h"

#include "mesh/mesh_object.h"
#include "mesh/topology/vertex_weld.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// Built once, on the first call, and kept for the life of the process. Both benchmarks share it,
// so neither may change it; that is why the weld runs on clones. The fixed seed repeats the same
// sequence of random numbers in each run.
MeshObject* twinMesh()
{
    static MeshObject* mesh = [] {
        constexpr int32_t COUNT = 100000, TWINS = 30000;
        std::mt19937 rng(5);
        std::uniform_real_distribution<float> coord(-50.0f, 50.0f), jitter(-4e-4f, 4e-4f), unit(0.0f, 1.0f);
        MeshObject* m = new MeshObject;
        meshAllocArrays(m, COUNT, COUNT);
        for (int32_t i = 0; i < COUNT - TWINS; ++i) {
            m->vertices[i].position = {coord(rng), coord(rng), coord(rng)};
            m->vertices[i].uv = {unit(rng), unit(rng)};
        }
        // Slots 70,000 to 99,999 hold the twins. The source index is taken modulo 70,000, so a
        // twin copies a plain vertex and never another twin, and offsets cannot add up along a
        // chain. Two twins of one vertex can still lie about 8e-4 apart on an axis.
        for (int32_t i = COUNT - TWINS; i < COUNT; ++i) {
            const MeshVertex& of = m->vertices[rng() % uint32_t(COUNT - TWINS)];
            m->vertices[i].position = {of.position.x + jitter(rng), of.position.y + jitter(rng), of.position.z + jitter(rng)};
            m->vertices[i].uv = of.uv;
        }
        for (int32_t f = 0; f < COUNT; ++f)
            faceSetVertexIndices(m->faces[f], int32_t(rng() % COUNT), int32_t(rng() % COUNT), int32_t(rng() % COUNT));
        meshRelinkFaceVertices(m);
        return m;
    }();
    return mesh;
}

void weldScaled(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // The first call of twinMesh also builds the mesh, so it has to stay inside the pause.
        MeshObject* copy = meshClone(twinMesh());
        state.ResumeTiming();
        MeshObject* welded = meshWeldVerticesScaled(copy, 1.0f);
        benchmark::DoNotOptimize(welded->vertexCount);
        state.PauseTiming();
        meshDelete(welded);
        meshDelete(copy);
        state.ResumeTiming();
    }
}
BENCHMARK(weldScaled)->Unit(benchmark::kMillisecond);

void sortPositions(benchmark::State& state)
{
    const MeshObject* m = twinMesh();
    std::vector<Vec3> positions(size_t(m->vertexCount));
    for (auto _ : state) {
        state.PauseTiming();
        // The previous iteration left the array sorted; refilling it gives std::sort the same
        // unsorted input each time.
        for (int32_t i = 0; i < m->vertexCount; ++i)
            positions[size_t(i)] = m->vertices[i].position;
        state.ResumeTiming();
        // Compares x, then y on equal x, then z, a strict weak ordering for these finite values,
        // as std::sort requires.
        std::sort(positions.begin(), positions.end(), [](const Vec3& a, const Vec3& b) {
            return a.x < b.x || (a.x == b.x && (a.y < b.y || (a.y == b.y && a.z < b.z)));
        });
        benchmark::DoNotOptimize(positions.data());
    }
}
BENCHMARK(sortPositions)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runRatioBenchmarks(
        argc, argv, true,
        {{"scaled weld, 100,000 vertices (30 % twins)", "time / std::sort", "weldScaled", "sortPositions"}});
}
